#pragma once

#include "platform/win/Types.h"

class CPLL;

// One lock-in board of the control unit, as far as the acquisition asks for it yet: which board
// it is, the settings that the EFM data hand on to it, and its PLL settings. The control unit owns
// its boards. The boards themselves apply the settings; this base only keeps them.
class CCommonLockIn
{
public:
    explicit CCommonLockIn(int iIndex);
    // Releases the PLL, which saves its settings.
    virtual ~CCommonLockIn();
    CCommonLockIn(const CCommonLockIn&) = delete;
    CCommonLockIn& operator=(const CCommonLockIn&) = delete;

    // The unit index: 0 for the first board, 1 for the second.
    int GetIndex() const { return m_iIndex; }

    // Makes the PLL settings (m_pPLL), owned by the lock-in; a PLL made before is kept.
    virtual void Initialize();
    // Deletes the PLL, which writes its settings then, and forgets it; nothing without one.
    void DeletePLL();

    // V; the flags say whether the panels are told and pass on to the board.
    virtual void SetAmplitude(float fVolts, BOOL bNotify, BOOL bFlag);
    float GetAmplitude() const { return m_fAmplitude; }
    // The tuning word m_iFreq = word x Hz / (crystal MHz x 1e6), truncated (and kept in the int
    // range); TRUE.
    bool SetFrequencyHz(double lfHz, int iApply, int iB, int iC, BOOL bNotify);
    // Hz of the tuning word.
    double GetFrequency() const;
    // Degrees brought into 0 .. 360; a phase that is not finite leaves the phase as it was. The
    // phase kept.
    virtual float SetPhase(float fDegrees, BOOL bFlag1, BOOL bFlag2);
    float GetPhase() const { return m_fPhase; }
    // The output filter; the value kept.
    virtual int SetFilterOut(int iValue, BOOL bFlag);
    int GetFilterOut() const { return m_iFilterOut; }
    virtual void SetGainIn(int iIndex, BOOL bFlag);
    void ApplyGainOutX(int iIndex, BOOL bFlag);
    void ApplyGainOutY(int iIndex, BOOL bFlag, BOOL bNotify);
    // The signal the DSP takes its amplitude from: the EFM input while EFM is on.
    virtual void SetAmplitudeForDSP(int iCode);
    // The input relay.
    void SetGeneralConmutationIn(bool bOn, BOOL bPauseFeedback);
    // The DSP input channel of the lock-in's X signal.
    int GetXChannel() const { return m_iIndex == 1 ? 12 : 14; }

    CPLL* m_pPLL = nullptr;
    float m_fAmplitude = 0.0f;
    float m_fPhase = 0.0f;
    int m_iFreq = 0;
    // Range of the tuning word and MHz of the synthesiser's clock.
    double m_lfWord = 4294967296.0;
    double m_lfCrystalFrequency = 100.0;
    int m_iFilterOut = 0;
    int m_iGainIn = 0;
    int m_iGainOutX = 0;
    int m_iGainOutY = 0;
    int m_iInputMode = 0;
    bool m_bGeneralConmutationIn = false;

private:
    int m_iIndex;
};
