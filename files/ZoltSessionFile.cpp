#include "files/ZoltSessionFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/Base64.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/WindowPlacementText.h"
#include "foundation/ZoltStream.h"
#include "platform/kits/xImage.h"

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

// What the stream holds from its start, when it is open and holds at most limit bytes.
bool ReadWholeStream(CCommonStreamInterface* pStream, unsigned limit, std::string* pBytes)
{
    if (!pStream || !pStream->IsOpen())
        return false;
    const LONGLONG llLength = pStream->GetLength();
    if (llLength < 0 || llLength > static_cast<LONGLONG>(limit) || pStream->SeekToBegin() != 0)
        return false;
    pBytes->assign(static_cast<size_t>(llLength), '\0');
    return pBytes->empty() ||
           pStream->Read(pBytes->data(), static_cast<unsigned>(pBytes->size())) == pBytes->size();
}

// The text after the label up to the next ';', trimmed; false without the label.
bool FindLabelled(const CString& strText, const CString& strLabel, CString* pstrValue)
{
    const int iAt = strText.Find(strLabel);
    if (iAt < 0)
        return false;
    const int iStart = iAt + strLabel.GetLength();
    const int iEnd = strText.Find(';', iStart);
    *pstrValue = strText.Mid(iStart, iEnd < 0 ? strText.GetLength() - iStart : iEnd - iStart);
    pstrValue->Trim();
    return true;
}

CxImage* DecodePicture(const BYTE* pBytes, int count, DWORD imageType)
{
    auto* pImage = new CxImage();
    if (count > 0 && pImage->Decode(pBytes, static_cast<DWORD>(count), imageType))
        return pImage;
    LogMessage("[CZoltSessionFile::CreatePreview] The preview does not decode: %s", pImage->GetLastError());
    delete pImage;
    return nullptr;
}
} // namespace

BOOL CZoltSessionFile::WriteToFile() const
{
    return SaveToFile(m_strPath) > 0 ? TRUE : FALSE;
}

int CZoltSessionFile::ReadFromSessionText(const CString& strText)
{
    RemoveAll();
    m_bCutShort = false;
    if (!ReadFromText(strText))
        return 3;
    m_bCutShort = !GetSections().IsEmpty() && strText[strText.GetLength() - 1] != '\n';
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
    CZoltStream stream;
    if (!stream.Open(strPath))
        return 3;
    return ReadFromSessionStream(&stream);
}

int CZoltSessionFile::ReadFromSessionStream(CCommonStreamInterface* pStream)
{
    std::string bytes;
    if (!ReadWholeStream(pStream, MAX_SESSION_BYTES, &bytes))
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

void CZoltSessionFile::SetProfileGroups(const std::vector<_MultipleProfileInfo>& arrGroups)
{
    RemoveSection(SECTION_PROFILES);
    int iWritten = 0;
    for (const _MultipleProfileInfo& group : arrGroups)
    {
        if (group.arrMembers.empty())
            continue;
        CString strValue;
        for (size_t j = 0; j < group.arrMembers.size(); ++j)
        {
            CString strMember;
            strMember.Format("File %d : %s; Layer %d : %d; ", static_cast<int>(j),
                             group.arrMembers[j].strFileName.GetString(), static_cast<int>(j),
                             group.arrMembers[j].iLayer);
            strValue += strMember;
        }
        CString strKey;
        strKey.Format("Group %d", iWritten++);
        SetString(SECTION_PROFILES, strKey, strValue);
    }
    if (iWritten > 0)
        SetInt(SECTION_PROFILES, KEY_NUMBER_OF_GROUPS, iWritten);
}

std::vector<_MultipleProfileInfo> CZoltSessionFile::GetProfileGroups()
{
    std::vector<_MultipleProfileInfo> arrGroups;
    // No more groups than the section has keys, whatever its count claims.
    const double lfCount = GetNumber(SECTION_PROFILES, KEY_NUMBER_OF_GROUPS);
    const int iKeys = GetSectionKeys(SECTION_PROFILES).GetSize();
    const int iCount = lfCount > 0 ? static_cast<int>(std::min<double>(lfCount, iKeys)) : 0;
    for (int i = 0; i < iCount; ++i)
    {
        CString strKey;
        strKey.Format("Group %d", i);
        const CString strValue = GetString(SECTION_PROFILES, strKey);
        _MultipleProfileInfo group;
        for (int j = 0;; ++j)
        {
            CString strLabel;
            CString strName;
            CString strLayer;
            strLabel.Format("File %d :", j);
            if (!FindLabelled(strValue, strLabel, &strName) || strName.IsEmpty())
                break;
            strLabel.Format("Layer %d :", j);
            char* pEnd = nullptr;
            if (!FindLabelled(strValue, strLabel, &strLayer) || strLayer.IsEmpty())
                break;
            const long lLayer = std::strtol(strLayer.GetString(), &pEnd, 10);
            if (*pEnd != '\0' || lLayer < 0 || lLayer > INT_MAX)
                break;
            group.arrMembers.push_back({strName, static_cast<int>(lLayer), nullptr});
        }
        if (!group.arrMembers.empty())
            arrGroups.push_back(group);
    }
    return arrGroups;
}

CString CZoltSessionFile::GetDocumentFolder()
{
    if (HasKey(SECTION_GENERAL, KEY_DIRECTORY))
        return ResolveSessionFolder(GetString(SECTION_GENERAL, KEY_DIRECTORY), GetFolderOfPath(m_strPath));
    return GetSessionFilesFolder(m_strPath, false);
}

CxImage* CZoltSessionFile::CreatePreview()
{
    if (HasKey(SECTION_PREVIEW, KEY_PREVIEW_IMAGE))
    {
        const CString strName = GetString(SECTION_PREVIEW, KEY_PREVIEW_IMAGE).Trim();
        const CString strFolder = GetDocumentFolder();
        CZoltStream stream;
        std::string bytes;
        if (!IsPlainSessionName(strName) || strFolder.IsEmpty() || !stream.Open(strFolder + "/" + strName) ||
            !ReadWholeStream(&stream, MAX_SESSION_BYTES, &bytes))
        {
            LogMessage("[CZoltSessionFile::CreatePreview] No preview picture %s", strName.GetString());
            return nullptr;
        }
        return DecodePicture(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()),
                             CXIMAGE_FORMAT_BMP);
    }
    if (!HasKey(SECTION_PREVIEW, KEY_PREVIEW_DATA))
        return nullptr;
    const CString strFormat = GetString(SECTION_PREVIEW, KEY_PREVIEW_FORMAT).Trim();
    DWORD imageType = CXIMAGE_FORMAT_UNKNOWN;
    if (strFormat == PREVIEW_FORMAT_JPEG)
        imageType = CXIMAGE_FORMAT_JPG;
    else if (strFormat == PREVIEW_FORMAT_BMP)
        imageType = CXIMAGE_FORMAT_BMP;
    else
        return nullptr;
    const CString strData = GetString(SECTION_PREVIEW, KEY_PREVIEW_DATA);
    int iCount = 0;
    BYTE* pBytes = Base64Decode(strData.GetString(), strData.GetLength(), &iCount);
    if (!pBytes)
        return nullptr;
    CxImage* pImage = DecodePicture(pBytes, iCount, imageType);
    delete[] pBytes;
    return pImage;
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
    if (strFolder.IsEmpty())
        return strSessionFolder;
    return strSessionFolder.Right(1) == "/" ? strSessionFolder + strFolder
                                            : strSessionFolder + "/" + strFolder;
}
