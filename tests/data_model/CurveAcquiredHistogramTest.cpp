#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ProcessLogTest.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "data/AcquiredCurvesCounter.h"
#include "data/Curve.h"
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

    bool m_bAnswer = true;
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
