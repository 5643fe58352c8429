#include "acquisition/GlobalAccessors.h"
#include "console/DialogLongTimeZStabilization.h"
#include "console/MainDAFrame.h"
#include "platform/ui/CmdUI.h"

void CMainDAFrame::OnLongTimeZStabilization()
{
    if (!GetLongTimeZStabilizationData())
        return;
    CDialogLongTimeZStabilization dialog(GetSafeHwnd() ? this : nullptr);
    const bool bFrame = GetSafeHwnd() != nullptr;
    if (bFrame)
        EnableWindow(FALSE);
    dialog.DoModal();
    if (bFrame)
        EnableWindow(TRUE);
}

void CMainDAFrame::OnUpdateLongTimeZStabilization(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetLongTimeZStabilizationData() ? TRUE : FALSE);
}
