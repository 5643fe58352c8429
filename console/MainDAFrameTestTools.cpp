// The acquisition frame's commands that open the test and calibration tools of the board and the
// control unit, and the networked board's firmware update, one row each: what the tool needs to
// exist and how it is run.
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "console/DialogC6678LPF.h"
#include "console/DialogC6678Tests.h"
#include "console/DialogDSPCalibration.h"
#include "console/DialogDSPTests.h"
#include "console/DialogDigitalTest.h"
#include "console/DialogLockInTest.h"
#include "console/DialogTessarelMonitors.h"
#include "console/DialogTessarelTests.h"
#include "console/DialogVaxiMonitors.h"
#include "console/DialogVaxiTest.h"
#include "console/MainDAFrame.h"
#include "devices/Electronics.h"
#include "dsp/C6678.h"
#include "foundation/ActionNames.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

namespace
{
constexpr char TEXT_MAIN_SCANNER_NEEDED[] =
    "Working mode must be set to \"Main scanner\" in the Piezo Settings before running these tests.";
constexpr char TEXT_UNIT_OFF_FOR_DSP_TESTS[] =
    "Control Unit must be turned off for Dsp tests.\nPlease turn it off "
    "and press OK.";
constexpr char TEXT_OVERWRITE_FIRMWARE[] =
    "Are you sure that you want to overwrite current Firmware version?";
// The DSP calibration dialog's modes.
constexpr int CALIBRATION_MODE_OFFSETS = 1;
constexpr int CALIBRATION_MODE_GAINS = 2;

bool HasBoardAndMicro(const CMainDAFrame& frame)
{
    return frame.GetDspBoard() && frame.GetDADocument() && GetMicro();
}

bool HasNetworkedBoard(const CMainDAFrame& frame)
{
    return HasBoardAndMicro(frame) && dynamic_cast<const CC6678*>(frame.GetDspBoard());
}

bool HasAmpliq(const CMainDAFrame& frame)
{
    return frame.GetAmpliq() != nullptr;
}

// The text-command unit's monitors are routed with or without its object: the choice of the unit
// or the unit made says it is that one (its simulation too).
bool HasTessarelChoice(const CMainDAFrame& frame)
{
    const CString strChoice = frame.GetSelectedElectronics();
    return frame.GetTessarel() || IsTessarelModel(strChoice) || strChoice == "Simulation";
}

bool HasBncMonitors(const CMainDAFrame& frame)
{
    return HasAmpliq(frame) || HasTessarelChoice(frame);
}

bool HasBoardAndTessarel(const CMainDAFrame& frame)
{
    return frame.GetDspBoard() && frame.GetTessarel();
}

void RunDspTests(CMainDAFrame& frame, UINT)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (pPiezo && pPiezo->GetAuxZScannerMode() != AUX_Z_SCANNER_MAIN)
    {
        ShowMessageBox(TEXT_MAIN_SCANNER_NEEDED, MB_ICONERROR);
        return;
    }
    ShowMessageBox(TEXT_UNIT_OFF_FOR_DSP_TESTS, MB_ICONERROR);
    CDialogDSPTests dialog(&frame);
    dialog.DoModal();
}

// The outputs rest at 0 V while the converters are measured; the DSP thread waits meanwhile.
void RunDspCalibration(CMainDAFrame& frame, UINT nID)
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return;
    const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
    CDialogDSPCalibration dialog(
        nID == ID_ACQUISITION_TUNE_QUELL16_GAINS ? CALIBRATION_MODE_GAINS : CALIBRATION_MODE_OFFSETS, &frame);
    pMicro->DoDSPAction(DO_PUT_ALL_OUTPUTS_TO_0_SLOW);
    dialog.DoModal();
    pMicro->DoDSPAction(DO_RESTORE_ALL_OUTPUTS_FROM_0_SLOW);
    if (bStopped)
        pMicro->RestartThread();
}

void RunDigitalTest(CMainDAFrame& frame, UINT)
{
    CDialogDigitalTest dialog(&frame);
    dialog.DoModal();
}

void RunLockInTest(CMainDAFrame& frame, UINT)
{
    CDialogLockInTest dialog(&frame);
    dialog.DoModal();
}

void RunLowPassFilters(CMainDAFrame& frame, UINT)
{
    CDialogC6678LPF dialog(&frame);
    dialog.DoModal();
}

void RunLinkTests(CMainDAFrame& frame, UINT)
{
    CDialogC6678Tests dialog(&frame);
    dialog.DoModal();
}

// The user confirms first; the board then asks its own questions and tells how the update went.
void RunFirmwareUpdate(CMainDAFrame& frame, UINT)
{
    if (ShowMessageBoxCaption(TEXT_OVERWRITE_FIRMWARE, MB_OKCANCEL | MB_ICONEXCLAMATION, "Warning") != IDOK)
        return;
    if (auto* pBoard = dynamic_cast<CC6678*>(frame.GetDspBoard()))
        pBoard->UpdateFirmware();
}

void RunVaxiTest(CMainDAFrame& frame, UINT)
{
    CDialogVaxiTest dialog(&frame);
    dialog.DoModal();
}

void RunBncMonitors(CMainDAFrame& frame, UINT)
{
    if (HasAmpliq(frame))
    {
        CDialogVaxiMonitors dialog(true, &frame);
        dialog.DoModal();
        return;
    }
    CDialogTessarelMonitors dialog(frame.GetTessarel() != nullptr, &frame);
    dialog.DoModal();
}

// A firmware the suite was not written for is reported, and the user may still run the suite.
void RunTessarelTests(CMainDAFrame& frame, UINT)
{
    CString strMessage;
    if (CDsp* pDsp = frame.GetDspBoard(); pDsp && !pDsp->CheckFirmwareVersion(&strMessage))
        ShowMessageBox(strMessage, MB_ICONERROR);
    CDialogTessarelTests dialog(&frame);
    dialog.DoModal();
}

struct TestToolCommand_t
{
    UINT nID;
    bool (*pfnAvailable)(const CMainDAFrame& frame);
    void (*pfnRun)(CMainDAFrame& frame, UINT nID);
};
constexpr TestToolCommand_t TEST_TOOL_COMMANDS[] = {
    {ID_ACQUISITION_DSP_TESTS, HasBoardAndMicro, RunDspTests},
    {ID_ACQUISITION_TUNE_QUELL16_INPUT_OFFSETS, HasBoardAndMicro, RunDspCalibration},
    {ID_ACQUISITION_TUNE_QUELL16_GAINS, HasBoardAndMicro, RunDspCalibration},
    {ID_ACQUISITION_C6678_LPF, HasNetworkedBoard, RunLowPassFilters},
    {ID_DIALOG_VAXI_TEST, HasAmpliq, RunVaxiTest},
    {ID_TESSAREL_BNC_MONITORS, HasBncMonitors, RunBncMonitors},
    {ID_ACQUISITION_TESSAREL_TESTS, HasBoardAndTessarel, RunTessarelTests},
    {ID_ACQUISITION_C6678_TESTS, HasNetworkedBoard, RunLinkTests},
    {ID_ACQUISITION_LOCKIN_TEST, HasBoardAndMicro, RunLockInTest},
    {ID_UPDATE_HARVINEX_FIRMWARE, HasNetworkedBoard, RunFirmwareUpdate},
    {ID_ADVANCED_TEST_DIGITAL_SIGNALS, HasBoardAndMicro, RunDigitalTest},
};

const TestToolCommand_t* FindTestTool(UINT nID)
{
    for (const TestToolCommand_t& command : TEST_TOOL_COMMANDS)
        if (command.nID == nID)
            return &command;
    return nullptr;
}
} // namespace

void CMainDAFrame::OnTestTool(UINT nID)
{
    const TestToolCommand_t* pCommand = FindTestTool(nID);
    // A tool's own modal loop would otherwise let its command open it a second time.
    if (!pCommand || m_bTestToolRunning || !pCommand->pfnAvailable(*this))
        return;
    m_bTestToolRunning = true;
    pCommand->pfnRun(*this, nID);
    m_bTestToolRunning = false;
}

void CMainDAFrame::OnUpdateTestTool(CCmdUI* pCmdUI)
{
    const TestToolCommand_t* pCommand = FindTestTool(pCmdUI->m_nID);
    pCmdUI->Enable(pCommand && !m_bTestToolRunning && pCommand->pfnAvailable(*this));
}
