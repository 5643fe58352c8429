#include "acquisition/ViewerChannelSettings.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"

namespace
{

CImageSTMAcquired* GetSlotImage(const CChannelInput* pChannel, bool bForward)
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc && pChannel ? pDoc->GetAcquiredImage(bForward, pChannel->GetMainDataIndex()) : nullptr;
}
} // namespace

CViewerChannelSettings::CViewerChannelSettings() = default;

void CViewerChannelSettings::SetChannel(CChannelInput* pChannel)
{
    m_pChannel.store(pChannel);
    m_strChannelName = pChannel ? pChannel->GetName() : CString();
}

void CViewerChannelSettings::ReassignChannel()
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    m_pChannel.store(pManager
                         ? dynamic_cast<CChannelInput*>(pManager->GetChannelByName(m_strChannelName, true))
                         : nullptr);
}

CImageSTMAcquired* CViewerChannelSettings::GetForwardImage() const
{
    if (GetDirection() == VIEWER_DIRECTION_BACKWARD)
        return nullptr;
    return GetSlotImage(GetChannel(), true);
}

CImageSTMAcquired* CViewerChannelSettings::GetBackwardImage() const
{
    if (GetDirection() == VIEWER_DIRECTION_FORWARD)
        return nullptr;
    if (const CScanOptions* pOptions = GetScanOptions();
        pOptions && pOptions->m_iXScanMode == X_SCAN_ONLY_FORWARD)
        return nullptr;
    return GetSlotImage(GetChannel(), false);
}
