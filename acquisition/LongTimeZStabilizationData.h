#pragma once

#include <atomic>
#include <functional>

#include "platform/win/Types.h"

// Posted to the approach-motor panel: one coarse step, wParam 1 towards the sample, 0 away.
inline constexpr UINT WM_LONG_TIME_Z_STEP = 0x8111;

// The long-time Z stabilisation: while it runs the DSP thread watches Z, and whenever Z leaves the
// band of ± the percentage of the Z range around the middle the approach motor makes one step back
// towards it, after which the watch rests for the recovery time. Section "LongTime Z
// Stabilization" ("Percentage", held to 0 to 100, and "Time" in seconds). The GUI thread switches
// it; the DSP thread checks and waits.
class CLongTimeZStabilizationData
{
public:
    static constexpr const char* SECTION = "LongTime Z Stabilization";
    // The wait after a step rests in slices this long, so that a stop ends it soon.
    static constexpr DWORD WAIT_SLICE_MS = 100;

    CLongTimeZStabilizationData();
    virtual ~CLongTimeZStabilizationData();
    CLongTimeZStabilizationData(const CLongTimeZStabilizationData&) = delete;
    CLongTimeZStabilizationData& operator=(const CLongTimeZStabilizationData&) = delete;

    void WriteSettings() const;
    bool IsActive() const { return m_bActive; }
    // On: the DSP thread's action is kept and the thread watches Z (THREAD_DO_GET_Z); off: it gets
    // the kept action back. A thread that does not take the watch leaves the stabilisation off with
    // its action given back (false, logged).
    bool SetActive(bool bOn);
    // The DSP thread's Z reading (DAC units): outside the band a step is posted to the approach
    // panel and the watch rests; true when a step was asked for.
    bool CheckZ(int iZ, const std::function<void()>& fnEachSlice = {});
    // The recovery time, ended early by a stop; fnEachSlice runs between slices.
    void Wait(const std::function<void()>& fnEachSlice = {}) const;
    int GetPercentage() const { return m_iPercentage; }
    void SetPercentage(int iPercentage);
    int GetTime() const { return m_iTime; }
    void SetTime(int iSeconds) { m_iTime = iSeconds; }
    int GetSavedAction() const { return m_iSavedAction; }

private:
    // The thread to nothing, then to the action, each awaited within the microscope's bound.
    static bool SwitchThreadAction(int iAction);

    std::atomic<bool> m_bActive{false};
    bool m_bThreadWasRunning = false;
    std::atomic<int> m_iPercentage{0};
    std::atomic<int> m_iTime{1};
    std::atomic<int> m_iSavedAction{0};
};
