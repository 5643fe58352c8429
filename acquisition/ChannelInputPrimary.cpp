#include "acquisition/ChannelInputPrimary.h"

#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"

int CChannelInputPrimary::GetDataIndex(bool bMain) const
{
    if (bMain || GetName().Find(" Retrace") < 0)
        return GetDataIndex();
    // Any thread asks: the head is read as a copy under its lock.
    CHeadSettings head;
    return CopyActiveHead(&head) && head.IsSTM() ? m_iDataIndexRetrace : GetDataIndex();
}
