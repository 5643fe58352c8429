#pragma once

#include "foundation/RealPoint.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCurveColorSettings;
class CCurveScaleSettings;
class CDC;
class CFont;
class CFormattedString;
class CParametersFile;

// How a plot of a graph is framed: four axis scales (0 bottom, 1 left, 2 top, 3 right), colours
// and per-line pens, the point range drawn per line and the wanted number of major ticks. It keeps
// a user set, which is drawn and edited, and a default set read from the defaults file. Kinds:
// 0 curve stand-alone, 1 curve in dialogs, 2 curve in the browser, 3 image.
class CDrawingSettings
{
public:
    static constexpr int KIND_CURVE_STAND_ALONE = 0;
    static constexpr int KIND_CURVE_IN_DIALOGS = 1;
    static constexpr int KIND_CURVE_IN_BROWSER = 2;
    static constexpr int KIND_IMAGE = 3;
    static constexpr int SCALE_COUNT = 4;
    static constexpr int DEFAULT_MAX_TICKS = 9;

    explicit CDrawingSettings(int iKind);
    CDrawingSettings(const CDrawingSettings& other);
    CDrawingSettings& operator=(const CDrawingSettings&) = delete;
    virtual ~CDrawingSettings();

    // A new object of the source's most derived class, copied from it; the caller owns it.
    static CDrawingSettings* Clone(const CDrawingSettings& source);
    // Everything but what a subclass adds; the source's line ranges are appended.
    void CopyFrom(const CDrawingSettings& other);
    // Appends the source's line ranges and copies the per-line settings of both colour sets.
    virtual void CopyLineSettings(const CDrawingSettings& other);

    // The settings section of a kind; empty for an unknown kind.
    static CString GetSectionNameOfKind(int iKind);
    CString GetSectionName() const { return GetSectionNameOfKind(m_iKind); }
    int GetKind() const { return m_iKind; }
    // Nothing for the current kind; with bReload the defaults and the user set are read anew.
    void SetKind(int iKind, bool bReload);

    // An empty section means the kind's own.
    virtual void ReadSettings(CParametersFile* pFile, CString section);
    void SaveSettings(CParametersFile* pFile, CString section) const;
    void LoadUserFromDefaultFile();
    void LoadDefaultsFromDefaultFile();
    // The user set becomes a copy of the default set.
    void SetDefaultScales();

    // The scale object of an index 0 to 3 (null with a log line for any other).
    CCurveScaleSettings* GetScaleSettings(int iScale) const;
    CCurveScaleSettings* GetDefaultScaleSettings(int iScale) const;
    bool IsScaleReversed(int iScale) const;
    int GetMaxTicks(int iScale) const;
    void SetMaxTicks(int iScale, int iTicks);
    bool IsReversed() const { return m_bReversed; }
    void SetReversed(bool bReversed) { m_bReversed = bReversed; }

    // (first, end); (-1, -1) means the whole line, and so does any line while the table is empty.
    POINT GetLineRange(int iLine) const;
    // Line -1 sets every entry, or appends one to an empty table.
    void SetLineRange(int iLine, int iFirst, int iEnd);
    // Both colour sets get the lines; the range table gets iLines entries (-1, -1) more.
    void SetLineCount(int iLines);

    CCurveColorSettings* GetUserColors() const { return m_pUserColors; }
    CCurveColorSettings* GetDefaultColors() const { return m_pDefaultColors; }
    COLORREF GetBackgroundColor() const;
    void SetBackgroundColor(COLORREF color);
    void SetFrameColor(COLORREF color);
    void SetNumbersColor(COLORREF color);
    COLORREF GetAverageColor() const;
    bool IsAverageShown() const;
    void SetShowAverage(bool bShow);
    int GetNumberOfLines() const;
    COLORREF GetLineColor(int iLine) const;
    void SetLineColor(int iLine, COLORREF color);
    int GetLineStyle(int iLine) const;
    void SetLineStyle(int iLine, int iStyle);
    bool IsLineShown(int iLine) const;
    void SetLineShown(int iLine, bool bShow);

    // Extents of the data drawn for a pair of scale-type codes; here the whole double range.
    virtual double GetMinX(int xType, int yType) const;
    virtual double GetMinY(int xType, int yType) const;
    virtual double GetMaxX(int xType, int yType) const;
    virtual double GetMaxY(int xType, int yType) const;

    CRealPoint GetVisibleRangeStart() const { return m_ptVisibleStart; }
    CRealPoint GetVisibleRangeEnd() const { return m_ptVisibleEnd; }
    void SetVisibleRangeStart(const CRealPoint& point) { m_ptVisibleStart = point; }
    void SetVisibleRangeEnd(const CRealPoint& point) { m_ptVisibleEnd = point; }

    // Geometry of a window of w x h pixels (DrawingSettingsScales.cpp); the margins align the size
    // to multiples of 4 first. The base margin of a side is its "Size of margin" share of the
    // smaller side; the extra margin keeps User limits or the automatic gap between the axis line
    // and the data. The counts of User limits set m_bReversed.
    int GetLeftBaseMargin(int w, int h) const;
    int GetTopBaseMargin(int w, int h) const;
    virtual int GetRightBaseMargin(int w, int h) const;
    virtual int GetBottomBaseMargin(int w, int h) const;
    int GetLeftExtraMargin(int w, int h);
    int GetRightExtraMargin(int w, int h);
    int GetTopExtraMargin(int w, int h);
    int GetBottomExtraMargin(int w, int h);
    int GetLeftMargin(int w, int h);
    int GetTopMargin(int w, int h);
    virtual int GetRightMargin(int w, int h);
    virtual int GetBottomMargin(int w, int h);
    // max(8, the "Size of characters" share of the smaller side).
    int GetTextHeight(int iScale, int w, int h) const;
    int GetSmallestTextHeight(int w, int h) const;
    // The data values at the axis lines, kept for the scale page and the measuring tools.
    void ComputeVisibleRange(int w, int h, int xType, int yType);

    // Ticks: lists owned by the caller, null for no ticks. Values of a "Log10" scale are exponents.
    bool CountTicks(double a, double b, double step);
    CArray<double>* ComputeAutoTicks(double lo, double hi, int iMaxTicks, const CString& scaleType,
                                     double* pStep = nullptr) const;
    CArray<double>* ComputeUserTicks(double lo, double hi, double step, const CString& scaleType,
                                     bool bReverse);
    CArray<double>* ComputeTicks(int iScale, bool bReverse, int xType, int yType);
    int GetValuesPrecision(const CString& scaleType, int iPrecision, const CArray<double>* pTicks,
                           bool bReverse) const;
    CString FormatScaleValue(int iScale, double value, int iDigits) const;
    // Draws one scale of a plot at the origin: axis line, ticks, values and zero marker. The
    // position, when given, receives the pixel of the zero marker, or -1 when none is drawn.
    void DrawScale(int iScale, CDC* pDC, SIZE size, POINT origin, bool bHorizontal, bool bReverse,
                   int* pPosition);
    // The axis titles of the bottom and left scales that show their magnitude, as plain text.
    void DrawTitles(CDC* pDC, int w, int h, int x0, int y0, const CFormattedString& horizontalTitle,
                    const CFormattedString& verticalTitle);

protected:
    CArray<POINT> m_arrLineRanges;
    CCurveScaleSettings* m_arrUserScales[SCALE_COUNT] = {};
    CCurveScaleSettings* m_arrDefaultScales[SCALE_COUNT] = {};
    CCurveColorSettings* m_pUserColors = nullptr;
    CCurveColorSettings* m_pDefaultColors = nullptr;
    int m_arrMaxTicks[SCALE_COUNT] = {DEFAULT_MAX_TICKS, DEFAULT_MAX_TICKS, DEFAULT_MAX_TICKS,
                                      DEFAULT_MAX_TICKS};
    CRealPoint m_ptVisibleStart;
    CRealPoint m_ptVisibleEnd;
    int m_iKind = 0;
    bool m_bReversed = false;

private:
    static bool IsScaleIndex(int iScale, const char* method);
    // The extra margin of a side (0 left, 1 right, 2 bottom, 3 top) from the User limits of its
    // pair of scales; false when neither scale of the pair is in User mode.
    bool GetUserExtraMargin(int iSide, int w, int h, int* pExtra);
    int GetExtraMargin(int iSide, int w, int h);
    BOOL CreateScaleFont(int iScale, int w, int h, CFont* pFont) const;
};
