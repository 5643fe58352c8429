#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "data/ZoltImage.h"
#include "foundation/Measure.h"
#include "foundation/Mx.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCurve;
class CCurveFZ;
class CDC;
class CFile;
class CGraphicLayerProfiles;
class CImageSTM;

// What a window that shows a data set's cells does when the data set changes its layout.
class CSpectroscopyImagingLayoutView
{
public:
    virtual ~CSpectroscopyImagingLayoutView() = default;
    // Lays the cells out again in the window and repaints it.
    virtual void Relayout() = 0;
};

// A spectroscopy map: over a grid of rows x columns pixels, one curve of N ramp points per pixel
// (N the header's "Number of points per ramp", at most 4096), kept as one image per ramp point
// (the data images), a second image per ramp point as displayed (the display images, derived by
// the scale mode), a topography of the same grid and the ramp value of every point in the header.
// It also keeps what the views draw: a 24-bit bitmap per image (0 the topography, k + 1 ramp point
// k) and the layout of the cells they are drawn in. Values are addressed (column, row, ramp
// point); the data flag picks the data images, otherwise the display images.
class CImageSpectroscopyImaging : public CZoltImage
{
public:
    static constexpr const char* KIND_LINE = "Spectroscopy Imaging Image file";
    static constexpr const char* SECTION_MAXMINS = "maxmins list";
    static constexpr const char* SECTION_RAMP_VALUES = "Spectroscopy images ramp value list";
    static constexpr const char* KEY_NUMBER_OF_POINTS_PER_RAMP = "Number of points per ramp";
    static constexpr const char* KEY_SCANNING_MODE = "Scanning mode";
    static constexpr const char* KEY_SPECTROSCOPY_AMPLITUDE = "Spectroscopy Amplitude";
    static constexpr const char* KEY_ADC_TO_V = "ADC to V conversion factor";
    static constexpr const char* KEY_DAC_TO_V = "DAC to V conversion factor";
    static constexpr const char* KEY_OUTPUT_PRIMARY_CHANNEL = "Output primary channel";
    static constexpr const char* KEY_WAVE_TYPE = "Wave type";
    static constexpr const char* KEY_SPECTROSCOPY_DIRECTION = "Spectroscopy direction";
    static constexpr const char* KEY_SPECTROSCOPY_TYPE = "Spectroscopy type";
    static constexpr const char* KEY_DSP_INPUT_VOLTAGE_RANGE = "DSP Input voltage range";
    static constexpr const char* KEY_FEEDBACK_BETWEEN_POINTS = "Feedback on between points";
    static constexpr const char* SCANNING_MODE_CITS = "CITS";
    static constexpr const char* SCANNING_MODE_CITM = "CITM";
    static constexpr const char* SCANNING_MODE_FORCE_VOLUME = "Force Volume";
    static constexpr const char* SCANNING_MODE_CUSTOM = "Custom";
    // At most this many ramp points.
    static constexpr int MAX_POINTS_PER_RAMP = 4096;
    // The cells of the two layouts: the mosaic of the topography and 44 ramp images, and the
    // four-image layout of the topography and three chosen ramp images.
    static constexpr int MOSAIC_CELLS = 45;
    static constexpr int EXPANDED_CELLS = 4;
    static constexpr int SHOWN_SLOTS = 3;
    static constexpr int SCALE_NONE = 0;
    static constexpr int SCALE_DERIVATIVE = 1;
    static constexpr int SCALE_NORMALIZED_DERIVATIVE = 2;
    static constexpr int DISPLAY_MAX_MIN = 0;
    static constexpr int DISPLAY_GAUSSIAN = 1;

    CImageSpectroscopyImaging();
    // The data images, header, topography and second image of the source; the display images are
    // computed again by the caller, the layout starts anew.
    explicit CImageSpectroscopyImaging(const CImageSpectroscopyImaging* pSource);
    CImageSpectroscopyImaging(const CImageSpectroscopyImaging&) = delete;
    CImageSpectroscopyImaging& operator=(const CImageSpectroscopyImaging&) = delete;
    ~CImageSpectroscopyImaging() override;

    const char* GetRuntimeClassName() const override { return "CImageSpectroscopyImaging"; }
    static CGraph* CreateObject();
    bool IsSpectroscopyImaging() const override { return true; }

    // The native file: owner and kind lines, the header with its element type, the topography,
    // then the image of every ramp point. FALSE when the file refused bytes.
    BOOL Serialize(CFile* pFile) override;
    // The topography's too.
    BOOL SetPalette(const CSTMPalette* pPalette) override;

    // A new data set filled from this one; the caller's.
    virtual CImageSpectroscopyImaging* Clone() const;
    virtual void FreeBitmaps();
    // Writes "Number of rows" and "Number of columns"; makes the topography when there is none and
    // both are positive, then sizes it.
    virtual void SetSize(int iRows, int iColumns);
    // The topography's size; 0 without topography.
    virtual int GetNumberOfRows() const;
    virtual int GetNumberOfColumns() const;
    // "Number of points per ramp", truncated; 0 when missing.
    virtual int GetNumberOfPointsPerRamp() const;
    int GetNumberOfImages() const { return GetNumberOfPointsPerRamp() + 1; }
    // Drops the data and the bitmaps and makes room for N empty images of each kind; FALSE
    // (logged, nothing changed) for N beyond 0 .. MAX_POINTS_PER_RAMP.
    virtual BOOL SetNumberOfPointsPerRamp(int iPoints);

    // The header, one key each; the keys shared with every image are the image's accessors.
    void SetAngle(int iAngle);
    int GetAngle() const;
    CMeasure GetZAmplitude() const override;
    void SetZAmplitude(const CMeasure& amplitude);
    double GetSpectroscopyAmplitudeInUnit(CString unit) const;
    virtual CMeasure GetSpectroscopyAmplitude() const;
    virtual void SetSpectroscopyAmplitude(const CMeasure& amplitude);
    // "Image %03d" of the ramp value list.
    double GetRampValueInUnit(int iIndex, CString unit) const;
    virtual CMeasure GetRampValue(int iIndex) const;
    virtual void SetRampValue(int iIndex, const CMeasure& value);
    void SetTopographyBias(const CMeasure& bias);
    virtual CString GetScanningMode() const;
    void SetScanningMode(CString mode);
    void RemoveRampValues();

    double GetImageMaximum(int iIndex) const;
    double GetImageMinimum(int iIndex) const;
    int GetImageMaximumAsInt(int iIndex) const;
    int GetImageMinimumAsInt(int iIndex) const;
    // The maximum key first, then the minimum key.
    void SetImageMaxMin(int iIndex, double lfMaximum, double lfMinimum);
    // 6.0 when the key is missing.
    double GetDSPInputVoltageRange() const;
    void SetADCToVConversionFactor(double lfFactor);
    double GetADCToVConversionFactor() const;
    void SetInputConversionFactor(int iChannel, const CMeasure& factor);
    CMeasure GetInputConversionFactor(int iChannel) const;
    void SetInputConversionOffset(int iChannel, const CMeasure& offset);
    CMeasure GetInputConversionOffset(int iChannel) const;
    void SetOutputPrimaryChannel(CString channel);
    CString GetOutputPrimaryChannel() const;
    void SetDACToVConversionFactor(double lfFactor);
    void SetOutputConversionFactor(int iChannel, const CMeasure& factor);
    void SetOutputConversionOffset(int iChannel, const CMeasure& offset);
    CString GetWaveType() const;
    void SetWaveType(CString waveType);
    CString GetSpectroscopyDirection() const;
    void SetSpectroscopyDirection(CString direction);
    CString GetSpectroscopyType() const;
    void SetSpectroscopyType(CString type);

    // Header, title, topography, second image and data images of the source.
    void CopyFrom(const CImageSpectroscopyImaging* pSource);
    // No bounds check: the caller stays inside the data set.
    double GetDataValue(int iColumn, int iRow, int iPoint, bool bData) const;
    void SetDataValue(int iColumn, int iRow, int iPoint, double lfValue, bool bData);
    // The data values of one row of one ramp image, for filling it whole; null outside the images
    // that could be allocated.
    double* DataRow(int iPoint, int iRow);
    // -1 replaces the topography by a copy of the image; any other index copies the image's
    // pixels into that data image and keeps its extremes.
    void SetImage(int iIndex, const CImageSTM* pImage);
    void SetTopographyImage(const CImageSTM* pImage);
    CImageSTM* GetTopography() const { return m_pTopography.get(); }
    // A copy of the topography as it was read or last saved.
    const CImageSTM* GetSecondImage() const { return m_pSecondImage.get(); }
    // The second image becomes a copy of the image, or none for null.
    void SetSecondImage(const CImageSTM* pImage);
    // Every data and display image takes the topography's size (values not kept).
    void ResizeDataMatrices();
    // Nothing for the current shape; otherwise empty data of the new one.
    void Reshape(int iRows, int iColumns, int iPoints);
    void FreeData();
    // Into the image, a negative value first becoming 0.
    void ClampPixel(int* pColumn, int* pRow) const;
    // Ramp value N - 1 minus ramp value 0.
    CMeasure GetRampRange() const;
    double GetTopographyDepth(int iColumn, int iRow, bool bVertical, double lfFactor, bool bEnabled,
                              bool bStepRight, bool bStep) const;
    // The 3 x 3 mean of data image k, its border from its inner neighbours.
    void SmoothImage(int iPoint);
    bool IsSavedWithViewSettings() const { return m_bSavedWithViewSettings; }
    void SetSavedWithViewSettings(bool bSaved) { m_bSavedWithViewSettings = bSaved; }
    bool IsCitsOrCitm() const { return m_bCitsOrCitm; }
    void SetCitsOrCitm(bool bCitsOrCitm) { m_bCitsOrCitm = bCitsOrCitm; }
    int GetScaleMode() const { return m_iScaleMode; }
    void SetScaleMode(int iMode) { m_iScaleMode = iMode; }
    int GetDisplayMode() const { return m_iDisplayMode; }
    void SetDisplayMode(int iMode) { m_iDisplayMode = iMode; }
    bool IsExpandedLayout() const { return m_bExpanded; }
    void SetExpandedLayout(bool bExpanded) { m_bExpanded = bExpanded; }
    // The mosaic shows every step-th ramp image in its 44 small cells.
    double GetThumbnailStep() const;
    // The ramp image a mosaic cell k (1 to 44) shows.
    int GetMosaicImageOfCell(int iCell) const;

    // Drawing: columns and rows each rounded up to a multiple of 4.
    void GetBitmapSize(int* pWidth, int* pHeight) const;
    void AllocateBitmaps();
    const BYTE* GetBitmapBits(int iImage) const;
    const BITMAPINFOHEADER* GetBitmapHeader(int iImage) const;
    // The blue, green and red bytes of each of the 256 palette indices, as the bitmaps hold them.
    std::array<BYTE, 3 * 256> GetBitmapColourBytes() const;
    // The line of pixel bytes copied into bitmap lines iFirstLine .. iEndLine - 1 (from the bottom);
    // lines the bitmap does not hold are left out.
    void PutBitmapLines(int iBitmap, int iFirstLine, int iEndLine, const std::vector<BYTE>& line);
    // The image stretched over the cell, its label under it.
    void DrawImage(CDC* pDC, int iImage, int iCell, bool bPrinter, int iLabelPoint);
    // Bitmap lines iFirstLine .. iEndLine - 1 (from the bottom) of the whole width of the image,
    // stretched into the rectangle.
    void StretchBitmap(CDC* pDC, int iImage, const RECT& target, int iFirstLine, int iEndLine, bool bPrinter);
    void DrawShownImage(CDC* pDC, int iSlot, int iLabelPoint = -1);
    // Each image DrawImages draws, with its cell and the ramp point of its label.
    void ForEachDrawnImage(const std::function<void(int iImage, int iCell, int iLabelPoint)>& draw) const;
    void DrawTopography(CDC* pDC);
    HDRAWDIB GetDrawDib() const { return m_hDrawDib; }
    void SetDrawDib(HDRAWDIB hDrawDib) { m_hDrawDib = hDrawDib; }
    // The cells of the layout last computed (cell 0 the topography).
    int GetCellLeft(int iCell) const;
    int GetCellTop(int iCell) const;
    int GetCellWidth(int iCell) const;
    int GetCellHeight(int iCell) const;
    RECT GetCellRect(int iCell) const;
    int GetLabelFontHeight() const { return m_iLabelFontHeight; }
    HWND GetCellWindow(int iSlot) const;
    void SetCellWindow(HWND hWnd, int iSlot);
    int GetShownImage(int iSlot) const;
    void SetShownImage(int iImage, int iSlot);
    // 1, (N + 1) / 2 and N.
    void ResetShownImages();
    void ComputeLayout(int iLeft, int iTop, int iRight, int iBottom);

    // From points of four doubles (x, y, z, value) on a regular raster in file order, x, y and z
    // each stepping evenly in one of the three nestings; false, the data set unchanged, for an
    // irregular list, one with fewer than three changing coordinates or more than 4096 ramp points.
    bool BuildFromPoints(const double* pPoints, int iCount, const CString& xUnit, const CString& yUnit,
                         const CString& rampUnit, const CString& valueUnit, bool bUnused,
                         bool bReverseColumns, bool bReverseRows, bool bRampAscending);

    // The computations on the curves of every pixel.
    // The display images from the data images by the scale mode.
    void CalculateDisplayImages();
    void CalculateDerivativeImages();
    void CalculateNormalizedDerivativeImages();
    // Each pixel's curve loses its value at zero (at its lower end for force volume), in the data
    // and the display images.
    void SubtractCurveOffset();
    // Every value negated, the display showing the data.
    void ReverseCurves();
    // The display bitmaps from the topography and the display images.
    void NormalizeImages();
    // A new image of a data image (-1 the topography), the caller's; null without memory.
    CImageSTM* CreateDataImage(int iIndex) const;
    // A new image of a display image (-1 the topography) with the header an image needs.
    CImageSTM* CreateDisplayImage(int iIndex);
    // This data set becomes columns c0 .. c1 and rows r0 .. r1 of the source; false outside it.
    bool CopyZoom(const CImageSpectroscopyImaging* pSource, int c0, int c1, int r0, int r1);
    // The force-volume maps: each pixel's stiffness (and adhesion) from its curve.
    void CalculateStiffnessAndAdhesion(CImageSTM* pStiffness, CImageSTM* pAdhesion, CCurveFZ* pCurve,
                                       int iFitMode, double lfLowerFraction, double lfUpperFraction,
                                       bool bAdhesion) const;
    void WriteDisplaySettings();
    // The header holds display settings (the data set was saved with them).
    bool HasDisplaySettings() const;
    void RemoveDisplaySettings();
    // With a view that lays out again when the four-image layout was read.
    void ReadDisplaySettings(CSpectroscopyImagingLayoutView* pView);
    void DrawImages(CDC* pDC, bool bPrinter);
    // The bitmap lines iFirstLine .. iEndLine - 1 (counted from the bottom) of every image
    // DrawImages draws, stretched into their bands of the cells, without the labels: what a new
    // line of an acquisition changed.
    void DrawBitmapLines(CDC* pDC, int iFirstLine, int iEndLine);

    // Curves of the data set, owned by the caller.
    CCurve* CreateCurve() const;
    virtual void SetCurveAxes(CCurve* pCurve) const;
    double GetCurveZOffset(int iColumn, int iRow, int iLine) const;
    // Item k of n of a profile walk at (x, y): a line of the curve, or a column of the image.
    bool FillProfileCurve(CGraph* pTarget, int n, int k, int x, int y, bool bReversed, bool bImage) const;
    CCurve* CreateAverageCurve() const;

    // The cross section along the layer's two points: an image of ramp points x pixels along the
    // line and a curve of a line per pixel; false when the points are one.
    bool MakeCrossSection(const CGraphicLayerProfiles* pLayer, CImageSTM* pImage, CCurve* pCurve,
                          bool* pbResult, bool bFillImage);
    bool FillCrossSectionCurves(CCurve* pCurve, int x1, int y1, int x2, int y2);
    void FillCrossSectionImage(CImageSTM* pImage, int x1, int y1, int x2, int y2, bool bFillImage);
    bool TraceLine(CGraph* pTarget, int n, int x1, int y1, int x2, int y2, bool bImage) const;

    // Raw counts of a "short" file into physical units through the header's conversion.
    void ConvertRawToUnits();
    // Writes the native file through a temporary file, so that an old file is replaced only by a
    // complete one (FALSE, logged, the old file intact, otherwise: the caller tells the user). Then
    // the second image becomes a copy of the given one, or none for null, whatever the outcome.
    BOOL SaveToFile(const CString& path, const CImageSTM* pImage);
    // The ASCII XYZF text of the display values, written the same way.
    BOOL WriteAsciiXYZF(const CString& path);

protected:
    // The three writing steps of the file's element type and its two data blocks.
    virtual void WriteDataType();
    virtual BOOL WriteTopographyData(CFile* pFile);
    virtual BOOL WriteSpectroscopyData(CFile* pFile);
    // The ramp points that have images: the header's count as far as the images go.
    int ImageCount() const;
    void CreateTopographyIfMissing(int iRows, int iColumns);
    std::unique_ptr<CImageSTM> m_pTopography;

private:
    // The display bitmap of one image from values resampled to the bitmap size.
    void NormalizeInto(int iBitmap, const CMx<double>& values, bool bTopography, double lfMinimum,
                       double lfMaximum);
    void ForEachCurve(const char* pszProgress,
                      void (*pTransform)(const double* pX, double* pY, int n, void* pContext), void* pContext,
                      bool bIntoData);
    std::vector<double> RampValues(int n) const;
    // A new image of the map's rows and columns; null (told) without memory.
    CImageSTM* NewImageOfMapSize() const;
    // The header of an image taken from the map: the map's, with the channels given, the head,
    // the gains and the amplitude of the values shown.
    void StampTakenImage(CImageSTM* pImage, const CString& channel, const CString& primaryChannel) const;

    std::vector<std::vector<BYTE>> m_arrBitmaps;
    std::vector<BITMAPINFOHEADER> m_arrBitmapHeaders;
    std::unique_ptr<CImageSTM> m_pSecondImage;
    std::vector<CMx<double>> m_arrDataImages;
    std::vector<CMx<double>> m_arrDisplayImages;
    HDRAWDIB m_hDrawDib = nullptr;
    int m_arrCellLeft[MOSAIC_CELLS] = {};
    int m_arrCellTop[MOSAIC_CELLS] = {};
    int m_iCellWidth = 1;
    int m_iCellHeight = 1;
    int m_iLabelFontHeight = 1;
    std::vector<double> m_arrImageMaxima;
    std::vector<double> m_arrImageMinima;
    bool m_bExpanded = false;
    int m_iScaleMode = SCALE_NONE;
    int m_iDisplayMode = DISPLAY_MAX_MIN;
    HWND m_arrCellWindows[SHOWN_SLOTS] = {};
    int m_arrShownImages[SHOWN_SLOTS] = {1, 1, 1};
    bool m_bSavedWithViewSettings = false;
    bool m_bCitsOrCitm = false;
};
