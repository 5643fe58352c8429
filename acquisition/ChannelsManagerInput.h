#pragma once

#include <vector>

#include "acquisition/ChannelsManager.h"

// The input channels of the acquisition document, and the channel mapping the scan needs: for
// each sample column of a scan line block, the data index of the channel it belongs to and the
// data index of its retrace partner. The channel configuration sets it.
class CChannelsManagerInput : public CChannelsManager
{
public:
    struct BlockColumn_t
    {
        int iDataIndex = -1;
        int iRetraceDataIndex = -1;
    };

    CChannelsManagerInput() = default;
    ~CChannelsManagerInput() override = default;

    void SetBlockColumns(const std::vector<BlockColumn_t>& arrColumns) { m_arrBlockColumns = arrColumns; }
    // The slot when the current head and lock-in boards acquire data in it, else -1; with bStrict
    // also -1 when the previous slot's index is not below it. Groups 0 (slots 0 to 23) and 2 (48
    // to 71) are always acquired, group 1 (24 to 47) except with an STM head, group 3 (72 to 86)
    // slot by slot by head type and lock-in boards.
    static int GetDataIndex(int iSlot, int iPrevious, int iGroup, bool bStrict);
    // The data index of the channel of column iColumn (its retrace partner's with bRetrace), or -1
    // for a column without a channel.
    int GetBlockColumnDataIndex(int iColumn, bool bRetrace) const;
    // The data index of the reference channel (the first enabled one), whose image size the
    // other channels' images follow.
    int GetReferenceDataIndex() const { return m_iReferenceDataIndex; }
    void SetReferenceDataIndex(int iDataIndex) { m_iReferenceDataIndex = iDataIndex; }

private:
    std::vector<BlockColumn_t> m_arrBlockColumns;
    int m_iReferenceDataIndex = 0;
};
