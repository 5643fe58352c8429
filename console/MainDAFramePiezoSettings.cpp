#include "console/MainDAFrame.h"
#include "modes/calibration/DialogPiezoSettings.h"

void CMainDAFrame::OnPiezoSettings()
{
    // Without an acquisition the dialog only stores the settings.
    CDialogPiezoSettings dialog(m_pDADoc.load() == nullptr, this, m_pPiezoSettingsManager);
    dialog.DoModal();
}
