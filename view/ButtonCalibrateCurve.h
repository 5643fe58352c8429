#pragma once

#include "platform/ui/Button.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"

class CCurveFZ;
class CDialogCalibrateCurve;

// The force curve being calibrated, in the calibration dialog: which line it shows (forward,
// backward or their average), the left and right margins of the part of that line the
// calibration fits (left and right mouse button), and the significant points the user drags
// elsewhere. It keeps the interaction; the dialog keeps the numbers. Neither the curve nor the
// dialog is owned. GUI thread only.
class CButtonCalibrateCurve : public CButton
{
public:
    static constexpr int MARGIN_LEFT = 1;
    static constexpr int MARGIN_RIGHT = 2;
    // Display modes: the forward line, the backward line, their average, and the one line of a
    // one-line curve taken as forward or as backward.
    static constexpr int MODE_FORWARD = 0;
    static constexpr int MODE_BACKWARD = 1;
    static constexpr int MODE_AVERAGE = 2;
    static constexpr int MODE_ONE_LINE_FORWARD = 3;
    static constexpr int MODE_ONE_LINE_BACKWARD = 4;

    CButtonCalibrateCurve(CDialogCalibrateCurve* pDialog, CCurveFZ* pCurve);

    // The dialog clears the margins when the values are typed.
    void SetMarginFlags(int iFlags) { m_iMarginFlags = iFlags; }
    int GetMarginFlags() const { return m_iMarginFlags; }
    // Stores the mode and redraws at once.
    void SetDisplayMode(int iMode);
    int GetDisplayMode() const { return m_iDisplayMode; }
    CCurveFZ* GetCurve() const { return m_pCurve; }
    int GetForwardLine() const { return m_iForwardLine; }
    int GetBackwardLine() const { return m_iBackwardLine; }
    bool IsMoving() const { return m_bMoving; }
    // The margins' point indices in the curve's own order (counted from the end when X falls
    // along the first line); -1 while not set.
    int GetLeftIndex() const { return InCurveOrder(m_iLeftIndex); }
    int GetRightIndex() const { return InCurveOrder(m_iRightIndex); }
    // Exchanges the forward and backward lines and, in the curve, each significant point's pair.
    void SwapForwardBackward();
    // Starts dragging the significant point of the type (CCurveFZ's markers): a crosshair at the
    // plot's centre, the mouse confined to the plot.
    void StartMovePoint(int iType);
    // The line the mode shows: the forward or backward line, 0 for a one-line curve, -1 for the
    // average.
    int GetModeLine() const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Where the shown line lies on the plot and how many steps it has.
    struct Extent_t
    {
        int iLeft = 0;
        int iPlotWidth = 0;
        int iPlotHeight = 0;
        int iTop = 0;
        int pa = 0;
        int pb = 0;
        int n = 0;
    };

    int InCurveOrder(int index) const;
    // The lines the mode shows, hidden or shown through the curve's named processes.
    void ShowModeLines();
    // False when the line has no extent on the plot or no steps: then no margin is set.
    bool GetExtent(int iWidth, int iHeight, Extent_t* pExtent) const;
    // The margins' indices from their fractions, by the rules that keep left before right.
    void UpdateMarginIndices(const Extent_t& extent);
    void DrawMargins(CDC* pDC, const Extent_t& extent) const;
    void ShowMarginValues() const;
    // The click as a margin's fractions of the plot.
    void SetMargin(int iFlag, CPoint point);
    // The significant point the drag moves, forward or backward by the mode.
    int* MovedPoint() const;
    void PlaceMovedPoint(CPoint point);
    void EndMove();
    CRect PlotRect() const;
    void DrawCrosshair(CPoint point);
    // A click of either button: a margin, or the end of a drag.
    void OnButtonDown(bool bLeft, CPoint point);
    // The click's end: redraw, recalibration in the dialog.
    void AfterClick();

    CCurveFZ* m_pCurve;
    CDialogCalibrateCurve* m_pDialog;
    double m_lfLeftX = 0.0;
    double m_lfLeftY = 0.0;
    double m_lfRightX = 0.0;
    double m_lfRightY = 0.0;
    int m_iLeftIndex = -1;
    int m_iRightIndex = -1;
    int m_iMarginFlags = 0;
    int m_iDisplayMode = MODE_FORWARD;
    int m_iForwardLine = 0;
    int m_iBackwardLine = 1;
    bool m_bMoving = false;
    int m_iPointType = 0;
    int m_iSavedIndex = -1;
    CPoint m_crosshair = CPoint(-1, -1);
};
