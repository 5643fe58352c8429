#include "acquisition/GlobalAccessors.h"
#include "console/DialogLongTimeZStabilization.h"
#include "console/MainDAFrame.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/CmdUI.h"

void CMainDAFrame::OnLongTimeZStabilization()
{
    if (!GetLongTimeZStabilizationData())
        return;
    // Curves and the gamepad would move the tip whose height the stabilisation holds.
    EnableCurveFrames(false);
    const bool bGamepad = m_pJoystick && m_pJoystick->IsPolling();
    const bool bFrame = GetSafeHwnd() != nullptr;
    if (bGamepad && bFrame)
        PostMessage(WM_JOYSTICK_ENABLE, 0, 0);
    CDialogLongTimeZStabilization dialog(bFrame ? this : nullptr);
    if (bFrame)
        EnableWindow(FALSE);
    dialog.DoModal();
    if (bFrame)
        EnableWindow(TRUE);
    EnableCurveFrames(true);
    if (bGamepad && bFrame)
        PostMessage(WM_JOYSTICK_ENABLE, 1, 0);
}

void CMainDAFrame::OnUpdateLongTimeZStabilization(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetLongTimeZStabilizationData() ? TRUE : FALSE);
}
