#include <new>

#include "console/DialogTipSafeSettings.h"
#include "console/DialogVirtualChannels.h"
#include "console/MainDAFrame.h"
#include "modes/calibration/DialogInterferometerSettings.h"
#include "resources/Resource.h"

namespace
{
// The bars the frame makes the first time their command shows them during an acquisition (when no
// maker made them at the start), each
// with its template; the acquisition's end destroys them with the others.
struct OnDemandBar_t
{
    UINT nID;
    UINT nIDTemplate;
    CZoltDialogBar* CMainDAFrame::*pMember;
    CZoltDialogBar* (*pfnMake)();
};
constexpr OnDemandBar_t ON_DEMAND_BARS[] = {
    {ID_TIP_SAFE_DLG, IDD_DIALOG_TIP_SAFE_SETTINGS, &CMainDAFrame::m_pDialogTipSafeSettings,
     []() -> CZoltDialogBar* { return new (std::nothrow) CDialogTipSafeSettings; }},
    {ID_ADVANCED_VIRTUALCHANNELS, IDD_DIALOG_VIRTUAL_CHANNELS, &CMainDAFrame::m_pDialogVirtualChannels,
     []() -> CZoltDialogBar* { return new (std::nothrow) CDialogVirtualChannels; }},
    {ID_ACQUISITION_INTERFEROMETER_SETTINGS, IDD_DIALOG_INTERFEROMETER_SETTINGS,
     &CMainDAFrame::m_pDialogInterferometerSettings,
     []() -> CZoltDialogBar* { return new (std::nothrow) CDialogInterferometerSettings; }},
};

const OnDemandBar_t* FindOnDemandBar(UINT nID)
{
    for (const OnDemandBar_t& row : ON_DEMAND_BARS)
        if (row.nID == nID)
            return &row;
    return nullptr;
}
} // namespace

bool CMainDAFrame::CanMakeBarOnDemand(UINT nID) const
{
    const OnDemandBar_t* pRow = FindOnDemandBar(nID);
    return pRow && GetDADocument() && !(this->*pRow->pMember);
}

void CMainDAFrame::MakeBarOnDemand(UINT nID)
{
    if (!CanMakeBarOnDemand(nID))
        return;
    const OnDemandBar_t* pRow = FindOnDemandBar(nID);
    CZoltDialogBar* pBar = pRow->pfnMake();
    if (CreateAndDockDialogBar(pBar, pRow->nIDTemplate))
        this->*pRow->pMember = pBar;
}

LRESULT CMainDAFrame::OnTipSafeTriggered(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (CDialogTipSafeSettings* pBar = dynamic_cast<CDialogTipSafeSettings*>(m_pDialogTipSafeSettings))
    {
        pBar->SetLimitExceeded(true);
        pBar->UpdateLightButton();
    }
    return 0;
}
