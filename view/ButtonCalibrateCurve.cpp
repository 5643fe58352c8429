#include "view/ButtonCalibrateCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/CurveFZ.h"
#include "data/CurveProcesses.h"
#include "data/SizeAlignment.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/DialogCalibrateCurve.h"

namespace
{
constexpr int MARGIN_VALUE_DECIMALS = 3;
constexpr UINT MOVE_POINT_BUTTONS[] = {IDC_CHECK_JUMP_POINT, IDC_CHECK_CONTACT_POINT, IDC_CHECK_FORCE_POINT};

void RunLineProcess(CCurve* pCurve, const char* pszName, int iLine)
{
    // A one-line curve has no average to hide: asking would only log.
    if (!pCurve->CanProcess(pszName, iLine))
        return;
    _sCurveProcessArgs_t args;
    args.strName = pszName;
    args.lfFirst = iLine;
    CCurve::ApplyProcess(args, pCurve);
}

// The acquisition face shows the texts in its second pane, the analysis face in its first.
void ShowStatus(const CString& text)
{
    const CCommonApp* pApp = GetCommonApp();
    if (!pApp)
        return;
    if (pApp->IsAcquisitionMode())
    {
        if (CZoltMainFrame* pFrame = pApp->GetCurrentMainFrame())
            pFrame->SetStatusText(text, 2, FALSE);
    }
    else if (CZoltMainFrame* pFrame = pApp->GetRepresentationFrame())
        pFrame->SetStatusText(text, 1, FALSE);
}
} // namespace

BEGIN_MESSAGE_MAP(CButtonCalibrateCurve, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CButtonCalibrateCurve::CButtonCalibrateCurve(CDialogCalibrateCurve* pDialog, CCurveFZ* pCurve)
    : m_pCurve(pCurve), m_pDialog(pDialog)
{
}

void CButtonCalibrateCurve::SetDisplayMode(int iMode)
{
    m_iDisplayMode = iMode;
    if (GetSafeHwnd())
    {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

int CButtonCalibrateCurve::InCurveOrder(int index) const
{
    if (index < 0 || !m_pCurve || m_pCurve->GetNumberOfLines() == 0)
        return index;
    const int count = m_pCurve->GetNumberOfPoints(0);
    const double* pX = m_pCurve->GetXLine(0);
    return count > 0 && pX[count - 1] < pX[0] ? count - index - 1 : index;
}

int CButtonCalibrateCurve::GetModeLine() const
{
    switch (m_iDisplayMode)
    {
    case MODE_FORWARD:
        return m_iForwardLine;
    case MODE_BACKWARD:
        return m_iBackwardLine;
    case MODE_ONE_LINE_FORWARD:
    case MODE_ONE_LINE_BACKWARD:
        return 0;
    default:
        return -1;
    }
}

void CButtonCalibrateCurve::SwapForwardBackward()
{
    std::swap(m_iForwardLine, m_iBackwardLine);
    if (!m_pCurve)
        return;
    std::swap(m_pCurve->m_iJumpToContactPoint, m_pCurve->m_iStabilityPoint);
    std::swap(m_pCurve->m_iContactPoint, m_pCurve->m_iAdhesionRupturePoint);
    std::swap(m_pCurve->m_iForwardZeroForcePoint, m_pCurve->m_iBackwardZeroForcePoint);
}

void CButtonCalibrateCurve::ShowModeLines()
{
    switch (m_iDisplayMode)
    {
    case MODE_FORWARD:
        RunLineProcess(m_pCurve, "Show line", m_iForwardLine);
        RunLineProcess(m_pCurve, "Hide line", m_iBackwardLine);
        RunLineProcess(m_pCurve, "Hide Average", 0);
        break;
    case MODE_BACKWARD:
        RunLineProcess(m_pCurve, "Show line", m_iBackwardLine);
        RunLineProcess(m_pCurve, "Hide Average", 0);
        RunLineProcess(m_pCurve, "Hide line", m_iForwardLine);
        break;
    case MODE_AVERAGE:
        RunLineProcess(m_pCurve, "Show Average", 0);
        RunLineProcess(m_pCurve, "Hide line", m_iForwardLine);
        RunLineProcess(m_pCurve, "Hide line", m_iBackwardLine);
        // The margins fall on the average of both lines, hidden as they are.
        if (!m_pCurve->IsAverageValid())
            m_pCurve->ComputeAverage(true, false);
        break;
    default:
        RunLineProcess(m_pCurve, "Show line", 0);
        RunLineProcess(m_pCurve, "Hide Average", 0);
        break;
    }
}

bool CButtonCalibrateCurve::GetExtent(int iWidth, int iHeight, Extent_t* pExtent) const
{
    if (!m_pCurve || m_pCurve->GetNumberOfLines() == 0)
        return false;
    Extent_t& e = *pExtent;
    e.iLeft = m_pCurve->GetLeftMargin(iWidth, iHeight);
    e.iTop = m_pCurve->GetTopMargin(iWidth, iHeight);
    e.iPlotWidth = iWidth - e.iLeft - m_pCurve->GetRightMargin(iWidth, iHeight);
    e.iPlotHeight = iHeight - e.iTop - m_pCurve->GetBottomMargin(iWidth, iHeight);
    const double* pX = nullptr;
    int count = 0;
    if (m_iDisplayMode == MODE_AVERAGE)
    {
        if (m_pCurve->IsAverageValid())
        {
            pX = m_pCurve->GetAverageXLine();
            count = m_pCurve->GetNumberOfPoints(-1);
        }
    }
    else
    {
        int line = GetModeLine();
        if (line < 0 || line >= m_pCurve->GetNumberOfLines())
            line = 0;
        pX = m_pCurve->GetXLine(line);
        count = m_pCurve->GetNumberOfPoints(line);
    }
    const double minX = m_pCurve->GetMinX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR);
    const double range = m_pCurve->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR) - minX;
    if (!pX || count < 2 || e.iPlotWidth <= 0 || e.iPlotHeight <= 0 || !(range > 0.0))
        return false;
    const double lo = std::min(pX[0], pX[count - 1]);
    const double hi = std::max(pX[0], pX[count - 1]);
    e.pa = static_cast<int>(std::lround(e.iPlotWidth * (lo - minX) / range));
    e.pb = static_cast<int>(std::lround(e.iPlotWidth * (hi - minX) / range));
    e.n = count - 1;
    // A force-limited run stops short of the range: its steps are those of its own extent.
    if (m_pCurve->HasLimitValue())
        e.n = static_cast<int>(std::lround(e.n * (hi - lo) / range));
    return e.pb != e.pa && e.n >= 1;
}

void CButtonCalibrateCurve::UpdateMarginIndices(const Extent_t& e)
{
    auto indexOf = [&e](double lfFraction)
    {
        const int x = std::clamp(static_cast<int>(std::lround(e.iPlotWidth * lfFraction)),
                                 std::min(e.pa, e.pb), std::max(e.pa, e.pb));
        return static_cast<int>(static_cast<long long>(x - e.pa) * e.n / (e.pb - e.pa));
    };
    if (m_iMarginFlags & MARGIN_LEFT)
    {
        int index = indexOf(m_lfLeftX);
        if ((m_iMarginFlags & MARGIN_RIGHT) && m_iRightIndex >= 0)
        {
            if (index >= m_iRightIndex)
                index = m_iRightIndex - 1;
        }
        else if (index >= e.n)
            index = e.n - 1;
        m_iLeftIndex = std::max(index, 0);
    }
    if (m_iMarginFlags & MARGIN_RIGHT)
    {
        int index = indexOf(m_lfRightX);
        if (m_iMarginFlags & MARGIN_LEFT)
        {
            if (index <= m_iLeftIndex)
                index = m_iLeftIndex + 1;
        }
        else if (index <= 0)
            index = 1;
        m_iRightIndex = std::min(index, e.n);
    }
}

void CButtonCalibrateCurve::DrawMargins(CDC* pDC, const Extent_t& e) const
{
    CPen pen(PS_DOT, 1, RGB(255, 255, 255));
    CPen* pOld = pDC->SelectObject(&pen);
    const int iOldMode = pDC->SetROP2(R2_NOT);
    for (const auto& [iFlag, index] :
         {std::pair{MARGIN_LEFT, m_iLeftIndex}, std::pair{MARGIN_RIGHT, m_iRightIndex}})
    {
        if (!(m_iMarginFlags & iFlag) || index < 0)
            continue;
        const int x = std::clamp(e.pa + static_cast<int>(static_cast<long long>(e.pb - e.pa) * index / e.n),
                                 0, e.iPlotWidth);
        pDC->MoveTo(e.iLeft + x, e.iTop);
        pDC->LineTo(e.iLeft + x, e.iTop + e.iPlotHeight);
    }
    pDC->SetROP2(iOldMode);
    pDC->SelectObject(pOld);
}

void CButtonCalibrateCurve::ShowMarginValues() const
{
    const int line = GetModeLine();
    const bool bAverage = m_iDisplayMode == MODE_AVERAGE;
    const int count =
        bAverage || line < 0 ? m_pCurve->GetNumberOfPoints(-1) : m_pCurve->GetNumberOfPoints(line);
    auto xOf = [&](int index) -> CString
    {
        if (index < 0 || index >= count || (bAverage && !m_pCurve->IsAverageValid()) ||
            (!bAverage && (line < 0 || line >= m_pCurve->GetNumberOfLines())))
            return "-";
        return FormatNumberDecimals(bAverage ? m_pCurve->GetAverageX(index) : m_pCurve->GetX(line, index),
                                    MARGIN_VALUE_DECIMALS);
    };
    CString text;
    // The indices in the line's own order, as the fit takes them: a line whose X falls holds the
    // left margin's point towards its end.
    text.Format("(%s, %s)", xOf(GetLeftIndex()).GetString(), xOf(GetRightIndex()).GetString());
    ShowStatus(text);
}

void CButtonCalibrateCurve::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC || !m_pCurve)
        return;
    ShowModeLines();
    const RECT rc = lpDrawItemStruct->rcItem;
    const POINT origin = {rc.left, rc.top};
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    SIZE drawn = size;
    m_pCurve->Draw(pDC, drawn, origin, true);
    AlignSizeToFour(&size);
    if (m_pCurve->m_bShowSignificantPoints)
        m_pCurve->DrawSignificantPoints(pDC, size, origin, m_iDisplayMode, m_iBackwardLine);
    if (m_iMarginFlags == 0)
        return;
    Extent_t extent;
    if (!GetExtent(static_cast<int>(size.cx), static_cast<int>(size.cy), &extent))
        return;
    UpdateMarginIndices(extent);
    DrawMargins(pDC, extent);
    ShowMarginValues();
}

void CButtonCalibrateCurve::SetMargin(int iFlag, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    int width = client.Width();
    int height = client.Height();
    AlignSizeToFour(&width, &height);
    if (!m_pCurve)
        return;
    const int left = m_pCurve->GetLeftMargin(width, height);
    const int top = m_pCurve->GetTopMargin(width, height);
    const int plotWidth = width - left - m_pCurve->GetRightMargin(width, height);
    const int plotHeight = height - top - m_pCurve->GetBottomMargin(width, height);
    if (plotWidth <= 0 || plotHeight <= 0)
        return;
    const double x = static_cast<double>(point.x - left) / plotWidth;
    const double y = static_cast<double>(point.y - top) / plotHeight;
    if (iFlag == MARGIN_LEFT)
    {
        m_lfLeftX = x;
        m_lfLeftY = y;
    }
    else
    {
        m_lfRightX = x;
        m_lfRightY = y;
    }
    m_iMarginFlags |= iFlag;
}

void CButtonCalibrateCurve::AfterClick()
{
    // The indices follow the margins now, so that the dialog's fit reads them whether or not the
    // redraw has come.
    CRect client;
    GetClientRect(&client);
    int width = client.Width();
    int height = client.Height();
    AlignSizeToFour(&width, &height);
    Extent_t extent;
    if (m_iMarginFlags != 0 && GetExtent(width, height, &extent))
        UpdateMarginIndices(extent);
    Invalidate(TRUE);
    UpdateWindow();
    if (m_pDialog)
        m_pDialog->Recalibrate();
}

int* CButtonCalibrateCurve::MovedPoint() const
{
    if (!m_pCurve)
        return nullptr;
    const bool bForward = m_iDisplayMode == MODE_FORWARD || m_iDisplayMode == MODE_ONE_LINE_FORWARD;
    switch (m_iPointType)
    {
    case CCurveFZ::MARKER_JUMP_OR_STABILITY:
        return bForward ? &m_pCurve->m_iJumpToContactPoint : &m_pCurve->m_iStabilityPoint;
    case CCurveFZ::MARKER_CONTACT_OR_ADHESION:
        return bForward ? &m_pCurve->m_iContactPoint : &m_pCurve->m_iAdhesionRupturePoint;
    case CCurveFZ::MARKER_ZERO_FORCE:
        return bForward ? &m_pCurve->m_iForwardZeroForcePoint : &m_pCurve->m_iBackwardZeroForcePoint;
    default:
        return nullptr;
    }
}

void CButtonCalibrateCurve::PlaceMovedPoint(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // The one line of a one-line curve moves its points too.
    m_pCurve->PlaceSignificantPoint(point.x, client.Width(), client.Height(), m_iPointType, GetModeLine(),
                                    m_iDisplayMode);
}

void CButtonCalibrateCurve::EndMove()
{
    ClipCursor(nullptr);
    m_crosshair = CPoint(-1, -1);
    m_bMoving = false;
    if (CWnd* pParent = GetParent())
        for (const UINT nID : MOVE_POINT_BUTTONS)
            pParent->CheckDlgButton(static_cast<int>(nID), BST_UNCHECKED);
}

void CButtonCalibrateCurve::OnButtonDown(bool bLeft, CPoint point)
{
    if (m_bMoving)
    {
        // The left button drops the point where it is, the right one takes it back.
        if (bLeft)
            PlaceMovedPoint(point);
        else if (int* pPoint = MovedPoint())
            *pPoint = m_iSavedIndex;
        if (m_pDialog)
            m_pDialog->RefreshPointValues();
        EndMove();
    }
    else
        SetMargin(bLeft ? MARGIN_LEFT : MARGIN_RIGHT, point);
    AfterClick();
}

void CButtonCalibrateCurve::OnLButtonDown(UINT nFlags, CPoint point)
{
    OnButtonDown(true, point);
    CButton::OnLButtonDown(nFlags, point);
}

void CButtonCalibrateCurve::OnRButtonDown(UINT nFlags, CPoint point)
{
    OnButtonDown(false, point);
    CButton::OnRButtonDown(nFlags, point);
}

void CButtonCalibrateCurve::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bMoving && m_pCurve && point != m_crosshair)
    {
        if (m_crosshair.x >= 0)
            DrawCrosshair(m_crosshair);
        DrawCrosshair(point);
        PlaceMovedPoint(point);
        if (m_pDialog)
            m_pDialog->RefreshPointValues();
        m_crosshair = point;
    }
    CButton::OnMouseMove(nFlags, point);
}

CRect CButtonCalibrateCurve::PlotRect() const
{
    CRect client;
    GetClientRect(&client);
    int width = client.Width();
    int height = client.Height();
    AlignSizeToFour(&width, &height);
    if (!m_pCurve)
        return client;
    return CRect(client.left + m_pCurve->GetLeftMargin(width, height),
                 client.top + m_pCurve->GetTopMargin(width, height),
                 client.right - (m_pCurve->GetRightMargin(width, height) - 1),
                 client.bottom - (m_pCurve->GetBottomMargin(width, height) + 1));
}

void CButtonCalibrateCurve::DrawCrosshair(CPoint point)
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    const int iOldMode = dc.SetROP2(R2_NOT);
    const CRect plot = PlotRect();
    DrawCrossLines(&dc, point.x, point.y, plot);
    dc.SetROP2(iOldMode);
}

void CButtonCalibrateCurve::StartMovePoint(int iType)
{
    m_iPointType = iType;
    const int* pPoint = MovedPoint();
    m_iSavedIndex = pPoint ? *pPoint : -1;
    CRect plot = PlotRect();
    CPoint centre((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
    DrawCrosshair(centre);
    m_crosshair = centre;
    if (GetSafeHwnd())
    {
        CPoint screen = centre;
        ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        ClientToScreen(&plot);
        ClipCursor(&plot);
    }
    m_bMoving = true;
}

void CButtonCalibrateCurve::OnDestroy()
{
    CButton::OnDestroy();
    ShowStatus("");
    const CCommonApp* pApp = GetCommonApp();
    if (pApp && !pApp->IsAcquisitionMode())
        if (CZoltMainFrame* pFrame = pApp->GetRepresentationFrame())
            pFrame->SetStatusText("Ready", 0, FALSE);
}
