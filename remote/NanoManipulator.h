#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/ThreadSafeQueue.h"
#include "remote/ManipulationInstrument.h"

class CCommonThread;
class CDialogNanoManipulator;
class CNmbMicroscopeKorvane;
class CVrpnConnection;

// The fixed port of the nanomanipulation server, TCP and UDP.
inline constexpr int NANOMANIPULATOR_PORT = 39684;
// The most reports that wait for the worker.
inline constexpr int NANOMANIPULATOR_MAX_REQUESTS = 64;
// The worker's name.
inline constexpr char NANOMANIPULATOR_THREAD_NAME[] = "Nanomanipulator";
// The longest the worker waits for a window of the GUI thread, for the DSP's readings of a move,
// and the longest Stop waits for the worker.
inline constexpr DWORD NANOMANIPULATOR_GUI_BOUND_MS = 2000;
inline constexpr DWORD NANOMANIPULATOR_MOVE_BOUND_MS = 1000;
inline constexpr DWORD NANOMANIPULATOR_STOP_BOUND_MS = 5000;
// The bar's message that a client came or went (wParam 1 or 0), posted by the worker.
inline constexpr UINT WM_NANOMANIPULATOR_CONNECTED = 0x80C4;

// Tests serve on a port of their own choosing (0: the system's); -1 restores NANOMANIPULATOR_PORT.
void SetNanoManipulatorPortForTests(int iPort);
// Whether a server's device exists now.
bool IsNanoManipulatorServerRunning();

// The nanomanipulation server: a VRPN connection on its port, the microscope device on it and
// the "Nanomanipulator" worker that alone runs them. The reports that the GUI thread triggers are
// queued for the worker's next turn; the worker reaches the windows only through work it hands
// the GUI thread, each waited for within NANOMANIPULATOR_GUI_BOUND_MS. Made by the bar's "Listen
// connections" on the GUI thread, which also stops and deletes it.
class CNanoManipulator : public CManipulationInstrument
{
public:
    CNanoManipulator(int iSleepTime, CDialogNanoManipulator* pBar);
    ~CNanoManipulator() override;
    CNanoManipulator(const CNanoManipulator&) = delete;
    CNanoManipulator& operator=(const CNanoManipulator&) = delete;

    // The worker ended within its bound, then the server stopped. FALSE, and the server kept,
    // when the worker did not end.
    BOOL Stop();
    bool IsClientConnected() const;
    int GetPort() const;

    // GUI thread: an acquired row copied for the worker (the forward rows of data indices 0 to 2
    // and their backward rows read from the last column), the edited parameters looked at, the
    // dynamic mode switched.
    void OnLineAcquired(int iRow);
    void CheckForChanges();
    void SetDynamicMode(bool bDynamic);

    // The instrument the device drives (worker).
    void GetScanRegion(float tfRegion[4]) override;
    double GetScanRate() override;
    bool SetScanRegion(float fXMin, float fXMax, float fYMin, float fYMax) override;
    bool SetScanRate(double lfRate) override;
    bool AreFeedbackValuesAllowed(double lfP, double lfI, double lfSetPoint) override;
    void SetSetPoint(double lfSetPoint) override;
    void SetGains(double lfP, double lfI) override;
    void StopScanning() override;
    void StartScanning() override;
    void PrepareContactMode() override;
    bool PrepareOscillatingMode() override;
    void ApplyTopography() override;
    NmmFeedback_t ReadFeedbackValues(bool bOscillating) override;
    bool IsDynamicMode() override;
    std::string GetScannerDescription() override;
    int GetLineResolution() override;
    void FillScanDataSets(CHapticSetOfDataSets* pSets) override;
    void FillPointDataSets(CHapticSetOfPointSets* pSets) override;
    bool MoveTipTo(double lfX, double lfY, float fSpeed, float* pfValues, int iCount) override;
    int GetStabilizationTime() override;
    // The bar's edit, handed over on the GUI thread.
    void SetStabilizationTime(int iMilliseconds);
    bool IsStopping() override;
    void SetClientConnected(bool bConnected) override;

private:
    struct Request_t
    {
        enum Kind_e
        {
            LINE,
            CHECK,
            DYNAMIC
        } eKind = CHECK;
        int iValue = 0;
        int iResolution = 0;
        std::vector<std::vector<float>> buffers;
    };
    static UINT NanoManipulatorThreadProc(CCommonThread* pThread);
    void StartServer();
    void StopServer();
    void Queue(Request_t request);
    void RunRequests();
    // The work on the GUI thread within the bound; false when it did not run in time or the
    // worker is stopping.
    bool OnGuiThread(std::function<void()> work);

    CDialogNanoManipulator* m_pBar;
    int m_iSleepTime;
    int m_iPort;
    CCommonThread* m_pThread = nullptr;
    std::unique_ptr<CVrpnConnection> m_pConnection;
    std::unique_ptr<CNmbMicroscopeKorvane> m_pDevice;
    std::atomic<bool> m_bClientConnected{false};
    std::atomic<int> m_iStabilizationTime{0};
    // Bounded: a worker held up by a long move drops the oldest reports, never the memory.
    CThreadSafeQueue<Request_t> m_requests;
};
