#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/KernelObject.h"
#include "platform/win/Mailslot.h"

namespace
{
constexpr char NAME[] = "\\\\.\\mailslot\\Test\\Slot";

bool Write(const std::string& strText)
{
    const HANDLE hWriter = OpenMailslotForWriting(NAME);
    if (hWriter == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwWritten = 0;
    const BOOL bSent = WriteMailslot(hWriter, strText.data(), static_cast<DWORD>(strText.size()), &dwWritten);
    CloseHandle(hWriter);
    return bSent && dwWritten == strText.size();
}
} // namespace

TEST(Mailslot, OneOwnerReadsTheMessagesInOrderAndTheNameIsFreeOnceItCloses)
{
    EXPECT_FALSE(Write("nobody"));
    const HANDLE hSlot = CreateMailslotA(NAME, 0, MAILSLOT_WAIT_FOREVER, nullptr);
    ASSERT_NE(hSlot, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateMailslotA(NAME, 0, MAILSLOT_WAIT_FOREVER, nullptr), INVALID_HANDLE_VALUE);
    DWORD dwNext = 0;
    DWORD dwCount = 7;
    ASSERT_TRUE(GetMailslotInfo(hSlot, nullptr, &dwNext, &dwCount, nullptr));
    EXPECT_EQ(dwNext, MAILSLOT_NO_MESSAGE);
    EXPECT_EQ(dwCount, 0u);

    ASSERT_TRUE(Write("first"));
    ASSERT_TRUE(Write(""));
    ASSERT_TRUE(Write(std::string(MAILSLOT_KEPT_BYTES + 1, 'x')));
    ASSERT_TRUE(Write("last"));
    ASSERT_TRUE(GetMailslotInfo(hSlot, nullptr, &dwNext, &dwCount, nullptr));
    EXPECT_EQ(dwNext, 5u);
    EXPECT_EQ(dwCount, 4u);
    char buffer[8] = {};
    DWORD dwRead = 0;
    // Too small a buffer keeps the message.
    EXPECT_FALSE(ReadMailslot(hSlot, buffer, 4, &dwRead));
    ASSERT_TRUE(ReadMailslot(hSlot, buffer, sizeof(buffer), &dwRead));
    EXPECT_EQ(std::string(buffer, dwRead), "first");
    ASSERT_TRUE(ReadMailslot(hSlot, buffer, sizeof(buffer), &dwRead));
    EXPECT_EQ(dwRead, 0u);
    // Announced by its size, not kept: reading it fails and takes it away.
    ASSERT_TRUE(GetMailslotInfo(hSlot, nullptr, &dwNext, nullptr, nullptr));
    EXPECT_EQ(dwNext, MAILSLOT_KEPT_BYTES + 1);
    EXPECT_FALSE(ReadMailslot(hSlot, buffer, sizeof(buffer), &dwRead));
    ASSERT_TRUE(ReadMailslot(hSlot, buffer, sizeof(buffer), &dwRead));
    EXPECT_EQ(std::string(buffer, dwRead), "last");
    EXPECT_FALSE(DiscardMailslotMessage(hSlot));
    // A write handle is no read side.
    const HANDLE hWriter = OpenMailslotForWriting(NAME);
    EXPECT_FALSE(GetMailslotInfo(hWriter, nullptr, &dwNext, nullptr, nullptr));
    CloseHandle(hWriter);

    CloseHandle(hSlot);
    EXPECT_FALSE(Write("gone"));
    const HANDLE hAgain = CreateMailslotA(NAME, 0, MAILSLOT_WAIT_FOREVER, nullptr);
    EXPECT_NE(hAgain, INVALID_HANDLE_VALUE);
    CloseHandle(hAgain);
}
