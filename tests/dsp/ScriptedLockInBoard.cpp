#include "ScriptedLockInBoard.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>

#include "dsp/DspFirmware.h"

namespace
{
constexpr double DSP_UNITS_PER_VOLT = 3276.8;
constexpr double PI = 3.14159265358979323846;

class CModelLock
{
public:
    explicit CModelLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CModelLock() { LeaveCriticalSection(&m_section); }
    CModelLock(const CModelLock&) = delete;
    CModelLock& operator=(const CModelLock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

float BitsFloat(int iBits)
{
    float f = 0.0f;
    std::memcpy(&f, &iBits, sizeof(f));
    return f;
}

int FloatBits(float f)
{
    int iBits = 0;
    std::memcpy(&iBits, &f, sizeof(iBits));
    return iBits;
}
} // namespace

CScriptedLockInBoard::Options_t CScriptedLockInBoard::NetworkedOptions()
{
    Options_t options;
    options.bIsC6678 = true;
    options.dwResponseTimeoutMs = 2000;
    options.lfSamplingFrequency = 1000.0;
    return options;
}

CScriptedLockInBoard::CScriptedLockInBoard(const Options_t& options) : CScriptedDsp(options)
{
    InitializeCriticalSection(&m_csModel);
}

CScriptedLockInBoard::~CScriptedLockInBoard()
{
    DeleteCriticalSection(&m_csModel);
}

void CScriptedLockInBoard::SetResonator(const Resonator_t& resonator)
{
    CModelLock lock(m_csModel);
    m_resonator = resonator;
}

void CScriptedLockInBoard::SetPointHook(std::function<void(int iPoint)> hook)
{
    CModelLock lock(m_csModel);
    m_pointHook = std::move(hook);
}

void CScriptedLockInBoard::SetChannelModel(ChannelModel model)
{
    CModelLock lock(m_csModel);
    m_channelModel = std::move(model);
}

double CScriptedLockInBoard::GetBoardFrequency() const
{
    CModelLock lock(m_csModel);
    return m_lfFrequency;
}

float CScriptedLockInBoard::GetBoardPhase() const
{
    CModelLock lock(m_csModel);
    return m_fPhase;
}

std::vector<CScriptedLockInBoard::ActionRecord_t> CScriptedLockInBoard::GetActionRecords() const
{
    CModelLock lock(m_csModel);
    return m_arrActions;
}

void CScriptedLockInBoard::ClearActionRecords()
{
    CModelLock lock(m_csModel);
    m_arrActions.clear();
}

std::vector<CScriptedLockInBoard::ActionRecord_t> CScriptedLockInBoard::GetActionRecords(int iAction) const
{
    std::vector<ActionRecord_t> arrRecords;
    for (const ActionRecord_t& record : GetActionRecords())
        if (record.iAction == iAction)
            arrRecords.push_back(record);
    return arrRecords;
}

std::vector<double> CScriptedLockInBoard::GetSweepFrequencies() const
{
    CModelLock lock(m_csModel);
    return m_arrSweepFrequencies;
}

int CScriptedLockInBoard::Parameter(int i) const
{
    int iValue = 0;
    ReadDPRam(100 + i, &iValue);
    return iValue;
}

void CScriptedLockInBoard::Demodulate(double lfHz, double* plfX, double* plfY) const
{
    DemodulateAt(lfHz, m_fPhase, plfX, plfY);
}

void CScriptedLockInBoard::DemodulateAt(double lfHz, double lfPhase, double* plfX, double* plfY) const
{
    const double x = lfHz / m_resonator.lfF0;
    const std::complex<double> response =
        m_resonator.lfPeakVolts / m_resonator.lfQ / std::complex<double>(1.0 - x * x, x / m_resonator.lfQ);
    // Rotated by the reference phase: at resonance the response lags by 90 degrees.
    const std::complex<double> demodulated =
        response * std::polar(1.0, -lfPhase * PI / 180.0) * DSP_UNITS_PER_VOLT;
    *plfX = demodulated.real();
    *plfY = demodulated.imag();
}

void CScriptedLockInBoard::OnAction(int iAction)
{
    std::vector<float> arrChannels;
    {
        CModelLock lock(m_csModel);
        ActionRecord_t record;
        record.iAction = iAction;
        for (int i = 0; i < 6; ++i)
            record.arrParameters[static_cast<std::size_t>(i)] = Parameter(i);
        m_arrActions.push_back(record);
        if (iAction == DO_C6678_LOCKIN_SET_FREQ)
        {
            const std::uint64_t ullBits =
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Parameter(0))) << 32) |
                static_cast<std::uint32_t>(Parameter(1));
            std::memcpy(&m_lfFrequency, &ullBits, sizeof(m_lfFrequency));
        }
        else if (iAction == DO_C6678_LOCKIN_SET_PHASE)
            m_fPhase = BitsFloat(Parameter(0));
        else if (iAction == DO_READ_ALL_M6701)
        {
            m_iSweepMode = Parameter(19);
            m_lfSweepStep = BitsFloat(Parameter(20));
            m_lfSweepStart = m_lfFrequency;
            m_lfSweepPhaseStart = m_fPhase;
            m_iSweepPoint = 0;
            m_iMailboxWords = 0;
        }
        else if ((iAction == DO_READ_ALL_M6701_INPUTS || iAction == DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS) &&
                 m_channelModel)
        {
            arrChannels.assign(DSP_ALL_CHANNEL_VALUES, 0.0f);
            m_channelModel(*this, arrChannels.data());
        }
    }
    if (!arrChannels.empty())
    {
        std::vector<int> arrPayload;
        for (const float f : arrChannels)
            arrPayload.push_back(FloatBits(f));
        SendBlock(MakeBlock(DSP_BLOCK_ALL_CHANNELS, arrPayload));
    }
}

void CScriptedLockInBoard::WriteDPRamWord(int iIndex, int iValue)
{
    CScriptedDsp::WriteDPRamWord(iIndex, iValue);
    if (iIndex == DPRAM_WORD_ACTION)
        OnAction(iValue);
}

void CScriptedLockInBoard::WriteMailboxWord(int iValue)
{
    CScriptedDsp::WriteMailboxWord(iValue);
    std::vector<int> arrReplies;
    std::function<void(int iPoint)> hook;
    int iPoint = 0;
    {
        CModelLock lock(m_csModel);
        // The second word of each pair (the offsets) completes a point.
        if (++m_iMailboxWords % 2 != 0 || m_bMailboxSilent)
            return;
        double lfHz = m_lfFrequency;
        if (m_iSweepMode == 1)
            lfHz = m_lfSweepStart + m_iSweepPoint * m_lfSweepStep;
        else if (m_iSweepMode == 2)
            lfHz = m_lfSweepStart * std::pow(m_lfSweepStep, m_iSweepPoint);
        iPoint = m_iSweepPoint++;
        hook = m_pointHook;
        m_arrSweepFrequencies.push_back(lfHz);
        double x = 0.0;
        double y = 0.0;
        const double lfPhase =
            m_iSweepMode == 3 ? m_lfSweepPhaseStart + iPoint * m_lfSweepStep : static_cast<double>(m_fPhase);
        DemodulateAt(lfHz, lfPhase, &x, &y);
        const float fNaN = std::numeric_limits<float>::quiet_NaN();
        const float tfReplies[4] = {static_cast<float>(y), static_cast<float>(x),
                                    static_cast<float>(std::hypot(x, y)), 0.0f};
        for (const float f : tfReplies)
            arrReplies.push_back(FloatBits(m_bNaNReplies ? fNaN : f));
    }
    QueueMailboxWords(arrReplies);
    if (hook)
        hook(iPoint);
}
