#include "acquisition/ChannelsViewerManager.h"

#include <algorithm>

#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ViewerSettings.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"

namespace
{
// The user files of the three modes, in the order of the manager's files, each over "Default"
// and its name.
constexpr const char* LAYOUT_FILE_NAMES[] = {"Jumping.view", "Contact.view", "Dynamic.view"};

std::unique_ptr<CIniFile> NewLayoutFile(const CString& strName, const CString& strFolder)
{
    // The defaults file is optional: one that is not there is left out instead of reported.
    const CString strDefaultFolder = strFolder.IsEmpty() ? CIniFile::GetIniFolder() : strFolder;
    const CString strDefault =
        FileExists(AppendPathName(strDefaultFolder, "Default" + strName)) ? "Default" + strName : CString();
    auto pFile = std::make_unique<CIniFile>(strName, strDefault, !strFolder.IsEmpty(), strFolder,
                                            !strFolder.IsEmpty(), strFolder, false);
    // A key neither file holds takes the layout's default without a question.
    pFile->m_bWarningsOff = true;
    pFile->m_bSaveOnDestroy = false;
    return pFile;
}
} // namespace

CChannelsViewerManager::CChannelsViewerManager()
{
    for (int i = 0; i < CHANNELS_VIEWER_WINDOWS; ++i)
        m_tpSettings[i] = std::make_unique<CChannelsViewerSettings>(i);
}

CChannelsViewerManager::~CChannelsViewerManager()
{
    CIniFile* pCurrent = GetCurrentLayoutFile();
    if (!pCurrent)
        return;
    WriteLayouts(*pCurrent);
    for (int i = 0; i < LAYOUT_FILES; ++i)
        if (!m_tpFiles[i]->Save(AppendPathName(CIniFile::GetIniFolder(), LAYOUT_FILE_NAMES[i])))
            LogMessage("[CChannelsViewerManager::~CChannelsViewerManager] %s was not saved",
                       LAYOUT_FILE_NAMES[i]);
}

void CChannelsViewerManager::LoadLayoutFiles()
{
    for (int i = 0; i < LAYOUT_FILES; ++i)
        m_tpFiles[i] = NewLayoutFile(LAYOUT_FILE_NAMES[i], CString());
    m_strLayoutFileName = AppendPathName(CIniFile::GetIniFolder(), LAYOUT_FILE_NAMES[LAYOUT_CONTACT]);
    ReadLayouts(*GetCurrentLayoutFile());
}

CIniFile* CChannelsViewerManager::GetCurrentLayoutFile() const
{
    const CScanOptions* pOptions = GetScanOptions();
    if (pOptions && pOptions->m_bJumpingMode)
        return GetFile(LAYOUT_JUMPING);
    if (pOptions && pOptions->m_bDynamicMode)
        return GetFile(LAYOUT_DYNAMIC);
    return GetFile(LAYOUT_CONTACT);
}

void CChannelsViewerManager::ReadLayouts(CIniFile& file)
{
    for (const std::unique_ptr<CChannelsViewerSettings>& pLayout : m_tpSettings)
        pLayout->Read(file);
}

void CChannelsViewerManager::WriteLayouts(CIniFile& file) const
{
    for (const std::unique_ptr<CChannelsViewerSettings>& pLayout : m_tpSettings)
        pLayout->Write(file);
}

void CChannelsViewerManager::SwitchToJumpingLayouts()
{
    const CScanOptions* pOptions = GetScanOptions();
    CIniFile* pFrom = GetFile(pOptions && pOptions->m_bDynamicMode ? LAYOUT_DYNAMIC : LAYOUT_CONTACT);
    if (!pFrom)
        return;
    WriteLayouts(*pFrom);
    ReadLayouts(*GetFile(LAYOUT_JUMPING));
}

void CChannelsViewerManager::SwitchFromJumpingLayouts()
{
    const CScanOptions* pOptions = GetScanOptions();
    CIniFile* pJumping = GetFile(LAYOUT_JUMPING);
    if (!pJumping)
        return;
    WriteLayouts(*pJumping);
    ReadLayouts(*GetFile(pOptions && pOptions->m_bDynamicMode ? LAYOUT_DYNAMIC : LAYOUT_CONTACT));
}

void CChannelsViewerManager::LoadLayout(const CString& strPath)
{
    if (!FileExists(strPath) || !IsExistingFileWithExtension(strPath, "view"))
        return;
    CIniFile* pCurrent = GetCurrentLayoutFile();
    if (!pCurrent)
        return;
    const CScanOptions* pOptions = GetScanOptions();
    const eLayoutFile eFile = pOptions && pOptions->m_bJumpingMode   ? LAYOUT_JUMPING
                              : pOptions && pOptions->m_bDynamicMode ? LAYOUT_DYNAMIC
                                                                     : LAYOUT_CONTACT;
    m_tpFiles[eFile] = NewLayoutFile(GetFileNameWithExtension(strPath), GetFolderOfPath(strPath));
    ReadLayouts(*m_tpFiles[eFile]);
    m_strLayoutFileName = strPath;
}

BOOL CChannelsViewerManager::SaveLayout(const CString& strPath)
{
    CIniFile* pCurrent = GetCurrentLayoutFile();
    if (!pCurrent)
        return FALSE;
    WriteLayouts(*pCurrent);
    if (!pCurrent->Save(strPath))
        return FALSE;
    m_strLayoutFileName = strPath;
    return TRUE;
}

void CChannelsViewerManager::CollectSavedDataIndices(std::vector<int>& arrIndices, int iExcluded) const
{
    arrIndices.clear();
    for (const std::unique_ptr<CChannelsViewerSettings>& pLayout : m_tpSettings)
        pLayout->CollectSavedDataIndices(arrIndices, iExcluded);
}

bool CChannelsViewerManager::IsChannelShown(const CString& strName) const
{
    for (const std::unique_ptr<CChannelsViewerSettings>& pLayout : m_tpSettings)
        if (pLayout->ShowsChannel(strName))
            return true;
    return false;
}

CChannelsViewerSettings* CChannelsViewerManager::GetSettings(int iWindow) const
{
    return iWindow >= 0 && iWindow < CHANNELS_VIEWER_WINDOWS ? m_tpSettings[iWindow].get() : nullptr;
}

void CChannelsViewerManager::GetDisplayedImages(std::vector<CImageSTMAcquired*>& arrImages,
                                                std::vector<CChannelInput*>& arrChannels) const
{
    arrImages.clear();
    arrChannels.clear();
    // The board samples only two channels in fast acquisition; the others' images stay unfilled.
    const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    const bool bFast = pFast && pFast->IsActive();
    const auto add = [&arrImages, &arrChannels](CImageSTMAcquired* pImage, CChannelInput* pChannel)
    {
        if (pImage && std::find(arrImages.begin(), arrImages.end(), pImage) == arrImages.end())
        {
            arrImages.push_back(pImage);
            arrChannels.push_back(pChannel);
        }
    };
    for (const std::unique_ptr<CChannelsViewerSettings>& pLayout : m_tpSettings)
    {
        if (!pLayout->IsVisible())
            continue;
        const int iViews = pLayout->GetNumberOfViews();
        for (int iView = 0; iView < iViews; ++iView)
        {
            const CViewerSettings* pView = pLayout->GetView(iView);
            if (!pView || !pView->IsSave())
                continue;
            for (int iSlot = 0; iSlot < CViewerSettings::CHANNEL_SLOTS; ++iSlot)
            {
                const CViewerChannelSettings* pSlot = pView->GetChannelSettings(iSlot);
                if (!pSlot->IsShown())
                    continue;
                CChannelInput* pChannel = pSlot->GetChannel();
                if (bFast && pChannel && !pFast->IsAllowedChannel(pChannel->GetMainDataIndex()))
                    continue;
                add(pSlot->GetForwardImage(), pChannel);
                add(pSlot->GetBackwardImage(), pChannel);
            }
        }
    }
}

int CChannelsViewerManager::GetDisplayedImageCount() const
{
    std::vector<CImageSTMAcquired*> arrImages;
    std::vector<CChannelInput*> arrChannels;
    GetDisplayedImages(arrImages, arrChannels);
    return static_cast<int>(arrImages.size());
}

void CChannelsViewerManager::ReassignChannels()
{
    for (const std::unique_ptr<CChannelsViewerSettings>& pLayout : m_tpSettings)
        pLayout->ReassignChannels();
}

void CChannelsViewerManager::RefreshAllViews()
{
    for (const std::unique_ptr<CChannelsViewerSettings>& pLayout : m_tpSettings)
        pLayout->RefreshViews();
}

CChannelsViewerManager* GetChannelsViewerManager()
{
    const CDADoc* pDADoc = GetDADoc();
    return pDADoc ? pDADoc->m_pChannelsViewerManager.get() : nullptr;
}
