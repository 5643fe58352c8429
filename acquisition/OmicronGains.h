#pragma once

#include <atomic>

#include "platform/ui/Object.h"

// The range factors of the Omicron interface, worked by two digital lines of the control unit, and
// its laser power. The current gain (1 or 10) divides the tunnel-current input of an STM head, the
// bias factor (1 or 0.1) multiplies the bias gain. The laser set point (a fraction, 0 to 1) lives
// in "Omicron Gains", "Laser SetPoint" of the main settings file: read at construction (0 when
// missing), written back at destruction. The factors are not stored. The GUI thread writes; the
// factors are read by channel conversions on any thread.
class COmicronGains : public CObject
{
public:
    static constexpr const char* SECTION = "Omicron Gains";
    static constexpr const char* KEY_LASER_SET_POINT = "Laser SetPoint";

    COmicronGains();
    ~COmicronGains() override;
    COmicronGains(const COmicronGains&) = delete;
    COmicronGains& operator=(const COmicronGains&) = delete;

    const char* GetRuntimeClassName() const override { return "COmicronGains"; }

    void SetIGain(double lfGain) { m_lfIGain = lfGain; }
    void SetUGain(double lfGain) { m_lfUGain = lfGain; }
    void SetLaserSetPoint(double lfSetPoint) { m_lfLaserSetPoint = lfSetPoint; }
    double GetIGain() const { return m_lfIGain; }
    double GetUGain() const { return m_lfUGain; }
    double GetLaserSetPoint() const { return m_lfLaserSetPoint; }
    // An Omicron NC-AFM head on a first lock-in board whose head settings control the laser power.
    static bool IsLaserPowerControlActive();

    std::atomic<double> m_lfIGain{1.0};
    std::atomic<double> m_lfUGain{1.0};
    std::atomic<double> m_lfLaserSetPoint{0.0};
};
