#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/win/Types.h"

class CDPRam;

// The message that tells the plane scan bar of a new last calculated plane.
inline constexpr UINT WM_LAST_PLANE_CHANGED = 0x8050;

// The inclined plane that drives Z instead of the feedback while plane scan is on: a height and
// the slopes along the fast and slow axes, which refer to the scan angle they were set at. The
// GUI thread writes it; the DSP thread reads it whenever it writes the scan parameters, and gives
// it the plane the board calculated.
class CPlaneScan
{
public:
    virtual ~CPlaneScan() = default;

    bool IsActive() const { return m_bActive.load(); }
    double GetAngle() const { return m_lfAngle.load(); }
    double GetSlopeX() const { return m_lfSlopeX.load(); }
    double GetSlopeY() const { return m_lfSlopeY.load(); }
    double GetStartupHeight() const { return m_lfStartupHeight.load(); }

    // The slopes in nm of Z per nm of X or Y; their DAC forms follow (the Y one with the sign
    // reversed and through the scan's XY calibration ratio). No X conversion gives DAC slopes 0.
    void SetSlopeX(double lfSlope);
    void SetSlopeY(double lfSlope);
    // The height in nm; its DAC form, like the slopes', is taken as it is set, so that the plane's
    // Z at a point is a plain multiply-add.
    void SetStartupHeight(double lfHeight);
    // The Z gain or calibration changed: the plane stays where it is on the sample, so the DAC
    // forms of its height and slopes are made again from their nm values.
    void RefreshDACForms();
    void SetZOffsetDAC(int iOffset) { m_iZOffsetDAC = iOffset; }
    void SetAngle(double lfAngle) { m_lfAngle = lfAngle; }
    // The plane in DAC units as one reading of its settings: its Z at the XY DAC origin and its
    // slopes. A plain value, so that Z over a grid of points costs about its multiply-add.
    struct PlaneDAC_t
    {
        double lfZ0 = 0.0;
        double lfSlopeX = 0.0;
        double lfSlopeY = 0.0;

        // Z at the XY DAC point, truncated into the int range (0 when it is not finite). Without
        // branches, so that a grid of points costs about its multiply-add: NaN and the infinities
        // fail the finite test.
        int ZAt(int x, int y) const
        {
            constexpr double LOWEST = INT32_MIN;
            constexpr double HIGHEST = INT32_MAX;
            const double lfZ = lfZ0 + lfSlopeX * x + lfSlopeY * y;
            const double lfHeld = lfZ < LOWEST ? LOWEST : (lfZ > HIGHEST ? HIGHEST : lfZ);
            return std::abs(lfZ) <= std::numeric_limits<double>::max() ? static_cast<int>(lfHeld) : 0;
        }
    };
    PlaneDAC_t GetPlaneDAC() const
    {
        return {m_lfStartupHeightDAC.load(std::memory_order_relaxed) +
                    m_iZOffsetDAC.load(std::memory_order_relaxed),
                m_lfSlopeXDAC.load(std::memory_order_relaxed), m_lfSlopeYDAC.load(std::memory_order_relaxed)};
    }
    // The plane's Z in DAC units at the XY DAC point; a grid of points reads the plane once instead.
    int GetPlaneZ(int x, int y) const { return GetPlaneDAC().ZAt(x, y); }
    // Word 87 (the plane's Z at the origin) and floats 12 and 13 (the DAC slopes).
    void WriteToBoard(CDPRam& dpram) const;
    // Switches the mode with the DSP thread stopped: on opens the Z loop and puts the plane at the
    // mean height of the topography image; off gives the loop back its former state, keeping the
    // tip where it is while the scan is stopped. Nothing when the mode is already so.
    void SetActive(bool bActive);
    // From the DSP thread: the board's plane across the scan as Z DAC changes along X and Y; kept
    // as slopes (nm/nm, 0 and 0 for a scan of size 0) and the bar told.
    void SetLastCalculatedPlane(int iZx, int iZy);
    double GetLastSlopeX() const { return m_lfLastSlopeX.load(); }
    double GetLastSlopeY() const { return m_lfLastSlopeY.load(); }

    std::atomic<bool> m_bActive{false};
    // The Z feedback's state before plane scan was switched on.
    std::atomic<int> m_bFeedbackWasOn{0};
    std::atomic<int> m_iZOffsetDAC{0};
    // nm, and Z DAC units on the main scanner.
    std::atomic<double> m_lfStartupHeight{0.0};
    std::atomic<double> m_lfStartupHeightDAC{0.0};
    // nm of Z per nm of X, and Z DAC units per X DAC unit.
    std::atomic<double> m_lfSlopeX{0.0};
    std::atomic<double> m_lfSlopeXDAC{0.0};
    // nm of Z per nm of Y, and DAC units per DAC unit with the sign reversed.
    std::atomic<double> m_lfSlopeY{0.0};
    std::atomic<double> m_lfSlopeYDAC{0.0};
    // Degrees.
    std::atomic<double> m_lfAngle{0.0};

private:
    // The topography image's mean in DAC units, negated; 0 without an image.
    static int GetTopographyOffset();

    std::atomic<double> m_lfLastSlopeX{0.0};
    std::atomic<double> m_lfLastSlopeY{0.0};
};
