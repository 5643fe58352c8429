#pragma once

#include "controls/CustomTabCtrl.h"

// The channels manager dialog's tabs: each holds a channels manager sheet, made as a frameless
// child; a tab is left only when its sheet's active page lets it go (its unsaved edits applied
// or dropped), and the sheet then shows its pages again. GUI thread only.
class CChannelsManagerTabCtrl : public CCustomTabCtrl
{
public:
    CChannelsManagerTabCtrl() = default;

    bool CanChangePage() override;
    // Only a channels manager sheet is taken; it is not a dialog page of the base's kind.
    CTabControlPageInterface* CreatePageWindow(CWnd* pPage, UINT nIDTemplate) override;
};
