#pragma once

#include <atomic>
#include <memory>

#include "devices/ArduinoLogger.h"
#include "devices/Electronics.h"
#include "foundation/StringsArray.h"
#include "platform/ui/WindowTypes.h"

class CArduino;
class CCommonThread;
class CLowLevelTransmitter;
class CWndNotificationManager;

// How long the board may stay silent while the connection is watched.
inline constexpr int VAXI_SILENCE_MS = 2000;
inline constexpr UINT VAXI_CHECK_PERIOD_MS = 5000;

// The message that carries a notification of the unit's board to the acquisition frame (a CString*
// the frame deletes).
inline constexpr UINT WM_AMPLIQ_NOTIFICATION = 0x8099;
inline constexpr int VAXI_MONITORS = 4;
inline constexpr int VAXI_INTERNAL_SIGNALS = 2;
inline constexpr int VAXI_TEMPERATURE_SENSORS = 4;
// The highest code of the board's 12-bit converters.
inline constexpr int VAXI_CONVERTER_MAXIMUM = 4095;

// The high-voltage unit driven by an Arduino-type board running the program's firmware: gains,
// filters, switches, monitor multiplexers and modulation selectors are pins and ports of the board,
// the auxiliary outputs its DACs, the fans its PWM pins; the temperature sensors come in the
// board's periodic notifications, and motor commands go through the board's serial port 2.
// Values bound for a converter are clamped to its range before they go.
class CVaxi : public CElectronics, public CArduinoLogger
{
public:
    // Connects nothing; reads the monitor choices from the settings.
    explicit CVaxi(HWND hWnd = nullptr);
    // Saves the monitor choices and disconnects the link.
    ~CVaxi() override;

    // The board found on the probed ports (or behind the networked DSP board when the frame says
    // so), identified and, unless quiet, configured to its state at connection.
    bool Connect(bool bQuiet);
    // As Connect, over the transport given (the unit behind another link, or a test's port).
    bool ConnectThrough(std::unique_ptr<CLowLevelTransmitter> pTransmitter, bool bQuiet);
    bool IsConnected() const;
    void EnableConnectionWatch() override { m_bWatchConnection = true; }
    bool IsWatchingConnection() const { return m_bWatchConnection; }
    // No more notifications, no more watching, and the board reset.
    void Shutdown() override;
    // Watched and silent for too long: asks whether to re-connect. Not connected: the port search
    // runs on a worker, one at a time, and the board it finds is taken over on the GUI thread.
    void CheckConnection();
    bool IsSearching() const;
    void AttachWindow(HWND hWnd);
    void DetachWindow() override;
    // Pin 47 an input for the SECURE button when the frame says one is connected, else a low
    // output; the frame calls it when that setting changes.
    void ConfigureSecureButtonPin();
    void SetFanSpeed(int iValue);
    int GetFanSpeed() const { return m_iFanSpeed; }
    // 0 for another sensor.
    double GetTemperatureVoltage(int iSensor) const;
    // -1 for another monitor.
    int GetMonitor(int iMonitor) const;
    void SetMonitor(int iMonitor, int iSignal);
    void SetInternalSignalLockIn(int iSignal, int iLockIn);
    void SetInternalSignalSource(int iSignal, int iRow);
    // The code the DSP board takes for internal signal 0 or 1; 0 for another.
    UINT GetInternalSignalCode(int iSignal) const;
    static void GetMonitorSignalNames(CStringsArray& arrNames);
    // The rows of the internal signals, and the code of a row of a lock-in board.
    static void GetInternalSignalNames(CStringsArray& arrNames);
    UINT GetInternalSignalCodeOf(int iRow, int iLockIn) const;
    // "ADCs: a, b, c, d": the four sensor voltages and the time they came.
    void OnNotification(const CString& payload);
    void SetOutputSwitch(bool bOn);
    void SaveSettings();
    // The unit's board test and monitor panels talk to it directly.
    CArduino* GetArduino() const { return m_pArduino.get(); }

    int Open() override;
    int SetXGain(int iIndex, bool bDirect, bool bForce) override;
    int SetYGain(int iIndex, bool bDirect, bool bForce) override;
    int SetZGain(int iIndex, bool bUpdateFeedback, bool bForce) override;
    void SetBiasSwitch(bool bOn) override;
    void SetXYFilter(int iValue, bool bSend) override;
    void SetZFilter(int iValue, bool bSend) override;
    void SetBiasFilter(int iValue, bool bSend) override;
    void SetExtraFilter(int iValue, bool bSend) override;
    void SetDigitalSignalBit(int iBit, bool bOn) override;
    void SetDigitalOutputs(int iWord) override;
    void SetZModulation(int iSource) override;
    void SetBiasModulation(int iSource) override;
    void SetHighVoltageOn(bool bOn) override;
    // The configuration bits 0 to 7 of the unit's board.
    bool ReadDigitalInput(int iIndex) override;
    // Channel 0 "DAC0", any other "DAC1"; -10 .. +10 V on 0 .. 4095.
    void SetDACOutput(int iChannel, double lfVolts) override;
    void DetectLockIns() override;
    bool IsSecureButtonPressed() override;
    void SendMotorCommand(const CString& strCommand, int iWaitMs) override;
    bool QueryMotor(const CString& strCommand, CString& strReply) override;
    // The SECURE button's pin follows the Z polarity.
    void SetZPolarity(int iSign) override;
    CString GetModelName() override { return ELECTRONICS_NAME_AMPLIQ; }
    CCommonLockIn* CreateLockIn(int iIndex) override;

    // The board's raw code of a DAC voltage.
    static int DACCodeOf(double lfVolts);
    void Log(const char* pszText, int iLength) override;

private:
    struct Search_t;
    // Every VAXI_CHECK_PERIOD_MS on the GUI thread: the frame's unit checks its connection.
    static void TimerProc(HWND hWnd, UINT uMsg, UINT_PTR uId, DWORD dwTime);
    static UINT SearchThreadProc(CCommonThread* pThread);
    void StartSearch();
    // The searched link, when found, becomes the unit's and is configured.
    void TakeSearchResult();
    void EndSearch();
    bool FinishConnection(bool bQuiet, bool bSettle);
    void Configure();
    void WriteModulation(int iFirstPin, int iSecondPin, int iSource);
    void WriteLevel(int iPin, bool bHigh);
    void ApplyFilters();
    void BuildInternalSignalTable();
    void UpdateInternalSignal(int iSignal);
    // The gain index stored by the interface written to its port, unless unchanged and not forced.
    int WriteGain(int iPrevious, int iStored, int iArgument, bool bForce, bool bSelectY, int iPort);

    std::unique_ptr<CArduino> m_pArduino;
    std::unique_ptr<CWndNotificationManager> m_pWndNotificationManager;
    std::atomic<int> m_iLastNotificationClock{0};
    UINT_PTR m_uTimer = 0;
    bool m_bWatchConnection = false;
    std::shared_ptr<Search_t> m_pSearch;
    CCommonThread* m_pSearchThread = nullptr;
    std::atomic<double> m_lfTemperatureVoltage[VAXI_TEMPERATURE_SENSORS] = {};
    std::atomic<int> m_iFanSpeed{0};
    int m_iMonitor[VAXI_MONITORS] = {};
    UINT m_uInternalSignalBase[8] = {};
    UINT m_uInternalSignalStep[8] = {};
    UINT m_uInternalSignalCode[VAXI_INTERNAL_SIGNALS] = {};
    int m_iInternalSignalLockIn[VAXI_INTERNAL_SIGNALS] = {};
    int m_iInternalSignalSource[VAXI_INTERNAL_SIGNALS] = {};
};

// Whether a unit answers; a found unit has two lock-in sockets. Either flag may be null.
bool DetectVaxi(HWND hWnd, bool* pbOneLockIn, bool* pbTwoLockIns);
