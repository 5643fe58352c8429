#include "modes/calibration/DialogIVVariableGainSettingsDLPCA_200.h"

#include <iterator>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "controls/DialogLayout.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "modes/calibration/IVGainBarSteps.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"

namespace
{
constexpr int ACTION_RETRY_MS = 5;
constexpr int GAIN_ENTRIES = CDialogIVVariableGainSettingsDLPCA_200::LAST_GAIN_INDEX + 1;
// The first exponent (V/A) of each mode's gains.
constexpr int FIRST_EXPONENT_LOW_NOISE = 3;
constexpr int FIRST_EXPONENT_HIGH_SPEED = 5;
// The amplifier's action takes the gain index, 1 for DC and 1 for Low Noise in these parameters.
constexpr int PARAMETER_GAIN = 0;
constexpr int PARAMETER_DC = 1;
constexpr int PARAMETER_LOW_NOISE = 2;

constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_STATIC_DLPCA_200_MODE2, "Gain", BS_GROUPBOX, 4, 2, 126, 30},
    {IDC_STATIC, "Coupling", BS_GROUPBOX, 4, 34, 56, 26},
    {IDC_RADIO_DLPCA_MODE_DC, "DC", BS_RADIOBUTTON, 8, 45, 24, 10},
    {IDC_RADIO_DLPCA_MODE_AC, "AC", BS_RADIOBUTTON, 34, 45, 24, 10},
    {IDC_STATIC, "Mode", BS_GROUPBOX, 62, 34, 68, 38},
    {IDC_RADIO_DLPCA_MODE_LN, "Low Noise", BS_RADIOBUTTON, 66, 45, 60, 10},
    {IDC_RADIO_DLPCA_MODE_HS, "High Speed", BS_RADIOBUTTON, 66, 57, 60, 10},
    {IDC_BUTTON_IV_VARIABLE_GAIN_DLPCA_200_FIT_OFFSET, "Fit Offset", BS_PUSHBUTTON, 4, 62, 56, 12},
};

bool IsDLPCA200()
{
    return GetActivePreamplifier() == PREAMPLIFIER_DLPCA200;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogIVVariableGainSettingsDLPCA_200, CZoltDialogBar)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_DLPCA_200_GAIN_EXP,
           &CDialogIVVariableGainSettingsDLPCA_200::OnGainChanged)
ON_COMMAND_RANGE(IDC_RADIO_DLPCA_MODE_DC, IDC_RADIO_DLPCA_MODE_AC,
                 &CDialogIVVariableGainSettingsDLPCA_200::OnCoupling)
ON_COMMAND_RANGE(IDC_RADIO_DLPCA_MODE_LN, IDC_RADIO_DLPCA_MODE_HS,
                 &CDialogIVVariableGainSettingsDLPCA_200::OnMode)
ON_COMMAND(IDC_BUTTON_IV_VARIABLE_GAIN_DLPCA_200_FIT_OFFSET,
           &CDialogIVVariableGainSettingsDLPCA_200::OnFitOffset)
ON_UPDATE_COMMAND_UI(IDC_STATIC_DLPCA_200_MODE2, &CDialogIVVariableGainSettingsDLPCA_200::OnUpdateGainCaption)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_IV_VARIABLE_GAIN_DLPCA_200_FIT_OFFSET,
                     &CDialogIVVariableGainSettingsDLPCA_200::OnUpdateFitOffset)
END_MESSAGE_MAP()

CDialogIVVariableGainSettingsDLPCA_200::CDialogIVVariableGainSettingsDLPCA_200() = default;

CDialogIVVariableGainSettingsDLPCA_200::~CDialogIVVariableGainSettingsDLPCA_200() = default;

BOOL CDialogIVVariableGainSettingsDLPCA_200::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 134, 78);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    auto pBefore = std::make_unique<CStatic>();
    auto pAfter = std::make_unique<CStatic>();
    auto pCombo = std::make_unique<CComboBox>();
    if (!pBefore->Create("1e", WS_CHILD | WS_VISIBLE | SS_RIGHT, DialogUnitRect(8, 16, 14, 10), this,
                         IDC_STATIC) ||
        !pCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                        DialogUnitRect(24, 14, 40, 80), this, IDC_COMBO_DLPCA_200_GAIN_EXP) ||
        !pAfter->Create("V / A", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(68, 16, 30, 10), this,
                        IDC_STATIC))
        return FALSE;
    m_arrControls.push_back(std::move(pBefore));
    m_arrControls.push_back(std::move(pCombo));
    m_arrControls.push_back(std::move(pAfter));
    return TRUE;
}

CComboBox* CDialogIVVariableGainSettingsDLPCA_200::GetGainCombo() const
{
    return static_cast<CComboBox*>(GetDlgItem(static_cast<int>(IDC_COMBO_DLPCA_200_GAIN_EXP)));
}

void CDialogIVVariableGainSettingsDLPCA_200::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings || !IsDLPCA200())
        return;
    FillGainList(pSettings->GetGainIndex());
    const bool bHighSpeed = pSettings->IsHighSpeed();
    CheckDlgButton(static_cast<int>(IDC_RADIO_DLPCA_MODE_HS), bHighSpeed ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_DLPCA_MODE_LN), bHighSpeed ? BST_UNCHECKED : BST_CHECKED);
    SetHighSpeed(bHighSpeed, false);
    const bool bAC = pSettings->IsACMode();
    CheckDlgButton(static_cast<int>(IDC_RADIO_DLPCA_MODE_AC), bAC ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_DLPCA_MODE_DC), bAC ? BST_UNCHECKED : BST_CHECKED);
    pSettings->SetACMode(bAC);
    if (const CComboBox* pCombo = GetGainCombo())
        SetGain(pCombo->GetCurSel(), false);
    SendDLPCA200Settings();
}

void CDialogIVVariableGainSettingsDLPCA_200::SendDLPCA200Settings()
{
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings)
        return;
    WithDspThreadIdle(
        [pSettings]
        {
            CDPRam* pDPRam = GetDPRam();
            if (!pDPRam)
                return;
            pDPRam->SetDPRamParameter(pSettings->GetGainIndex(), PARAMETER_GAIN);
            pDPRam->SetDPRamParameter(pSettings->IsACMode() ? 0 : 1, PARAMETER_DC);
            pDPRam->SetDPRamParameter(pSettings->IsHighSpeed() ? 0 : 1, PARAMETER_LOW_NOISE);
            pDPRam->SetActionAndWait(DO_CHANGE_DLPCA200_SETTINGS, ACTION_RETRY_MS);
        });
}

void CDialogIVVariableGainSettingsDLPCA_200::SetGain(int iIndex, bool bSend)
{
    CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings || iIndex < 0 || iIndex > LAST_GAIN_INDEX)
        return;
    pSettings->SetGainIndex(iIndex);
    if (bSend)
        SendDLPCA200Settings();
    // The channels' current unit reads the converter's gain itself: the panels only refresh.
    BroadcastInputGainsChanged();
}

void CDialogIVVariableGainSettingsDLPCA_200::SetHighSpeed(bool bHighSpeed, bool bSend)
{
    CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings)
        return;
    pSettings->SetHighSpeed(bHighSpeed);
    FillGainList(-1);
    if (bSend)
        SendDLPCA200Settings();
}

void CDialogIVVariableGainSettingsDLPCA_200::FillGainList(int iIndex)
{
    CComboBox* pCombo = GetGainCombo();
    CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pCombo || !pSettings)
        return;
    const int iPrevious = pCombo->GetCurSel();
    CString strPrevious;
    if (iPrevious >= 0)
        pCombo->GetLBText(iPrevious, strPrevious);
    pCombo->ResetContent();
    const int iFirst = pSettings->IsHighSpeed() ? FIRST_EXPONENT_HIGH_SPEED : FIRST_EXPONENT_LOW_NOISE;
    int iSelect = -1;
    for (int i = 0; i < GAIN_ENTRIES; ++i)
    {
        CString strExponent;
        strExponent.Format("%d", iFirst + i);
        pCombo->AddString(strExponent);
        if (iPrevious >= 0 && strExponent == strPrevious)
            iSelect = i;
    }
    if (iIndex >= 0 && iIndex < GAIN_ENTRIES)
        iSelect = iIndex;
    else if (iSelect < 0)
        iSelect = iPrevious <= 1 ? 0 : LAST_GAIN_INDEX;
    pCombo->SetCurSel(iSelect);
    pSettings->SetGainIndex(iSelect);
}

void CDialogIVVariableGainSettingsDLPCA_200::OnGainChanged()
{
    if (const CComboBox* pCombo = GetGainCombo())
        SetGain(pCombo->GetCurSel(), true);
}

void CDialogIVVariableGainSettingsDLPCA_200::OnCoupling(UINT nID)
{
    const bool bAC = nID == IDC_RADIO_DLPCA_MODE_AC;
    CheckDlgButton(static_cast<int>(IDC_RADIO_DLPCA_MODE_AC), bAC ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_DLPCA_MODE_DC), bAC ? BST_UNCHECKED : BST_CHECKED);
    if (CIVVariableGainSettings* pSettings = GetIVVariableGainSettings())
        pSettings->SetACMode(bAC);
    SendDLPCA200Settings();
}

void CDialogIVVariableGainSettingsDLPCA_200::OnMode(UINT nID)
{
    const bool bHighSpeed = nID == IDC_RADIO_DLPCA_MODE_HS;
    CheckDlgButton(static_cast<int>(IDC_RADIO_DLPCA_MODE_HS), bHighSpeed ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_DLPCA_MODE_LN), bHighSpeed ? BST_UNCHECKED : BST_CHECKED);
    SetHighSpeed(bHighSpeed, true);
}

void CDialogIVVariableGainSettingsDLPCA_200::OnFitOffset()
{
    FitIVOffset(LAST_GAIN_INDEX,
                [this](int iIndex)
                {
                    // The list shows the gain the fit switches to, and back.
                    if (CComboBox* pCombo = GetGainCombo())
                        pCombo->SetCurSel(iIndex);
                    SetGain(iIndex, true);
                });
}

void CDialogIVVariableGainSettingsDLPCA_200::OnUpdateGainCaption(CCmdUI* pCmdUI)
{
    CString strCaption;
    strCaption.Format("%s Gain", GetIVChannelName().GetString());
    pCmdUI->SetText(strCaption);
}

void CDialogIVVariableGainSettingsDLPCA_200::OnUpdateFitOffset(CCmdUI* pCmdUI)
{
    const CDsp* pDsp = GetDsp();
    pCmdUI->Enable(pDsp && pDsp->GetOffsetCorrection() ? TRUE : FALSE);
}
