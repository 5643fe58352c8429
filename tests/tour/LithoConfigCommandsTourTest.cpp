#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "litho/LithoCodeDoc.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstLine.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/LithoCodeRunTour.h"
#include "tour/TourControls.h"

namespace
{
constexpr const char* UNSAVED_MAIN_TEXT =
    "Main source code has changed. You must save it to disk before continuing.";
constexpr const char* START_TITLE = "Start Drawing configuration";

// The commands of the start configuration's window: its own toolbar, and the code window's file,
// code, transform and run commands that its menu carries.
class LithoConfigCommandsTour : public LithoCodeRunTour
{
protected:
    static CLithoConfigView* StartEditor()
    {
        const CMainLithoFrame* pFrame = GetMainLithoFrame();
        return pFrame ? pFrame->GetStartConfigView() : nullptr;
    }
    // The start configuration's window shown from the View menu and brought to the front.
    void ShowTheStartConfiguration()
    {
        ASSERT_TRUE(Menu("View/Edit start draw conf"));
        CLithoConfigView* pEditor = StartEditor();
        ASSERT_NE(pEditor, nullptr) << "the face has no start configuration editor";
        ASSERT_TRUE(pEditor->GetParentFrame()->IsWindowVisible());
        ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(pEditor->GetParentFrame())));
    }
    // The line of the program's figure, its two ends worked out by the program's own evaluation.
    static bool LineEnds(int iChild, CRealPoint* pStart, CRealPoint* pEnd)
    {
        const CLithoInstBlock* pProgram = GetLithoCodeManager()->GetProgram();
        const auto* pLine =
            pProgram ? dynamic_cast<const CLithoInstLine*>(pProgram->GetChild(iChild)) : nullptr;
        return pLine && pLine->EvaluateStartPoint(nullptr, pStart) && pLine->EvaluateEndPoint(nullptr, pEnd);
    }
};
} // namespace

TEST_F(LithoConfigCommandsTour, TheCodeFileCommandsOpenAndSaveTheConfigurationsOwnTextAsAProgramFile)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_NO_FATAL_FAILURE(ShowTheStartConfiguration());
    CLithoConfigView* pEditor = StartEditor();
    const CString strProgram = Source();

    // Open code... shows a program file in the configuration's window and names it in the title.
    const std::filesystem::path first = DataFolder() / "approach.litho";
    const char* pszOpened = "begin\n  // approach slowly\nend\n";
    std::ofstream(first, std::ios::binary) << pszOpened;
    OnFileDialog(PathText(first));
    ASSERT_TRUE(Menu("File/Open code..."));
    EXPECT_EQ(pEditor->GetSourceText(), pszOpened);
    EXPECT_EQ(TourShownText(pEditor), pszOpened);
    const CString strFirstTitle = CString(START_TITLE) + " - " + PathText(first);
    EXPECT_EQ(Title(WindowTitled(START_TITLE)), strFirstTitle);
    // The program of the code window is another text: it stays as it was.
    EXPECT_EQ(Source(), strProgram);

    // Save code... writes the edited text back to that file without asking.
    const char* pszEdited = "begin\n  // approach slowly\n  // then wait\nend\n";
    ASSERT_TRUE(TypeOver(pszEdited, pEditor));
    EXPECT_EQ(Title(WindowTitled(START_TITLE)), strFirstTitle + "*");
    ASSERT_TRUE(Menu("File/Save code..."));
    EXPECT_EQ(FileText(first), pszEdited);
    EXPECT_EQ(Title(WindowTitled(START_TITLE)), strFirstTitle);

    // Save Code as... asks for a new file, writes there and makes it the window's.
    const std::filesystem::path second = DataFolder() / "retract.litho";
    const char* pszAgain = "begin\n  // retract\nend\n";
    ASSERT_TRUE(TypeOver(pszAgain, pEditor));
    OnFileDialog(PathText(second));
    ASSERT_TRUE(Menu("File/Save Code as..."));
    EXPECT_EQ(FileText(second), pszAgain);
    EXPECT_EQ(FileText(first), pszEdited);
    EXPECT_EQ(Title(WindowTitled(START_TITLE)), CString(START_TITLE) + " - " + PathText(second));

    // Each file reads back into the window with the text it was saved with.
    for (const auto& [file, pszText] : {std::pair{first, pszEdited}, std::pair{second, pszAgain}})
    {
        SCOPED_TRACE(file.string());
        OnFileDialog(PathText(file));
        ASSERT_TRUE(Menu("File/Open code..."));
        EXPECT_EQ(pEditor->GetSourceText(), pszText);
    }
    EXPECT_EQ(Source(), strProgram);
}

TEST_F(LithoConfigCommandsTour,
       TheToolbarsSaveWritesOnlyTheEditedHalfAndCompileReportsBothHalvesOfTheConfiguration)
{
    const std::filesystem::path litho = ProgramFolder() / "Litho";
    std::filesystem::create_directories(litho);
    const char* pszFinish = "begin\r\n  // after each figure\r\nend\r\n";
    std::ofstream(litho / "tip_start.conf", std::ios::binary)
        << "begin\r\n  // before each figure\r\nend\r\n";
    std::ofstream(litho / "tip_finish.conf", std::ios::binary) << pszFinish;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_NO_FATAL_FAILURE(ShowTheStartConfiguration());
    CLithoConfigView* pEditor = StartEditor();
    OnDialog("Select a litho draw configuration",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_DRAW_CONF, "tip"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(ToolBarButton(ID_LITHO_CONFIG_OPEN));
    ASSERT_EQ(pEditor->GetSourceText(), "begin\n  // before each figure\nend\n");

    // Save writes the edited start half into its file and compiles it into the configuration;
    // the finish half, not edited, is left as it was.
    const char* pszStart = "begin\n  float lift\n  lift = 2;\nend\n";
    ASSERT_TRUE(TypeOver(pszStart, pEditor));
    EXPECT_TRUE(pEditor->GetCodeDocument()->IsModified());
    ASSERT_TRUE(ToolBarButton(ID_LITHO_CONFIG_SAVE));
    EXPECT_EQ(FileText(litho / "tip_start.conf"), pszStart);
    EXPECT_EQ(FileText(litho / "tip_finish.conf"), pszFinish);
    EXPECT_FALSE(pEditor->GetCodeDocument()->IsModified());
    EXPECT_EQ(Title(WindowTitled(START_TITLE)), START_TITLE);
    const CLithoDrawingConfig* pConfig = GetLithoCodeManager()->FindDrawingConfig("tip");
    ASSERT_NE(pConfig, nullptr);
    ASSERT_NE(pConfig->GetBlock(true), nullptr);
    EXPECT_EQ(pConfig->GetBlock(true)->GetChildCount(), 1);

    // Compile, with the program's text unchanged, reports the two halves alone.
    ASSERT_TRUE(ToolBarButton(ID_LITHO_CONFIG_COMPILE));
    ASSERT_NE(ShownBar("Compilation results"), nullptr);
    CString strReport = CompilationResults();
    EXPECT_EQ(strReport.Find("Main code:"), -1) << strReport.GetString();
    const int iStart = strReport.Find("Start drawing configuration:");
    const int iFinish = strReport.Find("Finish drawing configuration:");
    ASSERT_NE(iStart, -1) << strReport.GetString();
    ASSERT_GT(iFinish, iStart) << strReport.GetString();
    EXPECT_NE(strReport.Mid(iStart, iFinish - iStart).Find("Compilation was done succesfully."), -1)
        << strReport.GetString();
    EXPECT_NE(strReport.Mid(iFinish).Find("Compilation was done succesfully."), -1) << strReport.GetString();

    // Saved again, the half's own declaration is no hindrance: the configuration takes the new text.
    const char* pszAgain = "begin\n  float lift\n  lift = 5;\nend\n";
    ASSERT_TRUE(TypeOver(pszAgain, pEditor));
    ASSERT_TRUE(ToolBarButton(ID_LITHO_CONFIG_SAVE));
    EXPECT_EQ(FileText(litho / "tip_start.conf"), pszAgain);
    pConfig = GetLithoCodeManager()->FindDrawingConfig("tip");
    ASSERT_NE(pConfig, nullptr);
    ASSERT_NE(pConfig->GetBlock(true), nullptr);
    EXPECT_NE(pConfig->GetBlock(true)->GetSourceCode(0, false).Find("lift = 5"), -1)
        << pConfig->GetBlock(true)->GetSourceCode(0, false).GetString();

    // A start half that does not compile, or that draws, is saved all the same; Compile names what
    // is wrong in the start half's section and opens the results, which were closed.
    ASSERT_TRUE(Menu("View/Compilation results"));
    ASSERT_EQ(ShownBar("Compilation results"), nullptr);
    const struct
    {
        const char* pszText;
        const char* pszMessage;
    } faulty[] = {
        {"begin\n  float lift\n  lift = 2 * ;\nend\n", "Line 3: Error. Expression constructed incorrectly."},
        {"begin\n  Line (Begin = (0, 0), End = (10, 0))\nend\n",
         "Error: There is figure(s) in the configuration."}};
    for (const auto& half : faulty)
    {
        SCOPED_TRACE(half.pszMessage);
        ASSERT_TRUE(TypeOver(half.pszText, pEditor));
        ASSERT_TRUE(ToolBarButton(ID_LITHO_CONFIG_SAVE));
        EXPECT_EQ(FileText(litho / "tip_start.conf"), half.pszText);
        ASSERT_TRUE(ToolBarButton(ID_LITHO_CONFIG_COMPILE));
        strReport = CompilationResults();
        const int iFaultyStart = strReport.Find("Start drawing configuration:");
        const int iFaultyFinish = strReport.Find("Finish drawing configuration:");
        ASSERT_NE(iFaultyStart, -1) << strReport.GetString();
        ASSERT_GT(iFaultyFinish, iFaultyStart) << strReport.GetString();
        const CString strStartSection = strReport.Mid(iFaultyStart, iFaultyFinish - iFaultyStart);
        EXPECT_NE(strStartSection.Find(half.pszMessage), -1) << strReport.GetString();
        EXPECT_EQ(strStartSection.Find("Compilation was done succesfully."), -1) << strReport.GetString();
        EXPECT_NE(strReport.Mid(iFaultyFinish).Find("Compilation was done succesfully."), -1)
            << strReport.GetString();
        // The configuration is left without a start half.
        EXPECT_EQ(GetLithoCodeManager()->FindDrawingConfig("tip")->GetBlock(true), nullptr);
    }
}

TEST_F(LithoConfigCommandsTour, ApplyFromTheConfigurationWindowAppliesTheCodeWindowsProgramToTheDesign)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    ASSERT_TRUE(Menu("View/Source code"));
    ASSERT_TRUE(TypeOver("begin\n"
                         "  line(begin = (-100, 0), end = (100, 0))\n"
                         "  line(begin = (0, -100), end = (0, 100))\n"
                         "end\n"));
    ASSERT_EQ(Figures(), 0) << "the typed text is applied already";
    ASSERT_NO_FATAL_FAILURE(ShowTheStartConfiguration());
    const CString strHalf = StartEditor()->GetSourceText();

    // Apply takes the code window's text, saved first as every apply of a new text is.
    const std::filesystem::path file = DataFolder() / "cross.litho";
    OnBox(UNSAVED_MAIN_TEXT, IDOK);
    OnFileDialog(PathText(file));
    ASSERT_TRUE(Menu("Code/Apply"));
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    CRealPoint start;
    CRealPoint end;
    ASSERT_TRUE(LineEnds(1, &start, &end)) << Source().GetString();
    EXPECT_EQ(start, CRealPoint(0, -100));
    EXPECT_EQ(end, CRealPoint(0, 100));
    EXPECT_EQ(FileText(file), std::string(Source().GetString()));
    const CString strReport = CompilationResults();
    EXPECT_NE(strReport.Find("Main code:"), -1) << strReport.GetString();
    EXPECT_NE(strReport.Find("Compilation was done succesfully."), -1) << strReport.GetString();
    // The configuration's half is not taken for a program.
    EXPECT_EQ(StartEditor()->GetSourceText(), strHalf);
    EXPECT_FALSE(Code()->HasPendingChanges());
}

TEST_F(LithoConfigCommandsTour, RescaleAndInvertFromTheConfigurationWindowTransformTheDesignsFigures)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProgram("begin\n"
                                             "  line(begin = (100, -300), end = (300, 0))\n"
                                             "  line(begin = (-200, 100), end = (-200, 400))\n"
                                             "end\n"));
    ASSERT_NO_FATAL_FAILURE(ShowTheStartConfiguration());

    // Rescaled by half about the origin, proportions kept: worked out by hand, (100, -300) goes to
    // (50, -150), (300, 0) to (150, 0), (-200, 100) to (-100, 50) and (-200, 400) to (-100, 200).
    OnDialog("Rescale Lithography",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_X_SCALE_FACTOR, "0.5"));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_Y_SCALE_FACTOR), "0.5");
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Transform/Rescale..."));
    const struct
    {
        CRealPoint start;
        CRealPoint end;
    } rescaled[] = {{CRealPoint(50, -150), CRealPoint(150, 0)},
                    {CRealPoint(-100, 50), CRealPoint(-100, 200)}};
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE("line " + std::to_string(i));
        CRealPoint start;
        CRealPoint end;
        ASSERT_TRUE(LineEnds(i, &start, &end)) << Source().GetString();
        EXPECT_NEAR(start.x, rescaled[i].start.x, 1e-6);
        EXPECT_NEAR(start.y, rescaled[i].start.y, 1e-6);
        EXPECT_NEAR(end.x, rescaled[i].end.x, 1e-6);
        EXPECT_NEAR(end.y, rescaled[i].end.y, 1e-6);
    }
    EXPECT_NE(Source().Find("(50, -150)"), -1) << Source().GetString();
    EXPECT_EQ(Source().Find("(100, -300)"), -1) << Source().GetString();

    // Invert turns the order round: the vertical line comes first, in the program and its text.
    ASSERT_TRUE(Menu("Transform/Invert"));
    ASSERT_EQ(Figures(), 2) << Source().GetString();
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE("inverted line " + std::to_string(i));
        CRealPoint start;
        CRealPoint end;
        ASSERT_TRUE(LineEnds(i, &start, &end)) << Source().GetString();
        EXPECT_NEAR(start.x, rescaled[1 - i].start.x, 1e-6);
        EXPECT_NEAR(start.y, rescaled[1 - i].start.y, 1e-6);
        EXPECT_NEAR(end.x, rescaled[1 - i].end.x, 1e-6);
        EXPECT_NEAR(end.y, rescaled[1 - i].end.y, 1e-6);
    }
    EXPECT_LT(Source().Find("(-100, 50)"), Source().Find("(50, -150)")) << Source().GetString();
    EXPECT_NE(Source().Find("(-100, 50)"), -1) << Source().GetString();
}

TEST_F(LithoConfigCommandsTour,
       TheRunMenuOfTheConfigurationWindowStepsGoesAndRestartsTheProgramMarkedInTheCodeWindow)
{
    // Lines from 0: x = 100 on 2, the first line on 3, the tripling on 4, the second line on 5.
    ASSERT_NO_FATAL_FAILURE(StartWithProgram("begin\n"
                                             "  float x\n"
                                             "  x = 100;\n"
                                             "  line(begin = (0, 0), end = (x, 0))\n"
                                             "  x = x * 3;\n"
                                             "  line(begin = (0, 0), end = (0, x))\n"
                                             "end\n"));
    ASSERT_NO_FATAL_FAILURE(ShowTheStartConfiguration());
    ASSERT_NO_FATAL_FAILURE(TakeSteps({
        {"Run/Step Into", {3}, 100, CRealPoint(0, 0)},
        {"Run/Step Over", {4}, 100, CRealPoint(100, 0)},
        {"Run/Step Into", {5}, 300, CRealPoint(100, 0)},
    }));

    // Restart takes the run back to the beginning; Go then runs it whole, the second line ending
    // at (0, 300), and the next run would start again.
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_TRUE(Menu("Run/Go"));
    ASSERT_TRUE(Idle());
    EXPECT_NEAR(Tip().x, 0, 1);
    EXPECT_NEAR(Tip().y, 300, 1);
    EXPECT_TRUE(Marks({}));
    // The configuration's window is still the one in front.
    EXPECT_EQ(ActiveWindow(), StartEditor()->GetParentFrame());
}

TEST_F(LithoConfigCommandsTour, PauseFromTheConfigurationWindowStopsTheRunInItsWaitAndGoGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProgram(WAIT_BETWEEN_LINES));
    ASSERT_NO_FATAL_FAILURE(ShowTheStartConfiguration());
    ASSERT_NO_FATAL_FAILURE(PauseInTheWait());

    ASSERT_TRUE(Menu("Run/Go"));
    ASSERT_TRUE(Idle());
    EXPECT_NEAR(Tip().x, 0, 1);
    EXPECT_NEAR(Tip().y, 300, 1);
    EXPECT_TRUE(Marks({}));
}

TEST_F(LithoConfigCommandsTour,
       AConfigurationOpenedFromTheWindowLeavesTheProgramItsVariablesAndGoDrawsWithThem)
{
    const std::filesystem::path litho = ProgramFolder() / "Litho";
    std::filesystem::create_directories(litho);
    std::ofstream(litho / "slow_start.conf", std::ios::binary) << "begin\r\nend\r\n";
    std::ofstream(litho / "slow_finish.conf", std::ios::binary) << "begin\r\nend\r\n";
    ASSERT_NO_FATAL_FAILURE(StartWithProgram("begin\n"
                                             "  float x\n"
                                             "  x = 250;\n"
                                             "  line(begin = (0, 0), end = (x, -x))\n"
                                             "end\n"));
    ASSERT_NO_FATAL_FAILURE(ShowTheStartConfiguration());
    OnDialog("Select a litho draw configuration",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_DRAW_CONF, "slow"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(ToolBarButton(ID_LITHO_CONFIG_OPEN));
    ASSERT_TRUE(Menu("Run/Go"));
    ASSERT_TRUE(Idle());
    EXPECT_NEAR(Tip().x, 250, 1);
    EXPECT_NEAR(Tip().y, -250, 1);
}
