#include "controls/DlgFlashMsg.h"

#include "platform/ui/SystemMetrics.h"
#include "resources/Resource.h"

CDlgFlashMsg::CDlgFlashMsg(CWnd* pParentWnd) : CZoltDialog(IDD_DIALOG_FLASH_MESSAGE, pParentWnd)
{
    SetTemplateInDialogUnits(120, 44, {{"Static", "", SS_SUNKEN, 4, 3, 113, 39, IDC_STATIC_FLASH_MESSAGE}});
}

CDlgFlashMsg::~CDlgFlashMsg()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgFlashMsg::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Zolt Info");
    SetDlgItemText(IDC_STATIC_FLASH_MESSAGE, "");
    CRect rect;
    GetWindowRect(&rect);
    SetWindowPos(nullptr, GetSystemMetrics(SM_CXSCREEN) / 2 - rect.Width() / 2,
                 GetSystemMetrics(SM_CYSCREEN) / 2 - rect.Height() / 2, 0, 0, SWP_NOSIZE);
    return TRUE;
}

void CDlgFlashMsg::ShowMessage(const CString& strText)
{
    SetDlgItemText(IDC_STATIC_FLASH_MESSAGE, strText);
    ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDlgFlashMsg::HideMessage()
{
    ShowWindow(SW_HIDE);
}
