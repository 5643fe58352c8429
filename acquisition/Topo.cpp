#include "acquisition/Topo.h"
#include "dsp/DspWindowMessages.h"

#include <algorithm>
#include <cmath>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/OmicronGains.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Position.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanBarInterface.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/WizardBarInterface.h"
#include "controls/NumericEdit.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/SystemHelpers.h"
#include "platform/win/Time.h"

namespace
{
constexpr char SECTION[] = "Topo";
constexpr char UNIT_DSP_VOLTS[] = "DSP V";
constexpr char UNIT_DAC[] = "DAC";
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr double DAC_MAX = 32767.0;
constexpr double PI_SINGLE = 3.1415927;
constexpr double HIGH_VOLTAGE_LIMIT = 150.0;
constexpr double LOW_VOLTAGE_LIMIT = 140.0;
constexpr double FULL_RANGE_VOLTS = 150.0;
constexpr int DAC_AMPLITUDE_LIMIT = 65534;
constexpr int SET_POINT_DAC_LIMIT = 32757;
constexpr double MINIMUM_FREQUENCY = 0.001;
// The bound of every wait for the DSP thread's acknowledge.
constexpr DWORD THREAD_ACK_TIMEOUT_MS = 30000;
// Never on the DSP thread's own loop.
constexpr const char* RANGE_NAMES[] = {"Size", "Angle", "XY Gain", "X Offset", "Y Offset", "3D Modes"};

// The head drives the high-voltage output: the piezo may take 150 V instead of 140 V.
double VoltageLimit()
{
    bool bHighVoltage = false;
    ReadActiveHead([&bHighVoltage](const CHeadSettings& head)
                   { bHighVoltage = head.m_bLowVoltageControlUnit; });
    return bHighVoltage ? HIGH_VOLTAGE_LIMIT : LOW_VOLTAGE_LIMIT;
}

float RoundToSingle(double lfValue)
{
    return static_cast<float>(lfValue);
}

// Announces to every panel through the acquisition frame.
void Broadcast(UINT message)
{
    BroadcastToAcquisitionPanels(message, 0, 0, false);
}

bool IsAcquisitionStopped()
{
    const CMicro* pMicro = GetMicro();
    return pMicro && pMicro->m_bAcquisitionStopped;
}
} // namespace

CTopo::CTopo()
{
    if (CIniFile* pIni = GetIniFile())
    {
        const double lfFrequency = pIni->GetNumber(SECTION, "Frequency");
        m_lfFrequency = lfFrequency == 0.0 ? 1.0 : lfFrequency;
        const int iPoints = static_cast<int>(pIni->GetNumber(SECTION, "Points"));
        m_iPoints = iPoints == 0 ? 128 : iPoints;
        m_lfSetPoint = pIni->GetNumber(SECTION, "Set Point");
        // A bias from outside is not the program's to start with.
        bool bExternalBias = false;
        ReadActiveHead([&bExternalBias](const CHeadSettings& head)
                       { bExternalBias = head.HasExternalBias(); });
        m_lfBias = bExternalBias ? 0.0 : pIni->GetNumber(SECTION, "Bias");
    }
    if (!AreOffsetsInRange())
        if (CScanningOffsets* pOffsets = GetScanningOffsets())
            pOffsets->ChangeXYOffset(0.0, 0.0, false, 1);
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    m_iZPolarity = pPiezo && pPiezo->GetZCalibration() > 0.0 ? 1 : -1;
}

CTopo::~CTopo()
{
    WriteSettings();
}

void CTopo::WriteSettings() const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CScanOptions* pOptions = GetScanOptions();
    pIni->SetNumber(SECTION, "Frequency", m_lfFrequency);
    pIni->SetInt(SECTION, "Points", m_iPoints);
    pIni->SetNumber(SECTION, "Set Point",
                    pOptions && pOptions->m_bDynamicMode ? pOptions->m_lfContactSetPoint.load()
                                                         : m_lfSetPoint.load());
    pIni->SetNumber(SECTION, "Bias", m_lfBias);
}

void CTopo::GetPosition(CPosition* pPosition) const
{
    if (!pPosition)
        return;
    pPosition->m_lfSize = m_lfSize;
    pPosition->m_lfAngle = m_lfAngle;
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    pPosition->m_lfXOffset = pOffsets ? pOffsets->GetXOffset() : 0.0;
    pPosition->m_lfYOffset = pOffsets ? pOffsets->GetYOffset() : 0.0;
    pPosition->m_lfXYGain = GetXYGain();
    const CScanOptions* pOptions = GetScanOptions();
    pPosition->m_lfRoundFraction = pOptions ? pOptions->m_lfRoundPercent / 100.0 : 0.0;
}

double CTopo::GetXYGain() const
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? pUnit->GetXGainValue() : m_lfXYGain.load();
}

double CTopo::GetZGain(bool bAuxiliary) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (bAuxiliary && pPiezo && pPiezo->IsAuxZScannerInUse())
        return pPiezo->m_lfAuxZScannerAnalogGain;
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? pUnit->GetZGainValue() : m_lfZGain.load();
}

double CTopo::GetSetPoint(const CString& strUnit) const
{
    return DSPVoltsToUnit(m_lfSetPoint, strUnit);
}

CMeasure CTopo::GetSetPointMeasure() const
{
    return CMeasure(GetSetPoint(UNIT_DSP_VOLTS), UNIT_DSP_VOLTS);
}

double CTopo::GetMaximumScanSize() const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return 0.0;
    const double v = std::min(pPiezo->m_lfXYRangeFactor * FULL_RANGE_VOLTS, VoltageLimit());
    const double a = (m_lfAngle + pPiezo->GetAngle()) * PI_SINGLE / 180.0;
    // |cos| + |sin| is the widening of the rotated square on either axis.
    return v / (std::fabs(std::cos(a)) + std::fabs(std::sin(a))) *
           std::fabs(pPiezo->GetXCalibration(PIEZO_SIZE_FULL_RANGE)) * 2.0;
}

void CTopo::SetFrequency(double lfFrequency)
{
    m_lfFrequency = lfFrequency;
    if (CThreadDSP* pThread = GetThreadDSP())
        pThread->UpdateSleepTime(lfFrequency);
}

void CTopo::SetAngleAndPoints(double lfAngle, int iPoints)
{
    m_lfAngle = lfAngle;
    m_iPoints = iPoints;
}

void CTopo::SetBias(double lfBias)
{
    if (lfBias == m_lfBias && !m_bForceBiasUpdate)
        return;
    m_lfBias = lfBias;
    m_bBiasSent = false;
    if (CRetraceSettings* pRetrace = GetRetraceSettings())
        pRetrace->m_lfBias = lfBias;
    NotifyPanel(PANEL_NOTICE_RETRACE_BIAS);
}

void CTopo::ResendBias()
{
    if (IsAcquisitionStopped())
    {
        if (CMicro* pMicro = GetMicro())
            pMicro->ChangeBias(m_lfBias, FALSE, 10, FALSE);
        return;
    }
    m_bForceBiasUpdate = true;
    SetBias(m_lfBias);
    m_bForceBiasUpdate = false;
}

void CTopo::SetSetPoint(double lfValue, const CString& strUnit, bool /*bAnnounce*/)
{
    const double lfDSPVolts = UnitToDSPVolts(lfValue, strUnit);
    if (lfDSPVolts == m_lfSetPoint)
        return;
    m_lfSetPoint = lfDSPVolts;
    m_bSetPointSent = false;
    if (CRetraceSettings* pRetrace = GetRetraceSettings())
        pRetrace->SetSetPoint(GetInputGain() * lfDSPVolts, "V");
    NotifyPanel(PANEL_NOTICE_RETRACE_SET_POINT);
}

void CTopo::SetSetPointAndSend(double lfValue, const CString& strUnit, bool bApply, bool bAnnounce)
{
    if (!bApply)
        return;
    SetSetPoint(lfValue, strUnit, bAnnounce);
    if (!IsAcquisitionStopped())
        return;
    auto* pValue = new (std::nothrow) double(UnitToDSPVolts(lfValue, strUnit));
    if (pValue &&
        !PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SET_POINT_TO_BOARD, reinterpret_cast<WPARAM>(pValue), 0))
        delete pValue;
}

void CTopo::SetZGain(double lfGain, bool /*bAnnounce*/)
{
    CMicro* pMicro = GetMicro();
    if (pMicro)
        pMicro->ChangeTiltXY(0.0, 0.0, FALSE);
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SetZGainValue(lfGain, false);
    m_lfZGain = lfGain;
    if (const CFeedback* pFeedback = GetFeedback(); pMicro && pFeedback)
        pMicro->ChangeTiltXY(pFeedback->m_fTiltX, pFeedback->m_fTiltY, FALSE);
    Broadcast(WM_Z_GAIN_CHANGED);
}

void CTopo::SetXYGain(double lfGain, bool /*bAnnounce*/)
{
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SetXYGainValue(lfGain, false);
    else
        m_lfXYGain = lfGain;
    Broadcast(WM_XY_GAIN_CHANGED);
}

bool CTopo::AreOffsetsInRange() const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return true;
    const double lfLimit = VoltageLimit();
    const double lfX = GetXOffset() / std::fabs(pPiezo->GetXCalibration(PIEZO_SIZE_PRESENT_SCAN));
    const double lfY = GetYOffset() / std::fabs(pPiezo->GetYCalibration(PIEZO_SIZE_PRESENT_SCAN));
    return std::fabs(lfX) <= lfLimit && std::fabs(lfY) <= lfLimit;
}

bool CTopo::IsChangeAllowed(const CString& strName, double lfValue, double lfSize, double lfXYGain,
                            double lfXOffset, double lfYOffset, double lfAngle)
{
    if (std::none_of(std::begin(RANGE_NAMES), std::end(RANGE_NAMES),
                     [&strName](const char* pszName) { return strName == pszName; }))
        return true;
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return true;
    if (strName == "Size" || strName == "3D Modes")
    {
        if (lfValue < 0.0)
            return false;
        lfSize = lfValue;
    }
    else if (strName == "Angle")
        lfAngle = (pPiezo->GetAngle() + lfValue) * PI_SINGLE / 180.0;
    else if (strName == "XY Gain")
        lfXYGain = lfValue;
    else if (strName == "X Offset")
        lfXOffset = lfValue;
    else if (strName == "Y Offset")
        lfYOffset = lfValue;
    // The automatic gain will take whatever the scan needs, up to the unit's largest.
    if (const CGainsManager* pGains = GetGainsManager(); pGains && pGains->IsAutomatic())
        if (const CElectronics* pUnit = GetElectronics())
            lfXYGain = pUnit->GetMaxXGainValue();
    const double c = std::cos(lfAngle);
    const double s = std::sin(lfAngle);
    const double lfCalX = std::fabs(pPiezo->GetXCalibration(lfSize));
    const double lfCalY = std::fabs(pPiezo->GetYCalibration(lfSize));
    const double wx = std::fabs((s + c) * lfSize);
    const double wy = std::fabs((c - s) * lfSize);
    const double lfAmplitudeX = std::trunc(DAC_UNITS_PER_VOLT * wx / (lfCalX * lfXYGain));
    const double lfAmplitudeY = std::trunc(DAC_UNITS_PER_VOLT * wy / (lfCalY * lfXYGain));
    if (!(lfAmplitudeX <= DAC_AMPLITUDE_LIMIT) || !(lfAmplitudeY <= DAC_AMPLITUDE_LIMIT))
        return false;
    const double offX = lfXOffset / std::fabs(pPiezo->GetXCalibration(0.0));
    const double offY = lfYOffset / std::fabs(pPiezo->GetYCalibration(0.0));
    const double h = lfSize / 2.0;
    const double hx = h / lfCalX;
    const double hy = h / lfCalY;
    const double tCorners[4][2] = {{offX - hx * c - hx * s, offY + hy * s - hy * c},
                                   {offX + hx * c - hx * s, offY - hy * s - hy * c},
                                   {offX + hx * c + hx * s, offY - hy * s + hy * c},
                                   {offX - hx * c + hx * s, offY + hy * s + hy * c}};
    const double lfDacSpan = DAC_MAX * CDsp::GetVoltsPerDACUnit() * lfXYGain;
    const double lfLimit = VoltageLimit();
    const double lfLow = std::max(-pPiezo->m_lfXYRangeFactor * FULL_RANGE_VOLTS, -lfLimit);
    const double lfHigh = std::min(pPiezo->m_lfXYRangeFactor * FULL_RANGE_VOLTS, lfLimit);
    for (const auto& corner : tCorners)
    {
        if (std::fabs(corner[0] - offX) > lfDacSpan || std::fabs(offY - corner[1]) > lfDacSpan)
            return false;
        if (corner[0] < lfLow || corner[0] > lfHigh || corner[1] < lfLow || corner[1] > lfHigh)
            return false;
    }
    return true;
}

bool CTopo::IsSetPointInRange(double lfSetPoint, double lfSignalGain, const CString& strUnit, double* plfDac)
{
    const CMicro* pMicro = GetMicro();
    const double lfDSPVolts =
        pMicro ? pMicro->ConvertFromDSPUnits(lfSetPoint, strUnit, lfSignalGain) : lfSetPoint;
    const double lfDac = lfDSPVolts * DAC_UNITS_PER_VOLT;
    if (plfDac)
        *plfDac = lfDac;
    return std::fabs(lfDac) <= SET_POINT_DAC_LIMIT && std::isfinite(lfDac);
}

int CTopo::CheckSetPoint(const CString& strName, double lfValue, double lfSetPoint, double lfSignalGain,
                         const CString& strSetPointName, const CString& strSignalGainName,
                         const CString& strUnit, bool* pbOutOfRange, bool /*bWizard*/)
{
    if (strName != strSetPointName && strName != strSignalGainName)
        return 1;
    if (strName == strSetPointName)
        lfSetPoint = lfValue;
    else
        lfSignalGain = lfValue;
    double lfDac = 0.0;
    if (!IsSetPointInRange(lfSetPoint, lfSignalGain, strUnit, &lfDac))
    {
        if (pbOutOfRange)
            *pbOutOfRange = true;
        return 0;
    }
    if (pbOutOfRange)
        *pbOutOfRange = false;
    const CScanOptions* pOptions = GetScanOptions();
    if (pOptions && pOptions->m_bDynamicMode && lfDac >= 0.0)
    {
        static bool s_bDoNotAsk = false;
        static int s_iAnswer = IDYES;
        if (!s_bDoNotAsk)
            s_iAnswer = ShowMessageBoxParent(
                "It is not recommended to use a positive Set Point in dynamic mode. Use it anyway?", MB_YESNO,
                &s_bDoNotAsk, 0, nullptr);
        return s_iAnswer == IDYES ? 1 : 0;
    }
    return 1;
}

int CTopo::GetErrorPercentage(double lfScale, double* plfPercent) const
{
    if (!plfPercent)
        return 1;
    if (lfScale <= 0.0)
    {
        *plfPercent = 100.0;
        return 1;
    }
    bool bLogarithmic = false;
    ReadActiveHead([&bLogarithmic](const CHeadSettings& head)
                   { bLogarithmic = head.IsSTM() || head.IsTuningFork(); });
    const double lfFactor = bLogarithmic ? m_lfLogErrorScale.load() : m_lfLinearErrorScale.load();
    const CDPRam* pDPRam = GetDPRam();
    const double e = pDPRam && CDPRam::IsDspBoardPresent() ? pDPRam->GetDPRamWord4() : 0.0;
    *plfPercent = std::min(std::sqrt(std::fabs(e)) / (lfScale * lfFactor) * 10000.0, 100.0);
    return 1;
}

BOOL CTopo::GiveAndWait(int iAction, const char* pszCaller)
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread || pThread->IsCurrentThread())
        return FALSE;
    pThread->SetAction(iAction);
    const ULONGLONG ulStart = GetTickCount64();
    while (pThread->GetAck() != iAction)
    {
        if (GetTickCount64() - ulStart > THREAD_ACK_TIMEOUT_MS)
        {
            LogMessage("[%s] The DSP thread did not take action %d within %u ms", pszCaller, iAction,
                       static_cast<unsigned>(THREAD_ACK_TIMEOUT_MS));
            return FALSE;
        }
        pThread->SetAction(iAction);
        Sleep(1);
    }
    return TRUE;
}

void CTopo::ToggleSaving()
{
    CMicro* pMicro = GetMicro();
    CDADoc* pDoc = GetDADoc();
    if (!pMicro)
        return;
    if (IsAcquisitionStopped())
    {
        if (pDoc)
            pDoc->SaveAcquiredChannels(true, nullptr);
        return;
    }
    BOOL bSwitched = FALSE;
    if (pMicro->m_bSaveImageToDisk)
        bSwitched = pMicro->StopSaving();
    else
    {
        WarnIfNothingToSave();
        bSwitched = pMicro->StartSaving();
    }
    if (!bSwitched)
        PlayBeep(MB_ICONEXCLAMATION);
}

void CTopo::WarnIfNothingToSave()
{
    const CDADoc* pDoc = GetDADoc();
    if (pDoc && pDoc->m_pChannelsViewerManager->GetDisplayedImageCount() == 0 && !m_bNoImageToSaveWarning)
        ShowMessageBoxEx(NO_IMAGE_TO_SAVE_TEXT, MB_ICONEXCLAMATION, "", &m_bNoImageToSaveWarning, 0);
}

BOOL CTopo::DoThreadAction(int iAction)
{
    if (!GiveAndWait(THREAD_DO_NOTHING, "CTopo::DoThreadAction") ||
        !GiveAndWait(iAction, "CTopo::DoThreadAction"))
        return FALSE;
    GetThreadDSP()->SetAction(THREAD_DO_SCANXY);
    return TRUE;
}

BOOL CTopo::DoThreadActionAndStop(int iAction)
{
    return GiveAndWait(THREAD_DO_NOTHING, "CTopo::DoThreadActionAndStop") &&
                   GiveAndWait(iAction, "CTopo::DoThreadActionAndStop") &&
                   GiveAndWait(THREAD_DO_NOTHING, "CTopo::DoThreadActionAndStop")
               ? TRUE
               : FALSE;
}

double GetZOffset()
{
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    return pOffsets ? pOffsets->GetZOffset() : 0.0;
}

double GetDSPLoopFrequency()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetSamplingFrequency() : 0.0;
}

int GetCurrentZ()
{
    // The simulated board's Z word is where its tip stands, which its closed loop holds.
    int iZ = 0;
    if (const CDsp* pDsp = GetDsp(); pDsp && pDsp->GetSimulatedZ(&iZ))
        return iZ;
    const CDPRam* pDPRam = GetDPRam();
    return pDPRam && CDPRam::IsDspBoardPresent() ? pDPRam->GetWord5() : 10;
}

double GetBiasGain()
{
    double lfGain = 1.0;
    ReadActiveHead([&lfGain](const CHeadSettings& head) { lfGain = head.GetBiasGain(); });
    // The Omicron interface's bias divider scales the bias as it leaves.
    if (const COmicronGains* pGains = GetOmicronGains())
        lfGain *= pGains->GetUGain();
    return lfGain;
}

void SetScanningXYOffsets(double lfX, double lfY, bool bAnnounce)
{
    if (CScanningOffsets* pOffsets = GetScanningOffsets())
    {
        pOffsets->SetXOffset(lfX, bAnnounce);
        pOffsets->SetYOffset(lfY, bAnnounce);
    }
}

BOOL SetFeedbackInputGain(double lfGain)
{
    CElectronics* pUnit = GetElectronics();
    if (!pUnit)
        return FALSE;
    pUnit->SetFeedbackInputGain(lfGain);
    return TRUE;
}

double GetXYHalfRangeVolts()
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    return pPiezo ? std::min(VoltageLimit(), pPiezo->m_lfXYRangeFactor * FULL_RANGE_VOLTS) : 0.0;
}

double GetMaximumSizeForOffsets(double lfX, double lfY, double lfAngleDegrees, double lfXYGain)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return 0.0;
    const double lfCalX = std::fabs(pPiezo->GetXCalibration(0.0));
    const double lfCalY = std::fabs(pPiezo->GetYCalibration(0.0));
    const double ox = lfX / lfCalX;
    const double oy = lfY / lfCalY;
    const double lfLimit = VoltageLimit();
    const double lfLow = std::max(-pPiezo->m_lfXYRangeFactor * FULL_RANGE_VOLTS, -lfLimit);
    const double lfHigh = std::min(pPiezo->m_lfXYRangeFactor * FULL_RANGE_VOLTS, lfLimit);
    const double lfSpan = lfXYGain * CDsp::GetDACRangeVolts();
    const double sx = 2.0 * std::min(std::fabs(lfLow - ox), std::fabs(lfHigh - ox));
    const double sy = 2.0 * std::min(std::fabs(lfLow - oy), std::fabs(lfHigh - oy));
    const double a = (pPiezo->GetAngle() + lfAngleDegrees) * PI_SINGLE / 180.0;
    const double w = std::fabs(std::sin(a)) + std::fabs(std::cos(a));
    return std::min(std::min(lfSpan, sx) / w * lfCalX, std::min(lfSpan, sy) / w * lfCalY);
}

int CheckBias(const CString& strName, double lfValue, bool* pbOutOfRange)
{
    if (strName != "Bias")
        return 1;
    double lfOffset = 0.0;
    ReadActiveHead([&lfOffset](const CHeadSettings& head) { lfOffset = head.GetBiasOffset(); });
    const double u = (lfOffset + lfValue) / 1000.0 / GetBiasGain() * 65536.0;
    const bool bOut = !std::isfinite(u) || std::fabs(u / CDsp::GetDACRangeVolts()) > DAC_MAX;
    if (pbOutOfRange)
        *pbOutOfRange = bOut;
    return bOut ? 0 : 1;
}

double QuantizeScanFrequency(int iDirection, double lfFrequency, int iDecimals, int iPoints,
                             double lfLoopFrequency)
{
    if (!(lfFrequency > MINIMUM_FREQUENCY) && iDirection != -1)
        return MINIMUM_FREQUENCY;
    if (!(lfFrequency > 0.0))
        lfFrequency = MINIMUM_FREQUENCY;
    iPoints = std::max(iPoints, 1);
    // A point lasts a whole number k of loop periods; k is held to what an int takes.
    const double lfQuotient = RoundToSingle(lfLoopFrequency / (lfFrequency * 2.0 * iPoints));
    long long k = static_cast<long long>(std::clamp(std::floor(lfQuotient + 0.5), -1e9, 1e9));
    if (iDirection == 0)
        return lfLoopFrequency / (iPoints * static_cast<double>(std::max(k, 1LL)) * 2.0);
    const double lfScale = std::pow(10.0, iDecimals);
    for (;;)
    {
        k += iDirection;
        if (k <= 0)
            return lfLoopFrequency / (iPoints * 2.0);
        const double lfCandidate =
            std::floor(RoundToSingle(lfScale * lfLoopFrequency / (2.0 * iPoints * static_cast<double>(k))) +
                       0.5) /
            lfScale;
        if (lfCandidate != lfFrequency)
            return lfCandidate;
    }
}

void CTopo::SetQuantizedFrequency(CNumericEdit* pEdit, double lfFrequency, int iPoints)
{
    if (pEdit)
        pEdit->SetValue(QuantizeScanFrequency(0, lfFrequency, 0, iPoints, GetDSPLoopFrequency()));
}

void CTopo::SetNextHigherFrequency(CNumericEdit* pEdit, double lfFrequency, int iDecimals, int iPoints)
{
    if (pEdit)
        pEdit->SetValue(QuantizeScanFrequency(-1, lfFrequency, iDecimals, iPoints, GetDSPLoopFrequency()));
}

void CTopo::SetNextLowerFrequency(CNumericEdit* pEdit, double lfFrequency, int iDecimals, int iPoints)
{
    if (pEdit)
        pEdit->SetValue(QuantizeScanFrequency(1, lfFrequency, iDecimals, iPoints, GetDSPLoopFrequency()));
}

bool CTopo::StepFrequency(CNumericEdit* pEdit, bool bHigher, int iPoints)
{
    if (!pEdit || pEdit->GetName() != "Frequency")
        return false;
    if (bHigher)
        SetNextHigherFrequency(pEdit, pEdit->GetValue(), pEdit->GetDecimals(), iPoints);
    else
        SetNextLowerFrequency(pEdit, pEdit->GetValue(), pEdit->GetDecimals(), iPoints);
    return true;
}

int CTopo::ValidateEdit(CNumericEdit* pEdit, bool bFromBar)
{
    if (!pEdit)
        return 0;
    if (pEdit->GetValue() < pEdit->GetMinimum())
        pEdit->SetValue(pEdit->GetMinimum());
    const CString strName = pEdit->GetName();
    const double lfValue = pEdit->GetValue();
    CWizardBarInterface* pWizardBar = GetWizardBarInterface();
    int iApplied = 0;
    if (bFromBar)
    {
        if (CScanBarInterface* pBar = GetScanBarInterface())
            iApplied = pBar->ApplyParameter(strName, lfValue, true) ? 1 : 0;
    }
    else if (pWizardBar)
        iApplied = pWizardBar->ApplyParameters(strName, lfValue);
    if (!iApplied)
    {
        pEdit->Revert();
        pEdit->SetFocus();
    }
    else if (strName == "Frequency" && pWizardBar)
        pWizardBar->ClearQuality();
    return iApplied;
}

double DSPVoltsToUnit(double lfDSPVolts, const CString& strUnit)
{
    if (strUnit == UNIT_DSP_VOLTS)
        return lfDSPVolts;
    if (strUnit == UNIT_DAC)
        return std::isfinite(lfDSPVolts) ? std::clamp(lfDSPVolts * DAC_UNITS_PER_VOLT, -DAC_MAX, DAC_MAX)
                                         : 0.0;
    const CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->ConvertToDSPUnits(lfDSPVolts, strUnit, GetInputGain(), nullptr) : 0.0;
}

double UnitToDSPVolts(double lfValue, const CString& strUnit)
{
    if (strUnit == UNIT_DSP_VOLTS)
        return lfValue;
    if (strUnit == UNIT_DAC)
        return lfValue / DAC_UNITS_PER_VOLT;
    const CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->ConvertFromDSPUnits(lfValue, strUnit, GetInputGain(), nullptr) : 0.0;
}
