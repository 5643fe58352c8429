#pragma once

#include <atomic>

class CDPRam;

// The fast acquisition mode: its switch and the data indices of the two input channels the board
// samples while it is on. The GUI thread switches it while the DSP thread asks which channels it
// acquires, so both are atomic.
class CFastAcqModeSettings
{
public:
    static constexpr int FAST_CHANNELS = 2;

    static constexpr const char* SECTION = "Falx Scan Settings";
    static constexpr const char* FAST_FREQUENCY_KEY = "Fast Frequency";
    static constexpr const char* ALLOWED_CHANNEL_KEY = "Allowed Channel";

    // Reads "Falx Scan Settings": the initial speed and the two channels by name (an unknown name
    // reads as data index 0).
    CFastAcqModeSettings();
    CFastAcqModeSettings(const CFastAcqModeSettings&) = delete;
    CFastAcqModeSettings& operator=(const CFastAcqModeSettings&) = delete;
    // Writes the section back.
    virtual ~CFastAcqModeSettings();

    double GetFastFrequency() const { return m_lfFastFrequency; }
    void SetFastFrequency(double lfFrequency) { m_lfFastFrequency = lfFrequency; }
    // The two sampled channels' data indices to the board (int parameters 1 to 3).
    void SendAllowedChannels(CDPRam& dpram) const;
    // The board starts (the two channels sent) or ends the fast frames. False, the mode left
    // off, when the board did not acknowledge the update.
    bool SwitchOnBoard(bool bOn);

    bool IsActive() const { return m_bFastAcqModeActive.load(); }
    // The board samples faster in the mode, so it is asked to recompute its sampling frequency.
    void SetActive(bool bOn);
    // Slots 0 and 1 only; -1 for another slot.
    int GetAllowedChannel(int iSlot) const;
    void SetAllowedChannel(int iSlot, int iDataIndex);
    // The index is one of the two, with its slot when piSlot is given.
    bool IsAllowedChannel(int iDataIndex, int* piSlot = nullptr) const;

private:
    // Lines per second the scan takes when the mode is switched on.
    double m_lfFastFrequency = 0.0;
    std::atomic<bool> m_bFastAcqModeActive{false};
    std::atomic<int> m_aiAllowedChannel[FAST_CHANNELS]{};
};
