#include "platform/kits/BCMenu.h"

#include <new>

#include "platform/win/LogSink.h"
#include "platform/win/String.h"

BCMenu::~BCMenu()
{
    for (const std::unique_ptr<BCMenu>& pSubMenu : m_arrSubMenus)
        pSubMenu->Detach();
}

BCMenu* BCMenu::ObjectOf(CMenu* pSubMenu)
{
    if (auto* pOwn = dynamic_cast<BCMenu*>(pSubMenu))
        return pOwn;
    try
    {
        auto pObject = std::make_unique<BCMenu>();
        // A submenu that another object holds already cannot be this menu's too.
        if (!pObject->Attach(pSubMenu->GetSafeHmenu()))
            return nullptr;
        m_arrSubMenus.push_back(std::move(pObject));
        return m_arrSubMenus.back().get();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[BCMenu::GetSubBCMenu] Out of memory");
        return nullptr;
    }
}

BCMenu* BCMenu::GetSubBCMenu(const char* lpszSubMenuName)
{
    if (!lpszSubMenuName || !GetSafeHmenu())
        return nullptr;
    const int nCount = GetMenuItemCount();
    for (int nPos = 0; nPos < nCount; ++nPos)
    {
        CMenu* pSubMenu = GetSubMenu(nPos);
        if (!pSubMenu)
            continue;
        CString strText;
        GetMenuString(static_cast<UINT>(nPos), strText, MF_BYPOSITION);
        BCMenu* pObject = ObjectOf(pSubMenu);
        if (!pObject)
            continue;
        if (strText == lpszSubMenuName)
            return pObject;
        if (BCMenu* pDeeper = pObject->GetSubBCMenu(lpszSubMenuName))
            return pDeeper;
    }
    return nullptr;
}
