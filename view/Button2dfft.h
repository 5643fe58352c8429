#pragma once

#include "data/ButtonPreviewWithTools.h"
#include "shell/RestorableState.h"

class CDialogFFT;
class CImageSTM;

// The spectrum picking control of the FFT dialogs. It marks filter regions (rectangles or
// ellipses given by their centre and a corner, each drawn with its point-symmetric twin, up to
// MAX_MARKS) and measures spatial frequencies under a crosshair that may snap to the largest value
// of a search window. The tool mode and the current and previous points live in the shown image
// (m_iDrawState, m_ptMarkers[0] and [1]), which the dialog shares.
class CButton2dfft : public CButtonPreviewWithTools
{
public:
    static constexpr int MAX_MARKS = 100;
    // Tool modes.
    static constexpr int MODE_IDLE = 0;
    static constexpr int MODE_MARKING_START = 100;
    static constexpr int MODE_MARKING = 101;
    static constexpr int MODE_MARKING_DRAG = 102;
    static constexpr int MODE_MEASURING_START = 200;
    static constexpr int MODE_MEASURING = 201;
    // Overlay kinds of DrawMark.
    static constexpr int DRAW_CROSSHAIR = 0;
    static constexpr int DRAW_RUBBER_MARK = 1;
    static constexpr int DRAW_FINISHED_MARK = 2;
    static constexpr int DRAW_SEARCH_WINDOW = 3;
    static constexpr COLORREF MARK_COLOR = RGB(40, 252, 80);

    CButton2dfft();
    // A control that goes while it holds the cursor gives the cursor back.
    ~CButton2dfft() override;

    void SetFilterKind(int iKind) { m_iFilterKind = iKind; }
    void SetZoom(double lfZoom) { m_lfZoom = lfZoom; }
    void SetEllipticMarks(BOOL bOn) { m_bEllipticMarks = bOn; }
    void SetSpectrumKind(int iFFTType, int iKConvention)
    {
        m_iFFTType = iFFTType;
        m_iKConvention = iKConvention;
    }
    void SetOwner(CDialogFFT* pOwner) { m_pOwner = pOwner; }

    // The drawing and status texts of the shown image's tool mode.
    void UpdateReadouts();
    // A control pixel to whole-spectrum indices (row counted from the top), and back.
    void ControlToSpectrum(int x, int y, int* pX, int* pY);
    void SpectrumToControl(int X, int Y, int* pX, int* pY);
    // The pixel of the largest value in the search window around (x, y), when the owner searches.
    CPoint FindMaximum(int x, int y);
    void DrawMark(int x, int y, int iKind);

    // The marks in matrix coordinates of the shown image (column, row from the bottom); the dialog
    // orders each pair when it applies them.
    int m_arrFirstColumn[MAX_MARKS] = {};
    int m_arrSecondColumn[MAX_MARKS] = {};
    int m_arrFirstRow[MAX_MARKS] = {};
    int m_arrSecondRow[MAX_MARKS] = {};
    int m_iMarks = 0;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);

    DECLARE_MESSAGE_MAP()

private:
    CImageSTM* ShownImage() const;
    int ToolMode() const;
    void SetToolMode(int iMode);
    POINT& CurrentPoint();
    POINT& PreviousPoint();
    // The cursor to the point, confined to the control.
    void CatchCursor(const POINT& point);
    void ReleaseCursor();
    void ShowKReadouts();
    void ShowIndices(const POINT& point);
    void EndRun(bool bApply);
    SIZE Drawn() const;

    CPoint m_ptAnchor{0, 0};
    int m_iFilterKind = 0;
    double m_lfZoom = 1.0;
    BOOL m_bEllipticMarks = FALSE;
    // The cursor is held inside the control while a measure or a mark is being placed.
    bool m_bCursorCaught = false;
    CPoint m_ptMeasure{0, 0};
    CPoint m_ptLastMeasure{0, 0};
    int m_iFFTType = 0;
    int m_iKConvention = 0;
    CDialogFFT* m_pOwner = nullptr;
    CRestorableState m_cursorState;
};
