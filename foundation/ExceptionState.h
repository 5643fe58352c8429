#pragma once

#include <atomic>

#include "platform/win/Exceptions.h"
#include "platform/win/Types.h"

class CCommonThread;

// The application's record of the last processor fault caught: its code, its exception record
// and the processor's registers. The thread that faulted writes it without a lock; the crash
// handler reads it afterwards.
class CExceptionState
{
public:
    void SetExceptionCode(DWORD dwCode) { m_dwExceptionCode = dwCode; }
    DWORD GetExceptionCode() const { return m_dwExceptionCode; }
    // Copies the records the pointers designate; a null part is skipped, a null argument ignored.
    void SetExceptionInfo(const EXCEPTION_POINTERS* pPointers);
    // Copies them out; a null destination is skipped.
    void GetExceptionInfo(CONTEXT* pContext, EXCEPTION_RECORD* pRecord) const;

    // One crash is handled per run: true for the first caller only, which records its thread
    // (null for the GUI thread).
    bool CaptureOnce(CCommonThread* pThread);
    bool IsExceptionCaptured() const { return m_bExceptionCaptured; }
    CCommonThread* GetExceptionThread() const { return m_pExceptionThread; }

private:
    std::atomic<bool> m_bExceptionCaptured{false};
    std::atomic<CCommonThread*> m_pExceptionThread{nullptr};
    std::atomic<DWORD> m_dwExceptionCode{0};
    CONTEXT m_ExceptionContext{};
    EXCEPTION_RECORD m_ExceptionRecord{};
};

// The application's exception state; it exists for the whole run.
CExceptionState* GetExceptionState();
