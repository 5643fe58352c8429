#pragma once

#include "controls/SplashScreenEx.h"
#include "shell/ZoltExtendedGUI.h"

// The splash window's behaviour for a picture control of a dialog: the control, taken over first
// with CZoltExtendedGUI::SubclassControl, shows its picture of the program's collection with the
// texts over it; the items' rectangles are given in the dialog's coordinates. It is not dragged.
// Made with new: it deletes itself with its control. GUI thread only.
class CSplashScreenExStatic : public CSplashScreenEx, public CZoltExtendedGUI
{
public:
    CSplashScreenExStatic();

    // Moves the control to (x, y) with its picture's size and takes the text, time-out and style
    // as Create does.
    void Attach(CWnd* pWndNotify, LPCTSTR lpszText, int nTimeout, DWORD dwStyle, int x, int y);
    // The main text, redrawn at once.
    void SetText(const CString& strText);
    const CString& GetText() const { return m_strText; }
    // The main text's area, in the control's own coordinates.
    void SetTextRect(const CRect& rect);

protected:
    void DrawWindow(CDC* pDC) override;
    BOOL EraseBackground(CDC* pDC) override;
};
