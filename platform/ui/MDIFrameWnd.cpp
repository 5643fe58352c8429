#include "platform/ui/MDIFrameWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <new>

#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIClientWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WindowMessages.h"

namespace
{
bool IsWindowListItem(UINT nID)
{
    return nID >= AFX_IDM_FIRST_MDICHILD && nID <= ID_WINDOW_MORE;
}

// The popup holds a command of the framework's window range.
bool IsWindowMenu(const CMenu* pMenu)
{
    for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
    {
        const UINT nID = pMenu->GetMenuItemID(i);
        if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST)
            return true;
    }
    return false;
}
} // namespace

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

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetWindowListChildren() const
{
    std::vector<CMDIChildWnd*> arrChildren;
    for (CMDIChildWnd* pChild : GetMDIChildren())
        if (pChild->IsWindowVisible())
            arrChildren.push_back(pChild);
    return arrChildren;
}

void CMDIFrameWnd::UpdateWindowList(CMenu* pMenu) const
{
    // The list of the last opening goes, with the separator before it.
    for (int i = pMenu->GetMenuItemCount() - 1; i >= 0; --i)
        if (IsWindowListItem(pMenu->GetMenuItemID(i)))
            pMenu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
    const int nLast = pMenu->GetMenuItemCount() - 1;
    if (nLast >= 0 && pMenu->GetMenuItemID(nLast) == 0 && pMenu->GetSubMenu(nLast) == nullptr)
        pMenu->DeleteMenu(static_cast<UINT>(nLast), MF_BYPOSITION);
    const std::vector<CMDIChildWnd*> arrChildren = GetWindowListChildren();
    if (arrChildren.empty())
        return;
    pMenu->AppendMenu(MF_SEPARATOR);
    const CMDIChildWnd* pActive = MDIGetActive();
    for (int i = 0; i < static_cast<int>(arrChildren.size()) && i < MDI_WINDOW_LIST_LENGTH; ++i)
    {
        CString strTitle;
        arrChildren[static_cast<std::size_t>(i)]->GetWindowText(strTitle);
        strTitle.Replace("&", "&&");
        CString strItem;
        strItem.Format("&%d %s", i + 1, strTitle.GetString());
        const UINT nID = AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i);
        pMenu->AppendMenu(MF_STRING, nID, strItem);
        if (arrChildren[static_cast<std::size_t>(i)] == pActive)
            pMenu->CheckMenuItem(nID, MF_BYCOMMAND | MF_CHECKED);
    }
    if (static_cast<int>(arrChildren.size()) > MDI_WINDOW_LIST_LENGTH)
        pMenu->AppendMenu(MF_STRING, ID_WINDOW_MORE, "&More Windows...");
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENUPOPUP)
        if (CMenu* pMenu = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)); pMenu && IsWindowMenu(pMenu))
            UpdateWindowList(pMenu);
    return CFrameWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (nID >= AFX_IDM_FIRST_MDICHILD && nID < ID_WINDOW_MORE)
    {
        const std::vector<CMDIChildWnd*> arrChildren = GetWindowListChildren();
        const std::size_t nIndex = nID - AFX_IDM_FIRST_MDICHILD;
        if (nIndex < arrChildren.size())
        {
            MDIActivate(arrChildren[nIndex]);
            if (arrChildren[nIndex]->IsIconic())
                MDIRestore(arrChildren[nIndex]);
        }
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

void CMDIFrameWnd::OnDrawMDIClientBackground(QPainter*, const CRect&) {}

void CMDIFrameWnd::OnActiveChildChanged()
{
    OnUpdateFrameMenu(nullptr);
    DelayUpdateFrameTitle();
}
