#pragma once

#include "platform/ui/Menu.h"

// The position of the first submenu whose own items (not deeper ones) hold the command; -1 when
// none does or there is no menu.
int FindSubMenuOfCommand(const CMenu* pMenu, UINT nCommandID);
// Removes and destroys that submenu; false when there is none.
bool RemoveSubMenuOfCommand(CMenu* pMenu, UINT nCommandID);
