#include "acquisition/DSPTests.h"

#include <cmath>
#include <vector>

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/DateTime.h"
#include "foundation/FormattedString.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/Units.h"
#include "platform/win/Files.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr int POLLING_MS = 5;
constexpr int ZPOLARITY_PARAMETER = 79;
constexpr int Z_OUTPUT = 2;
// The DAC channel the loop-back records into.
constexpr int DIGITAL_CHANNEL = 19;

// Holds the DSP thread idle for a test when asked to, and gives it its action back.
class CTestThreadHold
{
public:
    explicit CTestThreadHold(bool bStop)
    {
        if (bStop && GetMicro())
            m_bStopped = GetMicro()->StopThread(TRUE, TRUE, TRUE) != FALSE;
    }
    void Restart()
    {
        if (m_bStopped && GetMicro())
            GetMicro()->RestartThread();
        m_bStopped = false;
    }

private:
    bool m_bStopped = false;
};

// The Z output is driven by the test with the polarity the ramp expects, and given back its own.
void SendZPolarity(CDPRam* pDPRam, int iPolarity)
{
    pDPRam->SetActionAndWait(DO_NOTHING, POLLING_MS);
    pDPRam->SetDPRamParameter(iPolarity, ZPOLARITY_PARAMETER, TRUE);
    pDPRam->SetActionAndWait(DO_UPDATE_ZPOLARITY, POLLING_MS);
}

// Both axes of the curve into volts; an axis whose unit does not convert is left as it is.
void ConvertCurveToVolts(CCurve* pCurve)
{
    const int iPoints = pCurve->GetNumberOfPoints(0);
    const double lfX = ConvertUnitFactor(pCurve->GetXUnit(), "V");
    const double lfY = ConvertUnitFactor(pCurve->GetYUnit(), "V");
    double* pX = pCurve->GetXLine(0);
    double* pY = pCurve->GetYLine(0);
    for (int i = 0; i < iPoints; ++i)
    {
        if (lfX > 0.0)
            pX[i] *= lfX;
        if (lfY > 0.0)
            pY[i] *= lfY;
    }
    if (lfX > 0.0)
        pCurve->SetXUnit("V");
    if (lfY > 0.0)
        pCurve->SetYUnit("V");
    pCurve->UpdateLimits(false);
}

std::unique_ptr<CCurve> NewCurve(const CString& xUnit, const CString& yUnit, int iPoints)
{
    auto pCurve = std::make_unique<CCurve>(xUnit, yUnit, 0);
    if (iPoints < 1 || !pCurve->SetSize(1, iPoints, true))
        return nullptr;
    return pCurve;
}

CString TwoChannelName(const char* pszKind, int iInputChannel, int iOutputChannel)
{
    CString name;
    name.Format("%sICH%.2dOCH%.2d.cur", pszKind, iInputChannel, iOutputChannel);
    return name;
}

CString StepFileName(const CString& prefix, const char* pszKind, int iInputChannel, int iOutputChannel)
{
    if (prefix.IsEmpty())
        return TwoChannelName(pszKind, iInputChannel, iOutputChannel);
    CString name;
    name.Format("%s-%s.cur", prefix.GetString(), pszKind);
    return name;
}
} // namespace

CDSPTests::CDSPTests() = default;

CDSPTests::~CDSPTests() = default;

bool CDSPTests::ConfirmFeedbackOff()
{
    CFeedback* pFeedback = GetFeedback();
    if (!pFeedback || !pFeedback->IsOn() || m_bDontAskFeedback)
        return true;
    const int iAnswer = ShowMessageBoxParent(
        "Feedback must be turned off for Z Channel test.\nDo you want to turn it off and continue?",
        MB_YESNO | MB_ICONQUESTION, &m_bDontAskFeedback, 0, nullptr);
    if ((iAnswer & 0xFFFF) != IDYES)
        return false;
    pFeedback->SetFeedback(0, true);
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_REMOVE_FEEDBACK, POLLING_MS);
    return true;
}

void CDSPTests::SetSameFolder(bool bSameFolder)
{
    m_bSameFolder = bSameFolder;
    m_strFolder.Empty();
}

CString CDSPTests::GetTestFolder()
{
    return GetTestFolder(CDateTime());
}

CString CDSPTests::GetTestFolder(const CDateTime& now)
{
    if (m_bSameFolder && !m_strFolder.IsEmpty())
        return m_strFolder;
    CString date = now.FormatDate(FALSE);
    date.Replace('/', '-');
    CString folder = AppendPathName(TempFolder(), date);
    if (m_bSameFolder)
    {
        CString time;
        time.Format(" %.2dh %.2dmin", now.GetHour(), now.GetMinute());
        folder += time;
        m_strFolder = folder;
    }
    return folder;
}

BOOL CDSPTests::SaveCurve(CCurve* pCurve, const CString& fileName)
{
    if (!pCurve)
        return FALSE;
    // Names come from test definitions too: one that would leave the folder is refused.
    if (fileName.IsEmpty() || StripPathEscapes(fileName) != fileName)
    {
        LogMessage("[CDSPTests::SaveCurve] Refused the file name \"%s\"", fileName.GetString());
        return FALSE;
    }
    // Without a private temporary folder the name would be relative to whatever folder is current.
    if (TempFolder().IsEmpty())
    {
        LogMessage("[CDSPTests::SaveCurve] No temporary folder: %s is not saved", fileName.GetString());
        return FALSE;
    }
    const CString folder = GetTestFolder();
    if (GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES)
    {
        if (!CreateDirectoryA(folder, nullptr))
        {
            LogMessage("[CDSPTests::SaveCurve] Cannot create the folder %s", folder.GetString());
            return FALSE;
        }
        SetFileAttributesA(folder, FILE_ATTRIBUTE_HIDDEN);
    }
    return CGraph::SaveNativeFileThroughTemporaryFile(pCurve, AppendPathName(folder, fileName));
}

double CDSPTests::RunRampTest(int iInputChannel, int iOutputChannel, double* pGain, double* pOffset,
                              const CString& name, bool bStopThread, int iStart, int iEnd)
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!pDPRam || !GetMicro() || !pDsp)
        return 0.0;
    if (iOutputChannel == Z_OUTPUT && !ConfirmFeedbackOff())
        return RAMP_REFUSED;
    CTestThreadHold hold(bStopThread);
    pDsp->ClearNewData();
    const CTopo* pTopo = GetTopo();
    const bool bInvertedZ = iOutputChannel == Z_OUTPUT && pTopo && pTopo->m_iZPolarity == -1;
    if (bInvertedZ)
        SendZPolarity(pDPRam, 1);
    pDPRam->SetActionAndWait(DO_NOTHING, POLLING_MS);
    pDPRam->SetDPRamParameter(iInputChannel, 20, TRUE);
    pDPRam->SetDPRamParameter(iOutputChannel, 15, TRUE);
    pDPRam->SetDPRamParameter(iStart, 16, TRUE);
    pDPRam->SetDPRamParameter(iEnd, 17, TRUE);
    pDPRam->SetDPRamParameter(RAMP_POINTS, 19, TRUE);
    pDPRam->SetActionAndWait(DO_ANALOG_TEST_RAMP, POLLING_MS);
    m_pRampCurve = pDsp->CurveFromDspBlock(iInputChannel, iStart, iEnd, RAMP_POINTS, "DAC");
    if (m_pRampCurve)
    {
        m_pRampCurve->SetXUnit("DAC");
        ConvertCurveToVolts(m_pRampCurve.get());
        m_pRampCurve->SetXAxisText(CFormattedString("Output[#x]", false));
        m_pRampCurve->SetYAxisText(CFormattedString("Input[#y]", false));
        SaveCurve(m_pRampCurve.get(), name + ".cur");
    }
    if (bInvertedZ)
        SendZPolarity(pDPRam, -1);
    hold.Restart();
    if (!m_pRampCurve)
        return 0.0;

    const std::unique_ptr<CCurve> pTrimmed = TrimSaturation(m_pRampCurve.get(), 0.01);
    if (!pTrimmed)
    {
        ShowMessageBox("Not enough memory for new Curve.", MB_ICONERROR);
        return 0.0;
    }
    const int iPoints = pTrimmed->GetNumberOfPoints(0);
    double lfGain = 0.0;
    double lfOffset = 0.0;
    CImageSTM::LinearRegression(pTrimmed->GetXLine(0), pTrimmed->GetYLine(0), iPoints, &lfGain, &lfOffset);
    m_pFitCurve = MakeLine(pTrimmed->GetX(0, 0), pTrimmed->GetX(0, iPoints - 1), lfGain, lfOffset, iPoints);
    if (pGain)
        *pGain = lfGain;
    if (pOffset)
        *pOffset = lfOffset * 1000.0;
    if (!m_pFitCurve)
        return 0.0;
    return m_pFitCurve->GetMaxDifference(pTrimmed.get(), 0) * 1000.0;
}

std::unique_ptr<CCurve> CDSPTests::TrimSaturation(const CCurve* pCurve, double lfTolerance)
{
    const int iPoints = pCurve ? pCurve->GetNumberOfPoints(0) : 0;
    if (iPoints < 1)
        return nullptr;
    const double* pY = pCurve->GetYLine(0);
    const double lfLimit = 1.0 + lfTolerance;
    const int iLast = iPoints - 1;
    int iFirstKept = 0;
    for (int i = 0; i < iPoints; ++i)
        if (pY[i] != 0.0 && pY[0] / pY[i] > lfLimit)
        {
            iFirstKept = i;
            break;
        }
    int iLastKept = iLast;
    for (int n = iLast; n >= 0; --n)
        if (pY[n] != 0.0 && pY[iLast] / pY[n] > lfLimit)
        {
            iLastKept = n;
            break;
        }
    // Ends that cross each other leave nothing to fit: the whole ramp is kept then.
    if (iFirstKept >= iLastKept)
    {
        iFirstKept = 0;
        iLastKept = iLast;
    }
    const int iKept = iLastKept - iFirstKept + 1;
    std::unique_ptr<CCurve> pTrimmed = NewCurve(pCurve->GetXUnit(), pCurve->GetYUnit(), iKept);
    if (!pTrimmed)
        return nullptr;
    pTrimmed->SetTitle(pCurve->GetTitle());
    for (int i = 0; i < iKept; ++i)
    {
        pTrimmed->GetXLine(0)[i] = pCurve->GetX(0, iFirstKept + i);
        pTrimmed->GetYLine(0)[i] = pY[iFirstKept + i];
    }
    pTrimmed->UpdateLimits(false);
    return pTrimmed;
}

std::unique_ptr<CCurve> CDSPTests::MakeLine(double lfX0, double lfX1, double lfGain, double lfOffset,
                                            int iPoints)
{
    std::unique_ptr<CCurve> pLine = NewCurve("V", "V", iPoints);
    if (!pLine)
        return nullptr;
    pLine->SetTitle("Curve for test a channel");
    const double lfStep = iPoints > 1 ? (lfX1 - lfX0) / (iPoints - 1) : 0.0;
    for (int i = 0; i < iPoints; ++i)
    {
        const double x = lfX0 + i * lfStep;
        pLine->GetXLine(0)[i] = x;
        pLine->GetYLine(0)[i] = lfOffset + lfGain * x;
    }
    pLine->UpdateLimits(false);
    return pLine;
}

CMeasure CDSPTests::RunStepTest(int iInputChannel, int iOutputChannel, double lfThreshold, double lfFrequency,
                                bool bStopThread, const CString& prefix)
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!pDPRam || !GetMicro() || !pDsp)
        return CMeasure(0.0, "a.u.");
    const double lfLoop = pDsp->GetMaxLoopFrequency();
    const double lfSamples = STEP_POINTS * lfFrequency / 5.0;
    // 8192 samples then cover about 5 / frequency seconds.
    int iDecimation = lfSamples > 0.0 && lfLoop > 0.0 ? static_cast<int>(std::floor(lfLoop / lfSamples)) : 1;
    if (iDecimation < 1)
        iDecimation = 1;
    if (!pDsp->CheckFirmwareVersion())
        ShowMessageBox("The DSP firmware is not the version this program expects.", MB_ICONERROR);
    pDPRam->SetActionAndWait(DO_NOTHING, POLLING_MS);
    CTestThreadHold hold(bStopThread);
    pDsp->ClearNewData();
    pDPRam->SetActionAndWait(DO_NOTHING, POLLING_MS);
    pDPRam->SetDPRamParameter(iInputChannel, 15, TRUE);
    pDPRam->SetDPRamParameter(iOutputChannel, 16, TRUE);
    pDPRam->SetDPRamParameter(STEP_POINTS, 17, TRUE);
    pDPRam->SetDPRamParameter(iDecimation, 18, TRUE);
    pDPRam->SetActionAndWait(DO_ANALOG_STEP_AT_HIGH_FREQUENCY, POLLING_MS);
    const double lfDuration = lfLoop > 0.0 ? iDecimation * (STEP_POINTS - 1) / lfLoop : 0.0;
    std::unique_ptr<CCurve> pStep = pDsp->CurveFromDspBlock(iInputChannel, 0.0, lfDuration, STEP_POINTS, "s");
    std::unique_ptr<CCurve> pResponse;
    if (pStep)
    {
        pStep->SetXUnit("s");
        pStep->UpdateLimits(false);
        pResponse = StepToFrequencyResponse(pStep.get());
    }
    hold.Restart();
    if (pResponse)
        SaveCurve(pResponse.get(),
                  StepFileName(prefix, "StepAmplReduction-Freq", iInputChannel, iOutputChannel));
    if (pStep)
        SaveCurve(pStep.get(), StepFileName(prefix, "Step", iInputChannel, iOutputChannel));
    const CMeasure cutOff = pResponse ? FindCutOff(pResponse.get(), lfThreshold) : CMeasure(0.0, "Hz");
    // Zero has no prefix of its own: it stays in the curve's unit.
    return cutOff.GetValue("") != 0.0 ? cutOff.GetNormalized() : cutOff;
}

std::unique_ptr<CCurve> CDSPTests::StepToFrequencyResponse(const CCurve* pStep)
{
    const int iPoints = pStep ? pStep->GetNumberOfPoints(0) : 0;
    if (iPoints < 2)
        return nullptr;
    const double lfFirst = pStep->GetY(0, 0);
    const double lfLast = pStep->GetY(0, iPoints - 1);
    const double lfExtent = pStep->GetXRange().GetValue("");
    if (lfFirst == lfLast || !(lfExtent > 0.0))
        return nullptr;
    const int iLength = 2 * iPoints;
    std::vector<double> arrMeasuredRe(iLength), arrMeasuredIm(iLength, 0.0);
    std::vector<double> arrIdealRe(iLength), arrIdealIm(iLength, 0.0);
    const double lfScale = 2.0 / (lfFirst - lfLast);
    const double lfCentre = (lfFirst + lfLast) / 2.0;
    // The step runs from +1 to -1; its mirror completes a square wave of period 2N samples.
    for (int i = 0; i < iPoints; ++i)
    {
        arrMeasuredRe[i] = (pStep->GetY(0, i) - lfCentre) * lfScale;
        arrMeasuredRe[i + iPoints] = -arrMeasuredRe[i];
        arrIdealRe[i] = 1.0;
        arrIdealRe[i + iPoints] = -1.0;
    }
    if (!CImageSTM::DirectFFT(arrMeasuredRe.data(), arrMeasuredIm.data(), iLength, false, true) ||
        !CImageSTM::DirectFFT(arrIdealRe.data(), arrIdealIm.data(), iLength, false, true))
        return nullptr;
    const CString stepUnit = pStep->GetXUnit();
    const CString unit = stepUnit == "s"    ? CString("Hz")
                         : stepUnit == "ms" ? CString("KHz")
                                            : InvertUnit(stepUnit);
    std::unique_ptr<CCurve> pResponse = NewCurve(unit, "%", iPoints);
    if (!pResponse)
        return nullptr;
    pResponse->SetTitle(pStep->GetTitle());
    pResponse->SetXAxisText(CFormattedString("Frequency [#x]", false));
    pResponse->SetYAxisText(CFormattedString("Amplitude gain [#x]", false));
    const double df = 1.0 / (2.0 * lfExtent);
    double* pX = pResponse->GetXLine(0);
    double* pY = pResponse->GetYLine(0);
    pX[0] = 0.0;
    pY[0] = 100.0;
    for (int k = 1; k < iPoints; k += 2)
    {
        const double lfIdeal = std::hypot(arrIdealRe[k], arrIdealIm[k]);
        pX[k] = k * df;
        pY[k] = lfIdeal > 1e-6 ? 100.0 * std::hypot(arrMeasuredRe[k], arrMeasuredIm[k]) / lfIdeal : 1.0;
    }
    // The even harmonics of a square wave vanish: they take the mean of their neighbours.
    for (int k = 2; k < iPoints; k += 2)
    {
        pX[k] = k * df;
        pY[k] = k + 1 < iPoints ? (pY[k - 1] + pY[k + 1]) / 2.0 : pY[k - 1];
    }
    pResponse->UpdateLimits(false);
    return pResponse;
}

CMeasure CDSPTests::FindCutOff(const CCurve* pResponse, double lfThreshold)
{
    const int iPoints = pResponse ? pResponse->GetNumberOfPoints(0) : 0;
    if (iPoints < 1)
        return CMeasure(0.0, "Hz");
    int i = iPoints - 1;
    for (int k = 0; k < iPoints - 1; ++k)
        if (pResponse->GetY(0, k) <= lfThreshold)
        {
            i = k;
            break;
        }
    const double y = pResponse->GetY(0, i);
    const double x = pResponse->GetX(0, i);
    if (i == 0 || y > lfThreshold)
        return CMeasure(x, pResponse->GetXUnit());
    const double y0 = pResponse->GetY(0, i - 1);
    const double x0 = pResponse->GetX(0, i - 1);
    // The point before lies above the threshold, so y0 > y here.
    return CMeasure(x0 + (lfThreshold - y0) * (x - x0) / (y - y0), pResponse->GetXUnit());
}

bool CDSPTests::RunDigitalSignalsTest(const CString& name, bool bStopThread)
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!pDPRam || !GetMicro() || !pDsp)
        return false;
    // The thread stays held: the caller gives it back.
    if (bStopThread)
        GetMicro()->StopThread(TRUE, TRUE, TRUE);
    pDPRam->SetActionAndWait(DO_NOTHING, POLLING_MS);
    pDPRam->SetActionAndWait(DO_TEST_USER_DIGITAL_SIGNALS, POLLING_MS);
    std::unique_ptr<CCurve> pCurve =
        pDsp->CurveFromDspBlock(DIGITAL_CHANNEL, 0.0, DIGITAL_POINTS - 1, DIGITAL_POINTS, "DAC");
    if (!pCurve)
        return false;
    bool bPassed = true;
    for (int i = 0; i < DIGITAL_POINTS; ++i)
        if (static_cast<int>(pCurve->GetY(0, i)) != i)
            bPassed = false;
    SaveCurve(pCurve.get(), name + ".cur");
    return bPassed;
}
