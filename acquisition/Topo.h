#pragma once

// The scan parameters of the acquisition document, as far as the acquisition's conversions and
// actions ask for them yet: the XY and Z high-voltage gains, the scan size, line frequency,
// points per line and angle, the bias, and the X/Y calibration ratio the board is given.
class CTopo
{
public:
    virtual ~CTopo() = default;

    double GetXYGain() const { return m_lfXYGain; }
    double GetZGain() const { return m_lfZGain; }
    // The control unit's Z gain while there is one, else the stored one.
    double GetZGain(bool bAuxiliary) const;
    void SetXYGain(double lfGain) { m_lfXYGain = lfGain; }
    void SetZGain(double lfGain) { m_lfZGain = lfGain; }
    // nm, the same for both axes.
    double GetSize() const { return m_lfSize; }
    void SetSize(double lfSize) { m_lfSize = lfSize; }

    // Hz.
    double m_lfFrequency = 1.0;
    // Points per line, also the number of lines.
    int m_iPoints = 128;
    // Degrees.
    double m_lfAngle = 0.0;
    // mV.
    double m_lfBias = 0.0;
    // The scan advances in the Y direction.
    bool m_bYScan = true;
    double m_lfXYCalibrationRatio = 1.0;
    // The board's last Z reading; below 32000 the tip is in feedback range.
    int m_iCurrentZ = 32767;
    // A send of the scan parameters restarts the scan.
    bool m_bRestartAfterAction = true;

private:
    double m_lfXYGain = 1.0;
    double m_lfZGain = 1.0;
    double m_lfSize = 1000.0;
};
