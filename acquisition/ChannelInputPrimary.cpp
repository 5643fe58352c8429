#include "acquisition/ChannelInputPrimary.h"

CChannelInputPrimary::CChannelInputPrimary(const CString& strName, const CString& strGroup, int iDataIndex,
                                           int iDataIndexRetrace, int iPhysicalNumber, bool bVirtual,
                                           int iChannelNumber)
    : CChannelPrimary(strName, iDataIndex, iPhysicalNumber, iDataIndexRetrace), m_bVirtual(bVirtual),
      m_strGroup(strGroup), m_iChannelNumber(iChannelNumber)
{
}
