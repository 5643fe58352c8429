#pragma once

#include <memory>
#include <vector>

#include "data/GraphicLayer.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// What one perimeter pixel adds to its grain's perimeter, in pixel widths, pixel heights and pixel
// diagonals, for one 8-bit code of the neighbours of the same grain.
struct PerimeterStep_t
{
    double a;
    double b;
    double c;
};
inline constexpr int PERIMETER_STEP_COUNT = 256;

// The perimeters of the grains of a flooding: a perimeter map marks the outline pixels of one or
// of every grain of a grain image (-16384 outside grains, else a grain's label), and the lengths
// of the outlines follow from a table of neighbourhood codes. Grain L has the index 16382 - L in
// every per-grain array. Never read from a header.
class CGraphicLayerPerimeters : public CGraphicLayer
{
public:
    // In the perimeter map: a grain pixel that is not on its outline.
    static constexpr int MAP_INSIDE = 16383;

    explicit CGraphicLayerPerimeters(CString name = LAYER_NAME_PERIMETERS);
    // The perimeter map, active state, drawn size and name; no outline points, no rectangles.
    explicit CGraphicLayerPerimeters(const CGraphicLayerPerimeters* pSource);
    ~CGraphicLayerPerimeters() override;

    const char* GetRuntimeClassName() const override { return "CGraphicLayerPerimeters"; }

    // The outlines as chains of lines along a minimum spanning forest of their pixels, built once
    // until Reset; from the device context's origin, clipped to the drawn size.
    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    void ReadFromHeader(CImageHeader*, CString) override {}
    bool IsSavedWithImage() const override { return false; }

    // Drops the outline points, so that they are found again for the next drawing.
    void Reset();
    // Rebuilds the map at the grain image's size; when enabled, traces the outline of the grain
    // with the label, or of every grain for label -1 (their bounding rectangles recorded). Whether
    // any outline exists.
    bool FindPerimeters(CImageSTM* pGrainImage, bool bEnabled, int label);
    // The total perimeter of the grain with the label (every grain for -1), normalised; each
    // pixel's share goes to its grain's entry of the lengths (nLengths entries, may be null) in
    // "Å", which the unit text receives. (-1, "Error") without a grain image.
    CMeasure GetPerimeterLength(const PerimeterStep_t* pSteps, CImageSTM* pGrainImage, double* pLengths,
                                int nLengths, CString* pUnit, int label, bool bShowProgress) const;

    // A grain pixel next to another value (edge pixels compare with every neighbour in the image).
    static bool IsBorderPixel(int column, int row, const CImageSTM* pGrainImage);
    // The 8-bit code of a pixel's neighbours that belong to the grain (label -1: any grain);
    // neighbours outside the image belong.
    static int GetNeighbourCode(int column, int row, const CImageSTM* pGrainImage, int label);

    // The device point of a map pixel in a drawing of the size: mirrored on both axes, as images
    // are drawn; an axis of one pixel takes the other axis's scale.
    POINT MapToDevice(int column, int row) const;
    // The outline points of the last drawing with their parents (-1 for roots); -1 points before.
    int GetPointCount() const { return m_iPointCount; }
    int GetParent(int index) const { return m_arrParents[index]; }
    double GetStepLength(int index) const { return m_arrStepLengths[index]; }
    POINT GetPoint(int index) const { return m_arrPoints[index]; }

    const CImageSTM* GetPerimeterMap() const { return m_pPerimeterMap.get(); }
    const std::vector<RECT>& GetGrainRects() const { return m_arrGrainRects; }

private:
    void BuildSpanningForest();
    // The index of the outline point, -1 for none.
    int FindPoint(int column, int row) const;
    // The neighbours of the point in the map holding its value, right first and clockwise.
    int GetNeighbours(int index, int* pNeighbours) const;
    void TracePerimeter(const CImageSTM* pGrainImage, int column, int row, int label, bool bRecordRect);

    std::unique_ptr<CImageSTM> m_pPerimeterMap;
    int m_iDrawnWidth = 0;
    int m_iDrawnHeight = 0;
    // The outline points of the drawing; -1 until they are found.
    int m_iPointCount = -1;
    std::vector<POINT> m_arrPoints;
    std::vector<int> m_arrParents;
    std::vector<double> m_arrStepLengths;
    std::vector<char> m_arrIsLeaf;
    std::vector<RECT> m_arrGrainRects;
};
