#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "console/MainDAFrame.h"
#include "devices/DeviceAccessors.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

namespace
{
bool IsSTMHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->IsSTM();
}
} // namespace

void CMainDAFrame::OnUpdateForceModeBar(CCmdUI* pCmdUI)
{
    // Both modes need a force sensor; piezoresponse also an oscillation unit.
    if (IsSTMHead() || (pCmdUI->m_nID == ID_PIEZORESPONSE && !GetLockIn(0)))
    {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(0);
        return;
    }
    UpdateBarToggle(GetViewBar(pCmdUI->m_nID), pCmdUI);
}

void CMainDAFrame::OnUpdateFastSTMBar(CCmdUI* pCmdUI)
{
    const CHeadSettings* pHead = GetHeadSettings();
    if (!pHead || !pHead->m_bFastSTM)
    {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(0);
        return;
    }
    UpdateBarToggle(GetViewBar(pCmdUI->m_nID), pCmdUI);
}
