#include "console/PropertySheetChannelsManagerOutput.h"

#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "console/PropertyPageChannelsManagerOutput.h"
#include "resources/Resource.h"

CChannelsManager* CPropertySheetChannelsManagerOutput::GetManager() const
{
    return GetChannelsManagerOutput();
}

void CPropertySheetChannelsManagerOutput::BuildPages()
{
    const CChannelsManagerOutput* pManager = GetChannelsManagerOutput();
    for (int i = 0; pManager && i < pManager->GetChannelCount(); ++i)
        if (CChannel* pChannel = pManager->GetChannel(i))
            for (int u = 0; u < pChannel->GetUnitCount(); ++u)
                AddChannelPage(pChannel, u);
}

std::unique_ptr<CPropertyPageChannelsManager>
CPropertySheetChannelsManagerOutput::CreatePage(CChannel* pChannel, int iUnit)
{
    return std::make_unique<CPropertyPageChannelsManagerOutput>(this, pChannel, iUnit);
}

int CPropertySheetChannelsManagerOutput::Validate() const
{
    if (const CChannelsManagerOutput* pManager = GetChannelsManagerOutput())
    {
        const CStringsArray arrNames = pManager->GetPrimaryChannelNames();
        for (int i = 0; i < arrNames.GetSize(); ++i)
        {
            bool bCovered = false;
            for (const auto& pPage : m_arrPages)
                bCovered = bCovered || pPage->GetPrimaryName() == arrNames[i];
            if (!bCovered)
                return UNCOVERED_PRIMARY;
        }
    }
    return CPropertySheetChannelsManager::Validate();
}

void CPropertySheetChannelsManagerOutput::AfterPageSaved(CPropertyPageChannelsManager* pPage)
{
    CPropertySheetChannelsManager::AfterPageSaved(pPage);
    for (CPropertyPageChannelsManager* pOther : GetPagesOfChannel(pPage->GetManagerChannel()))
    {
        if (pOther == pPage)
            continue;
        pOther->GetEditedChannel()->SetName(pPage->GetChannelName());
        if (pOther->GetSafeHwnd())
            pOther->SetDlgItemText(IDC_EDIT_CHANNELS_MANAGER_NAME, pPage->GetChannelName());
        pOther->UpdateCaption();
    }
    RefreshTree();
}
