#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoColorSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/Menu.h"
#include "tour/LithoDesignTour.h"

// The lithography face's program typed into its code window, applied and run on the simulated
// board, with the run's readouts: the marked lines, the variables and the tip.
class LithoCodeRunTour : public LithoDesignTour
{
protected:
    // The lithography face with its code window in front, the program typed and applied there.
    void StartWithProgram(const char* pszProgram)
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Menu("Mode/Lithography"));
        ASSERT_TRUE(Menu("View/Source code"));
        ASSERT_TRUE(ApplyLithoProgram(pszProgram, DataFolder() / "run.litho"));
        ASSERT_TRUE(Activate("Source code"));
    }
    static CLithoCodeView* Code()
    {
        const CMainLithoFrame* pFrame = GetMainLithoFrame();
        return pFrame ? pFrame->GetCodeView() : nullptr;
    }
    static const CLithoThread* Thread()
    {
        const CMainLithoFrame* pFrame = GetMainLithoFrame();
        return pFrame ? pFrame->GetProgramThread() : nullptr;
    }
    ::testing::AssertionResult Idle()
    {
        return WaitFor("the run thread to pause",
                       []
                       {
                           const CLithoThread* pThread = Thread();
                           return pThread && pThread->IsPaused() && !pThread->IsBusy();
                       });
    }
    // The lines of the code window whose characters show in the executed instructions' colour.
    static std::set<int> MarkedLines()
    {
        const CLithoCodeView* pCode = Code();
        const CLithoColorSettings* pColors = GetLithoColorSettings();
        std::set<int> lines;
        if (!pCode || !pColors)
            return lines;
        const CString text = pCode->GetSourceText();
        int line = 0;
        for (int i = 0; i < text.GetLength(); ++i)
        {
            if (text[i] == '\n')
                ++line;
            else if (text[i] != ' ' && pCode->GetCharColor(i) == pColors->GetExecutedColor())
                lines.insert(line);
        }
        return lines;
    }
    // The value of the program's variable as the run left it.
    static double Variable(const char* pszName)
    {
        CLithoCodeManager* pManager = GetLithoCodeManager();
        const LithoProgram_t* pProgram = pManager ? pManager->GetRuntimeRecord() : nullptr;
        const CompilerSymbol_t* pSymbol =
            pProgram ? SymbolTableFindSymbol(pProgram->m_pVariables, pszName) : nullptr;
        if (!pSymbol)
            return -1e300;
        CompilerValue_t value;
        SymbolGetValue(pSymbol, &value);
        return ValueGetType(&value) == COMPILER_VALUE_INTEGER ? ValueGetInteger(&value)
                                                              : ValueGetFloat(&value);
    }
    // A command of the Run menu and what the run shows when it pauses after it: the lines marked,
    // x, n where it is named, and the tip.
    struct CodeStep_t
    {
        const char* pszCommand;
        std::set<int> marked;
        double x;
        CRealPoint tip;
        std::optional<double> n = std::nullopt;
    };
    void TakeSteps(const std::vector<CodeStep_t>& steps)
    {
        for (const CodeStep_t& step : steps)
        {
            SCOPED_TRACE(std::string(step.pszCommand) + " to x = " + std::to_string(step.x));
            ASSERT_TRUE(Menu(step.pszCommand));
            ASSERT_TRUE(Idle());
            EXPECT_TRUE(Marks(step.marked));
            EXPECT_DOUBLE_EQ(Variable("x"), step.x);
            if (step.n)
            {
                EXPECT_DOUBLE_EQ(Variable("n"), *step.n);
            }
            EXPECT_NEAR(Tip().x, step.tip.x, 1);
            EXPECT_NEAR(Tip().y, step.tip.y, 1);
        }
    }
    // A program that draws a line, waits ten minutes and draws another: lines 1 to 3 from 0.
    static constexpr const char* WAIT_BETWEEN_LINES = "begin\n"
                                                      "  line(begin = (-100, 0), end = (100, 0))\n"
                                                      "  sleep(milliseconds = 600000)\n"
                                                      "  line(begin = (0, -300), end = (0, 300))\n"
                                                      "end\n";
    // Go, then Pause while that program waits: the wait is cut short, the second line is next and
    // not drawn.
    void PauseInTheWait()
    {
        ASSERT_TRUE(Menu("Run/Go"));
        ASSERT_TRUE(
            WaitFor("the run's wait after the first line",
                    [] { return Thread()->IsBusy() && Tip().x > 99 && MarkedLines() == std::set<int>{2}; }));
        EXPECT_EQ(MenuState({"Run", "Pause"}) & MF_CHECKED, 0u);
        ASSERT_TRUE(Menu("Run/Pause"));
        EXPECT_EQ(StatusPane(0), "Paused: Go or a step goes on from here");
        ASSERT_TRUE(Idle());
        EXPECT_NE(MenuState({"Run", "Pause"}) & MF_CHECKED, 0u);
        EXPECT_TRUE(Marks({3}));
        EXPECT_NEAR(Tip().x, 100, 1);
        EXPECT_NEAR(Tip().y, 0, 1);
    }
    // Restart takes the variables and the marks back to the program's beginning.
    void Restart()
    {
        ASSERT_TRUE(Menu("Run/Restart"));
        EXPECT_EQ(StatusPane(0), "The next run starts at the beginning of the program");
        EXPECT_TRUE(Marks({}));
        EXPECT_DOUBLE_EQ(Variable("x"), 0);
    }
    // The run's marks are posted to the code window: they are waited for.
    ::testing::AssertionResult Marks(const std::set<int>& expected)
    {
        if (WaitFor("the code window's marks", [&] { return MarkedLines() == expected; }))
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure() << "the marked lines are";
        for (const int line : MarkedLines())
            failure << " " << line;
        return failure;
    }
    // The editor's text (the code window's when none is named) replaced by the keys typed, as a
    // user selects all and types over it.
    ::testing::AssertionResult TypeOver(const CString& strText, CLithoCodeView* pEditor = nullptr)
    {
        CLithoCodeView* pCode = pEditor ? pEditor : Code();
        return Do("typing over the editor's text",
                  [pCode, &strText]
                  {
                      tour_input::Click(pCode);
                      tour_input::PressKey(pCode, 'A', true);
                      tour_input::TypeKeys(pCode, strText);
                      return ::testing::AssertionSuccess();
                  });
    }
    static std::string FileText(const std::filesystem::path& file)
    {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    // What the compile-results bar shows; empty while it is hidden.
    static CString CompilationResults()
    {
        CWnd* pResults = ShownBar("Compilation results");
        CString strReport;
        for (CWnd* pChild = pResults ? pResults->GetWindow(GW_CHILD) : nullptr; pChild;
             pChild = pChild->GetWindow(GW_HWNDNEXT))
            strReport += Title(pChild);
        return strReport;
    }
    static CRealPoint Tip()
    {
        CRealPoint tip(-1e9, -1e9);
        LithoGetDesignTip(&tip);
        return tip;
    }
};
