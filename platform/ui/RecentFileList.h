#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdUI;

// The list of the files opened last, newest first, kept in the per-user registry under the
// application's profile key: one value per entry, named by the entry format ("File%d", counted
// from 1) in the list's section. A path opened again moves to the front; paths compare exactly.
class CRecentFileList
{
public:
    // strProfileKey is the key below HKEY_CURRENT_USER ("Software\\<brand>\\<program>").
    CRecentFileList(const CString& strProfileKey, const CString& strSection, const CString& strEntryFormat,
                    int nSize);
    virtual ~CRecentFileList() = default;
    CRecentFileList(const CRecentFileList&) = delete;
    CRecentFileList& operator=(const CRecentFileList&) = delete;

    // The number of places; entries without a file are empty texts.
    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    // The entry at the position; an empty text outside the list.
    CString GetAt(int nIndex) const;
    CString operator[](int nIndex) const { return GetAt(nIndex); }
    // The number of entries that hold a file.
    int GetCount() const;

    // Puts the path at the front; an empty path is ignored.
    void Add(const CString& strPathName);
    // Removes the entry at the position; the later ones move up.
    void Remove(int nIndex);
    // Puts the path into the place; nothing outside the list.
    void SetAt(int nIndex, const CString& strPathName);

    // The update of the menu item of the first entry's command: the entries shown before make way
    // for the list's entries, "&1 path" and on, with the commands of the first entry's id and on;
    // an empty list leaves a disabled "Recent File" in their place.
    virtual void UpdateMenu(CCmdUI* pCmdUI);

    // FALSE when the registry could not be read or written (logged).
    BOOL ReadList();
    BOOL WriteList();
    // Changed since it was read or written.
    bool IsModified() const { return m_bModified; }

private:
    CString EntryName(int nIndex) const;

    CString m_strProfileKey;
    CString m_strSection;
    CString m_strEntryFormat;
    std::vector<CString> m_arrNames;
    bool m_bModified = false;
};
