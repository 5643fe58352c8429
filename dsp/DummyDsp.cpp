#include "dsp/DummyDsp.h"

#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspWindowMessages.h"

namespace
{
constexpr double SIMULATED_SAMPLING_FREQUENCY = 16666.6666666667;
} // namespace

CDummyDsp::~CDummyDsp()
{
    ClearNewData();
}

void CDummyDsp::UpdateSamplingFrequency()
{
    m_lfSamplingFrequency = SIMULATED_SAMPLING_FREQUENCY;
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_RELAY_TO_PANELS, WM_SAMPLING_FREQUENCY_CHANGED, 0);
}

int CDummyDsp::Open()
{
    CDsp::Open();
    UpdateSamplingFrequency();
    m_bDspHasMockImageSupport = true;
    return 0;
}

void CDummyDsp::WriteDPRamWord(int iIndex, int iValue)
{
    if (iIndex == DPRAM_WORD_ACTION)
        SetShadowWord(DPRAM_WORD_ACTION_ACK, iValue);
}

void CDummyDsp::ClearNewData()
{
    if (GetDPRam() && CDPRam::IsDspBoardPresent())
        CDsp::ClearNewData();
}

int CDummyDsp::PollMailboxWord(int* piValue)
{
    if (piValue)
        *piValue = 0;
    return 1;
}
