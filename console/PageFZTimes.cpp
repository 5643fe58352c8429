#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/GCSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "console/PageFZ.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "dsp/Dsp.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

namespace
{
// The output channels a ramp may not drive: physical channels 1, 2, 3, 5, 6 and 7.
constexpr int EXCLUDED_OUTPUTS[] = {1, 2, 3, 5, 6, 7};
constexpr double LARGEST_WAIT_MS = 4294967295.0;

double SamplingFrequency()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetSamplingFrequency() : 0.0;
}

CChannel* FindOutputChannel(const CString& strName)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    return pOutputs && !strName.IsEmpty() ? pOutputs->FindChannel(strName) : nullptr;
}

CChannel* FindInputChannel(const CString& strName)
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    return pInputs && !strName.IsEmpty() ? pInputs->FindChannel(strName) : nullptr;
}

bool IsAcquiredInput(const CChannel* pChannel)
{
    const auto* pInput = dynamic_cast<const CChannelInput*>(pChannel);
    return pInput && pInput->IsAcquired();
}

CString SelectedText(const CComboBox& combo)
{
    CString strText;
    if (combo.GetSafeHwnd() && combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), strText);
    return strText;
}

std::int64_t TruncatedTo64(double lfValue)
{
    return std::isfinite(lfValue) && std::fabs(lfValue) < 9.0e18 ? static_cast<std::int64_t>(lfValue) : 0;
}
} // namespace

std::int64_t CPageFZ::ComputeTotalTime()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings)
        return 0;
    const CGCSettings* pGC = GetGCSettings();
    const double fs = SamplingFrequency();
    const std::int64_t N = pSettings->m_iNumberOfCurves;
    std::int64_t P = pSettings->m_iNumberOfPoints;
    if (IsIV() || IsGC())
    {
        const CNumericColorEdit* pOver = GetEdit(EDIT_OVERVOLTAGE);
        const double v = pOver->GetSafeHwnd() ? pOver->GetValue() : pSettings->m_iOvervoltage;
        P = TruncatedTo64(static_cast<double>(P) * (1.0 + v / 100.0));
    }
    if (fs <= 0.0 || P <= 0)
    {
        LogMessage(
            "[CPageFZ::ComputeTotalTime] No time without a sampling frequency (%g Hz) or points (%lld)", fs,
            static_cast<long long>(P));
        return 0;
    }
    std::int64_t S = 1;
    if (pGC && (pGC->IsRampMode() || pGC->IsTimeMode()))
    {
        double lfSamples = 0.0;
        if (pGC->IsRampMode())
        {
            if (pSettings->m_lfSpeed == 0.0)
            {
                LogMessage("[CPageFZ::ComputeTotalTime] No time for a ramp of speed 0");
                return 0;
            }
            lfSamples = std::fabs(pSettings->GetEndBias() - pSettings->GetStartBias()) * fs /
                        (static_cast<double>(P) * pSettings->m_lfSpeed);
        }
        else
            lfSamples = pGC->GetCurveTime() * fs / (static_cast<double>(P) * 1000.0);
        S = std::max(RoundToNearestInt(lfSamples), 1);
    }
    else if (!pGC)
        S = TruncatedTo64(SamplesValue());
    std::int64_t R = 0;
    if (pSettings->m_bRecoverTimeEnable)
    {
        R = static_cast<std::int64_t>(pSettings->m_iRecoverTime) * (N - 1);
        if (IsIV() || IsGC())
            R += TruncatedTo64(static_cast<double>(N - 1) * pSettings->m_lfRecoverTimeFeedbackOff);
    }
    std::int64_t T = TruncatedTo64(static_cast<double>(P * S * N) * 1000.0 / fs);
    std::int64_t W = 0;
    if (pSettings->IsForwardAndBackward())
    {
        T *= 2;
        W = RoundToNearestInt(pSettings->m_lfWaitTime * static_cast<double>(N));
    }
    const std::int64_t I = RoundToNearestInt(pSettings->m_lfInitialWaitTime * static_cast<double>(N));
    std::int64_t iTotal = T + W + I + R;
    if (pSettings->m_bAtomTrackingActive)
        iTotal +=
            static_cast<std::int64_t>(pSettings->m_iNumberOfCurvesToAcquire) * pSettings->m_iAtomTrackingTime;
    return iTotal;
}

std::int64_t CPageFZ::ComputeIVTime()
{
    const CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    if (!pIVs)
        return 0;
    const double fl = GetDSPLoopFrequency();
    const double lfSamples =
        GetEdit(EDIT_IV_SAMPLES)->GetSafeHwnd() ? GetEdit(EDIT_IV_SAMPLES)->GetValue() : 0.0;
    const double lfIVs = GetEdit(EDIT_IV_NUMBER)->GetSafeHwnd() ? GetEdit(EDIT_IV_NUMBER)->GetValue() : 0.0;
    if (fl <= 0.0)
    {
        LogMessage("[CPageFZ::ComputeIVTime] No IV time without a loop frequency");
        return 0;
    }
    return TruncatedTo64(2.0 * lfSamples * pIVs->m_iNumberOfIVPoints * lfIVs / fl * 1000.0 +
                         pIVs->m_lfWaitTimeInIV * lfIVs);
}

double CPageFZ::ComputeSpeed()
{
    const CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || !KindBit())
        return 0.0;
    const double lfSpan = IsFZ() || IsIZ()
                              ? pSettings->m_lfInitialValue
                              : std::fabs(pSettings->m_lfInitialValue - pSettings->m_lfFinalValue);
    const double lfSteps = SamplesValue() * pSettings->m_iNumberOfPoints;
    if (lfSteps == 0.0)
    {
        LogMessage("[CPageFZ::ComputeSpeed] No speed without samples or points");
        return 0.0;
    }
    return lfSpan / lfSteps * GetDSPLoopFrequency();
}

double CPageFZ::ComputeIVSpeed()
{
    const CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    if (!pIVs)
        return 0.0;
    const double lfSamples =
        GetEdit(EDIT_IV_SAMPLES)->GetSafeHwnd() ? GetEdit(EDIT_IV_SAMPLES)->GetValue() : 0.0;
    const double lfSteps = static_cast<double>(pIVs->m_iNumberOfIVPoints) * lfSamples;
    if (lfSteps == 0.0)
        return 0.0;
    return std::fabs(pIVs->m_lfSecondBiasVoltage - pIVs->m_lfFirstBiasVoltage) / lfSteps *
           GetDSPLoopFrequency();
}

double CPageFZ::GetMaximumSpeed()
{
    const CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || pSettings->m_iNumberOfPoints == 0)
        return 0.0;
    const double lfSpan = IsFZ() || IsIZ()
                              ? std::fabs(pSettings->m_lfInitialValue)
                              : std::fabs(pSettings->m_lfFinalValue - pSettings->m_lfInitialValue);
    return lfSpan * SamplingFrequency() / pSettings->m_iNumberOfPoints;
}

void CPageFZ::UpdateComputedTimes()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || !m_bPageInitialized)
        return;
    const std::int64_t t = ComputeTotalTime();
    const int iTime = static_cast<int>(std::clamp<std::int64_t>(t, INT_MIN, INT_MAX));
    GetEdit(EDIT_TOTAL_TIME)->SetValue(static_cast<double>(t), false, true);
    pSettings->m_iCurveTime = iTime;
    pSettings->m_iPageCurveTime = iTime;
    if (CCurveWithIVsAcqSettings* pIVs = GetIVSettings())
    {
        const std::int64_t ti = ComputeIVTime();
        GetEdit(EDIT_IV_TIME)->SetValue(static_cast<double>(ti), false, true);
        pIVs->m_iIVCurveTime = static_cast<int>(std::clamp<std::int64_t>(ti, INT_MIN, INT_MAX));
    }
    if (!IsGC())
    {
        GetEdit(EDIT_SPEED)->SetValue(std::fabs(ComputeSpeed()), false, true);
        GetEdit(EDIT_SPEED)->RefreshColor(false, true);
    }
    if (GetEdit(EDIT_IV_SPEED)->GetSafeHwnd())
        GetEdit(EDIT_IV_SPEED)->SetValue(RoundToSignificantDigits(ComputeIVSpeed() / 1000.0, 4), false, true);
}

LRESULT CPageFZ::OnNumericValueValidated(WPARAM /*wParam*/, LPARAM lParam)
{
    auto* pEdit = reinterpret_cast<CNumericColorEdit*>(lParam);
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pEdit || !pSettings)
        return 0;
    if (pEdit == GetEdit(EDIT_SPEED))
    {
        const double M = GetMaximumSpeed();
        const double lfTyped = pEdit->GetValue();
        if (M == 0.0 || lfTyped == 0.0)
        {
            // Nothing to quantise against: the typed speed stays.
            LogMessage("[CPageFZ::OnNumericValueValidated] The speed %g is not quantised (maximum %g)",
                       lfTyped, M);
            pSettings->m_lfSpeed = lfTyped;
        }
        else
        {
            const double r = M / lfTyped;
            const int n = RoundToNearestInt(r < 1.0 ? 1.0 : r);
            pSettings->m_lfSpeed = M / n;
            pEdit->SetValue(pSettings->m_lfSpeed, false, true);
            if (!IsGC())
            {
                pSettings->m_iNumberOfSamples = n;
                GetEdit(EDIT_SAMPLES)->SetValue(n, false, true);
                GetEdit(EDIT_SAMPLES)->RefreshColor(false, true);
            }
        }
        UpdateComputedTimes();
    }
    pEdit->RefreshColor(false, true);
    return 0;
}

void CPageFZ::QuantiseSpeedAfterStep(double lfBefore, bool bDown)
{
    CCurveAcqSettings* pSettings = GetSettings();
    CNumericColorEdit* pSpeed = GetEdit(EDIT_SPEED);
    if (!pSettings)
        return;
    const double M = GetMaximumSpeed();
    const int e = lfBefore != 0.0 ? RoundToNearestInt(M / lfBefore) : 0;
    const double f = pSpeed->GetValue();
    const double g = std::pow(10.0, -pSpeed->GetDecimals());
    double lfShown = lfBefore;
    if (f >= g)
    {
        int h = RoundToNearestInt(M / f);
        // Every click changes the samples by at least one.
        if (h == e)
            h = bDown ? e + 1 : e - 1;
        lfShown = h > 0 ? M / h : M;
    }
    pSpeed->SetValue(lfShown, false, true);
    pSettings->m_lfSpeed = lfShown;
    pSpeed->RefreshColor(false, true);
    if (!IsGC() && M != 0.0 && lfShown != 0.0)
    {
        pSettings->m_iNumberOfSamples = RoundToNearestInt(M / lfShown);
        GetEdit(EDIT_SAMPLES)->SetValue(pSettings->m_iNumberOfSamples, false, true);
        GetEdit(EDIT_SAMPLES)->RefreshColor(false, true);
    }
}

void CPageFZ::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT)
        return;
    CCurveAcqSettings* pSettings = GetSettings();
    const auto* pBar = reinterpret_cast<const CWnd*>(pScrollBar);
    const Edit_e eEdit = EditOfScrollBar(pBar ? static_cast<UINT>(pBar->GetDlgCtrlID()) : 0);
    if (pSettings && eEdit != EDIT_COUNT && GetEdit(eEdit)->GetSafeHwnd())
    {
        CNumericColorEdit* pEdit = GetEdit(eEdit);
        const double lfBefore = pEdit->GetValue();
        const bool bDown = nSBCode == SB_LINELEFT;
        pEdit->Step(!bDown);
        CGCSettings* pGC = GetGCSettings();
        switch (eEdit)
        {
        case EDIT_FORWARD:
            if (pGC && pGC->IsTimeMode())
                pGC->SetPulseValue(pEdit->GetValue());
            else if (IsIV() || IsGC())
                pSettings->m_lfInitialValue = pEdit->GetValue();
            break;
        case EDIT_BACKWARD:
            if (IsIV() || (pGC && pGC->IsRampMode()))
                pSettings->m_lfFinalValue = pEdit->GetValue();
            break;
        case EDIT_SPEED:
            QuantiseSpeedAfterStep(lfBefore, bDown);
            break;
        case EDIT_INITIAL_WAIT_TIME:
            if (pGC && pGC->IsTimeMode())
                pGC->SetCurveTime(pEdit->GetValue());
            break;
        case EDIT_SECOND_INITIAL:
            pSettings->m_lf2ndInitialValue = pEdit->GetValue();
            break;
        case EDIT_SECOND_FINAL:
            pSettings->m_lf2ndFinalValue = pEdit->GetValue();
            break;
        default:
            break;
        }
    }
    UpdateComputedTimes();
    CCurveFZPropertyPage::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CPageFZ::FillLimitChannelList()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || !m_comboLimitChannel.GetSafeHwnd())
        return;
    m_comboLimitChannel.FillChannelList(CHANNEL_LIST_ACQUIRED, false);
    CChannel* pLimit = pSettings->GetLimitChannel();
    if (pLimit && IsAcquiredInput(pLimit) &&
        SelectComboStringExact(&m_comboLimitChannel, -1, pLimit->GetName()) >= 0)
        return;
    if (m_comboLimitChannel.GetCount() > 0)
        m_comboLimitChannel.SetCurSel(0);
    pSettings->SetLimitChannel(FindInputChannel(SelectedText(m_comboLimitChannel)));
}

void CPageFZ::FillLimitUnitList()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || !m_comboLimitUnit.GetSafeHwnd())
        return;
    m_comboLimitUnit.ResetContent();
    const CChannel* pLimit = pSettings->GetLimitChannel();
    if (!pLimit)
        return;
    for (int i = 0; i < pLimit->GetUnitCount(); ++i)
        m_comboLimitUnit.AddString(pLimit->GetUnitName(i));
    if (m_comboLimitUnit.GetCount() > 0)
    {
        m_comboLimitUnit.SetCurSel(0);
        pSettings->m_strUnits = SelectedText(m_comboLimitUnit);
    }
}

void CPageFZ::FillIVChannelList()
{
    CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    if (!pIVs || !m_comboIVChannel.GetSafeHwnd())
        return;
    m_comboIVChannel.FillChannelList(CHANNEL_LIST_ACQUIRED, false);
    CChannel* pIV = pIVs->GetIVChannel();
    if (!(pIV && IsAcquiredInput(pIV) && SelectComboStringExact(&m_comboIVChannel, -1, pIV->GetName()) >= 0))
    {
        if (m_comboIVChannel.GetCount() > 0)
            m_comboIVChannel.SetCurSel(0);
        pIVs->SetIVChannel(FindInputChannel(SelectedText(m_comboIVChannel)));
    }
    m_comboIVChannel.EnableWindow(TRUE);
}

void CPageFZ::FillIVUnitList()
{
    CCurveWithIVsAcqSettings* pIVs = GetIVSettings();
    if (!pIVs || !m_comboIVUnits.GetSafeHwnd())
        return;
    m_comboIVUnits.ResetContent();
    const CChannel* pIV = pIVs->GetIVChannel();
    if (!pIV)
        return;
    for (int i = 0; i < pIV->GetUnitCount(); ++i)
        m_comboIVUnits.AddString(pIV->GetUnitName(i));
    if (SelectComboStringExact(&m_comboIVUnits, -1, pIVs->m_strCurrentUnits) < 0 &&
        m_comboIVUnits.GetCount() > 0)
    {
        m_comboIVUnits.SetCurSel(0);
        pIVs->m_strCurrentUnits = SelectedText(m_comboIVUnits);
    }
}

void CPageFZ::FillOutputChannelList(int iWhich)
{
    CCurveAcqSettings* pSettings = GetSettings();
    CZoltComboBox* pCombo = iWhich == 1 && (IsIV() || IsGC()) ? &m_comboOutputChannel
                            : iWhich == 2 && IsGC()           ? &m_comboOutputChannel2nd
                                                              : nullptr;
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (!pSettings || !pCombo || !pCombo->GetSafeHwnd())
        return;
    pCombo->ResetContent();
    for (int i = 0; pOutputs && i < pOutputs->GetChannelCount(); ++i)
    {
        const CChannel* pChannel = pOutputs->GetChannel(i);
        bool bExcluded = false;
        for (const int n : EXCLUDED_OUTPUTS)
            bExcluded = bExcluded || pChannel->GetPrimaryChannelName() == GetChannelName(n);
        if (!bExcluded)
            pCombo->AddString(pChannel->GetName());
    }
    const CChannel* pShown = iWhich == 1 ? pSettings->GetOutputChannel() : pSettings->m_p2ndOutputChannel;
    if (!(pShown && SelectComboStringExact(pCombo, -1, pShown->GetName()) >= 0) && pCombo->GetCount() > 0)
        pCombo->SetCurSel(0);
    UpdateChannelLabels(SelectedText(*pCombo), iWhich);
}

void CPageFZ::UpdateChannelLabels(const CString& strName, int iWhich)
{
    const CChannel* pChannel = FindOutputChannel(strName);
    if (!pChannel)
        return;
    CString strUnit = pChannel->GetUnitName();
    CString strText;
    if (IsGC() && iWhich == 2)
    {
        strText.Format("Initial value (%s): ", strUnit.GetString());
        SetDlgItemText(IDC_LABEL_GC_INITIAL_VALUE_2NDCHN, strText);
        strText.Format("Final value (%s): ", strUnit.GetString());
        SetDlgItemText(IDC_LABEL_GC_FINAL_VALUE_2NDCHN, strText);
        return;
    }
    if (IsGC() && IsGCTimeMode())
    {
        strText.Format("Pulse value (%s): ", strUnit.GetString());
        SetDlgItemText(IDC_LABEL_Z_FWD, strText);
        SetDlgItemText(IDC_CHECK_KEEP_FEEDBACK_ACTIVE, "Feedback On during curve");
        return;
    }
    if (IsGC())
    {
        strText.Format("Initial value (%s): ", strUnit.GetString());
        SetDlgItemText(IDC_LABEL_Z_FWD, strText);
        strText.Format("Final value (%s): ", strUnit.GetString());
        SetDlgItemText(IDC_LABEL_Z_BWD, strText);
        SetDlgItemText(IDC_CHECK_KEEP_FEEDBACK_ACTIVE, "Feedback On during ramp");
    }
    else
    {
        if (strUnit == "V")
            strUnit = "mV";
        strText.Format("%s value 1 (%s): ", strName.GetString(), strUnit.GetString());
        SetDlgItemText(IDC_LABEL_Z_FWD, strText);
        strText.Format("%s value 2 (%s): ", strName.GetString(), strUnit.GetString());
        SetDlgItemText(IDC_LABEL_Z_BWD, strText);
    }
    strText.Format("Speed (%s/%s): ", strUnit.GetString(), "s");
    SetDlgItemText(IDC_LABEL_SPEED, strText);
}

void CPageFZ::OnSelChangeChannelLimit()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const CString strOldUnit = pSettings->m_strUnits;
    CChannel* pPrevious = pSettings->GetLimitChannel();
    CChannel* pNew = FindInputChannel(m_comboLimitChannel.GetSelectedText());
    pSettings->SetLimitChannel(pNew);
    FillLimitUnitList();
    if (IsGC() && pPrevious && pNew && pPrevious->GetName() != pNew->GetName())
        pSettings->m_lfLimitValue =
            GetEdit(EDIT_LIMIT)->SetRangeFromChannel(pNew, pSettings->m_strUnits, pPrevious, strOldUnit);
}

void CPageFZ::OnSelChangeUnitLimit()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const CString strOldUnit = pSettings->m_strUnits;
    pSettings->m_strUnits = SelectedText(m_comboLimitUnit);
    CChannel* pLimit = pSettings->GetLimitChannel();
    if (IsGC() && pLimit && strOldUnit != pSettings->m_strUnits)
        pSettings->m_lfLimitValue =
            GetEdit(EDIT_LIMIT)->SetRangeFromChannel(pLimit, pSettings->m_strUnits, pLimit, strOldUnit);
}

void CPageFZ::OnSelChangeOutputChannel()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || !(IsIV() || IsGC()))
        return;
    CChannel* pPrevious = pSettings->GetOutputChannel();
    const CString strName = m_comboOutputChannel.GetSelectedText();
    CChannel* pNew = FindOutputChannel(strName);
    pSettings->SetOutputChannel(pNew);
    UpdateChannelLabels(strName, 1);
    UpdateComputedTimes();
    CGCSettings* pGC = GetGCSettings();
    if (!pGC || !pPrevious || !pNew || pPrevious->GetName() == pNew->GetName())
        return;
    const CString strNewUnit = pNew->GetUnitName();
    const CString strOldUnit = pPrevious->GetUnitName();
    const double lfForward =
        GetEdit(EDIT_FORWARD)->SetRangeFromChannel(pNew, strNewUnit, pPrevious, strOldUnit);
    if (pGC->IsTimeMode())
        pGC->SetPulseValue(lfForward);
    else
        pSettings->m_lfInitialValue = lfForward;
    if (!pGC->IsRampMode())
        return;
    pSettings->m_lfFinalValue =
        GetEdit(EDIT_BACKWARD)->SetRangeFromChannel(pNew, strNewUnit, pPrevious, strOldUnit);
    const int iDAC = pPrevious->PhysicalToDAC(pSettings->m_lfSpeed);
    pSettings->m_lfSpeed = pNew->DACToPhysical(iDAC);
    GetEdit(EDIT_SPEED)->SetValue(pSettings->m_lfSpeed, false, true);
    GetEdit(EDIT_SPEED)->RefreshColor(false, true);
}

void CPageFZ::OnSelChange2ndOutputChannel()
{
    CCurveAcqSettings* pSettings = GetSettings();
    if (!pSettings || !IsGC())
        return;
    CChannel* pPrevious = pSettings->m_p2ndOutputChannel;
    const CString strName = m_comboOutputChannel2nd.GetSelectedText();
    CChannel* pNew = FindOutputChannel(strName);
    pSettings->m_p2ndOutputChannel = pNew;
    UpdateChannelLabels(strName, 2);
    UpdateComputedTimes();
    if (!pPrevious || !pNew || pPrevious->GetName() == pNew->GetName())
        return;
    const CString strNewUnit = pNew->GetUnitName();
    const CString strOldUnit = pPrevious->GetUnitName();
    pSettings->m_lf2ndInitialValue =
        GetEdit(EDIT_SECOND_INITIAL)->SetRangeFromChannel(pNew, strNewUnit, pPrevious, strOldUnit);
    pSettings->m_lf2ndFinalValue =
        GetEdit(EDIT_SECOND_FINAL)->SetRangeFromChannel(pNew, strNewUnit, pPrevious, strOldUnit);
}

void CPageFZ::FillModeList()
{
    CGCSettings* pGC = GetGCSettings();
    if (!pGC || !m_comboMode.GetSafeHwnd())
        return;
    m_comboMode.ResetContent();
    m_comboMode.AddString("Ramp");
    m_comboMode.AddString("Time");
    if (!pGC->IsRampMode() && !pGC->IsTimeMode())
        pGC->SetMode(GC_MODE_RAMP);
    SelectComboStringExact(&m_comboMode, -1, pGC->IsTimeMode() ? "Time" : "Ramp");
    UpdateGCModeControls(true);
}

void CPageFZ::OnSelChangeMode()
{
    CGCSettings* pGC = GetGCSettings();
    if (!pGC)
        return;
    pGC->SetModeByName(m_comboMode.GetSelectedText());
    UpdateGCModeControls(false);
}

void CPageFZ::UpdateGCModeControls(bool bLabelsOnly)
{
    CGCSettings* pGC = GetGCSettings();
    if (!pGC)
        return;
    const bool bRamp = pGC->IsRampMode();
    const bool bTime = pGC->IsTimeMode();
    ShowControls({IDC_CHECK_GC_SECOND_CHANNEL_ENABLED,
                  IDC_STATIC_SECOND_CHANNEL_ENABLED,
                  IDC_LABEL_IV_OUTPUT_CHANNEL_2NDCHN,
                  IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL_2NDCHN,
                  IDC_LABEL_GC_INITIAL_VALUE_2NDCHN,
                  IDC_EDIT_GC_INITIAL_VALUE_2NDCHN,
                  IDC_SCROLL_GC_INITIAL_VALUE_2NDCHN,
                  IDC_LABEL_GC_FINAL_VALUE_2NDCHN,
                  IDC_EDIT_GC_FINAL_VALUE_2NDCHN,
                  IDC_SCROLL_GC_FINAL_VALUE_2NDCHN,
                  IDC_LABEL_OVERVOLTAGE,
                  IDC_EDIT_FZ_OVERVOLTAGE,
                  IDC_SCROLL_FZ_OVERVOLTAGE,
                  IDC_LABEL_Z_BWD,
                  IDC_EDIT_FZ_BACKWARD,
                  IDC_SCROLL_FZ_BACKWARD,
                  IDC_CHECK_STAIRS_VOLTAGE,
                  IDC_IV_FORWARD,
                  IDC_IV_BACKWARD_FORWARD,
                  IDC_LABEL_SPEED,
                  IDC_EDIT_FZ_SPEED,
                  IDC_SCROLL_FZ_SPEED},
                 bRamp);
    ShowControls({IDC_LABEL_DECAY, IDC_EDIT_FZ_DECAY, IDC_SCROLL_FZ_DECAY, IDC_CHECK_ALTERNATE_LIMITS},
                 false);
    UpdateChannelLabels(SelectedText(m_comboOutputChannel), 1);
    if (CCurveAcqSettings* pSettings = GetSettings(); pSettings && pSettings->m_b2ndOutputChannelEnabled)
        UpdateChannelLabels(SelectedText(m_comboOutputChannel2nd), 2);
    ShowControls({IDC_CHECK_MAKE_PULSE, IDC_STATIC_GC_MAIN_OUTPUT_PULSE}, bTime);
    ShowControls({IDC_STATIC_GC_MAIN_OUTPUT_CHANNEL}, !bTime);
    SetDlgItemText(IDC_STATIC_GC_WAIT_TIME, bTime ? "Curve time (ms):" : "Intermediate wait (ms):");
    UpdateToolTip(IDC_STATIC_GC_WAIT_TIME,
                  bTime ? "Measurement time for each curve." : "Wait time between forward and backward.");
    if (bLabelsOnly)
        return;
    CCurveAcqSettings* pSettings = GetSettings();
    CNumericColorEdit* pForward = GetEdit(EDIT_FORWARD);
    CNumericColorEdit* pWait = GetEdit(EDIT_WAIT_TIME);
    CChannel* pOutput = pSettings->GetOutputChannel();
    const CString strUnit = pOutput ? pOutput->GetUnitName() : CString();
    if (bRamp)
    {
        pForward->SetName("Initial Value");
        pForward->SetValue(pSettings->m_lfInitialValue);
        pWait->SetDecimals(1);
        pWait->SetValue(pSettings->m_lfWaitTime);
        pWait->SetMinimum(0.0, true);
        pWait->SetMaximum(LARGEST_WAIT_MS, true);
        pSettings->m_lfFinalValue =
            GetEdit(EDIT_BACKWARD)->SetRangeFromChannel(pOutput, strUnit, nullptr, CString());
    }
    else if (bTime)
    {
        pForward->SetName("Pulse value");
        pForward->SetValue(pGC->GetPulseValue());
        pSettings->m_lfInitialValue = pForward->SetRangeFromChannel(pOutput, strUnit, nullptr, CString());
        // A curve of a thousandth of a millisecond needs the decimals to show it.
        pWait->SetDecimals(3);
        pWait->SetValue(pGC->GetCurveTime());
        pWait->SetMinimum(0.001, true);
        pWait->SetMaximum(LARGEST_WAIT_MS, true);
    }
    EnableTurnWait();
}
