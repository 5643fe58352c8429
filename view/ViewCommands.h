#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StandardCommands.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "resources/Resource.h"

// One command of a data view's menus: the menu path ("&Process/&Filter/&Smooth"), the handler (none
// for a command whose dialog or tool is not part of the program: it stays disabled), and the rules
// that enable and check it.
template <class TView> struct ViewCommand_t
{
    UINT nID;
    const char* pszMenu;
    void (TView::*pHandler)();
    bool (*pEnabled)(const TView& view);
    bool (*pChecked)(const TView& view);
};

// The first "/" of a menu path that separates two levels; "\\/" is a slash of an item's text.
inline int FindMenuPathSeparator(const CString& path)
{
    for (int slash = path.Find('/'); slash >= 0; slash = path.Find('/', slash + 1))
        if (slash == 0 || path[slash - 1] != '\\')
            return slash;
    return -1;
}

// A level of a menu path as the menu shows it.
inline CString MenuPathText(CString text)
{
    text.Replace("\\/", "/");
    return text;
}

// Every command into the menu by its path, the popups made where the menu has none yet.
template <class TRow>
void AddCommandRowsToMenu(std::span<const TRow> rows, std::vector<MenuItemTemplate_t>& menu)
{
    for (const TRow& row : rows)
    {
        std::vector<MenuItemTemplate_t>* pLevel = &menu;
        CString path = row.pszMenu;
        for (int slash = FindMenuPathSeparator(path); slash >= 0; slash = FindMenuPathSeparator(path))
        {
            const CString popup = MenuPathText(path.Left(slash));
            path = path.Mid(slash + 1);
            auto found = std::find_if(pLevel->begin(), pLevel->end(),
                                      [&popup](const MenuItemTemplate_t& item)
                                      { return (item.nFlags & MF_POPUP) && item.strText == popup; });
            if (found == pLevel->end())
            {
                pLevel->emplace_back(popup, 0, MF_POPUP);
                found = pLevel->end() - 1;
            }
            pLevel = &found->arrPopup;
        }
        pLevel->emplace_back(MenuPathText(path), row.nID);
    }
}

// The File popup's open commands, which every window of the analysis face offers first.
inline std::vector<MenuItemTemplate_t> OpenCommandsOfFileMenu()
{
    return {{"&Open...\tCtrl+O", ID_FILE_OPEN}, {"&Heuristic Open...", ID_FILE_HEURISTICOPEN}};
}

// The menu of a data window: File with the open commands and Exit, then the commands by their paths.
template <class TRow> std::vector<MenuItemTemplate_t> BuildDataWindowMenu(std::span<const TRow> rows)
{
    std::vector<MenuItemTemplate_t> file = OpenCommandsOfFileMenu();
    file.emplace_back("", 0, MF_SEPARATOR);
    file.emplace_back("E&xit", ID_APP_EXIT);
    std::vector<MenuItemTemplate_t> menu = {{"&File", 0, MF_POPUP, std::move(file)}};
    AddCommandRowsToMenu(rows, menu);
    return menu;
}

// Save As of the File popup moved up to stand below the open commands, above the separator and
// Exit, where the File commands stand.
inline void MoveSaveAsToFileTop(std::vector<MenuItemTemplate_t>& menu)
{
    if (menu.empty())
        return;
    std::vector<MenuItemTemplate_t>& file = menu.front().arrPopup;
    const auto saveAs = std::find_if(
        file.begin(), file.end(), [](const MenuItemTemplate_t& item) { return item.nID == ID_FILE_SAVE_AS; });
    const auto opens = static_cast<std::ptrdiff_t>(OpenCommandsOfFileMenu().size());
    if (saveAs != file.end() && saveAs - file.begin() > opens)
        std::rotate(file.begin() + opens, saveAs, saveAs + 1);
}

// The command's row, or null.
template <class TView>
const ViewCommand_t<TView>* FindViewCommand(std::span<const ViewCommand_t<TView>> rows, UINT nID)
{
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [nID](const ViewCommand_t<TView>& row) { return row.nID == nID; });
    return found == rows.end() ? nullptr : &*found;
}

// The view's OnCmdMsg for the commands of its table: the command runs when enabled, the update
// enables, disables and checks. FALSE for a command or code the table does not serve.
template <class TView>
BOOL RouteViewCommand(TView* pView, std::span<const ViewCommand_t<TView>> rows, UINT nID, int nCode,
                      void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const ViewCommand_t<TView>* pRow = FindViewCommand(rows, nID);
    if (!pRow || (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI))
        return FALSE;
    if (pHandlerInfo)
    {
        // A row without a handler is no handler: the command is not part of the program yet.
        if (!pRow->pHandler)
            return FALSE;
        pHandlerInfo->pTarget = pView;
        return TRUE;
    }
    const bool bEnabled = pRow->pHandler && (!pRow->pEnabled || pRow->pEnabled(*pView));
    if (nCode == CN_UPDATE_COMMAND_UI)
    {
        if (auto* pCmdUI = static_cast<CCmdUI*>(pExtra))
        {
            pCmdUI->Enable(bEnabled);
            if (pRow->pChecked)
                pCmdUI->SetCheck(pRow->pChecked(*pView) ? 1 : 0);
        }
    }
    else if (bEnabled)
        (pView->*pRow->pHandler)();
    return TRUE;
}
