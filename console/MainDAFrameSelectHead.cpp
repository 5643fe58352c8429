#include "console/MainDAFrame.h"
#include "modes/calibration/DialogHead.h"

void CMainDAFrame::OnSelectHead()
{
    // During an acquisition only the gains, offsets, sign and high-voltage permission change.
    CDialogHead dialog(m_pDADoc.load() == nullptr, this);
    dialog.DoModal();
}
