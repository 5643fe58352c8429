#include "shell/DialogShowToolBar.h"

#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr int TEMPLATE_WIDTH = 260;
constexpr int TEMPLATE_HEIGHT = 230;
const CRect LIST_RECT(10, 10, 250, 185);
const CRect OK_RECT(60, 195, 135, 218);
const CRect CANCEL_RECT(145, 195, 220, 218);
} // namespace

CDialogShowToolBar::CDialogShowToolBar(CWnd* pParent) : CZoltDialog(IDD_DIALOG_SHOWTOOLBAR, pParent)
{
    SetTemplateSize(TEMPLATE_WIDTH, TEMPLATE_HEIGHT);
    AddItem("ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, LIST_RECT, IDC_FRAME_TLBARS);
    AddItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, OK_RECT, IDOK);
    AddItem("Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, CANCEL_RECT, IDCANCEL);
}

BOOL CDialogShowToolBar::OnInitDialog()
{
    const BOOL bResult = CZoltDialog::OnInitDialog();
    SetWindowText("Show Toolbars");
    m_listToolBars.SubclassDlgItem(IDC_FRAME_TLBARS, this);
    const CCommonApp* pApp = GetCommonApp();
    m_pFrame = pApp ? pApp->GetCurrentMainFrame() : nullptr;
    if (!m_pFrame)
        return bResult;
    for (CZoltToolBar* pBar : m_pFrame->GetToolBars())
    {
        if (!pBar || !pBar->GetSafeHwnd())
            continue;
        CString strText;
        pBar->GetWindowText(strText);
        const int nItem = m_listToolBars.AddString(strText);
        if (nItem < 0)
            continue;
        m_listToolBars.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pBar));
        m_listToolBars.SetCheck(nItem, pBar->IsWindowVisible() ? 1 : 0);
    }
    return bResult;
}

BOOL CDialogShowToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == CLBN_CHKCHANGE && m_pFrame)
        for (int i = 0; i < m_listToolBars.GetCount(); ++i)
        {
            auto* pBar = reinterpret_cast<CZoltToolBar*>(m_listToolBars.GetItemData(i));
            const BOOL bShow = m_listToolBars.GetCheck(i) == 1 ? TRUE : FALSE;
            // Only bars the frame still has: a set may have changed meanwhile.
            bool bKnown = false;
            for (const CZoltToolBar* pShown : m_pFrame->GetToolBars())
                bKnown = bKnown || pShown == pBar;
            if (bKnown && pBar->GetSafeHwnd() && (pBar->IsWindowVisible() ? TRUE : FALSE) != bShow)
                m_pFrame->ShowControlBar(pBar, bShow, FALSE);
        }
    return CZoltDialog::OnCommand(wParam, lParam);
}
