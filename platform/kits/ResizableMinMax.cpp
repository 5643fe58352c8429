#include "platform/kits/ResizableMinMax.h"

void CResizableMinMax::SetMinTrackSize(const CSize& size)
{
    m_bUseMinTrack = true;
    m_sizeMinTrack = size;
}

void CResizableMinMax::MinMaxInfo(MINMAXINFO* lpMMI) const
{
    if (lpMMI && m_bUseMinTrack)
        lpMMI->ptMinTrackSize = {m_sizeMinTrack.cx, m_sizeMinTrack.cy};
}
