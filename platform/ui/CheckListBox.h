#pragma once

#include "platform/ui/ListBox.h"
#include "platform/win/Types.h"

// The notification code (WM_COMMAND's high word) of a check list box whose item the user ticked
// or unticked.
inline constexpr UINT CLBN_CHKCHANGE = 40;

// A list box whose items carry a check box each. The user's ticks reach the parent as
// CLBN_CHKCHANGE; changes by the program are silent. It may take over a dialog's list box
// (SubclassDlgItem). GUI thread only.
class CCheckListBox : public CListBox
{
public:
    CCheckListBox() = default;

    // 1 ticks the item, 0 clears it; nothing for a wrong index.
    void SetCheck(int nIndex, int nCheck);
    // 1 or 0; LB_ERR for a wrong index.
    int GetCheck(int nIndex) const;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void PreSubclassWindow() override;
};
