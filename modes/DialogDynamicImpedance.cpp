#include "modes/DialogDynamicImpedance.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/DynamicImpedanceData.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "console/TopoDlgBar.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "data/CurveDataLock.h"
#include "devices/CommonLockIn.h"
#include "devices/DynamicMessages.h"
#include "dsp/Dsp.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr double DEFAULT_MIN_HZ = 1.0;
constexpr double DEFAULT_MAX_HZ = 1000000.0;
constexpr double PEAK_SHARE = 0.95;
constexpr double SLOPE_SHARE = 0.2;
constexpr int SPECTROSCOPY_RUN = 8;

constexpr DWORD RADIO = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD BUTTON = BS_PUSHBUTTON | WS_TABSTOP;
const CDialog::UnitItem_t IMPEDANCE_CONTROLS[] = {
    {"Button", "Calibration", RADIO | WS_GROUP, 8, 366, 60, 12, IDC_RADIO_IM_CALIBRATION},
    {"Button", "Spectroscopy", RADIO, 72, 366, 64, 12, IDC_RADIO_IM_SPECTROSCOPY},
    {"Button", "Spectroscopy", BUTTON, 140, 364, 70, 16, IDC_BUTTON_SPECT},
    {"Static", "Points:", SS_LEFT, 8, 388, 30, 12, IDC_LABEL_POINTS},
    {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 40, 386, 50, 120, IDC_COMBO_POINTS},
    {"Button", "Feedback On", RADIO | WS_GROUP, 96, 388, 60, 12, IDC_RADIO_FEEDBACK_ON},
    {"Button", "Feedback Off", RADIO, 160, 388, 60, 12, IDC_RADIO_FEEDBACK_OFF},
    {"Button", "Save", BUTTON, 238, 300, 48, 16, IDC_DYNAMIC_BUTTON_SAVE_PS},
    {"Button", "Save", BUTTON, 290, 300, 48, 16, IDC_DYNAMIC_BUTTON_SAVE_GS},
    {"Button", "Save", BUTTON, 342, 300, 46, 16, IDC_DYNAMIC_BUTTON_SAVE_XY_IM},
};
// What the impedance panel never shows.
constexpr int HIDDEN[] = {IDC_COMBO_DYNAMIC_EXTRA_CHANNEL, IDC_CHECK_DYNAMIC_SHOW_EXTRA_CHANNEL,
                          IDC_DYNAMIC_BUTTON_SAVE_XY,      IDC_DYNAMIC_BUTTON_SAVE_AMP,
                          IDC_DYNAMIC_BUTTON_TUNE,         IDC_DYNAMIC_BUTTON_SCAN_PHASE,
                          IDC_DYNAMIC_BUTTON_FIT_PHASE,    IDC_DYNAMIC_BUTTON_AMP,
                          IDC_DYNAMIC_BUTTON_XY,           IDC_CHECK_VIEW_GAUSSIAN_FIT,
                          IDC_CHECK_DYMANIC_SELECT_LIMITS, IDC_STATIC_INFO};
// Shown only in the calibration layout.
constexpr int CALIBRATION_SHOWN[] = {
    IDC_DYNAMIC_STATIC_PHASE,        IDC_DYNAMIC_EDIT_PHASE,          IDC_DYNAMIC_SCROLL_PHASE,
    IDC_DYNAMIC_STATIC_FILTER_OUT,   IDC_DYNAMIC_EDIT_FILTER_OUT,     IDC_DYNAMIC_SCROLL_FILTER_OUT,
    IDC_CHECK_DYNAMIC_FILTER_IN_LOW, IDC_DYNAMIC_EDIT_FILTER_IN_LOW,  IDC_DYNAMIC_SCROLL_FILTER_IN_LOW,
    IDC_CHECK_DYNAMIC_FILTER_IN_HI,  IDC_DYNAMIC_EDIT_FILTER_IN_HIGH, IDC_DYNAMIC_SCROLL_FILTER_IN_HIGH};
// Shown only in the spectroscopy layout.
constexpr int SPECTROSCOPY_SHOWN[] = {IDC_LABEL_POINTS, IDC_COMBO_POINTS, IDC_RADIO_FEEDBACK_ON,
                                      IDC_RADIO_FEEDBACK_OFF};
// Enabled only in the calibration layout.
constexpr int CALIBRATION_ENABLED[] = {
    IDC_DYNAMIC_STATIC_GAIN_IN,         IDC_DYNAMIC_EDIT_GAIN_IN,        IDC_DYNAMIC_SCROLL_GAIN_IN,
    IDC_DYNAMIC_STATIC_GAIN_OUT_X,      IDC_DYNAMIC_EDIT_GAIN_OUT_X,     IDC_DYNAMIC_SCROLL_GAIN_OUT_X,
    IDC_DYNAMIC_STATIC_GAIN_OUT_Y,      IDC_DYNAMIC_EDIT_GAIN_OUT_Y,     IDC_DYNAMIC_SCROLL_GAIN_OUT_Y,
    IDC_DYNAMIC_STATIC_RESONANCE_FREQ,  IDC_TEXT_DYNAMIC_INFO_FREQUENCY, IDC_DYNAMIC_STATIC_FREQ,
    IDC_DYNAMIC_STATIC_QUALITY_FACTOR,  IDC_DYNAMIC_STATIC_BANDWIDTH,    IDC_DYNAMIC_BUTTON_LINEAR_SCAN,
    IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN};
// The labels whose texts the layouts change: calibration, spectroscopy.
struct Label_t
{
    int nID;
    const char* pszCalibration;
    const char* pszSpectroscopy;
};
constexpr Label_t LABELS[] = {{IDC_DYNAMIC_STATIC_DELAY, "Delay (a.u.):", "Samples/Point:"},
                              {IDC_DYNAMIC_TEXT_AMPLITUDE, "Calibrated Phase Shift:", "X Calibrated:"},
                              {IDC_DYNAMIC_TEXT_EXTRA_CHANNEL, "Calibrated Gain Shift:", "Y Calibrated:"}};

void FillLine(CCurve& curve, int iLine, const std::vector<double>& x, const std::vector<double>& y)
{
    for (int i = 0; i < static_cast<int>(x.size()); ++i)
        curve.SetPoint(iLine, i, x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogDynamicImpedance, CDialogDynamic)
ON_COMMAND(IDC_RADIO_IM_CALIBRATION, &CDialogDynamicImpedance::OnCalibration)
ON_COMMAND(IDC_RADIO_IM_SPECTROSCOPY, &CDialogDynamicImpedance::OnSpectroscopyLayout)
ON_COMMAND(IDC_RADIO_FEEDBACK_ON, &CDialogDynamicImpedance::OnFeedbackOn)
ON_COMMAND(IDC_RADIO_FEEDBACK_OFF, &CDialogDynamicImpedance::OnFeedbackOff)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_POINTS, &CDialogDynamicImpedance::OnPointsChanged)
ON_COMMAND(IDC_BUTTON_DYNAMIC_DEFAULT_VALUES, &CDialogDynamicImpedance::OnDefaultImpedanceLimits)
ON_COMMAND(IDC_BUTTON_SPECT, &CDialogDynamicImpedance::OnSpectroscopy)
ON_COMMAND(IDC_DYNAMIC_BUTTON_SAVE_XY_IM, &CDialogDynamicImpedance::OnSaveXYImpedance)
ON_COMMAND(IDC_DYNAMIC_BUTTON_SAVE_PS, &CDialogDynamicImpedance::OnSavePhaseShift)
ON_COMMAND(IDC_DYNAMIC_BUTTON_SAVE_GS, &CDialogDynamicImpedance::OnSaveGainShift)
ON_MESSAGE(WM_DYNAMIC_LINEAR_SCAN_DONE, &CDialogDynamicImpedance::OnImpedanceLinearScanDone)
ON_MESSAGE(WM_DYNAMIC_EXP_SCAN_DONE, &CDialogDynamicImpedance::OnImpedanceExpScanDone)
END_MESSAGE_MAP()

CDialogDynamicImpedance::CDialogDynamicImpedance(CCommonLockIn* pLockIn, CWnd* pParent)
    : CDialogDynamic(pLockIn, pParent)
{
    int cx = 0;
    int cy = 0;
    GetTemplateSize(cx, cy);
    for (const UnitItem_t& item : IMPEDANCE_CONTROLS)
    {
        RECT rect = {item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(&rect);
        AddItem(item.lpszClass, item.lpszText, item.dwStyle, rect, item.nID);
    }
}

void CDialogDynamicImpedance::DoDataExchange(CDataExchange* pDX)
{
    CDialogDynamic::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_POINTS, m_comboPoints);
}

BOOL CDialogDynamicImpedance::OnInitDialog()
{
    const BOOL bResult = CDialogDynamic::OnInitDialog();
    for (const int nID : HIDDEN)
        GetDlgItem(nID)->ShowWindow(SW_HIDE);
    CString strTitle;
    GetWindowText(strTitle);
    SetWindowText(strTitle + " - Impedance");
    CheckDlgButton(IDC_RADIO_IM_CALIBRATION, BST_CHECKED);
    CheckDlgButton(IDC_RADIO_IM_SPECTROSCOPY, BST_UNCHECKED);
    SetLayout(true);
    GetDlgItem(IDC_RADIO_IM_SPECTROSCOPY)->EnableWindow(FALSE);
    const CDynamicImpedanceData* pData = GetDynamicImpedanceData();
    for (int i = 1; i <= POINT_CHOICES; ++i)
    {
        CString strPoints;
        strPoints.Format("%i", 1 << i);
        const int iItem = m_comboPoints.AddString(strPoints);
        if (pData && pData->m_iNumberOfPoints == (1 << i))
            m_comboPoints.SetCurSel(iItem);
    }
    for (const int nID :
         {IDC_DYNAMIC_BUTTON_SAVE_PS, IDC_DYNAMIC_BUTTON_SAVE_GS, IDC_DYNAMIC_BUTTON_SAVE_XY_IM})
        GetDlgItem(nID)->EnableWindow(FALSE);
    return bResult;
}

bool CDialogDynamicImpedance::IsCalibrationLayout() const
{
    return IsDlgButtonChecked(IDC_RADIO_IM_CALIBRATION) == BST_CHECKED;
}

void CDialogDynamicImpedance::SetLayout(bool bCalibration)
{
    for (const Label_t& label : LABELS)
        SetDlgItemText(label.nID, bCalibration ? label.pszCalibration : label.pszSpectroscopy);
    for (const int nID : CALIBRATION_SHOWN)
        GetDlgItem(nID)->ShowWindow(bCalibration ? SW_SHOW : SW_HIDE);
    for (const int nID : SPECTROSCOPY_SHOWN)
        GetDlgItem(nID)->ShowWindow(bCalibration ? SW_HIDE : SW_SHOW);
    for (const int nID : CALIBRATION_ENABLED)
        GetDlgItem(nID)->EnableWindow(bCalibration);
    GetDlgItem(IDC_BUTTON_SPECT)->EnableWindow(!bCalibration);
}

void CDialogDynamicImpedance::EnableControls()
{
    CDialogDynamic::EnableControls();
    for (const int nID : HIDDEN)
        GetDlgItem(nID)->ShowWindow(SW_HIDE);
    SetLayout(IsCalibrationLayout());
    GetDlgItem(IDC_RADIO_IM_SPECTROSCOPY)->EnableWindow(TRUE);
}

void CDialogDynamicImpedance::OnCalibration()
{
    SetLayout(true);
}

void CDialogDynamicImpedance::OnSpectroscopyLayout()
{
    SetLayout(false);
    CDynamicImpedanceData* pData = GetDynamicImpedanceData();
    const bool bFeedback = !pData || pData->m_bFeedback;
    CheckDlgButton(IDC_RADIO_FEEDBACK_ON, bFeedback ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_FEEDBACK_OFF, bFeedback ? BST_UNCHECKED : BST_CHECKED);
    if (pData)
        pData->m_bFeedback = bFeedback;
}

void CDialogDynamicImpedance::OnFeedbackOn()
{
    if (CDynamicImpedanceData* pData = GetDynamicImpedanceData())
        pData->m_bFeedback = true;
}

void CDialogDynamicImpedance::OnFeedbackOff()
{
    if (CDynamicImpedanceData* pData = GetDynamicImpedanceData())
        pData->m_bFeedback = false;
}

void CDialogDynamicImpedance::OnPointsChanged()
{
    const int iItem = m_comboPoints.GetCurSel();
    CDynamicImpedanceData* pData = GetDynamicImpedanceData();
    if (iItem < 0 || !pData)
        return;
    CString strPoints;
    m_comboPoints.GetLBText(iItem, strPoints);
    pData->m_iNumberOfPoints = std::atoi(strPoints.GetString());
}

void CDialogDynamicImpedance::OnDefaultImpedanceLimits()
{
    CCommonLockIn* pLockIn = GetLockIn();
    if (!pLockIn)
        return;
    pLockIn->m_lfMinFreq = DEFAULT_MIN_HZ;
    pLockIn->m_lfMaxFreq = DEFAULT_MAX_HZ;
    for (const auto& [nID, lfHz] : {std::pair{IDC_DYNAMIC_EDIT_MIN_FREQ, DEFAULT_MIN_HZ},
                                    std::pair{IDC_DYNAMIC_EDIT_MAX_FREQ, DEFAULT_MAX_HZ}})
        if (CNumericColorEdit* pEdit = GetEdit(nID))
        {
            pEdit->SetValue(lfHz);
            pEdit->RefreshColor(false, true);
        }
}

void CDialogDynamicImpedance::OnSpectroscopy()
{
    CCommonLockIn* pLockIn = GetLockIn();
    if (!pLockIn)
        return;
    const bool bRunning = pLockIn->GetThreadAction() == SPECTROSCOPY_RUN;
    StartScan(true, true);
    // A started sweep leaves its button to stop it.
    if (!bRunning && pLockIn->GetThreadAction() == SPECTROSCOPY_RUN)
    {
        SetDlgItemText(IDC_BUTTON_SPECT, "Stop");
        GetDlgItem(IDC_BUTTON_SPECT)->EnableWindow(TRUE);
    }
}

void CDialogDynamicImpedance::OnSaveXYImpedance()
{
    OnSaveXY();
}

void CDialogDynamicImpedance::OnSavePhaseShift()
{
    if (CCurve* pCurve = GetLockIn() ? GetLockIn()->GetCurvePhaseShift() : nullptr)
    {
        pCurve->UpdateLimits(false);
        SaveCurve(pCurve);
    }
}

void CDialogDynamicImpedance::OnSaveGainShift()
{
    if (CCurve* pCurve = GetLockIn() ? GetLockIn()->GetCurveGainShift() : nullptr)
    {
        pCurve->UpdateLimits(false);
        SaveCurve(pCurve);
    }
}

void CDialogDynamicImpedance::EnableSaveButtons()
{
    for (const int nID :
         {IDC_DYNAMIC_BUTTON_SAVE_PS, IDC_DYNAMIC_BUTTON_SAVE_GS, IDC_DYNAMIC_BUTTON_SAVE_XY_IM})
        GetDlgItem(nID)->EnableWindow(TRUE);
}

void CDialogDynamicImpedance::CopyCalibration()
{
    const CCommonLockIn* pLockIn = GetLockIn();
    if (CChannelsVirtualData* pVirtual = GetChannelsVirtualData(); pVirtual && pLockIn)
        pVirtual->SetCalibrationCurves(pLockIn->GetCurvePhaseShift(), pLockIn->GetCurveGainShift());
    GetDlgItem(IDC_RADIO_IM_SPECTROSCOPY)->EnableWindow(TRUE);
}

LRESULT CDialogDynamicImpedance::OnImpedanceLinearScanDone(WPARAM wParam, LPARAM lParam)
{
    OnLinearScanDone(wParam, lParam);
    // The spectroscopy run has its own button; the calibration's keeps its name.
    SetDlgItemText(IDC_DYNAMIC_BUTTON_LINEAR_SCAN, "Linear Scan");
    SetDlgItemText(IDC_BUTTON_SPECT, "Spectroscopy");
    CopyCalibration();
    EnableSaveButtons();
    return 0;
}

LRESULT CDialogDynamicImpedance::OnImpedanceExpScanDone(WPARAM wParam, LPARAM lParam)
{
    OnExpScanDone(wParam, lParam);
    CopyCalibration();
    EnableSaveButtons();
    return 0;
}

int CDialogDynamicImpedance::EvaluateSpectroscopy(CCommonLockIn& unit, int n, double lfMinHz, double lfMaxHz,
                                                  const CChannelsVirtualData* pCalibration)
{
    // The sweep may have measured fewer points than asked for: only those are read.
    const int iStored = n;
    n = std::min({n, unit.GetSweptPoints(), unit.GetSweepDataSize()});
    const float* pfAmplitude = unit.GetSweepData(0);
    const float* pfX = unit.GetSweepData(1);
    const float* pfY = unit.GetSweepData(2);
    CCurve* pXY = unit.GetCurvePhase();
    CCurve* pPhaseShift = unit.GetCurvePhaseShift();
    CCurve* pGainShift = unit.GetCurveGainShift();
    if (n <= 0 || iStored <= 0 || !pfAmplitude || !pfX || !pfY || !pXY || !pPhaseShift || !pGainShift)
    {
        LogMessage(
            "[CDialogDynamicImpedance::EvaluateSpectroscopy] No point swept or no curves: nothing evaluated");
        return -1;
    }
    const double lfStep = (lfMaxHz - lfMinHz) / iStored;
    const float fMax = *std::max_element(pfAmplitude, pfAmplitude + n);
    double lfWeights = 0.0;
    double lfWeighted = 0.0;
    for (int i = 0; i < n; ++i)
        if (pfAmplitude[i] > PEAK_SHARE * fMax)
        {
            lfWeights += pfAmplitude[i];
            lfWeighted += static_cast<double>(i) * pfAmplitude[i];
        }
    const int iPeak = lfWeights > 0.0 ? RoundToNearestInt(lfWeighted / lfWeights) : 0;

    const double lfVolts = CDsp::GetVoltsPerDACUnit();
    std::vector<double> f(static_cast<std::size_t>(n));
    std::vector<double> x(f.size());
    std::vector<double> y(f.size());
    std::vector<double> xc(f.size());
    std::vector<double> yc(f.size());
    int iLargest = 0;
    int iSmallest = 0;
    for (int i = 0; i < n; ++i)
    {
        const auto k = static_cast<std::size_t>(i);
        f[k] = lfMinHz + i * lfStep;
        x[k] = pfX[i] * lfVolts;
        y[k] = pfY[i] * lfVolts;
        if (pCalibration)
        {
            xc[k] =
                pCalibration->NormalizedPhaseCos(static_cast<float>(x[k]), static_cast<float>(y[k]), f[k]);
            yc[k] =
                pCalibration->NormalizedPhaseSin(static_cast<float>(x[k]), static_cast<float>(y[k]), f[k]);
        }
        if (pfY[i] > pfY[iLargest])
            iLargest = i;
        if (pfY[i] < pfY[iSmallest])
            iSmallest = i;
    }
    {
        const CCurveDataLock lock(pXY, "CDialogDynamicImpedance::EvaluateSpectroscopy");
        pXY->SetSize(2, n, true);
        FillLine(*pXY, 0, f, x);
        FillLine(*pXY, 1, f, y);
    }
    pPhaseShift->SetSize(1, n, true);
    FillLine(*pPhaseShift, 0, f, xc);
    pGainShift->SetSize(1, n, true);
    FillLine(*pGainShift, 0, f, yc);
    for (CCurve* pCurve : {pXY, pPhaseShift, pGainShift})
    {
        pCurve->UpdateLimits(false);
        pCurve->SetXAxisText(CFormattedString("Frequency [#x]", false));
        pCurve->SetXUnit("Hz");
    }
    const double lfThreshold = SLOPE_SHARE * (pfY[iLargest] - pfY[iSmallest]) * lfVolts;
    unit.SetFrequencyShiftHzPerVolt(
        CCommonLockIn::FrequencyShiftSlope(f.data(), y.data(), n, iLargest, iSmallest, lfThreshold, 0));
    return std::clamp(iPeak, 0, n - 1);
}

void CDialogDynamicImpedance::FinishImpedanceSpectroscopy()
{
    CCommonLockIn* pLockIn = GetLockIn();
    const CDynamicImpedanceData* pData = GetDynamicImpedanceData();
    CFeedback* pFeedback = GetFeedback();
    const bool bWanted = !pData || pData->m_bFeedback;
    const bool bWasOn = pFeedback && pFeedback->IsOn();
    const bool bSwitch = pFeedback && bWanted != bWasOn;
    if (bSwitch)
        pFeedback->SetFeedback(bWanted ? 1 : 0, false);
    pLockIn->AllocateSweepData();
    pLockIn->LinearFrequencyScan();
    if (pLockIn->GetThreadAction() == SPECTROSCOPY_RUN)
    {
        const int n = pData ? pData->m_iNumberOfPoints.load() : pLockIn->GetLinearScanPoints();
        const double lfMin = pLockIn->m_lfMinFreq;
        const double lfMax = pLockIn->m_lfMaxFreq;
        const int iPeak = EvaluateSpectroscopy(*pLockIn, n, lfMin, lfMax, GetChannelsVirtualData());
        PostMessage(WM_DYNAMIC_CURVES_READY, 1, 0);
        if (iPeak >= 0)
        {
            pLockIn->SetStepFreq((lfMax - lfMin) / n);
            const double lfHz = lfMin + iPeak * pLockIn->GetStepFreq();
            SetResonanceFrequency(lfHz);
            pLockIn->SetAllowDynamic(TRUE);
            pLockIn->ChangeFrequency(lfHz, TRUE);
            PostMessage(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_FREQ, 0);
            PostMessage(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_QUALITY_FACTOR, 0);
            PostMessage(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_BANDWIDTH, 0);
        }
        pLockIn->m_iLastAction = SPECTROSCOPY_RUN;
        PostMessage(WM_DYNAMIC_LINEAR_SCAN_DONE, 1, 0);
    }
    if (bSwitch)
        pFeedback->SetFeedback(bWasOn ? 1 : 0, false);
}
