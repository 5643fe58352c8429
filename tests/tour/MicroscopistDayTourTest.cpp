#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/ApproachMotor.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFrame.h"
#include "common/VrpnTestClient.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "console/PageFZ.h"
#include "console/TopoDlgBar.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/FileItem.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "modes/DialogSingleMotor.h"
#include "modes/wizard/WizardPropertyPage.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "movies/DialogMovieAcquisition.h"
#include "movies/DialogMovieAcquisitionInProgress.h"
#include "movies/MovView.h"
#include "platform/kits/ListViewEx.h"
#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Printing.h"
#include "platform/ui/View.h"
#include "remote/DialogNanoManipulator.h"
#include "remote/NanoManipulator.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "shell/ZoltDoc.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "tour/RemoteTour.h"
#include "tour/TourFiles.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.CountColours() >= 8;
}

// Scans of one image each that a lab's other instruments leave, as the fuzzers' seeds hold them.
const char* const MAKERS_SCANS[] = {"quellbrandt-integers",
                                    "quesant",
                                    "burleigh-float",
                                    "trenholm",
                                    "wa-technology",
                                    "key-value",
                                    "benyuan-cspm",
                                    "stm-data-mill",
                                    "drimsel",
                                    "picoview-image",
                                    "park-tagged",
                                    "quellbrandt-floats",
                                    "shimadzu",
                                    "spiz",
                                    "topometrix",
                                    "bcr"};

// A whole day of a microscopist in the program, one scenario per face, on fresh settings.
class MicroscopistDayTour : public RemoteTour
{
protected:
    // The desk's folder of the day: the makers' scans, two native images, two native curves and a
    // TIFF export; the names of the files in it.
    std::vector<std::string> WriteDesk() const
    {
        for (const char* pszSeed : MAKERS_SCANS)
            EXPECT_TRUE(
                tour_files::WriteMakerSeed(DataFolder() / (std::string(pszSeed) + " scan.bin"), pszSeed))
                << pszSeed;
        EXPECT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
        EXPECT_TRUE(tour_files::WritePitsImage(DataFolder() / "pits.stp"));
        EXPECT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
        EXPECT_TRUE(tour_files::WriteFrequencyShiftRamp(DataFolder() / "shift.cur"));
        EXPECT_TRUE(tour_files::WriteGreyTiff(DataFolder() / "export.tif"));
        return FilesIn(DataFolder());
    }
    // The scroll bar's arrows step the number in the edit beside it until it reads the value.
    ::testing::AssertionResult StepTo(const CTourControls& bar, int iScroll, int iEdit, int iValue)
    {
        CWnd* pScroll = bar.GetControl(iScroll);
        if (!pScroll)
            return ::testing::AssertionFailure() << "no scroll bar " << iScroll;
        const CString strValue = std::to_string(iValue).c_str();
        for (int i = 0; i < 8 && bar.GetText(iEdit) != strValue; ++i)
        {
            const bool bUp = std::atoi(bar.GetText(iEdit).GetString()) < iValue;
            if (::testing::AssertionResult stepped = Do(bUp ? "a step up" : "a step down",
                                                        [pScroll, bUp]
                                                        {
                                                            tour_input::ClickScrollArrow(pScroll, bUp);
                                                            return ::testing::AssertionSuccess();
                                                        });
                !stepped)
                return stepped;
        }
        if (bar.GetText(iEdit) != strValue)
            return ::testing::AssertionFailure()
                   << "the arrows stop at " << bar.GetText(iEdit).GetString() << ", not " << iValue;
        return ::testing::AssertionSuccess();
    }
    static CBrowserFrame* Browser() { return dynamic_cast<CBrowserFrame*>(ActiveWindow()); }
    // The windows opened since the list of them was taken.
    static std::vector<CMDIChildWnd*> NewWindows(const std::vector<CMDIChildWnd*>& arrBefore)
    {
        std::vector<CMDIChildWnd*> arrNew;
        for (CMDIChildWnd* pWindow : Windows())
            if (std::find(arrBefore.begin(), arrBefore.end(), pWindow) == arrBefore.end())
                arrNew.push_back(pWindow);
        return arrNew;
    }
};
} // namespace

TEST_F(MicroscopistDayTour, AtTheDeskFilesOfManyMakersAreBrowsedOpenedGroupedAnalysedPrintedAndKeptInASession)
{
    const std::vector<std::string> arrFiles = WriteDesk();
    ASSERT_EQ(arrFiles.size(), 21u);
    ASSERT_TRUE(Start());

    // The browser lists the whole folder and draws its files as thumbnails, read in the background.
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    std::vector<CString> arrListed = ListedFiles();
    ASSERT_EQ(arrListed.size(), arrFiles.size());
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, arrListed[0]));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    ASSERT_NE(Browser(), nullptr) << "the browser left the front";
    CBrowserDrawingView* pThumbnails = Browser()->GetDrawingView();
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the thumbnails", ShowsSomething));
    const auto& arrItems = pThumbnails->GetBrowserDocument()->m_arrFileItems;
    ASSERT_FALSE(arrItems.empty());
    // The pane reads, in the background, the files it shows: each gets its graph or its own picture.
    const auto Unread = [pThumbnails, &arrItems]
    {
        std::string strUnread;
        for (const auto& pItem : arrItems)
            if (pThumbnails->IsItemVisible(*pItem) && !pItem->GetGraph() && !pItem->GetBitmap())
                strUnread += std::string(" ") + pItem->GetPath().GetString();
        return strUnread;
    };
    EXPECT_TRUE(WaitFor("the shown thumbnails' files read", [&Unread] { return Unread().empty(); }))
        << "unread:" << Unread();
    // Scrolled to its end, it reads those that come into view.
    ASSERT_TRUE(Do("the thumbnails scrolled to their end",
                   [pThumbnails]
                   {
                       pThumbnails->SendMessage(WM_VSCROLL, SB_RIGHT);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_TRUE(pThumbnails->IsItemVisible(*arrItems.back())) << "the last thumbnail is not in view";
    EXPECT_TRUE(WaitFor("the last thumbnails' files read", [&Unread] { return Unread().empty(); }))
        << "unread:" << Unread();

    // Every file opens from the list in a window of its own that shows its data.
    for (const CString& strName : arrListed)
    {
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        const std::vector<CMDIChildWnd*> arrBefore = Windows();
        ASSERT_TRUE(OpenListedFile(strName));
        const std::vector<CMDIChildWnd*> arrOpened = NewWindows(arrBefore);
        ASSERT_EQ(arrOpened.size(), 1u) << strName.GetString() << "; there are " << WindowTitles();
        EXPECT_TRUE(WaitForPicture(ViewOf(arrOpened[0]), "the data of " + std::string(strName.GetString()),
                                   [](const TourPicture_t& shown) { return shown.CountColours() >= 2; }));
    }

    // The session keeps the day's windows: saved, every window closed, and opened again.
    const fs::path session = DataFolder() / "desk.zolt";
    ASSERT_TRUE(Activate("ramp.stp ("));
    OnFileDialog(PathText(session));
    ASSERT_TRUE(Menu("File/Save Session..."));
    ASSERT_TRUE(fs::exists(session)) << "Save Session wrote nothing";
    EXPECT_TRUE(fs::exists(DataFolder() / "desk_files" / "curve.iv.cur"))
        << "the curve's copy is not named after its file";
    const std::size_t nDataWindows = Windows().size() - 1;
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    CMDIChildWnd* pBrowserWindow = Browser();
    ASSERT_NE(pBrowserWindow, nullptr);
    for (CMDIChildWnd* pWindow : Windows())
    {
        if (pWindow != pBrowserWindow)
        {
            ASSERT_TRUE(CloseWindow(pWindow));
        }
    }
    OnFileDialog(PathText(session));
    ASSERT_TRUE(Menu("File/Open Session..."));
    EXPECT_EQ(Windows().size() - 1, nDataWindows) << "the session reopened " << WindowTitles();

    // A group of the native images, made, shown and exported as bitmaps.
    ASSERT_TRUE(Activate("ramp.stp ("));
    OnFileDialog(PathText(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Menu("File/Open Images as group..."));
    CMDIChildWnd* pGroup = WindowTitled("(1 files)");
    ASSERT_NE(pGroup, nullptr) << "no group window; there are " << WindowTitles();
    ASSERT_TRUE(WaitForPicture(ViewOf(pGroup), "the group's image", ShowsSomething));
    const fs::path exported = DataFolder() / "exported";
    ASSERT_TRUE(ExportGroupAsBitmaps(exported));
    EXPECT_EQ(FilesIn(exported).size(), 1u) << "the export wrote no bitmap";

    // The analyses, each from its dialog, each opening its result.
    ASSERT_TRUE(Activate("pits.stp"));
    CString strPits;
    OnDialog("Flooding",
             [&strPits](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_APPLY));
                 strPits = dialog.GetText(IDC_FLOODING_TEXT_HOLES_NUMBER);
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_LOAD));
                 EXPECT_TRUE(dialog.Press(IDC_FLOODING_BUTTON_EXIT));
             });
    ASSERT_TRUE(ToolBarButton(ID_PROCESS_FLOODING));
    EXPECT_EQ(strPits, "3");
    EXPECT_NE(WindowTitled(":flood"), nullptr) << WindowTitles();

    ASSERT_TRUE(Activate("ramp.stp ("));
    OnDialog("Roughness Analysis", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(ToolBarButton(ID_PROCESS_ROUGHNESS));
    EXPECT_NE(WindowTitled("Histogram from "), nullptr) << WindowTitles();

    ASSERT_TRUE(Activate("/desk_files/curve.iv.cur"));
    OnBox("This filter should be only applied to Topography data", IDYES);
    OnDialog("Power Spectral Density", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(ID_OK)); });
    ASSERT_TRUE(Menu("Process/Power Spectrum Density..."));
    EXPECT_NE(WindowTitled("PSD from"), nullptr) << WindowTitles();

    ASSERT_TRUE(Activate("shift.cur"));
    std::vector<CMDIChildWnd*> arrBefore = Windows();
    OnDialog("FM-AFM Inversion Procedure", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/FM-AFM Inversion Procedure..."));
    EXPECT_EQ(NewWindows(arrBefore).size(), 2u) << WindowTitles();

    // The image in 3D, printed into a PDF file.
    ASSERT_TRUE(Activate("ramp.stp ("));
    ASSERT_TRUE(Menu("Display/3D"));
    const fs::path pdf = DataFolder() / "ramp 3D.pdf";
    SetPrintDialogTestHook([&pdf](bool) { return PathText(pdf); });
    const ::testing::AssertionResult printed = Menu("File/Print...");
    SetPrintDialogTestHook({});
    ASSERT_TRUE(printed);
    ASSERT_TRUE(fs::exists(pdf)) << "Print wrote no PDF";
    std::ifstream file(pdf, std::ios::binary);
    std::string strStart(4, '\0');
    file.read(strStart.data(), 4);
    EXPECT_EQ(strStart, "%PDF");

    // The end asks for every window holding unsaved results; No leaves the files as they were.
    int iExitCode = -1;
    ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
    EXPECT_EQ(iExitCode, 0);
    EXPECT_EQ(FilesIn(DataFolder()).size(), arrFiles.size() + 2)
        << "beside the day's files: the session and the PDF";
}

TEST_F(
    MicroscopistDayTour,
    AtTheInstrumentTheWizardLeadsToTheFirstImageThenScansResizedByHandAndRemotelyCurvesAMapAndALithographyRunEndTheDay)
{
    // A new user of the shipped AFM head, who starts with the wizard.
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Acquisition Settings]\n\n    Advanced acquisition as default: No\n"
                "    Ask for the default acquisition every time?: No\n\n[Heads]\n\n    Active head: 1\n";
    }
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation", "Acquisition/Wizard Mode"})
        ASSERT_TRUE(Menu(pszItem));

    // The wizard, Next after Next, from the head to the first image.
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    OnDialog(
        "Zolt Acquisition Wizard",
        [](CTourControls& sheet)
        {
            auto* pSheet = dynamic_cast<CWizardPropertySheet*>(sheet.GetWindow());
            ASSERT_NE(pSheet, nullptr);
            const auto Step = [pSheet]
            {
                const auto* pPage = dynamic_cast<const CWizardPropertyPage*>(pSheet->GetActivePage());
                return pPage ? pPage->GetLogicalPage() : -1;
            };
            const auto Next = [&sheet, &Step](int iStep)
            {
                EXPECT_TRUE(PumpMessagesUntil([&] { return sheet.IsEnabled(ID_WIZNEXT); }, WAIT_BOUND_MS))
                    << "Next stays disabled on step " << Step();
                EXPECT_TRUE(sheet.Press(ID_WIZNEXT));
                EXPECT_TRUE(PumpMessagesUntil([&] { return Step() == iStep; }, WAIT_BOUND_MS))
                    << "Next leads to step " << Step() << " instead of " << iStep;
            };
            Next(WIZARD_STEP_HEAD);
            ASSERT_TRUE(sheet.Press(IDC_IMAGE_AFM));
            ASSERT_TRUE(sheet.Check(IDC_IMAGE_TIP, false));
            ASSERT_TRUE(sheet.Check(IDC_IMAGE_SAMPLE, false));
            for (const int iStep : {WIZARD_STEP_LASER, WIZARD_STEP_PHOTODIODE, WIZARD_STEP_DYNAMIC,
                                    WIZARD_STEP_APPROACH, WIZARD_STEP_TOPO})
                Next(iStep);
            ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
            ASSERT_TRUE(PumpMessagesUntil([&] { return Step() == WIZARD_STEP_ACQUIRE; }, WAIT_BOUND_MS));
            ASSERT_TRUE(sheet.Press(ID_WIZFINISH));
        });
    // Without an approach the tip stays withdrawn as the earlier steps left it, its Z at the top:
    // the scan step's lower Z gain asks first.
    OnBox("Z gain change could bring Z signal out of range", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Start Wizard..."));
    CMDIChildWnd* pLive = WindowTitled("Topography (nm): Flattened");
    ASSERT_NE(pLive, nullptr) << "the wizard's image shows in no live window; there are " << WindowTitles();
    ASSERT_TRUE(WaitForPicture(ViewOf(pLive), "the wizard's first image",
                               [](const TourPicture_t& shown) { return shown.CountColours() >= 4; }));

    // The acquisition goes on in the advanced face.
    OnBox("wizard's blue hat", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Advanced Mode"));
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_FALSE(pFrame->m_bIsWizardDAFrame);
    const fs::path scans = DataFolder() / "scans";
    ASSERT_TRUE(SaveAcquisitionsInto(scans));

    // A 256 x 256 topography of 500 nm: the size typed and sent with Update while the scan runs.
    CZoltDialogBar* pControl = pFrame->GetViewBar(ID_CONTROL);
    ASSERT_TRUE(pControl && pControl->IsWindowVisible()) << "the acquisition shows no Control bar";
    const CTourControls control(pControl, "the Control bar");
    // The points step with the arrows of their scroll bar, from what the wizard chose.
    ASSERT_TRUE(StepTo(control, IDC_SCROLL_POINTS, IDC_POINTS, 256));
    ASSERT_TRUE(control.Press(IDSEND));
    TourPicture_t before;
    ASSERT_TRUE(WaitForPicture(
        ViewOf(pLive), "the 256-point scan's first lines",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 4; }, &before));
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "500"));
    ASSERT_TRUE(control.Press(IDSEND));
    ASSERT_NE(GetTopo(), nullptr);
    EXPECT_EQ(GetTopo()->m_iPoints.load(), 256);
    EXPECT_DOUBLE_EQ(GetTopo()->GetSize(), 500.0);
    // A new image starts over at each change; its lines come in.
    const auto NewImageLines = [this, pLive](const std::string& strWhat)
    {
        const TourPicture_t old = Shown(ViewOf(pLive));
        TourPicture_t restarted;
        if (::testing::AssertionResult cleared = WaitForPicture(
                ViewOf(pLive), strWhat + " started over",
                [&old](const TourPicture_t& shown) { return !(shown == old); }, &restarted);
            !cleared)
            return cleared;
        return WaitForPicture(ViewOf(pLive), "the lines of " + strWhat,
                              [&restarted](const TourPicture_t& shown)
                              { return !(shown == restarted) && shown.CountColours() >= 4; });
    };
    ASSERT_TRUE(NewImageLines("the image of the Update"));
    // Another program, through the remote-control servers, makes the scan 400 nm wide.
    ASSERT_TRUE(SwitchOnServers());
    EXPECT_EQ(AskAsCommand("1", "control_set_size 400"), "Ok.");
    ASSERT_TRUE(NewImageLines("the 400 nm image"));
    EXPECT_DOUBLE_EQ(GetTopo()->GetSize(), 400.0);
    EXPECT_TRUE(WaitFor("the bar showing the remote size",
                        [&] { return control.GetText(IDC_EDIT_TOPO_SIZE) == "400"; }))
        << control.GetText(IDC_EDIT_TOPO_SIZE).GetString();
    // Held, the scan's Save writes what it acquired, and the images open at the desk as they were
    // taken.
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    ASSERT_TRUE(control.Press(IDSAVE));
    ASSERT_TRUE(WaitFor("the saved images", [&scans] { return !FilesIn(scans).empty(); }));
    const std::vector<std::string> arrImages = FilesIn(scans);

    // A force curve and an IV curve of 16 points, each from its sheet, saved beside the images.
    const struct
    {
        const char* pszMenu;
        int iKind;
        const char* pszDoIt;
    } curveKinds[] = {{"View/FZ", CURVE_KIND_FZ, "Do FZ"}, {"View/IV", CURVE_KIND_IV, "Do IV"}};
    for (const auto& kind : curveKinds)
    {
        ASSERT_TRUE(Menu(kind.pszMenu));
        CPSFrameFZ* pCurves = pFrame->GetCurveFrame(kind.iKind);
        ASSERT_NE(pCurves, nullptr) << kind.pszMenu << " opened no window";
        const CTourControls settings(pCurves->GetKindPage(), kind.pszMenu);
        ASSERT_EQ(settings.GetText(IDC_BUTTON_FZ_DO_IT), kind.pszDoIt);
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_NUMBER, "1"));
        ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "16"));
        ASSERT_TRUE(settings.Press(IDC_BUTTON_FZ_DO_IT));
        const CTourControls curves(pCurves->GetSheet()->GetCurveViewPage(), "the curve-view page");
        ASSERT_TRUE(WaitFor(std::string("the curve of ") + kind.pszMenu,
                            [&] { return curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == kind.pszDoIt; }));
        ASSERT_TRUE(curves.Check(IDC_CHECK_V1_CURVES, true));
        const std::size_t nBefore = FilesIn(scans).size();
        OnBox("Saved successfully", IDOK);
        ASSERT_TRUE(curves.Press(IDC_BUTTON_SAVEALL));
        EXPECT_GT(FilesIn(scans).size(), nBefore) << kind.pszMenu << " saved no curve";
    }

    // A 16 x 16 spectroscopy map of 8-point ramps, from its bar, saved at once.
    ASSERT_TRUE(Menu("Acquisition/Resume Scan"));
    ASSERT_TRUE(Menu("Scanning/Spectroscopy Imaging Settings"));
    CDialogSpectroscopyImagingSettings* pMapBar = GetDialogSpectroscopyImagingSettings();
    ASSERT_TRUE(pMapBar && pMapBar->IsWindowVisible()) << "the menu showed no spectroscopy imaging bar";
    const CTourControls mapBar(pMapBar, "the Spectroscopy Imaging bar");
    ASSERT_TRUE(ClickTabOf(pMapBar->GetTabs(), "Topo"));
    ASSERT_TRUE(StepTo(mapBar, IDC_SCROLLBAR_TOPO_POINTS, IDC_EDIT_TOPO_POINTS, 16));
    ASSERT_TRUE(ClickTabOf(pMapBar->GetTabs(), "Spectroscopy"));
    ASSERT_TRUE(mapBar.Type(IDC_EDIT_RAMP_POINTS, "8"));
    ASSERT_TRUE(mapBar.Press(IDC_BUTTON_UPDATE));
    ASSERT_TRUE(mapBar.Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    CMDIChildWnd* pLiveMap = WindowTitled("CITS Acquisition Viewer");
    ASSERT_NE(pLiveMap, nullptr) << "Active opened no live map; there are " << WindowTitles();
    ASSERT_TRUE(WaitForPicture(ViewOf(pLiveMap), "the map's first lines",
                               [](const TourPicture_t& shown) { return shown.CountColours() >= 8; }));
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    const auto Maps = [&scans]
    {
        std::vector<std::string> arrMaps;
        for (const std::string& strName : FilesIn(scans))
            if (strName.ends_with(".gsi"))
                arrMaps.push_back(strName);
        return arrMaps;
    };
    ASSERT_TRUE(control.Press(IDSAVE));
    ASSERT_TRUE(WaitFor("the saved map", [&] { return !Maps().empty(); }));

    // A lithography program typed in the lithography face runs on the board: the tip's mark
    // travels to the line's end over the design.
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_TRUE(Menu("View/Source code"));
    ASSERT_TRUE(ApplyLithoProgram("begin\n  Line(Begin = (-100, -100), End = (100, 100))\nend\n",
                                  DataFolder() / "line.litho"));
    const CMainLithoFrame* pLitho = GetMainLithoFrame();
    CLithoDesignView* pDesign = pLitho ? pLitho->GetDesignView() : nullptr;
    ASSERT_NE(pDesign, nullptr) << "the lithography face shows no design";
    TourPicture_t design;
    ASSERT_TRUE(WaitForPicture(
        pDesign, "the design before the run",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 2; }, &design));
    ASSERT_TRUE(Menu("Run/Go"));
    const CRealPoint end(100.0, 100.0);
    const RECT mark = pDesign->GetTipMarkerRect(&end);
    EXPECT_TRUE(WaitForPicture(
        pDesign, "the tip's mark at the line's end",
        [&](const TourPicture_t& shown)
        {
            for (int y = std::max<int>(mark.top, 0); y < std::min<int>(mark.bottom, shown.cy); ++y)
                for (int x = std::max<int>(mark.left, 0); x < std::min<int>(mark.right, shown.cx); ++x)
                    if (shown.At(x, y) != design.At(x, y))
                        return true;
            return false;
        }));
    // The lithography face's File menu leads back to the acquisition.
    ASSERT_TRUE(Menu("File/Acquisition"));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    for (const std::string& strName : arrImages)
    {
        ASSERT_TRUE(BrowseFolder(scans));
        ASSERT_TRUE(OpenListedFile(strName.c_str()));
        CMDIChildWnd* pImage = WindowTitled((strName + " (400.0nm x 400.0nm)").c_str());
        ASSERT_NE(pImage, nullptr) << strName << " opened no window; there are " << WindowTitles();
        const auto* pView = dynamic_cast<CSTMView*>(ViewOf(pImage));
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(pView->GetImage()->GetColumns(), 256) << strName;
        EXPECT_TRUE(WaitForPicture(ViewOf(pImage), "the saved image " + strName, ShowsSomething));
    }
    // The saved map opens with its 16 x 16 points and 8-point ramps.
    const std::vector<std::string> arrMaps = Maps();
    ASSERT_TRUE(BrowseFolder(scans));
    ASSERT_TRUE(OpenListedFile(arrMaps.front().c_str()));
    CSpectroscopyImagingView* pMapView = nullptr;
    ASSERT_TRUE(WaitFor("the saved map's window",
                        [&] { return (pMapView = ShownViewOf<CSpectroscopyImagingView>()) != nullptr; }));
    ASSERT_NE(pMapView->GetImaging(), nullptr);
    EXPECT_EQ(pMapView->GetImaging()->GetNumberOfRows(), 16);
    EXPECT_EQ(pMapView->GetImaging()->GetNumberOfColumns(), 16);
    EXPECT_EQ(pMapView->GetImaging()->GetNumberOfPointsPerRamp(), 8);
    // The curves.
    for (const std::string& strName : FilesIn(scans))
    {
        if (!strName.ends_with(".cur"))
            continue;
        ASSERT_TRUE(BrowseFolder(scans));
        ASSERT_TRUE(OpenListedFile(strName.c_str()));
        const auto* pView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled(strName.c_str())));
        ASSERT_NE(pView, nullptr) << strName << " opened no curve window; there are " << WindowTitles();
        EXPECT_EQ(pView->GetCurve()->GetNumberOfPoints(0), 16) << strName;
    }

    // The day ends.
    int iExitCode = -1;
    ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
    EXPECT_EQ(iExitCode, 0);
}

TEST_F(MicroscopistDayTour, InTheAfternoonAManipulationProgramResizesTheScanAndAMovieIsRecordedAndWatched)
{
    // The shipped AFM head, whose tip a manipulation program may drive, on the simulated board; the
    // images go to a folder of the day.
    // The manipulation server listens on a free port of the test's, as long as the day lasts.
    struct PortOfTheTest
    {
        PortOfTheTest() { SetNanoManipulatorPortForTests(0); }
        ~PortOfTheTest() { SetNanoManipulatorPortForTests(-1); }
    } port;
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    const fs::path scans = DataFolder() / "afternoon";
    ASSERT_TRUE(SaveAcquisitionsInto(scans));

    // The tip is brought into range from the approach panel: the Z gain is confirmed, the laser goes
    // on for the motion, and the motor runs until the board reports the set point.
    ASSERT_TRUE(Menu("View/Approach"));
    auto* pApproach = dynamic_cast<CDialogSingleMotor*>(GetDialogApproachMotor());
    ASSERT_NE(pApproach, nullptr) << "View/Approach shows no motor panel";
    const CTourControls approach(pApproach, "the Approach panel");
    const CApproachMotor* pMotor = GetMotor();
    ASSERT_NE(pMotor, nullptr);
    OnBox("Z Gain should be", IDYES);
    OnBox("Caution! Laser will be turned on for motion", IDOK);
    OnBox(CDialogSingleMotor::IN_RANGE_TEXT, IDOK);
    ASSERT_TRUE(approach.Press(IDC_CHECK_FULL_AUTO_APPROACH));
    ASSERT_TRUE(WaitFor("the approach's end", [&] { return !pMotor->IsBusy(); }));
    EXPECT_EQ(approach.GetText(IDC_CHECK_FULL_AUTO_APPROACH), "F&ull Auto Approach");

    // A manipulation program connects to the NanoManipulator bar's server and makes the scan 300 nm
    // wide.
    ASSERT_TRUE(Menu("View/NanoManipulator"));
    CDialogNanoManipulator* pManipulation = pFrame->m_pDialogNanoManipulator;
    ASSERT_TRUE(pManipulation && pManipulation->IsWindowVisible()) << "View/NanoManipulator shows no bar";
    const CTourControls manipulation(pManipulation, "the NanoManipulator bar");
    ASSERT_TRUE(manipulation.Press(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS));
    ASSERT_NE(pManipulation->GetServer(), nullptr);
    CVrpnTestClient client;
    ASSERT_TRUE(client.Connect(pManipulation->GetServer()->GetPort()));
    ASSERT_TRUE(WaitFor("the green light",
                        [&] { return pManipulation->GetSemaphoreIcon() == IDI_ICON_SEMAPHORE_GREEN; }));
    CVrpnWriter region;
    for (const float fCorner : {-150.0f, -150.0f, 150.0f, 150.0f})
        region.Float32(fCorner);
    ASSERT_TRUE(client.Send("nmm Microscope SetRegionNM", region.GetBytes()));
    const CTourControls control(pFrame->GetViewBar(ID_CONTROL), "the Control bar");
    EXPECT_TRUE(WaitFor("the Control bar showing the program's size",
                        [&] { return control.GetText(IDC_EDIT_TOPO_SIZE) == "300"; }))
        << control.GetText(IDC_EDIT_TOPO_SIZE).GetString();
    ASSERT_NE(GetTopo(), nullptr);
    EXPECT_DOUBLE_EQ(GetTopo()->GetSize(), 300.0);
    // The scan of that size sends its lines to the program as they come.
    ASSERT_TRUE(client.WaitForType("nmm Microscope WindowLineData"));
    client.Close();
    ASSERT_TRUE(WaitFor("the yellow light",
                        [&] { return pManipulation->GetSemaphoreIcon() == IDI_ICON_SEMAPHORE_YELLOW; }));
    ASSERT_TRUE(manipulation.Press(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS));
    EXPECT_FALSE(IsNanoManipulatorServerRunning());

    // A movie of three quick frames of 16 lines of the 300 nm scan, recorded and kept.
    ASSERT_TRUE(StepTo(control, IDC_SCROLL_POINTS, IDC_POINTS, 16));
    ASSERT_TRUE(control.Press(IDSEND));
    ASSERT_TRUE(Menu("View/Movie Acquisition"));
    CDialogMovieAcquisition* pSetup = pFrame->m_pDialogMovieAcquisition;
    ASSERT_TRUE(pSetup && pSetup->IsWindowVisible()) << "View/Movie Acquisition showed no setup dialog";
    const CTourControls setup(pSetup, "the Movie Acquisition dialog");
    ASSERT_TRUE(setup.Type(IDC_EDIT_NUMBEROFFRAMES, "3"));
    ASSERT_TRUE(setup.Press(ID_BUTTON_START));
    CDialogMovieAcquisitionInProgress* pRun = pFrame->m_pDialogMovieAcquisitionInProgress;
    ASSERT_NE(pRun, nullptr) << "Start opened no run";
    ASSERT_TRUE(WaitForMovieFrames(3, 60000));
    if (pFrame->m_pDialogMovieAcquisitionInProgress)
    {
        const CTourControls run(pRun, "the progress dialog");
        ASSERT_TRUE(run.Press(ID_BUTTON_STOPANDSAVE));
    }
    std::vector<std::string> arrMovies;
    for (const std::string& strName : FilesIn(scans))
        if (strName.ends_with(".MOV"))
            arrMovies.push_back(strName);
    ASSERT_FALSE(arrMovies.empty()) << "the run kept no movie";

    // The day's work at the instrument ends with the tip withdrawn from the sample.
    ASSERT_TRUE(approach.Press(IDC_CHECK_FAA_MOVEBACK));
    EXPECT_TRUE(pMotor->IsWithdrawing());
    ASSERT_TRUE(approach.Press(IDC_CHECK_FAA_MOVEBACK));
    ASSERT_TRUE(WaitFor("the withdraw's end", [&] { return !pMotor->IsBusy(); }));
    EXPECT_EQ(approach.GetText(IDC_CHECK_FAA_MOVEBACK), "&Withdraw");

    // At the desk the movie plays frame after frame.
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(BrowseFolder(scans));
    ASSERT_TRUE(OpenListedFile(arrMovies.front().c_str()));
    CMovView* pMovie = nullptr;
    ASSERT_TRUE(WaitFor("the movie's window", [&] { return (pMovie = ShownViewOf<CMovView>()) != nullptr; }));
    ASSERT_NE(pMovie->GetMovie(), nullptr);
    EXPECT_GE(CImageMovie::GetNumberOfFramesInHeader(pMovie->GetMovie()->GetHeader()), 3);
    ASSERT_TRUE(WaitForPicture(pMovie, "the first frame", ShowsSomething));
    // The movie may be playing: held frame by frame, it is stepped from its first frame.
    ASSERT_TRUE(Activate(arrMovies.front().c_str()));
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ASSERT_TRUE(Menu("Display/First Frame"));
    const int iFirst = pMovie->GetMovie()->GetCurrentFrame(TRUE);
    ASSERT_TRUE(Menu("Display/Frame Up"));
    EXPECT_EQ(pMovie->GetMovie()->GetCurrentFrame(TRUE), iFirst + 1);
    EXPECT_TRUE(WaitForPicture(pMovie, "the next frame", ShowsSomething));
    ASSERT_TRUE(Menu("Display/Frame Down"));
    EXPECT_EQ(pMovie->GetMovie()->GetCurrentFrame(TRUE), iFirst);
    // Played, the movie moves on from the first frame; Frame by Frame holds it again.
    ASSERT_TRUE(Menu("Display/Continuous"));
    EXPECT_TRUE(
        WaitFor("the movie playing on",
                [&] { return pMovie->IsPlaying() && pMovie->GetMovie()->GetCurrentFrame(TRUE) != iFirst; }));
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    EXPECT_FALSE(pMovie->IsPlaying());

    int iExitCode = -1;
    ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
    EXPECT_EQ(iExitCode, 0);
}
