#include "shell/RecentFavoriteList.h"

#include <array>
#include <utility>

#include "platform/ui/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/win/Files.h"

namespace
{
constexpr char NO_FAVORITE_TEXT[] = "Recent Favorite";
// A current folder of this many characters or more is not taken.
constexpr DWORD CURRENT_FOLDER_LIMIT = 260;
constexpr char ELLIPSIS[] = "...";

// The number before the k-th item: its last digit is the mnemonic.
CString MenuNumber(int k)
{
    CString strNumber;
    if (k <= 9)
        strNumber.Format("&%d ", k);
    else if (k == 10)
        strNumber = "1&0 ";
    else
        strNumber.Format("%d ", k);
    return strNumber;
}

// The current folder followed by "/"; empty when it cannot be read or is too long.
CString CurrentFolderPrefix()
{
    char szFolder[CURRENT_FOLDER_LIMIT] = {};
    const DWORD dwLength = GetCurrentDirectoryA(CURRENT_FOLDER_LIMIT, szFolder);
    if (dwLength == 0 || dwLength >= CURRENT_FOLDER_LIMIT)
        return CString();
    CString strFolder(szFolder);
    if (strFolder.Right(1) != "/")
        strFolder += "/";
    return strFolder;
}
} // namespace

void CRecentFavoriteList::RemoveFavorite(const CString& strPath)
{
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) == strPath)
        {
            Remove(i);
            return;
        }
}

void CRecentFavoriteList::UpdateMenu(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    CMenu* pMenu = pCmdUI->m_pMenu;
    std::array<CString, FAVORITE_MENU_COUNT> arrNames;
    CopyFavoriteNames(arrNames.data(), *this, FAVORITE_MENU_COUNT);
    SortFavoriteNames(arrNames.data(), FAVORITE_MENU_COUNT);
    if (arrNames[0].IsEmpty())
    {
        if (pMenu)
            for (int i = 1; i < FAVORITE_MENU_COUNT; ++i)
                pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
        pCmdUI->SetText(NO_FAVORITE_TEXT);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (!pMenu)
        return;
    for (int i = 0; i < FAVORITE_MENU_COUNT; ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    const CString strCurrent = CurrentFolderPrefix();
    for (int i = 0; i < FAVORITE_MENU_COUNT && !arrNames[static_cast<size_t>(i)].IsEmpty(); ++i)
    {
        CString strName =
            GetFavoriteDisplayName(arrNames[static_cast<size_t>(i)], strCurrent, FAVORITE_DISPLAY_LENGTH);
        strName.Replace("&", "&&");
        const int k = (i + 1) & 15;
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_BYPOSITION | MF_STRING, pCmdUI->m_nID + static_cast<UINT>(i),
                          MenuNumber(k) + strName);
    }
    --pCmdUI->m_nIndex;
    pCmdUI->m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    pCmdUI->m_bEnableChanged = TRUE;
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

void CopyFavoriteNames(CString* pNames, const CRecentFileList& source, int iCount)
{
    if (!pNames)
        return;
    for (int i = 0; i < iCount; ++i)
        pNames[i] = source.GetAt(i);
}

CString GetFavoriteDisplayName(const CString& strPath, const CString& strCurrent, int iMaxLength)
{
    CString strName = strPath;
    if (!strCurrent.IsEmpty() && strName.GetLength() > strCurrent.GetLength() &&
        strName.Left(strCurrent.GetLength()) == strCurrent)
        strName = strName.Mid(strCurrent.GetLength());
    const int iEllipsis = static_cast<int>(sizeof(ELLIPSIS)) - 1;
    if (iMaxLength <= iEllipsis || strName.GetLength() <= iMaxLength)
        return strName;
    // The start and the end tell folders apart best.
    const int iHead = (iMaxLength - iEllipsis) / 2;
    const int iTail = iMaxLength - iEllipsis - iHead;
    return strName.Left(iHead) + ELLIPSIS + strName.Right(iTail);
}
