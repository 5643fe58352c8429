#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/SourceFolders.h"
#include "litho/LithoDesignDoc.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstPoint.h"
#include "litho/instructions/LithoInstText.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/ToolBar.h"
#include "resources/Resource.h"
#include "tour/LithoDesignTour.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"

namespace
{
constexpr const char* EMPTY_PROGRAM = "The program is empty: plot a figure or apply a code first";

class LithoEditingTwoTour : public LithoDesignTour
{
protected:
    static int Selected()
    {
        const CLithoDesignView* pDesign = Design();
        const CLithoDesignDoc* pDoc = pDesign ? pDesign->GetDesignDocument() : nullptr;
        const CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
        return pSelection ? pSelection->GetChildCount() : 0;
    }
    // The lithography face's design in front with two lines: one along x from -200 to 200 nm, the
    // other along y from -200 to 200 nm at x.
    void StartWithTwoLines(double x)
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Menu("Mode/Lithography"));
        ASSERT_TRUE(Activate("Lithography design"));
        ASSERT_TRUE(Menu("Plot/Line"));
        ASSERT_TRUE(ClickAt(-200, 0));
        ASSERT_TRUE(ClickAt(200, 0));
        ASSERT_TRUE(Menu("Plot/Line"));
        ASSERT_TRUE(ClickAt(x, -200));
        ASSERT_TRUE(ClickAt(x, 200));
        ASSERT_EQ(Figures(), 2) << Source().GetString();
    }
    // The lithography face's design in front, its texts in the font shipped in the program's
    // lithography folder.
    ::testing::AssertionResult StartTheDesignWithItsFont()
    {
        std::filesystem::create_directories(ProgramFolder() / "Litho");
        std::filesystem::copy_file(std::filesystem::path(ResourcesDir()) / "Litho" / "Normal.fnt",
                                   ProgramFolder() / "Litho" / "Normal.fnt");
        if (::testing::AssertionResult started = Start(); !started)
            return started;
        if (::testing::AssertionResult face = Menu("Mode/Lithography"); !face)
            return face;
        return Activate("Lithography design");
    }
    // The lithography face started after a ramp image of 128 x 64 points was opened, so that the
    // image is the first of the recent files, with a vertical line from (0, -200) to (0, 200)
    // drawn on the design and the editor of that title in front.
    void StartWithARecentImageAndALine(const CString& strEditorTitle, const char* pszToggle)
    {
        m_ramp = DataFolder() / "ramp.stp";
        ASSERT_TRUE(tour_files::WriteRampImage(m_ramp));
        ASSERT_TRUE(Start({m_ramp.string()}));
        ASSERT_TRUE(Menu("Mode/Lithography"));
        ASSERT_TRUE(Activate("Lithography design"));
        ASSERT_TRUE(Menu("Plot/Line"));
        ASSERT_TRUE(ClickAt(0, -200));
        ASSERT_TRUE(ClickAt(0, 200));
        ASSERT_EQ(Figures(), 1) << Source().GetString();
        EXPECT_NE(BackgroundColumns(), 128);
        ASSERT_TRUE(Menu(pszToggle));
        ASSERT_TRUE(Activate(strEditorTitle));
    }
    // The recent image chosen from the File menu of the window in front becomes the design's
    // background.
    void OpenTheRecentImage()
    {
        ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + m_ramp.string()}));
        EXPECT_TRUE(App()->IsLithographyMode());
        EXPECT_EQ(BackgroundColumns(), 128);
    }
    static CRealPoint LineStart(int iChild)
    {
        const auto* pLine =
            dynamic_cast<const CLithoInstLine*>(GetLithoCodeManager()->GetProgram()->GetChild(iChild));
        CRealPoint start(-1e9, -1e9);
        if (pLine)
            pLine->EvaluateStartPoint(nullptr, &start);
        return start;
    }
    ::testing::AssertionResult Idle()
    {
        return WaitFor("the simulated run's end",
                       []
                       {
                           const CMainLithoFrame* pFrame = GetMainLithoFrame();
                           const CLithoThread* pThread = pFrame ? pFrame->GetProgramThread() : nullptr;
                           return pThread && pThread->IsPaused() && !pThread->IsBusy();
                       });
    }

    std::filesystem::path m_ramp;
};
} // namespace

TEST_F(LithoEditingTwoTour, TheRunMenuSaysAnEmptyDesignHasNothingToRunAndADrawnLineRunsStepsAndRestarts)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_TRUE(Activate("Lithography design"));

    // On a fresh design each run command tells why nothing moves.
    for (const char* pszItem : {"Run/Go", "Run/Step Over", "Run/Step Into", "Run/Restart"})
    {
        ASSERT_TRUE(Menu(pszItem));
        EXPECT_EQ(StatusPane(0), EMPTY_PROGRAM) << pszItem;
    }
    ASSERT_TRUE(Menu("Run/Pause"));
    EXPECT_EQ(StatusPane(0), "Nothing is running to pause");

    // A line drawn with the mouse runs from the Run toolbar's Go and leaves the tip at its end.
    ASSERT_TRUE(Menu("Plot/Line"));
    ASSERT_TRUE(ClickAt(-300, -300));
    ASSERT_TRUE(ClickAt(300, 300));
    ASSERT_EQ(Figures(), 1) << Source().GetString();
    ASSERT_TRUE(ToolBarButton(ID_RUN_GO));
    EXPECT_NE(StatusPane(0), EMPTY_PROGRAM);
    ASSERT_TRUE(Idle());
    CRealPoint tip;
    ASSERT_TRUE(LithoGetDesignTip(&tip));
    EXPECT_NEAR(tip.x, 300, 10);
    EXPECT_NEAR(tip.y, 300, 10);

    // Restart says the next run starts again; the steps go one instruction at a time from there.
    ASSERT_TRUE(ToolBarButton(ID_RUN_RESTART));
    EXPECT_EQ(StatusPane(0), "The next run starts at the beginning of the program");
    ASSERT_TRUE(Menu("Run/Step Into"));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(Menu("Run/Step Over"));
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(ToolBarButton(ID_RUN_PAUSE));
    EXPECT_EQ(StatusPane(0), "Nothing is running to pause");
}

TEST_F(
    LithoEditingTwoTour,
    ADotToolStillWaitingRefusesAnotherClickToolWithAWordAndGivesWayToTextAndStripesThatInvertAndRotateTurnRound)
{
    ASSERT_TRUE(StartTheDesignWithItsFont());

    ASSERT_TRUE(Menu("Plot/Dot"));
    ASSERT_TRUE(ClickAt(-400, 400));
    ASSERT_EQ(Figures(), 1) << Source().GetString();
    // The dot tool waits for its next click: the polyline waits until the right button ends it.
    ASSERT_TRUE(Menu("Plot/Multiline"));
    EXPECT_EQ(StatusPane(2), "Finish the figure being placed first: the right button ends it");
    ASSERT_TRUE(ClickAt(-400, 300, true));
    ASSERT_TRUE(Menu("Plot/Multiline"));
    EXPECT_EQ(StatusPane(1), "Select points to be the begin and the end of each line");
    ASSERT_TRUE(ClickAt(-300, -300));
    ASSERT_TRUE(ClickAt(-100, -300));
    ASSERT_TRUE(ClickAt(-100, -100));
    ASSERT_TRUE(ClickAt(-100, -100, true));
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    EXPECT_NE(Source().Find("// Multiline block"), -1) << Source().GetString();

    // With dots still to place, the text's dialog opens all the same and its text follows the
    // mouse until a click puts it down.
    ASSERT_TRUE(Menu("Plot/Dot"));
    ASSERT_TRUE(ClickAt(400, 400));
    ASSERT_EQ(Figures(), 3) << Source().GetString();
    OnDialog("Text parameters",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_LITHO_TEXT_STRING), "Zolt");
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_LITHO_TEXT_STRING, "Au"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Plot/Text..."));
    EXPECT_TRUE(Design()->IsPlacingPattern());
    ASSERT_TRUE(ClickAt(0, 200));
    EXPECT_FALSE(Design()->IsPlacingPattern());
    ASSERT_EQ(Figures(), 4) << Source().GetString();
    EXPECT_NE(Source().Find("\"Au\""), -1) << Source().GetString();

    OnDialog("Stripe parameters",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_LITHO_STRIPE_SIDES, "3"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Plot/Stripe..."));
    ASSERT_TRUE(ClickAt(200, -200));
    ASSERT_EQ(Figures(), 5) << Source().GetString();
    // Three lines, each begun by its move.
    EXPECT_EQ(Source().Replace("MoveTo", "MoveTo"), 3) << Source().GetString();

    // Invert turns the order round: the stripes are drawn first and the first dot last. The
    // regenerated text is compiled as Apply compiles it: a text never saved is saved first.
    OnBox("Main source code has changed. You must save it to disk before continuing.", IDOK);
    OnFileDialog(PathText(DataFolder() / "figures.litho"));
    ASSERT_TRUE(Menu("Transform/Invert"));
    const CString inverted = Source();
    const CLithoInstBlock* pProgram = GetLithoCodeManager()->GetProgram();
    ASSERT_EQ(Figures(), 5) << inverted.GetString();
    EXPECT_NE(dynamic_cast<const CLithoInstBlock*>(pProgram->GetChild(0)), nullptr) << inverted.GetString();
    const auto* pDot = dynamic_cast<const CLithoInstPoint*>(pProgram->GetChild(4));
    ASSERT_NE(pDot, nullptr) << inverted.GetString();
    CRealPoint dot;
    ASSERT_TRUE(pDot->EvaluatePosition(nullptr, &dot));
    EXPECT_EQ(dot, CRealPoint(-400, 400));

    // A half turn of the whole design about its middle takes the text round with the rest,
    // upright, its box the same size.
    const auto middleOf = [](const CLithoInstruction* pFigure, CRealPoint* pSize)
    {
        CRealPoint topLeft;
        CRealPoint bottomRight;
        pFigure->GetBoundingBox(&topLeft, &bottomRight);
        *pSize = CRealPoint(bottomRight.x - topLeft.x, topLeft.y - bottomRight.y);
        return CRealPoint((topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2);
    };
    const auto text = []
    { return dynamic_cast<const CLithoInstText*>(GetLithoCodeManager()->GetProgram()->GetChild(1)); };
    ASSERT_NE(text(), nullptr) << inverted.GetString();
    CRealPoint designSize;
    CRealPoint textSize;
    const CRealPoint designMiddle = middleOf(pProgram, &designSize);
    const CRealPoint textMiddle = middleOf(text(), &textSize);
    OnDialog("Rotate Lithography",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_INSERT_VALUE_VALUE, "180"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Transform/Rotate..."));
    ASSERT_NE(text(), nullptr) << Source().GetString();
    CRealPoint turnedSize;
    const CRealPoint turnedMiddle = middleOf(text(), &turnedSize);
    EXPECT_NEAR(turnedMiddle.x, 2 * designMiddle.x - textMiddle.x, 1) << Source().GetString();
    EXPECT_NEAR(turnedMiddle.y, 2 * designMiddle.y - textMiddle.y, 1) << Source().GetString();
    EXPECT_NEAR(turnedSize.x, textSize.x, 0.01);
    EXPECT_NEAR(turnedSize.y, textSize.y, 0.01);
}

TEST_F(LithoEditingTwoTour, FiguresSelectedFromTheEditMenuAreCutDeletedUndoneRedoneAndRotated)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTwoLines(0));

    ASSERT_TRUE(Menu("Edit/Select All"));
    EXPECT_EQ(Selected(), 2);
    ASSERT_TRUE(Menu("Edit/Select None"));
    EXPECT_EQ(Selected(), 0);

    // A click on the first line selects it alone; Cut takes it from the program and the text.
    ASSERT_TRUE(ClickAt(-150, 0));
    ASSERT_EQ(Selected(), 1);
    ASSERT_TRUE(Menu("Edit/Cut Selection"));
    ASSERT_EQ(Figures(), 1) << Source().GetString();
    EXPECT_EQ(Source().Find("(-200, 0)"), -1) << Source().GetString();
    ASSERT_TRUE(Menu("Edit/Undo"));
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    ASSERT_TRUE(Menu("Edit/Redo"));
    ASSERT_EQ(Figures(), 1) << Source().GetString();

    // Delete takes the other one; undo brings it back.
    ASSERT_TRUE(Menu("Edit/Select All"));
    ASSERT_TRUE(Menu("Edit/Delete Selection"));
    EXPECT_EQ(Figures(), 0) << Source().GetString();
    ASSERT_TRUE(Menu("Edit/Undo"));
    EXPECT_EQ(Figures(), 1) << Source().GetString();
    EXPECT_NE(Source().Find("(0, 200)"), -1) << Source().GetString();

    // Rotate turns it a quarter about its middle: the vertical line lies along x.
    OnDialog("Rotate Lithography",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_INSERT_VALUE_VALUE, "90"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Transform/Rotate..."));
    const CLithoInstLine* pLine =
        dynamic_cast<const CLithoInstLine*>(GetLithoCodeManager()->GetProgram()->GetChild(0));
    ASSERT_NE(pLine, nullptr) << Source().GetString();
    CRealPoint start;
    ASSERT_TRUE(pLine->EvaluateStartPoint(nullptr, &start));
    EXPECT_NEAR(start.x, 200, 1);
    EXPECT_NEAR(start.y, 0, 1);

    // From the code window Rotate turns the design's figures too, and the text follows.
    ASSERT_TRUE(Menu("View/Source code"));
    ASSERT_TRUE(Activate("Source code"));
    OnDialog("Rotate Lithography",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_INSERT_VALUE_VALUE), "90");
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(ToolBarButton(ID_LITHO_TRANSFORM_ROTATE));
    pLine = dynamic_cast<const CLithoInstLine*>(GetLithoCodeManager()->GetProgram()->GetChild(0));
    ASSERT_NE(pLine, nullptr) << Source().GetString();
    ASSERT_TRUE(pLine->EvaluateStartPoint(nullptr, &start));
    EXPECT_NEAR(start.x, 0, 1);
    EXPECT_NEAR(start.y, 200, 1);

    // The code window's Transform menu rescales and inverts the design's program as well; the
    // regenerated text is compiled as Apply compiles it: a text never saved is saved first.
    OnDialog("Rescale Lithography",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_X_SCALE_FACTOR, "0.5"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("Main source code has changed. You must save it to disk before continuing.", IDOK);
    OnFileDialog(PathText(DataFolder() / "turned.litho"));
    ASSERT_TRUE(Menu("Transform/Rescale..."));
    pLine = dynamic_cast<const CLithoInstLine*>(GetLithoCodeManager()->GetProgram()->GetChild(0));
    ASSERT_NE(pLine, nullptr) << Source().GetString();
    ASSERT_TRUE(pLine->EvaluateStartPoint(nullptr, &start));
    EXPECT_NEAR(start.x, 0, 1);
    EXPECT_NEAR(start.y, 100, 1);
    // Invert writes the program anew: the empty line the cut left goes.
    EXPECT_EQ(Source().Left(11), CString("begin\n    \n")) << Source().GetString();
    ASSERT_TRUE(Menu("Transform/Invert"));
    EXPECT_EQ(Source().Left(14), CString("begin\n    Line")) << Source().GetString();
    EXPECT_EQ(Figures(), 1) << Source().GetString();
}

TEST_F(LithoEditingTwoTour,
       TheDesignsPlotBarDrawsEveryFigureWhichItsFileMenuSavesAndOpensAndTheBarGoesWithTheDesign)
{
    ASSERT_TRUE(StartTheDesignWithItsFont());

    // Each click tool from its button, its figure from clicks on the design.
    ASSERT_TRUE(ToolBarButton(ID_PLOT_DOT));
    ASSERT_TRUE(ClickAt(-400, 400));
    ASSERT_TRUE(ClickAt(-300, 400));
    ASSERT_TRUE(ClickAt(-300, 300, true));
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    ASSERT_TRUE(ToolBarButton(ID_PLOT_LINE));
    EXPECT_EQ(StatusPane(1), "Select two points for the begin and the end of the line");
    ASSERT_TRUE(ClickAt(-400, 0));
    ASSERT_TRUE(ClickAt(-200, 0));
    ASSERT_EQ(Figures(), 3) << Source().GetString();
    EXPECT_NE(Source().Find("(-400, 0)"), -1) << Source().GetString();
    ASSERT_TRUE(ToolBarButton(ID_PLOT_MULTILINE));
    ASSERT_TRUE(ClickAt(0, 0));
    ASSERT_TRUE(ClickAt(100, 100));
    ASSERT_TRUE(ClickAt(200, 0));
    ASSERT_TRUE(ClickAt(200, 0, true));
    ASSERT_EQ(Figures(), 4) << Source().GetString();
    EXPECT_NE(Source().Find("// Multiline block"), -1) << Source().GetString();

    // The pattern tools open their dialogs and follow the mouse until a click puts them down.
    const struct
    {
        UINT nID;
        const char* pszDialog;
        const char* pszPrompt;
        double x, y;
    } patterns[] = {{ID_PLOT_TEXT, "Text parameters", "Select a point to place the text", 0, -300},
                    {ID_PLOT_CIRCLES, "Polygon parameters", "Select a point to place the polygons", 300, 300},
                    {ID_PLOT_STRIPE, "Stripe parameters", "Select a point to place the polygons", 300, -300}};
    int nFigures = Figures();
    for (const auto& pattern : patterns)
    {
        SCOPED_TRACE(pattern.pszDialog);
        OnDialog(pattern.pszDialog, [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
        ASSERT_TRUE(ToolBarButton(pattern.nID));
        EXPECT_TRUE(Design()->IsPlacingPattern());
        EXPECT_EQ(StatusPane(1), pattern.pszPrompt);
        ASSERT_TRUE(ClickAt(pattern.x, pattern.y));
        EXPECT_FALSE(Design()->IsPlacingPattern());
        ASSERT_EQ(Figures(), ++nFigures) << Source().GetString();
    }
    EXPECT_NE(Source().Find("\"Zolt\""), -1) << Source().GetString();

    // The bar belongs to the design: with the code window in front no Plot button is shown.
    ASSERT_TRUE(Menu("View/Source code"));
    ASSERT_TRUE(Activate("Source code"));
    ASSERT_TRUE(WaitFor("the code window's bars",
                        []
                        {
                            for (CToolBar* pBar : ToolBarsWith(ID_PLOT_DOT))
                                if (pBar->IsWindowVisible())
                                    return false;
                            return true;
                        }));
    EXPECT_FALSE(ToolBarButton(ID_PLOT_LINE));
    ASSERT_TRUE(Activate("Lithography design"));
    ASSERT_TRUE(ToolBarButton(ID_PLOT_LINE));
    ASSERT_TRUE(ClickAt(0, 400, true));
    EXPECT_EQ(Figures(), nFigures) << Source().GetString();

    // The program's file commands work from the design's File menu as from the code window's.
    const std::filesystem::path saved = DataFolder() / "figures.litho";
    const auto savedText = [&saved]
    {
        std::ifstream in(saved, std::ios::binary);
        return CString(std::string(std::istreambuf_iterator<char>(in), {}).c_str());
    };
    OnFileDialog(PathText(saved));
    ASSERT_TRUE(Menu("File/Save Code as..."));
    EXPECT_EQ(savedText(), Source());

    // The design's own New starts an empty program: the figures go with their text.
    ASSERT_TRUE(ToolBarButton(ID_LITHO_FILE_NEW));
    EXPECT_EQ(Figures(), 0) << Source().GetString();
    EXPECT_EQ(Source().Find("Line"), -1) << Source().GetString();

    // Open code... shows the saved text in the code window, whose Apply draws its figures again; a
    // dot added then goes into the same file.
    OnFileDialog(PathText(saved));
    ASSERT_TRUE(Menu("File/Open code..."));
    ASSERT_TRUE(Activate("Source code"));
    EXPECT_EQ(Source(), savedText());
    ASSERT_TRUE(Menu("Code/Apply"));
    ASSERT_TRUE(Activate("Lithography design"));
    EXPECT_EQ(Figures(), nFigures) << Source().GetString();
    ASSERT_TRUE(ToolBarButton(ID_PLOT_DOT));
    ASSERT_TRUE(ClickAt(100, -100));
    ASSERT_EQ(Figures(), nFigures + 1) << Source().GetString();
    ASSERT_TRUE(Menu("File/Save code..."));
    EXPECT_NE(savedText().Find("(100, -100)"), -1) << savedText().GetString();
    EXPECT_EQ(savedText(), Source());
}

TEST_F(LithoEditingTwoTour, TheSelectionsContextMenuRescalesOnlyTheSelectedFigureCopiesItAndDeletesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTwoLines(300));
    const auto lineEnds = [](int iChild, CRealPoint* pStart, CRealPoint* pEnd)
    {
        const auto* pLine =
            dynamic_cast<const CLithoInstLine*>(GetLithoCodeManager()->GetProgram()->GetChild(iChild));
        return pLine && pLine->EvaluateStartPoint(nullptr, pStart) && pLine->EvaluateEndPoint(nullptr, pEnd);
    };
    const auto onTheDesign = [](double x, double y)
    { return Design()->DesignToClient(CRealPoint(x, y), nullptr, nullptr); };

    // The right button over the selected line offers its menu; Rescale scales that line alone.
    ASSERT_TRUE(ClickAt(-150, 0));
    ASSERT_EQ(Selected(), 1);
    OnDialog("Rescale Lithography",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_X_SCALE_FACTOR, "0.5"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("Main source code has changed. You must save it to disk before continuing.", IDOK);
    OnFileDialog(PathText(DataFolder() / "lines.litho"));
    ASSERT_TRUE(ChooseFromContextMenu(Design(), onTheDesign(-150, 0), "Rescale..."));
    CRealPoint start;
    CRealPoint end;
    ASSERT_TRUE(lineEnds(0, &start, &end)) << Source().GetString();
    EXPECT_NEAR(start.x, -100, 1);
    EXPECT_NEAR(end.x, 100, 1);
    ASSERT_TRUE(lineEnds(1, &start, &end)) << Source().GetString();
    EXPECT_NEAR(start.x, 300, 1);
    EXPECT_NEAR(start.y, -200, 1);
    EXPECT_NEAR(end.y, 200, 1);

    // Copy and Paste from the same menu put a third line into the program and its text.
    ASSERT_TRUE(ClickAt(-80, 0));
    ASSERT_EQ(Selected(), 1);
    ASSERT_TRUE(ChooseFromContextMenu(Design(), onTheDesign(-80, 0), "Copy Selection"));
    ASSERT_TRUE(ChooseFromContextMenu(Design(), onTheDesign(-80, 0), "Paste"));
    ASSERT_EQ(Figures(), 3) << Source().GetString();

    // Delete Selection takes the vertical line away; Undo brings it back.
    ASSERT_TRUE(ClickAt(300, 100));
    ASSERT_EQ(Selected(), 1);
    ASSERT_TRUE(ChooseFromContextMenu(Design(), onTheDesign(300, 100), "Delete Selection"));
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    EXPECT_EQ(Source().Find("(300, 200)"), -1) << Source().GetString();
    ASSERT_TRUE(Menu("Edit/Undo"));
    EXPECT_EQ(Figures(), 3) << Source().GetString();
    EXPECT_NE(Source().Find("(300, 200)"), -1) << Source().GetString();
}

TEST_F(LithoEditingTwoTour,
       ALineDraggedOverTheDesignMovesInTheTextStepByStepWhileTheOtherStaysAndUndoPutsItBack)
{
    ASSERT_NO_FATAL_FAILURE(StartWithTwoLines(300));
    const CString before = Source();
    ASSERT_TRUE(ClickAt(-150, 0));
    ASSERT_EQ(Selected(), 1);
    // The drag's two steps each rewrite the line's text; the release compiles the program once.
    const auto onTheDesign = [](double x, double y)
    { return Design()->DesignToClient(CRealPoint(x, y), nullptr, nullptr); };
    ASSERT_TRUE(Do("a drag of the selected line 100 nm up",
                   [&onTheDesign]
                   {
                       tour_input::Drag(Design(), onTheDesign(-100, 0), onTheDesign(-100, 100));
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    EXPECT_NEAR(LineStart(0).x, -200, 1);
    EXPECT_NEAR(LineStart(0).y, 100, 1);
    EXPECT_EQ(LineStart(1), CRealPoint(300, -200));
    EXPECT_EQ(Source().Find("(-200, 0)"), -1) << Source().GetString();
    EXPECT_NE(Source().Find("(300, -200)"), -1) << Source().GetString();
    // The code window's Apply, which has the text saved first, finds the same two lines in it.
    ASSERT_TRUE(Menu("View/Source code"));
    ASSERT_TRUE(Activate("Source code"));
    OnBox("Main source code has changed. You must save it to disk before continuing.", IDOK);
    OnFileDialog(PathText(DataFolder() / "dragged.litho"));
    ASSERT_TRUE(Menu("Code/Apply"));
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    EXPECT_NEAR(LineStart(0).y, 100, 1);
    ASSERT_TRUE(Activate("Lithography design"));
    ASSERT_TRUE(Menu("Edit/Undo"));
    EXPECT_EQ(Source(), before);
    EXPECT_EQ(LineStart(0), CRealPoint(-200, 0));
}

TEST_F(LithoEditingTwoTour, TheCodeWindowsRecentFileBecomesTheDesignsBackground)
{
    ASSERT_NO_FATAL_FAILURE(StartWithARecentImageAndALine("Source code", "View/Source code"));
    ASSERT_NO_FATAL_FAILURE(OpenTheRecentImage());
}

TEST_F(LithoEditingTwoTour,
       TheConfigurationWindowsRecentFileBecomesTheDesignsBackgroundAndItsRotateTurnsTheDesign)
{
    ASSERT_NO_FATAL_FAILURE(
        StartWithARecentImageAndALine("Start Drawing configuration", "View/Edit start draw conf"));
    ASSERT_NO_FATAL_FAILURE(OpenTheRecentImage());
    // Rotate from the configuration window turns the design's figures, and the text follows.
    ASSERT_TRUE(Activate("Start Drawing configuration"));
    OnDialog("Rotate Lithography",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_INSERT_VALUE_VALUE, "90"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Transform/Rotate..."));
    EXPECT_NEAR(LineStart(0).x, 200, 1);
    EXPECT_NEAR(LineStart(0).y, 0, 1);
    EXPECT_EQ(Source().Find("(0, -200)"), -1) << Source().GetString();
}

TEST_F(LithoEditingTwoTour, APolylineDrawnWithTheMouseIsDraggedAndNudgedWithEachOfItsLinesWrittenOnce)
{
    ASSERT_TRUE(StartTheDesignWithItsFont());
    ASSERT_TRUE(Menu("Plot/Multiline"));
    ASSERT_TRUE(ClickAt(-300, 300));
    ASSERT_TRUE(ClickAt(-100, 300));
    ASSERT_TRUE(ClickAt(-100, 100));
    ASSERT_TRUE(ClickAt(-100, 100, true));
    ASSERT_EQ(Figures(), 1) << Source().GetString();
    const auto linesWritten = []
    {
        const CString text = Source();
        int n = 0;
        for (int i = text.Find("Line ("); i >= 0; i = text.Find("Line (", i + 1))
            ++n;
        return n;
    };
    const auto polyline = []
    { return dynamic_cast<const CLithoInstBlock*>(GetLithoCodeManager()->GetProgram()->GetChild(0)); };
    ASSERT_EQ(linesWritten(), 2) << Source().GetString();

    // A click on its first line selects it; a drag from inside its frame takes it down by 200 nm.
    ASSERT_TRUE(ClickAt(-200, 300));
    ASSERT_EQ(Selected(), 1);
    const CPoint from = Design()->DesignToClient(CRealPoint(-200, 200), nullptr, nullptr);
    const CPoint to = Design()->DesignToClient(CRealPoint(-200, 0), nullptr, nullptr);
    tour_input::MoveMouse(Design(), &from);
    tour_input::Drag(Design(), from, to);
    EXPECT_EQ(linesWritten(), 2) << Source().GetString();
    ASSERT_NE(polyline(), nullptr) << Source().GetString();
    ASSERT_EQ(polyline()->GetChildCount(), 2) << Source().GetString();
    const auto* pFirst = dynamic_cast<const CLithoInstLine*>(polyline()->GetChild(0));
    ASSERT_NE(pFirst, nullptr);
    CRealPoint start;
    ASSERT_TRUE(pFirst->EvaluateStartPoint(nullptr, &start));
    EXPECT_NEAR(start.x, -300, 10) << Source().GetString();
    EXPECT_NEAR(start.y, 100, 10) << Source().GetString();
    const auto* pLast = dynamic_cast<const CLithoInstLine*>(polyline()->GetChild(1));
    ASSERT_NE(pLast, nullptr);
    CRealPoint end;
    ASSERT_TRUE(pLast->EvaluateEndPoint(nullptr, &end));
    EXPECT_NEAR(end.x, -100, 10) << Source().GetString();
    EXPECT_NEAR(end.y, -100, 10) << Source().GetString();

    // The arrow key nudges it on, its text still holding each line once.
    tour_input::PressKey(Design(), VK_RIGHT);
    EXPECT_EQ(linesWritten(), 2) << Source().GetString();
    ASSERT_NE(polyline(), nullptr) << Source().GetString();
    EXPECT_EQ(polyline()->GetChildCount(), 2) << Source().GetString();
    EXPECT_EQ(Source().Replace("// Multiline block", "// Multiline block"), 1) << Source().GetString();
}
