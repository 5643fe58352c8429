#pragma once

#include "platform/ui/Static.h"
#include "shell/ZoltExtendedGUI.h"

class CDC;

// The program's static control: a picture of the image collection, a colour or a transparent
// text through its CZoltExtendedGUI part, which serves the control itself. A new text shows at
// once. GUI thread only.
class CZoltStatic : public CStatic, public CZoltExtendedGUI
{
public:
    CZoltStatic();

    // The control's colours are its own part's, not a parent's.
    using CZoltExtendedGUI::OnCtlColor;

    // Draws through a DC of the control; the item's record is not needed.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()
};
