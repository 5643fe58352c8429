#pragma once

#include <atomic>

#include "platform/win/Types.h"

// The low-level outputs of the acquisition document, as far as the control unit asks for them
// yet: the board's digital output word, one bit a line (the user lines 0 to 7 are bits 8 to 15,
// the laser line is bit 26).
class CPio
{
public:
    CPio() = default;
    virtual ~CPio() = default;
    CPio(const CPio&) = delete;
    CPio& operator=(const CPio&) = delete;

    // Sets or clears the bit of the kept word; with bWriteNow the board is paused and takes the
    // word (DO_SET_DIGITAL_SIGNAL); with bStopThread the DSP thread is stopped around the change,
    // and given its action back with bRestart.
    void SetDigitalSignal(int iBit, bool bOn, bool bStopThread, bool bWriteNow, bool bRestart);
    // The coarse motor's drive in DAC units, clamped to +-32767 (DO_CHANGE_MOTOR_VOLTAGE); nothing
    // without the mailbox.
    BOOL SetMotorVoltage(int iUnits);
    // The control unit's Z, XY and input gains, in this order; TRUE whatever the unit made of them.
    BOOL SetAmplifierGains(double lfZGain, double lfXYGain, double lfInputGain, int iZOption = 0);
    // When the acquisition document goes: gains to 0, 0 and 1, the motor drive to 0.
    void ResetOutputs();
    int GetDigitalSignals() const { return m_iDigitalSignals; }

private:
    std::atomic<int> m_iDigitalSignals{0};
};
