#pragma once

#include <memory>
#include <vector>

#include "data/STMPalette.h"
#include "data/ZoltImage.h"
#include "foundation/Measure.h"
#include "foundation/Mx.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

class CDC;
class CImageSTM;

// A current-imaging measurement: 44 current images of one scan area, each at its own tip height
// (its Z value), and the topography beside them. From them come the barrier-height image (the
// square of the slope of ln |I| over Z, per pixel) and the Cos(S,Z) image of the topography; all 47
// are drawn as one mosaic of 24-bit bitmaps: the current images as small panels around the large
// topography, barrier-height and Cos(S,Z) panels. Read from CITM files only, never written. GUI
// thread only.
class CImageCitm : public CZoltImage
{
public:
    static constexpr int CURRENT_IMAGES = 44;
    static constexpr int BITMAPS = CURRENT_IMAGES + 3;
    static constexpr int BITMAP_TOPOGRAPHY = 0;
    static constexpr int BITMAP_BARRIER = CURRENT_IMAGES + 1;
    static constexpr int BITMAP_COSINE = CURRENT_IMAGES + 2;
    static constexpr const char* SECTION_Z_VALUES = "Z Values";
    static constexpr int SCALE_MAX_MIN = 0;
    static constexpr int SCALE_GAUSSIAN = 1;
    static constexpr int SELECTION_IDLE = 0;
    static constexpr int SELECTION_STARTING = 1;
    static constexpr int SELECTION_TRACKING = 2;

    CImageCitm();
    // The source's palette, topography, title, header and current images; what is derived from
    // them is made again when the copy is shown.
    explicit CImageCitm(const CImageCitm* pSource);
    CImageCitm(const CImageCitm&) = delete;
    CImageCitm& operator=(const CImageCitm&) = delete;
    ~CImageCitm() override;

    const char* GetRuntimeClassName() const override { return "CImageCitm"; }
    static CGraph* CreateObject();
    bool IsCitm() const override { return true; }
    // The colour table follows the palette (grey without one).
    BOOL SetPalette(const CSTMPalette* pPalette) override;

    int GetNumberOfRows() const;
    int GetNumberOfColumns() const;
    // Writes the counts; a zero count leaves the data set without topography.
    void SetSize(int iRows, int iColumns);
    // The bitmaps, the current images and the derived images for the size; FALSE (logged) when
    // one could not be had.
    BOOL AllocateData();
    void SetZValue(int iIndex, const CMeasure& value);
    CMeasure GetZValue(int iIndex) const;
    double GetZValueInUnit(int iIndex, const CString& unit) const;
    void SetTopoZAmplitude(const CMeasure& amplitude);
    CImageSTM* GetTopography() const { return m_pTopography.get(); }
    // A copy of the image becomes the topography.
    void SetTopographyImage(const CImageSTM& image);

    // No bounds check: the caller stays inside the images.
    double GetCurrent(int iImage, int iRow, int iColumn) const
    {
        return m_arrCurrents[iImage][iRow][iColumn];
    }
    void SetCurrent(int iImage, int iRow, int iColumn, double lfValue)
    {
        m_arrCurrents[iImage][iRow][iColumn] = lfValue;
    }
    double GetBarrierHeight(int iRow, int iColumn) const { return m_mxBarrier[iRow][iColumn]; }
    double GetCosine(int iRow, int iColumn) const { return m_mxCosine[iRow][iColumn]; }
    CMx<double>& GetCurrentImage(int iImage) { return m_arrCurrents[static_cast<std::size_t>(iImage)]; }
    CMx<double>& GetCosineImage() { return m_mxCosine; }
    void SetCosineLimits(double lfMaximum, double lfMinimum);

    // Raw counts to nA: 6 V over 65536 counts through the preamplifier and signal gains; with no
    // gain (their product 0) the counts stay, with a log line.
    void ConvertRawToCurrent();
    // The Cos(S,Z) image of the topography; zeros (logged) when it cannot be computed.
    void CalculateCosineImage();
    void CalculateBarrierHeight();
    // The 47 bitmaps from the images through the colour table.
    void NormalizeImages();
    // Cells, panels and label font for a window of the rectangle's right x bottom pixels.
    void ComputeLayout(const RECT& rect);
    void ComputeLayoutForWindow(HWND hWnd);
    void DrawImages(CDC* pDC, bool bDirect = false);
    // What a window does before it first shows the data set: the derived images, the topography
    // plane corrected, the bitmaps and the layout of the window.
    void PrepareForDisplay(HWND hWnd, HDRAWDIB hDrawDib);

    bool IsNormalized() const { return m_bNormalized; }
    void SetNormalized(bool bNormalized) { m_bNormalized = bNormalized; }
    int GetScaleMode() const { return m_iScaleMode; }
    void SetScaleMode(int iMode) { m_iScaleMode = iMode; }
    HDRAWDIB GetDrawDib() const { return m_hDrawDib; }
    void SetDrawDib(HDRAWDIB hDrawDib) { m_hDrawDib = hDrawDib; }
    int GetSelectionState() const { return m_iSelectionState; }
    void SetSelectionState(int iState) { m_iSelectionState = iState; }
    POINT m_ptPrevious = {-1, -1};
    POINT m_ptCurrent = {-1, -1};

    // The layout: panel side d, label font height, small panel k (1 to 44) and the three large
    // panels (0 topography, 1 barrier height, 2 Cos(S,Z)), each 2d wide and high.
    int GetPanelSize() const { return m_iPanelSize; }
    int GetCellWidth() const { return m_iCellWidth; }
    int GetCellHeight() const { return m_iCellHeight; }
    int GetLabelFontHeight() const { return m_iLabelFontHeight; }
    POINT GetSmallPanel(int k) const;
    POINT GetLargePanel(int iPanel) const { return m_arrLarge[iPanel]; }
    const BYTE* GetBitmapBits(int iBitmap) const;
    const BITMAPINFOHEADER* GetBitmapHeader(int iBitmap) const;
    // The colour index the normalising gave pixel (row, column) of the bitmap.
    int GetColourIndexAt(int iBitmap, int iRow, int iColumn) const;
    // The 256 colours as blue, green, red of the bitmaps.
    const PALETTEENTRY& GetColour(int iIndex) const { return m_arrColours[static_cast<std::size_t>(iIndex)]; }

private:
    void NormalizeInto(int iBitmap, const CMx<double>& values, double lfMinimum, double lfMaximum);
    void NormalizeCurrent(int iImage);
    int Stride() const;

    std::unique_ptr<CImageSTM> m_pTopography;
    std::vector<CMx<double>> m_arrCurrents;
    CMx<double> m_mxBarrier;
    CMx<double> m_mxCosine;
    std::vector<std::vector<BYTE>> m_arrBitmaps;
    std::vector<BITMAPINFOHEADER> m_arrBitmapHeaders;
    std::vector<PALETTEENTRY> m_arrColours;
    HDRAWDIB m_hDrawDib = nullptr;
    double m_arrCurrentMaxima[CURRENT_IMAGES] = {};
    double m_arrCurrentMinima[CURRENT_IMAGES] = {};
    double m_lfBarrierMaximum = 0.0;
    double m_lfBarrierMinimum = 0.0;
    double m_lfCosineMaximum = 0.0;
    double m_lfCosineMinimum = 0.0;
    bool m_bNormalized = false;
    int m_iScaleMode = SCALE_MAX_MIN;
    int m_iCellWidth = 1;
    int m_iCellHeight = 1;
    int m_iPanelSize = 1;
    int m_iLabelFontHeight = 1;
    POINT m_arrSmall[CURRENT_IMAGES] = {};
    POINT m_arrLarge[3] = {};
    int m_iSelectionState = SELECTION_IDLE;
};
