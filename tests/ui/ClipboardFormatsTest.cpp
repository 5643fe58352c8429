#include <gtest/gtest.h>

#include <cstring>

#include "common/GuiTest.h"
#include "platform/ui/Clipboard.h"
#include "platform/win/GlobalMemory.h"

namespace
{
using ClipboardFormatsTest = GuiTest;

HGLOBAL MakeBlock(const void* bytes, std::size_t size)
{
    HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(hMemory), bytes, size);
    GlobalUnlock(hMemory);
    return hMemory;
}
} // namespace

TEST(ClipboardFormatNamesTest, OneNumberPerName)
{
    const UINT first = RegisterClipboardFormatA("Test Format A");
    EXPECT_GE(first, CLIPBOARD_FIRST_REGISTERED_FORMAT);
    EXPECT_EQ(RegisterClipboardFormatA("Test Format A"), first);
    const UINT second = RegisterClipboardFormatA("Test Format B");
    EXPECT_NE(second, first);
    EXPECT_GE(second, CLIPBOARD_FIRST_REGISTERED_FORMAT);
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
}

TEST_F(ClipboardFormatsTest, RegisteredFormatsCarryTheirBytesUnchanged)
{
    const UINT format = RegisterClipboardFormatA("Test Binary Format");
    const BYTE bytes[] = {0, 1, 0xFF, 0, 'a', 0x80, 0};
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL hBlock = MakeBlock(bytes, sizeof(bytes));
    ASSERT_EQ(SetClipboardData(format, hBlock), hBlock);

    HANDLE hRead = GetClipboardData(format);
    ASSERT_NE(hRead, nullptr);
    ASSERT_EQ(GlobalSize(hRead), sizeof(bytes));
    EXPECT_EQ(std::memcmp(GlobalLock(hRead), bytes, sizeof(bytes)), 0);
    GlobalUnlock(hRead);

    EXPECT_EQ(GetClipboardData(RegisterClipboardFormatA("Test Other Format")), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    // A number that was never registered.
    HGLOBAL hOther = MakeBlock(bytes, sizeof(bytes));
    EXPECT_EQ(SetClipboardData(0xFFF0, hOther), nullptr);
    GlobalFree(hOther);
    EXPECT_EQ(GetClipboardData(0xFFF0), nullptr);
    EXPECT_TRUE(CloseClipboard());
}
