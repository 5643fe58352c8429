#include "console/PropertySheetChannelsManagerInput.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "console/PropertyPageChannelsManagerInput.h"

CPropertySheetChannelsManagerInput::CPropertySheetChannelsManagerInput(int iMode) : m_iMode(iMode) {}

CString CPropertySheetChannelsManagerInput::GetGroup() const
{
    switch (m_iMode)
    {
    case 1:
        return PRIMARY_GROUP_JUMPING_PLUS;
    case 2:
        return PRIMARY_GROUP_RETRACE;
    default:
        return PRIMARY_GROUP_STANDARD;
    }
}

bool CPropertySheetChannelsManagerInput::IsSTM() const
{
    bool bSTM = false;
    ReadActiveHead([&bSTM](const CHeadSettings& head) { bSTM = head.IsSTM(); });
    return bSTM;
}

CChannelsManager* CPropertySheetChannelsManagerInput::GetManager() const
{
    return GetChannelsManagerInput();
}

void CPropertySheetChannelsManagerInput::BuildPages()
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pManager)
        return;
    const bool bSTM = IsSTM();
    for (int i = 0; i < pManager->GetChannelCount(); ++i)
    {
        CChannelInput* pChannel = pManager->GetInputChannel(i);
        const CString strGroup = pChannel ? pChannel->GetPrimaryGroup() : CString();
        if (!pChannel || (bSTM && strGroup == PRIMARY_GROUP_JUMPING_PLUS) || strGroup != GetGroup())
            continue;
        for (int u = 0; u < pChannel->GetUnitCount(); ++u)
            AddChannelPage(pChannel, u);
    }
}

std::unique_ptr<CPropertyPageChannelsManager>
CPropertySheetChannelsManagerInput::CreatePage(CChannel* pChannel, int iUnit)
{
    return std::make_unique<CPropertyPageChannelsManagerInput>(this, pChannel, iUnit);
}

CPropertyPageChannelsManager* CPropertySheetChannelsManagerInput::AddChannelPage(CChannel* pChannel,
                                                                                 int iUnit)
{
    CPropertyPageChannelsManager* pPage = CPropertySheetChannelsManager::AddChannelPage(pChannel, iUnit);
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pPage || !pManager || !pChannel)
        return pPage;
    if (!m_pDefaultFeedbackPage && pChannel == pManager->GetDefaultFeedbackChannel())
        m_pDefaultFeedbackPage = pPage;
    if (!m_pDefaultFeedbackPageDynamic && pChannel == pManager->GetDefaultDynamicFeedbackChannel())
        m_pDefaultFeedbackPageDynamic = pPage;
    return pPage;
}

bool CPropertySheetChannelsManagerInput::IsSameChannel(const CPropertyPageChannelsManager* pStored,
                                                       const CPropertyPageChannelsManager* pPage)
{
    return pStored && pPage && pStored->GetChannelName() == pPage->GetChannelName();
}

bool CPropertySheetChannelsManagerInput::IsDefaultFeedbackPage(
    const CPropertyPageChannelsManager* pPage) const
{
    return IsSameChannel(m_pDefaultFeedbackPage, pPage);
}

bool CPropertySheetChannelsManagerInput::IsDefaultFeedbackPageDynamic(
    const CPropertyPageChannelsManager* pPage) const
{
    return IsSameChannel(m_pDefaultFeedbackPageDynamic, pPage);
}

int CPropertySheetChannelsManagerInput::Validate() const
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (pManager)
    {
        const bool bSTM = IsSTM();
        const CStringsArray arrNames = pManager->GetPrimaryChannelNames();
        for (int i = 0; i < arrNames.GetSize(); ++i)
        {
            const auto* pPrimary =
                dynamic_cast<const CChannelInputPrimary*>(pManager->GetPrimaryChannel(arrNames[i]));
            if (!pPrimary || pPrimary->m_strGroup != GetGroup() ||
                (bSTM && pPrimary->m_strGroup == PRIMARY_GROUP_JUMPING_PLUS))
                continue;
            bool bCovered = false;
            for (const auto& pPage : m_arrPages)
                bCovered = bCovered || pPage->GetPrimaryName() == pPrimary->m_strName;
            if (!bCovered)
                return UNCOVERED_PRIMARY;
        }
    }
    return CPropertySheetChannelsManager::Validate();
}

CPropertyPageChannelsManager* CPropertySheetChannelsManagerInput::NewChannel()
{
    auto* pActive = dynamic_cast<CPropertyPageChannelsManagerInput*>(GetActivePage());
    CString strName;
    strName.Format("Channel %d", GetPageCount());
    for (int i = 0; FindPageByName(strName) >= 0; ++i)
        strName.Format("Channel %d", i);
    CChannelInput channel;
    CChannelPrimary* pPrimary = nullptr;
    if (pActive)
    {
        pPrimary = pActive->GetEditedChannel()->GetPrimary();
        pActive->ClearPrimaryDefaultFlag();
    }
    channel.SetNameAndPrimaryAndEnable(strName, pPrimary, pActive ? pActive->IsActive() : true);
    channel.SetUnit("V", 1.0, 0.0, -1);
    CPropertyPageChannelsManager* pPage = AddChannelPage(&channel, -1);
    if (!pPage)
        return nullptr;
    // Leaving the active page may be refused: the new page then waits in the tree.
    RefreshTree();
    SetActivePage(pPage);
    pPage->SetModified(true);
    return pPage;
}

void CPropertySheetChannelsManagerInput::ShareActive(const CPropertyPageChannelsManagerInput* pPage)
{
    for (CPropertyPageChannelsManager* pOther : GetPagesByName(pPage->GetChannelName()))
        if (auto* pInput = dynamic_cast<CPropertyPageChannelsManagerInput*>(pOther);
            pInput && pInput != pPage)
            pInput->SetActive(pPage->IsActive());
}

bool CPropertySheetChannelsManagerInput::IsOtherChannelActive(const CString& strName) const
{
    for (const auto& pPage : m_arrPages)
        if (const auto* pInput = dynamic_cast<const CPropertyPageChannelsManagerInput*>(pPage.get());
            pInput && pInput->GetChannelName() != strName && pInput->IsActive())
            return true;
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    for (int i = 0; pManager && i < pManager->GetChannelCount(); ++i)
    {
        const CChannelInput* pChannel = pManager->GetInputChannel(i);
        if (pChannel && pChannel->IsEnabled() && pChannel->GetName() != strName &&
            GetPagesOfChannel(pChannel).empty())
            return true;
    }
    return false;
}

void CPropertySheetChannelsManagerInput::ApplyPages()
{
    CPropertySheetChannelsManager::ApplyPages();
    CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pManager)
        return;
    for (const auto& pPage : m_arrPages)
    {
        auto* pChannel = dynamic_cast<CChannelInput*>(pPage->GetManagerChannel());
        const auto* pCopy = dynamic_cast<const CChannelInput*>(pPage->GetEditedChannel());
        if (!pChannel || !pCopy)
            continue;
        if (IsDefaultFeedbackPage(pPage.get()))
            pManager->SetDefaultFeedbackChannel(pChannel);
        if (IsDefaultFeedbackPageDynamic(pPage.get()))
            pManager->SetDefaultDynamicFeedbackChannel(pChannel);
        pChannel->SetReverse(pCopy->IsReverse());
        if (pChannel->IsEnabled() != pCopy->IsEnabled())
        {
            pChannel->SetEnabled(pCopy->IsEnabled());
            pChannel->UpdateAcquiredImages(true);
        }
    }
    pManager->SelectDefaultChannel();
}
