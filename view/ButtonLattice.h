#pragma once

#include <vector>

#include "data/ButtonLayered.h"
#include "data/LatticeCorrectionList.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"

class CDC;
class CDialogLattice;
class CGraphicLayerLattice;
class CImageSTM;
struct LatticeFrame_t;

// The lattice preview of the lattice dialog: the displayed image with the dialog's layers, on
// which the user marks the origin and the two vector ends of the current lattice layer (three
// clicks) or discards cells of the mesh (a click in each). Positions handed to the dialog are
// pixels of the image's grid, x from the left and y from the top of the picture. Without an owner
// dialog (the scanner calibration hosts it) the three marked points stay with the button, and the
// parent is told with WM_LATTICE_VECTORS_MARKED (wParam -1, lParam the button). Pair marking
// takes an image point and then the lattice vertex it should lie on, up to MAX_PAIRS pairs; its end
// (a right click, or the last pair) maps the image points onto their vertices and resamples the
// shown image with that map, which joins the button's corrections.
class CButtonLattice : public CButtonLayered
{
public:
    static constexpr int STATE_NONE = 0;
    static constexpr int STATE_MARK_VECTORS = 1;
    static constexpr int STATE_DISCARD = 2;
    static constexpr int STATE_MARK_PAIRS = 3;
    static constexpr int MAX_PAIRS = 120;
    static constexpr COLORREF IMAGE_POINT_COLOR = RGB(40, 252, 80);
    static constexpr COLORREF VERTEX_COLOR = RGB(252, 40, 40);
    // Lines a vector of the net drawn over a discarded cell, or the cell under the mouse.
    static constexpr int CELL_SUBDIVISIONS = 5;
    static constexpr const char* MESSAGE_NO_VERTEX = "There is NOT any vertex in the Find-Window";
    static constexpr const char* MESSAGE_TOO_MANY_PAIRS = "You have select too many points!";
    static constexpr const char* TEXT_MARK_IMAGE_POINT = "Mark an Image Point";
    static constexpr const char* TEXT_MARK_VERTEX = "Mark a Vertex on Lattice";
    static constexpr const char* TEXT_FIRST_POINT = "Click mouse left button to select 1st point";
    static constexpr const char* TEXT_SECOND_POINT = "Click mouse left button to select 2nd point";
    static constexpr const char* TEXT_THIRD_POINT = "Click mouse left button to select 3rd point";
    static constexpr const char* TEXT_NO_CORRECTION = "Fewer than 3 pairs off one line: no correction";
    static constexpr const char* TEXT_ARROW_KEYS = "Use arrow keys for precise motion";
    static constexpr const char* TEXT_RIGHT_BUTTON_ENDS_DISCARDING =
        "Use right button to end discarding cells";
    static constexpr const char* TEXT_ALT_ENTER[3] = {"Press ALT + Enter to select 1st point",
                                                      "Press ALT + Enter to select 2nd point",
                                                      "Press ALT + Enter to select 3rd point"};
    // The find window's half-size over a correlation image while the calibration marks.
    static constexpr int CALIBRATION_FIND_HALF = 7;
    static constexpr UINT WM_LATTICE_VECTORS_MARKED = WM_APP + 0xE4;
    // The entry of the mesh-average dialog's "Active Layer:" that shows the averaged cell.
    static constexpr int MESH_PATTERN_ENTRY = 1;

    CButtonLattice() = default;
    ~CButtonLattice() override;

    void SetOwnerDialog(CDialogLattice* pDialog) { m_pDialog = pDialog; }
    CDialogLattice* GetOwnerDialog() const { return m_pDialog; }
    // The calibration host's lattice, which a click moves to the point while nothing is marked.
    void SetLatticeLayer(CGraphicLayerLattice* pLayer) { m_pLatticeLayer = pLayer; }
    CGraphicLayerLattice* GetLatticeLayer() const { return m_pLatticeLayer; }
    // A text in a pane of the main frame's status bar.
    static void ShowStatus(const CString& strText, int iPane = 0);
    int GetState() const { return m_iState; }
    // A new state drops the points marked so far.
    void SetState(int iState);
    // While the vectors are half marked the dialog's commands wait.
    bool IsBusy() const { return m_iState == STATE_MARK_VECTORS && m_nPicks > 0; }
    void ResetPicks() { m_nPicks = 0; }
    int GetPickCount() const { return m_nPicks; }
    // The origin (0) and the two vector ends of the last complete marking.
    CPoint GetMarkedPoint(int index) const { return m_arrMarked[index >= 0 && index < 3 ? index : 0]; }

    int GetPairCount() const { return static_cast<int>(m_arrImagePoints.size()); }
    bool HasPendingImagePoint() const { return m_bPendingImagePoint; }
    // Drops the image point waiting for its vertex, else the last pair.
    void UndoPair();
    // Ends pair marking: the map of the pairs resamples the shown image and joins the corrections;
    // nothing but a status text with fewer than 3 pairs off one line.
    void ApplyPairs();
    const CLatticeCorrectionList& GetCorrections() const { return m_listCorrections; }
    void ClearCorrections() { m_listCorrections = CLatticeCorrectionList(); }

    const CArray<CPoint>& GetDiscardedCells() const { return m_arrDiscarded; }
    void ClearDiscardedCells() { m_arrDiscarded.RemoveAll(); }

    // The grid pixel (x from the left, y from the top) of a client point over the fitted picture,
    // clamped into the image; false without an image.
    bool ClientToGrid(CPoint point, CPoint* pGrid);
    // The point a marking takes on Enter; the arrow keys move it by a hundredth of the
    // image's size in its unit (a tenth with Shift), within the picture.
    CPoint GetMarkingPoint() const { return m_ptMarking; }
    void MoveMarkingPoint(UINT nKey, bool bShift);
    // A click at a grid pixel, as the mouse gives it: the next vector point while marking (snapped
    // to the nearest maximum or minimum when the dialog looks for one), a discarded cell toggled
    // while discarding, else the lattice moved there.
    void ClickAt(CPoint grid);

    // Ends the marking as a right click does: vector marking in the lattice dialog clears its
    // "Vector" (mesh average keeps marking), pair marking applies the pairs, discarding stops.
    // The calibration's marking goes on.
    void EndMarking();
    // The half-size in grid pixels of the find window drawn around the marking point, 0 for none:
    // the dialog's "Window Size" while it looks for an extremum, 7 over a correlation image in the
    // calibration.
    int GetFindWindowHalf() const;

    // The image with its layers; while marking, a cross through the point Enter takes with the
    // find window around it, and the marked pairs' image points (green) and vertices (red) as
    // crosses of the find window's size.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    // The arrows act on their release and stay with the preview, not moving the focus on.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Losing the focus ends a marking, but for an image point waiting for its vertex, which frees
    // the cursor until the focus is back.
    void OnKillFocus(CWnd* pNewWnd);
    void OnSetFocus(CWnd* pOldWnd);

    DECLARE_MESSAGE_MAP()

private:
    // The pixel of the largest (or smallest) value within the dialog's window around the point.
    CPoint Snapped(CPoint grid) const;
    // The first vertex of the dialog's lattice strictly inside its find window around the point.
    bool FindVertex(CPoint grid, CPoint* pVertex) const;

    // The lattice of the dialog's vectors in its units; false without them.
    bool MeshFrame(LatticeFrame_t* pFrame) const;
    // The cell of the dialog's lattice under a grid pixel; false without one.
    bool CellAt(CPoint grid, CPoint* pCell) const;
    // Each discarded cell outlined and crossed out in green; while discarding, the cell under the
    // mouse dotted in white.
    void DrawCells(CDC* pDC, const CImageSTM& image, double sx, double sy) const;
    // While marking, the cursor stays over the picture.
    void ConfineCursor(bool bConfine);
    // The mouse cursor over the marking point, so that the mouse goes on from where the keys left it.
    void PlaceCursorOverMarking();
    // Pane 1: the marking point, and while V2 is marked its angle with V1 about the origin.
    void ShowMarkingPosition() const;
    // Moves the lattice layer's origin, with its vectors, to the grid pixel.
    void MoveLatticeTo(CPoint grid, int columns, int rows);

    CDialogLattice* m_pDialog = nullptr;
    CGraphicLayerLattice* m_pLatticeLayer = nullptr;
    CPoint m_ptMarking;
    int m_iState = STATE_NONE;
    int m_nPicks = 0;
    CPoint m_arrPicks[3];
    CPoint m_arrMarked[3];
    CArray<CPoint> m_arrDiscarded;
    bool m_bCursorConfined = false;
    // Where the cursor was when the focus left during a marking, on the screen.
    POINT m_ptSavedCursor{};
    bool m_bCursorSaved = false;
    CPoint m_ptHoverCell;
    bool m_bHoverCellShown = false;
    std::vector<CPoint> m_arrImagePoints;
    std::vector<CPoint> m_arrVertices;
    CPoint m_ptPendingImagePoint;
    bool m_bPendingImagePoint = false;
    CLatticeCorrectionList m_listCorrections;
};
