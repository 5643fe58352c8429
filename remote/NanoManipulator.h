#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kits/VrpnConnection.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"
#include "remote/ManipulationInstrument.h"

class CCommonThread;
class CNmbMicroscopeKorvane;

// The worker's name.
inline constexpr char NANOMANIPULATOR_THREAD_NAME[] = "Nanomanipulator";
// How long the worker waits for the GUI thread to run one of its requests.
inline constexpr DWORD NANOMANIPULATOR_GUI_CALL_BOUND_MS = 2000;
// How long Stop waits for the worker.
inline constexpr DWORD NANOMANIPULATOR_STOP_BOUND_MS = 5000;

// Posted by the worker to the window given: lParam a request to run (RunGuiCall), and the client's
// arrival (wParam 1) or loss (wParam 0).
inline constexpr UINT WM_NANOMANIPULATOR_GUI_CALL = WM_APP + 0x1C0;
inline constexpr UINT WM_NANOMANIPULATOR_CONNECTED = WM_APP + 0x1C1;

// Runs a request of the worker on the GUI thread: the window that receives
// WM_NANOMANIPULATOR_GUI_CALL calls RunGuiCall with its lParam.
void RunGuiCall(LPARAM lParam);

// The nanomanipulation server: one VRPN connection on its port, the microscope device on it, and
// the "Nanomanipulator" worker that turns the device's main loop. The worker owns the connection:
// the reports the GUI thread triggers are queued and sent at its next turn, and what the device asks
// of windows is posted to the GUI thread (through the window given) and waited for with a bound.
class CNanoManipulator : public CManipulationInstrument
{
public:
    // Starts the server and the worker; hWndGui receives the worker's requests and
    // WM_NANOMANIPULATOR_CONNECTED.
    CNanoManipulator(int iSleepTime, HWND hWndGui, int iPort = VRPN_DEFAULT_PORT);
    ~CNanoManipulator() override;
    CNanoManipulator(const CNanoManipulator&) = delete;
    CNanoManipulator& operator=(const CNanoManipulator&) = delete;

    // The connection and the device, when the connection works.
    BOOL StartServer();
    // Stops the worker within its bound, then the server.
    void Stop();
    void StopServer();
    static bool IsServerRunning();
    bool HasDevice() const { return m_pDevice != nullptr; }
    int GetListeningPort() const;
    bool IsClientConnected() const;

    // GUI thread: queued for the worker.
    void OnLineAcquired(int iRow);
    void CheckForChanges();
    void SetDynamicMode(bool bDynamic);

    void GetScanRegion(double* plfXMin, double* plfXMax, double* plfYMin, double* plfYMax) override;
    double GetScanRate() override;
    void SetScanRegion(double lfXMin, double lfXMax, double lfYMin, double lfYMax) override;
    BOOL SetScanRate(double lfRate) override;
    void SetSetPoint(double lfSetPoint) override;
    void SetGains(double lfP, double lfI) override;
    void StopScanning() override;
    void StartScanning() override;
    void PrepareContactMode() override;
    BOOL PrepareOscillatingMode() override;
    void ApplyTopography() override;
    ManipulationFeedback_t ReadFeedbackValues(bool bOscillating) override;
    BOOL MoveTipTo(float fX, float fY, float fSpeed, float* pfValues, int iCount) override;
    CString GetScannerDescription() override;
    void FillScanDataSets(CHapticSetOfDataSets* pSets) override;
    void FillPointDataSets(CHapticSetOfPointSets* pSets) override;
    int GetLineResolution() override;
    bool IsDynamicMode() override;
    int GetStabilizationTime() override { return m_iStabilizationTime; }
    void SetClientConnected(bool bConnected) override;
    bool IsStopping() override;

    // Set by the bar from its edit (GUI thread), read by the worker.
    std::atomic<int> m_iStabilizationTime{0};

private:
    static UINT NanoManipulatorThreadProc(CCommonThread* pThread);
    void Turn();
    void Queue(std::function<void(CNmbMicroscopeKorvane&)> work);
    // FALSE when the GUI thread did not run it within the bound or the server stops.
    BOOL CallOnGuiThread(std::function<void()> call);

    std::unique_ptr<CCommonThread> m_pThread;
    int m_iSleepTime;
    HWND m_hWndGui;
    int m_iPort;
    std::unique_ptr<CVrpnConnection> m_pConnection;
    std::unique_ptr<CNmbMicroscopeKorvane> m_pDevice;
    std::atomic<bool> m_bClientConnected{false};
    std::mutex m_mutexQueue;
    std::vector<std::function<void(CNmbMicroscopeKorvane&)>> m_arrQueue;
};
