#pragma once

// The DSP board interface: the board classes derive from it.
class CDsp
{
public:
    virtual ~CDsp() = default;

    // Volts that one DAC unit of the board's outputs stands for; the same on every board.
    double GetVoltsPerDACUnit() const;
};
