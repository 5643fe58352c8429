#include "data/CurveProcesses.h"
#include "common/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/ProcessLogTest.h"
#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveForceClamp.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProcessDialogs.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/MessageBox.h"

namespace
{
using Line = std::vector<double>;
constexpr const char* GENERAL = "General Info";
constexpr const char* MISCELLANEOUS = "Miscellaneous";

// Fills a curve of any kind with lines of the given X and Y values.
template <class C>
std::unique_ptr<C> Make(const std::vector<Line>& xs, const std::vector<Line>& ys, const char* xUnit,
                        const char* yUnit)
{
    auto pCurve = std::make_unique<C>(xUnit, yUnit, 0);
    const int points = static_cast<int>(xs[0].size());
    pCurve->SetSize(static_cast<int>(xs.size()), points, true);
    for (int i = 0; i < static_cast<int>(xs.size()); ++i)
        for (int j = 0; j < points; ++j)
            pCurve->SetPoint(i, j, xs[i][j], ys[i][j]);
    pCurve->UpdateLimits(false);
    return pCurve;
}

Line YOf(const CCurve& curve, int line)
{
    Line y;
    for (int j = 0; j < curve.GetNumberOfPoints(-1); ++j)
        y.push_back(curve.GetY(line, j));
    return y;
}

Line XOf(const CCurve& curve, int line)
{
    Line x;
    for (int j = 0; j < curve.GetNumberOfPoints(-1); ++j)
        x.push_back(curve.GetX(line, j));
    return x;
}

void ExpectLine(const Line& actual, const Line& expected, double tolerance = 1e-12)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "at " << i;
}

CString Processes(const CCurve& curve)
{
    return curve.GetHeader()->GetString(GENERAL, "Curve processes");
}

// The logarithm of the process, with its single-precision constant.
double L(double y)
{
    return std::log(std::fabs(y) + static_cast<double>(1e-5f));
}

BOOL Apply(CCurve* pCurve, const char* name, int window = -1, double first = 0.0)
{
    _sCurveProcessArgs_t args;
    args.strName = name;
    args.iWindow = window;
    args.lfFirst = first;
    return CCurve::ApplyProcess(args, pCurve);
}

// The dialogs of the curve window, answering as a test sets them up.
class FakeDialogs : public CCurveProcessDialogs
{
public:
    bool AskForValue(const CString& title, const CString& prompt, const CString&, double* pValue) override
    {
        m_strTitle = title;
        m_strPrompt = prompt;
        if (m_bOK)
            *pValue = m_lfValue;
        return m_bOK;
    }
    bool CalibrateCurve(CCurve* pCopy, double forceConstant, bool bKnown, double* pFactor, double* pLever,
                        bool* pbSwap) override
    {
        m_bCopyGiven = pCopy != nullptr;
        m_lfForceConstant = forceConstant;
        m_bKnown = bKnown;
        *pFactor = m_lfFactor;
        *pLever = m_lfLever;
        *pbSwap = m_bSwap;
        return m_bOK;
    }
    bool EditNormalizationSettings(double* pBroadening, double* pScaling, bool* pbByFFT, bool* pbUse) override
    {
        *pBroadening = 0.25;
        *pScaling = 2.0;
        *pbByFFT = true;
        *pbUse = true;
        return m_bOK;
    }
    void EditDrawingSettings(CWnd*, CCurve*, double xRange, double yRange, bool bHistogram,
                             bool bGoingBacking, bool) override
    {
        m_lfXRange = xRange;
        m_lfYRange = yRange;
        m_bHistogram = bHistogram;
        m_bGoingBacking = bGoingBacking;
    }
    void ShowProfileInfo(CCurve*) override { ++m_iProfileInfo; }
    void ShowPowerSpectrumDensity(CCurve*) override { ++m_iPSD; }

    bool m_bOK = true;
    double m_lfValue = 0.0;
    double m_lfFactor = 0.0;
    double m_lfLever = 0.0;
    bool m_bSwap = false;
    CString m_strTitle;
    CString m_strPrompt;
    bool m_bCopyGiven = false;
    double m_lfForceConstant = -1.0;
    bool m_bKnown = false;
    double m_lfXRange = 0.0;
    double m_lfYRange = 0.0;
    bool m_bHistogram = false;
    bool m_bGoingBacking = false;
    int m_iProfileInfo = 0;
    int m_iPSD = 0;
};

class CurveProcessesTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        SetCurveProcessDialogs(&m_dialogs);
        RecordMessageBoxes(&m_messages, &m_iAnswer);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetCurveProcessDialogs(nullptr);
        ProcessLogTest::TearDown();
    }

    FakeDialogs m_dialogs;
    std::vector<CString> m_messages;
    int m_iAnswer = IDOK;
};
} // namespace

TEST_F(CurveProcessesTest, DerivativeReplacesYByTheLocalSlopesAndChangesTheState)
{
    // y = x^2 at x = 0 .. 5: window 3 gives the centred slopes 2x inside and the chords at the ends.
    auto pCurve = Make<CCurveIV>({{0, 1, 2, 3, 4, 5}}, {{0, 1, 4, 9, 16, 25}}, "V", "nA");
    ASSERT_TRUE(Apply(pCurve.get(), "Derivate", 3));
    ExpectLine(YOf(*pCurve, 0), {1, 2, 4, 6, 8, 9});
    ExpectLine(XOf(*pCurve, 0), {0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(pCurve->IsDerivateState());
    EXPECT_EQ(pCurve->GetStateName(), "Derivate state");
    EXPECT_EQ(pCurve->GetYUnit(), "nA/V");
    EXPECT_EQ(pCurve->GetYAxisText(false).GetText(), "d(I[nA])/d(V[V])");
    EXPECT_EQ(Processes(*pCurve), "Derivate");
    EXPECT_EQ(pCurve->GetMaxY(2, 2), 9.0) << "the extents follow";
    EXPECT_FALSE(pCurve->CanProcess("Change Units", 0)) << "only in the normal state";
}

TEST_F(CurveProcessesTest, DerivativeRefusesTooFewOrTooManyPointsAndChangesNothing)
{
    auto pShort = Make<CCurve>({{0, 1}}, {{3, 5}}, "V", "nA");
    EXPECT_FALSE(Apply(pShort.get(), "Derivate"));
    ExpectLine(YOf(*pShort, 0), {3, 5});
    EXPECT_TRUE(pShort->IsNormalState());
    EXPECT_EQ(pShort->GetYUnit(), "nA");
    EXPECT_EQ(Processes(*pShort), "");

    Line x(4097);
    Line y(4097);
    for (int i = 0; i < 4097; ++i)
        x[i] = y[i] = i;
    auto pLong = Make<CCurve>({x}, {y}, "V", "nA");
    EXPECT_FALSE(pLong->Derivate(-1));
    EXPECT_EQ(pLong->GetY(0, 100), 100.0);
    EXPECT_EQ(Processes(*pLong), "");
    EXPECT_TRUE(LogContains("outside the 3 to 4096 points"));
}

TEST_F(CurveProcessesTest, NormalizedDerivativeOfAnOhmicCurveIsOneWithoutNaNAtZeroVolts)
{
    auto pCurve = Make<CCurveIV>({{-2, -1, 0, 1, 2}, {-2, -1, 0, 1, 2}},
                                 {{-6, -3, 0, 3, 6}, {-2, -1, 0, 1, 2}}, "V", "nA");
    // Automatic window: slopes over two points, I/V over a half-width of 1.
    ASSERT_TRUE(Apply(pCurve.get(), "Derivate Normalize", -1));
    ExpectLine(YOf(*pCurve, 0), {1, 1, 1, 1, 1});
    ExpectLine(YOf(*pCurve, 1), {1, 1, 1, 1, 1});
    EXPECT_TRUE(pCurve->IsDerivateNormalizeState());
    EXPECT_EQ(pCurve->GetYUnit(), "a.u.");
    EXPECT_EQ(pCurve->GetYAxisText(false).GetText(), "d(I[nA])/d(V[V])/(I[nA]/V[V])");
    EXPECT_EQ(Processes(*pCurve), "Derivate Normalize");

    // Broadened through the Fourier transform: eight points, a constant I/V of 3.
    Line x;
    Line y;
    for (int i = 1; i <= 8; ++i)
    {
        x.push_back(i);
        y.push_back(3.0 * i);
    }
    auto pBroadened = Make<CCurveIV>({x}, {y}, "V", "nA");
    pBroadened->m_bUseIVBroadening = true;
    pBroadened->m_bBroadeningByFFT = true;
    pBroadened->m_lfBroadeningFactor = 0.5;
    ASSERT_TRUE(pBroadened->DerivateNormalize(3));
    ExpectLine(YOf(*pBroadened, 0), Line(8, 1.0), 1e-9);

    // Real-space broadening without a kernel width has no value: refused, nothing changed.
    auto pRefused = Make<CCurveIV>({x}, {y}, "V", "nA");
    pRefused->m_bUseIVBroadening = true;
    pRefused->m_lfBroadeningFactor = 0.0;
    EXPECT_FALSE(pRefused->DerivateNormalize(3));
    ExpectLine(YOf(*pRefused, 0), y);
    EXPECT_TRUE(pRefused->IsNormalState());

    auto pGeneric = Make<CCurve>({{0, 1, 2}}, {{0, 1, 2}}, "V", "nA");
    EXPECT_FALSE(Apply(pGeneric.get(), "Derivate Normalize")) << "current-voltage curves only";
}

TEST_F(CurveProcessesTest, LogarithmTakesLnOfMagnitudeAndClampsTheOppositeSignOfDistanceCurves)
{
    const std::vector<Line> xs = {{0, 1, 2}, {0, 1, 2}};
    const std::vector<Line> ys = {{2, -0.5, 0}, {-10, 1, 3}};
    // The largest magnitude, -10, is negative: on a current-distance curve every value that is not
    // negative becomes the smallest logarithm of the negative ones, ln(0.5 + 1e-5).
    auto pIZ = Make<CCurveIZ>(xs, ys, "nm", "nA");
    ASSERT_TRUE(Apply(pIZ.get(), "Logarize"));
    ExpectLine(YOf(*pIZ, 0), {L(0.5), L(0.5), L(0.5)});
    ExpectLine(YOf(*pIZ, 1), {L(10), L(0.5), L(0.5)});
    EXPECT_TRUE(pIZ->IsLogarizeState());
    EXPECT_EQ(pIZ->GetYUnit(), "nA");
    EXPECT_EQ(pIZ->GetYAxisText(false).GetText(), "log(I[#y])");
    EXPECT_EQ(Processes(*pIZ), "Logarize");

    // A current-voltage curve clamps nothing; ln(0 + 1e-5) stands for 0.
    auto pIV = Make<CCurveIV>(xs, ys, "V", "nA");
    ASSERT_TRUE(Apply(pIV.get(), "Logarize"));
    ExpectLine(YOf(*pIV, 0), {L(2), L(0.5), L(0)});
    ExpectLine(YOf(*pIV, 1), {L(10), L(1), L(3)});
    for (double y : YOf(*pIV, 0))
        EXPECT_TRUE(std::isfinite(y));

    // All values positive: nothing to clamp. All below 1 in magnitude: the first point stays the
    // reference, and with it the positive sign.
    auto pPositive = Make<CCurveIZ>({{0, 1}}, {{0.1, 0.5}}, "nm", "nA");
    ASSERT_TRUE(pPositive->Logarize(true));
    ExpectLine(YOf(*pPositive, 0), {L(0.1), L(0.5)});
    auto pSmall = Make<CCurveIZ>({{0, 1, 2}}, {{0.2, -0.9, 0.1}}, "nm", "nA");
    ASSERT_TRUE(pSmall->Logarize(true));
    ExpectLine(YOf(*pSmall, 0), {L(0.2), L(0.1), L(0.1)});
}

TEST_F(CurveProcessesTest, SmoothingReverseAndOffsetRecordThemselvesJoined)
{
    auto pCurve = Make<CCurveIV>({{-2, -1, 1, 2, 3}}, {{1, 2, 6, 2, 1}}, "V", "nA");
    ASSERT_TRUE(Apply(pCurve.get(), "Smooth"));
    ExpectLine(YOf(*pCurve, 0), {1, 3, 10.0 / 3.0, 3, 1});
    ASSERT_TRUE(Apply(pCurve.get(), "Reverse"));
    ASSERT_TRUE(Apply(pCurve.get(), "Reverse"));
    ExpectLine(YOf(*pCurve, 0), {1, 3, 10.0 / 3.0, 3, 1});
    // X changes sign between -1 and 1: the chord there gives (3 + 10/3) / 2 at X = 0.
    ASSERT_TRUE(Apply(pCurve.get(), "Offset"));
    const double zero = (3.0 + 10.0 / 3.0) / 2.0;
    ExpectLine(YOf(*pCurve, 0), {1 - zero, 3 - zero, 10.0 / 3.0 - zero, 3 - zero, 1 - zero});
    EXPECT_EQ(Processes(*pCurve), "Smooth, Reverse, Reverse, Offset");
    EXPECT_TRUE(pCurve->IsNormalState()) << "these processes keep the state";

    auto pHistogram = Make<CCurveHistogram>({{0, 1, 2}}, {{1, 2, 6}}, "nm", "events");
    EXPECT_FALSE(Apply(pHistogram.get(), "Smooth"));
    EXPECT_FALSE(Apply(pHistogram.get(), "Reverse"));
    ExpectLine(YOf(*pHistogram, 0), {1, 2, 6});
}

TEST_F(CurveProcessesTest, ForceDistanceZerosMoveEachLineOrTheWholeAxis)
{
    auto pCurve = Make<CCurveFZ>({{0, 1, 2}, {2, 1, 1}}, {{5, 6, 7}, {4, 8, 8}}, "nm", "V");
    // Line 1 owns two points; its third slot repeats the second and moves with it.
    pCurve->SetNumberOfPoints(1, 2);
    ASSERT_TRUE(Apply(pCurve.get(), "Fit Zero Z Max"));
    ExpectLine(YOf(*pCurve, 0), {-2, -1, 0});
    ExpectLine(YOf(*pCurve, 1), {0, 4, 4});
    ASSERT_TRUE(Apply(pCurve.get(), "Fit Zero Z Min"));
    ExpectLine(YOf(*pCurve, 0), {0, 1, 2});
    ExpectLine(YOf(*pCurve, 1), {-4, 0, 0});

    auto pNegative = Make<CCurveFZ>({{-5, -3, -1}, {-6, -4, -2}}, {{0, 0, 0}, {0, 0, 0}}, "nm", "V");
    ASSERT_TRUE(Apply(pNegative.get(), "Fit Zero Z Max Force/Distance"));
    ExpectLine(XOf(*pNegative, 0), {-4, -2, 0});
    ExpectLine(XOf(*pNegative, 1), {-5, -3, -1});
    ASSERT_TRUE(Apply(pNegative.get(), "Fit Zero Z Min Force/Distance"));
    ExpectLine(XOf(*pNegative, 1), {0, 2, 4});
    EXPECT_EQ(Processes(*pCurve), "Fit Zero Z Max, Fit Zero Z Min");
    EXPECT_EQ(Processes(*pNegative), "Fit Zero Z Max Force/Distance, Fit Zero Z Min Force/Distance");

    auto pGeneric = Make<CCurve>({{0, 1}}, {{1, 2}}, "nm", "V");
    EXPECT_FALSE(Apply(pGeneric.get(), "Fit Zero Z Max"));
}

TEST_F(CurveProcessesTest, ArbitraryOffsetsAskForTheValueAndIgnoreCancel)
{
    auto pCurve = Make<CCurveFZ>({{0, 1, 2}}, {{1, 2, 3}}, "nm", "V");
    m_dialogs.m_lfValue = 1.5;
    ASSERT_TRUE(Apply(pCurve.get(), "Arbitrary Offset"));
    EXPECT_EQ(m_dialogs.m_strTitle, "Arbitrary Offset");
    EXPECT_EQ(m_dialogs.m_strPrompt, "Offset to subtract (V):");
    ExpectLine(YOf(*pCurve, 0), {-0.5, 0.5, 1.5});
    ASSERT_TRUE(Apply(pCurve.get(), "Arbitrary Offset Force/Distance"));
    EXPECT_EQ(m_dialogs.m_strPrompt, "Offset to subtract (nm):");
    ExpectLine(XOf(*pCurve, 0), {-1.5, -0.5, 0.5});

    m_dialogs.m_bOK = false;
    EXPECT_TRUE(Apply(pCurve.get(), "Arbitrary Offset")) << "cancel is no failure";
    ExpectLine(YOf(*pCurve, 0), {-0.5, 0.5, 1.5});
    EXPECT_EQ(Processes(*pCurve), "Arbitrary Offset, Arbitrary Offset Force/Distance");
}

TEST_F(CurveProcessesTest, CalibrationScalesByThePositiveFactorAndStoresNegativeConstants)
{
    auto pCurve = Make<CCurveFZ>({{0, 1}, {0, 1}}, {{1, 2}, {3, 4}}, "nm", "V");
    pCurve->GetHeader()->SetNumber(MISCELLANEOUS, "Force constant", 0.75);
    m_dialogs.m_lfFactor = 2.0;
    m_dialogs.m_lfLever = 0.5;
    m_dialogs.m_bSwap = true;
    ASSERT_TRUE(pCurve->CanProcess("Calibrate", 0));
    ASSERT_TRUE(Apply(pCurve.get(), "Calibrate"));
    EXPECT_TRUE(m_dialogs.m_bCopyGiven);
    EXPECT_TRUE(m_dialogs.m_bKnown);
    EXPECT_EQ(m_dialogs.m_lfForceConstant, 0.75);
    EXPECT_EQ(pCurve->m_lfForceConstant, -0.5);
    EXPECT_EQ(pCurve->GetHeader()->GetNumber(MISCELLANEOUS, "Lever k"), -0.5);
    EXPECT_EQ(pCurve->GetHeader()->GetNumber(MISCELLANEOUS, "Cal. constant"), -4.0);
    EXPECT_EQ(pCurve->GetYUnit(), "nN");
    // Swapped after scaling: line 0 holds the former line 1.
    ExpectLine(YOf(*pCurve, 0), {6, 8});
    ExpectLine(YOf(*pCurve, 1), {2, 4});
    EXPECT_EQ(Processes(*pCurve), "Calibrate");
    EXPECT_FALSE(pCurve->CanProcess("Calibrate", 0)) << "the Y unit is a force now";

    // The factor is per volt: a deflection in mV is taken in volts; one in nm (already a distance,
    // the factor then being the lever's constant) as it stands.
    m_dialogs.m_bSwap = false;
    const struct
    {
        const char* pszUnit;
        double lfForceOfOne;
    } units[] = {{"V", 2.0}, {"mV", 0.002}, {"nm", 2.0}};
    for (const auto& unit : units)
    {
        auto pDeflection = Make<CCurveFZ>({{0, 1}}, {{1, 2}}, "nm", unit.pszUnit);
        ASSERT_TRUE(Apply(pDeflection.get(), "Calibrate")) << unit.pszUnit;
        ExpectLine(YOf(*pDeflection, 0), {unit.lfForceOfOne, 2 * unit.lfForceOfOne});
        EXPECT_EQ(pDeflection->GetYUnit(), "nN") << unit.pszUnit;
    }
}

TEST_F(CurveProcessesTest, ForceDistanceViewMovesXByTheDeflection)
{
    auto pCurve = Make<CCurveFZ>({{0, 1, 2}}, {{4, 2, 0}}, "nm", "nN");
    pCurve->m_lfForceConstant = -2.0;
    ASSERT_TRUE(Apply(pCurve.get(), "Show Force/Distance"));
    // X + Y / k = -2, 0, 2; negated for k < 0; the smallest, -2, subtracted.
    ExpectLine(XOf(*pCurve, 0), {4, 2, 0});
    EXPECT_TRUE(pCurve->m_bForceDistance);
    EXPECT_FALSE(pCurve->CanProcess("Show Force/Distance", 0));
    EXPECT_EQ(Processes(*pCurve), "Show Force/Distance");

    auto pWithoutConstant = Make<CCurveFZ>({{0, 1}}, {{4, 2}}, "nm", "nN");
    EXPECT_FALSE(pWithoutConstant->ShowForceDistance()) << "no division by a force constant of 0";
    ExpectLine(XOf(*pWithoutConstant, 0), {0, 1});

    // The deflection is in nm; a Z in micrometres takes it in micrometres.
    auto pMicrometres = Make<CCurveFZ>({{0, 0.001, 0.002}}, {{4, 2, 0}}, "\xB5m", "nN");
    pMicrometres->m_lfForceConstant = -2.0;
    ASSERT_TRUE(Apply(pMicrometres.get(), "Show Force/Distance"));
    ExpectLine(XOf(*pMicrometres, 0), {0.004, 0.002, 0});

    // A curve calibrated and saved comes back with the lever's constant in its header alone.
    auto pReopened = Make<CCurveFZ>({{0, 1, 2}}, {{4, 2, 0}}, "nm", "nN");
    pReopened->GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K, -2.0);
    ASSERT_TRUE(Apply(pReopened.get(), "Show Force/Distance"));
    ExpectLine(XOf(*pReopened, 0), {4, 2, 0});
}

TEST_F(CurveProcessesTest, FitLineFlattensTheProfileToItsLowestPoint)
{
    auto pProfile = Make<CCurveProfile>({{0, 1, 2, 3}}, {{0, 2, 1, 3}}, "nm", "nm");
    ASSERT_TRUE(Apply(pProfile.get(), "Fit line"));
    // The line 0.8 i + 0.3 leaves -0.3, 0.9, -0.9, 0.3; the lowest, -0.9, goes to 0.
    ExpectLine(YOf(*pProfile, 0), {0.6, 1.8, 0.0, 1.2});
    EXPECT_EQ(Processes(*pProfile), "Fit line");
}

TEST_F(CurveProcessesTest, ReversingTheXAxisUsesTheLastFullLine)
{
    auto pCurve = Make<CCurveIV>({{0, 1, 2}, {0, 1, 2}}, {{1, 2, 3}, {4, 5, 6}}, "V", "nA");
    ASSERT_TRUE(pCurve->CanProcess("Reverse X Axis", 0));
    ASSERT_TRUE(Apply(pCurve.get(), "Reverse X Axis"));
    ExpectLine(XOf(*pCurve, 0), {2, 1, 0});
    ExpectLine(XOf(*pCurve, 1), {2, 1, 0});
    ExpectLine(YOf(*pCurve, 1), {4, 5, 6});
}

TEST_F(CurveProcessesTest, ShowGoingTogglesLineZeroButNeverHidesTheLastVisibleItem)
{
    auto pCurve = Make<CCurveFZ>({{0, 1}, {0, 1}}, {{1, 2}, {3, 4}}, "nm", "V");
    pCurve->ShowAverage(false);
    ASSERT_TRUE(Apply(pCurve.get(), "Show Going"));
    EXPECT_FALSE(pCurve->IsLineVisible(0));
    ASSERT_TRUE(Apply(pCurve.get(), "Show Going"));
    EXPECT_TRUE(pCurve->IsLineVisible(0));
    ASSERT_TRUE(Apply(pCurve.get(), "Show Backing"));
    EXPECT_FALSE(pCurve->IsLineVisible(1));
    ASSERT_TRUE(Apply(pCurve.get(), "Show Going"));
    EXPECT_TRUE(pCurve->IsLineVisible(0)) << "line 0 is the only visible item";
    ASSERT_TRUE(Apply(pCurve.get(), "Hide line", -1, 1.0));
    ASSERT_TRUE(Apply(pCurve.get(), "Show line", -1, 1.0));
    EXPECT_TRUE(pCurve->IsLineVisible(1));
    EXPECT_EQ(Processes(*pCurve), "") << "visibility is no process of the data";
}

TEST_F(CurveProcessesTest, DialogProcessesHandTheCurveToTheirDialogs)
{
    auto pIV = Make<CCurveIV>({{0, 2}}, {{1, 5}}, "V", "nA");
    ASSERT_TRUE(Apply(pIV.get(), "Change normalization settings"));
    EXPECT_EQ(pIV->m_lfBroadeningFactor, 0.25);
    EXPECT_EQ(pIV->m_lfExponentialScalingFactor, 2.0);
    EXPECT_TRUE(pIV->m_bBroadeningByFFT);
    EXPECT_TRUE(pIV->m_bUseIVBroadening);

    ASSERT_TRUE(Apply(pIV.get(), "Change drawing settings"));
    EXPECT_EQ(m_dialogs.m_lfXRange, 2.0);
    EXPECT_EQ(m_dialogs.m_lfYRange, 4.0);
    EXPECT_TRUE(m_dialogs.m_bGoingBacking);
    EXPECT_FALSE(m_dialogs.m_bHistogram);

    ASSERT_TRUE(Apply(pIV.get(), "Fourier Transform"));
    EXPECT_EQ(m_dialogs.m_iProfileInfo, 1);

    // Not a topography: the question comes first, and No ends the process.
    m_iAnswer = IDNO;
    ASSERT_TRUE(Apply(pIV.get(), "Power Spectrum Density"));
    EXPECT_EQ(m_dialogs.m_iPSD, 0);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "This filter should be only applied to Topography data\nContinue anyway?");
    m_iAnswer = IDYES;
    ASSERT_TRUE(Apply(pIV.get(), "Power Spectrum Density"));
    EXPECT_EQ(m_dialogs.m_iPSD, 1);
    auto pProfile = Make<CCurveProfile>({{0, 2}}, {{1, 5}}, "nm", "nm");
    ASSERT_TRUE(Apply(pProfile.get(), "Power Spectrum Density"));
    EXPECT_EQ(m_dialogs.m_iPSD, 2);
    EXPECT_EQ(m_messages.size(), 2u) << "a length unit asks nothing";
    EXPECT_EQ(Processes(*pIV), "");

    SetCurveProcessDialogs(nullptr);
    auto pFZ = Make<CCurveFZ>({{0, 1}}, {{1, 2}}, "nm", "V");
    EXPECT_TRUE(Apply(pFZ.get(), "Arbitrary Offset")) << "without dialogs: as if cancelled";
    ExpectLine(YOf(*pFZ, 0), {1, 2});
}

TEST_F(CurveProcessesTest, UnitsChangeWithTheirFactorsWithoutARecord)
{
    auto pCurve = Make<CCurve>({{1000, 2000}}, {{1, 2}}, "nm", "nA");
    ASSERT_TRUE(pCurve->ChangeUnits("\xB5m", "pA"));
    EXPECT_EQ(pCurve->GetXUnit(), "\xB5m");
    EXPECT_EQ(pCurve->GetYUnit(), "pA");
    ExpectLine(XOf(*pCurve, 0), {1, 2}, 1e-12);
    ExpectLine(YOf(*pCurve, 0), {1000, 2000}, 1e-9);
    EXPECT_EQ(Processes(*pCurve), "");
}

TEST_F(CurveProcessesTest, PointOrderTransformAndSorting)
{
    auto pCurve = Make<CCurve>({{3, 1, 2, 0}}, {{30, 10, 20, 0}}, "nm", "nA");
    ASSERT_TRUE(pCurve->Transform(2, 1, -1, 5));
    ExpectLine(XOf(*pCurve, 0), {7, 3, 5, 1});
    ExpectLine(YOf(*pCurve, 0), {-25, -5, -15, 5});
    ASSERT_TRUE(pCurve->ReversePointOrder());
    ExpectLine(XOf(*pCurve, 0), {1, 5, 3, 7});
    pCurve->SetNumberOfPoints(0, 3);
    ASSERT_TRUE(pCurve->SortLinesByX(true));
    // The three own points sorted; the fourth slot repeats the largest.
    ExpectLine(XOf(*pCurve, 0), {1, 3, 5, 5});
    ExpectLine(YOf(*pCurve, 0), {5, -5, -15, -15});
}

TEST_F(CurveProcessesTest, AvailabilityFollowsKindStateAndLines)
{
    auto pGeneric = Make<CCurve>({{0, 1}, {0, 1}}, {{1, 2}, {3, 4}}, "s", "V");
    auto pFZ = Make<CCurveFZ>({{0, 1}}, {{1, 2}}, "nm", "V");
    auto pIV = Make<CCurveIV>({{0, 1}}, {{1, 2}}, "V", "nA");
    auto pIZ = Make<CCurveIZ>({{0, 1}}, {{1, 2}}, "nm", "nA");
    auto pProfile = Make<CCurveProfile>({{0, 1}}, {{1, 2}}, "nm", "nm");
    auto pHistogram = Make<CCurveHistogram>({{0, 1}}, {{1, 2}}, "nm", "events");
    struct Case
    {
        const CCurve* pCurve;
        const char* name;
        bool bAvailable;
    };
    const Case cases[] = {
        {pGeneric.get(), "Zoom", true},
        {pGeneric.get(), "Derivate", true},
        {pHistogram.get(), "Derivate", false},
        {pGeneric.get(), "Average", true},
        {pFZ.get(), "Average", false},
        {pGeneric.get(), "Show Average", true},
        {pFZ.get(), "Show Average", false},
        {pGeneric.get(), "Show Going", false},
        {pFZ.get(), "Show Going", true},
        {pFZ.get(), "Show Backing", false},
        {pIV.get(), "Offset", true},
        {pFZ.get(), "Offset", false},
        {pIZ.get(), "Logarize", true},
        {pIV.get(), "Logarize", true},
        {pFZ.get(), "Logarize", false},
        {pIZ.get(), "Show barrier Height", true},
        {pIV.get(), "Hide barrier Height", false},
        {pProfile.get(), "Fit line", true},
        {pIV.get(), "Fit line", false},
        {pHistogram.get(), "Measure Line", true},
        {pGeneric.get(), "Reverse X Axis", true},
        {pGeneric.get(), "Change Units", true},
        {pGeneric.get(), "derivate", false},
        {pGeneric.get(), "No such process", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pCurve->CanProcess(c.name, 0), c.bAvailable)
            << c.name << " on " << c.pCurve->GetRuntimeClassName();
    EXPECT_TRUE(pGeneric->CanProcess("Show line", 1));
    EXPECT_FALSE(pGeneric->CanProcess("Show line", 2));

    CCurve empty("nm", "nA", 0);
    EXPECT_FALSE(Apply(&empty, "Reverse")) << "a curve without points";
    EXPECT_FALSE(Apply(pGeneric.get(), "Show normal"));
    EXPECT_TRUE(Apply(pGeneric.get(), "Change Units"));
    EXPECT_FALSE(Apply(pGeneric.get(), "Logarize"));
    EXPECT_TRUE(LogContains("[CCurve::ApplyProcess] \"Logarize\" is not available"));
}

// Two lines of three points of every kind, in the normal state with a valid average; the
// force-clamp signal answers as no kind at all.
std::vector<std::unique_ptr<CCurve>> OneCurveOfEachKind()
{
    const std::vector<Line> xs = {{0, 1, 2}, {0, 1, 2}};
    const std::vector<Line> ys = {{1, 2, 3}, {3, 2, 1}};
    auto pClamp = std::make_unique<CCurveForceClamp>("F", "V", "t", "s", 0);
    pClamp->SetSize(2, 3, true);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            pClamp->SetPoint(i, j, xs[i][j], ys[i][j]);
    pClamp->UpdateLimits(false);
    std::vector<std::unique_ptr<CCurve>> curves;
    curves.push_back(Make<CCurve>(xs, ys, "s", "V"));
    curves.push_back(Make<CCurveFZ>(xs, ys, "nm", "V"));
    curves.push_back(Make<CCurveIV>(xs, ys, "V", "nA"));
    curves.push_back(Make<CCurveIZ>(xs, ys, "nm", "nA"));
    curves.push_back(Make<CCurveZV>(xs, ys, "V", "nm"));
    curves.push_back(Make<CCurveProfile>(xs, ys, "nm", "nm"));
    curves.push_back(Make<CCurveHistogram>(xs, ys, "nm", "events"));
    curves.push_back(std::move(pClamp));
    return curves;
}

TEST_F(CurveProcessesTest, EveryNamedProcessIsAvailableForItsKindsOfCurve)
{
    const auto curves = OneCurveOfEachKind();
    // One column a kind: generic, force-distance, current-voltage, current-distance, Z-voltage,
    // profile, histogram, none.
    const struct
    {
        const char* name;
        const char* available;
    } cases[] = {
        {"Show normal", "++++++++"},
        {"Measure Point", "++++++++"},
        {"Show Info", "++++++++"},
        {"Zoom", "++++++++"},
        {"Change drawing settings", "++++++++"},
        {"Fourier Transform", "++++++++"},
        {"Power Spectrum Density", "++++++++"},
        {"Reset", "++++++++"},
        {"Histogram", "++++++++"},
        {"Calibrate", "-+------"},
        {"Change Units", "++++++++"},
        {"Derivate", "++++++--"},
        {"Derivate Normalize", "--+-----"},
        {"Offset", "--+-+---"},
        {"Change normalization settings", "--+-----"},
        {"Fit Zero Z Max", "-+------"},
        {"Fit Zero Z Min", "-+------"},
        {"Arbitrary Offset", "-+------"},
        {"Fit Zero Z Max Force/Distance", "-+------"},
        {"Fit Zero Z Min Force/Distance", "-+------"},
        {"Arbitrary Offset Force/Distance", "-+------"},
        {"Logarize", "--++----"},
        {"Measure Line", "+++++++-"},
        {"Reverse", "++++++-+"},
        {"Smooth", "++++++-+"},
        {"Show line", "++++++++"},
        {"Hide line", "++++++++"},
        {"Show Average", "++++++++"},
        {"Hide Average", "++++++++"},
        {"Show Going", "-+++++++"},
        {"Show Backing", "-+++++++"},
        {"Fit line", "-----+--"},
        {"Show barrier Height", "---+----"},
        {"Hide barrier Height", "---+----"},
        {"Show Force/Distance", "-+------"},
        {"Wavelet analysis", "++++++++"},
        {"Average", "+-------"},
        {"Reverse X Axis", "++++++++"},
        // Names are compared byte for byte.
        {"show normal", "--------"},
        {"Show line ", "--------"},
        {"", "--------"},
    };
    for (const auto& c : cases)
    {
        std::string available;
        for (const auto& pCurve : curves)
            available += pCurve->CanProcess(c.name, 0) ? '+' : '-';
        EXPECT_EQ(available, c.available) << c.name;
    }
}

TEST_F(CurveProcessesTest, TheCurveWindowsOwnProcessesLeaveTheCurveAlone)
{
    const auto curves = OneCurveOfEachKind();
    CCurve* pGeneric = curves[0].get();
    for (const char* name : {"Show normal", "Measure Point", "Measure Line", "Reset", "Histogram",
                             "Wavelet analysis", "Show Info"})
    {
        ASSERT_TRUE(pGeneric->CanProcess(name, 0)) << name;
        EXPECT_FALSE(Apply(pGeneric, name)) << name;
        EXPECT_FALSE(LogContains((CString("\"") + name + "\" is not available").GetString())) << name;
    }
    ExpectLine(YOf(*pGeneric, 0), {1, 2, 3});
    ExpectLine(YOf(*pGeneric, 1), {3, 2, 1});
    EXPECT_EQ(Processes(*pGeneric), "");
}
