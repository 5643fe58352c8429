#pragma once

#include "devices/CommonLockIn.h"

// The oscillation unit whose oscillator and demodulator run inside the networked multi-core DSP
// board: every setting goes as action parameters through the mailbox and one of the board's
// lock-in actions. It keeps its demodulator index, and persists nothing of its own.
class CLockIn : public CCommonLockIn
{
public:
    static constexpr int FILTER_COUNT = 15;
    static constexpr int INPUT_GAINS = 9;
    static constexpr int FREQUENCY_SHIFT_GAINS = 32;

    explicit CLockIn(int iUnitIndex);

    int GetIndex() const override { return m_iDspIndex; }
    bool IsComputedInDsp() const override { return true; }
    bool SetFrequency(int iWord, int iPassThrough) override;
    // Large settings go to the board's nearest filter above 1 MHz.
    int SetFilterOut(int iValue, BOOL bSend) override;
    bool SetDivision(double lfRatio, BOOL bFlag) override;
    bool CanSwitchHighPassFilter() const override { return true; }
    void Initialize() override;
    void SetGainIn(int iCode, BOOL bSend) override;
    void SetHighPassFilter(bool bOn, double lfKHz) override;
    void SetLowPassFilter(bool bOn, double lfKHz) override;
    float SetOutputAttenuation(float fValue) override;
    // Rebuilds the frequency-shift gain list.
    void SetCrystalFrequency(double lfMHz) override;
    int GetInputGainValues(double* plfValues, int iCount) const override;
    void SetControlManual() override;
    void SetControlInput() override;
    void SetControlOutput() override;
    void SetInputMode(int iMode) override;
    // The phase is always written; the apply flag does not matter here.
    float SetPhase(float fDegrees, BOOL bApply, BOOL bNotify) override;
    void SetOutputEnabled(bool bOn) override;
    int GetFilterCount() const override { return FILTER_COUNT; }
    const double* GetLowPassFilterTable() const override;
    const double* GetHighPassFilterTable() const override;
    // False for a unit that is not present; true without writing when there is no board.
    bool SetAmplitude(float fVolts, BOOL bNotify, BOOL bPosted) override;

    void ConfigureInput(int iInputCode);
    void SetDacOutputs(bool bFirst, bool bSecond);
    void GetDacOutputs(bool* pbFirst, bool* pbSecond) const;
    void ChangeDemodulator(int iIndex, int iFlag);
    int GetDemodulatorFlag() const { return m_iDemodulatorFlag; }
    // "Range: +/- ... (resolution: ...)" of the frequency-shift gain index.
    static CString FrequencyShiftRangeText(int iGainIndex);

private:
    // The board's answer to one lock-in write: DO_NOTHING (or iFirstAction), the parameters, then
    // the action; FALSE when an exchange failed.
    static BOOL WriteAction(int iAction, std::initializer_list<int> parameters, int iFirstAction = 0);
    bool HasMailbox() const;
    void SetControlMode(int iMode);

    int m_iDspIndex;
    int m_iDemodulatorFlag = 0;
    bool m_bDacOutputs[2] = {false, false};
};
