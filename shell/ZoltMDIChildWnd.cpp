#include "shell/ZoltMDIChildWnd.h"

#include <new>

#include "platform/ui/Document.h"
#include "platform/ui/View.h"

IMPLEMENT_DYNCREATE(CZoltMDIChildWnd)

BEGIN_MESSAGE_MAP(CZoltMDIChildWnd, CMDIChildWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CZoltMDIChildWnd::CZoltMDIChildWnd() = default;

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

void CZoltMDIChildWnd::OnClose()
{
    if (CDocument* pDoc = GetActiveDocument(); pDoc && !pDoc->CanCloseFrame(this))
        return;
    CMDIChildWnd::OnClose();
}
