#include "devices/Electronics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

#include "devices/AcquisitionAccessors.h"
#include "devices/DeviceAccessors.h"
#include "devices/DummyElectronics.h"
#include "devices/Tessarel.h"
#include "devices/Vaxi.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/HardwareChoices.h"
#include "foundation/Dump.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/SoundManager.h"
#include "foundation/ZoltMessages.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr int GAIN_INDEX_ONE = 17;
constexpr double GAIN_STEPS = 255.0;
constexpr double GAIN_FULL_VALUE = 15.0;
// High-voltage DAC units per volt: 65536 over 300 V.
constexpr double HIGH_VOLTAGE_DAC_PER_VOLT = 218.45333;
// 99 % of the Z output's half range: the piezo is near its end.
constexpr double Z_NEAR_END_DAC = 32439.33;
// One tenth of the 15-bit half range, about 1 V on the board's output.
constexpr double Z_KEEP_TIP_PROBE_DAC = 3276.0;
constexpr int ACTION_RETRY_MS = 5;
constexpr int PARAMETER_Z_OFFSET = 37;
constexpr int PARAMETER_ACTION_1 = 1;
constexpr int PARAMETER_ACTION_2 = 2;
constexpr int ARRAY_INVERSE_Z_GAIN = 39;
constexpr int ARRAY_AUX_Z_RATIO = 0;
constexpr int APPROACH_SIGNAL_BIT = 17;
constexpr UINT MB_YES_NO = 4;
constexpr UINT MB_EXCLAMATION = 0x30;

constexpr const char* APPROACH_NC_AFM_INTERFACE = "NC-AFM Interface";
constexpr const char* APPROACH_UNISOKU = "UNISOKU";
constexpr const char* APPROACH_MULTIPLE_PIEZOMOTOR = "Multiple Piezomotor";
constexpr const char* APPROACH_MULTIPLE_MOTOR = "Multiple Motor";
constexpr const char* APPROACH_OMICRON_NC_AFM = "Omicron NC-AFM";
constexpr const char* APPROACH_LOW_TEMPERATURE_ZQK = "Low temperature ZQK";
// The approach types whose head carries no approach signal.
constexpr const char* APPROACHES_WITHOUT_SIGNAL[] = {"Molecular Imaging Interface",
                                                     "Molecular Imaging Interface Steps", "Veeco"};

std::atomic<ElectronicsUnitsDetector> s_pDetector{nullptr};
// The SECURE warning with its "Do not show again" box, once a run.
std::atomic<bool> s_bSecureWarningSuppressed{false};

// Without a head, a head of type "None" with every flag off.
ActiveHead_t ReadActiveHead()
{
    ActiveHead_t head;
    GetActiveHead(&head);
    return head;
}

CString GetApproachType()
{
    return ReadActiveHead().strApproach;
}

bool IsApproach(const char* pszApproach)
{
    return GetApproachType() == pszApproach;
}

void Broadcast(UINT message, WPARAM wParam, bool bSend)
{
    BroadcastToAcquisitionPanels(message, wParam, 0, bSend);
}

int GainIndexOf(double lfValue)
{
    return RoundToNearestInt(lfValue * GAIN_STEPS / GAIN_FULL_VALUE);
}

double GainValueOf(int iIndex)
{
    return iIndex * GAIN_FULL_VALUE / GAIN_STEPS;
}

void ActionAndWait(int iAction)
{
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(iAction, ACTION_RETRY_MS);
}

// A candidate of the factory, its notifications for the window; null for a model that cannot be
// made.
CElectronics* MakeUnit(int iModel, HWND hParent)
{
    switch (iModel)
    {
    case ELECTRONICS_MODEL_SIMULATION:
        return new CDummyElectronics;
    case ELECTRONICS_MODEL_TESSAREL:
        return new CTessarel;
    case ELECTRONICS_MODEL_AMPLIQ:
        return new CVaxi(hParent);
    default:
        LogMessage("[CElectronics::Create] Model %d cannot be made here\n", iModel);
        return nullptr;
    }
}
} // namespace

void SetElectronicsUnitsDetector(ElectronicsUnitsDetector pDetector)
{
    s_pDetector.store(pDetector);
}

int DetectElectronicsUnits()
{
    const ElectronicsUnitsDetector pDetector = s_pDetector.load();
    return pDetector ? pDetector() : 0;
}

CElectronics::~CElectronics()
{
    // The sensors' polling asks this unit: the driver that holds them ends first.
    m_pMotorDriver.reset();
    DeleteLockIns();
}

void CElectronics::StopMotorDriver()
{
    if (m_pMotorDriver)
        m_pMotorDriver->Stop();
}

void CElectronics::StopAllMotors()
{
    if (m_pMotorDriver)
        m_pMotorDriver->StopAll();
}

void CElectronics::SendMotorSelection(const int (&tiZDirections)[CBaseMultipleMotor::Z_MOTORS],
                                      int iXDirection, int iYDirection)
{
    if (m_pMotorDriver)
        m_pMotorDriver->SendMotorSelection(tiZDirections, iXDirection, iYDirection);
}

CElectronics* CElectronics::Create(int iModel, bool bAutomatic, int* piError, HWND hParent)
{
    // The user's explicit choice of simulation probes nothing.
    const bool bProbe = bAutomatic || iModel != ELECTRONICS_MODEL_SIMULATION;
    const int iMask = bProbe ? DetectElectronicsUnits() : 0;
    int iError = ELECTRONICS_ERROR_NONE;
    std::vector<int> arrCandidates;
    if (bAutomatic)
    {
        if (iMask & ELECTRONICS_MASK_TESSAREL)
            arrCandidates.push_back(ELECTRONICS_MODEL_TESSAREL);
        if (iMask & ELECTRONICS_MASK_AMPLIQ)
            arrCandidates.push_back(ELECTRONICS_MODEL_AMPLIQ);
    }
    else if (iModel == ELECTRONICS_MODEL_TESSAREL)
    {
        if (iMask & ELECTRONICS_MASK_TESSAREL)
            arrCandidates.push_back(ELECTRONICS_MODEL_TESSAREL);
        else if (piError)
            iError = ELECTRONICS_ERROR_TESSAREL_NOT_FOUND;
    }
    else if (iModel == ELECTRONICS_MODEL_AMPLIQ)
    {
        if (iMask & ELECTRONICS_MASK_AMPLIQ)
            arrCandidates.push_back(ELECTRONICS_MODEL_AMPLIQ);
        else if (piError)
            iError = ELECTRONICS_ERROR_AMPLIQ_NOT_FOUND;
    }
    arrCandidates.push_back(ELECTRONICS_MODEL_SIMULATION);

    CElectronics* pAccepted = nullptr;
    for (const int iCandidate : arrCandidates)
    {
        CElectronics* pUnit = MakeUnit(iCandidate, hParent);
        const int iCode = pUnit ? pUnit->Open() : ELECTRONICS_ERROR_AMPLIQ_NOT_FOUND;
        if (iCandidate != ELECTRONICS_MODEL_SIMULATION)
            iError = iCode;
        if (iCode == ELECTRONICS_ERROR_NONE)
        {
            pAccepted = pUnit;
            break;
        }
        delete pUnit;
    }
    if (piError)
        *piError = iError;
    return pAccepted;
}

CString CElectronics::GetErrorText(int iCode)
{
    switch (iCode)
    {
    case ELECTRONICS_ERROR_AMPLIQ_NOT_FOUND:
        return "Ampliq not found.";
    case ELECTRONICS_ERROR_TESSAREL_NOT_FOUND:
        return "Tessarel Control Unit not found.";
    default:
        return "";
    }
}

void CElectronics::Initialize(const ActiveScanner_t* pScanner)
{
    if (pScanner)
    {
        SetMaxXYGainValue(pScanner->lfXYRangeFactor * GAIN_FULL_VALUE);
        SetMaxZGainValue(pScanner->lfZRangeFactor * GAIN_FULL_VALUE);
    }
    DetectLockIns();
    // A unit that reports a lock-in board tells its versions and serial number here, whether or
    // not the board has an object of its own: the rear outputs and the SECURE question need them.
    if (GetLockInCount() > 0)
        ReadVersion();
    for (int i = 0; i < GetLockInCount(); ++i)
    {
        delete m_tpLockIns[i];
        m_tpLockIns[i] = CreateLockIn(i);
    }
    InitializeLockIns();
    ShowStartupText();
    SetXGain(GAIN_INDEX_ONE, true, false);
    SetYGain(GAIN_INDEX_ONE, true, false);
    SetZGain(GAIN_INDEX_ONE, false, false);
    SetXYFilter(m_iXYFilter, true);
    SetZFilter(m_iZFilter, true);
    SetBiasFilter(m_iBiasFilter, true);
    SetExtraFilter(m_iExtraFilter, true);
    ApplyRearBNC();
    SetHardwareZOffset(true);

    const ActiveHead_t head = ReadActiveHead();
    bool bBiasSwitch = false;
    if (!head.bLowVoltageControlUnit)
        bBiasSwitch = IsApproach(APPROACH_NC_AFM_INTERFACE) || IsApproach(APPROACH_UNISOKU) ||
                      (head.bHighVoltageBiasAllowed && head.bHighVoltageBiasAtStart);
    SetBiasSwitch(bBiasSwitch);

    if (GetModelName() == ELECTRONICS_NAME_AMPLIQ && IsApproach(APPROACH_MULTIPLE_MOTOR))
        ShowMessageBox(CString("Warning: ") + APPROACH_MULTIPLE_MOTOR +
                           " approach is not fully compatible with Ampliq Control Unit.",
                       MB_EXCLAMATION);
    m_pMotorDriver = CBaseMultipleMotor::Create(GetApproachType());
}

int CElectronics::ClampGain(int iIndex, int iMaximum)
{
    return std::max(0, std::min(iIndex, iMaximum));
}

int CElectronics::SetXGain(int iIndex, bool /*bDirect*/, bool /*bForce*/)
{
    m_iXGain = ClampGain(iIndex, m_iMaxXGain);
    return m_iXGain;
}

int CElectronics::SetYGain(int iIndex, bool /*bDirect*/, bool /*bForce*/)
{
    m_iYGain = ClampGain(iIndex, m_iMaxYGain);
    return m_iYGain;
}

int CElectronics::SetZGain(int iIndex, bool /*bUpdateFeedback*/, bool /*bForce*/)
{
    m_iZGain = ClampGain(iIndex, m_iMaxZGain);
    return m_iZGain;
}

void CElectronics::SetLaser(bool bOn, bool /*bDeferred*/, bool bPost)
{
    if (bOn != m_bLaserOn)
        if (CSoundManager* pSounds = GetSoundManager())
            pSounds->Play(bOn ? CSoundManager::SOUND_LASER_ON : CSoundManager::SOUND_LASER_OFF);
    m_bLaserOn = bOn;
    Broadcast(WM_LASER_SWITCH_CHANGED, bOn ? 1 : 0, !bPost);
}

bool CElectronics::SetHardwareZOffset(bool bOn)
{
    ActiveScanner_t scanner;
    const bool bState = bOn || (GetActiveScanner(&scanner) && scanner.lfZRangeFactor != 1.0);
    if (bState == m_bHardwareZOffset)
        return false;
    m_bHardwareZOffset = bState;
    return true;
}

void CElectronics::SetDigitalSignalBit(int iBit, bool bOn)
{
    const int iMask = static_cast<int>(1u << (static_cast<unsigned>(iBit) % 32u));
    if (bOn)
        m_iDigitalSignals |= iMask;
    else
        m_iDigitalSignals &= ~iMask;
}

void CElectronics::Close()
{
    SetHighVoltageOn(false);
    DeleteLockIns();
}

void CElectronics::DeleteLockIns()
{
    for (CCommonLockIn*& pLockIn : m_tpLockIns)
    {
        delete pLockIn;
        pLockIn = nullptr;
    }
}

void CElectronics::SetLockInPresent(int iIndex, bool bPresent)
{
    if (iIndex >= 0 && iIndex < ELECTRONICS_MAX_LOCK_INS)
        m_bLockInPresent[iIndex] = bPresent;
}

bool CElectronics::IsLockInPresent(int iIndex) const
{
    return iIndex >= 0 && iIndex < ELECTRONICS_MAX_LOCK_INS && m_bLockInPresent[iIndex];
}

bool CElectronics::IsBiasMonitorAlternate() const
{
    ActiveHead_t head;
    if (GetActiveHead(&head) && (head.strType == "NC-AFM Interface" || head.strType == "UNISOKU"))
        return false;
    return m_bBiasMonitorAlternate;
}

int CElectronics::GetLockInCount() const
{
    return static_cast<int>(std::count_if(std::begin(m_bLockInPresent), std::end(m_bLockInPresent),
                                          [](const auto& b) { return b.load(); }));
}

BOOL CElectronics::AddLockIn(int iIndex, std::unique_ptr<CCommonLockIn> pLockIn)
{
    if (iIndex < 0 || iIndex >= ELECTRONICS_MAX_LOCK_INS)
        return FALSE;
    delete m_tpLockIns[iIndex];
    m_tpLockIns[iIndex] = pLockIn.release();
    m_bLockInPresent[iIndex] = true;
    return TRUE;
}

CCommonLockIn* CElectronics::GetLockIn(int iIndex) const
{
    return iIndex >= 0 && iIndex < ELECTRONICS_MAX_LOCK_INS ? m_tpLockIns[iIndex] : nullptr;
}

void CElectronics::InitializeLockIns()
{
    const int iCount = GetLockInCount();
    for (int i = 0; i < iCount; ++i)
        if (m_tpLockIns[i])
            m_tpLockIns[i]->Initialize();
}

void CElectronics::ResetLockInInputRelays()
{
    for (int i = 0; i < ELECTRONICS_MAX_LOCK_INS; ++i)
        if (m_bLockInPresent[i] && m_tpLockIns[i])
            m_tpLockIns[i]->SetGeneralConmutationIn(false, FALSE);
}

void CElectronics::SetPositionDetectorPower(bool bOn)
{
    SetDigitalSignalBit(0, !bOn);
}

void CElectronics::SetMaxXYGainValue(double lfValue)
{
    const int iIndex = static_cast<int>(std::floor(lfValue * GAIN_STEPS / GAIN_FULL_VALUE));
    m_iMaxXGain = iIndex;
    m_iMaxYGain = iIndex;
}

void CElectronics::SetMaxZGainValue(double lfValue)
{
    m_iMaxZGain = static_cast<int>(std::floor(lfValue * GAIN_STEPS / GAIN_FULL_VALUE));
}

double CElectronics::RoundGainValue(double lfValue, bool bUp)
{
    const double x = lfValue * GAIN_STEPS / GAIN_FULL_VALUE;
    return (bUp ? std::ceil(x) : RoundToNearestInt(x)) * GAIN_FULL_VALUE / GAIN_STEPS;
}

void CElectronics::SetXYGainIndex(int iIndex, bool bDirect)
{
    CZoltWaitCursor wait;
    SetXGain(iIndex, bDirect, false);
    SetYGain(iIndex, bDirect, false);
    Broadcast(WM_XY_GAIN_CHANGED, 0, true);
}

void CElectronics::SetZGainIndex(int iIndex, bool bUpdateFeedback)
{
    CZoltWaitCursor wait;
    SetZGain(iIndex, bUpdateFeedback, false);
}

double CElectronics::SetXYGainValue(double lfValue, bool bDirect)
{
    if (lfValue == GetXGainValue())
        return lfValue;
    const int iIndex = std::min({GainIndexOf(lfValue), m_iMaxXGain.load(), m_iMaxYGain.load()});
    SetXYGainIndex(iIndex, bDirect);
    return GainValueOf(m_iXGain);
}

double CElectronics::SetZGainValue(double lfValue, bool bKeepTip)
{
    const double lfTarget = std::min(lfValue, GetMaxZGainValue());
    const double lfCurrent = GetZGainValue();
    const int iIndex = std::min(GainIndexOf(lfTarget), m_iMaxZGain.load());
    if (iIndex == GainIndexOf(lfCurrent))
        return lfCurrent;

    ActiveScanner_t scanner;
    const bool bScanner = GetActiveScanner(&scanner);
    double lfScanOffset = 0.0;
    const bool bOffsets = GetScanZOffset(&lfScanOffset);
    const bool bMicroscope = HasMicroscope();
    const int iCurrentZ = ReadMicroscopeZ();
    const bool bKeep = bKeepTip && bMicroscope && bScanner && bOffsets && IsZOffsetChangedWithZGain() &&
                       scanner.iAuxZScannerMode != 1 && std::abs(iCurrentZ) <= Z_NEAR_END_DAC;
    // The feedback is taken out only while it runs, and always put back.
    const bool bFeedbackOn = bKeep && IsFeedbackOn();
    double lfOffset = 0.0;
    if (bFeedbackOn)
    {
        ActionAndWait(DO_REMOVE_FEEDBACK);
        const int iPolarity = scanner.iZPolarity;
        GetScanZOffset(&lfScanOffset);
        lfOffset =
            lfScanOffset - iPolarity * MicroscopeZDACToNanometers(Z_KEEP_TIP_PROBE_DAC, lfTarget, false);
        const double lfShift = iPolarity * MicroscopeZDACToNanometers(iCurrentZ, lfCurrent, false);
        lfOffset += lfShift;
        const double lfLimit = GetMicroscopeZRange(0.0);
        lfOffset = std::clamp(lfOffset, -std::fabs(lfLimit), std::fabs(lfLimit));
        SetZOffset(lfOffset - lfShift, true, false, false, true);
        SetZOffset(lfOffset, true, false, true, true);
    }
    SetZGainIndex(iIndex, false);
    if (bFeedbackOn)
    {
        double lfZGain = 0.0;
        if (!GetScanZGain(&lfZGain))
            lfZGain = GetZGainValue();
        if (lfZGain != 0.0)
        {
            if (CDPRam* pDPRam = GetDPRam())
                pDPRam->SetDPRamArrayValue(static_cast<float>(GAIN_FULL_VALUE / lfZGain),
                                           ARRAY_INVERSE_Z_GAIN);
        }
        else
            LogMessage("[CElectronics::SetZGainValue] Z gain 0: the board keeps its inverse Z gain\n");
        int iLower = 0;
        int iUpper = 0;
        GetMicroscopeZOffsetLimitsDAC(&iLower, &iUpper, true, 0.0);
        const int iPolarity = scanner.iZPolarity;
        double a = iPolarity * MicroscopeZDACToNanometers(iLower, GAIN_FULL_VALUE, false);
        double b = iPolarity * MicroscopeZDACToNanometers(iUpper, GAIN_FULL_VALUE, false);
        if (b < a)
            std::swap(a, b);
        if (lfOffset > b)
            SetZOffset(b, true, true, true, true);
        else if (lfOffset < a)
            SetZOffset(a, true, true, true, true);
        ActionAndWait(DO_PUT_FEEDBACK);
    }
    if (bScanner && scanner.iAuxZScannerMode != 0)
    {
        ActionAndWait(DO_NOTHING);
        if (CDPRam* pDPRam = GetDPRam())
            pDPRam->SetDPRamArrayValue(static_cast<float>(GetActiveScannerMainToAuxZRatio()),
                                       ARRAY_AUX_Z_RATIO);
        ActionAndWait(DO_UPDATE_AUX_Z_SCANNER_PIEZO_RATIO);
    }
    return GainValueOf(m_iZGain);
}

void CElectronics::SetZOffset(double lfNanometers, bool bApplyNow, bool bClamp, bool bApplyFlag, bool bNotify)
{
    SetScanZOffset(lfNanometers, bNotify);
    int iDAC = MicroscopeNanometersToZDAC(lfNanometers);
    if (bClamp)
    {
        const int iLimit = GetMaxZOffsetDAC();
        iDAC = std::max(-iLimit, std::min(iDAC, iLimit));
    }
    ActiveScanner_t scanner;
    if (GetActiveScanner(&scanner))
        iDAC += scanner.iZOffsetDAC;
    if (m_iLastZOffsetDAC.exchange(iDAC) == iDAC)
        return;
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    pDPRam->SetDPRamParameter(iDAC, PARAMETER_Z_OFFSET);
    if (!bApplyNow)
        return;
    // The thread stopped here is given its action back whatever the board answered.
    const bool bStopped = PauseAcquisitionThread();
    pDPRam->SetActionAndWait(DO_PAUSE_DSP, ACTION_RETRY_MS);
    pDPRam->SetDPRamParameter(iDAC, PARAMETER_ACTION_1);
    pDPRam->SetDPRamParameter(bApplyFlag ? 1 : 0, PARAMETER_ACTION_2);
    pDPRam->SetActionAndWait(DO_CHANGE_Z_OFFSET, ACTION_RETRY_MS);
    if (bStopped)
        ResumeAcquisitionThread();
}

double CElectronics::GetMaxZOffsetVolts(double lfGain) const
{
    ActiveScanner_t scanner;
    const bool bScanner = GetActiveScanner(&scanner);
    const double lfRangeFactor = scanner.lfZRangeFactor;
    if (lfRangeFactor == 1.0)
        return ReadActiveHead().bLowVoltageControlUnit ? 150.0 : 140.0;
    const double lfZGain = lfGain < 0.0 ? GetZGainValue() : lfGain;
    const double lfSpan = lfRangeFactor * 300.0;
    if (bScanner && scanner.iAuxZScannerMode == 2)
        return lfSpan * 0.5;
    return (lfSpan - 20.0 * lfZGain) * 0.5;
}

int CElectronics::GetMaxZOffsetDAC() const
{
    return static_cast<int>(GetMaxZOffsetVolts(-1.0) * HIGH_VOLTAGE_DAC_PER_VOLT);
}

void CElectronics::EnableLaserControl(bool bEnabled)
{
    m_bLaserControlEnabled = bEnabled;
    Broadcast(WM_LASER_CONTROL_ENABLE, bEnabled ? 1 : 0, true);
}

bool CElectronics::IsHighVoltageBiasActive() const
{
    if (IsApproach(APPROACH_NC_AFM_INTERFACE) || IsApproach(APPROACH_UNISOKU))
        return false;
    return m_bBiasSwitch;
}

double CElectronics::GetRequiredFirmwareVersion() const
{
    return IsApproach(APPROACH_MULTIPLE_PIEZOMOTOR) ? 3.02011 : 2.0007;
}

CString CElectronics::GetRequiredFirmwareText() const
{
    return IsApproach(APPROACH_MULTIPLE_PIEZOMOTOR) ? "3.2.1 27/03/12\r" : "2.0.7 06/07/11\r";
}

CString CElectronics::GetVersionReport(bool bBulleted)
{
    const CString strPrefix = bBulleted ? "\xB7 " : "";
    const CString strModel = GetModelName();
    CString strReport;
    strReport.Format("%s%s hardware: %s\n%s%s software: %s\n", strPrefix.GetString(), strModel.GetString(),
                     m_strHardwareVersion.GetString(), strPrefix.GetString(), strModel.GetString(),
                     m_strSoftwareVersion.GetString());
    if (m_iSerialNumber > 0)
    {
        CString strSerial;
        strSerial.Format("%sSerial number: %d\n", strPrefix.GetString(), m_iSerialNumber.load());
        strReport += strSerial;
    }
    return strReport;
}

void CElectronics::ShowLaserCaution(const CString& strAction)
{
    CString strText;
    strText.Format("Caution! Laser will be turned on for %s", strAction.GetString());
    ShowMessage(strText);
}

void CElectronics::AskLaserOn(const CString& strAction)
{
    CString strText;
    strText.Format("Do you want to turn on the laser for %s?", strAction.GetString());
    if (ShowMessageBox(strText, MB_YES_NO) != IDNO)
        SetLaser(true, false, false);
}

void CElectronics::WarnSecureButtonPressed(const CString& strAction, bool bOnce, bool bRepeat)
{
    const CString strText = "WARNING. You probably have pressed the \"SECURE\" button in your control unit.\n"
                            "It is highly recommended to unpress it before " +
                            strAction + " or your system can be damaged.\nPlease unpress it and press OK.";
    while (IsSecureButtonPressed())
    {
        if (IsWizardAcquisition())
            ShowMessageBoxCaption(strText, MB_EXCLAMATION, "Acquisition Wizard - Warning");
        else if (bOnce)
        {
            if (s_bSecureWarningSuppressed)
                return;
            bool bSuppress = false;
            ShowMessageBoxParent(strText, MB_EXCLAMATION, &bSuppress, 0, nullptr);
            s_bSecureWarningSuppressed = bSuppress;
        }
        else
            ShowMessageBox(strText, MB_EXCLAMATION);
        if (!bRepeat)
            break;
    }
}

void CElectronics::SetApproachSignal(bool bApproaching)
{
    const CString strApproach = GetApproachType();
    for (const char* pszApproach : APPROACHES_WITHOUT_SIGNAL)
        if (strApproach == pszApproach)
            return;
    const bool bLow =
        bApproaching || strApproach == APPROACH_OMICRON_NC_AFM || strApproach == APPROACH_LOW_TEMPERATURE_ZQK;
    SetOutputDigitalSignal(APPROACH_SIGNAL_BIT, !bLow, false, true, true);
}

void CElectronics::WriteDump(CDump* pDump, const CString& strParent) const
{
    if (!pDump)
        return;
    int iIndex = 1;
    CString strLabel;
    strLabel.Format("%s [ size: %d ]", "m_tpLockIns", ELECTRONICS_MAX_LOCK_INS);
    CString strArrayId;
    pDump->DumpPointer(strParent, iIndex++, strLabel, m_tpLockIns, &strArrayId, TRUE, DUMP_ICON_ARRAY, 0);
    for (int i = 0; i < ELECTRONICS_MAX_LOCK_INS; ++i)
    {
        CString strElement;
        strElement.Format("%s[%d]", "m_tpLockIns", i);
        strLabel.Format("%s (%s)", strElement.GetString(), "CCommonLockIn");
        const CCommonLockIn* pLockIn = m_tpLockIns[i];
        pDump->WriteMember(strArrayId, iIndex, strElement,
                           [&]
                           {
                               pDump->DumpPointer(strArrayId, iIndex++, strLabel, pLockIn, nullptr, TRUE,
                                                  DUMP_ICON_OBJECT, pLockIn ? 0 : DUMP_COLOR_NULL);
                           });
    }
}
