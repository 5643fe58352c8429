#pragma once

#include <array>
#include <atomic>

#include "foundation/Measure.h"

class CChannelInput;
class CDPRam;

// The parameter sets of the optical-fibre etching: the imaging parameters in force before a
// procedure, and those of the Open and Close procedures.
enum _eEtchingSet
{
    ETCHING_SET_PREVIOUS,
    ETCHING_SET_OPEN,
    ETCHING_SET_CLOSE,
    ETCHING_SETS
};

// The optical-fibre etching of the acquisition document: while a procedure runs the microscope
// scans with the procedure's own scan and feedback parameters and the board watches the light
// through the fibre on the threshold channel until it crosses the threshold; then the previous
// parameters come back. The Open and Close sets live in "Optical Fiber Etching"; the previous set
// is taken when the etching dialog opens. Written on the GUI thread; the DSP thread reads the
// flags, channel numbers, thresholds and filter power, each a single value.
class COpticalFiberEtchingData
{
public:
    static constexpr char SECTION[] = "Optical Fiber Etching";

    // The Open and Close sets and the filter power from SECTION; the input channels manager must
    // exist (a channel name it does not know gives channel 1).
    COpticalFiberEtchingData();
    // Writes the Open and Close sets and the filter power back.
    virtual ~COpticalFiberEtchingData();
    COpticalFiberEtchingData(const COpticalFiberEtchingData&) = delete;
    COpticalFiberEtchingData& operator=(const COpticalFiberEtchingData&) = delete;

    double GetThreshold(int iSet) const { return m_lfThreshold[Index(iSet)].load(); }
    void SetThreshold(int iSet, double lfVolts) { m_lfThreshold[Index(iSet)] = lfVolts; }
    double GetScanSize(int iSet) const { return m_lfScanSize[Index(iSet)]; }
    void SetScanSize(int iSet, double lfSize) { m_lfScanSize[Index(iSet)] = lfSize; }
    CMeasure GetFrequency(int iSet) const { return CMeasure(m_lfFrequency[Index(iSet)], "Hz"); }
    void SetFrequency(int iSet, double lfHz) { m_lfFrequency[Index(iSet)] = lfHz; }
    double GetRoundScanPercent(int iSet) const { return m_lfRoundScanPercent[Index(iSet)]; }
    void SetRoundScanPercent(int iSet, double lfPercent) { m_lfRoundScanPercent[Index(iSet)] = lfPercent; }
    double GetBias(int iSet) const { return m_lfBias[Index(iSet)]; }
    void SetBias(int iSet, double lfBias) { m_lfBias[Index(iSet)] = lfBias; }
    double GetP(int iSet) const { return m_lfP[Index(iSet)]; }
    void SetP(int iSet, double lfP) { m_lfP[Index(iSet)] = lfP; }
    double GetI(int iSet) const { return m_lfI[Index(iSet)]; }
    void SetI(int iSet, double lfI) { m_lfI[Index(iSet)] = lfI; }
    CMeasure GetSetPoint(int iSet) const { return m_SetPoint[Index(iSet)]; }
    void SetSetPoint(int iSet, double lfVolts) { m_SetPoint[Index(iSet)] = CMeasure(lfVolts, "V"); }
    void SetSetPoint(int iSet, const CMeasure& setPoint) { m_SetPoint[Index(iSet)] = setPoint; }
    CChannelInput* GetThresholdChannel(int iSet) const { return m_pThresholdChannel[Index(iSet)].load(); }
    CChannelInput* GetFeedbackChannel(int iSet) const { return m_pFeedbackChannel[Index(iSet)]; }
    // The threshold channel's physical number; -1 without one.
    int GetThresholdChannelNumber(int iSet) const;
    // The channel of physical number iNumber (channel 1 for a number outside the inputs), or the
    // next acquired channel when that one is not acquired.
    void SetThresholdChannel(int iSet, int iNumber);
    void SetFeedbackChannel(int iSet, int iNumber);
    // The threshold in DAC units, truncated toward zero; 32767 or more gives 32766.
    int GetThresholdDAC(int iSet) const;
    double GetLowPassFilterPower() const { return m_lfLowPassFilterPower; }
    void SetLowPassFilterPower(double lfPercent) { m_lfLowPassFilterPower = lfPercent; }

    bool IsOpenDetectionOn() const { return m_bOpenDetection; }
    bool IsCloseDetectionOn() const { return m_bCloseDetection; }
    bool IsApplying() const { return m_bApplying; }
    // On: the Open set is applied with the scan restarted; off: the previous set, unsent. Nothing
    // when the state is already so.
    void SetOpenDetection(bool bOn);
    void SetCloseDetection(bool bOn);

    // The previous set takes the scan parameters, scan options and feedback in force.
    void StorePreviousSettings();
    // The set in force (Open while it runs, else Close, else the previous set) takes the scan
    // parameters, scan options and feedback where they differ (a NaN differs). The set that
    // changed, or -1 when none did or a set is being applied.
    int UpdateFromCurrentSettings();
    // The set goes into the scan bar, scan options and feedback (through the applier the scan
    // panels register). With bRestart the DSP thread is held idle first and the scan restarted
    // from the top after. Every wait is bounded: on expiry nothing is switched, logged, false.
    bool ApplySettings(int iSet, bool bRestart);

    // The light-detection words of the scan parameters: 68 is 1 while Open runs, -1 while Close
    // runs (Open first), 0 otherwise or with bFastAcquisition; while a procedure runs 69 is its
    // threshold channel's number, 70 its threshold (DAC units) and float 24 the filter power.
    void WriteBoardWords(CDPRam& dpram, bool bFastAcquisition) const;

    // The panels' part of applying a set: the scan bar's frequency, size, bias and set point, the
    // scan options' round percent, the feedback's P, I and channel; with bSend the scan bar
    // applies its values. Registered by the acquisition face; false when a value was refused.
    using PanelApplier = bool (*)(const COpticalFiberEtchingData& data, int iSet, bool bSend);
    static void SetPanelApplier(PanelApplier pfnApplier);

private:
    static std::size_t Index(int iSet);
    // The key of the set: the base with " (Open)" or " (Close)".
    static CString Key(const char* pszBase, int iSet);
    void SetDetection(std::atomic<bool>& bFlag, bool bOn, int iSet);
    static CChannelInput* ChooseChannel(int iNumber);

    // Read by the DSP thread.
    std::array<std::atomic<double>, ETCHING_SETS> m_lfThreshold{};
    std::array<std::atomic<CChannelInput*>, ETCHING_SETS> m_pThresholdChannel{};
    std::array<CChannelInput*, ETCHING_SETS> m_pFeedbackChannel{};
    std::array<double, ETCHING_SETS> m_lfScanSize{};
    std::array<double, ETCHING_SETS> m_lfFrequency{1.0, 1.0, 1.0};
    std::array<double, ETCHING_SETS> m_lfRoundScanPercent{};
    std::array<double, ETCHING_SETS> m_lfBias{};
    std::array<double, ETCHING_SETS> m_lfP{};
    std::array<double, ETCHING_SETS> m_lfI{};
    std::array<CMeasure, ETCHING_SETS> m_SetPoint{CMeasure(0.0, "V"), CMeasure(0.0, "V"), CMeasure(0.0, "V")};
    std::atomic<double> m_lfLowPassFilterPower{0.0};
    std::atomic<bool> m_bOpenDetection{false};
    std::atomic<bool> m_bCloseDetection{false};
    std::atomic<bool> m_bApplying{false};
};
