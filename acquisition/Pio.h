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

    // Sets or clears the bit of the kept word. With bApply the board's word is read first (after
    // DO_PAUSE_DSP), so that an earlier change that was not applied is dropped, and the word goes
    // back with DO_SET_DIGITAL_SIGNAL. While the DSP thread runs, bStopThread with bRestart stops
    // it around the exchange and gives it its action back; an idle thread is left alone.
    void SetDigitalSignal(int iBit, bool bOn, bool bStopThread, bool bApply, bool bRestart);
    // Two bits in one exchange (DO_NOTHING, then the board's word read, changed and sent back); the
    // running thread is stopped and restarted around it with bStopThread.
    void SetTwoDigitalSignals(int iBitA, int iBitB, bool bOnA, bool bOnB, bool bStopThread);
    // The bit (mod 32) of the kept word, read from the board the first time only. 0 or 1.
    int GetDigitalSignal(int iBit);
    // Truncation of volts x 65536 / 20, clamped to +-32767.
    static int VoltsToDAC(double lfVolts);
    // The SNOM gain and the interferometer's tip-sample voltage as single actions; TRUE.
    BOOL SetSnomGain(double lfVolts);
    BOOL SetInterferometerTipSampleVoltage(double lfVolts);
    // The coarse motor's drive in DAC units, clamped to +-32767 (DO_CHANGE_MOTOR_VOLTAGE); nothing
    // without the mailbox.
    BOOL SetMotorVoltage(int iUnits);
    // The control unit's Z, XY and input gains, in this order; TRUE whatever the unit made of them.
    BOOL SetAmplifierGains(double lfZGain, double lfXYGain, double lfInputGain, int iZOption = 0);
    // When the acquisition document goes: the coarse motor's drive to 0, and the gains to 0, 0
    // and 1.
    void ResetOutputs();
    int GetDigitalSignals() const { return m_iDigitalSignals; }

    // The board's slow ramp of the scan offset from (x0, y0) to (x1, y1), offset units from the
    // voltage window's origin (PioOffsetRamps.cpp). The scan offsets follow the board's
    // percentage with bShowProgress (a status-bar progress on the GUI thread) and hold the
    // target at the end. FALSE, logged, when the board did not end the ramp within its bound (its
    // response bound beyond twice the ramp's own time): the board is told to leave it and the
    // scan offsets hold the last point seen.
    BOOL MoveOffset(int x0, int y0, int x1, int y1, double lfOffsetSpeedNm, bool bShowProgress);
    // The ramp in jumping mode, stepped by the board's mailbox counts (one step every 10 units of
    // the longer axis). FALSE, logged, when no count came within the board's response bound.
    BOOL MoveOffsetJumping(int x0, int y0, int x1, int y1, bool bShowProgress);

private:
    // The board's word into the kept one: the lead action, then DO_GET_DIGITAL_SIGNAL.
    void ReadDigitalWord(int iLeadAction);
    // A value (parameter 1) and its action; TRUE.
    BOOL SendOutput(int iValue, int iAction);

    // Any thread calls: the word and whether the board's word was read into it.
    std::atomic<int> m_iDigitalSignals{0};
    std::atomic<bool> m_bDigitalWordRead{false};
};
