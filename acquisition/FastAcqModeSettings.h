#pragma once

#include <atomic>

// The fast acquisition mode: its switch and the data indices of the two input channels the board
// samples while it is on. The GUI thread switches it while the DSP thread asks which channels it
// acquires, so both are atomic.
class CFastAcqModeSettings
{
public:
    static constexpr int FAST_CHANNELS = 2;

    CFastAcqModeSettings() = default;
    CFastAcqModeSettings(const CFastAcqModeSettings&) = delete;
    CFastAcqModeSettings& operator=(const CFastAcqModeSettings&) = delete;
    virtual ~CFastAcqModeSettings() = default;

    bool IsActive() const { return m_bFastAcqModeActive.load(); }
    // The board samples faster in the mode, so it is asked to recompute its sampling frequency.
    void SetActive(bool bOn);
    // Slots 0 and 1 only; -1 for another slot.
    int GetAllowedChannel(int iSlot) const;
    void SetAllowedChannel(int iSlot, int iDataIndex);
    // The index is one of the two, with its slot when piSlot is given.
    bool IsAllowedChannel(int iDataIndex, int* piSlot = nullptr) const;

private:
    std::atomic<bool> m_bFastAcqModeActive{false};
    std::atomic<int> m_aiAllowedChannel[FAST_CHANNELS]{};
};
