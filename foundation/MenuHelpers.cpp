#include "foundation/MenuHelpers.h"

int FindSubMenuOfCommand(const CMenu* pMenu, UINT nCommandID)
{
    if (!pMenu || !pMenu->GetSafeHmenu())
        return -1;
    const int nCount = pMenu->GetMenuItemCount();
    for (int nPos = 0; nPos < nCount; ++nPos)
    {
        const CMenu* pSubMenu = pMenu->GetSubMenu(nPos);
        if (!pSubMenu)
            continue;
        const int nItems = pSubMenu->GetMenuItemCount();
        for (int i = 0; i < nItems; ++i)
            if (pSubMenu->GetMenuItemID(i) == nCommandID)
                return nPos;
    }
    return -1;
}

bool RemoveSubMenuOfCommand(CMenu* pMenu, UINT nCommandID)
{
    const int nPos = FindSubMenuOfCommand(pMenu, nCommandID);
    // Nothing refers to the dropped submenu any more, so it is destroyed rather than leaked.
    return nPos >= 0 && pMenu->DeleteMenu(static_cast<UINT>(nPos), MF_BYPOSITION);
}

void RemoveMenuItemFromSubMenu(BCMenu* pMenu, const CString& strSubMenuText, UINT nCommandID)
{
    BCMenu* pSubMenu = pMenu ? pMenu->GetSubBCMenu(strSubMenuText) : nullptr;
    if (!pSubMenu)
        return;
    const int nCount = pSubMenu->GetMenuItemCount();
    for (int nPos = 0; nPos < nCount; ++nPos)
        if (pSubMenu->GetMenuItemID(nPos) == nCommandID)
        {
            pSubMenu->RemoveMenu(static_cast<UINT>(nPos), MF_BYPOSITION);
            return;
        }
}

CString FindMenuItemText(const CMenu* pMenu, UINT nCommandID)
{
    CString strText;
    if (!pMenu || !pMenu->GetSafeHmenu())
        return strText;
    const int nCount = pMenu->GetMenuItemCount();
    for (int nPos = 0; nPos < nCount && strText.IsEmpty(); ++nPos)
    {
        if (const CMenu* pSubMenu = pMenu->GetSubMenu(nPos))
            strText = FindMenuItemText(pSubMenu, nCommandID);
        else if (pMenu->GetMenuItemID(nPos) == nCommandID)
            pMenu->GetMenuString(static_cast<UINT>(nPos), strText, MF_BYPOSITION);
    }
    return strText;
}
