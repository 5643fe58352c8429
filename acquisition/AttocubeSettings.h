#pragma once

#include <array>
#include <atomic>
#include <utility>

// Which axis of the positioner controller moves each of the microscope's X, Y and Z: a number of
// 0 or below leaves that axis without a positioner. Kept in section "Attocube Settings" of the
// main settings file, read when made and written when it goes; the acquisition document owns it.
class CAttocubeSettings
{
public:
    static constexpr const char* SECTION = "Attocube Settings";

    CAttocubeSettings();
    virtual ~CAttocubeSettings();
    CAttocubeSettings(const CAttocubeSettings&) = delete;
    CAttocubeSettings& operator=(const CAttocubeSettings&) = delete;

    int GetXAxis() const { return m_iXAxis; }
    int GetYAxis() const { return m_iYAxis; }
    int GetZAxis() const { return m_iZAxis; }
    void SetXAxis(int iAxis) { m_iXAxis = iAxis; }
    void SetYAxis(int iAxis) { m_iYAxis = iAxis; }
    void SetZAxis(int iAxis) { m_iZAxis = iAxis; }

private:
    // Each axis' key and member, X, Y and Z in this order.
    using Axes_t = std::array<std::pair<const char*, std::atomic<int>*>, 3>;
    Axes_t Axes();

    // Read by the acquisition thread's fine approach too.
    std::atomic<int> m_iXAxis{1};
    std::atomic<int> m_iYAxis{2};
    std::atomic<int> m_iZAxis{3};
};
