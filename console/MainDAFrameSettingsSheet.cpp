#include "console/AcquisitionSettingsPropertySheet.h"
#include "console/MainDAFrame.h"

void CMainDAFrame::OnAcquisitionSettings()
{
    CAcquisitionSettingsPropertySheet sheet("Settings", this, 0);
    sheet.DoModal();
}
