#pragma once

#include "platform/ui/Wnd.h"

// A text label. With SS_NOTIFY it reports the mouse (clicks reach its parent as BN_CLICKED);
// without it the mouse passes through to the window below. An owner-drawn static (SS_OWNERDRAW)
// paints through DrawItem, which its parent's WM_DRAWITEM reaches; a static whose own map answers
// the reflected WM_CTLCOLOR paints its text itself on the brush of that answer (a null brush
// fills nothing). Both get WM_ERASEBKGND first; other statics are painted by the platform. GUI
// thread only.
class CStatic : public CWnd
{
public:
    CStatic() = default;

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The item's DC is the paint's, already erased; it draws nothing by default.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // The text breaks into lines at word ends to fit the width, from the top down; unwrapped, it
    // stays one line, centred in the height.
    void SetWordWrap(bool bWrap);

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;

private:
    void PaintText();
};

// Makes the style's SS_NOTIFY take effect on a label's widget.
void ApplyStaticNotifyStyle(CWnd* pStatic);
