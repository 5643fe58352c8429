#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/win/Types.h"

// The owner-drawn menu of the menu kit. Qt draws menus with their icons itself, so what is left
// of the kit is its lookup of a submenu by text. GUI thread only.
class BCMenu : public CMenu
{
public:
    BCMenu() = default;
    // Lets go of the submenu objects before the menu goes with its submenus.
    ~BCMenu() override;

    // The first popup, in position order and depth first, whose item text equals the text
    // exactly ("&" included); null when there is none. The object stays this menu's and lives as
    // long as it, or until the submenu is destroyed (its handle is then null).
    BCMenu* GetSubBCMenu(const char* lpszSubMenuName);

private:
    BCMenu* ObjectOf(CMenu* pSubMenu);

    std::vector<std::unique_ptr<BCMenu>> m_arrSubMenus;
};
