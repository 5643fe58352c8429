#pragma once

#include <atomic>

class CChannel;
class CDPRam;

// The closed loop of the Z scanner: the board corrects the Z drive from its position detector,
// always or only while the main Z loop is off. Its power, detector and scan channels and the
// detector's gain and offset live in section "Z Closed loop scanner feedback" (read when made,
// written when it goes); it starts off. The GUI thread edits it; the DSP thread writes it to the
// board and completes a pending switch-off.
class CFeedbackZScanner
{
public:
    static constexpr const char* SECTION = "Z Closed loop scanner feedback";

    CFeedbackZScanner();
    virtual ~CFeedbackZScanner();
    CFeedbackZScanner(const CFeedbackZScanner&) = delete;
    CFeedbackZScanner& operator=(const CFeedbackZScanner&) = delete;

    bool IsOn() const { return m_bOn; }
    // Off also drops a pending switch-off; on withdraws one.
    void SetOn(bool bOn);
    void MarkOffPending() { m_bOffPending = true; }
    bool IsOffPending() const { return m_bOffPending; }
    bool IsAlwaysOn() const { return m_bAlwaysOn; }
    // Half the power, the loop's second term before its scaling.
    double GetHalfP() const { return m_lfP * 0.5; }
    // Floats 31, 32, 38 and 39, ints 96, 118, 32, 157 and 119.
    void WriteToBoard(CDPRam& dpram, double lfZGain) const;

    // "Feedback's P".
    std::atomic<double> m_lfP{0.0};
    std::atomic<bool> m_bOn{false};
    std::atomic<bool> m_bCustomScanChannel{false};
    std::atomic<bool> m_bAlwaysOn{true};
    std::atomic<CChannel*> m_pInputChannel{nullptr};
    std::atomic<CChannel*> m_pScanChannel{nullptr};
    // "Gain".
    std::atomic<double> m_lfGain{1.0};
    // "Offset".
    std::atomic<int> m_iOffset{0};
    // Corrects the displacement of FZ curves (IZ on STM heads); not stored.
    std::atomic<bool> m_bCorrectDisplacement{false};

private:
    std::atomic<bool> m_bOffPending{false};
};
