#include <cmath>
#include <utility>
#include <vector>

#include "controls/DialogAskForValue.h"
#include "data/GraphicLayerGrid.h"
#include "foundation/DrawingHelpers.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstText.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/LogSink.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF BAND_COLOR = RGB(140, 140, 140);
// A paste's offset grows by this factor until the grid gives it a step, at most this often.
constexpr double PASTE_GROWTH = 1.9;
constexpr int PASTE_GROWTH_PASSES = 64;
constexpr const char* ROTATE_TITLE = "Rotate Lithography";
constexpr const char* ROTATE_LABEL = "Angle (Deg):";
constexpr const char* ROTATE_NAME = "Angle";

// The texts of a figure that no other text holds (a text of several lines holds one per line).
std::vector<CLithoInstText*> OutermostTexts(CLithoInstruction* pFigure)
{
    std::vector<CLithoInstruction*> instructions;
    LithoWalk_t walk;
    walk.pCollected = &instructions;
    pFigure->WalkPositions(LITHO_WALK_COLLECT, walk);
    std::vector<CLithoInstText*> texts;
    // The walk lists an instruction before everything below it, so a text's own follow it.
    std::size_t uHeldUntil = 0;
    for (std::size_t i = 0; i < instructions.size(); ++i)
    {
        auto* pText = dynamic_cast<CLithoInstText*>(instructions[i]);
        if (!pText || i < uHeldUntil)
            continue;
        texts.push_back(pText);
        std::vector<CLithoInstruction*> held;
        LithoWalk_t textWalk;
        textWalk.pCollected = &held;
        pText->WalkPositions(LITHO_WALK_COLLECT, textWalk);
        uHeldUntil = i + held.size();
    }
    return texts;
}

CRealPoint MiddleOf(const CLithoInstruction* pFigure)
{
    CRealPoint topLeft;
    CRealPoint bottomRight;
    pFigure->GetBoundingBox(&topLeft, &bottomRight);
    return CRealPoint((topLeft.x + bottomRight.x) / 2.0, (topLeft.y + bottomRight.y) / 2.0);
}

// The selected top-level figures join the selection list; a figure listed twice (a toggling
// click) leaves it, and the rest are marked.
void Collect(CLithoDesignDoc* pDoc, const CLithoInstBlock* pProgram)
{
    std::vector<CLithoInstruction*> arrSelected;
    pProgram->CollectSelected(&arrSelected);
    for (CLithoInstruction* pFigure : arrSelected)
        pDoc->AddToSelection(pFigure);
    pDoc->RemoveToggledPairs();
    pDoc->MarkSelectionSelected();
}

bool HasEntries(const CLithoInstBlock* pList)
{
    return pList && !pList->IsEmpty();
}
} // namespace

void CLithoDesignView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bToolBusy)
        return;
    m_iDragState = DRAG_NONE;
    point = Confined(point);
    if (m_pPlacing)
    {
        const CPoint snapped = Snapped(point);
        FinishPlacing(m_pPlacing->PlacePoint(this, snapped.x, snapped.y));
        return;
    }
    ConfineCursor();
    CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    CLithoInstBlock* pProgram = GetProgram();
    // The press decides by where it is over the frame, as the hover before it showed.
    UpdateHover(point, nFlags);
    if ((nFlags & MK_CONTROL) != 0)
        m_iDragState = DRAG_PRESSED;
    else if (m_bMoveArmed || m_iEdges != 0)
    {
        pDoc->MarkSelectionSelected();
        pSelection->SaveArguments();
        SetAnchor(point);
        m_iDragState = m_bMoveArmed ? DRAG_MOVE : DRAG_RESIZE;
        m_dragUndo.reset();
        if (m_bMoveArmed)
            ShowMovingHand();
    }
    else
    {
        if (pDoc)
            pDoc->ClearSelection();
        if (pProgram)
            pProgram->SetSelected(false);
        m_iDragState = DRAG_PRESSED;
        Invalidate(TRUE);
    }
    m_ptPress = point;
    CSTMView::OnLButtonDown(nFlags, point);
}

void CLithoDesignView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_iDragState == DRAG_NONE)
    {
        CSTMView::OnLButtonUp(nFlags, point);
        return;
    }
    m_bToolBusy = false;
    point = Confined(point);
    CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pProgram = GetProgram();
    CRealPoint previous(0.0, 0.0);
    switch (m_iDragState)
    {
    case DRAG_PRESSED:
        if (pProgram && pDoc)
        {
            pProgram->HitTest(ClientToDesign(point, false), &previous, true);
            Collect(pDoc, pProgram);
        }
        break;
    case DRAG_BAND:
        if (pProgram && pDoc)
        {
            pProgram->SelectInRect(ClientToDesign(point, true), ClientToDesign(m_ptPress, false), &previous,
                                   true);
            Collect(pDoc, pProgram);
        }
        break;
    case DRAG_MOVE:
        ShowIdlePrompts();
        ReleaseCursor();
        if (!m_bPlacingPattern)
        {
            if (!Confirm())
            {
                CancelDrag();
                return;
            }
            if (m_dragUndo)
            {
                m_arrUndo.push_back(*m_dragUndo);
                m_bUndoAvailable = true;
            }
        }
        m_bPlacingPattern = false;
        EnsureCodeView();
        Recompile();
        break;
    case DRAG_RESIZE:
        ReleaseCursor();
        if (!Confirm())
        {
            CancelDrag();
            return;
        }
        if (m_dragUndo)
        {
            m_arrUndo.push_back(*m_dragUndo);
            m_bUndoAvailable = true;
        }
        EnsureCodeView();
        Recompile();
        m_iEdges = 0;
        m_bMoveArmed = false;
        break;
    default:
        break;
    }
    m_dragUndo.reset();
    ClearAnchor();
    m_iDragState = DRAG_NONE;
    ReleaseCursor();
    ShowIdlePrompts();
    // The hand goes: the mouse shows again what a press would do where it stands.
    UpdateHover(point, nFlags);
    Invalidate(TRUE);
    CSTMView::OnLButtonUp(nFlags, point);
}

void CLithoDesignView::CancelDrag()
{
    // The figures were moved through the text: the text from before the drag puts them back.
    if (m_dragUndo && GetCodeView())
    {
        GetCodeView()->SetSourceText(*m_dragUndo);
        Recompile();
    }
    m_dragUndo.reset();
    m_bPlacingPattern = false;
    m_bToolBusy = false;
    m_iEdges = 0;
    m_bMoveArmed = false;
    m_iDragState = DRAG_NONE;
    ClearAnchor();
    ReleaseCursor();
    if (GetSafeHwnd())
        SetWindowCursor(GetSafeHwnd(), nullptr);
    Invalidate(TRUE);
}

bool CLithoDesignView::DeleteSelection(bool bCopy)
{
    CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    CLithoInstBlock* pProgram = GetProgram();
    CLithoCodeView* pCode = GetCodeView();
    if (!HasEntries(pSelection) || !pProgram || !pCode || !Confirm())
        return false;
    // Confirming may have compiled the program anew, and the selection with it.
    pSelection = pDoc->GetSelection();
    pProgram = GetProgram();
    if (!HasEntries(pSelection) || !pProgram)
        return false;
    PushUndo();
    std::vector<CLithoInstruction*> arrFigures;
    for (int i = 0; i < pSelection->GetChildCount(); ++i)
        arrFigures.push_back(pSelection->GetChild(i));
    pDoc->EmptySelectionList();
    for (CLithoInstruction* pFigure : arrFigures)
        for (int i = 0; i < pProgram->GetChildCount(); ++i)
        {
            if (pProgram->GetChild(i) != pFigure)
                continue;
            if (!pCode->RemoveInstructionText(pFigure))
            {
                LogMessage(
                    "[CLithoDesignView::DeleteSelection] A figure's text could not be removed; it stays");
                break;
            }
            if (bCopy)
                pDoc->AddCopyToClipboard(pFigure);
            pProgram->DeleteChild(i);
            break;
        }
    EnsureCodeView();
    m_pPlacing.reset();
    m_iTool = TOOL_NONE;
    ClearAnchor();
    Recompile();
    if (CLithoInstBlock* pNew = GetProgram())
        pNew->RefreshDesignView();
    Invalidate(TRUE);
    return true;
}

void CLithoDesignView::OnEditClear()
{
    DeleteSelection(false);
}

void CLithoDesignView::OnEditCut()
{
    CLithoDesignDoc* pDoc = GetDesignDocument();
    if (!pDoc || !HasEntries(pDoc->GetSelection()))
        return;
    pDoc->ClearClipboard();
    DeleteSelection(true);
}

void CLithoDesignView::OnEditCopy()
{
    CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    if (!HasEntries(pSelection))
        return;
    pDoc->ClearClipboard();
    for (int i = 0; i < pSelection->GetChildCount(); ++i)
        pDoc->AddCopyToClipboard(pSelection->GetChild(i));
}

void CLithoDesignView::OnEditPaste()
{
    CLithoDesignDoc* pDoc = GetDesignDocument();
    if (!pDoc || !Confirm())
        return;
    const CLithoInstBlock* pClipboard = pDoc->GetClipboard();
    if (!HasEntries(pClipboard) || !GetProgram())
        return;
    PushUndo();
    pDoc->EmptySelectionList();
    // Towards the centre from the quadrant of the first figure's first point.
    double d = PercentOfLithoSize(5.0);
    CRealPoint offset;
    switch (pClipboard->GetChild(0)->GetDrawState())
    {
    case 1:
        offset = CRealPoint(-d, -d);
        break;
    case 3:
        offset = CRealPoint(d, d);
        break;
    case 4:
        offset = CRealPoint(-d, d);
        break;
    default:
        offset = CRealPoint(d, -d);
        break;
    }
    const CGraphicLayerGrid* pGrid = GetGridLayer();
    const auto snap = [pGrid](const CRealPoint& p) { return pGrid ? pGrid->SnapToGrid(p) : p; };
    offset = snap(offset);
    const bool bGridSteps =
        !pGrid || !pGrid->IsActive() || (pGrid->GetStep().x > 0 && pGrid->GetStep().y > 0);
    for (int pass = 0;
         d > 0 && bGridSteps && offset.x == 0.0 && offset.y == 0.0 && pass < PASTE_GROWTH_PASSES; ++pass)
    {
        d *= PASTE_GROWTH;
        offset = snap(CRealPoint(d, d));
    }
    std::vector<int> arrInserted;
    for (int i = 0; i < pClipboard->GetChildCount(); ++i)
    {
        CLithoInstruction* pCopy = pDoc->GetClipboardCopy(i);
        if (!pCopy)
            continue;
        pCopy->Move(offset.x, offset.y);
        // Its text is new: no position of the old one applies.
        pCopy->SetTokens(nullptr);
        if (!InsertIntoProgram(pCopy))
        {
            LogMessage("[CLithoDesignView::OnEditPaste] A copy could not be inserted");
            delete pCopy;
            continue;
        }
        arrInserted.push_back(GetProgram()->GetChildCount() - 1);
    }
    if (arrInserted.empty())
    {
        // Nothing changed: no undo step stands for it.
        if (!m_arrUndo.empty())
            m_arrUndo.pop_back();
        m_bUndoAvailable = !m_arrUndo.empty();
        return;
    }
    m_pPlacing.reset();
    m_iTool = TOOL_NONE;
    ClearAnchor();
    CLithoInstBlock* pProgram = GetProgram();
    pProgram->RefreshDesignView();
    pDoc->ClearSelection();
    pProgram->SetSelected(false);
    for (const int iIndex : arrInserted)
        if (CLithoInstruction* pFigure = pProgram->GetChild(iIndex))
            pDoc->AddToSelection(pFigure);
    pDoc->MarkSelectionSelected();
    Recompile();
    Invalidate(TRUE);
}

void CLithoDesignView::OnSelectAll()
{
    CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pProgram = GetProgram();
    if (!pDoc)
        return;
    pDoc->ClearSelection();
    if (pProgram)
    {
        pProgram->SetSelected(true);
        Collect(pDoc, pProgram);
    }
    Invalidate(TRUE);
}

void CLithoDesignView::OnSelectNone()
{
    CLithoDesignDoc* pDoc = GetDesignDocument();
    if (pDoc)
        pDoc->ClearSelection();
    if (CLithoInstBlock* pProgram = GetProgram())
        pProgram->SetSelected(false);
    Invalidate(TRUE);
}

void CLithoDesignView::OnRotate()
{
    CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pProgram = GetProgram();
    if (!pDoc || !pProgram || pProgram->IsEmpty() || !IsToolFree() || m_iDragState != DRAG_NONE || !Confirm())
        return;
    CDialogAskForValue dialog(ROTATE_TITLE, ROTATE_LABEL, ROTATE_NAME, m_lfRotation, this);
    dialog.SetDecimals(1);
    if (dialog.DoModal() != IDOK || !dialog.WasAccepted())
        return;
    const double lfAngle = dialog.GetValue();
    if (!std::isfinite(lfAngle))
        return;
    m_lfRotation = lfAngle;
    // Confirming may have compiled the program anew.
    pProgram = GetProgram();
    if (!pProgram)
        return;
    // Without a selection the whole program turns, and stays selected.
    if (!HasEntries(pDoc->GetSelection()))
    {
        pProgram->SetSelected(true);
        Collect(pDoc, pProgram);
    }
    const CLithoInstBlock* pSelection = pDoc->GetSelection();
    if (!HasEntries(pSelection))
        return;
    const CRealPoint centre = MiddleOf(pSelection);
    PushUndo();
    // About the centre of what turns, so that it stays where it was drawn.
    TransformSelection(
        [&centre, lfAngle](CLithoInstruction* pFigure)
        {
            // A text is written upright only: it goes round the centre with the rest, its
            // middle where the turn takes it.
            std::vector<std::pair<CLithoInstText*, CRealPoint>> texts;
            for (CLithoInstText* pText : OutermostTexts(pFigure))
                texts.emplace_back(pText, MiddleOf(pText));
            pFigure->Move(-centre.x, -centre.y);
            pFigure->Rotate(lfAngle);
            pFigure->Move(centre.x, centre.y);
            for (const auto& [pText, middle] : texts)
            {
                CRealPoint turned = middle - centre;
                turned.Rotate(lfAngle);
                const CRealPoint offset = centre + turned - middle;
                pText->Move(offset.x, offset.y);
            }
        },
        false);
}

void CLithoDesignView::RestoreText(std::vector<CString>* pStack)
{
    CLithoCodeView* pCode = GetCodeView();
    if (!pCode || pStack->empty())
        return;
    const CString text = pStack->back();
    pStack->pop_back();
    pCode->SetSourceText(text);
    // Compiled as every edit of the design window is, without asking to save the text first.
    Recompile();
    Invalidate(TRUE);
}

void CLithoDesignView::OnEditUndo()
{
    if (m_arrUndo.empty())
        return;
    if (CLithoDesignDoc* pDoc = GetDesignDocument())
        pDoc->EmptySelectionList();
    PushRedo();
    RestoreText(&m_arrUndo);
    m_bUndoAvailable = !m_arrUndo.empty();
}

void CLithoDesignView::OnEditRedo()
{
    if (CLithoDesignDoc* pDoc = GetDesignDocument())
        pDoc->EmptySelectionList();
    if (m_arrRedo.empty())
        return;
    PushUndo();
    RestoreText(&m_arrRedo);
    m_bRedoAvailable = !m_arrRedo.empty();
}

void CLithoDesignView::OnContextMenu(CWnd*, CPoint point)
{
    CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    if (m_pPlacing || m_iDragState != DRAG_NONE || !HasEntries(pSelection))
        return;
    const CRealPoint at = ClientToDesign(m_ptLastMouse, true);
    bool bHit = false;
    for (int i = 0; i < pSelection->GetChildCount() && !bHit; ++i)
    {
        CRealPoint previous(0.0, 0.0);
        bHit = pSelection->GetChild(i)->HitTest(at, &previous, false) >= 0;
    }
    pDoc->MarkSelectionSelected();
    if (!bHit)
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_LITHO_SELECTION))
        return;
    if (CMenu* pPopup = menu.GetSubMenu(0))
        pPopup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CLithoDesignView::OnPopupRescale()
{
    if (CMainLithoFrame* pFrame = GetMainLithoFrame())
        pFrame->OnRescale();
}

void CLithoDesignView::OnUpdateNeedsSelection(CCmdUI* pCmdUI)
{
    const CLithoDesignDoc* pDoc = GetDesignDocument();
    pCmdUI->Enable(pDoc && HasEntries(pDoc->GetSelection()) ? TRUE : FALSE);
}

void CLithoDesignView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    const CLithoDesignDoc* pDoc = GetDesignDocument();
    pCmdUI->Enable(pDoc && HasEntries(pDoc->GetClipboard()) ? TRUE : FALSE);
}

void CLithoDesignView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bUndoAvailable ? TRUE : FALSE);
}

void CLithoDesignView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bRedoAvailable ? TRUE : FALSE);
}
