#pragma once

// The scan offsets of the acquisition document, as far as atom tracking and the control unit move
// them yet: the X, Y and Z offsets in nm.
class CScanningOffsets
{
public:
    CScanningOffsets() = default;
    virtual ~CScanningOffsets() = default;
    CScanningOffsets(const CScanningOffsets&) = delete;
    CScanningOffsets& operator=(const CScanningOffsets&) = delete;

    double GetXOffset() const { return m_lfXOffset; }
    double GetYOffset() const { return m_lfYOffset; }
    void SetXYOffsets(double lfX, double lfY)
    {
        m_lfXOffset = lfX;
        m_lfYOffset = lfY;
    }

    double GetZOffset() const { return m_lfZOffset; }
    // The panels that show it are told with bNotify once they exist.
    void SetZOffset(double lfNanometers, bool /*bNotify*/) { m_lfZOffset = lfNanometers; }

private:
    double m_lfZOffset = 0.0;
    double m_lfXOffset = 0.0;
    double m_lfYOffset = 0.0;
};
