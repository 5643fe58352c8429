#include "platform/kits/M62Library.h"

#include <atomic>

namespace
{
std::atomic<const M62Library_t*> s_pLibrary{nullptr};

// The driver's call, or the failure value without a driver.
template <typename R, typename... A, typename... P>
R Call(R (*M62Library_t::*pfnCall)(A...), R failure, P... arguments)
{
    const M62Library_t* pLibrary = s_pLibrary.load(std::memory_order_acquire);
    return pLibrary ? (pLibrary->*pfnCall)(arguments...) : failure;
}

template <typename... A, typename... P> void CallVoid(void (*M62Library_t::*pfnCall)(A...), P... arguments)
{
    if (const M62Library_t* pLibrary = s_pLibrary.load(std::memory_order_acquire))
        (pLibrary->*pfnCall)(arguments...);
}
} // namespace

void SetM62Library(const M62Library_t* pLibrary)
{
    s_pLibrary.store(pLibrary, std::memory_order_release);
}

int M62_open(int iBoard)
{
    return Call(&M62Library_t::pfnOpen, M62_LIBRARY_MISSING, iBoard);
}

const M62CardInfo_t* M62_cardinfo(int iBoard)
{
    return Call(&M62Library_t::pfnCardInfo, static_cast<const M62CardInfo_t*>(nullptr), iBoard);
}

void M62_reset(int iBoard)
{
    CallVoid(&M62Library_t::pfnReset, iBoard);
}

void M62_run(int iBoard)
{
    CallVoid(&M62Library_t::pfnRun, iBoard);
}

void M62_start_app(int iBoard)
{
    CallVoid(&M62Library_t::pfnStartApp, iBoard);
}

void M62_clear_mailboxes(int iBoard)
{
    CallVoid(&M62Library_t::pfnClearMailboxes, iBoard);
}

int M62_start_talker(int iBoard)
{
    return Call(&M62Library_t::pfnStartTalker, 0, iBoard);
}

int M62_iicoffld(const char* pszPath, int iBoard, int iFlags)
{
    return pszPath ? Call(&M62Library_t::pfnCoffLoad, 1, pszPath, iBoard, iFlags) : 1;
}

BOOL M62_write_mailbox(int iBoard, int iMailbox, DWORD dwValue, DWORD dwBoundMs)
{
    return Call(&M62Library_t::pfnWriteMailbox, FALSE, iBoard, iMailbox, dwValue, dwBoundMs);
}

BOOL M62_read_mailbox(int iBoard, int iMailbox, DWORD* pdwValue, DWORD dwBoundMs)
{
    return pdwValue ? Call(&M62Library_t::pfnReadMailbox, FALSE, iBoard, iMailbox, pdwValue, dwBoundMs)
                    : FALSE;
}

int M62_write_mb_terminate(int iBoard, int iMailbox, DWORD dwValue, int iCount)
{
    return Call(&M62Library_t::pfnWriteMailboxTerminate, 0, iBoard, iMailbox, dwValue, iCount);
}

int M62_read_mb_terminate(int iBoard, int iMailbox, DWORD* pdwValue, int iCount)
{
    return pdwValue ? Call(&M62Library_t::pfnReadMailboxTerminate, 0, iBoard, iMailbox, pdwValue, iCount) : 0;
}

void M62_mailbox_interrupt(int iBoard, DWORD dwWord)
{
    CallVoid(&M62Library_t::pfnMailboxInterrupt, iBoard, dwWord);
}

DWORD M62_mailbox_interrupt_ack(int iBoard)
{
    return Call(&M62Library_t::pfnMailboxInterruptAck, static_cast<DWORD>(0), iBoard);
}

void M62_host_interrupt_install(int iBoard, M62InterruptHandler pfnHandler, int iUser)
{
    CallVoid(&M62Library_t::pfnHostInterruptInstall, iBoard, pfnHandler, iUser);
}

void M62_host_interrupt_enable(int iBoard)
{
    CallVoid(&M62Library_t::pfnHostInterruptEnable, iBoard);
}

void M62_host_interrupt_disable(int iBoard)
{
    CallVoid(&M62Library_t::pfnHostInterruptDisable, iBoard);
}

void M62_host_interrupt_deinstall(int iBoard)
{
    CallVoid(&M62Library_t::pfnHostInterruptDeinstall, iBoard);
}
