#include <gtest/gtest.h>

#include "foundation/WindowPlacementText.h"

TEST(WindowPlacementTextTest, ElevenFieldsReadAndWriteBack)
{
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(ParseWindowPlacement("44, 0, 1, -1, -1, -1, -1, 10, 20, 300, 400", &placement));
    EXPECT_EQ(44u, placement.length);
    EXPECT_EQ(1u, placement.showCmd);
    EXPECT_EQ(-1, placement.ptMinPosition.x);
    EXPECT_EQ(-1, placement.ptMaxPosition.y);
    EXPECT_EQ(10, placement.rcNormalPosition.left);
    EXPECT_EQ(400, placement.rcNormalPosition.bottom);
    EXPECT_STREQ("44, 0, 1, -1, -1, -1, -1, 10, 20, 300, 400", FormatWindowPlacement(placement));
}

TEST(WindowPlacementTextTest, TenNumbersAreNotAPlacement)
{
    WINDOWPLACEMENT placement{};
    EXPECT_FALSE(ParseWindowPlacement("44, 0, 1, -1, -1, -1, -1, 10, 20, 300", &placement));
    // What was read before the missing field is written all the same.
    EXPECT_EQ(300, placement.rcNormalPosition.right);
    EXPECT_FALSE(ParseWindowPlacement("44, 0, 1", nullptr));
    EXPECT_FALSE(ParseWindowPlacement("", &placement));
}
