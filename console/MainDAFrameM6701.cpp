#include "acquisition/GlobalAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ProgressInStatus.h"
#include "dsp/Dsp.h"
#include "dsp/M6x.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "resources/Resource.h"

namespace
{
// The analog firmware images that the board's burner writes, by their commands.
struct AnalogFirmwareCommand_t
{
    UINT nID;
    const char* pszImage;
};
constexpr AnalogFirmwareCommand_t ANALOG_FIRMWARE_COMMANDS[] = {{ID_BURN_QUELL16_U63_7, "U63_7"},
                                                                {ID_BURN_QUELL16_U63_10, "U63_10"}};
constexpr int BURN_PROGRESS_RANGE = 100;
constexpr char FIRMWARE_UPDATED_TEXT[] =
    "Firmware updated successfully.\nPlease power off your computer, wait for a few seconds and restart it.";
} // namespace

void CMainDAFrame::OnBusmasterTest()
{
    if (CDsp* pDsp = GetDsp())
        pDsp->TestBusmaster();
}

void CMainDAFrame::OnBurnAnalogFirmware(UINT nID)
{
    for (const AnalogFirmwareCommand_t& command : ANALOG_FIRMWARE_COMMANDS)
    {
        if (command.nID != nID)
            continue;
        const CString strImage = command.pszImage;
        CString strResult;
        {
            CProgressInStatus progress("Writing " + strImage + " firmware ...", BURN_PROGRESS_RANGE);
            CM6x board;
            strResult = board.BurnAnalogFirmware(strImage, &progress);
        }
        if (!strResult.IsEmpty())
            LogMessage("[CMainDAFrame::OnBurnAnalogFirmware] %s: %s", strImage.GetString(),
                       strResult.GetString());
        ShowMessage(strResult.IsEmpty() ? CString(FIRMWARE_UPDATED_TEXT) : strResult);
        return;
    }
}
