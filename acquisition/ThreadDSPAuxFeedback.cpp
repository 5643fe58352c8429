#include <algorithm>
#include <cmath>

#include "acquisition/2ndFeedback.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"

namespace
{
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr double DAC_LIMIT = 32767.0;
// The board's gains are the panel's in units of 1e-4.
constexpr double GAIN_FACTOR = 0.0001;

// The parameter numbers of one loop; the board's pattern is irregular (loop 2's I is 11).
struct AuxLoopWords_t
{
    int iFloatP;
    int iFloatI;
    int iSetPoint;
    int iInput;
    int iOutput;
    int iMaxOutput;
    int iMinOutput;
    int iOn;
};
// The action that ends each loop on the board.
constexpr int INVALIDATE_ACTIONS[] = {DO_INVALIDATE_2nd_FEEDBACK, DO_INVALIDATE_3rd_FEEDBACK,
                                      DO_INVALIDATE_4th_FEEDBACK};

constexpr AuxLoopWords_t AUX_LOOP_WORDS[] = {
    {5, 6, 49, 50, 47, 166, 167, 51},
    {15, 16, 102, 103, 104, 168, 169, 105},
    {17, 11, 106, 107, 108, 170, 171, 109},
};

float GainWord(double lfGain, int iParameter)
{
    const double lfValue = lfGain * GAIN_FACTOR;
    if (!std::isfinite(lfValue) || std::fabs(lfValue) > 3.0e38)
    {
        LogMessage("[CThreadDSP::SendAuxFeedbackParameters] Float parameter %d has no finite value: 0",
                   iParameter);
        return 0.0f;
    }
    return static_cast<float>(lfValue);
}

// Volts at the input in DAC units, truncated and held within the converter's range.
int SetPointWord(double lfVolts)
{
    const double lfValue = lfVolts * DAC_UNITS_PER_VOLT;
    if (!std::isfinite(lfValue))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(lfValue, -DAC_LIMIT, DAC_LIMIT)));
}

void WriteLoop(CDPRam& dpram, const C2ndFeedback& loop, const AuxLoopWords_t& words)
{
    dpram.SetDPRamArrayValue(GainWord(loop.GetP(), words.iFloatP), words.iFloatP);
    dpram.SetDPRamArrayValue(GainWord(loop.GetI(), words.iFloatI), words.iFloatI);
    dpram.SetDPRamParameter(SetPointWord(loop.GetSetPoint()), words.iSetPoint, TRUE);
    dpram.SetDPRamParameter(loop.GetInputChannelNumber(), words.iInput, TRUE);
    dpram.SetDPRamParameter(loop.GetOutputChannelNumber(), words.iOutput, TRUE);
    dpram.SetDPRamParameter(loop.GetMaxOutput(), words.iMaxOutput, TRUE);
    dpram.SetDPRamParameter(loop.GetMinOutput(), words.iMinOutput, TRUE);
    dpram.SetDPRamParameter(loop.IsOn() ? 1 : 0, words.iOn, TRUE);
}
} // namespace

void CThreadDSP::SendAuxFeedbackParameters(int iLoop)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    const int iCount = static_cast<int>(std::size(AUX_LOOP_WORDS));
    for (int i = 0; i < iCount; ++i)
        if (iLoop == -1 || iLoop == i)
            if (const C2ndFeedback* pLoop = Get2ndFeedback(i))
                WriteLoop(*pDPRam, *pLoop, AUX_LOOP_WORDS[i]);
}

void CThreadDSP::CompletePendingLoopSwitchOffs()
{
    CMicro* pMicro = GetMicro();
    const int iCount = static_cast<int>(std::size(INVALIDATE_ACTIONS));
    for (int i = 0; i < iCount; ++i)
    {
        C2ndFeedback* pLoop = Get2ndFeedback(i);
        if (!pLoop || !pLoop->m_bSwitchOffPending.exchange(false))
            continue;
        // A board that does not echo keeps the loop running: it stays on, as the user sees.
        if (pMicro && (!pMicro->DoDSPAction(DO_NOTHING) || !pMicro->DoDSPAction(INVALIDATE_ACTIONS[i])))
        {
            LogMessage(
                "[CThreadDSP::CompletePendingLoopSwitchOffs] The board did not end loop %d: it stays on", i);
            continue;
        }
        pLoop->SetOn(false);
    }
    // The closed-loop scanner's axes likewise; a board that does not end one keeps it on.
    if (CFeedbackXY* pXY = GetFeedbackXY(); pXY && pXY->IsOffPending())
    {
        if (pMicro && !pMicro->DoDSPAction(DO_INVALIDATE_FEEDBACK_XY))
            LogMessage(
                "[CThreadDSP::CompletePendingLoopSwitchOffs] The board did not end the XY loop: it stays on");
        else
            pXY->SetOn(false);
    }
    if (CFeedbackZScanner* pZ = GetFeedbackZScanner(); pZ && pZ->IsOffPending())
    {
        if (pMicro && !pMicro->DoDSPAction(DO_INVALIDATE_FEEDBACK_Z_SCANNER))
            LogMessage("[CThreadDSP::CompletePendingLoopSwitchOffs] The board did not end the Z scanner's "
                       "loop: it stays on");
        else
            pZ->SetOn(false);
    }
}
