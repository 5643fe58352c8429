#include "acquisition/ChannelsManager.h"

#include <algorithm>
#include <utility>

#include "controls/ComboBoxChannelsList.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/PathHelpers.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"

namespace
{
constexpr char KEY_PRIMARY[] = "Associated Primary Channel";
constexpr char KEY_UNIT_NAME[] = "Unit Name";
constexpr char KEY_FACTOR[] = "Factor";
constexpr char KEY_OFFSET[] = "Offset";
constexpr char KEY_DEFAULT_UNIT[] = "Is default unit";

// The text from two characters after the first ":" to the end of the line.
CString ValueAfterColon(const CString& strLine)
{
    const int iColon = strLine.Find(':');
    return iColon >= 0 && iColon + 2 <= strLine.GetLength() ? strLine.Mid(iColon + 2) : CString();
}

// The only number of the line; 0 when it holds none or more than one.
double OnlyNumber(const CString& strLine)
{
    double lfValue = 0.0;
    return ExtractNumbers(strLine.GetString(), strLine.GetLength(), &lfValue, 2) == 1 ? lfValue : 0.0;
}

CString BoolLine(const char* pszKey, bool bValue)
{
    CString strLine;
    strLine.Format("    %s: %s\r\n", pszKey, bValue ? "true" : "false");
    return strLine;
}

CString TextLine(const char* pszKey, const CString& strValue)
{
    CString strLine;
    strLine.Format("    %s: %s\r\n", pszKey, strValue.GetString());
    return strLine;
}

CString NumberLine(const char* pszKey, double lfValue)
{
    CString strLine;
    strLine.Format("    %s: %lf\r\n", pszKey, lfValue);
    return strLine;
}
} // namespace

void CChannelsManager::Initialize()
{
    // The primaries are built once.
    if (m_arrPrimaries.empty())
        CreatePrimaryChannels();
    LoadFromFile(true, CString());
}

void CChannelsManager::SaveAndRelease()
{
    SaveToFile(CString());
    m_arrChannels.clear();
    m_arrRetiredChannels.clear();
    m_arrPrimaries.clear();
}

CChannel* CChannelsManager::CreateDefaultChannel(const CString& /*strPrimaryName*/,
                                                 bool /*bMagneticFieldName*/, bool /*bCreateAndAdd*/)
{
    return nullptr;
}

CChannel* CChannelsManager::GetChannel(int iIndex) const
{
    if (m_arrChannels.empty())
        return nullptr;
    const int iLast = GetChannelCount() - 1;
    return m_arrChannels[static_cast<std::size_t>(std::clamp(iIndex, 0, iLast))].get();
}

CChannelPrimary* CChannelsManager::GetPrimaryChannelByIndex(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetPrimaryChannelCount())
        return nullptr;
    return m_arrPrimaries[static_cast<std::size_t>(iIndex)].get();
}

CChannel* CChannelsManager::GetChannelByNumber(int n) const
{
    if (n <= 0 || n > GetPhysicalChannelCount())
        return nullptr;
    for (const std::unique_ptr<CChannel>& pChannel : m_arrChannels)
        if (pChannel->GetPrimaryNumber() == n)
            return pChannel.get();
    return nullptr;
}

CChannel* CChannelsManager::GetChannelByName(const CString& strName, bool bOwnName) const
{
    for (const std::unique_ptr<CChannel>& pChannel : m_arrChannels)
        if ((bOwnName ? pChannel->GetName() : pChannel->GetPrimaryChannelName()) == strName)
            return pChannel.get();
    return nullptr;
}

CChannelPrimary* CChannelsManager::GetPrimaryChannel(const CString& strName) const
{
    const int i = FindPrimaryIndex(strName);
    return i >= 0 ? m_arrPrimaries[static_cast<std::size_t>(i)].get() : nullptr;
}

int CChannelsManager::FindPrimaryIndex(const CString& strName) const
{
    for (std::size_t i = 0; i < m_arrPrimaries.size(); ++i)
        if (m_arrPrimaries[i]->m_strName == strName)
            return static_cast<int>(i);
    return -1;
}

int CChannelsManager::FindPrimaryNameIndex(const CString& strName) const
{
    return GetPrimaryChannelNames().Find(strName);
}

int CChannelsManager::FindChannelIndex(const CChannel* pChannel) const
{
    for (std::size_t i = 0; i < m_arrChannels.size(); ++i)
        if (m_arrChannels[i].get() == pChannel)
            return static_cast<int>(i);
    return -1;
}

void CChannelsManager::AddPrimary(std::unique_ptr<CChannelPrimary> pPrimary)
{
    if (pPrimary)
        m_arrPrimaries.push_back(std::move(pPrimary));
}

void CChannelsManager::AddChannel(std::unique_ptr<CChannel> pChannel)
{
    if (pChannel)
        m_arrChannels.push_back(std::move(pChannel));
}

std::unique_ptr<CChannel> CChannelsManager::RemoveChannelPointer(const CChannel* pChannel)
{
    const int i = FindChannelIndex(pChannel);
    if (i < 0)
        return nullptr;
    std::unique_ptr<CChannel> pRemoved = std::move(m_arrChannels[static_cast<std::size_t>(i)]);
    m_arrChannels.erase(m_arrChannels.begin() + i);
    return pRemoved;
}

void CChannelsManager::RemoveChannelsOfPrimary(const CString& strPrimaryName)
{
    std::erase_if(m_arrChannels, [&strPrimaryName](const std::unique_ptr<CChannel>& pChannel)
                  { return pChannel->GetPrimaryChannelName() == strPrimaryName; });
}

void CChannelsManager::DeleteAllChannels()
{
    m_arrChannels.clear();
}

void CChannelsManager::RetireAllChannels()
{
    for (std::unique_ptr<CChannel>& pChannel : m_arrChannels)
        m_arrRetiredChannels.push_back(std::move(pChannel));
    m_arrChannels.clear();
}

void CChannelsManager::RetireChannel(const CChannel* pChannel)
{
    if (std::unique_ptr<CChannel> pRetired = RemoveChannelPointer(pChannel))
        m_arrRetiredChannels.push_back(std::move(pRetired));
}

void CChannelsManager::ResetToDefaults()
{
    const CStringsArray arrNames = GetPrimaryChannelNames();
    for (int i = 0; i < arrNames.GetSize(); ++i)
        CreateDefaultChannel(arrNames[i], true, true);
    EnsurePlaceholders();
}

void CChannelsManager::EnsurePlaceholders()
{
    for (int i = 0; i < GetPrimaryChannelCount(); ++i)
    {
        CChannelPrimary* pPrimary = m_arrPrimaries[static_cast<std::size_t>(i)].get();
        if (GetChannelByName(pPrimary->m_strName, false))
            continue;
        std::unique_ptr<CChannel> pChannel = NewChannel();
        if (!pChannel)
        {
            LogMessage("[CChannelsManager::EnsurePlaceholders] Out of memory for the channel of %s",
                       pPrimary->m_strName.GetString());
            return;
        }
        CString strName;
        strName.Format("CH %d", i);
        pChannel->SetNameAndPrimary(strName, pPrimary);
        pChannel->SetUnit("V", 1.0, 0.0, -1);
        AddChannel(std::move(pChannel));
    }
}

void CChannelsManager::SetLoadRequest(bool bRequest, const CString& strPrimaryName, const CString& strFile)
{
    m_bLoadRequest = bRequest;
    m_strLoadPrimary = strPrimaryName;
    m_strLoadFile = strFile;
}

CString CChannelsManager::SaveToText() const
{
    CString strText;
    for (const std::unique_ptr<CChannel>& pChannel : m_arrChannels)
    {
        if (!pChannel->GetPrimary() || pChannel->IsPrimaryDefault())
            continue;
        const int iCurrent = pChannel->GetUnitIndex();
        for (int j = 0; j < pChannel->GetUnitCount(); ++j)
        {
            CString strHeader;
            strHeader.Format("[%s]\r\n\r\n", pChannel->GetName().GetString());
            strText += strHeader;
            strText += TextLine(KEY_PRIMARY, pChannel->GetPrimaryChannelName());
            strText += TextLine(KEY_UNIT_NAME, pChannel->GetUnitName(j));
            strText += NumberLine(KEY_FACTOR, pChannel->GetFactor(j, false));
            strText += NumberLine(KEY_OFFSET, pChannel->GetOffset(j));
            strText += BoolLine(KEY_DEFAULT_UNIT, j == iCurrent);
            strText += WriteExtraKeys(pChannel.get());
            strText += "\r\n";
        }
    }
    return strText;
}

CString CChannelsManager::GetDefaultFilePath() const
{
    return AppendPathName(CIniFile::GetIniFolder(), GetDefaultFileName());
}

BOOL CChannelsManager::SaveToFile(const CString& strPath) const
{
    const CString strFile = strPath.IsEmpty() ? GetDefaultFilePath() : strPath;
    const CString strText = SaveToText();
    const bool bSaved = SaveThroughTemporaryFile(
        strFile,
        [&strText](const CString& strTemporary)
        {
            CFile file;
            return file.Open(strTemporary, CFile::modeCreate | CFile::modeWrite) &&
                   file.Write(strText.GetString(), static_cast<UINT>(strText.GetLength()));
        });
    if (!bSaved)
        LogMessage("[CChannelsManager::SaveToFile] %s was not written", strFile.GetString());
    return bSaved ? TRUE : FALSE;
}

void CChannelsManager::FinishSection(std::vector<std::unique_ptr<CChannel>>& arrChannels,
                                     std::unique_ptr<CChannel> pSection, bool bDefaultUnit) const
{
    if (!pSection || !pSection->GetPrimary())
        return;
    CChannel* pLast = arrChannels.empty() ? nullptr : arrChannels.back().get();
    if (pLast && pLast->GetName() == pSection->GetName() &&
        pLast->GetPrimaryChannelName() == pSection->GetPrimaryChannelName())
    {
        pLast->SetUnit(pSection->GetUnitName(0), pSection->GetFactor(0, false), pSection->GetOffset(0), -1);
        if (bDefaultUnit)
            pLast->SetUnitIndex(pLast->GetUnitCount() - 1);
        return;
    }
    if (bDefaultUnit)
        pSection->SetUnitIndex(pSection->GetUnitCount() - 1);
    arrChannels.push_back(std::move(pSection));
}

void CChannelsManager::ReadFile(std::vector<std::unique_ptr<CChannel>>& arrChannels,
                                const CString& strPath) const
{
    arrChannels.clear();
    CString strText;
    if (!ReadFileToString(strPath, &strText))
        return;
    std::unique_ptr<CChannel> pSection;
    bool bDefaultUnit = false;
    int iStart = 0;
    while (iStart < strText.GetLength())
    {
        int iEnd = strText.Find('\n', iStart);
        if (iEnd < 0)
            iEnd = strText.GetLength();
        CString strLine = strText.Mid(iStart, iEnd - iStart);
        iStart = iEnd + 1;
        if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == '\r')
            strLine = strLine.Left(strLine.GetLength() - 1);
        if (strLine.Find('[') >= 0)
        {
            FinishSection(arrChannels, std::move(pSection), bDefaultUnit);
            pSection = NewChannel();
            bDefaultUnit = false;
            if (!pSection)
            {
                LogMessage("[CChannelsManager::ReadFile] Out of memory reading %s", strPath.GetString());
                return;
            }
            strLine.Trim("[]");
            pSection->SetName(strLine);
            // One unit per section, whatever its lines give.
            pSection->SetUnit(CString(), 1.0, 0.0, -1);
            continue;
        }
        if (!pSection)
            continue;
        if (strLine.Find(KEY_PRIMARY) >= 0)
            pSection->SetNameAndPrimary(pSection->GetName(), GetPrimaryChannel(ValueAfterColon(strLine)));
        else if (strLine.Find(KEY_UNIT_NAME) >= 0)
            pSection->SetUnitName(ValueAfterColon(strLine), 0);
        else if (strLine.Find(KEY_FACTOR) >= 0)
            pSection->SetFactor(OnlyNumber(strLine), 0);
        else if (strLine.Find(KEY_OFFSET) >= 0)
            pSection->SetOffset(OnlyNumber(strLine), 0);
        else if (strLine.Find(KEY_DEFAULT_UNIT) >= 0)
            bDefaultUnit = strLine.Find("true") >= 0;
        else
            ReadExtraKeys(pSection.get(), strLine);
    }
    FinishSection(arrChannels, std::move(pSection), bDefaultUnit);
}

bool CChannelsManager::TakeLoadedChannels(const CString& strPrimaryName,
                                          std::vector<std::unique_ptr<CChannel>>& arrLoaded,
                                          bool /*bCreateAndAdd*/)
{
    bool bTaken = false;
    for (std::unique_ptr<CChannel>& pChannel : arrLoaded)
        if (pChannel && pChannel->GetPrimaryChannelName() == strPrimaryName)
        {
            AddChannel(std::move(pChannel));
            bTaken = true;
        }
    return bTaken;
}

void CChannelsManager::LoadFromFile(bool bCreateAndAdd, const CString& strPath)
{
    const CStringsArray arrNames = GetPrimaryChannelNames();
    std::vector<std::unique_ptr<CChannel>> arrLoaded;
    ReadFile(arrLoaded, strPath.IsEmpty() ? GetDefaultFilePath() : strPath);
    for (int i = 0; i < arrNames.GetSize(); ++i)
    {
        if (!TakeLoadedChannels(arrNames[i], arrLoaded, bCreateAndAdd))
            CreateDefaultChannel(arrNames[i], true, true);
        else if (CChannelPrimary* pPrimary = GetPrimaryChannel(arrNames[i]))
            pPrimary->m_bDefaultChannels = false;
    }
    EnsurePlaceholders();
    SelectDefaultChannel();
}

void CChannelsManager::NotifyChannelsChanged(bool /*bAll*/)
{
    if (CComboBoxChannelsList* pList = GetComboBoxChannelsList())
        pList->RefreshAll();
}
