#include <atomic>
#include <memory>
#include <new>

#include "acquisition/CurveAccessors.h"
#include "acquisition/FZDAData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/RemoteInstructionPrototypeList.h"
#include "console/CurveSheetMessages.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDAFZSimpleParameters.h"
#include "console/TopoDlgBar.h"
#include "foundation/Logger.h"
#include "resources/Resource.h"
#include "shell/RemoteControlAccessors.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "shell/ZoltDialogBar.h"

namespace
{
// The curve command whose run was just started: only it may still be answered by its start.
std::atomic<int> s_iCurveCommandId{-1};
bool IsAnsweredCurveCommand(int iCommandId)
{
    return iCommandId == s_iCurveCommandId.load();
}
} // namespace

namespace
{
struct RemoteCommandRow_t
{
    int iId;
    const char* pszName;
    int iArguments;
    bool bRestOfLine;
    RemoteCommandHandler_t eHandler;
    const char* pszHelp;
};

#define SAVE_ALL_LINES                                                                                       \
    "The type and number of curves to save can be selected in the dialog. An information packet\r\n"         \
    "with the names of these curves will be sent if one or more curves were saved."

// The table in the order the command list gives it.
const RemoteCommandRow_t REMOTE_COMMANDS[] = {
    {REMOTE_COMMAND_CONTROL_GET_X_OFFSET, "control_get_x_offset", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Returns the current value of the X offset."},
    {REMOTE_COMMAND_CONTROL_GET_Y_OFFSET, "control_get_y_offset", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Returns the current value of the Y offset."},
    {REMOTE_COMMAND_CONTROL_GET_Z_OFFSET, "control_get_z_offset", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Returns the current value of the Z offset."},
    {REMOTE_COMMAND_CONTROL_GET_SCAN_FREQ, "control_get_scan_freq", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Returns the current scan frequency, in Hertz."},
    {REMOTE_COMMAND_CONTROL_GET_POINTS, "control_get_points", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Returns the current number of points per line."},
    {REMOTE_COMMAND_CONTROL_GET_Z_GAIN, "control_get_z_gain", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Returns the current Z Gain."},
    {REMOTE_COMMAND_CONTROL_GET_SIZE, "control_get_size", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Returns the current scan size, in nanometers."},
    {REMOTE_COMMAND_CONTROL_GET_ANGLE, "control_get_angle", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Returns the current scan angle, in degrees."},
    {REMOTE_COMMAND_CONTROL_SET_X_OFFSET, "control_set_x_offset", 1, false, REMOTE_HANDLER_SCAN_BAR,
     "Sets the value of the X offset, in nanometers."},
    {REMOTE_COMMAND_CONTROL_SET_Y_OFFSET, "control_set_y_offset", 1, false, REMOTE_HANDLER_SCAN_BAR,
     "Sets the value of the Y offset, in nanometers."},
    {REMOTE_COMMAND_CONTROL_SET_XY_OFFSET, "control_set_xy_offset", 2, false, REMOTE_HANDLER_SCAN_BAR,
     "Sets the value of the X offset and Y offset, both in nanometers."},
    {REMOTE_COMMAND_CONTROL_SET_Z_OFFSET, "control_set_z_offset", 1, false, REMOTE_HANDLER_SCAN_BAR,
     "Sets the value of the Z offset, in nanometers."},
    {REMOTE_COMMAND_CONTROL_SET_SCAN_FREQ, "control_set_scan_freq", 1, false, REMOTE_HANDLER_SCAN_BAR,
     "Sets the value of the scan frequency, in Hertz. Since not every value is allowed, the closest "
     "permitted "
     "value is set."},
    {REMOTE_COMMAND_CONTROL_SET_POINTS, "control_set_points", 1, false, REMOTE_HANDLER_SCAN_BAR,
     "Sets the number of points per line. Since not every value is allowed, the closest permitted value is "
     "set."},
    {REMOTE_COMMAND_CONTROL_SET_Z_GAIN, "control_set_z_gain", 1, false, REMOTE_HANDLER_SCAN_BAR,
     "Sets the value of the Z Gain. Since not every value is allowed, the closest permitted value is set."},
    {REMOTE_COMMAND_CONTROL_SET_SIZE, "control_set_size", 1, false, REMOTE_HANDLER_SCAN_BAR,
     "Sets the value of the Scan size, in nanometers."},
    {REMOTE_COMMAND_CONTROL_SET_ANGLE, "control_set_angle", 1, false, REMOTE_HANDLER_SCAN_BAR,
     "Sets the value of the Scan angle, in degrees."},
    {REMOTE_COMMAND_CONTROL_CENTER_Z, "control_center_z", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Slowly, increments the Z-offset with the current Z value.\n"},
    {REMOTE_COMMAND_CONTROL_UP, "control_up", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Moves the scan position to the top of the image."},
    {REMOTE_COMMAND_CONTROL_DOWN, "control_down", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Moves the scan position to the bottom of the image."},
    {REMOTE_COMMAND_CONTROL_SAVE_NOW, "control_save_now", 0, false, REMOTE_HANDLER_SCAN_BAR,
     "Saves the current image immediately. All channels that are marked for saving will be saved.\r\n"
     "So, many files may be actually saved. In this case, an information message will also be sent."},
    {REMOTE_COMMAND_CONTROL_SET_SAVE, "control_set_save", 1, false, REMOTE_HANDLER_SCAN_BAR,
     "Activates or deactivates saving. If a control_set_save command is executed\r\n"
     "with a parameter which is the current state, nothing happens."},
    {REMOTE_COMMAND_LITHO_RUN_PROGRAM, "litho_run_program", 1, true, REMOTE_HANDLER_LITHOGRAPHY_BAR,
     "Executes a lithography program."},
    {REMOTE_COMMAND_3DMODES_START, "3dmodes_start", 0, false, REMOTE_HANDLER_3D_MODES_BAR,
     "Starts the 3dModes acquisition."},
    {REMOTE_COMMAND_3DMODES_FINISH, "3dmodes_finish", 0, false, REMOTE_HANDLER_3D_MODES_BAR,
     "Finishes the 3dModes acquisition."},
    {REMOTE_COMMAND_3DMODES_SET_ACQ_POINT_MODE, "3dmodes_set_acq_point_mode", 1, false,
     REMOTE_HANDLER_3D_MODES_BAR,
     "Sets way in which the initial acquisition point for 3dModes is selected. The parameter can be any of "
     "these:\r\n"
     "auto: the center of the image will be used as starting point.\r\n"
     "manual: a user-specified point will be used as starting point."},
    {REMOTE_COMMAND_3DMODES_SET_ACQ_POINT, "3dmodes_set_acq_point", 2, false, REMOTE_HANDLER_3D_MODES_BAR,
     "Sets the initial acquisition point for 3dModes (only if the acquisition point mode is set to manual). "
     "The "
     "parameters\r\n"
     "are the column and row of the desired starting position and so, they must be in the range 0 \x85 "
     "number of "
     "points \x96 1.\r\n"
     "If just one of the parameters can be changed due to the scanning conditions the other one is not "
     "affected. "
     "If none\r\n"
     "of them can be changed an error message is sent."},
    {REMOTE_COMMAND_SCAN_PAUSE, "scan_pause", 0, false, REMOTE_HANDLER_CHANNELS_VIEWER,
     "Pauses the scan. If it is already paused, nothing happens."},
    {REMOTE_COMMAND_SCAN_RESUME, "scan_resume", 0, false, REMOTE_HANDLER_CHANNELS_VIEWER,
     "Resumes the scan. If Zolt is already scanning, nothing happens."},
    {REMOTE_COMMAND_SAVING_OPTIONS_SET_NAME, "saving_options_set_name", 1, true, REMOTE_HANDLER_BUILT_IN,
     "Sets the base name of the saved files. The parameter can include blanks."},
    {REMOTE_COMMAND_SAVING_OPTIONS_SET_TYPE, "saving_options_set_type", 1, false, REMOTE_HANDLER_BUILT_IN,
     "Sets the saving type. The parameter can be any of these:\r\n"
     "one: only saves the following image.\r\n"
     "continuous: saves all the acquired images from now on.\r\n"
     "secure: only saves the following image and then secures the tip withdrawing the piezo and pausing the "
     "scan."},
    {REMOTE_COMMAND_FZ_ACQUIRE, "fz_acquire", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Acquires FZ curves. The settings for this acquisition will be those\r\n"
     "currently entered in the FZ acquisition dialog."},
    {REMOTE_COMMAND_FZ_SAVE_ALL, "fz_save_all", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Saves the last acquired set of FZ curves, which are shown in the FZ acquisition "
     "dialog.\r\n" SAVE_ALL_LINES},
    {REMOTE_COMMAND_IZ_ACQUIRE, "iz_acquire", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Acquires IZ curves. The settings for this acquisition will be those\r\n"
     "currently entered in the IZ acquisition dialog."},
    {REMOTE_COMMAND_IZ_SAVE_ALL, "iz_save_all", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Saves the last acquired set of IZ curves, which are shown in the IZ acquisition "
     "dialog.\r\n" SAVE_ALL_LINES},
    {REMOTE_COMMAND_IV_ACQUIRE, "iv_acquire", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Acquires IV curves. The settings for this acquisition will be those\r\n"
     "currently entered in the IV acquisition dialog."},
    {REMOTE_COMMAND_IV_SAVE_ALL, "iv_save_all", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Saves the last acquired set of IV curves, which are shown in the IV acquisition "
     "dialog.\r\n" SAVE_ALL_LINES},
    {REMOTE_COMMAND_ZV_ACQUIRE, "zv_acquire", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Acquires ZV curves. The settings for this acquisition will be those\r\n"
     "currently entered in the ZV acquisition dialog."},
    {REMOTE_COMMAND_ZV_SAVE_ALL, "zv_save_all", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Saves the last acquired set of ZV curves, which are shown in the ZV acquisition "
     "dialog.\r\n" SAVE_ALL_LINES},
    {REMOTE_COMMAND_GC_ACQUIRE, "gc_acquire", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Acquires Generic Curves. The settings for this acquisition will be those\r\n"
     "currently entered in the Generic Curves acquisition dialog."},
    {REMOTE_COMMAND_GC_SAVE_ALL, "gc_save_all", 0, false, REMOTE_HANDLER_ACQUISITION_FRAME,
     "Saves the last acquired set of Generic Curves, which are shown in the Generic Curves acquisition "
     "dialog.\r\n" SAVE_ALL_LINES},
    {REMOTE_COMMAND_GET_VERSION, "zolt_get_version", 0, false, REMOTE_HANDLER_BUILT_IN,
     "Returns Zolt software version."},
    {REMOTE_COMMAND_WAIT, "wait", 1, false, REMOTE_HANDLER_BUILT_IN,
     "Waits for the specified time (given in milliseconds), without executing remote commands.\r\n"
     "Zolt continues operating as usual within this wait time."},
    {REMOTE_COMMAND_WAIT_IMAGE, "wait_image", 0, false, REMOTE_HANDLER_BUILT_IN,
     "Waits until a new image has been taken, without executing remote commands.\r\n"
     "Zolt continues operating as usual within this wait time."},
    {REMOTE_COMMAND_DUMP, "zolt_dump", 0, false, REMOTE_HANDLER_BUILT_IN, ""},
    {REMOTE_COMMAND_HELP, "help", 0, false, REMOTE_HANDLER_BUILT_IN,
     "help_remote_command_list: lists available remote commands.\r\n"
     "help_remote_command cmd: shows information about the command named cmd"},
    {REMOTE_COMMAND_HELP_LIST, "help_remote_command_list", 0, false, REMOTE_HANDLER_BUILT_IN,
     "Returns a list of the available remote commands."},
    {REMOTE_COMMAND_HELP_COMMAND, "help_remote_command", 1, false, REMOTE_HANDLER_BUILT_IN,
     "Returns information about a remote command."},
};
#undef SAVE_ALL_LINES

// Where the frame finds the window of each kind while it exists; a kind without a row has no
// window in the program yet, and its commands are answered "Command not available at this moment.".
struct RemoteHandlerSource_t
{
    RemoteCommandHandler_t eHandler;
    CRemotelyControlledUI* (*pfnFind)(const CMainDAFrame& frame);
};
const RemoteHandlerSource_t REMOTE_HANDLER_SOURCES[] = {
    {REMOTE_HANDLER_SCAN_BAR,
     [](const CMainDAFrame& frame) -> CRemotelyControlledUI* { return frame.m_pTopoDlgBar; }},
    {REMOTE_HANDLER_LITHOGRAPHY_BAR,
     [](const CMainDAFrame& frame) -> CRemotelyControlledUI* { return frame.m_pDialogLithography; }},
    {REMOTE_HANDLER_CHANNELS_VIEWER,
     [](const CMainDAFrame& frame) -> CRemotelyControlledUI*
     { return dynamic_cast<CGeneralScreenView*>(frame.m_tpChannelViewers[0]); }},
    {REMOTE_HANDLER_3D_MODES_BAR,
     [](const CMainDAFrame& frame) -> CRemotelyControlledUI* { return frame.m_pDialog3dModes; }},
    {REMOTE_HANDLER_ACQUISITION_FRAME,
     [](const CMainDAFrame& frame) -> CRemotelyControlledUI* { return const_cast<CMainDAFrame*>(&frame); }},
};

// The curve commands the frame runs itself: per kind its acquire and save-all commands. Which
// heads a kind applies to is the view command's availability, as in the menus.
struct RemoteCurveCommand_t
{
    int iAcquire;
    int iSaveAll;
    int iKind;
};
constexpr RemoteCurveCommand_t REMOTE_CURVE_COMMANDS[] = {
    {REMOTE_COMMAND_FZ_ACQUIRE, REMOTE_COMMAND_FZ_SAVE_ALL, CURVE_KIND_FZ},
    {REMOTE_COMMAND_IZ_ACQUIRE, REMOTE_COMMAND_IZ_SAVE_ALL, CURVE_KIND_IZ},
    {REMOTE_COMMAND_IV_ACQUIRE, REMOTE_COMMAND_IV_SAVE_ALL, CURVE_KIND_IV},
    {REMOTE_COMMAND_ZV_ACQUIRE, REMOTE_COMMAND_ZV_SAVE_ALL, CURVE_KIND_ZV},
    {REMOTE_COMMAND_GC_ACQUIRE, REMOTE_COMMAND_GC_SAVE_ALL, CURVE_KIND_GC},
};

const RemoteCurveCommand_t* FindCurveCommand(int iCommandId)
{
    for (const RemoteCurveCommand_t& row : REMOTE_CURVE_COMMANDS)
        if (row.iAcquire == iCommandId || row.iSaveAll == iCommandId)
            return &row;
    return nullptr;
}

UINT ViewCommandOfKind(int iKind)
{
    return ID_VIEW_FZ + static_cast<UINT>(iKind);
}
} // namespace

void CMainDAFrame::BuildRemoteInstructionPrototypes()
{
    if (m_pRemoteInstructionPrototypeList)
        return;
    auto pTable = std::make_unique<CRemoteInstructionPrototypeList>();
    for (const RemoteCommandRow_t& row : REMOTE_COMMANDS)
        pTable->Add(std::make_unique<CRemoteInstructionPrototype>(
            row.iId, row.pszName, row.iArguments, row.bRestOfLine, row.eHandler, row.pszHelp));
    m_pRemoteInstructionPrototypeList = std::move(pTable);
    SetRemoteInstructionPrototypeList(m_pRemoteInstructionPrototypeList.get());
}

CRemotelyControlledUI* CMainDAFrame::FindRemoteCommandHandler(RemoteCommandHandler_t eHandler) const
{
    for (const RemoteHandlerSource_t& source : REMOTE_HANDLER_SOURCES)
        if (source.eHandler == eHandler)
            return source.pfnFind(*this);
    return nullptr;
}

CPSFrameFZ* CMainDAFrame::GetCurveFrameForRemoteCommand(int iCommandId, UINT* pnViewCommand) const
{
    const RemoteCurveCommand_t* pRow = FindCurveCommand(iCommandId);
    if (!pRow || pRow->iAcquire != iCommandId)
        return nullptr;
    if (pnViewCommand)
        *pnViewCommand = ViewCommandOfKind(pRow->iKind);
    return GetCurveFrame(pRow->iKind);
}

LRESULT CMainDAFrame::OnRemoteExecuteCommand(WPARAM, LPARAM)
{
    CRemoteControlCommandInfo* pCommand = GetPendingRemoteCommand();
    if (!pCommand)
        return 0;
    const CRemoteInstructionPrototype* pPrototype =
        m_pRemoteInstructionPrototypeList
            ? m_pRemoteInstructionPrototypeList->FindById(pCommand->GetCommandId())
            : nullptr;
    if (CRemotelyControlledUI* pHandler =
            pPrototype ? FindRemoteCommandHandler(pPrototype->m_eHandler) : nullptr)
    {
        pHandler->ExecutePendingRemoteCommand();
        return 0;
    }
    SubmitRemoteResponse(pCommand->GetSerial(),
                         new (std::nothrow) CRemoteControlResponse(
                             pCommand->GetTag(), REMOTE_RESPONSE_NOT_AVAILABLE_NOW, CString()));
    return 0;
}

CRemoteControlResponse* CMainDAFrame::OnRemoteCommand(CRemoteControlCommandInfo* pCommand)
{
    if (!pCommand)
        return CZoltMainFrame::OnRemoteCommand(pCommand);
    const int iId = pCommand->GetCommandId();
    const RemoteCurveCommand_t* pRow = FindCurveCommand(iId);
    int iStatus = REMOTE_RESPONSE_INTERNAL_ERROR;
    if (pRow && pRow->iSaveAll == iId)
    {
        CPSFrameFZ* pFrame = GetCurveFrame(pRow->iKind);
        CModelessPropertySheetFZ* pSheet = pFrame ? pFrame->GetSheet() : nullptr;
        iStatus = REMOTE_RESPONSE_NOT_AVAILABLE_NOW;
        if (pSheet && pSheet->GetSafeHwnd())
        {
            iStatus = REMOTE_RESPONSE_OK;
            pSheet->SendMessage(WM_CURVE_SAVE_REQUEST, reinterpret_cast<WPARAM>(&iStatus), 0);
        }
    }
    else if (pRow)
    {
        UINT nView = 0;
        CPSFrameFZ* pFrame = GetCurveFrameForRemoteCommand(iId, &nView);
        // A run going on is not stopped by a request to acquire: the client hears it is busy;
        // without an acquisition no curve frame can open.
        if (!m_pDADoc || !IsBarAvailable(nView, nullptr, CString()) || IsCurveKindRunning(pRow->iKind))
            iStatus = REMOTE_RESPONSE_NOT_AVAILABLE_NOW;
        else
        {
            if (!pFrame)
            {
                SendMessage(WM_COMMAND, nView, 0);
                pFrame = GetCurveFrameForRemoteCommand(iId, nullptr);
            }
            CModelessPropertySheetFZ* pSheet = pFrame ? pFrame->GetSheet() : nullptr;
            const CFZDAData* pData = pSheet ? pSheet->GetDAData() : nullptr;
            if (pSheet && pSheet->GetSafeHwnd() && pData)
            {
                s_iCurveCommandId = pCommand->GetCommandId();
                CPageDAFZSimpleParameters* pSimple = pSheet->GetSimpleParametersPage();
                if (pData->GetInterfaceType() == CFZDAData::LEVEL_SIMPLE && pSimple &&
                    pSheet->IsPageInSheet(pSimple))
                {
                    pSheet->SetActivePage(pSheet->GetPageIndex(pSimple));
                    pSimple->StartAcquisition();
                }
                else
                    pSheet->SendMessage(WM_CURVE_START_STOP, 0, 0);
                // The run answers the command when it ends, maybe already, on its own thread,
                // which frees the command; a start the sheet refused (its box told the user why)
                // is answered now under the server's lock, or the client would wait for ever.
                if (!IsCurveKindRunning(pRow->iKind))
                    AnswerPendingRemoteCommand(IsAnsweredCurveCommand, REMOTE_RESPONSE_NOT_COMPLETED,
                                               CString());
                return nullptr;
            }
        }
    }
    CRemoteControlResponse* pResponse =
        new (std::nothrow) CRemoteControlResponse(pCommand->GetTag(), iStatus, CString());
    if (!pResponse)
        LogMessage("[CMainDAFrame::OnRemoteCommand] Out of memory for the answer");
    return pResponse;
}
