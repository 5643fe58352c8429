#pragma once

#include <atomic>

// The settings of the impedance measurement: the samples averaged per point, the points of a
// spectroscopy sweep, whether the Z feedback is on during it, and the frequency ranges of the
// calibration and spectroscopy sweeps. Kept in section "Impedance Measurement Data" of the main
// settings file (the defaults file where the user's lacks a key), read when made and written when
// it goes; the acquisition document owns it. The impedance panel reads and sets the points and the
// feedback; the ranges are only kept.
class CDynamicImpedanceData
{
public:
    static constexpr const char* SECTION = "Impedance Measurement Data";

    CDynamicImpedanceData();
    virtual ~CDynamicImpedanceData();
    CDynamicImpedanceData(const CDynamicImpedanceData&) = delete;
    CDynamicImpedanceData& operator=(const CDynamicImpedanceData&) = delete;

    std::atomic<int> m_iSamplesPerPoint{1};
    std::atomic<int> m_iNumberOfPoints{256};
    std::atomic<bool> m_bFeedback{true};
    std::atomic<double> m_lfCalibrationMinFrequency{1.0};
    std::atomic<double> m_lfCalibrationMaxFrequency{1000000.0};
    std::atomic<double> m_lfSpectroscopyMinFrequency{1.0};
    std::atomic<double> m_lfSpectroscopyMaxFrequency{1000000.0};
};
