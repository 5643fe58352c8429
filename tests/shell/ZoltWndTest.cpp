#include <gtest/gtest.h>

#include <cstdlib>

#include "common/GuiTest.h"
#include "common/TestChild.h"
#include "foundation/ExceptionState.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "shell/ZoltWnd.h"

namespace
{
// The child test runs only when the test below starts it: a caught crash lasts for the process.
const char CHILD_VARIABLE[] = "ZOLT_ZOLTWND_CHILD";
constexpr COLORREF WHITE = RGB(255, 255, 255);

// A client window over a white picture: what its background erase leaves there.
class ZoltWndTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 40, 30), nullptr, 0));
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, 40, 30));
        m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, 40, 30, WHITE);
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        GuiTest::TearDown();
    }
    LRESULT Erase()
    {
        return m_wnd.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_dc.GetSafeHdc()), 0);
    }

    CZoltWnd m_wnd;
    CDC m_dc;
    CBitmap m_bitmap;
};

TEST_F(ZoltWndTest, TheBackgroundStaysAsItIsInAHealthyRunAndTurnsRedAfterACaughtCrash)
{
    if (std::getenv(CHILD_VARIABLE))
        GTEST_SKIP();
    ASSERT_FALSE(GetExceptionState()->IsExceptionCaptured());
    Erase();
    EXPECT_EQ(m_dc.GetPixel(20, 15), WHITE);

    CTestChild child(CHILD_VARIABLE, "ZoltWndTest.AfterACaughtCrash", "1");
    ASSERT_TRUE(child.Started());
    const ChildEnd_t end = child.End();
    EXPECT_TRUE(end.bExited);
    EXPECT_EQ(end.iExitCode, 0);
}

// Started by the test above in a process of its own.
TEST_F(ZoltWndTest, AfterACaughtCrash)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "started by TheBackgroundStaysAsItIsInAHealthyRunAndTurnsRedAfterACaughtCrash";
    ASSERT_TRUE(GetExceptionState()->CaptureOnce(nullptr));
    EXPECT_EQ(Erase(), TRUE);
    for (const POINT& point : {POINT{0, 0}, POINT{20, 15}, POINT{39, 29}})
        EXPECT_EQ(m_dc.GetPixel(point.x, point.y), CRASHED_CLIENT_COLOR) << point.x << ", " << point.y;
}
} // namespace
