#include "acquisition/ChannelsViewerManager.h"

#include <algorithm>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ViewerSettings.h"

CChannelsViewerManager::CChannelsViewerManager()
{
    for (int i = 0; i < CHANNELS_VIEWER_WINDOWS; ++i)
        m_tpSettings[i] = std::make_unique<CChannelsViewerSettings>(i);
}

CChannelsViewerManager::~CChannelsViewerManager() = default;

CChannelsViewerSettings* CChannelsViewerManager::GetSettings(int iWindow) const
{
    return iWindow >= 0 && iWindow < CHANNELS_VIEWER_WINDOWS ? m_tpSettings[iWindow].get() : nullptr;
}

void CChannelsViewerManager::GetDisplayedImages(std::vector<CImageSTMAcquired*>& arrImages,
                                                std::vector<CChannelInput*>& arrChannels) const
{
    arrImages.clear();
    arrChannels.clear();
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
        for (int iView = 0; iView < pLayout->GetMaxNumberOfViews(); ++iView)
            for (int iSlot = 0; iSlot < CViewerSettings::CHANNEL_SLOTS; ++iSlot)
                pLayout->GetView(iView)->GetChannelSettings(iSlot)->ReassignChannel();
}

CChannelsViewerManager* GetChannelsViewerManager()
{
    const CDADoc* pDADoc = GetDADoc();
    return pDADoc ? pDADoc->m_pChannelsViewerManager.get() : nullptr;
}
