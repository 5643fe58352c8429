#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CMenu;

// The keys that menu items name after a tab in their texts ("&Open...\tCtrl+O", "Frame &Up
// \tPgUp", "...\tCtrl+Alt+F10"): a frame runs an item's command when its key is pressed, as the
// accelerator tables behind those texts do on the platform the program was designed on.
struct MenuAcceleratorKey_t
{
    UINT nVirtKey = 0;
    bool bControl = false;
    bool bAlt = false;
    bool bShift = false;

    bool operator==(const MenuAcceleratorKey_t&) const = default;
};

// The key an item's text names, "Ctrl", "Alt" and "Shift" joined to the key by "+" in any order
// and case. FALSE for a text without a tab, a key this layer does not know, or a character key
// without Ctrl or Alt (a plain letter stays with typing).
BOOL ParseMenuAccelerator(const CString& strItemText, MenuAcceleratorKey_t* pKey);

// The function keys, the page, home, end, insert and delete keys: keys that name a command even
// without a modifier.
bool IsCommandKey(UINT nVirtKey);
// F1 to F24: of those, the keys that typing into a field has no use for.
bool IsFunctionKey(UINT nVirtKey);

// The command of the first item of the menu and its popups, in their order, whose text names the
// key; 0 when none does.
UINT FindMenuAccelerator(CMenu* pMenu, const MenuAcceleratorKey_t& key);
