#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/Curve.h"
#include "remote/ManipulationDoc.h"

namespace
{
// A ramp's curve of one line whose points are (first + i, 10 * (first + i)).
std::unique_ptr<CCurve> MakeRamp(int iPoints, double first, const char* pComment = "")
{
    auto pRamp = std::make_unique<CCurve>("V", "nA", 0);
    if (iPoints > 0)
    {
        EXPECT_TRUE(pRamp->SetSize(1, iPoints, true));
    }
    for (int i = 0; i < iPoints; ++i)
        pRamp->SetPoint(0, i, first + i, 10.0 * (first + i));
    pRamp->SetComments(pComment);
    return pRamp;
}
} // namespace

// Three ramps of one run make one curve of three lines as wide as the widest ramp, each line with
// its own ramp's points and count, the places beyond a line's count at (0, 0); the curve keeps
// the first ramp's header. The end of the run keeps it, shows it and modifies the document.
TEST(ManipulationDocTest, TheRampsOfARunBecomeTheLinesOfOneCurve)
{
    CManipulationDoc doc;
    EXPECT_EQ(doc.GetSelected(), -1);
    doc.StartCurve();
    doc.AddCurveData(MakeRamp(5, 100.0, "first ramp"));
    doc.AddCurveData(MakeRamp(8, 200.0, "second ramp"));
    doc.AddCurveData(MakeRamp(3, 300.0, "third ramp"));
    doc.AddCurveData(nullptr);
    EXPECT_EQ(doc.GetCurveCount(), 0);
    EXPECT_FALSE(doc.IsModified());
    doc.EndCurve();

    ASSERT_EQ(doc.GetCurveCount(), 1);
    EXPECT_EQ(doc.GetCurrentCurve(), nullptr);
    EXPECT_EQ(doc.GetSelected(), 0);
    EXPECT_TRUE(doc.IsModified());
    const CCurve* pCurve = doc.GetCurve(0);
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 3);
    EXPECT_EQ(pCurve->GetNumberOfPoints(-1), 8);
    EXPECT_EQ(pCurve->GetComments(), "first ramp");
    const int counts[] = {5, 8, 3};
    const double firsts[] = {100.0, 200.0, 300.0};
    for (int iLine = 0; iLine < 3; ++iLine)
    {
        SCOPED_TRACE(iLine);
        EXPECT_EQ(pCurve->GetNumberOfPoints(iLine), counts[iLine]);
        for (int i = 0; i < 8; ++i)
        {
            const bool bOwn = i < counts[iLine];
            EXPECT_EQ(pCurve->GetX(iLine, i), bOwn ? firsts[iLine] + i : 0.0) << i;
            EXPECT_EQ(pCurve->GetY(iLine, i), bOwn ? 10.0 * (firsts[iLine] + i) : 0.0) << i;
        }
    }
    EXPECT_EQ(pCurve->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 302.0);

    // A second run is kept beside the first and shown; discarding lets both go.
    doc.StartCurve();
    doc.AddCurveData(MakeRamp(2, 1.0));
    doc.EndCurve();
    ASSERT_EQ(doc.GetCurveCount(), 2);
    EXPECT_EQ(doc.GetSelected(), 1);
    EXPECT_EQ(doc.GetCurve(1)->GetNumberOfLines(), 1);
    EXPECT_EQ(doc.GetCurve(2), nullptr);
    doc.DiscardCurves();
    EXPECT_EQ(doc.GetCurveCount(), 0);
    EXPECT_EQ(doc.GetSelected(), -1);
    EXPECT_FALSE(doc.IsModified());
}

// Ramp data without a started curve starts one; a run's end without a curve keeps nothing; a
// ramp without points adds no line to a curve that has none, and a later one still gives the
// header; a start in the middle of a run throws the partial curve away.
TEST(ManipulationDocTest, RampsOutsideAStartedRunAndEmptyRamps)
{
    CManipulationDoc doc;
    doc.EndCurve();
    EXPECT_EQ(doc.GetCurveCount(), 0);
    EXPECT_FALSE(doc.IsModified());

    doc.AddCurveData(MakeRamp(0, 0.0, "empty"));
    ASSERT_NE(doc.GetCurrentCurve(), nullptr);
    EXPECT_EQ(doc.GetCurrentCurve()->GetNumberOfLines(), 0);
    doc.AddCurveData(MakeRamp(4, 1.0, "real"));
    doc.AddCurveData(MakeRamp(0, 0.0));
    doc.EndCurve();
    ASSERT_EQ(doc.GetCurveCount(), 1);
    const CCurve* pCurve = doc.GetCurve(0);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    EXPECT_EQ(pCurve->GetComments(), "real");
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 4);
    EXPECT_EQ(pCurve->GetNumberOfPoints(1), 0);
    EXPECT_EQ(pCurve->GetX(0, 3), 4.0);

    doc.StartCurve();
    doc.AddCurveData(MakeRamp(6, 1.0));
    doc.StartCurve();
    doc.AddCurveData(MakeRamp(2, 7.0));
    doc.EndCurve();
    ASSERT_EQ(doc.GetCurveCount(), 2);
    EXPECT_EQ(doc.GetCurve(1)->GetNumberOfLines(), 1);
    EXPECT_EQ(doc.GetCurve(1)->GetNumberOfPoints(-1), 2);
}
