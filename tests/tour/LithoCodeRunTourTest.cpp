#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "platform/ui/MDIChildWnd.h"
#include "tour/LithoCodeRunTour.h"

namespace
{
// A loop that adds 100 to x three times, then a nested block (entered by Step Into, run whole
// by Step Over) that draws a line at x and doubles x, then a line to x: worked out by hand,
// x is 50, 350 after the loop, 700 after the block, and the last line ends at (700, -100).
constexpr const char* LOOP_AND_BLOCK = "begin\n"
                                       "  integer n\n"
                                       "  float x\n"
                                       "  x = 50;\n"
                                       "  for (n = 1 to 3) do x = x + 100;\n"
                                       "  begin\n"
                                       "    line(begin = (x, 0), end = (x, 200))\n"
                                       "    x = x * 2;\n"
                                       "  end\n"
                                       "  line(begin = (0, 0), end = (x, -100))\n"
                                       "end\n";
// Lines (from 0) of the instructions in the program above.
constexpr int LINE_FOR = 4;
constexpr int LINE_DOUBLE = 7;
constexpr int LINE_LAST = 9;
} // namespace

TEST_F(LithoCodeRunTour, StepsFollowTheLoopAndTheNestedBlockLineByLineAndRestartBeginsAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProgram(LOOP_AND_BLOCK));
    ASSERT_NO_FATAL_FAILURE(TakeSteps({
        // x = 50 runs; the loop is next.
        {"Run/Step Into", {LINE_FOR}, 50, CRealPoint(0, 0), 0},
        // The loop runs whole: n one past its end. The nested block is next, which marks nothing.
        {"Run/Step Into", {}, 350, CRealPoint(0, 0), 4},
        // Into the block: its line is drawn at x, its doubling is next.
        {"Run/Step Into", {LINE_DOUBLE}, 350, CRealPoint(350, 200), 4},
        // The doubling leaves the block: the last line is next.
        {"Run/Step Into", {LINE_LAST}, 700, CRealPoint(350, 200), 4},
        // The last line ends the program.
        {"Run/Step Into", {}, 700, CRealPoint(700, -100), 4},
    }));

    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_DOUBLE_EQ(Variable("n"), 0);

    // Step Over runs the loop and the nested block each as one step.
    ASSERT_NO_FATAL_FAILURE(TakeSteps({
        {"Run/Step Over", {LINE_FOR}, 50, CRealPoint(700, -100)},
        {"Run/Step Over", {}, 350, CRealPoint(700, -100)},
        {"Run/Step Over", {LINE_LAST}, 700, CRealPoint(350, 200)},
    }));
}

TEST_F(LithoCodeRunTour, GoRunsTheLoopAndTheBlockToTheEndWhereTheLastLineLeavesTheTip)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProgram(LOOP_AND_BLOCK));
    ASSERT_TRUE(Menu("Run/Go"));
    ASSERT_TRUE(Idle());
    EXPECT_NEAR(Tip().x, 700, 1);
    EXPECT_NEAR(Tip().y, -100, 1);
    // A run to the end starts the next one from the beginning, its variables back at 0.
    EXPECT_DOUBLE_EQ(Variable("x"), 0);
    EXPECT_TRUE(Marks({}));
    // And it does: the same end again.
    ASSERT_TRUE(Menu("Run/Go"));
    ASSERT_TRUE(Idle());
    EXPECT_NEAR(Tip().x, 700, 1);
    EXPECT_NEAR(Tip().y, -100, 1);
}

TEST_F(LithoCodeRunTour, PauseStopsARunInItsWaitAndGoGoesOnFromTheMarkedLine)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProgram(WAIT_BETWEEN_LINES));
    ASSERT_NO_FATAL_FAILURE(PauseInTheWait());

    ASSERT_TRUE(Menu("Run/Go"));
    EXPECT_EQ(StatusPane(0), "");
    ASSERT_TRUE(Idle());
    EXPECT_NEAR(Tip().x, 0, 1);
    EXPECT_NEAR(Tip().y, 300, 1);
    EXPECT_TRUE(Marks({}));
}

TEST_F(LithoCodeRunTour, SaveCodeWritesTheTypedTextToItsFileAndSaveCodeAsToANewOneThatOpensWithTheSameText)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProgram("begin\n  Point(Point = (1, 2))\nend\n"));
    const std::filesystem::path first = DataFolder() / "run.litho";
    const CString strFirstTitle = CString("Source code - ") + PathText(first);
    ASSERT_EQ(Title(WindowTitled("Source code")), strFirstTitle);

    // Save code writes the editor's file again, without asking, and the title loses its mark.
    const char* pszEdited = "begin\n  Point(Point = (3, 4))\n  Point(Point = (5, 6))\nend\n";
    ASSERT_TRUE(TypeOver(pszEdited));
    EXPECT_EQ(Title(WindowTitled("Source code")), strFirstTitle + "*");
    ASSERT_TRUE(Menu("File/Save code..."));
    EXPECT_EQ(FileText(first), pszEdited);
    EXPECT_EQ(Title(WindowTitled("Source code")), strFirstTitle);

    // Save Code as asks for a name, writes there and makes that file the editor's.
    const std::filesystem::path second = DataFolder() / "copy.litho";
    const char* pszAgain = "begin\n  Line(Begin = (-10, 0), End = (10, 0))\nend\n";
    ASSERT_TRUE(TypeOver(pszAgain));
    OnFileDialog(PathText(second));
    ASSERT_TRUE(Menu("File/Save Code as..."));
    EXPECT_EQ(FileText(second), pszAgain);
    EXPECT_EQ(FileText(first), pszEdited);
    EXPECT_EQ(Title(WindowTitled("Source code")), CString("Source code - ") + PathText(second));

    // Each file opens again with the text it was saved with.
    for (const auto& [file, pszText] : {std::pair{first, pszEdited}, std::pair{second, pszAgain}})
    {
        SCOPED_TRACE(file.string());
        OnFileDialog(PathText(file));
        ASSERT_TRUE(Menu("File/Open code..."));
        EXPECT_EQ(Code()->GetSourceText(), pszText);
        EXPECT_EQ(TourShownText(Code()), pszText);
    }
}

TEST_F(LithoCodeRunTour, TheCompilationResultsNameTheFaultyLineAndItsMessageAndTheViewMenuHidesAndShowsThem)
{
    ASSERT_NO_FATAL_FAILURE(StartWithProgram("begin\n  Point(Point = (1, 2))\nend\n"));
    ASSERT_TRUE(TypeOver("begin\n  float x\n  x = 1;\n  x = 2 * ;\nend\n"));
    ASSERT_TRUE(Menu("Code/Apply"));
    const CString strReport = CompilationResults();
    EXPECT_NE(strReport.Find("Line 4: Error. Expression constructed incorrectly."), -1)
        << strReport.GetString();
    EXPECT_EQ(strReport.Find("Compilation was done succesfully."), -1) << strReport.GetString();
    // A text that does not compile leaves no program, and the editor's text still to apply.
    EXPECT_EQ(Figures(), -1);
    EXPECT_TRUE(Code()->HasPendingChanges());

    const std::vector<std::string> item = {"View", "Compilation results"};
    EXPECT_NE(MenuState(item) & MF_CHECKED, 0u);
    ASSERT_TRUE(Menu("View/Compilation results"));
    EXPECT_EQ(ShownBar("Compilation results"), nullptr);
    EXPECT_EQ(MenuState(item) & MF_CHECKED, 0u);
    ASSERT_TRUE(Menu("View/Compilation results"));
    EXPECT_EQ(CompilationResults(), strReport);
    EXPECT_NE(MenuState(item) & MF_CHECKED, 0u);
}
