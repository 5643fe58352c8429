#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "console/PageDAExtraSettings.h"
#include "console/PageDAFZPiezoresponse.h"
#include "console/PageDAFZSelec.h"
#include "console/PageDAFZSimpleParameters.h"
#include "console/PageDAFZ_IV.h"
#include "console/PageDAViewSettings.h"
#include "console/PageFZ.h"
#include "console/TopoDlgBar.h"
#include "data/CurveIV.h"
#include "foundation/CommonThread.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The Level and Extra Settings pages of the curve sheets, on the simulated board.
class CurveLevelPagesTour : public TourTest
{
protected:
    // The acquisition on the simulated board and its FZ sheet at the Advanced level, from View.
    void OpenAdvancedFZSheet(CModelessPropertySheetFZ** ppSheet)
    {
        ChooseShippedHead(1);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(StartSimulatedAcquisition());
        CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
        ASSERT_NE(pData, nullptr);
        pData->SetInterfaceType(CFZDAData::LEVEL_ADVANCED);
        ASSERT_TRUE(Menu("View/FZ"));
        CPSFrameFZ* pFrame = App()->GetMainDAFrame()->GetCurveFrame(CURVE_KIND_FZ);
        ASSERT_NE(pFrame, nullptr);
        *ppSheet = pFrame->GetSheet();
    }
    // The acquisition's files go into the folder, chosen in the saving options.
    void ChooseSavingFolder(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(SaveAcquisitionsInto(folder));
    }
    // The saved file opened from the image browser after the acquisition ends.
    void OpenInTheAnalysisFace(const std::filesystem::path& folder, const std::string& strName)
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
        ASSERT_TRUE(Menu("Mode/Image Browser"));
        ASSERT_TRUE(BrowseFolder(folder));
        ASSERT_TRUE(OpenListedFile(strName.c_str()));
        EXPECT_NE(WindowTitled(strName.c_str()), nullptr) << strName << " opened no window";
    }
};
} // namespace

TEST_F(CurveLevelPagesTour, TheLevelTabSwitchesTheFZSheetAndExtraSettingsSetAtomTrackingAndThePoints)
{
    CModelessPropertySheetFZ* pSheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAdvancedFZSheet(&pSheet));
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);

    ASSERT_TRUE(ClickTab(pSheet, "Level"));
    const CTourControls level(pSheet->GetSelectionPage(), "the Level page");
    EXPECT_TRUE(level.IsChecked(IDC_RADIO_ADVANCED));
    ASSERT_TRUE(level.Press(IDC_RADIO_BASIC));
    EXPECT_EQ(pData->GetInterfaceType(), CFZDAData::LEVEL_SIMPLE);
    EXPECT_TRUE(pSheet->IsPageInSheet(pSheet->GetSimpleParametersPage())) << "Basic shows no simple page";
    EXPECT_FALSE(pSheet->IsPageInSheet(pSheet->GetKindPage()));
    ASSERT_TRUE(level.Press(IDC_RADIO_ADVANCED));
    EXPECT_EQ(pData->GetInterfaceType(), CFZDAData::LEVEL_ADVANCED);

    ASSERT_TRUE(ClickTab(pSheet, "Extra Settings"));
    const CTourControls extra(pSheet->GetExtraSettingsPage(), "the Extra Settings page");
    CCurveAcqSettings* pSettings = pData->m_pSettings;
    ASSERT_TRUE(extra.Check(IDC_CHECK_ACTIVE_ATOM_TRACKING, true));
    ASSERT_TRUE(extra.Type(IDC_EDIT_AT_TIME, "250"));
    EXPECT_TRUE(pSettings->m_bAtomTrackingActive);
    EXPECT_EQ(pSettings->m_iAtomTrackingTime, 250);
    // The acquisition points wait for a scan of some size, sent from the scan bar.
    CPageDAExtraSettings* pExtra = pSheet->GetExtraSettingsPage();
    const auto UpdatedEnabled = [&]
    {
        pExtra->UpdateDialogControls(pExtra, FALSE);
        return extra.IsEnabled(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER);
    };
    if (GetTopo()->GetSize() == 0.0)
    {
        EXPECT_FALSE(UpdatedEnabled()) << "the acquisition points are offered for a scan of size 0";
    }
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "500"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    ASSERT_TRUE(WaitFor("the acquisition points offered", UpdatedEnabled));
    ASSERT_TRUE(extra.Press(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER));
    EXPECT_FALSE(pSettings->IsAcquisitionPointDefault());
    ASSERT_TRUE(extra.Press(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT));
    EXPECT_TRUE(pSettings->IsAcquisitionPointDefault());
    ASSERT_TRUE(Menu("View/FZ"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(CurveLevelPagesTour, SixViewsChosenOnTheOptionsTabGiveTheCurvesTabSixViews)
{
    CModelessPropertySheetFZ* pSheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAdvancedFZSheet(&pSheet));
    ASSERT_TRUE(ClickTab(pSheet, "Options"));
    const CTourControls options(pSheet->GetViewSettingsPage(), "the Options page");
    ASSERT_TRUE(options.Choose(IDC_COMBO_NUMBER_OF_VIEWS, "6"));
    EXPECT_EQ(options.GetItems(IDC_COMBO_VIEW_NUMBER), (std::vector<CString>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_FALSE(options.GetItems(IDC_LIST_OVERVIEW).empty());
    EXPECT_EQ(options.GetItems(IDC_LIST_OVERVIEW).front().Left(9), "View #1  ");
    ASSERT_NE(pSheet->GetCurveViewPage(), nullptr);
    EXPECT_EQ(pSheet->GetCurveViewPage()->GetTemplateViews(), 6);
    ASSERT_TRUE(ClickTab(pSheet, "Curves"));
    EXPECT_TRUE(pSheet->GetCurveViewPage()->IsWindowVisible());
    // The sixth view's saving choices show their pictures: the image choice an image shaded to
    // orange.
    CWnd* pImageChoice = pSheet->GetCurveViewPage()->GetDlgItem(IDC_CHECK_V6_3DMODES);
    ASSERT_NE(pImageChoice, nullptr);
    EXPECT_TRUE(WaitForPicture(pImageChoice, "the sixth view's image choice",
                               [](const TourPicture_t& picture)
                               {
                                   return std::any_of(picture.arrPixels.begin(), picture.arrPixels.end(),
                                                      [](COLORREF c) {
                                                          return GetRValue(c) >= 200 && GetGValue(c) >= 100 &&
                                                                 GetGValue(c) <= 170 && GetBValue(c) <= 60;
                                                      });
                               }));
    ASSERT_TRUE(Menu("View/FZ"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(CurveLevelPagesTour, DoIVBringsTheIVTabWhichBrowsesAveragesAndSavesTheIVCurvesOfARun)
{
    const std::filesystem::path saved = DataFolder() / "fz-iv";
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NO_FATAL_FAILURE(ChooseSavingFolder(saved));
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_FZ);
    ASSERT_NE(pData, nullptr);
    pData->SetInterfaceType(CFZDAData::LEVEL_ADVANCED);
    ASSERT_TRUE(Menu("View/FZ"));
    CModelessPropertySheetFZ* pSheet = App()->GetMainDAFrame()->GetCurveFrame(CURVE_KIND_FZ)->GetSheet();
    EXPECT_FALSE(pSheet->IsPageInSheet(pSheet->GetIVPage())) << "an IV tab before Do IV";

    // Two curves with two IV curves at each.
    const CTourControls settings(pSheet->GetKindPage(), "the FZ settings page");
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_NUMBER, "2"));
    ASSERT_TRUE(settings.Check(IDC_CHECK_FZ_IV, true));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_IV_NUMBER, "2"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SAMPLES, "1"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_IV_SAMPLES, "1"));
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "64"));
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_IV_POINTS, "32"));
    CPageDAFZ_IV* pIVPage = pSheet->GetIVPage();
    ASSERT_TRUE(pSheet->IsPageInSheet(pIVPage)) << "Do IV brought no IV tab";
    CCurveAcqSettings* pSettings = pData->m_pSettings;
    ASSERT_TRUE(settings.Press(IDC_BUTTON_FZ_DO_IT));
    ASSERT_TRUE(WaitFor("the FZ run with IV curves",
                        [pSettings] { return pSettings->m_pThread->IsStopped() != FALSE; }));
    ASSERT_EQ(pSettings->m_iNumberOfCurves, 2);

    ASSERT_TRUE(ClickTab(pSheet, "IV"));
    const CTourControls page(pIVPage, "the IV page");
    EXPECT_EQ(pIVPage->GetPreview().GetGraph(), static_cast<CGraph*>(pData->GetIVCurve()))
        << "the IV tab shows no IV curve";
    // The right arrows stop at the run's last curve and last IV curve.
    for (const UINT nBar : {IDC_SCROLLBAR_FRAME_FZ, IDC_SCROLLBAR_FRAME_IV})
        for (int i = 0; i < 3; ++i)
            pIVPage->SendMessage(WM_HSCROLL, SB_LINERIGHT,
                                 reinterpret_cast<LPARAM>(page.GetControl(nBar)->GetSafeHwnd()));
    EXPECT_EQ(page.GetText(IDC_EDIT_FRAME_NUMBER_FZ), "2");
    EXPECT_EQ(page.GetText(IDC_EDIT_FRAME_NUMBER_IV), "2");

    // The mean of curve 2's IV curves, as derivative, saved and opened in the analysis face.
    ASSERT_TRUE(page.Press(IDC_BUTTON_AVERAGE_IV));
    ASSERT_TRUE(page.Press(IDC_BUTTON_PROCESSIV_DERIVATE));
    EXPECT_EQ(page.GetText(IDC_BUTTON_PROCESSIV_DERIVATE), "Normal");
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(page.Press(IDC_BUTTON_IV_SAVE_THIS));
    const std::vector<std::string> arrSaved = FilesIn(saved);
    ASSERT_EQ(arrSaved.size(), 1u);
    EXPECT_TRUE(arrSaved.front().ends_with("_2_iv_Avg_Process.div.cur")) << arrSaved.front();

    ASSERT_NO_FATAL_FAILURE(OpenInTheAnalysisFace(saved, arrSaved.front()));
}

TEST_F(CurveLevelPagesTour, TheCurvesTabsImageChoiceSavesTheRunAsAnImageThatOpensInTheAnalysisFace)
{
    CModelessPropertySheetFZ* pSheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAdvancedFZSheet(&pSheet));
    const std::filesystem::path saved = DataFolder() / "fz-image";
    ASSERT_NO_FATAL_FAILURE(ChooseSavingFolder(saved));
    const CTourControls settings(pSheet->GetKindPage(), "the FZ settings page");
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_NUMBER, "3"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SAMPLES, "1"));
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "64"));
    ASSERT_TRUE(settings.Check(IDC_CHECK_FZ_IV, false));

    ASSERT_TRUE(ClickTab(pSheet, "Curves"));
    CPageDACurveView* pCurves = pSheet->GetCurveViewPage();
    const CTourControls page(pCurves, "the curve-view page");
    // Only view 1's image; the views' curves, averages and curve sets not.
    for (const UINT nCheck : {IDC_CHECK_V1_CURVES, IDC_CHECK_V1_AVERAGE, IDC_CHECK_V1_LITHOCURVES})
        ASSERT_TRUE(page.Check(nCheck, false));
    ASSERT_TRUE(page.Check(IDC_CHECK_V1_3DMODES, true));
    const std::vector<UINT> arrOtherViews = {
        IDC_CHECK_V2_CURVES, IDC_CHECK_V2_AVERAGE, IDC_CHECK_V2_3DMODES, IDC_CHECK_V2_LITHOCURVES,
        IDC_CHECK_V3_CURVES, IDC_CHECK_V3_AVERAGE, IDC_CHECK_V3_3DMODES, IDC_CHECK_V3_LITHOCURVES,
        IDC_CHECK_V4_CURVES, IDC_CHECK_V4_AVERAGE, IDC_CHECK_V4_3DMODES, IDC_CHECK_V4_LITHOCURVES};
    for (const UINT nCheck : arrOtherViews)
        if (page.GetControl(nCheck))
        {
            ASSERT_TRUE(page.Check(nCheck, false));
        }
    ASSERT_TRUE(page.Press(IDC_BUTTON_DA_CURVES_DO_IT));
    ASSERT_TRUE(WaitFor("the three curves of the simulated board",
                        [&page] { return page.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do FZ"; }));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(page.Press(IDC_BUTTON_SAVEALL));
    const std::vector<std::string> arrSaved = FilesIn(saved);
    ASSERT_FALSE(arrSaved.empty()) << "no image was saved";
    for (const std::string& strName : arrSaved)
        EXPECT_TRUE(strName.ends_with(".f.stp") || strName.ends_with(".b.stp")) << strName;
    ASSERT_NO_FATAL_FAILURE(OpenInTheAnalysisFace(saved, arrSaved.front()));
}

TEST_F(CurveLevelPagesTour, ThePFMLevelsTabChoosesTheRemanentLoopsWhenTheirPulseTimeIsTyped)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CFZDAData* pData = GetCurveDAData(CURVE_KIND_GC);
    ASSERT_NE(pData, nullptr);
    pData->SetInterfaceType(CFZDAData::LEVEL_ADVANCED);
    ASSERT_TRUE(Menu("View/Generic Curves"));
    CModelessPropertySheetFZ* pSheet = App()->GetMainDAFrame()->GetCurveFrame(CURVE_KIND_GC)->GetSheet();
    ASSERT_TRUE(ClickTab(pSheet, "Level"));
    const CTourControls level(pSheet->GetSelectionPage(), "the Level page");
    ASSERT_TRUE(level.Press(IDC_RADIO_PIEZORESPONSE_LOOPS));
    ASSERT_TRUE(ClickTab(pSheet, "Voltage Spectroscopy PFM"));
    const CTourControls page(pSheet->GetPiezoresponsePage(), "the piezoresponse page");
    ASSERT_TRUE(page.Press(IDC_RADIO_INFIELD_LOOPS));
    ASSERT_TRUE(page.Type(IDC_EDIT_REMANENT_PULSE_TIME, "12.5"));
    EXPECT_TRUE(page.IsChecked(IDC_RADIO_REMANENT_LOOPS))
        << "a typed pulse time did not choose the remanent loops";
    EXPECT_FALSE(page.IsChecked(IDC_RADIO_INFIELD_LOOPS));
    ASSERT_TRUE(page.Type(IDC_EDIT_PIEZORESPONSE_NUMBER_OF_POINTS, "256"));
    EXPECT_EQ(pData->m_pExtraSettings->m_iNumberOfPoints, 256);
    ASSERT_TRUE(Menu("View/Generic Curves"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(CurveLevelPagesTour, TheChosenAcquisitionPointsStayCheckedWhileThePageRefreshesItsControls)
{
    CModelessPropertySheetFZ* pSheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenAdvancedFZSheet(&pSheet));
    CCurveAcqSettings* pSettings = GetCurveDAData(CURVE_KIND_FZ)->m_pSettings;
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "500"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    ASSERT_TRUE(ClickTab(pSheet, "Extra Settings"));
    CPageDAExtraSettings* pExtra = pSheet->GetExtraSettingsPage();
    const CTourControls extra(pExtra, "the Extra Settings page");
    ASSERT_TRUE(WaitFor("the acquisition points offered",
                        [&]
                        {
                            pExtra->UpdateDialogControls(pExtra, FALSE);
                            return extra.IsEnabled(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER);
                        }));
    // The radios show the settings' choice through every refresh of the page's controls.
    ASSERT_TRUE(extra.Press(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER));
    pExtra->UpdateDialogControls(pExtra, FALSE);
    EXPECT_FALSE(pSettings->IsAcquisitionPointDefault());
    EXPECT_TRUE(extra.IsChecked(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER)) << "the refresh cleared the choice";
    EXPECT_FALSE(extra.IsChecked(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT));
    ASSERT_TRUE(extra.Press(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT));
    pExtra->UpdateDialogControls(pExtra, FALSE);
    EXPECT_TRUE(extra.IsChecked(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT));
    EXPECT_FALSE(extra.IsChecked(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER));
    ASSERT_TRUE(Menu("View/FZ"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
