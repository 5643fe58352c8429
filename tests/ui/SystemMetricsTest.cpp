#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "platform/ui/SystemMetrics.h"

using SystemMetricsTest = GuiTest;

TEST_F(SystemMetricsTest, TheScreenAndTheAreaOfAMaximisedWindowHaveSizes)
{
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_GT(cxScreen, 0);
    EXPECT_GT(cyScreen, 0);
    EXPECT_GT(GetSystemMetrics(SM_CXFULLSCREEN), 0);
    EXPECT_LE(GetSystemMetrics(SM_CXFULLSCREEN), cxScreen);
    EXPECT_GT(GetSystemMetrics(SM_CYFULLSCREEN), 0);
    EXPECT_LE(GetSystemMetrics(SM_CYFULLSCREEN), cyScreen);
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
    EXPECT_EQ(GetSystemMetrics(-1), 0);
    EXPECT_EQ(GetSystemMetrics(3), 0);
}

TEST_F(SystemMetricsTest, WindowsHaveNoFrameOrCaptionOfTheirOwnAndBigIconsAre32)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYDLGFRAME), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
}

TEST_F(SystemMetricsTest, TheVirtualScreenHoldsThePrimaryScreen)
{
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    EXPECT_LE(x, 0);
    EXPECT_LE(y, 0);
    EXPECT_GE(x + GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(y + GetSystemMetrics(SM_CYVIRTUALSCREEN), GetSystemMetrics(SM_CYSCREEN));
}
