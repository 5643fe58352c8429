#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/ZoltApp.h"
#include "bench/files/RawFiles.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "litho/LithoCodeDoc.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"

namespace
{
constexpr int PROGRAM_LINES = 10000;

// The program in a folder of its own with its lithography face shown, every box answered OK.
class CProgram
{
public:
    CProgram()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CGuiApplication::StartForTests();
        CopyShippedIni(m_folder.Path());
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "LithoCodeWindowBench"));
        m_bStarted = m_pApp->InitInstance() != FALSE;
        PumpPendingMessages();
        if (m_bStarted)
            m_pApp->OnLithography();
        CMainLithoFrame* pFrame = m_bStarted ? m_pApp->GetMainLithoFrame() : nullptr;
        m_pView = pFrame ? pFrame->GetCodeView() : nullptr;
        for (int i = 0; i < PROGRAM_LINES - 2; ++i)
        {
            CString line;
            line.Format("  Point(Point = (%d, %d))\n", i % 500, i / 500);
            m_strText += line;
        }
        m_strText = "begin\n" + m_strText + "end\n";
    }
    ~CProgram()
    {
        if (m_bStarted)
            m_pApp->ExitInstance();
        m_pApp.reset();
        SetMessageBoxTestHook({});
    }
    CLithoCodeView* View() const { return m_pView; }
    const CString& Text() const { return m_strText; }

private:
    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    CLithoCodeView* m_pView = nullptr;
    bool m_bStarted = false;
    CString m_strText;
};

CProgram& Program()
{
    static CProgram program;
    return program;
}

// The code window holding the 10,000 lines; null, the benchmark skipped, when the program did not
// start.
CLithoCodeView* ViewWithTheProgram(benchmark::State& state)
{
    CLithoCodeView* pView = Program().View();
    if (!pView)
    {
        state.SkipWithError("the program did not start");
        return nullptr;
    }
    pView->SetSourceText(Program().Text());
    return pView;
}

// Apply of a 10,000-line program: the compile, the drawing configurations and the report.
// Yardstick: the compiler alone on the same text.
void ApplyTenThousandLines(benchmark::State& state)
{
    CProgram& program = Program();
    CLithoCodeView* pView = ViewWithTheProgram(state);
    if (!pView)
        return;
    CLithoCompiler compiler;
    MeasureAgainstYardstick(
        state,
        [&]
        {
            pView->GetCodeDocument()->SetModifiedFlag(FALSE);
            return pView->Compile(true, true) != FALSE;
        },
        [&]
        {
            std::unique_ptr<CLithoInstBlock> pBlock(compiler.CompileText(program.Text()));
            return pBlock != nullptr;
        });
}
BENCHMARK(ApplyTenThousandLines)->Unit(benchmark::kMillisecond);

// One step of the run's highlight in that text: the mark cleared and set on an instruction in its
// middle. Yardstick: the editor's text read once.
void HighlightStep(benchmark::State& state)
{
    CProgram& program = Program();
    CLithoCodeView* pView = ViewWithTheProgram(state);
    if (!pView)
        return;
    const int iMiddle = program.Text().GetLength() / 2;
    MeasureAgainstYardstick(
        state,
        [&]
        {
            pView->ClearHighlight();
            pView->HighlightRange(iMiddle, iMiddle + 20);
            return true;
        },
        [&]
        {
            const CString text = pView->GetSourceText();
            benchmark::DoNotOptimize(text.GetString());
            return !text.IsEmpty();
        });
}
BENCHMARK(HighlightStep)->Unit(benchmark::kMillisecond);

// A grid of 100 x 100 points over the design, one a line, as text.
CString PointGrid(double lfSize)
{
    CString text = "begin\n";
    for (int i = 0; i < PROGRAM_LINES; ++i)
    {
        CString line;
        line.Format("  Point(Point = (%.3f, %.3f))\n", (i % 100 - 49.5) * lfSize / 110,
                    (i / 100 - 49.5) * lfSize / 110);
        text += line;
    }
    return text + "end\n";
}

// Steps of a drag of 100 selected points in a 10,000-line program, each the mouse a pixel further:
// the figures moved, their texts refreshed and the program kept in step with the text, measured
// against the yardstick, which is given the code window.
template <class TYardstick> void MeasureDragSteps(benchmark::State& state, TYardstick yardstick)
{
    CLithoCodeView* pView = Program().View();
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    CLithoDesignView* pDesign = pFrame ? pFrame->GetDesignView() : nullptr;
    if (!pView || !pDesign)
    {
        state.SkipWithError("the program did not start");
        return;
    }
    const double lfSize = GetLithoSizeNanometers();
    const CString text = PointGrid(lfSize);
    pView->SetSourceText(text);
    pView->GetCodeDocument()->SetModifiedFlag(FALSE);
    if (!pView->Compile(true, true))
    {
        state.SkipWithError("the program did not compile");
        return;
    }
    const auto mouse = [pDesign, lfSize](UINT message, double column, double row, int dx)
    {
        CPoint p = pDesign->DesignToClient(
            CRealPoint((column - 49.5) * lfSize / 110, (row - 49.5) * lfSize / 110), nullptr, nullptr);
        p.x += dx;
        pDesign->SendMessage(message, 0, MAKELPARAM(p.x, p.y));
    };
    // A band around the first ten points of the first ten rows, then a press inside the selection.
    mouse(WM_LBUTTONDOWN, -0.5, -0.5, 0);
    mouse(WM_MOUSEMOVE, 9.5, 9.5, 0);
    mouse(WM_LBUTTONUP, 9.5, 9.5, 0);
    CLithoInstBlock* pSelection = pDesign->GetDesignDocument()->GetSelection();
    if (!pSelection || pSelection->GetChildCount() != 100)
    {
        state.SkipWithError("the band did not select 100 points");
        return;
    }
    mouse(WM_LBUTTONDOWN, 4.5, 4.5, 0);
    if (pDesign->GetDragState() != CLithoDesignView::DRAG_MOVE)
    {
        state.SkipWithError("the press did not start a move");
        return;
    }
    int iStep = 0;
    MeasureAgainstYardstick(
        state,
        [&]
        {
            ++iStep;
            mouse(WM_MOUSEMOVE, 4.5, 4.5, iStep % 2);
            return true;
        },
        [&] { return yardstick(pView); });
    mouse(WM_RBUTTONDOWN, 4.5, 4.5, 0);
}

// Yardstick: the compile of the whole text that each step once ran.
void DragStepOfAHundredFigures(benchmark::State& state)
{
    CLithoCompiler compiler;
    MeasureDragSteps(state,
                     [&compiler](CLithoCodeView* pView)
                     {
                         std::unique_ptr<CLithoInstBlock> pBlock(
                             compiler.CompileText(pView->GetSourceText()));
                         return pBlock != nullptr;
                     });
}
BENCHMARK(DragStepOfAHundredFigures)->Unit(benchmark::kMillisecond);

// Yardstick: the editor given its own text once, which any step that shows the moved figures'
// texts does at least.
void DragStepAgainstTheEditorsText(benchmark::State& state)
{
    MeasureDragSteps(state,
                     [](CLithoCodeView* pView)
                     {
                         pView->SetSourceText(pView->GetSourceText());
                         return true;
                     });
}
BENCHMARK(DragStepAgainstTheEditorsText)->Unit(benchmark::kMillisecond);
} // namespace
