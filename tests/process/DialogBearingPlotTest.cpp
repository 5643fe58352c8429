#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "controls/NumericColorEdit.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "platform/ui/MessagePump.h"
#include "process/DialogBearingPlot.h"
#include "process/FilterDialogTest.h"
#include "process/FilterTestImages.h"
#include "resources/Resource.h"

namespace
{
constexpr DWORD BOUND_MS = 10000;

// A 32 x 32 relative-height image, a slope of 12.5 nm, over the given lateral size.
std::unique_ptr<CImageSTM> Slope(double lfSize, const char* pszUnit)
{
    auto pImage = MakeFilterImage(32, 32, [](int r, int c) { return 12.5 * (r * 32 + c) / 1023.0; });
    pImage->SetXAmplitude(CMeasure(lfSize, pszUnit));
    pImage->SetYAmplitude(CMeasure(lfSize, pszUnit));
    pImage->SetZAmplitude(CMeasure(12.5, "nm"));
    pImage->UpdateLimits();
    pImage->SetRelativeZValue(true);
    pImage->SetTitle("slope");
    return pImage;
}

class DialogBearingPlotTest : public FilterDialogTest
{
protected:
    void Open(std::unique_ptr<CImageSTM> pImage)
    {
        m_pImage = std::move(pImage);
        m_pDialog = std::make_unique<CDialogBearingPlot>(m_pImage.get());
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_BEARING_PLOT));
        // Shown, so that its controls' visibility can be read.
        m_pDialog->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        FilterDialogTest::TearDown();
    }
    bool WaitForResult()
    {
        return PumpMessagesUntil([this] { return !m_pDialog->IsProcessing(); }, BOUND_MS) != FALSE;
    }
    bool Enabled(int nID) { return m_pDialog->GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    bool Visible(int nID) { return m_pDialog->GetDlgItem(nID)->IsWindowVisible() != FALSE; }
    CString Text(int nID)
    {
        CString text;
        m_pDialog->GetDlgItemText(nID, text);
        return text;
    }

    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CDialogBearingPlot> m_pDialog;
};
} // namespace

TEST_F(DialogBearingPlotTest, HeightsStartAtTheImageRangeInTheLateralUnitWherePossible)
{
    struct Case_t
    {
        double lfSize;
        const char* pszUnit;
        const char* pszZUnit;
        double lfMax;
    };
    for (const Case_t& test : {Case_t{500.0, "nm", "nm", 12.5}, Case_t{2.0, "\xB5m", "\xB5m", 0.0125}})
    {
        SCOPED_TRACE(test.pszUnit);
        Open(Slope(test.lfSize, test.pszUnit));
        EXPECT_EQ(m_pDialog->m_strZUnit, test.pszZUnit);
        EXPECT_EQ(m_pDialog->GetMinHeightEdit()->GetValue(), 0.0);
        EXPECT_NEAR(m_pDialog->GetMaxHeightEdit()->GetValue(), test.lfMax, 1e-12);
        EXPECT_EQ(m_pDialog->GetPointsEdit()->GetValue(), 100.0);
        EXPECT_EQ(Text(IDC_STATIC_BEARING_PLOT_MAX_HEIGHT),
                  CString("Maximum Height(") + test.pszZUnit + "): ");
        ASSERT_TRUE(WaitForResult());
        m_pDialog->DestroyWindow();
    }
}

TEST_F(DialogBearingPlotTest, ARunDisablesTheChoicesUntilItsCurveArrivesAndStopEndsIt)
{
    Open(Slope(500.0, "nm"));
    // The first calculation started with the window; its end is heard only once messages flow.
    ASSERT_TRUE(m_pDialog->IsProcessing());
    EXPECT_EQ(Text(ID_APPLY_BEARING_PLOT), "Stop");
    EXPECT_FALSE(Enabled(IDC_RADIO_BEARING_PLOT_VOLUME));
    EXPECT_FALSE(Enabled(IDC_OK_BEARING_PLOT));
    m_pDialog->OnApply();
    EXPECT_FALSE(m_pDialog->IsProcessing()) << "Stop";
    EXPECT_EQ(Text(ID_APPLY_BEARING_PLOT), "Apply");
    EXPECT_FALSE(Enabled(IDC_OK_BEARING_PLOT)) << "no result yet";
    EXPECT_EQ(m_pDialog->GetResult(), nullptr);

    m_pDialog->OnApply();
    ASSERT_TRUE(WaitForResult());
    auto* pCurve = dynamic_cast<CCurve*>(m_pDialog->GetResult());
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 100);
    EXPECT_TRUE(Enabled(IDC_OK_BEARING_PLOT));
    EXPECT_TRUE(Enabled(IDC_RADIO_BEARING_PLOT_VOLUME));
    m_pDialog->OnBearingOk();
    EXPECT_EQ(pCurve->GetTitle(), "Bearing Plot from slope");
    EXPECT_EQ(m_pDialog->GetImage(), nullptr) << "the copy goes with OK";
}

TEST_F(DialogBearingPlotTest, TypedValuesAreClampedOrRefused)
{
    Open(Slope(500.0, "nm"));
    ASSERT_TRUE(WaitForResult());
    struct Case_t
    {
        double lfTyped;
        double lfShown;
    };
    for (const Case_t& test : {Case_t{1.0, 2.0}, Case_t{5000.0, 4096.0}})
    {
        m_pDialog->GetPointsEdit()->SetValue(test.lfTyped);
        m_pDialog->OnApply();
        EXPECT_EQ(m_pDialog->GetPointsEdit()->GetValue(), test.lfShown);
        EXPECT_EQ(m_pDialog->m_nPoints, static_cast<int>(test.lfShown));
        ASSERT_TRUE(WaitForResult());
    }
    m_pDialog->GetMinHeightEdit()->SetValue(8.0);
    m_pDialog->GetMaxHeightEdit()->SetValue(4.0);
    m_pDialog->OnApply();
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], CDialogBearingPlot::MESSAGE_MAX_BELOW_MIN);
    EXPECT_FALSE(m_pDialog->IsProcessing());
}

TEST_F(DialogBearingPlotTest, ChoicesShowTheirOptionsAndKeepTheirFlags)
{
    Open(Slope(500.0, "nm"));
    ASSERT_TRUE(WaitForResult());
    EXPECT_TRUE(Visible(IDC_CHECK_BEARING_PLOT_IRONED_SURFACE));
    EXPECT_FALSE(Visible(IDC_RADIO_BEARING_PLOT_FLOODED_VOLUME));
    EXPECT_EQ(Text(IDC_RADIO_BEARING_PLOT_UNIT), m_pDialog->m_strAreaUnit);
    for (int i = 0; i < 2; ++i)
    {
        m_pDialog->OnPercentage();
        ASSERT_TRUE(WaitForResult());
        EXPECT_TRUE(m_pDialog->m_bPercent);
    }
    m_pDialog->OnUnit();
    ASSERT_TRUE(WaitForResult());
    EXPECT_FALSE(m_pDialog->m_bPercent);

    m_pDialog->OnIronedSurface();
    ASSERT_TRUE(WaitForResult());
    EXPECT_TRUE(m_pDialog->m_bIronedSurface);
    m_pDialog->OnVolume();
    ASSERT_TRUE(WaitForResult());
    EXPECT_FALSE(m_pDialog->m_bIronedSurface);
    EXPECT_FALSE(Visible(IDC_CHECK_BEARING_PLOT_IRONED_SURFACE));
    EXPECT_TRUE(Visible(IDC_RADIO_BEARING_PLOT_OCCUPIED_VOLUME));
    EXPECT_EQ(Text(IDC_RADIO_BEARING_PLOT_UNIT), m_pDialog->m_strVolumeUnit);
    m_pDialog->OnSurface();
    ASSERT_TRUE(WaitForResult());
    EXPECT_FALSE(m_pDialog->m_bIronedSurface) << "stays cleared";
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(DialogBearingPlotTest, VolumesNeedHeightsThatConvertIntoTheLateralUnits)
{
    auto pImage = Slope(500.0, "nm");
    pImage->SetZAmplitude(CMeasure(1.0, "V"));
    CDialogBearingPlot::UnitsMessageSilenced() = false;
    Open(std::move(pImage));
    ASSERT_TRUE(WaitForResult());
    m_pDialog->OnVolume();
    EXPECT_FALSE(m_pDialog->IsProcessing());
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0], CDialogBearingPlot::MESSAGE_UNITS);
}

// Small, flat and one-column images run through every mode without fault; a flat image has no
// height range, so nothing is started and OK stays disabled.
TEST_F(DialogBearingPlotTest, TinyFlatAndOneColumnImagesRunEveryModeWithoutFault)
{
    struct Case_t
    {
        int rows;
        int columns;
        bool bFlat;
    };
    for (const Case_t& test :
         {Case_t{2, 2, false}, Case_t{2, 2, true}, Case_t{16, 1, false}, Case_t{1, 16, false}})
    {
        SCOPED_TRACE(testing::Message() << test.rows << " x " << test.columns << (test.bFlat ? " flat" : ""));
        auto pImage = MakeFilterImage(
            test.rows, test.columns, [&](int r, int c) { return test.bFlat ? 1.0 : r + 2.0 * c; }, 10.0,
            10.0);
        pImage->SetZAmplitude(CMeasure(test.bFlat ? 0.0 : pImage->GetMaximum() - pImage->GetMinimum(), "nm"));
        pImage->SetTitle("tiny");
        Open(std::move(pImage));
        ASSERT_TRUE(WaitForResult());
        for (auto mode : {&CDialogBearingPlot::OnIronedSurface, &CDialogBearingPlot::OnVolume,
                          &CDialogBearingPlot::OnOccupiedVolume, &CDialogBearingPlot::OnPercentage,
                          &CDialogBearingPlot::OnSurface})
        {
            (m_pDialog.get()->*mode)();
            ASSERT_TRUE(WaitForResult());
        }
        if (test.bFlat)
            EXPECT_FALSE(Enabled(IDC_OK_BEARING_PLOT));
        else
        {
            const auto* pCurve = dynamic_cast<const CCurve*>(m_pDialog->GetResult());
            ASSERT_NE(pCurve, nullptr);
            for (int i = 0; i < pCurve->GetNumberOfPoints(0); ++i)
                EXPECT_TRUE(std::isfinite(pCurve->GetY(0, i))) << i;
        }
        m_pDialog->DestroyWindow();
    }
}
