#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "LithoFaceTest.h"
#include "common/RecordingCmdUI.h"
#include "common/SourceFolders.h"
#include "controls/DialogAskForValue.h"
#include "controls/NumericEdit.h"
#include "litho/DialogLithoCircles.h"
#include "litho/DialogLithoStripe.h"
#include "litho/DialogRescaleLithography.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoPatterns.h"
#include "litho/LithoSettings.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstPoint.h"
#include "litho/instructions/LithoInstText.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Module.h"
#include "resources/Resource.h"

namespace
{
CRealPoint StartOf(const CLithoInstruction* pLine)
{
    CRealPoint point;
    const auto* p = dynamic_cast<const CLithoInstLine*>(pLine);
    EXPECT_TRUE(p && p->EvaluateStartPoint(nullptr, &point));
    return point;
}

CRealPoint EndOf(const CLithoInstruction* pLine)
{
    CRealPoint point;
    const auto* p = dynamic_cast<const CLithoInstLine*>(pLine);
    EXPECT_TRUE(p && p->EvaluateEndPoint(nullptr, &point));
    return point;
}

CRealPoint PositionOf(const CLithoInstruction* pPoint)
{
    CRealPoint point;
    const auto* p = dynamic_cast<const CLithoInstPoint*>(pPoint);
    EXPECT_TRUE(p && p->EvaluatePosition(nullptr, &point));
    return point;
}

std::vector<CLithoInstruction*> Walked(CLithoInstruction* pRoot)
{
    std::vector<CLithoInstruction*> instructions;
    LithoWalk_t walk;
    walk.pCollected = &instructions;
    pRoot->WalkPositions(LITHO_WALK_COLLECT, walk);
    return instructions;
}

// The program holds the instructions and the tokens that a compile of the text would give it.
void ExpectProgramOfText(CLithoInstBlock* pProgram, const CString& text)
{
    CLithoCompiler compiler;
    compiler.UseOwnSymbols();
    const std::unique_ptr<CLithoInstBlock> pCompiled(compiler.CompileText(text));
    ASSERT_NE(pCompiled, nullptr) << text.GetString();
    const std::vector<CLithoInstruction*> program = Walked(pProgram);
    const std::vector<CLithoInstruction*> compiled = Walked(pCompiled.get());
    ASSERT_EQ(program.size(), compiled.size()) << text.GetString();
    for (std::size_t i = 0; i < program.size(); ++i)
    {
        EXPECT_STREQ(program[i]->GetRuntimeClassName(), compiled[i]->GetRuntimeClassName());
        ASSERT_EQ(program[i]->GetTokenCount(), compiled[i]->GetTokenCount()) << i << text.GetString();
        for (int t = 0; t < program[i]->GetTokenCount(); ++t)
        {
            const CToken mine = program[i]->GetToken(t);
            const CToken theirs = compiled[i]->GetToken(t);
            EXPECT_EQ(mine.GetPosition(), theirs.GetPosition()) << i << " " << theirs.GetText().GetString();
            EXPECT_EQ(mine.GetLineNumber(), theirs.GetLineNumber())
                << i << " " << theirs.GetText().GetString();
            EXPECT_EQ(mine.GetText(), theirs.GetText());
        }
    }
}

class LithoDesignToolsTest : public LithoFaceTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        SetTrackPopupMenuTestHook({});
        LithoFaceTest::TearDown();
    }
    CLithoInstBlock* Program() const { return Manager()->GetProgram(); }
    CLithoDesignDoc* Doc() const { return DesignView()->GetDesignDocument(); }
    int Selected() const { return Doc()->GetSelection() ? Doc()->GetSelection()->GetChildCount() : 0; }
    double L() const { return GetLithoSizeNanometers(); }
    CPoint Pixel(double x, double y) const
    {
        return DesignView()->DesignToClient(CRealPoint(x, y), nullptr, nullptr);
    }
    void Mouse(UINT message, double x, double y, UINT flags = 0) const
    {
        const CPoint p = Pixel(x, y);
        DesignView()->SendMessage(message, flags, MAKELPARAM(p.x, p.y));
    }
    void Command(UINT nID) const
    {
        DesignView()->SendMessage(WM_COMMAND, nID);
        PumpPendingMessages();
    }
    // The next dialogs are answered by the function, which ends them.
    void Answer(std::function<void(CDialog*)> answer) { SetDialogTestHook(std::move(answer)); }
    static void Press(CDialog* pDialog, UINT nID) { pDialog->SendMessage(WM_COMMAND, nID); }
    // One nm of the design in pixels, so that a test can place its points on whole pixels.
    double PixelSize() const
    {
        const RECT area = DesignView()->GetDrawingArea();
        return L() / (area.right - area.left - 1);
    }
};
} // namespace

TEST(LithoPatterns, PolygonsAndStripesFollowTheirParameters)
{
    // The polygon dialog's defaults at 1000 nm: 3 polygons of 8 sides, one start line each.
    std::unique_ptr<CLithoInstBlock> pPolygons = BuildLithoPolygons(8, 3, 1, 400, 450, 0);
    ASSERT_EQ(pPolygons->GetChildCount(), 3);
    const double radii[] = {400, 425, 450};
    for (int i = 0; i < 3; ++i)
    {
        const auto* pPolygon = dynamic_cast<const CLithoInstBlock*>(pPolygons->GetChild(i));
        ASSERT_NE(pPolygon, nullptr);
        ASSERT_EQ(pPolygon->GetChildCount(), 9);
        EXPECT_TRUE(dynamic_cast<const CLithoInstLine*>(pPolygon->GetChild(0))->IsMoveTo());
        EXPECT_NEAR(StartOf(pPolygon->GetChild(0)).x, radii[i], 1e-9);
        EXPECT_NEAR(StartOf(pPolygon->GetChild(0)).y, 0.0, 1e-9);
        // The last side closes the outline where it started.
        EXPECT_NEAR(EndOf(pPolygon->GetChild(8)).x, radii[i], 1e-4);
        EXPECT_NEAR(EndOf(pPolygon->GetChild(8)).y, 0.0, 1e-4);
    }
    // Two repeats retrace the outline from the same start angle.
    std::unique_ptr<CLithoInstBlock> pTwice = BuildLithoPolygons(4, 1, 2, 100, 100, 90);
    const auto* pOutline = dynamic_cast<const CLithoInstBlock*>(pTwice->GetChild(0));
    ASSERT_EQ(pOutline->GetChildCount(), 9);
    for (int i = 1; i <= 4; ++i)
    {
        EXPECT_NEAR(EndOf(pOutline->GetChild(i)).x, EndOf(pOutline->GetChild(i + 4)).x, 1e-9);
        EXPECT_NEAR(EndOf(pOutline->GetChild(i)).y, EndOf(pOutline->GetChild(i + 4)).y, 1e-9);
    }
    EXPECT_NEAR(StartOf(pOutline->GetChild(0)).y, 100.0, 1e-4);

    // One stripe: spacing 0, at y = -h/2, drawn there and back.
    std::unique_ptr<CLithoInstBlock> pOne = BuildLithoStripes(1, 1, 800, 100, 0);
    ASSERT_EQ(pOne->GetChildCount(), 3);
    EXPECT_EQ(StartOf(pOne->GetChild(0)), CRealPoint(-400, -50));
    EXPECT_EQ(EndOf(pOne->GetChild(1)), CRealPoint(400, -50));
    EXPECT_EQ(EndOf(pOne->GetChild(2)), CRealPoint(-400, -50));
    // Three stripes across the width, each with two passes.
    std::unique_ptr<CLithoInstBlock> pThree = BuildLithoStripes(3, 2, 100, 40, 0);
    ASSERT_EQ(pThree->GetChildCount(), 15);
    EXPECT_EQ(StartOf(pThree->GetChild(5)), CRealPoint(-50, 0));
    EXPECT_EQ(StartOf(pThree->GetChild(10)), CRealPoint(-50, 20));
    // Rotated by 90 degrees the stripe stands upright.
    std::unique_ptr<CLithoInstBlock> pTurned = BuildLithoStripes(1, 1, 100, 0, 90);
    EXPECT_NEAR(StartOf(pTurned->GetChild(0)).x, 0.0, 1e-4);
    EXPECT_NEAR(StartOf(pTurned->GetChild(0)).y, -50.0, 1e-4);
}

TEST_F(LithoDesignToolsTest, ThePolygonDialogKeepsItsValuesAndTheStripeDialogAlwaysStartsFromItsDefaults)
{
    ASSERT_DOUBLE_EQ(L(), 1000.0);
    {
        CDialogLithoCircles first(DesignView());
        EXPECT_EQ(first.GetSides(), 8);
        EXPECT_EQ(first.GetRotation(), 0.0);
        EXPECT_EQ(first.GetFirstRadius(), 400.0);
        EXPECT_DOUBLE_EQ(first.GetLastRadius(), 450.0);
        EXPECT_EQ(first.GetRadii(), 3);
        EXPECT_EQ(first.GetRepeats(), 1);
        Answer(
            [](CDialog* pDialog)
            {
                auto* pCircles = dynamic_cast<CDialogLithoCircles*>(pDialog);
                ASSERT_NE(pCircles, nullptr);
                EXPECT_EQ(pCircles->GetEdit(CDialogLithoCircles::FIRST_RADIUS)->GetValue(), 400.0);
                pCircles->GetEdit(CDialogLithoCircles::SIDES)->SetValue(5);
                pCircles->GetEdit(CDialogLithoCircles::FIRST_RADIUS)->SetValue(120.5);
                pCircles->GetEdit(CDialogLithoCircles::REPEATS)->SetValue(2);
                Press(pDialog, IDOK);
            });
        ASSERT_EQ(first.DoModal(), IDOK);
    }
    EXPECT_EQ(GetIniFile()->GetNumber("Polygon settings", "Polygon sides"), 5.0);
    EXPECT_EQ(GetIniFile()->GetNumber("Polygon settings", "First radius"), 120.5);
    CDialogLithoCircles second(DesignView());
    EXPECT_EQ(second.GetSides(), 5);
    EXPECT_EQ(second.GetFirstRadius(), 120.5);
    EXPECT_EQ(second.GetRepeats(), 2);
    EXPECT_DOUBLE_EQ(second.GetLastRadius(), 450.0);
    // Cancel writes nothing.
    Answer(
        [](CDialog* pDialog)
        {
            dynamic_cast<CDialogLithoCircles*>(pDialog)->GetEdit(CDialogLithoCircles::SIDES)->SetValue(9);
            Press(pDialog, IDCANCEL);
        });
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_EQ(GetIniFile()->GetNumber("Polygon settings", "Polygon sides"), 5.0);

    Answer(
        [](CDialog* pDialog)
        {
            dynamic_cast<CDialogLithoStripe*>(pDialog)->GetEdit(CDialogLithoStripe::LINES)->SetValue(3);
            Press(pDialog, IDOK);
        });
    {
        CDialogLithoStripe stripe(DesignView());
        ASSERT_EQ(stripe.DoModal(), IDOK);
        EXPECT_EQ(stripe.GetLines(), 3);
    }
    const CDialogLithoStripe again(DesignView());
    EXPECT_EQ(again.GetLength(), 800.0);
    EXPECT_EQ(again.GetWidth(), 100.0);
    EXPECT_EQ(again.GetLines(), 8);
    EXPECT_EQ(again.GetRotation(), 0.0);
    EXPECT_EQ(again.GetRepeats(), 1);
}

TEST_F(LithoDesignToolsTest, RescaleKeepsProportionOnRequestAndFitsTheProgramToTheWindow)
{
    struct Case_t
    {
        const char* pszProgram;
        double lfX;
        double lfY;
    };
    // No program, a single point at the origin and a point 100 by 50 nm off it.
    const Case_t cases[] = {{nullptr, 1.0, 1.0},
                            {"begin\n    Point (point = (0, 0))\nend\n", 1.0, 1.0},
                            {"begin\n    Point (point = (100, 50))\nend\n", 5.0, 5.0}};
    for (const Case_t& c : cases)
    {
        if (c.pszProgram)
            ASSERT_TRUE(Apply(c.pszProgram));
        else
            Manager()->ClearProgram();
        CDialogRescaleLithography dialog(DesignView());
        Answer(
            [&c](CDialog* pDialog)
            {
                auto* pRescale = dynamic_cast<CDialogRescaleLithography*>(pDialog);
                pDialog->CheckDlgButton(IDC_CHECK_FIT_LITHO_TO_WINDOW, 1);
                Press(pDialog, IDC_CHECK_FIT_LITHO_TO_WINDOW);
                EXPECT_DOUBLE_EQ(pRescale->GetXEdit()->GetValue(), c.lfX)
                    << (c.pszProgram ? c.pszProgram : "none");
                EXPECT_DOUBLE_EQ(pRescale->GetYEdit()->GetValue(), c.lfY);
                EXPECT_FALSE(pDialog->GetDlgItem(IDC_EDIT_X_SCALE_FACTOR)->IsWindowEnabled());
                EXPECT_FALSE(pDialog->GetDlgItem(IDC_SPIN_SCALE_Y_FACTOR)->IsWindowEnabled());
                Press(pDialog, IDCANCEL);
            });
        dialog.DoModal();
    }

    // Typing 2 into X with Keep proportion sets Y; without it Y is free and keeps its value.
    CDialogRescaleLithography dialog(DesignView());
    Answer(
        [](CDialog* pDialog)
        {
            auto* pRescale = dynamic_cast<CDialogRescaleLithography*>(pDialog);
            EXPECT_FALSE(pDialog->GetDlgItem(IDC_EDIT_Y_SCALE_FACTOR)->IsWindowEnabled());
            pRescale->GetXEdit()->SetWindowText("2");
            EXPECT_DOUBLE_EQ(pRescale->GetYEdit()->GetValue(), 2.0);
            pDialog->CheckDlgButton(IDC_CHECK_KEEP_PROPORTION, 0);
            Press(pDialog, IDC_CHECK_KEEP_PROPORTION);
            EXPECT_TRUE(pDialog->GetDlgItem(IDC_EDIT_Y_SCALE_FACTOR)->IsWindowEnabled());
            EXPECT_DOUBLE_EQ(pRescale->GetYEdit()->GetValue(), 2.0);
            pRescale->GetYEdit()->SetWindowText("3");
            EXPECT_DOUBLE_EQ(pRescale->GetXEdit()->GetValue(), 2.0);
            Press(pDialog, IDOK);
        });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetXFactor(), 2.0);
    EXPECT_EQ(dialog.GetYFactor(), 3.0);
}

TEST_F(LithoDesignToolsTest, RescaleFromTheTransformMenuAndFromTheSelectionsMenuRewritesTheText)
{
    ASSERT_TRUE(Apply("begin\n    Point (point = (10, 20))\n    Point (point = (-30, 40))\nend\n"));
    Answer(
        [](CDialog* pDialog)
        {
            dynamic_cast<CDialogRescaleLithography*>(pDialog)->GetXEdit()->SetWindowText("2");
            Press(pDialog, IDOK);
        });
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_LITHO_RESCALE);
    PumpPendingMessages();
    EXPECT_EQ(CodeView()->GetSourceText(),
              "begin\n    Point (point = (20, 40))\n    Point (point = (-60, 80))\nend\n");
    EXPECT_EQ(DesignView()->GetUndoDepth(), 1);

    // The context menu of the selection offers Rescale, which scales only the selection.
    Mouse(WM_LBUTTONDOWN, 20, 40);
    Mouse(WM_LBUTTONUP, 20, 40);
    ASSERT_EQ(Selected(), 1);
    Mouse(WM_MOUSEMOVE, 20, 40);
    bool bOffered = false;
    SetTrackPopupMenuTestHook(
        [&bOffered](CMenu* pMenu)
        {
            for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
                bOffered = bOffered || pMenu->GetMenuItemID(i) == ID_POPUP_LITHO_RESCALE;
            return static_cast<UINT>(ID_POPUP_LITHO_RESCALE);
        });
    Answer(
        [](CDialog* pDialog)
        {
            dynamic_cast<CDialogRescaleLithography*>(pDialog)->GetXEdit()->SetWindowText("0.5");
            Press(pDialog, IDOK);
        });
    const CPoint p = Pixel(20, 40);
    DesignView()->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(p.x, p.y));
    PumpPendingMessages();
    EXPECT_TRUE(bOffered);
    EXPECT_EQ(CodeView()->GetSourceText(),
              "begin\n    Point (point = (10, 20))\n    Point (point = (-60, 80))\nend\n");
}

TEST_F(LithoDesignToolsTest, DotsArePlacedOnePerClickEachItsOwnUndoStepUntilTheRightButton)
{
    ASSERT_TRUE(Apply("begin\nend\n"));
    const double px = PixelSize();
    Command(ID_PLOT_DOT);
    EXPECT_EQ(DesignView()->GetActiveTool(), CLithoDesignView::TOOL_DOT);
    EXPECT_TRUE(DesignView()->IsCursorConfined());
    Mouse(WM_LBUTTONDOWN, 100, 100);
    Mouse(WM_LBUTTONDOWN, -200, 50);
    ASSERT_EQ(Program()->GetChildCount(), 2);
    EXPECT_NEAR(PositionOf(Program()->GetChild(0)).x, 100, px);
    EXPECT_NEAR(PositionOf(Program()->GetChild(1)).y, 50, px);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 2);
    // The dot tool is still there until the right button.
    EXPECT_EQ(DesignView()->GetActiveTool(), CLithoDesignView::TOOL_DOT);
    Mouse(WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(DesignView()->GetActiveTool(), CLithoDesignView::TOOL_NONE);
    EXPECT_EQ(DesignView()->GetPlacingFigure(), nullptr);
    EXPECT_FALSE(DesignView()->IsCursorConfined());
    EXPECT_EQ(Program()->GetChildCount(), 2);
    // Each undo takes one dot away.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Program()->GetChildCount(), 1);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Program()->GetChildCount(), 0);
    EXPECT_FALSE(DesignView()->IsUndoAvailable());
    // Undo on an empty stack does nothing; redo brings the dots back.
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Program()->GetChildCount(), 1);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(Program()->GetChildCount(), 2);
    EXPECT_FALSE(DesignView()->IsRedoAvailable());
}

TEST_F(LithoDesignToolsTest, TheRightButtonCancelsAHalfLineAndFinishesAPolylineWithOneSegment)
{
    ASSERT_TRUE(Apply("begin\nend\n"));
    Command(ID_PLOT_LINE);
    Mouse(WM_LBUTTONDOWN, -100, -100);
    Mouse(WM_MOUSEMOVE, 50, 50);
    Mouse(WM_RBUTTONDOWN, 50, 50);
    EXPECT_EQ(Program()->GetChildCount(), 0);
    EXPECT_EQ(DesignView()->GetActiveTool(), CLithoDesignView::TOOL_NONE);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 0);

    // Two clicks make a line at once.
    Command(ID_PLOT_LINE);
    Mouse(WM_LBUTTONDOWN, -100, -100);
    Mouse(WM_LBUTTONDOWN, 100, 100);
    ASSERT_EQ(Program()->GetChildCount(), 1);
    EXPECT_NE(dynamic_cast<CLithoInstLine*>(Program()->GetChild(0)), nullptr);

    Command(ID_PLOT_MULTILINE);
    Mouse(WM_LBUTTONDOWN, 0, 0);
    // With only its first point the polyline is cancelled ...
    Mouse(WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(Program()->GetChildCount(), 1);
    // ... with one segment it is finished.
    Command(ID_PLOT_MULTILINE);
    Mouse(WM_LBUTTONDOWN, 0, 0);
    Mouse(WM_LBUTTONDOWN, 200, 0);
    Mouse(WM_RBUTTONDOWN, 200, 0);
    ASSERT_EQ(Program()->GetChildCount(), 2);
    // Its text compiled, the polyline is the block of its line.
    const auto* pPolyline = dynamic_cast<CLithoInstBlock*>(Program()->GetChild(1));
    ASSERT_NE(pPolyline, nullptr);
    EXPECT_EQ(pPolyline->GetChildCount(), 1);
    EXPECT_NE(CodeView()->GetSourceText().Find("// Multiline block"), -1);
    EXPECT_FALSE(DesignView()->IsCursorConfined());
}

// A polyline just drawn is moved, turned or dragged as a block of its own lines: each move
// rewrites each line once, where the lines' old text used to stay beside their new one.
TEST_F(LithoDesignToolsTest, APolylineJustDrawnMovesWithItsLinesWrittenOnce)
{
    ASSERT_TRUE(Apply("begin\n    Point (point = (300, 300))\nend\n"));
    const auto lines = [this]
    {
        const CString text = CodeView()->GetSourceText();
        int n = 0;
        for (int i = text.Find("Line ("); i >= 0; i = text.Find("Line (", i + 1))
            ++n;
        return n;
    };
    const auto draw = [this]
    {
        Command(ID_PLOT_MULTILINE);
        Mouse(WM_LBUTTONDOWN, -200, 0);
        Mouse(WM_LBUTTONDOWN, 0, 0);
        Mouse(WM_LBUTTONDOWN, 0, -200);
        Mouse(WM_RBUTTONDOWN, 0, -200);
        ASSERT_EQ(Program()->GetChildCount(), 2);
        // Drawn again after Select None, the new figure is the only one selected.
        Command(ID_SELECT_NONE);
        Mouse(WM_LBUTTONDOWN, -100, 0);
        Mouse(WM_LBUTTONUP, -100, 0);
        ASSERT_EQ(Selected(), 1);
        ASSERT_EQ(Doc()->GetSelection()->GetChild(0), Program()->GetChild(1));
    };
    const struct
    {
        const char* pszMove;
        std::function<void()> move;
    } moves[] = {
        {"an arrow key", [this] { DesignView()->SendMessage(WM_KEYDOWN, VK_RIGHT, 0); }},
        {"a drag of two steps",
         [this]
         {
             // Inside the frame, away from its edges.
             Mouse(WM_MOUSEMOVE, -100, -100);
             Mouse(WM_LBUTTONDOWN, -100, -100);
             Mouse(WM_MOUSEMOVE, -50, -100);
             Mouse(WM_MOUSEMOVE, 0, -50);
             Mouse(WM_LBUTTONUP, 0, -50);
         }},
        {"a rotation",
         [this]
         {
             Answer([](CDialog* pDialog) { Press(pDialog, IDOK); });
             Command(ID_LITHO_TRANSFORM_ROTATE);
         }},
    };
    for (const auto& m : moves)
    {
        SCOPED_TRACE(m.pszMove);
        ASSERT_TRUE(Apply("begin\n    Point (point = (300, 300))\nend\n"));
        ASSERT_NO_FATAL_FAILURE(draw());
        EXPECT_EQ(lines(), 2) << CodeView()->GetSourceText().GetString();
        const auto* pDrawn = dynamic_cast<CLithoInstBlock*>(Program()->GetChild(1));
        ASSERT_NE(pDrawn, nullptr);
        const CRealPoint before = StartOf(pDrawn->GetChild(0));
        const CRealPoint lastBefore = EndOf(pDrawn->GetChild(1));
        m.move();
        EXPECT_EQ(lines(), 2) << CodeView()->GetSourceText().GetString();
        EXPECT_EQ(CodeView()->GetSourceText().Replace("// Multiline block", "// Multiline block"), 1);
        ExpectProgramOfText(Program(), CodeView()->GetSourceText());
        const auto* pPolyline = dynamic_cast<CLithoInstBlock*>(Program()->GetChild(1));
        ASSERT_NE(pPolyline, nullptr);
        ASSERT_EQ(pPolyline->GetChildCount(), 2);
        // The whole polyline moved, its shape kept.
        const CRealPoint moved = StartOf(pPolyline->GetChild(0)) - before;
        const CRealPoint lastMoved = EndOf(pPolyline->GetChild(1)) - lastBefore;
        EXPECT_GT(std::abs(moved.x) + std::abs(moved.y), 0.0);
        if (m.pszMove != std::string("a rotation"))
        {
            EXPECT_NEAR(lastMoved.x, moved.x, 1e-6);
            EXPECT_NEAR(lastMoved.y, moved.y, 1e-6);
        }
    }
}

TEST_F(LithoDesignToolsTest, AToolAskedForWhileAnotherWaitsSaysWhyOrEndsTheWaitingFigureForAPattern)
{
    ASSERT_TRUE(Apply("begin\nend\n"));
    Command(ID_PLOT_DOT);
    Mouse(WM_LBUTTONDOWN, 100, 100);
    ASSERT_EQ(Program()->GetChildCount(), 1);
    // The dot tool waits for its next click: a click tool is refused, and the status bar says why.
    Command(ID_PLOT_MULTILINE);
    EXPECT_EQ(DesignView()->GetActiveTool(), CLithoDesignView::TOOL_DOT);
    EXPECT_EQ(m_pFrame->GetStatusText(2), "Finish the figure being placed first: the right button ends it");

    // A pattern tool ends the waiting dot as the right button would, and its pattern follows the
    // mouse; the dots placed stay.
    Answer([](CDialog* pDialog) { Press(pDialog, IDOK); });
    Command(ID_PLOT_STRIPE);
    EXPECT_EQ(DesignView()->GetActiveTool(), CLithoDesignView::TOOL_NONE);
    EXPECT_EQ(DesignView()->GetPlacingFigure(), nullptr);
    ASSERT_EQ(Program()->GetChildCount(), 2);
    EXPECT_TRUE(DesignView()->IsPlacingPattern());
    // While the pattern is being put down, every other tool waits for its click.
    for (const UINT nID : {ID_PLOT_LINE, ID_PLOT_CIRCLES})
    {
        Command(nID);
        EXPECT_EQ(DesignView()->GetActiveTool(), CLithoDesignView::TOOL_NONE) << nID;
        EXPECT_EQ(m_pFrame->GetStatusText(2), "Put the pattern down with a click first") << nID;
    }
    EXPECT_EQ(Program()->GetChildCount(), 2);
    Mouse(WM_MOUSEMOVE, 0, 0);
    Mouse(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(DesignView()->IsPlacingPattern());

    // A polyline of one segment still taking points is finished, not lost, before the polygons.
    Command(ID_PLOT_MULTILINE);
    Mouse(WM_LBUTTONDOWN, 0, 0);
    Mouse(WM_LBUTTONDOWN, 200, 0);
    Command(ID_PLOT_CIRCLES);
    ASSERT_EQ(Program()->GetChildCount(), 4);
    const auto* pPolyline = dynamic_cast<const CLithoInstBlock*>(Program()->GetChild(2));
    ASSERT_NE(pPolyline, nullptr) << CodeView()->GetSourceText().GetString();
    EXPECT_NEAR(EndOf(pPolyline->GetChild(0)).x, 200, PixelSize());
    EXPECT_NE(CodeView()->GetSourceText().Find("// Multiline block"), -1);
    EXPECT_TRUE(DesignView()->IsPlacingPattern());
    Mouse(WM_MOUSEMOVE, 0, 0);
    Mouse(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(DesignView()->IsCursorConfined());
    // The polyline and the polygons are two undo steps.
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Program()->GetChildCount(), 2);
}

TEST_F(LithoDesignToolsTest, SelectNoneNeedsASelectionAndEmptiesIt)
{
    ASSERT_TRUE(Apply("begin\n  Point(Point = (1, 2))\nend\n"));
    const auto enabled = [this](UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(DesignView(), FALSE);
        return state.m_iEnabled == 1;
    };
    EXPECT_FALSE(enabled(ID_SELECT_NONE));
    Command(ID_SELECT_ALL);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(enabled(ID_SELECT_NONE));
    Command(ID_SELECT_NONE);
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(Program()->GetChild(0)->IsSelected());
    EXPECT_FALSE(enabled(ID_SELECT_NONE));
}

TEST_F(LithoDesignToolsTest, APolygonPatternFollowsTheMouseUntilReleasedAndOneUndoTakesItAway)
{
    ASSERT_TRUE(Apply("begin\nend\n"));
    Answer([](CDialog* pDialog) { Press(pDialog, IDOK); });
    Command(ID_PLOT_CIRCLES);
    ASSERT_EQ(Program()->GetChildCount(), 1);
    EXPECT_TRUE(DesignView()->IsToolBusy());
    EXPECT_TRUE(DesignView()->IsPlacingPattern());
    EXPECT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_MOVE);
    EXPECT_EQ(Selected(), 1);
    // The press of the placing click is ignored, the right button too.
    Mouse(WM_LBUTTONDOWN, 0, 0);
    Mouse(WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_MOVE);
    const double px = PixelSize();
    const auto firstVertex = [this]
    {
        const auto* pOuter = dynamic_cast<const CLithoInstBlock*>(Program()->GetChild(0));
        const auto* pPolygon = pOuter ? dynamic_cast<const CLithoInstBlock*>(pOuter->GetChild(0)) : nullptr;
        return pPolygon ? StartOf(pPolygon->GetChild(0)) : CRealPoint(-1e9, -1e9);
    };
    const CRealPoint before = firstVertex();
    EXPECT_NEAR(before.x, 400, 1e-6);
    // The placing put the mouse at the client's centre: the pattern moves from there.
    CRect client;
    DesignView()->GetClientRect(&client);
    const CRealPoint centre = DesignView()->ClientToDesign(
        CPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2), false);
    Mouse(WM_MOUSEMOVE, 100, 0);
    Mouse(WM_LBUTTONUP, 100, 0);
    EXPECT_FALSE(DesignView()->IsToolBusy());
    EXPECT_FALSE(DesignView()->IsPlacingPattern());
    EXPECT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_NONE);
    ASSERT_EQ(Program()->GetChildCount(), 1);
    EXPECT_NEAR(firstVertex().x, 400 + 100 - centre.x, 3 * px);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 1);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Program()->GetChildCount(), 0);
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\nend\n");
}

TEST_F(LithoDesignToolsTest, AFigureThatCannotBeInsertedLeavesNothingSelectedHeldOrUndoable)
{
    ASSERT_TRUE(Apply("begin\nend\n"));
    // Without a program no figure has a place in the text.
    Manager()->ClearProgram();
    Answer([](CDialog* pDialog) { Press(pDialog, IDOK); });
    Command(ID_PLOT_STRIPE);
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(DesignView()->IsToolBusy());
    EXPECT_FALSE(DesignView()->IsPlacingPattern());
    EXPECT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_NONE);
    EXPECT_FALSE(DesignView()->IsCursorConfined());
    EXPECT_EQ(DesignView()->GetUndoDepth(), 0);
    // A move and a release afterwards touch nothing that is gone.
    Mouse(WM_MOUSEMOVE, 10, 10);
    Mouse(WM_LBUTTONUP, 10, 10);
    Command(ID_PLOT_DOT);
    Mouse(WM_LBUTTONDOWN, 10, 10);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 0);
    Mouse(WM_RBUTTONDOWN, 10, 10);
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\nend\n");
}

TEST_F(LithoDesignToolsTest, ClicksAndBandsSelectTheFiguresTheyReach)
{
    ASSERT_TRUE(Apply("begin\n    Point (point = (100, 0))\n    Point (point = (-100, 0))\n"
                      "    Line (Begin = (-300, -300), End = (300, -300))\nend\n"));
    const auto isSelected = [this](int i) { return Program()->GetChild(i)->IsSelected(); };
    // The nearest figure within 5 % of the size; the earlier of two at the same distance.
    Mouse(WM_LBUTTONDOWN, 90, 0);
    Mouse(WM_LBUTTONUP, 90, 0);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(isSelected(0));
    Mouse(WM_LBUTTONDOWN, 0, 0);
    Mouse(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Selected(), 0);
    Mouse(WM_LBUTTONDOWN, 0, 20);
    Mouse(WM_LBUTTONUP, 0, 20);
    EXPECT_EQ(Selected(), 0) << "100 nm from both points is farther than 50 nm";
    // Control adds a figure and takes a selected one away.
    Mouse(WM_LBUTTONDOWN, -100, 10);
    Mouse(WM_LBUTTONUP, -100, 10);
    Mouse(WM_LBUTTONDOWN, 0, -290, MK_CONTROL);
    Mouse(WM_LBUTTONUP, 0, -290, MK_CONTROL);
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(isSelected(1) && isSelected(2));
    Mouse(WM_LBUTTONDOWN, -100, 10, MK_CONTROL);
    Mouse(WM_LBUTTONUP, -100, 10, MK_CONTROL);
    EXPECT_EQ(Selected(), 1);
    EXPECT_FALSE(isSelected(1));
    EXPECT_TRUE(isSelected(2));
    // A band round one point and one end of the line takes the point only.
    Mouse(WM_LBUTTONDOWN, 0, 100);
    Mouse(WM_MOUSEMOVE, 0, -400);
    Mouse(WM_MOUSEMOVE, 400, -400);
    Mouse(WM_LBUTTONUP, 400, -400);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(isSelected(0));
    EXPECT_FALSE(isSelected(2));
    Command(ID_SELECT_ALL);
    EXPECT_EQ(Selected(), 3);
    Command(ID_SELECT_NONE);
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(isSelected(0));
}

TEST_F(LithoDesignToolsTest, RotateTurnsTheSelectionOrElseTheWholeProgramAboutItsCentreAsOneUndoStep)
{
    const CString program = "begin\n    Line (Begin = (0, 0), End = (200, 0))\n"
                            "    Point (point = (-300, -300))\nend\n";
    ASSERT_TRUE(Apply(program));
    double lfShown = 0.0;
    const auto angle = [this, &lfShown](double lfAngle, UINT nButton)
    {
        Answer(
            [&lfShown, lfAngle, nButton](CDialog* pDialog)
            {
                auto* pAsk = dynamic_cast<CDialogAskForValue*>(pDialog);
                ASSERT_NE(pAsk, nullptr);
                lfShown = pAsk->GetNumericEdit()->GetValue();
                pAsk->GetNumericEdit()->SetValue(lfAngle);
                Press(pDialog, nButton);
            });
        Command(ID_LITHO_TRANSFORM_ROTATE);
    };
    // While a figure takes its points nothing turns, and the status bar says why.
    Command(ID_PLOT_DOT);
    angle(45, IDOK);
    EXPECT_EQ(m_pFrame->GetStatusText(2), "Finish the figure being placed first: the right button ends it");
    EXPECT_EQ(lfShown, 0.0);
    Mouse(WM_RBUTTONDOWN, 0, 0);
    // Cancel turns nothing.
    angle(45, IDCANCEL);
    EXPECT_EQ(lfShown, 90.0);
    EXPECT_EQ(CodeView()->GetSourceText(), program);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 0);

    // The selected line turns about its middle.
    Mouse(WM_LBUTTONDOWN, 100, 0);
    Mouse(WM_LBUTTONUP, 100, 0);
    ASSERT_EQ(Selected(), 1);
    angle(90, IDOK);
    // The turn takes the single-precision pi of the lithography's geometry.
    constexpr double EPS = 1e-4;
    EXPECT_NEAR(StartOf(Program()->GetChild(0)).x, 100, EPS);
    EXPECT_NEAR(StartOf(Program()->GetChild(0)).y, -100, EPS);
    EXPECT_NEAR(EndOf(Program()->GetChild(0)).y, 100, EPS);
    EXPECT_EQ(PositionOf(Program()->GetChild(1)), CRealPoint(-300, -300));
    EXPECT_EQ(DesignView()->GetUndoDepth(), 1);

    // Without a selection the whole program turns about the middle of its box, (-100, -100):
    // a half turn brings the point to (100, 100) and the line's end to (-300, -300).
    Command(ID_SELECT_NONE);
    angle(180, IDOK);
    EXPECT_EQ(lfShown, 90.0);
    EXPECT_EQ(Selected(), 2);
    EXPECT_NEAR(PositionOf(Program()->GetChild(1)).x, 100, EPS);
    EXPECT_NEAR(PositionOf(Program()->GetChild(1)).y, 100, EPS);
    EXPECT_NEAR(EndOf(Program()->GetChild(0)).x, -300, EPS);
    EXPECT_NEAR(EndOf(Program()->GetChild(0)).y, -300, EPS);
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(CodeView()->GetSourceText(), program);

    // A text, alone or in a block, goes round the middle with the rest but stays upright: a
    // quarter turn about the middle of the whole, (0, 0), takes its middle from m to (-m.y, m.x)
    // and keeps its box's size.
    std::filesystem::copy_file(std::filesystem::path(ResourcesDir()) / "Litho" / "Normal.fnt",
                               LithoFolder() / "Normal.fnt");
    CLithoInstText text;
    text.SetContents("Zo", LithoNumberConstant(60.0), LithoNumberConstant(100.0), LithoNumberConstant(150.0),
                     nullptr, "");
    ASSERT_FALSE(text.IsEmpty());
    const auto box = [](const CLithoInstruction* pFigure)
    {
        CRealPoint topLeft;
        CRealPoint bottomRight;
        pFigure->GetBoundingBox(&topLeft, &bottomRight);
        return std::make_pair(topLeft, bottomRight);
    };
    const auto [textTopLeft, textBottomRight] = box(&text);
    const CRealPoint middle((textTopLeft.x + textBottomRight.x) / 2, (textTopLeft.y + textBottomRight.y) / 2);
    CString textSource = text.GetSourceCode(1, true);
    textSource.Remove('\r');
    const CString withText[] = {
        "begin\n    Line (Begin = (-400, -400), End = (400, 400))\n" + textSource + "\nend\n",
        "begin\n    Line (Begin = (-400, -400), End = (400, 400))\n    begin\n    " + textSource +
            "\n    end\nend\n",
    };
    for (const CString& source : withText)
    {
        SCOPED_TRACE(source.GetString());
        ASSERT_TRUE(Apply(source));
        Command(ID_SELECT_NONE);
        angle(90, IDOK);
        const auto [turnedTopLeft, turnedBottomRight] = box(Program()->GetChild(1));
        EXPECT_NEAR((turnedTopLeft.x + turnedBottomRight.x) / 2, -middle.y, 0.01);
        EXPECT_NEAR((turnedTopLeft.y + turnedBottomRight.y) / 2, middle.x, 0.01);
        EXPECT_NEAR(turnedBottomRight.x - turnedTopLeft.x, textBottomRight.x - textTopLeft.x, 0.01);
        EXPECT_NEAR(turnedTopLeft.y - turnedBottomRight.y, textTopLeft.y - textBottomRight.y, 0.01);
        ExpectProgramOfText(Program(), CodeView()->GetSourceText());
    }
}

TEST_F(LithoDesignToolsTest, ADragMovesTheSelectionAndTheRightButtonPutsItBack)
{
    const CString program = "begin\n    Line (Begin = (-300, -300), End = (300, 300))\nend\n";
    ASSERT_TRUE(Apply(program));
    const double px = PixelSize();
    Command(ID_SELECT_ALL);
    ASSERT_EQ(Selected(), 1);
    const HCURSOR hOpenHand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_CURSOR_HAND_OPENED));
    ASSERT_NE(hOpenHand, nullptr);
    const auto cursor = [this] { return GetWindowCursor(DesignView()->GetSafeHwnd()); };
    Mouse(WM_MOUSEMOVE, 10, -10);
    EXPECT_EQ(cursor(), LoadCursor(nullptr, IDC_SIZEALL));
    // The open hand holds the selection from the press to the end of the drag.
    Mouse(WM_LBUTTONDOWN, 10, -10);
    EXPECT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_MOVE);
    EXPECT_EQ(cursor(), hOpenHand);
    Mouse(WM_MOUSEMOVE, 60, -10);
    Mouse(WM_MOUSEMOVE, 110, -10);
    EXPECT_NEAR(StartOf(Program()->GetChild(0)).x, -200, 2 * px);
    EXPECT_EQ(cursor(), hOpenHand);
    Mouse(WM_RBUTTONDOWN, 110, -10);
    EXPECT_NE(cursor(), hOpenHand);
    EXPECT_EQ(CodeView()->GetSourceText(), program);
    EXPECT_EQ(StartOf(Program()->GetChild(0)), CRealPoint(-300, -300));
    EXPECT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_NONE);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 0);

    // Released, the move is one undo step; redo moves it again.
    Command(ID_SELECT_ALL);
    Mouse(WM_LBUTTONDOWN, 10, -10);
    Mouse(WM_MOUSEMOVE, 10, 90);
    Mouse(WM_LBUTTONUP, 10, 90);
    EXPECT_EQ(cursor(), LoadCursor(nullptr, IDC_SIZEALL));
    const CRealPoint moved = StartOf(Program()->GetChild(0));
    EXPECT_NEAR(moved.y, -200, 2 * px);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 1);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(StartOf(Program()->GetChild(0)), CRealPoint(-300, -300));
    Command(ID_EDIT_REDO);
    EXPECT_EQ(StartOf(Program()->GetChild(0)), moved);
}

TEST_F(LithoDesignToolsTest, PastedCopiesMoveTowardsTheCentreOrByTheGridStep)
{
    struct Case_t
    {
        double x;
        double y;
        bool bGrid;
        CRealPoint pasted;
    };
    // d = 5 % of 1000 nm; a grid step of 3 d lets the offset grow by 1.9 until it snaps to one step.
    const Case_t cases[] = {
        {200, 100, false, {150, 50}},   {-200, -100, false, {-150, -50}}, {200, -100, false, {150, -50}},
        {-200, 100, false, {-150, 50}}, {-200, 100, true, {-50, 250}},    {200, 100, true, {350, 250}},
    };
    for (const Case_t& c : cases)
    {
        CString program;
        program.Format("begin\n    Point (point = (%g, %g))\nend\n", c.x, c.y);
        ASSERT_TRUE(Apply(program));
        CGraphicLayerGrid* pGrid = DesignView()->GetGridLayer();
        pGrid->SetStep(150, 150);
        pGrid->SetActive(c.bGrid ? TRUE : FALSE);
        Command(ID_SELECT_ALL);
        Command(ID_EDIT_COPY);
        Command(ID_EDIT_PASTE);
        ASSERT_EQ(Program()->GetChildCount(), 2) << program.GetString();
        EXPECT_EQ(PositionOf(Program()->GetChild(1)), c.pasted) << program.GetString();
        // The copy is the new selection.
        EXPECT_EQ(Selected(), 1);
        EXPECT_TRUE(Program()->GetChild(1)->IsSelected());
        EXPECT_FALSE(Program()->GetChild(0)->IsSelected());
        pGrid->SetActive(FALSE);
    }
}

TEST_F(LithoDesignToolsTest, CutDeleteAndPasteWorkThroughTheTextAndNeedWhatTheyActOn)
{
    ASSERT_TRUE(Apply("begin\n    Point (point = (100, 0))\n    Point (point = (-100, 0))\nend\n"));
    // Nothing selected, nothing copied: the commands do nothing.
    Command(ID_EDIT_CUT);
    Command(ID_EDIT_CLEAR);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(Program()->GetChildCount(), 2);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 0);
    Mouse(WM_LBUTTONDOWN, 100, 0);
    Mouse(WM_LBUTTONUP, 100, 0);
    Command(ID_EDIT_CUT);
    ASSERT_EQ(Program()->GetChildCount(), 1);
    EXPECT_EQ(PositionOf(Program()->GetChild(0)), CRealPoint(-100, 0));
    EXPECT_EQ(Selected(), 0);
    ASSERT_EQ(Doc()->GetClipboard()->GetChildCount(), 1);
    Command(ID_EDIT_PASTE);
    ASSERT_EQ(Program()->GetChildCount(), 2);
    EXPECT_EQ(PositionOf(Program()->GetChild(1)), CRealPoint(50, -50));
    Command(ID_EDIT_CLEAR);
    EXPECT_EQ(Program()->GetChildCount(), 1);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 3);
}

TEST(LithoResize, TheGrabbedEdgesScaleAboutTheOppositeOnesAndADegenerateAxisStaysAsItIs)
{
    const CRealPoint lowerLeft(0, 0);
    const CRealPoint upperRight(100, 50);
    struct Case_t
    {
        int iEdges;
        CRealPoint u;
        LithoResize_t expected;
    };
    const Case_t cases[] = {
        {LITHO_EDGE_TOP | LITHO_EDGE_RIGHT, {150, 75}, {1.5, 1.5, 0, 0}},
        {LITHO_EDGE_TOP | LITHO_EDGE_LEFT, {-50, 75}, {1.5, 1.5, -50, 0}},
        {LITHO_EDGE_BOTTOM | LITHO_EDGE_RIGHT, {150, -25}, {1.5, 1.5, 0, -25}},
        {LITHO_EDGE_BOTTOM | LITHO_EDGE_LEFT, {-50, -25}, {1.5, 1.5, -50, -25}},
        {LITHO_EDGE_TOP, {999, 100}, {1, 2, 0, 0}},
        {LITHO_EDGE_BOTTOM, {999, 25}, {1, 0.5, 0, 25}},
        {LITHO_EDGE_RIGHT, {50, 999}, {0.5, 1, 0, 0}},
        {LITHO_EDGE_LEFT, {50, 999}, {0.5, 1, 50, 0}},
        // Dragged past the fixed edge: a factor of 0 or less keeps the axis.
        {LITHO_EDGE_RIGHT, {-10, 0}, {1, 1, 0, 0}},
        {LITHO_EDGE_TOP, {0, std::nan("")}, {1, 1, 0, 0}},
    };
    for (const Case_t& c : cases)
    {
        const LithoResize_t r = LithoResizeTransform(c.iEdges, lowerLeft, upperRight, c.u);
        EXPECT_DOUBLE_EQ(r.sx, c.expected.sx) << c.iEdges;
        EXPECT_DOUBLE_EQ(r.sy, c.expected.sy) << c.iEdges;
        EXPECT_DOUBLE_EQ(r.ox, c.expected.ox) << c.iEdges;
        EXPECT_DOUBLE_EQ(r.oy, c.expected.oy) << c.iEdges;
    }
    // A vertical line's box has no width: resized by a corner it keeps finite coordinates.
    CLithoInstLine line;
    line.SetStartPoint(0, -100);
    line.SetEndPoint(0, 100);
    const LithoResize_t r = LithoResizeTransform(LITHO_EDGE_TOP | LITHO_EDGE_RIGHT, CRealPoint(0, -100),
                                                 CRealPoint(0, 100), {40, 200});
    EXPECT_EQ(r.sx, 1.0);
    EXPECT_EQ(r.ox, 0.0);
    line.Scale(r.sx, r.sy);
    line.Move(r.ox, r.oy);
    EXPECT_TRUE(std::isfinite(StartOf(&line).x) && std::isfinite(StartOf(&line).y));
    EXPECT_EQ(EndOf(&line), CRealPoint(0, 200));
    EXPECT_EQ(StartOf(&line), CRealPoint(0, -100));
}

TEST_F(LithoDesignToolsTest, AnEdgeOfTheFrameResizesTheSelectionUnlessTheFrameIsNarrowerThanTheGrab)
{
    ASSERT_TRUE(Apply("begin\n    Point (point = (-100, -50))\n    Point (point = (100, 50))\nend\n"));
    const double px = PixelSize();
    Command(ID_SELECT_ALL);
    Mouse(WM_MOUSEMOVE, 100, 0);
    EXPECT_EQ(DesignView()->GetGrabbedEdges(), LITHO_EDGE_RIGHT);
    EXPECT_EQ(GetWindowCursor(DesignView()->GetSafeHwnd()), LoadCursor(nullptr, IDC_SIZEWE));
    Mouse(WM_LBUTTONDOWN, 100, 0);
    EXPECT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_RESIZE);
    Mouse(WM_MOUSEMOVE, 200, 0);
    Mouse(WM_LBUTTONUP, 200, 0);
    ASSERT_EQ(Program()->GetChildCount(), 2);
    EXPECT_NEAR(PositionOf(Program()->GetChild(0)).x, -100, 2 * px);
    EXPECT_NEAR(PositionOf(Program()->GetChild(1)).x, 200, 2 * px);
    EXPECT_EQ(PositionOf(Program()->GetChild(1)).y, 50.0);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 1);
    EXPECT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_NONE);

    // A vertical line's frame is narrower than the grab: a press at its side moves it.
    ASSERT_TRUE(Apply("begin\n    Line (Begin = (0, -100), End = (0, 100))\nend\n"));
    Command(ID_SELECT_ALL);
    Mouse(WM_MOUSEMOVE, 10, 0);
    EXPECT_EQ(DesignView()->GetGrabbedEdges(), 0);
    EXPECT_TRUE(DesignView()->IsMoveArmed());
    Mouse(WM_LBUTTONDOWN, 10, 0);
    EXPECT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_MOVE);
    Mouse(WM_RBUTTONDOWN, 10, 0);
}

TEST_F(LithoDesignToolsTest, ArrowKeysMoveTheSelectionByAPixelOrAGridStepAndStopAtTheEdge)
{
    ASSERT_TRUE(Apply("begin\n    Point (point = (0, 0))\nend\n"));
    const double px = PixelSize();
    Command(ID_SELECT_ALL);
    Mouse(WM_MOUSEMOVE, 0, 0);
    DesignView()->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_NEAR(PositionOf(Program()->GetChild(0)).x, px, px / 2);
    EXPECT_EQ(DesignView()->GetUndoDepth(), 1);
    // With the grid on, a key moves by one grid step.
    CGraphicLayerGrid* pGrid = DesignView()->GetGridLayer();
    pGrid->SetStep(100, 100);
    pGrid->SetActive(TRUE);
    Command(ID_SELECT_ALL);
    DesignView()->SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_NEAR(PositionOf(Program()->GetChild(0)).y, 100, 1e-9);
    pGrid->SetActive(FALSE);
    // At the client's left edge the key does nothing.
    CRect client;
    DesignView()->GetClientRect(&client);
    DesignView()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.left, client.top + 5));
    Command(ID_SELECT_ALL);
    const CRealPoint before = PositionOf(Program()->GetChild(0));
    const int depth = DesignView()->GetUndoDepth();
    DesignView()->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(PositionOf(Program()->GetChild(0)), before);
    EXPECT_EQ(DesignView()->GetUndoDepth(), depth);
}

TEST_F(LithoDesignToolsTest, DragStepsKeepTheProgramInStepWithItsTextAndOnlyTheReleaseCompilesIt)
{
    // The text is drawn in the font shipped in the lithography folder.
    std::filesystem::copy_file(std::filesystem::path(ResourcesDir()) / "Litho" / "Normal.fnt",
                               LithoFolder() / "Normal.fnt");
    CString polygon = BuildLithoPolygons(4, 2, 1, 50, 80, 0)->GetSourceCode(1, true);
    polygon.Remove('\r');
    CLithoInstText text;
    text.SetContents("Zo", LithoNumberConstant(60.0), LithoNumberConstant(-200.0), LithoNumberConstant(200.0),
                     nullptr, "");
    ASSERT_FALSE(text.IsEmpty());
    const struct
    {
        const char* pszCase;
        CString program;
        int iFigure;
        // A block whose only figure is the point at (50, 40), beside statements of variables.
        bool bPointBlock;
    } cases[] = {
        {"a point between two others",
         "begin\n    Point (point = (-300, 0))\n    Point (point = (100, 100))\n"
         "    Point (point = (300, 0))\nend\n",
         1, false},
        {"a polygon pattern before a line",
         "begin\n" + polygon + "\n    Line (Begin = (-300, -300), End = (-200, -250))\nend\n", 0, false},
        {"a text after a line",
         "begin\n    Line (Begin = (300, 300), End = (350, 250))\n" + text.GetSourceCode(1, true) +
             "\n    Point (point = (0, -300))\nend\n",
         1, false},
        {"a block of the program's variable",
         "begin\n    float x\n    x = 5;\n    begin\n        x = 6;\n        Point (point = (50, 40))\n"
         "    end\n    Point (point = (300, 0))\nend\n",
         1, true},
        {"the first statement, using a constant and a variable declared after a comment",
         "// head\nbegin\n    const float d = 2;\n    /* the step */\n    integer n\n"
         "    begin\n        n = d * 3;\n        Point (point = (50, 40))\n    end\nend\n",
         0, true},
    };
    const double px = PixelSize();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        ASSERT_TRUE(Apply(c.program));
        CLithoInstruction* pFigure = Program()->GetChild(c.iFigure);
        ASSERT_NE(pFigure, nullptr);
        Doc()->ClearSelection();
        Doc()->AddToSelection(pFigure);
        Doc()->MarkSelectionSelected();
        CRealPoint topLeft;
        CRealPoint bottomRight;
        pFigure->GetBoundingBox(&topLeft, &bottomRight);
        // A block's frame is its figures' alone, whatever else it holds.
        if (c.bPointBlock)
        {
            EXPECT_EQ(topLeft, CRealPoint(50, 40));
            EXPECT_EQ(bottomRight, CRealPoint(50, 40));
        }
        const CRealPoint centre((topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2);
        Mouse(WM_MOUSEMOVE, centre.x, centre.y);
        ASSERT_TRUE(DesignView()->IsMoveArmed());
        Mouse(WM_LBUTTONDOWN, centre.x, centre.y);
        ASSERT_EQ(DesignView()->GetDragState(), CLithoDesignView::DRAG_MOVE);
        for (int step = 1; step <= 3; ++step)
        {
            Manager()->SetModified(false);
            Mouse(WM_MOUSEMOVE, centre.x + 20 * step, centre.y - 10 * step);
            // Every figure's text compiles alone after the program's declarations, which it
            // may use, so the steps need no compile of the whole program.
            EXPECT_FALSE(Manager()->IsModified()) << step;
            EXPECT_FALSE(CodeView()->HasPendingChanges());
            ExpectProgramOfText(Program(), CodeView()->GetSourceText());
        }
        CRealPoint movedTopLeft;
        CRealPoint movedBottomRight;
        Doc()->GetSelection()->GetBoundingBox(&movedTopLeft, &movedBottomRight);
        EXPECT_NEAR(movedTopLeft.x, topLeft.x + 60, 2 * px);
        EXPECT_NEAR(movedTopLeft.y, topLeft.y - 30, 2 * px);
        EXPECT_NEAR(movedBottomRight.x, bottomRight.x + 60, 2 * px);
        EXPECT_NEAR(movedBottomRight.y, bottomRight.y - 30, 2 * px);
        Manager()->SetModified(false);
        Mouse(WM_LBUTTONUP, centre.x + 60, centre.y - 30);
        EXPECT_TRUE(Manager()->IsModified());
        ExpectProgramOfText(Program(), CodeView()->GetSourceText());
        ASSERT_EQ(Selected(), 1);
        EXPECT_EQ(Doc()->GetSelection()->GetChild(0), Program()->GetChild(c.iFigure));
        // Undo gives the text from before the drag.
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(CodeView()->GetSourceText(), c.program);
    }

    // The steps of a resize by the frame's right edge stay in step the same way.
    const CString points = "begin\n    Point (point = (-100, -50))\n    Point (point = (100, 50))\n"
                           "    Point (point = (300, -300))\nend\n";
    ASSERT_TRUE(Apply(points));
    Doc()->ClearSelection();
    Doc()->AddToSelection(Program()->GetChild(0));
    Doc()->AddToSelection(Program()->GetChild(1));
    Doc()->MarkSelectionSelected();
    Mouse(WM_MOUSEMOVE, 100, 0);
    ASSERT_EQ(DesignView()->GetGrabbedEdges(), LITHO_EDGE_RIGHT);
    Mouse(WM_LBUTTONDOWN, 100, 0);
    for (int step = 1; step <= 3; ++step)
    {
        Manager()->SetModified(false);
        Mouse(WM_MOUSEMOVE, 100 + 40 * step, 0);
        EXPECT_FALSE(Manager()->IsModified()) << step;
        ExpectProgramOfText(Program(), CodeView()->GetSourceText());
    }
    Mouse(WM_LBUTTONUP, 220, 0);
    EXPECT_TRUE(Manager()->IsModified());
    EXPECT_NEAR(PositionOf(Program()->GetChild(1)).x, 220, 2 * px);
    EXPECT_NEAR(PositionOf(Program()->GetChild(0)).x, -100, 2 * px);
    EXPECT_EQ(PositionOf(Program()->GetChild(2)), CRealPoint(300, -300));
    ExpectProgramOfText(Program(), CodeView()->GetSourceText());
}
