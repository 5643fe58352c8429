#pragma once

#include <vector>

#include "data/GraphicLayer.h"
#include "foundation/RealPoint.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Small crosses on marked points of an image: centres of flooded grains, minima and maxima. Each
// point holds fractions 0 .. 1 of the image's width and height, counted from the far edges as the
// image matrix is stored. The tools fill the layer themselves: it is never read from a header.
class CGraphicLayerCenters : public CGraphicLayer
{
public:
    static constexpr COLORREF DEFAULT_COLOR = RGB(0, 192, 0);

    explicit CGraphicLayerCenters(CString name = LAYER_NAME_CENTERS);
    // Active state, colour, points, last size and name; not the image.
    explicit CGraphicLayerCenters(const CGraphicLayerCenters* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerCenters"; }

    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    void DrawScaled(CDC*, int width, int height, CCommonSTMViewInterface*, int, int) override;
    void ReadFromHeader(CImageHeader*, CString) override {}
    bool IsSavedWithImage() const override { return false; }

    // n points at (0, 0); a negative count empties the layer.
    void SetNumberOfCenters(int n);
    int GetNumberOfCenters() const { return static_cast<int>(m_arrCenters.size()); }
    // Null for an empty layer.
    CRealPoint* GetCenters() { return m_arrCenters.empty() ? nullptr : m_arrCenters.data(); }
    const CRealPoint* GetCenters() const { return m_arrCenters.empty() ? nullptr : m_arrCenters.data(); }
    COLORREF GetColor() const { return m_crColor; }
    void SetColor(COLORREF color) { m_crColor = color; }
    // The device pixel of a point in the picture drawn last.
    POINT ToPixel(double x, double y) const;
    // Half the length of a cross's arms in a picture of that size.
    int GetArmLength(int width, int height) const;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<CRealPoint> m_arrCenters;
    COLORREF m_crColor = DEFAULT_COLOR;
};
