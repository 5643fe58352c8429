#include "data/ImageSTMAcquired.h"

CImageSTMAcquired::CImageSTMAcquired(BOOL bMirrorX, int iLineKind)
    : m_bMirrorX(bMirrorX ? 1 : 0), m_iLineKind(iLineKind)
{
}
