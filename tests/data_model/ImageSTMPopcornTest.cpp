#include <memory>

#include <gtest/gtest.h>

#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"

TEST(ImageSTMPopcorn, GlobalPopcornReplacesWhatExceedsTheMeanByTheTruncatedMean)
{
    struct Case_t
    {
        std::initializer_list<double> values;
        double lfFactor;
        int replaced;
        double lfFirst;
        double lfLast;
    } cases[] = {
        // Factor 0: every magnitude above |mean| = 4 goes.
        {{1, 2, 3, 10}, 0.0, 1, 1, 4},
        // |mean| = 1.5; the replacement is the mean truncated towards zero.
        {{-10, 1, 2, 1}, 0.0, 2, -1, 1},
        {{1, 2, 3, 10}, 5.0, 0, 1, 10},
        {{3, 3, 3, 3}, 0.0, 0, 3, 3},
    };
    for (const Case_t& test : cases)
    {
        auto pImage = MakeTestImage(2, 2, test.values);
        EXPECT_EQ(pImage->GlobalPopcorn(test.lfFactor), test.replaced);
        EXPECT_EQ(pImage->m_mxData[0][0], test.lfFirst);
        EXPECT_EQ(pImage->m_mxData[1][1], test.lfLast);
    }
}

TEST(ImageSTMPopcorn, LocalPopcornCleansEachWindowAroundItsRobustMean)
{
    // Two 3 x 3 windows: a spike in the left one, a flat right one, and a clipped third column pair.
    auto pImage = MakeTestImageOf(3, 8,
                                  [](int r, int c)
                                  {
                                      if (r == 1 && c == 1)
                                          return 100.0;
                                      return c < 3 ? 1.0 : 5.0;
                                  });
    EXPECT_EQ(pImage->LocalPopcorn(1.0, 3, 3), 1);
    EXPECT_EQ(pImage->m_mxData[1][1], 1.0);
    EXPECT_EQ(pImage->m_mxData[1][4], 5.0);
    EXPECT_EQ(pImage->LocalPopcorn(0.0, 3, 3), 0) << "nothing lies nearer than 0 to the mean";
    EXPECT_EQ(pImage->LocalPopcorn(1.0, 0, 3), 0);
}
