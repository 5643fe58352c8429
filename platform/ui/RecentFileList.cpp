#include "platform/ui/RecentFileList.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/win/LogSink.h"
#include "platform/win/Registry.h"

namespace
{
// A registry value can be longer than any path the list keeps.
constexpr DWORD RECENT_FILE_MAX_BYTES = 4096;
} // namespace

CRecentFileList::CRecentFileList(const CString& strProfileKey, const CString& strSection,
                                 const CString& strEntryFormat, int nSize)
    : m_strProfileKey(strProfileKey), m_strSection(strSection), m_strEntryFormat(strEntryFormat),
      m_arrNames(static_cast<std::size_t>(std::max(nSize, 0)))
{
}

CString CRecentFileList::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetSize() ? m_arrNames[static_cast<std::size_t>(nIndex)] : CString();
}

int CRecentFileList::GetCount() const
{
    return static_cast<int>(
        std::count_if(m_arrNames.begin(), m_arrNames.end(), [](const CString& s) { return !s.IsEmpty(); }));
}

void CRecentFileList::Add(const CString& strPathName)
{
    if (strPathName.IsEmpty() || m_arrNames.empty())
        return;
    auto it = std::find(m_arrNames.begin(), m_arrNames.end(), strPathName);
    if (it == m_arrNames.end())
        it = m_arrNames.end() - 1;
    // The entries before the old place (or all but the last) move down by one.
    std::rotate(m_arrNames.begin(), it, it + 1);
    m_arrNames.front() = strPathName;
    m_bModified = true;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    m_arrNames.erase(m_arrNames.begin() + nIndex);
    m_arrNames.emplace_back();
    m_bModified = true;
}

void CRecentFileList::SetAt(int nIndex, const CString& strPathName)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    m_arrNames[static_cast<std::size_t>(nIndex)] = strPathName;
    m_bModified = true;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI ? pCmdUI->m_pMenu : nullptr;
    if (!pMenu)
        return;
    for (int i = 0; i < GetSize(); ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    UINT nPosition = pCmdUI->m_nIndex;
    for (int i = 0; i < GetSize(); ++i)
    {
        CString strPath = GetAt(i);
        if (strPath.IsEmpty())
            continue;
        // A "&" of the path is shown as itself, not as a mnemonic.
        strPath.Replace("&", "&&");
        CString strText;
        strText.Format("&%d %s", i + 1, strPath.GetString());
        pMenu->InsertMenu(nPosition++, MF_BYPOSITION | MF_STRING, pCmdUI->m_nID + static_cast<UINT>(i),
                          strText);
    }
    if (nPosition == pCmdUI->m_nIndex)
        pMenu->InsertMenu(nPosition, MF_BYPOSITION | MF_STRING, pCmdUI->m_nID, "Recent File");
    pCmdUI->Enable(GetCount() > 0 ? TRUE : FALSE);
}

CString CRecentFileList::EntryName(int nIndex) const
{
    char szName[64] = {};
    std::snprintf(szName, sizeof szName, m_strEntryFormat.GetString(), nIndex + 1);
    return szName;
}

BOOL CRecentFileList::ReadList()
{
    HKEY hKey = nullptr;
    const CString strKey = m_strProfileKey + "\\" + m_strSection;
    const LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, strKey, 0, KEY_READ, &hKey);
    if (status == ERROR_FILE_NOT_FOUND)
        return TRUE;
    if (status != ERROR_SUCCESS)
    {
        LogMessage("[CRecentFileList::ReadList] %s cannot be read (%ld)", strKey.GetString(),
                   static_cast<long>(status));
        return FALSE;
    }
    for (int i = 0; i < GetSize(); ++i)
    {
        char szValue[RECENT_FILE_MAX_BYTES + 1] = {};
        DWORD dwSize = RECENT_FILE_MAX_BYTES;
        DWORD dwType = 0;
        CString& strName = m_arrNames[static_cast<std::size_t>(i)];
        if (RegQueryValueExA(hKey, EntryName(i), nullptr, &dwType, reinterpret_cast<LPBYTE>(szValue),
                             &dwSize) == ERROR_SUCCESS &&
            dwType == REG_SZ)
            strName = CString(szValue, static_cast<int>(std::min<DWORD>(dwSize, RECENT_FILE_MAX_BYTES)))
                          .GetString();
        else
            strName.Empty();
    }
    RegCloseKey(hKey);
    m_bModified = false;
    return TRUE;
}

BOOL CRecentFileList::WriteList()
{
    HKEY hKey = nullptr;
    const CString strKey = m_strProfileKey + "\\" + m_strSection;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, strKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &hKey, nullptr) != ERROR_SUCCESS)
    {
        LogMessage("[CRecentFileList::WriteList] %s cannot be written", strKey.GetString());
        return FALSE;
    }
    BOOL bWritten = TRUE;
    for (int i = 0; i < GetSize(); ++i)
    {
        const CString& strName = m_arrNames[static_cast<std::size_t>(i)];
        if (RegSetValueExA(hKey, EntryName(i), 0, REG_SZ, reinterpret_cast<const BYTE*>(strName.GetString()),
                           static_cast<DWORD>(strName.GetLength() + 1)) != ERROR_SUCCESS)
            bWritten = FALSE;
    }
    RegCloseKey(hKey);
    if (bWritten)
        m_bModified = false;
    else
        LogMessage("[CRecentFileList::WriteList] Not every entry of %s was written", strKey.GetString());
    return bWritten;
}
