#include "modes/LockInSettingsInterface.h"

#include <cmath>
#include <iterator>

#include "console/ConsoleAccessors.h"
#include "console/DialogRetrace.h"
#include "console/MainDAFrame.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "devices/LockIn.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "modes/DialogDynamicSmall.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"

namespace
{
constexpr double OUTPUT_GAINS[] = {1, 2, 5, 10};
constexpr double BOARD_OUTPUT_FILTERS[] = {10,   19,   34,   59,    227,   395,  688,
                                           2660, 4641, 8079, 30824, 53778, 93613};
constexpr int MAX_INPUT_GAINS = 9;
// Relative steps of the sensitivity edit that move one entry of its doubling list.
constexpr double SENSITIVITY_STEP_UP = 1.1;
constexpr double SENSITIVITY_STEP_DOWN = 0.9;
constexpr COLORREF GREY = RGB(200, 200, 200);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF LIGHT_YELLOW = RGB(255, 255, 200);

struct Edit_t
{
    UINT nID;
    UINT nScrollID;
    const char* pszName;
    bool bNegative;
    bool bEditable;
};
// In the order of eEdit.
constexpr Edit_t EDIT_TABLE[CLockInSettingsInterface::EDITS] = {
    {IDC_DYNAMIC_EDIT_AMPLITUDE, IDC_DYNAMIC_SCROLL_AMPLITUDE, "Amplitude", false, true},
    {IDC_DYNAMIC_EDIT_FREQ, IDC_DYNAMIC_SCROLL_FREQ, "Frequency", false, true},
    {IDC_DYNAMIC_EDIT_PHASE, IDC_DYNAMIC_SCROLL_PHASE, "Phase", true, true},
    {IDC_DYNAMIC_EDIT_FREQUENCY_SCAN_SENSITIVITY, IDC_DYNAMIC_SCROLL_FREQUENCY_SCAN_SENSITIVITY,
     "Frequency Scan Sensitivity", false, true},
    {IDC_DYNAMIC_EDIT_GAIN_IN, IDC_DYNAMIC_SCROLL_GAIN_IN, "Gain in", false, false},
    {IDC_DYNAMIC_EDIT_GAIN_OUT_X, IDC_DYNAMIC_SCROLL_GAIN_OUT_X, "Gain out X", false, false},
    {IDC_DYNAMIC_EDIT_GAIN_OUT_Y, IDC_DYNAMIC_SCROLL_GAIN_OUT_Y, "Gain out Y", false, false},
    {IDC_DYNAMIC_EDIT_FILTER_OUT, IDC_DYNAMIC_SCROLL_FILTER_OUT, "Filter out", false, true},
    {IDC_DYNAMIC_EDIT_FILTER_IN_LOW, IDC_DYNAMIC_SCROLL_FILTER_IN_LOW, "Low Pass Filter", false, false},
    {IDC_DYNAMIC_EDIT_FILTER_IN_HIGH, IDC_DYNAMIC_SCROLL_FILTER_IN_HIGH, "Hi Pass Filter", false, false},
};

bool IsNetworkedBoard()
{
    const CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsC6678();
}

// The sensitivity of a slider position: the unit's list entry there.
float SensitivityAt(const CCommonLockIn* pUnit, int iPosition)
{
    return static_cast<float>(pUnit->m_snOutputAttenuation.GetAllowedValue(iPosition));
}

int Truncate(double lfValue)
{
    return static_cast<int>(std::trunc(lfValue));
}
} // namespace

CLockInSettingsInterface::CLockInSettingsInterface()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(nullptr, RGB(255, 255, 255), GREY, YELLOW, LIGHT_YELLOW,
                                                    RGB(0, 0, 0));
}

CLockInSettingsInterface::~CLockInSettingsInterface() = default;

CNumericColorEdit* CLockInSettingsInterface::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

CNumericColorEdit* CLockInSettingsInterface::GetEditForScrollBar(UINT nID) const
{
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_TABLE[i].nScrollID == nID)
            return GetEdit(i);
    return nullptr;
}

CWnd* CLockInSettingsInterface::Item(UINT nID) const
{
    return m_pOwner ? m_pOwner->GetDlgItem(static_cast<int>(nID)) : nullptr;
}

void CLockInSettingsInterface::Show(int iEdit, double lfValue)
{
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    if (!pEdit->GetSafeHwnd())
        return;
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}

void CLockInSettingsInterface::InitControls(CWnd* pOwner, CCommonLockIn* pUnit)
{
    m_pOwner = pOwner;
    if (!pOwner || !pUnit)
        return;
    const bool bNetworked = IsNetworkedBoard();
    const double tlfValues[EDITS] = {pUnit->GetAmplitude(),
                                     pUnit->GetFrequency(),
                                     pUnit->GetPhase(),
                                     pUnit->GetOutputAttenuation(),
                                     static_cast<double>(pUnit->m_iGainIn),
                                     static_cast<double>(pUnit->m_iGainOutX),
                                     static_cast<double>(pUnit->m_iGainOutY),
                                     static_cast<double>(pUnit->GetFilterOut()),
                                     pUnit->GetLowPassFilterFrequency(),
                                     pUnit->GetHighPassFilterFrequency()};
    const int tiDecimals[EDITS] = {6, bNetworked ? 6 : 3, 1, bNetworked ? 6 : 3, 0, 0, 0, 0, 1, 3};
    for (int i = 0; i < EDITS; ++i)
    {
        const Edit_t& row = EDIT_TABLE[i];
        m_tpEdits[static_cast<std::size_t>(i)]->SubclassEdit(static_cast<int>(row.nID), pOwner, row.bNegative,
                                                             i == EDIT_AMPLITUDE ? 1 : 0x7fff, tiDecimals[i],
                                                             row.bEditable, tlfValues[i], row.pszName);
    }
    CNumericColorEdit& frequency = *GetEdit(EDIT_FREQUENCY);
    if (pUnit->GetCrystalFrequency() > 0.0)
        frequency.SetMaximum(pUnit->GetCrystalFrequency() * 1e6 / 4.0, true);
    SetFrequencySteps(pUnit);
    CNumericColorEdit& phase = *GetEdit(EDIT_PHASE);
    phase.SetSteps(0, 1, 1, 1);
    phase.SetPeriod(360);
    GetEdit(EDIT_SENSITIVITY)->SetSteps(1, 1.0, 1.0, 1.0);
    CNumericColorEdit& amplitude = *GetEdit(EDIT_AMPLITUDE);
    amplitude.SetSteps(1, 0.1, 0.01, 0.001);
    amplitude.SetMinimum(0.0, true);
    amplitude.SetMaximum(MAX_AMPLITUDE, true);
    if (m_sliderSensitivity.GetSafeHwnd())
    {
        m_sliderSensitivity.SetRange(0, SENSITIVITY_SLIDER_MAX);
        m_sliderSensitivity.SetTicFreq(1);
        m_sliderSensitivity.SetPos(pUnit->GetOutputAttenuationIndex());
    }
    UpdateSensitivityRangeText(pUnit);
    pUnit->SetAmplitude(pUnit->GetAmplitude(), TRUE, FALSE);

    double tlfGains[MAX_INPUT_GAINS] = {};
    if (const int iGains = pUnit->GetInputGainValues(tlfGains, MAX_INPUT_GAINS); iGains > 0)
        GetEdit(EDIT_GAIN_IN)->SetAllowedValues(tlfGains, iGains);
    if (const int iFilters = pUnit->GetFilterCount(); iFilters > 0)
    {
        GetEdit(EDIT_FILTER_IN_LOW)->SetAllowedValues(pUnit->GetLowPassFilterTable(), iFilters);
        GetEdit(EDIT_FILTER_IN_HIGH)->SetAllowedValues(pUnit->GetHighPassFilterTable(), iFilters);
    }
    for (const int i : {EDIT_GAIN_OUT_X, EDIT_GAIN_OUT_Y})
        GetEdit(i)->SetAllowedValues(OUTPUT_GAINS, static_cast<int>(std::size(OUTPUT_GAINS)));
    for (const int i :
         {EDIT_GAIN_IN, EDIT_GAIN_OUT_X, EDIT_GAIN_OUT_Y, EDIT_FILTER_IN_LOW, EDIT_FILTER_IN_HIGH})
        Show(i, tlfValues[i]);
    if (pUnit->CanSwitchHighPassFilter())
    {
        if (CWnd* pLabel = Item(IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH))
            pLabel->ShowWindow(SW_HIDE);
        if (CWnd* pCheck = Item(IDC_CHECK_DYNAMIC_FILTER_IN_HI))
            pCheck->ShowWindow(SW_SHOW);
    }
    CNumericColorEdit& filterOut = *GetEdit(EDIT_FILTER_OUT);
    if (bNetworked)
        filterOut.SetSteps(1, 0.1, 0.01, 0.001);
    else
        filterOut.SetAllowedValues(BOARD_OUTPUT_FILTERS, static_cast<int>(std::size(BOARD_OUTPUT_FILTERS)));
    OnEditChanged(pUnit, &filterOut, false);
    UpdatePLLDisplay(pUnit);
    CheckFilters(pUnit);
    ShowSensitivityControls(bNetworked);
}

void CLockInSettingsInterface::ShowSensitivityControls(bool bSlider)
{
    for (const UINT nID : {IDC_DYNAMIC_EDIT_FREQUENCY_SCAN_SENSITIVITY, IDC_STATIC_FREQ_SCAN_SENS,
                           IDC_DYNAMIC_SCROLL_FREQUENCY_SCAN_SENSITIVITY})
        if (CWnd* pItem = Item(nID))
            pItem->ShowWindow(bSlider ? SW_HIDE : SW_SHOW);
    for (const UINT nID : {IDC_SLIDER_FREQ_SHIFT_GAIN, IDC_STATIC_FSG_RANGE_AND_RES})
        if (CWnd* pItem = Item(nID))
            pItem->ShowWindow(bSlider ? SW_SHOW : SW_HIDE);
}

BOOL CLockInSettingsInterface::SetFrequencyEditSteps(const CCommonLockIn* pUnit, CNumericEdit* pEdit)
{
    if (!pUnit || !pEdit)
        return FALSE;
    const double b = pUnit->GetBandwidth();
    if (b != -1.0 && b > 0.0)
    {
        pEdit->SetSteps(0, b, b / 10.0, b / 100.0);
        return TRUE;
    }
    if (pUnit->IsHighQ())
        pEdit->SetSteps(1, 1e-5, 1e-6, 1e-7);
    else
        pEdit->SetSteps(1, 0.01, 0.001, 0.0001);
    return FALSE;
}

void CLockInSettingsInterface::SetFrequencySteps(CCommonLockIn* pUnit)
{
    SetFrequencyEditSteps(pUnit, GetEdit(EDIT_FREQUENCY));
}

void CLockInSettingsInterface::ApplyFrequencyCoupling(CCommonLockIn* pUnit)
{
    if (!pUnit || pUnit->m_iUnitIndex != 1)
        return;
    CNumericColorEdit* pEdit = GetEdit(EDIT_FREQUENCY);
    CWnd* pScroll = Item(IDC_DYNAMIC_SCROLL_FREQ);
    const double lfFactor = pUnit->GetFactorFrom1stDynamic();
    const bool bFree = lfFactor < 0.0;
    if (pEdit->GetSafeHwnd())
        pEdit->EnableWindow(bFree);
    if (pScroll)
        pScroll->EnableWindow(bFree);
    const CCommonLockIn* pFirst = GetLockIn(0);
    if (bFree || !pFirst)
        return;
    pUnit->m_iFreq = Truncate(lfFactor * pFirst->m_iFreq);
    pUnit->SetFrequency(pUnit->m_iFreq, 0);
    Show(EDIT_FREQUENCY, lfFactor * pFirst->GetFrequency());
}

void CLockInSettingsInterface::ApplyFrequency(CCommonLockIn* pUnit, double lfHz)
{
    if (!pUnit->SetFrequencyHz(lfHz, 1, 1, TRUE, TRUE))
        Show(EDIT_FREQUENCY, pUnit->GetFrequency());
}

void CLockInSettingsInterface::LimitAmplitudeEdit(CCommonLockIn* pUnit, CNumericColorEdit* pEdit)
{
    if (!pUnit || !pEdit || !pEdit->GetSafeHwnd())
        return;
    const double lfDivision = pUnit->m_lfDivision > 0.0 ? pUnit->m_lfDivision : 1.0;
    const double lfMaximum = MAX_AMPLITUDE / lfDivision;
    pEdit->SetMaximum(lfMaximum, true);
    if (pEdit->GetValue() > lfMaximum || pUnit->GetAmplitude() > lfMaximum)
    {
        pEdit->SetValue(lfMaximum);
        pUnit->SetAmplitude(static_cast<float>(lfMaximum), TRUE, TRUE);
        pEdit->RefreshColor(false, true);
    }
}

void CLockInSettingsInterface::LimitAmplitude(CCommonLockIn* pUnit)
{
    LimitAmplitudeEdit(pUnit, GetEdit(EDIT_AMPLITUDE));
}

void CLockInSettingsInterface::EnableFilterControls(bool bLow, bool bOn)
{
    const UINT nEditID = bLow ? IDC_DYNAMIC_EDIT_FILTER_IN_LOW : IDC_DYNAMIC_EDIT_FILTER_IN_HIGH;
    const UINT nScrollID = bLow ? IDC_DYNAMIC_SCROLL_FILTER_IN_LOW : IDC_DYNAMIC_SCROLL_FILTER_IN_HIGH;
    for (const UINT nID : {nEditID, nScrollID})
        if (CWnd* pItem = Item(nID))
            pItem->EnableWindow(bOn);
}

void CLockInSettingsInterface::CheckFilters(CCommonLockIn* pUnit)
{
    if (!m_pOwner)
        return;
    m_pOwner->CheckDlgButton(static_cast<int>(IDC_CHECK_DYNAMIC_FILTER_IN_LOW),
                             pUnit->IsLowPassFilterOn() ? BST_CHECKED : BST_UNCHECKED);
    m_pOwner->CheckDlgButton(static_cast<int>(IDC_CHECK_DYNAMIC_FILTER_IN_HI),
                             pUnit->IsHighPassFilterOn() ? BST_CHECKED : BST_UNCHECKED);
    EnableFilterControls(true, pUnit->IsLowPassFilterOn());
    EnableFilterControls(false, pUnit->IsHighPassFilterOn());
}

void CLockInSettingsInterface::OnLowPassCheck(CCommonLockIn* pUnit)
{
    const bool bChecked =
        m_pOwner->IsDlgButtonChecked(static_cast<int>(IDC_CHECK_DYNAMIC_FILTER_IN_LOW)) == 1;
    pUnit->SetLowPassFilter(bChecked, pUnit->GetLowPassFilterFrequency());
    EnableFilterControls(true, bChecked);
}

void CLockInSettingsInterface::OnHighPassCheck(CCommonLockIn* pUnit)
{
    const bool bChecked = m_pOwner->IsDlgButtonChecked(static_cast<int>(IDC_CHECK_DYNAMIC_FILTER_IN_HI)) == 1;
    pUnit->SetHighPassFilter(bChecked, pUnit->GetHighPassFilterFrequency());
    EnableFilterControls(false, pUnit->IsHighPassFilterOn());
}

void CLockInSettingsInterface::ShowPhase(double lfDegrees)
{
    Show(EDIT_PHASE, lfDegrees);
}

void CLockInSettingsInterface::OnEditChanged(CCommonLockIn* pUnit, CNumericColorEdit* pEdit, bool bForce)
{
    if (!pUnit || !pEdit || !pEdit->GetSafeHwnd() || (!pEdit->IsModified() && !bForce))
        return;
    const double lfValue = pEdit->GetValue();
    if (pEdit == GetEdit(EDIT_AMPLITUDE))
        pUnit->SetAmplitude(static_cast<float>(lfValue), TRUE, FALSE);
    else if (pEdit == GetEdit(EDIT_FREQUENCY))
    {
        ApplyFrequency(pUnit, lfValue);
        if (pUnit->m_iUnitIndex == 0)
        {
            if (CDialogDynamicSmall* pSecondBar = GetDialogDynamicSmall(1))
                pSecondBar->ApplyFrequencyCoupling();
        }
        else
            ApplyFrequencyCoupling(pUnit);
    }
    else if (pEdit == GetEdit(EDIT_PHASE))
        pUnit->SetPhase(static_cast<float>(lfValue), TRUE, TRUE);
    else if (pEdit == GetEdit(EDIT_SENSITIVITY))
    {
        pUnit->SetOutputAttenuation(static_cast<float>(lfValue));
        pEdit->SetValue(pUnit->GetOutputAttenuation());
    }
    else if (pEdit == GetEdit(EDIT_GAIN_IN))
        pUnit->SetGainIn(Truncate(lfValue), 1);
    else if (pEdit == GetEdit(EDIT_GAIN_OUT_X))
        pUnit->ChangeGainOutX(Truncate(lfValue), FALSE);
    else if (pEdit == GetEdit(EDIT_GAIN_OUT_Y))
        pUnit->ChangeGainOutY(Truncate(lfValue), FALSE, FALSE);
    else if (pEdit == GetEdit(EDIT_FILTER_OUT))
        pEdit->SetValue(pUnit->SetFilterOut(Truncate(lfValue), 1));
    else if (pEdit == GetEdit(EDIT_FILTER_IN_LOW))
        pUnit->SetLowPassFilter(pUnit->IsLowPassFilterOn(), lfValue);
    else if (pEdit == GetEdit(EDIT_FILTER_IN_HIGH))
        pUnit->SetHighPassFilter(pUnit->IsHighPassFilterOn(), lfValue);
    pEdit->RefreshColor(false, true);
}

void CLockInSettingsInterface::SetFrequency(CCommonLockIn* pUnit, double lfHz)
{
    CNumericColorEdit* pEdit = GetEdit(EDIT_FREQUENCY);
    if (!pEdit->GetSafeHwnd())
        return;
    pEdit->SetValue(lfHz);
    OnEditChanged(pUnit, pEdit, false);
}

void CLockInSettingsInterface::UpdateSensitivityRangeText(CCommonLockIn* pUnit)
{
    if (!pUnit || !pUnit->IsComputedInDsp())
        return;
    if (CWnd* pText = Item(IDC_STATIC_FSG_RANGE_AND_RES))
        pText->SetWindowText(CLockIn::FrequencyShiftRangeText(pUnit->GetOutputAttenuationIndex()));
}

int CLockInSettingsInterface::OnLockInChanged(CCommonLockIn* pUnit, int iCode, int iIndex)
{
    // The notices carry the unit's index on its control unit.
    if (!pUnit || iIndex != pUnit->m_iUnitIndex)
        return -1;
    // A notice before the controls are made has nothing to show.
    if (!m_pOwner)
        return 0;
    switch (iCode)
    {
    case CCommonLockIn::LOCKIN_CHANGED_AMPLITUDE:
        Show(EDIT_AMPLITUDE, pUnit->GetAmplitude());
        break;
    case CCommonLockIn::LOCKIN_CHANGED_PHASE:
        Show(EDIT_PHASE, pUnit->GetPhase());
        break;
    case CCommonLockIn::LOCKIN_CHANGED_FREQUENCY:
        Show(EDIT_FREQUENCY, pUnit->GetFrequency());
        break;
    case CCommonLockIn::LOCKIN_CHANGED_GAIN_IN:
        Show(EDIT_GAIN_IN, pUnit->m_iGainIn);
        break;
    case CCommonLockIn::LOCKIN_CHANGED_GAIN_OUT_X:
        Show(EDIT_GAIN_OUT_X, pUnit->m_iGainOutX);
        break;
    case CCommonLockIn::LOCKIN_CHANGED_GAIN_OUT_Y:
        Show(EDIT_GAIN_OUT_Y, pUnit->m_iGainOutY);
        break;
    case CCommonLockIn::LOCKIN_CHANGED_OUTPUT_ATTENUATION:
        Show(EDIT_SENSITIVITY, pUnit->GetOutputAttenuation());
        if (m_sliderSensitivity.GetSafeHwnd())
            m_sliderSensitivity.SetPos(pUnit->GetOutputAttenuationIndex());
        UpdateSensitivityRangeText(pUnit);
        if (CDialogRetrace* pRetrace = GetDialogRetrace())
            pRetrace->RefreshFrequencyShiftGain();
        UpdatePLLDisplay(pUnit);
        break;
    case CCommonLockIn::LOCKIN_CHANGED_FILTER_OUT:
        Show(EDIT_FILTER_OUT, pUnit->GetFilterOut());
        break;
    case CCommonLockIn::LOCKIN_CHANGED_HIGH_PASS:
        m_pOwner->CheckDlgButton(static_cast<int>(IDC_CHECK_DYNAMIC_FILTER_IN_HI),
                                 pUnit->IsHighPassFilterOn() ? BST_CHECKED : BST_UNCHECKED);
        EnableFilterControls(false, pUnit->IsHighPassFilterOn());
        Show(EDIT_FILTER_IN_HIGH, pUnit->GetHighPassFilterFrequency());
        break;
    case CCommonLockIn::LOCKIN_CHANGED_LOW_PASS:
        m_pOwner->CheckDlgButton(static_cast<int>(IDC_CHECK_DYNAMIC_FILTER_IN_LOW),
                                 pUnit->IsLowPassFilterOn() ? BST_CHECKED : BST_UNCHECKED);
        EnableFilterControls(true, pUnit->IsLowPassFilterOn());
        Show(EDIT_FILTER_IN_LOW, pUnit->GetLowPassFilterFrequency());
        break;
    default:
        break;
    }
    return 0;
}

void CLockInSettingsInterface::RefreshControls(CCommonLockIn* pUnit)
{
    if (!pUnit || !m_pOwner)
        return;
    GetEdit(EDIT_FREQUENCY)->SetValue(pUnit->GetFrequency());
    GetEdit(EDIT_PHASE)->SetValue(pUnit->GetPhase());
    GetEdit(EDIT_SENSITIVITY)->SetValue(pUnit->GetOutputAttenuation());
    if (m_sliderSensitivity.GetSafeHwnd())
        m_sliderSensitivity.SetPos(pUnit->GetOutputAttenuationIndex());
    GetEdit(EDIT_AMPLITUDE)->SetValue(pUnit->GetAmplitude());
    GetEdit(EDIT_GAIN_IN)->SetValue(pUnit->m_iGainIn);
    GetEdit(EDIT_GAIN_OUT_X)->SetValue(pUnit->m_iGainOutX);
    GetEdit(EDIT_GAIN_OUT_Y)->SetValue(pUnit->m_iGainOutY);
    GetEdit(EDIT_FILTER_OUT)->SetValue(pUnit->GetFilterOut());
    GetEdit(EDIT_FILTER_IN_LOW)->SetValue(pUnit->GetLowPassFilterFrequency());
    GetEdit(EDIT_FILTER_IN_HIGH)->SetValue(pUnit->GetHighPassFilterFrequency());
    OnEditChanged(pUnit, GetEdit(EDIT_FILTER_OUT), false);
    LimitAmplitude(pUnit);
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        if (pEdit->GetSafeHwnd())
            pEdit->RefreshColor(false, true);
    CheckFilters(pUnit);
    UpdateSensitivityRangeText(pUnit);
    m_pOwner->Invalidate(TRUE);
}

void CLockInSettingsInterface::ApplyAll(CCommonLockIn* pUnit, bool bForce)
{
    if (!pUnit)
        return;
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        OnEditChanged(pUnit, pEdit.get(), bForce);
    // Only the networked board's units take their sensitivity from the slider; for the others
    // its position would undo the edit just applied.
    if (pUnit->IsComputedInDsp() && m_sliderSensitivity.GetSafeHwnd())
        pUnit->SetOutputAttenuation(SensitivityAt(pUnit, m_sliderSensitivity.GetPos()));
    UpdatePLLDisplay(pUnit);
    UpdateSensitivityRangeText(pUnit);
}

void CLockInSettingsInterface::OnHScroll(CCommonLockIn* pUnit, UINT nSBCode, UINT /*nPos*/, CWnd* pScrollBar)
{
    if (!pUnit || !pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    if (nID == IDC_SLIDER_FREQ_SHIFT_GAIN)
    {
        const float fValue = SensitivityAt(pUnit, m_sliderSensitivity.GetPos());
        pUnit->SetOutputAttenuation(fValue);
        Show(EDIT_SENSITIVITY, pUnit->GetOutputAttenuation());
        UpdateSensitivityRangeText(pUnit);
        UpdatePLLDisplay(pUnit);
        return;
    }
    if (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT)
        return;
    CNumericColorEdit* pEdit = GetEditForScrollBar(nID);
    if (!pEdit || !pEdit->GetSafeHwnd())
        return;
    const bool bUp = nSBCode == SB_LINERIGHT;
    const bool bSensitivity = pEdit == GetEdit(EDIT_SENSITIVITY);
    if (bSensitivity)
    {
        const double lfStep = bUp ? SENSITIVITY_STEP_UP : SENSITIVITY_STEP_DOWN;
        pEdit->SetSteps(1, lfStep, lfStep, lfStep);
    }
    pEdit->Step(bUp);
    if (pEdit == GetEdit(EDIT_GAIN_OUT_X))
    {
        CNumericColorEdit* pY = GetEdit(EDIT_GAIN_OUT_Y);
        pY->SetValue(pEdit->GetValue());
        OnEditChanged(pUnit, pY, false);
    }
    OnEditChanged(pUnit, pEdit, false);
    if (bSensitivity)
        UpdatePLLDisplay(pUnit);
}

void CLockInSettingsInterface::UpdatePLLDisplay(const CCommonLockIn* pUnit)
{
    if (CDialogDynamicSmall* pBar = pUnit ? GetDialogDynamicSmall(pUnit->m_iUnitIndex) : nullptr)
        pBar->UpdatePLLLimits();
}
