#include "console/MainDAFrame.h"
#include "devices/SerialDevice.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "shell/ZoltFileDialog.h"

namespace
{
constexpr char FIRMWARE_FILTER[] = "Tessarel files (*.hex)|*.hex|All Files (*.*)|*.*||";
constexpr char TEXT_SWITCH_ON[] = "Switch on your control unit and press OK to continue, please.";
constexpr char TEXT_SWITCH_OFF[] = "Switch off your control unit and press OK to continue, please.";
} // namespace

void CMainDAFrame::OnChangeTessarelSoftware()
{
    CZoltFileDialog dialog(TRUE, "hex", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, FIRMWARE_FILTER, this,
                           1);
    if (dialog.DoModal() != IDOK)
        return;
    const CString strPath = dialog.GetPathName();
    if (strPath.IsEmpty())
        return;
    CSerialDevice device;
    // The unit's loader answers only at its working speed once the unit is on; Cancel gives up,
    // and the device closes its port as it goes.
    while (device.ConnectControlUnit() != CONTROL_UNIT_FAST_BAUD_RATE)
        if (ShowMessageBox(TEXT_SWITCH_ON, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
            return;
    device.UploadFirmware(TEXT_SWITCH_OFF, strPath);
}

void CMainDAFrame::OnUpdateChangeTessarelSoftware(CCmdUI* pCmdUI)
{
    // The unit's link belongs to the acquisition while one runs.
    pCmdUI->Enable(GetDADocument() ? FALSE : TRUE);
}
