#include "modes/calibration/DialogIVVariableGainSettingsTolvex.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/Pio.h"
#include "controls/DialogLayout.h"
#include "modes/calibration/IVGainBarSteps.h"
#include "resources/Resource.h"

namespace
{
constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_STATIC_TOLVEX_GAIN, "Preamp Gain (nA/V):", BS_GROUPBOX, 4, 2, 96, 26},
    {IDC_RADIO_TOLVEX_GAIN_0, "1", BS_RADIOBUTTON, 10, 13, 36, 10},
    {IDC_RADIO_TOLVEX_GAIN_1, "10", BS_RADIOBUTTON, 52, 13, 36, 10},
};
} // namespace

BEGIN_MESSAGE_MAP(CDialogIVVariableGainSettingsTolvex, CZoltDialogBar)
ON_COMMAND_RANGE(IDC_RADIO_TOLVEX_GAIN_0, IDC_RADIO_TOLVEX_GAIN_1,
                 &CDialogIVVariableGainSettingsTolvex::OnGainRadio)
END_MESSAGE_MAP()

CDialogIVVariableGainSettingsTolvex::CDialogIVVariableGainSettingsTolvex() = default;

CDialogIVVariableGainSettingsTolvex::~CDialogIVVariableGainSettingsTolvex() = default;

BOOL CDialogIVVariableGainSettingsTolvex::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 104, 32);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    return TRUE;
}

void CDialogIVVariableGainSettingsTolvex::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings || GetActivePreamplifier() != PREAMPLIFIER_TOLVEX)
        return;
    SetDlgItemText(static_cast<int>(IDC_RADIO_TOLVEX_GAIN_0), "1");
    SetDlgItemText(static_cast<int>(IDC_RADIO_TOLVEX_GAIN_1), "10");
    int iIndex = pSettings->GetGainIndex();
    if (iIndex < 0 || iIndex > LAST_GAIN_INDEX)
        iIndex = 0;
    CheckDlgButton(static_cast<int>(IDC_RADIO_TOLVEX_GAIN_0), iIndex == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_TOLVEX_GAIN_1), iIndex == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetGain(iIndex, true);
    SetGain(iIndex, false);
    SendGain(iIndex);
}

void CDialogIVVariableGainSettingsTolvex::SendGain(int iIndex)
{
    if (CPio* pPio = GetPio())
        pPio->SetDigitalSignal(SIGNAL_GAIN, iIndex == 1, true, true, true);
}

void CDialogIVVariableGainSettingsTolvex::SetGain(int iIndex, bool bSend)
{
    CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings || iIndex < 0 || iIndex > LAST_GAIN_INDEX)
        return;
    pSettings->SetGainIndex(iIndex);
    if (bSend)
        SendGain(iIndex);
    // The channels' current unit reads the converter's gain itself: the panels only refresh.
    BroadcastInputGainsChanged();
}

void CDialogIVVariableGainSettingsTolvex::OnGainRadio(UINT nID)
{
    const int iIndex = nID == IDC_RADIO_TOLVEX_GAIN_1 ? 1 : 0;
    CheckDlgButton(static_cast<int>(IDC_RADIO_TOLVEX_GAIN_0), iIndex == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_TOLVEX_GAIN_1), iIndex == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetGain(iIndex, true);
}
