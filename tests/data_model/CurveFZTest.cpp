#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "common/ProcessLogTest.h"
#include "data/CurveFZ.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"

namespace
{
using Values = std::vector<double>;

// One line per entry of ys, X := 0, 1, 2 ... unless xs gives it.
std::unique_ptr<CCurveFZ> MakeCurve(const std::vector<Values>& ys, const std::vector<Values>& xs = {},
                                    const char* yUnit = "V")
{
    auto pCurve = std::make_unique<CCurveFZ>("nm", yUnit, 0);
    pCurve->SetSize(static_cast<int>(ys.size()), static_cast<int>(ys[0].size()), true);
    for (std::size_t line = 0; line < ys.size(); ++line)
        for (std::size_t i = 0; i < ys[line].size(); ++i)
            pCurve->SetPoint(static_cast<int>(line), static_cast<int>(i),
                             xs.empty() ? static_cast<double>(i) : xs[line][i], ys[line][i]);
    pCurve->UpdateLimits(false);
    return pCurve;
}

Values Line(int n, const std::function<double(int)>& y)
{
    Values values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = y(i);
    return values;
}

class CurveFZTest : public ProcessLogTest
{
};
} // namespace

TEST_F(CurveFZTest, SlopeSearchesFindTheKinksAndKeepTheFirstOfEqualChanges)
{
    const struct
    {
        const char* name;
        int n;
        std::function<double(int)> y;
        int increase;
        int decrease;
    } cases[] = {
        // Flat, then rising from point 20: the slope angle rises most around 20; it never falls, so
        // every flat window ties and the search start stays.
        {"rising", 40, [](int i) { return i < 20 ? 0.0 : i - 20.0; }, 20, 5},
        {"falling", 40, [](int i) { return i < 20 ? 0.0 : 20.0 - i; }, 5, 20},
        {"straight", 40, [](int i) { return 2.0 * i; }, 5, 5},
        {"ten points", 10, [](int i) { return i < 5 ? 0.0 : i * 3.0; }, 0, 0},
        {"eleven points", 11, [](int i) { return i < 5 ? 0.0 : i * 3.0; }, 5, 5},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        auto pCurve = MakeCurve({Line(test.n, test.y)});
        EXPECT_EQ(pCurve->FindSlopeIncreaseIndex(0), test.increase);
        EXPECT_EQ(pCurve->FindSlopeDecreaseIndex(0), test.decrease);
    }
    auto pCurve = MakeCurve({Line(40, cases[0].y)});
    EXPECT_EQ(pCurve->FindSlopeIncreaseIndex(1), 0) << "a line the curve does not have";
    EXPECT_EQ(pCurve->FindSlopeIncreaseIndex(-1), 0);
}

TEST_F(CurveFZTest, ZeroForceSearchBeforeAndAfterTheContact)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Approach: baseline 1 over points 0 .. 4 (a = 10), below it after the contact b = 15 until 22.
    Values approach = Line(30, [](int i) { return i < 5 ? 1.0 : (i == 22 ? 1.0 : 0.0); });
    approach[12] = 5.0; // before b: never looked at
    Values never = Line(30, [](int i) { return i < 5 ? 1.0 : 0.0; });
    // Retraction (a >= b): the baseline is the mean over (20 - 16) / 2 = 2 .. 19, 11 / 18; points 0
    // and 1 lie outside it.
    Values retraction = Line(20, [](int i) { return i < 2 ? -50.0 : (i < 6 ? 4.0 : 0.0); });
    retraction[0] = retraction[1] = 9.0;
    retraction[3] = -1.0;
    Values unordered = retraction;
    unordered[3] = 4.0;
    unordered[2] = nan;
    const struct
    {
        const char* name;
        Values y;
        int a;
        int b;
        int expected;
    } cases[] = {
        {"comes back after the contact", approach, 10, 15, 22},
        {"never comes back: the last point", never, 10, 15, 29},
        {"empty baseline: the search start", never, 1, 15, 15},
        {"b beyond the line is its last point", never, 10, 1000, 29},
        {"before the contact: first at or below the baseline", retraction, 16, 10, 3},
        {"a value that does not compare stops", unordered, 14, 10, 2},
        {"nothing before b: 0", retraction, 16, 3, 0},
        {"negative indices stay in the line", retraction, -7, -3, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        auto pCurve = MakeCurve({test.y});
        const int index = pCurve->FindZeroForceIndex(0, test.a, test.b);
        EXPECT_EQ(index, test.expected);
    }
    auto pCurve = MakeCurve({never});
    EXPECT_EQ(pCurve->FindZeroForceIndex(3, 10, 15), 0) << "a line the curve does not have";
}

TEST_F(CurveFZTest, SignificantPointSearchesStoreTheirIndices)
{
    // Forward: baseline 0, jump down at 10, contact (rise) at 20; backward mirrored in time.
    const Values forward =
        Line(40, [](int i) { return i < 10 ? 0.0 : (i < 20 ? -10.0 + i - 10 : (i - 20) * 3.0); });
    auto pCurve = MakeCurve({forward, forward});
    const int zero = pCurve->FindForwardSignificantPoints(0);
    EXPECT_EQ(pCurve->m_iJumpToContactPoint, pCurve->FindSlopeDecreaseIndex(0));
    EXPECT_EQ(pCurve->m_iContactPoint, pCurve->FindSlopeIncreaseIndex(0));
    EXPECT_EQ(zero, pCurve->m_iForwardZeroForcePoint);
    EXPECT_EQ(zero, pCurve->FindZeroForceIndex(0, pCurve->m_iJumpToContactPoint, pCurve->m_iContactPoint));
    const int backZero = pCurve->FindBackwardSignificantPoints(1);
    EXPECT_EQ(pCurve->m_iAdhesionRupturePoint, pCurve->FindSlopeIncreaseIndex(1));
    EXPECT_EQ(pCurve->m_iStabilityPoint, pCurve->FindSlopeDecreaseIndex(1));
    EXPECT_EQ(backZero, pCurve->m_iBackwardZeroForcePoint);
    for (int index : {pCurve->m_iJumpToContactPoint, pCurve->m_iContactPoint, zero, backZero})
    {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 40);
    }
}

TEST_F(CurveFZTest, MouseMovesOnePointAndStaysInsideTheLine)
{
    constexpr int WIDTH = 403; // rounded down to 400
    constexpr int HEIGHT = 302;
    // Line 0 over X 0 .. 10, line 1 only over 0 .. 4 (its own count 5).
    auto pCurve = MakeCurve({Line(11, [](int i) { return i; }), Line(11, [](int i) { return -i; })});
    pCurve->SetNumberOfPoints(1, 5);
    pCurve->UpdateLimits(false);
    const int left = pCurve->GetLeftMargin(400, 300);
    const int right = pCurve->GetRightMargin(400, 300);
    const int plot = 400 - left - right;
    auto mouseAt = [&](double x) { return left + static_cast<int>(std::ceil(x * plot / 10.0)); };
    const int untouched = -1;

    pCurve->PlaceSignificantPoint(mouseAt(6.5), WIDTH, HEIGHT, CCurveFZ::MARKER_CONTACT_OR_ADHESION, 0,
                                  CCurveFZ::DIRECTION_FORWARD);
    EXPECT_EQ(pCurve->m_iContactPoint, 7) << "the first point whose X is not below the mouse's";
    pCurve->PlaceSignificantPoint(mouseAt(2.5), WIDTH, HEIGHT, CCurveFZ::MARKER_ZERO_FORCE, 1,
                                  CCurveFZ::DIRECTION_BACKWARD_ONE_LINE);
    EXPECT_EQ(pCurve->m_iBackwardZeroForcePoint, 3);
    pCurve->PlaceSignificantPoint(mouseAt(9), WIDTH, HEIGHT, CCurveFZ::MARKER_JUMP_OR_STABILITY, 1,
                                  CCurveFZ::DIRECTION_BACKWARD);
    EXPECT_EQ(pCurve->m_iStabilityPoint, 4) << "a line that ends before the mouse gives its last point";

    // Outside the plot's horizontal margins, unknown codes and lines: nothing changes.
    pCurve->PlaceSignificantPoint(left - 1, WIDTH, HEIGHT, CCurveFZ::MARKER_JUMP_OR_STABILITY, 0,
                                  CCurveFZ::DIRECTION_FORWARD);
    pCurve->PlaceSignificantPoint(400 - right + 1, WIDTH, HEIGHT, CCurveFZ::MARKER_JUMP_OR_STABILITY, 0,
                                  CCurveFZ::DIRECTION_FORWARD);
    pCurve->PlaceSignificantPoint(mouseAt(5), WIDTH, HEIGHT, 13, 0, CCurveFZ::DIRECTION_FORWARD);
    pCurve->PlaceSignificantPoint(mouseAt(5), WIDTH, HEIGHT, CCurveFZ::MARKER_JUMP_OR_STABILITY, 0, 2);
    pCurve->PlaceSignificantPoint(mouseAt(5), WIDTH, HEIGHT, CCurveFZ::MARKER_JUMP_OR_STABILITY, 2,
                                  CCurveFZ::DIRECTION_FORWARD);
    EXPECT_EQ(pCurve->m_iJumpToContactPoint, untouched);
    EXPECT_EQ(pCurve->m_iForwardZeroForcePoint, untouched);
    EXPECT_EQ(pCurve->m_iAdhesionRupturePoint, untouched);
    EXPECT_EQ(pCurve->m_iContactPoint, 7);
}

TEST_F(CurveFZTest, DrawsThePointsOfTheChosenDirectionOnItsLine)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    constexpr int WIDTH = 400;
    constexpr int HEIGHT = 300;
    // Line 0 is y = x, line 1 is y = 10 - x, over X 0 .. 10.
    auto pCurve = MakeCurve({Line(11, [](int i) { return i; }), Line(11, [](int i) { return 10.0 - i; })});
    pCurve->m_iContactPoint = 2;
    pCurve->m_iJumpToContactPoint = 5;
    pCurve->m_iStabilityPoint = 8;
    pCurve->m_iAdhesionRupturePoint = 40; // outside the line: left out
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, WIDTH, HEIGHT);
    CBitmap* pOldBitmap = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, WIDTH, HEIGHT, WHITENESS);
    CPen* pBefore = dc.GetCurrentPen();

    const int left = pCurve->GetLeftMargin(WIDTH, HEIGHT);
    const int bottom = pCurve->GetBottomMargin(WIDTH, HEIGHT);
    const int plotWidth = WIDTH - left - pCurve->GetRightMargin(WIDTH, HEIGHT);
    const int plotHeight = HEIGHT - pCurve->GetTopMargin(WIDTH, HEIGHT) - bottom;
    auto centre = [&](int line, int index)
    {
        const double y = line == 0 ? index : 10.0 - index;
        return POINT{left + static_cast<LONG>(std::lround(index * plotWidth / 10.0)),
                     HEIGHT - bottom - static_cast<LONG>(std::lround(y * plotHeight / 10.0))};
    };
    // A ring of radius 4 (400 / 200 is below the smallest radius): its rightmost pixels.
    auto ringColourAt = [&](POINT c)
    {
        for (int dx = 3; dx <= 5; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
            {
                const COLORREF colour = dc.GetPixel(c.x + dx, c.y + dy);
                if (colour != RGB(255, 255, 255))
                    return colour;
            }
        return RGB(255, 255, 255);
    };

    // Forward points of a curve of two lines whose backward line is 1: drawn on line 0.
    pCurve->DrawSignificantPoints(&dc, SIZE{WIDTH + 3, HEIGHT + 1}, POINT{0, 0}, CCurveFZ::DIRECTION_FORWARD,
                                  1);
    EXPECT_EQ(ringColourAt(centre(0, 2)), RGB(200, 200, 254));
    EXPECT_EQ(ringColourAt(centre(0, 5)), RGB(0, 160, 252));
    EXPECT_EQ(ringColourAt(centre(1, 8)), RGB(255, 255, 255)) << "backward points are not drawn";
    EXPECT_EQ(dc.GetCurrentPen(), pBefore);

    dc.PatBlt(0, 0, WIDTH, HEIGHT, WHITENESS);
    pCurve->DrawSignificantPoints(&dc, SIZE{WIDTH, HEIGHT}, POINT{0, 0}, CCurveFZ::DIRECTION_BACKWARD, 1);
    EXPECT_EQ(ringColourAt(centre(1, 8)), RGB(255, 153, 0));
    EXPECT_EQ(ringColourAt(centre(1, 2)), RGB(255, 255, 255));
    pCurve->DrawSignificantPoints(&dc, SIZE{WIDTH, HEIGHT}, POINT{0, 0}, CCurveFZ::DIRECTION_BACKWARD, 5);
    pCurve->DrawSignificantPoints(nullptr, SIZE{WIDTH, HEIGHT}, POINT{0, 0}, CCurveFZ::DIRECTION_FORWARD, 1);
    dc.SelectObject(pOldBitmap);
}

TEST_F(CurveFZTest, FitSlopeBetweenLimitsAndFromTheLowestPoint)
{
    // X grows 0 .. 30, y = 3 x + 1: the limits 0.2 and 0.5 take the points 6 .. 15.
    auto pGrowing = MakeCurve({Line(31, [](int i) { return 3.0 * i + 1.0; })});
    double lower = 0.2;
    double upper = 0.5;
    std::vector<double> buffer(62, -1.0);
    EXPECT_DOUBLE_EQ(pGrowing->FitSlope(true, &lower, &upper, buffer.data()), 3.0);
    EXPECT_EQ(buffer[0], 6.0);
    EXPECT_EQ(buffer[9], 15.0);
    EXPECT_EQ(buffer[10], -1.0) << "ten points";
    EXPECT_EQ(buffer[31], 19.0) << "Y after the point count";
    EXPECT_EQ(lower, 0.2) << "limits given are kept";
    lower = 0.5;
    upper = 0.2;
    EXPECT_EQ(pGrowing->FitSlope(true, &lower, &upper, nullptr), 0.0) << "reversed limits fit nothing";

    // X falls from 40 to 10 (extent 30); y = 2 x down to the lowest point at 21: the fit takes the
    // points 7 .. 20 and gives their X 33 .. 20 as fractions from the smallest X, 10, where a plot
    // of the curve starts.
    Values x = Line(31, [](int i) { return 40.0 - i; });
    Values y = Line(31, [](int i) { return i < 21 ? 2.0 * (40.0 - i) : (i == 21 ? -100.0 : 50.0); });
    y[3] = 1000.0; // before imin / 3: left out of the fit
    auto pFalling = MakeCurve({y}, {x});
    lower = upper = -1.0;
    EXPECT_NEAR(pFalling->FitSlope(false, &lower, &upper, nullptr), 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(lower, 10.0 / 30.0);
    EXPECT_DOUBLE_EQ(upper, 23.0 / 30.0);
    // The same fractions as limits take the same points.
    EXPECT_NEAR(pFalling->FitSlope(true, &lower, &upper, buffer.data()), 2.0, 1e-12);
    EXPECT_EQ(buffer[0], 33.0);
    EXPECT_EQ(buffer[13], 20.0);

    // Growing X from the lowest point 1 on, leaving out the last third after it: points 1 .. 20.
    const Values rising =
        Line(31, [](int i) { return i == 0 ? 10.0 : (i < 21 ? -1000.0 + 5.0 * i : 500.0); });
    auto pRising = MakeCurve({rising});
    EXPECT_NEAR(pRising->FitSlope(false, &lower, &upper, nullptr), 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(lower, 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(upper, 20.0 / 30.0);

    auto pFlatX = MakeCurve({Values(5, 1.0)}, {Values(5, 7.0)});
    EXPECT_EQ(pFlatX->FitSlope(false, &lower, &upper, nullptr), 0.0) << "an extent of zero";
    CCurveFZ empty("nm", "V", 0);
    EXPECT_EQ(empty.FitSlope(false, &lower, &upper, nullptr), 0.0);
}

TEST_F(CurveFZTest, AdhesionAndLimitValue)
{
    auto pCurve = MakeCurve({{2.0, 0.0, -3.0, 1.0}});
    EXPECT_EQ(pCurve->GetAdhesion(), 5.0);
    EXPECT_EQ(CCurveFZ("nm", "V", 0).GetAdhesion(), 0.0);
    EXPECT_FALSE(pCurve->HasLimitValue());
    pCurve->GetHeader()->SetNumber("Limit Settings", "Limit Value", 0.0);
    EXPECT_TRUE(pCurve->HasLimitValue());
}

TEST_F(CurveFZTest, IndentationCurveInVoltsAndInForces)
{
    // A reference calibrated at 40 nN/V with a 2 N/m lever, as the calibration stores it: "Lever k"
    // -2, "Cal. constant" 40 / -2. The sample in volts, its lever constant 0: line 0 deflects as
    // much as the reference (no indentation), line 1 half as much.
    auto pSample = MakeCurve({{0.0, 0.5, 1.0}, {0.0, 0.25, 0.5}});
    auto pReference = MakeCurve({{0.0, 20.0, 40.0}, {0.0, 20.0, 40.0}}, {}, "nN");
    pSample->SetTitle("sample");
    pReference->SetXAxisText(CFormattedString("Zr[#x]", true));
    pSample->GetHeader()->SetNumber("Miscellaneous", "Lever k", 0.0);
    pReference->GetHeader()->SetNumber("Miscellaneous", "Lever k", -2.0);
    pReference->GetHeader()->SetNumber("Miscellaneous", "Cal. constant", -20.0);
    std::unique_ptr<CCurveFZ> pIndentation(pSample->CreateIndentationCurve(pReference.get()));
    ASSERT_TRUE(pIndentation);
    EXPECT_EQ(pIndentation->GetTitle(), "Indentation Curve");
    EXPECT_EQ(pIndentation->GetXAxisText(false).GetText(), "Zr[#x]");
    EXPECT_EQ(pIndentation->GetYUnit(), "nN");
    ASSERT_EQ(pIndentation->GetNumberOfLines(), 2);
    ASSERT_EQ(pIndentation->GetNumberOfPoints(-1), 3);
    // F = 40 nN/V x S, as the calibration turns volts into force; X = (F - Fref) / k.
    double lfForces = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pIndentation->GetX(0, i), 0.0) << "the reference's own deflection indents nothing, " << i;
        lfForces += pIndentation->GetY(0, i);
    }
    EXPECT_EQ(lfForces, 60.0) << "0, 20 and 40 nN";
    // Line 1: F 0, 10, 20 nN against 0, 20, 40: indentations 0, 5 and 10 nm.
    const CRealPoint expected[] = {{0.0, 0.0}, {5.0, 10.0}, {10.0, 20.0}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pIndentation->GetPoint(1, i), expected[i]) << i;
    // The same half deflection recorded in mV, against a reference whose Z is in micrometres.
    auto pMillivolts = MakeCurve({{0.0, 250.0, 500.0}, {0.0, 250.0, 500.0}}, {}, "mV");
    pReference->SetXUnit("\xB5m");
    std::unique_ptr<CCurveFZ> pFromMillivolts(pMillivolts->CreateIndentationCurve(pReference.get()));
    ASSERT_TRUE(pFromMillivolts);
    EXPECT_EQ(pFromMillivolts->GetXUnit(), "\xB5m");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(pFromMillivolts->GetX(0, i), expected[i].x / 1000.0, 1e-12) << "mV, " << i;
        EXPECT_NEAR(pFromMillivolts->GetY(0, i), expected[i].y, 1e-12) << "mV, " << i;
    }
    EXPECT_EQ(pIndentation->GetHeader()->GetNumber("Miscellaneous", "Lever k"), -2.0);
    EXPECT_EQ(pIndentation->GetHeader()->GetNumber("Miscellaneous", "Cal. constant"), -20.0);
    EXPECT_EQ(pIndentation->GetHeader()->GetString("General Info", "Curve processes"), "Calibrate");

    // In forces: X = (R - S) / (-k), Y = S; the calibration constant stays 0.
    auto pForces = MakeCurve({{1.0, 2.0, 0.5}}, {}, "nN");
    pForces->GetHeader()->SetNumber("Miscellaneous", "Lever k", 2.0);
    pForces->GetHeader()->SetNumber("Miscellaneous", "Cal. constant", 2.0);
    auto pForceReference = MakeCurve({{3.0, 3.0, 3.0}}, {}, "nN");
    std::unique_ptr<CCurveFZ> pForceIndentation(pForces->CreateIndentationCurve(pForceReference.get()));
    ASSERT_TRUE(pForceIndentation);
    EXPECT_EQ(pForceIndentation->GetPoint(0, 0), CRealPoint(-1.25, 0.5));
    EXPECT_EQ(pForceIndentation->GetPoint(0, 2), CRealPoint(-0.5, 2.0));
    EXPECT_EQ(pForceIndentation->GetHeader()->GetNumber("Miscellaneous", "Cal. constant"), 0.0);

    // Forces of other prefixes are taken in nN: 2000 pN against 3 nN.
    auto pPiconewtons = MakeCurve({{1000.0, 2000.0, 500.0}}, {}, "pN");
    pPiconewtons->GetHeader()->SetNumber("Miscellaneous", "Lever k", 2.0);
    std::unique_ptr<CCurveFZ> pFromPiconewtons(pPiconewtons->CreateIndentationCurve(pForceReference.get()));
    ASSERT_TRUE(pFromPiconewtons);
    EXPECT_NEAR(pFromPiconewtons->GetX(0, 2), -0.5, 1e-12);
    EXPECT_NEAR(pFromPiconewtons->GetY(0, 2), 2.0, 1e-12);
}

TEST_F(CurveFZTest, IndentationCurveRefusesOtherShapesAndMissingLeverConstants)
{
    auto pReference = MakeCurve({{3.0, 3.0, 3.0}, {2.0, 4.0, 6.0}});
    pReference->GetHeader()->SetNumber("Miscellaneous", "Lever k", 0.5);
    auto pFewerPoints = MakeCurve({{1.0, 2.0}, {1.0, 2.0}});
    auto pFewerLines = MakeCurve({{1.0, 2.0, 3.0}});
    EXPECT_EQ(pFewerPoints->CreateIndentationCurve(pReference.get()), nullptr);
    EXPECT_EQ(pFewerLines->CreateIndentationCurve(pReference.get()), nullptr);
    auto pSample = MakeCurve({{1.0, 2.0, 3.0, 4.0}, {1.0, 2.0, 3.0, 4.0}, {0.0, 0.0, 0.0, 0.0}});
    pReference->GetHeader()->SetNumber("Miscellaneous", "Lever k", 0.0);
    EXPECT_EQ(pSample->CreateIndentationCurve(pReference.get()), nullptr) << "no lever constant in either";
    EXPECT_EQ(pSample->CreateIndentationCurve(nullptr), nullptr);
    pSample->GetHeader()->SetNumber("Miscellaneous", "Lever k", 1.0);
    EXPECT_EQ(pSample->CreateIndentationCurve(pReference.get()), nullptr) << "a larger sample";
    // The same width, but line 1 of the sample ends early.
    auto pShortLine = MakeCurve({{1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}});
    pShortLine->GetHeader()->SetNumber("Miscellaneous", "Lever k", 1.0);
    pShortLine->SetNumberOfPoints(1, 2);
    EXPECT_EQ(pShortLine->CreateIndentationCurve(pReference.get()), nullptr) << "a shorter line";
    pReference->SetNumberOfPoints(1, 2);
    std::unique_ptr<CCurveFZ> pSameShape(pShortLine->CreateIndentationCurve(pReference.get()));
    ASSERT_TRUE(pSameShape) << "the same points per line";
    EXPECT_EQ(pSameShape->GetNumberOfPoints(1), 2);
}
