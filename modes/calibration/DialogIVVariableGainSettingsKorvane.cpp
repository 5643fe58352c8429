#include "modes/calibration/DialogIVVariableGainSettingsKorvane.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/Pio.h"
#include "controls/DialogLayout.h"
#include "modes/calibration/IVGainBarSteps.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* FIT_OFFSET_TIP = "Fits the Input Offset for the Current channel";
constexpr const char* ON_TIP = "Variable Gain IV is currently On. Press this button to turn it Off";
constexpr const char* OFF_TIP = "Variable Gain IV is currently Off. Press this button to turn it On";

constexpr UINT GAIN_RADIOS[] = {IDC_RADIO_IV_VARIABLE_IGAIN_1, IDC_RADIO_IV_VARIABLE_IGAIN_2,
                                IDC_RADIO_IV_VARIABLE_IGAIN_3, IDC_RADIO_IV_VARIABLE_IGAIN_4};

// Outputs 21 and 20 of each gain index, for the maker's converter and for the TUNA.
struct GainSignals_t
{
    bool bHigh;
    bool bLow;
};
constexpr GainSignals_t CONVERTER_SIGNALS[] = {{false, true}, {true, true}, {false, false}, {true, false}};
constexpr GainSignals_t TUNA_SIGNALS[] = {{true, true}, {false, true}, {true, false}, {false, false}};

constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_STATIC_IV_VARIABLE_IGAIN, "IV Gain", BS_GROUPBOX, 4, 2, 126, 26},
    {IDC_RADIO_IV_VARIABLE_IGAIN_1, "10", BS_RADIOBUTTON, 8, 13, 28, 10},
    {IDC_RADIO_IV_VARIABLE_IGAIN_2, "100", BS_RADIOBUTTON, 38, 13, 28, 10},
    {IDC_RADIO_IV_VARIABLE_IGAIN_3, "1000", BS_RADIOBUTTON, 68, 13, 28, 10},
    {IDC_RADIO_IV_VARIABLE_IGAIN_4, "10000", BS_RADIOBUTTON, 98, 13, 30, 10},
    {IDC_BUTTON_IV_VARIABLE_GAIN_FIT_OFFSET, "Fit Offset", BS_PUSHBUTTON, 4, 32, 56, 12},
    {IDC_STATIC_IV_ON_OFF, "IV Converter:", BS_GROUPBOX, 64, 28, 66, 20},
    {IDC_BUTTON_IV_ACTIVE, "On", BS_PUSHBUTTON, 70, 34, 54, 12},
};

bool IsTuna()
{
    return GetActivePreamplifier() == PREAMPLIFIER_TUNA;
}

bool IsKorvaneModel()
{
    const CString strPreamplifier = GetActivePreamplifier();
    return strPreamplifier == PREAMPLIFIER_IV_CONVERTER || strPreamplifier == PREAMPLIFIER_TUNA;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogIVVariableGainSettingsKorvane, CZoltDialogBar)
ON_COMMAND_RANGE(IDC_RADIO_IV_VARIABLE_IGAIN_1, IDC_RADIO_IV_VARIABLE_IGAIN_4,
                 &CDialogIVVariableGainSettingsKorvane::OnGainRadio)
ON_COMMAND(IDC_BUTTON_IV_ACTIVE, &CDialogIVVariableGainSettingsKorvane::OnOnOff)
ON_COMMAND(IDC_BUTTON_IV_VARIABLE_GAIN_FIT_OFFSET, &CDialogIVVariableGainSettingsKorvane::OnFitOffset)
ON_UPDATE_COMMAND_UI_RANGE(IDC_RADIO_IV_VARIABLE_IGAIN_1, IDC_RADIO_IV_VARIABLE_IGAIN_4,
                           &CDialogIVVariableGainSettingsKorvane::OnUpdateGainRadio)
ON_UPDATE_COMMAND_UI(IDC_STATIC_IV_VARIABLE_IGAIN, &CDialogIVVariableGainSettingsKorvane::OnUpdateGainCaption)
END_MESSAGE_MAP()

CDialogIVVariableGainSettingsKorvane::CDialogIVVariableGainSettingsKorvane() = default;

CDialogIVVariableGainSettingsKorvane::~CDialogIVVariableGainSettingsKorvane() = default;

BOOL CDialogIVVariableGainSettingsKorvane::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 134, 52);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    return TRUE;
}

void CDialogIVVariableGainSettingsKorvane::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings || !IsKorvaneModel())
        return;
    if (IsTuna())
    {
        SetWindowText(TUNA_CAPTION);
        constexpr double TUNA_GAINS[] = {0.1, 1.0, 10.0, 100.0};
        for (int i = 0; i <= LAST_GAIN_INDEX; ++i)
        {
            CString strGain;
            strGain.Format(i == 0 ? "%.1f" : "%.0f", TUNA_GAINS[i]);
            SetDlgItemText(static_cast<int>(GAIN_RADIOS[i]), strGain);
        }
    }
    else
    {
        SetWindowText(CAPTION);
        // The fourth radio keeps its "10000".
        constexpr const char* CONVERTER_GAINS[] = {"10", "100", "1000"};
        for (int i = 0; i < 3; ++i)
            SetDlgItemText(static_cast<int>(GAIN_RADIOS[i]), CONVERTER_GAINS[i]);
    }
    int iIndex = pSettings->GetGainIndex();
    if (iIndex < 0 || iIndex > LAST_GAIN_INDEX)
        iIndex = 0;
    for (int i = 0; i <= LAST_GAIN_INDEX; ++i)
        CheckDlgButton(static_cast<int>(GAIN_RADIOS[i]), i == iIndex ? BST_CHECKED : BST_UNCHECKED);
    SetGain(iIndex);
    AddToolTip(IDC_BUTTON_IV_VARIABLE_GAIN_FIT_OFFSET, FIT_OFFSET_TIP);
    const int iShow = pSettings->IsSwitchable() ? SW_SHOW : SW_HIDE;
    for (UINT nID : {IDC_BUTTON_IV_ACTIVE, IDC_STATIC_IV_ON_OFF})
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->ShowWindow(iShow);
    if (pSettings->IsSwitchable())
    {
        AddToolTip(IDC_BUTTON_IV_ACTIVE, GetOnOffTip());
        ShowOnOffState();
    }
}

void CDialogIVVariableGainSettingsKorvane::SetGain(int iIndex)
{
    CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings || iIndex < 0 || iIndex > LAST_GAIN_INDEX)
        return;
    pSettings->SetGainIndex(iIndex);
    const GainSignals_t& signals = (IsTuna() ? TUNA_SIGNALS : CONVERTER_SIGNALS)[iIndex];
    if (CPio* pPio = GetPio())
        pPio->SetTwoDigitalSignals(SIGNAL_HIGH, SIGNAL_LOW, signals.bHigh, signals.bLow, true);
    // The channels' current unit reads the converter's gain itself: the panels only refresh.
    BroadcastInputGainsChanged();
}

CString CDialogIVVariableGainSettingsKorvane::GetOnOffTip()
{
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    return pSettings && pSettings->IsActive() ? ON_TIP : OFF_TIP;
}

void CDialogIVVariableGainSettingsKorvane::ShowOnOffState()
{
    // The button names the converter's state, where an icon would show it.
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    SetDlgItemText(static_cast<int>(IDC_BUTTON_IV_ACTIVE), pSettings && pSettings->IsActive() ? "On" : "Off");
    UpdateToolTip(IDC_BUTTON_IV_ACTIVE, GetOnOffTip());
}

void CDialogIVVariableGainSettingsKorvane::OnGainRadio(UINT nID)
{
    for (int i = 0; i <= LAST_GAIN_INDEX; ++i)
        if (GAIN_RADIOS[i] == nID)
        {
            for (int j = 0; j <= LAST_GAIN_INDEX; ++j)
                CheckDlgButton(static_cast<int>(GAIN_RADIOS[j]), j == i ? BST_CHECKED : BST_UNCHECKED);
            SetGain(i);
        }
}

void CDialogIVVariableGainSettingsKorvane::OnOnOff()
{
    CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings)
        return;
    if (pSettings->IsActive())
        pSettings->TurnOff();
    else
        pSettings->TurnOn();
    ShowOnOffState();
}

void CDialogIVVariableGainSettingsKorvane::OnFitOffset()
{
    FitIVOffset(LAST_GAIN_INDEX, [this](int iIndex) { SetGain(iIndex); });
}

void CDialogIVVariableGainSettingsKorvane::OnUpdateGainRadio(CCmdUI* pCmdUI)
{
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    const int iRadio = static_cast<int>(pCmdUI->m_nID - IDC_RADIO_IV_VARIABLE_IGAIN_1);
    pCmdUI->Enable(pSettings && pSettings->IsActive() ? TRUE : FALSE);
    pCmdUI->SetCheck(pSettings && pSettings->GetGainIndex() == iRadio ? 1 : 0);
}

void CDialogIVVariableGainSettingsKorvane::OnUpdateGainCaption(CCmdUI* pCmdUI)
{
    CString strCaption;
    strCaption.Format("%s IV Gain (%s)", GetIVChannelName().GetString(), IsTuna() ? "pA/V" : "nA/V");
    pCmdUI->SetText(strCaption);
}
