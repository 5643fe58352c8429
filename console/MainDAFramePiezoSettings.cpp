#include "console/MainDAFrame.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "resources/Resource.h"

void CMainDAFrame::OnPiezoSettings()
{
    // Without an acquisition the dialog only stores the settings.
    CDialogPiezoSettings dialog(m_pDADoc.load() == nullptr, this, m_pPiezoSettingsManager);
    CheckToolBarButtons(ID_DIALOG_PIEZO_SETTINGS, true);
    dialog.DoModal();
    CheckToolBarButtons(ID_DIALOG_PIEZO_SETTINGS, false);
}
