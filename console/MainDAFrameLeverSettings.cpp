#include "acquisition/ActiveLever.h"
#include "acquisition/HeadList.h"
#include "console/MainDAFrame.h"
#include "modes/calibration/DialogLeverSettings.h"
#include "platform/ui/CmdUI.h"

void CMainDAFrame::OnLeverSettings()
{
    CDialogLeverSettings dialog(true, this);
    dialog.DoModal();
    // The document's lever follows whatever the editor left in the file.
    if (CActiveLever* pLever = GetActiveLever(0))
        pLever->Load(0);
}

void CMainDAFrame::OnUpdateLeverSettings(CCmdUI* pCmdUI)
{
    // An STM head measures no lever.
    pCmdUI->Enable(IsActiveHeadSTM() ? FALSE : TRUE);
}
