#pragma once

// The scan offsets of the acquisition document, as far as atom tracking moves them yet: the X and
// Y offsets in nm.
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

private:
    double m_lfXOffset = 0.0;
    double m_lfYOffset = 0.0;
};
