#include "acquisition/ChannelsManagerInput.h"

int CChannelsManagerInput::GetBlockColumnDataIndex(int iColumn, bool bRetrace) const
{
    if (iColumn < 0 || iColumn >= static_cast<int>(m_arrBlockColumns.size()))
        return -1;
    const BlockColumn_t& column = m_arrBlockColumns[static_cast<std::size_t>(iColumn)];
    return bRetrace ? column.iRetraceDataIndex : column.iDataIndex;
}
