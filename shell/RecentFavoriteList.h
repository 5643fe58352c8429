#pragma once

#include "platform/ui/RecentFileList.h"
#include "platform/win/String.h"

class CCmdUI;

// The favourite folders of the browser: a recent-file list of folder paths, most recent first,
// of up to FAVORITE_FOLDERS_COUNT places. Its menu shows the most recent ones alphabetically.
class CRecentFavoriteList : public CRecentFileList
{
public:
    using CRecentFileList::CRecentFileList;

    // Removes the entry that equals the path exactly (case included); nothing when none does.
    void RemoveFavorite(const CString& strPath);
    // The update of the first recent favourite's command: the items of the recent favourites make
    // way for the FAVORITE_MENU_COUNT most recent ones in the order of SortFavoriteNames, "&1 "
    // to "1&0 " before names shown relative to the current folder and with "&" doubled; with no
    // favourites a disabled "Recent Favorite". The stored list never changes.
    void UpdateMenu(CCmdUI* pCmdUI) override;
};

inline constexpr int FAVORITE_FOLDERS_COUNT = 50;
// The favourites that the menu offers, in the order SortFavoriteNames gives them.
inline constexpr int FAVORITE_MENU_COUNT = 10;
// The longest name the menu shows.
inline constexpr int FAVORITE_DISPLAY_LENGTH = 100;

// Sorts the first iCount names ascending without regard to case; a name is moved only past a
// non-empty one, so the empty places stay behind the used ones and equal names keep their order.
void SortFavoriteNames(CString* pNames, int iCount);
// Copies the first iCount names of the list into pNames (empty texts past its end).
void CopyFavoriteNames(CString* pNames, const CRecentFileList& source, int iCount);
// The menu's form of a favourite: relative to the folder strCurrent (ending in "/") when inside
// it, and shortened in its middle to at most iMaxLength characters.
CString GetFavoriteDisplayName(const CString& strPath, const CString& strCurrent, int iMaxLength);
