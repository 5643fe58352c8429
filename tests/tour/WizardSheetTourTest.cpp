#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/Topo.h"
#include "common/TestVideoCapture.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/WebCamView.h"
#include "data/Curve.h"
#include "devices/CommonLockIn.h"
#include "devices/SimulatedDynamicBoard.h"
#include "devices/WebCamWrapper.h"
#include "foundation/IniFile.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardPropertyPageAcquire.h"
#include "modes/wizard/WizardPropertyPageDynamic.h"
#include "modes/wizard/WizardPropertyPageTopo.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/kits/ProgressCtrlX.h"
#include "platform/ui/Document.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Registry.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "shell/ZoltToolBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "tour/WizardSheetTour.h"

TEST_F(WizardSheetTour, StartWizardLeadsFromTheHeadThroughEveryStepToTheFirstImage)
{
    PrepareWizardFace();
    // The head's start asks nothing of the user; the simulated unit's notice is the only box.
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    OnDialog(WIZARD_CAPTION,
             [](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 // Before the acquisition the sheet has every page, and the welcome page comes first.
                 EXPECT_EQ(pSheet->GetPageCount(), 9);
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_INTRO));
                 EXPECT_TRUE(sheet.GetControl(ID_BUTTON_WIZARD_INTRO_CHECK)->IsWindowVisible());
                 EXPECT_FALSE(sheet.IsEnabled(ID_WIZFINISH)) << "Acquire before the acquisition runs";
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_HEAD));
                 EXPECT_FALSE(sheet.GetControl(ID_BUTTON_WIZARD_INTRO_CHECK)->IsWindowVisible());
                 EXPECT_FALSE(sheet.IsEnabled(ID_WIZNEXT)) << "Next before a head was chosen";
                 ASSERT_TRUE(sheet.Press(IDC_IMAGE_AFM));
                 EXPECT_TRUE(sheet.IsChecked(IDC_IMAGE_AFM));
                 // Nothing was changed on the head: no withdrawal.
                 ASSERT_TRUE(sheet.Check(IDC_IMAGE_TIP, false));
                 ASSERT_TRUE(sheet.Check(IDC_IMAGE_SAMPLE, false));
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 // The head started the acquisition and the sheet keeps the AFM pages.
                 EXPECT_NE(GetDADoc(), nullptr);
                 EXPECT_EQ(pSheet->GetPageCount(), 8);
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_LASER));
                 EXPECT_EQ(sheet.GetText(IDC_LASER_BUTTON), "Turn Off Laser");
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_PHOTODIODE));
                 // The simulated photodiode is good as soon as the tune reads it.
                 EXPECT_TRUE(PumpMessagesUntil([&] { return sheet.IsEnabled(ID_WIZNEXT); }, PAGE_WAIT_MS))
                     << "the photodiode's readings never enabled Next";
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_DYNAMIC));
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_APPROACH));
                 ASSERT_TRUE(sheet.Press(ID_WIZNEXT));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_TOPO));
                 // The first image is a tenth of the scanner's range.
                 const CTopo* pTopo = GetTopo();
                 ASSERT_NE(pTopo, nullptr);
                 EXPECT_DOUBLE_EQ(pTopo->GetSize(), CWizardPropertyPageTopo::GetWizardScanSize(
                                                        true, pTopo->GetMaximumScanSize()));
                 // An achievable speed typed with Return reaches the scan at once.
                 ASSERT_TRUE(sheet.Type(IDC_EDIT_TOPO_FREQUENCY, "2.325\n"));
                 EXPECT_DOUBLE_EQ(pTopo->m_lfFrequency, 2.325);
                 EXPECT_EQ(sheet.GetText(ID_WIZFINISH), "OK");
                 ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_ACQUIRE));
                 EXPECT_EQ(sheet.GetText(ID_WIZFINISH), "Image");
                 // "Image" carries out the last step and the sheet closes.
                 ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
             });
    // Without an approach the tip stays withdrawn as the earlier steps left it, its Z at the top:
    // the scan step's lower Z gain asks first.
    OnBox("Z gain change could bring Z signal out of range", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Start Wizard..."));
    CMainDAFrame* pFrame = GetMainDAFrame();
    EXPECT_EQ(pFrame->m_pWizard, nullptr);
    ASSERT_NE(GetHeadSettings(), nullptr);
    EXPECT_EQ(GetHeadSettings()->GetType(), "AFM");
    EXPECT_NE(pFrame->m_pWizardDialogDA, nullptr);
    EXPECT_TRUE(WaitFor("the wizard bar shown",
                        [&] { return pFrame->m_pWizardDialogDA->IsWindowVisible() != FALSE; }));
    // The steps reach the settings: the set point of the dynamic tune, in volts.
    ASSERT_NE(GetTopo(), nullptr);
    EXPECT_NEAR(GetTopo()->GetSetPoint("V"), -2.025, 1e-6);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(WizardSheetTour, TheWizardToolbarOpensEachStepAloneAndItsOkClosesIt)
{
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(GetDADoc(), nullptr);
    // The AFM head's steps; the STM head's sample step stays off its bar.
    EXPECT_TRUE(ToolBarsWith(ID_BUTTON_WIZARD_STM_HEAD_SAMPLE).empty());
    // Each step alone: its page, no Back or Next; the page's own button closes it (the scan
    // parameters' "OK" applies them, the others' Cancel reads "OK").
    const struct
    {
        UINT nID;
        const char* pszClass;
        UINT nClose;
    } steps[] = {
        {ID_BUTTON_WIZARD_LASER, "CWizardPropertyPageLaser", IDCANCEL},
        {ID_BUTTON_WIZARD_PHOTODIODE, "CWizardPropertyPagePhotodiode", IDCANCEL},
        {ID_BUTTON_WIZARD_DYNAMIC, "CWizardPropertyPageDynamic", IDCANCEL},
        {ID_BUTTON_WIZARD_APPROACH, "CWizardPropertyPageApproach", IDCANCEL},
        {ID_BUTTON_WIZARD_TOPO, "CWizardPropertyPageTopo", ID_WIZFINISH},
    };
    for (const auto& step : steps)
    {
        CString strClass;
        OnDialog(WIZARD_CAPTION,
                 [&](CTourControls& sheet)
                 {
                     CWizardPropertySheet* pSheet = Sheet(sheet);
                     ASSERT_NE(pSheet, nullptr);
                     EXPECT_EQ(pSheet->GetPageCount(), 1);
                     if (const auto* pPage = dynamic_cast<const CZoltPropertyPage*>(pSheet->GetActivePage()))
                         strClass = pPage->GetRuntimeClassName();
                     EXPECT_FALSE(sheet.GetControl(ID_WIZNEXT)->IsWindowVisible());
                     EXPECT_FALSE(sheet.GetControl(ID_WIZBACK)->IsWindowVisible());
                     EXPECT_EQ(sheet.GetText(step.nClose), "OK");
                     ASSERT_TRUE(sheet.Press(step.nClose));
                 });
        ASSERT_TRUE(ToolBarButton(step.nID)) << step.pszClass;
        EXPECT_EQ(strClass, step.pszClass);
        EXPECT_EQ(pFrame->m_pWizard, nullptr);
    }
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(WizardSheetTour, TheWizardBarsCameraButtonConnectsTheFirstCameraAndWithoutOneSaysSoAndCloses)
{
    auto pCamera = std::make_unique<CTestVideoCapture>(std::vector<CString>{});
    PrepareWizardFace();
    const CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(BarWith(ID_BUTTON_WIZARD_WEBCAM), nullptr);
    EXPECT_TRUE(ButtonState(ID_BUTTON_WIZARD_WEBCAM, TB_ISBUTTONENABLED));
    // No camera: the wizard says so and the window goes again at once.
    OnBox("Is not possible to connect to the optical microscope", IDOK);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_WEBCAM));
    EXPECT_EQ(pFrame->m_pWebCamDoc, nullptr);
    EXPECT_FALSE(IsChecked(ID_BUTTON_WIZARD_WEBCAM));

    // With a camera and none chosen yet, the wizard takes the first, keeps it as the default and
    // leaves the default file names off whatever the settings said.
    pCamera.reset();
    pCamera = std::make_unique<CTestVideoCapture>(std::vector<CString>{"Microscope camera", "Second camera"});
    GetIniFile()->SetBool(CWebCamView::SECTION, CWebCamView::KEY_DEFAULT_NAMES, true);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_WEBCAM));
    CDocument* pDoc = pFrame->m_pWebCamDoc;
    ASSERT_NE(pDoc, nullptr);
    const auto* pView = dynamic_cast<CWebCamView*>(pDoc->GetFirstView());
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->IsPreviewing());
    EXPECT_EQ(pCamera->GetOpened(), std::vector<int>{0});
    EXPECT_EQ(GetIniFile()->GetString(CWebCamView::SECTION, CWebCamView::KEY_DEFAULT_DRIVER),
              "Microscope camera");
    EXPECT_FALSE(GetIniFile()->GetBool(CWebCamView::SECTION, CWebCamView::KEY_DEFAULT_NAMES));
    EXPECT_TRUE(IsChecked(ID_BUTTON_WIZARD_WEBCAM));
    ASSERT_TRUE(pCamera->PushFrame(1));
    EXPECT_TRUE(WaitForPicture(pView->GetParentFrame(), "the camera's picture",
                               [](const TourPicture_t& shown) { return shown.CountColours() > 20; }));
    // Recording uncompressed is asked in the wizard's own box.
    OnDialog("Video Compression",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_LIST_WEBCAM_CODECS, "No compression"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("the resulting capture file will be HUGE", IDYES);
    ASSERT_TRUE(ToolBarButton(ID_WEBCAM_VIDEO_COMPRESSION));
    EXPECT_EQ(pView->GetCamera()->GetCompression(), "No compression");
    // Pressed again, it closes the window.
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_WEBCAM));
    EXPECT_EQ(pFrame->m_pWebCamDoc, nullptr);
    EXPECT_FALSE(IsChecked(ID_BUTTON_WIZARD_WEBCAM));
}

TEST_F(WizardSheetTour, TheDynamicStepsTuneFindsTheSimulatedCantileverInThreePassesAndShowsItsCurve)
{
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    double lfShownPeakHz = 0.0;
    OnDialog(WIZARD_CAPTION,
             [&](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 const auto* pPage = dynamic_cast<const CWizardPropertyPageDynamic*>(pSheet->GetActivePage());
                 ASSERT_NE(pPage, nullptr);
                 ASSERT_TRUE(sheet.Press(IDC_DYNAMIC_BUTTON_TUNE));
                 EXPECT_EQ(sheet.GetText(IDC_DYNAMIC_BUTTON_TUNE), "Stop");
                 EXPECT_FALSE(sheet.IsEnabled(IDCANCEL)) << "the sheet closes while it tunes";
                 EXPECT_FALSE(sheet.IsEnabled(IDC_DYNAMIC_BUTTON_AMP))
                     << "the curve measured while it is swept";
                 ASSERT_TRUE(PumpMessagesUntil(
                     [&] { return sheet.GetText(IDC_DYNAMIC_BUTTON_TUNE) == "Tune"; }, PAGE_WAIT_MS))
                     << "the tune never ended";
                 // The logarithmic sweep and the two linear ones around the resonance.
                 EXPECT_EQ(sheet.GetText(IDC_STATIC_DYNAMIC), "Processing .... (3/3)");
                 EXPECT_TRUE(sheet.IsEnabled(IDCANCEL));
                 EXPECT_TRUE(sheet.IsEnabled(IDC_DYNAMIC_BUTTON_AMP));
                 const CCurve* pCurve = pPage->GetShownCurve();
                 ASSERT_NE(pCurve, nullptr);
                 EXPECT_EQ(pCurve->GetNumberOfPoints(0), 2000) << "the wizard's fine linear sweep";
                 double lfPeak = -1.0;
                 for (int i = 0; i < pCurve->GetNumberOfPoints(0); ++i)
                     if (pCurve->GetY(0, i) > lfPeak)
                     {
                         lfPeak = pCurve->GetY(0, i);
                         lfShownPeakHz = pCurve->GetX(0, i);
                     }
                 ASSERT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_DYNAMIC));
    // The tune found the lever, allowed the dynamic modes and left the working set point.
    const CCommonLockIn* pLockIn = GetLockIn(0);
    ASSERT_NE(pLockIn, nullptr);
    const double lfResonance = CSimulatedDynamicBoard::RESONANCE_HZ;
    EXPECT_NEAR(pLockIn->GetResonanceFrequency(), lfResonance, lfResonance / CSimulatedDynamicBoard::Q);
    EXPECT_NEAR(lfShownPeakHz, lfResonance, lfResonance / CSimulatedDynamicBoard::Q);
    EXPECT_TRUE(pLockIn->IsAllowDynamic());
    ASSERT_NE(GetTopo(), nullptr);
    EXPECT_NEAR(GetTopo()->GetSetPoint("V"), CWizardPropertyPageDynamic::GetTunedSetPoint(), 1e-6);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(WizardSheetTour, SaveAllAsksItsOptionsAndSavesEveryImageWhileSaveSavesOne)
{
    const std::filesystem::path saved = DataFolder() / "wizard";
    std::filesystem::create_directories(saved);
    PrepareWizardFace();
    // Without an acquisition there is nothing to save.
    ASSERT_NE(BarWith(ID_BUTTON_WIZARD_SAVE), nullptr);
    EXPECT_FALSE(ButtonState(ID_BUTTON_WIZARD_SAVE, TB_ISBUTTONENABLED));
    EXPECT_FALSE(ButtonState(ID_BUTTON_WIZARD_SAVE_ALL, TB_ISBUTTONENABLED));
    EXPECT_TRUE(ButtonState(ID_BUTTON_START_WIZARD, TB_ISBUTTONENABLED));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_NE(GetMicro(), nullptr);
    ASSERT_FALSE(GetMicro()->IsPaused()) << "the scan runs once the acquisition starts";

    // Save All asks where to save, then saves every image.
    OnContinuousOptions(saved, true);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE_ALL));
    EXPECT_TRUE(IsSaving());
    EXPECT_EQ(SavingType(), SAVING_TYPE_CONTINUOUS);
    EXPECT_EQ(GetSavingOptions()->GetFolder(), PathText(saved));
    EXPECT_TRUE(IsChecked(ID_BUTTON_WIZARD_SAVE_ALL));
    EXPECT_FALSE(IsChecked(ID_BUTTON_WIZARD_SAVE));
    EXPECT_TRUE(Shows(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVING_CONT));

    // Pressed again, it stops; once more, it asks again, and a cancel leaves saving off.
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE_ALL));
    EXPECT_FALSE(IsSaving());
    EXPECT_FALSE(IsChecked(ID_BUTTON_WIZARD_SAVE_ALL));
    EXPECT_TRUE(Shows(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVE_CONT));
    OnContinuousOptions(saved, false);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE_ALL));
    EXPECT_FALSE(IsSaving());
    EXPECT_EQ(SavingType(), SAVING_TYPE_CONTINUOUS);
    EXPECT_TRUE(Shows(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVE_CONT));

    // Save saves the image being scanned; the wizard bar shows it.
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE));
    EXPECT_TRUE(IsSaving());
    EXPECT_EQ(SavingType(), SAVING_TYPE_ONE);
    EXPECT_TRUE(IsChecked(ID_BUTTON_WIZARD_SAVE));
    EXPECT_FALSE(IsChecked(ID_BUTTON_WIZARD_SAVE_ALL));
    EXPECT_TRUE(Shows(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVING));
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame->m_pWizardDialogDA, nullptr);
    EXPECT_TRUE(WaitFor("the wizard bar saying it saves",
                        [pFrame]
                        {
                            CString strText;
                            pFrame->m_pWizardDialogDA->GetDlgItemText(static_cast<int>(IDC_STATIC_DIALOG_DAW),
                                                                      strText);
                            return strText == "Saving Image...";
                        }));

    // Save All during that saving stops it first, then asks.
    OnContinuousOptions(saved, true);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE_ALL));
    EXPECT_TRUE(IsSaving());
    EXPECT_EQ(SavingType(), SAVING_TYPE_CONTINUOUS);
    EXPECT_TRUE(Shows(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVE));
    EXPECT_TRUE(Shows(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVING_CONT));

    // Save during continuous saving stops it and saves this one image instead.
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE));
    EXPECT_TRUE(IsSaving());
    EXPECT_EQ(SavingType(), SAVING_TYPE_ONE);
    EXPECT_TRUE(Shows(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVE_CONT));
    EXPECT_TRUE(Shows(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVING));
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE));
    EXPECT_FALSE(IsSaving());
    EXPECT_TRUE(Shows(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVE));
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// An STM user chooses the STM head, mounts head and sample, and presses Acquire at once: the
// process list approaches, sets the scan parameters and takes the first image by itself. The
// acquisition then runs the STM head in wizard mode: its bar shows the bias and a set point in nA,
// and the wizard toolbar offers the head-and-sample step instead of the AFM's laser steps.
TEST_F(WizardSheetTour, AnSTMHeadIsLedThroughItsSixPagesAndTheProcessListTakesTheFirstImage)
{
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    std::vector<CString> arrSteps;
    OnDialog(WIZARD_CAPTION,
             [&](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(PassTheHeadStep(sheet, pSheet, IDC_IMAGE_STM));
                 // The STM head keeps welcome, head, sample, approach, parameters and acquire.
                 EXPECT_EQ(pSheet->GetPageCount(), 6);
                 EXPECT_FALSE(pSheet->m_bAFM);
                 EXPECT_EQ(pSheet->m_strSetPointUnit, "nA");
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_LASER));
                 const auto* pPage = dynamic_cast<const CZoltPropertyPage*>(pSheet->GetActivePage());
                 ASSERT_NE(pPage, nullptr);
                 EXPECT_EQ(CString(pPage->GetRuntimeClassName()), "CWizardPropertyPageSample");
                 ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_ACQUIRE));
                 arrSteps = sheet.GetItems(IDC_ICONLISTBOX_WIZARD);
                 EXPECT_EQ(sheet.GetText(ID_WIZFINISH), "Image");
                 // The steps not done run one after the other and the sheet closes.
                 ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
             });
    ASSERT_TRUE(Menu("Acquisition/Start Wizard..."));
    EXPECT_EQ(arrSteps,
              (std::vector<CString>{"Wizard initialization", "Head selection (this will take a few moments)",
                                    "Adjust head", "Approach tip (this will take a few moments)",
                                    "Parameters initialization"}));
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(WaitFor("the sheet closed", [pFrame] { return pFrame->m_pWizard == nullptr; }));
    ASSERT_NE(GetHeadSettings(), nullptr);
    EXPECT_EQ(GetHeadSettings()->GetType(), "STM");
    // An STM head's first image is always 1000 nm wide.
    ASSERT_NE(GetTopo(), nullptr);
    EXPECT_DOUBLE_EQ(GetTopo()->GetSize(), 1000.0);

    auto* pBar = dynamic_cast<CDialogWizardDA*>(pFrame->m_pWizardDialogDA);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(WaitFor("the wizard bar shown", [pBar] { return pBar->IsWindowVisible() != FALSE; }));
    const CTourControls bar(pBar, "the wizard bar");
    EXPECT_EQ(bar.GetText(IDC_STATIC_SETPOINT), "Set Point (nA):");
    for (const UINT nID : {IDC_STATIC_BIAS, IDC_WIZARD_BIAS, IDC_WIZARD_SCROLL_BIAS})
        EXPECT_TRUE(bar.GetControl(nID) && bar.GetControl(nID)->IsWindowVisible()) << "the bias row " << nID;

    // The STM toolbar: the head-and-sample step alone, no laser, photodiode or tune.
    EXPECT_NE(BarWith(ID_BUTTON_WIZARD_STM_HEAD_SAMPLE), nullptr);
    for (const UINT nID : {ID_BUTTON_WIZARD_LASER, ID_BUTTON_WIZARD_PHOTODIODE, ID_BUTTON_WIZARD_DYNAMIC})
        EXPECT_EQ(BarWith(nID), nullptr) << nID;
    CString strClass;
    OnDialog(WIZARD_CAPTION,
             [&](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 EXPECT_EQ(pSheet->GetPageCount(), 1);
                 if (const auto* pPage = dynamic_cast<const CZoltPropertyPage*>(pSheet->GetActivePage()))
                     strClass = pPage->GetRuntimeClassName();
                 EXPECT_EQ(sheet.GetText(IDCANCEL), "OK");
                 ASSERT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_STM_HEAD_SAMPLE));
    EXPECT_EQ(strClass, "CWizardPropertyPageSample");
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The laser step's "Demo" buttons play the help videos of the wizard's video folder in the
// desktop's player; without the video they say where it can be had, and a player that does not
// start is told.
TEST_F(WizardSheetTour, TheLaserStepsDemoButtonsPlayTheHelpVideosOfTheVideoFolder)
{
    const std::filesystem::path videos = DataFolder() / "videos";
    std::filesystem::create_directories(videos);
    std::ofstream(videos / "ZoltAcquisitionWizardV3.avi") << "RIFF";
    std::vector<std::vector<CString>> arrStarted;
    bool bStarts = true;
    SetShellOpenerTestHook(
        [&](const CArray<CString>& arguments)
        {
            std::vector<CString> started;
            for (int i = 0; i < arguments.GetSize(); ++i)
                started.push_back(arguments[i]);
            arrStarted.push_back(started);
            return bStarts ? TRUE : FALSE;
        });
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    OnDialog(
        WIZARD_CAPTION,
        [&](CTourControls& sheet)
        {
            // No video folder yet: the first video is missing.
            OnBox("The video file 'ZoltAcquisitionWizardV1.avi' doesn't exist.", IDOK);
            ASSERT_TRUE(sheet.Press(IDC_LASER_VIDEO1));
            // The folder is named: its third video plays, the wizard going on at once.
            HKEY hKey = nullptr;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER,
                                      "Software\\Zolt solutions\\Zolt\\AcquisitionWizardVideos", 0, nullptr,
                                      REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &hKey, nullptr),
                      ERROR_SUCCESS);
            const CString strFolder = PathText(videos);
            ASSERT_EQ(RegSetValueExA(hKey, "AcquisitionWizardVideoPath", 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(strFolder.GetString()),
                                     static_cast<DWORD>(strFolder.GetLength() + 1)),
                      ERROR_SUCCESS);
            RegCloseKey(hKey);
            ASSERT_TRUE(sheet.Press(IDC_LASER_VIDEO3));
            ASSERT_EQ(arrStarted.size(), 1u);
            EXPECT_EQ(arrStarted[0],
                      (std::vector<CString>{"xdg-open", PathText(videos / "ZoltAcquisitionWizardV3.avi")}));
            // The fourth is not in the folder; a player that does not start is told.
            OnBox("The video file 'ZoltAcquisitionWizardV4.avi' doesn't exist.", IDOK);
            ASSERT_TRUE(sheet.Press(IDC_LASER_VIDEO4));
            bStarts = false;
            OnBox("Unable to start the video", IDOK);
            ASSERT_TRUE(sheet.Press(IDC_LASER_VIDEO3));
            EXPECT_EQ(arrStarted.size(), 2u);
            ASSERT_TRUE(sheet.Press(IDCANCEL));
        });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_LASER));
    SetShellOpenerTestHook({});
    EXPECT_EQ(GetMainDAFrame()->m_pWizard, nullptr);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// Before any acquisition the wizard toolbar's head step alone starts one: its "Start" takes the
// chosen head, and the acquisition runs with that head's wizard toolbar.
TEST_F(WizardSheetTour, TheHeadStepAloneStartsTheAcquisitionWithTheChosenHead)
{
    PrepareWizardFace();
    ASSERT_EQ(GetDADoc(), nullptr);
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    OnDialog(WIZARD_CAPTION,
             [](CTourControls& sheet)
             {
                 CWizardPropertySheet* pSheet = Sheet(sheet);
                 ASSERT_NE(pSheet, nullptr);
                 EXPECT_EQ(pSheet->GetPageCount(), 1);
                 ASSERT_TRUE(ReachesStep(pSheet, WIZARD_STEP_HEAD));
                 EXPECT_FALSE(sheet.IsEnabled(ID_WIZFINISH)) << "Start before a head was chosen";
                 ASSERT_TRUE(sheet.Press(IDC_IMAGE_STM));
                 ASSERT_TRUE(sheet.Check(IDC_IMAGE_TIP, false));
                 ASSERT_TRUE(sheet.Check(IDC_IMAGE_SAMPLE, false));
                 EXPECT_EQ(sheet.GetText(ID_WIZFINISH), "Start");
                 EXPECT_EQ(sheet.GetText(IDCANCEL), "Cancel");
                 ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_HEAD));
    CMainDAFrame* pFrame = GetMainDAFrame();
    EXPECT_TRUE(WaitFor("the sheet closed", [pFrame] { return pFrame->m_pWizard == nullptr; }));
    ASSERT_NE(GetDADoc(), nullptr) << "Start started no acquisition";
    ASSERT_NE(GetHeadSettings(), nullptr);
    EXPECT_EQ(GetHeadSettings()->GetType(), "STM");
    EXPECT_NE(BarWith(ID_BUTTON_WIZARD_STM_HEAD_SAMPLE), nullptr);
    EXPECT_EQ(BarWith(ID_BUTTON_WIZARD_LASER), nullptr);
    // With the acquisition running the head step alone only shows the head: its one button is OK.
    OnDialog(WIZARD_CAPTION,
             [](CTourControls& sheet)
             {
                 EXPECT_EQ(sheet.GetText(IDCANCEL), "OK");
                 EXPECT_FALSE(sheet.IsEnabled(ID_WIZFINISH));
                 ASSERT_TRUE(sheet.Press(IDCANCEL));
             });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_HEAD));
    EXPECT_EQ(GetHeadSettings()->GetType(), "STM");
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// Save in wizard mode: the wizard bar's progress follows the lines of the image being saved, and
// at its end the wizard asks where to save it; the bar is idle again after. Save All then saves
// the images that end under the saving folder's free names.
TEST_F(WizardSheetTour, SaveShowsTheImagesProgressInTheWizardBarAndAsksWhereToSaveItAtItsEnd)
{
    const std::filesystem::path saved = DataFolder() / "wizard" / "first.top";
    std::filesystem::create_directories(saved.parent_path());
    PrepareWizardFace();
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    CMainDAFrame* pFrame = GetMainDAFrame();
    auto* pBar = dynamic_cast<CDialogWizardDA*>(pFrame->m_pWizardDialogDA);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(WaitFor("the wizard bar shown", [pBar] { return pBar->IsWindowVisible() != FALSE; }));
    const CTourControls bar(pBar, "the wizard bar");
    // A fast scan, so that the image ends soon: the edit then shows the fastest speed the board
    // allows at these points, not what was typed.
    EXPECT_FALSE(bar.Type(IDC_EDIT_TOPO_FREQUENCY, "100\n"));
    ASSERT_NE(GetTopo(), nullptr);
    EXPECT_GT(atof(bar.GetText(IDC_EDIT_TOPO_FREQUENCY)), 10.0);
    // The centre button starts the scan again from its first line.
    ASSERT_TRUE(bar.Press(IDC_WIZARD_BUTTON_CENTER));
    const int iPoints = GetTopo()->m_iPoints;
    CProgressCtrlX* pProgress = pBar->GetProgress();
    ASSERT_NE(pProgress, nullptr);

    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE));
    EXPECT_TRUE(WaitFor("the saving progress moving with the lines",
                        [&]
                        {
                            int iLower = 0;
                            int iUpper = 0;
                            pProgress->GetRange(iLower, iUpper);
                            return pProgress->IsWindowVisible() && iUpper == iPoints &&
                                   pProgress->GetPos() > 0 &&
                                   bar.GetText(IDC_STATIC_DIALOG_DAW) == "Saving Image...";
                        }));
    OnFileDialog(PathText(saved));
    EXPECT_TRUE(WaitFor(
        "the image saved where the wizard was told", [&] { return std::filesystem::exists(saved); }, 60000));
    EXPECT_TRUE(WaitFor("the bar idle again",
                        [&]
                        {
                            return !pProgress->IsWindowVisible() && bar.IsEnabled(IDC_WIZARD_EDIT_SIZE) &&
                                   bar.GetText(IDC_STATIC_DIALOG_DAW) == "Adjusting parameters...";
                        }));
    EXPECT_FALSE(IsSaving());

    // Save All writes each image that ends under the next free name of the saving folder.
    const std::filesystem::path folder = saved.parent_path();
    OnContinuousOptions(folder, true);
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE_ALL));
    EXPECT_TRUE(WaitFor(
        "the next image saved under the folder's first free name",
        [&] { return std::filesystem::exists(folder / "Sample_0000.top"); }, 60000));
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_SAVE_ALL));
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
