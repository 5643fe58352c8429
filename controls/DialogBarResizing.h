#pragma once

#include "platform/win/Size.h"
#include "shell/ZoltDialogBar.h"

// The base of the bars whose size the user changes: a floating bar takes the width or height
// dragged, and its docked size follows when the bar was made so (the default); a collapsible panel
// of the bar that folds or unfolds changes the bar's height, floating and docked. The bar keeps
// the sizes while it lives; nothing is saved. Such bars are made with CBRS_SIZE_DYNAMIC, which
// has the frame ask them their sizes. GUI thread only.
class CDialogBarResizing : public CZoltDialogBar
{
public:
    CDialogBarResizing() = default;

    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) override;
    // Both sizes start as the size the bar is made with.
    virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID, BOOL bChangeDockedSize);

    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    const char* GetRuntimeClassName() const override { return "CDialogBarResizing"; }

    CSize m_sizeDocked;
    CSize m_sizeFloating;
    BOOL m_bChangeDockedSize = FALSE;

protected:
    LRESULT OnResizeForPanels(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
