#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "data/CurveDataLock.h"
#include "data/CurveIZ.h"
#include "data/CurvePictureSource.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/PictureRendering.h"
#include "data/SizeAlignment.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "foundation/Units.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/Pen.h"
#include "platform/ui/View.h"

namespace
{
constexpr int SCALE_BOTTOM = 0;
constexpr int SCALE_LEFT = 1;
constexpr int SCALE_TOP = 2;
constexpr int SCALE_RIGHT = 3;

constexpr int REPRESENTATION_LINES = 0;
constexpr int REPRESENTATION_CIRCLES = 1;
constexpr int REPRESENTATION_LINES_AND_CIRCLES = 2;
constexpr int REPRESENTATION_BARS = 3;
constexpr int REPRESENTATION_PAIRS = 4;

constexpr int SMALLEST_RADIUS = 2;
constexpr int BARRIER_DIGITS = 5;
constexpr const char* BARRIER_SYMBOL = "F=";
constexpr const char* SYMBOL_FONT = "Symbol";
constexpr const char* LABEL_FONT = "Times New Roman";

// Where the points of one drawing land: the plot rectangle inside the whole margins and the extents
// of the values drawn.
struct CurvePlot_t
{
    POINT origin;
    int width, height;
    int L, R, T, B;
    int W, H;
    int points;
    double xMin, xMax, yMin, yMax;
    bool bXReversed, bYReversed;
};

// Inline into the loops over a curve's points, which call them for every point.
[[gnu::always_inline]] inline int PixelX(const CurvePlot_t& p, int j, double x)
{
    const double range = p.xMax - p.xMin;
    if (range == 0.0)
        return p.origin.x + p.L + RoundToNearestInt(static_cast<double>(j) / p.points * p.W);
    const double distance = p.bXReversed ? p.xMax - x : x - p.xMin;
    return p.origin.x + p.L + RoundToNearestInt(distance * p.W / range);
}

[[gnu::always_inline]] inline int PixelY(const CurvePlot_t& p, double y, bool bReversed)
{
    const double range = p.yMax - p.yMin;
    if (range == 0.0)
        return p.origin.y + p.height - p.B + RoundToNearestInt(-(static_cast<double>(p.H) / p.points));
    const double distance = bReversed ? p.yMax - y : y - p.yMin;
    return p.origin.y + p.height - p.B + RoundToNearestInt(-(distance * p.H / range));
}

// The pen of a line: its style and width (1 for a style that is not solid) in its colour.
struct LinePens_t
{
    int style;
    int width;
    COLORREF color;
};

// The points of [first, end) after (x0, y0) as one polyline; false when they cannot be held. A solid
// line is drawn column by column of pixels (bByColumns): its pattern does not run along it.
bool DrawPolyline(CDC* pDC, const CurvePlot_t& plot, const double* pX, const double* pY, int first, int end,
                  int x0, int y0, bool bByColumns)
{
    // The block is kept for the thread's next draw: a long curve's redraws then touch no new memory.
    thread_local std::vector<POINT> points;
    try
    {
        if (points.size() < static_cast<size_t>(end - first) + 2)
            points.resize(static_cast<size_t>(end - first) + 2);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    POINT* pPoints = points.data();
    pPoints[0] = POINT{x0, y0};
    int count = 1;
    if (bByColumns)
    {
        // In a column of pixels a solid line covers the span between the lowest and the highest of
        // the points it visits there, and it joins the columns through the points it enters and
        // leaves them by: a column's run of points is given as its entry, its two extremes in the
        // order they came and its exit, the same pixels from at most four points. A long curve in
        // a narrow preview has hundreds of points a column.
        const auto add = [&](int x, int y)
        {
            pPoints[count] = POINT{x, y};
            count += static_cast<int>(x != pPoints[count - 1].x || y != pPoints[count - 1].y);
        };
        int column = x0;
        int low = y0;
        int high = y0;
        int last = y0;
        bool bLowFirst = true;
        const auto flush = [&]()
        {
            add(column, bLowFirst ? low : high);
            add(column, bLowFirst ? high : low);
            add(column, last);
        };
        for (int j = first; j < end; ++j)
        {
            const int x = PixelX(plot, j, pX[j]);
            const int y = PixelY(plot, pY[j], plot.bYReversed);
            if (x == column)
            {
                // The extreme reached last comes second.
                if (y < low)
                {
                    low = y;
                    bLowFirst = false;
                }
                else if (y > high)
                {
                    high = y;
                    bLowFirst = true;
                }
                last = y;
                continue;
            }
            flush();
            column = x;
            low = high = last = y;
            bLowFirst = true;
            add(x, y);
        }
        flush();
    }
    else
        for (int j = first; j < end; ++j)
        {
            const POINT point = {PixelX(plot, j, pX[j]), PixelY(plot, pY[j], plot.bYReversed)};
            // A point on the pixel of the one before adds nothing to the line, and a long curve has
            // runs of them: the painter's work goes with the number of points it is given. Such a
            // point is written, then overwritten by the next one.
            pPoints[count] = point;
            count += static_cast<int>(point.x != pPoints[count - 1].x || point.y != pPoints[count - 1].y);
        }
    // A line that never leaves its pixel is still drawn, as a line of two points.
    if (count < 2)
        pPoints[count++] = pPoints[0];
    pDC->Polyline(pPoints, count);
    pDC->MoveTo(pPoints[count - 1].x, pPoints[count - 1].y);
    return true;
}

// One line, or the average, in its representation over the range [first, end).
void DrawPoints(CDC* pDC, const CurvePlot_t& plot, const double* pX, const double* pY, int first, int end,
                int representation, const LinePens_t& pens, bool bAverage, int zeroRow, int radius)
{
    if (first >= end || (bAverage && representation == REPRESENTATION_BARS))
        return;
    CPen penA(pens.style, pens.width, pens.color);
    CPen penB(PS_SOLID, pens.width, pens.color);
    CBrush brush(pens.color);
    CPen* pOldPen = pDC->SelectObject(&penA);
    CBrush* pOldBrush = representation == REPRESENTATION_BARS ? pDC->SelectObject(&brush) : nullptr;
    const int barWidth = RoundToNearestInt(static_cast<double>(plot.W) / plot.points) - 3;
    const int barBottom = zeroRow >= 0 ? zeroRow : plot.origin.y + plot.height;
    auto circle = [&](int x, int y)
    {
        pDC->SelectObject(&penB);
        pDC->Arc(x - radius, y - radius, x + radius, y + radius, x + radius, y, x + radius, y);
        pDC->SelectObject(&penA);
    };
    const bool bCircles = representation == REPRESENTATION_CIRCLES ||
                          representation == REPRESENTATION_LINES_AND_CIRCLES ||
                          representation == REPRESENTATION_PAIRS;
    const int x0 = PixelX(plot, first, pX[first]);
    const int y0 = PixelY(plot, pY[first], plot.bYReversed);
    pDC->MoveTo(x0, y0);
    const bool bFirstCircle = bAverage ? representation == REPRESENTATION_CIRCLES ||
                                             representation == REPRESENTATION_LINES_AND_CIRCLES
                                       : bCircles;
    if (bFirstCircle)
        circle(x0, y0);
    if (representation == REPRESENTATION_BARS)
        pDC->Rectangle(x0, y0, x0 + barWidth, barBottom);
    // Plain lines go out as one polyline: a segment per call costs a long curve most of its
    // drawing. Without memory for the points the segments are drawn one by one.
    if (representation == REPRESENTATION_LINES &&
        DrawPolyline(pDC, plot, pX, pY, first, end, x0, y0, pens.style == PS_SOLID))
    {
        pDC->SelectObject(pOldPen);
        return;
    }
    for (int j = first; j < end; ++j)
    {
        const int x = PixelX(plot, j, pX[j]);
        const int y = PixelY(plot, pY[j], plot.bYReversed);
        if (representation == REPRESENTATION_LINES || representation == REPRESENTATION_LINES_AND_CIRCLES)
            pDC->LineTo(x, y);
        else if (representation == REPRESENTATION_PAIRS)
        {
            if ((j - first) % 2 == 0)
                pDC->MoveTo(x, y);
            else
                pDC->LineTo(x, y);
        }
        if (bCircles)
        {
            circle(x, y);
            pDC->MoveTo(x, y);
        }
        if (representation == REPRESENTATION_BARS)
        {
            const int right = x + barWidth;
            pDC->Rectangle(x >= right ? right - 1 : x, y, right, barBottom);
        }
    }
    pDC->SelectObject(pOldPen);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
}

// The range [first, end) of the drawing settings, (-1, -1) meaning from 0 to the given count, kept
// inside the count.
void RangeOf(const CCurveDrawingSettings* pSettings, int iLine, int count, int* pFirst, int* pEnd)
{
    const POINT range = pSettings->GetLineRange(iLine);
    int first = range.x;
    int end = range.y;
    if (first == -1 && end == -1)
    {
        first = 0;
        end = count;
    }
    *pFirst = std::clamp(first, 0, count);
    *pEnd = std::clamp(end, 0, count);
}

LinePens_t PensOf(int style, int width, COLORREF color)
{
    return {style, style == PS_SOLID ? width : 1, color};
}

// The barrier-height fits of a current-distance curve: their lines in the "Logarize state" and
// their labels in any state, one after the other from the top left corner of the axes.
void DrawBarrierHeights(const CCurveIZ* pIZ, CDC* pDC, const CurvePlot_t& plotOfLines, int iLeftPart,
                        int iTopPart)
{
    const int lines = pIZ->GetNumberOfLines();
    if (!pIZ->m_bShowBarrierHeight)
        return;
    const CCurveColorSettings* pColors = pIZ->GetDrawingSettings()->GetUserColors();
    const POINT origin = plotOfLines.origin;
    const int width = plotOfLines.width;
    const int height = plotOfLines.height;
    const bool bLine0 = pIZ->IsLineVisible(0);
    const bool bLine1 = lines > 1 && pIZ->IsLineVisible(1);
    const bool bAverage = pIZ->IsAverageShown();
    const COLORREF colors[CCurveIZ::FITS] = {
        pColors->GetLineColor(0), pColors->GetLineColor(lines > 1 ? 1 : 0), pColors->GetAverageColor()};
    const bool bShown[CCurveIZ::FITS] = {bLine0, bLine1, bAverage};
    const int characterSize = pIZ->GetDrawingSettings()->GetSmallestTextHeight(width, height);
    CFont symbolFont;
    CFont textFont;
    symbolFont.CreateFont(-characterSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, SYMBOL_FONT);
    textFont.CreateFont(-characterSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        LABEL_FONT);
    if (pIZ->IsLogarizeState())
    {
        CurvePlot_t plot = plotOfLines;
        plot.bYReversed = false;
        const double f = ConvertUnitFactor(pIZ->GetXUnit(), "\xC5");
        const double t = f * f;
        for (int k = 0; k < CCurveIZ::FITS; ++k)
        {
            if (!bShown[k])
                continue;
            CPen pen(PS_SOLID, 0, colors[k]);
            CPen* pOld = pDC->SelectObject(&pen);
            const double slope = std::sqrt(static_cast<float>(t * pIZ->m_lfSquaredSlope[k]));
            const double c = pIZ->m_lfIntercept[k];
            pDC->MoveTo(origin.x + plot.L, PixelY(plot, c + slope * plot.xMin, false));
            pDC->LineTo(origin.x + width - plot.R, PixelY(plot, c + slope * plot.xMax, false));
            pDC->SelectObject(pOld);
        }
    }
    pDC->SelectClipRgn(nullptr);
    const RECT whole = {origin.x, origin.y, origin.x + width, origin.y + height};
    pDC->IntersectClipRect(&whole);
    const UINT oldAlign = pDC->SetTextAlign(TA_BOTTOM | TA_UPDATECP);
    const COLORREF oldColor = pDC->GetTextColor();
    CFont* pOldFont = pDC->GetCurrentFont();
    pDC->MoveTo(origin.x + iLeftPart, origin.y + iTopPart);
    for (int k = 0; k < CCurveIZ::FITS; ++k)
    {
        if (!bShown[k])
            continue;
        pDC->SetTextColor(colors[k]);
        pDC->SelectObject(&symbolFont);
        pDC->TextOut(0, 0, BARRIER_SYMBOL, 2);
        pDC->SelectObject(&textFont);
        CString label;
        label.Format("%g eV  ", RoundToSignificantDigits(pIZ->m_lfSquaredSlope[k], BARRIER_DIGITS));
        pDC->TextOut(0, 0, label);
    }
    pDC->SelectObject(pOldFont);
    pDC->SetTextColor(oldColor);
    pDC->SetTextAlign(oldAlign);
}
} // namespace

int CCurve::GetLeftMargin(int iWidth, int iHeight) const
{
    return m_pDrawingSettings->GetLeftMargin(iWidth, iHeight);
}

int CCurve::GetRightMargin(int iWidth, int iHeight) const
{
    return m_pDrawingSettings->GetRightMargin(iWidth, iHeight);
}

int CCurve::GetTopMargin(int iWidth, int iHeight) const
{
    return m_pDrawingSettings->GetTopMargin(iWidth, iHeight);
}

int CCurve::GetBottomMargin(int iWidth, int iHeight) const
{
    return m_pDrawingSettings->GetBottomMargin(iWidth, iHeight);
}

int CCurve::GetLeftMarginPart(int iWidth, int iHeight) const
{
    return m_pDrawingSettings->GetLeftBaseMargin(iWidth, iHeight);
}

int CCurve::GetRightMarginPart(int iWidth, int iHeight) const
{
    return m_pDrawingSettings->GetRightBaseMargin(iWidth, iHeight);
}

int CCurve::GetTopMarginPart(int iWidth, int iHeight) const
{
    return m_pDrawingSettings->GetTopBaseMargin(iWidth, iHeight);
}

int CCurve::GetBottomMarginPart(int iWidth, int iHeight) const
{
    return m_pDrawingSettings->GetBottomBaseMargin(iWidth, iHeight);
}

void CCurve::ConvertForLogScales()
{
    const bool bAverage = IsAverageShown();
    if (m_pDrawingSettings->GetScaleSettings(SCALE_BOTTOM)->IsLog10())
    {
        ConvertLinesToLog(true);
        if (bAverage)
            ConvertAverageToLog(true);
    }
    if (m_pDrawingSettings->GetScaleSettings(SCALE_LEFT)->IsLog10())
    {
        ConvertLinesToLog(false);
        if (bAverage)
            ConvertAverageToLog(false);
    }
}

namespace
{
// In increasing order: a positive value becomes its logarithm, any other the converted value before
// it; the first value without a positive one takes the logarithm of the first positive value after
// it, or -5.
void ConvertToLog(double* pValues, int count)
{
    for (int j = 0; j < count; ++j)
    {
        if (pValues[j] > 0.0)
            pValues[j] = std::log10(pValues[j]);
        else if (j > 0)
            pValues[j] = pValues[j - 1];
        else
        {
            double value = CCurve::LOG_OF_NOTHING;
            for (int k = 1; k < count; ++k)
                if (pValues[k] > 0.0)
                {
                    value = std::log10(pValues[k]);
                    break;
                }
            pValues[j] = value;
        }
    }
}
} // namespace

void CCurve::ConvertLinesToLog(bool bXAxis)
{
    CCurveDataLock lock(this, "CCurve::ConvertLinesToLog");
    if (!lock.IsLocked())
        return;
    for (int i = 0; i < GetNumberOfLines(); ++i)
        ConvertToLog(bXAxis ? m_mxX[i] : m_mxY[i], GetNumberOfPoints(-1));
}

void CCurve::ConvertAverageToLog(bool bXAxis)
{
    CArray<double>& values = bXAxis ? m_arrAverageX : m_arrAverageY;
    ConvertToLog(values.GetData(), std::min(values.GetSize(), GetNumberOfPoints(-1)));
}

int CCurve::Draw(CDC* pDC, SIZE& size, POINT origin, bool bDrawAxisTexts)
{
    const int lines = GetNumberOfLines();
    const int points = GetNumberOfPoints(-1);
    if (!pDC || lines == 0 || points == 0)
        return 0;
    CCurveDataLock lock(this, "CCurve::Draw");
    if (!lock.IsLocked())
        return 0;
    UpdateLimitsIfChanged();
    CCurveDrawingSettings* pSettings = m_pDrawingSettings;
    const CCurveScaleSettings* pBottom = pSettings->GetScaleSettings(SCALE_BOTTOM);
    const CCurveScaleSettings* pLeft = pSettings->GetScaleSettings(SCALE_LEFT);
    const CCurveScaleSettings* pTop = pSettings->GetScaleSettings(SCALE_TOP);
    const CCurveScaleSettings* pRight = pSettings->GetScaleSettings(SCALE_RIGHT);
    CurvePlot_t plot = {};
    plot.bXReversed = !pBottom->IsAxisShown() && pTop->IsAxisShown()
                          ? pSettings->IsScaleReversed(SCALE_TOP)
                          : pSettings->IsScaleReversed(SCALE_BOTTOM);
    plot.bYReversed = pLeft->IsAxisShown() || !pRight->IsAxisShown()
                          ? pSettings->IsScaleReversed(SCALE_LEFT)
                          : pSettings->IsScaleReversed(SCALE_RIGHT);

    bool bLog = pBottom->IsLog10() || pLeft->IsLog10();
    if (bLog)
    {
        m_mxXSaved = m_mxX;
        m_mxYSaved = m_mxY;
        if (m_mxXSaved.GetHeight() != lines || m_mxYSaved.GetHeight() != lines)
        {
            // Without the copies the values could not come back: the curve is drawn linear.
            LogMessage("[CCurve::Draw] No memory for the logarithmic drawing of \"%s\"",
                       GetTitle().GetString());
            bLog = false;
        }
        else
        {
            ConvertForLogScales();
            UpdateLimits(true);
        }
    }

    const CCurveColorSettings* pColors = pSettings->GetUserColors();
    CPen framePen(PS_SOLID, 0, pColors->GetAxisColor());
    CBrush background(pColors->GetBackgroundColor());
    CPen* pOldPen = pDC->SelectObject(&framePen);
    CBrush* pOldBrush = pDC->SelectObject(&background);
    const RECT whole = {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    pDC->IntersectClipRect(&whole);
    pDC->FillRect(&whole, &background);

    AlignSizeToFour(&size);
    const int width = size.cx;
    const int height = size.cy;
    plot.origin = origin;
    plot.width = width;
    plot.height = height;
    plot.points = points;
    plot.xMin = GetMinX(SCALE_LINEAR, SCALE_LINEAR);
    plot.xMax = GetMaxX(SCALE_LINEAR, SCALE_LINEAR);
    plot.yMin = GetMinY(SCALE_LINEAR, SCALE_LINEAR);
    plot.yMax = GetMaxY(SCALE_LINEAR, SCALE_LINEAR);
    const int radius = std::max(SMALLEST_RADIUS, std::min(height / 100, width / 100));
    const int bottomPart = GetBottomMarginPart(width, height);
    const int leftPart = GetLeftMarginPart(width, height);
    const int topPart = GetTopMarginPart(width, height);
    const int rightPart = GetRightMarginPart(width, height);
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);

    if (bDrawAxisTexts)
        pSettings->DrawTitles(pDC, width, height, origin.x, origin.y, GetXAxisText(true), GetYAxisText(true));
    int zeroRow = -1;
    pSettings->DrawScale(SCALE_BOTTOM, pDC, size, origin, true, plot.bXReversed, nullptr);
    pSettings->DrawScale(SCALE_TOP, pDC, size, origin, true, plot.bXReversed, nullptr);
    pSettings->DrawScale(SCALE_LEFT, pDC, size, origin, false, plot.bYReversed, &zeroRow);
    pSettings->DrawScale(SCALE_RIGHT, pDC, size, origin, false, plot.bYReversed, nullptr);
    pSettings->ComputeVisibleRange(width, height, SCALE_LINEAR, SCALE_LINEAR);

    const RECT inner = {origin.x + leftPart, origin.y + topPart, origin.x + width - rightPart,
                        origin.y + height - bottomPart};
    pDC->IntersectClipRect(&inner);
    plot.L = GetLeftMargin(width, height);
    plot.R = GetRightMargin(width, height);
    plot.T = GetTopMargin(width, height);
    plot.B = GetBottomMargin(width, height);
    plot.W = width - plot.R - plot.L;
    plot.H = height - plot.B - plot.T;

    for (int i = 0; i < lines; ++i)
    {
        if (!IsLineVisible(i))
            continue;
        int first = 0;
        int end = 0;
        RangeOf(pSettings, i, std::clamp(GetNumberOfPoints(i), 0, points), &first, &end);
        DrawPoints(pDC, plot, std::as_const(m_mxX)[i], std::as_const(m_mxY)[i], first, end,
                   pSettings->GetLineStyle(i),
                   PensOf(pColors->GetPenStyle(i), pColors->GetPenWidth(i), pColors->GetLineColor(i)), false,
                   zeroRow, radius);
    }
    if (IsAverageShown())
    {
        int first = 0;
        int end = 0;
        RangeOf(pSettings, 0, std::min(points, m_arrAverageX.GetSize()), &first, &end);
        DrawPoints(
            pDC, plot, m_arrAverageX.GetData(), m_arrAverageY.GetData(), first, end,
            pSettings->GetLineStyle(0),
            PensOf(pColors->GetAveragePenStyle(), pColors->GetAveragePenWidth(), pColors->GetAverageColor()),
            true, zeroRow, radius);
    }
    if (IsCurveIZ())
        DrawBarrierHeights(static_cast<const CCurveIZ*>(this), pDC, plot, leftPart, topPart);

    if (bLog)
    {
        m_mxX = m_mxXSaved;
        m_mxY = m_mxYSaved;
        UpdateLimits(false);
    }
    pDC->SelectClipRgn(nullptr);
    pDC->SetBkMode(oldBkMode);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    return 1;
}

BOOL CCurve::SaveAsPicture(const CString& path, int width, int height, bool bJpeg, int quality)
{
    CView* pView = FindViewOfGraph(this);
    auto* pSource = dynamic_cast<CCurvePictureSource*>(pView);
    const std::unique_ptr<CxImage> pPicture(RenderPictureOverWhite(width, height,
                                                                   [pSource](CDC* pDC, int w, int h)
                                                                   {
                                                                       if (pSource)
                                                                           pSource->DrawPicture(
                                                                               pDC, CRect(0, 0, w, h));
                                                                   }));
    if (pSource)
        pView->Invalidate(TRUE);
    // The picture goes through the image codec's file writer, which reports its failures.
    return CImageSTM::SaveBitmap(pPicture.get(), path, bJpeg, quality);
}
