#include "shell/ZoltMDIChildWnd.h"

#include <new>

#include "platform/ui/Document.h"
#include "platform/ui/View.h"
#include "shell/DialogMessages.h"

IMPLEMENT_DYNCREATE(CZoltMDIChildWnd)

BEGIN_MESSAGE_MAP(CZoltMDIChildWnd, CMDIChildWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &CZoltMDIChildWnd::OnToolTipNotify)
ON_UPDATE_COMMAND_UI_RANGE(0, LAST_CONDITION_UPDATED_ID, &CZoltMDIChildWnd::OnUpdateItemRange)
END_MESSAGE_MAP()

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
