#include "controls/ProgressInStatus.h"

#include <new>

#include "controls/DialogWithStatus.h"
#include "controls/StatusBarInDialog.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ProgressCtrl.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr DWORD PROGRESS_STYLE = WS_CHILD | WS_VISIBLE | PBS_SMOOTH;
// Pane 1 is cleared with this text when a bar goes.
const char CLEARED_PANE_TEXT[] = "                       ";

CString* NewText(const CString& strText)
{
    try
    {
        return new CString(strText);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// The text pane 0 shows when no progress is shown.
CString DefaultStatusText(const CCommonApp& app)
{
    if (!app.IsAcquisitionMode())
        return "Ready";
    // The head's microscope type and the active scanner's name; empty while they are absent.
    CString strText;
    strText.Format("%s - %s", "", "");
    return strText;
}
} // namespace

CProgressInterface* CProgressInStatus::Make(const CString& title, int iUpperLimit)
{
    return new (std::nothrow) CProgressInStatus(title, iUpperLimit);
}

void CProgressInStatus::PostText(const CString& strText)
{
    PostStatusText(0, strText);
}

CProgressInStatus::CProgressInStatus(const CString& title, int iUpperLimit)
{
    m_bCreated = false;
    Create(title, iUpperLimit);
}

void CProgressInStatus::Create(const CString& title, int iUpperLimit)
{
    const CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = pApp ? pApp->GetCurrentMainFrame() : nullptr;
    if (m_bCreated || !pFrame)
        return;
    CRect rect;
    CWnd* pParent = nullptr;
    if (CDialogWithStatus* pDialog = pFrame->m_pMaximizedDlg)
    {
        const int k = pApp->IsAcquisitionMode() ? 1 : 0;
        CStatusBarInDialog* pLine = pDialog->GetStatusLine();
        if (!pLine)
            return;
        pLine->SetText(title, k);
        RECT rcPane = {0, 0, 0, 0};
        pLine->GetPaneRect(k + 1, &rcPane);
        rect = CRect(-1, -1, rcPane.right - rcPane.left, rcPane.bottom - rcPane.top);
        pParent = CWnd::FromHandle(pLine->GetPaneWindow(k + 1));
    }
    else
    {
        RECT rcPane = {0, 0, 0, 0};
        pFrame->GetStatusPaneRect(1, &rcPane);
        rect = rcPane;
        pParent = CWnd::FromHandle(pFrame->GetStatusBarWindow());
        pFrame->SetStatusText(title, 0, FALSE);
    }
    if (!pParent)
        return;
    pParent->UpdateWindow();
    try
    {
        m_pProgressCtrl = new CProgressCtrl;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CProgressInStatus::CProgressInStatus] Out of memory for the bar %s", title.GetString());
        return;
    }
    if (!m_pProgressCtrl->Create(PROGRESS_STYLE, rect, pParent, 0))
    {
        delete m_pProgressCtrl;
        m_pProgressCtrl = nullptr;
        return;
    }
    m_hProgressWnd = m_pProgressCtrl->GetSafeHwnd();
    m_pProgressCtrl->SendMessage(PBM_SETRANGE32, 0, static_cast<LPARAM>(iUpperLimit));
    m_pProgressCtrl->SendMessage(PBM_SETSTEP, 1);
    m_bCreated = true;
}

CProgressInStatus::~CProgressInStatus()
{
    const CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = pApp ? pApp->GetCurrentMainFrame() : nullptr;
    if (pFrame)
    {
        // Posted even on the GUI thread, so that they come after the message being handled.
        CString* pText = NewText(DefaultStatusText(*pApp));
        if (!pFrame->PostMessage(WM_SET_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(pText)))
            delete pText;
        pText = NewText(CLEARED_PANE_TEXT);
        if (!pFrame->PostMessage(WM_SET_STATUS_TEXT, 1, reinterpret_cast<LPARAM>(pText)))
            delete pText;
    }
    // Without a frame the window goes with its parent; the object goes in any case.
    if (m_pProgressCtrl)
    {
        if (pFrame)
            m_pProgressCtrl->DestroyWindow();
        delete m_pProgressCtrl;
    }
    m_hProgressWnd = nullptr;
}

void CProgressInStatus::Deliver(UINT message, WPARAM wParam, LPARAM lParam, bool bPost)
{
    if (bPost)
        ::PostMessage(m_hProgressWnd, message, wParam, lParam);
    else
        ::SendMessage(m_hProgressWnd, message, wParam, lParam);
}

void CProgressInStatus::StepIt(bool bPost)
{
    Deliver(PBM_STEPIT, 0, 0, bPost);
}

void CProgressInStatus::SetPos(int iPosition, bool bPost)
{
    Deliver(PBM_SETPOS, static_cast<WPARAM>(iPosition), 0, bPost);
}

void CProgressInStatus::SetRange(int iUpperLimit, bool bPost)
{
    Deliver(PBM_SETRANGE32, 0, static_cast<LPARAM>(iUpperLimit), bPost);
}

void PostStatusText(int iPane, const CString& strText)
{
    const CCommonApp* pApp = GetCommonApp();
    if (!pApp || pApp->IsLithographyMode())
        return;
    CZoltMainFrame* pFrame = pApp->GetCurrentMainFrame();
    if (!pFrame)
        return;
    CString* pText = NewText(strText);
    if (!pFrame->PostMessage(WM_SET_STATUS_TEXT, static_cast<WPARAM>(iPane), reinterpret_cast<LPARAM>(pText)))
        delete pText;
}

void CProgressInStatus::Follow(std::unique_ptr<CProgressInStatus>& pProgress, const CString& strTitle,
                               WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    case PROGRESS_MESSAGE_CREATE:
        pProgress.reset();
        pProgress = std::make_unique<CProgressInStatus>(strTitle, static_cast<int>(lParam));
        break;
    case PROGRESS_MESSAGE_STEP:
        if (pProgress)
            pProgress->StepIt();
        break;
    case PROGRESS_MESSAGE_DELETE:
        pProgress.reset();
        break;
    default:
        break;
    }
}
