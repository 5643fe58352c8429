#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "curves/CurveColorSettings.h"
#include "curves/CurveScaleSettings.h"
#include "curves/DrawingSettings.h"
#include "curves/ScaleTicks.h"
#include "data/SizeAlignment.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/Rounding.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/Pen.h"

namespace
{
constexpr int SCALE_BOTTOM = 0;
constexpr int SCALE_LEFT = 1;
constexpr int SCALE_TOP = 2;
constexpr int SCALE_RIGHT = 3;
// Sides of the extra margins.
constexpr int SIDE_LEFT = 0;
constexpr int SIDE_RIGHT = 1;
constexpr int SIDE_BOTTOM = 2;
constexpr int SIDE_TOP = 3;

constexpr int SMALLEST_TEXT_HEIGHT = 8;
constexpr int MOST_AUTO_TICKS = 9;
constexpr int FEWEST_AUTO_TICKS = 3;
constexpr int MOST_TICK_PASSES = 50;
constexpr int MOST_DIGITS = 15;
// More ticks than a window has pixels draw nothing one can read; such a list is refused.
constexpr long long MOST_USER_TICKS = 10000;
constexpr int MOST_MINOR_DECADES = 1000;
constexpr int TICKS_PLACEMENT_IN = 1;
constexpr int NOTATION_SCIENTIFIC = 1;
constexpr int NOTATION_DECIMAL = 2;
constexpr double LOG_OF_NOTHING = -5.0;
constexpr const char* SCALE_FONT = "Times New Roman";

double LogOrNothing(double value)
{
    const double result = std::log10(value);
    return std::isfinite(result) ? result : LOG_OF_NOTHING;
}

bool IsLinear(const CCurveScaleSettings* pScale)
{
    return pScale->GetScaleType() == CCurveScaleSettings::SCALE_TYPE_LINEAR;
}

bool IsUpright(int iOrientation)
{
    return iOrientation == 0 || iOrientation == 180;
}

// The alignment rows of orientations 0, 90, 180 and 270 (any other orientation uses 270).
int OrientationRow(int iOrientation)
{
    return iOrientation == 0 ? 0 : (iOrientation == 90 ? 1 : (iOrientation == 180 ? 2 : 3));
}

constexpr UINT VALUES_ALIGNMENT[4][4] = {{TA_CENTER, TA_RIGHT, TA_BOTTOM | TA_CENTER, TA_LEFT},
                                         {TA_RIGHT, TA_BOTTOM | TA_CENTER, TA_LEFT, TA_CENTER},
                                         {TA_BOTTOM | TA_CENTER, TA_BOTTOM, TA_CENTER, TA_BOTTOM | TA_RIGHT},
                                         {TA_BOTTOM, TA_CENTER, TA_BOTTOM | TA_RIGHT, TA_BOTTOM | TA_CENTER}};
constexpr UINT END_VALUES_ALIGNMENT[4][3] = {{TA_LEFT, TA_BOTTOM | TA_RIGHT, TA_BOTTOM},
                                             {TA_RIGHT, TA_BOTTOM, TA_LEFT},
                                             {TA_BOTTOM | TA_RIGHT, TA_LEFT, TA_RIGHT},
                                             {TA_BOTTOM, TA_RIGHT, TA_BOTTOM | TA_RIGHT}};

// The plot of one drawing: window, margins, spans and data extents.
struct PlotFrame_t
{
    int x0, y0, w, h;
    int Lb, Rb, Tb, Bb;
    int L, R, T, B;
    int pw, ph, aw, ah;
    double minX, maxX, minY, maxY;
    int tickLength;
};

// The pixel of a value on a scale of the direction, measured from the minimum or, reversed, from
// the maximum.
int PositionOf(const PlotFrame_t& f, bool bHorizontal, bool bReversed, double v)
{
    if (bHorizontal)
    {
        const double range = f.maxX - f.minX;
        const double distance = bReversed ? f.maxX - v : v - f.minX;
        return f.x0 + f.L + (range != 0.0 ? RoundToNearestInt(distance * f.pw / range) : 0);
    }
    const double range = f.maxY - f.minY;
    const double distance = bReversed ? f.maxY - v : v - f.minY;
    return f.y0 + f.h - f.B + (range != 0.0 ? RoundToNearestInt(-(distance * f.ph / range)) : 0);
}

bool IsInsideSpan(const PlotFrame_t& f, bool bHorizontal, int p)
{
    return bHorizontal ? f.x0 + f.Lb < p && p < f.x0 + f.w - f.Rb : f.y0 + f.Tb < p && p < f.y0 + f.h - f.Bb;
}

// A tick of the signed length at its position on the scale's axis line.
void DrawTick(CDC* pDC, const PlotFrame_t& f, int iScale, int p, int length)
{
    switch (iScale)
    {
    case SCALE_BOTTOM:
        pDC->MoveTo(p, f.y0 + f.h - f.Bb);
        pDC->LineTo(p, f.y0 + f.h - f.Bb - length);
        break;
    case SCALE_TOP:
        pDC->MoveTo(p, f.y0 + f.Tb);
        pDC->LineTo(p, f.y0 + f.Tb + length);
        break;
    case SCALE_LEFT:
        pDC->MoveTo(f.x0 + f.Lb, p);
        pDC->LineTo(f.x0 + f.Lb + length, p);
        break;
    default:
        pDC->MoveTo(f.x0 + f.w - f.Rb, p);
        pDC->LineTo(f.x0 + f.w - f.Rb - length, p);
        break;
    }
}

CArray<double>* NewTickList()
{
    CArray<double>* pTicks = new (std::nothrow) CArray<double>;
    if (!pTicks)
        LogMessage("[CDrawingSettings::ComputeTicks] No memory for a tick list");
    return pTicks;
}
} // namespace

int CDrawingSettings::GetLeftBaseMargin(int w, int h) const
{
    AlignSizeToFour(&w, &h);
    const int m = m_arrUserScales[SCALE_LEFT]->GetMarginSize();
    return RoundToNearestInt(std::min(m * w, m * h) / 100.0);
}

int CDrawingSettings::GetTopBaseMargin(int w, int h) const
{
    AlignSizeToFour(&w, &h);
    const int m = m_arrUserScales[SCALE_TOP]->GetMarginSize();
    return RoundToNearestInt(std::min(m * w, m * h) / 100.0);
}

int CDrawingSettings::GetRightBaseMargin(int w, int h) const
{
    AlignSizeToFour(&w, &h);
    const int m = m_arrUserScales[SCALE_RIGHT]->GetMarginSize();
    return RoundToNearestInt(std::min(m * w, m * h) / 100.0);
}

int CDrawingSettings::GetBottomBaseMargin(int w, int h) const
{
    AlignSizeToFour(&w, &h);
    const int m = m_arrUserScales[SCALE_BOTTOM]->GetMarginSize();
    return RoundToNearestInt(std::min(m * w, m * h) / 100.0);
}

bool CDrawingSettings::GetUserExtraMargin(int iSide, int w, int h, int* pExtra)
{
    const bool bAcross = iSide == SIDE_LEFT || iSide == SIDE_RIGHT;
    const CCurveScaleSettings* pA = m_arrUserScales[bAcross ? SCALE_BOTTOM : SCALE_LEFT];
    const CCurveScaleSettings* pB = m_arrUserScales[bAcross ? SCALE_TOP : SCALE_RIGHT];
    if (pA->GetScaleMode() != CCurveScaleSettings::SCALE_MODE_USER &&
        pB->GetScaleMode() != CCurveScaleSettings::SCALE_MODE_USER)
        return false;
    *pExtra = 0;
    double pLo = 0, pHi = 0, qLo = 0, qHi = 0, increment = 0, logStep = 0, unused = 0;
    pA->GetUserLimits(pLo, pHi, increment, logStep);
    pB->GetUserLimits(qLo, qHi, unused, unused);
    const bool rA = IsScaleReversed(pA->GetScaleIndex());
    const bool rB = IsScaleReversed(pB->GetScaleIndex());
    const bool sA = pA->IsAxisShown();
    const bool sB = pB->IsAxisShown();
    double lo = 0;
    double hi = 0;
    const bool bSwap = sA ? rA : (sB ? rB : rA);
    if (bSwap)
    {
        std::swap(pLo, pHi);
        std::swap(qLo, qHi);
    }
    if (sA)
    {
        lo = sB ? std::min(pLo, qLo) : pLo;
        hi = sB ? std::max(pHi, qHi) : pHi;
    }
    else
    {
        lo = sB ? qLo : pLo;
        hi = sB ? qHi : pHi;
    }
    const CCurveScaleSettings* pType = !sA && sB ? pB : pA;
    double step = increment;
    if (pType->IsLog10())
    {
        lo = LogOrNothing(std::fabs(lo));
        hi = LogOrNothing(std::fabs(hi));
        step = logStep;
    }
    if (!CountTicks(lo, hi, step) || hi == lo)
        return true;
    AlignSizeToFour(&w, &h);
    const double x0 = GetMinX(2, 2);
    const double x1 = GetMaxX(2, 2);
    const double y0 = GetMinY(2, 2);
    const double y1 = GetMaxY(2, 2);
    const int length = bAcross ? w - GetRightBaseMargin(w, h) - GetLeftBaseMargin(w, h)
                               : h - GetTopBaseMargin(w, h) - GetBottomBaseMargin(w, h);
    double e = 0.0;
    switch (iSide)
    {
    case SIDE_LEFT:
        e = rA ? hi - x1 : x0 - lo;
        break;
    case SIDE_RIGHT:
        e = rA ? x0 - lo : hi - x1;
        break;
    case SIDE_BOTTOM:
        e = rA ? hi - y1 : y0 - lo;
        break;
    default:
        e = rA ? y0 - lo : hi - y1;
        break;
    }
    *pExtra = RoundToNearestInt(e * length / (hi - lo));
    return true;
}

int CDrawingSettings::GetExtraMargin(int iSide, int w, int h)
{
    int extra = 0;
    if (GetUserExtraMargin(iSide, w, h, &extra))
        return extra;
    if (m_arrUserScales[SCALE_RIGHT]->GetScaleMode() != CCurveScaleSettings::SCALE_MODE_AUTO ||
        m_arrUserScales[SCALE_LEFT]->GetScaleMode() != CCurveScaleSettings::SCALE_MODE_AUTO)
        return 0;
    static constexpr int SCALE_OF_SIDE[] = {SCALE_LEFT, SCALE_RIGHT, SCALE_BOTTOM, SCALE_TOP};
    const int scale = SCALE_OF_SIDE[iSide];
    const int base = scale == SCALE_LEFT    ? GetLeftBaseMargin(w, h)
                     : scale == SCALE_RIGHT ? GetRightBaseMargin(w, h)
                     : scale == SCALE_TOP   ? GetTopBaseMargin(w, h)
                                            : GetBottomBaseMargin(w, h);
    return RoundToNearestInt(m_arrUserScales[scale]->GetAutoGap() * base);
}

int CDrawingSettings::GetLeftExtraMargin(int w, int h)
{
    return GetExtraMargin(SIDE_LEFT, w, h);
}

int CDrawingSettings::GetRightExtraMargin(int w, int h)
{
    return GetExtraMargin(SIDE_RIGHT, w, h);
}

int CDrawingSettings::GetTopExtraMargin(int w, int h)
{
    return GetExtraMargin(SIDE_TOP, w, h);
}

int CDrawingSettings::GetBottomExtraMargin(int w, int h)
{
    return GetExtraMargin(SIDE_BOTTOM, w, h);
}

int CDrawingSettings::GetLeftMargin(int w, int h)
{
    return GetLeftExtraMargin(w, h) + GetLeftBaseMargin(w, h);
}

int CDrawingSettings::GetTopMargin(int w, int h)
{
    return GetTopExtraMargin(w, h) + GetTopBaseMargin(w, h);
}

int CDrawingSettings::GetRightMargin(int w, int h)
{
    return GetRightExtraMargin(w, h) + GetRightBaseMargin(w, h);
}

int CDrawingSettings::GetBottomMargin(int w, int h)
{
    return GetBottomExtraMargin(w, h) + GetBottomBaseMargin(w, h);
}

int CDrawingSettings::GetTextHeight(int iScale, int w, int h) const
{
    if (!IsScaleIndex(iScale, "CDrawingSettings::GetTextHeight"))
        return SMALLEST_TEXT_HEIGHT;
    const int c = m_arrUserScales[iScale]->m_iCharSize;
    return std::max(SMALLEST_TEXT_HEIGHT, std::min(w * c / 100, h * c / 100));
}

int CDrawingSettings::GetSmallestTextHeight(int w, int h) const
{
    int smallest = GetTextHeight(0, w, h);
    for (int i = 1; i < SCALE_COUNT; ++i)
        smallest = std::min(smallest, GetTextHeight(i, w, h));
    return smallest;
}

void CDrawingSettings::ComputeVisibleRange(int w, int h, int xType, int yType)
{
    const double x0 = GetMinX(xType, yType);
    const double y0 = GetMinY(xType, yType);
    const double xRange = GetMaxX(xType, yType) - x0;
    const double yRange = GetMaxY(xType, yType) - y0;
    const int L = GetLeftMargin(w, h);
    const int R = GetRightMargin(w, h);
    const int T = GetTopMargin(w, h);
    const int B = GetBottomMargin(w, h);
    const int Lb = GetLeftBaseMargin(w, h);
    const int Rb = GetRightBaseMargin(w, h);
    const int Tb = GetTopBaseMargin(w, h);
    const int Bb = GetBottomBaseMargin(w, h);
    const int pw = w - L - R;
    const int ph = h - B - T;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (pw != 0)
    {
        x1 = x0 + (Lb - L) * xRange / pw;
        x2 = x0 + (w - Rb - L) * xRange / pw;
    }
    if (ph != 0)
    {
        y1 = y0 - (B - Bb) * yRange / ph;
        y2 = y0 - (Tb + B - h) * yRange / ph;
    }
    if (m_arrUserScales[SCALE_BOTTOM]->IsLog10())
    {
        x1 = std::pow(10.0, x1);
        x2 = std::pow(10.0, x2);
    }
    if (m_arrUserScales[SCALE_LEFT]->IsLog10())
    {
        y1 = std::pow(10.0, y1);
        y2 = std::pow(10.0, y2);
    }
    m_ptVisibleStart = CRealPoint(x1, y1);
    m_ptVisibleEnd = CRealPoint(x2, y2);
}

bool CDrawingSettings::CountTicks(double a, double b, double step)
{
    if (!(step > 0.0))
        return false;
    m_bReversed = a >= b;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double k = lo == step * std::trunc(lo / step) ? lo / step : std::ceil(lo / step);
    const double r = std::trunc((hi - step * k) / step);
    return r >= 0.0 && r < static_cast<double>(INT_MAX);
}

CArray<double>* CDrawingSettings::ComputeAutoTicks(double lo, double hi, int iMaxTicks,
                                                   const CString& scaleType, double* pStep) const
{
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo >= hi)
        return nullptr;
    const bool bLog = scaleType == CCurveScaleSettings::SCALE_TYPE_LOG10;
    const bool bWithinDecade = bLog && std::floor(lo) == std::floor(hi);
    if (bWithinDecade)
    {
        lo = std::pow(10.0, lo);
        hi = std::pow(10.0, hi);
    }
    if (RoundToDecimals(hi - lo, 4) == 0.0)
        return nullptr;
    iMaxTicks = std::min(iMaxTicks, MOST_AUTO_TICKS);
    if (iMaxTicks < FEWEST_AUTO_TICKS)
        return nullptr;
    const double origin = GetTicksOrigin(lo, hi);
    double u = (hi - lo) / iMaxTicks * 0.5;
    double first = 0.0;
    long long count = 0;
    int iterations = 0;
    // Passes repeated for a negative count do not count as iterations; they are bounded too.
    for (int passes = 0;; ++passes)
    {
        if (passes > 4 * MOST_TICK_PASSES)
            return nullptr;
        u = RoundToNiceStep(2.0 * u);
        if (bLog && std::floor(hi) != std::floor(origin))
            u = std::max(1, RoundToNearestInt(u));
        if (!(u > 0.0) || !std::isfinite(u))
            return nullptr;
        first = u * std::floor(origin / u);
        const double ticks = std::trunc(std::ceil((hi - first) / u)) + 1.0;
        if (ticks < 0.0)
            continue;
        if (++iterations > MOST_TICK_PASSES)
            return nullptr;
        if (ticks > static_cast<double>(MOST_USER_TICKS))
            continue;
        count = static_cast<long long>(ticks);
        const int allowed = iMaxTicks + (first < origin ? 1 : 0) + (first + count * u > hi ? 1 : 0);
        if (count <= allowed)
            break;
    }
    if (count <= 1)
        return nullptr;
    CArray<double>* pTicks = NewTickList();
    if (!pTicks)
        return nullptr;
    for (long long k = 0; k < count; ++k)
    {
        const double v = first + u * k;
        pTicks->Add(bWithinDecade ? LogOrNothing(v) : v);
    }
    if (pStep)
        *pStep = u;
    return pTicks;
}

CArray<double>* CDrawingSettings::ComputeUserTicks(double lo, double hi, double step,
                                                   const CString& scaleType, bool bReverse)
{
    if (!(step > 0.0))
        return nullptr;
    m_bReversed = lo >= hi;
    const double a = std::max(lo, hi);
    const double b = std::min(lo, hi);
    const double k = b == step * std::trunc(b / step) ? b / step : std::ceil(b / step);
    const double first = step * k;
    if ((a - first) / step > static_cast<double>(MOST_USER_TICKS))
    {
        LogMessage("[CDrawingSettings::ComputeUserTicks] An increment of %g gives too many ticks on %g .. %g",
                   step, b, a);
        return nullptr;
    }
    CArray<double>* pTicks = NewTickList();
    if (!pTicks)
        return nullptr;
    for (long long n = 0; first + step * n <= a; ++n)
        pTicks->Add(first + step * n);
    if (pTicks->GetSize() <= 1)
    {
        pTicks->RemoveAll();
        const bool bLog = scaleType == CCurveScaleSettings::SCALE_TYPE_LOG10;
        pTicks->Add(bLog && first <= a ? first : b);
        pTicks->Add(bLog && first <= a ? first + step : a);
    }
    if (bReverse)
        std::reverse(pTicks->GetData(), pTicks->GetData() + pTicks->GetSize());
    return pTicks;
}

CArray<double>* CDrawingSettings::ComputeTicks(int iScale, bool bReverse, int xType, int yType)
{
    if (!IsScaleIndex(iScale, "CDrawingSettings::ComputeTicks"))
        return nullptr;
    const CCurveScaleSettings* pScale = m_arrUserScales[iScale];
    const bool bX = iScale == SCALE_BOTTOM || iScale == SCALE_TOP;
    switch (pScale->GetScaleMode())
    {
    case CCurveScaleSettings::SCALE_MODE_AUTO:
        return bX ? ComputeAutoTicks(GetMinX(xType, yType), GetMaxX(xType, yType), GetMaxTicks(iScale),
                                     pScale->GetScaleType())
                  : ComputeAutoTicks(GetMinY(xType, yType), GetMaxY(xType, yType), GetMaxTicks(iScale),
                                     pScale->GetScaleType());
    case CCurveScaleSettings::SCALE_MODE_USER:
    {
        double lo = 0, hi = 0, increment = 0, logStep = 0;
        pScale->GetUserLimits(lo, hi, increment, logStep);
        if (pScale->IsLog10())
        {
            lo = LogOrNothing(std::fabs(lo));
            hi = LogOrNothing(std::fabs(hi));
            increment = logStep;
        }
        return ComputeUserTicks(lo, hi, increment, pScale->GetScaleType(), bReverse);
    }
    default:
        return nullptr;
    }
}

int CDrawingSettings::GetValuesPrecision(const CString& scaleType, int iPrecision,
                                         const CArray<double>* pTicks, bool bReverse) const
{
    if (iPrecision != -1)
        return iPrecision;
    if (!pTicks || pTicks->GetSize() < 2)
        return 3;
    const int n = pTicks->GetSize();
    double p = (*pTicks)[0];
    double q = (*pTicks)[1];
    double r = (*pTicks)[n - 2];
    double z = (*pTicks)[n - 1];
    if (bReverse)
    {
        std::swap(p, q);
        std::swap(r, z);
    }
    if (scaleType == CCurveScaleSettings::SCALE_TYPE_LOG10)
    {
        p = std::pow(10.0, p);
        q = std::pow(10.0, q);
        r = std::pow(10.0, r);
        z = std::pow(10.0, z);
    }
    const double s = m_bReversed ? p - q : q - p;
    int digits = 0;
    for (double x : {p, q, r, z, s})
        digits = std::max(digits, CountSignificantDigits(x, MOST_DIGITS));
    return std::min(digits, MOST_DIGITS);
}

CString CDrawingSettings::FormatScaleValue(int iScale, double value, int iDigits) const
{
    const int notation =
        IsScaleIndex(iScale, "CDrawingSettings::FormatScaleValue") ? m_arrUserScales[iScale]->m_iNotation : 0;
    if (notation == NOTATION_SCIENTIFIC)
        return FormatScientific(value, iDigits);
    if (notation == NOTATION_DECIMAL)
        return FormatWithSignificantDigits(value, iDigits);
    return FormatNumber(value, iDigits);
}

BOOL CDrawingSettings::CreateScaleFont(int iScale, int w, int h, CFont* pFont) const
{
    const int escapement = m_arrUserScales[iScale]->m_iTextOrientation * 10;
    return pFont->CreateFont(-GetTextHeight(iScale, w, h), 0, escapement, escapement, FW_NORMAL, FALSE, FALSE,
                             FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, SCALE_FONT);
}

namespace
{
// The text of a tick value: exponents of a scale that is not linear show their power of ten.
CString ValueText(const CDrawingSettings* pSettings, int iScale, double value, int iDigits)
{
    const CCurveScaleSettings* pScale = pSettings->GetScaleSettings(iScale);
    return pSettings->FormatScaleValue(iScale, IsLinear(pScale) ? value : std::pow(10.0, value), iDigits);
}

// One tick value beside its tick, unless it would overlap the value written before it (whose edge
// the previous-edge argument keeps; 0 or less for none yet).
void DrawValue(const CDrawingSettings* pSettings, int iScale, CDC* pDC, const PlotFrame_t& f, int iDigits,
               int p, int* pEdge, double value)
{
    const CCurveScaleSettings* pScale = pSettings->GetScaleSettings(iScale);
    const bool bHorizontal = iScale == SCALE_BOTTOM || iScale == SCALE_TOP;
    if (!pScale->AreValuesShown() || !IsInsideSpan(f, bHorizontal, p))
        return;
    const CString text = ValueText(pSettings, iScale, value, iDigits);
    const CSize extent = pDC->GetTextExtent(text);
    const int tw = extent.cx;
    const int th = extent.cy;
    const int M = pScale->m_iTicksPlacement != TICKS_PLACEMENT_IN ? f.tickLength / 5 : 0;
    const bool bUpright = IsUpright(pScale->m_iTextOrientation);
    const int e = *pEdge;
    if (bHorizontal)
    {
        const int x = p;
        const int y = f.y0 + f.h - f.Bb;
        if (e > 0 && (bUpright ? x + tw / 2 > e : x > e))
            return;
        *pEdge = x - tw / 2 - 2;
        const bool bBottom = iScale == SCALE_BOTTOM;
        if (bUpright)
            pDC->TextOut(x, bBottom ? y + M : y - f.ah - M, text);
        else
            pDC->TextOut(x - th / 2, bBottom ? y + M + 2 : y - f.ah - M - 2, text);
        return;
    }
    const int x = f.x0 + f.Lb;
    const int y = p;
    if (e > 0 && (bUpright ? y < e : y - tw / 2 < e))
        return;
    *pEdge = bUpright ? y + th / 2 + 2 : y + tw / 2 + 2;
    const bool bLeft = iScale == SCALE_LEFT;
    if (bUpright)
        pDC->TextOut(bLeft ? x - M - 2 : x + f.aw + M + 4, y - th / 2, text);
    else
        pDC->TextOut(bLeft ? x - M : x + f.aw + M, y, text);
}

// The minor ticks between the tick values a and b, drawn like major ticks from the last.
void DrawMinorTicks(const CDrawingSettings* pSettings, int iScale, CDC* pDC, const PlotFrame_t& f,
                    int iDigits, double a, double b, bool bReverse, bool bWithValues, int* pEdge)
{
    const CCurveScaleSettings* pScale = pSettings->GetScaleSettings(iScale);
    const bool bHorizontal = iScale == SCALE_BOTTOM || iScale == SCALE_TOP;
    const double low = bHorizontal ? f.minX : f.minY;
    const double high = bHorizontal ? f.maxX : f.maxY;
    CArray<double> entries;
    int D = 1;
    if (IsLinear(pScale))
        entries.Add((a + b) / 2.0);
    else if (std::floor(high) == std::floor(low))
    {
        const double mean = (std::pow(10.0, a) + std::pow(10.0, b)) / 2.0;
        entries.Add(mean == 0.0 ? LOG_OF_NOTHING : LogOrNothing(mean));
    }
    else
    {
        const double decades = std::trunc(b - a);
        const int n = decades > MOST_MINOR_DECADES ? MOST_MINOR_DECADES : static_cast<int>(decades);
        const double G = 1.0 / (n * (high - low));
        D = G > 0.1 ? 8 : (G > 0.0333 ? 5 : 2);
        for (int m = 1; m <= n; ++m)
        {
            const double J = a + m;
            for (int k = 1; k <= D; ++k)
                entries.Add(LogOrNothing(std::pow(10.0, J) * (0.1 + k * 0.9 / (D + 1))));
            entries.Add(J);
        }
    }
    const int d = pScale->m_iTicksPlacement == TICKS_PLACEMENT_IN ? 1 : -1;
    for (int k = entries.GetSize() - 1; k >= 0; --k)
    {
        const int p = PositionOf(f, bHorizontal, bReverse, entries[k]);
        if (pScale->m_bShowTicks && IsInsideSpan(f, bHorizontal, p))
            DrawTick(pDC, f, iScale, p, k % (D + 1) == 0 ? d * f.tickLength / 5 : d * f.tickLength / 10);
        if (bWithValues)
            DrawValue(pSettings, iScale, pDC, f, iDigits, p, pEdge, entries[k]);
    }
}

// The widest text of the values and the height of the first, in the selected font.
CSize GetValuesExtent(const CDrawingSettings* pSettings, CDC* pDC, int iScale, const CArray<double>& ticks,
                      int iDigits)
{
    CSize extent;
    for (int k = 0; k < ticks.GetSize(); ++k)
    {
        const CSize size = pDC->GetTextExtent(ValueText(pSettings, iScale, ticks[k], iDigits));
        extent.cx = std::max(extent.cx, size.cx);
        if (k == 0)
            extent.cy = size.cy;
    }
    return extent;
}
} // namespace

void CDrawingSettings::DrawScale(int iScale, CDC* pDC, SIZE size, POINT origin, bool bHorizontal,
                                 bool bReverse, int* pPosition)
{
    if (pPosition)
        *pPosition = -1;
    if (!pDC || !IsScaleIndex(iScale, "CDrawingSettings::DrawScale"))
        return;
    CCurveScaleSettings* pScale = m_arrUserScales[iScale];
    PlotFrame_t f = {};
    f.x0 = origin.x;
    f.y0 = origin.y;
    f.w = size.cx;
    f.h = size.cy;
    f.Lb = GetLeftBaseMargin(f.w, f.h);
    f.Rb = GetRightBaseMargin(f.w, f.h);
    f.Tb = GetTopBaseMargin(f.w, f.h);
    f.Bb = GetBottomBaseMargin(f.w, f.h);
    f.L = GetLeftMargin(f.w, f.h);
    f.R = GetRightMargin(f.w, f.h);
    f.T = GetTopMargin(f.w, f.h);
    f.B = GetBottomMargin(f.w, f.h);
    f.pw = f.w - f.L - f.R;
    f.ph = f.h - f.T - f.B;
    f.aw = f.w - f.Rb - f.Lb;
    f.ah = f.h - f.Tb - f.Bb;
    f.minX = GetMinX(2, 2);
    f.maxX = GetMaxX(2, 2);
    f.minY = GetMinY(2, 2);
    f.maxY = GetMaxY(2, 2);
    const int bases[SCALE_COUNT] = {f.Bb, f.Lb, f.Tb, f.Rb};
    int smallestBase = -1;
    for (int i = 0; i < SCALE_COUNT; ++i)
        if (m_arrUserScales[i]->IsAxisShown() && (smallestBase < 0 || bases[i] < smallestBase))
            smallestBase = bases[i];
    f.tickLength = RoundToNearestInt(0.9 * (smallestBase < 0 ? 0 : smallestBase));

    CFont font;
    CreateScaleFont(iScale, f.w, f.h, &font);
    CPen scalesPen(PS_SOLID, 2, m_pUserColors->GetScalesColor());
    CPen framePen(PS_SOLID, 1, m_pUserColors->m_crFrame);
    CPen gridPen(PS_DOT, 1, m_pUserColors->GetGridColor());
    CFont* pOldFont = pDC->SelectObject(&font);
    CPen* pOldPen = pDC->SelectObject(&framePen);
    const UINT oldAlign = pDC->GetTextAlign();
    const COLORREF oldTextColor = pDC->GetTextColor();

    const CString scaleType = pScale->GetScaleType();
    SetMaxTicks(iScale, MOST_AUTO_TICKS);
    CArray<double>* pTicks = ComputeTicks(iScale, bReverse, 2, 2);
    int digits = GetValuesPrecision(scaleType, pScale->m_iPrecision, pTicks, bReverse);
    if (pTicks && pScale->GetScaleMode() == CCurveScaleSettings::SCALE_MODE_AUTO)
    {
        const CSize extent = GetValuesExtent(this, pDC, iScale, *pTicks, digits);
        const int orientation = pScale->m_iTextOrientation;
        double n = 0.0;
        if (bHorizontal)
            n = IsUpright(orientation) ? (extent.cx > 0 ? 0.7 * f.aw / extent.cx : 0.0)
                                       : (extent.cy > 0 ? static_cast<double>(f.aw) / extent.cy : 0.0);
        else
            n = !IsUpright(orientation) ? (extent.cx > 0 ? 0.7 * f.ah / extent.cx : 0.0)
                                        : (extent.cy > 0 ? static_cast<double>(f.ah) / extent.cy : 0.0);
        SetMaxTicks(iScale, RoundToNearestInt(n));
        delete pTicks;
        pTicks = ComputeTicks(iScale, bReverse, 2, 2);
        digits = GetValuesPrecision(scaleType, pScale->m_iPrecision, pTicks, bReverse);
    }
    if (pScale->IsAxisShown())
    {
        if (pScale->m_bShowZeroMarker && !pScale->IsLog10())
        {
            const int p = PositionOf(f, bHorizontal, false, pScale->GetZeroMarker());
            const bool bInside = bHorizontal ? f.x0 + f.Lb <= p && p <= f.x0 + f.w - f.Rb
                                             : f.y0 + f.Tb <= p && p <= f.y0 + f.h - f.Bb;
            if (bInside)
            {
                pDC->SelectObject(&gridPen);
                if (bHorizontal)
                {
                    pDC->MoveTo(p, f.y0 + f.h - f.Bb);
                    pDC->LineTo(p, f.y0 + f.Tb + 1);
                }
                else
                {
                    pDC->MoveTo(f.x0 + f.Lb, p);
                    pDC->LineTo(f.x0 + f.w - f.Rb - 1, p);
                }
                pDC->SelectObject(&framePen);
                if (pPosition)
                    *pPosition = p;
            }
        }
        const int row = OrientationRow(pScale->m_iTextOrientation);
        if (pTicks && pTicks->GetSize() >= 2)
        {
            pDC->SetTextAlign(VALUES_ALIGNMENT[row][iScale]);
            const int count = pTicks->GetSize();
            int outside = 0;
            if (pScale->GetScaleMode() == CCurveScaleSettings::SCALE_MODE_AUTO)
            {
                outside +=
                    IsInsideSpan(f, bHorizontal, PositionOf(f, bHorizontal, bReverse, (*pTicks)[0])) ? 0 : 1;
                outside +=
                    IsInsideSpan(f, bHorizontal, PositionOf(f, bHorizontal, bReverse, (*pTicks)[count - 1]))
                        ? 0
                        : 1;
            }
            pDC->SetTextColor(m_pUserColors->m_crNumbers);
            const bool bLog = pScale->IsLog10();
            const double low = bHorizontal ? f.minX : f.minY;
            const double high = bHorizontal ? f.maxX : f.maxY;
            bool bValuesOnMinor = false;
            double before = 0.0;
            double after = 0.0;
            if (bLog && std::floor(high) == std::floor(low))
            {
                const double step =
                    std::pow(10.0, (*pTicks)[count - 1]) - std::pow(10.0, (*pTicks)[count - 2]);
                before = LogOrNothing(std::pow(10.0, (*pTicks)[0]) - step);
                after = LogOrNothing(std::pow(10.0, (*pTicks)[count - 1]) + step);
            }
            else
            {
                bValuesOnMinor =
                    bLog && count - outside < 3 &&
                    (!bHorizontal || pScale->GetScaleMode() != CCurveScaleSettings::SCALE_MODE_USER);
                const double step = (*pTicks)[count - 1] - (*pTicks)[count - 2];
                before = (*pTicks)[0] - step;
                after = (*pTicks)[count - 1] + step;
            }
            pTicks->InsertAt(0, before);
            pTicks->Add(after);
            digits = GetValuesPrecision(scaleType, pScale->m_iPrecision, pTicks, bReverse);
            const int d = pScale->m_iTicksPlacement == TICKS_PLACEMENT_IN ? 1 : -1;
            int edge = 0;
            for (int k = pTicks->GetSize() - 1; k >= 1; --k)
            {
                if (k >= 2)
                    DrawMinorTicks(this, iScale, pDC, f, digits, (*pTicks)[k - 1], (*pTicks)[k], bReverse,
                                   bValuesOnMinor, &edge);
                const int p = PositionOf(f, bHorizontal, bReverse, (*pTicks)[k]);
                if (pScale->m_bShowTicks && IsInsideSpan(f, bHorizontal, p))
                {
                    const int length =
                        k % (pScale->m_iMinorTicks + 1) == 0 ? d * f.tickLength / 5 : d * f.tickLength / 10;
                    DrawTick(pDC, f, iScale, p, length);
                }
                DrawValue(this, iScale, pDC, f, digits, p, &edge, (*pTicks)[k]);
            }
        }
        else if (pScale->AreValuesShown())
        {
            pDC->SelectObject(&scalesPen);
            pDC->SetTextColor(m_pUserColors->m_crNumbers);
            pDC->SetTextAlign(END_VALUES_ALIGNMENT[row][iScale < SCALE_TOP ? iScale : 2]);
            double first = bHorizontal ? f.minX : f.minY;
            double second = bHorizontal ? f.maxX : f.maxY;
            if (bReverse)
                std::swap(first, second);
            const CString firstText = ValueText(this, iScale, first, digits);
            const CString secondText = ValueText(this, iScale, second, digits);
            const CSize extent = pDC->GetTextExtent(secondText);
            const bool bUpright = IsUpright(pScale->m_iTextOrientation);
            // The two values stand at the ends of the data, whatever their order.
            if (bHorizontal)
            {
                const int d2 = f.pw;
                int y = f.y0 + f.h - f.Bb;
                if (iScale == SCALE_TOP)
                    y -= f.ah;
                if (!bUpright)
                    y += iScale == SCALE_TOP ? -2 : 2;
                pDC->TextOut(f.x0 + f.L, y, firstText);
                pDC->TextOut(f.x0 + f.L + d2 - (bUpright ? extent.cx : extent.cy), y, secondText);
            }
            else
            {
                const int d2 = -f.ph;
                const int yd = f.y0 + f.h - f.B;
                int x = iScale == SCALE_LEFT ? f.x0 + f.Lb - 2 : f.x0 + f.Lb + f.aw + 4;
                if (!bUpright)
                    x = iScale == SCALE_LEFT ? f.x0 + f.Lb : f.x0 + f.Lb + f.aw + 2;
                pDC->TextOut(x, yd, firstText);
                pDC->TextOut(x, yd + d2 + (bUpright ? extent.cy : extent.cx), secondText);
            }
        }
        pDC->SelectObject(&framePen);
        switch (iScale)
        {
        case SCALE_BOTTOM:
            pDC->MoveTo(f.x0 + f.Lb, f.y0 + f.h - f.Bb);
            pDC->LineTo(f.x0 + f.w - f.Rb, f.y0 + f.h - f.Bb);
            break;
        case SCALE_TOP:
            pDC->MoveTo(f.x0 + f.Lb, f.y0 + f.Tb);
            pDC->LineTo(f.x0 + f.w - f.Rb, f.y0 + f.Tb);
            break;
        case SCALE_LEFT:
            pDC->MoveTo(f.x0 + f.Lb, f.y0 + f.Tb);
            pDC->LineTo(f.x0 + f.Lb, f.y0 + f.h - f.Bb);
            break;
        default:
            pDC->MoveTo(f.x0 + f.w - f.Rb, f.y0 + f.Tb);
            pDC->LineTo(f.x0 + f.w - f.Rb, f.y0 + f.h - f.Bb);
            break;
        }
    }
    delete pTicks;
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldTextColor);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldFont);
}

void CDrawingSettings::DrawTitles(CDC* pDC, int w, int h, int x0, int y0,
                                  const CFormattedString& horizontalTitle,
                                  const CFormattedString& verticalTitle)
{
    if (!pDC)
        return;
    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER | TA_TOP);
    const COLORREF oldColor = pDC->SetTextColor(m_pUserColors->GetAxisColor());
    CFont* pOldFont = pDC->GetCurrentFont();
    if (m_arrUserScales[SCALE_BOTTOM]->m_bShowMagnitude)
    {
        CFont font;
        const int height = GetTextHeight(SCALE_BOTTOM, w, h);
        font.CreateFont(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, SCALE_FONT);
        pDC->SelectObject(&font);
        const CString text = horizontalTitle.GetPlainText();
        pDC->TextOut(x0 + w / 2, y0 + h - pDC->GetTextExtent(text).cy - 2, text);
        pDC->SelectObject(pOldFont);
    }
    if (m_arrUserScales[SCALE_LEFT]->m_bShowMagnitude)
    {
        CFont font;
        const int height = GetTextHeight(SCALE_LEFT, w, h);
        font.CreateFont(-height, 0, 900, 900, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        SCALE_FONT);
        pDC->SelectObject(&font);
        pDC->TextOut(x0 + 2, y0 + h / 2, verticalTitle.GetPlainText());
        pDC->SelectObject(pOldFont);
    }
    pDC->SetTextColor(oldColor);
    pDC->SetTextAlign(oldAlign);
}
