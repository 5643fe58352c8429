#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "curves/FMAFMInversion.h"
#include "curves/SampledCalculus.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"

namespace
{
constexpr double PI_SINGLE = 3.1415927410125732;

// A curve of one or two lines over the X values, Y from a function of the line and the index.
std::unique_ptr<CCurve> MakeCurve(int lines, const std::vector<double>& x, double (*y)(int line, int i),
                                  const char* pszYUnit = "Hz")
{
    auto pCurve = std::make_unique<CCurve>("nm", pszYUnit, 0);
    pCurve->SetSize(lines, static_cast<int>(x.size()), true);
    for (int line = 0; line < lines; line++)
        for (int i = 0; i < static_cast<int>(x.size()); i++)
            pCurve->SetPoint(line, i, x[i], y(line, i));
    pCurve->SetTitle("ramp");
    return pCurve;
}

std::vector<double> Ramp(int n, double lfLast)
{
    std::vector<double> x(n);
    for (int i = 0; i < n; i++)
        x[i] = lfLast * i / (n - 1);
    return x;
}

FMAFMInversionData_t MakeRecord(int n, double f0, double k, double a0)
{
    FMAFMInversionData_t data;
    data.iCount = n;
    data.lfZCalibration = 1.0;
    data.lfFMSensitivity = 1.0;
    data.lfResonantFrequency = f0;
    data.lfSpringConstant = k;
    data.lfFreeAmplitude = a0;
    EXPECT_TRUE(CFMAFMInversion::AllocateArrays(&data));
    return data;
}
} // namespace

TEST(SampledCalculus, SimpsonAndDerivativeByHand)
{
    const double y[] = {1.0, 2.0, 4.0, 8.0, 16.0};
    struct Case_t
    {
        int n;
        double expected;
    } cases[] = {
        {1, 1.0 / 2.0 * 0.5},
        {2, (1.0 + 2.0) / 2.0 * 0.5},
        {3, (1.0 + 8.0 + 4.0) / 3.0 * 0.5},
        // The top panel first, then one trapezoid at the bottom.
        {4, ((2.0 + 16.0 + 8.0) / 3.0 + (1.0 + 2.0) / 2.0) * 0.5},
        {5, ((4.0 + 32.0 + 16.0) / 3.0 + (1.0 + 8.0 + 4.0) / 3.0) * 0.5},
    };
    for (const auto& test : cases)
    {
        double lfResult = 0.0;
        SimpsonIntegral(-0.5, y, &lfResult, test.n);
        EXPECT_DOUBLE_EQ(lfResult, test.expected) << test.n;
    }
    const double x[] = {0.0, 1.0, 3.0, 4.0};
    const double f[] = {0.0, 1.0, 9.0, 16.0};
    double dy[4];
    FiniteDifferenceDerivative(x, f, dy, 4);
    EXPECT_DOUBLE_EQ(dy[0], 1.0);
    EXPECT_DOUBLE_EQ(dy[1], 3.0);
    EXPECT_DOUBLE_EQ(dy[2], 5.0);
    EXPECT_DOUBLE_EQ(dy[3], 7.0);
}

TEST(FMAFMInversion, ForceOfAFourPointRampByHand)
{
    // A0 = 4, f0 = 2, k = 10: Omega = (1, 2, 3, 5) over u = (3, 2, 1, 0), step 1.
    FMAFMInversionData_t data = MakeRecord(4, 2.0, 10.0, 4.0);
    const double z[] = {0.0, 1.0, 2.0, 3.0};
    const double deltaF[] = {2.0, 4.0, 6.0, 10.0};
    for (int i = 0; i < 4; i++)
    {
        data.freqShiftX[i] = z[i];
        data.freqShiftForward[i] = deltaF[i];
    }
    ASSERT_TRUE(CFMAFMInversion::Compute(&data));
    const double omega[] = {1.0, 2.0, 3.0, 5.0};
    const double derivative[] = {-1.0, -1.0, -1.5, -2.0};
    const double p = static_cast<float>(std::sqrt(PI_SINGLE));
    const double q = std::sqrt(2.0);
    auto end = [&](int i) { return (omega[i] * 2.0 * 0.125 / p - derivative[i] * 8.0 / q) * 2.0 + omega[i]; };
    auto g = [&](int j, double e)
    {
        return (1.0 + 2.0 * 0.125 / std::sqrt(e * PI_SINGLE)) * omega[j] -
               8.0 / std::sqrt(2.0 * e) * derivative[j];
    };
    const double expected[] = {
        2.0 * end(0),
        2.0 * (g(0, 1.0) / 2.0 + end(1)),
        2.0 * ((g(0, 2.0) + g(1, 1.0)) / 2.0 + end(2)),
        2.0 * ((g(0, 3.0) + 4.0 * g(1, 2.0) + g(2, 1.0)) / 3.0 + end(3)),
    };
    for (int i = 0; i < 4; i++)
    {
        EXPECT_DOUBLE_EQ(data.omegaDerivative[i], derivative[i]);
        EXPECT_NEAR(data.forceForward[i], expected[i], 1e-12 * std::fabs(expected[i])) << i;
    }
}

TEST(FMAFMInversion, ConstantShiftHasNoSlope)
{
    FMAFMInversionData_t data = MakeRecord(16, 300e3, 40.0, 1.0);
    for (int i = 0; i < 16; i++)
    {
        data.freqShiftX[i] = 0.3 * i;
        data.freqShiftForward[i] = -25.0;
    }
    ASSERT_TRUE(CFMAFMInversion::Compute(&data));
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(data.omegaDerivative[i], 0.0);
}

TEST(FMAFMInversion, RefusedRampsStoreNothing)
{
    struct Case_t
    {
        const char* pszWhat;
        int n;
        double f0;
        bool bRepeat;
        bool bExcitation;
        double lfQ;
        double lfFreeExcitation;
    } cases[] = {
        {"two points", 2, 300e3, false, false, 1.0, 1.0},
        {"no resonance", 8, 0.0, false, false, 1.0, 1.0},
        {"negative resonance", 8, -1.0, false, false, 1.0, 1.0},
        {"repeated distance", 8, 300e3, true, false, 1.0, 1.0},
        {"Q of 0", 8, 300e3, false, true, 0.0, 1.0},
        {"free excitation of 0", 8, 300e3, false, true, 100.0, 0.0},
    };
    for (const auto& test : cases)
    {
        FMAFMInversionData_t data;
        data.iCount = test.n;
        data.bHasExcitation = test.bExcitation;
        data.lfZCalibration = 1.0;
        data.lfFMSensitivity = 1.0;
        data.lfResonantFrequency = test.f0;
        data.lfSpringConstant = 40.0;
        data.lfFreeAmplitude = 1.0;
        data.lfQ = test.lfQ;
        data.lfFreeExcitation = test.lfFreeExcitation;
        ASSERT_TRUE(CFMAFMInversion::AllocateArrays(&data));
        for (int i = 0; i < test.n; i++)
            data.freqShiftX[i] = test.bRepeat && i == 3 ? 2.0 : i;
        EXPECT_FALSE(CFMAFMInversion::Compute(&data)) << test.pszWhat;
    }

    // A curve that cannot be inverted leaves no output.
    auto pFlat = MakeCurve(1, {1.0, 1.0, 1.0, 1.0}, [](int, int) { return -10.0; });
    CFMAFMInversion inversion(pFlat.get(), false);
    inversion.m_lfResonantFrequency = 300e3;
    inversion.m_lfSpringConstant = 40.0;
    EXPECT_FALSE(inversion.RunInversion(false));
    for (int iSlot = 0; iSlot < CFMAFMInversion::OUTPUT_SLOTS; iSlot++)
        EXPECT_EQ(inversion.GetOutput(iSlot), nullptr);
    EXPECT_TRUE(inversion.m_bDirty);
}

TEST(FMAFMInversion, CurvesGiveAsManyLinesAndMissingInputsDropTheirSlots)
{
    const std::vector<double> z = Ramp(32, 3.0);
    auto pShift = MakeCurve(2, z, [](int line, int i) { return -1.0 - i - 100.0 * line; });
    auto pAmplitude = MakeCurve(
        2, z, [](int line, int i) { return 2.0 + 0.01 * i + line; }, "nm");
    CFMAFMInversion inversion(pShift.get(), false);
    inversion.m_lfResonantFrequency = 300e3;
    inversion.m_lfSpringConstant = 40.0;
    inversion.m_lfFreeAmplitude = 3.0;
    inversion.m_lfZPiezoCalibration = 10.0;
    inversion.SetAmplitudeInput(pAmplitude.get());
    ASSERT_TRUE(inversion.RunInversion(false));
    EXPECT_FALSE(inversion.m_bDirty);
    EXPECT_EQ(inversion.GetOutput(CFMAFMInversion::SLOT_DISSIPATION), nullptr);
    for (int iSlot : {0, 1, 3, 4, 5})
    {
        auto* pOutput = static_cast<CCurve*>(inversion.GetOutput(iSlot));
        ASSERT_NE(pOutput, nullptr) << iSlot;
        EXPECT_EQ(pOutput->GetNumberOfLines(), 2);
        EXPECT_EQ(pOutput->GetNumberOfPoints(0), 32);
        EXPECT_EQ(pOutput->GetTitle(), "ramp");
        EXPECT_EQ(pOutput->GetXUnit(), "\xC5");
    }
    auto* pGamma =
        static_cast<CCurve*>(inversion.GetOutput(CFMAFMInversion::SLOT_NORMALIZED_FREQUENCY_SHIFT));
    EXPECT_EQ(pGamma->GetYUnit(), "fN\xB7m^(1/2)");
    for (int i : {0, 17, 31})
    {
        const double lfBackward = std::pow(3.0 + 0.01 * i, 1.5) * 40.0 * (-101.0 - i) / 300e3;
        EXPECT_DOUBLE_EQ(pGamma->GetY(1, i), lfBackward) << i;
        // u = |z_i - z_last| in Å, with z in nm times 10.
        EXPECT_NEAR(pGamma->GetX(1, i), 10.0 * (3.0 - z[i]), 1e-12);
    }
    auto* pShiftOut = static_cast<CCurve*>(inversion.GetOutput(CFMAFMInversion::SLOT_FREQUENCY_SHIFT));
    EXPECT_EQ(pShiftOut->GetY(0, 5), -6.0);
    EXPECT_EQ(pShiftOut->GetY(1, 5), -106.0);

    // A one-line curve gives one-line outputs; without amplitude only its own slots exist.
    auto pSingle = MakeCurve(1, z, [](int, int i) { return -1.0 - i; });
    CFMAFMInversion single(pSingle.get(), false);
    single.m_lfResonantFrequency = 300e3;
    single.m_lfSpringConstant = 40.0;
    ASSERT_TRUE(single.RunInversion(false));
    EXPECT_EQ(static_cast<CCurve*>(single.GetOutput(CFMAFMInversion::SLOT_FORCE))->GetNumberOfLines(), 1);
    for (int iSlot : {1, 2, 4, 5})
        EXPECT_EQ(single.GetOutput(iSlot), nullptr) << iSlot;
}

TEST(FMAFMInversion, SmallAmplitudeShiftOfAnExponentialForceComesBack)
{
    // F(u) = -1 nN exp(-u / 5 Å); df = -(f0 / 2k) dF/du, dF/du in N/m (1 nN/Å = 10 N/m).
    const int n = 4096;
    const double f0 = 300e3;
    const double k = 40.0;
    const double lambda = 5.0;
    FMAFMInversionData_t data = MakeRecord(n, f0, k, 0.01);
    for (int i = 0; i < n; i++)
    {
        const double z = 200.0 * i / (n - 1);
        const double u = 200.0 - z;
        data.freqShiftX[i] = z;
        data.freqShiftForward[i] = -(f0 / (2.0 * k)) * 10.0 * std::exp(-u / lambda) / lambda;
    }
    ASSERT_TRUE(CFMAFMInversion::Compute(&data));
    for (int i = 0; i < n; i += 7)
    {
        const double lfExact = -std::exp(-data.u[i] / lambda);
        if (data.u[i] <= 20.0)
            EXPECT_NEAR(data.forceForward[i], lfExact, 0.02 * std::fabs(lfExact)) << data.u[i];
        else
            EXPECT_NEAR(data.forceForward[i], lfExact, 0.01) << data.u[i];
    }
}

namespace
{
// Counts the worker's progress and stops it halfway.
class CProgressWindow : public CWnd
{
public:
    CFMAFMInversion* m_pDialog = nullptr;
    int m_iStopAt = 0;
    int m_iSteps = 0;
    HANDLE m_hEnded = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PROGRESS_IN_STATUS)
            return CWnd::WindowProc(message, wParam, lParam);
        if (wParam == CFMAFMInversion::PROGRESS_STEP && ++m_iSteps == m_iStopAt)
            m_pDialog->StopInversion();
        if (wParam == CFMAFMInversion::PROGRESS_END)
            SetEvent(m_hEnded);
        return 0;
    }
};

class FMAFMInversionImageTest : public GuiTest
{
};

std::unique_ptr<CImageSTM> MakeShiftImage(int rows, int columns)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++)
            pImage->m_mxData[r][c] = -1.0 - 0.01 * r * r - c;
    pImage->SetXAmplitude(CMeasure(columns, "nm"));
    pImage->SetYAmplitude(CMeasure(rows, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "V"));
    pImage->UpdateLimits();
    pImage->SetTitle("shift");
    return pImage;
}
} // namespace

TEST_F(FMAFMInversionImageTest, ImageColumnsBecomeOutputImages)
{
    auto pImage = MakeShiftImage(16, 5);
    CFMAFMInversion inversion(pImage.get(), false);
    // The rows' positions are read in nm: 10 Å a unit.
    inversion.m_lfZPiezoCalibration = 10.0;
    inversion.m_lfResonantFrequency = 300e3;
    inversion.m_lfSpringConstant = 40.0;
    CProgressWindow window;
    ASSERT_TRUE(window.Create(nullptr, "progress", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    window.m_pDialog = &inversion;
    window.m_hEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    inversion.SetNotifyWindow(window.m_hWnd);
    ASSERT_TRUE(inversion.RunInversion(false));
    ASSERT_EQ(WaitForSingleObjectWithEvents(window.m_hEnded, 30000), WAIT_OBJECT_0);
    EXPECT_EQ(window.m_iSteps, 5);
    auto* pForce = static_cast<CImageSTM*>(inversion.GetOutput(CFMAFMInversion::SLOT_FORCE));
    ASSERT_NE(pForce, nullptr);
    EXPECT_EQ(pForce->GetZUnit(), "nN");
    EXPECT_GE(pForce->GetTitle().Find("Interact Force"), 0);
    // Y positions of 16 rows over 16 nm: z from 0 to 160 Å.
    EXPECT_NEAR(pForce->GetYAmplitude().GetValue("\xC5"), 160.0, 1e-9);
    EXPECT_EQ(inversion.GetOutput(CFMAFMInversion::SLOT_AMPLITUDE), nullptr);
    EXPECT_EQ(inversion.GetOutput(CFMAFMInversion::SLOT_FORCE_VS_EFFECTIVE_DISTANCE), nullptr);
    EXPECT_FALSE(inversion.m_bDirty);
    CloseHandle(window.m_hEnded);
}

TEST_F(FMAFMInversionImageTest, AnImageStoppedHalfwayLeavesNoOutput)
{
    auto pImage = MakeShiftImage(768, 200);
    CFMAFMInversion inversion(pImage.get(), false);
    inversion.m_lfResonantFrequency = 300e3;
    inversion.m_lfSpringConstant = 40.0;
    CProgressWindow window;
    ASSERT_TRUE(window.Create(nullptr, "progress", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    window.m_pDialog = &inversion;
    window.m_iStopAt = 100;
    window.m_hEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    inversion.SetNotifyWindow(window.m_hWnd);
    ASSERT_TRUE(inversion.RunInversion(true));
    ASSERT_EQ(WaitForSingleObjectWithEvents(window.m_hEnded, 60000), WAIT_OBJECT_0);
    EXPECT_FALSE(inversion.IsRunning());
    EXPECT_GE(window.m_iSteps, 100);
    EXPECT_LT(window.m_iSteps, 200);
    for (int iSlot = 0; iSlot < CFMAFMInversion::OUTPUT_SLOTS; iSlot++)
        EXPECT_EQ(inversion.GetOutput(iSlot), nullptr);
    EXPECT_TRUE(inversion.m_bDirty);
    EXPECT_FALSE(inversion.m_bCloseAfter);
    CloseHandle(window.m_hEnded);
}

// Every pixel's ramp of a map is inverted as the same curve would be; the outputs are maps whose
// spectroscopy amplitude spans their values even when all of them are negative.
TEST_F(FMAFMInversionImageTest, MapPixelsInvertAsTheirRampsWould)
{
    constexpr int ROWS = 2;
    constexpr int COLUMNS = 3;
    constexpr int POINTS = 16;
    auto shift = [](int column, int k) { return -1.0 - 0.01 * k * k - column; };
    CImageSpectroscopyImaging map;
    map.Reshape(ROWS, COLUMNS, POINTS);
    for (int k = 0; k < POINTS; k++)
    {
        map.SetRampValue(k, CMeasure(2.0 * k, "nm"));
        for (int r = 0; r < ROWS; r++)
            for (int c = 0; c < COLUMNS; c++)
                map.SetDataValue(c, r, k, shift(c, k), true);
    }
    map.SetSpectroscopyAmplitude(CMeasure(1.0, "V"));
    CFMAFMInversion inversion(&map, false);
    inversion.m_lfResonantFrequency = 300e3;
    inversion.m_lfSpringConstant = 40.0;
    CProgressWindow window;
    ASSERT_TRUE(window.Create(nullptr, "progress", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    window.m_pDialog = &inversion;
    window.m_hEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    inversion.SetNotifyWindow(window.m_hWnd);
    ASSERT_TRUE(inversion.RunInversion(false));
    ASSERT_EQ(WaitForSingleObjectWithEvents(window.m_hEnded, 30000), WAIT_OBJECT_0);
    CloseHandle(window.m_hEnded);
    EXPECT_EQ(window.m_iSteps, ROWS);
    auto* pForce = dynamic_cast<CImageSpectroscopyImaging*>(inversion.GetOutput(CFMAFMInversion::SLOT_FORCE));
    ASSERT_NE(pForce, nullptr);
    EXPECT_EQ(pForce->GetAcquisitionChannel(), "Interact Force");
    EXPECT_EQ(pForce->GetSpectroscopyAmplitude().GetUnit(), "nN");
    EXPECT_EQ(inversion.GetOutput(CFMAFMInversion::SLOT_FORCE_VS_EFFECTIVE_DISTANCE), nullptr);
    auto* pShift =
        dynamic_cast<CImageSpectroscopyImaging*>(inversion.GetOutput(CFMAFMInversion::SLOT_FREQUENCY_SHIFT));
    ASSERT_NE(pShift, nullptr);
    EXPECT_GT(pShift->GetSpectroscopyAmplitude().GetValue(""), 0.0);
    // Pixel (2, 1) against its ramp as a curve.
    const std::vector<double> z = Ramp(POINTS, 30.0);
    CCurve curve("nm", "Hz", 0);
    curve.SetSize(1, POINTS, true);
    for (int k = 0; k < POINTS; k++)
        curve.SetPoint(0, k, z[k], shift(2, k));
    CFMAFMInversion single(&curve, false);
    single.m_lfResonantFrequency = 300e3;
    single.m_lfSpringConstant = 40.0;
    ASSERT_TRUE(single.RunInversion(false));
    const auto* pCurveForce = static_cast<const CCurve*>(single.GetOutput(CFMAFMInversion::SLOT_FORCE));
    ASSERT_NE(pCurveForce, nullptr);
    for (int k = 0; k < POINTS; k++)
        EXPECT_NEAR(pForce->GetDataValue(2, 1, k, true), pCurveForce->GetY(0, k), 1e-9) << k;
}

TEST(FMAFMInversion, FurtherCurvesOfAnotherSizeAreSkipped)
{
    const std::vector<double> z = Ramp(16, 2.0);
    auto pMain = MakeCurve(1, z, [](int, int i) { return -1.0 - i; });
    auto pSame = MakeCurve(1, z, [](int, int i) { return -2.0 - i; });
    pSame->SetTitle("same size");
    auto pShorter = MakeCurve(1, Ramp(12, 2.0), [](int, int i) { return -1.0 - i; });
    auto pTwoLines = MakeCurve(2, z, [](int, int i) { return -1.0 - i; });
    CFMAFMInversion inversion(pMain.get(), true);
    inversion.m_lfResonantFrequency = 300e3;
    inversion.m_lfSpringConstant = 40.0;
    inversion.m_bOutputs[CFMAFMInversion::SLOT_FREQUENCY_SHIFT] = false;
    // The first curve of the list is the main one's own.
    for (CCurve* pCurve : {pMain.get(), pShorter.get(), pSame.get(), pTwoLines.get()})
        inversion.AddCurve(pCurve);
    const std::vector<std::unique_ptr<CCurve>> outputs = inversion.InvertExtraCurves();
    // Force and force against the effective distance need nothing more; the latter needs an amplitude.
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0]->GetTitle(), "same size");
    EXPECT_EQ(outputs[0]->GetYUnit(), "nN");
    EXPECT_EQ(outputs[0]->GetNumberOfPoints(0), 16);
}
