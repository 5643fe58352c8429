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
