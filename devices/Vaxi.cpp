#include "devices/Vaxi.h"

#include <algorithm>
#include <cstdlib>

#include "devices/AcquisitionAccessors.h"
#include "devices/Arduino.h"
#include "devices/C6678UARTBridge.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicBoard.h"
#include "devices/LockIn.h"
#include "devices/LowLevelTransmitter.h"
#include "devices/WndNotificationManager.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/HardwareChoices.h"
#include "foundation/CommonThread.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/StringHelpers.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/ThreadTimer.h"
#include "platform/win/Time.h"

namespace
{
constexpr char SECTION[] = "Ampliq settings";
constexpr const char* KEYS_MONITOR[VAXI_MONITORS] = {"Monitor A", "Monitor B", "Monitor C", "Monitor D"};
constexpr const char* KEYS_LOCK_IN[VAXI_INTERNAL_SIGNALS] = {"Monitor internal index 1",
                                                             "Monitor internal index 2"};
constexpr const char* KEYS_SOURCE[VAXI_INTERNAL_SIGNALS] = {"Monitor internal signal 1",
                                                            "Monitor internal signal 2"};
constexpr const char* MONITOR_SIGNALS[] = {
    "Normal force",      "Lateral force",    "Sum",           "X scan", "Y scan",   "Z scan",   "Total X",
    "Total Y",           "Total Z",          "Motor voltage", "Bias",   "X sensor", "Y sensor", "Z sensor",
    "Internal signal 1", "Internal signal 2"};
struct InternalSignal_t
{
    const char* pszName;
    UINT uOffset;
};
constexpr InternalSignal_t INTERNAL_SIGNALS[] = {
    {"X", 0x0},      {"Y", 0x2},      {"Amplitude", 0x8},      {"Phase", 0xA},
    {"X (2w)", 0x4}, {"Y (2w)", 0x6}, {"Amplitude (2w)", 0xC}, {"Phase (2w)", 0xE}};
constexpr int INTERNAL_SIGNAL_ROWS = 8;
constexpr UINT INTERNAL_SIGNAL_BASE = 0x74000848;
constexpr UINT LOCK_IN_STRIDE = 128;

constexpr char BOARD_MODEL[] = "Arduino Due";
constexpr char BOARD_BEHAVIOR[] = "Vaxi";
constexpr char BOARD_MINIMUM_VERSION[] = "1.0.0";
constexpr char OUTPUT[] = "OUTPUT";
constexpr char INPUT_PULLUP[] = "INPUT_PULLUP";
constexpr char HIGH[] = "HIGH";
constexpr char LOW[] = "LOW";

constexpr int PIN_OUTPUT_SWITCH = 4;
constexpr int PIN_FIRST_CONFIGURATION_BIT = 6;
constexpr int CONFIGURATION_BITS = 8;
constexpr int PIN_GAIN_SELECT = 22;
constexpr int PORT_MONITORS_AB = 23;
constexpr int PORT_MONITORS_CD = 24;
constexpr int PORT_XY_GAIN = 26;
constexpr int PORT_Z_GAIN = 27;
constexpr int PIN_SECURE_ENABLE = 28;
constexpr int PIN_BIAS_MODULATION_1 = 29;
constexpr int PIN_BIAS_MODULATION_2 = 30;
constexpr int PIN_HIGH_VOLTAGE = 32;
constexpr int PIN_BIAS_SWITCH = 33;
constexpr int PIN_Z_MODULATION_1 = 43;
constexpr int PIN_Z_MODULATION_2 = 44;
constexpr int PORT_FILTERS = 45;
constexpr int PORT_DIGITAL_OUTPUTS = 46;
constexpr int PIN_SECURE_BUTTON = 47;
constexpr int FAN_PINS[] = {2, 3, 5};
constexpr int OUTPUT_PINS[] = {4, 22, 23, 24, 25, 26, 27, 28, 29, 30, 33, 43, 44, 45, 46, 52, 53};
constexpr int MOTOR_PORT = 2;
constexpr int MOTOR_BAUD_RATE = 57600;
constexpr int MOTOR_REPLY_SIZE = 64;
constexpr int SHARED_INDEX = 0;
constexpr unsigned long SHARED_VALUE = 1000;
constexpr DWORD CONNECTION_SETTLE_MS = 2000;
// The sensors' 3.33 V over the 12-bit converter.
constexpr double SENSOR_VOLTS_PER_CODE = 3.33 / 4096.0;

constexpr char SEARCH_THREAD_NAME[] = "Ampliq Search";
constexpr char RECONNECT_QUESTION[] =
    "The Ampliq unit may be disconnected. Should Zolt try to re-connect to it?";
// For the whole run: the user's "Do not show again" and the answer it keeps.
bool s_bStopReconnectQuestion = false;
bool s_bReconnectAnswer = false;

bool IsMonitor(int i)
{
    return i >= 0 && i < VAXI_MONITORS;
}

bool IsInternalSignal(int i)
{
    return i >= 0 && i < VAXI_INTERNAL_SIGNALS;
}

int ReadInt(const char* pszKey, int iDefault)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !pIni->HasKey(SECTION, pszKey))
        return iDefault;
    return SaturateToInt(pIni->GetNumber(SECTION, pszKey));
}
} // namespace

CVaxi::CVaxi(HWND hWnd) : m_pArduino(std::make_unique<CArduino>())
{
    m_pArduino->SetLogger(this);
    if (hWnd)
        AttachWindow(hWnd);
    m_uTimer = SetThreadTimer(VAXI_CHECK_PERIOD_MS, &CVaxi::TimerProc);
    m_iXYFilter = 0;
    m_iZFilter = 0;
    m_iBiasFilter = 0;
    m_iExtraFilter = 0;
    BuildInternalSignalTable();
    for (int i = 0; i < VAXI_MONITORS; ++i)
        SetMonitor(i, ReadInt(KEYS_MONITOR[i], 0));
    for (int i = 0; i < VAXI_INTERNAL_SIGNALS; ++i)
    {
        m_iInternalSignalLockIn[i] = ReadInt(KEYS_LOCK_IN[i], 0);
        m_iInternalSignalSource[i] = std::clamp(ReadInt(KEYS_SOURCE[i], 0), 0, INTERNAL_SIGNAL_ROWS - 1);
        UpdateInternalSignal(i);
    }
}

// A port search of its own link, so that the unit's link is never shared with the worker; the
// unit takes the link over when the board was found.
struct CVaxi::Search_t
{
    std::unique_ptr<CArduino> pLink = std::make_unique<CArduino>();
    bool bInternal = false;
    std::atomic<bool> bDone{false};
    std::atomic<bool> bFound{false};
    // Cleared on the GUI thread when the unit goes, so that a late report reaches nobody.
    CVaxi* pOwner = nullptr;
};

CVaxi::~CVaxi()
{
    if (m_uTimer)
        KillThreadTimer(m_uTimer);
    EndSearch();
    SaveSettings();
    m_pArduino->Disconnect();
    m_pArduino->SetLogger(nullptr);
    DetachWindow();
}

void CVaxi::Log(const char* /*pszText*/, int /*iLength*/) {}

void CVaxi::SaveSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (int i = 0; i < VAXI_MONITORS; ++i)
        pIni->SetInt(SECTION, KEYS_MONITOR[i], m_iMonitor[i]);
    for (int i = 0; i < VAXI_INTERNAL_SIGNALS; ++i)
    {
        pIni->SetInt(SECTION, KEYS_LOCK_IN[i], m_iInternalSignalLockIn[i]);
        pIni->SetInt(SECTION, KEYS_SOURCE[i], m_iInternalSignalSource[i]);
    }
}

void CVaxi::AttachWindow(HWND hWnd)
{
    DetachWindow();
    m_pWndNotificationManager = std::make_unique<CWndNotificationManager>(WM_AMPLIQ_NOTIFICATION);
    m_pWndNotificationManager->SetWindow(hWnd);
    m_pArduino->SetNotificationManager(m_pWndNotificationManager.get());
}

void CVaxi::DetachWindow()
{
    m_pArduino->SetNotificationManager(nullptr);
    m_pWndNotificationManager.reset();
}

void CVaxi::Shutdown()
{
    DetachWindow();
    m_bWatchConnection = false;
    m_pArduino->Reset();
}

bool CVaxi::IsConnected() const
{
    return m_pArduino->IsConnected();
}

bool CVaxi::Connect(bool bQuiet)
{
    const AcquisitionTitle_t* pTitle = GetAcquisitionTitle();
    const CString strTitle = pTitle ? pTitle->pfnGetTitle() : CString();
    if (pTitle && !bQuiet)
        pTitle->pfnSetTitleSuffix(" - Trying to connect to Ampliq...");
    bool bConnected = false;
    const CHardwareChoices* pChoices = GetHardwareChoices();
    if (!pChoices || !pChoices->m_bAmpliqCommInternal)
        bConnected = m_pArduino->AutoConnect(BOARD_MODEL, BOARD_BEHAVIOR, BOARD_MINIMUM_VERSION);
    else if (const CDsp* pDsp = GetDsp(); pDsp && pDsp->IsC6678())
        bConnected = m_pArduino->Connect(std::make_unique<CC6678UARTBridge>());
    if (pTitle && !bQuiet)
        pTitle->pfnSetTitle(strTitle);
    return bConnected && FinishConnection(bQuiet, true);
}

void CVaxi::TimerProc(HWND /*hWnd*/, UINT /*uMsg*/, UINT_PTR /*uId*/, DWORD /*dwTime*/)
{
    // The acquisition's own unit, when it is this model.
    CElectronics* pElectronics = GetElectronics();
    if (pElectronics && pElectronics->GetModelName() == ELECTRONICS_NAME_AMPLIQ)
        static_cast<CVaxi*>(pElectronics)->CheckConnection();
}

bool CVaxi::IsSearching() const
{
    return m_pSearch && !m_pSearch->bDone;
}

void CVaxi::CheckConnection()
{
    if (m_pSearch && m_pSearch->bDone)
        TakeSearchResult();
    if (m_bWatchConnection && IsConnected() && m_iLastNotificationClock > 0 &&
        GetProcessClock() - m_iLastNotificationClock > VAXI_SILENCE_MS)
    {
        if (m_pArduino->Identify(nullptr, nullptr, nullptr, nullptr))
            return;
        if (!s_bStopReconnectQuestion)
        {
            m_bWatchConnection = false;
            s_bReconnectAnswer = ShowMessageBoxParent(RECONNECT_QUESTION, MB_YESNO, &s_bStopReconnectQuestion,
                                                      0, nullptr) == IDYES;
            m_bWatchConnection = true;
        }
        if (s_bReconnectAnswer)
            m_pArduino->Disconnect();
    }
    if (!IsConnected())
        StartSearch();
}

void CVaxi::StartSearch()
{
    if (IsSearching())
        return;
    EndSearch();
    auto pSearch = std::make_shared<Search_t>();
    const CHardwareChoices* pChoices = GetHardwareChoices();
    pSearch->bInternal = pChoices && pChoices->m_bAmpliqCommInternal;
    if (pSearch->bInternal)
    {
        const CDsp* pDsp = GetDsp();
        if (!pDsp || !pDsp->IsC6678())
            return;
    }
    pSearch->pOwner = this;
    m_pSearchThread = new (std::nothrow) CCommonThread(SEARCH_THREAD_NAME);
    if (!m_pSearchThread)
        return;
    // The worker holds the search too, so that a worker outliving its unit touches only its own.
    m_pSearchThread->SetFunction(&CVaxi::SearchThreadProc, new std::shared_ptr<Search_t>(pSearch));
    m_pSearch = pSearch;
    if (!m_pSearchThread->Start())
    {
        LogMessage("[CVaxi::StartSearch] The search for the unit did not start");
        delete static_cast<std::shared_ptr<Search_t>*>(m_pSearchThread->m_pData);
        delete m_pSearchThread;
        m_pSearchThread = nullptr;
        m_pSearch.reset();
    }
}

UINT CVaxi::SearchThreadProc(CCommonThread* pThread)
{
    const std::unique_ptr<std::shared_ptr<Search_t>> pHeld(
        static_cast<std::shared_ptr<Search_t>*>(pThread->m_pData));
    const std::shared_ptr<Search_t> pSearch = *pHeld;
    const bool bFound = pSearch->bInternal
                            ? pSearch->pLink->Connect(std::make_unique<CC6678UARTBridge>())
                            : pSearch->pLink->AutoConnect(BOARD_MODEL, BOARD_BEHAVIOR, BOARD_MINIMUM_VERSION);
    pSearch->bFound = bFound;
    pSearch->bDone = true;
    const std::weak_ptr<Search_t> pReport = pSearch;
    if (!PostToGuiThread(
            [pReport]
            {
                const std::shared_ptr<Search_t> pDone = pReport.lock();
                if (pDone && pDone->pOwner)
                    pDone->pOwner->TakeSearchResult();
            }))
        LogMessage("[CVaxi::SearchThreadProc] No GUI thread: the unit is taken at its next check");
    return 0;
}

void CVaxi::TakeSearchResult()
{
    if (!m_pSearch || !m_pSearch->bDone)
        return;
    const std::shared_ptr<Search_t> pSearch = m_pSearch;
    EndSearch();
    if (!pSearch->bFound)
        return;
    m_pArduino->SetNotificationManager(nullptr);
    m_pArduino->SetLogger(nullptr);
    m_pArduino = std::move(pSearch->pLink);
    m_pArduino->SetLogger(this);
    m_pArduino->SetNotificationManager(m_pWndNotificationManager.get());
    // No pause on the GUI thread: the board settled once its port opened, in the search.
    FinishConnection(false, false);
    ShowMessage("Ampliq unit re-connected.");
}

void CVaxi::EndSearch()
{
    if (m_pSearch)
        m_pSearch->pOwner = nullptr;
    m_pSearch.reset();
    if (m_pSearchThread)
        CCommonThread::EndAndDelete(m_pSearchThread);
    m_pSearchThread = nullptr;
}

bool CVaxi::ConnectThrough(std::unique_ptr<CLowLevelTransmitter> pTransmitter, bool bQuiet)
{
    return pTransmitter && m_pArduino->Connect(std::move(pTransmitter)) && FinishConnection(bQuiet, true);
}

bool CVaxi::FinishConnection(bool bQuiet, bool bSettle)
{
    m_iSerialNumber = m_pArduino->GetSerialNumber();
    m_strSoftwareVersion = m_pArduino->GetVersion();
    m_strHardwareVersion = m_pArduino->GetVersion();
    if (!bQuiet)
        Configure();
    for (int i = 0; i < VAXI_MONITORS; ++i)
        SetMonitor(i, m_iMonitor[i]);
    if (bSettle)
        Sleep(CONNECTION_SETTLE_MS);
    return true;
}

void CVaxi::Configure()
{
    m_iLastNotificationClock = 0;
    for (const int iPin : OUTPUT_PINS)
        m_pArduino->PinMode(iPin, OUTPUT);
    for (int i = 0; i < CONFIGURATION_BITS; ++i)
        m_pArduino->PinMode(PIN_FIRST_CONFIGURATION_BIT + i, INPUT_PULLUP);
    ConfigureSecureButtonPin();
    for (const int iPin : {25, 4, 23, 24})
        WriteLevel(iPin, false);
    for (const int iPin : {26, 27})
        WriteLevel(iPin, true);
    ActiveScanner_t scanner;
    SetZPolarity(GetActiveScanner(&scanner) ? scanner.iZPolarity : 1);
    for (const int iPin : {29, 30, 32})
        WriteLevel(iPin, false);
    WriteLevel(PIN_BIAS_SWITCH, true);
    for (const int iPin : {43, 44, 45, 46})
        WriteLevel(iPin, false);
    for (const int iPin : {52, 53})
        WriteLevel(iPin, true);
    m_pArduino->SerialBegin(MOTOR_PORT, MOTOR_BAUD_RATE, "CR", "CR");
    m_pArduino->SharedWrite(SHARED_INDEX, SHARED_VALUE);
    SetFanSpeed(VAXI_CONVERTER_MAXIMUM);
}

void CVaxi::ConfigureSecureButtonPin()
{
    const CHardwareChoices* pChoices = GetHardwareChoices();
    if (pChoices && pChoices->m_bAmpliqSecureButtonConnected)
    {
        m_pArduino->PinMode(PIN_SECURE_BUTTON, INPUT_PULLUP);
        return;
    }
    m_pArduino->PinMode(PIN_SECURE_BUTTON, OUTPUT);
    WriteLevel(PIN_SECURE_BUTTON, false);
}

void CVaxi::WriteLevel(int iPin, bool bHigh)
{
    m_pArduino->DigitalWrite(iPin, bHigh ? HIGH : LOW);
}

int CVaxi::Open()
{
    return Connect(false) ? ELECTRONICS_ERROR_NONE : ELECTRONICS_ERROR_AMPLIQ_NOT_FOUND;
}

int CVaxi::WriteGain(int iPrevious, int iStored, int iArgument, bool bForce, bool bSelectY, int iPort)
{
    if (iStored == iPrevious && !bForce)
        return iArgument;
    WriteLevel(PIN_GAIN_SELECT, bSelectY);
    // The clamped index: an index beyond the axis' maximum never reaches the amplifier.
    m_pArduino->WritePort(iPort, 0, iStored);
    return iStored;
}

int CVaxi::SetXGain(int iIndex, bool bDirect, bool bForce)
{
    const int iPrevious = m_iXGain;
    return WriteGain(iPrevious, CElectronics::SetXGain(iIndex, bDirect, bForce), iIndex, bForce, false,
                     PORT_XY_GAIN);
}

int CVaxi::SetYGain(int iIndex, bool bDirect, bool bForce)
{
    const int iPrevious = m_iYGain;
    return WriteGain(iPrevious, CElectronics::SetYGain(iIndex, bDirect, bForce), iIndex, bForce, true,
                     PORT_XY_GAIN);
}

int CVaxi::SetZGain(int iIndex, bool bUpdateFeedback, bool bForce)
{
    const int iPrevious = m_iZGain;
    return WriteGain(iPrevious, CElectronics::SetZGain(iIndex, bUpdateFeedback, bForce), iIndex, bForce,
                     false, PORT_Z_GAIN);
}

void CVaxi::SetBiasSwitch(bool bOn)
{
    CElectronics::SetBiasSwitch(bOn);
    WriteLevel(PIN_BIAS_SWITCH, !bOn);
}

void CVaxi::SetXYFilter(int iValue, bool bSend)
{
    m_iXYFilter = iValue;
    if (bSend)
        ApplyFilters();
}

void CVaxi::SetZFilter(int iValue, bool bSend)
{
    m_iZFilter = iValue;
    if (bSend)
        ApplyFilters();
}

void CVaxi::SetBiasFilter(int iValue, bool bSend)
{
    m_iBiasFilter = iValue;
    if (bSend)
        ApplyFilters();
}

void CVaxi::SetExtraFilter(int iValue, bool bSend)
{
    m_iExtraFilter = iValue;
    if (bSend)
        ApplyFilters();
}

void CVaxi::ApplyFilters()
{
    const int iBits = ((m_iXYFilter & 1) | ((m_iZFilter & 1) << 1) | ((m_iBiasFilter & 1) << 2) |
                       ((m_iExtraFilter & 1) << 3)) &
                      0xFF;
    m_pArduino->WritePort(PORT_FILTERS, 1, iBits);
}

void CVaxi::SetOutputSwitch(bool bOn)
{
    WriteLevel(PIN_OUTPUT_SWITCH, bOn);
}

void CVaxi::SetDigitalSignalBit(int iBit, bool bOn)
{
    CElectronics::SetDigitalSignalBit(iBit, bOn);
    SetDigitalOutputs(m_iDigitalSignals);
}

void CVaxi::SetDigitalOutputs(int iWord)
{
    m_pArduino->WritePort(PORT_DIGITAL_OUTPUTS, 0, iWord);
}

void CVaxi::WriteModulation(int iFirstPin, int iSecondPin, int iSource)
{
    // 0 none, 1 first dynamic board, 2 second, 3 external; any other as none.
    const int iCode = iSource >= 0 && iSource <= 3 ? iSource : 0;
    WriteLevel(iFirstPin, (iCode & 1) != 0);
    WriteLevel(iSecondPin, (iCode & 2) != 0);
}

void CVaxi::SetZModulation(int iSource)
{
    CElectronics::SetZModulation(iSource);
    WriteModulation(PIN_Z_MODULATION_1, PIN_Z_MODULATION_2, iSource);
}

void CVaxi::SetBiasModulation(int iSource)
{
    CElectronics::SetBiasModulation(iSource);
    WriteModulation(PIN_BIAS_MODULATION_1, PIN_BIAS_MODULATION_2, iSource);
}

void CVaxi::SetHighVoltageOn(bool bOn)
{
    WriteLevel(PIN_HIGH_VOLTAGE, bOn);
}

bool CVaxi::ReadDigitalInput(int iIndex)
{
    if (iIndex < 0 || iIndex >= CONFIGURATION_BITS)
        return false;
    return m_pArduino->DigitalRead(PIN_FIRST_CONFIGURATION_BIT + iIndex) != 0;
}

int CVaxi::DACCodeOf(double lfVolts)
{
    return std::clamp(RoundToNearestInt(4096.0 * (lfVolts + 10.0) / 20.0), 0, VAXI_CONVERTER_MAXIMUM);
}

void CVaxi::SetDACOutput(int iChannel, double lfVolts)
{
    m_pArduino->AnalogWrite(iChannel != 0 ? "DAC1" : "DAC0", DACCodeOf(lfVolts));
}

void CVaxi::DetectLockIns()
{
    SetLockInPresent(0, true);
    SetLockInPresent(1, true);
}

bool CVaxi::IsSecureButtonPressed()
{
    return m_pArduino->DigitalRead(PIN_SECURE_BUTTON) != 0;
}

void CVaxi::SendMotorCommand(const CString& strCommand, int iWaitMs)
{
    LogMessage("[AMPLIQ:%d>] %s", MOTOR_PORT, strCommand.GetString());
    m_pArduino->SerialWrite(MOTOR_PORT, "MOT:" + strCommand);
    if (iWaitMs > 0)
        Sleep(static_cast<DWORD>(iWaitMs));
}

bool CVaxi::QueryMotor(const CString& strCommand, CString& strReply)
{
    LogMessage("[AMPLIQ:%d>] %s", MOTOR_PORT, strCommand.GetString());
    m_pArduino->SerialWrite(MOTOR_PORT, "MOT:" + strCommand);
    char tszReply[MOTOR_REPLY_SIZE + 1] = {};
    if (m_pArduino->SerialRead(MOTOR_PORT, tszReply, MOTOR_REPLY_SIZE) <= 0)
        return false;
    strReply = tszReply;
    LogMessage("[AMPLIQ:%d<] %s", MOTOR_PORT, tszReply);
    return true;
}

void CVaxi::SetZPolarity(int iSign)
{
    WriteLevel(PIN_SECURE_ENABLE, iSign == 1);
}

CCommonLockIn* CVaxi::CreateLockIn(int iIndex)
{
    // The text-command dynamic boards get no line from this unit: their commands are skipped.
    const CDsp* pDsp = GetDsp();
    if (!pDsp || !pDsp->IsC6678())
        return new (std::nothrow) CDynamicBoard(iIndex, nullptr);
    return new (std::nothrow) CLockIn(iIndex);
}

void CVaxi::SetFanSpeed(int iValue)
{
    m_iFanSpeed = std::clamp(iValue, 0, VAXI_CONVERTER_MAXIMUM);
    for (const int iPin : FAN_PINS)
        m_pArduino->AnalogWrite(iPin, m_iFanSpeed);
}

double CVaxi::GetTemperatureVoltage(int iSensor) const
{
    return iSensor >= 0 && iSensor < VAXI_TEMPERATURE_SENSORS ? m_lfTemperatureVoltage[iSensor].load() : 0.0;
}

int CVaxi::GetMonitor(int iMonitor) const
{
    return IsMonitor(iMonitor) ? m_iMonitor[iMonitor] : -1;
}

void CVaxi::SetMonitor(int iMonitor, int iSignal)
{
    if (IsMonitor(iMonitor))
        m_iMonitor[iMonitor] = iSignal;
    if (!IsConnected())
        return;
    m_pArduino->WritePort(PORT_MONITORS_AB, 1, (m_iMonitor[1] * 16 + m_iMonitor[0]) % 256);
    m_pArduino->WritePort(PORT_MONITORS_CD, 1, (m_iMonitor[3] * 16 + m_iMonitor[2]) % 256);
}

void CVaxi::GetMonitorSignalNames(CStringsArray& arrNames)
{
    arrNames.RemoveAll();
    for (const char* pszName : MONITOR_SIGNALS)
        arrNames.Add(pszName);
}

void CVaxi::GetInternalSignalNames(CStringsArray& arrNames)
{
    arrNames.RemoveAll();
    for (const InternalSignal_t& row : INTERNAL_SIGNALS)
        arrNames.Add(row.pszName);
}

UINT CVaxi::GetInternalSignalCodeOf(int iRow, int iLockIn) const
{
    if (iRow < 0 || iRow >= INTERNAL_SIGNAL_ROWS)
        return 0;
    return static_cast<UINT>(iLockIn) * m_uInternalSignalStep[iRow] + m_uInternalSignalBase[iRow];
}

void CVaxi::BuildInternalSignalTable()
{
    // Built before any lock-in exists: the first board at index 0, the second at 3.
    const UINT uFirst = 0;
    const UINT uSecond = 3;
    for (int i = 0; i < INTERNAL_SIGNAL_ROWS; ++i)
    {
        m_uInternalSignalStep[i] = LOCK_IN_STRIDE * uSecond;
        m_uInternalSignalBase[i] =
            INTERNAL_SIGNAL_BASE + LOCK_IN_STRIDE * uFirst + INTERNAL_SIGNALS[i].uOffset;
    }
}

void CVaxi::UpdateInternalSignal(int iSignal)
{
    if (!IsInternalSignal(iSignal))
        return;
    m_uInternalSignalCode[iSignal] =
        GetInternalSignalCodeOf(m_iInternalSignalSource[iSignal], m_iInternalSignalLockIn[iSignal]);
}

void CVaxi::SetInternalSignalLockIn(int iSignal, int iLockIn)
{
    if (!IsInternalSignal(iSignal))
        return;
    m_iInternalSignalLockIn[iSignal] = iLockIn;
    UpdateInternalSignal(iSignal);
}

void CVaxi::SetInternalSignalSource(int iSignal, int iRow)
{
    if (!IsInternalSignal(iSignal) || iRow < 0 || iRow >= INTERNAL_SIGNAL_ROWS)
        return;
    m_iInternalSignalSource[iSignal] = iRow;
    UpdateInternalSignal(iSignal);
}

UINT CVaxi::GetInternalSignalCode(int iSignal) const
{
    return IsInternalSignal(iSignal) ? m_uInternalSignalCode[iSignal] : 0;
}

void CVaxi::OnNotification(const CString& payload)
{
    CString strRest;
    if (!StartsWith(payload, "ADCs: ", true, &strRest))
        return;
    CStringArray arrTokens;
    SplitString(strRest, ", ", &arrTokens);
    if (arrTokens.GetSize() != VAXI_TEMPERATURE_SENSORS)
        return;
    for (int i = 0; i < VAXI_TEMPERATURE_SENSORS; ++i)
        m_lfTemperatureVoltage[i] = std::atof(arrTokens[i].GetString()) * SENSOR_VOLTS_PER_CODE;
    m_iLastNotificationClock = GetProcessClock();
}

bool DetectVaxi(HWND /*hWnd*/, bool* pbOneLockIn, bool* pbTwoLockIns)
{
    CVaxi unit;
    const bool bConnected = unit.Connect(true);
    if (bConnected && pbOneLockIn)
        *pbOneLockIn = true;
    if (bConnected && pbTwoLockIns)
        *pbTwoLockIns = true;
    return bConnected;
}
