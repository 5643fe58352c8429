#pragma once

#include "platform/kits/BCMenu.h"
#include "platform/ui/Menu.h"
#include "platform/win/String.h"

// The position of the first submenu whose own items (not deeper ones) hold the command; -1 when
// none does or there is no menu.
int FindSubMenuOfCommand(const CMenu* pMenu, UINT nCommandID);
// Removes and destroys that submenu; false when there is none.
bool RemoveSubMenuOfCommand(CMenu* pMenu, UINT nCommandID);
// Removes the first item with the command from the submenu with the text (BCMenu's lookup by
// text); nothing when the menu, the submenu or the item is missing.
void RemoveMenuItemFromSubMenu(BCMenu* pMenu, const CString& strSubMenuText, UINT nCommandID);
// The text of the first item with the command in a depth-first walk of the menu (a submenu is
// searched where it stands); "" when there is none or no menu.
CString FindMenuItemText(const CMenu* pMenu, UINT nCommandID);
