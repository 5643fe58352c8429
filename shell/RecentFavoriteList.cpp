#include "shell/RecentFavoriteList.h"

#include <utility>

void CRecentFavoriteList::RemoveFavorite(const CString& strPath)
{
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) == strPath)
        {
            Remove(i);
            return;
        }
}

void SortFavoriteNames(CString* pNames, int iCount)
{
    if (!pNames)
        return;
    for (int iPass = 0; iPass + 1 < iCount; ++iPass)
        for (int i = 0; i + 1 < iCount; ++i)
            if (!pNames[i + 1].IsEmpty() && pNames[i].CompareNoCase(pNames[i + 1]) > 0)
                std::swap(pNames[i], pNames[i + 1]);
}
