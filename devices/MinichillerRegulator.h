#pragma once

#include <cstddef>
#include <deque>

class CMinichiller;

// The host's PID loop that moves the chiller's set point until the sample temperature, read from
// the chiller's chosen source, reaches the desired one. One step per update notice of the
// chiller's bar, on the GUI thread; its members are the GUI thread's only.
class CMinichillerRegulator
{
public:
    // Errors kept for the derivative's slope, and the step's time base in the integral and the
    // derivative.
    static constexpr std::size_t ERROR_WINDOW = 10;
    static constexpr double STEP_TIME = 0.002;

    explicit CMinichillerRegulator(CMinichiller* pChiller) : m_pChiller(pChiller) {}

    // Switching on restarts the integral from 0 and the output from the chiller's set point; the
    // stored errors stay.
    void Enable(bool bEnable);
    bool IsEnabled() const { return m_bEnabled; }
    // The sample temperature of the chiller's source; 0 without one.
    double GetMeasuredTemperature() const;
    // One step while on and a source exists: the output moves by the PID correction, is held in
    // the chiller's set-point range when it reports one, and is sent as the set point.
    void Step();

    double GetDesiredTemperature() const { return m_lfDesiredTemperature; }
    void SetDesiredTemperature(double lfDegrees) { m_lfDesiredTemperature = lfDegrees; }
    double GetP() const { return m_lfP; }
    void SetP(double lfP) { m_lfP = lfP; }
    double GetI() const { return m_lfI; }
    void SetI(double lfI) { m_lfI = lfI; }
    double GetD() const { return m_lfD; }
    void SetD(double lfD) { m_lfD = lfD; }
    double GetIntegral() const { return m_lfIntegral; }
    double GetOutput() const { return m_lfOutput; }

private:
    double m_lfP = 0.1;
    double m_lfI = 0.0;
    double m_lfD = 0.0;
    double m_lfIntegral = 0.0;
    double m_lfOutput = 0.0;
    bool m_bEnabled = false;
    double m_lfDesiredTemperature = 0.0;
    CMinichiller* m_pChiller;
    std::deque<double> m_arrErrors;
};
