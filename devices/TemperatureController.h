#pragma once

#include <atomic>
#include <memory>

#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonThread;

// Posted by a temperature source's polling thread to its panel once new values were read.
inline constexpr UINT WM_TEMPERATURE_VALUES_UPDATED = 0x8057;
inline constexpr DWORD TEMPERATURE_POLL_MS = 200;
// Sources with several sensors keep up to this many temperatures; the first is the temperature.
inline constexpr int TEMPERATURE_CHANNELS = 4;

// The window of a kind of source's panel, which the panel registers while its window exists; the
// source never knows the panel's class. Any thread.
struct PanelWindowSlot_t
{
    std::atomic<HWND> hWnd{nullptr};

    void Register(HWND hPanel) { hWnd = hPanel; }
    // Only while the slot still holds that window: another panel may have taken it since.
    void Unregister(HWND hPanel) { hWnd.compare_exchange_strong(hPanel, nullptr); }
};

// The base of the temperature sources: the last temperature, set point and second value, and a
// polling thread that reads them every update period and tells the source's panel by a posted
// message; the thread never touches the panel itself.
class CTemperatureController
{
public:
    // Seconds, without "Update period" in "Environment"; the period goes back there at the end.
    static constexpr double DEFAULT_UPDATE_PERIOD = 600.0;

    explicit CTemperatureController(const CString& strName);
    // A derived source stops the polling in its own destructor, before its part is gone.
    virtual ~CTemperatureController();
    CTemperatureController(const CTemperatureController&) = delete;
    CTemperatureController& operator=(const CTemperatureController&) = delete;

    virtual double GetTemperature() { return 0.0; }
    virtual double GetSetPoint() { return 0.0; }
    virtual void SetSetPoint(double /*lfValue*/) {}
    virtual double GetSecondValue() { return 0.0; }
    // The window of the source's panel; null without one.
    virtual HWND GetPanelWindow() { return nullptr; }
    // A second window told of new values beside the panel: a bar that shows a source whose panel
    // is another window. Null for none; any thread.
    void SetWatcherWindow(HWND hWnd) { m_hWatcher = hWnd; }
    HWND GetWatcherWindow() const { return m_hWatcher; }
    virtual bool IsConnected() const { return false; }
    // Reads both and gives the stored values; each output may be null.
    virtual bool GetValues(double* plfTemperature, double* plfSecondValue);

    double GetStoredTemperature() const { return m_lfTemperature[0]; }
    // Channel i of a source with several sensors; -1 (not valid) for another index.
    double GetStoredTemperature(int iChannel) const;
    bool IsTemperatureValid(int iChannel) const;
    // The relative humidity in percent, read afresh by a source with a humidity sensor.
    virtual double GetHumidity() { return m_lfHumidity; }
    double GetStoredHumidity() const { return m_lfHumidity; }
    // A power source's current (mA) and voltage (V); -1 until one reported them.
    double GetStoredCurrent() const { return m_lfCurrent; }
    double GetStoredVoltage() const { return m_lfVoltage; }
    double GetStoredSetPoint() const { return m_lfSetPoint; }
    double GetStoredSecondValue() const { return m_lfSecondValue; }
    // Seconds; 0 polls only once, at the first pass.
    double GetUpdatePeriod() const { return m_lfUpdatePeriod; }
    void SetUpdatePeriod(double lfSeconds) { m_lfUpdatePeriod = lfSeconds; }
    BOOL StartPolling();
    void StopPolling();
    // Paused, the thread goes on but takes no reading: one falling due is skipped, not deferred.
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }
    CString GetThreadName() const;

protected:
    std::atomic<double> m_lfTemperature[TEMPERATURE_CHANNELS] = {};
    std::atomic<bool> m_bTemperatureValid[TEMPERATURE_CHANNELS] = {};
    std::atomic<double> m_lfHumidity{0.0};
    std::atomic<double> m_lfCurrent{-1.0};
    std::atomic<double> m_lfVoltage{-1.0};
    std::atomic<double> m_lfSetPoint{0.0};
    std::atomic<double> m_lfSecondValue{0.0};

private:
    static UINT PollThreadProc(CCommonThread* pThread);

    CString m_strName;
    std::atomic<double> m_lfUpdatePeriod{DEFAULT_UPDATE_PERIOD};
    std::atomic<bool> m_bEnabled{true};
    std::atomic<HWND> m_hWatcher{nullptr};
    CCommonThread* m_pThread = nullptr;
};
