#pragma once

#include "platform/ui/RecentFileList.h"
#include "platform/win/String.h"

// The favourite folders of the browser: a recent-file list of folder paths, most recent first,
// of up to FAVORITE_FOLDERS_COUNT places. The favourites' own menu and dialog build on it.
class CRecentFavoriteList : public CRecentFileList
{
public:
    using CRecentFileList::CRecentFileList;

    // Removes the entry that equals the path exactly (case included); nothing when none does.
    void RemoveFavorite(const CString& strPath);
};

inline constexpr int FAVORITE_FOLDERS_COUNT = 50;
// The favourites that the menu offers, in the order SortFavoriteNames gives them.
inline constexpr int FAVORITE_MENU_COUNT = 10;

// Sorts the first iCount names ascending without regard to case; a name is moved only past a
// non-empty one, so the empty places stay behind the used ones and equal names keep their order.
void SortFavoriteNames(CString* pNames, int iCount);
