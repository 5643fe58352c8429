#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "foundation/ProgressInterface.h"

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

namespace
{
// Counts the progress bars made and the steps they took.
struct ProgressRecord_t
{
    int made = 0;
    int steps = 0;
    int range = 0;
    CString title;
};
ProgressRecord_t s_progress;

class CCountingProgress : public CProgressInterface
{
public:
    void StepIt(bool) override { ++s_progress.steps; }
    void SetPos(int, bool) override {}
    void SetRange(int, bool) override {}
    void PostText(const CString&) override {}
};

CProgressInterface* MakeCountingProgress(const CString& title, int iUpperLimit)
{
    ++s_progress.made;
    s_progress.title = title;
    s_progress.range = iUpperLimit;
    return new CCountingProgress;
}

class ImageSTMPopcornProgressTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        s_progress = ProgressRecord_t();
        SetProgressMaker(MakeCountingProgress);
    }
    void TearDown() override
    {
        SetProgressMaker(nullptr);
        GuiTest::TearDown();
    }
};
} // namespace

TEST_F(ImageSTMPopcornProgressTest, TheBarShowsOnTheGuiThreadOnlyAndStepsPerRowOrWindow)
{
    auto pImage = MakeTestImage(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    pImage->GlobalPopcorn(10.0);
    EXPECT_EQ(s_progress.made, 1);
    EXPECT_EQ(s_progress.title, "Doing Global Popcorn");
    EXPECT_EQ(s_progress.range, 4);
    EXPECT_EQ(s_progress.steps, 3);

    s_progress = ProgressRecord_t();
    pImage->LocalPopcorn(10.0, 2, 2);
    EXPECT_EQ(s_progress.title, "Doing Local Popcorn");
    EXPECT_EQ(s_progress.range, 3 * 2);
    EXPECT_EQ(s_progress.steps, 4);

    s_progress = ProgressRecord_t();
    std::thread worker(
        [&]
        {
            pImage->GlobalPopcorn(10.0);
            pImage->LocalPopcorn(10.0, 2, 2);
        });
    worker.join();
    EXPECT_EQ(s_progress.made, 0) << "a worker shows no window";
}
