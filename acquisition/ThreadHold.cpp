#include "acquisition/ThreadHold.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"

CThreadHold::CThreadHold()
    : m_pMicro(GetMicro()), m_bStopped(m_pMicro && m_pMicro->StopThread(TRUE, TRUE, TRUE))
{
}

CThreadHold::~CThreadHold()
{
    if (m_bStopped)
        m_pMicro->RestartThread();
}
