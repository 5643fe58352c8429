#pragma once

// The scan parameters of the acquisition document, as far as the lithography asks for them yet:
// the XY and Z high-voltage gains.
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

private:
    double m_lfXYGain = 1.0;
    double m_lfZGain = 1.0;
};
