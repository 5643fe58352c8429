#include "dsp/DspDebugger.h"

#include <algorithm>
#include <cstring>

#include "dsp/Dsp.h"
#include "foundation/ActionNames.h"
#include "foundation/Logger.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr char ACTION_PREFIX[] = "DP_iAction = ";
} // namespace

void CDspDebugger::OnDebugMessage(int iType, const int* piData, int iCount)
{
    if (iType != DSP_DEBUG_MESSAGE_TEXT || !m_pDsp)
        return;
    // The text follows the message's first word.
    const long long llBytes = (static_cast<long long>(iCount) - 1) * 4;
    if (!piData || llBytes < DSP_DEBUG_TEXT_BYTES)
    {
        LogMessage("[CDspDebugger::OnDebugMessage] Dropped a debug text of %lld bytes, shorter than %d",
                   std::max(llBytes, 0LL), DSP_DEBUG_TEXT_BYTES);
        return;
    }
    char szText[DSP_DEBUG_TEXT_BYTES];
    std::memcpy(szText, piData + 1, sizeof(szText));
    if (m_pDsp->IsBigEndian())
        for (int i = 0; i + 3 < DSP_DEBUG_TEXT_BYTES; i += 4)
        {
            std::swap(szText[i], szText[i + 3]);
            std::swap(szText[i + 1], szText[i + 2]);
        }
    szText[DSP_DEBUG_TEXT_BYTES - 1] = 0;
    int iAction = 0;
    if (std::strncmp(szText, ACTION_PREFIX, sizeof(ACTION_PREFIX) - 1) == 0 &&
        SscanfC(szText + sizeof(ACTION_PREFIX) - 1, "%d", &iAction) == 1)
        LogMessage("[DSP] DP_iAction = %s\n", GetDspActionName(iAction).GetString());
    else
        LogMessage("[DSP] %s", szText);
}
