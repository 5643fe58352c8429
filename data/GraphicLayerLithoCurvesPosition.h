#pragma once

#include "data/GraphicLayer.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// What the curve-position marks ask of the recorded curves of a lithography-curves window: how many
// curves there are, how each was taken, and the two markers the curves draw for themselves.
class CLithoCurvesMarks
{
public:
    static constexpr int KIND_POINT = 0;  // taken at one acquisition point
    static constexpr int KIND_STROKE = 1; // taken along a stroke from a start to an end point

    virtual ~CLithoCurvesMarks() = default;
    virtual int GetCurvesCount() const = 0;
    virtual int GetCurveKind(int i) const = 0;
    virtual void DrawPointMarker(CDC* pDC, SIZE size, int i, COLORREF color, POINT offset) const = 0;
    virtual void DrawStrokeMarker(CDC* pDC, SIZE size, int i, COLORREF color, POINT offset) const = 0;
};

// Marks, over the base image of a lithography-curves window, where each recorded curve was taken:
// point curves by the point marker, stroke curves by the stroke marker, both green.
class CGraphicLayerLithoCurvesPosition : public CGraphicLayer
{
public:
    static constexpr COLORREF MARK_COLOR = RGB(0, 255, 0);

    explicit CGraphicLayerLithoCurvesPosition(CString name = LAYER_NAME_CURVES_POSITION);
    // Active state, name and the link to the curves.
    explicit CGraphicLayerLithoCurvesPosition(const CGraphicLayerLithoCurvesPosition* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerLithoCurvesPosition"; }

    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    void ReadFromHeader(CImageHeader*, CString) override {}

    void SetLithoCurves(const CLithoCurvesMarks* pCurves) { m_pLithoCurves = pCurves; }
    const CLithoCurvesMarks* GetLithoCurves() const { return m_pLithoCurves; }

private:
    const CLithoCurvesMarks* m_pLithoCurves = nullptr;
};
