#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/DocumentHelpers.h"
#include "data/CurveProfile.h"
#include "foundation/UnitAlgebra.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "view/CurveWindowTest.h"
#include "view/DialogInfoCurveProfile.h"
#include "view/STMDoc.h"

namespace
{
constexpr double PI = 3.14159265358979323846;

// The number that follows the label in the text, read the same in every locale; NaN without one.
double NumberAfter(const CString& text, const char* pszLabel)
{
    const std::string s = text.GetString();
    const size_t at = s.find(pszLabel);
    double value = std::nan("");
    if (at != std::string::npos)
        std::from_chars(s.data() + at + std::strlen(pszLabel), s.data() + s.size(), value);
    return value;
}

CString Text(CDialog* pDialog, int nID)
{
    CString text;
    pDialog->GetDlgItemText(nID, text);
    return text;
}
} // namespace

class DialogInfoCurveProfileTest : public CurveWindowTest
{
};

// Eight whole periods of a sine of amplitude 2 over 256 points: the spectrum peaks at 2 at index
// 8, a click near the peak with "Find Maximum" snaps onto it and reads its wavelength, and
// "Create Window" opens the half spectrum over the inverse unit while the curve stays as it was.
TEST_F(DialogInfoCurveProfileTest, ASinePeaksAtItsPeriodCountAndItsSpectrumOpensAsACurve)
{
    constexpr int POINTS = 256;
    // The window's X runs from 0 to 10 over the points, so point j sits at 10 j / 255.
    CCurveView* pView = Open<CCurveProfile>(
        [](double x) { return 2.0 * std::sin(2.0 * PI * 8.0 * (x * (POINTS - 1) / 10.0) / POINTS); }, POINTS,
        "nm", "nm");
    ASSERT_NE(pView, nullptr);
    const std::vector<double> before = Values(pView->GetCurve());
    const std::vector<CSTMDoc*> curvesBefore = CurveDocuments();

    bool bShown = false;
    CString strCaption;
    CString strPane1;
    CString strPane2;
    int iMarkerIndex = -1;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pInfo = dynamic_cast<CDialogInfoCurveProfile*>(pDialog);
            ASSERT_NE(pInfo, nullptr);
            bShown = true;
            pDialog->GetWindowText(strCaption);
            CButtonInfoCurveProfile& spectrum = pInfo->GetSpectrum();
            ASSERT_EQ(spectrum.GetHalf(), POINTS / 2);
            EXPECT_NEAR(spectrum.GetAmplitude(8), 2.0, 1e-4);
            EXPECT_NEAR(spectrum.GetLargest(), 2.0, 1e-4);
            EXPECT_EQ(spectrum.GetSmallest(), 0.0);
            // The right end of the frequency axis: (n / 2) / (Xmax - Xmin).
            EXPECT_EQ(Text(pDialog, IDC_MAXFFT), "12.800");
            EXPECT_EQ(Text(pDialog, IDC_X_LABLE), "k(rad/nm)");
            EXPECT_TRUE(pDialog->GetDlgItem(IDC_BUTTON_CREATE_WINDOW)->IsWindowEnabled());

            pDialog->CheckDlgButton(IDC_CHECK_MAX, BST_CHECKED);
            pDialog->SendMessage(WM_COMMAND, IDC_CHECK_MAX, 0);
            CRect client;
            spectrum.GetClientRect(&client);
            const int peakX = client.Width() * 8 / spectrum.GetHalf();
            spectrum.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(peakX + 6, 20));
            spectrum.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(peakX + 6, 20));
            iMarkerIndex = static_cast<int>(
                std::lround(double(spectrum.GetMarker()) * spectrum.GetHalf() / client.Width()));
            strPane1 = m_pApp->GetRepresentationFrame()->GetStatusText(1);
            strPane2 = m_pApp->GetRepresentationFrame()->GetStatusText(2);

            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_CREATE_WINDOW, 0);
            pDialog->SendMessage(WM_COMMAND, IDOK, 0);
        });
    Command(pView, ID_CURVE_PROFILE_POWER_SPECTRUM);
    ASSERT_TRUE(bShown);
    EXPECT_EQ(strCaption, "Fourier Transform");
    EXPECT_EQ(iMarkerIndex, 8);
    // The readout comes from the marker's pixel, so it is close to the peak's wavelength
    // (Xmax - Xmin) / 8 = 1.25 nm rather than equal to it.
    const double k = NumberAfter(strPane1, "(k=");
    const double wavelength = NumberAfter(strPane1, "wave length=");
    EXPECT_NEAR(wavelength, 1.25, 0.05) << strPane1.GetString();
    EXPECT_NEAR(k, 1.0 / wavelength, 0.01);
    EXPECT_EQ(strPane2.Left(12), "Amplitude = ");
    EXPECT_NEAR(NumberAfter(strPane2, "Amplitude = "), 2.0, 1e-4);

    const std::vector<CCurve*> opened = NewCurves(curvesBefore);
    ASSERT_EQ(opened.size(), 1u);
    CCurve* pSpectrum = opened[0];
    ASSERT_EQ(pSpectrum->GetNumberOfLines(), 1);
    EXPECT_EQ(pSpectrum->GetNumberOfPoints(0), POINTS / 2);
    EXPECT_EQ(pSpectrum->GetXUnit(), InvertUnit("nm"));
    EXPECT_NEAR(pSpectrum->GetX(0, 8), 0.8, 1e-9);
    EXPECT_NEAR(pSpectrum->GetY(0, 8), 2.0, 1e-4);
    EXPECT_EQ(Values(pView->GetCurve()), before);
}

// Lines of no power of two, and longer than the program's FFT takes, show their spectrum too: the
// sine's amplitude 2 at its 8 periods (over n / 2 in whole points, so 2.002 for 1001 points), and
// nothing beside it.
TEST_F(DialogInfoCurveProfileTest, LinesOfAnyLengthShowTheirSinesAmplitudeAtItsPeriodCount)
{
    for (const int n : {1001, 40000})
    {
        SCOPED_TRACE(n);
        CCurveView* pView = Open<CCurveProfile>(
            [n](double x) { return 2.0 * std::sin(2.0 * PI * 8.0 * (x * (n - 1) / 10.0) / n); }, n, "nm",
            "nm");
        ASSERT_NE(pView, nullptr);
        bool bShown = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pInfo = dynamic_cast<CDialogInfoCurveProfile*>(pDialog);
                ASSERT_NE(pInfo, nullptr);
                bShown = true;
                CButtonInfoCurveProfile& spectrum = pInfo->GetSpectrum();
                ASSERT_EQ(spectrum.GetHalf(), n / 2);
                EXPECT_NEAR(spectrum.GetAmplitude(8), 2.0 * n / (2 * (n / 2)), 1e-6);
                EXPECT_NEAR(spectrum.GetAmplitude(7), 0.0, 1e-6);
                EXPECT_NEAR(spectrum.GetAmplitude(9), 0.0, 1e-6);
                pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        Command(pView, ID_CURVE_PROFILE_POWER_SPECTRUM);
        EXPECT_TRUE(bShown);
        pView->GetParentFrame()->SendMessage(WM_CLOSE);
        PumpPendingMessages();
    }
}

// The statistics of lines the spectrum has little to say about.
TEST_F(DialogInfoCurveProfileTest, TheStatisticsFollowTheLineAndAShortLineHasNoSpectrum)
{
    struct Case_t
    {
        const char* pszName;
        double (*f)(double);
        int nPoints;
        const char* pszAverage;
        const char* pszMaximum;
        const char* pszRoughness;
        const char* pszSlope;
        bool bCreateWindow;
    };
    const Case_t cases[] = {
        // The maximum height starts at 0, so a line below zero shows 0.
        {"all negative", [](double x) { return -1.0 - x; }, 11, "-6", "0", "3.16228", "-1", true},
        // X spacing 0.5, Y rising by 1 per point: the slope is per point, not per X unit.
        {"slope per point", [](double x) { return 2.0 * x; }, 21, "10", "20", "6.0553", "1", true},
        // A flat line: a spectrum of zeros on its baseline.
        {"flat", [](double) { return 3.0; }, 16, "3", "3", "0", "0", true},
        // One point: its statistics and no spectrum to open.
        {"one point", [](double) { return 4.0; }, 1, "4", "4", "0", "0", false},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CCurveView* pView = Open<CCurveProfile>(c.f, c.nPoints, "nm", "nm");
        ASSERT_NE(pView, nullptr);
        bool bShown = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                bShown = true;
                EXPECT_EQ(Text(pDialog, IDC_EDIT_AVERAGE_PRF), c.pszAverage);
                EXPECT_EQ(Text(pDialog, IDC_EDIT_MAX_HEIGHT_PRF), c.pszMaximum);
                EXPECT_EQ(Text(pDialog, IDC_EDIT_ROUGHNESS_PRF).Left(CString(c.pszRoughness).GetLength()),
                          c.pszRoughness);
                EXPECT_EQ(Text(pDialog, IDC_EDIT_AVERAGE_SLOPE), c.pszSlope);
                EXPECT_EQ(Text(pDialog, IDC_AVERAGESLOPE_PRF), "Average Slope (nm/nm):");
                EXPECT_EQ(pDialog->GetDlgItem(IDC_BUTTON_CREATE_WINDOW)->IsWindowEnabled() != FALSE,
                          c.bCreateWindow);
                // A click on the spectrum of any of them reads something and breaks nothing.
                auto* pInfo = dynamic_cast<CDialogInfoCurveProfile*>(pDialog);
                ASSERT_NE(pInfo, nullptr);
                pInfo->GetSpectrum().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
                pInfo->GetSpectrum().UpdateWindow();
                pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
        Command(pView, ID_CURVE_PROFILE_POWER_SPECTRUM);
        EXPECT_TRUE(bShown);
        pView->GetParentFrame()->SendMessage(WM_CLOSE);
        PumpPendingMessages();
    }
}
