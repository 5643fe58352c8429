#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "litho/DialogLithoSettings.h"
#include "litho/LithoCodeDoc.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoPreviewDialog.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoFigureDrawing.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstLine.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/LithoDesignTour.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

TEST_F(LithoDesignTour, ALineAndAPolygonPatternDrawnWithTheMouseBecomeCodeThatUndoRescaleAndPasteChange)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_NE(Design(), nullptr) << "the lithography face shows no design; there are " << WindowTitles();
    ASSERT_TRUE(Activate("Lithography design"));

    // Two clicks draw a line, which the code window shows at once.
    ASSERT_TRUE(Menu("Plot/Line"));
    EXPECT_EQ(StatusPane(1), "Select two points for the begin and the end of the line");
    ASSERT_TRUE(ClickAt(-200, -200));
    ASSERT_TRUE(ClickAt(200, 200));
    ASSERT_EQ(Figures(), 1) << Source().GetString();
    EXPECT_NE(Source().Find("Line ("), -1) << Source().GetString();

    // The polygons of the dialog's defaults follow the mouse until a click puts them down.
    OnDialog("Polygon parameters", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(Menu("Plot/Polygons..."));
    ASSERT_TRUE(ClickAt(0, 0));
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    EXPECT_FALSE(Design()->IsPlacingPattern());

    // Undo takes the whole pattern away.
    ASSERT_TRUE(Menu("Edit/Undo"));
    ASSERT_EQ(Figures(), 1) << Source().GetString();

    // Rescaled by half, the selected line's ends come to (-100, -100) and (100, 100).
    ASSERT_TRUE(Menu("Edit/Select All"));
    OnDialog("Rescale Lithography",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_X_SCALE_FACTOR, "0.5"));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_Y_SCALE_FACTOR), "0.5");
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    // The regenerated text is compiled as Apply compiles it: a text never saved is saved first.
    OnBox("Main source code has changed. You must save it to disk before continuing.", IDOK);
    OnFileDialog(PathText(DataFolder() / "pattern.litho"));
    ASSERT_TRUE(Menu("Transform/Rescale..."));
    const auto* pLine = dynamic_cast<const CLithoInstLine*>(GetLithoCodeManager()->GetProgram()->GetChild(0));
    ASSERT_NE(pLine, nullptr) << Source().GetString();
    CRealPoint end;
    ASSERT_TRUE(pLine->EvaluateEndPoint(nullptr, &end));
    EXPECT_NEAR(end.x, 100, 5);
    EXPECT_NEAR(end.y, 100, 5);

    // A copy pasted beside it is a second figure of the program and its text.
    ASSERT_TRUE(Menu("Edit/Select All"));
    ASSERT_TRUE(Menu("Edit/Copy Selection"));
    ASSERT_TRUE(Menu("Edit/Paste"));
    EXPECT_EQ(Figures(), 2) << Source().GetString();
}

// View > Grid takes the design's grid away and puts it back, with its check mark; File > Save...
// writes the program the design shows, as its code window holds it, and names the file in the
// frame's title.
TEST_F(LithoDesignTour, TheGridComesAndGoesFromTheViewMenuAndSaveWritesTheProgramTheDesignShows)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_NE(Design(), nullptr) << "the lithography face shows no design; there are " << WindowTitles();
    ASSERT_TRUE(Activate("Lithography design"));
    TourPicture_t withGrid;
    ASSERT_TRUE(WaitForSteadyPicture(Design(), "the design", &withGrid));
    const int iGridChecked = MenuState({"View", "Grid"}) & MF_CHECKED;
    ASSERT_TRUE(Menu("View/Grid"));
    EXPECT_NE(MenuState({"View", "Grid"}) & MF_CHECKED, iGridChecked);
    EXPECT_TRUE(WaitForPicture(Design(), "the design with its grid toggled",
                               [&withGrid](const TourPicture_t& shown) { return !(shown == withGrid); }));
    ASSERT_TRUE(Menu("View/Grid"));
    EXPECT_EQ(MenuState({"View", "Grid"}) & MF_CHECKED, iGridChecked);
    EXPECT_TRUE(WaitForPicture(Design(), "the design as it was",
                               [&withGrid](const TourPicture_t& shown) { return shown == withGrid; }));

    ASSERT_TRUE(Menu("Plot/Line"));
    ASSERT_TRUE(ClickAt(-200, -200));
    ASSERT_TRUE(ClickAt(200, 200));
    ASSERT_EQ(Figures(), 1) << Source().GetString();
    const std::filesystem::path saved = DataFolder() / "line.litho";
    OnFileDialog(PathText(saved));
    ASSERT_TRUE(Menu("File/Save..."));
    std::ifstream file(saved, std::ios::binary);
    const std::string strSaved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strSaved, std::string(Source().GetString()));
    EXPECT_NE(strSaved.find("Line ("), std::string::npos) << strSaved;
    EXPECT_NE(Title(MainWindow()).Find(PathText(saved)), -1) << Title(MainWindow()).GetString();
}

TEST_F(LithoDesignTour, TheColourSettingsOpenFromTheViewMenuAndTheirDotSizeDrawsTheDots)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_TRUE(Activate("Lithography design"));
    OnDialog("Color Settings",
             [](CTourControls& sheet)
             {
                 CWnd* pPage = DotSizePage(sheet);
                 ASSERT_NE(pPage, nullptr) << "the sheet shows no dot size";
                 const CTourControls page(pPage, "General Color Settings");
                 EXPECT_EQ(page.GetText(IDC_EDIT_DOT_SIZE), "3");
                 EXPECT_TRUE(page.Type(IDC_EDIT_DOT_SIZE, "6"));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("View/Color Settings"));
    EXPECT_EQ(LithoDotSize(), 6);
}

TEST_F(LithoDesignTour, APatternFileIsPreviewedBeforeItLoadsIntoTheCodeWindow)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    const std::filesystem::path pattern = DataFolder() / "square.litho";
    std::ofstream(pattern, std::ios::binary) << "begin\n    Line (Begin = (-50, -50), End = (50, 50))\nend\n";
    OnDialog("Info: " + PathText(pattern),
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_LITHO_PREVIEW_HEIGHT), "Height amplitude: 100.0 nm.");
                 EXPECT_EQ(dialog.GetText(IDC_LITHO_PREVIEW_WIDTH), "Width amplitude: 100.0 nm.");
                 EXPECT_TRUE(dialog.Press(dialog.FindByText("Load")));
             });
    // The browser opens a pattern file through the preview.
    ASSERT_TRUE(Do("opening the pattern file as the browser does",
                   [&pattern]
                   {
                       return PreviewLithographyPattern(PathText(pattern), MainWindow()) == IDOK
                                  ? ::testing::AssertionSuccess()
                                  : ::testing::AssertionFailure() << "the preview was not loaded";
                   }));
    EXPECT_EQ(Source(), "begin\n    Line (Begin = (-50, -50), End = (50, 50))\nend\n");
}

TEST_F(LithoDesignTour, ABitmapOpenedInTheLithographyFaceBecomesAProgramOfPoints)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    // A 4 x 2 black picture, one bit a pixel, its colour table white then black.
    std::string bytes = "BM";
    const auto put = [&bytes](unsigned value, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(14 + 40 + 8 + 8, 4);
    put(0, 4);
    put(14 + 40 + 8, 4);
    for (const unsigned field : {40u, 4u, 2u})
        put(field, 4);
    put(1, 2);
    put(1, 2);
    for (const unsigned field : {0u, 8u, 0u, 0u, 2u, 0u})
        put(field, 4);
    put(0xFFFFFF, 4);
    put(0x000000, 4);
    bytes += std::string(8, '\xFF');
    const std::filesystem::path picture = DataFolder() / "dots.bmp";
    std::ofstream(picture, std::ios::binary) << bytes;

    ASSERT_TRUE(Menu("View/Source code"));
    OnFileDialog(PathText(picture));
    OnDialog("Creating point instructions from bitmap",
             [](CTourControls& dialog)
             {
                 // The default, a fortieth of the design, is finer than a pixel of so small a picture.
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Open code..."));
    EXPECT_EQ(Figures(), 8);
    EXPECT_NE(Source().Find("Point"), -1);

    // A dot drawn at once on the design joins the points, in the text before its end.
    ASSERT_TRUE(Activate("Lithography design"));
    ASSERT_TRUE(Menu("Plot/Dot"));
    ASSERT_TRUE(ClickAt(100, 100));
    ASSERT_TRUE(ClickAt(100, 100, true));
    EXPECT_EQ(Figures(), 9) << Source().GetString();
    const int iDot = Source().Find("(100, 100)");
    EXPECT_NE(iDot, -1) << Source().GetString();
    EXPECT_LT(iDot, Source().ReverseFind('e')) << Source().GetString();
}

TEST_F(LithoDesignTour, TheSettingsBarResizesTheAreaOnUpdateAndAddsADrawingConfiguration)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    CDialogLithoSettings* pBar = pFrame ? pFrame->GetSettingsBar() : nullptr;
    ASSERT_NE(pBar, nullptr) << "the lithography face shows no settings bar";
    ASSERT_TRUE(pBar->IsWindowVisible());
    const CTourControls bar(pBar, "Lithography settings");
    EXPECT_TRUE(bar.Type(IDC_EDIT_LITHO_SIZE, "2000"));
    EXPECT_DOUBLE_EQ(Design()->GetDesignSize().GetValue("nm"), 1000.0);
    EXPECT_TRUE(bar.Press(ID_LITHO_SEND));
    EXPECT_DOUBLE_EQ(Design()->GetDesignSize().GetValue("nm"), 2000.0);

    OnDialog("Add Litho Configuration",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DLG_INPUT_VALUE, "Grid"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    std::filesystem::create_directories(ProgramFolder() / "Litho");
    ASSERT_TRUE(Do("choosing \"(new...)\" in the drawing configurations",
                   [&bar] { return bar.Choose(IDC_COMBO_DRAW_CONF, "(new...)"); }));
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() / "Litho" / "grid_start.conf"));
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() / "Litho" / "grid_finish.conf"));
    EXPECT_EQ(bar.GetText(IDC_COMBO_DRAW_CONF), "grid");

    ASSERT_TRUE(Menu("View/Settings"));
    EXPECT_FALSE(pBar->IsWindowVisible());
    ASSERT_TRUE(Menu("View/Settings"));
    EXPECT_TRUE(pBar->IsWindowVisible());
}

TEST_F(LithoDesignTour, EachConfigurationOpensFromItsToolbarAndSavesWhatWasTyped)
{
    ASSERT_TRUE(Start());
    const std::filesystem::path litho = ProgramFolder() / "Litho";
    std::filesystem::create_directories(litho);
    std::ofstream(litho / "a_start.conf", std::ios::binary) << "begin\r\n  // before a\r\nend\r\n";
    std::ofstream(litho / "a_finish.conf", std::ios::binary) << "begin\r\n  // after a\r\nend\r\n";
    ASSERT_TRUE(Menu("Mode/Lithography"));
    const struct
    {
        const char* pszToggle;
        CLithoConfigView* (CMainLithoFrame::*getView)() const;
        const char* pszFile;
        const char* pszText;
        const char* pszTitle;
    } editors[] = {{"View/Edit start draw conf", &CMainLithoFrame::GetStartConfigView, "a_start.conf",
                    "begin\n  // before a\nend\n", "Start Drawing configuration"},
                   {"View/Edit finish draw conf", &CMainLithoFrame::GetFinishConfigView, "a_finish.conf",
                    "begin\n  // after a\nend\n", "Finish Drawing configuration"}};
    for (const auto& editor : editors)
    {
        SCOPED_TRACE(editor.pszToggle);
        ASSERT_TRUE(Menu(editor.pszToggle));
        CLithoConfigView* pView = (GetMainLithoFrame()->*editor.getView)();
        ASSERT_NE(pView, nullptr) << "the face has no such configuration editor";
        ASSERT_TRUE(pView->GetParentFrame()->IsWindowVisible());
        ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame())));

        const auto chooseA = [](CTourControls& dialog)
        {
            EXPECT_TRUE(dialog.Choose(IDC_COMBO_DRAW_CONF, "a"));
            EXPECT_TRUE(dialog.Press(IDOK));
        };
        OnDialog("Select a litho draw configuration", chooseA);
        ASSERT_TRUE(ToolBarButton(ID_LITHO_CONFIG_OPEN));
        EXPECT_EQ(pView->GetSourceText(), editor.pszText);
        EXPECT_NE(pView->GetCodeDocument()->GetTitle().Find(editor.pszTitle), -1);

        ASSERT_TRUE(Do("typing a comment into the configuration",
                       [pView]
                       {
                           tour_input::TypeKeys(pView, "// mine\n");
                           return ::testing::AssertionSuccess();
                       }));
        // The editor in front keeps the status bar's line with its caret.
        EXPECT_EQ(StatusPane(1), "Line 2");
        OnDialog("Select a litho draw configuration", chooseA);
        ASSERT_TRUE(ToolBarButton(ID_LITHO_CONFIG_SAVE_AS));
        std::ifstream in(litho / editor.pszFile, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(saved.find("// mine"), std::string::npos) << saved;
        EXPECT_FALSE(pView->GetCodeDocument()->IsModified());
    }
    // Each editor wrote its own half: the start file keeps its comment after the finish's save.
    std::ifstream in(litho / "a_start.conf", std::ios::binary);
    const std::string start((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(start.find("// before a"), std::string::npos) << start;
    EXPECT_EQ(start.find("// after a"), std::string::npos) << start;
}
