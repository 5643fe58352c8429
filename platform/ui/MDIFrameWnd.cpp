#include "platform/ui/MDIFrameWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <new>

#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIClientWnd.h"

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    auto* pClient = new (std::nothrow) CMDIClientWnd;
    if (!pClient)
        return FALSE;
    if (!pClient->Create(this))
    {
        delete pClient;
        return FALSE;
    }
    m_hWndMDIClient = pClient->m_hWnd;
    return TRUE;
}

CMDIClientWnd* CMDIFrameWnd::GetClient() const
{
    return CWnd::FromHandleAs<CMDIClientWnd>(m_hWndMDIClient);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (pbMaximized)
        *pbMaximized = FALSE;
    const HWND hWndActive = reinterpret_cast<HWND>(
        ::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(hWndActive));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (pWndActivate)
        ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->m_hWnd), 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (pWnd)
        ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (pWnd)
        ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDIPrev()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0);
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const
{
    std::vector<CMDIChildWnd*> arrChildren;
    const CMDIClientWnd* pClient = GetClient();
    if (const QMdiArea* pArea = pClient ? pClient->GetArea() : nullptr)
        for (const QMdiSubWindow* pSubWindow : pArea->subWindowList(QMdiArea::CreationOrder))
            if (auto* pChild = dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(pSubWindow)))
                arrChildren.push_back(pChild);
    return arrChildren;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pActive = MDIGetActive();
    return pActive ? static_cast<CFrameWnd*>(pActive) : this;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CString strText = m_strTitle;
    if (const CMDIChildWnd* pActive = bAddToTitle ? MDIGetActive() : nullptr)
    {
        CString strChild;
        pActive->GetWindowText(strChild);
        if (!strChild.IsEmpty())
            strText = (GetStyle() & FWS_PREFIXTITLE) ? strChild + " - " + m_strTitle
                                                     : m_strTitle + " - " + strChild;
    }
    CString strShown;
    GetWindowText(strShown);
    if (strShown != strText)
        SetWindowText(strText);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (!hMenuAlt)
        if (const CMDIChildWnd* pActive = MDIGetActive())
            hMenuAlt = pActive->m_hMenuShared;
    CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CMDIChildWnd* pActive = MDIGetActive())
        if (pActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnDrawMDIClientBackground(QPainter*, const CRect&) {}

void CMDIFrameWnd::OnActiveChildChanged()
{
    OnUpdateFrameMenu(nullptr);
    DelayUpdateFrameTitle();
}
