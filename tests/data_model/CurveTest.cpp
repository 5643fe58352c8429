#include "data/Curve.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "common/ProcessLogTest.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/CurveFFT.h"
#include "data/CurveFZ.h"
#include "data/CurveForceClamp.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "foundation/ImageHeader.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Threads.h"

namespace
{
constexpr const char* GENERAL = "General Info";
constexpr const char* MISCELLANEOUS = "Miscellaneous";

// A curve whose lines are given as (X, Y) rows of equal length.
std::unique_ptr<CCurve> MakeCurve(const std::vector<std::vector<CRealPoint>>& lines, const char* xUnit = "nm",
                                  const char* yUnit = "nA")
{
    auto pCurve = std::make_unique<CCurve>(xUnit, yUnit, 0);
    const int points = lines.empty() ? 0 : static_cast<int>(lines[0].size());
    pCurve->SetSize(static_cast<int>(lines.size()), points, true);
    for (int j = 0; j < static_cast<int>(lines.size()); ++j)
        for (int i = 0; i < points; ++i)
            pCurve->SetPoint(j, i, lines[j][i].x, lines[j][i].y);
    pCurve->UpdateLimits(false);
    return pCurve;
}

class CurveTest : public ProcessLogTest
{
};
} // namespace

TEST_F(CurveTest, NewCurveIsEmptyWithTheExtentsOfNothing)
{
    CCurve curve("nm", "nA", 0);
    EXPECT_EQ(curve.GetNumberOfLines(), 0);
    EXPECT_EQ(curve.GetNumberOfPoints(-1), 0);
    EXPECT_TRUE(curve.IsNormalState());
    EXPECT_EQ(curve.GetStateName(), "Normal state");
    EXPECT_EQ(curve.GetVersion(), "3.0 (July 2004)");
    EXPECT_EQ(curve.GetHeader()->GetString(MISCELLANEOUS, "First Forward"), "Yes");
    EXPECT_TRUE(curve.IsCurve());
    EXPECT_TRUE(curve.IsGenericCurve());
    EXPECT_EQ(curve.GetFileTitle(), "Generic curve file");
    const CRealPoint expected[] = {{0, 0}, {0, -5}, {-5, 0}, {-5, -5}};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(curve.GetMaxima()[c], expected[c]) << c;
        EXPECT_EQ(curve.GetMinima()[c], expected[c]) << c;
    }
    EXPECT_EQ(curve.GetDrawingSettings()->GetOwner(), &curve);
}

TEST_F(CurveTest, SizeWritesTheHeaderCountsAndOwnPointCounts)
{
    CCurve curve("nm", "nA", 0);
    ASSERT_TRUE(curve.SetSize(3, 5, true));
    CImageHeader* pHeader = curve.GetHeader();
    EXPECT_EQ(pHeader->GetString(GENERAL, "Number of lines"), "3");
    EXPECT_EQ(pHeader->GetString(GENERAL, "Number of points"), "5");
    EXPECT_EQ(pHeader->GetString("Number of Points", "Number of Points 0002"), "5");
    EXPECT_EQ(curve.GetDrawingSettings()->GetNumberOfLines(), 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(curve.GetX(j, i), 0.0);

    curve.SetNumberOfPoints(1, 2);
    curve.SetNumberOfPoints(6, 4);
    EXPECT_EQ(curve.GetNumberOfPoints(-1), 5);
    EXPECT_EQ(curve.GetNumberOfPoints(1), 2);
    EXPECT_EQ(curve.GetNumberOfPoints(4), -1) << "the filler of a line that got no count";
    EXPECT_EQ(curve.GetNumberOfPoints(6), 4);
    EXPECT_EQ(curve.GetNumberOfPoints(7), 5) << "beyond the counts: the matrix width";
    EXPECT_EQ(pHeader->GetString("Number of Points", "Number of Points 0006"), "4");

    CCurve uncounted("", "", 0);
    uncounted.SetSize(2, 4, false);
    EXPECT_EQ(uncounted.GetNumberOfPoints(1), 4);
    EXPECT_FALSE(uncounted.GetHeader()->HasSection("Number of Points"));
}

TEST_F(CurveTest, ManyLinesGetEveryPointCountKey)
{
    CCurve curve("", "", 0);
    ASSERT_TRUE(curve.SetSize(10005, 1, true));
    CImageHeader* pHeader = curve.GetHeader();
    EXPECT_EQ(pHeader->GetSectionKeys("Number of Points").GetSize(), 10005);
    EXPECT_EQ(pHeader->GetString("Number of Points", "Number of Points 0005"), "1");
    EXPECT_EQ(pHeader->GetString("Number of Points", "Number of Points 10004"), "1");
    EXPECT_EQ(curve.GetNumberOfPoints(10004), 1);
    EXPECT_EQ(curve.GetNumberOfPoints(9999), 1);
    curve.SetNumberOfPoints(10001, 0);
    EXPECT_EQ(pHeader->GetString("Number of Points", "Number of Points 10001"), "0");
}

TEST_F(CurveTest, LinesWithoutPointsMakeAnEmptyCurve)
{
    CCurve curve("", "", 0);
    curve.SetSize(4, 0, true);
    EXPECT_EQ(curve.GetNumberOfLines(), 0);
    EXPECT_EQ(curve.GetNumberOfPoints(-1), 0);
    curve.UpdateLimits(false);
    EXPECT_EQ(curve.GetMinY(2, 2), 0.0);
    EXPECT_FALSE(curve.SetSize(-1, 3, true));
    EXPECT_EQ(curve.GetNumberOfLines(), 0);
}

TEST_F(CurveTest, LimitsCoverTheVisibleLinesForEveryScaleCombination)
{
    auto pCurve = MakeCurve({{{-1, 4}, {10, 0.01}, {100, -3}}, {{0.1, 1000}, {2, 2}, {3, 5}}});
    EXPECT_EQ(pCurve->GetMinX(2, 2), -1.0);
    EXPECT_EQ(pCurve->GetMaxX(2, 2), 100.0);
    EXPECT_EQ(pCurve->GetMinY(2, 2), -3.0);
    EXPECT_EQ(pCurve->GetMaxY(2, 2), 1000.0);
    // Linear X, logarithmic Y: points with Y > 0.
    EXPECT_EQ(pCurve->GetMinX(2, 1), -1.0);
    EXPECT_EQ(pCurve->GetMaxX(2, 1), 10.0);
    EXPECT_DOUBLE_EQ(pCurve->GetMinY(2, 1), -2.0);
    EXPECT_DOUBLE_EQ(pCurve->GetMaxY(2, 1), 3.0);
    // Logarithmic X, linear Y: points with X > 0.
    EXPECT_DOUBLE_EQ(pCurve->GetMinX(1, 2), -1.0);
    EXPECT_DOUBLE_EQ(pCurve->GetMaxX(1, 2), 2.0);
    EXPECT_EQ(pCurve->GetMinY(1, 2), -3.0);
    EXPECT_EQ(pCurve->GetMaxY(1, 2), 1000.0);
    // Both logarithmic: X > 0 and Y > 0.
    EXPECT_DOUBLE_EQ(pCurve->GetMinX(1, 1), -1.0);
    EXPECT_DOUBLE_EQ(pCurve->GetMaxX(1, 1), 1.0);
    EXPECT_DOUBLE_EQ(pCurve->GetMinY(1, 1), -2.0);
    EXPECT_DOUBLE_EQ(pCurve->GetMaxY(1, 1), 3.0);

    // Code 0 follows the drawing settings' bottom and left scales.
    EXPECT_EQ(pCurve->GetScaleCombination(0, 0), 0);
    pCurve->GetDrawingSettings()->GetScaleSettings(1)->SetScaleType("Log10");
    EXPECT_EQ(pCurve->GetScaleCombination(0, 0), 1);
    pCurve->GetDrawingSettings()->GetScaleSettings(1)->SetScaleType("log10");
    EXPECT_EQ(pCurve->GetScaleCombination(0, 0), 0) << "only the exact name is logarithmic";
    EXPECT_EQ(pCurve->GetScaleCombination(1, 2), 2);
    EXPECT_EQ(pCurve->GetScaleCombination(0, 1), 1);
    EXPECT_EQ(pCurve->GetScaleCombination(7, 7), 3);

    pCurve->ShowLine(0, false);
    pCurve->UpdateLimits(false);
    EXPECT_EQ(pCurve->GetMaxX(2, 2), 3.0) << "a hidden line does not count";
    EXPECT_EQ(pCurve->GetMinX(2, 2), -1.0) << "but the extents start at point 0 of line 0";
    EXPECT_EQ(pCurve->GetMaxY(2, 2), 1000.0);
}

TEST_F(CurveTest, OnlyNegativeValuesHaveNoLogarithmicExtents)
{
    auto pCurve = MakeCurve({{{1, -4}, {2, -1}}});
    EXPECT_EQ(pCurve->GetMinY(2, 1), -5.0);
    EXPECT_EQ(pCurve->GetMaxY(2, 1), -5.0);
    EXPECT_EQ(pCurve->GetMinX(2, 1), 0.0);
    EXPECT_EQ(pCurve->GetMinY(1, 1), -5.0);
    EXPECT_EQ(pCurve->GetMinY(1, 2), -4.0);
    EXPECT_DOUBLE_EQ(pCurve->GetMaxX(1, 2), std::log10(2.0));
}

TEST_F(CurveTest, AverageNeedsSharedXAndCountsOnlyOwnPoints)
{
    auto pCurve = MakeCurve({{{0, 1}, {1, 2}, {2, 3}}, {{0, 3}, {1, 6}, {2, 100}}});
    ASSERT_TRUE(pCurve->IsAverageValid());
    EXPECT_EQ(pCurve->GetAverageX(1), 1.0);
    EXPECT_EQ(pCurve->GetAverageY(0), 2.0);
    EXPECT_EQ(pCurve->GetAverageY(1), 4.0);
    EXPECT_EQ(pCurve->GetAverageY(2), 51.5);
    pCurve->SetNumberOfPoints(1, 2);
    pCurve->UpdateLimits(false);
    EXPECT_EQ(pCurve->GetAverageY(2), 3.0) << "line 1 owns no point 2";

    pCurve->GetDrawingSettings()->SetShowAverage(true);
    ASSERT_TRUE(pCurve->IsAverageShown());
    pCurve->SetX(1, 2, 2.5);
    pCurve->UpdateLimits(false);
    EXPECT_FALSE(pCurve->IsAverageValid());
    EXPECT_FALSE(pCurve->GetDrawingSettings()->IsAverageShown()) << "the show-average flag goes off";
}

TEST_F(CurveTest, AverageStopsAtTheFirstPointWhoseXDifferAndKeepsTheRest)
{
    auto pCurve = MakeCurve({{{0, 1}, {1, 2}, {2, 3}, {3, 4}},
                             {{0, 3}, {1, 4}, {2, 5}, {3, 6}},
                             {{0, 5}, {1, 6}, {2, 7}, {3, 8}}});
    ASSERT_TRUE(pCurve->IsAverageValid());
    EXPECT_EQ(pCurve->GetAverageY(3), 6.0);
    // The X of line 2 differ from the others at point 3, those of line 1 at point 2: the first counts.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            pCurve->SetY(j, i, 10.0 * (j + 1));
    pCurve->SetX(2, 3, 3.5);
    pCurve->SetX(1, 2, 2.5);
    pCurve->UpdateLimits(false);
    EXPECT_FALSE(pCurve->IsAverageValid());
    EXPECT_EQ(pCurve->GetAverageY(0), 20.0);
    EXPECT_EQ(pCurve->GetAverageY(1), 20.0);
    EXPECT_EQ(pCurve->GetAverageY(2), 5.0) << "points from the first that differ keep their average";
    EXPECT_EQ(pCurve->GetAverageY(3), 6.0);

    // Hidden lines are left out when asked, and their X with them.
    pCurve->ShowLine(1, false);
    pCurve->ShowLine(2, false);
    pCurve->ComputeAverage(false, false);
    EXPECT_TRUE(pCurve->IsAverageValid());
    EXPECT_EQ(pCurve->GetAverageY(2), 10.0);
    EXPECT_EQ(pCurve->GetAverageX(3), 3.0);
}

TEST_F(CurveTest, ExtentsKeepTheFirstOfEqualValuesAndNeverNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto pCurve =
        MakeCurve({{{1, 5}, {0.0, -0.0}, {-0.0, 0.0}, {2, nan}}, {{nan, 7}, {-0.0, 0.0}, {3, -1}, {4, 2}}});
    EXPECT_EQ(pCurve->GetMinX(2, 2), 0.0);
    EXPECT_FALSE(std::signbit(pCurve->GetMinX(2, 2))) << "0 came before -0";
    EXPECT_EQ(pCurve->GetMinY(2, 2), -1.0);
    EXPECT_EQ(pCurve->GetMaxY(2, 2), 7.0);
    EXPECT_EQ(pCurve->GetMaxX(2, 2), 4.0);
    // Positive Y only: points 0, 1 of line 1 and 3 of line 1.
    EXPECT_EQ(pCurve->GetMinX(2, 1), 1.0);
    EXPECT_EQ(pCurve->GetMaxX(2, 1), 4.0);

    // New matrices hold zeros, whose extents are those of nothing; the same shape keeps the values.
    ASSERT_TRUE(pCurve->SetSize(3, 2, true));
    const CRealPoint nothing[] = {{0, 0}, {0, -5}, {-5, 0}, {-5, -5}};
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(pCurve->GetMaxima()[c], nothing[c]) << c;
        EXPECT_EQ(pCurve->GetMinima()[c], nothing[c]) << c;
    }
    pCurve->SetPoint(2, 1, 3.0, 4.0);
    ASSERT_TRUE(pCurve->SetSize(3, 2, true));
    EXPECT_EQ(pCurve->GetMaxX(2, 2), 3.0);
    EXPECT_EQ(pCurve->GetMaxY(2, 2), 4.0);
}

TEST_F(CurveTest, LargeCurvesHaveTheExtentsAndAverageOfOnePassInOrder)
{
    // Enough values for the scans to be shared among threads: extents and sums must still be
    // those of one pass over the lines in order.
    const int lines = 300;
    const int points = 4000;
    CCurve curve("nm", "nA", 0);
    ASSERT_TRUE(curve.SetSize(lines, points, true));
    const auto yAt = [](int j, int i, int salt)
    {
        std::uint64_t bits = (static_cast<std::uint64_t>(j) * 7919 + static_cast<std::uint64_t>(i) + salt) *
                             0x9E3779B97F4A7C15ull;
        bits ^= bits >> 29;
        return -1.0 - static_cast<double>(bits % 100000) / 1000.0;
    };
    for (int j = 0; j < lines; ++j)
        for (int i = 0; i < points; ++i)
        {
            curve.GetXLine(j)[i] = i * 0.5 - 1000.0;
            curve.GetYLine(j)[i] = yAt(j, i, 0);
        }
    // The largest Y is 0 twice, -0 first; NaN is never an extent.
    curve.GetYLine(10)[3999] = -0.0;
    curve.GetYLine(290)[0] = 0.0;
    curve.GetYLine(150)[7] = std::numeric_limits<double>::quiet_NaN();
    curve.SetNumberOfPoints(123, 2500);
    curve.UpdateLimits(false);
    EXPECT_EQ(curve.GetMaxY(2, 2), 0.0);
    EXPECT_TRUE(std::signbit(curve.GetMaxY(2, 2)));
    EXPECT_EQ(curve.GetMinX(2, 2), -1000.0);
    EXPECT_EQ(curve.GetMaxX(2, 2), 999.5);
    // Positive X only: from point 2001 on, -0 of line 10 among them.
    double lowest = DBL_MAX;
    for (int j = 0; j < lines; ++j)
        for (int i = 2001; i < points; ++i)
            if (curve.GetY(j, i) < lowest)
                lowest = curve.GetY(j, i);
    EXPECT_EQ(curve.GetMinY(1, 2), lowest);
    EXPECT_TRUE(std::signbit(curve.GetMaxY(1, 2)));
    const auto averageOf = [&](int i)
    {
        double sum = 0.0;
        int count = 0;
        for (int j = 0; j < lines; ++j)
            if (curve.GetNumberOfPoints(j) > i)
            {
                sum += curve.GetY(j, i);
                ++count;
            }
        return sum / count;
    };
    ASSERT_TRUE(curve.IsAverageValid());
    for (int i : {0, 1, 2499, 2500, 2501, 3999})
        EXPECT_EQ(curve.GetAverageY(i), averageOf(i)) << i;
    EXPECT_EQ(curve.GetAverageY(7), CCurve::LOG_OF_NOTHING) << "NaN is no average";

    // New Y values, and X that differ at points 3000 (line 200) and 3500 (line 50): the average of
    // the points before 3000 is new, the rest keep theirs.
    std::vector<double> before(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i)
        before[static_cast<std::size_t>(i)] = curve.GetAverageY(i);
    for (int j = 0; j < lines; ++j)
        for (int i = 0; i < points; ++i)
            curve.GetYLine(j)[i] = yAt(j, i, 1);
    curve.GetXLine(200)[3000] += 0.25;
    curve.GetXLine(50)[3500] += 0.25;
    curve.UpdateLimits(false);
    EXPECT_FALSE(curve.IsAverageValid());
    for (int i : {0, 1234, 2999})
        EXPECT_EQ(curve.GetAverageY(i), averageOf(i)) << i;
    for (int i : {3000, 3001, 3500, 3999})
        EXPECT_EQ(curve.GetAverageY(i), before[static_cast<std::size_t>(i)]) << i;
}

TEST_F(CurveTest, ShownAverageCountsInTheLimits)
{
    auto pCurve = MakeCurve({{{0, 1}, {1, 3}}, {{0, 3}, {1, 5}}});
    pCurve->ShowLine(0, false);
    pCurve->ShowLine(1, false);
    pCurve->GetDrawingSettings()->SetShowAverage(true);
    pCurve->UpdateLimits(false);
    EXPECT_EQ(pCurve->GetMinY(2, 2), 1.0) << "combination 0 starts at point 0 of line 0";
    EXPECT_EQ(pCurve->GetMaxY(2, 2), 4.0) << "the average is the only visible item";
}

TEST_F(CurveTest, HidingTheLastVisibleThingIsRefused)
{
    auto pCurve = MakeCurve({{{0, 1}, {1, 2}}, {{0, 3}, {1, 4}}});
    EXPECT_FALSE(pCurve->IsAverageShown());
    pCurve->ToggleLine(1);
    EXPECT_FALSE(pCurve->IsLineVisible(1));
    EXPECT_EQ(pCurve->CountHiddenLines(), 2);
    pCurve->ToggleLine(0);
    EXPECT_TRUE(pCurve->IsLineVisible(0)) << "line 0 is all that is left";
    pCurve->ShowAverage(true);
    EXPECT_TRUE(pCurve->IsAverageShown());
    pCurve->ToggleLine(0);
    EXPECT_FALSE(pCurve->IsLineVisible(0));
    pCurve->ShowAverage(false);
    EXPECT_TRUE(pCurve->IsAverageShown()) << "the average is all that is left";
    EXPECT_EQ(pCurve->IsLineVisible(2), pCurve->IsLineVisible(-1))
        << "the index after the lines is the average";
}

TEST_F(CurveTest, ReciprocalUnitsAreWrappedAndInverted)
{
    const struct
    {
        const char* unit;
        const char* normalized;
    } cases[] = {
        {"1/nm", "{1/nm}"}, {"1/{V/nm}", "{nm/V}"}, {"1/{1/nm}", "nm"}, {"1/{1/s}", "s"},
        {"nm", "nm"},       {"1/", "{1/}"},         {"1", "1"},         {"", ""},
        {"1/{s}", "{1/s}"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CCurve::NormalizeReciprocalUnit(test.unit), test.normalized) << test.unit;
    CCurve curve("1/{V/nm}", "1/A", 0);
    EXPECT_EQ(curve.GetXUnit(), "{nm/V}");
    EXPECT_EQ(curve.GetYUnit(), "{1/A}");
}

TEST_F(CurveTest, AxisTextsKeepTheirMarksUntilAskedForUnits)
{
    CCurve curve("nm", "nA", 0);
    curve.SetXAxisText(CFormattedString("Z[#x] ## I[#y]", true));
    EXPECT_EQ(curve.GetXAxisText(false).GetText(), "Z[#x] ## I[#y]");
    EXPECT_EQ(curve.GetXAxisText(true).GetText(), "Z[nm] # I[nA]");
    EXPECT_EQ(curve.ReplaceUnitMarks("###x"), "#nm") << "\"##\" goes first";
    curve.SetYAxisText(CFormattedString("x^2", true));
    EXPECT_EQ(curve.GetYAxisText(false).GetText(), "x^^2");
}

TEST_F(CurveTest, HeaderKeysOfTheCurve)
{
    CCurve curve("nm", "nA", 0);
    EXPECT_EQ(curve.GetLineName(3), "Line 3");
    curve.SetLineName(3, "Backward");
    EXPECT_EQ(curve.GetLineName(3), "Backward");
    EXPECT_EQ(curve.GetHeader()->GetString("Names of lines", "Name of line3"), "Backward");

    EXPECT_FALSE(curve.IsFirstBackward());
    curve.SetFirstForward(true);
    EXPECT_EQ(curve.GetHeader()->GetString(MISCELLANEOUS, "First Forward"), "No");
    EXPECT_FALSE(curve.IsFirstBackward()) << "the two keys are distinct";
    curve.GetHeader()->SetBool(MISCELLANEOUS, "First Backward", true);
    EXPECT_TRUE(curve.IsFirstBackward());

    curve.AddProcess("Derivate");
    curve.AddProcess("Logarize");
    EXPECT_EQ(curve.GetHeader()->GetString(GENERAL, "Curve processes"), "Derivate, Logarize");
    EXPECT_NE(curve.GetTitle().Find(" :Derivate"), -1);

    curve.SetSpectroscopyDirection("Forward");
    curve.SetFromForwardFile("a.stp");
    curve.SetFromBackwardFile("b.stp");
    curve.SetComments("hello");
    EXPECT_EQ(curve.GetSpectroscopyDirection(), "Forward");
    EXPECT_EQ(curve.GetHeader()->GetString(MISCELLANEOUS, "From forward file"), "a.stp");
    EXPECT_EQ(curve.GetHeader()->GetString(MISCELLANEOUS, "From backward file"), "b.stp");
    EXPECT_EQ(curve.GetComments(), "hello");

    curve.ResetHeader();
    EXPECT_FALSE(curve.GetHeader()->HasSection(MISCELLANEOUS));
}

TEST_F(CurveTest, RangesAreMeasuresInTheAxisUnits)
{
    auto pCurve = MakeCurve({{{1, 10}, {4, 30}}}, "V", "pA");
    EXPECT_EQ(pCurve->GetXRange().GetValue(nullptr), 3.0);
    EXPECT_EQ(pCurve->GetXRange().GetUnit(), "V");
    EXPECT_EQ(pCurve->GetYRange().GetValue(nullptr), 20.0);
    EXPECT_EQ(pCurve->GetYRange().GetUnit(), "pA");
}

TEST_F(CurveTest, CopiesTakeEverythingAndAlwaysStartForward)
{
    auto pSource = MakeCurve({{{0, 1}, {1, 2}}, {{0, 5}, {1, 7}}});
    pSource->SetTitle("source");
    pSource->SetSourceName("file.cur");
    pSource->SetStateName(CCurve::STATE_DERIVATE);
    pSource->SetFirstForward(true);
    pSource->SetNumberOfPoints(1, 1);
    pSource->SetSaveViewSettings(true);
    CCurve copy(pSource.get());
    EXPECT_EQ(copy.GetTitle(), "source");
    EXPECT_EQ(copy.GetSourceName(), "file.cur");
    EXPECT_TRUE(copy.IsDerivateState());
    EXPECT_EQ(copy.GetY(1, 1), 7.0);
    EXPECT_EQ(copy.GetNumberOfPoints(1), 1);
    EXPECT_EQ(copy.GetAverageY(0), 3.0);
    EXPECT_EQ(copy.GetMaxY(2, 2), 7.0);
    EXPECT_EQ(copy.GetHeader()->GetString(MISCELLANEOUS, "First Forward"), "Yes");
    EXPECT_FALSE(copy.GetSaveViewSettings());
    EXPECT_EQ(copy.GetDrawingSettings()->GetOwner(), &copy);
    EXPECT_NE(copy.GetSerial(), pSource->GetSerial());
    pSource->SetY(0, 0, 99);
    EXPECT_EQ(copy.GetY(0, 0), 1.0);
}

TEST_F(CurveTest, ClonesKeepTheKindAndOthersBecomeGeneric)
{
    CCurveFZ fz("nm", "V", 0);
    CCurveHistogram histogram("nm", "events", 0);
    CCurveIV iv("V", "nA", 0);
    CCurveIZ iz("nm", "nA", 0);
    CCurveProfile profile("nm", "nm", 0);
    CCurveZV zv("V", "nm", 0);
    CCurve generic("", "", 0);
    CCurveFFT fft(&generic);
    CCurveForceClamp clamp("Z", "nm", "Time", "ms", 0);
    const struct
    {
        const CCurve* pCurve;
        const char* className;
    } cases[] = {{&fz, "CCurveFZ"},           {&histogram, "CCurveHistogram"},
                 {&iv, "CCurveIV"},           {&iz, "CCurveIZ"},
                 {&profile, "CCurveProfile"}, {&zv, "CCurveZV"},
                 {&generic, "CCurve"},        {&fft, "CCurve"},
                 {&clamp, "CCurve"}};
    for (const auto& test : cases)
    {
        std::unique_ptr<CCurve> pClone(test.pCurve->Clone());
        ASSERT_TRUE(pClone);
        EXPECT_STREQ(pClone->GetRuntimeClassName(), test.className) << test.pCurve->GetRuntimeClassName();
    }
}

TEST_F(CurveTest, TypedCopiesFollowTheUnits)
{
    const struct
    {
        const char* xUnit;
        const char* yUnit;
        const char* className;
    } cases[] = {
        {"nm", "V", "CCurveFZ"},         {"\xC5", "N", "CCurveFZ"}, {"\xB5m", "pA", "CCurveIZ"},
        {"nm", "\xC5", "CCurveProfile"}, {"mV", "nA", "CCurveIV"},  {"V", "m", "CCurveZV"},
        {"Hz", "nm", "CCurve"},          {"s", "V", "CCurve"},      {"", "", "CCurve"},
    };
    for (const auto& test : cases)
    {
        CCurve source(test.xUnit, test.yUnit, 0);
        std::unique_ptr<CCurve> pCopy(CCurve::CreateTypedCopyByUnits(&source));
        ASSERT_TRUE(pCopy);
        EXPECT_STREQ(pCopy->GetRuntimeClassName(), test.className) << test.xUnit << " " << test.yUnit;
        EXPECT_EQ(pCopy->GetXUnit(), test.xUnit);
    }
    EXPECT_EQ(CCurve::CreateTypedCopyByUnits(nullptr), nullptr);
}

TEST_F(CurveTest, PointLookups)
{
    auto pCurve = MakeCurve({{{0, 0}, {1, 10}, {2, 20}, {4, 40}}, {{10, 5}, {8, 4}, {6, 3}, {4, 2}}});
    EXPECT_EQ(pCurve->GetNearestPointIndex(2.9, 0), 2);
    EXPECT_EQ(pCurve->GetNearestPointIndex(3.0, 0), 2) << "the first of two equal distances";
    EXPECT_EQ(pCurve->GetNearestPointIndex(-7, 0), 0);

    EXPECT_DOUBLE_EQ(pCurve->GetIndexFromX(2.0, 0, true, 0), 1.5);
    EXPECT_EQ(pCurve->GetIndexFromX(9.0, 0, true, 0), 3.0);
    EXPECT_EQ(pCurve->GetIndexFromX(-9.0, 0, true, 0), 0.0);
    EXPECT_DOUBLE_EQ(pCurve->GetIndexFromX(3.0, 0, false, 0), 2.5);
    EXPECT_DOUBLE_EQ(pCurve->GetIndexFromX(1.5, 0, false, 1.2), 1.5);
    EXPECT_EQ(pCurve->GetIndexFromX(5.0, 0, false, 0), 3.0) << "outside: nearer to the end";
    EXPECT_DOUBLE_EQ(pCurve->GetIndexFromX(7.0, 1, false, 0), 1.5);

    EXPECT_EQ(pCurve->GetYAtIndex(2.0, 0), 20.0);
    EXPECT_DOUBLE_EQ(pCurve->GetYAtIndex(2.25, 0), 25.0);

    int index = 0;
    EXPECT_EQ(pCurve->InterpolateAtX(0, index, 3.0), CRealPoint(3.0, 30.0));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(pCurve->InterpolateAtX(0, index, 0.9), CRealPoint(0.9, 9.0));
    EXPECT_EQ(index, 1) << "the nearer neighbour";
    EXPECT_EQ(pCurve->InterpolateAtX(0, index, -1.0), CRealPoint(0.0, 0.0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(pCurve->InterpolateAtX(0, index, 5.0), CRealPoint(4.0, 40.0));
    EXPECT_EQ(index, 2);
    index = 99;
    EXPECT_EQ(pCurve->InterpolateAtX(1, index, 5.0), CRealPoint(5.0, 2.5)) << "a falling line";
    EXPECT_EQ(index, 2);
}

TEST_F(CurveTest, MaxDifferenceComparesLineZero)
{
    auto pA = MakeCurve({{{0, 1}, {1, 2}}});
    auto pB = MakeCurve({{{0.5, 1}, {1, 5}}});
    EXPECT_EQ(pA->GetMaxDifference(pB.get(), 1), 0.5);
    EXPECT_EQ(pA->GetMaxDifference(pB.get(), 2), 3.0);
    EXPECT_EQ(pA->GetMaxDifference(pB.get(), 3), 3.0);
    auto pWide = MakeCurve({{{0, 1}, {1, 2}, {2, 3}}});
    EXPECT_EQ(pA->GetMaxDifference(pWide.get(), 2), -1.0);
    CCurve empty("", "", 0);
    EXPECT_EQ(empty.GetMaxDifference(&empty, 2), -1.0);
}

TEST_F(CurveTest, DrawingSettingsAreCopiedAndStayOwned)
{
    CCurve curve("", "", 0);
    CCurveDrawingSettings other(1);
    other.SetBackgroundColor(RGB(1, 2, 3));
    curve.SetDrawingSettings(&other);
    EXPECT_EQ(curve.GetDrawingSettings()->GetBackgroundColor(), RGB(1, 2, 3));
    EXPECT_EQ(curve.GetDrawingSettings()->GetKind(), 1);
    EXPECT_EQ(curve.GetDrawingSettings()->GetOwner(), &curve);

    auto pCurve = MakeCurve({{{0, 1}, {2, 3}}});
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetMaxX(2, 2), 2.0) << "the extents come from the curve";
    EXPECT_EQ(other.GetMaxX(2, 2), DBL_MAX) << "settings without a curve span everything";
}

TEST_F(CurveTest, CurveSettingsGoToTheHeaderOnlyWhenAsked)
{
    CCurve curve("", "", 0);
    curve.GetDrawingSettings()->GetScaleSettings(1)->SetScaleType("Log10");
    curve.WriteCurveSettingsWithView();
    CImageHeader* pHeader = curve.GetHeader();
    EXPECT_EQ(pHeader->GetString("Curve Settings", "Left scale, Scale type"), "Log10");
    CCurve other("", "", 0);
    other.GetHeader()->Copy(*pHeader);
    other.ReadCurveSettings();
    EXPECT_TRUE(other.GetDrawingSettings()->GetScaleSettings(1)->IsLog10());
    curve.WriteCurveSettings();
    EXPECT_FALSE(pHeader->HasSection("Curve Settings"));
}

TEST_F(CurveTest, StoresWaitForTheDataLockAndPassForItsOwner)
{
    auto pCurve = MakeCurve({{{0, 1}, {1, 2}}});
    ASSERT_TRUE(pCurve->LockMutex(CCurve::MUTEX_DATA, "test"));
    EXPECT_TRUE(pCurve->SetPoint(0, 0, 5, 6)) << "the lock is recursive for its owner";

    HANDLE hStored = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(hStored, nullptr);
    std::atomic<bool> bResult{false};
    std::function<DWORD()> store = [&]() -> DWORD
    {
        bResult = pCurve->SetY(0, 1, 42) != FALSE;
        SetEvent(hStored);
        return 0;
    };
    HANDLE hThread = CreateThread(
        nullptr, 0, [](LPVOID p) -> DWORD { return (*static_cast<std::function<DWORD()>*>(p))(); }, &store, 0,
        nullptr);
    ASSERT_NE(hThread, nullptr);
    EXPECT_EQ(WaitForSingleObject(hStored, 200), WAIT_TIMEOUT) << "the writer waits for the lock";
    EXPECT_EQ(pCurve->GetY(0, 1), 2.0);
    pCurve->ReleaseMutex(CCurve::MUTEX_DATA);
    EXPECT_EQ(WaitForSingleObject(hStored, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hThread, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(pCurve->GetY(0, 1), 42.0);
    CloseHandle(hThread);
    CloseHandle(hStored);
}
