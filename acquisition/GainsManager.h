#pragma once

#include <atomic>

// The automatic XY high-voltage gain: picks the control unit's X and Y gain from the scan the user
// sets up, large enough that the turned scan area fits the board's output range, small enough that
// the scan uses a good part of it. The gain changes, with 20 % of headroom, only when the scan
// outgrows it or needs less than 70 % of it. The setting lives in "Gains manager", "XY Gain
// automatic". GUI thread.
class CGainsManager
{
public:
    static constexpr const char* SECTION = "Gains manager";
    static constexpr const char* KEY_AUTOMATIC = "XY Gain automatic";
    // The smallest gain value the unit takes.
    static constexpr double MINIMUM_GAIN = 0.06;

    CGainsManager();
    virtual ~CGainsManager();
    CGainsManager(const CGainsManager&) = delete;
    CGainsManager& operator=(const CGainsManager&) = delete;

    bool IsAutomatic() const { return m_bAutomatic; }
    // On, the gains are picked at once.
    void SetAutomatic(bool bOn);
    // The gains for the present scan (size, angle, round percent).
    void UpdateXYGains();
    // The gains for a scan of the size (nm), angle (degrees) and round percent; nothing unless
    // automatic, nor without the acquisition face or while a coarse motion drives the X and Y
    // outputs (the window is not kept either).
    void SetScanWindow(double lfSize, double lfAngle, double lfRoundPercent);

    double GetCurrentXYGain() const;
    // The gain the remembered scan needs, rounded up to the unit's next step; -1 when the scanner's
    // calibration cannot say (none, zero or not finite).
    double ComputeRequiredXYGain() const;
    bool IsXYGainChangeNeeded() const;
    // The gain to set: the unit's largest with the XY closed loop on, else 1.2 x the required gain,
    // at least MINIMUM_GAIN and at most the unit's largest X gain.
    double ChooseXYGain() const;

    std::atomic<bool> m_bAutomatic{false};
    double m_lfScanSize = 0.0;
    double m_lfScanAngle = 0.0;
    double m_lfRoundPercent = 0.0;
};
