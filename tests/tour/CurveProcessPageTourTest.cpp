#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "console/PageDAProcessFZ.h"
#include "console/PageFZ.h"
#include "curves/CurvePreviewMode.h"
#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The Process tab of the FZ sheet at the Advanced level, on the simulated board (flat curves).
class CurveProcessPageTour : public TourTest
{
protected:
    static CString Processes(const CCurve* pCurve)
    {
        return pCurve && pCurve->GetHeader()
                   ? pCurve->GetHeader()->GetString(CCurve::SECTION_GENERAL, CCurve::KEY_PROCESSES, "String",
                                                    true)
                   : CString();
    }
    static bool IsShown(const CTourControls& page, UINT nID)
    {
        const CWnd* pControl = page.GetControl(nID);
        return pControl && pControl->IsWindowVisible();
    }
};
} // namespace

TEST_F(CurveProcessPageTour, ADoubleClickedViewIsProcessedOnACopyHistogrammedSavedAndReset)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const std::filesystem::path saved = DataFolder() / "processed";
    std::filesystem::create_directories(saved);
    ASSERT_TRUE(SaveAcquisitionsInto(saved));
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
    ASSERT_NE(pData, nullptr);
    pData->SetInterfaceType(CFZDAData::LEVEL_ADVANCED);
    ASSERT_TRUE(Menu("View/FZ"));
    CPSFrameFZ* pFrame = App()->GetMainDAFrame()->GetCurveFrame(CURVE_KIND_FZ);
    ASSERT_NE(pFrame, nullptr);
    CModelessPropertySheetFZ* pSheet = pFrame->GetSheet();
    CPageDAProcessFZ* pProcess = pSheet->GetProcessPage();
    ASSERT_NE(pProcess, nullptr);

    // Before any run the tab shows nothing and offers nothing.
    ASSERT_TRUE(ClickTab(pSheet, "Process"));
    const CTourControls process(pProcess, "the process page");
    EXPECT_EQ(pProcess->GetShownCurve(), nullptr);
    EXPECT_FALSE(IsShown(process, IDC_BUTTON_PROCESSFZ_REVERSE)) << "a button shows without a curve";
    EXPECT_FALSE(IsShown(process, IDC_BUTTON_PROCESSFZ_HISTOGRAM));

    const CTourControls settings(pSheet->GetKindPage(), "the FZ settings page");
    ASSERT_TRUE(ClickTab(pSheet, "Settings"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_NUMBER, "2"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SAMPLES, "1"));
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "64"));
    ASSERT_TRUE(settings.Check(IDC_CHECK_FZ_IV, false));
    ASSERT_TRUE(ClickTab(pSheet, "Curves"));
    CPageDACurveView* pCurves = pSheet->GetCurveViewPage();
    const CTourControls curves(pCurves, "the curve-view page");
    ASSERT_TRUE(curves.Press(IDC_BUTTON_DA_CURVES_DO_IT));
    ASSERT_TRUE(WaitFor("the two curves of the simulated board",
                        [&curves] { return curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do FZ"; }));

    // A double click on view 1 opens the Process tab on a copy of its curve.
    tour_input::Click(&pCurves->GetPreview(0), nullptr, true);
    ASSERT_TRUE(WaitFor("the process page", [&] { return pSheet->GetActivePage() == pProcess; }));
    const CCurve* pViewCurve = pData->GetCurve(0);
    ASSERT_NE(pProcess->GetShownCurve(), nullptr);
    EXPECT_NE(pProcess->GetShownCurve(), pViewCurve);
    EXPECT_EQ(pProcess->GetPreview().GetGraph(), pProcess->GetShownCurve());
    // A force curve offers the zero fits and Calibrate, no derivative or logarithm.
    EXPECT_TRUE(process.IsEnabled(IDC_BUTTON_PROCESSFZ_FITZERO_ZMINIMUM));
    EXPECT_TRUE(process.IsEnabled(IDC_BUTTON_PROCESSFZ_SELECTFZ));
    EXPECT_FALSE(IsShown(process, IDC_BUTTON_PROCESSFZ_DERIVATE));
    EXPECT_FALSE(IsShown(process, IDC_BUTTON_PROCESSFZ_LOGARIZE));
    EXPECT_TRUE(IsShown(process, IDC_BUTTON_PROCESSFZ_HISTOGRAM));

    // Processes in the normal state add up on the base copy; the acquired curve stays as it was.
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_REVERSE));
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_SMOOTH));
    EXPECT_EQ(Processes(pProcess->GetShownCurve()), CString("Reverse, Smooth"));
    EXPECT_EQ(Processes(pProcess->GetBaseCurve()), CString("Reverse, Smooth"));
    EXPECT_EQ(Processes(pViewCurve), CString(""));

    // The flat curve's range is empty: no histogram of it, but its range can be typed. One of -1
    // to 1 in 10 intervals has 11 classes, drops the smoothing and disables the processes.
    OnBox(CPageDAProcessFZ::PROCESS_ERROR_TEXT, IDOK);
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_HISTOGRAM));
    EXPECT_FALSE(pProcess->GetShownCurve()->IsCurveHistogram());
    EXPECT_TRUE(process.IsEnabled(IDC_EDIT_PROCESSFZ_HISTOGRAM_MIN));
    ASSERT_TRUE(process.Type(IDC_EDIT_PROCESSFZ_HISTOGRAM_MAX, "1\n"));
    ASSERT_TRUE(process.Type(IDC_EDIT_PROCESSFZ_HISTOGRAM_MIN, "-1\n"));
    ASSERT_TRUE(WaitFor("the histogram", [&] { return pProcess->GetShownCurve()->IsCurveHistogram(); }));
    EXPECT_EQ(pProcess->GetShownCurve()->GetNumberOfPoints(-1), 11);
    // Every flat sample (0) of both curves and both directions falls in the middle class.
    const CCurveAcqSettings* pSettings = pData->m_pSettings;
    ASSERT_NE(pSettings, nullptr);
    ASSERT_TRUE(pSettings->IsForwardAndBackward());
    const double lfSamples = 2.0 * 2.0 * pSettings->m_iNumberOfPoints;
    EXPECT_DOUBLE_EQ(pProcess->GetShownCurve()->GetY(0, 5), lfSamples);
    EXPECT_DOUBLE_EQ(pProcess->GetShownCurve()->GetY(0, 4), 0.0);
    // Only the forward lines: half of them.
    ASSERT_TRUE(process.Press(IDC_RADIO_HISTOGRAM_ONLY_FORWARD));
    EXPECT_DOUBLE_EQ(pProcess->GetShownCurve()->GetY(0, 5), lfSamples / 2.0);
    ASSERT_TRUE(process.Press(IDC_RADIO_HISTOGRAM_FORWARD_AND_BACKWARD));
    EXPECT_EQ(Processes(pProcess->GetBaseCurve()), CString(""));
    EXPECT_EQ(process.GetText(IDC_BUTTON_PROCESSFZ_HISTOGRAM), "Normal");
    EXPECT_FALSE(process.IsEnabled(IDC_BUTTON_PROCESSFZ_REVERSE));

    // Normal again: the curve, the processes back.
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_HISTOGRAM));
    EXPECT_FALSE(pProcess->GetShownCurve()->IsCurveHistogram());
    EXPECT_EQ(process.GetText(IDC_BUTTON_PROCESSFZ_HISTOGRAM), "Histogram");
    EXPECT_FALSE(process.IsEnabled(IDC_EDIT_PROCESSFZ_HISTOGRAM_MIN));
    EXPECT_TRUE(process.IsEnabled(IDC_BUTTON_PROCESSFZ_REVERSE));

    // Information shows the copy; Calibrate opens the curve calibration of a force curve.
    OnDialog("Info", [](CTourControls& info) { EXPECT_TRUE(info.Press(IDCANCEL)); });
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_INFO));
    OnDialog("Calibrate FZ curve", [](CTourControls& calibrate) { EXPECT_TRUE(calibrate.Press(IDCANCEL)); });
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_SELECTFZ));
    EXPECT_EQ(Processes(pProcess->GetShownCurve()), CString(""));

    // The drawing settings of the processed curve are the page's own while its dialog runs.
    const int iModeBefore = GetCurvePreviewMode();
    int iModeInDialog = -1;
    OnDialog("Drawing Settings",
             [&iModeInDialog](CTourControls& sheet)
             {
                 iModeInDialog = GetCurvePreviewMode();
                 EXPECT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_DRAWINGSETTINGS));
    EXPECT_EQ(iModeInDialog, CURVE_PREVIEW_BY_DIALOG);

    // Reverse, then Reset drops it; Save writes the shown curve.
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_REVERSE));
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_RESET));
    EXPECT_EQ(Processes(pProcess->GetShownCurve()), CString(""));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(process.Press(IDC_BUTTON_PROCESSFZ_SAVE));
    EXPECT_EQ(FilesIn(saved).size(), 1u);

    ASSERT_TRUE(Menu("View/FZ"));
    EXPECT_EQ(GetCurvePreviewMode(), iModeBefore)
        << "the window closed, the previews' mode is not given back";
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
