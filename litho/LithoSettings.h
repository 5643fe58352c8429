#pragma once

// The lithography settings, as far as the runtime asks for them yet: the speeds at which a
// simulated run moves the tip, in nm/s, kept in section "Lithography Settings".
class CLithoSettings
{
public:
    virtual ~CLithoSettings() = default;

    // From the main settings file: "Simulation speed", and "Simulation vertical speed" when the
    // file has it. Nothing without the file.
    void Load();
    double GetXYSpeed() const { return m_lfXYSpeed; }
    double GetZSpeed() const { return m_lfZSpeed; }
    void SetXYSpeed(double lfSpeed) { m_lfXYSpeed = lfSpeed; }
    void SetZSpeed(double lfSpeed) { m_lfZSpeed = lfSpeed; }
    // The side of the square lithography area, in nm.
    double GetSize() const { return m_lfSize; }
    void SetSize(double lfSize) { m_lfSize = lfSize; }

private:
    double m_lfXYSpeed = 500.0;
    double m_lfZSpeed = 500.0;
    double m_lfSize = 1000.0;
};

// The lithography frame's settings; null while there are none. Any thread may ask.
CLithoSettings* GetLithoSettings();
void SetLithoSettings(CLithoSettings* pSettings);
