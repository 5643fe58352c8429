#pragma once

#include "data/ButtonLayered.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"

class CDialogLattice;
class CGraphicLayerLattice;

// The lattice preview of the lattice dialog: the displayed image with the dialog's layers, on
// which the user marks the origin and the two vector ends of the current lattice layer (three
// clicks) or discards cells of the mesh (a click in each). Positions handed to the dialog are
// pixels of the image's grid, x from the left and y from the top of the picture. Without an owner
// dialog (the scanner calibration hosts it) the three marked points stay with the button, and the
// parent is told with WM_LATTICE_VECTORS_MARKED (wParam -1, lParam the button).
class CButtonLattice : public CButtonLayered
{
public:
    static constexpr int STATE_NONE = 0;
    static constexpr int STATE_MARK_VECTORS = 1;
    static constexpr int STATE_DISCARD = 2;
    static constexpr UINT WM_LATTICE_VECTORS_MARKED = WM_APP + 0xE4;

    CButtonLattice() = default;
    ~CButtonLattice() override = default;

    void SetOwnerDialog(CDialogLattice* pDialog) { m_pDialog = pDialog; }
    CDialogLattice* GetOwnerDialog() const { return m_pDialog; }
    int GetState() const { return m_iState; }
    // A new state drops the points marked so far.
    void SetState(int iState);
    // While the vectors are half marked the dialog's commands wait.
    bool IsBusy() const { return m_iState == STATE_MARK_VECTORS && m_nPicks > 0; }
    void ResetPicks() { m_nPicks = 0; }
    int GetPickCount() const { return m_nPicks; }
    // The origin (0) and the two vector ends of the last complete marking.
    CPoint GetMarkedPoint(int index) const { return m_arrMarked[index >= 0 && index < 3 ? index : 0]; }

    const CArray<CPoint>& GetDiscardedCells() const { return m_arrDiscarded; }
    void ClearDiscardedCells() { m_arrDiscarded.RemoveAll(); }

    // The grid pixel (x from the left, y from the top) of a client point over the fitted picture,
    // clamped into the image; false without an image.
    bool ClientToGrid(CPoint point, CPoint* pGrid);
    // A click at a grid pixel, as the mouse gives it: the next vector point while marking (snapped
    // to the nearest maximum or minimum when the dialog looks for one), a discarded cell toggled
    // while discarding, else nothing.
    void ClickAt(CPoint grid);

protected:
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The pixel of the largest (or smallest) value within the dialog's window around the point.
    CPoint Snapped(CPoint grid) const;

    CDialogLattice* m_pDialog = nullptr;
    int m_iState = STATE_NONE;
    int m_nPicks = 0;
    CPoint m_arrPicks[3];
    CPoint m_arrMarked[3];
    CArray<CPoint> m_arrDiscarded;
};
