// The board's block of every channel's values, kept by the acquisition frame.
#include <algorithm>
#include <memory>

#include "console/MainDAFrame.h"
#include "dsp/Dsp.h"

LRESULT CMainDAFrame::OnDspFrameData(WPARAM, LPARAM lParam)
{
    const std::unique_ptr<DspDataBlock> pWords(reinterpret_cast<DspDataBlock*>(lParam));
    if (pWords)
        SetChannelsData(pWords->data(), static_cast<int>(pWords->size()));
    return 0;
}

void CMainDAFrame::SetChannelsData(const int* piWords, int nWords)
{
    const int nKept = piWords ? std::clamp(nWords, 0, CHANNELS_DATA_WORDS) : 0;
    std::lock_guard<std::mutex> lock(m_channelsDataLock);
    m_tiChannelsData.fill(0);
    std::copy(piWords, piWords + nKept, m_tiChannelsData.begin());
}

std::array<int, CMainDAFrame::CHANNELS_DATA_WORDS> CMainDAFrame::GetChannelsData() const
{
    std::lock_guard<std::mutex> lock(m_channelsDataLock);
    return m_tiChannelsData;
}
