#include "foundation/ColorArithmetic.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ColorDialog.h"

namespace
{
TEST(ColorArithmeticTest, ChannelsMoveByTheFractionTruncated)
{
    EXPECT_EQ(InvertColor(RGB(0, 0, 0)), RGB(255, 255, 255));
    EXPECT_EQ(InvertColor(RGB(10, 200, 255) | 0x01000000), RGB(245, 55, 0));
    const COLORREF colour = RGB(100, 0, 255);
    for (double f : {0.0, -0.5, 1.5})
    {
        EXPECT_EQ(LightenColor(colour, f), colour) << f;
        EXPECT_EQ(DarkenColor(colour, f), colour) << f;
    }
    EXPECT_EQ(LightenColor(colour, 1.0), RGB(255, 255, 255));
    EXPECT_EQ(DarkenColor(colour, 1.0), RGB(0, 0, 0));
    // 100 + 0.5 x 155 = 177.5 and 0 + 127.5; 255 - 127.5 = 127.5; 100 - 50 = 50.
    EXPECT_EQ(LightenColor(colour, 0.5), RGB(177, 127, 255));
    EXPECT_EQ(DarkenColor(colour, 0.5), RGB(50, 0, 127));
}

TEST(ColorArithmeticTest, ThePickersCustomColoursStayFromOneCallToTheNext)
{
    std::vector<COLORREF> seenFirst;
    SetColorDialogTestHook(
        [&](CHOOSECOLORA& choice)
        {
            EXPECT_EQ(choice.Flags & (CC_FULLOPEN | CC_RGBINIT), CC_FULLOPEN | CC_RGBINIT);
            seenFirst.push_back(choice.rgbResult);
            seenFirst.push_back(choice.lpCustColors[3]);
            choice.lpCustColors[3] = RGB(1, 2, 3);
            choice.rgbResult = RGB(9, 8, 7);
            return TRUE;
        });
    EXPECT_EQ(PickColor(nullptr, RGB(50, 60, 70)), RGB(9, 8, 7));
    COLORREF kept = 0;
    SetColorDialogTestHook(
        [&](CHOOSECOLORA& choice)
        {
            kept = choice.lpCustColors[3];
            choice.rgbResult = RGB(0, 0, 0);
            return FALSE;
        });
    // Cancel gives the initial colour back.
    EXPECT_EQ(PickColor(nullptr, RGB(50, 60, 70)), RGB(50, 60, 70));
    SetColorDialogTestHook({});
    EXPECT_EQ(seenFirst[0], RGB(50, 60, 70));
    EXPECT_EQ(kept, RGB(1, 2, 3));
}
} // namespace
