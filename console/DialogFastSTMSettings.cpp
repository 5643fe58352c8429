#include "console/DialogFastSTMSettings.h"

#include "acquisition/FastSTMSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "controls/DialogLayout.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/win/Rect.h"

namespace
{
constexpr DialogButtonRow_t FAST_SCAN = {
    IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN, "Fast Scan", BS_AUTOCHECKBOX, 8, 6, 80, 10};
} // namespace

BEGIN_MESSAGE_MAP(CDialogFastSTMSettings, CZoltDialogBar)
ON_COMMAND(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN, &CDialogFastSTMSettings::OnFastScan)
ON_UPDATE_COMMAND_UI(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN, &CDialogFastSTMSettings::OnUpdateFastScan)
END_MESSAGE_MAP()

CDialogFastSTMSettings::CDialogFastSTMSettings() = default;

CDialogFastSTMSettings::~CDialogFastSTMSettings() = default;

BOOL CDialogFastSTMSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 96, 22);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    return CreateDialogButton(FAST_SCAN, this, m_arrControls);
}

void CDialogFastSTMSettings::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    const CFastSTMSettings* pSettings = GetFastSTMSettings();
    CheckDlgButton(static_cast<int>(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN),
                   pSettings && pSettings->IsFastScan() ? BST_CHECKED : BST_UNCHECKED);
    SetWindowText(CAPTION);
}

void CDialogFastSTMSettings::OnUpdateFastScan(CCmdUI* pCmdUI)
{
    const CFastSTMSettings* pSettings = GetFastSTMSettings();
    pCmdUI->Enable(pSettings != nullptr);
    // The approach may have switched the head's fast scan off.
    pCmdUI->SetCheck(pSettings && pSettings->IsFastScan() ? 1 : 0);
}

void CDialogFastSTMSettings::OnFastScan()
{
    if (CFastSTMSettings* pSettings = GetFastSTMSettings())
        pSettings->SetFastScan(IsDlgButtonChecked(static_cast<int>(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN)) ==
                               BST_CHECKED);
}
