#include "console/ChannelsManagerTabCtrl.h"

#include "console/ChannelsManagerSheetInterface.h"
#include "foundation/Logger.h"

bool CChannelsManagerTabCtrl::CanChangePage()
{
    auto* pSheet = dynamic_cast<CChannelsManagerSheetInterface*>(GetCurrentPage());
    CChannelsManagerPageInterface* pPage = pSheet ? pSheet->GetActiveManagerPage() : nullptr;
    if (!pPage || !pPage->IsModified())
        return true;
    if (!pPage->QueryLeave())
        return false;
    pSheet->RefreshPages(pPage);
    return true;
}

CTabControlPageInterface* CChannelsManagerTabCtrl::CreatePageWindow(CWnd* pPage, UINT /*nIDTemplate*/)
{
    auto* pSheet = dynamic_cast<CChannelsManagerSheetInterface*>(pPage);
    if (!pSheet)
        return nullptr;
    if (!pSheet->CreateSheet(this))
        LogMessage("[CChannelsManagerTabCtrl::CreatePageWindow] A channels manager sheet could not be made");
    return nullptr;
}
