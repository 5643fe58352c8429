#pragma once

#include <atomic>

// The scanner non-linearity correction's coefficients, section "Non linear settings".
class CNonLinearData
{
public:
    static constexpr const char* SECTION = "Non linear settings";
    static constexpr const char* KEY_C = "C";
    static constexpr const char* KEY_I = "I";

    CNonLinearData();
    virtual ~CNonLinearData();
    CNonLinearData(const CNonLinearData&) = delete;
    CNonLinearData& operator=(const CNonLinearData&) = delete;

    // C scaled to an XY gain above 0: C x gain / 15; unchanged for a gain of 0 or less.
    double GetC(double lfGain) const { return lfGain > 0.0 ? C * lfGain / 15.0 : C.load(); }
    double GetI() const { return I; }

    std::atomic<double> C{0.0};
    std::atomic<double> I{0.0};
};
