#include "foundation/ExceptionState.h"

void CExceptionState::SetExceptionInfo(const EXCEPTION_POINTERS* pPointers)
{
    if (!pPointers)
        return;
    if (pPointers->ContextRecord)
        m_ExceptionContext = *pPointers->ContextRecord;
    if (pPointers->ExceptionRecord)
        m_ExceptionRecord = *pPointers->ExceptionRecord;
}

void CExceptionState::GetExceptionInfo(CONTEXT* pContext, EXCEPTION_RECORD* pRecord) const
{
    if (pContext)
        *pContext = m_ExceptionContext;
    if (pRecord)
        *pRecord = m_ExceptionRecord;
}

bool CExceptionState::CaptureOnce(CCommonThread* pThread)
{
    if (m_bExceptionCaptured.exchange(true))
        return false;
    m_pExceptionThread = pThread;
    return true;
}

namespace
{
// Made before any code runs, so that a fault at any time finds it.
CExceptionState s_exceptionState;
} // namespace

CExceptionState* GetExceptionState()
{
    return &s_exceptionState;
}
