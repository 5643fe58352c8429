#pragma once

#include "platform/ui/Button.h"
#include "platform/win/Types.h"

// Sent to the parent (wParam the control's id, lParam the position) when the user turned the dial.
inline constexpr UINT WM_ROUND_SLIDER_MOVED = WM_APP + 0x3D;

// A round dial whose knob the user turns by pressing or dragging in it. Angles on the dial are
// clockwise from its top; the position iZero degrees round from there is the range's minimum, and
// positions grow clockwise, or anticlockwise when inverted. The dialog item must be owner-drawn
// (BS_OWNERDRAW). GUI thread only.
class CRoundSliderCtrl : public CButton
{
public:
    CRoundSliderCtrl() = default;

    void SetRange(int nMin, int nMax);
    // Held to the range; redraws.
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    void SetZero(int iZero) { m_iZero = iZero; }
    void SetInverted(bool bInverted) { m_bInverted = bInverted; }
    void SetDialColor(COLORREF color) { m_crDial = color; }
    void SetKnobColor(COLORREF color) { m_crKnob = color; }
    // The position a press at the client point sets; the current one at the dial's centre.
    int PositionAt(CPoint point) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void TurnTo(CPoint point);

    int m_nMin = 0;
    int m_nMax = 359;
    int m_nPos = 0;
    int m_iZero = 0;
    bool m_bInverted = false;
    bool m_bDragging = false;
    COLORREF m_crDial = RGB(204, 204, 204);
    COLORREF m_crKnob = RGB(0, 0, 0);
};
