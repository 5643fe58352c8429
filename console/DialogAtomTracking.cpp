#include "console/DialogAtomTracking.h"

#include "acquisition/AtomTrackingData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

void CDialogAtomTracking::UpdateOnButton()
{
    if (CWnd* pButton = GetDlgItem(IDC_BUTTON_AT_ACTIVE))
    {
        const CAtomTrackingData* pData = GetAtomTrackingData();
        const bool bPressed = pData && (pData->m_bTrackingOn || pData->m_bCurveAcquisitionActive);
        pButton->SendMessage(BM_SETCHECK, bPressed ? BST_CHECKED : BST_UNCHECKED, 0);
        const CMicro* pMicro = GetMicro();
        pButton->EnableWindow(pMicro && pMicro->m_bAcquisitionStopped ? TRUE : FALSE);
    }
    if (GetSafeHwnd())
        SetFocus();
}
