#pragma once

#include "data/GraphicLayer.h"
#include "foundation/Measure.h"
#include "foundation/RealPoint.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CParametersFile;

// A scale bar over the image: one horizontal bar with ticks and its length above it when the
// image's pixels are square in one unit, else two perpendicular arms with a text each. Position,
// size and colour live in the header's "Scale Bar Settings"; the layer entry keeps only whether it
// is shown, and can only hide it.
class CGraphicLayerScalebar : public CGraphicLayer
{
public:
    static constexpr const char* SECTION_SETTINGS = "Scale Bar Settings";
    static constexpr double DEFAULT_SIZE = 0.2;

    // Where the figure and the bar (or the arms) lie in the drawn image, in device pixels from
    // its top-left corner.
    struct Geometry_t
    {
        int iLengthX;
        int iLengthY;
        int iLeft;
        // The top of the vertical arm.
        int iTop;
        // The bar's line, or the arms' corner.
        int iLineY;
    };

    explicit CGraphicLayerScalebar(CString name = LAYER_NAME_SCALEBAR);
    explicit CGraphicLayerScalebar(const CGraphicLayerScalebar* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerScalebar"; }

    void Draw(CDC* pDC, SIZE size, int reserved, int x, int y) override;
    // The scale bar is left out of prints and copies.
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    // Hides the layer when "Active: " is "No"; nothing else.
    void ReadFromHeader(CImageHeader* pHeader, CString description) override;
    virtual void DrawTwoAxes(CDC* pDC, SIZE size, int x, int y);

    CRealPoint GetPosition() const { return m_ptPosition; }
    void SetPosition(const CRealPoint& position) { m_ptPosition = position; }
    COLORREF GetColor() const { return m_crColor; }
    void SetColor(COLORREF color) { m_crColor = color; }
    bool GetDefaultColor() const { return m_bDefaultColor; }
    void SetDefaultColor(bool bDefault) { m_bDefaultColor = bDefault; }
    double GetSizeX() const { return m_lfSizeX; }
    void SetSizeX(double size) { m_lfSizeX = size; }
    double GetSizeY() const { return m_lfSizeY; }
    void SetSizeY(double size) { m_lfSizeY = size; }
    bool GetTwoAxes() const { return m_bTwoAxes; }
    // The figure's centre on the axis becomes the middle of a length starting at start.
    void SetPositionFromPixel(int start, int total, int length, bool bHorizontal);

    void SaveSettings(CParametersFile* pFile) const;
    // Keys that are missing leave their member, except the sizes, which fall back to 0.2; the
    // position is clamped to 0..1.
    void LoadSettings(CParametersFile* pFile);
    void RemoveSettings(CParametersFile* pFile) const;

    // The absolute value of measure x fraction, in the prefix that suits it, with 2 significant
    // digits: "200nm", "2.5nm", "0.12nm".
    static CString FormatLength(const CMeasure& measure, double fraction);
    CString GetXText() const;
    CString GetYText() const;

    // Whether the linked image needs two arms: acquired in 3D modes, or its pixels are not
    // square in one unit.
    bool NeedsTwoAxes() const;
    // The single bar for a drawn size; a bar that would leave the picture sideways is moved in
    // and the position follows.
    Geometry_t ComputeBarGeometry(SIZE size);
    // The two arms; both coordinates are moved in and followed likewise.
    Geometry_t ComputeAxesGeometry(SIZE size);

    CRealPoint m_ptPosition;
    COLORREF m_crColor;
    bool m_bDefaultColor;
    double m_lfSizeX;
    double m_lfSizeY;
    // How the last draw drew the figure.
    bool m_bTwoAxes;

private:
    // The left end (or top) of a length centred on the fraction of total, kept inside 0..total - 1.
    int PlaceInside(double fraction, int total, int length, bool bHorizontal);
    // The size of the key, kept in (0, 1]; the default when missing or not a positive number.
    static double ReadSize(CParametersFile* pFile, const char* pszKey);
};
