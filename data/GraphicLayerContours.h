#pragma once

#include "data/GraphicLayer.h"
#include "foundation/Mx.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Contour lines: equally spaced height levels between the image's minimum and maximum, each a
// one-pixel line in one colour, over the palette picture or over a plain background. It draws
// nothing itself: while the image builds its bitmap it asks the layer, when active, for each
// pixel's final colour. Its entry stores the name and the number of contours, not whether it is
// shown.
class CGraphicLayerContours : public CGraphicLayer
{
public:
    static constexpr const char* ITEM_NUMBER_OF_CONTOURS = "Number of contours:";
    static constexpr int DEFAULT_CONTOURS = 10;
    // More levels than this make no readable plot; a header asking for more is damaged.
    static constexpr int MAX_CONTOURS = 1000;

    // Hidden, with the defaults.
    explicit CGraphicLayerContours(CString name = LAYER_NAME_CONTOURS);
    // Settings, active state, name, image and view; levels of its own, computed anew.
    explicit CGraphicLayerContours(const CGraphicLayerContours* pSource);

    const char* GetRuntimeClassName() const override { return "CGraphicLayerContours"; }

    void Draw(CDC*, SIZE, int, int, int) override {}
    void DrawScaled(CDC*, int, int, CCommonSTMViewInterface*, int, int) override {}
    // "Name: <name>; Number of contours: <n>;".
    void WriteToHeader(CImageHeader* pHeader, int index) override;
    // The name ("Contours" when empty) and the number of contours (10 when absent); a number
    // outside 0..MAX_CONTOURS is refused with a log line and the current one stays.
    void ReadFromHeader(CImageHeader* pHeader, CString description) override;

    CCommonSTMViewInterface* GetView() const { return m_pView; }
    void SetView(CCommonSTMViewInterface* pView) { m_pView = pView; }
    int GetNumberOfContours() const { return m_nContours; }
    void SetNumberOfContours(int nContours) { m_nContours = nContours; }
    COLORREF GetLineColor() const { return m_crLine; }
    void SetLineColor(COLORREF color) { m_crLine = color; }
    COLORREF GetBackgroundColor() const { return m_crBackground; }
    void SetBackgroundColor(COLORREF color) { m_crBackground = color; }
    bool GetShowImage() const { return m_bShowImage; }
    void SetShowImage(bool bShow) { m_bShowImage = bShow; }
    void SetMatrix(const CMx<double>* pMatrix) override { m_pMatrix = pMatrix; }
    void SetExtremes(double lfMin, double lfMax)
    {
        m_lfMin = lfMin;
        m_lfMax = lfMax;
    }
    bool AreLevelsComputed() const { return m_bLevelsComputed; }
    const CArray<double>& GetLevels() const { return m_arrLevels; }

    // The minimum, the number of contours equally spaced levels between, and the maximum.
    void ComputeLevels();
    // Called for each pixel while the image builds its 24- or 32-bit bitmap (bytes blue, green,
    // red): may overwrite the pixel at the byte offset. The pixel index counts from the left of
    // the bitmap row; matrix columns run from its right edge.
    void GetPixelColor(BYTE* pBits, int pixelIndex, int row, int byteOffset, int rowWidth) override;
    // A neighbour inside the matrix holds a value strictly above the level.
    static bool IsOnContour(const CMx<double>& matrix, int column, int row, double level);

    bool m_bLevelsComputed = false;
    // Not owned: the view whose list holds the layer.
    CCommonSTMViewInterface* m_pView = nullptr;
    double m_lfMax = 0.0;
    double m_lfMin = 0.0;
    int m_nContours = DEFAULT_CONTOURS;
    COLORREF m_crLine = RGB(0, 0, 0);
    COLORREF m_crBackground = RGB(255, 255, 255);
    bool m_bShowImage = true;
    CArray<double> m_arrLevels;
    // Not owned: the image values at the size of the bitmap being built.
    const CMx<double>* m_pMatrix = nullptr;
};
