#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdTarget;
class CWnd;
class QMenu;

// Item flags. MF_BYCOMMAND (the default) names an item by command id, searched in the popups as
// well; MF_BYPOSITION by its position in this menu.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
// What GetMenuState, CheckMenuItem and EnableMenuItem answer for an item that does not exist.
inline constexpr UINT MENU_ITEM_NOT_FOUND = 0xFFFFFFFF;

// TrackPopupMenu flags; the alignment flags are accepted and the menu opens at the point.
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_VERTICAL = 0x0040;
// The owner gets no WM_INITMENUPOPUP, so the items keep the states they were given.
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// A menu as the program describes it in code, in place of a menu resource: each item is a
// command (text and id), a separator (MF_SEPARATOR) or a popup (MF_POPUP with its items).
// Texts are Windows-1252; "&" marks the mnemonic and "\t" starts the shortcut text.
struct MenuItemTemplate_t
{
    MenuItemTemplate_t(CString strItemText, UINT nItemID = 0, UINT nItemFlags = MF_STRING,
                       std::vector<MenuItemTemplate_t> arrPopupItems = {})
        : strText(std::move(strItemText)), nID(nItemID), nFlags(nItemFlags),
          arrPopup(std::move(arrPopupItems))
    {
    }

    CString strText;
    UINT nID;
    UINT nFlags;
    std::vector<MenuItemTemplate_t> arrPopup;
};

// Registers (or replaces) the description that LoadMenu(nIDResource) builds; FALSE for id 0.
BOOL RegisterMenuResource(UINT nIDResource, std::vector<MenuItemTemplate_t> arrItems);

// A menu over a QMenu, named by its HMENU. A popup appended to a menu belongs to that menu and
// goes with it. Choosing an item posts WM_COMMAND with its id to the menu's owner: the window
// whose menu bar it is, or the window given to TrackPopupMenu. Before a popup opens its owner
// gets WM_INITMENUPOPUP, which runs the items' update handlers (CWnd::DefWindowProc).
// GUI thread only.
class CMenu
{
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    // Destroys the attached menu.
    virtual ~CMenu();

    HMENU m_hMenu = nullptr;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The object attached to the menu, or one the layer keeps for it while the menu lives; null
    // for a handle of no menu.
    static CMenu* FromHandle(HMENU hMenu);

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // Builds the menu registered under the id; FALSE when none is.
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenuIndirect(const std::vector<MenuItemTemplate_t>& arrItems);
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    // nIDNewItem is the command id, or the HMENU of a popup with MF_POPUP; the text is
    // Windows-1252.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // Before the item at nPosition (by position or command); at the end when there is none.
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // RemoveMenu gives a popup back to the caller; DeleteMenu destroys it.
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);

    // The previous state (MF_CHECKED or MF_UNCHECKED), or MENU_ITEM_NOT_FOUND.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    // The previous state (MF_ENABLED or MF_GRAYED), or MENU_ITEM_NOT_FOUND.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // Shows or hides the item (by position or command), a popup with all it holds; a hidden item
    // keeps its place and comes back where it was. The previous visibility, or
    // MENU_ITEM_NOT_FOUND.
    UINT ShowMenuItem(UINT nItem, UINT nFlags, BOOL bShow);
    BOOL IsMenuItemShown(UINT nItem, UINT nFlags) const;
    // Checks nIDCheck and clears the others of the range nIDFirst to nIDLast.
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDCheck, UINT nFlags);
    // MF_CHECKED, MF_GRAYED, MF_SEPARATOR and MF_POPUP bits of the item, or MENU_ITEM_NOT_FOUND.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // -1 without a menu.
    int GetMenuItemCount() const;
    // The command id; 0 for a separator; 0xFFFFFFFF for a popup or a position out of range.
    UINT GetMenuItemID(int nPos) const;
    CMenu* GetSubMenu(int nPos) const;
    // The item's text; its length, 0 when there is no such item.
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;

    // Shows the popup at the screen point and waits for the choice. With TPM_RETURNCMD returns
    // the chosen id (0 for none) and sends nothing; otherwise posts WM_COMMAND to pWnd and
    // returns TRUE when an item was chosen.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // For platform code: the Qt menu, or null.
    QMenu* GetQMenu() const;
    static QMenu* GetQMenu(HMENU hMenu);
    // For platform code: the window that receives the menu's commands; popups without one of
    // their own use their parent menu's.
    static void SetOwner(HMENU hMenu, HWND hWndOwner);
    static HWND GetOwner(HMENU hMenu);
};

// Runs the update handlers of the popup's command items through the target; items that no
// handler touches keep their state, except that with bDisableIfNoHndler an item whose command
// has no handler is disabled.
void UpdateMenuItems(CMenu* pPopupMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

// For tests: TrackPopupMenu calls the hook in place of showing the menu; the hook returns the id
// chosen, 0 for none. An empty hook shows menus again.
using TrackPopupMenuTestHook = std::function<UINT(CMenu* pMenu)>;
void SetTrackPopupMenuTestHook(TrackPopupMenuTestHook hook);
