#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>

#include "common/GuiTest.h"
#include "platform/ui/Clipboard.h"
#include "platform/win/GlobalMemory.h"

namespace
{
HGLOBAL MakeText(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    std::memcpy(GlobalLock(hMemory), text, size);
    GlobalUnlock(hMemory);
    return hMemory;
}

// The clipboard's text as CF_TEXT, or "<none>" when it holds none.
CString ReadClipboardText()
{
    if (!OpenClipboard(nullptr))
        return "<not opened>";
    CString text = "<none>";
    if (HANDLE hData = GetClipboardData(CF_TEXT))
    {
        text = static_cast<const char*>(GlobalLock(hData));
        GlobalUnlock(hData);
    }
    CloseClipboard();
    return text;
}

BOOL WriteClipboardText(const char* text)
{
    if (!OpenClipboard(nullptr))
        return FALSE;
    HGLOBAL hMemory = MakeText(text);
    const bool bSet = EmptyClipboard() && SetClipboardData(CF_TEXT, hMemory);
    if (!bSet)
        GlobalFree(hMemory);
    return CloseClipboard() && bSet;
}

using ClipboardTest = GuiTest;
} // namespace

TEST_F(ClipboardTest, TextGoesToTheDesktopAsUnicodeAndComesBackInTheProgramCodePage)
{
    ASSERT_TRUE(WriteClipboardText("25 \xB5m at 4 \xB0"
                                   "C"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("25 \u00B5m at 4 \u00B0C"));
    EXPECT_EQ(ReadClipboardText(), "25 \xB5m at 4 \xB0"
                                   "C");

    // A letter the code page lacks becomes "?"; the Greek mu becomes the micro sign.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\u03B1 = 3 \u03BCm"));
    EXPECT_EQ(ReadClipboardText(), "? = 3 \xB5m");

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(ReadClipboardText(), "<none>");
}

TEST_F(ClipboardTest, OnlyTheThreadThatOpenedItUsesTheClipboard)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(RunOnWorkerWithEvents([] { return static_cast<DWORD>(OpenClipboard(nullptr)); }), DWORD(FALSE));
    EXPECT_EQ(RunOnWorkerWithEvents([] { return static_cast<DWORD>(EmptyClipboard()); }), DWORD(FALSE));
    EXPECT_EQ(RunOnWorkerWithEvents([] { return static_cast<DWORD>(CloseClipboard()); }), DWORD(FALSE));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(RunOnWorkerWithEvents(
                  []
                  {
                      const BOOL bOpened = OpenClipboard(nullptr);
                      return static_cast<DWORD>(bOpened && CloseClipboard());
                  }),
              DWORD(TRUE));
}

TEST_F(ClipboardTest, DataNeedsAnOpenClipboardAndText)
{
    HGLOBAL hMemory = MakeText("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, hMemory), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(SetClipboardData(2, hMemory), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EXPECT_EQ(GetClipboardData(2), nullptr);
    EXPECT_TRUE(CloseClipboard());
    // Refused data stays the caller's.
    EXPECT_EQ(GlobalFree(hMemory), nullptr);
}

TEST_F(ClipboardTest, WorkerReachesTheDesktopClipboardThroughTheGuiThread)
{
    EXPECT_EQ(RunOnWorkerWithEvents([] { return static_cast<DWORD>(WriteClipboardText("from a worker")); }),
              DWORD(TRUE));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("from a worker"));
    EXPECT_EQ(
        RunOnWorkerWithEvents([] { return static_cast<DWORD>(ReadClipboardText() == "from a worker"); }),
        DWORD(TRUE));
}
