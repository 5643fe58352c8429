#include "data/ImageSTMAcquired.h"

CImageSTMAcquired::CImageSTMAcquired(BOOL bMirrorX, int iLineKind)
    : m_bMirrorX(bMirrorX ? 1 : 0), m_iLineKind(iLineKind)
{
}

CImageSTMAcquired::CImageSTMAcquired(const CImageSTMAcquired* pSource) : CTypedImageSTM<short>(pSource)
{
    if (!pSource)
        return;
    m_bMirrorX = pSource->m_bMirrorX;
    m_iLineKind = pSource->m_iLineKind;
    SetTitle(pSource->GetTitle());
}
