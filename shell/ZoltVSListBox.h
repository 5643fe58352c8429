#pragma once

#include "platform/ui/VSListBox.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"

// Sent to the list's owner before an item goes: WPARAM the item's index, LPARAM 0; non-zero
// lets it go.
inline constexpr UINT WM_LIST_ITEM_REMOVING = WM_APP + 0xFB;

// The program's editable list: its owning dialog may refuse the removal of an item.
class CZoltVSListBox : public CVSListBox
{
public:
    CZoltVSListBox() = default;

    // The window asked before an item goes; null lets every item go.
    CWnd* m_pNotifyWnd = nullptr;

    BOOL OnBeforeRemoveItem(int iItem) override;
};
