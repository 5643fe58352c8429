#include <gtest/gtest.h>

#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "app/MainFrame.h"
#include "common/ChildProcess.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/View.h"
#include "platform/win/GlobalMemory.h"
#include "resources/Resource.h"
#include "view/STMView.h"

// The image window as the user meets it, through the program's own commands and the pixels the
// window shows on the screen. It runs offscreen with the other view tests and once more on a real X
// server (view_tests_x11), where windows are mapped and exposed by the server in its own time.
namespace
{
// Keeps the views that told it they close.
class CClosingRecorder : public CWnd
{
public:
    std::vector<LPARAM> m_arrClosing;

protected:
    LRESULT OnLinkedViewClosing(WPARAM, LPARAM lParam)
    {
        m_arrClosing.push_back(lParam);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClosingRecorder, CWnd)
ON_MESSAGE(WM_LINKED_VIEW_CLOSING, &CClosingRecorder::OnLinkedViewClosing)
END_MESSAGE_MAP()

constexpr auto SHOWN_WITHIN = std::chrono::seconds(10);
constexpr auto READ_WITHIN = std::chrono::seconds(60);
// Set for the second client that reads the clipboard.
constexpr const char* READER_VARIABLE = "ZOLT_CLIPBOARD_READER";

// This test program started again as another client of the same display, running only the reader
// below; its exit status, or -1 when it could not start or did not end in time. The window's
// events go on meanwhile, since the clipboard's owner serves the reader.
int RunClipboardReader()
{
    std::vector<std::string> environment = ChildTestEnvironment(READER_VARIABLE, "1");
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=ImageWindowAcceptanceClipboard.*";
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + READ_WITHIN;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > end)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        PumpPendingMessages();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ImageWindowAcceptanceTest : public GraphDocumentsTest
{
protected:
    // The row of the window's pixels as it shows now.
    static std::vector<COLORREF> ShownRow(CWnd* pWnd, int y)
    {
        std::vector<COLORREF> row;
        CRect client;
        pWnd->GetClientRect(&client);
        const HDC hDC = GetWindowDC(pWnd->GetSafeHwnd());
        if (!hDC)
            return row;
        for (int x = 0; x < client.Width(); ++x)
            row.push_back(CDC::FromHandle(hDC)->GetPixel(x, y));
        ReleaseDC(pWnd->GetSafeHwnd(), hDC);
        return row;
    }
    // Repaints the window and lets the server show it until the row passes the test or the time
    // is up; the last row read.
    static std::vector<COLORREF> WaitForRow(CWnd* pWnd, int y,
                                            const std::function<bool(const std::vector<COLORREF>&)>& ok)
    {
        const auto end = std::chrono::steady_clock::now() + SHOWN_WITHIN;
        std::vector<COLORREF> row;
        do
        {
            pWnd->Invalidate(FALSE);
            pWnd->UpdateWindow();
            PumpPendingMessages();
            row = ShownRow(pWnd, y);
        } while (!ok(row) && std::chrono::steady_clock::now() < end);
        return row;
    }
    static std::string Describe(const std::vector<COLORREF>& row)
    {
        std::string text;
        for (std::size_t x = 0; x < row.size(); x += std::max<std::size_t>(1, row.size() / 16))
            text += std::to_string(x) + ":" + std::to_string(GetRValue(row[x])) + "," +
                    std::to_string(GetGValue(row[x])) + "," + std::to_string(GetBValue(row[x])) + " ";
        return text;
    }
    static bool IsGrey(COLORREF color)
    {
        return GetRValue(color) == GetGValue(color) && GetGValue(color) == GetBValue(color);
    }
    // The image's first column shows at the right, as the program draws its images: a ramp that
    // rises along the columns runs from white at the left to black at the right, in grey levels
    // that never rise on the way.
    static bool IsRamp(const std::vector<COLORREF>& row)
    {
        if (row.size() < 8)
            return false;
        for (std::size_t x = 1; x + 1 < row.size(); ++x)
            if (!IsGrey(row[x]) || GetRValue(row[x]) > GetRValue(row[x - 1]) + 2)
                return false;
        return GetRValue(row[1]) > 239 && GetRValue(row[row.size() - 2]) < 16;
    }
};
} // namespace

TEST_F(ImageWindowAcceptanceTest, FileOpenShowsARampThat3DTurnsIntoASceneAndTopViewBack)
{
    // A native ramp of 128 x 64 pixels, from 0 at the left to 1 nm at the right.
    {
        CImageSTM ramp;
        ramp.SetSize(64, 128);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 128; ++c)
                ramp.m_mxData[r][c] = c / 127.0;
        ramp.UpdateLimits();
        ramp.SetXAmplitude(CMeasure(100.0, "nm"));
        ramp.SetYAmplitude(CMeasure(50.0, "nm"));
        ramp.SetZAmplitude(CMeasure(1.0, "nm"));
        ASSERT_TRUE(ramp.SaveToFile((m_folder.Path() / "ramp.stp").string().c_str()));
    }
    const CString path = (m_folder.Path() / "ramp.stp").string().c_str();
    CMainFrame* pFrame = m_pApp->GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(m_pApp->OpenDocumentFile(path), nullptr);
    PumpPendingMessages();
    CMDIChildWnd* pChild = pFrame->MDIGetActive();
    ASSERT_NE(pChild, nullptr);
    auto* pView = dynamic_cast<CSTMView*>(GetFrameView(pChild));
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());

    // A square window half the height of the frame's client area.
    CRect rcMain;
    pFrame->GetClientRect(&rcMain);
    CRect rcView;
    pView->GetClientRect(&rcView);
    EXPECT_EQ(rcView.Width(), rcView.Height());
    EXPECT_NEAR(rcView.Height(), rcMain.Height() / 2, 2);

    // The image fills the width, half as high, in the grey palette from black to white.
    const int y = rcView.Width() / 4;
    const std::vector<COLORREF> top = WaitForRow(pView, y, IsRamp);
    EXPECT_TRUE(IsRamp(top)) << Describe(top);

    // 3D paints a scene of other pixels; Top View the same ramp again.
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_3D);
    EXPECT_EQ(pView->GetViewType(), 1);
    const std::vector<COLORREF> scene =
        WaitForRow(pView, y, [&top](const std::vector<COLORREF>& row) { return !row.empty() && row != top; });
    EXPECT_NE(scene, top);
    EXPECT_FALSE(IsRamp(scene));
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_TOPVIEW);
    EXPECT_EQ(pView->GetViewType(), 0);
    EXPECT_EQ(WaitForRow(pView, y, [&top](const std::vector<COLORREF>& row) { return row == top; }), top);

    // Copy puts the picture on the desktop's clipboard, where another client of the display reads
    // it (the offscreen platform keeps its clipboard to the process).
    pView->SendMessage(WM_COMMAND, ID_EDIT_COPYTOCLIPBOARD);
    PumpPendingMessages();
    const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
    if (pszPlatform && std::strcmp(pszPlatform, "xcb") == 0)
    {
        EXPECT_EQ(RunClipboardReader(), 0);
    }

    // Closing the window tells a linked recorder.
    CClosingRecorder recorder;
    ASSERT_TRUE(recorder.CreateEx(0, nullptr, nullptr, 0, CRect(0, 0, 1, 1), nullptr, 0));
    pView->PostMessage(WM_LINK_VIEW, 0, reinterpret_cast<LPARAM>(&recorder));
    PumpPendingMessages();
    const LPARAM closing = reinterpret_cast<LPARAM>(pView);
    pChild->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(recorder.m_arrClosing, std::vector<LPARAM>{closing});
    recorder.DestroyWindow();
}

// The second client of the acceptance above: the picture, as a DIB of the window's size and as an
// SVG drawing, is on the clipboard.
using ImageWindowAcceptanceClipboard = GuiTest;

TEST_F(ImageWindowAcceptanceClipboard, AnotherClientReadsTheCopiedPicture)
{
    if (!std::getenv(READER_VARIABLE))
        GTEST_SKIP() << "started by the image window's acceptance";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(RegisterClipboardFormatA("image/svg+xml")));
    const HANDLE hDib = GetClipboardData(CF_DIB);
    ASSERT_NE(hDib, nullptr);
    const auto* pHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hDib));
    ASSERT_NE(pHeader, nullptr);
    EXPECT_GT(pHeader->biWidth, 100);
    EXPECT_GT(pHeader->biHeight, 50);
    GlobalUnlock(hDib);
    CloseClipboard();
}
