#include "acquisition/ViewerChannelSettings.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"

namespace
{
constexpr int X_SCAN_ONLY_FORWARD = 0;

CImageSTMAcquired* GetSlotImage(const CChannelInput* pChannel, bool bForward)
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc && pChannel ? pDoc->GetAcquiredImage(bForward, pChannel->GetDataIndex()) : nullptr;
}
} // namespace

CViewerChannelSettings::CViewerChannelSettings() = default;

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
