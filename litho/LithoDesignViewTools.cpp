#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "foundation/DrawingHelpers.h"
#include "litho/DialogLithoCircles.h"
#include "litho/DialogLithoStripe.h"
#include "litho/DialogLithoText.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoPatterns.h"
#include "litho/MainLithoFrame.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstMultiline.h"
#include "litho/instructions/LithoInstPoint.h"
#include "litho/instructions/LithoInstText.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr COLORREF PLACING_CROSS_COLOR = RGB(140, 140, 140);

constexpr const char* DOT_PROMPT = "Select position to plot points. Right button mouse to finish.";
constexpr const char* LINE_PROMPT = "Select two points for the begin and the end of the line";
constexpr const char* MULTILINE_PROMPT = "Select points to be the begin and the end of each line";
constexpr const char* TEXT_PROMPT = "Select a point to place the text";
constexpr const char* POLYGONS_PROMPT = "Select a point to place the polygons";
constexpr const char* FIGURE_WAITS_TEXT = "Finish the figure being placed first: the right button ends it";
constexpr const char* PATTERN_WAITS_TEXT = "Put the pattern down with a click first";

} // namespace

CLithoCodeView* CLithoDesignView::GetCodeView() const
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    return pFrame ? pFrame->GetCodeView() : nullptr;
}

bool CLithoDesignView::Confirm()
{
    CLithoCodeView* pCode = GetCodeView();
    if (!pCode)
        return true;
    // The question box must not find the mouse held.
    const bool bConfined = m_bCursorConfined;
    if (bConfined)
        ReleaseCursor();
    const bool bConfirmed = pCode->ConfirmPendingChanges();
    if (bConfined && bConfirmed)
        ConfineCursor();
    return bConfirmed;
}

void CLithoDesignView::Recompile()
{
    CLithoCodeView* pCode = GetCodeView();
    CLithoCodeManager* pManager = GetLithoCodeManager();
    if (!pCode || !pManager)
        return;
    pCode->MarkTextApplied();
    pManager->Compile("");
}

void CLithoDesignView::EnsureCodeView()
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pFrame || pFrame->GetCodeView())
        return;
    // Toggled twice: the window is made and left as it was.
    pFrame->OnViewCodeWindow();
    pFrame->OnViewCodeWindow();
}

bool CLithoDesignView::InsertIntoProgram(CLithoInstruction* pInstruction)
{
    EnsureCodeView();
    CLithoCodeView* pCode = GetCodeView();
    return pCode && pCode->InsertInstructionText(pInstruction);
}

void CLithoDesignView::PushUndo()
{
    if (CLithoCodeView* pCode = GetCodeView())
        m_arrUndo.push_back(pCode->GetSourceText());
    m_bUndoAvailable = true;
}

void CLithoDesignView::PushRedo()
{
    if (CLithoCodeView* pCode = GetCodeView())
        m_arrRedo.push_back(pCode->GetSourceText());
    m_bRedoAvailable = true;
}

double CLithoDesignView::PercentOfLithoSize(double lfPercent) const
{
    return GetLithoSizeNanometers() * lfPercent / 100.0;
}

bool CLithoDesignView::PrepareTool()
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (pFrame && !pFrame->IsDesignVisible())
        pFrame->OnViewDesignWindow();
    if (CWnd* pChild = GetParentFrame(); pChild && pChild->IsIconic())
        pChild->ShowWindow(SW_RESTORE);
    return Confirm();
}

void CLithoDesignView::SetToolPrompt(const char* pszPrompt)
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pFrame)
        return;
    pFrame->SetStatusText("Editing design window", 0, TRUE);
    pFrame->SetStatusText(pszPrompt, 1, TRUE);
    pFrame->SetStatusText("", 2, TRUE);
}

void CLithoDesignView::ConfineCursor()
{
    m_bCursorConfined = true;
    if (GetSafeHwnd())
        SetCapture(GetSafeHwnd());
}

void CLithoDesignView::ReleaseCursor()
{
    if (!m_bCursorConfined)
        return;
    m_bCursorConfined = false;
    ReleaseCapture();
}

CPoint CLithoDesignView::Confined(CPoint point) const
{
    if (!m_bCursorConfined)
        return point;
    CRect client;
    GetClientRect(&client);
    return CPoint(std::clamp<LONG>(point.x, client.left, std::max(client.left, client.right - 1)),
                  std::clamp<LONG>(point.y, client.top, std::max(client.top, client.bottom - 1)));
}

CPoint CLithoDesignView::Snapped(CPoint point) const
{
    return DesignToClient(ClientToDesign(point, true), nullptr, nullptr);
}

bool CLithoDesignView::IsToolFree()
{
    if (m_iTool == TOOL_NONE && !m_pPlacing && !m_bToolBusy)
        return true;
    // The tool asked for does not start; the prompt of the one waiting stays and says why.
    if (CMainLithoFrame* pFrame = GetMainLithoFrame())
        pFrame->SetStatusText(m_bToolBusy ? PATTERN_WAITS_TEXT : FIGURE_WAITS_TEXT, 2, TRUE);
    return false;
}

bool CLithoDesignView::PreparePatternTool()
{
    if (m_bToolBusy)
        return IsToolFree();
    if (!PrepareTool())
        return false;
    // A figure still waiting for its clicks ends as a right press would end it, so that the
    // mouse serves the pattern.
    if (m_pPlacing)
    {
        const CPoint snapped = Snapped(m_ptLastMouse);
        FinishPlacing(m_pPlacing->GetLastPointIndex(this, snapped.x, snapped.y));
    }
    return true;
}

void CLithoDesignView::StartClickTool(int iTool)
{
    if (!PrepareTool() || !IsToolFree())
        return;
    Invalidate(TRUE);
    ConfineCursor();
    CRect client;
    GetClientRect(&client);
    if (iTool != TOOL_DOT)
    {
        CPoint centre((client.left + client.right) / 2, (client.top + client.bottom) / 2);
        ClientToScreen(&centre);
        SetCursorPos(centre.x, centre.y);
    }
    switch (iTool)
    {
    case TOOL_DOT:
        m_pPlacing.reset(new (std::nothrow) CLithoInstPoint());
        break;
    case TOOL_LINE:
        m_pPlacing.reset(new (std::nothrow) CLithoInstLine());
        break;
    default:
        m_pPlacing.reset(new (std::nothrow) CLithoInstMultiline());
        break;
    }
    if (!m_pPlacing)
    {
        LogMessage("[CLithoDesignView::StartClickTool] No memory for the figure");
        ReleaseCursor();
        return;
    }
    m_iTool = iTool;
    SetToolPrompt(iTool == TOOL_DOT ? DOT_PROMPT : iTool == TOOL_LINE ? LINE_PROMPT : MULTILINE_PROMPT);
}

void CLithoDesignView::FinishPlacing(int iCode)
{
    if (iCode == -2 || !m_pPlacing)
        return;
    if (iCode == -1)
    {
        m_pPlacing.reset();
        m_iTool = TOOL_NONE;
        ShowIdlePrompts();
        ReleaseCursor();
        ClearAnchor();
        Invalidate(TRUE);
        return;
    }
    PushUndo();
    // A polyline's text is scanned into the polyline alone: compiled, each of its lines gets its
    // own tokens, which the text refreshes of a later move need (else its lines' old text stays
    // beside their new one), as a pattern's do.
    const bool bBlock = dynamic_cast<const CLithoInstBlock*>(m_pPlacing.get()) != nullptr;
    if (InsertIntoProgram(m_pPlacing.get()))
    {
        m_pPlacing.release();
        if (bBlock)
            Recompile();
    }
    else
    {
        // The figure never reached the program: no undo step stands for it.
        LogMessage("[CLithoDesignView::FinishPlacing] The figure could not be inserted");
        m_pPlacing.reset();
        if (!m_arrUndo.empty())
            m_arrUndo.pop_back();
        m_bUndoAvailable = !m_arrUndo.empty();
    }
    const int iTool = m_iTool;
    m_iTool = TOOL_NONE;
    ReleaseCursor();
    ClearAnchor();
    if (CLithoInstBlock* pProgram = GetProgram())
        pProgram->RefreshDesignView();
    ShowIdlePrompts();
    Invalidate(TRUE);
    if (iCode == 3 && iTool == TOOL_DOT)
        StartClickTool(TOOL_DOT);
}

void CLithoDesignView::OnPlotDot()
{
    StartClickTool(TOOL_DOT);
}

void CLithoDesignView::OnPlotLine()
{
    StartClickTool(TOOL_LINE);
}

void CLithoDesignView::OnPlotMultiline()
{
    StartClickTool(TOOL_MULTILINE);
}

void CLithoDesignView::OnPlotText()
{
    if (!PreparePatternTool())
        return;
    CDialogLithoText dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    auto pText = std::make_unique<CLithoInstText>();
    pText->SetContents(dialog.GetText(), LithoNumberConstant(dialog.GetHeight()), LithoNumberConstant(0.0),
                       LithoNumberConstant(0.0), nullptr, "");
    if (pText->IsEmpty())
        return;
    PlacePattern(pText.release(), TEXT_PROMPT);
}

void CLithoDesignView::OnPlotCircles()
{
    if (!PreparePatternTool())
        return;
    CDialogLithoCircles dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    std::unique_ptr<CLithoInstBlock> pPattern =
        BuildLithoPolygons(dialog.GetSides(), dialog.GetRadii(), dialog.GetRepeats(), dialog.GetFirstRadius(),
                           dialog.GetLastRadius(), dialog.GetRotation());
    if (pPattern)
        PlacePattern(pPattern.release(), POLYGONS_PROMPT);
}

void CLithoDesignView::OnPlotStripe()
{
    if (!PreparePatternTool())
        return;
    CDialogLithoStripe dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    std::unique_ptr<CLithoInstBlock> pPattern = BuildLithoStripes(
        dialog.GetLines(), dialog.GetRepeats(), dialog.GetLength(), dialog.GetWidth(), dialog.GetRotation());
    if (pPattern)
        PlacePattern(pPattern.release(), POLYGONS_PROMPT);
}

void CLithoDesignView::BeginPlacing()
{
    m_bToolBusy = true;
    m_bPlacingPattern = true;
    m_iDragState = DRAG_MOVE;
    CRect client;
    GetClientRect(&client);
    const CPoint centre((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    SetAnchor(centre);
    m_ptLastMouse = centre;
    CPoint screen = centre;
    ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
}

void CLithoDesignView::PlacePattern(CLithoInstruction* pPattern, const char* pszPrompt)
{
    std::unique_ptr<CLithoInstruction> pOwned(pPattern);
    CLithoDesignDoc* pDoc = GetDesignDocument();
    if (!pDoc)
        return;
    pDoc->ClearSelection();
    pDoc->AddToSelection(pOwned.get());
    if (CLithoInstBlock* pSelection = pDoc->GetSelection())
        pSelection->SaveArguments();
    SetToolPrompt(pszPrompt);
    BeginPlacing();
    pOwned->SetSelected(true);
    Invalidate(TRUE);
    const auto* pBlock = dynamic_cast<const CLithoInstBlock*>(pOwned.get());
    if (pBlock && pBlock->IsEmpty())
    {
        // Nothing to place: the placing ends with the selection holding nothing of it.
        pDoc->EmptySelectionList();
        m_bToolBusy = false;
        m_bPlacingPattern = false;
        m_iDragState = DRAG_NONE;
        ClearAnchor();
        ShowIdlePrompts();
        return;
    }
    PushUndo();
    if (!InsertIntoProgram(pOwned.get()))
    {
        // No selection may hold a deleted instruction, and nothing may stay held.
        LogMessage("[CLithoDesignView::PlacePattern] The pattern could not be inserted");
        pDoc->EmptySelectionList();
        m_bToolBusy = false;
        m_bPlacingPattern = false;
        m_iDragState = DRAG_NONE;
        ReleaseCursor();
        ClearAnchor();
        if (!m_arrUndo.empty())
            m_arrUndo.pop_back();
        m_bUndoAvailable = !m_arrUndo.empty();
        ShowIdlePrompts();
        Invalidate(TRUE);
        return;
    }
    pOwned.release();
    // Compiled from its text, the pattern gets the tokens of each of its figures, which the text
    // refreshes of its move need; the selection follows it into the new program.
    Recompile();
    ConfineCursor();
}

void CLithoDesignView::OnKillFocus(CWnd* pNewWnd)
{
    ReleaseCursor();
    CSTMView::OnKillFocus(pNewWnd);
}

void CLithoDesignView::OnMouseMove(UINT nFlags, CPoint point)
{
    point = Confined(point);
    m_ptLastMouse = point;
    if (m_pPlacing)
    {
        const CPoint snapped = Snapped(point);
        const POINT previous = m_anchor.value_or(snapped);
        m_pPlacing->DrawTracking(this, snapped, m_anchor ? &previous : nullptr);
        CClientDC dc(this);
        CRect client;
        GetClientRect(&client);
        const auto cross = [&](CPoint at)
        {
            DrawCrossCursor(&dc, client.left, client.top, client.right, client.bottom, at.x, at.y,
                            PLACING_CROSS_COLOR, R2_NOT, client.left, client.top, client.right, client.bottom,
                            true, false);
        };
        if (m_anchor)
            cross(*m_anchor);
        cross(snapped);
        SetAnchor(snapped);
        return;
    }
    if (m_iDragState == DRAG_MOVE)
    {
        if (!GetCodeView())
            return;
        if (!m_anchor)
            SetAnchor(point);
        if (!Confirm())
        {
            CancelDrag();
            return;
        }
        if (!m_bPlacingPattern && !m_dragUndo)
            m_dragUndo = GetCodeView()->GetSourceText();
        ShowMovingHand();
        // Both ends snap in design coordinates: a pixel that went there and back could differ by
        // one, and a mouse back where it started would move the figures.
        const CRealPoint to = ClientToDesign(point, true);
        const CRealPoint from = ClientToDesign(*m_anchor, true);
        if (to.x != from.x || to.y != from.y)
            MoveSelection(CRealPoint(to.x - from.x, to.y - from.y), true);
        SetAnchor(point);
        return;
    }
    if (m_iDragState == DRAG_RESIZE)
    {
        if (!GetCodeView())
            return;
        if (!Confirm())
        {
            CancelDrag();
            return;
        }
        if (!m_dragUndo)
            m_dragUndo = GetCodeView()->GetSourceText();
        ResizeSelection(point);
        SetAnchor(point);
        return;
    }
    if (m_iDragState == DRAG_PRESSED || m_iDragState == DRAG_BAND)
    {
        m_iDragState = DRAG_BAND;
        CClientDC dc(this);
        if (m_anchor)
            DrawRectangleFrame(&dc, RECT{m_ptPress.x, m_ptPress.y, m_anchor->x, m_anchor->y},
                               PLACING_CROSS_COLOR, R2_NOT, PS_SOLID, 3);
        DrawRectangleFrame(&dc, RECT{m_ptPress.x, m_ptPress.y, point.x, point.y}, PLACING_CROSS_COLOR, R2_NOT,
                           PS_SOLID, 3);
        SetAnchor(point);
        return;
    }
    if (m_iDragState == DRAG_NONE)
        UpdateHover(point, nFlags);
    CSTMView::OnMouseMove(nFlags, point);
}

void CLithoDesignView::TransformSelection(const std::function<void(CLithoInstruction*)>& transform,
                                          bool bDragStep)
{
    CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    CLithoCodeView* pCode = GetCodeView();
    if (!pSelection || pSelection->IsEmpty() || !pCode)
        return;
    // The figures' texts are replaced in one copy of the text, which the editor then takes once.
    std::vector<CLithoInstruction*> figures;
    for (int i = 0; i < pSelection->GetChildCount(); ++i)
    {
        figures.push_back(pSelection->GetChild(i));
        transform(figures.back());
    }
    CString source = pCode->GetSourceText();
    bool bTied = false;
    pCode->ReplaceInstructionTexts(figures, &source, bDragStep ? &bTied : nullptr);
    // Only the stretch from the first figure's text to the last one's changes in the editor,
    // which keeps its place in the text.
    pCode->ReplaceChangedText(source);
    // A drag step whose program follows the new text needs no compile: the figures drawn are the
    // moved ones, and the release compiles the text once. Anything else compiles now.
    if (bTied)
        pCode->MarkTextApplied();
    else
        Recompile();
    Invalidate(TRUE);
}

void CLithoDesignView::MoveSelection(const CRealPoint& offset, bool bDragStep)
{
    TransformSelection([&offset](CLithoInstruction* pFigure) { pFigure->Move(offset.x, offset.y); },
                       bDragStep);
}

void CLithoDesignView::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_bPlacingPattern)
        return;
    ShowIdlePrompts();
    if (m_pPlacing)
    {
        const CPoint snapped = Snapped(Confined(point));
        FinishPlacing(m_pPlacing->GetLastPointIndex(this, snapped.x, snapped.y));
        return;
    }
    if (m_iDragState == DRAG_MOVE || m_iDragState == DRAG_RESIZE)
        CancelDrag();
    else
    {
        m_iDragState = DRAG_NONE;
        ClearAnchor();
        ReleaseCursor();
    }
    CSTMView::OnRButtonDown(nFlags, point);
}
