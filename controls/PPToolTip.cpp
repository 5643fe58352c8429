#include "controls/PPToolTip.h"

#include <algorithm>

#include "platform/ui/ControlBar.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/ToolBar.h"
#include "platform/win/Time.h"
#include "shell/StateInterface.h"
#include "shell/ToolTipInterface.h"

namespace
{
// The messages that end a tip at once, besides a click outside its links.
constexpr UINT HIDING_MESSAGES[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK,
                                    WM_MBUTTONDOWN,   WM_MOUSEWHEEL,  WM_KEYDOWN};
// Each fade step moves the transparency by this many percent.
constexpr int FADE_STEP = 20;
// Said after the name of a toolbar command that no window handles.
constexpr char NOT_AVAILABLE_SUFFIX[] = " (not available yet)";
// The grain's colouring passed with every fill of the background.
constexpr BYTE BACKGROUND_COLORING = 5;

// The twelve directions: four sides, three places along each.
bool IsValidDirection(UINT nDirection)
{
    return nDirection <= TIP_RIGHTEDGE_VCENTER && (nDirection & 0x0F) <= 2;
}

bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void MoveRect(RECT& rect, LONG dx, LONG dy)
{
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time && SamePoint(a.pt, b.pt);
}

// The anchor's place along one side of the window, kept on the cursor and the window on the
// screen: n the window's length along the side, p the cursor, lo and hi the screen's ends.
LONG AnchorAlong(UINT nAlong, LONG n, LONG m, LONG p, LONG lo, LONG hi)
{
    LONG a = nAlong == 0 ? m : nAlong == 1 ? n - m : n / 2;
    if (nAlong == 2)
    {
        if (p + n / 2 > hi && p - n / 2 >= lo)
            a += p + n / 2 - hi;
        if (p + n / 2 <= hi && p - n / 2 < lo)
            a += p - n / 2 - lo;
    }
    if (nAlong == 1)
    {
        if (p - a + n > hi)
            a = p - hi + n;
    }
    else if (p - a < lo)
        a = p - lo;
    return a;
}
} // namespace

CPPToolTip* CPPToolTip::s_pActiveTooltip = nullptr;

BEGIN_MESSAGE_MAP(CPPToolTip, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_SETCURSOR()
ON_WM_ACTIVATEAPP()
ON_MESSAGE(WM_TIP_REPAINT_REQUEST, &CPPToolTip::OnRepaintRequest)
END_MESSAGE_MAP()

ToolTipRecord InitToolRecord()
{
    return ToolTipRecord();
}

CPPToolTip::CPPToolTip() : m_sizes(BALLOON_SIZES)
{
    m_brushBorder.CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
}

CPPToolTip::~CPPToolTip()
{
    if (s_pActiveTooltip == this)
        s_pActiveTooltip = nullptr;
    FreeDrawingResources();
    RemoveAllTools();
}

BOOL CPPToolTip::Create(CWnd* pParentWnd, BOOL bBalloon)
{
    // Layered, so that the shadow and the fading are the window's alpha over what lies beneath.
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED, "CPPToolTip", "", WS_POPUP,
                  CRect(0, 0, 0, 0), pParentWnd, 0))
        return FALSE;
    m_pParentWnd = pParentWnd;
    m_sizes = bBalloon ? BALLOON_SIZES : PLAIN_SIZES;
    m_drawer.SetCallbackRepaint(m_hWnd, WM_TIP_REPAINT_REQUEST, 0);
    return TRUE;
}

void CPPToolTip::SetHyperlinkCallback(HWND hWnd, UINT nMessage, LPARAM lParam)
{
    m_drawer.SetCallbackHyperlink(hWnd, nMessage, lParam);
}

void CPPToolTip::SetDelayTime(DWORD dwType, DWORD dwTime)
{
    switch (dwType)
    {
    case TIP_TIME_SHOW_DELAY:
        m_dwShowDelay = dwTime;
        break;
    case TIP_TIME_FADE_IN:
        m_dwFadeInTime = dwTime;
        break;
    case TIP_TIME_FADE_OUT:
        m_dwFadeOutTime = dwTime;
        break;
    default:
        break;
    }
}

void CPPToolTip::RelayEvent(const MSG* pMsg)
{
    if (!m_hWnd || !pMsg)
        return;
    if (pMsg->message == WM_MOUSEMOVE)
    {
        OnRelayedMouseMove(pMsg->pt);
        return;
    }
    if (pMsg->message == WM_LBUTTONDOWN)
    {
        if (SameMessage(*pMsg, m_msgLastClick))
            return;
        m_msgLastClick = *pMsg;
        POINT point = pMsg->pt;
        ScreenToClient(&point);
        if (IsCursorOverTip(pMsg->pt) && m_drawer.OnLButtonDown(point))
            return;
        HideNow();
        return;
    }
    if (std::find(std::begin(HIDING_MESSAGES), std::end(HIDING_MESSAGES), pMsg->message) !=
        std::end(HIDING_MESSAGES))
        HideNow();
}

void CPPToolTip::OnRelayedMouseMove(POINT point)
{
    if (m_toolDisplayed.nShowKind == 1 || m_toolNext.nShowKind == 1 || SamePoint(point, m_ptLastCursor))
        return;
    m_ptLastCursor = point;
    const UINT nDisplayedBehaviour = m_toolDisplayed.record.nBehaviour;
    if (IsCursorOverTip(point) && !(nDisplayedBehaviour & TIP_BEHAVIOUR_FOLLOW_MOUSE))
    {
        if (nDisplayedBehaviour & TIP_BEHAVIOUR_STAY_OVER_TIP)
            RestartDisplayTimer();
        else
            Hide();
        return;
    }
    ToolTipRecord record;
    CWnd* pTool = FindTool(point, record);
    if (!pTool)
    {
        ForgetDisplayedTool();
        StopTimer(TIP_TIMER_SHOW);
        Hide();
        return;
    }
    if (pTool->m_hWnd == m_toolDisplayed.hWnd &&
        SameRect(record.rectBounds, m_toolDisplayed.record.rectBounds))
    {
        if (nDisplayedBehaviour & TIP_BEHAVIOUR_FOLLOW_MOUSE)
        {
            RestartDisplayTimer();
            SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        else if (nDisplayedBehaviour & TIP_BEHAVIOUR_RESTART_ON_MOVE)
            RestartDisplayTimer();
        else if (!(nDisplayedBehaviour & TIP_BEHAVIOUR_FORGET_TOOL))
            Hide();
        else
            SetNextTool(pTool->m_hWnd, record, true, 0);
        return;
    }
    if (pTool->IsWindowVisible())
        SetNextTool(pTool->m_hWnd, record, true, 0);
}

void CPPToolTip::AddTool(CWnd* pWnd, const CString& strText, UINT nIDTool, DWORD nDisplayTime,
                         DWORD nMaxWidth, const RECT* pRectBounds, UINT nDirection)
{
    ToolTipRecord record = InitToolRecord();
    record.strText = strText;
    record.nIDTool = nIDTool;
    record.nDisplayTime = nDisplayTime;
    record.nMaxWidth = nMaxWidth;
    if (pRectBounds)
        record.rectBounds = *pRectBounds;
    record.nDirection = nDirection;
    AddToolRecord(pWnd, record);
}

void CPPToolTip::AddToolRecord(CWnd* pWnd, const ToolTipRecord& record)
{
    if (!pWnd || !pWnd->m_hWnd)
        return;
    std::vector<ToolTipRecord>& arrRecords = m_mapTools[pWnd->m_hWnd];
    const auto it = std::find_if(arrRecords.begin(), arrRecords.end(),
                                 [&](const ToolTipRecord& other)
                                 { return SameRect(other.rectBounds, record.rectBounds); });
    if (it != arrRecords.end())
        *it = record;
    else
        arrRecords.push_back(record);
}

BOOL CPPToolTip::GetTool(ToolTipRecord& record, CWnd* pWnd, UINT nIDTool) const
{
    const auto itWindow = pWnd ? m_mapTools.find(pWnd->m_hWnd) : m_mapTools.end();
    if (itWindow == m_mapTools.end())
        return FALSE;
    for (const ToolTipRecord& candidate : itWindow->second)
        if (candidate.nIDTool == nIDTool)
        {
            record = candidate;
            return TRUE;
        }
    return FALSE;
}

BOOL CPPToolTip::HasTool(CWnd* pWnd, UINT nIDTool) const
{
    ToolTipRecord record;
    return GetTool(record, pWnd, nIDTool);
}

int CPPToolTip::GetToolCount() const
{
    std::size_t nCount = 0;
    for (const auto& [hWnd, arrRecords] : m_mapTools)
        nCount += arrRecords.size();
    return static_cast<int>(nCount);
}

void CPPToolTip::UpdateTipText(const CString& strText, CWnd* pWnd, UINT nIDTool)
{
    ToolTipRecord record;
    if (!GetTool(record, pWnd, nIDTool))
        return;
    record.strText = strText;
    AddToolRecord(pWnd, record);
}

void CPPToolTip::RemoveTool(CWnd* pWnd, const RECT* pRectBounds)
{
    const auto itWindow = pWnd ? m_mapTools.find(pWnd->m_hWnd) : m_mapTools.end();
    if (itWindow == m_mapTools.end())
        return;
    if (!pRectBounds)
    {
        m_mapTools.erase(itWindow);
        return;
    }
    std::vector<ToolTipRecord>& arrRecords = itWindow->second;
    const auto it =
        std::find_if(arrRecords.begin(), arrRecords.end(),
                     [&](const ToolTipRecord& record) { return SameRect(record.rectBounds, *pRectBounds); });
    if (it == arrRecords.end())
        return;
    if (arrRecords.size() == 1)
        m_mapTools.erase(itWindow);
    else
        arrRecords.erase(it);
}

void CPPToolTip::RemoveAllTools()
{
    m_mapTools.clear();
    m_arrToolBars.clear();
}

void CPPToolTip::AddToolBar(CToolBar* pBar)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    if (std::find(m_arrToolBars.begin(), m_arrToolBars.end(), pBar->m_hWnd) == m_arrToolBars.end())
        m_arrToolBars.push_back(pBar->m_hWnd);
    pBar->SetBarStyle(pBar->GetBarStyle() & ~CBRS_TOOLTIPS);
}

void CPPToolTip::RemoveAllToolBars()
{
    m_arrToolBars.clear();
}

void CPPToolTip::ShowHelpTooltip(POINT point, UINT nIDTool, const CString& strText, UINT nDirection)
{
    ToolTipRecord record = InitToolRecord();
    record.strText = strText;
    record.nIDTool = nIDTool;
    record.nDirection = nDirection;
    ShowAtPoint(point, record);
}

void CPPToolTip::ShowAtPoint(POINT point, ToolTipRecord record)
{
    m_ptLastCursor = point;
    record.nBehaviour = m_nDefaultBehaviour | TIP_BEHAVIOUR_NO_HIDE;
    record.nMask = TIP_MASK_BEHAVIOUR;
    SetNextTool(nullptr, record, false, 1);
}

BOOL CPPToolTip::DestroyWindow()
{
    if (m_hWnd)
        HideNow();
    return CWnd::DestroyWindow();
}

BOOL CPPToolTip::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CPPToolTip::DrawBorder(CDC* pDC, const CRgn* pRgn)
{
    if (pDC && pRgn && pRgn->GetSafeHandle())
        pDC->FrameRgn(pRgn, &m_brushBorder, m_nBorderWidth, m_nBorderHeight);
}

CPPToolTip* CPPToolTip::GetActiveTooltip()
{
    return s_pActiveTooltip;
}

void CPPToolTip::SetActiveTooltip(CPPToolTip* pTip)
{
    if (s_pActiveTooltip && pTip && s_pActiveTooltip != pTip)
        s_pActiveTooltip->Hide();
    s_pActiveTooltip = pTip;
}

void CPPToolTip::LeaveActive()
{
    // Another tip may have taken over meanwhile; it stays the active one.
    if (s_pActiveTooltip == this)
        s_pActiveTooltip = nullptr;
}

UINT CPPToolTip::CalcTipPosition(UINT nDirection, POINT ptCursor, const RECT& rectScreen,
                                 const TipSizes_t& sizes, TipLayout_t& layout)
{
    layout.rectWindow = layout.rectBody;
    layout.ptAnchor = {0, 0};
    if (!IsValidDirection(nDirection))
        return nDirection;
    const LONG P_x = ptCursor.x;
    const LONG P_y = ptCursor.y;
    const LONG L = rectScreen.left;
    const LONG T = rectScreen.top;
    const LONG R = rectScreen.right;
    const LONG B = rectScreen.bottom;
    const LONG m = sizes.nAnchorMargin;
    const LONG aH = sizes.nAnchorHeight;
    UINT d = nDirection;
    if ((d & 0xF0) <= 0x10)
        layout.rectWindow.bottom += aH;
    else
        layout.rectWindow.right += aH;
    const LONG w = layout.rectWindow.right - layout.rectWindow.left;
    const LONG h = layout.rectWindow.bottom - layout.rectWindow.top;
    // Across: flipped along the top or bottom side, or to the other side of the cursor.
    switch (d)
    {
    case TIP_TOPEDGE_LEFT:
    case TIP_BOTTOMEDGE_LEFT:
        if (P_x + w - m > R)
            d = P_x - w + m < L ? (d | 2) : (d ^ 1);
        break;
    case TIP_TOPEDGE_RIGHT:
    case TIP_BOTTOMEDGE_RIGHT:
        if (P_x - w + m < L)
            d = P_x + w - m <= R ? (d ^ 1) : (d ^ 3);
        break;
    case TIP_TOPEDGE_CENTER:
    case TIP_BOTTOMEDGE_CENTER:
        if (P_x - L <= m)
            d ^= 2;
        else if (R - P_x <= m)
            d ^= 3;
        break;
    case TIP_LEFTEDGE_TOP:
    case TIP_LEFTEDGE_BOTTOM:
    case TIP_LEFTEDGE_VCENTER:
        if (P_x + w > R)
            d ^= 0x10;
        break;
    default:
        if (P_x - w < L)
            d ^= 0x10;
        break;
    }
    // Down: the same against the top and bottom of the screen.
    switch (d)
    {
    case TIP_TOPEDGE_LEFT:
    case TIP_TOPEDGE_RIGHT:
    case TIP_TOPEDGE_CENTER:
        if (P_y + h > B)
            d ^= 0x10;
        break;
    case TIP_BOTTOMEDGE_LEFT:
    case TIP_BOTTOMEDGE_RIGHT:
    case TIP_BOTTOMEDGE_CENTER:
        if (P_y - h < T)
            d ^= 0x10;
        break;
    case TIP_LEFTEDGE_TOP:
    case TIP_RIGHTEDGE_TOP:
        if (P_y + h - m > B)
            d = P_y - h + m < T ? (d | 2) : (d ^ 1);
        break;
    case TIP_LEFTEDGE_BOTTOM:
    case TIP_RIGHTEDGE_BOTTOM:
        if (P_y - h + m < T)
            d = P_y + h - m <= B ? (d ^ 1) : (d ^ 3);
        break;
    default:
        if (P_y - T <= m)
            d ^= 2;
        else if (B - P_y <= m)
            d ^= 3;
        break;
    }
    const UINT nSide = d & 0xF0;
    const UINT nAlong = d & 0x0F;
    POINT& A = layout.ptAnchor;
    if (nSide <= 0x10)
    {
        A.y = nSide == 0x00 ? 0 : h;
        A.x = AnchorAlong(nAlong, w, m, P_x, L, R);
    }
    else
    {
        A.x = nSide == 0x20 ? 0 : w;
        A.y = AnchorAlong(nAlong, h, m, P_y, T, B);
    }
    if (nSide == 0x00)
    {
        MoveRect(layout.rectText, 0, aH);
        MoveRect(layout.rectBody, 0, aH);
    }
    else if (nSide == 0x20)
    {
        MoveRect(layout.rectText, aH, 0);
        MoveRect(layout.rectBody, aH, 0);
    }
    return d;
}

BOOL CPPToolTip::CreateTipRegion(CRgn& rgn, UINT nDirection, POINT ptAnchor, int nWidth, int nHeight,
                                 const TipSizes_t& sizes)
{
    const int aH = sizes.nAnchorHeight;
    const int aW = sizes.nAnchorWidth;
    const int m = sizes.nAnchorMargin;
    const bool bValid = IsValidDirection(nDirection);
    const UINT nSide = nDirection & 0xF0;
    const UINT nAlong = nDirection & 0x0F;
    CRect rectBody(0, 0, nWidth, nHeight);
    if (bValid && nSide == 0x00)
        rectBody.top = aH;
    else if (bValid && nSide == 0x10)
        rectBody.bottom = nHeight - aH;
    else if (bValid && nSide == 0x20)
        rectBody.left = aH;
    else if (bValid)
        rectBody.right = nWidth - aH;
    rgn.DeleteObject();
    if (!rgn.CreateRoundRectRgn(rectBody.left, rectBody.top, rectBody.right + 1, rectBody.bottom + 1,
                                sizes.sizeRounding.cx, sizes.sizeRounding.cy))
        return FALSE;
    if (!bValid || aH == 0 || aW == 0)
        return TRUE;
    // The base of the anchor on the body's edge, from b0 to b1 along it.
    const bool bAcross = nSide <= 0x10;
    const LONG n = bAcross ? nWidth : nHeight;
    const LONG a = bAcross ? ptAnchor.x : ptAnchor.y;
    const LONG b0 = nAlong == 0 ? m : nAlong == 1 ? n - m : a - aW / 2;
    const LONG b1 = nAlong == 0 ? m + aW : nAlong == 1 ? n - m - aW : a - aW / 2 + aW;
    const LONG edge = nSide == 0x00   ? rectBody.top
                      : nSide == 0x10 ? rectBody.bottom
                      : nSide == 0x20 ? rectBody.left
                                      : rectBody.right;
    POINT arrTriangle[3] = {ptAnchor, {b0, edge}, {b1, edge}};
    if (!bAcross)
    {
        arrTriangle[1] = {edge, b0};
        arrTriangle[2] = {edge, b1};
    }
    CRgn rgnAnchor;
    if (!rgnAnchor.CreatePolygonRgn(arrTriangle, 3, ALTERNATE))
        return FALSE;
    return rgn.CombineRgn(&rgn, &rgnAnchor, RGN_OR) != RGN_ERROR;
}

void CPPToolTip::SetNextTool(HWND hWnd, const ToolTipRecord& record, bool bDelayed, int nShowKind)
{
    m_bPending = false;
    if (m_nState == 1 || m_nState == 2)
        Hide();
    m_toolNext = {hWnd, nShowKind, record};
    if (m_nState != 0)
    {
        m_bPending = true;
        m_bPendingDelayed = bDelayed && m_dwShowDelay != 0;
        return;
    }
    if (bDelayed && m_dwShowDelay != 0)
        StartTimer(TIP_TIMER_SHOW, m_dwShowDelay);
    else
        ShowStep();
}

void CPPToolTip::OnTimer(UINT_PTR nIDEvent)
{
    if (!IsTimerDue(nIDEvent))
        return;
    switch (nIDEvent)
    {
    case TIP_TIMER_SHOW:
        ShowStep();
        break;
    case TIP_TIMER_HIDE:
        HideStep();
        break;
    case TIP_TIMER_FADE_IN:
        FadeInStep();
        break;
    case TIP_TIMER_FADE_OUT:
        FadeOutStep();
        break;
    default:
        break;
    }
}

void CPPToolTip::ShowStep()
{
    StopTimer(TIP_TIMER_SHOW);
    POINT point = m_ptLastCursor;
    if (m_toolNext.nShowKind != 1)
        GetCursorPos(&point);
    if (!SamePoint(point, m_ptLastCursor))
    {
        Hide();
        return;
    }
    if (m_nState != 0)
        return;
    m_nState = 1;
    DisplayToolTip(m_ptLastCursor);
    if (m_toolNext.hWnd)
    {
        // The mouse has gone on to a window inside the tool, or the tool is gone.
        CWnd* pTool = CWnd::FromHandle(m_toolNext.hWnd);
        POINT ptTool = point;
        if (pTool)
            pTool->ScreenToClient(&ptTool);
        if (!pTool || RealChildWindowFromPoint(pTool->m_hWnd, ptTool) != pTool->m_hWnd)
        {
            Hide();
            return;
        }
    }
    ToolTipRecord found;
    if (!m_arrToolBars.empty() && FindTool(point, found) && found.nIDTool != m_toolNext.record.nIDTool)
    {
        Hide();
        return;
    }
    if (m_dwFadeInTime != 0)
    {
        StartTimer(TIP_TIMER_FADE_IN, m_dwFadeInTime);
        return;
    }
    SetActiveTooltip(this);
    m_nState = 2;
    if (m_toolNext.record.nDisplayTime != 0 && !(m_toolNext.record.nBehaviour & TIP_BEHAVIOUR_NO_HIDE))
        StartTimer(TIP_TIMER_HIDE, m_toolNext.record.nDisplayTime);
}

void CPPToolTip::FadeInStep()
{
    m_nTransparency = std::max(0, m_nTransparency - FADE_STEP);
    if (m_nTransparency <= m_toolDisplayed.record.nTransparency)
    {
        SetActiveTooltip(this);
        m_nTransparency = m_toolDisplayed.record.nTransparency;
        StopTimer(TIP_TIMER_FADE_IN);
        m_nState = 2;
        RestartDisplayTimer();
    }
    DrawToolTip(nullptr, m_nTransparency);
}

void CPPToolTip::HideStep()
{
    StopTimer(TIP_TIMER_SHOW);
    StopTimer(TIP_TIMER_FADE_IN);
    StopTimer(TIP_TIMER_HIDE);
    if (m_nState == 3)
        return;
    m_nState = 3;
    if (m_dwFadeOutTime != 0)
        StartTimer(TIP_TIMER_FADE_OUT, m_dwFadeOutTime);
    else
    {
        m_nTransparency = 100;
        FadeOutStep();
    }
}

void CPPToolTip::FadeOutStep()
{
    m_nTransparency = m_nTransparency >= 100 - FADE_STEP ? 100 : m_nTransparency + FADE_STEP;
    if (m_nTransparency < 100)
    {
        DrawToolTip(nullptr, m_nTransparency);
        return;
    }
    StopTimer(TIP_TIMER_FADE_OUT);
    if (m_toolDisplayed.record.nBehaviour & TIP_BEHAVIOUR_FORGET_TOOL)
        ForgetDisplayedTool();
    ShowWindow(SW_HIDE);
    LeaveActive();
    m_nState = 0;
    if (m_bPending)
    {
        m_bPending = false;
        if (m_bPendingDelayed)
            StartTimer(TIP_TIMER_SHOW, m_dwShowDelay);
        else
            ShowStep();
        return;
    }
    m_toolDisplayed.nShowKind = 0;
    m_toolNext.nShowKind = 0;
}

void CPPToolTip::Hide()
{
    if (m_nState == 1)
        StopTimer(TIP_TIMER_FADE_IN);
    if (m_nState == 1 || m_nState == 2)
        HideStep();
}

void CPPToolTip::HideNow()
{
    LeaveActive();
    m_nState = 0;
    m_toolDisplayed.nShowKind = 0;
    m_toolNext.nShowKind = 0;
    for (const UINT_PTR nIDEvent : {TIP_TIMER_SHOW, TIP_TIMER_HIDE, TIP_TIMER_FADE_IN, TIP_TIMER_FADE_OUT})
        StopTimer(nIDEvent);
    if (!IsWindowVisible())
        return;
    if (m_toolDisplayed.record.nBehaviour & TIP_BEHAVIOUR_FORGET_TOOL)
        ForgetDisplayedTool();
    ShowWindow(SW_HIDE);
}

void CPPToolTip::RestartDisplayTimer()
{
    const ToolTipRecord& record = m_toolDisplayed.record;
    if (record.nDisplayTime != 0 && !(record.nBehaviour & TIP_BEHAVIOUR_NO_HIDE))
        StartTimer(TIP_TIMER_HIDE, record.nDisplayTime);
}

void CPPToolTip::ForgetDisplayedTool()
{
    m_toolDisplayed.hWnd = nullptr;
    m_toolDisplayed.record.rectBounds = {0, 0, 0, 0};
}

void CPPToolTip::DisplayToolTip(POINT ptCursor)
{
    ToolTipRecord& record = m_toolNext.record;
    if (!(record.nMask & TIP_MASK_EFFECT))
    {
        record.nEffect = m_nDefaultEffect;
        record.nGranularity = m_nDefaultGranularity;
    }
    if (!(record.nMask & TIP_MASK_COLORS))
    {
        record.crBegin = m_arrColors[0];
        record.crMid = m_arrColors[1];
        record.crEnd = m_arrColors[2];
    }
    auto* pToolTip = dynamic_cast<CToolTipInterface*>(m_pParentWnd);
    auto* pState = dynamic_cast<CStateInterface*>(m_pParentWnd);
    if (!pToolTip || !pToolTip->IsItemEnabled(m_pParentWnd->m_hWnd, 0, record.nIDTool))
    {
        record.crBegin = m_arrDisabledColors[0];
        record.crMid = m_arrDisabledColors[1];
        record.crEnd = m_arrDisabledColors[2];
    }
    if (!(record.nMask & TIP_MASK_BEHAVIOUR))
        record.nBehaviour = m_nDefaultBehaviour;
    if (!(record.nMask & TIP_MASK_TRANSPARENCY))
        record.nTransparency = m_nDefaultTransparency;
    if (record.strText.IsEmpty() && pToolTip)
        record.strText = pToolTip->GetToolTipHeader(record.nIDTool);
    if (record.strText.IsEmpty())
        return;
    if (pState && pToolTip && pState->HasConditions(record.nIDTool) &&
        pToolTip->CanShowToolTip(record.nIDTool))
        record.strText += pState->GetConditionsText(pToolTip, record.nIDTool);

    CDC* pDC = GetDC();
    if (!pDC)
        return;
    pDC->SelectStockObject(DEFAULT_GUI_FONT);
    pDC->SetTextColor(GetSysColor(COLOR_INFOTEXT));
    const CSize sizeText = m_drawer.PrepareOutput(pDC, record.strText, static_cast<int>(record.nMaxWidth));
    m_layout.rectText = {m_sizes.nMarginX, m_sizes.nMarginY, m_sizes.nMarginX + sizeText.cx,
                         m_sizes.nMarginY + sizeText.cy};
    m_layout.rectBody = {0, 0, sizeText.cx + 2 * m_sizes.nMarginX, sizeText.cy + 2 * m_sizes.nMarginY};
    const int xScreen = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int yScreen = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT rectScreen = {xScreen, yScreen, xScreen + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             yScreen + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    m_nDirection = CalcTipPosition(record.nDirection, ptCursor, rectScreen, m_sizes, m_layout);
    m_sizeTip = CSize(m_layout.rectWindow.right - m_layout.rectWindow.left,
                      m_layout.rectWindow.bottom - m_layout.rectWindow.top);

    FreeDrawingResources();
    CreateTipRegion(m_rgnTip, m_nDirection, m_layout.ptAnchor, m_sizeTip.cx, m_sizeTip.cy, m_sizes);
    // The background once per display: the effect over the body, and the body's outermost line
    // repeated over the strip on the anchor's side.
    if (m_bmpBack.CreateCompatibleBitmap(pDC, m_sizeTip.cx, m_sizeTip.cy))
    {
        CDC dcBack;
        dcBack.CreateCompatibleDC(pDC);
        CBitmap* pOld = dcBack.SelectObject(&m_bmpBack);
        const RECT& body = m_layout.rectBody;
        m_drawManager.FillEffect(&dcBack, record.nEffect, &body, record.crBegin, record.crMid, record.crEnd,
                                 record.nGranularity, BACKGROUND_COLORING);
        const int cx = m_sizeTip.cx;
        const int cy = m_sizeTip.cy;
        switch (IsValidDirection(m_nDirection) ? m_nDirection & 0xF0 : 0xFF)
        {
        case 0x00:
            dcBack.StretchBlt(0, 0, cx, body.top, &dcBack, 0, body.top + 1, cx, 1, SRCCOPY);
            break;
        case 0x10:
            dcBack.StretchBlt(0, body.bottom, cx, cy - body.bottom, &dcBack, 0, body.bottom - 1, cx, 1,
                              SRCCOPY);
            break;
        case 0x20:
            dcBack.StretchBlt(0, 0, body.left, cy, &dcBack, body.left + 1, 0, 1, cy, SRCCOPY);
            break;
        case 0x30:
            dcBack.StretchBlt(body.right, 0, cx - body.right, cy, &dcBack, body.right - 1, 0, 1, cy, SRCCOPY);
            break;
        default:
            break;
        }
        dcBack.SelectObject(pOld);
    }
    ReleaseDC(pDC);

    m_nTransparency = m_dwFadeInTime != 0 ? 100 : record.nTransparency;
    CRgn rgnWindow;
    rgnWindow.CreateRectRgn(0, 0, 0, 0);
    rgnWindow.CopyRgn(&m_rgnTip);
    if (m_sizeShadow.cx != 0 || m_sizeShadow.cy != 0)
    {
        CRgn rgnShadow;
        rgnShadow.CreateRectRgn(0, 0, 0, 0);
        rgnShadow.CopyRgn(&m_rgnTip);
        rgnShadow.OffsetRgn(m_sizeShadow.cx, m_sizeShadow.cy);
        rgnWindow.CombineRgn(&rgnWindow, &rgnShadow, RGN_OR);
        m_layout.rectWindow.right += m_sizeShadow.cx;
        m_layout.rectWindow.bottom += m_sizeShadow.cy;
    }
    SetWindowRgn(static_cast<HRGN>(rgnWindow.Detach()), FALSE);
    SetWindowPos(nullptr, ptCursor.x - m_layout.ptAnchor.x, ptCursor.y - m_layout.ptAnchor.y,
                 m_layout.rectWindow.right - m_layout.rectWindow.left,
                 m_layout.rectWindow.bottom - m_layout.rectWindow.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate(FALSE);
    UpdateWindow();
}

void CPPToolTip::OnPaint()
{
    CPaintDC dc(this);
    m_toolDisplayed = m_toolNext;
    DrawToolTip(&dc, m_nTransparency);
}

void CPPToolTip::DrawToolTip(CDC* pDC, int nTransparency)
{
    if (!m_bmpBack.GetSafeHandle() || !m_rgnTip.GetSafeHandle())
        return;
    CDC* pTarget = pDC ? pDC : GetDC();
    if (!pTarget)
        return;
    const int t = std::clamp(nTransparency, 0, 100);
    const int cx = m_sizeTip.cx;
    const int cy = m_sizeTip.cy;
    const int cxWindow = m_layout.rectWindow.right - m_layout.rectWindow.left;
    const int cyWindow = m_layout.rectWindow.bottom - m_layout.rectWindow.top;
    // The bitmaps outlive their DCs, which are made after them.
    CBitmap bmpText;
    CBitmap bmpResult;
    CBitmap bmpMask;
    CDC dcBack;
    CDC dcText;
    CDC dcResult;
    CDC dcMask;
    if (bmpText.CreateCompatibleBitmap(pTarget, cx, cy) &&
        bmpResult.CreateCompatibleBitmap(pTarget, cxWindow, cyWindow) && dcBack.CreateCompatibleDC(pTarget) &&
        dcText.CreateCompatibleDC(pTarget) && dcResult.CreateCompatibleDC(pTarget))
    {
        dcBack.SelectObject(&m_bmpBack);
        dcText.SelectObject(&bmpText);
        dcText.BitBlt(0, 0, cx, cy, &dcBack, 0, 0, SRCCOPY);
        m_drawer.DrawPreparedOutput(&dcText, &m_layout.rectText);
        if (m_brushBorder.GetSafeHandle() && m_nBorderWidth != 0 && m_nBorderHeight != 0)
            DrawBorder(&dcText, &m_rgnTip);
        // The layered window shows what lies beneath it, so the result starts transparent where
        // a copy of the screen would have been.
        dcResult.SelectObject(&bmpResult);
        if ((m_sizeShadow.cx != 0 || m_sizeShadow.cy != 0) &&
            bmpMask.CreateCompatibleBitmap(nullptr, cx, cy) && dcMask.CreateCompatibleDC(nullptr))
        {
            dcMask.SelectObject(&bmpMask);
            const int c = MulDiv(255, 100 - std::min(m_nShadowDarkness, 100), 100) & 0xFF;
            const int g = (c + (255 - c) * t / 100) & 0xFF;
            CBrush brushShadow(RGB(g, g, g));
            dcMask.FillRgn(&m_rgnTip, &brushShadow);
            m_drawManager.DrawShadow(&dcResult, m_sizeShadow.cx, m_sizeShadow.cy, cx, cy, &bmpMask,
                                     m_bShadowGradient ? TRUE : FALSE, m_sizeShadowSpread.cx,
                                     m_sizeShadowSpread.cy);
        }
        dcResult.SelectClipRgn(&m_rgnTip);
        dcResult.AlphaBlend(0, 0, cx, cy, &dcText, 0, 0, cx, cy,
                            {AC_SRC_OVER, 0, static_cast<BYTE>((100 - t) * 255 / 100), AC_SRC_ALPHA});
        dcResult.SelectClipRgn(nullptr);
        pTarget->BitBlt(0, 0, cxWindow, cyWindow, &dcResult, 0, 0, SRCCOPY);
    }
    if (!pDC)
        ReleaseDC(pTarget);
}

void CPPToolTip::FreeDrawingResources()
{
    m_rgnTip.DeleteObject();
    m_bmpBack.DeleteObject();
}

CWnd* CPPToolTip::FindTool(POINT ptScreen, ToolTipRecord& record) const
{
    CWnd* pUnder = m_arrToolBars.empty() ? nullptr : CWnd::WindowFromPoint(ptScreen);
    auto* pBar =
        pUnder && std::find(m_arrToolBars.begin(), m_arrToolBars.end(), pUnder->m_hWnd) != m_arrToolBars.end()
            ? dynamic_cast<CToolBar*>(pUnder)
            : nullptr;
    if (!pBar)
        return FindToolAt(ptScreen, record, true);
    POINT ptBar = ptScreen;
    pBar->ScreenToClient(&ptBar);
    for (int i = 0; i < pBar->GetCount(); ++i)
    {
        CRect rectItem;
        pBar->GetItemRect(i, &rectItem);
        if (!rectItem.PtInRect(ptBar))
            continue;
        const UINT nID = pBar->GetItemID(i);
        if (GetTool(record, pBar, nID))
        {
            ToolTipRecord recordAt;
            return FindToolAt(ptScreen, recordAt, false);
        }
        record = InitToolRecord();
        record.rectBounds = rectItem;
        record.nIDTool = nID;
        record.nMask = 0;
        record.strText = GetToolBarButtonTip(pBar, nID);
        return pBar;
    }
    return nullptr;
}

CString CPPToolTip::GetToolBarButtonTip(CToolBar* pBar, UINT nID)
{
    CString strText = CPPHtmlDrawer::GetResourceShortText(nID);
    CCmdTarget* pTarget = nullptr;
    if (pBar)
        pTarget =
            pBar->GetDockingFrame() ? static_cast<CCmdTarget*>(pBar->GetDockingFrame()) : pBar->GetOwner();
    AFX_CMDHANDLERINFO info{};
    if (pTarget && !pTarget->OnCmdMsg(nID, CN_COMMAND, nullptr, &info))
        strText += NOT_AVAILABLE_SUFFIX;
    return strText;
}

CWnd* CPPToolTip::FindToolAt(POINT ptScreen, ToolTipRecord& record, bool bStrict) const
{
    CWnd* pUnder = CWnd::WindowFromPoint(ptScreen);
    if (!pUnder || !pUnder->GetParent())
        return nullptr;
    // A drop-down combo box needs no turn here: its edit field is part of its one window.
    POINT ptClient = ptScreen;
    pUnder->ScreenToClient(&ptClient);
    CWnd* pTool = CWnd::FromHandle(RealChildWindowFromPoint(pUnder->m_hWnd, ptClient));
    if (!pTool)
        return nullptr;
    const BOOL bFound = FindToolInWindow(pTool, ptScreen, record);
    return bFound || !bStrict ? pTool : nullptr;
}

BOOL CPPToolTip::FindToolInWindow(CWnd* pWnd, POINT ptScreen, ToolTipRecord& record) const
{
    const auto itWindow = m_mapTools.find(pWnd->m_hWnd);
    if (itWindow == m_mapTools.end())
        return FALSE;
    const std::vector<ToolTipRecord>& arrRecords = itWindow->second;
    if (arrRecords.size() == 1 && CRect(arrRecords.front().rectBounds).IsRectEmpty())
    {
        record = arrRecords.front();
        return TRUE;
    }
    POINT ptClient = ptScreen;
    pWnd->ScreenToClient(&ptClient);
    for (const ToolTipRecord& candidate : arrRecords)
        if (CRect(candidate.rectBounds).PtInRect(ptClient))
        {
            record = candidate;
            return TRUE;
        }
    return FALSE;
}

BOOL CPPToolTip::IsCursorOverTip(POINT ptScreen) const
{
    return IsWindowVisible() && CWnd::WindowFromPoint(ptScreen) == this ? TRUE : FALSE;
}

BOOL CPPToolTip::OnSetCursor(CWnd*, UINT, UINT)
{
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    if (!m_drawer.OnSetCursor(m_hWnd, point))
        ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CPPToolTip::OnActivateApp(BOOL bActive, DWORD)
{
    Default();
    if (!bActive)
        HideNow();
}

LRESULT CPPToolTip::OnRepaintRequest(WPARAM, LPARAM)
{
    DrawToolTip(nullptr, 0);
    return 1;
}

void CPPToolTip::StartTimer(UINT_PTR nIDEvent, DWORD dwElapse)
{
    m_mapTimers[nIDEvent] = {GetTickCount64() + dwElapse, dwElapse};
    SetTimer(nIDEvent, dwElapse);
}

void CPPToolTip::StopTimer(UINT_PTR nIDEvent)
{
    if (m_mapTimers.erase(nIDEvent) != 0)
        KillTimer(nIDEvent);
}

bool CPPToolTip::IsTimerDue(UINT_PTR nIDEvent)
{
    const auto it = m_mapTimers.find(nIDEvent);
    if (it == m_mapTimers.end())
        return false;
    const ULONGLONG ullNow = GetTickCount64();
    if (ullNow < it->second.ullDue)
    {
        // The window layer's timer came early by the clock: it waits for the rest.
        SetTimer(nIDEvent, static_cast<UINT>(it->second.ullDue - ullNow));
        return false;
    }
    it->second.ullDue = ullNow + it->second.dwPeriod;
    SetTimer(nIDEvent, it->second.dwPeriod);
    return true;
}
