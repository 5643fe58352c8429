#pragma once

#include "controls/LayoutResizing.h"
#include "shell/ZoltPropertyPage.h"

// The base of the program's resizable property pages: the controls keep their proportions at
// every size of the page. Derived pages call OnInitDialog of this class first. GUI thread only.
class CPropertyPageResizing : public CZoltPropertyPage, public CLayoutResizing
{
public:
    explicit CPropertyPageResizing(UINT nIDTemplate);

    BOOL OnInitDialog() override;
    const char* GetRuntimeClassName() const override { return "CPropertyPageResizing"; }
    // Lays the page out for its client size now, when its window exists; its sheet calls it.
    void RelayoutNow(UINT nType);

protected:
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
