#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ProcessLogTest.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "data/AcquiredCurvesCounter.h"
#include "data/Curve.h"
#include "data/CurveHistogram.h"
#include "data/CurveProcesses.h"

namespace
{
// Counts what the test sets, the classes of each direction added as the acquisition would.
class CFakeCounter : public CAcquiredCurvesCounter
{
public:
    bool CountCurrentChannel(CFZDAData* pData, double lfMinimum, double lfMaximum, int nClasses, int* pCounts,
                             CString* pChannelName, CString* pUnit) override
    {
        m_pData = pData;
        m_lfMinimum = lfMinimum;
        m_lfMaximum = lfMaximum;
        if (!m_bAnswer)
            return false;
        for (int j = 0; j < nClasses && j < static_cast<int>(m_counts.size()); ++j)
            pCounts[j] += m_counts[static_cast<size_t>(j)];
        *pChannelName = "Normal force";
        *pUnit = "nN";
        return true;
    }

    bool CountChannel(CFZDAData* pData, double lfMinimum, double lfMaximum, int* pCounts, int nClasses,
                      bool bSecondSet, int iChannel) override
    {
        m_pData = pData;
        m_bSecondSet = bSecondSet;
        m_iChannel = iChannel;
        for (int j = 0; j < nClasses && j < static_cast<int>(m_counts.size()); ++j)
            pCounts[j] += m_counts[static_cast<size_t>(j)];
        return m_bAnswer && lfMinimum < lfMaximum;
    }

    bool m_bAnswer = true;
    bool m_bSecondSet = false;
    int m_iChannel = -1;
    std::vector<int> m_counts = {4, 0, 7, 1};
    CFZDAData* m_pData = nullptr;
    double m_lfMinimum = 0.0;
    double m_lfMaximum = 0.0;
};

std::unique_ptr<CCurve> MakeCurve()
{
    auto pCurve = std::make_unique<CCurve>("nm", "nA", 0);
    pCurve->SetSize(1, 2, true);
    pCurve->SetPoint(0, 0, 0.0, 1.0);
    pCurve->SetPoint(0, 1, 1.0, 2.0);
    return pCurve;
}

class CurveAcquiredHistogramTest : public ProcessLogTest
{
protected:
    void TearDown() override
    {
        SetAcquiredCurvesCounter(nullptr);
        ProcessLogTest::TearDown();
    }
    CFakeCounter m_counter;
};
} // namespace

TEST_F(CurveAcquiredHistogramTest, TheHistogramIsFalseUntilTheAcquiredCurvesCanBeCounted)
{
    auto pCurve = MakeCurve();
    auto* pData = reinterpret_cast<CFZDAData*>(&m_counter);
    const _sCurveHistogramRequest_t request = {0.0, 2.0, 4, pData};
    EXPECT_FALSE(pCurve->Histogram(&request));
    EXPECT_TRUE(LogContains("[CCurve::Histogram] No acquired curves can be counted"));
    EXPECT_FALSE(pCurve->Histogram(nullptr));
    _sCurveProcessArgs_t args;
    args.strName = "Histogram";
    EXPECT_FALSE(CCurve::ApplyProcess(args, pCurve.get()));
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 2) << "the curve stays as it was";

    SetAcquiredCurvesCounter(&m_counter);
    m_counter.m_bAnswer = false;
    EXPECT_FALSE(pCurve->Histogram(&request));
    const _sCurveHistogramRequest_t noClasses = {0.0, 2.0, 0, pData};
    EXPECT_FALSE(pCurve->Histogram(&noClasses));
    const _sCurveHistogramRequest_t noRange = {2.0, 2.0, 4, pData};
    EXPECT_FALSE(pCurve->Histogram(&noRange));
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 2);
}

TEST_F(CurveAcquiredHistogramTest, TheClassesBecomeBarsOfEventsAgainstTheChannelValue)
{
    SetAcquiredCurvesCounter(&m_counter);
    auto pCurve = MakeCurve();
    auto* pData = reinterpret_cast<CFZDAData*>(&m_counter);
    const _sCurveHistogramRequest_t request = {-1.0, 1.0, 4, pData};
    _sCurveProcessArgs_t args;
    args.strName = "Histogram";
    args.pHistogramRequest = &request;
    ASSERT_TRUE(CCurve::ApplyProcess(args, pCurve.get()));
    EXPECT_EQ(m_counter.m_pData, pData);
    EXPECT_EQ(m_counter.m_lfMinimum, -1.0);
    EXPECT_EQ(m_counter.m_lfMaximum, 1.0);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 1);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 4);
    const double x[] = {-1.0, -0.5, 0.0, 0.5};
    const double y[] = {4, 0, 7, 1};
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, j), x[j]);
        EXPECT_EQ(pCurve->GetY(0, j), y[j]);
    }
    EXPECT_EQ(pCurve->GetYUnit(), "events");
    EXPECT_EQ(pCurve->GetXUnit(), "nN");
    EXPECT_EQ(pCurve->GetXAxisText(false).GetPlainText(), "Normal force [nN]");
    EXPECT_EQ(pCurve->GetYAxisText(false).GetPlainText(), "Number of #y");
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetUserColors()->GetLineStyle(0),
              CCurveColorSettings::STYLE_BARS);
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetDefaultColors()->GetLineStyle(0),
              CCurveColorSettings::STYLE_BARS);
    EXPECT_EQ(pCurve->GetMaxY(0, 0), 7.0);
}

TEST_F(CurveAcquiredHistogramTest, ACurveSetHistogramIsCountedByTheAcquisitionOrRefused)
{
    auto* pData = reinterpret_cast<CFZDAData*>(&m_counter);
    int bins[4] = {1, 0, 0, 0};
    // No acquisition counts yet, and without a curve set, bins or a range nothing is asked.
    EXPECT_FALSE(ComputeCurveSetHistogram(pData, 0.0, 1.0, bins, 4, false, 2));
    EXPECT_TRUE(LogContains("[ComputeCurveSetHistogram] The acquired curves of channel 2 cannot be counted"));
    SetAcquiredCurvesCounter(&m_counter);
    EXPECT_FALSE(ComputeCurveSetHistogram(nullptr, 0.0, 1.0, bins, 4, false, 2));
    EXPECT_TRUE(LogContains("[ComputeCurveSetHistogram] No curve set to count"));
    EXPECT_FALSE(ComputeCurveSetHistogram(pData, 0.0, 1.0, nullptr, 4, false, 2));
    EXPECT_FALSE(ComputeCurveSetHistogram(pData, 0.0, 1.0, bins, 0, false, 2));
    EXPECT_FALSE(ComputeCurveSetHistogram(pData, 1.0, 1.0, bins, 4, false, 2));
    EXPECT_EQ(m_counter.m_iChannel, -1);

    // The classes are added to what the caller holds.
    ASSERT_TRUE(ComputeCurveSetHistogram(pData, -1.0, 1.0, bins, 4, true, 5));
    EXPECT_EQ(m_counter.m_pData, pData);
    EXPECT_TRUE(m_counter.m_bSecondSet);
    EXPECT_EQ(m_counter.m_iChannel, 5);
    EXPECT_EQ(std::vector<int>(bins, bins + 4), (std::vector<int>{5, 0, 7, 1}));
}
