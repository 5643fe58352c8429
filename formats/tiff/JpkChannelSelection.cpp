#include "formats/tiff/JpkChannelSelection.h"

#include "files/TiffDirectories.h"
#include "formats/tiff/TiffVariants.h"
#include "foundation/Logger.h"

namespace
{
constexpr int TAG_CHANNELS = 32896;
constexpr int TAG_SHOWN_NAME = 32897;
constexpr int TAG_NAME = 32912;
constexpr int TAG_UNIT = 32930;
constexpr int TAG_SCALING = 32931;
constexpr int TAG_MULTIPLIER = 32932;
constexpr int TAG_OFFSET = 32933;
constexpr int TAGS_PER_CHANNEL = 48;
} // namespace

bool CJpkChannelSelection::TakeEntry(CCommonStreamInterface* pStream, const TiffTag_t& tag,
                                     bool bLittleEndian)
{
    if ((m_eState == STATE_COUNT_READ || m_eState == STATE_NAME_READ) && m_iChannel >= m_nChannels)
    {
        LogMessage("[CJpkChannelSelection] None of the %d channels is named \"%s\"", m_nChannels,
                   m_strShownName.GetString());
        return false;
    }
    if (tag.m_iTag == TAG_CHANNELS)
    {
        m_nChannels = tag.m_iValue;
        m_iChannel = 0;
        m_eState = STATE_COUNT_READ;
        return true;
    }
    // The tags of channel k stand 48 apart; computed in 64 bits for any k the count allows.
    const long long llBlock = static_cast<long long>(TAGS_PER_CHANNEL) * m_iChannel;
    const auto Is = [&](int iFirst) { return tag.m_iTag == iFirst + llBlock; };
    switch (m_eState)
    {
    case STATE_COUNT_READ:
        if (tag.m_iTag == TAG_SHOWN_NAME)
        {
            // A name of up to 3 characters stands in the field itself, as TIFF texts do.
            m_strShownName = GetTiffTagText(pStream, tag, true);
            m_eState = STATE_NAME_READ;
            break;
        }
        [[fallthrough]];
    case STATE_NAME_READ:
        if (Is(TAG_NAME))
        {
            if (GetTiffTagText(pStream, tag, true) == m_strShownName)
                m_eState = STATE_CHANNEL_FOUND;
            else
                ++m_iChannel;
        }
        break;
    case STATE_CHANNEL_FOUND:
        if (Is(TAG_UNIT))
        {
            m_strUnit = GetTiffTagText(pStream, tag, true);
            m_eState = STATE_UNIT_READ;
        }
        break;
    case STATE_UNIT_READ:
        if (Is(TAG_SCALING))
        {
            const CString strKind = GetTiffTagText(pStream, tag, true);
            if (strKind.Left(6) == "Linear")
                m_eState = STATE_LINEAR;
            else if (strKind.Left(4) == "Null")
            {
                m_lfScale = 1.0;
                m_lfOffset = 0.0;
                m_eState = STATE_DONE;
            }
        }
        break;
    case STATE_LINEAR:
    case STATE_MULTIPLIER_READ:
    {
        const bool bMultiplier = m_eState == STATE_LINEAR;
        if (!Is(bMultiplier ? TAG_MULTIPLIER : TAG_OFFSET))
            break;
        double lfValue = 0;
        if (!ReadJpkTiffNumber(pStream, tag, bLittleEndian, &lfValue))
        {
            LogMessage("[CJpkChannelSelection] The %s of channel %d cannot be read",
                       bMultiplier ? "multiplier" : "offset", m_iChannel);
            return false;
        }
        (bMultiplier ? m_lfScale : m_lfOffset) = lfValue;
        m_eState = bMultiplier ? STATE_MULTIPLIER_READ : STATE_DONE;
        break;
    }
    default:
        break;
    }
    return true;
}
