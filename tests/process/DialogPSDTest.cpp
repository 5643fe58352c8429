#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "foundation/UnitAlgebra.h"
#include "platform/ui/Dialog.h"
#include "process/DialogPSD.h"
#include "process/FilterDialogTest.h"
#include "resources/Resource.h"

namespace
{
constexpr double TWO_PI = 6.283185307179586;

std::unique_ptr<CCurve> MakeProfile(int n, double length, const CString& xUnit, const CString& yUnit,
                                    const std::function<double(int)>& height)
{
    auto pCurve = std::make_unique<CCurve>(xUnit, yUnit, 0);
    pCurve->SetSize(1, n, true);
    for (int i = 0; i < n; ++i)
        pCurve->SetPoint(0, i, length * i / (n - 1), height(i));
    pCurve->UpdateLimits(false);
    pCurve->SetTitle("profile");
    return pCurve;
}

// The sum of Y over line 0 of the curve between two indices, computed apart from the dialog.
double SumY(const CCurve& curve, int first, int end)
{
    double sum = 0.0;
    for (int i = first; i < end; ++i)
        sum += curve.GetY(0, i);
    return sum;
}

class DialogPSDTest : public FilterDialogTest
{
protected:
    void Open(const CCurve* pProfile)
    {
        m_pDialog = std::make_unique<CDialogPSD>(pProfile, nullptr);
        ASSERT_TRUE(m_pDialog->ComputeFromCurve(pProfile));
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_PSD));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        SetDialogTestHook({});
        FilterDialogTest::TearDown();
    }
    CString Pane(int i) const { return m_pApp->m_pFrame->GetStatusText(i); }
    CString Text(int nID) const
    {
        CString text;
        m_pDialog->GetDlgItemText(nID, text);
        return text;
    }

    std::unique_ptr<CDialogPSD> m_pDialog;
};
} // namespace

TEST_F(DialogPSDTest, ASineOfSixteenPeriodsPeaksAtItsWaveNumberWithItsRms)
{
    const double A = 2.0;
    const int n = 512;
    // 512 samples of exactly 16 periods; the X range is what the density scales with.
    auto pProfile =
        MakeProfile(n, 100.0, "nm", "nm", [&](int i) { return A * std::sin(TWO_PI * 16 * i / n); });
    const double L = 100.0;
    Open(pProfile.get());
    const CCurve* pPsd = m_pDialog->GetPsdCurve();
    ASSERT_EQ(pPsd->GetNumberOfPoints(0), n / 2);
    int best = 0;
    for (int i = 0; i < n / 2; ++i)
        if (pPsd->GetY(0, i) > pPsd->GetY(0, best))
            best = i;
    EXPECT_EQ(best, 16);
    EXPECT_NEAR(pPsd->GetX(0, best), 16.0 / L, 1e-12);
    EXPECT_NEAR(pPsd->GetY(0, best), A * A * L / 4.0, 1e-9);
    // Parseval: the whole density gives the profile's own RMS, A / sqrt 2.
    EXPECT_NEAR(m_pDialog->GetTotalRms().GetValue(""), A / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(m_pDialog->GetTotalRms().GetUnit(), "nm");
    EXPECT_NEAR(m_pDialog->GetPsdCurve()->GetHeader()->GetMeasure("Miscellaneous", "Total RMS").GetValue(""),
                A / std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(std::sqrt(2.0 * (1.0 / L) * SumY(*pPsd, 0, n / 2)), A / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(Pane(0), CDialogPSD::STATUS_CLIP);
    EXPECT_EQ(m_pDialog->GetDisplayedCurve(), m_pDialog->GetLogCurve());
    EXPECT_EQ(m_pDialog->GetPsdCurve()->GetTitle(), "PSD from profile");
}

TEST_F(DialogPSDTest, UnitsOfLengthsAndOfOtherQuantities)
{
    struct Case_t
    {
        const char* pszX;
        const char* pszY;
        double lfHeight;
        CString strY;
        CString strX;
    };
    const Case_t cases[] = {
        {"nm", "nm", 3.0, MultiplyUnits("nm", "nm", "nm"), InvertUnit("nm")},
        // Heights in metres are worked in the normalised unit of their range, and the length with them.
        {"m", "m", 3e-9, MultiplyUnits("nm", "nm", "nm"), InvertUnit("nm")},
        {"s", "V", 3.0, MultiplyUnits("s", PowerUnit("V", 2.0f)), InvertUnit("s")},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.pszX);
        const double length = CString(c.pszX) == "m" ? 100e-9 : 100.0;
        auto pProfile = MakeProfile(64, length, c.pszX, c.pszY,
                                    [&](int i) { return c.lfHeight * std::sin(TWO_PI * 4 * i / 64); });
        CDialogPSD dialog(pProfile.get(), nullptr);
        ASSERT_TRUE(dialog.ComputeFromCurve(pProfile.get()));
        EXPECT_EQ(dialog.GetPsdCurve()->GetYUnit(), c.strY);
        EXPECT_EQ(dialog.GetPsdCurve()->GetXUnit(), c.strX);
        EXPECT_EQ(dialog.GetLogCurve()->GetXUnit(), "log(" + c.strX + ")");
        // 3 nm (or 3 V) of amplitude whatever the unit it came in.
        EXPECT_NEAR(dialog.GetTotalRms().GetValue(""), 3.0 / std::sqrt(2.0), 1e-6);
    }
    EXPECT_EQ(MultiplyUnits("nm", "nm", "nm"), "nm\xB3");
}

TEST_F(DialogPSDTest, FitOfAPowerLawProfileAndBetweenTheCursors)
{
    // A density with slope -2 on log axes: the fit over all points finds it.
    auto pPsd = std::make_unique<CCurve>("1/nm", "nm\xB3", 1);
    pPsd->SetSize(2, 40, true);
    for (int i = 0; i < 40; ++i)
        pPsd->SetPoint(0, i, i * 0.1, i == 0 ? 0.0 : 5.0 * std::pow(i * 0.1, -2.0));
    pPsd->UpdateLimits(false);
    auto pSource = MakeProfile(8, 1.0, "nm", "nm", [](int i) { return i; });
    m_pDialog = std::make_unique<CDialogPSD>(pSource.get(), nullptr);
    ASSERT_TRUE(m_pDialog->SetUpFromPsd(pPsd.get(), true));
    ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_PSD));
    PumpPendingMessages();
    EXPECT_TRUE(m_pDialog->IsTwoDimensional());
    EXPECT_NEAR(m_pDialog->GetSlope(), -2.0, 1e-9);
    EXPECT_EQ(m_pDialog->GetLogCurve()->GetNumberOfPoints(0), 39);
    EXPECT_EQ(Text(IDC_PSD_SLOPE), "-2");
    EXPECT_EQ(m_pDialog->GetLogCurve()->GetHeader()->GetNumber("Miscellaneous", "Slope"),
              m_pDialog->GetSlope());

    // Typed limits: the fit runs over [i0, i1) only and the line is drawn there.
    const double lo = std::log10(0.5);
    const double hi = std::log10(2.0);
    m_pDialog->SetCursorFromField(0, lo);
    m_pDialog->SetCursorFromField(1, hi);
    m_pDialog->OnLinearFit();
    EXPECT_NEAR(m_pDialog->GetSlope(), -2.0, 1e-9);
    const POINT range = m_pDialog->GetLogCurve()->GetDrawingSettings()->GetLineRange(1);
    EXPECT_EQ(range.x, 4);  // k = 0.5 is point 5 of the density, point 4 of the log curve
    EXPECT_EQ(range.y, 19); // the first k not below 2.0
    // The 2D RMS over the same density points, computed apart.
    double sum = 0.0;
    for (int i = 5; i < 20; ++i)
        sum += pPsd->GetY(0, i) * 0.1 * i;
    EXPECT_NEAR(m_pDialog->GetRmsBetweenCursors(), std::sqrt(2.0 * 3.1415927 * 0.1 * sum), 1e-9);
    // In the source's height unit, as the total RMS, not in the density's.
    CString rms;
    rms.Format("RMS between cursors=%.2f nm", m_pDialog->GetRmsBetweenCursors());
    EXPECT_EQ(Pane(3), rms);
    EXPECT_NE(Pane(1).Find("Vertical lines at:("), -1);
    EXPECT_NE(Pane(2).Find("Vertical lines at Wavelength(nm):(2,0.5)"), -1) << Pane(2).GetString();
}

TEST_F(DialogPSDTest, TogglingScalesSwapsTheCurveAndTheFitControls)
{
    auto pProfile =
        MakeProfile(128, 50.0, "nm", "nm", [](int i) { return std::sin(0.3 * i) + 0.2 * std::cos(1.1 * i); });
    Open(pProfile.get());
    const double slope = m_pDialog->GetSlope();
    m_pDialog->OnToggleScales();
    EXPECT_FALSE(m_pDialog->IsLogMode());
    EXPECT_EQ(m_pDialog->GetDisplayedCurve(), m_pDialog->GetPsdCurve());
    EXPECT_EQ(Text(IDC_BUTTON_LOG_SCALES), "Log. scales");
    for (int nID : {IDC_BUTTON_LOG_LINEAR_fit, IDC_EDIT_PSD_FIT_MIN, IDC_EDIT_PSD_FIT_MAX})
        EXPECT_FALSE(m_pDialog->GetDlgItem(nID)->IsWindowEnabled()) << nID;
    EXPECT_EQ(Text(IDC_PSD_POINTS), "64");
    m_pDialog->OnToggleScales();
    EXPECT_TRUE(m_pDialog->IsLogMode());
    EXPECT_EQ(m_pDialog->GetDisplayedCurve(), m_pDialog->GetLogCurve());
    EXPECT_EQ(Text(IDC_BUTTON_LOG_SCALES), "Linear scales");
    EXPECT_TRUE(m_pDialog->GetDlgItem(IDC_BUTTON_LOG_LINEAR_fit)->IsWindowEnabled());
    EXPECT_EQ(m_pDialog->GetSlope(), slope);
    EXPECT_EQ(Text(IDC_STATIC_PSD_X_MAXIMUM), "X-Max [log(" + InvertUnit("nm") + ")]:");
}

TEST_F(DialogPSDTest, ProfilesItCannotTakeAreRefused)
{
    // Under 4 points, and a zero X range.
    auto pShort = MakeProfile(3, 10.0, "nm", "nm", [](int i) { return i; });
    auto pFlat = MakeProfile(16, 0.0, "nm", "nm", [](int i) { return i; });
    for (const CCurve* pCurve : {pShort.get(), pFlat.get()})
    {
        m_arrMessages.clear();
        EXPECT_EQ(CDialogPSD::RunForCurve(pCurve, nullptr), IDCANCEL);
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_EQ(m_arrMessages[0], CDialogPSD::MESSAGE_TOO_FEW_POINTS);
    }
    // A constant profile has no density above 0: no logarithm reaches the log curve.
    auto pConstant = MakeProfile(16, 10.0, "nm", "nm", [](int) { return 4.0; });
    CDialogPSD constant(pConstant.get(), nullptr);
    ASSERT_TRUE(constant.ComputeFromCurve(pConstant.get()));
    EXPECT_EQ(constant.GetLogCurve()->GetNumberOfPoints(0), 0);
    EXPECT_EQ(constant.GetTotalRms().GetValue(""), 0.0);

    // A good profile opens the dialog.
    int opened = 0;
    SetDialogTestHook(
        [&opened](CDialog* pDialog)
        {
            ++opened;
            EXPECT_NE(dynamic_cast<CDialogPSD*>(pDialog), nullptr);
            pDialog->EndDialog(IDCANCEL);
        });
    auto pGood = MakeProfile(16, 10.0, "nm", "nm", [](int i) { return std::sin(i); });
    EXPECT_EQ(CDialogPSD::RunForCurve(pGood.get(), nullptr), IDCANCEL);
    EXPECT_EQ(opened, 1);
}

TEST_F(DialogPSDTest, AReadySpectrumOfFewerThanTwoPointsIsRefusedWithAMessage)
{
    // What the 2D FFT filter makes of a one-point image, and no spectrum at all.
    auto pSource = MakeProfile(4, 1.0, "nm", "nm", [](int i) { return i; });
    auto pSinglePoint = std::make_unique<CCurve>("1/nm", "nm\xB3", 0);
    pSinglePoint->SetSize(2, 1, true);
    int opened = 0;
    SetDialogTestHook(
        [&opened](CDialog* pDialog)
        {
            ++opened;
            pDialog->EndDialog(IDCANCEL);
        });
    for (const CCurve* pPsd :
         {static_cast<const CCurve*>(pSinglePoint.get()), static_cast<const CCurve*>(nullptr)})
    {
        m_arrMessages.clear();
        EXPECT_EQ(CDialogPSD::RunForPsd(pPsd, true, pSource.get(), nullptr), IDCANCEL);
        ASSERT_EQ(m_arrMessages.size(), 1u);
        EXPECT_EQ(m_arrMessages[0], CDialogPSD::MESSAGE_NO_SPECTRUM);
    }
    EXPECT_EQ(opened, 0);
    // Two points are enough to be shown.
    auto pTwoPoints = std::make_unique<CCurve>("1/nm", "nm\xB3", 0);
    pTwoPoints->SetSize(2, 2, true);
    pTwoPoints->SetPoint(0, 0, 0.0, 1.0);
    pTwoPoints->SetPoint(0, 1, 1.0, 2.0);
    m_arrMessages.clear();
    EXPECT_EQ(CDialogPSD::RunForPsd(pTwoPoints.get(), true, pSource.get(), nullptr), IDCANCEL);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(m_arrMessages.empty());
}
