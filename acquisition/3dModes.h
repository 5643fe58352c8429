#pragma once

#include <atomic>

// The 3D-mode acquisition, which sweeps two chosen axes instead of the XY raster. Written by the
// GUI thread, read by the DSP thread and the microscope action object.
class C3dModes
{
public:
    virtual ~C3dModes() = default;

    // The mode runs on the board.
    bool IsActive() const { return m_b3dModesActive.load(); }

    // Lines per second while the mode runs; it replaces the scan's line frequency.
    std::atomic<double> m_lfScanFrequency{0.0};
    std::atomic<bool> m_b3dModesActive{false};
};
