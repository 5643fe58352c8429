#pragma once

#include <atomic>

// The fast-scan state of an STM head: one digital output of the board that switches the head
// into its fast scan. Nothing is kept in the settings files, so every run starts with it off; the
// acquisition document owns it.
class CFastSTMSettings
{
public:
    // The board's digital output that carries the head's fast-scan state.
    static constexpr int DIGITAL_OUTPUT_FAST_SCAN = 20;

    CFastSTMSettings() = default;
    virtual ~CFastSTMSettings() = default;
    CFastSTMSettings(const CFastSTMSettings&) = delete;
    CFastSTMSettings& operator=(const CFastSTMSettings&) = delete;

    bool IsFastScan() const { return m_bFastScan; }
    // Stores the state and sets the output to it at once, the DSP thread stopped around the
    // exchange and given its action back; only the state is kept without the low-level outputs.
    void SetFastScan(bool bOn);
    // The head leaves its fast scan before a coarse motion: the output cleared, the DSP thread
    // stopped around the exchange and given its action back with bRestartThread.
    void SwitchOffFastScanSignal(bool bRestartThread);

private:
    std::atomic<bool> m_bFastScan{false};
};
