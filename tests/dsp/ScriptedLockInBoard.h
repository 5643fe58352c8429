#pragma once

#include <array>
#include <functional>
#include <vector>

#include "ScriptedDsp.h"

// The scripted board with the firmware of the dynamic modes: a cantilever resonator that answers
// the tuning sweeps, a record of every action with its first parameters, and a channel model
// behind the one-block reads of all channels.
class CScriptedLockInBoard : public CScriptedDsp
{
public:
    // A driven oscillator: at f0 the amplitude is lfPeakVolts and the phase -90 degrees.
    struct Resonator_t
    {
        double lfF0 = 100000.0;
        double lfQ = 300.0;
        double lfPeakVolts = 1.0;
    };
    // An action the host had the board take, with its parameters 0 .. 5 at that moment.
    struct ActionRecord_t
    {
        int iAction = 0;
        std::array<int, 6> arrParameters{};
    };
    // Fills the averaged value of every channel (DSP_ALL_CHANNEL_VALUES floats).
    using ChannelModel = std::function<void(CScriptedLockInBoard& board, float* pfValues)>;

    explicit CScriptedLockInBoard(const Options_t& options = NetworkedOptions());
    ~CScriptedLockInBoard() override;
    static Options_t NetworkedOptions();

    void SetResonator(const Resonator_t& resonator);
    void SetChannelModel(ChannelModel model);
    // Sweep points get no replies at all, or NaN replies.
    void SetMailboxSilent(bool bSilent) { m_bMailboxSilent = bSilent; }
    void SetNaNReplies(bool bNaN) { m_bNaNReplies = bNaN; }
    // Called on the host's thread once the replies of each sweep point (numbered from 0) are queued.
    void SetPointHook(std::function<void(int iPoint)> hook);

    // Hz of the last frequency action, degrees of the last phase action.
    double GetBoardFrequency() const;
    float GetBoardPhase() const;
    std::vector<ActionRecord_t> GetActionRecords() const;
    void ClearActionRecords();
    std::vector<ActionRecord_t> GetActionRecords(int iAction) const;
    // The frequency of every sweep point answered, in order.
    std::vector<double> GetSweepFrequencies() const;

    // The resonator's complex response at f in DSP units, demodulated at the board's phase:
    // in-phase and quadrature.
    void Demodulate(double lfHz, double* plfX, double* plfY) const;

    void WriteDPRamWord(int iIndex, int iValue) override;
    void WriteMailboxWord(int iValue) override;

private:
    int Parameter(int i) const;
    void OnAction(int iAction);

    mutable CRITICAL_SECTION m_csModel;
    Resonator_t m_resonator;
    ChannelModel m_channelModel;
    std::function<void(int iPoint)> m_pointHook;
    std::vector<ActionRecord_t> m_arrActions;
    std::vector<double> m_arrSweepFrequencies;
    double m_lfFrequency = 0.0;
    float m_fPhase = 0.0f;
    // The response at f demodulated at a reference phase (degrees).
    void DemodulateAt(double lfHz, double lfPhase, double* plfX, double* plfY) const;

    // The running sweep: its mode (0 host-stepped, 1 linear, 2 logarithmic frequency, 3 phase),
    // step and start; a phase sweep starts from the board's phase.
    int m_iSweepMode = 0;
    double m_lfSweepStep = 0.0;
    double m_lfSweepStart = 0.0;
    double m_lfSweepPhaseStart = 0.0;
    int m_iSweepPoint = 0;
    int m_iMailboxWords = 0;
    bool m_bMailboxSilent = false;
    bool m_bNaNReplies = false;
};
