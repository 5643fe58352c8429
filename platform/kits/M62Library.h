#pragma once

#include "platform/win/Types.h"

// The M6701 board maker's driver library. It does not exist on this platform: its calls go
// through a table that a driver installs (the tests install a simulated card). Without one the
// library counts as not installed: M62_open answers M62_LIBRARY_MISSING, as the delayed binding of
// the library failed, and every other call does nothing and answers its failure value.

// What the library keeps of an open board and the program reads: the card's shared memory window
// (the bus-master buffer) in the host's memory, its length in words, and its address as the
// board's firmware sees it.
struct M62CardInfo_t
{
    DWORD* pdwWindow = nullptr;
    DWORD dwWindowWords = 0;
    DWORD dwWindowAddress = 0;
};

// Called on a thread of the library for each interrupt of the board, with the installer's value.
using M62InterruptHandler = void (*)(int iUser);

// The calls of a driver. The blocking word transfers of the maker's library take a bound here:
// FALSE when the word did not pass within it.
struct M62Library_t
{
    // Non-zero when the board opened.
    int (*pfnOpen)(int iBoard);
    // Valid while the board is open; null otherwise.
    const M62CardInfo_t* (*pfnCardInfo)(int iBoard);
    void (*pfnReset)(int iBoard);
    void (*pfnRun)(int iBoard);
    void (*pfnStartApp)(int iBoard);
    void (*pfnClearMailboxes)(int iBoard);
    // 0 when the loader did not start.
    int (*pfnStartTalker)(int iBoard);
    // Non-zero when the program file could not be loaded.
    int (*pfnCoffLoad)(const char* pszPath, int iBoard, int iFlags);
    BOOL (*pfnWriteMailbox)(int iBoard, int iMailbox, DWORD dwValue, DWORD dwBoundMs);
    BOOL (*pfnReadMailbox)(int iBoard, int iMailbox, DWORD* pdwValue, DWORD dwBoundMs);
    // The count of words passed, 0 when none could be at once.
    int (*pfnWriteMailboxTerminate)(int iBoard, int iMailbox, DWORD dwValue, int iCount);
    int (*pfnReadMailboxTerminate)(int iBoard, int iMailbox, DWORD* pdwValue, int iCount);
    // One word delivered to the board as an interrupt.
    void (*pfnMailboxInterrupt)(int iBoard, DWORD dwWord);
    // The word of the board's interrupt being served.
    DWORD (*pfnMailboxInterruptAck)(int iBoard);
    void (*pfnHostInterruptInstall)(int iBoard, M62InterruptHandler pfnHandler, int iUser);
    void (*pfnHostInterruptEnable)(int iBoard);
    void (*pfnHostInterruptDisable)(int iBoard);
    // Returns once a handler call that runs has returned; none follows.
    void (*pfnHostInterruptDeinstall)(int iBoard);
};

// Installs the driver; null removes it. Not while a board object uses it.
void SetM62Library(const M62Library_t* pLibrary);

inline constexpr int M62_LIBRARY_MISSING = -1;

int M62_open(int iBoard);
const M62CardInfo_t* M62_cardinfo(int iBoard);
void M62_reset(int iBoard);
void M62_run(int iBoard);
void M62_start_app(int iBoard);
void M62_clear_mailboxes(int iBoard);
int M62_start_talker(int iBoard);
int M62_iicoffld(const char* pszPath, int iBoard, int iFlags);
BOOL M62_write_mailbox(int iBoard, int iMailbox, DWORD dwValue, DWORD dwBoundMs);
BOOL M62_read_mailbox(int iBoard, int iMailbox, DWORD* pdwValue, DWORD dwBoundMs);
int M62_write_mb_terminate(int iBoard, int iMailbox, DWORD dwValue, int iCount);
int M62_read_mb_terminate(int iBoard, int iMailbox, DWORD* pdwValue, int iCount);
void M62_mailbox_interrupt(int iBoard, DWORD dwWord);
DWORD M62_mailbox_interrupt_ack(int iBoard);
void M62_host_interrupt_install(int iBoard, M62InterruptHandler pfnHandler, int iUser);
void M62_host_interrupt_enable(int iBoard);
void M62_host_interrupt_disable(int iBoard);
void M62_host_interrupt_deinstall(int iBoard);
