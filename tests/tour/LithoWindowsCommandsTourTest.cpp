#include <gtest/gtest.h>

#include <QWidget>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoFigureDrawing.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "shell/AboutDialog.h"
#include "shell/EditToolBarPage.h"
#include "shell/EditToolBarPropertySheet.h"
#include "shell/ZoltToolBar.h"
#include "tour/CommandCensus.h"
#include "tour/LithoDesignTour.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"

namespace
{
// A window of the lithography face: its name in the census, the View item that shows and hides
// it, and its view.
struct LithoWindow_t
{
    const char* pszWindow;
    const char* pszToggle;
    CView* (*view)(const CMainLithoFrame&);
    // The toolbars the face shows with the window in front.
    UINT nResource;
};

const LithoWindow_t DESIGN = {"Lithography/IDR_LITHO_DESIGN", "View/Design",
                              [](const CMainLithoFrame& frame) -> CView* { return frame.GetDesignView(); },
                              IDR_LITHO_DESIGN};
const LithoWindow_t CODE = {"Lithography/IDR_LITHO_CODE", "View/Source code",
                            [](const CMainLithoFrame& frame) -> CView* { return frame.GetCodeView(); },
                            IDR_LITHO_CODE};
const LithoWindow_t START = {
    "Lithography/IDR_LITHO_DRAW_CONFIG", "View/Edit start draw conf",
    [](const CMainLithoFrame& frame) -> CView* { return frame.GetStartConfigView(); }, IDR_LITHO_DRAW_CONFIG};
const LithoWindow_t FINISH = {"Lithography/IDR_LITHO_DRAW_CONFIG", "View/Edit finish draw conf",
                              [](const CMainLithoFrame& frame) -> CView*
                              { return frame.GetFinishConfigView(); },
                              IDR_LITHO_DRAW_CONFIG};
const LithoWindow_t WINDOWS[] = {DESIGN, CODE, START};
const LithoWindow_t EDITORS[] = {CODE, START};

// The file, menu, view and help commands of the lithography face, taken from each of its windows.
class LithoWindowsCommandsTour : public LithoDesignTour
{
protected:
    void TearDown() override
    {
        SetFontDialogTestHook({});
        LithoDesignTour::TearDown();
    }

    static CView* LithoView(const LithoWindow_t& window)
    {
        const CMainLithoFrame* pFrame = GetMainLithoFrame();
        return pFrame ? window.view(*pFrame) : nullptr;
    }
    static CMDIChildWnd* FrameOf(const LithoWindow_t& window)
    {
        CView* pView = LithoView(window);
        return pView ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr;
    }
    static bool IsShown(const LithoWindow_t& window)
    {
        const CMDIChildWnd* pFrame = FrameOf(window);
        return pFrame && pFrame->IsWindowVisible();
    }
    // The window shown from its View item when it is hidden, then brought to the front.
    ::testing::AssertionResult ToFront(const LithoWindow_t& window)
    {
        if (!IsShown(window))
            if (::testing::AssertionResult shown = Menu(window.pszToggle); !shown)
                return shown;
        if (::testing::AssertionResult activated = Activate(FrameOf(window)); !activated)
            return activated;
        if (CensusWindow(ActiveView()) != window.pszWindow)
            return ::testing::AssertionFailure()
                   << "in front of " << window.pszWindow << " is " << CensusWindow(ActiveView());
        return ::testing::AssertionSuccess();
    }
    // The window hidden from its View item when it shows.
    ::testing::AssertionResult Hide(const LithoWindow_t& window)
    {
        return IsShown(window) ? Menu(window.pszToggle) : ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult StartTheFace()
    {
        if (::testing::AssertionResult started = Start(); !started)
            return started;
        return Menu("Mode/Lithography");
    }
    // The tick of an item of the View menu, given as "View/..." like the toggles.
    static bool IsChecked(const std::string& strToggle)
    {
        const int iState = MenuState({"View", strToggle.substr(std::strlen("View/"))});
        return iState != -1 && (iState & MF_CHECKED) != 0;
    }
};
} // namespace

// Each window's View menu shows and hides every window and bar of the face, itself included, and
// ticks the item of what shows.
TEST_F(LithoWindowsCommandsTour, EachWindowsViewMenuShowsAndHidesTheFacesWindowsAndBarsWithTheirTicks)
{
    ASSERT_TRUE(StartTheFace());
    const struct
    {
        const char* pszItem;
        std::function<bool()> shown;
    } toggles[] = {
        {DESIGN.pszToggle, [] { return IsShown(DESIGN); }},
        {CODE.pszToggle, [] { return IsShown(CODE); }},
        {START.pszToggle, [] { return IsShown(START); }},
        {FINISH.pszToggle, [] { return IsShown(FINISH); }},
        {"View/Settings", [] { return GetMainLithoFrame()->IsSettingsBarVisible(); }},
        {"View/Compilation results", [] { return ShownBar("Compilation results") != nullptr; }},
    };
    for (const LithoWindow_t& window : WINDOWS)
        for (const auto& toggle : toggles)
        {
            SCOPED_TRACE(std::string(toggle.pszItem) + " from " + window.pszWindow);
            ASSERT_TRUE(ToFront(window));
            const bool bBefore = toggle.shown();
            EXPECT_EQ(IsChecked(toggle.pszItem), bBefore);
            ASSERT_TRUE(Menu(toggle.pszItem));
            EXPECT_NE(toggle.shown(), bBefore) << window.pszWindow;
            EXPECT_EQ(IsChecked(toggle.pszItem), !bBefore) << window.pszWindow;
            // The same item of the window then in front puts it back.
            ASSERT_TRUE(Menu(toggle.pszItem));
            EXPECT_EQ(toggle.shown(), bBefore) << window.pszWindow;
            EXPECT_EQ(IsChecked(toggle.pszItem), bBefore) << window.pszWindow;
        }
}

// Beside each editor, the design's grid button draws and takes away the grid, New empties the
// program and its text, and the font button gives the editor in front the font chosen, and only it.
TEST_F(LithoWindowsCommandsTour, BesideEachEditorTheGridNewAndFontButtonsAnswerInTheirWindows)
{
    ASSERT_TRUE(StartTheFace());
    for (const LithoWindow_t& window : EDITORS)
    {
        SCOPED_TRACE(window.pszWindow);
        // The other editors hidden, the buttons shown are the design's and this editor's.
        for (const LithoWindow_t& other : {CODE, START, FINISH})
        {
            if (LithoView(other) != LithoView(window))
            {
                ASSERT_TRUE(Hide(other));
            }
        }
        ASSERT_TRUE(ToFront(DESIGN));
        ASSERT_TRUE(Menu("Plot/Line"));
        ASSERT_TRUE(ClickAt(-200, -200));
        ASSERT_TRUE(ClickAt(200, 200));
        ASSERT_EQ(Figures(), 1) << Source().GetString();

        TourPicture_t before;
        ASSERT_TRUE(WaitForSteadyPicture(Design(), "the design", &before));
        for (const bool bBack : {false, true})
        {
            ASSERT_TRUE(ToFront(window));
            ASSERT_TRUE(ToolBarButton(ID_LITHO_VIEW_GRID));
            EXPECT_TRUE(WaitForPicture(
                Design(), bBack ? "the design as it was" : "the design with its grid toggled",
                [&before, bBack](const TourPicture_t& shown) { return (shown == before) == bBack; }))
                << window.pszWindow;
        }

        ASSERT_TRUE(ToFront(window));
        ASSERT_TRUE(ToolBarButton(ID_LITHO_FILE_NEW));
        EXPECT_EQ(Figures(), 0) << window.pszWindow << ": " << Source().GetString();
        EXPECT_EQ(Source(), "begin\nend\n") << window.pszWindow;

        SetFontDialogTestHook(
            [](LOGFONT& font, COLORREF&)
            {
                std::strncpy(font.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
                return TRUE;
            });
        ASSERT_TRUE(ToFront(window));
        ASSERT_TRUE(ToolBarButton(ID_FONT));
        SetFontDialogTestHook({});
        auto* pEditor = dynamic_cast<CLithoCodeView*>(LithoView(window));
        ASSERT_NE(pEditor, nullptr);
        EXPECT_STREQ(pEditor->GetEditorFont().lfFaceName, "DejaVu Sans") << window.pszWindow;
        EXPECT_EQ(pEditor->GetWidget()->font().family().toStdString(), "DejaVu Sans") << window.pszWindow;
        const auto* pUntouched = dynamic_cast<const CLithoCodeView*>(LithoView(FINISH));
        ASSERT_NE(pUntouched, nullptr);
        EXPECT_STREQ(pUntouched->GetEditorFont().lfFaceName, "Courier New")
            << "the font of " << window.pszWindow << " reached the finish configuration";
    }
}

// From each editor File > Open... browses for an image that becomes the design's background, and
// File > Save... writes the program as the code window holds it and names the file in the title.
TEST_F(LithoWindowsCommandsTour, FromEachEditorOpenGivesTheDesignItsBackgroundAndSaveWritesTheProgram)
{
    ASSERT_TRUE(StartTheFace());
    ASSERT_TRUE(ToFront(DESIGN));
    ASSERT_TRUE(Menu("Plot/Line"));
    ASSERT_TRUE(ClickAt(-100, 0));
    ASSERT_TRUE(ClickAt(100, 0));
    ASSERT_EQ(Figures(), 1) << Source().GetString();
    // Each editor opens an image of its own width.
    const struct
    {
        const LithoWindow_t& window;
        int nColumns;
    } editors[] = {{CODE, 48}, {START, 40}};
    for (const auto& [window, nColumns] : editors)
    {
        SCOPED_TRACE(window.pszWindow);
        const std::string strImage = "width" + std::to_string(nColumns) + ".stp";
        ASSERT_TRUE(tour_files::WriteHeightsImage(DataFolder() / strImage,
                                                  {16, nColumns, CMeasure(nColumns, "nm"), CMeasure(16, "nm"),
                                                   [](int c, int r) { return c + r; }}));
        ASSERT_TRUE(ToFront(window));
        const std::filesystem::path saved = DataFolder() / ("saved" + std::to_string(nColumns) + ".litho");
        OnFileDialog(PathText(saved));
        ASSERT_TRUE(Menu("File/Save..."));
        EXPECT_EQ(tour_files::ReadBytes(saved), std::string(Source().GetString())) << window.pszWindow;
        EXPECT_NE(tour_files::ReadBytes(saved).find("Line ("), std::string::npos) << window.pszWindow;
        EXPECT_NE(Title(MainWindow()).Find(PathText(saved)), -1)
            << window.pszWindow << ": " << Title(MainWindow()).GetString();

        ASSERT_TRUE(ToFront(window));
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        ASSERT_TRUE(OpenListedFile(strImage.c_str()));
        EXPECT_TRUE(App()->IsLithographyMode()) << window.pszWindow;
        EXPECT_EQ(BackgroundColumns(), nColumns) << window.pszWindow;
        // The browser stays in front until the user closes it.
        for (CMDIChildWnd* pBrowser : Windows())
        {
            if (CensusWindow(ViewOf(pBrowser)) == "Lithography/IDR_BROWSER")
            {
                ASSERT_TRUE(CloseWindow(pBrowser));
            }
        }
    }
}

// From each editor View > Color Settings opens the face's colours, whose dot size the design then
// draws its dots with.
TEST_F(LithoWindowsCommandsTour, FromEachEditorTheColourSettingsGiveTheDesignsDotsTheirSize)
{
    ASSERT_TRUE(StartTheFace());
    const struct
    {
        const LithoWindow_t& window;
        const char* pszDotSize;
    } editors[] = {{CODE, "5"}, {START, "7"}};
    for (const auto& [window, pszDotSize] : editors)
    {
        SCOPED_TRACE(window.pszWindow);
        ASSERT_TRUE(ToFront(window));
        OnDialog("Color Settings",
                 [pszDotSize](CTourControls& sheet)
                 {
                     CWnd* pPage = DotSizePage(sheet);
                     ASSERT_NE(pPage, nullptr) << "the sheet shows no dot size";
                     const CTourControls page(pPage, "General Color Settings");
                     EXPECT_TRUE(page.Type(IDC_EDIT_DOT_SIZE, pszDotSize));
                     EXPECT_TRUE(sheet.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("View/Color Settings"));
        EXPECT_EQ(LithoDotSize(), std::stoi(pszDotSize)) << window.pszWindow;
        EXPECT_EQ(CensusWindow(ActiveView()), window.pszWindow);
    }
}

// Each window's File menu takes the user to the analysis and to the acquisition face, and back in
// the lithography face the same window is in front.
TEST_F(LithoWindowsCommandsTour, EachWindowsFileMenuSwitchesToTheOtherFacesAndBackToTheSameWindow)
{
    ASSERT_TRUE(StartTheFace());
    const struct
    {
        const char* pszItem;
        const char* pszFace;
        const char* pszBack;
    } faces[] = {{"File/Representation", "Analysis", "Mode/Lithography"},
                 {"File/Acquisition", "Acquisition", "Mode/Lithography"}};
    for (const LithoWindow_t& window : WINDOWS)
        for (const auto& face : faces)
        {
            SCOPED_TRACE(std::string(face.pszItem) + " from " + window.pszWindow);
            ASSERT_TRUE(ToFront(window));
            ASSERT_TRUE(Menu(face.pszItem));
            EXPECT_FALSE(App()->IsLithographyMode()) << window.pszWindow;
            EXPECT_EQ(CensusWindow(nullptr), face.pszFace) << window.pszWindow;
            ASSERT_TRUE(Menu(face.pszBack));
            EXPECT_TRUE(App()->IsLithographyMode()) << window.pszWindow;
            EXPECT_EQ(CensusWindow(ActiveView()), window.pszWindow) << "back from " << face.pszFace;
        }
}

// Each window lists the face's toolbars and edits the buttons of those it shows, and shows the
// program's About box, which a click sends away.
TEST_F(LithoWindowsCommandsTour, EachWindowListsAndEditsItsToolbarsAndShowsTheAboutBox)
{
    ASSERT_TRUE(StartTheFace());
    const CString RUN_BAR = "Lithography Run Toolbar";
    for (const LithoWindow_t& window : WINDOWS)
    {
        SCOPED_TRACE(window.pszWindow);
        const auto runBar = [&RUN_BAR]() -> CToolBar*
        {
            for (CToolBar* pBar : ToolBarsWith(ID_RUN_GO))
                if (Title(pBar) == RUN_BAR)
                    return pBar;
            return nullptr;
        };
        for (const bool bShown : {false, true})
        {
            ASSERT_TRUE(ToFront(window));
            OnDialog("Show Toolbars",
                     [&RUN_BAR, bShown](CTourControls& dialog)
                     {
                         EXPECT_TRUE(dialog.Tick(IDC_FRAME_TLBARS, RUN_BAR, bShown));
                         EXPECT_TRUE(dialog.Press(IDOK));
                     });
            ASSERT_TRUE(Menu("View/Lithography Toolbars..."));
            ASSERT_NE(runBar(), nullptr);
            EXPECT_EQ(runBar()->IsWindowVisible() != FALSE, bShown) << window.pszWindow;
        }

        // The sheet has a page for each bar of the window; a button taken off the first bar's page
        // leaves the bar, and Show all brings it back.
        CMainLithoFrame* pFrame = GetMainLithoFrame();
        for (const bool bBack : {false, true})
        {
            ASSERT_TRUE(ToFront(window));
            OnDialog("Edit ToolBar",
                     [&window, bBack](CTourControls& sheet)
                     {
                         auto* pSheet = dynamic_cast<CEditToolBarPropertySheet*>(sheet.GetWindow());
                         ASSERT_NE(pSheet, nullptr);
                         EXPECT_EQ(pSheet->GetPageCount(),
                                   static_cast<int>(CMainLithoFrame::GetToolBarSet(window.nResource).size()));
                         CEditToolBarPage* pPage = pSheet->GetToolBarPage(0);
                         ASSERT_NE(pPage, nullptr);
                         if (bBack)
                             pPage->ShowAllButtons();
                         else
                         {
                             pPage->SelectItem(0);
                             pPage->Toggle(true);
                         }
                         EXPECT_TRUE(sheet.Press(IDOK));
                     });
            ASSERT_TRUE(Menu("View/Edit Toolbar..."));
            ASSERT_GT(pFrame->GetToolBars().GetSize(), 0);
            EXPECT_EQ(pFrame->GetToolBars()[0]->IsButtonHidden(0), !bBack) << window.pszWindow;
        }

        ASSERT_TRUE(ToFront(window));
        OnDialog("",
                 [](CTourControls& box)
                 {
                     EXPECT_NE(dynamic_cast<CAboutDialog*>(box.GetWindow()), nullptr);
                     tour_input::Click(box.GetWindow());
                 });
        ASSERT_TRUE(Menu("Help/About Zolt..."));
        EXPECT_EQ(CensusWindow(ActiveView()), window.pszWindow);
    }
}

// File > Exit from each window ends the program with code 0, and the next session shows the
// window as the user left it.
TEST_F(LithoWindowsCommandsTour, ExitFromEachWindowEndsTheProgramAndTheNextSessionShowsTheWindowAgain)
{
    for (const LithoWindow_t& window : WINDOWS)
    {
        SCOPED_TRACE(window.pszWindow);
        ASSERT_TRUE(StartTheFace());
        ASSERT_TRUE(ToFront(window));
        int iExitCode = -1;
        ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
        EXPECT_EQ(iExitCode, 0) << window.pszWindow;
        ASSERT_TRUE(StartTheFace());
        EXPECT_TRUE(IsShown(window)) << window.pszWindow;
        ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
    }
}

// File > Exit cancelled at the question about an unsaved image leaves each window as it was: the
// typed code, the editors and the settings bar stay; No then ends the program.
TEST_F(LithoWindowsCommandsTour, ExitCancelledAtAnUnsavedImageKeepsTheTypedCodeTheEditorsAndTheSettingsBar)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_TRUE(Menu("Process/Plane/Global"));
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_TRUE(ToFront(CODE));
    ASSERT_TRUE(Do("typing a comment into the code",
                   []
                   {
                       tour_input::Click(LithoView(CODE));
                       tour_input::TypeKeys(LithoView(CODE), "// mine\n");
                       return ::testing::AssertionSuccess();
                   }));
    const CString strTyped = Source();
    ASSERT_NE(strTyped.Find("// mine"), -1) << strTyped.GetString();
    for (const LithoWindow_t& window : WINDOWS)
    {
        SCOPED_TRACE(window.pszWindow);
        ASSERT_TRUE(ToFront(window));
        const CView* pView = LithoView(window);
        OnBox(":plane not saved.\nDo you want to save it?", IDCANCEL);
        ASSERT_TRUE(Menu("File/Exit"));
        EXPECT_EQ(LithoView(window), pView) << window.pszWindow;
        EXPECT_EQ(CensusWindow(ActiveView()), window.pszWindow);
        EXPECT_EQ(Source(), strTyped) << window.pszWindow;
        EXPECT_TRUE(GetMainLithoFrame()->IsSettingsBarVisible()) << window.pszWindow;
    }
    OnBox(":plane not saved.\nDo you want to save it?", IDNO);
    ASSERT_TRUE(Menu("File/Exit"));
    int iExitCode = -1;
    ASSERT_TRUE(WaitForExit(&iExitCode));
    EXPECT_EQ(iExitCode, 0);
}
