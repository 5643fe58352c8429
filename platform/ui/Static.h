#pragma once

#include "platform/ui/Wnd.h"

// A text label. With SS_NOTIFY it reports the mouse (clicks reach its parent as BN_CLICKED);
// without it the mouse passes through to the window below. GUI thread only.
class CStatic : public CWnd
{
public:
    CStatic() = default;

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;
};

// Makes the style's SS_NOTIFY take effect on a label's widget.
void ApplyStaticNotifyStyle(CWnd* pStatic);
