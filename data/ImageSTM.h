#pragma once

#include "data/TypedImageSTM.h"
#include "platform/ui/DrawDib.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"

class CCommonSTMViewInterface;
class CCurve;
class CCurveProfile;
class CGraphicLayerProfiles;
class CLatticeCorrection;
class CDC;
class CGraphicLayer;
class CProgressInterface;
class CSimpleDIB;
class CxImage;
class CRealPoint;
struct FloodingResults_t;

// The native image file: the image header with the owner and kind lines as its title lines, then
// rows x columns values (row 0 first, column 0 first within a row) in the machine's byte order,
// of the element type named by "Image Data Type".
inline constexpr const char* NATIVE_IMAGE_KIND_LINE = "Zlt Image file";
inline constexpr const char* KEY_IMAGE_DATA_TYPE = "Image Data Type";
inline constexpr const char* IMAGE_DATA_TYPE_DOUBLE = "double";
inline constexpr const char* IMAGE_DATA_TYPE_FLOAT = "float";
inline constexpr const char* IMAGE_DATA_TYPE_SHORT = "short";

// The main image: a matrix of doubles with its header, palette and drawing state. Row 0 is the
// bottom row of the displayed picture and column 0 its rightmost column.
class CImageSTM : public CTypedImageSTM<double>
{
public:
    static constexpr const char* KEY_RELATIVE_Z_VALUE = "Relative Z value";
    static constexpr const char* KEY_DAC_MAXIMUM = "DAC Maximum";
    static constexpr const char* KEY_DAC_MINIMUM = "DAC Minimum";
    static constexpr const char* KEY_CENTER_MAP = "Center map";
    static constexpr const char* KEY_DSP_VOLTAGE_RANGE = "DSP voltage range";
    static constexpr const char* KEY_LINEAR_CALIBRATION_IMAGE = "linear calibration image";

    // The range of the acquisition board when the header does not name one, in volts.
    static constexpr double DEFAULT_DSP_VOLTAGE_RANGE = 20.0;

    static constexpr const char* SECTION_MEASUREMENT_PARAMETERS = "Measurement parameters";
    static constexpr const char* SECTION_DYNAMIC_SETTINGS = "Dynamic settings";
    static constexpr const char* KEY_SCAN_SPEED = "Scan Speed";
    static constexpr const char* KEY_SPM_METHOD = "SPM Method";
    static constexpr const char* KEY_DUAL_MODE = "Dual mode";
    static constexpr const char* KEY_GAP_VOLTAGE = "Gap Voltage";
    static constexpr const char* KEY_FEEDBACK_SET = "Feedback Set";
    static constexpr const char* KEY_LOOP_GAIN = "Loop Gain";
    static constexpr const char* KEY_X_RESOLUTION = "X Resolution";
    static constexpr const char* KEY_Y_RESOLUTION = "Y Resolution";
    static constexpr const char* KEY_MEASURED_GAP_VOLTAGE = "Measured Gap Voltage";
    static constexpr const char* KEY_MEASURED_CURRENT_SETPOINT = "Measured Current Setpoint";
    static constexpr const char* KEY_MEASURED_CURRENT = "Measured Current";
    static constexpr const char* KEY_X_DRIFT = "X Drift";
    static constexpr const char* KEY_Y_DRIFT = "Y Drift";
    static constexpr const char* KEY_SCAN_MODE = "Scan Mode";
    static constexpr const char* KEY_SCAN_DIRECTION = "Scan Direction";
    static constexpr const char* KEY_TOPOGRAPHY_TIME_PER_POINT = "Topography Time per Point";
    static constexpr const char* KEY_SPECTROSCOPY_GRID_VALUE_IN_X = "Spectroscopy Grid Value in X";
    static constexpr const char* KEY_SPECTROSCOPY_GRID_VALUE_IN_Y = "Spectroscopy Grid Value in Y";
    static constexpr const char* KEY_SPECTROSCOPY_POINTS_IN_X = "Spectroscopy Points in X";
    static constexpr const char* KEY_SPECTROSCOPY_LINES_IN_Y = "Spectroscopy Lines in Y";
    static constexpr const char* KEY_GAIN_IN = "Gain in";
    static constexpr const char* KEY_GAIN_OUT_X = "Gain out X";
    static constexpr const char* KEY_X_STARTING_OFFSET = "X starting offset";
    static constexpr const char* KEY_Y_STARTING_OFFSET = "Y starting offset";
    static constexpr const char* KEY_FAST_SCAN_OFFSET = "Fast Scan Offset";
    static constexpr const char* KEY_SLOW_SCAN_OFFSET = "Slow Scan Offset";
    static constexpr const char* KEY_VIEW_TYPE = "View type";
    static constexpr const char* KEY_DOCUMENT_TITLE = "Document title";
    static constexpr const char* KEY_FFT_IMAGE = "FFT image";
    static constexpr const char* KEY_K_CONVENTION = "K Convention";
    static constexpr const char* KEY_FFT_SOURCE_Z_UNIT = "FFT Source Z Unit";
    static constexpr const char* KEY_FFT_TYPE = "FFT Type";
    static constexpr const char* KEY_FFT_Z_NORMALIZATION_FACTOR = "FFT Z Normalization Factor";

    // FFT kinds.
    static constexpr int FFT_2D = 0;
    static constexpr int FFT_ROWS_PADDED = 1;
    static constexpr int FFT_COLUMNS_PADDED = 2;
    static constexpr int FFT_ROWS = 3;
    static constexpr int FFT_COLUMNS = 4;
    // K conventions: k = 1/wavelength, 2 pi/wavelength, pi/wavelength.
    static constexpr int K_INVERSE_WAVELENGTH = 0;
    static constexpr int K_TWO_PI_OVER_WAVELENGTH = 1;
    static constexpr int K_PI_OVER_WAVELENGTH = 2;
    // What an FFT image shows, and how it is displayed.
    static constexpr int FFT_VALUE_MODULUS = 0;
    static constexpr int FFT_VALUE_POWER = 1;
    static constexpr int FFT_VALUE_REAL = 2;
    static constexpr int FFT_VALUE_IMAGINARY = 3;
    static constexpr int FFT_VALUE_MODULUS_SOURCE_UNIT = 4;
    static constexpr int FFT_VALUE_MODULUS_SOURCE_UNIT_2 = 5;
    static constexpr int FFT_VALUE_PHASE = 6;
    static constexpr int FFT_DISPLAY_LINEAR = 0;
    static constexpr int FFT_DISPLAY_LOGARITHM = 1;
    static constexpr int FFT_DISPLAY_SQUARE_ROOT = 2;
    // The longest vector the transforms take.
    static constexpr int MAX_FFT_LENGTH = 32767;

    // The value an FFT image shows of a spectrum cell (modulus, power, phase, ...).
    using FFTValueFunction = double (*)(double lfReal, double lfImaginary);

    // Limits start crossed (maximum -DBL_MAX, minimum +DBL_MAX) until the first UpdateLimits;
    // the header holds "Relative Z value" "Yes".
    CImageSTM();
    // Everything but "Center map", the contour layer, the save-view-settings flag and the
    // save-as-float flag.
    explicit CImageSTM(const CImageSTM* pSource);
    // As the pointer form, and the save-as-float flag is copied too.
    CImageSTM(const CImageSTM& source);
    // As the reference form but of rows x columns, whose values are left unset; the limits stay
    // the source's.
    CImageSTM(const CImageSTM& source, int rows, int columns);
    CImageSTM& operator=(const CImageSTM&) = delete;
    ~CImageSTM() override = default;

    // Assignment into an existing image; the contour layer and the drawing cache stay.
    CImageSTM* CopyFrom(const CImageSTM* pSource);

    const char* GetRuntimeClassName() const override { return "CImageSTM"; }
    static CGraph* CreateObject();

    // The native image file (ImageSTMNativeFile.cpp).
    BOOL Serialize(CFile* pFile) override;
    // Rewrites the size in the title, then records the process.
    void AddProcess(CString processName) override;
    bool IsImageSTM() const override { return true; }
    BOOL SetPalette(const CSTMPalette* pPalette) override;
    bool IsRelativeZ() const override { return m_bRelativeZ; }
    void SetZAmplitude(const CMeasure& amplitude) override;

    // The native image file at the path (ImageSTMNativeFile.cpp); an empty image writes nothing.
    BOOL SaveToFile(CString path);

    int GetViewType() const { return m_iViewType; }
    void SetViewType(int iViewType) { m_iViewType = iViewType; }
    bool GetSaveViewSettings() const { return m_bSaveViewSettings; }
    void SetSaveViewSettings(bool bSave) { m_bSaveViewSettings = bSave; }
    bool GetSaveAsFloat() const { return m_bSaveAsFloat; }
    void SetSaveAsFloat(bool bFloat) { m_bSaveAsFloat = bFloat; }
    CGraphicLayer* GetContourLayer() const { return m_pContourLayer; }
    void SetContourLayer(CGraphicLayer* pLayer) { m_pContourLayer = pLayer; }

    // "View type" of "Miscellaneous" in the header is "3d" or "3D".
    bool IsView3D() const;

    bool GetRelativeZValue() const;
    void SetRelativeZValue(bool bRelative);
    // The header's "Relative Z value" when present, else whether the Z unit is a length.
    void RefreshRelativeZ();

    void SetDACMaximum(short value);
    void SetDACMinimum(short value);
    // Records the count range and scales the counts so that their range is the Z amplitude.
    void UpdateDACRange();
    // Records the count range of the limits and answers the factor UpdateDACRange scales by, for a
    // reader that scales the counts as it stores them and then calls ScaleLimits.
    double RecordDACRange();
    // The limits follow without a rescan; then "Z Amplitude" := the new range.
    void ScaleData(double factor);
    // ScaleData for values already scaled: the limits and "Z Amplitude" only.
    void ScaleLimits(double factor);
    // Converts the data into the Z unit with the prefix that suits the amplitude.
    void NormalizeZUnit();
    // Both lateral units convert into the Z unit.
    bool AreUnitsCompatible() const;
    void CopyLimits(const CImageSTM* pOther);

    // In volts.
    double GetDSPVoltageRange() const;
    double GetDSPRangeFactor() const;
    double GetXYGain() const;
    bool IsLinearCalibrationImage() const;
    void SetLinearCalibrationImage();
    bool IsSTMHead() const;
    bool IsAFMHead() const;

    void ClampPosition(int* pColumn, int* pRow) const;
    int IsInside(int column, int row) const;
    bool HasMinimumSize() const;

    // Never owned: the view that shows the image links its contour layer here.
    CGraphicLayer* m_pContourLayer = nullptr;
    bool m_bRelativeZ = true;
    bool m_bSaveViewSettings = false;
    int m_iViewType = 0;
    bool m_bSaveAsFloat = false;

    // Measurement parameters that foreign readers record (ImageSTMHeaderParameters.cpp). Each
    // replaces an older value.
    void SetScanSpeed(CMeasure speed);
    void SetSPMMethod(CString method);
    void SetDualMode(CString mode);
    void SetGapVoltage(const CMeasure& voltage);
    void SetFeedbackSet(const CMeasure& value);
    void SetLoopGain(const CMeasure& gain);
    void SetXResolution(int resolution);
    void SetYResolution(int resolution);
    void SetMeasuredGapVoltage(const CMeasure& voltage);
    void SetMeasuredCurrentSetpoint(const CMeasure& current);
    void SetMeasuredCurrent(const CMeasure& current);
    void SetMeasurementScanSpeed(const CMeasure& speed);
    void SetXDrift(const CMeasure& drift);
    void SetYDrift(const CMeasure& drift);
    void SetScanMode(CString mode);
    void SetScanDirection(CString direction);
    void SetTopographyTimePerPoint(int time);
    void SetSpectroscopyGridValueInX(int value);
    void SetSpectroscopyGridValueInY(int value);
    void SetSpectroscopyPointsInX(int points);
    void SetSpectroscopyLinesInY(int lines);
    // 0 when missing.
    double GetGainIn() const;
    double GetGainOutX() const;
    // The position of the first column (row) in the unit of the X (Y) amplitude; 0 when missing.
    // An offset found in "3d Modes settings", where older files kept it, moves to "General Info".
    CMeasure GetFastScanOffset();
    CMeasure GetSlowScanOffset();
    void SetFastScanOffset(const CMeasure& offset);
    void SetSlowScanOffset(const CMeasure& offset);
    // The scan size in steps of a 16-bit converter over the board's range; a gain <= 0 means the
    // image's XY gain. Either output may be null.
    void GetScanAmplitudeInCounts(double* pXCounts, double* pYCounts, double lfGain) const;

    // Titles and view settings (ImageSTMTitles.cpp). index -1 for a file with one image, else the
    // image's number in its file; the suffix may be empty.
    void BuildTitle(int index, CString suffix);
    // A new image made from a spectroscopy-imaging data set.
    void Init3dModesImage(const CZoltImage* pSource, bool bYAverage, CString name);
    // Palette, 3D parameters and view type into the image's own header; when a view shows the
    // image, its document's title while a session is saved and the scale bar's "Scale Bar
    // Settings" when a scale bar stands at its place.
    void WriteViewSettings();
    // The same entries out of the header; the scale bar's only when such a view shows the image.
    void RemoveViewSettings();
    // Palette, 3D parameters and view type from the image's own header, and the title kept by a
    // session while one is loaded; with a view, the view takes the view type (the header left)
    // and its scale bar "Scale Bar Settings".
    void ReadViewSettings(CCommonSTMViewInterface* pView = nullptr);
    // Every value exactly 1 or 10000; the answer is kept in the header.
    bool IsCenterMap();

    // Fourier transforms (ImageSTMFFT.cpp). Vectors are pairs of arrays; no transform but
    // InverseFFT scales its result, and the inverse has the positive exponent. Lengths run from 1
    // to MAX_FFT_LENGTH: longer ones and the cases below are refused with a log line and FALSE.
    // Power-of-two lengths go through the FFT; with bTestPowerOfTwo other lengths go through the
    // direct transform, without it they are refused.
    static BOOL DirectFFT(double* pReal, double* pImaginary, int n, bool bInverse, bool bTestPowerOfTwo,
                          CProgressInterface* pProgress = nullptr);
    // The same for float vectors, computed in double and rounded back.
    static BOOL DirectFFTFloat(float* pReal, float* pImaginary, int n, bool bInverse, bool bTestPowerOfTwo,
                               CProgressInterface* pProgress = nullptr);
    // n = 2^m.
    static BOOL SplitRadixFFT(double* pReal, double* pImaginary, int n, int m, bool bInverse);
    static BOOL DiscreteFourierTransform(double* pReal, double* pImaginary, int n, bool bInverse);
    // Square matrices: the real input into a spectrum, and back without the 1/n^2 factor.
    static BOOL FFT2DSquare(const CMx<double>& input, CMx<double>& real, CMx<double>& imaginary);
    static BOOL InverseFFT2DSquare(CMx<double>& real, CMx<double>& imaginary);
    // In place on two matrices of equal size; FFT2D and InverseFFT take any length, the row and
    // column transforms as bTestPowerOfTwo says.
    static BOOL FFT2D(CMx<double>& real, CMx<double>& imaginary, bool bNoProgress);
    static BOOL FFTRows(CMx<double>& real, CMx<double>& imaginary, bool bTestPowerOfTwo, bool bNoProgress);
    static BOOL FFTColumns(CMx<double>& real, CMx<double>& imaginary, bool bTestPowerOfTwo, bool bNoProgress);
    // Divides by rows x columns.
    static BOOL InverseFFT(CMx<double>& real, CMx<double>& imaginary, bool bNoProgress);
    // The image padded with zeros to the padded size (work matrices), transformed by kind, and its
    // spectrum with the zero frequency near the centre (output matrices).
    BOOL PrepareFFT(CMx<double>& outReal, CMx<double>& outImaginary, CMx<double>& workReal,
                    CMx<double>& workImaginary, int iKind, int paddedColumns, int paddedRows,
                    bool bNoProgress) const;
    // The values of an FFT image of the source's spectrum, normalised by the source's size.
    void ComputeFFTImage(const CMx<double>& real, const CMx<double>& imaginary, CMx<double>& output,
                         int iDisplayTransform, int iKind, int iKConvention, const CImageSTM* pSource,
                         FFTValueFunction valueFunction);
    // The value of a spectrum cell for a display of the FFT dialogs' list: 1 the power, 2 the real
    // part, 3 the imaginary part, any other the modulus.
    static FFTValueFunction GetFFTValueFunction(int iDisplay);
    // The factor that takes the modulus into the source's unit for the displays "Modulus (Power)"
    // (4) and "RMS" (5), from the source's lateral sizes and the spectrum's size; 1 for the others.
    static double GetFFTDisplayFactor(int iDisplay, int iKind, double lfXAmplitude, double lfYAmplitude,
                                      int iRows, int iColumns);
    void SetFFTZUnit(int iDisplayTransform, int iKind, int iValueCode, const CImageSTM* pSource);
    void SetupFFTImageHeader(const CImageSTM* pSource, int iKind, int iKConvention);
    bool IsFFTImage() const;
    // Two square images of one size; a new image owned by the caller, or null.
    static CImageSTM* CrossCorrelationFFT(const CImageSTM* pA, const CImageSTM* pB);
    // Divides every value of a correlation image by the overlap of its lag.
    void NormalizeByOverlap();

    // Text exports and bitmap files (ImageSTMExports.cpp).
    static constexpr const char* MESSAGE_CANNOT_SAVE = "Cannot save ";
    // The data matrix as text for the clipboard: rows from the last to the first, values from the
    // last column to the first ("%g", less the minimum when relative), tab-separated, each row
    // ending in CR LF.
    CString GetMatrixText() const;
    // The ASCII matrix (plain or labelled) and the ASCII XYZ file; FALSE, with a log line, when the
    // file cannot be written (then any older file at the path is kept).
    BOOL ExportAsciiMatrix(const CString& path, bool bLabelled);
    BOOL ExportAsciiXYZ(const CString& path);
    // The bitmap as a BMP or JPEG file (quality clamped to 0 .. 100); on failure "Cannot save "
    // and the path are shown, the older file is kept and the result is FALSE.
    static BOOL SaveBitmap(CxImage* pBitmap, const CString& path, bool bJpeg, int quality);

    // Display bitmap and resampling (ImageSTMDisplayBitmap.cpp, ImageSTMResampling.cpp).
    static constexpr const char* SECTION_REPRESENTATION_SETTINGS = "Representation Settings";
    static constexpr const char* KEY_INTERPOLATE_METHOD = "Interpolate method";
    // A record of the affine map x' = a x + c y + tx, y' = b x + d y + ty of matrix positions
    // (x = column, y = row).
    struct AffineCorrection_t
    {
        double tx;
        double ty;
        double c;
        double d;
        double a;
        double b;
    };
    // A linearisation law p' = (k2 p + k1) p; the first number is not used.
    struct LinearizationLaw_t
    {
        float k0;
        float k1;
        float k2;
    };
    // A scattered point of the gridding: three doubles, deleted through its virtual destructor.
    class CScatteredPoint
    {
    public:
        CScatteredPoint(double x, double y, double z) : m_lfX(x), m_lfY(y), m_lfZ(z) {}
        virtual ~CScatteredPoint() = default;
        double m_lfX;
        double m_lfY;
        double m_lfZ;
    };

    // The top view's 24-bit (or 32-bit) palette bitmap for a destination of width x height, with
    // "Interpolate method" of "Representation Settings": its size W x H (multiples of 4 keeping
    // the image's aspect) goes to the outputs. The cache is rebuilt only when the redraw flag is
    // set or the size changed (unless bKeepCache). With bHandOver the resampled matrix replaces
    // the caller's (*ppResampled, deleted). 0, or -1 when memory runs out.
    int BuildDisplayBitmap(bool bHandOver, int width, int height, int bitsPerPixel, bool bKeepCache,
                           int* pOutWidth, int* pOutHeight, CMx<double>** ppResampled, bool bWaitCursor);
    // Fills the image from points listed on a regular raster (X fast or Y fast), the reverse flags
    // running columns or rows backwards; points that form no raster are gridded by CRandomInterpol
    // into columns x rows (-1 letting it choose). FALSE without points, and for scattered points
    // on one line or a grid size it refuses.
    BOOL InterpolateScattered(CArray<CScatteredPoint*>& points, const CString& xUnit, const CString& yUnit,
                              const CString& zUnit, bool bDeletePoints, bool bReverseColumns,
                              bool bReverseRows, int columns, int rows);
    // Re-samples the image in place through the inverse of the map; pixels mapped from outside
    // keep the mean. FALSE (a message, the image unchanged) without memory.
    BOOL ApplyAffineCorrection(const AffineCorrection_t& correction, bool bProgress);
    BOOL ApplyAffineCorrections(const CArray<AffineCorrection_t>& corrections, bool bProgress);
    // A new image owned by the caller, or null without memory.
    CImageSTM* Linearize(const LinearizationLaw_t& columnsLaw, const LinearizationLaw_t& rowsLaw) const;

    // Image drawing (ImageSTMDrawing.cpp). Row 0 is the bottom line of the picture and column 0
    // its rightmost column.
    // The top view (slot 38): the display bitmap (at the DC's colour depth) scaled into width x
    // height at (x, y) keeping the image's aspect, through DrawDib (smooth) or, once after
    // m_bPrintOnce, StretchDIBits; the wait cursor shows while the bitmap is rebuilt when asked.
    // The display bitmap's error, or the blit's result.
    int StretchDraw(CDC* pDC, HDRAWDIB hDrawDib, int width, int height, int x, int y,
                    bool bWaitCursor = true);
    // The 3D view: the scene rendered at width x height (cached until the redraw flag is set) and
    // blitted at (x, y). When no OpenGL context can be had the top view is drawn instead, with a
    // log line, and the redraw flag stays set so that the next draw tries again.
    void DrawImage(CDC* pDC, HDRAWDIB hDrawDib, int width, int height, int x, int y,
                   const CArray<CGraphicLayer*>* pLayers, bool bWaitCursor);
    // A new 24-bit DIB of width x height with the 3D scene, owned by the caller; null when the DIB
    // or an OpenGL context cannot be had.
    CSimpleDIB* RenderToDIB(int width, int height, const CArray<CGraphicLayer*>* pLayers);
    // The display column (from the left edge) and the row of a position in the drawn picture.
    void BitmapToMatrix(int x, int y, int* pColumn, int* pRow, bool bClamp) const;
    // The position of a display column and a row in the drawn picture; either output may be null.
    void MatrixToBitmap(int column, int row, int* pX, int* pY, bool bFlip) const;
    // Puts the first marker on a pixel centre, keeping its segment from the anchor diagonal.
    void SnapMarker();
    // The four markers onto the same pixels of the target's picture.
    void TransferMarkers(CImageSTM* pTarget) const;
    // The top view at width x height over white, as a new codec bitmap owned by the caller; null
    // on failure.
    CxImage* RenderToCodecImage(int width, int height);
    // The same picture drawn with the layers of the list (DrawLayers over the whole bitmap, no
    // tool outlines), in 3D with b3D; bFirstDraw as DrawLayers takes it.
    CxImage* RenderLayersToCodecImage(CCommonSTMViewInterface* pLayers, int width, int height,
                                      bool& bFirstDraw, bool b3D);

    // The 3D scene (ImageSTMScene.cpp), drawn with the OpenGL context of RenderToDIB current. The
    // model puts the cell of row r and matrix column c at x = (columns - 1 - c) - columns / 2,
    // y = r - rows / 2, z = value; the heights are scaled by the colour scale and the Z factor.
    void SetupProjection(int width, int height);
    // May write back "Scale Z" and switch off "Keep proportions between scales".
    void RenderGL(CDC* pDC, int width, int height, const CArray<CGraphicLayer*>* pLayers);
    void DrawSurface(CDC* pDC, int rows, int columns, int width, int height, double zFactor,
                     const CArray<CGraphicLayer*>* pLayers);
    // Both on the matrix that DrawSurface draws.
    void DrawBase(const CMx<double>& matrix);
    void DrawAxes(CDC* pDC, const CMx<double>& matrix, double zFactor);
    // The box of the three amplitudes at the picture's bottom right, in device pixels.
    void DrawAmplitudeTexts(CDC* pDC, int width, int height);
    // The mean unit normals of the triangles around each vertex that lie inside the grid, indexed
    // by row and display column (from the left); FALSE without memory.
    static BOOL ComputeVertexNormals(const CMx<double>& matrix, CMx<double>& normalX, CMx<double>& normalY,
                                     CMx<double>& normalZ);

    // Flooding (ImageSTMFlooding.cpp). A label image holds per pixel LABEL_MARKED (marked, not yet
    // in a region), LABEL_BACKGROUND or the label 16382 - k of region k.
    static constexpr int LABEL_MARKED = 16383;
    static constexpr int LABEL_BACKGROUND = -16384;
    static constexpr int LABEL_FIRST_REGION = 16382;
    static constexpr int MAX_REGIONS = 32765;
    // FindHoles: more regions than labels, and work memory that could not be had.
    static constexpr int FIND_HOLES_TOO_MANY = -1;
    static constexpr int FIND_HOLES_NO_MEMORY = -2;
    // Kinds of marking and measuring: depth = level - z, height = z - level, areas only.
    static constexpr int FLOOD_HOLES = 0;
    static constexpr int FLOOD_HILLS = 1;
    static constexpr int FLOOD_SECTIONS = 2;

    // Marks the label image (resized to this image) from this image's values: holes v <= L0,
    // hills v > L0, sections L0 <= v <= L1. A level of DBL_MAX (the lower section level DBL_MIN)
    // asks for the default, which is written back. The estimate is the marked pixels / 100 (0 for
    // sections). Any other kind leaves everything as it is.
    void MarkThreshold(int* pProgressEstimate, double* pLevels, CImageSTM* pLabelImage, int iType) const;
    // On a marked label image: every 8-connected marked region gets the next label, in column-major
    // scan order; regions under the minimum size or, with bExcludeBorder, touching the border go
    // back to the background and their label is reused. The number of regions kept, or
    // FIND_HOLES_TOO_MANY, or FIND_HOLES_NO_MEMORY.
    int FindHoles(bool bExcludeBorder, int iMinimumSize, int iProgressRange, bool bShowProgress);
    // On a label image: per region the mean column / (columns - 1) and the mean row / (rows - 1);
    // 0 along an axis of one pixel.
    void GetRegionCentroids(CRealPoint* pCentroids, int nRegions) const;
    // On a label image, from the height image: the record allocated and filled for n regions, the
    // normalised totals and the covered percentage. The level is in the height image's Z unit.
    // FALSE, the record freed, when its memory could not be had.
    BOOL FindAreasVolumesHeights(const CImageSTM* pHeightImage, int iMode, int nRegions,
                                 FloodingResults_t* pResults, CMeasure* pTotalArea, double* pCoveredPercent,
                                 CMeasure* pTotalVolume, double lfLevel) const;
    // The volume between the level and this height image over the labelled pixels of the label
    // image, in "Å³" when every axis converts to "Å".
    void GetFloodedVolume(CMeasure* pVolume, const CImageSTM* pLabelImage, const CMeasure& level,
                          int iMode) const;
    // Pixels equal to the value.
    int CountValue(int iValue) const;
    static BOOL AllocRegionResults(FloodingResults_t* pResults, int nRegions);
    // Zeroes the arrays, the maximum heights to DBL_MIN, and empties the units.
    static void ClearRegionResults(FloodingResults_t* pResults, int nRegions);
    static void FreeRegionResults(FloodingResults_t* pResults);

    // Measurements (ImageSTMMeasurements.cpp). The position of a column (row) in the unit of the X
    // (Y) amplitude: from the scan offset, or from column 0 when relative; (-1, "Error") outside
    // 0 .. count. A single column (row) lies at the start.
    CMeasure GetXPosition(int column, bool bRelative);
    CMeasure GetYPosition(int row, bool bRelative);
    // The true area of the height surface in the Z unit squared, normalised; (-1, "a.u.") when the
    // lateral units do not convert to the Z unit.
    CMeasure GetSurfaceArea() const;
    // The value of the pixel (less the minimum when relative) in the Z unit; (-1, "Error") outside.
    CMeasure GetValueAt(int column, int row) const;
    // A raw value as a share of the range times the Z amplitude, in its unit; (-1, "Error") for a
    // flat image, whose range is 0.
    CMeasure GetPhysicalValue(double lfValue) const;
    // This image's scan offsets from the positions of the source's column and row, each only when
    // the source has an offset on that axis.
    void CopyScanOffsetsFrom(CImageSTM* pSource, int column, int row);
    // "120nm x 5.7nm": each amplitude normalised and rounded to two significant digits.
    CString GetSizeText() const;
    // The pixels that span a length in the unit of the X (Y) amplitude; 0 at a zero amplitude.
    double ColumnsForLength(double lfLength) const;
    double RowsForLength(double lfLength) const;
    // Statistics of a run through the centre along the row (along the column with bVertical) of
    // half length pixels on each side, clamped into the image: the maximum or the minimum with the
    // first position reaching it in the order centre, then before and after pairs, or the mean.
    static constexpr int RUN_MAXIMUM = 0;
    static constexpr int RUN_MINIMUM = 1;
    static constexpr int RUN_MEAN = 2;
    double GetRunStatistic(int column, int row, bool bVertical, int iStatistic, int iHalfLength,
                           CPoint* pPosition) const;
    // The affine map that takes the second set of points onto the first (pictures' positions,
    // taken to matrix columns and rows, clamped and mirrored to the columns' order): the first
    // set's columns, then its rows, fitted as planes over the second set's. Always 0; the map is
    // left alone for more than MAX_MAP_POINTS pairs or points in a line.
    static constexpr int MAX_MAP_POINTS = 120;
    int FitPointMap(const int* pFirstX, const int* pFirstY, const int* pSecondX, const int* pSecondY,
                    int count, CLatticeCorrection* pMap) const;
    // The least-squares line; equal x give the slope 0 and the mean of y.
    static void LinearRegression(const double* pX, const double* pY, int n, double* pSlope,
                                 double* pIntercept);

    // Spike removal (ImageSTMPopcorn.cpp). Each answers the pixels replaced: over the whole image
    // those whose magnitude exceeds |mean| + factor x sigma get the mean truncated to a 16-bit
    // integer; per window, those farther than factor x sigma from a robust mean get that mean.
    int GlobalPopcorn(double lfFactor);
    int LocalPopcorn(double lfFactor, int windowColumns, int windowRows);

    // Transforms (ImageSTMTransforms.cpp). Each new graph belongs to the caller; null when the
    // process is not available or made nothing.
    CImageSTM* Rotate90(bool bShowProgress);
    CImageSTM* Rotate180(bool bShowProgress);
    CImageSTM* RotateMinus90(bool bShowProgress);
    // +90 degrees with bDirection, else -90.
    CImageSTM* RotateQuarter(bool bDirection, bool bShowProgress);
    CImageSTM* RotateByAngle(double lfAngle, bool bShowProgress, bool bRotateProcess);
    CImageSTM* MirrorHorizontal(bool bShowProgress);
    CImageSTM* MirrorVertical(bool bShowProgress);
    CImageSTM* DerivateProcess(bool bShowProgress);
    CImageSTM* Reverse(bool bShowProgress);
    CImageSTM* RunFlattenSimple(int iArgument);
    CImageSTM* Equalize(bool bShowProgress);
    CImageSTM* Cosine(bool bShowProgress);
    CGraph* ToCurve(bool bShowProgress);
    CImageSTM* Redimension(int rows, int columns, bool bShowProgress);
    CImageSTM* ConvolveMatrix(const CMx<double>& matrix);
    CImageSTM* PolygonRegion(const CArray<CPoint>& polygon);
    CImageSTM* AutoCorrelation(bool bDuplicateSize, bool bZeroPadding, bool bNormalize);
    CImageSTM* Smooth(bool bShowProgress);
    CGraph* RadialAverage(bool bShowProgress);
    // The forward difference along each row, the last column repeating the difference at
    // columns - 3; null below 3 x 3.
    CImageSTM* Derivate() const;
    // A copy less the value; the limits stay those of the source until UpdateLimits.
    CImageSTM* Offset(double lfValue) const;
    // The plane fitted over the whole image taken away; the coefficient outputs may be null.
    CImageSTM* PlaneFlatten(double* pCoefficientA, double* pCoefficientB, double* pCoefficientC);
    // In place on the target, which must be at least this image's size.
    void AddConstant(CImageSTM* pTarget, double lfValue) const;
    void FillWithMean();
    // The source into the work matrix and the image; the drawn size becomes the matrix's.
    void SetDataFromMatrix(const CMx<double>& source, CMx<double>& work);
    // A new matrix (the caller's) whose rows hold the source's in reverse column order; the
    // ranges are 1-based and inclusive, and the full ones are used. Null without memory.
    static CMx<double>* MirrorMatrixColumns(const CMx<double>& matrix, int firstColumn, int lastColumn,
                                            int firstRow, int lastRow);
    // At most MAX_COMBINED_IMAGES images, the first one giving the size; the others at least as
    // large. Null otherwise.
    static constexpr int MAX_COMBINED_IMAGES = 10;
    static CImageSTM* SumImages(int count, const CImageSTM* const* ppImages, const float* pFactors);
    static CImageSTM* MultiplyImages(int count, const CImageSTM* const* ppImages, const float* pFactors);
    static CImageSTM* DivideImages(int count, const CImageSTM* const* ppImages, const float* pFactors);

    // Plane fits (ImageSTMResampling.cpp), through the plane-fit routine of the processes. The
    // record holds the ranges as values and as the bounds the fit reads and updates (1-based
    // first indices), the number of rectangles (0 for a plain range) and three optional outputs.
    struct PlaneFitRange_t
    {
        int firstColumn;
        int lastColumn;
        int firstRow;
        int lastRow;
        int fitFirstColumn;
        int fitLastColumn;
        int fitFirstRow;
        int fitLastRow;
        int nRectangles;
        double* pCoefficientA;
        double* pCoefficientB;
        double* pCoefficientC;
    };
    // A range one pixel wide or high is flattened line by line instead. A new image, the caller's.
    CImageSTM* FitPlaneInRange(PlaneFitRange_t& range);
    // Over the rectangles whose bounds the four lists hold, sampled every 4 pixels.
    CImageSTM* FitPlaneInRectangles(int firstColumn, int lastColumn, int firstRow, int lastRow,
                                    int* pFirstColumns, int* pLastColumns, int* pFirstRows, int* pLastRows,
                                    int nRectangles);

    // Profiles (ImageSTMProfiles.cpp) along the polyline of a profiles layer, whose points are
    // display columns (from the left) and rows.
    // A new profile curve owned by the caller; null below two points. The layer's polyline comes
    // back cleaned, in the order of increasing X, with the pixels used as its significant points.
    // With a look the curve is drawn as that curve is, else as the settings say.
    CCurveProfile* BuildProfile(CGraphicLayerProfiles* pLayer, bool bYAverage, const CCurve* pLook = nullptr);
    // The samples of one segment into line 0 of the curve from the start index on; its length.
    CMeasure SampleProfileSegment(int iStart, int x0, int y0, int x1, int y1, int* pCount, bool bYAverage,
                                  CCurve* pCurve, CGraphicLayerProfiles* pLayer);
    // Units and X values of the curve, heights relative when the image's are, in increasing X.
    void SetProfileXAxis(const CArray<CMeasure>& lengths, const CArray<int>& counts, CArray<CPoint>& points,
                         CCurve* pCurve);

    // Correlation (ImageSTMCorrelation.cpp) with "Correlation settings" of the settings file.
    static constexpr const char* SECTION_CORRELATION_SETTINGS = "Correlation settings";
    static constexpr const char* KEY_DUPLICATE_SIZE_WITH_ZEROS = "Duplicate size with zeros";
    static constexpr const char* KEY_NON_SQUARE_PADDING_MODE = "Non-square images padding mode";
    static constexpr const char* KEY_NORMALIZE = "Normalize";
    static constexpr const char* PADDING_MODE_IMAGE = "Image";
    // Sides above this are refused: the transform size would not fit in 16 bits.
    static constexpr int MAX_CORRELATION_SIDE = 16384;
    // A copy of A holding the correlation of A with B, zero lag at row R/2 - 1 and column C/2 - 1;
    // null, with a log line, for a B of another size or a side above MAX_CORRELATION_SIDE.
    static CImageSTM* CrossCorrelation(const CImageSTM* pA, const CImageSTM* pB);
    CImageSTM* RunAutoCorrelation();
    // The FFT modulus of the kind, at the transform's size: the power-of-two square of the larger
    // side; null, with a log line, when it cannot be made.
    CImageSTM* GetFFTImage(int iKind);
    // The FFT modulus brought back to this image's size; the transform's size to the outputs.
    CImageSTM* GetFFTModulusImage(int iKind, int* pRows, int* pColumns);

private:
    struct PixelIndex_t
    {
        int column;
        int row;
    };
    // One region of FindHoles from its seed; a pixel is labelled when it is pushed, so the stack
    // and the list hold each pixel once. 1 when the region is kept.
    int FloodFillRegion(int column, int row, int label, bool bExcludeBorder, int iMinimumSize,
                        CProgressInterface* pProgress, int* pCounter, PixelIndex_t* pStack,
                        PixelIndex_t* pPixels);

    // Both offsets: the older key moves to the current one.
    CMeasure GetScanOffset(const char* pszOldKey, const char* pszKey, const CMeasure& amplitude);
    void SetScanOffset(const char* pszOldKey, const char* pszKey, const CMeasure& offset);

    // What both copy constructors share after the typed copy.
    void CopyImageFrom(const CImageSTM& source);
};
