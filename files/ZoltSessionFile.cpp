#include "files/ZoltSessionFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/WindowPlacementText.h"
#include "platform/win/File.h"

namespace
{
constexpr const char* INVALID_NAME_CHARACTERS = "\\/:*?\"<>|";
// The numbers tried after a name in use before the name is given up.
constexpr long MAX_NUMBERED_NAMES = 100000;

// "View 12 name" gives 12 and "name"; false for a key of another form.
bool SplitViewKey(const CString& strKey, int* piIndex, CString* pstrField)
{
    if (strKey.Left(5) != "View ")
        return false;
    int i = 5;
    long lIndex = 0;
    const int iFirstDigit = i;
    while (i < strKey.GetLength() && strKey[i] >= '0' && strKey[i] <= '9' && i - iFirstDigit < 9)
        lIndex = lIndex * 10 + (strKey[i++] - '0');
    if (i == iFirstDigit || i >= strKey.GetLength() || strKey[i] != ' ')
        return false;
    *pstrField = strKey.Mid(i + 1);
    *piIndex = static_cast<int>(lIndex);
    return *pstrField == "name" || *pstrField == "placement";
}
} // namespace

BOOL CZoltSessionFile::WriteToFile() const
{
    return SaveToFile(m_strPath) > 0 ? TRUE : FALSE;
}

int CZoltSessionFile::ReadFromSessionText(const CString& strText)
{
    RemoveAll();
    if (!ReadFromText(strText))
        return 3;
    for (const CString& strKey : GetSectionKeys(SECTION_IMAGES))
    {
        int iIndex = 0;
        CString strField;
        // Every entry takes more bytes than its number: a larger number cannot be a session's.
        if (!SplitViewKey(strKey, &iIndex, &strField) || iIndex > strText.GetLength())
        {
            RemoveAll();
            return 3;
        }
    }
    return 0;
}

int CZoltSessionFile::ReadFromSessionFile(const CString& strPath)
{
    CFile file;
    if (!file.Open(strPath, CFile::modeRead))
        return 3;
    const ULONGLONG ullLength = file.GetLength();
    if (ullLength > MAX_SESSION_BYTES)
        return 3;
    std::string bytes(static_cast<size_t>(ullLength), '\0');
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
        return 3;
    return ReadFromSessionText(CString(bytes.data(), static_cast<int>(bytes.size())));
}

std::vector<CZoltSessionFile::Entry_t> CZoltSessionFile::GetEntries() const
{
    std::vector<Entry_t> arrEntries;
    for (const CString& strKey : GetSectionKeys(SECTION_IMAGES))
    {
        int iIndex = 0;
        CString strField;
        if (!SplitViewKey(strKey, &iIndex, &strField) || strField != "name")
            continue;
        const int iName = FindKey(SECTION_IMAGES, strKey);
        Entry_t entry = {iIndex, iName >= 0 ? m_arrValues[iName] : CString(), false, {}};
        entry.strName.Trim();
        if (entry.strName.IsEmpty())
            continue;
        CString strPlacementKey;
        strPlacementKey.Format("View %d placement", iIndex);
        const int iPlacement = FindKey(SECTION_IMAGES, strPlacementKey);
        entry.bPlacement = iPlacement >= 0 && ParseWindowPlacement(m_arrValues[iPlacement], &entry.placement);
        arrEntries.push_back(entry);
    }
    std::sort(arrEntries.begin(), arrEntries.end(),
              [](const Entry_t& a, const Entry_t& b) { return a.iIndex < b.iIndex; });
    return arrEntries;
}

std::set<CString> CZoltSessionFile::GetPlainNames() const
{
    std::set<CString> names;
    for (const Entry_t& entry : GetEntries())
        if (IsPlainSessionName(entry.strName))
            names.insert(entry.strName);
    return names;
}

CString GetSessionFilesFolder(const CString& strSessionPath, bool bNameOnly)
{
    const int iDot = strSessionPath.ReverseFind('.');
    if (iDot < 0 || strSessionPath.Right(4) != CZoltSessionFile::SESSION_EXTENSION)
        return CString();
    CString strFolder = strSessionPath.Left(iDot) + "_files";
    if (bNameOnly)
        strFolder = strFolder.Mid(strFolder.ReverseFind('/') + 1);
    return strFolder;
}

bool IsPlainSessionName(const CString& strName)
{
    return !strName.IsEmpty() && strName.Find('/') < 0 && strName.Find('\\') < 0 && strName.Find("..") < 0;
}

CString MakeSessionDocumentName(const CString& strBaseName, const CString& strExtension,
                                const std::function<bool(const CString&)>& bExists)
{
    CString strName = strBaseName + "." + strExtension;
    for (int i = 0; i < strName.GetLength(); ++i)
        if (strchr(INVALID_NAME_CHARACTERS, strName[i]))
            strName.SetAt(i, '_');
    if (!bExists(strName))
        return strName;
    const int iDot = strName.Find('.');
    const CString strExt = iDot >= 0 ? strName.Mid(iDot + 1) : CString();
    CString strStem = iDot >= 0 ? strName.Left(iDot) : strName;
    int iDigits = strStem.GetLength();
    while (iDigits > 0 && strStem[iDigits - 1] >= '0' && strStem[iDigits - 1] <= '9')
        --iDigits;
    const long lStart = iDigits < strStem.GetLength() ? std::atol(strStem.Mid(iDigits).GetString()) : 0;
    strStem = strStem.Left(iDigits);
    for (long n = lStart + 1; n <= lStart + MAX_NUMBERED_NAMES; ++n)
    {
        CString strTry;
        strTry.Format("%s%ld.%s", strStem.GetString(), n, strExt.GetString());
        if (!bExists(strTry))
            return strTry;
    }
    return CString();
}

CString ResolveSessionFolder(const CString& strStored, const CString& strSessionFolder)
{
    CString strFolder = strStored;
    strFolder.Trim();
    strFolder.Replace('\\', '/');
    while (strFolder.GetLength() > 1 && strFolder.Right(1) == "/")
        strFolder = strFolder.Left(strFolder.GetLength() - 1);
    if (strFolder.GetLength() >= 2 && strFolder[1] == ':')
        return CString();
    if (strFolder.Left(1) == "/")
        return strFolder;
    return strFolder.IsEmpty() ? strSessionFolder : strSessionFolder + "/" + strFolder;
}
