#pragma once

#include <array>
#include <atomic>

class CChannelInput;
class CCommonLockIn;

// One oscillation unit's values that piezoresponse imaging changes, to give them back.
struct _sLockInState_t
{
    double lfAmplitude = 0.0;
    double lfFrequency = 0.0;
    double lfDivision = 1.0;
    int iInputMode = 0;
    int iGainIn = 0;
    int iGainOutX = 0;
    int iGainOutY = 0;
    int iFilterOut = 0;
    double lfFactorFrom1stDynamic = 0.0;
};

// Piezoresponse force microscopy: an AC bias excites the sample and the control unit's lock-in
// boards read the out-of-plane (OP) and in-plane (IP) response. Start saves what it changes on
// the boards and the rear output C and sets them up; Stop gives it all back. The twelve PFM input
// channels are made once and enabled by mode. Kept in section "PFM Settings" of the main settings
// file; the acquisition document owns it. Missing boards are skipped.
class CPiezoresponseSettings
{
public:
    static constexpr const char* SECTION = "PFM Settings";
    static constexpr int CHANNELS = 12;
    enum eMode
    {
        MODE_VERTICAL = 0,
        MODE_LATERAL = 1,
        MODE_DUAL = 2
    };

    CPiezoresponseSettings();
    virtual ~CPiezoresponseSettings();
    CPiezoresponseSettings(const CPiezoresponseSettings&) = delete;
    CPiezoresponseSettings& operator=(const CPiezoresponseSettings&) = delete;

    // Dual needs the second board; without it the mode is vertical.
    void SetMode(int iMode);
    int GetMode() const { return m_iMode; }
    void SetAmplifier(bool bOn) { m_bAmplifier = bOn; }
    bool IsAmplifier() const { return m_bAmplifier; }
    bool IsActive() const { return m_bActive; }
    void SetBiasACAmplitude(double lfVolts, bool bApply);
    double GetBiasACAmplitude() const { return m_lfBiasACAmplitude; }
    void SetBiasACFrequency(double lfHz, bool bApply);
    double GetBiasACFrequency() const { return m_lfBiasACFrequency; }
    // Milliseconds of board 0's output filter; 1 without board 0, 0 (logged) for a filter of 0.
    double GetTimeConstant() const;

    // The board that reads the response: board 1 when present, else board 0.
    static CCommonLockIn* GetReadLockIn();
    // Board 0 in dual mode with both boards; else none.
    CCommonLockIn* GetSecondLockIn() const;

    void Start(int iMode);
    void Stop();

    static void SaveLockInState(const CCommonLockIn* pLockIn, _sLockInState_t* pState);
    static void RestoreLockInState(CCommonLockIn* pLockIn, const _sLockInState_t& state);
    static void PrepareForPhaseFit(CCommonLockIn* pLockIn, float fPhase, int iPasses);

    static void SetLockInAmplitude(CCommonLockIn* pLockIn, double lfVolts);
    static void SetLockInFrequency(CCommonLockIn* pLockIn, double lfHz);
    static void SetLockInFilterOut(CCommonLockIn* pLockIn, int iHz);
    static void SetLockInGainIn(CCommonLockIn* pLockIn, int iGain);
    static void SetLockInGainsOut(CCommonLockIn* pLockIn, int iX, int iY);
    static void SetLockInInputMode(CCommonLockIn* pLockIn, int iMode);
    static void ActivateLockIn(CCommonLockIn* pLockIn, bool bOn);

    // The PFM channel i (0 to 11); null before they are made.
    CChannelInput* GetChannel(int i) const { return i >= 0 && i < CHANNELS ? m_tpChannels[i] : nullptr; }

private:
    // Made once, their primaries bound for the boards and the mode, enabled by mode.
    void SetUpChannels();
    void EnableChannels(bool bOn);

    std::atomic<double> m_lfBiasACAmplitude{0.0};
    std::atomic<double> m_lfBiasACFrequency{0.0};
    std::atomic<bool> m_bAmplifier{false};
    std::atomic<int> m_iMode{MODE_VERTICAL};
    std::atomic<bool> m_bActive{false};
    _sLockInState_t m_tSavedStates[2];
    bool m_tbSaved[2] = {false, false};
    int m_iSavedBNCC = 0;
    std::array<CChannelInput*, CHANNELS> m_tpChannels{};
    bool m_bChannelsCreated = false;
};
