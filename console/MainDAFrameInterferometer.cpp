#include "acquisition/2ndFeedback.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "console/MainDAFrame.h"
#include "foundation/MessageBoxes.h"
#include "modes/calibration/DialogInterferometerCalibration.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MessageBox.h"

namespace
{
constexpr char FEEDBACK_WARNING[] =
    "Warning:\nBoth first and second feedback must be halted to calibrate your interferometer.";
} // namespace

void CMainDAFrame::OnInterferometerCalibration()
{
    // The sweeps move the fibre: a running loop would fight them.
    const CFeedback* pFeedback = GetFeedback();
    const C2ndFeedback* pSecond = Get2ndFeedback(0);
    if ((pFeedback && pFeedback->IsOn()) || (pSecond && pSecond->IsOn()))
    {
        if (!m_bNoInterferometerFeedbackWarning)
            ShowMessageBoxEx(FEEDBACK_WARNING, MB_ICONEXCLAMATION, "", &m_bNoInterferometerFeedbackWarning,
                             0);
        return;
    }
    CDialogInterferometerCalibration dialog(this);
    dialog.DoModal();
}

void CMainDAFrame::OnUpdateInterferometerCalibration(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetDADocument() ? TRUE : FALSE);
}
