#include "acquisition/ViewerChannelSettings.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "foundation/ParametersFile.h"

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

void CViewerChannelSettings::Write(CParametersFile& file, const CString& strSection, int iSlotNumber) const
{
    CString strKey;
    strKey.Format("Channel %d", iSlotNumber);
    const int iDirection = GetDirection();
    file.SetString(strSection, strKey, m_strChannelName);
    file.SetString(strSection, strKey + " Unit", m_strUnit);
    file.SetBool(strSection, strKey + " Forward", iDirection != VIEWER_DIRECTION_BACKWARD);
    file.SetBool(strSection, strKey + " Backward", iDirection != VIEWER_DIRECTION_FORWARD);
    file.SetString(strSection, strKey + " Filter", m_strFilter);
    file.SetNumber(strSection, strKey + " Offset", m_lfOffset);
    file.SetNumber(strSection, strKey + " Range", m_lfRange);
    file.SetBool(strSection, strKey + " Visible", IsShown());
}

void CViewerChannelSettings::Read(CParametersFile& file, const CString& strSection, int iSlotNumber)
{
    CString strKey;
    strKey.Format("Channel %d", iSlotNumber);
    // A key neither file holds keeps the slot's own value: the first slot shown, ranges of 1.
    const auto has = [&](const char* pszSuffix) { return file.HasKey(strSection, strKey + pszSuffix); };
    if (has(""))
    {
        m_strChannelName = file.GetString(strSection, strKey);
        ReassignChannel();
    }
    if (has(" Unit"))
        m_strUnit = file.GetString(strSection, strKey + " Unit");
    if (has(" Forward") || has(" Backward"))
    {
        const bool bForward = has(" Forward") && file.GetBool(strSection, strKey + " Forward");
        const bool bBackward = has(" Backward") && file.GetBool(strSection, strKey + " Backward");
        SetDirection(bForward && bBackward ? VIEWER_DIRECTION_BOTH
                     : bBackward           ? VIEWER_DIRECTION_BACKWARD
                                           : VIEWER_DIRECTION_FORWARD);
    }
    if (has(" Filter"))
        m_strFilter = file.GetString(strSection, strKey + " Filter");
    if (has(" Offset"))
        m_lfOffset = file.GetNumber(strSection, strKey + " Offset");
    if (has(" Range"))
        m_lfRange = file.GetNumber(strSection, strKey + " Range");
    if (has(" Visible"))
        SetShown(file.GetBool(strSection, strKey + " Visible"));
}
