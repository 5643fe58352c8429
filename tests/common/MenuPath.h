#pragma once

#include <initializer_list>

#include "platform/ui/Menu.h"
#include "platform/win/String.h"

// The command id of the item reached from the menu through the texts of its popups and its own
// text, as a user opens them; 0 when the path leads to no command.
inline UINT FindMenuCommand(CMenu* pMenu, std::initializer_list<const char*> path)
{
    UINT nID = 0;
    for (const char* pszText : path)
    {
        if (!pMenu || nID)
            return 0;
        CMenu* pFound = nullptr;
        for (int i = 0; i < pMenu->GetMenuItemCount() && !nID && !pFound; ++i)
        {
            CString strText;
            pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
            if (strText != pszText)
                continue;
            pFound = pMenu->GetSubMenu(i);
            if (!pFound)
                nID = pMenu->GetMenuItemID(i);
        }
        if (!pFound && !nID)
            return 0;
        pMenu = pFound;
    }
    return nID;
}
