#include "devices/Tessarel.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "devices/AcquisitionAccessors.h"
#include "devices/DynamicBoard.h"
#include "devices/LockIn.h"
#include "devices/SerialDevice.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/HardwareChoices.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "foundation/Rounding.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltMessages.h"
#include "platform/win/CRuntime.h"
#include "platform/win/Time.h"

namespace
{
constexpr char SECTION_BNC[] = "BNC Selection";
constexpr const char* KEYS_BNC[] = {"BNC A", "BNC B", "BNC C", "BNC D"};
constexpr const char* COMMANDS_BNC[] = {"BNCA %i", "BNCB %i", "BNCC %i", "BNCD %i"};
constexpr char SECTION_INPUTS[] = "Tessarel Inputs";
constexpr char KEY_INPUT_GAIN[] = "Input %i gain";
constexpr char KEY_INPUT_OFFSET[] = "Input %i offset";

constexpr int QUESTION_RETRIES = 100;
constexpr char TERMINATOR = '\r';
constexpr int DISPLAY_LINES = 16;
constexpr int DISPLAY_WIDTH = 25;
constexpr int DISPLAY_LINE_STATUS = 9;
constexpr int DISPLAY_LINE_Z_GAIN = 5;
constexpr int DISPLAY_LINE_BANNER_1 = 13;
constexpr int DISPLAY_LINE_BANNER_2 = 15;

constexpr int INPUT_GAIN_STEPS = 26;
constexpr int INPUT_OFFSET_CENTRE = 2048;
constexpr double INPUT_OFFSET_VOLTS = 10.0;
constexpr int LASER_SIGNAL_BIT = 26;
// Rear output D shows "Oscillation" on units up to hardware 1.0.
constexpr int BNC_D = 3;
constexpr int BNC_OSCILLATION = 5;
// The unit answers the SECURE question from this serial number on.
constexpr int SECURE_QUERY_SERIAL = 5;
constexpr DWORD DETECT_SETTLE_MS = 150;
// What the detection leaves on the unit: gains 0, high voltage and bias switch off.
constexpr const char* DETECT_SWITCH_OFF[] = {"HV:GX 0", "HV:GY 0", "HV:GZ 0", "HV:ON 0", "HV:BS 1"};

bool IsInput(int iInput)
{
    return iInput >= 0 && iInput < TESSAREL_INPUTS;
}

CString InputKey(const char* pszFormat, int iInput)
{
    CString strKey;
    strKey.Format(pszFormat, iInput + 1);
    return strKey;
}

// The display shows gains as the factor they make: on a low-voltage unit index 255 is 1.
int GainDisplayDivisor()
{
    ActiveHead_t head;
    return GetActiveHead(&head) && head.bLowVoltageControlUnit ? 255 : 17;
}
} // namespace

struct CTessarel::GainAxis_t
{
    std::atomic<int>& iGain;
    bool bX;
    const char* pszCommand;
    const char* pszChanging;
    const char* pszDisplay;
    int iLine;
};

CTessarel::CTessarel()
{
    for (auto& iCode : m_aiInputGainCode)
        iCode = INPUT_GAIN_STEPS;
    for (auto& iCode : m_aiInputOffsetCode)
        iCode = INPUT_OFFSET_CENTRE;
    if (CIniFile* pIni = GetIniFile())
        for (int i = 0; i < 4; ++i)
            SetBNC(i, SaturateToInt(pIni->GetNumber(SECTION_BNC, KEYS_BNC[i])), false);
    LoadInputSettings();
    SetXYFilter(0, false);
    SetZFilter(0, false);
}

CTessarel::~CTessarel()
{
    SaveBNCSelection();
    if (CIniFile* pIni = GetIniFile())
        for (int i = 0; i < TESSAREL_INPUTS; ++i)
        {
            pIni->SetNumber(SECTION_INPUTS, InputKey(KEY_INPUT_GAIN, i), GetInputGain(i));
            pIni->SetNumber(SECTION_INPUTS, InputKey(KEY_INPUT_OFFSET, i), GetInputOffset(i));
        }
    ReleaseSerialDevice();
}

BOOL CTessarel::Detect(BOOL* pbAtLeastOneLockIn, BOOL* pbTwoLockIns)
{
    int iLockIns = 0;
    bool bFound = false;
    {
        CSerialDevice device("");
        if (device.ConnectControlUnit() != 0 && device.IsDirectMode())
        {
            bFound = true;
            CString strReply;
            device.Pregunta("x", strReply, QUESTION_RETRIES);
            Sleep(DETECT_SETTLE_MS);
            for (int n = 1; n <= ELECTRONICS_MAX_LOCK_INS; ++n)
            {
                CString strCommand;
                strCommand.Format("SYS:T%i?", n);
                if (device.Pregunta(strCommand, strReply, QUESTION_RETRIES) && std::atoi(strReply) == 1)
                    ++iLockIns;
            }
            for (const char* pszCommand : DETECT_SWITCH_OFF)
                device.Send(pszCommand, "", "", TERMINATOR);
        }
    }
    if (pbAtLeastOneLockIn)
        *pbAtLeastOneLockIn = iLockIns >= 1 ? TRUE : FALSE;
    if (pbTwoLockIns)
        *pbTwoLockIns = iLockIns >= 2 ? TRUE : FALSE;
    return bFound ? TRUE : FALSE;
}

bool CTessarel::SendCommand(const CString& strCommand)
{
    return SendCommand(strCommand, "", "");
}

bool CTessarel::SendCommand(const CString& strCommand, const CString& strQuery, const CString& strExpected)
{
    return m_pSerialDevice && m_pSerialDevice->Send(strCommand, strQuery, strExpected, TERMINATOR);
}

bool CTessarel::AskCommand(const CString& strCommand, CString& strReply)
{
    return m_pSerialDevice && m_pSerialDevice->Pregunta(strCommand, strReply, QUESTION_RETRIES);
}

void CTessarel::WriteDisplayLine(int iLine, const CString& strText)
{
    CString strLine = ReplaceAll(strText, ":", " ");
    while (strLine.GetLength() < DISPLAY_WIDTH)
        strLine += ' ';
    CString strCommand;
    strCommand.Format("IR %i,0\rTX %s", iLine, strLine.GetString());
    SendCommand(strCommand);
}

void CTessarel::ClearDisplay()
{
    for (int i = 0; i < DISPLAY_LINES; ++i)
        WriteDisplayLine(i, "");
}

bool CTessarel::IsDocumentReady()
{
    // The frame's hardware choices stand while the acquisition frame lives.
    return GetHardwareChoices() && HasAcquisitionDocument();
}

void CTessarel::ApplyRearBNC()
{
    for (int i = 0; i < 4; ++i)
        SetBNC(i, m_aiBNC[i], true);
}

void CTessarel::SetBNC(int iOutput, int iCode, bool bSend)
{
    m_aiBNC[iOutput] = iCode;
    if (!bSend || !IsDocumentReady() || !m_pSerialDevice)
        return;
    CString strCommand;
    strCommand.Format(COMMANDS_BNC[iOutput], iCode);
    SendCommand(strCommand);
}

int CTessarel::GetBNC(int iOutput) const
{
    return iOutput >= 0 && iOutput < 4 ? m_aiBNC[iOutput].load() : 0;
}

void CTessarel::Initialize(const ActiveScanner_t* pScanner)
{
    CreateSerialDevice();
    m_pSerialDevice->OpenControlUnit();
    RunStartup(pScanner);
}

void CTessarel::RunStartup(const ActiveScanner_t* pScanner)
{
    CElectronics::Initialize(pScanner);
    // The lowest valid gain code stands for the reset.
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
    {
        SetInputOffsetCode(i, INPUT_OFFSET_CENTRE);
        SetInputGainCode(i, GetMinInputGainCode());
    }
    LoadInputSettings();
    if (AtofC(m_strHardwareVersion) <= 1.0)
        SetBNC(BNC_D, BNC_OSCILLATION, true);
}

void CTessarel::ShowStartupText()
{
    ClearDisplay();
    WriteDisplayLine(DISPLAY_LINE_BANNER_1, "Powered by Zolt solutions");
    WriteDisplayLine(DISPLAY_LINE_BANNER_2, "Tessarel High Voltage Unit");
}

void CTessarel::ShowShutdownText()
{
    WriteDisplayLine(DISPLAY_LINE_STATUS, "Zolt shutdown received");
}

void CTessarel::ReadVersion()
{
    ReadSoftwareVersion();
    ReadHardwareVersion();
    ReadSerialNumber();
}

int CTessarel::RampGain(const char* pszCommand, int iOld, int iNew)
{
    if (!m_pSerialDevice || !m_pSerialDevice->IsOpen())
        return iNew;
    const int iStep = iNew >= iOld ? 1 : -1;
    for (int i = iOld; i != iNew; i += iStep)
    {
        CString strCommand;
        strCommand.Format(pszCommand, i + iStep);
        // On a stalled link every command would take its whole bound with the link's lock held.
        if (!SendCommand(strCommand))
        {
            LogMessage("[CTessarel::RampGain] \"%s\" failed: the gain stays at index %d\n",
                       strCommand.GetString(), i);
            return i;
        }
    }
    return iNew;
}

void CTessarel::ShowGainLine(int iLine, const char* pszFormat, int iIndex)
{
    CString strText;
    strText.Format(pszFormat, static_cast<double>(iIndex) / GainDisplayDivisor());
    WriteDisplayLine(iLine, strText);
}

int CTessarel::SetXYAxisGain(const GainAxis_t& axis, int iIndex, bool bDirect, bool bForce)
{
    // No other command lands inside the ramp and its display lines.
    std::unique_ptr<CMutexHold> pHold;
    if (m_pSerialDevice)
        pHold = std::make_unique<CMutexHold>(*m_pSerialDevice, 0, "CTessarel::SetXYAxisGain");
    const int iOld = axis.iGain;
    const int iNew = axis.bX ? CElectronics::SetXGain(iIndex, bDirect, bForce)
                             : CElectronics::SetYGain(iIndex, bDirect, bForce);
    if (iNew == iOld && !bForce)
        return iNew;
    WriteDisplayLine(DISPLAY_LINE_STATUS, axis.pszChanging);
    if (bDirect)
    {
        CString strCommand;
        strCommand.Format(axis.pszCommand, iNew);
        SendCommand(strCommand);
    }
    // A ramp that failed ends here, at the gain the unit took: its display lines would wait their
    // bounds as well.
    else if (const int iReached = RampGain(axis.pszCommand, iOld, iNew); iReached != iNew)
        return axis.bX ? CElectronics::SetXGain(iReached, true, false)
                       : CElectronics::SetYGain(iReached, true, false);
    ShowGainLine(axis.iLine, axis.pszDisplay, iNew);
    WriteDisplayLine(DISPLAY_LINE_STATUS, "");
    return iNew;
}

int CTessarel::SetXGain(int iIndex, bool bDirect, bool bForce)
{
    const GainAxis_t axis{m_iXGain, true, "HV:GX %i", "changing X Gain", "X Gain: %.2lf", 1};
    return SetXYAxisGain(axis, iIndex, bDirect, bForce);
}

int CTessarel::SetYGain(int iIndex, bool bDirect, bool bForce)
{
    const GainAxis_t axis{m_iYGain, false, "HV:GY %i", "changing Y Gain", "Y Gain: %.2lf", 3};
    return SetXYAxisGain(axis, iIndex, bDirect, bForce);
}

int CTessarel::SetZGain(int iIndex, bool bUpdateFeedback, bool bForce)
{
    std::unique_ptr<CMutexHold> pHold;
    if (m_pSerialDevice)
        pHold = std::make_unique<CMutexHold>(*m_pSerialDevice, 0, "CTessarel::SetZGain");
    const int iOld = m_iZGain;
    const int iNew = CElectronics::SetZGain(iIndex, bUpdateFeedback, false);
    if (iNew == iOld && !bForce)
        return iNew;
    WriteDisplayLine(DISPLAY_LINE_STATUS, "changing Z Gain");
    if (bUpdateFeedback)
    {
        // The controller is set for the larger gain before the gain moves.
        const int iLarger = std::max(iOld, iNew);
        DoMicroscopeAction(DO_NOTHING);
        if (HasFeedback() && iLarger > 0)
            SendFeedbackControllerParameters(iLarger * 15.0 / 255.0);
        else if (HasFeedback())
            LogMessage("[CTessarel::SetZGain] Z gain 0: the feedback controller is left as it is\n");
    }
    // A ramp that failed ends here, at the gain the unit took.
    if (const int iReached = RampGain("HV:GZ %i", iOld, iNew); iReached != iNew)
        return CElectronics::SetZGain(iReached, false, false);
    ShowGainLine(DISPLAY_LINE_Z_GAIN, "Z Gain: %.2lf", iNew);
    WriteDisplayLine(DISPLAY_LINE_STATUS, "");
    return iNew;
}

void CTessarel::SetBiasSwitch(bool bOn)
{
    CElectronics::SetBiasSwitch(bOn);
    SendCommand(bOn ? "HV:BS 0" : "HV:BS 1");
}

void CTessarel::SetXYFilter(int iValue, bool bSend)
{
    CElectronics::SetXYFilter(iValue, bSend);
    if (!bSend || !IsDocumentReady())
        return;
    CString strCommand;
    strCommand.Format("HV:XFIL %i", iValue);
    SendCommand(strCommand);
    strCommand.Format("HV:YFIL %i", iValue);
    SendCommand(strCommand);
}

void CTessarel::SetZFilter(int iValue, bool bSend)
{
    CElectronics::SetZFilter(iValue, bSend);
    if (!bSend || !IsDocumentReady())
        return;
    CString strCommand;
    strCommand.Format("HV:ZFIL %i", iValue);
    SendCommand(strCommand);
}

void CTessarel::SetLaser(bool bOn, bool bDeferred, bool bPost)
{
    CElectronics::SetLaser(bOn, bDeferred, bPost);
    SetOutputDigitalSignal(LASER_SIGNAL_BIT, bOn, false, !bDeferred, false);
}

bool CTessarel::SetHardwareZOffset(bool bOn)
{
    if (!CElectronics::SetHardwareZOffset(bOn))
        return false;
    SendCommand(m_bHardwareZOffset ? "HV:OFF 1" : "HV:OFF 0");
    return true;
}

void CTessarel::SetDigitalSignalBit(int iBit, bool bOn)
{
    CElectronics::SetDigitalSignalBit(iBit, bOn);
    SetDigitalOutputs(m_iDigitalSignals);
}

void CTessarel::SetDigitalOutputs(int iWord)
{
    CString strCommand;
    strCommand.Format(":DO %i", iWord);
    SendCommand(strCommand);
}

void CTessarel::SetHighVoltageOn(bool bOn)
{
    if (m_pSerialDevice)
        SendCommand(bOn ? "HV:ON 1" : "HV:ON 0");
}

void CTessarel::Close()
{
    CElectronics::Close();
    ReleaseSerialDevice();
}

double CTessarel::GetInputGain(int iInput) const
{
    return IsInput(iInput) ? static_cast<double>(m_aiInputGainCode[iInput]) / INPUT_GAIN_STEPS : 1.0;
}

void CTessarel::SetInputGain(int iInput, double lfFactor)
{
    SetInputGainCode(iInput, RoundToNearestInt(lfFactor * INPUT_GAIN_STEPS));
}

void CTessarel::SetFeedbackInputGain(double lfFactor)
{
    int iChannel = 0;
    if (!GetFeedbackChannelNumber(&iChannel) || !m_tpLockIns[0])
        return;
    const int iInput = iChannel - 1;
    if (lfFactor == GetInputGain(iInput))
        return;
    SetInputGain(iInput, lfFactor);
    BroadcastToAcquisitionPanels(WM_INPUT_GAIN_CHANGED, 0, 0, true);
}

void CTessarel::DetectLockIns()
{
    for (int n = 1; n <= ELECTRONICS_MAX_LOCK_INS; ++n)
    {
        CString strCommand;
        strCommand.Format("SYS:T%i?", n);
        CString strReply;
        if (AskCommand(strCommand, strReply) && !strReply.IsEmpty())
            SetLockInPresent(n - 1, std::atoi(strReply) == 1);
    }
}

bool CTessarel::IsSecureButtonPressed()
{
    if (!m_pSerialDevice || m_iSerialNumber < SECURE_QUERY_SERIAL)
        return false;
    CString strReply;
    if (!AskCommand("HV:SEC?", strReply))
        return false;
    strReply.MakeUpper();
    return strReply.Left(2) == "ON";
}

void CTessarel::SendMotorCommand(const CString& strCommand, int iWaitMs)
{
    if (m_pSerialDevice)
        SendCommand("MOT " + strCommand);
    if (iWaitMs > 0)
        Sleep(static_cast<DWORD>(iWaitMs));
}

bool CTessarel::QueryMotor(const CString& strCommand, CString& strReply)
{
    return m_pSerialDevice && AskCommand("MOT " + strCommand, strReply);
}

void CTessarel::SetZPolarity(int iSign)
{
    SendCommand(iSign == 1 ? "HV:SEC 0" : "HV:SEC 1");
}

CCommonLockIn* CTessarel::CreateLockIn(int iIndex)
{
    // Without the networked multi-core board the units are the text-command dynamic boards on
    // this unit's line.
    const CDsp* pDsp = GetDsp();
    if (!pDsp || !pDsp->IsC6678())
        return new (std::nothrow) CDynamicBoard(iIndex, m_pSerialDevice);
    return new (std::nothrow) CLockIn(iIndex);
}

void CTessarel::SetInputOffsetCode(int iInput, int iCode)
{
    if (!IsInput(iInput) || iCode < 0 || iCode > GetMaxInputOffsetCode())
    {
        LogMessage("[CTessarel::SetInputOffsetCode] Input %d offset code %d refused\n", iInput, iCode);
        return;
    }
    m_aiInputOffsetCode[iInput] = iCode;
    CString strCommand;
    strCommand.Format("CH%i:O %i", iInput + 1, iCode);
    SendCommand(strCommand);
}

void CTessarel::SetInputGainCode(int iInput, int iCode)
{
    if (!IsInput(iInput) || iCode < GetMinInputGainCode() || iCode > GetMaxInputGainCode())
    {
        LogMessage("[CTessarel::SetInputGainCode] Input %d gain code %d refused\n", iInput, iCode);
        return;
    }
    m_aiInputGainCode[iInput] = iCode;
    CString strCommand;
    strCommand.Format("CH%i:G %i", iInput + 1, iCode);
    SendCommand(strCommand);
}

void CTessarel::SetInputOffset(int iInput, double lfVolts)
{
    SetInputOffsetCode(
        iInput, RoundToNearestInt(lfVolts * INPUT_OFFSET_CENTRE / INPUT_OFFSET_VOLTS + INPUT_OFFSET_CENTRE));
}

int CTessarel::GetInputOffsetCode(int iInput) const
{
    return IsInput(iInput) ? m_aiInputOffsetCode[iInput].load() : INPUT_OFFSET_CENTRE;
}

int CTessarel::GetInputGainCode(int iInput) const
{
    return IsInput(iInput) ? m_aiInputGainCode[iInput].load() : INPUT_GAIN_STEPS;
}

double CTessarel::GetInputOffset(int iInput) const
{
    return IsInput(iInput) ? (m_aiInputOffsetCode[iInput] - INPUT_OFFSET_CENTRE) * INPUT_OFFSET_VOLTS /
                                 INPUT_OFFSET_CENTRE
                           : 0.0;
}

void CTessarel::ReadSoftwareVersion()
{
    CString strReply;
    if (m_pSerialDevice && m_pSerialDevice->IsOpen() && AskCommand("*ver?", strReply))
        m_strSoftwareVersion = strReply;
}

void CTessarel::ReadHardwareVersion()
{
    CString strReply;
    if (m_pSerialDevice && m_pSerialDevice->IsOpen() && AskCommand("sys:vers?", strReply))
        m_strHardwareVersion = AtofC(strReply) != 0.0 ? strReply : CString("Unknown");
}

void CTessarel::ReadSerialNumber()
{
    CString strReply;
    if (AskCommand("sys:ser?", strReply))
        m_iSerialNumber = std::atoi(strReply);
    else
        LogMessage("[CTessarel::ReadSerialNumber] No serial number: the SECURE button is not asked\n");
}

double CTessarel::GetMinInputGain()
{
    return static_cast<double>(GetMinInputGainCode()) / INPUT_GAIN_STEPS;
}

double CTessarel::GetMaxInputGain()
{
    return static_cast<double>(GetMaxInputGainCode()) / INPUT_GAIN_STEPS;
}

double CTessarel::GetMinInputOffset()
{
    return -INPUT_OFFSET_VOLTS;
}

double CTessarel::GetMaxInputOffset()
{
    return (GetMaxInputOffsetCode() - INPUT_OFFSET_CENTRE) * INPUT_OFFSET_VOLTS / INPUT_OFFSET_CENTRE;
}

double CTessarel::RoundInputOffset(double lfVolts)
{
    const int iCode = std::clamp(
        RoundToNearestInt(lfVolts * INPUT_OFFSET_CENTRE / INPUT_OFFSET_VOLTS + INPUT_OFFSET_CENTRE), 0,
        GetMaxInputOffsetCode());
    return (iCode - INPUT_OFFSET_CENTRE) * INPUT_OFFSET_VOLTS / INPUT_OFFSET_CENTRE;
}

double CTessarel::RoundInputGain(double lfFactor)
{
    const int iCode = std::clamp(RoundToNearestInt(lfFactor * INPUT_GAIN_STEPS), GetMinInputGainCode(),
                                 GetMaxInputGainCode());
    return static_cast<double>(iCode) / INPUT_GAIN_STEPS;
}

std::vector<double> CTessarel::GetInputGainList(int iFirstCode)
{
    std::vector<double> arrGains;
    for (int iCode = std::max(iFirstCode, 0); iCode <= GetMaxInputGainCode(); ++iCode)
        arrGains.push_back(static_cast<double>(iCode) / INPUT_GAIN_STEPS);
    return arrGains;
}

void CTessarel::LoadInputSettings()
{
    CIniFile* pIni = GetIniFile();
    for (int i = 0; i < TESSAREL_INPUTS; ++i)
    {
        SetInputGainCode(i, INPUT_GAIN_STEPS);
        SetInputOffsetCode(i, INPUT_OFFSET_CENTRE);
        if (!pIni)
            continue;
        const CString strGainKey = InputKey(KEY_INPUT_GAIN, i);
        if (pIni->HasKey(SECTION_INPUTS, strGainKey))
            SetInputGain(i, pIni->GetNumber(SECTION_INPUTS, strGainKey));
        const CString strOffsetKey = InputKey(KEY_INPUT_OFFSET, i);
        if (pIni->HasKey(SECTION_INPUTS, strOffsetKey))
            SetInputOffset(i, pIni->GetNumber(SECTION_INPUTS, strOffsetKey));
    }
}

void CTessarel::SaveBNCSelection()
{
    if (CIniFile* pIni = GetIniFile())
        for (int i = 0; i < 4; ++i)
            pIni->SetInt(SECTION_BNC, KEYS_BNC[i], m_aiBNC[i]);
}

void CTessarel::CreateSerialDevice()
{
    ReleaseSerialDevice();
    m_pSerialDevice = new CSerialDevice("");
}

void CTessarel::ReleaseSerialDevice()
{
    delete m_pSerialDevice;
    m_pSerialDevice = nullptr;
}
