#include "acquisition/DspThreadPause.h"
#include "acquisition/GlobalAccessors.h"
#include "console/MainDAFrame.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"
#include "modes/calibration/DialogStreamer.h"
#include "platform/ui/CmdUI.h"

bool CMainDAFrame::IsStreamerAvailable() const
{
    const CDsp* pDsp = GetDsp();
    const CElectronics* pUnit = GetElectronics();
    return GetDADocument() && pDsp && pDsp->IsC6678() && pUnit && pUnit->GetLockInCount() > 0;
}

void CMainDAFrame::OnStreamerAcquisition()
{
    if (!IsStreamerAvailable())
        return;
    // The DSP thread is idle while the window is open and gets its action back after.
    const CDspThreadPause pause;
    CDialogStreamer dialog(0, this);
    dialog.DoModal();
}

void CMainDAFrame::OnUpdateStreamerAcquisition(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsStreamerAvailable() ? TRUE : FALSE);
}
