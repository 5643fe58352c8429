#pragma once

#include "platform/ui/Button.h"
#include "platform/win/Types.h"

// A push button that shows a round lamp with its caption beside it: the lamp lit in the colour of
// its state, or dark. The dialog item must be owner-drawn (BS_OWNERDRAW); a click reaches the
// owner as any button's, and the owner sets the lamp. GUI thread only.
class CLedButton : public CButton
{
public:
    // The lit colours: green for on, amber for on but waiting (the owner says what it waits for),
    // red for an alarm.
    static constexpr int STATE_ON = 0;
    static constexpr int STATE_WAITING = 1;
    static constexpr int STATE_ALARM = 2;
    // The lamp's diameter in pixels.
    static constexpr int LAMP_SIZE = 15;

    CLedButton() = default;

    // Takes the dialog's item over; false when it cannot be taken.
    bool AttachToItem(int nID, CWnd* pParent);
    void SetLit(bool bLit);
    bool IsLit() const { return m_bLit; }
    // STATE_ON, STATE_WAITING or STATE_ALARM; any other value keeps the state.
    void SetColourState(int iState);
    int GetColourState() const { return m_iState; }
    // The lamp's colour: dark when not lit.
    COLORREF GetLampColour() const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    void Redraw();

    bool m_bLit = false;
    int m_iState = STATE_ON;
};
