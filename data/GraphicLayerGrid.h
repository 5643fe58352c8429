#pragma once

#include "data/GraphicLayer.h"
#include "foundation/RealPoint.h"
#include "platform/win/Types.h"

// What the grid asks of the view it lies over (the lithography design view, which stands above the
// data and implements it): its client area and the conversions between its pixels and the real
// coordinates of the design (y upwards).
class CGridView
{
public:
    virtual ~CGridView() = default;
    virtual RECT GetGridClientRect() const = 0;
    virtual CRealPoint ClientToReal(POINT point) const = 0;
    virtual POINT RealToClient(const CRealPoint& point) const = 0;
};

// A dot grid over the lithography design view, whose nodes the design's points snap to. It is
// drawn pixel by pixel, so it hides itself where it would be too dense to be useful.
class CGraphicLayerGrid : public CGraphicLayer
{
public:
    static constexpr double DEFAULT_STEP = 50.0;

    explicit CGraphicLayerGrid(CGridView* pView);
    // Active state, name, image, view and step.
    explicit CGraphicLayerGrid(const CGraphicLayerGrid* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerGrid"; }

    // Black dots spaced by the step from the client area's left and bottom edges, big ones where
    // they stand at least four pixels apart; hidden (inactive) where they would stand closer than
    // two pixels.
    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    void ReadFromHeader(CImageHeader*, CString) override {}

    CRealPoint GetStep() const { return m_step; }
    void SetStep(double x, double y) { m_step = CRealPoint(x, y); }
    // While the layer is active each coordinate goes to the nearest multiple of its step (halves
    // upwards); otherwise the point stays. A step of 0 or less, or not finite, leaves its
    // coordinate (and the grid is not drawn).
    CRealPoint SnapToGrid(const CRealPoint& point) const;

private:
    CRealPoint m_step{DEFAULT_STEP, DEFAULT_STEP};
    CGridView* m_pView;
};
