#include "controls/DialogWithStatus.h"

#include <new>

#include "controls/StatusBarInDialog.h"
#include "platform/ui/Wnd.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
} // namespace

CDialogWithStatus::CDialogWithStatus(CWnd* pOwner) : m_pOwner(pOwner)
{
    EnsureStatusLine();
}

CDialogWithStatus::~CDialogWithStatus()
{
    DestroyStatusLine();
}

void CDialogWithStatus::EnsureStatusLine()
{
    if (!m_pStatusLine)
        m_pStatusLine = new (std::nothrow) CStatusBarInDialog;
}

void CDialogWithStatus::CreateStatusLine()
{
    EnsureStatusLine();
    const CCommonApp* pApp = GetCommonApp();
    const int nPanes = pApp && pApp->IsAcquisitionMode() ? 5 : 4;
    if (m_pStatusLine)
        m_pStatusLine->Create(m_pOwner, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE,
                              WS_CHILD | WS_DISABLED | ES_READONLY, 0, 0, 10, 10, nPanes);
}

void CDialogWithStatus::Register(bool bAttach)
{
    m_bAttached = bAttach;
    if (auto* pRegistered = dynamic_cast<CZoltMainFrame*>(CWnd::FromHandle(m_hRegisteredFrame));
        pRegistered && pRegistered->m_pMaximizedDlg == this)
        pRegistered->m_pMaximizedDlg = nullptr;
    m_hRegisteredFrame = nullptr;
    const CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = bAttach && pApp ? pApp->GetCurrentMainFrame() : nullptr;
    if (!pFrame)
        return;
    pFrame->m_pMaximizedDlg = this;
    m_hRegisteredFrame = pFrame->GetSafeHwnd();
}

void CDialogWithStatus::OnSizeStatusLine(UINT nType, int* pcx, int* pcy)
{
    if (nType == SIZE_MAXIMIZED)
    {
        Register(true);
        if (pcy)
            *pcy -= DIALOG_STATUS_LINE_HEIGHT;
        if (m_pStatusLine && pcx && pcy)
            m_pStatusLine->Move(*pcy, *pcx, DIALOG_STATUS_LINE_HEIGHT, TRUE);
    }
    else if (m_bAttached)
    {
        Register(false);
        if (m_pStatusLine)
            m_pStatusLine->ShowPanes(false);
    }
}

void CDialogWithStatus::SetStatusText(const CString& strText, int nPane)
{
    if (m_pStatusLine)
        m_pStatusLine->SetText(strText, nPane);
}

void CDialogWithStatus::DestroyStatusLine()
{
    delete m_pStatusLine;
    m_pStatusLine = nullptr;
    if (m_bAttached)
        Register(false);
}
