#pragma once

#include "platform/kits/ResizableGrip.h"
#include "platform/kits/ResizableLayout.h"
#include "platform/kits/ResizableMinMax.h"
#include "shell/ZoltPropertySheet.h"

// The base of the program's resizable property sheets: the sheet gets a size grip and never
// becomes smaller than at its initialisation; the tab control grows with it, the buttons keep to
// its bottom-right corner, the active page fills the tab control's display area, and every page
// of the sheet (each a CPropertyPageResizing) lays its controls out again. GUI thread only.
class CPropertySheetResizing : public CZoltPropertySheet,
                               public CResizableLayout,
                               public CResizableGrip,
                               public CResizableMinMax
{
public:
    explicit CPropertySheetResizing(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    BOOL OnInitDialog() override;
    const char* GetRuntimeClassName() const override { return "CPropertySheetResizing"; }
    BOOL IsInitialized() const { return m_bInitialized ? TRUE : FALSE; }

protected:
    CWnd* GetResizableWnd() const override { return const_cast<CPropertySheetResizing*>(this); }
    BOOL ArrangeLayoutCallback(LAYOUTINFO& layout) const override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

    DECLARE_MESSAGE_MAP()

private:
    void PresetLayout();
    // Every created page lays itself out for its size now, the active one first.
    void RelayoutPages(UINT nType);

    bool m_bInitialized = false;
};
