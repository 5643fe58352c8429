#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ProcessLogTest.h"
#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/CurveFFT.h"
#include "data/CurveFZ.h"
#include "data/CurveForceClamp.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "foundation/ImageHeader.h"

namespace
{
std::unique_ptr<CCurve> MakeCurve(const std::vector<std::vector<CRealPoint>>& lines)
{
    auto pCurve = std::make_unique<CCurve>("nm", "nA", 0);
    const int points = static_cast<int>(lines[0].size());
    pCurve->SetSize(static_cast<int>(lines.size()), points, true);
    for (int j = 0; j < static_cast<int>(lines.size()); ++j)
        for (int i = 0; i < points; ++i)
            pCurve->SetPoint(j, i, lines[j][i].x, lines[j][i].y);
    pCurve->UpdateLimits(false);
    return pCurve;
}

class CurveTextsTest : public ProcessLogTest
{
};
} // namespace

// "%f" of a value from about 1e24 on is longer than any small buffer: nothing may be cut.
TEST_F(CurveTextsTest, LargeValuesAreCopiedWholeAndReadBack)
{
    const auto pCurve = MakeCurve({{{1e60, 3e25}, {2.0, -1e60}}});
    const CString text = pCurve->CopyAsText();
    CArray<double> values;
    int columns = 0;
    int lines = 0;
    ASSERT_TRUE(CGraph::ParseCurveText(text, &values, &columns, &lines)) << text.GetString();
    ASSERT_EQ(columns, 2);
    ASSERT_EQ(lines, 2);
    EXPECT_DOUBLE_EQ(values[0], 1e60);
    EXPECT_DOUBLE_EQ(values[1], 3e25);
    EXPECT_DOUBLE_EQ(values[2], 2.0);
    EXPECT_DOUBLE_EQ(values[3], -1e60);
}

TEST_F(CurveTextsTest, CopyAsTextWritesVisibleLinesRowByRow)
{
    auto pCurve = MakeCurve({{{1, 2}, {3, 4}, {5, 1e-9}}, {{1, -1}, {3, -2}, {5, -3}}});
    EXPECT_EQ(pCurve->CopyAsText(), "1.000000\t2.000000\t1.000000\t-1.000000\r\n"
                                    "3.000000\t4.000000\t3.000000\t-2.000000\r\n"
                                    "5.000000\t0.000000\t5.000000\t-3.000000\r");

    pCurve->ShowAverage(true);
    ASSERT_TRUE(pCurve->IsAverageShown());
    EXPECT_EQ(pCurve->CopyAsText(), "1.000000\t2.000000\t1.000000\t-1.000000\t1.000000\t0.500000\r\n"
                                    "3.000000\t4.000000\t3.000000\t-2.000000\t3.000000\t1.000000\r\n"
                                    "5.000000\t0.000000\t5.000000\t-3.000000\t5.000000\t-1.500000\r");

    pCurve->ShowLine(0, false);
    pCurve->GetDrawingSettings()->SetShowAverage(false);
    EXPECT_EQ(pCurve->CopyAsText(), "1.000000\t-1.000000\r\n3.000000\t-2.000000\r\n5.000000\t-3.000000\r");
    pCurve->ShowLine(1, false);
    EXPECT_EQ(pCurve->CopyAsText(), "\r\n\r\n\r") << "nothing visible leaves the row ends";

    CCurve empty("", "", 0);
    EXPECT_EQ(empty.CopyAsText(), "");
}

TEST_F(CurveTextsTest, InfoTextHoldsTitleAndHeaderWithUnits)
{
    CCurve curve("nm", "nA", 0);
    curve.SetTitle("sample #x");
    curve.SetComments("Z in #x");
    const CString text = curve.GetInfoText();
    EXPECT_EQ(text.Find("Curve name:sample nm\n\nCurve info:\n "), 0);
    EXPECT_GE(text.Find("Z in nm"), 0);
    EXPECT_GE(text.Find("[General Info]"), 0);
}

TEST_F(CurveTextsTest, DataRowsFillPairsOrSharedX)
{
    auto pCurve = MakeCurve({{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}});
    const struct
    {
        const char* row;
        bool bSharedX;
        int result;
    } cases[] = {
        {"1 2 3 4", false, 2}, {"  1\t2  3 4 \r\n", false, 2},
        {"1 2 3", false, -1},  {"1 2 3 4 5 6", false, 3},
        {"", false, 0},        {"1 2 3", true, 2},
        {"1 2", true, -1},     {"1 2 3 4", true, -1},
        {"x 2 3 4", false, 2},
    };
    for (const auto& test : cases)
        EXPECT_EQ(pCurve->ParseDataRow(1, CString(test.row), test.bSharedX), test.result) << test.row;

    EXPECT_EQ(pCurve->ParseDataRow(0, CString("1.5 -2e3 +3 0x10"), false), 2);
    EXPECT_EQ(pCurve->GetPoint(0, 0), CRealPoint(1.5, -2000));
    EXPECT_EQ(pCurve->GetPoint(1, 0), CRealPoint(3, 16));
    EXPECT_EQ(pCurve->ParseDataRow(0, CString("abc 7e 1.25.5 -"), false), 2);
    EXPECT_EQ(pCurve->GetPoint(0, 0), CRealPoint(0, 7)) << "leading numbers only, else 0";
    EXPECT_EQ(pCurve->GetPoint(1, 0), CRealPoint(1.25, 0));
    EXPECT_EQ(pCurve->ParseDataRow(0, CString("1e999 -1e999"), false), 1);
    EXPECT_EQ(pCurve->GetX(0, 0), HUGE_VAL);
    EXPECT_EQ(pCurve->GetY(0, 0), -HUGE_VAL);

    EXPECT_EQ(pCurve->ParseDataRow(1, CString("1 2 3"), true), 2);
    EXPECT_EQ(pCurve->GetPoint(0, 1), CRealPoint(1, 2));
    EXPECT_EQ(pCurve->GetPoint(1, 1), CRealPoint(1, 3));

    EXPECT_EQ(pCurve->ParseDataRow(2, CString("1 2 3 4"), false), -1) << "a point beyond the matrix";
    EXPECT_EQ(pCurve->ParseDataRow(-1, CString("1 2 3 4"), false), -1);
}

TEST_F(CurveTextsTest, FirstBackwardExchangesLinesOfTheDirectedKinds)
{
    CCurveFZ fz("nm", "V", 0);
    fz.SetSize(3, 1, true);
    fz.GetHeader()->SetBool("Miscellaneous", "First Backward", true);
    EXPECT_EQ(fz.ParseDataRow(0, CString("1 2 3 4 5 6"), false), 3);
    EXPECT_EQ(fz.GetPoint(0, 0), CRealPoint(3, 4));
    EXPECT_EQ(fz.GetPoint(1, 0), CRealPoint(1, 2));
    EXPECT_EQ(fz.GetPoint(2, 0), CRealPoint(5, 6)) << "the last line of an odd count keeps its place";
    EXPECT_EQ(fz.ParseDataRow(0, CString("7 7 7 7 7 7 8 9"), false), 4);
    EXPECT_EQ(fz.GetPoint(2, 0), CRealPoint(7, 7)) << "a surplus pair is stored nowhere";

    CCurveProfile profile("nm", "nm", 0);
    profile.SetSize(2, 1, true);
    profile.GetHeader()->SetBool("Miscellaneous", "First Backward", true);
    EXPECT_EQ(profile.ParseDataRow(0, CString("1 2 3 4"), false), 2);
    EXPECT_EQ(profile.GetPoint(0, 0), CRealPoint(1, 2)) << "profiles have no direction";
}

TEST_F(CurveTextsTest, OldHeaderLinesGoToCommentsAndKnownKeys)
{
    CCurveFZ fz("nm", "V", 0);
    fz.ParseOldHeaderLine("Set Point: 0.5", false);
    EXPECT_EQ(fz.GetHeader()->GetString("Control", "Set Point"), "0.5 V");
    CCurveIV iv("V", "nA", 0);
    iv.ParseOldHeaderLine("Set Point: 0.5", false);
    EXPECT_EQ(iv.GetHeader()->GetString("Control", "Set Point"), "0.5 nA");
    iv.ParseOldHeaderLine("Set Point: 3 pA", false);
    EXPECT_EQ(iv.GetHeader()->GetString("Control", "Set Point"), "3 pA");
    iv.ParseOldHeaderLine("Set Point: none", false);
    EXPECT_EQ(iv.GetHeader()->GetString("Control", "Set Point"), "3 pA");
    iv.ParseOldHeaderLine("Bias: 250.7", false);
    EXPECT_EQ(iv.GetHeader()->GetMeasure("Control", "Bias").GetValue(nullptr), 250.0);
    EXPECT_EQ(iv.GetHeader()->GetMeasure("Control", "Bias").GetUnit(), "mV");
    EXPECT_EQ(iv.GetComments(), "Set Point: 0.5\r\nSet Point: 3 pA\r\nSet Point: none\r\nBias: 250.7");

    CCurve curve("", "", 0);
    curve.ParseOldHeaderLine("   X axis unit:   nm  ", true);
    EXPECT_EQ(curve.GetXUnit(), "nm");
    curve.ParseOldHeaderLine("Bias: 10 X axis unit: V", true);
    EXPECT_EQ(curve.GetXUnit(), "nm") << "the first matching key decides";
    curve.ParseOldHeaderLine("Y axis text: I[#y]", true);
    EXPECT_EQ(curve.GetYAxisText(false).GetText(), "I[#y]");

    curve.ParseOldHeaderLine("Number of lines: 4", true);
    EXPECT_EQ(curve.GetHeader()->GetString("General Info", "Number of lines"), "0") << "size lines only";
    curve.ParseOldHeaderLine("Number of lines: 4", false);
    curve.ParseOldHeaderLine("Number of points: 12", false);
    EXPECT_EQ(curve.GetHeader()->GetString("General Info", "Number of lines"), "4");
    EXPECT_EQ(curve.GetHeader()->GetString("General Info", "Number of points"), "12");

    curve.ParseOldHeaderLine("First Backward", true);
    EXPECT_EQ(curve.GetHeader()->GetString("Miscellaneous", "First Forward"), "No");
    EXPECT_FALSE(curve.IsFirstBackward());
    curve.ParseOldHeaderLine("First Forward", true);
    EXPECT_EQ(curve.GetHeader()->GetString("Miscellaneous", "First Forward"), "Yes");
    curve.ParseOldHeaderLine("Aquisition point: (1.5, -2)", true);
    EXPECT_EQ(curve.GetHeader()->GetRealPoint("Miscellaneous", "Acquisition point"), CRealPoint(1.5, -2));
}

TEST_F(CurveTextsTest, SizeLinesGiveTheUnitsTheyRead)
{
    const struct
    {
        const char* line;
        bool bSizeLines;
        const char* xUnit;
        const char* yUnit;
    } cases[] = {
        {"FZcurve size: 100 nm x 2.5 nA", true, "nm", "nA"},
        {"FZcurve size: 100 nm x 2.5 nA", false, "a", "b"},
        {"IVcurve size: 10 V", true, "V", "b"},
        {"IVcurve size: 10", true, "a", "b"},
        {"Generic curve size: 1 s x 2 V", true, "a", "b"},
        {"Histogram Size: 5 nm x 10 events", true, "nm", "events"},
        {"Profile size: 5 nm x 10 nmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnm", true, "nm",
         "nmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmnmn"},
        {"ZVcurve size: 5 V x 1 nm", true, "V", "nm"},
    };
    for (const auto& test : cases)
    {
        CCurve curve("a", "b", 0);
        curve.ParseOldHeaderLine(test.line, test.bSizeLines);
        EXPECT_EQ(curve.GetXUnit(), test.xUnit) << test.line;
        EXPECT_EQ(curve.GetYUnit(), test.yUnit) << test.line;
        EXPECT_EQ(curve.GetComments(), test.line);
    }
    CCurve curve("a", "b", 0);
    curve.ParseOldHeaderLine(CString("FZcurve size: 1 ") + CString('u', 5000) + " x 2 V", true);
    EXPECT_EQ(curve.GetXUnit().GetLength(), 51) << "a long word is cut to its field";
}

TEST_F(CurveTextsTest, CopiedTextReadsBackIntoEveryKind)
{
    CCurve source("s", "V", 0);
    const std::function<CCurve*()> kinds[] = {
        [] { return new CCurve("s", "mV", 0); },
        [] { return new CCurveProfile("nm", "nm", 0); },
        [] { return new CCurveFZ("nm", "V", 0); },
        [] { return new CCurveHistogram("nm", "events", 0); },
        [] { return new CCurveIV("V", "nA", 0); },
        [] { return new CCurveIZ("nm", "nA", 0); },
        [] { return new CCurveZV("V", "nm", 0); },
        [&] { return new CCurveFFT(&source); },
        [] { return new CCurveForceClamp("Z", "nm", "Time", "ms", 0); },
    };
    for (const auto& create : kinds)
    {
        std::unique_ptr<CCurve> pCurve(create());
        SCOPED_TRACE(pCurve->GetRuntimeClassName());
        const int lines = 3;
        const int points = 5;
        pCurve->SetSize(lines, points, true);
        // Values that six decimals hold exactly, on X values that the lines share so that the average
        // exists.
        for (int j = 0; j < lines; ++j)
            for (int i = 0; i < points; ++i)
                pCurve->SetPoint(j, i, i * 0.125 - 2, (j + 1) * -1000.5 + i / 64.0);
        pCurve->UpdateLimits(false);
        const CString text = pCurve->CopyAsText();

        std::unique_ptr<CCurve> pRead(pCurve->Clone());
        pRead->SetSize(lines, points, true);
        int start = 0;
        int row = 0;
        for (CString line = text.Tokenize("\r\n", start); !line.IsEmpty();
             line = text.Tokenize("\r\n", start))
            EXPECT_EQ(pRead->ParseDataRow(row++, line, false), lines) << line.GetString();
        EXPECT_EQ(row, points);
        for (int j = 0; j < lines; ++j)
            for (int i = 0; i < points; ++i)
                EXPECT_EQ(pRead->GetPoint(j, i), pCurve->GetPoint(j, i)) << j << ", " << i;

        pCurve->ShowAverage(true);
        start = 0;
        const CString withAverage = pCurve->CopyAsText().Tokenize("\r\n", start);
        EXPECT_EQ(pRead->ParseDataRow(0, withAverage, false), lines + 1) << "the average is one pair more";
    }
}
