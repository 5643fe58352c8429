#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/win/Types.h"

// The owner-drawn menu of the menu kit. Qt draws menus with their icons itself, so what is left
// of the kit is its lookup of a submenu by text and the icons its items take from a toolbar.
// GUI thread only.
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
    // The items of the menu (submenus included) whose commands are buttons of the toolbar resource
    // take the buttons' images, cut 16 pixels wide from the bitmap resource of the same number
    // with magenta transparent. FALSE, with the menu unchanged, when the toolbar or its bitmap is
    // missing.
    BOOL LoadToolbar(UINT nToolBarID);

private:
    BCMenu* ObjectOf(CMenu* pSubMenu);
    // The images of the commands (by image index) on the items of the menu and its submenus.
    void SetItemImages(const std::map<UINT, int>& mapImages, HIMAGELIST hImages);

    std::vector<std::unique_ptr<BCMenu>> m_arrSubMenus;
};
