#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/CustomTabCtrl.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The closed-loop scanner calibration of the image window's Process menu, over a grating scanned
// forward with its sensor and drive channels and a backward topography.
class ScannerCalibrationTour : public TourTest
{
protected:
    ::testing::AssertionResult WriteScan(const char* pszName, const std::function<double(int, int)>& value,
                                         const CString& channel, const CMeasure& zAmplitude, int direction)
    {
        constexpr int SIZE = 96;
        CImageSTM image;
        image.SetSize(SIZE, SIZE);
        for (int r = 0; r < SIZE; ++r)
            for (int c = 0; c < SIZE; ++c)
                image.m_mxData[r][c] = value(c, r);
        image.UpdateLimits();
        image.SetXAmplitude(CMeasure(18000.0, "nm"));
        image.SetYAmplitude(CMeasure(18000.0, "nm"));
        image.SetZAmplitude(zAmplitude);
        image.SetXScanDirection(direction);
        image.SetXYGain(5.0);
        if (channel == "Topography")
            image.SetAcquisitionPrimaryChannel(channel);
        else
            image.SetAcquisitionChannel(channel);
        const std::filesystem::path path = DataFolder() / pszName;
        if (!image.SaveToFile(path.string().c_str()))
            return ::testing::AssertionFailure() << pszName << " could not be written";
        m_arrPaths.push_back(path.string());
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult OpenScans()
    {
        auto bumps = [](int c, int r)
        {
            const double dx = (c % 16) - 8;
            const double dy = (r % 16) - 8;
            return std::exp(-(dx * dx + dy * dy) / 6.0);
        };
        for (const auto& result :
             {WriteScan(
                  "xscan.stp", [](int c, int r) { return 2.0 * c + 0.02 * r; }, "CH 5", CMeasure(2.0, "V"),
                  1),
              WriteScan(
                  "yscan.stp", [](int c, int r) { return 0.03 * c + 3.0 * r; }, "CH 6", CMeasure(4.0, "V"),
                  1),
              WriteScan(
                  "xsensor.stp", [](int, int) { return 0.25; }, "CH 9", CMeasure(500.0, "mV"), 1),
              WriteScan(
                  "ysensor.stp", [](int, int) { return 0.5; }, "CH 10", CMeasure(250.0, "mV"), 1),
              WriteScan("backward.stp", bumps, "Topography", CMeasure(10.0, "nm"), -1),
              WriteScan("grating.stp", bumps, "Topography", CMeasure(10.0, "nm"), 1)})
            if (!result)
                return result;
        return Start(m_arrPaths);
    }
    // A click on the tab of the page.
    static void ShowPage(CTourControls& dialog, const CString& strPage)
    {
        auto* pTabs = dynamic_cast<CCustomTabCtrl*>(dialog.GetControl(IDC_TAB_CLSCAN_SET));
        ASSERT_NE(pTabs, nullptr);
        for (int i = 0; i < pTabs->GetItemCount(); ++i)
            if (pTabs->GetItemText(i) == strPage)
            {
                RECT item{};
                pTabs->GetItemRect(i, &item);
                const POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                tour_input::Click(pTabs, &centre);
                PumpPendingMessages();
                return;
            }
        ADD_FAILURE() << "no page " << strPage.GetString();
    }

    std::vector<std::string> m_arrPaths;
};
} // namespace

TEST_F(ScannerCalibrationTour, TheForwardSetGivesResultsVectorsMarkedByHandAndSetTwoTakesAChosenTopography)
{
    ASSERT_TRUE(OpenScans());
    CString strPiezoX;
    CString strV1Angle;
    CString strV2Angle;
    CString strSet2Title;
    CString strSet2Chosen;
    CString strSizeX;
    bool bSelfCorrelation = false;
    OnDialog("Closed loop scanner calibration",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.GetText(IDC_EDIT_CLSCAN_CAL_TITLE4).Find("xscan") >= 0);
                 EXPECT_TRUE(dialog.GetText(IDC_EDIT_CLSCAN_CAL_TITLE3).Find("ysensor") >= 0);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CLSCAN_CALCULATE_RESULTS));
                 strPiezoX = dialog.GetText(IDC_EDIT_CLSCAN_CAL_PIEZO_X);

                 // The origin in the middle, V1 to its right and V2 above it.
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CLSCAN_CAL_DRAW_VECTORS));
                 CWnd* pLattice = dialog.GetControl(IDC_CLSCAN_CALIBRATION_BUTTON_IM);
                 ASSERT_NE(pLattice, nullptr);
                 CRect client;
                 pLattice->GetClientRect(&client);
                 const POINT centre{client.Width() / 2, client.Height() / 2};
                 const POINT right{centre.x + client.Width() / 5, centre.y};
                 const POINT up{centre.x, centre.y - client.Height() / 5};
                 for (const POINT& point : {centre, right, up})
                     tour_input::Click(pLattice, &point);
                 PumpPendingMessages();
                 strV1Angle = dialog.GetText(IDC_EDIT_CLSCAN_CAL_V1_ANGLE);
                 strV2Angle = dialog.GetText(IDC_EDIT_CLSCAN_CAL_V2_ANGLE);
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CLSCAN_CAL_AUTOCORRELATION));
                 bSelfCorrelation = dialog.IsChecked(IDC_RADIO_CLSCAN_CAL_AUTOCORRELATION);

                 ShowPage(dialog, "Set 2");
                 strSet2Title = dialog.GetText(IDC_EDIT_CLSCAN_CAL_TITLE1);
                 // The window's own image heads the candidates.
                 OnDialog("SPM IMAGE Selection",
                          [](CTourControls& select) { EXPECT_TRUE(select.Press(IDC_T1)); });
                 EXPECT_TRUE(dialog.Press(IDC_CLSCAN_CAL_BUTTON1));
                 PumpPendingMessages();
                 strSet2Chosen = dialog.GetText(IDC_EDIT_CLSCAN_CAL_TITLE1);
                 const CString before = dialog.GetText(IDC_EDIT_CLSCAN_CAL_AMPL_X);
                 // A size takes no minus sign, and 0 is refused.
                 dialog.Type(IDC_EDIT_CLSCAN_CAL_AMPL_X, "0");
                 strSizeX = dialog.GetText(IDC_EDIT_CLSCAN_CAL_AMPL_X);
                 EXPECT_EQ(strSizeX, before);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Closed Loop Scan Calibration..."));
    EXPECT_NE(strPiezoX, "");
    EXPECT_NE(strPiezoX, "0.0000");
    EXPECT_NEAR(std::stod(strV1Angle.GetString()), 0.0, 1e-9);
    EXPECT_NEAR(std::stod(strV2Angle.GetString()), 90.0, 1e-9);
    EXPECT_TRUE(bSelfCorrelation);
    EXPECT_TRUE(strSet2Title.Find("backward") >= 0) << strSet2Title.GetString();
    EXPECT_TRUE(strSet2Chosen.Find("grating") >= 0) << strSet2Chosen.GetString();
    EXPECT_EQ(StatusPane(0), "Ready");
}

TEST_F(ScannerCalibrationTour, WithOnlyAGratingTheResultsAskForTheMissingImages)
{
    ASSERT_TRUE(WriteScan(
        "alone.stp", [](int c, int) { return c % 16; }, "Topography", CMeasure(1.0, "nm"), 1));
    ASSERT_TRUE(Start(m_arrPaths));
    OnDialog("Closed loop scanner calibration",
             [&](CTourControls& dialog)
             {
                 OnBox("There are not enough images to do the process", IDOK);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CLSCAN_CALCULATE_RESULTS));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Closed Loop Scan Calibration..."));
}
