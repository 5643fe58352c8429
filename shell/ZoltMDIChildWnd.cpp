#include "shell/ZoltMDIChildWnd.h"

#include <algorithm>
#include <new>

#include "platform/ui/Document.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/View.h"
#include "platform/win/Rect.h"
#include "shell/DialogMessages.h"

IMPLEMENT_DYNCREATE(CZoltMDIChildWnd)

BEGIN_MESSAGE_MAP(CZoltMDIChildWnd, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &CZoltMDIChildWnd::OnToolTipNotify)
ON_UPDATE_COMMAND_UI_RANGE(0, LAST_CONDITION_UPDATED_ID, &CZoltMDIChildWnd::OnUpdateItemRange)
END_MESSAGE_MAP()

namespace
{
// The place in the cascade the next frame takes; the frames are made on the GUI thread only.
int g_iNextCascadePlace = 0;
// The step of the cascade when a frame has no caption to measure.
constexpr int MINIMUM_CASCADE_STEP = 20;
} // namespace

CZoltMDIChildWnd::CZoltMDIChildWnd() : CToolTipInterface(this) {}

CZoltMDIChildWnd::~CZoltMDIChildWnd() = default;

CView* CZoltMDIChildWnd::GetActiveView() const
{
    return GetFrameView(this);
}

CDocument* CZoltMDIChildWnd::GetActiveDocument() const
{
    const CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

BOOL CZoltMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* pView = GetActiveView(); pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CZoltMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    return CMDIChildWnd::PreTranslateMessage(pMsg);
}

void CZoltMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (m_bCascadeOnFirstShow)
    {
        m_bCascadeOnFirstShow = false;
        PlaceInCascade();
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

void CZoltMDIChildWnd::PlaceInCascade()
{
    const CWnd* pClient = GetParent();
    const CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pClient || !pFrame)
        return;
    CRect rectArea;
    pClient->GetClientRect(&rectArea);
    CRect rect;
    GetWindowRect(&rect);
    if (rectArea.IsRectEmpty() || rect.IsRectEmpty())
        return;
    const CMDIChildWnd* pActive = pFrame->MDIGetActive();
    if (!pActive || pActive == this)
        g_iNextCascadePlace = 0;
    // One caption: the frame's own, its top border with it.
    const CSize insets = GetNonClientSize();
    const int iStep = std::max(static_cast<int>(insets.cy - insets.cx / 2), MINIMUM_CASCADE_STEP);
    const int cx = std::min(rect.Width(), rectArea.Width());
    const int cy = std::min(rect.Height(), rectArea.Height());
    int iOffset = g_iNextCascadePlace * iStep;
    if (iOffset + cx > rectArea.Width() || iOffset + cy > rectArea.Height())
    {
        g_iNextCascadePlace = 0;
        iOffset = 0;
    }
    ++g_iNextCascadePlace;
    SetWindowPos(nullptr, iOffset, iOffset, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

int CZoltMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateToolTip();
    return 0;
}

void CZoltMDIChildWnd::OnClose()
{
    if (CDocument* pDoc = GetActiveDocument(); pDoc && !pDoc->CanCloseFrame(this))
        return;
    CMDIChildWnd::OnClose();
}

LRESULT CZoltMDIChildWnd::OnToolTipNotify(WPARAM, LPARAM)
{
    return 0;
}

void CZoltMDIChildWnd::OnUpdateItemRange(CCmdUI* pCmdUI)
{
    OnUpdateItem(pCmdUI);
}
