#pragma once

#include <atomic>

#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"

class CDPRam;

// What the board needs to protect the tip: the watched input channel (by name), the limit in the
// channel's current unit, whether the limit bounds the signal's magnitude, the safe side and the
// Z lift in nm. Kept in the section "Tip Safe": read when made, written back when deleted; the
// on/off state is never stored and starts off. The GUI thread edits, the DSP thread reads.
class CTipSafeSettings
{
public:
    // The board's integer parameter that switches its tip safe on (1) or off (0).
    static constexpr int ENABLE_WORD = 33;

    CTipSafeSettings();
    virtual ~CTipSafeSettings();
    CTipSafeSettings(const CTipSafeSettings&) = delete;
    CTipSafeSettings& operator=(const CTipSafeSettings&) = delete;

    // The tip-safe bar, while it is registered, shows the new state.
    void SetActive(bool bActive);
    bool IsActive() const { return m_bActive.load(); }
    void SetChannelName(const CString& strName);
    CString GetChannelName() const;
    void SetZLift(double lfNanometers) { m_lfZLift.store(lfNanometers); }
    double GetZLift() const { return m_lfZLift.load(); }
    void SetValue(double lfValue) { m_lfValue.store(lfValue); }
    double GetValue() const { return m_lfValue.load(); }
    void SetAbsolute(bool bAbsolute) { m_bAbsolute.store(bAbsolute); }
    bool IsAbsolute() const { return m_bAbsolute.load(); }
    void SetSafeWhenHigher(bool bHigher) { m_bSafeWhenHigher.store(bHigher); }
    bool IsSafeWhenHigher() const { return m_bSafeWhenHigher.load(); }

    // The board's words: enable (33), channel (34), Z lift in Z DAC units (35), limit in DAC units
    // (36), magnitude (154) and safe side (155, -1 safe when higher). Only the enable word, 0, when
    // tip safe is off, the channel is unknown or its primary channel is above 23.
    void WriteToBoard(CDPRam& dpram) const;

private:
    std::atomic<double> m_lfZLift{0.0};
    mutable CRITICAL_SECTION m_csChannel;
    CString m_strChannelName;
    std::atomic<double> m_lfValue{0.0};
    std::atomic<bool> m_bActive{false};
    std::atomic<bool> m_bAbsolute{false};
    std::atomic<bool> m_bSafeWhenHigher{false};
};
