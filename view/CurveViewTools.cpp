#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/CommonSTMViewInterface.h"
#include "data/Curve.h"
#include "data/CurveLineSearch.h"
#include "data/CurveProcesses.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data/SizeAlignment.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/Rounding.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/Units.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/MouseCapture.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/CurveAnalysisHooks.h"
#include "view/CurveView.h"
#include "view/DragWndCurve.h"
#include "view/STMView.h"

namespace
{
constexpr const char* MESSAGE_ZOOM_ERROR = "Error creating zoomed curve";
constexpr const char* TEXT_ZOOM_DRAG = "Click mouse left button and drag cursor";
constexpr const char* TEXT_ZOOM_RELEASE = "Release mouse left button to fix rectangle";
constexpr const char* TEXT_POINT = "Move the mouse for measuring points";
constexpr const char* TEXT_SELECT_CROSS = "Select a cross and click it";
constexpr const char* TEXT_MOVE_CROSS = "Move the mouse to a new position";
constexpr float PI_SINGLE = 3.1415927f;
constexpr int MAXIMUM_PACKED_INDEX = 0xFFFF;
constexpr DWORD PACKING_REFUSED = 0xFFFFFFFF;

// Where a cross stands on a line: in the pair from point k to k + 1, at X x and Y y.
struct LinePlace_t
{
    int k;
    double x;
    double y;
};

// The place of X value x in pair k, the first pair whose values bracket it: Y on the straight line
// through the pair's two points. With no such pair (k -1) x lies beyond the line's X, and the
// cross stands on the nearer end of the line.
LinePlace_t PlaceOnLine(const double* pX, const double* pY, int n, double x, int k)
{
    if (n == 1)
        return {0, pX[0], pY[0]};
    if (k < 0)
        return std::fabs(pX[0] - x) <= std::fabs(pX[n - 1] - x) ? LinePlace_t{0, pX[0], pY[0]}
                                                                : LinePlace_t{n - 2, pX[n - 1], pY[n - 1]};
    const double dx = pX[k + 1] - pX[k];
    if (dx == 0.0 || x == pX[k])
        return {k, x, pY[k]};
    return {k, x, pY[k] + (pY[k + 1] - pY[k]) * (x - pX[k]) / dx};
}

// The trapezoids' area over the pairs of points from kFrom up to kEnd (excluded), X steps taken
// as lengths. Never inlined: inside the readout the compiler keeps the sum in memory, which makes
// the loop over a million points three times slower.
[[gnu::noinline]] double TrapezoidArea(const double* pX, const double* pY, int kFrom, int kEnd)
{
    double lfArea = 0.0;
    for (int k = kFrom; k < kEnd; ++k)
        lfArea += std::fabs(pX[k + 1] - pX[k]) * (pY[k] + pY[k + 1]) / 2.0;
    return lfArea;
}

// The area under the line between two places on it, walked along the line: the part of the first
// place's pair beyond it, the whole pairs between, the part of the last place's pair before it.
double AreaBetween(const double* pX, const double* pY, LinePlace_t a, LinePlace_t b)
{
    if (b.k < a.k)
        std::swap(a, b);
    if (a.k == b.k)
        return std::fabs(b.x - a.x) * (a.y + b.y) / 2.0;
    return std::fabs(pX[a.k + 1] - a.x) * (a.y + pY[a.k + 1]) / 2.0 + TrapezoidArea(pX, pY, a.k + 1, b.k) +
           std::fabs(b.x - pX[b.k]) * (pY[b.k] + b.y) / 2.0;
}

// The curve's "Zoom" run with the arguments, and the view of the window it opened; null when it
// failed or opened none.
CCurveView* ZoomIntoNewView(CCurve* pCurve, const _sCurveProcessArgs_t& args)
{
    const auto openGraphs = []
    {
        std::vector<CGraph*> graphs;
        if (std::unique_ptr<CArray<CGraph*>> pGraphs(GetOpenGraphs()); pGraphs)
            graphs.assign(pGraphs->GetData(), pGraphs->GetData() + pGraphs->GetSize());
        return graphs;
    };
    const std::vector<CGraph*> before = openGraphs();
    if (!CCurve::ApplyProcess(args, pCurve))
        return nullptr;
    for (CGraph* pGraph : openGraphs())
        if (std::find(before.begin(), before.end(), pGraph) == before.end())
            return dynamic_cast<CCurveView*>(FindViewOfGraph(pGraph));
    return nullptr;
}

// Y at a fractional point position, linear between the neighbours and clamped to the points.
double YAtPosition(const double* pY, int n, double lfPosition)
{
    if (n <= 0)
        return 0.0;
    const double p = std::clamp(lfPosition, 0.0, static_cast<double>(n - 1));
    const int k = std::min(static_cast<int>(p), n - 1);
    return k + 1 < n ? pY[k] + (pY[k + 1] - pY[k]) * (p - k) : pY[k];
}
} // namespace

CCurveView::Plot_t CCurveView::GetPlot() const
{
    Plot_t plot{m_rcDraw.left, m_rcDraw.top, m_rcDraw.Width(), m_rcDraw.Height(), 0, 0, 0, 0, 0, 0, 0, 0};
    AlignSizeToFour(&plot.w, &plot.h);
    if (const CCurve* pCurve = GetCurve())
    {
        plot.l = pCurve->GetLeftMargin(plot.w, plot.h);
        plot.r = pCurve->GetRightMargin(plot.w, plot.h);
        plot.t = pCurve->GetTopMargin(plot.w, plot.h);
        plot.b = pCurve->GetBottomMargin(plot.w, plot.h);
        plot.lb = pCurve->GetLeftMarginPart(plot.w, plot.h);
        plot.rb = pCurve->GetRightMarginPart(plot.w, plot.h);
        plot.tb = pCurve->GetTopMarginPart(plot.w, plot.h);
        plot.bb = pCurve->GetBottomMarginPart(plot.w, plot.h);
    }
    return plot;
}

bool CCurveView::HasPlotArea(const char* pszTool) const
{
    const Plot_t p = GetPlot();
    if (p.w - p.l - p.r > 0 && p.h - p.t - p.b > 0)
        return true;
    LogMessage("[CCurveView] No %s on a plot of %d x %d pixels", pszTool, p.w - p.l - p.r, p.h - p.t - p.b);
    return false;
}

int CCurveView::GetPlotLeft() const
{
    const Plot_t p = GetPlot();
    return p.x0 + p.l;
}

int CCurveView::GetPlotRight() const
{
    const Plot_t p = GetPlot();
    return p.x0 + p.w - p.r;
}

int CCurveView::GetGripBottom() const
{
    const Plot_t p = GetPlot();
    return p.y0 + p.tb;
}

int CCurveView::GetGripTop() const
{
    const Plot_t p = GetPlot();
    return p.y0 + p.tb - RoundToNearestInt(0.75 * p.tb);
}

void CCurveView::SetStatusPane(int nPane, const CString& strText) const
{
    CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(strText, nPane, FALSE);
}

void CCurveView::SetStatusPanes(const CString& strPane0, const CString& strPane1) const
{
    SetStatusPane(0, strPane0);
    SetStatusPane(1, strPane1);
}

namespace
{
// Lines drawn by inverting the screen inside the plot, so drawing them again takes them away.
void DrawInvertedLines(CDC* pDC, const CRect& clip, std::initializer_list<std::pair<CPoint, CPoint>> lines)
{
    const int iSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&clip);
    const int iMode = pDC->SetROP2(R2_NOT);
    for (const auto& [from, to] : lines)
    {
        pDC->MoveTo(from.x, from.y);
        pDC->LineTo(to.x, to.y);
    }
    pDC->SetROP2(iMode);
    pDC->RestoreDC(iSaved);
}

void DrawInvertedCross(CDC* pDC, const CRect& clip, CPoint point)
{
    DrawInvertedLines(pDC, clip,
                      {{CPoint(clip.left, point.y), CPoint(clip.right, point.y)},
                       {CPoint(point.x, clip.top), CPoint(point.x, clip.bottom)}});
}
} // namespace

void CCurveView::DrawZoomCross(CDC* pDC, CPoint point) const
{
    const Plot_t p = GetPlot();
    DrawInvertedCross(pDC, CRect(p.x0 + p.l + 1, p.y0 + p.t + 1, p.x0 + p.w - p.r - 1, p.y0 + p.h - p.b - 1),
                      point);
}

void CCurveView::DrawZoomEdges(CDC* pDC, CPoint to) const
{
    const Plot_t p = GetPlot();
    const CRect clip(p.x0 + p.l + 1, p.y0 + p.t + 1, p.x0 + p.w - p.r - 1, p.y0 + p.h - p.b - 1);
    DrawInvertedLines(
        pDC, clip,
        {{m_ptZoomAnchor, CPoint(to.x, m_ptZoomAnchor.y)}, {m_ptZoomAnchor, CPoint(m_ptZoomAnchor.x, to.y)}});
}

void CCurveView::DrawPointCross(CDC* pDC, CPoint point) const
{
    const Plot_t p = GetPlot();
    DrawInvertedCross(
        pDC, CRect(p.x0 + p.lb + 1, p.y0 + p.tb + 1, p.x0 + p.w - p.rb - 1, p.y0 + p.h - p.bb - 1), point);
}

void CCurveView::DrawDistanceCross(CDC* pDC, double lfPixel, bool bSelected) const
{
    const Plot_t p = GetPlot();
    const int x = RoundToNearestInt(lfPixel);
    const int y0 = RoundToNearestInt(p.y0 + p.tb - 1);
    const int g = RoundToNearestInt(0.75 * p.tb);
    const int iSaved = pDC->SaveDC();
    pDC->IntersectClipRect(p.x0, p.y0, p.x0 + p.w - 1, p.y0 + p.h - 1);
    const int iMode = pDC->SetROP2(R2_NOT);
    pDC->MoveTo(x, y0);
    pDC->LineTo(x, y0 + RoundToNearestInt(p.h + 1 - p.tb - p.bb));
    const int left = x - g / 2;
    const int right = left + g;
    // The grip: a square on the line's top, its diagonals drawn while not selected.
    pDC->MoveTo(left, y0 - g);
    pDC->LineTo(right, y0 - g);
    pDC->LineTo(right, y0);
    pDC->LineTo(left, y0);
    pDC->LineTo(left, y0 - g);
    if (!bSelected)
    {
        pDC->MoveTo(left, y0 - g);
        pDC->LineTo(right, y0);
        pDC->MoveTo(right, y0 - g);
        pDC->LineTo(left, y0);
    }
    pDC->SetROP2(iMode);
    pDC->RestoreDC(iSaved);
}

void CCurveView::OnZoom()
{
    CCurve* pCurve = GetCurve();
    if (!pCurve || m_nZoomState != ZOOM_IDLE || !pCurve->CanProcess("Zoom", 0) || !GetSafeHwnd())
        return;
    if (!HasPlotArea("zoom"))
        return;
    const Plot_t p = GetPlot();
    StopPointTool();
    CRect clip(p.x0 + p.l + 1, p.y0 + p.t + 1, p.x0 + p.w - p.r - 1, p.y0 + p.h - p.b - 1);
    ClientToScreen(&clip);
    ClipCursor(&clip);
    m_nZoomState = 12;
    m_ptZoomCross = CPoint(p.x0 + p.l + (p.w - p.l - p.r) / 2, p.y0 + p.t + (p.h - p.t - p.b) / 2);
    POINT screen = m_ptZoomCross;
    ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    CClientDC dc(this);
    DrawZoomCross(&dc, m_ptZoomCross);
    m_bZoomCrossDrawn = true;
    SetStatusPane(0, TEXT_ZOOM_DRAG);
    ShowPointReadout(m_ptZoomCross);
}

DWORD CCurveView::PackZoomIndices(int x1, int x2) const
{
    const CCurve* pCurve = GetCurve();
    const Plot_t p = GetPlot();
    const int n = pCurve ? pCurve->GetNumberOfPoints(-1) : 0;
    const int width = p.w - p.l - p.r;
    // Above 65535 points the last pair of indices would pack to the refusal itself.
    if (n > MAXIMUM_PACKED_INDEX || n <= 0 || width <= 0)
        return PACKING_REFUSED;
    auto index = [&](int x)
    {
        const long long i = static_cast<long long>(x - p.x0 - p.l) * n / width;
        return static_cast<DWORD>(std::clamp<long long>(i, 0, n - 1));
    };
    return (index(x2) << 16) | index(x1);
}

void CCurveView::FinishZoom(int x1, int x2)
{
    CCurve* pCurve = GetCurve();
    if (!pCurve || x1 == x2)
        return;
    const int lo = std::min(x1, x2);
    const int hi = std::max(x1, x2);
    _sCurveProcessArgs_t args;
    args.strName = "Zoom";
    args.lfFirst = PixelToValue(lo, 0, AXIS_X, SCALE_AS_SET).x;
    args.lfSecond = PixelToValue(hi, 0, AXIS_X, SCALE_AS_SET).x;
    if (args.lfFirst == args.lfSecond)
    {
        args.dwPackedIndices = PackZoomIndices(lo, hi);
        if (args.dwPackedIndices == PACKING_REFUSED)
        {
            ShowMessage(MESSAGE_ZOOM_ERROR);
            return;
        }
    }
    if (!pCurve->IsCurveProfile())
    {
        if (!CCurve::ApplyProcess(args, pCurve))
            ShowMessage(MESSAGE_ZOOM_ERROR);
        return;
    }
    // The linked profiles zoom into the same share of their own ranges, and the zoomed windows
    // are linked with each other as their sources were.
    const double a = pCurve->GetMinX(SCALE_LINEAR, SCALE_LINEAR);
    const double b = pCurve->GetMaxX(SCALE_LINEAR, SCALE_LINEAR);
    std::vector<CCurveView*> zoomed;
    if (m_bLinked)
        for (CCurveView* pLinked : m_linkedViews)
        {
            CCurve* pOther = pLinked && pLinked != this ? pLinked->GetCurve() : nullptr;
            if (!pOther)
                continue;
            pOther->UpdateLimits(false);
            const double a2 = pOther->GetMinX(SCALE_LINEAR, SCALE_LINEAR);
            const double b2 = pOther->GetMaxX(SCALE_LINEAR, SCALE_LINEAR);
            _sCurveProcessArgs_t other = args;
            other.dwPackedIndices = 0;
            // Over no range of this curve the partner keeps its own.
            const double u1 = b == a ? a2 : a2 + (b2 - a2) * (args.lfFirst - a) / (b - a);
            const double u2 = b == a ? b2 : a2 + (b2 - a2) * (args.lfSecond - a) / (b - a);
            other.lfFirst = std::min(u1, u2);
            other.lfSecond = std::max(u1, u2);
            CCurveView* pView = ZoomIntoNewView(pOther, other);
            if (!pView)
            {
                ShowMessage(MESSAGE_ZOOM_ERROR);
                return;
            }
            zoomed.push_back(pView);
        }
    CCurveView* pView = ZoomIntoNewView(pCurve, args);
    if (!pView)
    {
        ShowMessage(MESSAGE_ZOOM_ERROR);
        return;
    }
    zoomed.push_back(pView);
    if (zoomed.size() < 2)
        return;
    for (CCurveView* pZoomed : zoomed)
    {
        pZoomed->SetLinked(true);
        for (CCurveView* pMember : zoomed)
            pZoomed->AddLinkedView(pMember);
    }
}

void CCurveView::StopPointTool()
{
    if (m_nMeasurePointState == 0)
        return;
    if (m_bPointCrossDrawn && GetSafeHwnd())
    {
        CClientDC dc(this);
        DrawPointCross(&dc, m_ptPointLast);
    }
    m_bPointCrossDrawn = false;
    m_nMeasurePointState = 0;
    SetStatusPanes("", "");
}

void CCurveView::ShowPointReadout(CPoint point) const
{
    const CCurve* pCurve = GetCurve();
    if (!m_bActive || !pCurve)
        return;
    const CRealPoint value = PixelToValue(point.x, point.y, AXIS_BOTH, SCALE_AS_SET);
    const bool bZoom = m_nZoomState != ZOOM_IDLE;
    auto format = [bZoom](double v) { return bZoom ? FormatNumber(v, 3) : FormatNumberDecimals(v, 3); };
    CString strText = "\tPoint: (" + format(value.x) + pCurve->GetXUnit() + ", " + format(value.y);
    if (!(pCurve->IsCurveIV() && pCurve->IsLogarizeState()))
        strText += pCurve->GetYUnit();
    strText += ")";
    SetStatusPane(1, strText);
    if (!bZoom)
        SetStatusPane(0, TEXT_POINT);
}

void CCurveView::OnMeasurePoint()
{
    RunRepeated(
        [](CCurveView* pView)
        {
            if (pView->m_nMeasurePointState != 0)
            {
                pView->StopPointTool();
                return;
            }
            if (!pView->HasPlotArea("point tool"))
                return;
            pView->m_nMeasurePointState = 2;
            if (!pView->m_bPropagate || !pView->GetSafeHwnd())
                return;
            const Plot_t p = pView->GetPlot();
            pView->CenterCursorInPlot();
            pView->m_ptPointLast =
                CPoint(p.x0 + p.l + (p.w - p.l - p.r) / 2, p.y0 + p.t + (p.h - p.t - p.b) / 2);
            CClientDC dc(pView);
            pView->DrawPointCross(&dc, pView->m_ptPointLast);
            pView->m_bPointCrossDrawn = true;
            pView->ShowPointReadout(pView->m_ptPointLast);
        });
}

void CCurveView::OnUpdateMeasurePoint(CCmdUI* pCmdUI)
{
    UpdateProcessCommand("Measure Point", pCmdUI, true);
    pCmdUI->SetCheck(m_nMeasurePointState == 2 ? 1 : 0);
}

namespace
{
constexpr int DISTANCE_IDLE = 11;

CSTMView* ImageViewOfProfile(const CGraphicLayerProfiles* pLayer)
{
    return pLayer ? dynamic_cast<CSTMView*>(pLayer->GetView()) : nullptr;
}
} // namespace

void CCurveView::OnUpdateWaveletAnalysis(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ImageViewOfProfile(m_pProfileLayer) && m_nMeasureDistanceState == DISTANCE_IDLE ? TRUE
                                                                                                   : FALSE);
}

void CCurveView::OnWaveletAnalysis()
{
    CSTMView* pImageView = ImageViewOfProfile(m_pProfileLayer);
    CCurve* pCurve = GetCurve();
    if (!pImageView || !pCurve || !pImageView->GetImage() || m_nMeasureDistanceState != DISTANCE_IDLE)
        return;
    CString text;
    if (pImageView->CheckSquareImageScales(&text) != 0)
    {
        ShowMessageBox(text, MB_OK | MB_ICONHAND);
        return;
    }
    double factor = ConvertUnitFactor(pCurve->GetXUnit().GetString(), "nm");
    if (factor == -1.0)
        factor = 1.0;
    const double dx = std::fabs(m_lfCross2 - m_lfCross1) * factor;
    const double minX = pCurve->GetMinX(2, 2);
    const double maxX = pCurve->GetMaxX(2, 2);
    const int n = pCurve->GetNumberOfPoints(0);
    const auto Index = [&](double x)
    { return maxX > minX ? static_cast<int>(n * (x - minX) / (maxX - minX)) : 0; };
    std::unique_ptr<CImageSTM> pCopy(new (std::nothrow) CImageSTM(pImageView->GetImage()));
    if (pCopy)
        RunWaveletAnalysis(pCopy.get(), pCurve, dx, Index(m_lfCross1), Index(m_lfCross2), this);
}

void CCurveView::GetDrawnXRange(double* pMin, double* pMax) const
{
    const CCurve* pCurve = GetCurve();
    *pMin = pCurve ? pCurve->GetMinX(0, 0) : 0.0;
    *pMax = pCurve ? pCurve->GetMaxX(0, 0) : 0.0;
    const CCurveScaleSettings* pBottom = pCurve ? pCurve->GetDrawingSettings()->GetScaleSettings(0) : nullptr;
    if (pBottom && pBottom->IsLog10())
    {
        *pMin = std::pow(10.0, *pMin);
        *pMax = std::pow(10.0, *pMax);
    }
}

double CCurveView::FractionToPixel(double f) const
{
    const Plot_t p = GetPlot();
    return p.x0 + p.l + f * (p.w - p.l - p.r);
}

void CCurveView::PlaceDistanceCrosses()
{
    double lfMin = 0.0;
    double lfMax = 0.0;
    GetDrawnXRange(&lfMin, &lfMax);
    const double lfRange = lfMax - lfMin;
    const Plot_t p = GetPlot();
    const int width = p.w - p.l - p.r;
    double* pValues[] = {&m_lfCross1, &m_lfCross2};
    double* pFractions[] = {&m_lfFraction1, &m_lfFraction2};
    const double lfStarts[] = {0.2, 0.8};
    for (int i = 0; i < 2; ++i)
    {
        if (lfRange == 0.0 || width <= 0)
        {
            *pValues[i] = *pFractions[i] = lfStarts[i];
            continue;
        }
        // The value's drawn pixel, read back linearly along the axis.
        const double lfPixel = ValueToPixel(lfMin + lfStarts[i] * lfRange, 0, AXIS_X, SCALE_AS_SET).x;
        *pFractions[i] = (lfPixel - p.x0 - p.l) / width;
        *pValues[i] = lfMin + *pFractions[i] * lfRange;
    }
    m_lfPixel1 = FractionToPixel(m_lfFraction1);
    m_lfPixel2 = FractionToPixel(m_lfFraction2);
}

void CCurveView::OnMeasureDistance()
{
    RunRepeated(
        [](CCurveView* pView)
        {
            if (!pView->GetCurve() || !pView->GetSafeHwnd())
                return;
            CClientDC dc(pView);
            if (pView->m_nMeasureDistanceState == 0)
            {
                if (!pView->HasPlotArea("distance tool"))
                    return;
                pView->PlaceDistanceCrosses();
                pView->DrawDistanceCross(&dc, pView->m_lfPixel1, false);
                pView->DrawDistanceCross(&dc, pView->m_lfPixel2, false);
                pView->m_iSelectedCross = 0;
                pView->m_nMeasureDistanceState = 11;
                if (CGraphicLayerProfiles* pLayer = pView->m_pProfileLayer)
                {
                    pLayer->SetMeasuring(true);
                    pLayer->SetMarker(0, 0.2);
                    pLayer->SetMarker(1, 0.8);
                }
                pView->ShowDistanceReadout();
                pView->SetStatusPane(0, TEXT_SELECT_CROSS);
            }
            else
            {
                if (pView->m_nMeasureDistanceState != 17)
                {
                    pView->DrawDistanceCross(&dc, pView->m_lfPixel1, pView->m_iSelectedCross == 1);
                    pView->DrawDistanceCross(&dc, pView->m_lfPixel2, pView->m_iSelectedCross == 2);
                }
                if (pView->m_nMeasureDistanceState == 14)
                    ClipCursor(nullptr);
                pView->m_nMeasureDistanceState = 0;
                pView->m_iSelectedCross = 0;
                if (CGraphicLayerProfiles* pLayer = pView->m_pProfileLayer)
                    pLayer->SetMeasuring(false);
                for (int nPane : {1, 0, 3})
                    pView->SetStatusPane(nPane, "");
            }
            if (CGraphicLayerProfiles* pLayer = pView->m_pProfileLayer; pLayer && pView->m_bProfileLinked)
                if (auto* pImageView = dynamic_cast<CWnd*>(pLayer->GetView());
                    pImageView && pImageView->GetSafeHwnd())
                    pImageView->SendMessage(WM_PROFILE_CHANGED,
                                            reinterpret_cast<WPARAM>(pView->GetSafeHwnd()),
                                            reinterpret_cast<LPARAM>(pLayer));
        });
}

void CCurveView::OnUpdateMeasureDistance(CCmdUI* pCmdUI)
{
    UpdateProcessCommand("Measure Line", pCmdUI, true);
    pCmdUI->SetCheck(m_nMeasureDistanceState != 0 ? 1 : 0);
}

void CCurveView::GetDistanceTexts(CString* pDistances, CString* pExtra) const
{
    pDistances->Empty();
    pExtra->Empty();
    const CCurve* pCurve = GetCurve();
    if (!pCurve || pCurve->GetNumberOfLines() == 0)
        return;
    double lfMin = 0.0;
    double lfMax = 0.0;
    GetDrawnXRange(&lfMin, &lfMax);
    const double lfRange = lfMax - lfMin;
    double x1 = m_lfCross1;
    double x2 = m_lfCross2;
    const CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    const bool bLog = (pSettings->GetScaleSettings(0) && pSettings->GetScaleSettings(0)->IsLog10()) ||
                      (pSettings->GetScaleSettings(1) && pSettings->GetScaleSettings(1)->IsLog10());
    if (bLog && lfRange != 0.0)
        for (double* pX : {&x1, &x2})
            *pX = PixelToValue(ValueToPixel(*pX, 0, AXIS_X, SCALE_LINEAR).x, 0, AXIS_BOTH, SCALE_AS_SET).x;
    const int iLine = GetFirstShownLine();
    const double* pX = iLine < 0 ? pCurve->GetAverageXLine() : pCurve->GetXLine(iLine);
    const double* pY = iLine < 0 ? pCurve->GetAverageYLine() : pCurve->GetYLine(iLine);
    const int n = iLine < 0 ? (pCurve->IsAverageValid() ? pCurve->GetNumberOfPoints(-1) : 0)
                            : pCurve->GetNumberOfPoints(iLine);
    if (!pX || !pY || n <= 0)
        return;
    const CString strYUnit =
        pCurve->IsCurveIV() && pCurve->IsLogarizeState() ? CString() : pCurve->GetYUnit();
    if (lfRange == 0.0)
    {
        const double dy = YAtPosition(pY, n, x2 * n) - YAtPosition(pY, n, x1 * n);
        *pDistances = "\tDistances: (----, " + FormatNumberDecimals(std::fabs(dy), 3) + strYUnit + ")";
        return;
    }
    // A line whose X only rises or falls is searched by halves; the average point by point.
    const CurveLineOrder_e order = iLine < 0 ? CurveLineOrder_e::UNORDERED : pCurve->GetXOrder(iLine);
    const int k1 = FirstBracketingPair(pX, n, x1, 0, order);
    // The points before the first pair around x1 all lie on the first point's side of it: when
    // x2 lies beyond x1 from there, no pair before that one reaches x2 either.
    const bool bBeyond = k1 >= 0 && ((pX[0] < x1 && x2 > x1) || (pX[0] > x1 && x2 < x1));
    const int k2 = FirstBracketingPair(pX, n, x2, bBeyond ? k1 : 0, order);
    const LinePlace_t p1 = PlaceOnLine(pX, pY, n, x1, k1);
    const LinePlace_t p2 = PlaceOnLine(pX, pY, n, x2, k2);
    const double lfArea = AreaBetween(pX, pY, p1, p2);
    CMeasure area(lfArea, MultiplyUnits(pCurve->GetXUnit(), pCurve->GetYUnit()));
    area.SimplifyUnit(TRUE);
    const double dx = x2 - x1;
    const double dy = p2.y - p1.y;
    *pDistances = "\tDistances: (" + FormatNumberDecimals(std::fabs(dx), 3) + pCurve->GetXUnit() + ", " +
                  FormatNumberDecimals(std::fabs(dy), 3) + strYUnit +
                  ")\tArea: " + FormatNumberDecimals(area.GetValue(area.GetUnit()), 3) + area.GetUnit();
    if (IsLengthUnit(pCurve->GetYUnit()))
    {
        const double dxNm = CMeasure(dx, pCurve->GetXUnit()).GetValue("nm");
        const double dyNm = CMeasure(dy, pCurve->GetYUnit()).GetValue("nm");
        const double lfReal =
            dxNm == 0.0 && dyNm == 0.0 ? 0.0 : std::fabs(std::atan(dyNm / dxNm)) * 180.0 / PI_SINGLE;
        // The point whatever the locale.
        *pExtra = "\tReal slope: " + FormatFixedDecimals(lfReal, 1, false) + " deg";
        // The slope as the window draws it: the angle of the line between the crosses' points on
        // the plot, whatever the axes' ranges start from.
        const Plot_t p = GetPlot();
        if (p.w - p.l - p.r > 0 && p.h - p.t - p.b > 0)
        {
            const CRealPoint q1 = ValueToPixel(x1, p1.y, AXIS_BOTH, SCALE_AS_SET);
            const CRealPoint q2 = ValueToPixel(x2, p2.y, AXIS_BOTH, SCALE_AS_SET);
            const double a = q2.y - q1.y;
            const double b = q2.x - q1.x;
            const double lfWindow =
                a == 0.0 && b == 0.0 ? 0.0 : std::fabs(std::atan(a / b)) * 180.0 / PI_SINGLE;
            *pExtra += "; Window Slope: " + FormatFixedDecimals(lfWindow, 1, false) + " deg";
        }
    }
    if (pCurve->IsCurveHistogram())
    {
        // The bins whose X lies between the crosses, those under a cross included; a cross read back
        // from its pixel may miss its bin's X by a rounding.
        const double lfTolerance = 1e-9 * std::fabs(lfRange);
        const double lo = std::min(x1, x2) - lfTolerance;
        const double hi = std::max(x1, x2) + lfTolerance;
        double lfEvents = 0.0;
        for (int k = 0; k < n; ++k)
            if (pX[k] >= lo && pX[k] <= hi)
                lfEvents += pY[k];
        *pExtra += "\tNumber of events between lines: " + FormatNumberDecimals(lfEvents, 3);
    }
}

void CCurveView::ShowDistanceReadout() const
{
    if (!m_bActive && !(m_pProfileLayer && m_pProfileLayer->IsSelected()))
        return;
    CString strDistances;
    CString strExtra;
    GetDistanceTexts(&strDistances, &strExtra);
    SetStatusPane(1, strDistances);
    SetStatusPane(3, strExtra);
}

void CCurveView::RedrawTools(CDC* pDC)
{
    if (m_nZoomState == 12 || m_nZoomState == 13)
    {
        DrawZoomCross(pDC, m_ptZoomCross);
        m_bZoomCrossDrawn = true;
        if (m_nZoomState == 13)
            DrawZoomEdges(pDC, m_ptZoomCross);
    }
    if (m_nMeasurePointState == 2)
    {
        const Plot_t p = GetPlot();
        const CRect clip(p.x0 + p.lb + 1, p.y0 + p.tb + 1, p.x0 + p.w - p.rb - 1, p.y0 + p.h - p.bb - 1);
        m_bPointCrossDrawn = clip.PtInRect(m_ptPointLast) != FALSE;
        if (m_bPointCrossDrawn)
            DrawPointCross(pDC, m_ptPointLast);
    }
    // A window without the focus keeps showing its crosses, which its image's markers may move.
    if (m_nMeasureDistanceState == 11 || m_nMeasureDistanceState == 14 || m_nMeasureDistanceState == 17)
    {
        PlaceCrossesAtFractions();
        DrawDistanceCross(pDC, m_lfPixel1, m_iSelectedCross == 1);
        DrawDistanceCross(pDC, m_lfPixel2, m_iSelectedCross == 2);
        // No readout from inside a paint: the status bar's own repaint would paint this view again.
    }
}

void CCurveView::PlaceCrossesAtFractions()
{
    double lfMin = 0.0;
    double lfMax = 0.0;
    GetDrawnXRange(&lfMin, &lfMax);
    const double lfRange = lfMax - lfMin;
    // The stored values are read linearly along the axis: their pixels follow a resize.
    m_lfPixel1 = FractionToPixel(m_lfFraction1);
    m_lfPixel2 = FractionToPixel(m_lfFraction2);
    m_lfCross1 = lfRange == 0.0 ? m_lfFraction1 : lfMin + m_lfFraction1 * lfRange;
    m_lfCross2 = lfRange == 0.0 ? m_lfFraction2 : lfMin + m_lfFraction2 * lfRange;
}

void CCurveView::DrawMarkers(int iActive)
{
    if (!m_pProfileLayer || m_nMeasureDistanceState == 0 || !GetSafeHwnd())
        return;
    m_lfFraction1 = GetProfileMarker1();
    m_lfFraction2 = GetProfileMarker2();
    m_iSelectedCross = iActive;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ShowDistanceReadout();
}

void CCurveView::OnMouseMove(UINT, CPoint point)
{
    if (m_nZoomState == 12 || m_nZoomState == 13)
    {
        CClientDC dc(this);
        if (m_nZoomState == 13)
        {
            DrawZoomEdges(&dc, m_ptZoomCross);
            DrawZoomEdges(&dc, point);
            SetStatusPane(0, TEXT_ZOOM_RELEASE);
        }
        if (m_bZoomCrossDrawn)
            DrawZoomCross(&dc, m_ptZoomCross);
        m_ptZoomCross = point;
        DrawZoomCross(&dc, m_ptZoomCross);
        m_bZoomCrossDrawn = true;
        ShowPointReadout(point);
        return;
    }
    if (m_nMeasurePointState == 2 && m_bPropagate)
    {
        const Plot_t p = GetPlot();
        const CRect clip(p.x0 + p.lb + 1, p.y0 + p.tb + 1, p.x0 + p.w - p.rb - 1, p.y0 + p.h - p.bb - 1);
        CClientDC dc(this);
        if (m_bPointCrossDrawn)
            DrawPointCross(&dc, m_ptPointLast);
        m_bPointCrossDrawn = clip.PtInRect(point) != FALSE;
        if (m_bPointCrossDrawn)
        {
            DrawPointCross(&dc, point);
            ShowPointReadout(point);
        }
        m_ptPointLast = point;
    }
    if (m_nMeasureDistanceState == 14 && m_iSelectedCross != 0)
    {
        const Plot_t p = GetPlot();
        const int width = p.w - p.l - p.r;
        double lfPixel = m_lfGrabPixel + (point.x - m_iGrabX);
        double& lfOwn = m_iSelectedCross == 1 ? m_lfPixel1 : m_lfPixel2;
        // The crosses never pass each other nor leave the plot.
        if (m_iSelectedCross == 1)
            lfPixel = std::clamp(lfPixel, static_cast<double>(p.x0 + p.l),
                                 std::max<double>(p.x0 + p.l, m_lfPixel2 - 1));
        else
            lfPixel = std::clamp(lfPixel, std::min<double>(m_lfPixel1 + 1, p.x0 + p.w - p.r),
                                 static_cast<double>(p.x0 + p.w - p.r));
        if (lfPixel != lfOwn && width > 0)
        {
            CClientDC dc(this);
            DrawDistanceCross(&dc, lfOwn, true);
            DrawDistanceCross(&dc, lfPixel, true);
            lfOwn = lfPixel;
            const double f = std::min(1.0, (lfPixel - p.x0 - p.l) / width);
            (m_iSelectedCross == 1 ? m_lfFraction1 : m_lfFraction2) = f;
            if (m_pProfileLayer)
            {
                SetProfileMarker(m_iSelectedCross - 1, f);
                if (m_bProfileLinked)
                    if (auto* pImageView = dynamic_cast<CWnd*>(m_pProfileLayer->GetView());
                        pImageView && pImageView->GetSafeHwnd())
                        pImageView->SendMessage(WM_PROFILE_CHANGED, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                                                reinterpret_cast<LPARAM>(m_pProfileLayer));
            }
            double lfMin = 0.0;
            double lfMax = 0.0;
            GetDrawnXRange(&lfMin, &lfMax);
            (m_iSelectedCross == 1 ? m_lfCross1 : m_lfCross2) =
                lfMax == lfMin ? f : lfMin + f * (lfMax - lfMin);
        }
        ShowDistanceReadout();
    }
}

void CCurveView::OnLButtonDown(UINT, CPoint point)
{
    for (CDragWndCurve* pWindow : m_textWindows)
        if (pWindow->GetSafeHwnd())
            pWindow->Deselect();
    if (m_nZoomState == 12)
    {
        m_ptZoomAnchor = m_ptZoomCross;
        m_nZoomState = 13;
        SetStatusPane(0, TEXT_ZOOM_RELEASE);
        return;
    }
    if (m_nMeasureDistanceState != 11)
        return;
    const Plot_t p = GetPlot();
    const int g = RoundToNearestInt(0.75 * p.tb);
    const int top = p.y0 + p.tb - g;
    const int bottom = p.y0 + p.tb;
    auto inGrip = [&](double lfPixel)
    {
        const double left = lfPixel - g / 2.0;
        return point.x >= left && point.x < left + g && point.y >= top && point.y < bottom;
    };
    m_iSelectedCross = inGrip(m_lfPixel1) ? 1 : inGrip(m_lfPixel2) ? 2 : 0;
    if (m_iSelectedCross == 0)
        return;
    const double lfPixel = m_iSelectedCross == 1 ? m_lfPixel1 : m_lfPixel2;
    m_lfGrabPixel = lfPixel;
    m_iGrabX = point.x;
    if (point.x != RoundToNearestInt(lfPixel))
    {
        POINT centre = {RoundToNearestInt(lfPixel), p.y0 + p.tb - g / 2};
        m_iGrabX = centre.x;
        ClientToScreen(&centre);
        SetCursorPos(centre.x, centre.y);
    }
    CClientDC dc(this);
    DrawDistanceCross(&dc, lfPixel, false);
    DrawDistanceCross(&dc, lfPixel, true);
    CRect window;
    GetWindowRect(&window);
    ClipCursor(&window);
    m_nMeasureDistanceState = 14;
    SetStatusPane(0, TEXT_MOVE_CROSS);
}

void CCurveView::OnLButtonUp(UINT, CPoint point)
{
    if (m_nZoomState == 13)
    {
        CClientDC dc(this);
        DrawZoomEdges(&dc, m_ptZoomCross);
        if (m_bZoomCrossDrawn)
            DrawZoomCross(&dc, m_ptZoomCross);
        m_bZoomCrossDrawn = false;
        SetStatusPanes("", "");
        ClipCursor(nullptr);
        m_nZoomState = ZOOM_IDLE;
        if (m_bPropagate)
            FinishZoom(m_ptZoomAnchor.x, point.x);
        return;
    }
    if (m_nMeasureDistanceState == 14)
    {
        ClipCursor(nullptr);
        CClientDC dc(this);
        const double lfPixel = m_iSelectedCross == 1 ? m_lfPixel1 : m_lfPixel2;
        DrawDistanceCross(&dc, lfPixel, true);
        DrawDistanceCross(&dc, lfPixel, false);
        m_iSelectedCross = 0;
        m_nMeasureDistanceState = 11;
        ShowDistanceReadout();
        SetStatusPane(0, TEXT_SELECT_CROSS);
    }
}

void CCurveView::OnKillFocus(CWnd*)
{
    if (m_nMeasurePointState == 2)
    {
        m_nMeasurePointState = 4;
        SetStatusPanes("", "");
    }
    else if (m_nZoomState == 12)
    {
        ClipCursor(nullptr);
        m_nZoomState = 15;
    }
    else if (m_nZoomState == 13)
    {
        ClipCursor(nullptr);
        SetStatusPanes("", "");
        m_nZoomState = ZOOM_IDLE;
        m_bZoomCrossDrawn = false;
        Invalidate(FALSE);
    }
    else if (m_nMeasureDistanceState == 11)
    {
        m_nMeasureDistanceState = 17;
        for (int nPane : {0, 1, 3})
            SetStatusPane(nPane, "");
    }
}

void CCurveView::OnSetFocus(CWnd*)
{
    if (m_nMeasurePointState == 4)
    {
        SetStatusPane(0, TEXT_POINT);
        m_bPointCrossDrawn = false;
        m_nMeasurePointState = 2;
        Invalidate(FALSE);
    }
    else if (m_nZoomState == ZOOM_IDLE && (m_nMeasureDistanceState == 17 || m_nMeasureDistanceState == 11))
    {
        m_nMeasureDistanceState = 11;
        SetStatusPane(0, TEXT_SELECT_CROSS);
        Invalidate(FALSE);
    }
    else if (m_nZoomState == 15)
    {
        const Plot_t p = GetPlot();
        CRect clip(p.x0 + p.l + 1, p.y0 + p.t + 1, p.x0 + p.w - p.r - 1, p.y0 + p.h - p.b - 1);
        ClientToScreen(&clip);
        ClipCursor(&clip);
        POINT screen = m_ptZoomCross;
        ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        m_bZoomCrossDrawn = false;
        m_nZoomState = 12;
        Invalidate(FALSE);
    }
}
