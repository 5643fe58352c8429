#include "acquisition/DspThreadPause.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"

CDspThreadPause::CDspThreadPause() : m_pMicro(GetMicro())
{
    m_bStopped = m_pMicro && m_pMicro->StopThread(TRUE, TRUE, TRUE) != FALSE;
}

CDspThreadPause::~CDspThreadPause()
{
    if (m_bStopped)
        m_pMicro->RestartThread();
}
