#include "acquisition/ChannelPrimary.h"

#include "acquisition/HeadList.h"

CChannelPrimary::CChannelPrimary(const CString& strName, int iDataIndex, int iPhysicalNumber,
                                 int iDataIndexRetrace)
    : m_strName(strName), m_iPhysicalNumber(iPhysicalNumber), m_iDataIndex(iDataIndex),
      m_iDataIndexRetrace(iDataIndexRetrace)
{
}

int CChannelPrimary::GetDataIndex(bool bMain) const
{
    if (bMain || m_strName.Find(" Retrace") < 0)
        return m_iDataIndex;
    return IsActiveHeadSTM() ? m_iDataIndexRetrace : m_iDataIndex;
}

bool CChannelPrimary::IsSameAs(const CChannelPrimary* pOther) const
{
    return pOther && m_iPhysicalNumber == pOther->m_iPhysicalNumber && m_iDataIndex == pOther->m_iDataIndex &&
           m_iDataIndexRetrace == pOther->m_iDataIndexRetrace && m_strName == pOther->m_strName;
}
