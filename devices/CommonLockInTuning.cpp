#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/CurveDataLock.h"
#include "data/PreviewsLock.h"
#include "devices/AcquisitionAccessors.h"
#include "devices/CommonLockIn.h"
#include "devices/DynamicMessages.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/HardwareChoices.h"
#include "foundation/CommonThread.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/ui/WindowHandles.h"
#include "platform/win/Time.h"

namespace
{
constexpr double VOLTS_PER_DSP_UNIT = 10.0 / 32768.0;
constexpr double PI_AS_WRITTEN = 3.1415927;
constexpr DWORD SWEEP_SETTLING_MS = 500;
constexpr int SWEEP_REPLIES = 4;
constexpr double LOG_RATIO = 1.005;
constexpr double LOG_RATIO_HIGH_Q = 1.001;
constexpr double RESONANCE_SHARE = 0.95;
constexpr double GAUSSIAN_WINDOW_SHARE = 0.3;
constexpr double SHIFT_THRESHOLD_SHARE = 0.2;
// The wizard's amplitudes and input gains (final amplitude V, initial and final gain).
constexpr double WIZARD_FINAL_AMPLITUDE = 2.25;
constexpr double WIZARD_INITIAL_GAIN = 3.0;
constexpr double WIZARD_FINAL_GAIN = 30.0;
constexpr double AUTO_PHASE_AVERAGING_S = 1.0;
// A phase sweep of more points than a degree in thousandths over a full turn is a mistake.
constexpr double MAX_PHASE_SWEEP_POINTS = 360001.0;

enum eProgressAction
{
    PROGRESS_CREATE = 0,
    PROGRESS_END = 1,
    PROGRESS_STEP = 2
};

int FloatBits(float f)
{
    int iBits = 0;
    std::memcpy(&iBits, &f, sizeof(iBits));
    return iBits;
}

float BitsFloat(int iBits)
{
    float f = 0.0f;
    std::memcpy(&f, &iBits, sizeof(f));
    // A reply that is no number counts as nothing measured.
    return std::isfinite(f) ? f : 0.0f;
}

// One line of a curve sized for it, under the curve's data lock.
void FillLine(CCurve& curve, int iLine, const double* pX, const double* pY, int n)
{
    CCurveDataLock lock(&curve, "CCommonLockIn::BuildSweepCurves");
    if (!lock.IsLocked())
        return;
    std::copy(pX, pX + n, curve.GetXLine(iLine));
    std::copy(pY, pY + n, curve.GetYLine(iLine));
}

// One mailbox word from the board within its bound; FALSE when none came.
// FALSE when the reply did not come within the board's bound or the thread was told to stop.
BOOL ReadReply(CDsp& dsp, bool bRealBoard, int* piValue, const CCommonThread* pThread)
{
    if (!bRealBoard)
    {
        *piValue = dsp.ReadMailbox();
        return TRUE;
    }
    const DWORD dwBound = dsp.GetResponseBound();
    const ULONGLONG ulStart = GetTickCount64();
    DWORD dwSleep = 0;
    while (dsp.PollMailbox(piValue) == 0)
    {
        if (GetTickCount64() - ulStart >= dwBound || (pThread && pThread->m_bStopThread))
            return FALSE;
        Sleep(dwSleep);
        dwSleep = 1;
    }
    return TRUE;
}
} // namespace

double CCommonLockIn::GetFrequencyStep(bool bLinear, double lfEnd, double lfStart) const
{
    if (bLinear)
    {
        if (m_iLinearScanPoints < 2)
        {
            LogMessage("[CCommonLockIn::GetFrequencyStep] A linear sweep needs 2 points, not %d",
                       m_iLinearScanPoints);
            return 0.0;
        }
        return (lfEnd - lfStart) / (m_iLinearScanPoints - 1);
    }
    const double lfRatio = m_bHighQ ? LOG_RATIO_HIGH_Q : LOG_RATIO;
    return lfStart > lfEnd ? 1.0 / lfRatio : lfRatio;
}

int CCommonLockIn::GetLogPointCount() const
{
    if (!(m_lfMinFreq > 0.0) || !(m_lfMaxFreq > 0.0))
        return 1;
    const double lfRatio = GetFrequencyStep(false, m_lfMaxFreq, m_lfMinFreq);
    const int iCount = std::abs(SaturateToInt(std::log(m_lfMaxFreq / m_lfMinFreq) / std::log(lfRatio)));
    return std::max(iCount, 1);
}

void CCommonLockIn::SetFrequencyWindow(double lfCentre, double lfHalfWidth)
{
    if (m_lfMinFreq <= m_lfMaxFreq)
    {
        m_lfMinFreq = std::max(lfCentre - lfHalfWidth, m_lfMinFreq);
        m_lfMaxFreq = std::min(lfCentre + lfHalfWidth, m_lfMaxFreq);
    }
    else
    {
        m_lfMinFreq = std::min(lfCentre + lfHalfWidth, m_lfMinFreq);
        m_lfMaxFreq = std::max(lfCentre - lfHalfWidth, m_lfMaxFreq);
    }
}

void CCommonLockIn::PostProgress(int iAction, LPARAM lValue) const
{
    if (const HWND hWnd = m_hProgressWindow)
        ::PostMessage(hWnd, WM_PROGRESS_IN_STATUS, MAKEWPARAM(iAction, 1), lValue);
    else
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_PROGRESS_IN_STATUS, MAKEWPARAM(iAction, 1), lValue);
}

BOOL CCommonLockIn::AllocateSweepData()
{
    const int iSize = std::max({m_iNumLogPoints, m_iLinearScanPoints, 1});
    for (std::unique_ptr<float[]>& pBuffer : m_pfSweepData)
    {
        pBuffer.reset(new (std::nothrow) float[static_cast<std::size_t>(iSize)]());
        if (!pBuffer)
        {
            LogMessage("[CCommonLockIn::AllocateSweepData] No memory for %d sweep points", iSize);
            for (std::unique_ptr<float[]>& pOther : m_pfSweepData)
                pOther.reset();
            m_iSweepDataSize = 0;
            return FALSE;
        }
    }
    m_iSweepDataSize = iSize;
    return TRUE;
}

BOOL CCommonLockIn::ExchangeSweepPoint(bool bStop, float* pfReplies, const CCommonThread* pThread)
{
    CDsp* pDsp = GetDsp();
    if (!pDsp)
    {
        std::fill(pfReplies, pfReplies + SWEEP_REPLIES, 0.0f);
        return TRUE;
    }
    const bool bRealBoard = CDPRam::IsDspBoardPresent() != FALSE;
    const int iOffsets = pDsp->GetOffsetCorrection()
                             ? static_cast<int>((static_cast<unsigned>(GetOffsetWordX()) << 16) |
                                                (static_cast<unsigned>(GetOffsetWordY()) & 0xFFFFu))
                             : 0;
    pDsp->WriteMailbox(bStop ? 1 : 0);
    pDsp->WriteMailbox(iOffsets);
    for (int i = 0; i < SWEEP_REPLIES; ++i)
    {
        int iWord = 0;
        if (!ReadReply(*pDsp, bRealBoard, &iWord, pThread))
        {
            if (!pThread || !pThread->m_bStopThread)
                LogMessage("[CCommonLockIn::FrequencySweep] Reply %d of a sweep point did not come", i);
            return FALSE;
        }
        pfReplies[i] = BitsFloat(iWord);
    }
    return TRUE;
}

void CCommonLockIn::StoreSweepPoint(int i, const float* pfReplies)
{
    if (i < 0 || i >= m_iSweepDataSize)
        return;
    m_pfSweepData[0][i] = std::fabs(pfReplies[2]);
    m_pfSweepData[1][i] = pfReplies[1];
    m_pfSweepData[2][i] = pfReplies[0];
    m_pfSweepData[3][i] = static_cast<float>(m_extraScale.lfOffset + m_extraScale.lfFactor * pfReplies[3] *
                                                                         m_extraScale.lfVoltsPerUnit);
}

BOOL CCommonLockIn::FrequencySweep(double lfStep, int iPoints, bool bLogarithmic, int* piPoints)
{
    if (piPoints)
        *piPoints = 0;
    if (!bLogarithmic && iPoints < 2)
    {
        LogMessage("[CCommonLockIn::FrequencySweep] A linear sweep of %d points is refused", iPoints);
        return FALSE;
    }
    if (iPoints > m_iSweepDataSize && !AllocateSweepData())
        return FALSE;
    iPoints = std::min(iPoints, m_iSweepDataSize);
    const bool bDsp = IsComputedInDsp();
    CDPRam* pDPRam = GetDPRam();
    DoMicroscopeAction(DO_NOTHING);
    m_lfStepFreq = lfStep;
    SetFrequencyHz(m_lfMinFreq, 1, 1, FALSE, TRUE);
    if (IsTextCommandBoard())
    {
        if (bLogarithmic)
            SetSweepRatio(static_cast<float>(lfStep));
        else
            SetSweepStep(static_cast<float>(lfStep));
    }
    Sleep(SWEEP_SETTLING_MS);
    if (pDPRam)
    {
        pDPRam->SetDPRamParameter(bLogarithmic ? m_iDelay * 3 : m_iDelay, 14, TRUE);
        pDPRam->SetDPRamParameter(iPoints, 15, TRUE);
        pDPRam->SetDPRamParameter(m_iUnitIndex, 17, TRUE);
        pDPRam->SetDPRamParameter(m_pExtraChannel ? m_iExtraPrimaryChannel : -1, 18, TRUE);
        pDPRam->SetDPRamParameter(bDsp ? (bLogarithmic ? 2 : 1) : 0, 19, TRUE);
        pDPRam->SetDPRamParameter(bDsp ? FloatBits(static_cast<float>(lfStep)) : 0, 20, TRUE);
        pDPRam->SetDPRamParameter(0, 21, TRUE);
        pDPRam->SetDPRamParameter(m_iUnitIndex, 22, TRUE);
    }
    DoMicroscopeAction(DO_READ_ALL_M6701);
    BOOL bComplete = TRUE;
    int iDone = 0;
    for (int i = 0; i < iPoints; ++i)
    {
        if (bLogarithmic)
        {
            if (IsTextCommandBoard())
                SweepMultiply();
            SetFrequencyHz(m_lfMinFreq * std::pow(lfStep, i), 0, 1, FALSE, FALSE);
        }
        else if (bDsp || (!m_bHighQ && m_lfMaxFreq >= m_lfMinFreq))
        {
            SetFrequencyHz(m_lfMinFreq + i * lfStep, 0, 1, FALSE, FALSE);
            if (!bDsp)
                SweepIncrement();
        }
        else
            SetFrequencyHz(m_lfMinFreq + i * lfStep, 1, 1, FALSE, FALSE);
        PostToPanel(WM_DYNAMIC_FREQUENCY_CHANGED, 0);
        const bool bStop = m_iThreadAction == 0;
        float tfReplies[SWEEP_REPLIES];
        if (!ExchangeSweepPoint(bStop, tfReplies, nullptr))
        {
            bComplete = FALSE;
            break;
        }
        StoreSweepPoint(i, tfReplies);
        iDone = i + 1;
        PostProgress(PROGRESS_STEP, 0);
        if (bStop)
        {
            bComplete = FALSE;
            break;
        }
    }
    m_iSweptPoints = iDone;
    if (piPoints)
        *piPoints = iDone;
    PostToPanel(WM_DYNAMIC_FREQUENCY_CHANGED, 0);
    Broadcast(LOCKIN_CHANGED_FREQUENCY, FALSE);
    if (pDPRam)
        pDPRam->SetActionAndWait(DO_NOTHING, -1);
    return bComplete;
}

BOOL CCommonLockIn::LinearFrequencyScan()
{
    const double lfStep = GetFrequencyStep(true, m_lfMaxFreq, m_lfMinFreq);
    PostProgress(PROGRESS_CREATE, std::max(m_iLinearScanPoints, 1));
    const BOOL bResult = FrequencySweep(lfStep, m_iLinearScanPoints, false);
    PostProgress(PROGRESS_END, 0);
    return bResult;
}

BOOL CCommonLockIn::LogFrequencyScan()
{
    const double lfRatio = GetFrequencyStep(false, m_lfMaxFreq, m_lfMinFreq);
    PostProgress(PROGRESS_CREATE, std::max(m_iNumLogPoints, 1));
    const BOOL bResult = FrequencySweep(lfRatio, m_iNumLogPoints, true);
    PostProgress(PROGRESS_END, 0);
    return bResult;
}

double CCommonLockIn::ResonanceModel(double f, double lfCentre, double lfWidth) const
{
    const double u = (f - lfCentre) / lfWidth;
    return m_iFitType == 0 ? 1.0 / (1.0 + u * u) : std::exp(-0.5 * u * u);
}

int CCommonLockIn::BuildSweepCurves(bool bLinear, bool bShowFit, bool bCorrectPhase, BOOL bNotify)
{
    int n = bLinear ? m_iLinearScanPoints : m_iNumLogPoints;
    n = std::min({n, m_iSweepDataSize, m_iSweptPoints > 0 ? m_iSweptPoints : n});
    if (n <= 0)
        return -1;
    // The curves may be shown in previews, which draw them on the window thread.
    const CPreviewsLock previews("CCommonLockIn::BuildSweepCurves");
    if (!previews.IsLocked())
        return -1;
    const float* pfAmplitude = m_pfSweepData[0].get();
    const float* pfInPhase = m_pfSweepData[1].get();
    const float* pfQuadrature = m_pfSweepData[2].get();
    const float* pfExtra = m_pfSweepData[3].get();

    // The amplitude-weighted centre of the points near the maximum.
    const float fMax = *std::max_element(pfAmplitude, pfAmplitude + n);
    double lfWeights = 0.0;
    double lfWeighted = 0.0;
    for (int i = 0; i < n; ++i)
        if (pfAmplitude[i] > RESONANCE_SHARE * fMax)
        {
            lfWeights += pfAmplitude[i];
            lfWeighted += static_cast<double>(pfAmplitude[i]) * i;
        }
    const int iResonance =
        lfWeights > 0.0 ? std::clamp(RoundToNearestInt(lfWeighted / lfWeights), 0, n - 1) : -1;

    const bool bImpedance = m_bIsDynamicImpedance;
    const bool bWizard = IsWizardAcquisition();
    if (bImpedance)
        bShowFit = false;
    if (!m_pCurveAmp)
        m_pCurveAmp = new (std::nothrow) CCurve("Hz", "V", 0);
    if (!bWizard && !m_pCurvePhase)
        m_pCurvePhase = new (std::nothrow) CCurve("Hz", "V", 0);
    if (bImpedance)
    {
        if (!m_pCurvePhaseShift)
            m_pCurvePhaseShift = new (std::nothrow) CCurve("Hz", "", 0);
        if (!m_pCurveGainShift)
            m_pCurveGainShift = new (std::nothrow) CCurve("Hz", "", 0);
        if (m_pCurvePhaseShift)
            m_pCurvePhaseShift->SetSize(1, n, true);
        if (m_pCurveGainShift)
            m_pCurveGainShift->SetSize(1, n, true);
    }
    if (!m_pCurveAmp || (!bWizard && !m_pCurvePhase))
    {
        LogMessage("[CCommonLockIn::BuildSweepCurves] No memory for the tune curves");
        return iResonance;
    }
    m_pCurveAmp->SetSize(m_bShowExtraChannel && m_pExtraChannel ? 3 : 2, n, true);
    if (bShowFit && bNotify)
        PostToPanel(WM_DYNAMIC_SHOW_FIT, 0);

    std::vector<double> f(static_cast<std::size_t>(n));
    std::vector<double> a(static_cast<std::size_t>(n));
    int iMax = 0;
    for (int i = 0; i < n; ++i)
    {
        f[i] = bLinear ? m_lfMinFreq + i * m_lfStepFreq : m_lfMinFreq * std::pow(m_lfStepFreq, i);
        a[i] = pfAmplitude[i] * VOLTS_PER_DSP_UNIT;
        if (a[i] > a[iMax])
            iMax = i;
    }
    const double lfMaxAmplitude = a[iMax];

    // The fit line, and the bandwidth and centre it gives.
    std::vector<double> fit(static_cast<std::size_t>(n), 0.0);
    double lfBandwidth = -1.0;
    double lfCentre = -1.0;
    if (m_iFitType == 0)
    {
        // A driven oscillator's amplitude is the square root of a Lorentzian: fitted as it stands
        // its width comes out some 12 % too wide. Its square is the Lorentzian, whose full width
        // at half height is the amplitude's -3 dB bandwidth.
        std::vector<double> power(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            power[i] = a[i] * a[i];
        double lfHeight = 0.0;
        double lfWidth = 0.0;
        double lfBaseline = 0.0;
        if (FitLorentzian(f.data(), power.data(), n, &lfHeight, &lfCentre, &lfWidth, &lfBaseline) == 0)
        {
            lfBandwidth = lfWidth;
            for (int i = 0; i < n; ++i)
                fit[i] = std::sqrt(
                    std::max(lfBaseline + lfHeight * ResonanceModel(f[i], lfCentre, lfWidth / 2.0), 0.0));
        }
        else
            lfCentre = -1.0;
    }
    else
    {
        int iLeft = 0;
        for (int i = iMax - 1; i >= 0; --i)
            if (a[i] < GAUSSIAN_WINDOW_SHARE * lfMaxAmplitude)
            {
                iLeft = i;
                break;
            }
        int iRight = n - 1;
        for (int i = iMax + 1; i < n; ++i)
            if (a[i] < GAUSSIAN_WINDOW_SHARE * lfMaxAmplitude)
            {
                iRight = i;
                break;
            }
        double lfSum = 0.0;
        double lfSumF = 0.0;
        double lfSumF2 = 0.0;
        for (int i = iLeft; i <= iRight; ++i)
        {
            const double w = a[i] - a[iLeft];
            lfSum += w;
            lfSumF += w * f[i];
            lfSumF2 += w * f[i] * f[i];
        }
        lfCentre = lfSumF / lfSum;
        const double lfSigma = std::sqrt(lfSumF2 / lfSum - lfCentre * lfCentre);
        lfBandwidth = 2.0 * lfSigma;
        for (int i = 0; i < n; ++i)
        {
            const double x = f[std::clamp(i, iLeft, iRight)];
            fit[i] = a[iLeft] + (lfMaxAmplitude - a[iLeft]) * ResonanceModel(x, lfCentre, lfSigma);
        }
    }
    // A fit that lands off the sweep has found no resonance here: no frequency and no phase come
    // of it.
    const bool bFitted = lfCentre != -1.0;
    const bool bCentreInside = std::isfinite(lfCentre) && lfCentre >= std::min(f[0], f[n - 1]) &&
                               lfCentre <= std::max(f[0], f[n - 1]);
    int iResult = iResonance;
    if (bFitted && !bCentreInside)
    {
        LogMessage("[CCommonLockIn::BuildSweepCurves] The fit centre %g Hz lies off the sweep", lfCentre);
        lfBandwidth = -1.0;
        bCorrectPhase = false;
        iResult = -1;
    }
    SetBandwidth(lfBandwidth);
    SetQ(lfBandwidth > 0.0 ? lfCentre / lfBandwidth : -1.0);
    if (!(m_lfBandwith > 0.0))
        SetQ(-1.0);

    FillLine(*m_pCurveAmp, 0, f.data(), a.data(), n);
    FillLine(*m_pCurveAmp, 1, f.data(), fit.data(), n);
    if (m_pCurveAmp->GetNumberOfLines() > 2)
    {
        const std::vector<double> extra(pfExtra, pfExtra + n);
        FillLine(*m_pCurveAmp, 2, f.data(), extra.data(), n);
    }
    m_pCurveAmp->SetXUnit("Hz");
    m_pCurveAmp->SetXAxisText(CFormattedString("Frequency [#x]", false));

    int iQuadratureMax = 0;
    int iQuadratureMin = 0;
    if (!bWizard)
    {
        m_pCurvePhase->SetSize(2, n, true);
        std::vector<double> x(static_cast<std::size_t>(n));
        std::vector<double> y(static_cast<std::size_t>(n));
        std::vector<double> phaseShift(static_cast<std::size_t>(n));
        std::vector<double> gainShift(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            x[i] = pfInPhase[i] * VOLTS_PER_DSP_UNIT;
            y[i] = pfQuadrature[i] * VOLTS_PER_DSP_UNIT;
            phaseShift[i] = std::atan2(x[i], y[i]);
            gainShift[i] = y[i] / m_lfFrecuencyRef;
            if (pfQuadrature[i] > pfQuadrature[iQuadratureMax])
                iQuadratureMax = i;
            if (pfQuadrature[i] < pfQuadrature[iQuadratureMin])
                iQuadratureMin = i;
        }
        FillLine(*m_pCurvePhase, 0, f.data(), x.data(), n);
        FillLine(*m_pCurvePhase, 1, f.data(), y.data(), n);
        if (bImpedance && m_pCurvePhaseShift && m_pCurveGainShift)
        {
            FillLine(*m_pCurvePhaseShift, 0, f.data(), phaseShift.data(), n);
            FillLine(*m_pCurveGainShift, 0, f.data(), gainShift.data(), n);
        }
        m_pCurvePhase->SetXUnit("Hz");
        m_pCurvePhase->SetXAxisText(CFormattedString("Frequency [#x]", false));
        for (CCurve* pShift : {m_pCurvePhaseShift, m_pCurveGainShift})
            if (bImpedance && pShift)
            {
                pShift->SetXUnit("Hz");
                pShift->SetXAxisText(CFormattedString("Frequency [#x]", false));
            }
        // The frequency-shift scale: Hz per volt of the quadrature between its extremes.
        const double lfThreshold = SHIFT_THRESHOLD_SHARE *
                                   (pfQuadrature[iQuadratureMax] - pfQuadrature[iQuadratureMin]) *
                                   VOLTS_PER_DSP_UNIT;
        SetFrequencyShiftHzPerVolt(FrequencyShiftSlope(f.data(), m_pCurvePhase->GetYLine(1), n,
                                                       iQuadratureMax, iQuadratureMin, lfThreshold, n - 1));
    }
    if (bCorrectPhase && iResonance >= 0)
    {
        const double lfAngle =
            std::atan2(pfQuadrature[iResonance], pfInPhase[iResonance]) * 180.0 / PI_AS_WRITTEN;
        SetPhase(static_cast<float>(m_fPhase + 180.0 + lfAngle), TRUE, TRUE);
        PostToPanel(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_PHASE);
    }
    return iResult;
}

void CCommonLockIn::PostRefreshRange() const
{
    PostToPanel(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_MAX_FREQ);
    PostToPanel(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_MIN_FREQ);
}

void CCommonLockIn::PostRefreshResults() const
{
    PostToPanel(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_RESONANCE_FREQ);
    PostToPanel(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_QUALITY_FACTOR);
    PostToPanel(WM_DYNAMIC_REFRESH_INFO, IDC_DYNAMIC_STATIC_BANDWIDTH);
}

int CCommonLockIn::AutoTune(BOOL bNotify, double lfMaxHz, double lfMinHz)
{
    m_lfMaxFreq = lfMaxHz;
    m_lfMinFreq = lfMinHz;
    const double lfRatio = GetFrequencyStep(false, m_lfMaxFreq, m_lfMinFreq);
    m_lfStepFreq = lfRatio;
    m_iNumLogPoints = GetLogPointCount();
    if (!AllocateSweepData())
        return 1;
    LogFrequencyScan();
    if (m_iThreadAction != 1)
        return 1;

    m_iLastAction = 3;
    int k = BuildSweepCurves(false, false, false, bNotify);
    PostToPanel(WM_DYNAMIC_CURVES_READY, 0);
    if (k < 0)
    {
        LogMessage("[CCommonLockIn::AutoTune] No resonance stands out of the logarithmic sweep");
        return 1;
    }
    double fr = m_lfMinFreq * std::pow(lfRatio, k);
    const int n = std::min(m_iNumLogPoints, m_iSweepDataSize);
    int iA = k;
    while (iA < n - 1 && !(m_pfSweepData[0][iA] < 0.5f * m_pfSweepData[0][k]))
        ++iA;
    SetFrequencyWindow(fr, std::fabs(std::pow(lfRatio, iA - k) - 1.0) * fr * 5.0);
    m_lfResonanceFreq = fr;
    PostRefreshResults();
    PostRefreshRange();
    ChangeFrequency(fr, FALSE);
    PostToPanel(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_FREQ);
    AdjustAmplitudeForWizard(bNotify, true);

    LinearFrequencyScan();
    if (m_iThreadAction != 1)
    {
        m_lfMaxFreq = lfMaxHz;
        m_lfMinFreq = lfMinHz;
        PostRefreshRange();
        return 1;
    }
    m_iLastAction = 2;
    k = BuildSweepCurves(true, true, true, bNotify);
    PostToPanel(WM_DYNAMIC_CURVES_READY, 1);
    if (k < 0)
        return 1;
    double lfStep = GetFrequencyStep(true, m_lfMaxFreq, m_lfMinFreq);
    m_lfStepFreq = lfStep;
    fr = m_lfMinFreq + lfStep * k;
    if (m_lfBandwith == -1.0)
    {
        const double lfHalf = (m_lfMaxFreq - m_lfMinFreq) / 20.0;
        m_lfMinFreq = fr - lfHalf;
        m_lfMaxFreq = fr + lfHalf;
    }
    else
        SetFrequencyWindow(fr, 7.0 * m_lfBandwith);
    PostRefreshRange();
    SetFrequencyHz(fr, 1, 1, FALSE, TRUE);
    AdjustAmplitudeForWizard(bNotify, false);
    AutoPhase(180.0f);

    LinearFrequencyScan();
    if (m_iThreadAction != 1)
        return 1;
    m_iLastAction = 2;
    k = BuildSweepCurves(true, true, true, bNotify);
    PostToPanel(WM_DYNAMIC_CURVES_READY, 1);
    if (k < 0)
        return 1;
    lfStep = GetFrequencyStep(true, m_lfMaxFreq, m_lfMinFreq);
    m_lfStepFreq = lfStep;
    m_lfResonanceFreq = m_lfMinFreq + lfStep * k;
    ChangeFrequency(m_lfResonanceFreq, FALSE);
    PostToPanel(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_FREQ);
    PostRefreshResults();
    AdjustAmplitudeForWizard(bNotify, false);
    AutoPhase(180.0f);
    return 0;
}

void CCommonLockIn::AutoPhase(float fOffsetDegrees)
{
    float tfValues[DSP_ALL_CHANNEL_VALUES] = {};
    if (!HasMicroscope() ||
        ReadMicroscopeChannels(tfValues, DSP_ALL_CHANNEL_VALUES, AUTO_PHASE_AVERAGING_S) <=
            std::max(GetXChannel(), GetYChannel()))
    {
        LogMessage("[CCommonLockIn::AutoPhase] No channel values: the phase stays %g", m_fPhase);
        return;
    }
    const double lfAngle =
        std::atan2(tfValues[GetYChannel()], tfValues[GetXChannel()]) * 180.0 / PI_AS_WRITTEN;
    if (std::isfinite(lfAngle))
        SetPhase(static_cast<float>(m_fPhase + lfAngle + fOffsetDegrees), TRUE, TRUE);
}

CCurve* CCommonLockIn::CreateSweepCurve(int iPoints) const
{
    auto* pCurve = new (std::nothrow) CCurve("Deg", "V", 0);
    if (!pCurve)
        return nullptr;
    if (!pCurve->SetSize(m_pExtraChannel ? 3 : 2, iPoints, true))
    {
        delete pCurve;
        return nullptr;
    }
    pCurve->SetXAxisText(CFormattedString("Phase [#x]", false));
    pCurve->SetYAxisText(CFormattedString("X-Y components [#y]", false));
    return pCurve;
}

CCurve* CCommonLockIn::TunePhase(float fStart, float fEnd, float fStep, BOOL bNotify)
{
    if (!std::isfinite(fStart) || !std::isfinite(fEnd) || !(fStep > 0.0f) || fEnd < fStart)
    {
        LogMessage("[CCommonLockIn::TunePhase] No phase sweep from %g to %g in steps of %g", fStart, fEnd,
                   fStep);
        return nullptr;
    }
    const double lfPoints = std::trunc((static_cast<double>(fEnd) - fStart) / fStep) + 1.0;
    if (lfPoints > MAX_PHASE_SWEEP_POINTS)
    {
        LogMessage("[CCommonLockIn::TunePhase] A phase sweep of %g points is refused", lfPoints);
        return nullptr;
    }
    const int n = static_cast<int>(lfPoints);
    CCurve* pCurve = CreateSweepCurve(n);
    if (!pCurve)
    {
        LogMessage("[CCommonLockIn::TunePhase] No memory for a phase sweep of %d points", n);
        return nullptr;
    }
    PostProgress(PROGRESS_CREATE, n);
    const bool bDsp = IsComputedInDsp();
    const bool bTextBoard = IsTextCommandBoard();
    CDPRam* pDPRam = GetDPRam();
    const CDsp* pDsp = GetDsp();
    if (bDsp)
    {
        DoMicroscopeAction(DO_NOTHING);
        // The board steps the phase itself from the one it holds, so it is given the start.
        SetPhase(fStart, TRUE, FALSE);
        Sleep(SWEEP_SETTLING_MS);
    }
    DoMicroscopeAction(DO_NOTHING);
    if (pDPRam)
    {
        pDPRam->SetDPRamParameter(pDsp ? SaturateToInt(pDsp->GetSamplingFrequency() / 1000.0) : 0, 14, TRUE);
        pDPRam->SetDPRamParameter(n, 15, TRUE);
        pDPRam->SetDPRamParameter(m_iUnitIndex, 17, TRUE);
        pDPRam->SetDPRamParameter(m_pExtraChannel ? m_iExtraPrimaryChannel : -1, 18, TRUE);
        pDPRam->SetDPRamParameter(bDsp ? 3 : 0, 19, TRUE);
        pDPRam->SetDPRamParameter(bDsp ? FloatBits(fStep) : 0, 20, TRUE);
        pDPRam->SetDPRamParameter(bDsp ? m_iDelay / 2 + 5 : 0, 21, TRUE);
        pDPRam->SetDPRamParameter(m_iUnitIndex, 22, TRUE);
    }
    DoMicroscopeAction(DO_READ_ALL_M6701);
    if (bTextBoard)
    {
        SetPhase(fStart, TRUE, FALSE);
        Sleep(SWEEP_SETTLING_MS);
    }
    const bool bExtra = pCurve->GetNumberOfLines() > 2;
    float fPhase = fStart;
    int iDone = 0;
    for (int i = 0; i < n; ++i, fPhase += fStep)
    {
        if (bTextBoard)
        {
            SetPhase(fPhase, TRUE, FALSE);
            Sleep(static_cast<DWORD>(std::max(m_iDelay / 2 + 5, 0)));
        }
        if (bNotify)
            PostToPanel(WM_DYNAMIC_PHASE_CHANGED, 0);
        const bool bStop = m_iThreadAction == 0;
        float tfReplies[SWEEP_REPLIES];
        if (!ExchangeSweepPoint(bStop, tfReplies, nullptr))
            break;
        pCurve->SetPoint(0, i, fPhase, tfReplies[1] * VOLTS_PER_DSP_UNIT);
        pCurve->SetPoint(1, i, fPhase, tfReplies[0] * VOLTS_PER_DSP_UNIT);
        if (bExtra)
            pCurve->SetPoint(2, i, fPhase,
                             m_extraScale.lfOffset +
                                 m_extraScale.lfFactor * tfReplies[3] * m_extraScale.lfVoltsPerUnit);
        iDone = i + 1;
        PostProgress(PROGRESS_STEP, 0);
        if (bStop)
            break;
    }
    PostProgress(PROGRESS_END, 0);
    if (pDPRam)
        pDPRam->SetActionAndWait(DO_NOTHING, -1);
    for (int iLine = 0; iLine < pCurve->GetNumberOfLines(); ++iLine)
        pCurve->SetNumberOfPoints(iLine, iDone);

    // Where the quadrature crosses 0: the crossing with a negative in-phase signal is the phase;
    // a crossing with a positive one is half a turn away from it.
    float fNew = m_fPhase;
    const double* pX = pCurve->GetYLine(0);
    const double* pY = pCurve->GetYLine(1);
    for (int j = 0; j + 1 < iDone; ++j)
    {
        if (!(pY[j] * pY[j + 1] < 0.0))
            continue;
        const double p = fStart + fStep * (j + std::fabs(pY[j] / (pY[j] - pY[j + 1])));
        if (pX[j] < 0.0)
        {
            fNew = static_cast<float>(p);
            break;
        }
        fNew = static_cast<float>(p + 180.0 > 360.0 ? p + 180.0 - 360.0 : p + 180.0);
    }
    SetPhase(fNew, TRUE, bNotify);
    PostToPanel(WM_DYNAMIC_REFRESH_EDIT, IDC_DYNAMIC_EDIT_PHASE);
    return pCurve;
}

void CCommonLockIn::AdjustAmplitudeForWizard(BOOL bSend, bool bUseGain)
{
    if (!IsWizardAcquisition() || !m_pCurveAmp || m_pCurveAmp->GetNumberOfLines() < 1)
        return;
    const double lfLargest = m_pCurveAmp->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR);
    if (!(lfLargest > 0.0))
        return;
    double lfTarget = WIZARD_FINAL_AMPLITUDE * m_fAmplitude / lfLargest;
    if (bUseGain)
        lfTarget *= WIZARD_INITIAL_GAIN / WIZARD_FINAL_GAIN;
    SetAmplitude(0.0f, bSend, TRUE);
    double lfDivider = 1.0;
    while (lfTarget * lfDivider < 1.0 && lfDivider < 100.0)
        lfDivider *= 10.0;
    ChangeDivision(lfDivider, FALSE, TRUE);
    SetAmplitude(static_cast<float>(lfTarget), bSend, TRUE);
    if (bUseGain)
        SetGainIn(static_cast<int>(WIZARD_FINAL_GAIN), bSend);
}

double CCommonLockIn::FrequencyShiftSlope(const double* plfHz, const double* plfVolts, int n, int iMax,
                                          int iMin, double lfThreshold, int iNotFound)
{
    int iA = iNotFound;
    for (int i = std::max(iMax, 0); i < n; ++i)
        if (plfVolts[i] < lfThreshold)
        {
            iA = i;
            break;
        }
    int iB = iNotFound;
    for (int i = std::max(iMin, 0); i < n; ++i)
        if (plfVolts[i] > lfThreshold)
        {
            iB = i;
            break;
        }
    if (n <= 0 || iA < 0 || iA >= n || iB < 0 || iB >= n)
        return std::numeric_limits<double>::quiet_NaN();
    return (plfHz[iA] - plfHz[iB]) / (plfVolts[iA] - plfVolts[iB]);
}

void CCommonLockIn::SetFrequencyShiftHzPerVolt(double lfScale)
{
    if (std::isfinite(lfScale))
        m_lfFrequencyShiftHzPerVolt = lfScale;
}
