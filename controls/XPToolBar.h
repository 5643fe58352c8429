#pragma once

#include "platform/ui/Brush.h"
#include "platform/ui/ToolBar.h"
#include "platform/win/Rect.h"
#include "platform/win/Size.h"
#include "platform/win/Types.h"

class CDC;

// The flat toolbar under every toolbar of the program. It keeps the window layer's toolbar for
// buttons, docking and layout and paints everything itself from the system colours: a light bar,
// highlight-coloured hot and checked buttons in a highlight frame, a shadow under the raised image
// of the hot button, grey shapes for disabled buttons, its own drop-down arrows, thin separator
// lines, a dotted gripper and one-pixel borders. Controls (combo boxes) sit in separators that
// carry their command id; a bar standing upright hides them. GUI thread only.
class CXPToolBar : public CToolBar
{
public:
    CXPToolBar();
    ~CXPToolBar() override;

    // The buttons of the resource; then borders 2, 2, 3, 2, drawn drop-down arrows and the flat
    // style. FALSE, with nothing changed, when the resource is missing.
    virtual BOOL LoadToolBarByName(LPCTSTR lpszResourceName);
    // LoadToolBarByName with the id as the resource's number.
    BOOL LoadToolBar(UINT nIDResource) override;
    // The two gripper brushes, from 8 x 8 monochrome patterns: rows 0, 2, 4, 6 set for a bar
    // lying down, columns 0, 2, 4, 6 for one standing upright.
    virtual void CreateBackgroundBrush();
    // FALSE when no button has the id.
    bool IsButtonEnabled(UINT nID);

    // The layout with the controls' separators hidden standing upright and shown otherwise; with
    // LM_COMMIT the controls are hidden or moved onto their separators.
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // The one-pixel borders of the style in the button face's colour; the rectangle (the whole
    // window at the origin) shrinks by them.
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    // While a layout runs, TB_GETBUTTON reports the controls' separators as the layout wants them.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint();
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    // The frame: borders, then the bar's colour and the gripper inside them.
    void EraseNonClient();
    void DrawGripper(CDC* pDC, const CRect& rect);

    // How TB_GETBUTTON reports the controls' separators: 0 as they are, 1 hidden, 2 shown.
    BYTE m_nPlaceholderMode = 0;
    CBrush m_brushHorzGripper;
    CBrush m_brushVertGripper;

    DECLARE_MESSAGE_MAP()

private:
    // One button of the paint, in its state.
    void PaintButton(CDC& dc, int nIndex, int nHotItem, CPoint ptCursor, BOOL bLeftDown,
                     const CRect& rcClient);
};
