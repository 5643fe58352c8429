#pragma once

#include <array>
#include <atomic>

class CChannel;

// The channel values of the acquisition: the Z position the values bar shows and sets, the Z
// range of the last topography line, and the six channels the bar watches (slot 0 the
// topography, slots 1 to 5 its rows; not owned). It also keeps the reverse flags of the physical
// input channels in the main settings file: read when the document makes it, written back when
// the document deletes it. GUI thread, except GetZDAC and GetReverseMask (any thread).
class CValues
{
public:
    static constexpr int SLOTS = 6;
    static constexpr int SIGNED_CHANNELS = 18;
    static constexpr const char* SIGNS_SECTION = "Physical Channel signs";

    // The reverse flags from the settings: a negative number reverses the channel named
    // "Channel i"; "Channel 1" of an STM or tuning-fork head never is.
    CValues();
    // The reverse flags back to the settings, each under the name it was read by.
    virtual ~CValues();
    CValues(const CValues&) = delete;
    CValues& operator=(const CValues&) = delete;

    // Slots outside 0..5 give null or are ignored.
    CChannel* GetChannel(int iSlot) const;
    void SetChannel(int iSlot, CChannel* pChannel);
    // False while the board's mailbox is not working, for a slot without channel or an output one.
    bool IsChannelReversed(int iSlot) const;
    void SetChannelReversed(int iSlot, bool bReversed);
    bool IsChannelAcquired(int iSlot) const;

    // Bit i - 1 set when the channel named "Channel i" is reversed, i = 1 .. physical channels.
    int GetReverseMask() const;
    // The Z position in the Z output's DAC units, truncated.
    int GetZDAC() const;
    // Fractions of the full scale; either output may be null.
    void SetZRange(double lfMinimum, double lfMaximum);
    void GetZRange(double* plfMinimum, double* plfMaximum) const;

    // In nm; the DSP thread reads it as it writes the scan parameters.
    std::atomic<double> m_lfZPosition{0.0};

private:
    std::array<CChannel*, SLOTS> m_tpChannels{};
    double m_lfZMinimum = 0.0;
    double m_lfZMaximum = 0.0;
};
