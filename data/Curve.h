#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include "data/CurveLineSearch.h"
#include "data/CurveMatrix.h"
#include "data/Graph.h"
#include "foundation/FormattedString.h"
#include "foundation/Measure.h"
#include "foundation/Mx.h"
#include "foundation/ObjectWithMutex.h"
#include "foundation/RealPoint.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCurveDrawingSettings;
class CFile;
class CImageHeader;
class CImageSTM;
class CProgressInterface;
class CWnd;
class CWorkerTeam;
struct CurveAcquisitionHeader_t;
struct _sCurveProcessArgs_t;
struct _sCurveHistogramRequest_t;

// One row of numbers as it stands in a text, not terminated.
struct CurveTextRow_t
{
    const char* pText;
    int iLength;
};

// Every curve of the system: one or more lines of points, each point an X and a Y value, held in
// two dense matrices (one row per line, one column per point index) so whole lines reach the
// numeric routines as plain arrays. A line may own fewer points than the matrix width. The header
// carries the curve's persistent properties; the drawing settings say how it is drawn. Mutex 0,
// "Curve data matrix", guards the data matrices; the thread that holds it may take it again.
class CCurve : public CGraph, public CObjectWithMutex
{
public:
    static constexpr const char* MUTEX_NAME = "Curve data matrix";
    static constexpr int MUTEX_DATA = 0;

    static constexpr const char* STATE_NORMAL = "Normal state";
    static constexpr const char* STATE_DERIVATE = "Derivate state";
    static constexpr const char* STATE_DERIVATE_NORMALIZE = "Derivate-Normalize state";
    static constexpr const char* STATE_LOGARIZE = "Logarize state";

    static constexpr const char* CURRENT_VERSION = "3.0 (July 2004)";
    static constexpr const char* FILE_COPYRIGHT_LINE = "Zolt file copyright ZQK";
    static constexpr const char* FILE_TITLE_GENERIC = "Generic curve file";

    static constexpr const char* SECTION_GENERAL = "General Info";
    static constexpr const char* SECTION_POINTS = "Number of Points";
    static constexpr const char* SECTION_LINE_NAMES = "Names of lines";
    static constexpr const char* SECTION_MISCELLANEOUS = "Miscellaneous";
    static constexpr const char* SECTION_CURVE_SETTINGS = "Curve Settings";
    static constexpr const char* SECTION_AXIS_TEXTS = "Axis Texts";
    static constexpr const char* SECTION_CONTROL = "Control";
    static constexpr const char* KEY_NUMBER_OF_LINES = "Number of lines";
    static constexpr const char* KEY_NUMBER_OF_POINTS = "Number of points";
    static constexpr const char* KEY_POINTS_OF_LINE = "Number of Points ";
    static constexpr const char* KEY_X_UNIT = "X axis unit";
    static constexpr const char* KEY_Y_UNIT = "Y axis unit";
    static constexpr const char* KEY_X_TEXT = "X axis text";
    static constexpr const char* KEY_Y_TEXT = "Y axis text";
    static constexpr const char* KEY_PROCESSES = "Curve processes";
    // The state name, written with the native file so that the state survives saving.
    static constexpr const char* KEY_STATE = "Curve state";
    static constexpr const char* KEY_LINE_NAME = "Name of line";
    static constexpr const char* KEY_COMMENTS = "Comments";
    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_SAVED_WITH = "Saved with version";
    static constexpr const char* KEY_FIRST_FORWARD = "First Forward";
    static constexpr const char* KEY_FIRST_BACKWARD = "First Backward";
    static constexpr const char* KEY_SPECTROSCOPY_DIRECTION = "Spectroscopy direction";
    static constexpr const char* KEY_FROM_FORWARD_FILE = "From forward file";
    static constexpr const char* KEY_FROM_BACKWARD_FILE = "From backward file";
    static constexpr const char* KEY_DOCUMENT_TITLE = "Document title";
    static constexpr const char* KEY_SET_POINT = "Set Point";
    static constexpr const char* KEY_BIAS = "Bias";
    static constexpr const char* KEY_ACQUISITION_POINT = "Acquisition point";

    // The value that stands for the logarithm of a value that has none.
    static constexpr double LOG_OF_NOTHING = -5.0;
    // Scale-type codes of the extent getters: 0 as the drawing settings say, 1 Log10, 2 linear.
    static constexpr int SCALE_FROM_SETTINGS = 0;
    static constexpr int SCALE_LOG = 1;
    static constexpr int SCALE_LINEAR = 2;
    static constexpr int SCALE_COMBINATIONS = 4;

    // Empty: no lines, no points, state "Normal state", "First Forward" "Yes".
    CCurve(CString xUnit, CString yUnit, int iDrawingKind);
    // The same drawn as look says: no settings are read.
    CCurve(CString xUnit, CString yUnit, const CCurveDrawingSettings& look);
    // Everything a curve holds but the zoom view and the save-view-settings flag; "First Forward"
    // becomes "Yes".
    explicit CCurve(const CCurve* pSource);
    CCurve(const CCurve&) = delete;
    CCurve& operator=(const CCurve&) = delete;
    ~CCurve() override;

    const char* GetRuntimeClassName() const override { return "CCurve"; }
    static CGraph* CreateObject();

    // A new curve of the same kind (generic for the kinds without a copy of their own).
    CCurve* Clone() const;
    // A copy whose kind follows the units of the source.
    static CCurve* CreateTypedCopyByUnits(const CCurve* pSource);

    // Storing: the native curve file (CurveNativeFile.cpp); FALSE after "Error writing file on disk".
    BOOL Serialize(CFile* pFile) override;
    void AddProcess(CString processName) override;
    bool IsCurve() const override { return true; }
    bool IsGenericCurve() const override { return true; }
    CString GetStateName() const override { return m_strState; }

    // The second title line of the native curve file.
    virtual CString GetFileTitle() const { return FILE_TITLE_GENERIC; }
    // Plain reads: no lock, no bounds.
    virtual CRealPoint GetPoint(int iLine, int iIndex) const;
    virtual double GetX(int iLine, int iIndex) const { return m_mxX[iLine][iIndex]; }
    virtual double GetY(int iLine, int iIndex) const { return m_mxY[iLine][iIndex]; }
    virtual double GetMaxX(int xType, int yType) const;
    virtual double GetMinX(int xType, int yType) const;
    virtual double GetMaxY(int xType, int yType) const;
    virtual double GetMinY(int xType, int yType) const;
    virtual int GetNumberOfLines() const { return m_mxX.GetHeight(); }
    // The line's own count; the matrix width for -1 or a line without a count of its own.
    virtual int GetNumberOfPoints(int iLine) const;
    // FALSE when the matrices could not be allocated (they are then empty).
    virtual BOOL SetSize(int iLines, int iPoints, bool bSetCounts);
    virtual void SetNumberOfPoints(int iLine, int iCount);
    // The native curve file (CurveNativeFile.cpp): the header with the owner line and the file title
    // as title lines, then one text line per point index holding "%.15g %.15g " for each line and
    // CR LF. FALSE when the file refused the bytes.
    virtual BOOL Write(CFile* pFile);
    virtual void UpdateLimits(bool bValuesAreLog);
    // UpdateLimits(false) unless nothing it reads changed since it last ran so: the values, the
    // point counts, the average, which lines and whether the average are shown, units and state.
    void UpdateLimitsIfChanged();

    // Stores under mutex 0; FALSE when the lock could not be had.
    BOOL SetPoint(int iLine, int iIndex, double x, double y);
    BOOL SetX(int iLine, int iIndex, double x);
    BOOL SetY(int iLine, int iIndex, double y);
    double* GetXLine(int iLine) { return m_mxX[iLine]; }
    double* GetYLine(int iLine) { return m_mxY[iLine]; }
    const double* GetXLine(int iLine) const { return m_mxX[iLine]; }
    const double* GetYLine(int iLine) const { return m_mxY[iLine]; }
    // How the line's X values run over its points, kept until they or the counts could have
    // changed; UNORDERED for a line the curve does not have.
    CurveLineOrder_e GetXOrder(int iLine) const;

    void SetAverageX(int iIndex, double x)
    {
        m_arrAverageX[iIndex] = x;
        InvalidateLimits();
    }
    void SetAverageY(int iIndex, double y)
    {
        m_arrAverageY[iIndex] = y;
        InvalidateLimits();
    }
    double GetAverageX(int iIndex) const { return m_arrAverageX[iIndex]; }
    double GetAverageY(int iIndex) const { return m_arrAverageY[iIndex]; }
    const double* GetAverageXLine() const { return m_arrAverageX.GetData(); }
    const double* GetAverageYLine() const { return m_arrAverageY.GetData(); }
    bool IsAverageValid() const { return m_bAverageValid; }
    const CArray<CRealPoint>& GetMaxima() const { return m_arrMaxima; }
    const CArray<CRealPoint>& GetMinima() const { return m_arrMinima; }
    void* GetZoomView() const { return m_pZoomView; }
    bool GetSaveViewSettings() const { return m_bSaveViewSettings; }
    void SetSaveViewSettings(bool bSave) { m_bSaveViewSettings = bSave; }

    // 0 linear-linear, 1 linear-log, 2 log-linear, 3 log-log.
    int GetScaleCombination(int xType, int yType) const;
    // Extents of the visible lines (and of the shown average) for the four scale combinations.
    void ComputeLimits();
    void ComputeAverage(bool bIncludeHidden, bool bValuesAreLog);

    CString GetXUnit() const;
    void SetXUnit(CString unit);
    CString GetYUnit() const;
    void SetYUnit(CString unit);
    CFormattedString GetXAxisText(bool bSubstituteUnits) const;
    void SetXAxisText(const CFormattedString& text);
    CFormattedString GetYAxisText(bool bSubstituteUnits) const;
    void SetYAxisText(const CFormattedString& text);
    CString GetComments() const;
    void SetComments(CString comments);
    CString GetVersion() const;
    void SetVersion(CString version);
    // "First Forward" := not bFirstIsBackward.
    void SetFirstForward(bool bFirstIsBackward);
    // "First Backward" (false when missing); written only by old files or other writers.
    bool IsFirstBackward() const;
    CString GetSpectroscopyDirection() const;
    void SetSpectroscopyDirection(CString direction);
    void SetFromForwardFile(CString path);
    void SetFromBackwardFile(CString path);
    // "Line %d" when no name is stored.
    CString GetLineName(int iLine) const;
    void SetLineName(int iLine, CString name);
    CMeasure GetXRange() const;
    CMeasure GetYRange() const;

    void SetStateName(CString state) { m_strState = state; }
    // One of the four state names.
    static bool IsStateName(const CString& state);
    bool IsNormalState() const { return m_strState == STATE_NORMAL; }
    bool IsDerivateState() const { return m_strState == STATE_DERIVATE; }
    bool IsDerivateNormalizeState() const { return m_strState == STATE_DERIVATE_NORMALIZE; }
    bool IsLogarizeState() const { return m_strState == STATE_LOGARIZE; }

    // Appends the name to "Curve processes", joined by ", ".
    void AddProcessToHeader(CString name);

    CImageHeader* GetHeader() const { return m_pHeader; }
    // Records in the header how the curve of an acquired series was measured
    // (CurveAcquisitionHeader.cpp); the extents are brought up to date first.
    void WriteAcquisitionHeader(const CurveAcquisitionHeader_t& args);
    // The header is replaced by a new, empty one.
    void ResetHeader();
    // The largest difference between the values of line 0 of both curves: of X for kind 1, of X
    // and Y for kind 3, of Y otherwise; -1 when the shapes differ or there are no points.
    double GetMaxDifference(const CCurve* pOther, int iKind) const;

    // The native curve file at the path, saved through a temporary file (CurveNativeFile.cpp).
    BOOL SaveToFile(CString path);
    // A BMP or JPEG picture (quality 0 to 100) of width x height: the window that shows the curve
    // drawn over white, and then redrawn; white when no window shows it. FALSE after "Cannot
    // save " and the path, the older file kept (CurveDrawing.cpp).
    BOOL SaveAsPicture(const CString& path, int width, int height, bool bJpeg, int quality);

    CCurveDrawingSettings* GetDrawingSettings() const { return m_pDrawingSettings; }
    // The settings take the other's values; their owner stays this curve.
    void SetDrawingSettings(const CCurveDrawingSettings* pOther);
    void RefreshDrawingSettings();
    // "Curve Settings" from the drawing settings (and "Document title" while a session is saved).
    void WriteCurveSettingsWithView();
    // Removes "Curve Settings".
    void WriteCurveSettings();
    // The drawing settings from "Curve Settings" (and the title while a session is loaded).
    void ReadCurveSettings();

    // Visibility through the drawing settings; the index equal to the number of lines (or -1)
    // stands for the average.
    bool IsLineVisible(int iLine) const;
    bool IsAverageShown() const;
    int CountHiddenLines() const;
    void ShowLine(int iLine, bool bShow);
    // Hiding is refused while everything else is hidden.
    void ShowAverage(bool bShow);
    void ToggleLine(int iLine);
    // Whether ToggleLine would change what is shown: a hidden line can always be shown, a shown
    // one hidden only while something else stays shown.
    bool CanToggleLine(int iLine) const;

    // Point lookups.
    int GetNearestPointIndex(double x, int iLine) const;
    double GetIndexFromX(double x, int iLine, bool bXIsEvenlySpaced, double hint) const;
    double GetYAtIndex(double t, int iLine) const;
    CRealPoint InterpolateAtX(int iLine, int& iIndex, double x) const;

    // "1/x" forms become "{1/x}"; "{1/{N/D}}" becomes "{D/N}" (or D when N is 1).
    static CString NormalizeReciprocalUnit(CString unit);
    // "##" to "#", then "#x" to the X unit and "#y" to the Y unit.
    CString ReplaceUnitMarks(CString text) const;

    // Text forms (CurveTexts.cpp).
    // Tab-separated points of the visible lines and the shown average, one row per point index.
    CString CopyAsText() const;
    CString GetInfoText() const;
    // Stores one row of numbers as point iPointIndex of the lines: the number of lines filled, or
    // -1 when the row does not fit. The row is only read.
    int ParseDataRow(int iPointIndex, const char* pRow, int iLength, bool bSharedX);
    int ParseDataRow(int iPointIndex, const CString& row, bool bSharedX);
    // ParseDataRow for iCount rows as points iFirstPoint on, under one lock, the rows shared among
    // the team's threads when there is text enough (no team: all on the caller). Answers how many
    // rows in order gave iExpectedResult; the result of the first that did not goes to *pResult,
    // and rows after it may have been stored too.
    int ParseDataRows(int iFirstPoint, const CurveTextRow_t* pRows, int iCount, bool bSharedX,
                      int iExpectedResult, int* pResult, CWorkerTeam* pTeam);
    // Takes one line of an old text header into the comments and, where it carries a known key,
    // into units, axis texts and header.
    void ParseOldHeaderLine(CString line, bool bSizeLines);

    // Named processes (CurveProcesses.cpp). Each in-place process records its name in "Curve
    // processes" and brings the extents up to date; FALSE when it did not run.
    bool CanProcess(const CString& name, int iLine) const;
    // Nothing for a curve without lines or points or a process that is not available.
    static BOOL ApplyProcess(_sCurveProcessArgs_t args, CCurve* pCurve);
    BOOL Calibrate();
    // FALSE for lines of fewer than 3 or more than 4096 points; nothing is changed then.
    BOOL Derivate(int iWindow);
    BOOL DerivateNormalize(int iWindow);
    BOOL FitZeroZMax();
    BOOL FitZeroZMin();
    BOOL ArbitraryOffset();
    BOOL FitZeroZMaxForceDistance();
    BOOL FitZeroZMinForceDistance();
    BOOL ArbitraryOffsetForceDistance();
    BOOL Logarize(bool bClampOpposite);
    BOOL Offset();
    BOOL Reverse();
    BOOL ReverseXAxis();
    BOOL Smooth();
    BOOL ChangeDrawingSettings(CWnd* pParent);
    BOOL ChangeNormalizationSettings();
    BOOL FitLine();
    BOOL ShowProfileInfo();
    BOOL PowerSpectrumDensity();
    // The histogram of the request's acquired curves built into this curve, drawn as bars; FALSE
    // without a request, classes or a range, and while the acquired curves cannot be counted.
    BOOL Histogram(const _sCurveHistogramRequest_t* pRequest);
    BOOL ShowBarrierHeight(bool bShow);
    BOOL ShowForceDistance();
    // An empty unit becomes the normalised unit of the range; values are converted, nothing is
    // recorded and the extents stay.
    BOOL ChangeUnits(CString xUnit, CString yUnit);
    // X := b + a X, Y := d + c Y.
    BOOL Transform(double a, double b, double c, double d);
    BOOL ReversePointOrder();
    // With bPadToWidth only a line's own points are sorted and the rest repeat its last point.
    BOOL SortLinesByX(bool bPadToWidth);

    // Derived curves (CurveDerived.cpp). New curves and images belong to the caller.
    // The zoomed part opens in a new document; packed holds the start index in its low and the end
    // index in its high 16 bits, used when x1 and x2 find nothing.
    BOOL Zoom(double x1, double x2, DWORD dwPacked);
    // The resampled average line opens in a new document.
    BOOL Average();
    // The average of lines whose X values differ, into the curve's average arrays; the curve's lines
    // are sorted by X and its width may change.
    static BOOL ComputeResampledAverage(CCurve* pCurve, bool bEvenSteps, CProgressInterface* pProgress);
    // One line (-1: the average) as a new one-line curve; null without memory.
    CCurve* ExtractLine(int iLine) const;
    // Every line of every curve, in the units of the first; null for no curve or no memory.
    static CCurve* MergeCurves(const CArray<CCurve*>& curves);
    // The lines resampled on a common X grid into the columns of an image already sized to the
    // width of rows and the number of lines of columns; column order reversed unless bDirect.
    BOOL CopyToImage3DModes(CImageSTM* pImage, bool bDirect) const;
    // The process "Transform Curve to Image" run on the curve; null when it gives no image.
    static CImageSTM* CurveToImage(CCurve* pCurve);

    // Drawing (CurveDrawing.cpp) into the rectangle at the origin; the size comes back rounded
    // down to multiples of 4. A curve without lines or points draws nothing.
    virtual int Draw(CDC* pDC, SIZE& size, POINT origin, bool bDrawAxisTexts);
    // Whole margins of a side, and their "Size of margin" parts, for a window size in pixels.
    int GetLeftMargin(int iWidth, int iHeight) const;
    int GetRightMargin(int iWidth, int iHeight) const;
    int GetTopMargin(int iWidth, int iHeight) const;
    int GetBottomMargin(int iWidth, int iHeight) const;
    int GetLeftMarginPart(int iWidth, int iHeight) const;
    int GetRightMarginPart(int iWidth, int iHeight) const;
    int GetTopMarginPart(int iWidth, int iHeight) const;
    int GetBottomMarginPart(int iWidth, int iHeight) const;
    // The values of the logarithmic axes of the drawing settings as decimal logarithms.
    void ConvertForLogScales();
    // Non-positive values take the logarithm of the value before them (the first one of the first
    // positive value after it, or -5 when there is none).
    void ConvertLinesToLog(bool bXAxis);
    void ConvertAverageToLog(bool bXAxis);

protected:
    // Sets the axis texts of a kind, written as plain text with the formatted-string escaping.
    void SetDefaultAxisTexts(const char* xText, const char* yText);

    CCurveDrawingSettings* m_pDrawingSettings = nullptr;
    CCurveMatrix m_mxX;
    CCurveMatrix m_mxY;
    CMx<double> m_mxXSaved;
    CMx<double> m_mxYSaved;
    CArray<double> m_arrAverageX;
    CArray<double> m_arrAverageY;
    CArray<int> m_arrNumberOfPoints;
    bool m_bAverageValid = false;
    CString m_strState;
    void* m_pZoomView = nullptr;
    CImageHeader* m_pHeader = nullptr;
    CArray<CRealPoint> m_arrMaxima;
    CArray<CRealPoint> m_arrMinima;
    bool m_bSaveViewSettings = false;

    // The next UpdateLimitsIfChanged recomputes: for writes the matrices do not count (the average).
    void InvalidateLimits() { m_nOtherVersion.fetch_add(1, std::memory_order_acq_rel); }

private:
    // Empty, drawn with the settings it takes.
    CCurve(CString xUnit, CString yUnit, CCurveDrawingSettings* pDrawingSettings);

    // What the extents and the average of UpdateLimits(false) were computed from.
    struct LimitsKey_t
    {
        unsigned nX = 0;
        unsigned nY = 0;
        unsigned nOther = 0;
        std::vector<bool> shown;
        CString strXUnit;
        CString strYUnit;
        CString strState;
        bool operator==(const LimitsKey_t& other) const;
    };
    LimitsKey_t CurrentLimitsKey() const;

    std::atomic<unsigned> m_nOtherVersion{0};
    // The order GetXOrder last found, and of what.
    struct XOrder_t
    {
        unsigned nX = 0;
        unsigned nOther = 0;
        int iLine = -1;
        int nPoints = 0;
        CurveLineOrder_e order = CurveLineOrder_e::UNORDERED;
    };
    mutable std::mutex m_xOrderMutex;
    mutable std::optional<XOrder_t> m_xOrder;
    // The key of the extents a draw may keep, and that of the last computation.
    std::optional<LimitsKey_t> m_limitsKey;
    std::optional<LimitsKey_t> m_lastLimitsKey;
    // The extents without the lock; the caller holds mutex 0 or owns the curve alone.
    void ComputeLimitsLocked();
    // The extents of a curve without points, or whose values are all 0.
    void SetEmptyExtents();
    // The stores of ParseDataRow with mutex 0 held; bSwap when the pairs of lines swap places.
    int StoreDataRow(int iPointIndex, const char* pRow, int iLength, bool bSharedX, bool bSwap);
    // Rows of every line's values in the order of a text row, as points iFirstPoint on.
    void StoreWholeRows(int iFirstPoint, const double* pValues, int iRows, bool bSharedX, bool bSwap);
};
