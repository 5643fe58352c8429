#include "console/MainDAFrame.h"
#include "modes/calibration/Dialog2ndHead.h"

void CMainDAFrame::OnSecondHeadSettings()
{
    CDialog2ndHead dialog;
    dialog.DoModal();
}
