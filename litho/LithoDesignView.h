#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/GraphicLayerGrid.h"
#include "foundation/Measure.h"
#include "foundation/RealPoint.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/Types.h"
#include "view/STMView.h"

class CDC;
class CLithoCodeView;
class CLithoDesignDoc;
class CLithoInstBlock;
class CLithoInstruction;
class CZoltImage;
class CZoltToolBar;

// The drawing surface of the lithography face: the lithography field (the design size in nm,
// centred on the origin, y upwards) as a square at the top-left of the client area, over a
// background image rendered once into a bitmap, with the compiled program drawn figure by figure,
// the selection framed and the tip marked while a program runs. The run thread reaches it only
// through SetTipPosition, which stores the tip under a lock and posts WM_LITHO_REDRAW; everything
// else runs on the GUI thread. Every edit of a figure goes through the code view's text and ends in
// a compile; undo and redo keep whole source texts. Files: LithoDesignView.cpp,
// LithoDesignViewTools.cpp (placing figures and patterns), LithoDesignViewEdit.cpp (selecting,
// moving and the edit commands), LithoDesignViewResize.cpp (the frame's edges, resizing, arrow keys).
class CLithoDesignView : public CSTMView, public CGridView
{
    DECLARE_DYNCREATE(CLithoDesignView)

public:
    // The hit tolerance of the figures, in percent of the design size.
    static constexpr double HIT_PERCENT = 5.0;

    CLithoDesignView();
    ~CLithoDesignView() override;

    CLithoDesignDoc* GetDesignDocument() const;

    // The size goes into the background image's X and Y amplitudes.
    void SetDesignSize(const CMeasure& size);
    // The background image's X amplitude once a size was set; 1 nm before.
    CMeasure GetDesignSize() const;
    double GetDesignSizeInNanometers() const { return GetDesignSize().GetValue("nm"); }
    // "Lithography design - %.1f %s" with the size in its fitting unit.
    void SetDesignTitle(const CMeasure& size);
    // A regular image (the caller keeps it) becomes the background: 0. Curves, movies, CITS,
    // CITM and 3D-mode images are refused with a message shown once. Null changes nothing.
    int SetBackgroundImage(const CZoltImage* pImage);
    // The background and its layers rendered anew into the bitmap, then the window repainted.
    void RebuildBackground();
    // Everything painted at once on the window, with the tip-position setting on.
    void RedrawAll();
    // The selection, or the whole program, turned by the angle asked about its box's centre.
    void OnRotate();
    CGraphicLayerGrid* GetGridLayer() const;
    // "Editing design window", "Plot a figure to draw", "Select a figure to edit it".
    void ShowIdlePrompts();
    // The code manager's compiled program; null without one.
    CLithoInstBlock* GetProgram() const;

    // The client rectangle the conversions use; the view keeps it from its sizes.
    void SetClientRect(const RECT& rect) { m_rectClient = rect; }
    // The square of the smaller side at the top-left of the client rectangle.
    RECT GetDrawingArea() const;
    // Design coordinates of a client pixel, on the grid with bSnap. A drawing area of a pixel or
    // less maps every pixel to the centre.
    CRealPoint ClientToDesign(POINT point, bool bSnap) const;
    // The pixel of a design point for a design extent (null: the design size for both) in a
    // target rectangle (null: the drawing area); the rectangle's centre for a zero extent.
    CPoint DesignToClient(const CRealPoint& point, const CRealPoint* pExtent, const RECT* pRect) const;
    // The design size in nm times the percent divided by 100.
    double GetSizePercent(double lfPercent) const;

    // Any thread: the run moves the tip; the view redraws the instruction from where the tip was.
    virtual void SetTipPosition(double x, double y, CLithoInstruction* pInstruction);
    CRealPoint GetTipPosition() const;
    CLithoInstruction* GetTipInstruction() const;
    // The square around the tip marker at the point (null: the tip position): h / 20 each way.
    RECT GetTipMarkerRect(const CRealPoint* pPoint) const;
    void DrawTipMarker(CDC* pDC, bool bErase, const CRealPoint* pPoint);
    // The frame around the selection, drawn by XOR so that drawing it twice erases it; null draws
    // on the window.
    void DrawSelectionFrame(CDC* pDC);
    // The program into the DC at the client height's square.
    void DrawProgram(CDC* pDC);

    // The tools: 0 none, 1 line, 2 polyline, 3 dot.
    static constexpr int TOOL_NONE = 0;
    static constexpr int TOOL_LINE = 1;
    static constexpr int TOOL_MULTILINE = 2;
    static constexpr int TOOL_DOT = 3;
    // The drags: 0 idle, 1 pressed for a click or a band, 2 band, 3 moving, 4 resizing.
    static constexpr int DRAG_NONE = 0;
    static constexpr int DRAG_PRESSED = 1;
    static constexpr int DRAG_BAND = 2;
    static constexpr int DRAG_MOVE = 3;
    static constexpr int DRAG_RESIZE = 4;

    // The whole source text onto the undo (redo) stack when there is a code view; the stack's
    // flag set in any case.
    void PushUndo();
    void PushRedo();
    bool IsUndoAvailable() const { return m_bUndoAvailable; }
    bool IsRedoAvailable() const { return m_bRedoAvailable; }
    int GetUndoDepth() const { return static_cast<int>(m_arrUndo.size()); }
    int GetRedoDepth() const { return static_cast<int>(m_arrRedo.size()); }
    int GetActiveTool() const { return m_iTool; }
    int GetDragState() const { return m_iDragState; }
    bool IsToolBusy() const { return m_bToolBusy; }
    bool IsPlacingPattern() const { return m_bPlacingPattern; }
    bool IsMoveArmed() const { return m_bMoveArmed; }
    int GetGrabbedEdges() const { return m_iEdges; }
    // The figure being placed point by point; null while none is.
    CLithoInstruction* GetPlacingFigure() const { return m_pPlacing.get(); }
    // The mouse is confined to the client area (emulated: the tools clamp their points to it).
    bool IsCursorConfined() const { return m_bCursorConfined; }
    // The lithography size in nm times the percent divided by 100.
    double PercentOfLithoSize(double lfPercent) const;

    // The Plot commands.
    void OnPlotDot();
    void OnPlotLine();
    void OnPlotMultiline();
    void OnPlotText();
    void OnPlotCircles();
    void OnPlotStripe();
    // The Edit commands.
    void OnSelectAll();
    void OnSelectNone();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditClear();
    void OnEditUndo();
    void OnEditRedo();

    // Where a drawing in progress left the pen, in pixels.
    POINT m_ptPen = {0, 0};

    // CGridView
    RECT GetGridClientRect() const override { return GetDrawingArea(); }
    CRealPoint ClientToReal(POINT point) const override { return ClientToDesign(point, false); }
    POINT RealToClient(const CRealPoint& point) const override
    {
        return DesignToClient(point, nullptr, nullptr);
    }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnLithoRedraw(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseViewWindow(WPARAM wParam, LPARAM lParam);
    void OnViewGrid();
    void OnUpdateViewGrid(CCmdUI* pCmdUI);
    void OnLithoFileNew();
    void OnCodeFileCommand(UINT nID);
    void OnFileSaveAs();
    void OnUpdateTransform(CCmdUI* pCmdUI);

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnPopupRescale();
    void OnUpdateNeedsSelection(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The steps the tools share.
    CLithoCodeView* GetCodeView() const;
    // Unapplied edits of the text settled first; false: the operation stops. True without a
    // code view.
    bool Confirm();
    // The code view's text applied and compiled again, the selection carried over.
    void Recompile();
    void EnsureCodeView();
    // The instruction's text into the program; false (the caller keeps it) when it cannot be placed.
    bool InsertIntoProgram(CLithoInstruction* pInstruction);
    bool PrepareTool();
    void SetToolPrompt(const char* pszPrompt);
    // True when no tool runs; otherwise the status bar tells what the running one waits for.
    bool IsToolFree();
    // A pattern tool's start: a figure waiting for clicks is ended first; false while a pattern is
    // being put down or the text's confirmation is refused.
    bool PreparePatternTool();
    void StartClickTool(int iTool);
    void FinishPlacing(int iCode);
    // The pattern centred on the origin becomes the selection and follows the mouse.
    void PlacePattern(CLithoInstruction* pPattern, const char* pszPrompt);
    void ConfineCursor();
    void ReleaseCursor();
    // The point held inside the client area while the cursor is confined.
    CPoint Confined(CPoint point) const;
    CPoint Snapped(CPoint point) const;
    void SetAnchor(CPoint point) { m_anchor = point; }
    void ClearAnchor() { m_anchor.reset(); }
    void BeginPlacing();
    // Every figure of the selection changed by the function, its text refreshed, then compiled.
    // A step of a drag compiles only the figures' new texts, when they compile alone, to keep
    // the program's tokens in step: the release compiles the whole text.
    void TransformSelection(const std::function<void(CLithoInstruction*)>& transform, bool bDragStep);
    // Every figure of the selection moved by the design offset, its text refreshed.
    void MoveSelection(const CRealPoint& offset, bool bDragStep);
    // A drag left by the right button or a refused confirmation: the figures back where it began.
    void CancelDrag();
    // The edge flags and the move-armed flag of the mouse over the selection, and the cursor.
    void UpdateHover(CPoint point, UINT nFlags);
    // The open hand of a selection being moved, shown over the window while the drag lasts.
    void ShowMovingHand();
    void ResizeSelection(CPoint point);
    // Removes the selected figures from the text and the program, copying them to the clipboard
    // with bCopy; false when nothing was removed.
    bool DeleteSelection(bool bCopy);
    // The last text of the stack into the code view, compiled.
    void RestoreText(std::vector<CString>* pStack);
    void SaveWindowPosition();
    bool IsShowTipPosition() const;
    // The background and its layers into the bitmap, without a repaint.
    void RenderBackground();

    std::unique_ptr<CZoltToolBar> m_pToolBar;
    bool m_bSizeKnown = false;
    // The size when the view has no background image to hold it.
    CMeasure m_designSize{1.0, "nm"};
    std::unique_ptr<CBitmap> m_pBackground;
    RECT m_rectClient = {0, 0, 0, 0};
    mutable CRITICAL_SECTION m_csTip;
    CRealPoint m_tip;
    CLithoInstruction* m_pTipInstruction = nullptr;
    // GUI thread only.
    CRealPoint m_drawnTip;
    bool m_bToolBusy = false;
    bool m_bUndoAvailable = false;
    bool m_bRedoAvailable = false;
    std::vector<CString> m_arrUndo;
    std::vector<CString> m_arrRedo;
    bool m_bPlacingPattern = false;
    bool m_bMoveArmed = false;
    // LithoEdge_e bits.
    int m_iEdges = 0;
    std::unique_ptr<CLithoInstruction> m_pPlacing;
    int m_iTool = TOOL_NONE;
    std::optional<CPoint> m_anchor;
    // The angle Rotate asked last, in degrees.
    double m_lfRotation = 90.0;
    int m_iDragState = DRAG_NONE;
    CPoint m_ptPress;
    CPoint m_ptLastMouse;
    bool m_bCursorConfined = false;
    // The text before a drag's first change, which its end puts onto the undo stack.
    std::optional<CString> m_dragUndo;
};

// The edges of the selection's frame a press grabs.
enum LithoEdge_e
{
    LITHO_EDGE_TOP = 1,
    LITHO_EDGE_BOTTOM = 2,
    LITHO_EDGE_LEFT = 4,
    LITHO_EDGE_RIGHT = 8
};
// The scaling of a resize: the factors, then the offsets that keep the edges opposite the grabbed
// ones where they are.
struct LithoResize_t
{
    double sx = 1.0;
    double sy = 1.0;
    double ox = 0.0;
    double oy = 0.0;
};
// The resize that brings the grabbed edges (LithoEdge_e bits) of the box from (x0, y0) to
// (x1, y1) to the point u. An axis whose box side is 0, or whose factor is not finite or not
// positive, keeps factor 1 and offset 0.
LithoResize_t LithoResizeTransform(int iEdges, const CRealPoint& lowerLeft, const CRealPoint& upperRight,
                                   const CRealPoint& u);

// The pixel of a design point (x, y) in the rectangle for the extent (w, h): column = left + (x +
// w/2) x (right - left - 1) / w, row = top + (h/2 - y) x (bottom - top - 1) / h, truncated; the
// rectangle's centre when w or h is 0.
CPoint LithoDesignToClient(const CRealPoint& point, const CRealPoint& extent, const RECT& rect);
// The side of the lithography area in nm: the design view's size, else the settings', else 1000.
double GetLithoSizeNanometers();

// The lithography frame's design view, registered by the view; null while there is none. Once
// SetLithoDesignView returns, no call of the two tip functions below is still in the old view.
CLithoDesignView* GetLithoDesignView();
void SetLithoDesignView(CLithoDesignView* pView);
// Any thread: the design view's tip position read or set while the view cannot go; false, and
// nothing done, without a view. A run keeps no view between its steps: it asks again each time,
// so that a window closed meanwhile is only not drawn in.
bool LithoGetDesignTip(CRealPoint* pTip);
bool LithoSetDesignTip(const CRealPoint& tip, CLithoInstruction* pInstruction);
