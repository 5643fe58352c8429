#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "console/MainDAFrame.h"
#include "devices/DeviceAccessors.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

void CMainDAFrame::OnUpdatePiezoresponse(CCmdUI* pCmdUI)
{
    // Piezoresponse needs an oscillation unit and a force sensor.
    const CHeadSettings* pHead = GetHeadSettings();
    if ((pHead && pHead->IsSTM()) || !GetLockIn(0))
    {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(0);
        return;
    }
    UpdateBarToggle(GetViewBar(ID_PIEZORESPONSE), pCmdUI);
}
