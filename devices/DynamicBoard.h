#pragma once

#include "controls/SteppingNumber.h"
#include "devices/CommonLockIn.h"

class CSerialDevice;

// The separate oscillation board behind the text-command control unit: oscillator, output
// divider, preamplifier with its filters, output filter and gains, the PID of the phase lock and
// a built-in sweep, each setting one text command "tapN:<body>" on the unit's serial line. Two
// boards share the line. Nothing is read back except the verification of a written value. The
// commands that the unit relays are skipped while the control unit is not the text-command one;
// those written on the board's own device are skipped without a device.
class CDynamicBoard : public CCommonLockIn
{
public:
    static constexpr int OUTPUT_FILTERS = 13;
    static constexpr int INPUT_GAINS = 6;
    static constexpr int SENSITIVITIES = 8;

    // The serial device is the control unit's, not owned; null for a unit that has none.
    CDynamicBoard(int iUnitIndex, CSerialDevice* pSerialDevice);

    bool IsTextCommandBoard() const override { return true; }
    bool SetFrequency(int iWord, int iPassThrough) override;
    // The frequency snapped to the board's output filters; 0, nothing stored, while the unit is
    // absent or the control unit is not the text-command one.
    int SetFilterOut(int iValue, BOOL bSend) override;
    // With bFlag the divisor is read back.
    bool SetDivision(double lfRatio, BOOL bFlag) override;
    void SetPidRange(int iValue) override;
    // Always on the first unit's PID.
    void SetPidP(float fValue) override;
    void SetPidI(float fValue) override;
    bool SetSweepStep(float fStepHz) override;
    bool SetSweepRatio(float fRatio) override;
    void SetGainIn(int iCode, BOOL bSend) override;
    void SetGainOutX(int iIndex, BOOL bWrite) override;
    void SetGainOutY(int iIndex, BOOL bWrite) override;
    void SweepIncrement() override;
    void SweepMultiply() override;
    // Sent only in input mode 0; stored and announced in any mode.
    void SetHighPassFilter(bool bOn, double lfKHz) override;
    void SetLowPassFilter(bool bOn, double lfKHz) override;
    // 1 when the sensitivity was taken, 0 when the present unit has no control unit to set it.
    float SetOutputAttenuation(float fValue) override;
    // Rebuilds the sensitivity list from the crystal and the control unit's serial number.
    void SetCrystalFrequency(double lfMHz) override;
    int GetInputGainValues(double* plfValues, int iCount) const override;
    void SetControlManual() override;
    void SetControlInput() override;
    void SetControlOutput() override;
    void SetInputMode(int iMode) override;
    // With bApply the phase is read back; announced unless that failed on a real unit.
    float SetPhase(float fDegrees, BOOL bApply, BOOL bNotify) override;
    // The board's output line among the DSP's digital outputs: low switches it on.
    void SetOutputEnabled(bool bOn) override;
    int GetFilterCount() const override { return m_iUnitIndex == 1 ? 2 : 3; }
    const double* GetLowPassFilterTable() const override;
    const double* GetHighPassFilterTable() const override;
    // The divisor follows the amplitude without a DSP mailbox; with one the board runs at full
    // scale and the DSP's DAC sets the amplitude. The amplitude is read back.
    bool SetAmplitude(float fVolts, BOOL bNotify, BOOL bPosted) override;

    // The output filter nearest the frequency, the upper one at equal distance.
    int SnapFilterOut(int iHz) const;

private:
    // Through the control unit, with the unit prefix; false without a text-command unit.
    bool SendThroughUnit(const CString& strBody, const CString& strQuery = "",
                         const CString& strExpected = "") const;
    // On the board's own device with the prefix given; false without a device.
    bool SendDirect(const CString& strPrefix, const CString& strBody) const;
    bool SendDirect(const CString& strBody) const { return SendDirect(GetCommandPrefix(), strBody); }
    // The DSP DAC that carries the excitation, written with the DSP paused.
    void WriteExcitationDac(int iWord) const;

    CSerialDevice* m_pSerialDevice;
    CSteppingNumber m_snOutputFilter;
};
