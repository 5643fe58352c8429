#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "browser/BrowserFrame.h"
#include "common/CitsFileBytes.h"
#include "common/SpectroscopyDataSets.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "shell/EditToolBarPage.h"
#include "shell/EditToolBarPropertySheet.h"
#include "tour/CommandCensus.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// Each kind of analysis window, named as the command census names it, and how the user brings one
// up: from a file the tour writes, as a group of an image, as the browser, or none at all.
struct WindowKind_t
{
    const char* pszWindow;
    // The file that opens it; null for the windows that open from a command.
    const char* pszFile;
};

constexpr const char* NO_WINDOW = "Analysis";
constexpr const char* IMAGE = "Analysis/IDR_STM";
constexpr const char* GROUP = "Analysis/IDR_GRAPH_GROUP";
constexpr const char* MAPS = "Analysis/IDR_SPECTROSCOPY_IMAGING";
constexpr const char* CITS = "Analysis/IDR_CITS";
constexpr const char* CITM = "Analysis/IDR_CITM";
constexpr const char* MOVIE = "Analysis/IDR_NEWMOVIE";
constexpr const char* ISOSURFACE = "Analysis/IDR_ISOSURFACE";
constexpr const char* LITHO_CURVES = "Analysis/IDR_LITHO_CURVES";
constexpr const char* BROWSER = "Analysis/IDR_BROWSER";

const WindowKind_t WINDOW_KINDS[] = {
    {NO_WINDOW, nullptr},  {IMAGE, "ramp.stp"},       {GROUP, nullptr},
    {MAPS, "maps.gsi"},    {CITS, "probe.gsi"},       {CITM, "tip.cim"},
    {MOVIE, "frames.mpp"}, {ISOSURFACE, "ball.ldos"}, {LITHO_CURVES, "strokes.litho.curves"},
    {BROWSER, nullptr},
};

// The generic commands of the File, Edit, Mode and View menus, driven from each analysis window's
// own menu or toolbar: every window answers them as the image and curve windows do.
class WindowsGenericCommandsTour : public TourTest
{
protected:
    void SetUp() override
    {
        TourTest::SetUp();
        const fs::path& data = DataFolder();
        auto pMaps = MakeDataSet(
            8, 8, 5, [](int c, int r, int k) { return c + 10 * r + 100 * k; },
            [](int k) { return 0.5 * k - 1; });
        ASSERT_TRUE(tour_files::WriteRampImage(data / "ramp.stp"));
        ASSERT_TRUE(pMaps->SaveToFile(PathText(data / "maps.gsi"), pMaps->GetTopography()));
        ASSERT_TRUE(tour_files::WriteBytes(data / "probe.gsi", cits_bytes::NativeCits(8, 8, 5)));
        ASSERT_TRUE(tour_files::WriteBytes(data / "tip.cim", cits_bytes::BinaryCitm(16, 16)));
        ASSERT_TRUE(tour_files::WriteBytes(data / "tip.stm", cits_bytes::SiblingTopography(16)));
        ASSERT_TRUE(tour_files::WriteMovie(data / "frames.mpp"));
        ASSERT_TRUE(tour_files::WriteBallVolume(data / "ball.ldos"));
        ASSERT_TRUE(tour_files::WriteLithoCurves(data / "strokes.litho.curves"));
        ASSERT_TRUE(tour_files::WriteUnknownRamp(data / "unknown.raw"));
    }

    // The program started when it is not, every window closed and one of the kind opened, in front.
    ::testing::AssertionResult Bring(const std::string& strWindow)
    {
        if (!App())
            if (::testing::AssertionResult started = Start(); !started)
                return started;
        for (CMDIChildWnd* pWindow : Windows())
            if (::testing::AssertionResult closed = CloseWindow(pWindow); !closed)
                return closed;
        const auto kind = std::find_if(std::begin(WINDOW_KINDS), std::end(WINDOW_KINDS),
                                       [&](const WindowKind_t& k) { return strWindow == k.pszWindow; });
        ::testing::AssertionResult opened = ::testing::AssertionSuccess();
        if (kind == std::end(WINDOW_KINDS))
            return ::testing::AssertionFailure() << "the tour knows no window " << strWindow;
        if (kind->pszFile)
            opened = OpenDocument(DataFolder() / kind->pszFile);
        else if (strWindow == GROUP)
        {
            OnFileDialog(PathText(DataFolder() / "ramp.stp"));
            opened = Menu("File/Open Images as group...");
        }
        else if (strWindow == BROWSER)
            opened = Menu("File/Open...");
        if (!opened)
            return opened;
        if (CensusWindow(ActiveView()) != strWindow)
            return ::testing::AssertionFailure()
                   << strWindow << " is not in front: " << CensusWindow(ActiveView()) << " is, and there are "
                   << WindowTitles();
        return ::testing::AssertionSuccess();
    }

    // The bar that the edit sheet changes: the window's last shown toolbar with a name and a
    // button.
    static CToolBar* EditedBar()
    {
        CToolBar* pFound = nullptr;
        for (CToolBar* pBar : ToolBars())
        {
            bool bButton = false;
            for (int i = 0; i < pBar->GetCount(); ++i)
            {
                UINT nID = 0;
                UINT nStyle = 0;
                int iImage = 0;
                pBar->GetButtonInfo(i, nID, nStyle, iImage);
                bButton = bButton || (nID != 0 && !(nStyle & TBBS_SEPARATOR));
            }
            if (bButton && pBar->IsWindowVisible() && !Title(pBar).IsEmpty())
                pFound = pBar;
        }
        return pFound;
    }
    static bool IsShownOn(const CString& strBar, UINT nID)
    {
        for (CToolBar* pBar : ToolBarsWith(nID))
            if (Title(pBar) == strBar)
                return !pBar->SendMessage(TB_ISBUTTONHIDDEN, nID, 0);
        return false;
    }

    int m_nPrints = 0;
    // One picture that the print hook writes, and whether the user asked for its preview.
    struct Printed_t
    {
        fs::path pdf;
        bool bPreview = false;
    };
    static ::testing::AssertionResult IsPdfPage(const fs::path& pdf)
    {
        const std::string bytes = tour_files::ReadBytes(pdf);
        if (bytes.rfind("%PDF-", 0) != 0)
            return ::testing::AssertionFailure() << "no PDF written to " << pdf.string();
        if (bytes.find("/Type /Page\n") == std::string::npos || bytes.size() <= 2000)
            return ::testing::AssertionFailure()
                   << pdf.string() << " holds no page with the window's picture";
        return ::testing::AssertionSuccess();
    }
};
} // namespace

// File/Open... of each window brings the browser in front.
TEST_F(WindowsGenericCommandsTour, FileOpenOfEachWindowBringsTheBrowserInFront)
{
    for (const char* pszWindow : {GROUP, MAPS, CITS, CITM, LITHO_CURVES})
    {
        SCOPED_TRACE(pszWindow);
        ASSERT_TRUE(Bring(pszWindow));
        ASSERT_TRUE(Menu("File/Open..."));
        EXPECT_EQ(CensusWindow(ActiveView()), BROWSER) << "File/Open... of " << pszWindow;
    }
}

// Heuristic Open of each window reads a file of no known layout by the layout it suggests.
TEST_F(WindowsGenericCommandsTour, HeuristicOpenOfEachWindowOpensAFileOfAnUnknownLayout)
{
    for (const char* pszWindow : {IMAGE, GROUP, MAPS, CITS, CITM, MOVIE, ISOSURFACE, LITHO_CURVES, BROWSER})
    {
        SCOPED_TRACE(pszWindow);
        ASSERT_TRUE(Bring(pszWindow));
        OnDialog("Heuristic open",
                 [](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_BROWSE));
                     EXPECT_EQ(dialog.GetText(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS), "256");
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        OnFileDialog(PathText(DataFolder() / "unknown.raw"));
        ASSERT_TRUE(Menu("File/Heuristic Open..."));
        CMDIChildWnd* pOpened = WindowTitled("unknown");
        ASSERT_NE(pOpened, nullptr) << "Heuristic Open of " << pszWindow << " opened nothing; there are "
                                    << WindowTitles();
        // The image read from a foreign layout is new to the native format: its window asks.
        OnBox("Save changes to unknown?", IDNO);
        ASSERT_TRUE(CloseWindow(pOpened));
    }
}

// File/Exit of each window asks for the image processed meanwhile and ends the program.
TEST_F(WindowsGenericCommandsTour, ExitOfEachWindowAsksForTheModifiedImageAndEndsTheProgram)
{
    for (const char* pszWindow :
         {NO_WINDOW, GROUP, MAPS, CITS, CITM, MOVIE, ISOSURFACE, LITHO_CURVES, BROWSER})
    {
        SCOPED_TRACE(pszWindow);
        ASSERT_TRUE(Bring(pszWindow));
        if (pszWindow != NO_WINDOW)
        {
            CMDIChildWnd* pWindow = ActiveWindow();
            ASSERT_TRUE(OpenDocument(DataFolder() / "ramp.stp"));
            ASSERT_TRUE(Menu("Process/Plane/Global"));
            ASSERT_TRUE(Activate(pWindow));
            ASSERT_EQ(CensusWindow(ActiveView()), pszWindow);
            OnBox(":plane not saved.\nDo you want to save it?", IDNO);
        }
        ASSERT_TRUE(Menu("File/Exit")) << "File/Exit of " << pszWindow;
        int iExitCode = -1;
        ASSERT_TRUE(WaitForExit(&iExitCode)) << "File/Exit of " << pszWindow;
        EXPECT_EQ(iExitCode, 0) << "File/Exit of " << pszWindow;
        ASSERT_TRUE(Start());
    }
}

// View/Edit Toolbar... of each window takes a button off the window's bar, and Show All Buttons
// puts it back.
TEST_F(WindowsGenericCommandsTour, EditToolbarOfEachWindowTakesAButtonOffItsBarAndPutsItBack)
{
    for (const char* pszWindow :
         {NO_WINDOW, IMAGE, GROUP, MAPS, CITS, CITM, MOVIE, ISOSURFACE, LITHO_CURVES, BROWSER})
    {
        SCOPED_TRACE(pszWindow);
        ASSERT_TRUE(Bring(pszWindow));
        CToolBar* pBar = EditedBar();
        ASSERT_NE(pBar, nullptr) << pszWindow << " shows no bar with a button";
        const CString strBar = Title(pBar);
        UINT nRemoved = 0;
        OnDialog("Edit ToolBar",
                 [&](CTourControls& sheet)
                 {
                     auto* pSheet = dynamic_cast<CEditToolBarPropertySheet*>(sheet.GetWindow());
                     ASSERT_NE(pSheet, nullptr);
                     ASSERT_TRUE(ClickTab(pSheet, strBar));
                     auto* pPage = dynamic_cast<CEditToolBarPage*>(pSheet->GetActivePage());
                     ASSERT_NE(pPage, nullptr);
                     const std::vector<CString> arrItems = sheet.GetItems(IDC_ICONLISTBOX_DRAWING_SETTINGS);
                     const auto button =
                         std::find_if(arrItems.begin(), arrItems.end(),
                                      [](const CString& item) { return item.Find("Separator") != 0; });
                     ASSERT_NE(button, arrItems.end())
                         << "the page of " << strBar.GetString() << " lists no button";
                     ASSERT_TRUE(sheet.Choose(IDC_ICONLISTBOX_DRAWING_SETTINGS, *button));
                     const int iButton = pPage->GetMappedButton(static_cast<int>(button - arrItems.begin()));
                     UINT nStyle = 0;
                     int iImage = 0;
                     pBar->GetButtonInfo(iButton, nRemoved, nStyle, iImage);
                     ASSERT_TRUE(sheet.Press(IDC_BUTTON_ADD_REMOVE_BUTTON));
                     EXPECT_TRUE(sheet.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("View/Edit Toolbar..."));
        ASSERT_NE(nRemoved, 0U);
        EXPECT_FALSE(IsShownOn(strBar, nRemoved))
            << TourIdName(nRemoved) << " stays on " << strBar.GetString() << " of " << pszWindow;

        OnDialog("Edit ToolBar",
                 [&](CTourControls& sheet)
                 {
                     ASSERT_TRUE(ClickTab(dynamic_cast<CPropertySheet*>(sheet.GetWindow()), strBar));
                     ASSERT_TRUE(sheet.Press(IDC_BUTTON_SHOW_ALL));
                     EXPECT_TRUE(sheet.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("View/Edit Toolbar..."));
        EXPECT_TRUE(IsShownOn(strBar, nRemoved))
            << TourIdName(nRemoved) << " did not come back to " << strBar.GetString() << " of " << pszWindow;
    }
}

// Mode/Acquisition and Mode/Lithography of each window switch the face, and the image browser's
// button brings the window back as it was.
TEST_F(WindowsGenericCommandsTour, TheFaceItemsOfEachWindowSwitchTheFaceAndTheWindowWaitsForTheReturn)
{
    struct
    {
        const char* pszWindow;
        const char* pszItem;
    } const switches[] = {
        {GROUP, "Mode/Acquisition"},        {GROUP, "Mode/Lithography"},
        {MAPS, "Mode/Acquisition"},         {MAPS, "Mode/Lithography"},
        {CITS, "Mode/Acquisition"},         {CITS, "Mode/Lithography"},
        {CITM, "Mode/Acquisition"},         {CITM, "Mode/Lithography"},
        {ISOSURFACE, "Mode/Acquisition"},   {ISOSURFACE, "Mode/Lithography"},
        {LITHO_CURVES, "Mode/Acquisition"}, {LITHO_CURVES, "Mode/Lithography"},
        {BROWSER, "Mode/Acquisition"},      {BROWSER, "Mode/Lithography"},
        {IMAGE, "Mode/Lithography"},
    };
    for (const auto& face : switches)
    {
        SCOPED_TRACE(std::string(face.pszWindow) + " " + face.pszItem);
        ASSERT_TRUE(Bring(face.pszWindow));
        CMDIChildWnd* pWindow = ActiveWindow();
        const std::string strItem = face.pszItem;
        const bool bAcquisition = strItem == "Mode/Acquisition";
        // A window without a Mode menu offers the face on its main toolbar.
        if (MenuState({"Mode", bAcquisition ? "Acquisition" : "Lithography"}) >= 0)
        {
            ASSERT_TRUE(Menu(strItem));
        }
        else
            ASSERT_TRUE(ToolBarButton(bAcquisition ? ID_DATA_ADQUISITION : ID_LITHOGRAPHY));
        ASSERT_TRUE(
            WaitFor("the face chosen from " + std::string(face.pszWindow),
                    [&] { return bAcquisition ? App()->IsAcquisitionMode() : App()->IsLithographyMode(); }));
        ASSERT_TRUE(ToolBarButton(ID_ACQUISITION_GOBACK));
        ASSERT_TRUE(WaitFor("the analysis face", [this] { return App()->IsRepresentationMode(); }));
        const std::vector<CMDIChildWnd*> arrWindows = Windows();
        ASSERT_NE(std::find(arrWindows.begin(), arrWindows.end(), pWindow), arrWindows.end())
            << face.pszWindow << " is gone after " << face.pszItem << "; there are " << WindowTitles();
        ASSERT_TRUE(Activate(pWindow));
        EXPECT_EQ(CensusWindow(ActiveView()), face.pszWindow);
    }
}

// The acquisition face's File/Open... shows the browser and its Mode/Lithography the lithography face.
TEST_F(WindowsGenericCommandsTour, TheAcquisitionFaceOpensTheBrowserAndTheLithographyFace)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_TRUE(WaitFor("the lithography face", [this] { return App()->IsLithographyMode(); }));
    ASSERT_TRUE(Menu("File/Acquisition"));
    ASSERT_TRUE(WaitFor("the acquisition face", [this] { return App()->IsAcquisitionMode(); }));
    ASSERT_TRUE(Menu("File/Open..."));
    ASSERT_TRUE(WaitFor("the browser in front",
                        [] { return dynamic_cast<CBrowserFrame*>(ActiveWindow()) != nullptr; }))
        << "the face shown is " << CensusWindow(ActiveView()) << "; there are " << WindowTitles();
    // The browser shown there opens the files it lists.
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("ramp.stp"));
    EXPECT_TRUE(WaitFor("the image opened from the acquisition face's browser",
                        [] { return WindowTitled("ramp.stp") != nullptr; }))
        << "there are " << WindowTitles();
}

// Page Setup keeps the margins set up; Print and Print Preview write a page of the window.
TEST_F(WindowsGenericCommandsTour, ImagesAndMapsPrintAndPreviewAPageWithinTheMarginsSetUp)
{
    struct
    {
        const char* pszWindow;
        std::vector<const char*> arrItems;
    } const prints[] = {
        {IMAGE, {"File/Page Setup...", "File/Print...", "File/Print Preview..."}},
        {MAPS, {"File/Print Preview..."}},
        {CITS, {"File/Print...", "File/Print Preview..."}},
        {CITM, {"File/Print..."}},
    };
    for (const auto& print : prints)
    {
        SCOPED_TRACE(print.pszWindow);
        ASSERT_TRUE(Bring(print.pszWindow));
        ASSERT_TRUE(WaitForPicture(ActiveView(), "the window's picture", &TourPicture_t::ShowsSomething));
        for (const std::string strItem : print.arrItems)
        {
            if (strItem == "File/Page Setup...")
            {
                std::vector<LONG> arrOffered;
                SetPageSetupTestHook(
                    [&](PAGESETUPDLG* pSetup)
                    {
                        arrOffered.push_back(pSetup->rtMargin.left);
                        pSetup->rtMargin = {3000, 2500, 3000, 2500};
                        return TRUE;
                    });
                const ::testing::AssertionResult setUp = Menu(strItem);
                const ::testing::AssertionResult again = setUp ? Menu(strItem) : setUp;
                SetPageSetupTestHook({});
                ASSERT_TRUE(again);
                ASSERT_EQ(arrOffered.size(), 2U) << strItem << " of " << print.pszWindow;
                EXPECT_EQ(arrOffered[1], 3000)
                    << strItem << " of " << print.pszWindow << " forgot the margins";
                continue;
            }
            Printed_t printed;
            SetPrintDialogTestHook(
                [&](bool bPreview)
                {
                    printed.bPreview = bPreview;
                    printed.pdf =
                        DataFolder().parent_path() / ("printed" + std::to_string(++m_nPrints) + ".pdf");
                    return PathText(printed.pdf);
                });
            const ::testing::AssertionResult done = Menu(strItem);
            SetPrintDialogTestHook({});
            ASSERT_TRUE(done);
            EXPECT_EQ(printed.bPreview, strItem.find("Preview") != std::string::npos)
                << strItem << " of " << print.pszWindow;
            EXPECT_TRUE(IsPdfPage(printed.pdf)) << strItem << " of " << print.pszWindow;
        }
    }
}

// The image window copies its picture, its recording and its picture with the colour scale.
TEST_F(WindowsGenericCommandsTour, TheImageWindowCopiesItsPictureItsRecordingAndItsScale)
{
    ASSERT_TRUE(Bring(IMAGE));
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the image", &TourPicture_t::ShowsSomething));
    QClipboard* pClipboard = QGuiApplication::clipboard();
    int iCopyHeight = 0;
    for (const std::string strItem : {"Edit/Copy", "Edit/Copy Enhanced Metafile", "Edit/Copy With Scale"})
    {
        SCOPED_TRACE(strItem);
        pClipboard->clear();
        ASSERT_TRUE(Menu(strItem));
        ASSERT_TRUE(WaitFor("the image's picture on the clipboard",
                            [pClipboard] { return !pClipboard->image().isNull(); }));
        const QMimeData* pData = pClipboard->mimeData();
        EXPECT_TRUE(pData && pData->hasFormat("image/svg+xml"))
            << strItem << " of the image window gives no drawing";
        if (iCopyHeight == 0)
            iCopyHeight = pClipboard->image().height();
        else if (strItem == "Edit/Copy With Scale")
        {
            EXPECT_GT(pClipboard->image().height(), iCopyHeight)
                << "the scale's labels stand above and below";
        }
    }
}

// The image window opens a recent file from its File menu, and an image as a group.
TEST_F(WindowsGenericCommandsTour, TheImageWindowOpensARecentFileAndAnImageAsAGroup)
{
    ASSERT_TRUE(Bring(MOVIE));
    ASSERT_TRUE(Bring(IMAGE));
    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "2 " + (DataFolder() / "frames.mpp").string()}));
    EXPECT_EQ(CensusWindow(ActiveView()), MOVIE)
        << "the recent file of the image window; there are " << WindowTitles();
    ASSERT_TRUE(Bring(IMAGE));
    OnFileDialog(PathText(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Menu("File/Open Images as group..."));
    EXPECT_EQ(CensusWindow(ActiveView()), GROUP) << "Open Images as group of the image window";
}

// The browser's Function Generator shows its dialog, and its Paste opens the image copied.
TEST_F(WindowsGenericCommandsTour, TheBrowserShowsTheFunctionGeneratorAndPastesACopiedImage)
{
    ASSERT_TRUE(Bring(BROWSER));
    CMDIChildWnd* pBrowser = ActiveWindow();
    OnDialog("Function generator", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDCANCEL)); });
    ASSERT_TRUE(Menu("File/Function Generator..."));

    ASSERT_TRUE(OpenDocument(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Menu("Edit/Copy"));
    ASSERT_TRUE(Activate(pBrowser));
    ASSERT_EQ(CensusWindow(ActiveView()), BROWSER);
    const std::size_t nBefore = Windows().size();
    ASSERT_TRUE(Menu("Edit/Paste"));
    EXPECT_TRUE(WaitFor("the pasted image", [&] { return Windows().size() > nBefore; }))
        << "Paste of the browser; there are " << WindowTitles();
}
