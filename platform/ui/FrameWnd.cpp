#include "platform/ui/FrameWnd.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

#include <new>
#include <vector>

#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/FrameLayoutHost.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuAccelerators.h"
#include "platform/ui/WinApp.h"

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
{
    // Menu items whose command nobody handles are shown disabled.
    m_bAutoMenuEnable = TRUE;
}

CFrameWnd::~CFrameWnd()
{
    delete m_pLoadedMenu;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

HMENU CFrameWnd::LoadOwnMenu(UINT nIDResource)
{
    if (!m_pLoadedMenu && nIDResource != 0)
    {
        auto* pMenu = new (std::nothrow) CMenu;
        if (pMenu && pMenu->LoadMenu(nIDResource))
            m_pLoadedMenu = pMenu;
        else
            delete pMenu;
    }
    return m_pLoadedMenu ? m_pLoadedMenu->GetSafeHmenu() : nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, nIDResource, 0, pContext))
        return FALSE;
    DelayUpdateFrameTitle();
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nIDMenu, DWORD dwExStyle, CCreateContext* pContext)
{
    if (lpszWindowName && m_strTitle.IsEmpty())
        m_strTitle = lpszWindowName;
    if (nIDMenu)
        m_hMenuDefault = LoadOwnMenu(nIDMenu);
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0, pContext))
        return FALSE;
    if (m_hMenuDefault)
        OnUpdateFrameMenu(m_hMenuDefault);
    return TRUE;
}

QWidget* CFrameWnd::CreateWidget(QWidget* pParentWidget, DWORD)
{
    return new CFrameLayoutHost(pParentWidget, Qt::Window);
}

QMainWindow* CFrameWnd::GetLayoutHost() const
{
    return dynamic_cast<QMainWindow*>(GetWidget());
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!OnCreateClient(lpCreateStruct, lpCreateStruct
                                            ? static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)
                                            : nullptr))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    return TRUE;
}

namespace
{
// A bar at the top that docking never took: its place is fixed above the client window.
bool IsFixedTopBar(QWidget* pWidget)
{
    const auto* pBar = dynamic_cast<const CControlBar*>(CWnd::FromWidget(pWidget));
    return pBar && !pBar->IsInDockBar() && pBar->m_dwDockStyle == 0 && (pBar->GetBarStyle() & CBRS_ALIGN_TOP);
}
} // namespace

void CFrameWnd::RecalcLayout(BOOL)
{
    auto* pHost = dynamic_cast<CFrameLayoutHost*>(GetLayoutHost());
    QWidget* pWidget = GetWidget();
    if (!pHost || !pWidget)
        return;
    // The windows of this frame: children of its own widget (an MDI child's sub-window, which
    // hands them to its host) and of the host.
    std::vector<QWidget*> arrChildren;
    const auto collect = [&arrChildren, pHost](QWidget* pParent)
    {
        for (QObject* pObject : pParent->children())
        {
            auto* pChild = qobject_cast<QWidget*>(pObject);
            if (pChild && pChild != pHost && !pChild->isWindow() && CWnd::FromWidget(pChild))
                arrChildren.push_back(pChild);
        }
    };
    collect(pHost);
    if (pWidget != pHost)
    {
        const std::size_t own = arrChildren.size();
        collect(pWidget);
        for (std::size_t i = own; i < arrChildren.size(); ++i)
        {
            const bool bVisible = !arrChildren[i]->isHidden();
            arrChildren[i]->setParent(pHost);
            arrChildren[i]->setVisible(bVisible);
        }
    }
    for (QWidget* pChild : arrChildren)
    {
        if (auto* pBar = qobject_cast<QStatusBar*>(pChild))
        {
            if (pHost->m_pPlacedStatusBar != pBar)
            {
                pHost->setStatusBar(pBar);
                pHost->m_pPlacedStatusBar = pBar;
            }
        }
        else if (auto* pToolBar = qobject_cast<QToolBar*>(pChild);
                 pToolBar && IsFixedTopBar(pChild) && pHost->toolBarArea(pToolBar) == Qt::NoToolBarArea)
        {
            // A bar that never docks (a view's own toolbar) stands above the client window, as
            // the frame's layout of bars places it, rather than over its first lines.
            const bool bVisible = !pToolBar->isHidden();
            pToolBar->setMovable(false);
            pToolBar->setFloatable(false);
            pHost->addToolBar(Qt::TopToolBarArea, pToolBar);
            pToolBar->setVisible(bVisible);
        }
        else if (CWnd::FromWidget(pChild)->GetDlgCtrlID() == static_cast<int>(AFX_IDW_PANE_FIRST) &&
                 pHost->centralWidget() != pChild)
        {
            // The window that filled the client area before stays its window's.
            if (QWidget* pPrevious = pHost->takeCentralWidget())
                pPrevious->hide();
            pHost->setCentralWidget(pChild);
        }
    }
    SizeDynamicBars();
    m_nIdleFlags &= ~idleLayout;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
    {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE &&
        nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE)
        BringToTop(nCmdShow);
    RecalcLayout();
    DelayUpdateFrameTitle();
}

void CFrameWnd::BringToTop(int)
{
    if (QWidget* pWidget = GetWidget())
    {
        pWidget->raise();
        pWidget->activateWindow();
    }
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    DelayUpdateFrameTitle();
}

CString CFrameWnd::GetTitle() const
{
    return m_strTitle;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CString strText;
    GetWindowText(strText);
    if (strText != m_strTitle)
        SetWindowText(m_strTitle);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    const HMENU hMenu = hMenuAlt ? hMenuAlt : m_hMenuDefault;
    CMenu* pCurrent = GetMenu();
    if ((pCurrent ? pCurrent->GetSafeHmenu() : nullptr) != hMenu)
        SetMenu(hMenu ? CMenu::FromHandle(hMenu) : nullptr);
}

BOOL CFrameWnd::HandOverTo(CFrameWnd* pNext)
{
    if (!m_hWnd || !pNext || !pNext->m_hWnd || pNext == this)
        return FALSE;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(&placement))
        return FALSE;
    ShowWindow(SW_HIDE);
    pNext->SetWindowPlacement(&placement);
    pNext->RecalcLayout();
    pNext->UpdateWindow();
    if (CWinApp* pApp = AfxGetApp())
        pApp->m_pMainWnd = pNext;
    return TRUE;
}

CFrameWnd* CFrameWnd::GetParentFrameOf(const CWnd* pWnd)
{
    for (CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr; pParent; pParent = pParent->GetParent())
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParent))
            return pFrame;
    return nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ? TRUE : FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || pMsg->message != WM_KEYDOWN || (GetStyle() & WS_CHILD))
        return CWnd::PreTranslateMessage(pMsg);
    // Only keys pressed in this frame's own windows, not in a dialog over it.
    const CWnd* pTarget = CWnd::FromHandle(pMsg->hwnd);
    if (!pTarget || pTarget->GetTopLevelParent() != this)
        return CWnd::PreTranslateMessage(pMsg);
    const MenuAcceleratorKey_t key = {static_cast<UINT>(pMsg->wParam), GetKeyState(VK_CONTROL) < 0,
                                      GetKeyState(VK_MENU) < 0, GetKeyState(VK_SHIFT) < 0};
    const QWidget* pFocus = QApplication::focusWidget();
    const bool bTyping = qobject_cast<const QLineEdit*>(pFocus) || qobject_cast<const QTextEdit*>(pFocus) ||
                         qobject_cast<const QPlainTextEdit*>(pFocus) ||
                         qobject_cast<const QAbstractSpinBox*>(pFocus);
    if (bTyping && !key.bAlt && !IsFunctionKey(key.nVirtKey))
        return CWnd::PreTranslateMessage(pMsg);
    UINT nID = FindMenuAccelerator(GetMenu(), key);
    if (nID == 0)
        for (const KeyCommand_t& row : m_arrKeyCommands)
            if (row.key == key)
            {
                nID = row.nID;
                break;
            }
    if (nID == 0)
        return CWnd::PreTranslateMessage(pMsg);
    // The item's state as its menu would show it now: a disabled item's key does nothing.
    class CStateProbe : public CCmdUI
    {
    public:
        void Enable(BOOL bOn) override
        {
            m_bEnabled = bOn;
            m_bEnableChanged = TRUE;
        }
        void SetCheck(int) override {}
        void SetText(const char*) override {}
        BOOL m_bEnabled = FALSE;
    } probe;
    probe.m_nID = nID;
    probe.DoUpdate(this, TRUE);
    if (probe.m_bEnabled)
        SendMessage(WM_COMMAND, MAKEWPARAM(nID, 1), 0);
    return TRUE;
}

void CFrameWnd::OnClose()
{
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    const UINT nFlags = m_nIdleFlags;
    m_nIdleFlags = 0;
    if (nFlags & idleLayout)
        RecalcLayout();
    if (nFlags & idleMenu)
        OnUpdateFrameMenu(nullptr);
    if (nFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    return 0;
}
