#pragma once

#include <atomic>

class CChannel;
class CDPRam;
class CMicro;

// The closed loop of the XY scanner: the board compares each axis's position-detector reading
// with the commanded position and corrects the drive. Its power, detector channels, custom scan
// channels and the detectors' gains and offsets live in section "XY Feedback" (read when made,
// written when it goes); it starts off, with the detector electronics powered. The GUI thread
// edits it; the DSP thread writes it to the board and completes a pending switch-off.
class CFeedbackXY
{
public:
    static constexpr const char* SECTION = "XY Feedback";

    CFeedbackXY();
    virtual ~CFeedbackXY();
    CFeedbackXY(const CFeedbackXY&) = delete;
    CFeedbackXY& operator=(const CFeedbackXY&) = delete;

    bool IsOn() const { return m_bOn; }
    // Off also drops a pending switch-off; on leaves the loop running and withdraws one.
    void SetOn(bool bOn);
    void MarkOffPending() { m_bOffPending = true; }
    bool IsOffPending() const { return m_bOffPending; }
    // The control unit powers the detectors or not.
    void SetDetectorElectronics(bool bOn);
    bool IsDetectorElectronicsOn() const { return m_bDetectorElectronics; }
    // Floats 18 to 21 and 14, ints 93, 94, 112, 113, 30, 31, 114 to 117 and 45.
    void WriteToBoard(CDPRam& dpram, const CMicro& micro, double lfXYGain) const;

    std::atomic<double> m_lfP{0.0};
    std::atomic<bool> m_bOn{false};
    std::atomic<bool> m_bCustomScanChannels{false};
    std::atomic<CChannel*> m_pXInputChannel{nullptr};
    std::atomic<CChannel*> m_pYInputChannel{nullptr};
    std::atomic<CChannel*> m_pXScanChannel{nullptr};
    std::atomic<CChannel*> m_pYScanChannel{nullptr};
    std::atomic<double> m_lfXg{1.0};
    std::atomic<double> m_lfYg{1.0};
    std::atomic<int> m_iXo{0};
    std::atomic<int> m_iYo{0};

private:
    std::atomic<bool> m_bOffPending{false};
    std::atomic<bool> m_bDetectorElectronics{true};
};
