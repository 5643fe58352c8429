#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "common/ProcessLogTest.h"
#include "data/CurveForceClamp.h"
#include "data/CurveRedimensionProcess.h"
#include "dsp/Dsp.h"
#include "foundation/ImageHeader.h"

namespace
{
// A board object that answers only what the curve asks: whether it is the networked board.
class CBoardKind : public CDsp
{
public:
    explicit CBoardKind(bool bNetworked) : m_bNetworked(bNetworked) {}
    bool IsC6678() const override { return m_bNetworked; }
    int GetDPRamSize() const override { return 0; }
    int ToDspFixedPoint(float) const override { return 0; }
    float FromDspFixedPoint(int) const override { return 0.0f; }
    CString GetVersionText() override { return CString(); }
    double GetMaxLoopFrequency() const override { return 0.0; }
    double GetMaxSecondLoopFrequency() const override { return 0.0; }

private:
    bool m_bNetworked;
};

// Pairs whose first word is k and whose second is -k, for k from the first on.
std::vector<short> Pairs(int first, int count)
{
    std::vector<short> pairs;
    for (int k = first; k < first + count; ++k)
    {
        pairs.push_back(static_cast<short>(k));
        pairs.push_back(static_cast<short>(-k));
    }
    return pairs;
}

class CurveForceClampTest : public ProcessLogTest
{
protected:
    void TearDown() override
    {
        SetDsp(nullptr);
        SetCurveRedimensionRunner(nullptr);
        ProcessLogTest::TearDown();
    }
};
} // namespace

TEST_F(CurveForceClampTest, InitSizesTheViewAndTheBufferWithinTheBoardsLimit)
{
    CCurveForceClamp curve("Z", "nm", "Time", "ms", 0);
    const struct
    {
        int requested;
        int capacity;
        int points;
    } cases[] = {{100000, 100000, 24}, {1000, 1000, 16}, {1 << 22, 524288, 128}, {-5, 0, 16}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.requested);
        EXPECT_NE(curve.Init(test.requested), nullptr);
        EXPECT_EQ(curve.GetCapacity(), test.capacity);
        EXPECT_EQ(curve.GetStoredSampleCount(), 0);
        ASSERT_EQ(curve.GetNumberOfLines(), 1);
        EXPECT_EQ(curve.GetNumberOfPoints(0), test.points);
        EXPECT_EQ(curve.GetPoint(0, test.points - 1), CRealPoint(0.0, 0.0));
    }
    EXPECT_EQ(CCurveForceClamp::GetMaxSamples(), 524288) << "no board";
    CBoardKind older(false);
    SetDsp(&older);
    EXPECT_EQ(CCurveForceClamp::GetMaxSamples(), 524288);
    CBoardKind networked(true);
    SetDsp(&networked);
    EXPECT_EQ(CCurveForceClamp::GetMaxSamples(), 3145728);
}

TEST_F(CurveForceClampTest, ViewShowsEvenlySpreadSamples)
{
    CCurveForceClamp curve("Z", "nm", "Time", "ms", 0);
    curve.SetSampleRate(2000.0);
    curve.SetScale(0.5);
    curve.Init(1001);
    // Nothing stored yet: the view stays as it was.
    curve.AddSamples(nullptr, 0, false);
    EXPECT_EQ(curve.GetPoint(0, 15), CRealPoint(0.0, 0.0));
    const std::vector<short> pairs = Pairs(0, 1001);
    curve.AddSamples(pairs.data(), 600, false);
    curve.AddSamples(pairs.data() + 1200, 401, false);
    EXPECT_EQ(curve.GetStoredSampleCount(), 1001);
    // (1001 - 1) i / 15: point 15 shows sample 1000, point 1 sample 66; time k / 2000 s in ms.
    EXPECT_EQ(curve.GetPoint(0, 15), CRealPoint(500.0, 500.0));
    EXPECT_EQ(curve.GetPoint(0, 1), CRealPoint(33.0, 33.0));
    EXPECT_EQ(curve.GetPoint(0, 0), CRealPoint(0.0, 0.0));
    EXPECT_EQ(curve.GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 500.0) << "limits follow";

    // The second word of each pair.
    CCurveForceClamp force("Normal force", "nN", "Time", "ms", 0);
    force.SetSampleRate(1000.0);
    force.Init(100);
    force.AddSamples(pairs.data(), 31, true);
    EXPECT_EQ(force.GetPoint(0, 15), CRealPoint(30.0, -30.0));
    EXPECT_EQ(force.GetPoint(0, 1), CRealPoint(2.0, -2.0));
}

TEST_F(CurveForceClampTest, BlocksThatDoNotFitAreDropped)
{
    CCurveForceClamp curve("Z", "nm", "Time", "ms", 0);
    const std::vector<short> pairs = Pairs(1, 20);
    curve.AddSamples(pairs.data(), 10, false);
    EXPECT_EQ(curve.GetStoredSampleCount(), 0) << "before Init";
    curve.Init(15);
    curve.AddSamples(pairs.data(), 10, false);
    curve.AddSamples(pairs.data(), 10, false);
    EXPECT_EQ(curve.GetStoredSampleCount(), 10) << "10 pairs with 5 places left store nothing";
    curve.AddSamples(pairs.data(), -1, false);
    curve.AddSamples(pairs.data(), 5, false);
    EXPECT_EQ(curve.GetStoredSampleCount(), 15);
    curve.Init(15);
    EXPECT_EQ(curve.GetStoredSampleCount(), 0) << "a new run discards the samples";
}

TEST_F(CurveForceClampTest, NetworkedBoardRunsIndexTheViewWithoutOverflow)
{
    CBoardKind networked(true);
    SetDsp(&networked);
    CCurveForceClamp curve("Z", "nm", "Time", "ms", 0);
    curve.SetSampleRate(1.0);
    ASSERT_NE(curve.Init(3145728), nullptr);
    ASSERT_EQ(curve.GetNumberOfPoints(0), 768);
    std::vector<short> pairs(2 * 3145728);
    for (std::size_t k = 0; k < 3145728; ++k)
        pairs[2 * k] = static_cast<short>(k % 30000);
    curve.AddSamples(pairs.data(), 3145728, false);
    // (3145728 - 1) 767 is above 2^31; the last point shows the last sample.
    EXPECT_EQ(curve.GetPoint(0, 767).x, 3145727000.0);
    EXPECT_EQ(curve.GetPoint(0, 767).y, 3145727 % 30000);
    EXPECT_EQ(curve.GetPoint(0, 766).x, 3141625.0 * 1000.0);
}

TEST_F(CurveForceClampTest, FullCurveHoldsEverySampleOrItsResampling)
{
    CCurveForceClamp curve("Z", "nm", "Time", "ms", 0);
    curve.SetSampleRate(100.0);
    curve.SetScale(2.0);
    curve.SetComments("run 7");
    curve.Init(50);
    const std::vector<short> pairs = Pairs(0, 40);
    curve.AddSamples(pairs.data(), 40, false);

    std::unique_ptr<CCurve> pFull(curve.CreateFullCurve(40));
    ASSERT_TRUE(pFull);
    EXPECT_STREQ(pFull->GetRuntimeClassName(), "CCurve");
    ASSERT_EQ(pFull->GetNumberOfPoints(0), 40);
    EXPECT_EQ(pFull->GetPoint(0, 39), CRealPoint(390.0, 78.0));
    EXPECT_EQ(pFull->GetComments(), "run 7");
    EXPECT_EQ(pFull->GetXUnit(), "ms") << "the units come with the header";
    EXPECT_EQ(pFull->GetHeader()->GetNumber("General Info", "Number of points"), 40.0);

    // Another count goes through "Redimension"; without it there is no curve.
    EXPECT_EQ(curve.CreateFullCurve(10), nullptr);
    static int s_iAskedPoints = 0;
    static int s_iGivenPoints = 0;
    SetCurveRedimensionRunner(
        [](CCurve* pCurve, int iPoints) -> CCurve*
        {
            s_iAskedPoints = iPoints;
            s_iGivenPoints = pCurve->GetNumberOfPoints(0);
            auto* pResult = new CCurve("", "", 0);
            pResult->SetSize(1, iPoints, true);
            return pResult;
        });
    std::unique_ptr<CCurve> pResampled(curve.CreateFullCurve(10));
    ASSERT_TRUE(pResampled);
    EXPECT_EQ(pResampled->GetNumberOfPoints(0), 10);
    EXPECT_EQ(s_iAskedPoints, 10);
    EXPECT_EQ(s_iGivenPoints, 40);
}

TEST_F(CurveForceClampTest, CopiesLeaveTheSamplesWithTheRun)
{
    CCurveForceClamp curve("Z", "nm", "Time", "ms", 0);
    curve.SetSampleRate(10.0);
    curve.Init(20);
    const std::vector<short> pairs = Pairs(0, 20);
    curve.AddSamples(pairs.data(), 20, false);
    CCurveForceClamp copy(&curve);
    EXPECT_EQ(copy.GetSampleRate(), 10.0);
    EXPECT_EQ(copy.GetCapacity(), 0);
    EXPECT_EQ(copy.GetStoredSampleCount(), 0);
    EXPECT_EQ(copy.GetPoint(0, 15), curve.GetPoint(0, 15));
    copy.AddSamples(pairs.data(), 5, false);
    EXPECT_EQ(copy.GetStoredSampleCount(), 0);
    EXPECT_EQ(curve.GetStoredSampleCount(), 20);
}

TEST_F(CurveForceClampTest, StoredCountGrowsByWholeBlocksWhileTheRunGoesOn)
{
    CCurveForceClamp curve("Z", "nm", "Time", "ms", 0);
    curve.SetSampleRate(1000.0);
    curve.Init(20000);
    const std::vector<short> pairs = Pairs(0, 100);
    std::atomic<bool> bDone{false};
    std::thread receiver(
        [&]
        {
            for (int block = 0; block < 200; ++block)
                curve.AddSamples(pairs.data(), 100, block % 2 == 1);
            bDone = true;
        });
    int previous = 0;
    bool bWhole = true;
    bool bGrowing = true;
    for (int reads = 0; reads < 5000 && !bDone; ++reads)
    {
        const int stored = curve.GetStoredSampleCount();
        bWhole = bWhole && stored % 100 == 0;
        bGrowing = bGrowing && stored >= previous;
        previous = stored;
    }
    receiver.join();
    EXPECT_TRUE(bWhole);
    EXPECT_TRUE(bGrowing);
    EXPECT_EQ(curve.GetStoredSampleCount(), 20000);
    EXPECT_EQ(curve.GetPoint(0, 15).y, -99.0) << "the last block took the second words";
}
