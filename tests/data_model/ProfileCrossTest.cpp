#include <gtest/gtest.h>

#include "data/ProfileCross.h"

TEST(ProfileCrossTest, BothCrossesKeepTheirPlacesAndOthersAreRefused)
{
    CProfileCross crosses;
    for (int i = 0; i < CProfileCross::CROSS_COUNT; ++i)
    {
        crosses.SetSegmentIndex(i, 3 + i);
        crosses.SetSegmentLength(i, 10.5 + i);
        crosses.SetOffsetInSegment(i, 2.25 + i);
        crosses.SetWindowPoint(i, CPoint(40 + i, 50 + i));
    }
    CProfileCross copy;
    copy.Copy(crosses);
    for (int i = 0; i < CProfileCross::CROSS_COUNT; ++i)
    {
        EXPECT_EQ(copy.GetSegmentIndex(i), 3 + i);
        EXPECT_EQ(copy.GetSegmentLength(i), 10.5 + i);
        EXPECT_EQ(copy.GetOffsetInSegment(i), 2.25 + i);
        EXPECT_EQ(copy.GetWindowPoint(i), CPoint(40 + i, 50 + i));
    }
    for (const int iCross : {-1, 2})
    {
        copy.SetSegmentLength(iCross, 99.0);
        EXPECT_EQ(copy.GetSegmentLength(iCross), 0.0);
        EXPECT_EQ(copy.GetWindowPoint(iCross), CPoint(0, 0));
    }
    EXPECT_EQ(copy.GetSegmentLength(1), 11.5);
}
