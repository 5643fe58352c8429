#include <gtest/gtest.h>

#include "platform/kits/M62Library.h"

namespace
{
int s_iOpened = 0;
DWORD s_dwInterrupt = 0;

int Open(int iBoard)
{
    s_iOpened = iBoard + 1;
    return 1;
}

void MailboxInterrupt(int /*iBoard*/, DWORD dwWord)
{
    s_dwInterrupt = dwWord;
}

TEST(M62LibraryTest, WithoutADriverEveryCallFails)
{
    SetM62Library(nullptr);
    EXPECT_EQ(M62_open(0), M62_LIBRARY_MISSING);
    EXPECT_EQ(M62_cardinfo(0), nullptr);
    EXPECT_EQ(M62_start_talker(0), 0);
    EXPECT_NE(M62_iicoffld("m6x.out", 0, 0), 0);
    DWORD dwValue = 7;
    EXPECT_FALSE(M62_read_mailbox(0, 0, &dwValue, 10));
    EXPECT_FALSE(M62_write_mailbox(0, 0, 1, 10));
    EXPECT_EQ(M62_read_mb_terminate(0, 0, &dwValue, 1), 0);
    EXPECT_EQ(dwValue, 7u);
    EXPECT_EQ(M62_mailbox_interrupt_ack(0), 0u);
    // The calls without an answer do nothing.
    M62_reset(0);
    M62_mailbox_interrupt(0, 1);
    M62_host_interrupt_install(0, nullptr, 0);
    M62_host_interrupt_deinstall(0);
}

TEST(M62LibraryTest, CallsReachTheInstalledDriver)
{
    M62Library_t library{};
    library.pfnOpen = Open;
    library.pfnMailboxInterrupt = MailboxInterrupt;
    SetM62Library(&library);
    EXPECT_EQ(M62_open(2), 1);
    EXPECT_EQ(s_iOpened, 3);
    M62_mailbox_interrupt(0, 0xE0000001u);
    EXPECT_EQ(s_dwInterrupt, 0xE0000001u);
    // Null out-pointers never reach it.
    EXPECT_FALSE(M62_read_mailbox(0, 0, nullptr, 10));
    SetM62Library(nullptr);
    EXPECT_EQ(M62_open(0), M62_LIBRARY_MISSING);
}
} // namespace
