#include "litho/run/LithoImageWords.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
int WriteWord(BYTE* pBuffer, std::uint32_t word, bool bCountOnly)
{
    if (!bCountOnly && pBuffer)
        for (int i = 0; i < 4; ++i)
            pBuffer[i] = static_cast<BYTE>(word >> (8 * i));
    return 4;
}
} // namespace

int SerializeInt(BYTE* pBuffer, int iValue, bool bCountOnly)
{
    return WriteWord(pBuffer, static_cast<std::uint32_t>(iValue), bCountOnly);
}

int SerializeBool(BYTE* pBuffer, bool bPresent, bool bCountOnly)
{
    return WriteWord(pBuffer, bPresent ? LITHO_IMAGE_PRESENT : LITHO_IMAGE_ABSENT, bCountOnly);
}

int SerializeBytes(BYTE* pBuffer, const void* pBytes, int iCount, bool bCountOnly)
{
    if (!bCountOnly && pBuffer && pBytes && iCount > 0)
        std::memcpy(pBuffer, pBytes, static_cast<std::size_t>(iCount));
    return iCount;
}

int SerializeFloat(BYTE* pBuffer, double lfValue, bool bCountOnly)
{
    // Beyond the single range the word is an infinity, as the rounding of the hardware gives.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const bool bBeyond = std::isfinite(lfValue) && std::fabs(lfValue) > FLT_MAX;
    const float value = bBeyond ? (lfValue > 0 ? infinity : -infinity) : static_cast<float>(lfValue);
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return WriteWord(pBuffer, word, bCountOnly);
}
