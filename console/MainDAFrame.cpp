#include "console/MainDAFrame.h"

#include <atomic>
#include <new>
#include <utility>
#include <vector>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/DigitalGainsAndOffsets.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/MFMSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoSettingsManager.h"
#include "acquisition/RemoteInstructionPrototypeList.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/AcquisitionLithography.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFastAcqMode.h"
#include "console/DialogOpticalFiberEtching.h"
#include "console/DialogRetrace.h"
#include "console/DialogSavingOptions.h"
#include "console/DialogScanOptions.h"
#include "console/DialogScanningGains.h"
#include "console/DialogSnomSettings.h"
#include "console/GeneralScreenView.h"
#include "console/TopoDlgBar.h"
#include "controls/DlgFlashMsg.h"
#include "controls/WizardMessageBoxes.h"
#include "devices/AcquisitionAccessors.h"
#include "devices/Tessarel.h"
#include "devices/TessarelDigitalSignals.h"
#include "devices/Vaxi.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFactory.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/DumpMailOffer.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ZoltMessages.h"
#include "litho/run/LithoThread.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/InputMessages.h"
#include "platform/ui/Menu.h"
#include "platform/win/Array.h"
#include "platform/win/Files.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ZoltDialogBar.h"

// The gamepad's messages the approach panel takes while it shows.
#define ON_JOYSTICK_RELAY(message)                                                                           \
    {                                                                                                        \
        static_cast<UINT>(message), 0, 0, 0,                                                                 \
            ZOLT_MAP_HANDLER(pThis->RelayToShownApproachPanel(message, call.wParam, call.lParam); return 0;) \
    }                                                                                                        \
    ,

BEGIN_MESSAGE_MAP(CMainDAFrame, CZoltMainFrame)
ON_WM_CREATE()
ON_WM_INITMENUPOPUP()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_COMMAND(ID_ACQUISITION_START, &CMainDAFrame::OnAcquisitionStart)
ON_COMMAND(ID_ACQUISITION_FINISH, &CMainDAFrame::OnAcquisitionFinish)
ON_COMMAND(ID_CHANNEL_STOP_GO, &CMainDAFrame::OnChannelStopGo)
ON_UPDATE_COMMAND_UI(ID_CHANNEL_STOP_GO, &CMainDAFrame::OnUpdateChannelStopGo)
ON_COMMAND(ID_UPDATE_TOPO_CONTROL, &CMainDAFrame::UpdateTopoDlgBar)
ON_COMMAND(ID_SETSAVE, &CMainDAFrame::OnSetSave)
ON_COMMAND_RANGE(ID_CHANNELS_SHOW_CHN_VIEWER1, ID_CHANNELS_SHOW_CHN_VIEWER2,
                 &CMainDAFrame::OnShowChannelsViewer)
ON_UPDATE_COMMAND_UI_RANGE(ID_CHANNELS_SHOW_CHN_VIEWER1, ID_CHANNELS_SHOW_CHN_VIEWER2,
                           &CMainDAFrame::OnUpdateShowChannelsViewer)
ON_COMMAND(ID_SELECTFILE, &CMainDAFrame::OnSelectFile)
ON_COMMAND(ID_DIALOG_PIEZO_SETTINGS, &CMainDAFrame::OnPiezoSettings)
ON_COMMAND(ID_ACQUISITION_LEVER_SETTINGS, &CMainDAFrame::OnLeverSettings)
ON_UPDATE_COMMAND_UI(ID_ACQUISITION_LEVER_SETTINGS, &CMainDAFrame::OnUpdateLeverSettings)
ON_COMMAND(ID_ACQUISITION_SETTINGS, &CMainDAFrame::OnAcquisitionSettings)
ON_COMMAND(ID_ACQUISITION_PHOTODIODE, &CMainDAFrame::OnPhotodiode)
ON_COMMAND(ID_ACQUISITION_PHOTODIODE_2ND, &CMainDAFrame::OnPhotodiode2nd)
ON_UPDATE_COMMAND_UI(ID_ACQUISITION_PHOTODIODE, &CMainDAFrame::OnUpdatePhotodiode)
ON_UPDATE_COMMAND_UI(ID_ACQUISITION_PHOTODIODE_2ND, &CMainDAFrame::OnUpdatePhotodiode)
ON_COMMAND(ID_ADQUISITION_FORCE_CALI, &CMainDAFrame::OnForceCalibration)
ON_UPDATE_COMMAND_UI(ID_ADQUISITION_FORCE_CALI, &CMainDAFrame::OnUpdateForceCalibration)
ON_COMMAND(ID_POSITION, &CMainDAFrame::OnPosition)
ON_UPDATE_COMMAND_UI(ID_POSITION, &CMainDAFrame::OnUpdatePosition)
ON_COMMAND(ID_ZOOM_PREVIEW, &CMainDAFrame::OnZoomPreview)
ON_UPDATE_COMMAND_UI(ID_ZOOM_PREVIEW, &CMainDAFrame::OnUpdateZoomPreview)
ON_COMMAND(ID_BUTTON_SECOND_HEAD_SETTINGS, &CMainDAFrame::OnSecondHeadSettings)
ON_COMMAND(ID_ACQUISITION_INTERFEROMETER_CALIBRATION, &CMainDAFrame::OnInterferometerCalibration)
ON_UPDATE_COMMAND_UI(ID_ACQUISITION_INTERFEROMETER_CALIBRATION,
                     &CMainDAFrame::OnUpdateInterferometerCalibration)
ON_COMMAND(ID_STREAMER_ACQUISITION, &CMainDAFrame::OnStreamerAcquisition)
ON_UPDATE_COMMAND_UI(ID_STREAMER_ACQUISITION, &CMainDAFrame::OnUpdateStreamerAcquisition)
ON_COMMAND(ID_ACQUISITION_SELECTHEAD, &CMainDAFrame::OnSelectHead)
ON_COMMAND(ID_M6701_BUSMASTER_TEST, &CMainDAFrame::OnBusmasterTest)
ON_COMMAND_RANGE(ID_BURN_QUELL16_U63_7, ID_BURN_QUELL16_U63_10, &CMainDAFrame::OnBurnAnalogFirmware)
ON_UPDATE_COMMAND_UI(ID_SELECTFILE, &CMainDAFrame::OnUpdateSelectFile)
ON_COMMAND(ID_MFM_SETTINGS, &CMainDAFrame::OnMFMSettings)
ON_UPDATE_COMMAND_UI(ID_MFM_SETTINGS, &CMainDAFrame::OnUpdateMFMSettings)
ON_COMMAND_RANGE(ID_PIEZORESPONSE, ID_PIEZORESPONSE, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_PIEZORESPONSE, &CMainDAFrame::OnUpdateForceModeBar)
ON_COMMAND_RANGE(ID_SCANNING_JUMPING, ID_SCANNING_JUMPING, &CMainDAFrame::OnViewBar)
ON_COMMAND_RANGE(ID_EXTERNAL_SCAN_DLG, ID_EXTERNAL_SCAN_DLG, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_EXTERNAL_SCAN_DLG, &CMainDAFrame::OnUpdateViewBar)
ON_UPDATE_COMMAND_UI(ID_SCANNING_JUMPING, &CMainDAFrame::OnUpdateForceModeBar)
ON_COMMAND_RANGE(ID_ACQUISITION_DSP_AUTO, ID_HARVINEX_FIRMWARE_PROTECTION, &CMainDAFrame::OnSelectHardware)
ON_UPDATE_COMMAND_UI_RANGE(ID_ACQUISITION_DSP_AUTO, ID_HARVINEX_FIRMWARE_PROTECTION,
                           &CMainDAFrame::OnUpdateSelectHardware)
ON_COMMAND(ID_SIMULATE_TESSAREL, &CMainDAFrame::OnSimulateTessarel)
ON_COMMAND(ID_APPROACH, &CMainDAFrame::OnApproach)
ON_COMMAND(ID_DATA_ADQUISITION_WIZARD, &CMainDAFrame::OnWizardMode)
ON_COMMAND(ID_DATA_ADQUISITION_ADVANCED, &CMainDAFrame::OnAdvancedMode)
ON_COMMAND(ID_CHANGE_DA_MODE, &CMainDAFrame::OnChangeDAMode)
ON_COMMAND(ID_WINDOW_TILE_VERT, &CMainDAFrame::OnWindowTileVert)
ON_UPDATE_COMMAND_UI(ID_DATA_ADQUISITION_WIZARD, &CMainDAFrame::OnUpdateWizardMode)
ON_UPDATE_COMMAND_UI(ID_DATA_ADQUISITION_ADVANCED, &CMainDAFrame::OnUpdateAdvancedMode)
ON_COMMAND(ID_BUTTON_START_WIZARD, &CMainDAFrame::OnStartWizard)
ON_COMMAND(ID_BUTTON_WIZARD_HEAD, &CMainDAFrame::OnWizardHead)
ON_COMMAND_RANGE(ID_BUTTON_WIZARD_LASER, ID_BUTTON_WIZARD_TOPO, &CMainDAFrame::OnWizardPage)
ON_COMMAND_RANGE(ID_BUTTON_WIZARD_STM_HEAD_SAMPLE, ID_BUTTON_WIZARD_STM_HEAD_SAMPLE,
                 &CMainDAFrame::OnWizardPage)
ON_COMMAND(ID_SET_START_WIZARD, &CMainDAFrame::OnSetStartWizard)
ON_COMMAND(ID_WIZARD_SAVE_SCANNED_IMAGE, &CMainDAFrame::OnWizardSaveScannedImage)
ON_UPDATE_COMMAND_UI(ID_BUTTON_START_WIZARD, &CMainDAFrame::OnUpdateStartWizard)
ON_UPDATE_COMMAND_UI_RANGE(ID_BUTTON_WIZARD_HEAD, ID_BUTTON_WIZARD_TOPO, &CMainDAFrame::OnUpdateWizardPage)
ON_UPDATE_COMMAND_UI(ID_BUTTON_WIZARD_STM_HEAD_SAMPLE, &CMainDAFrame::OnUpdateWizardPage)
ON_COMMAND(ID_BUTTON_WIZARD_SAVE, &CMainDAFrame::OnWizardSave)
ON_COMMAND(ID_BUTTON_WIZARD_SAVE_ALL, &CMainDAFrame::OnWizardSaveAll)
ON_UPDATE_COMMAND_UI(ID_BUTTON_WIZARD_SAVE, &CMainDAFrame::OnUpdateWizardSave)
ON_UPDATE_COMMAND_UI(ID_BUTTON_WIZARD_SAVE_ALL, &CMainDAFrame::OnUpdateWizardSaveAll)
ON_COMMAND(ID_VIEW_TESSAREL_DIGITAL_SIGNALS, &CMainDAFrame::OnTessarelDigitalSignals)
ON_UPDATE_COMMAND_UI(ID_VIEW_TESSAREL_DIGITAL_SIGNALS, &CMainDAFrame::OnUpdateTessarelDigitalSignals)
ON_COMMAND_RANGE(ID_ACQUISITION_COMMENTS, ID_ACQUISITION_COMMENTS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_ACQUISITION_COMMENTS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_VALUES, ID_VALUES, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_VALUES, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_NON_LINEAR_SETTINGS, ID_NON_LINEAR_SETTINGS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_NON_LINEAR_SETTINGS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_IV_VARIABLE_GAINS_DLG, ID_IV_VARIABLE_GAINS_DLG, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_IV_VARIABLE_GAINS_DLG, &CMainDAFrame::OnUpdateIVVariableGains)
ON_COMMAND_RANGE(ID_SCANNING_RETRACE, ID_SCANNING_RETRACE, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_SCANNING_RETRACE, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_SCANNING_GENERAL_SETTINGS, ID_SCANNING_GENERAL_SETTINGS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_SCANNING_GENERAL_SETTINGS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_PLANE_SCAN, ID_PLANE_SCAN, &CMainDAFrame::OnViewBar)
ON_COMMAND(ID_3D_MODES, &CMainDAFrame::On3dModes)
ON_UPDATE_COMMAND_UI(ID_3D_MODES, &CMainDAFrame::OnUpdateViewBar)
ON_UPDATE_COMMAND_UI(ID_PLANE_SCAN, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_VIEWER_SETTINGS, ID_VIEWER_SETTINGS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEWER_SETTINGS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_DIALOG_SCANNING_GAINS, ID_DIALOG_SCANNING_GAINS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_DIALOG_SCANNING_GAINS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_REMOTE_CONTROL_DLG, ID_REMOTE_CONTROL_DLG, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_REMOTE_CONTROL_DLG, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_NANOMANIPULATOR, ID_NANOMANIPULATOR, &CMainDAFrame::OnViewBar)
ON_COMMAND(ID_BUTTON_MANIPULATION, &CMainDAFrame::OnManipulation)
ON_UPDATE_COMMAND_UI(ID_BUTTON_MANIPULATION, &CMainDAFrame::OnUpdateManipulation)
ON_COMMAND(ID_BUTTON_WEBCAM, &CMainDAFrame::OnWebcam)
ON_UPDATE_COMMAND_UI(ID_BUTTON_WEBCAM, &CMainDAFrame::OnUpdateWebcam)
ON_COMMAND(ID_BUTTON_WIZARD_WEBCAM, &CMainDAFrame::OnWebcam)
ON_UPDATE_COMMAND_UI(ID_BUTTON_WIZARD_WEBCAM, &CMainDAFrame::OnUpdateWebcam)
ON_UPDATE_COMMAND_UI(ID_NANOMANIPULATOR, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, ID_VIEW_DIGITAL_GAINS_AND_OFFSETS,
                 &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_DIALOG_INPUT_CHANNELS, ID_DIALOG_INPUT_CHANNELS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_DIALOG_INPUT_CHANNELS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_ACQUISITION_SNOM_SETTINGS, ID_ACQUISITION_SNOM_SETTINGS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_ACQUISITION_SNOM_SETTINGS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_VIEW_ELECTROCHEMISTRY, ID_VIEW_ELECTROCHEMISTRY, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_ELECTROCHEMISTRY, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_CAL9500, ID_CAL9500, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_CAL9500, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_MINICHILLER, ID_MINICHILLER, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_MINICHILLER, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_ENVIRONMENT, ID_ENVIRONMENT, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_ENVIRONMENT, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_CONTROL, ID_CONTROL, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_CONTROL, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_CONTROLLER, ID_CONTROLLER, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_CONTROLLER, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_2nd_CONTROLLER, ID_2nd_CONTROLLER, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_2nd_CONTROLLER, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_DIALOG_FEEDBACK_XY, ID_DIALOG_FEEDBACK_XY, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_DIALOG_FEEDBACK_XY, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_DIALOG_FEEDBACK_Z_SCANNER, ID_DIALOG_FEEDBACK_Z_SCANNER, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_DIALOG_FEEDBACK_Z_SCANNER, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_VIEW_EFM, ID_VIEW_EFM, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_EFM, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_VIEW_FASTSTMSETTINGS, ID_VIEW_FASTSTMSETTINGS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_FASTSTMSETTINGS, &CMainDAFrame::OnUpdateFastSTMBar)
ON_COMMAND_RANGE(ID_TIP_SAFE_DLG, ID_TIP_SAFE_DLG, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_TIP_SAFE_DLG, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_FAN_CONTROL_DLG, ID_FAN_CONTROL_DLG, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_FAN_CONTROL_DLG, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_FAST_ACQ_MODE_DLG, ID_FAST_ACQ_MODE_DLG, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_FAST_ACQ_MODE_DLG, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_LITHO_DLG, ID_LITHO_DLG, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_LITHO_DLG, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_ZOLT_SOLUTIONS_TM, ID_ZOLT_SOLUTIONS_TM, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_ZOLT_SOLUTIONS_TM, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_VIEW_THERMO_VOLTAGE, ID_VIEW_THERMO_VOLTAGE, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_THERMO_VOLTAGE, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_DYNAMIC_SMALL, ID_DYNAMIC_SMALL, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_DYNAMIC_SMALL, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_DYNAMIC_SMALL_2, ID_DYNAMIC_SMALL_2, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_DYNAMIC_SMALL_2, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_SCANNING_CITS_SETTINGS, ID_SCANNING_CITS_SETTINGS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_SCANNING_CITS_SETTINGS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS, ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS,
                 &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_DIALOG_DRIFT_CORRECTION_SETTINGS, ID_DIALOG_DRIFT_CORRECTION_SETTINGS,
                 &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_DIALOG_DRIFT_CORRECTION_SETTINGS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_ACQUISITION_INTERFEROMETER_SETTINGS, ID_ACQUISITION_INTERFEROMETER_SETTINGS,
                 &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_ACQUISITION_INTERFEROMETER_SETTINGS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_ADVANCED_VIRTUALCHANNELS, ID_ADVANCED_VIRTUALCHANNELS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_ADVANCED_VIRTUALCHANNELS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_GENERIC_PARAMETERS, ID_GENERIC_PARAMETERS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_GENERIC_PARAMETERS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_VIEW_TESSAREL_REAR_BNC, ID_VIEW_TESSAREL_REAR_BNC, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_TESSAREL_REAR_BNC, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_OMICRON_GAINS_DLG, ID_OMICRON_GAINS_DLG, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_OMICRON_GAINS_DLG, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_DIALOG_HIGH_VOLTAGE_FILTERS, ID_DIALOG_HIGH_VOLTAGE_FILTERS, &CMainDAFrame::OnViewBar)
ON_UPDATE_COMMAND_UI(ID_DIALOG_HIGH_VOLTAGE_FILTERS, &CMainDAFrame::OnUpdateViewBar)
ON_COMMAND_RANGE(ID_VIEW_FZ, ID_VIEW_GC, &CMainDAFrame::OnViewCurveFrame)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_FZ, ID_VIEW_GC, &CMainDAFrame::OnUpdateViewCurveFrame)
ON_COMMAND(ID_VIEW_FORCE_CLAMP, &CMainDAFrame::OnViewForceClamp)
ON_UPDATE_COMMAND_UI(ID_VIEW_FORCE_CLAMP, &CMainDAFrame::OnUpdateViewForceClamp)
ON_COMMAND(ID_APP_HARDWARE_DETECTION, &CMainDAFrame::OnHardwareInfo)
ON_UPDATE_COMMAND_UI(ID_APPROACH, &CMainDAFrame::OnUpdateApproach)
ON_COMMAND_RANGE(ID_DYNAMIC_SETTINGS, ID_DYNAMIC_SETTINGS_2, &CMainDAFrame::OnDynamicSettings)
ON_UPDATE_COMMAND_UI_RANGE(ID_DYNAMIC_SETTINGS, ID_DYNAMIC_SETTINGS_2, &CMainDAFrame::OnUpdateDynamicSettings)
ON_COMMAND(ID_DYNAMIC_SETTINGS_IM, &CMainDAFrame::OnDynamicImpedance)
ON_UPDATE_COMMAND_UI(ID_DYNAMIC_SETTINGS_IM, &CMainDAFrame::OnUpdateDynamicImpedance)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CMainDAFrame::OnIdleUpdateCmdUI)
ON_MESSAGE(WM_JOYSTICK_ENABLE, &CMainDAFrame::OnJoystickEnable)
ON_MESSAGE(WM_JOYSTICK_L1, &CMainDAFrame::OnJoystickL1)
ON_MESSAGE(WM_JOYSTICK_L2, &CMainDAFrame::OnJoystickL2)
ON_MESSAGE(WM_JOYSTICK_R1, &CMainDAFrame::OnJoystickR1)
ON_MESSAGE(WM_JOYSTICK_R2, &CMainDAFrame::OnJoystickR2)
ON_MESSAGE(WM_JOYSTICK_AXIS, &CMainDAFrame::OnJoystickAxis)
ON_MESSAGE(WM_JOYSTICK_START, &CMainDAFrame::OnJoystickStart)
ON_JOYSTICK_RELAY(WM_JOYSTICK_A)
ON_JOYSTICK_RELAY(WM_JOYSTICK_B)
ON_JOYSTICK_RELAY(WM_JOYSTICK_C)
ON_JOYSTICK_RELAY(WM_JOYSTICK_X)
ON_JOYSTICK_RELAY(WM_JOYSTICK_Y)
ON_JOYSTICK_RELAY(WM_JOYSTICK_Z)
ON_JOYSTICK_RELAY(WM_JOYSTICK_STICK)
ON_JOYSTICK_RELAY(WM_JOYSTICK_BUTTON10)
ON_MESSAGE(WM_OFFER_DUMP_MAIL, &CMainDAFrame::OnOfferDumpMail)
ON_MESSAGE(WM_DSP_EVENT_0, &CMainDAFrame::OnTipSafeTriggered)
ON_COMMAND(ID_CHANGE_TESSAREL_SOFTWARE, &CMainDAFrame::OnChangeTessarelSoftware)
ON_UPDATE_COMMAND_UI(ID_CHANGE_TESSAREL_SOFTWARE, &CMainDAFrame::OnUpdateChangeTessarelSoftware)
ON_COMMAND(ID_ACQUISITION_CHANNELS_MANAGER, &CMainDAFrame::OnAcquisitionChannelsManager)
ON_UPDATE_COMMAND_UI(ID_ACQUISITION_CHANNELS_MANAGER, &CMainDAFrame::OnUpdateAcquisitionChannelsManager)
ON_COMMAND(ID_HARDWARETESTS_MAILBOXTEST, &CMainDAFrame::OnMailboxTest)
ON_MESSAGE(WM_SHOW_WAIT_TEXT, &CMainDAFrame::OnShowWaitText)
ON_MESSAGE(WM_DSP_FRAME_DATA, &CMainDAFrame::OnDspFrameData)
ON_MESSAGE(WM_SET_TOOLBAR_BUTTON_IMAGE, &CMainDAFrame::OnSetToolBarButtonImage)
ON_MESSAGE(WM_HIDE_WAIT_TEXT, &CMainDAFrame::OnHideWaitText)
ON_MESSAGE(WM_REFRESH_ACQUISITION_RECORD, &CMainDAFrame::OnRefreshAcquisitionRecord)
ON_MESSAGE(WM_LOOK_FOR_COMPANION_MONITOR, &CMainDAFrame::OnLookForCompanionMonitor)
ON_MESSAGE(WM_LINE_ACQUIRED, &CMainDAFrame::OnLineAcquired)
ON_MESSAGE(WM_FAST_FRAME_LEVELS, &CMainDAFrame::OnFastFrameLevels)
ON_MESSAGE(WM_AUTO_SCALE_VIEWERS, &CMainDAFrame::OnAutoScaleViewers)
ON_MESSAGE(WM_ASK_SAVE_QUESTION, &CMainDAFrame::OnAskSaveQuestion)
ON_MESSAGE(WM_REMOTE_EXECUTE_COMMAND, &CMainDAFrame::OnRemoteExecuteCommand)
ON_MESSAGE(WM_AMPLIQ_NOTIFICATION, &CMainDAFrame::OnAmpliqNotification)
ON_MESSAGE(WM_RELAY_TO_PANELS, &CMainDAFrame::OnRelayMessage)
ON_MESSAGE(WM_TFTP_STATUS, &CMainDAFrame::OnTftpStatus)
ON_COMMAND(ID_DIALOG_INPUT_GAINS_AND_OFFSETS, &CMainDAFrame::OnInputGainsAndOffsets)
ON_UPDATE_COMMAND_UI(ID_DIALOG_INPUT_GAINS_AND_OFFSETS, &CMainDAFrame::OnUpdateInputGainsAndOffsets)
ON_COMMAND(ID_ATOM_TRACKING, &CMainDAFrame::OnAtomTracking)
ON_COMMAND(ID_SNOM_OPTICAL_FIBER_ETCHING, &CMainDAFrame::OnOpticalFiberEtching)
ON_COMMAND(ID_XY_COARSE_MOTION, &CMainDAFrame::OnXYCoarseMotion)
ON_UPDATE_COMMAND_UI(ID_XY_COARSE_MOTION, &CMainDAFrame::OnUpdateXYCoarseMotion)
ON_COMMAND(ID_JOYSTICK_HELP, &CMainDAFrame::OnJoystickHelp)
ON_UPDATE_COMMAND_UI(ID_JOYSTICK_HELP, &CMainDAFrame::OnUpdateJoystickHelp)
ON_MESSAGE(WM_JOYSTICK_POV, &CMainDAFrame::OnJoystickPov)
ON_MESSAGE(WM_DISPLAYCHANGE, &CMainDAFrame::OnDisplayChange)
ON_COMMAND(ID_MOVIE_ACQUISITION, &CMainDAFrame::OnMovieAcquisition)
ON_UPDATE_COMMAND_UI(ID_MOVIE_ACQUISITION, &CMainDAFrame::OnUpdateMovieAcquisition)
ON_UPDATE_COMMAND_UI(ID_ATOM_TRACKING, &CMainDAFrame::OnUpdateAtomTracking)
ON_UPDATE_COMMAND_UI(ID_SNOM_OPTICAL_FIBER_ETCHING, &CMainDAFrame::OnUpdateOpticalFiberEtching)
ON_COMMAND(ID_VIEW_LONGTIME_Z_STABILIZATION, &CMainDAFrame::OnLongTimeZStabilization)
ON_UPDATE_COMMAND_UI(ID_VIEW_LONGTIME_Z_STABILIZATION, &CMainDAFrame::OnUpdateLongTimeZStabilization)
ON_COMMAND_RANGE(ID_ADVANCED_TEST_DIGITAL_SIGNALS, ID_ADVANCED_TEST_DIGITAL_SIGNALS,
                 &CMainDAFrame::OnTestTool)
ON_UPDATE_COMMAND_UI(ID_ADVANCED_TEST_DIGITAL_SIGNALS, &CMainDAFrame::OnUpdateTestTool)
ON_COMMAND_RANGE(ID_ACQUISITION_DSP_TESTS, ID_ACQUISITION_TESSAREL_TESTS, &CMainDAFrame::OnTestTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_ACQUISITION_DSP_TESTS, ID_ACQUISITION_TESSAREL_TESTS,
                           &CMainDAFrame::OnUpdateTestTool)
ON_COMMAND_RANGE(ID_ACQUISITION_C6678_TESTS, ID_ACQUISITION_LOCKIN_TEST, &CMainDAFrame::OnTestTool)
ON_UPDATE_COMMAND_UI_RANGE(ID_ACQUISITION_C6678_TESTS, ID_ACQUISITION_LOCKIN_TEST,
                           &CMainDAFrame::OnUpdateTestTool)
ON_COMMAND_RANGE(ID_UPDATE_HARVINEX_FIRMWARE, ID_UPDATE_HARVINEX_FIRMWARE, &CMainDAFrame::OnTestTool)
ON_COMMAND_RANGE(ID_ACQUISITION_QUELL16_CORRECT_INPUT_OFFSETS, ID_ACQUISITION_SCAN_SHAPE_PARABOLA,
                 &CMainDAFrame::OnBoardSwitch)
ON_UPDATE_COMMAND_UI_RANGE(ID_ACQUISITION_QUELL16_CORRECT_INPUT_OFFSETS, ID_ACQUISITION_SCAN_SHAPE_PARABOLA,
                           &CMainDAFrame::OnUpdateBoardSwitch)
ON_UPDATE_COMMAND_UI(ID_UPDATE_HARVINEX_FIRMWARE, &CMainDAFrame::OnUpdateTestTool)
END_MESSAGE_MAP()
#undef ON_JOYSTICK_RELAY

namespace
{
constexpr int ACQUISITION_STATUS_PANES = 5;
constexpr const char* APPROACH_OMICRON_NC_AFM = "Omicron NC-AFM";
constexpr int WAIT_TEXT_MAX_LENGTH = 255;
// The registered frame's broadcast, for the floors below that tell the panels of a change.
void BroadcastOfRegisteredFrame(UINT message, WPARAM wParam, LPARAM lParam, bool bSend)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->BroadcastMessage(message, wParam, lParam, bSend);
}

// The registered frame's title, for the units that show there that they are being connected.
CString TitleOfRegisteredFrame()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->GetFrameTitle() : CString();
}

void SetTitleSuffixOfRegisteredFrame(const CString& strSuffix)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->SetFrameTitle(strSuffix);
}

void SetTitleOfRegisteredFrame(const CString& strTitle)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->SetTitleText(strTitle);
}

constexpr AcquisitionTitle_t REGISTERED_FRAME_TITLE = {
    &TitleOfRegisteredFrame, &SetTitleSuffixOfRegisteredFrame, &SetTitleOfRegisteredFrame};

// The user's choices of the unit and the model each one asks the factory for.
struct ElectronicsChoice_t
{
    const char* pszName;
    int iModel;
};
constexpr ElectronicsChoice_t ELECTRONICS_CHOICES[] = {{"Simulation", ELECTRONICS_MODEL_SIMULATION},
                                                       {"Tessarel", ELECTRONICS_MODEL_TESSAREL},
                                                       {"Ampliq", ELECTRONICS_MODEL_AMPLIQ}};
constexpr ElectronicsChoice_t DSP_CHOICES[] = {{"Simulation", DSP_MODEL_SIMULATION},
                                               {"M6701", DSP_MODEL_M6701},
                                               {"M6713", DSP_MODEL_M6713},
                                               {"C6678", DSP_MODEL_C6678}};
constexpr char SELECTION_AUTO[] = "Auto";
constexpr char SELECTION_SIMULATION[] = "Simulation";
// A model the board factory knows but that is never chosen.
constexpr char SELECTION_M6713[] = "M6713";
constexpr char SELECTION_AUTO_TEXT[] = "&Auto (Recommended)";

// The Advanced menu's hardware items: what each one sets and shows checked.
enum eHardwareItem
{
    HARDWARE_DSP,
    HARDWARE_ELECTRONICS,
    HARDWARE_AMPLIQ_INTERNAL,
    HARDWARE_AMPLIQ_USB,
    HARDWARE_AMPLIQ_SECURE_BUTTON,
    HARDWARE_HARVINEX_PROTECTION
};
struct HardwareCommand_t
{
    UINT nID;
    eHardwareItem eItem;
    const char* pszChoice;
};
constexpr HardwareCommand_t HARDWARE_COMMANDS[] = {
    {ID_ACQUISITION_DSP_AUTO, HARDWARE_DSP, SELECTION_AUTO},
    {ID_ACQUISITION_DSP_M6701, HARDWARE_DSP, "M6701"},
    {ID_ACQUISITION_DSP_M6713, HARDWARE_DSP, SELECTION_M6713},
    {ID_ACQUISITION_DSP_C6678, HARDWARE_DSP, "C6678"},
    {ID_ACQUISITION_DSP_SIMULATION, HARDWARE_DSP, SELECTION_SIMULATION},
    {ID_ACQUISITION_ELECTRONICS_AUTO, HARDWARE_ELECTRONICS, SELECTION_AUTO},
    {ID_ACQUISITION_ELECTRONICS_TESSAREL, HARDWARE_ELECTRONICS, "Tessarel"},
    {ID_ACQUISITION_ELECTRONICS_VAXI, HARDWARE_ELECTRONICS, "Ampliq"},
    {ID_ACQUISITION_ELECTRONICS_SIMULATION, HARDWARE_ELECTRONICS, SELECTION_SIMULATION},
    {ID_ACQUISITION_AMPLIQ_COMM_INTERNAL, HARDWARE_AMPLIQ_INTERNAL, ""},
    {ID_ACQUISITION_AMPLIQ_COMM_USB, HARDWARE_AMPLIQ_USB, ""},
    {ID_ACQUISITION_AMPLIQ_SECURE_BUTTON_CONNECTED, HARDWARE_AMPLIQ_SECURE_BUTTON, ""},
    {ID_HARVINEX_FIRMWARE_PROTECTION, HARDWARE_HARVINEX_PROTECTION, ""}};

const HardwareCommand_t* FindHardwareCommand(UINT nID)
{
    for (const HardwareCommand_t& command : HARDWARE_COMMANDS)
        if (command.nID == nID)
            return &command;
    return nullptr;
}

constexpr char SECTION_ACQUISITION_SETTINGS[] = "Acquisition Settings";
constexpr char TOOLBAR_INI[] = "Toolbar.ini";
constexpr char CONTROL_BARS_INI[] = "ControlBars.ini";
constexpr char KEY_SELECTED_DSP[] = "Selected DSP";
constexpr char KEY_SELECTED_ELECTRONICS[] = "Selected Control Unit";
constexpr char KEY_AMPLIQ_INTERNAL[] = "Ampliq communication is internal";
constexpr char KEY_AMPLIQ_SECURE[] = "Ampliq Secure button is connected";

constexpr char TEXT_STARTED_TWICE[] =
    "Program error: Acquisition cannot be started twice.\nPlease finish acquisition "
    "in the other session and try again.";
constexpr char TEXT_OLD_SYSTEM[] = "Your operating system is not recommended for data acquisition. Please, "
                                   "install Windows 2000 Professional or later";
// The status bar's progress actions, and the steps of a start.
constexpr int PROGRESS_NEW = 0;
constexpr int PROGRESS_END = 1;
constexpr int PROGRESS_STEP = 2;
constexpr LPARAM START_PROGRESS_STEPS = 4;
constexpr char TEXT_FINISH_QUESTION[] = "Are you sure you want to finish acquisition?";
constexpr char TEXT_IN_FEEDBACK_RANGE[] = "\nWarning: You are still in Feedback Range.\n";
constexpr int Z_FEEDBACK_RANGE = 32000;
// The finish waits this long for a simulated board and for each look at the mailbox's flag.
constexpr DWORD FINISH_SETTLE_MS = 1000;
constexpr DWORD FINISH_WORKING_BOUND_MS = 30000;
// How long the lithography run's turn is waited for as the acquisition finishes.
constexpr DWORD LITHO_TURN_END_BOUND_MS = 10000;
constexpr char FRAME_TITLE_STARTED[] = " - Started";
// The status pane a start clears first.
constexpr int START_STATUS_PANE = 4;
constexpr int JOYSTICK_POLL_PERIOD_MS = 50;
// The instance registry's owner word: an acquisition of some instance is held and alive.
constexpr int ACQUISITION_OWNER_STATE_HELD = 1;

// A selection of the table, or the automatic one.
template <std::size_t N>
bool FindChoice(const ElectronicsChoice_t (&table)[N], const CString& strName, int* piModel)
{
    for (const ElectronicsChoice_t& choice : table)
        if (strName == choice.pszName)
        {
            *piModel = choice.iModel;
            return true;
        }
    return false;
}

// The acquisition's own menus and its hardware, between the shell's.
std::vector<MenuItemTemplate_t> AcquisitionMenus()
{
    return {
        {"&Acquisition",
         0,
         MF_POPUP,
         {{"&Start", ID_ACQUISITION_START},
          {"&Finish", ID_ACQUISITION_FINISH},
          {"", 0, MF_SEPARATOR},
          {TEXT_STOP_SCAN, ID_CHANNEL_STOP_GO},
          {"", 0, MF_SEPARATOR},
          {"Saving &Options...", ID_SELECTFILE},
          {"&Piezo Settings...", ID_DIALOG_PIEZO_SETTINGS},
          {"&Lever Settings...", ID_ACQUISITION_LEVER_SETTINGS},
          {"S&ettings...", ID_ACQUISITION_SETTINGS},
          {"Secon&d Head Settings...", ID_BUTTON_SECOND_HEAD_SETTINGS},
          {"Select &Head...", ID_ACQUISITION_SELECTHEAD},
          {"", 0, MF_SEPARATOR},
          {"MFM Settings...", ID_MFM_SETTINGS},
          {"", 0, MF_SEPARATOR},
          {"&Wizard Mode", ID_DATA_ADQUISITION_WIZARD},
          {"Ad&vanced Mode", ID_DATA_ADQUISITION_ADVANCED},
          {"Change &Mode\tCtrl+M", ID_CHANGE_DA_MODE},
          {"Start &Wizard...\tCtrl+W", ID_BUTTON_START_WIZARD},
          {"Save &Image", ID_BUTTON_WIZARD_SAVE},
          {"Sav&e All", ID_BUTTON_WIZARD_SAVE_ALL}}},
        {"&View",
         0,
         MF_POPUP,
         {{"&Approach", ID_APPROACH},
          {"Coarse &XY motion", ID_XY_COARSE_MOTION},
          {"Cordless Controller &Help", ID_JOYSTICK_HELP},
          {"&Control", ID_CONTROL},
          {"Feed&back", ID_CONTROLLER},
          {"&2nd Feedback", ID_2nd_CONTROLLER},
          {"&XY Feedback", ID_DIALOG_FEEDBACK_XY},
          {"&Z closed loop scanner Feedback", ID_DIALOG_FEEDBACK_Z_SCANNER},
          {"EFM/&KPM", ID_VIEW_EFM},
          {"Fast STM Settings", ID_VIEW_FASTSTMSETTINGS},
          {"T&ip Safe", ID_TIP_SAFE_DLG},
          {"&Fan control", ID_FAN_CONTROL_DLG},
          {"&Falx Scan", ID_FAST_ACQ_MODE_DLG},
          {"&Lithography", ID_LITHO_DLG},
          {"Temperature Monitor", ID_ZOLT_SOLUTIONS_TM},
          {"Thermovoltage", ID_VIEW_THERMO_VOLTAGE},
          {"&Inputs", ID_DIALOG_INPUT_CHANNELS},
          {"C&omments", ID_ACQUISITION_COMMENTS},
          {"Value&s", ID_VALUES},
          {"Input gains and offsets", ID_DIALOG_INPUT_GAINS_AND_OFFSETS},
          {"Digital Gains and Offsets", ID_VIEW_DIGITAL_GAINS_AND_OFFSETS},
          {"&Digital signals", ID_VIEW_TESSAREL_DIGITAL_SIGNALS},
          {"Tessarel rear BNC outputs", ID_VIEW_TESSAREL_REAR_BNC},
          {"Omicron &Interface Settings", ID_OMICRON_GAINS_DLG},
          {"Electrochemistry", ID_VIEW_ELECTROCHEMISTRY},
          {"CAL&9500 Temperature Controller", ID_CAL9500},
          {"Minichi&ller", ID_MINICHILLER},
          {"Environment", ID_ENVIRONMENT},
          {"High Voltage Filters", ID_DIALOG_HIGH_VOLTAGE_FILTERS},
          {"&Remote Control Settings", ID_REMOTE_CONTROL_DLG},
          {"&NanoManipulator", ID_NANOMANIPULATOR},
          {"&Nanomanipulation", ID_BUTTON_MANIPULATION},
          {"&Optical Microscope", ID_BUTTON_WEBCAM},
          {"&IV Converter Gains", ID_IV_VARIABLE_GAINS_DLG},
          {"&PFM", ID_PIEZORESPONSE},
          {"External &scan control", ID_EXTERNAL_SCAN_DLG},
          {"Atom Trackin&g", ID_ATOM_TRACKING},
          {"&Movie Acquisition", ID_MOVIE_ACQUISITION},
          {"Long Time Z Stabilization", ID_VIEW_LONGTIME_Z_STABILIZATION},
          {"P&hotodiode", ID_ACQUISITION_PHOTODIODE},
          {"P&hotodiode (2nd head)", ID_ACQUISITION_PHOTODIODE_2ND},
          {"&Position", ID_POSITION},
          {"&Zoom Preview", ID_ZOOM_PREVIEW},
          {"&Thermal Noise", ID_STREAMER_ACQUISITION},
          {"Forc&e Calibration", ID_ADQUISITION_FORCE_CALI},
          {"", 0, MF_SEPARATOR},
          {"Channels Viewer (1st)", ID_CHANNELS_SHOW_CHN_VIEWER1},
          {"Channels Viewer (2nd)", ID_CHANNELS_SHOW_CHN_VIEWER2},
          {"&Viewer Settings", ID_VIEWER_SETTINGS},
          {"P&lane Scan", ID_PLANE_SCAN},
          {"3d &Modes", ID_3D_MODES},
          {"", 0, MF_SEPARATOR},
          {"&FZ", ID_VIEW_FZ},
          {"&IZ", ID_VIEW_IZ},
          {"I&V", ID_VIEW_IV},
          {"&ZV", ID_VIEW_ZV},
          {"&Generic Curves", ID_VIEW_GC},
          {"Force &clamp", ID_VIEW_FORCE_CLAMP}}},
        {"&Scanning",
         0,
         MF_POPUP,
         {{"&Dynamic",
           0,
           MF_POPUP,
           {{"&Initialize...", ID_DYNAMIC_SETTINGS},
            {"Initialize (2nd)...", ID_DYNAMIC_SETTINGS_2},
            {"&Settings", ID_DYNAMIC_SMALL},
            {"Settings (2nd)", ID_DYNAMIC_SMALL_2},
            {"I&mpedance...", ID_DYNAMIC_SETTINGS_IM}}},
          {"&BNC monitors", ID_TESSAREL_BNC_MONITORS},
          {"&Scan options", ID_SCANNING_GENERAL_SETTINGS},
          {"&Retrace Settings", ID_SCANNING_RETRACE},
          {"&Jumping Plus Settings", ID_SCANNING_JUMPING},
          {"Scanning &Gains", ID_DIALOG_SCANNING_GAINS},
          {"&Non linear settings", ID_NON_LINEAR_SETTINGS},
          {"&CITS Settings", ID_SCANNING_CITS_SETTINGS},
          {"&Spectroscopy Imaging Settings", ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS},
          {"Offsets", ID_DIALOG_DRIFT_CORRECTION_SETTINGS}}},
        {"S&nom",
         0,
         MF_POPUP,
         {{"&Snom Settings", ID_ACQUISITION_SNOM_SETTINGS},
          {"&Optical Fiber Etching", ID_SNOM_OPTICAL_FIBER_ETCHING}}},
        {"&Interferometer",
         0,
         MF_POPUP,
         {{"&Interferometer Settings", ID_ACQUISITION_INTERFEROMETER_SETTINGS},
          {"Interferometer &Calibration", ID_ACQUISITION_INTERFEROMETER_CALIBRATION}}},
        {"A&dvanced",
         0,
         MF_POPUP,
         {{"&DSP Selection",
           0,
           MF_POPUP,
           {{SELECTION_AUTO_TEXT, ID_ACQUISITION_DSP_AUTO},
            {"M6701", ID_ACQUISITION_DSP_M6701},
            {"M6713", ID_ACQUISITION_DSP_M6713},
            {"Harvinex", ID_ACQUISITION_DSP_C6678},
            {"Simulation", ID_ACQUISITION_DSP_SIMULATION}}},
          {"&Control Unit Selection",
           0,
           MF_POPUP,
           {{SELECTION_AUTO_TEXT, ID_ACQUISITION_ELECTRONICS_AUTO},
            {"Tessarel", ID_ACQUISITION_ELECTRONICS_TESSAREL},
            {"Ampliq", ID_ACQUISITION_ELECTRONICS_VAXI},
            {"Simulation", ID_ACQUISITION_ELECTRONICS_SIMULATION}}},
          {"&Ampliq",
           0,
           MF_POPUP,
           {{"&Communication",
             0,
             MF_POPUP,
             {{"&Internal", ID_ACQUISITION_AMPLIQ_COMM_INTERNAL}, {"&USB", ID_ACQUISITION_AMPLIQ_COMM_USB}}},
            {"&Secure Button connected", ID_ACQUISITION_AMPLIQ_SECURE_BUTTON_CONNECTED}}},
          {"&Harvinex",
           0,
           MF_POPUP,
           {{"Harvinex &Firmware Protection", ID_HARVINEX_FIRMWARE_PROTECTION},
            {"&Update Harvinex Firmware", ID_UPDATE_HARVINEX_FIRMWARE},
            {"H&arvinex Tests...", ID_ACQUISITION_C6678_TESTS},
            {"&ADC",
             0,
             MF_POPUP,
             {{"EMIF", ID_ACQUISITION_HARVINEX_ADC_EMIF},
              {"EMIF (DMA)", ID_ACQUISITION_HARVINEX_ADC_EMIF_EDMA},
              {"SRIO", ID_ACQUISITION_HARVINEX_ADC_SRIO}}},
            {"&DAC",
             0,
             MF_POPUP,
             {{"EMIF", ID_ACQUISITION_HARVINEX_DAC_EMIF},
              {"EMIF (DMA)", ID_ACQUISITION_HARVINEX_DAC_EMIF_EDMA}}},
            {"&XY Scan shape",
             0,
             MF_POPUP,
             {{"&Ramp", ID_ACQUISITION_SCAN_SHAPE_RAMP},
              {"&Sine", ID_ACQUISITION_SCAN_SHAPE_SINE},
              {"&Parabola", ID_ACQUISITION_SCAN_SHAPE_PARABOLA}}}}},
          {"T&essarel", 0, MF_POPUP, {{"Change Tessarel software version...", ID_CHANGE_TESSAREL_SOFTWARE}}},
          {"M6701", 0, MF_POPUP, {{"Mailbox Test", ID_HARDWARETESTS_MAILBOXTEST}}},
          {"", 0, MF_SEPARATOR},
          {"DSP calibration",
           0,
           MF_POPUP,
           {{"Tune DSP offsets...", ID_ACQUISITION_TUNE_QUELL16_INPUT_OFFSETS},
            {"Tune DSP gains...", ID_ACQUISITION_TUNE_QUELL16_GAINS},
            {"Low Pass Filters...", ID_ACQUISITION_C6678_LPF},
            {"Offset correction", ID_ACQUISITION_QUELL16_CORRECT_INPUT_OFFSETS},
            {"Gain correction", ID_ACQUISITION_QUELL16_CORRECT_GAINS}}},
          {"Test Analog signals...", ID_ACQUISITION_DSP_TESTS},
          {"Test Digital signals...", ID_ADVANCED_TEST_DIGITAL_SIGNALS},
          {"&Lock-In Test...", ID_ACQUISITION_LOCKIN_TEST},
          {"&Tessarel tests...", ID_ACQUISITION_TESSAREL_TESTS},
          {"&Ampliq tests...", ID_DIALOG_VAXI_TEST},
          {"&Virtual Channels...", ID_ADVANCED_VIRTUALCHANNELS},
          {"&Channels Manager", ID_ACQUISITION_CHANNELS_MANAGER}}}};
}
} // namespace

CMainDAFrame::CMainDAFrame()
{
    std::vector<MenuItemTemplate_t> arrMenus = AcquisitionMenus();
    AddToolbarCommandsToViewMenu(arrMenus);
    RegisterMainMenu(IDR_DAFRAME, std::move(arrMenus));
    SetKeyCommands({{{VK_F4}, ID_UPDATE_TOPO_CONTROL}, {{VK_F5}, ID_SETSAVE}});
    SetFrameTitle("");
    // The toolbar sets may change from now on.
    m_bLoadToolbars = true;
    m_strMachineLockPath = CMachineLock::GetDefaultPath(ACQUISITION_MACHINE_LOCK_NAME);
    const bool bRegistered = GetMainDAFrame() == nullptr;
    if (bRegistered)
    {
        SetMainDAFrame(this);
        SetAcquisitionFace(this);
        SetHardwareChoices(this);
        SetPanelBroadcaster(BroadcastOfRegisteredFrame);
        SetAcquisitionTitle(&REGISTERED_FRAME_TITLE);
    }
    m_pAcquisitionSettings = new (std::nothrow) CAcquisitionSettings;
    if (m_pAcquisitionSettings)
    {
        // Without a settings file there is no default mode to follow.
        if (GetIniFile())
            m_bIsWizardDAFrame = !m_pAcquisitionSettings->m_bAdvancedAcquisitionAsDefault;
        if (bRegistered)
            SetAcquisitionSettings(m_pAcquisitionSettings);
    }
    const CCommonApp* pApp = GetCommonApp();
    m_pPiezoSettingsManager = new (std::nothrow)
        CPiezoSettingsManager(pApp ? pApp->GetPiezoSettingsIniFile() : nullptr, GetIniFile());
    if (m_pPiezoSettingsManager)
    {
        m_pPiezoSettingsManager->Load();
        if (bRegistered)
            SetActivePiezoSettings(m_pPiezoSettingsManager->GetActivePiezo());
    }
    m_pHeadSettings.reset(new (std::nothrow) CHeadSettings);
    if (m_pHeadSettings)
    {
        LoadActiveHead(m_pHeadSettings.get());
        if (bRegistered && !GetHeadSettings())
            SetHeadSettings(m_pHeadSettings.get());
    }
    ReadHardwareSelection();
}

CMainDAFrame::~CMainDAFrame()
{
    // First, so that no dump of the watcher reads what goes below.
    StopAntiNoiseThread();
    // The program ends: nobody is left to answer.
    m_bShowFinishFeedBack = false;
    m_iAskBeforeFinish = 0;
    FinishAcquisition();
    DestroyToolDialogs();
    WriteHardwareSelection();
    DeleteElectronics();
    DeleteDsp();
    if (m_pPiezoSettingsManager)
        ClearRegistration(m_pPiezoSettingsManager->GetActivePiezo(), GetActivePiezoSettings,
                          SetActivePiezoSettings);
    delete m_pPiezoSettingsManager;
    ClearRegistration(m_pHeadSettings.get(), GetHeadSettings, SetHeadSettings);
    UnregisterAndDelete(m_pAcquisitionSettings, GetAcquisitionSettings, SetAcquisitionSettings);
    ClearRegistration<const CRemoteInstructionPrototypeList>(m_pRemoteInstructionPrototypeList.get(),
                                                             ::GetRemoteInstructionPrototypeList,
                                                             SetRemoteInstructionPrototypeList);
    m_pRemoteInstructionPrototypeList.reset();
    if (GetMainDAFrame() == this)
    {
        SetPanelBroadcaster(nullptr);
        SetAcquisitionTitle(nullptr);
    }
    ClearRegistration<const CHardwareChoices>(this, GetHardwareChoices, SetHardwareChoices);
    ClearRegistration<CAcquisitionFace>(this, GetAcquisitionFace, SetAcquisitionFace);
    ClearRegistration(this, GetMainDAFrame, SetMainDAFrame);
    delete m_pDlgFlashMsg;
    CJoystick* pJoystick = m_pJoystick;
    m_pJoystick = nullptr;
    delete pJoystick;
}

void CMainDAFrame::SetIsWizardDAFrame(bool bWizard)
{
    m_bIsWizardDAFrame = bWizard;
    if (bWizard)
        m_bDAWInitialized = false;
}

UINT CMainDAFrame::GetDefaultResourceID() const
{
    return IDR_DAFRAME;
}

BOOL CMainDAFrame::QueryClose()
{
    return FinishForShutdown();
}

CJoystick* GetJoystick()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->m_pJoystick : nullptr;
}

bool CMainDAFrame::IsOmicronNCAFMWithLockIn() const
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->GetApproach() == APPROACH_OMICRON_NC_AFM && GetLockIn(0);
}

int CMainDAFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZoltMainFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetFrameTitle("");
    if (!CreateStatusBar(ACQUISITION_STATUS_PANES))
        return -1;
    ShowStatusPanes();
    const CHeadSettings* pHead = GetHeadSettings();
    const CString strType = pHead ? pHead->GetType() : CString();
    const CPiezoSettings* pPiezo =
        m_pPiezoSettingsManager ? m_pPiezoSettingsManager->GetActivePiezo() : nullptr;
    CString strHead;
    strHead.Format("%s - %s", strType.GetString(), pPiezo ? pPiezo->GetName().GetString() : "");
    SetStatusText(strHead, 0, TRUE);
    m_pDlgFlashMsg = new (std::nothrow) CDlgFlashMsg;
    if (!m_pDlgFlashMsg)
        LogMessage("[CMainDAFrame::OnCreate] Out of memory for the wait-text window");
    ApplyHeadToolBars(strType);
    // The workers' message boxes and texts come to this window.
    SetDspWindow(DSP_WINDOW_ACQUISITION_FRAME, GetSafeHwnd());
    SetTimer(ACQUISITION_SECOND_TIMER, ACQUISITION_SECOND_MS);
    SetTimer(COMPANION_MONITOR_TIMER, COMPANION_MONITOR_MS);
    return 0;
}

void CMainDAFrame::OnDestroy()
{
    DestroyToolDialogs();
    KillTimer(ACQUISITION_SECOND_TIMER);
    KillTimer(COMPANION_MONITOR_TIMER);
    if (GetDspWindow(DSP_WINDOW_ACQUISITION_FRAME) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_ACQUISITION_FRAME, nullptr);
    CZoltMainFrame::OnDestroy();
}

void CMainDAFrame::OnClose()
{
    CCommonApp* pApp = GetCommonApp();
    if (pApp && !pApp->CanCloseApp())
        return;
    CZoltMainFrame::OnClose();
}

void CMainDAFrame::OnSize(UINT nType, int cx, int cy)
{
    CZoltMainFrame::OnSize(nType, cx, cy);
    SetStatusPanes(ACQUISITION_STATUS_PANES, FALSE);
}

void CMainDAFrame::PostDumpOffer(const CString& strDumpPath, const CString& strMarkerPath, BOOL bThisRun)
{
    CArray<CString>* pPaths = nullptr;
    try
    {
        pPaths = new CArray<CString>;
        pPaths->Add(strDumpPath);
        pPaths->Add(strMarkerPath);
    }
    catch (const std::bad_alloc&)
    {
        delete pPaths;
        LogMessage("[CMainDAFrame::PostDumpOffer] Out of memory: the offer of %s waits for the next start",
                   strDumpPath.GetString());
        return;
    }
    const HWND hWnd = GetMainDAFrameWindow();
    if (!hWnd || !::PostMessage(hWnd, WM_OFFER_DUMP_MAIL, reinterpret_cast<WPARAM>(pPaths), bThisRun ? 1 : 0))
    {
        delete pPaths;
        LogMessage(
            "[CMainDAFrame::PostDumpOffer] No acquisition frame: the offer of %s waits for the next start",
            strDumpPath.GetString());
    }
}

LRESULT CMainDAFrame::OnOfferDumpMail(WPARAM wParam, LPARAM lParam)
{
    auto* pPaths = reinterpret_cast<CArray<CString>*>(wParam);
    if (!pPaths)
        return 0;
    const CString strDumpPath = pPaths->GetSize() > 0 ? (*pPaths)[0] : CString();
    const CString strMarkerPath = pPaths->GetSize() > 1 ? (*pPaths)[1] : CString();
    delete pPaths;
    const CString strQuestion = BuildDumpMailQuestion(strDumpPath, lParam != 0 ? TRUE : FALSE);
    // The wizard's user meets the question in the wizard's own box.
    const CCommonApp* pApp = GetCommonApp();
    const int iAnswer = pApp && pApp->IsAcquisitionMode() && m_bIsWizardDAFrame
                            ? ShowWizardMessageBox(strQuestion, "Acquisition Wizard - Error", MB_YESNO,
                                                   MB_ICONERROR, IDI_ICON_WIZARD, 1, nullptr)
                            : ShowMessageBox(strQuestion, MB_YESNO | MB_ICONERROR);
    AnswerDumpOffer(strDumpPath, strMarkerPath, iAnswer == IDYES ? TRUE : FALSE);
    return 0;
}

LRESULT CMainDAFrame::OnShowWaitText(WPARAM wParam, LPARAM lParam)
{
    auto* pText = reinterpret_cast<CString*>(wParam);
    const CCommonApp* pApp = GetCommonApp();
    // The wizard's pages tell their own progress.
    if (pText && !m_bIsWizardDAFrame && m_pDlgFlashMsg && m_pDlgFlashMsg->GetSafeHwnd() &&
        !(pApp && pApp->IsClosingZolt()))
        m_pDlgFlashMsg->ShowMessage(pText->Left(WAIT_TEXT_MAX_LENGTH));
    if (lParam)
        delete pText;
    return 0;
}

LRESULT CMainDAFrame::OnHideWaitText(WPARAM, LPARAM)
{
    if (m_pDlgFlashMsg && m_pDlgFlashMsg->GetSafeHwnd())
        m_pDlgFlashMsg->HideMessage();
    return 0;
}

int CMainDAFrame::CreateElectronics()
{
    int iModel = ELECTRONICS_MODEL_SIMULATION;
    bool bAutomatic = true;
    for (const ElectronicsChoice_t& choice : ELECTRONICS_CHOICES)
        if (m_strSelectedElectronics == choice.pszName)
        {
            iModel = choice.iModel;
            bAutomatic = false;
        }
    DeleteElectronics();
    m_bCreatingElectronics = true;
    int iError = ELECTRONICS_ERROR_NONE;
    m_pElectronics = CElectronics::Create(iModel, bAutomatic, &iError, GetSafeHwnd());
    SetElectronics(m_pElectronics);
    m_bCreatingElectronics = false;
    return iError;
}

void CMainDAFrame::DeleteElectronics()
{
    UnregisterAndDelete(m_pElectronics, GetElectronics, SetElectronics);
}

CTessarel* CMainDAFrame::GetTessarel() const
{
    if (!m_pElectronics)
        return nullptr;
    return IsTessarelModel(m_pElectronics->GetModelName()) ? static_cast<CTessarel*>(m_pElectronics)
                                                           : nullptr;
}

DigitalGainsAndOffsetsData_t* CMainDAFrame::GetDigitalGainsAndOffsetsData() const
{
    const CDADoc* pDoc = m_pDADoc;
    return pDoc ? pDoc->m_pDigitalGainsAndOffsetsData.get() : nullptr;
}

CVaxi* CMainDAFrame::GetAmpliq() const
{
    return m_pElectronics && m_pElectronics->GetModelName() == ELECTRONICS_NAME_AMPLIQ
               ? static_cast<CVaxi*>(m_pElectronics)
               : nullptr;
}

LRESULT CMainDAFrame::OnAmpliqNotification(WPARAM wParam, LPARAM /*lParam*/)
{
    const std::unique_ptr<CString> pPayload(reinterpret_cast<CString*>(wParam));
    CVaxi* pUnit = GetAmpliq();
    if (pPayload && pUnit)
        pUnit->OnNotification(*pPayload);
    return 0;
}

void CMainDAFrame::ReadHardwareSelection()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const auto has = [pIni](const char* pszKey)
    { return pIni->HasKey(SECTION_ACQUISITION_SETTINGS, pszKey); };
    if (has(KEY_SELECTED_DSP))
        SetSelectedDSP(pIni->GetString(SECTION_ACQUISITION_SETTINGS, KEY_SELECTED_DSP));
    if (has(KEY_SELECTED_ELECTRONICS))
        SetSelectedElectronics(pIni->GetString(SECTION_ACQUISITION_SETTINGS, KEY_SELECTED_ELECTRONICS));
    if (has(KEY_AMPLIQ_INTERNAL))
        m_bAmpliqCommInternal = pIni->GetBool(SECTION_ACQUISITION_SETTINGS, KEY_AMPLIQ_INTERNAL);
    if (has(KEY_AMPLIQ_SECURE))
        m_bAmpliqSecureButtonConnected = pIni->GetBool(SECTION_ACQUISITION_SETTINGS, KEY_AMPLIQ_SECURE);
}

void CMainDAFrame::WriteHardwareSelection()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetString(SECTION_ACQUISITION_SETTINGS, KEY_SELECTED_DSP, m_strSelectedDSP);
    pIni->SetString(SECTION_ACQUISITION_SETTINGS, KEY_SELECTED_ELECTRONICS, m_strSelectedElectronics);
    pIni->SetBool(SECTION_ACQUISITION_SETTINGS, KEY_AMPLIQ_INTERNAL, m_bAmpliqCommInternal);
    pIni->SetBool(SECTION_ACQUISITION_SETTINGS, KEY_AMPLIQ_SECURE, m_bAmpliqSecureButtonConnected);
}

int CMainDAFrame::CreateDsp()
{
    int iModel = DSP_MODEL_SIMULATION;
    const bool bAutomatic = !FindChoice(DSP_CHOICES, m_strSelectedDSP, &iModel);
    DeleteDsp();
    int iError = 0;
    m_bCreatingDsp = true;
    m_pDsp = GetDspFactory(iModel, bAutomatic ? TRUE : FALSE, &iError);
    SetDsp(m_pDsp);
    m_bCreatingDsp = false;
    return iError;
}

void CMainDAFrame::DeleteDsp()
{
    UnregisterAndDelete(m_pDsp, GetDsp, SetDsp);
}

bool CMainDAFrame::IsAcquisitionRunningElsewhere() const
{
    const CCommonApp* pApp = GetCommonApp();
    return !m_pDADoc && pApp && pApp->GetAcquisitionOwnerState() == ACQUISITION_OWNER_STATE_HELD;
}

BOOL CMainDAFrame::StartAcquisition(BOOL bInteractive, const CString& /*strMicroscopeType*/)
{
    CCommonApp* pApp = GetCommonApp();
    ProgressInStatus(PROGRESS_NEW, START_PROGRESS_STEPS);
    SetStatusText("", START_STATUS_PANE, TRUE);
    if (bInteractive)
    {
        if (m_pDADoc)
            return FALSE;
        const CMachineLock::eResult eLock = m_machineLock.Acquire(m_strMachineLockPath);
        if (eLock != CMachineLock::MACHINE_LOCK_TAKEN || IsAcquisitionRunningElsewhere())
        {
            m_machineLock.Release();
            ProgressInStatus(PROGRESS_END, 0);
            ShowMessageBox(TEXT_STARTED_TWICE, MB_OK | MB_ICONERROR);
            return FALSE;
        }
        SetStatusText("Starting acquisition...", 0, TRUE);
        static bool s_bOldSystemNotAgain = false;
        if (GetWindowsVersion() <= WINDOWS_VERSION_NT4 && !s_bOldSystemNotAgain)
            ShowMessageBoxEx(TEXT_OLD_SYSTEM, MB_OK | MB_ICONWARNING, "", &s_bOldSystemNotAgain, 0);
    }
    else if (m_pDADoc)
    {
        ProgressInStatus(PROGRESS_END, 0);
        return FALSE;
    }
    if (pApp)
    {
        pApp->SetAcquisitionOwner(ACQUISITION_OWNER_STATE_HELD);
        pApp->UpdateSharedRecord(FALSE);
    }
    if (GetSafeHwnd())
        m_bRecordTimer = SetTimer(ACQUISITION_RECORD_TIMER, ACQUISITION_RECORD_REFRESH_MS) != 0;
    ProgressInStatus(PROGRESS_STEP, 0);
    if (!m_bIsWizardDAFrame && m_uiLastToolBarId != 0)
        SaveOrLoadBarState(m_uiLastToolBarId, true, TOOLBAR_INI, 0);

    // Before the document, whose servers may take a command at once.
    BuildRemoteInstructionPrototypes();
    CDADoc* pDoc = new (std::nothrow) CDADoc;
    if (!pDoc)
        return UndoStart();
    m_pDADoc = pDoc;
    pDoc->CreateAcquisitionObjects();
    SetFrameTitle(FRAME_TITLE_STARTED);
    ProgressInStatus(PROGRESS_STEP, 0);
    CMicro* pMicro = GetMicro();
    if (pMicro)
        pMicro->SetScanPolarityFactor(1.0);
    if (!pMicro || !pMicro->StartDSPThread(pDoc))
    {
        LogMessage("[CMainDAFrame::StartAcquisition] The DSP thread did not start");
        return UndoStart();
    }
    ProgressInStatus(PROGRESS_STEP, 0);
    if (!CreateGeneralScreen())
    {
        if (bInteractive)
            ShowMessageBox("Error creating the Channels Frame Window", MB_OK | MB_ICONERROR);
        return UndoStart();
    }
    if (CTopo* pTopo = GetTopo())
        pTopo->m_bResumeScan = !m_bIsWizardDAFrame;
    ProgressInStatus(PROGRESS_STEP, 0);
    if (!CreateControlBars())
        return UndoStart();
    // The board takes the digital lines' configuration once at every start.
    if (CTessarelDigitalSignals* pSignals = GetTessarelDigitalSignals())
        pSignals->SetConfiguration(CTessarelDigitalSignals::ReadStartConfiguration());
    if (pDoc->m_pDigitalGainsAndOffsetsData)
        ApplyDigitalGainsAndOffsets(*pDoc->m_pDigitalGainsAndOffsetsData);
    // The layout of the acquisition's bars, without its floating lock-in bars.
    if (GetSafeHwnd())
        SetToolBarsForResource(m_uiLastToolBarId, TRUE, FALSE, 1);
    if (!m_bIsWizardDAFrame && !m_bBarState)
    {
        // The first acquisition without a saved layout shows the scan control.
        m_bBarState = true;
        if (m_pTopoDlgBar)
            m_pTopoDlgBar->ShowBar(TRUE, false);
    }
    // Wizard mode shows its own bar in place of the others.
    if (m_bIsWizardDAFrame && m_pWizardDialogDA)
        m_pWizardDialogDA->ShowBar(TRUE, false);
    if (CPiezoSettings* pPiezo = GetActivePiezoSettings())
        pPiezo->SendToDsp();
    if (CDsp* pDsp = GetDsp())
    {
        pDsp->SetOffsetCorrection(pDsp->GetOffsetCorrection());
        pDsp->SetGainCorrection(pDsp->GetGainCorrection());
    }
    CreateApproachDialog();
    if (!m_pJoystick)
    {
        m_bWasJoystickStartPressed = false;
        m_pJoystick = new (std::nothrow) CJoystick(GetSafeHwnd(), JOYSTICK_POLL_PERIOD_MS);
        // No gamepad: the start goes on without one.
        if (m_pJoystick && !m_pJoystick->IsConnected())
        {
            delete m_pJoystick;
            m_pJoystick = nullptr;
        }
    }
    SetStatusText("", 0, TRUE);
    if (CScanningOffsets* pOffsets = GetScanningOffsets())
        pOffsets->SetXYOffsetValues(0.0, 0.0);
    // The start is over, and with it the texts it put into the wait window (the lock-in's
    // "Initializing. Please wait ..." among them): posted, so the hide comes after those shows.
    PostMessage(WM_HIDE_WAIT_TEXT, 0, 0);
    ProgressInStatus(PROGRESS_END, 0);
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SendAcquisitionParameters();
    // The scan bar's Update sends the scan settings and, in advanced mode, sets the scan going:
    // the live windows fill from the start without the user pressing it.
    if (m_pTopoDlgBar)
        m_pTopoDlgBar->SendMessage(WM_COMMAND, IDSEND, 0);
    m_bIsInAdvancedAcquisition = !m_bIsWizardDAFrame;
    if (CDsp* pDsp = GetDsp())
        pDsp->ApplySettings();
    CheckDataFolder(bInteractive);
    UpdateAntiNoiseThread();
    if (CElectronics* pUnit = GetElectronics())
        pUnit->OnAcquisitionStarted();
    StartTemperatureControllers();
    UpdateCommandStates();
    return TRUE;
}

void CMainDAFrame::CheckDataFolder(BOOL bInteractive)
{
    CSavingOptions* pOptions = GetSavingOptions();
    if (!pOptions)
        return;
    const CString strFolder = pOptions->GetFolder();
    const bool bUsable = !strFolder.IsEmpty() && (IsFolder(strFolder) || CreateFolderPath(strFolder)) &&
                         IsValidFileName("zolt-folder-test", strFolder, false);
    if (bUsable)
        return;
    const CString strDefault = CSavingOptions::GetDefaultFolder();
    if (bInteractive)
        ShowMessageBox("The folder " + strFolder + " is not valid for data saving.\nThe folder " +
                           strDefault + " will be used instead",
                       MB_ICONERROR);
    pOptions->SetFolder(strDefault);
}

BOOL CMainDAFrame::UndoStart()
{
    ProgressInStatus(PROGRESS_END, 0);
    CDADoc* pDoc = m_pDADoc.exchange(nullptr);
    if (pDoc)
    {
        if (CMicro* pMicro = GetMicro())
            pMicro->FinishDSPThread();
        DestroyControlBars();
        DestroyChannelViewers();
        DestroyManipulationWindow();
        delete pDoc;
        // The document made the control unit; as after Finish, the next start makes its own.
        DeleteElectronics();
    }
    SetFrameTitle("");
    if (m_bRecordTimer && GetSafeHwnd())
        KillTimer(ACQUISITION_RECORD_TIMER);
    m_bRecordTimer = false;
    if (CCommonApp* pApp = GetCommonApp())
        pApp->UpdateSharedRecord(TRUE);
    m_machineLock.Release();
    return FALSE;
}

BOOL CMainDAFrame::FinishAcquisition()
{
    CDADoc* pDoc = m_pDADoc;
    if (!pDoc)
        return TRUE;
    CElectronics* pUnit = GetElectronics();
    if (pUnit)
        pUnit->OnAcquisitionFinishing();
    if (!m_bIsWizardDAFrame)
    {
        const CTopo* pTopo = GetTopo();
        const bool bInFeedbackRange = pTopo && GetCurrentZ() < Z_FEEDBACK_RANGE;
        const bool bAsk = bInFeedbackRange ? m_bShowFinishFeedBack : m_iAskBeforeFinish != 0;
        if (bAsk &&
            ShowMessageBox(CString(TEXT_FINISH_QUESTION) + (bInFeedbackRange ? TEXT_IN_FEEDBACK_RANGE : "\n"),
                           MB_YESNO) != IDYES)
            return FALSE;
    }
    // A lithography or manipulation run reads the board: its turn ends before the board goes.
    if (CLithoThread* pLitho = GetLithoThread())
        pLitho->PauseAndWaitForTurnEnd(LITHO_TURN_END_BOUND_MS);
    // While the DSP thread still runs: a panel stops its motion or its worker as it goes.
    DestroyApproachDialog();
    DestroyDynamicSmallBars();
    DestroyLockInPanels();
    DestroyCurveFrames();
    EndMovieAcquisition();
    // Falx Scan and a fibre's light detection end as their own switches end them: the scan
    // settings, which the next acquisition starts from, keep the imaging scan, not the fast line
    // rate or the etching set.
    if (CDialogFastAcqMode* pFalx = GetDialogFastAcqMode())
        pFalx->Deactivate();
    if (CDialogOpticalFiberEtching* pEtching = GetDialogOpticalFiberEtching();
        pEtching && CDialogOpticalFiberEtching::IsDetecting())
        pEtching->OnStart(pEtching->GetActiveSet());
    // The photodiode and the position windows show the acquisition's document.
    if (m_pDialogPhotodiode)
        ToggleDialogPhotodiode();
    if (m_pDialogForceCalibration)
        ToggleDialogForceCalibration();
    if (m_pPositionView)
        OnPosition();
    if (m_pZoomPreviewView)
        OnZoomPreview();
    CThreadDSP* pThread = GetThreadDSP();
    CMicro* pMicro = GetMicro();
    if (pThread)
        pThread->SetAction(THREAD_DO_NOTHING);
    if (CDsp* pDsp = GetDsp())
        pDsp->ResetBoard();
    if (pThread)
        pThread->SetAction(THREAD_DO_NOTHING);
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5);
    if (m_uiLastToolBarId != 0)
        SaveOrLoadBarState(m_uiLastToolBarId, true, CONTROL_BARS_INI, 0);
    const CCommonApp* pApp = GetCommonApp();
    if (CIniFile* pControlBars = pApp ? pApp->GetControlBarsIniFile() : nullptr;
        pControlBars && !pControlBars->Save())
        LogMessage("[CMainDAFrame::FinishAcquisition] The bar layouts could not be written");
    if (pUnit)
        pUnit->WarnSecureButtonPressed("exiting", false, true);
    if (CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings())
        pDrift->m_bDiscrete = false;
    if (pUnit)
        pUnit->OnAcquisitionFinished();
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        m_arrayDialogBar.RemoveAll();
    }
    if (pMicro && !pMicro->FinishDSPThread())
    {
        ShowMessageBox("The DSP thread did not end: the acquisition cannot be finished now.",
                       MB_OK | MB_ICONERROR);
        return FALSE;
    }
    DestroyControlBars();
    DestroyChannelViewers();
    DestroyManipulationWindow();
    if (!CDPRam::IsDspBoardPresent())
        Sleep(FINISH_SETTLE_MS);
    const ULONGLONG ulStart = GetTickCount64();
    for (const CDPRam* pDPRam = GetDPRam(); pDPRam && pDPRam->IsWorking();)
    {
        if (GetTickCount64() - ulStart >= FINISH_WORKING_BOUND_MS)
        {
            LogMessage("[CMainDAFrame::FinishAcquisition] The mailbox stayed busy for %lu ms",
                       static_cast<unsigned long>(FINISH_WORKING_BOUND_MS));
            break;
        }
        Sleep(FINISH_SETTLE_MS);
    }
    // No remote command reaches the acquisition while it is taken down.
    pDoc->SetRemoteCommandsEnabled(false);
    pDoc->SetRemoteNotificationsEnabled(false);
    // The watcher's dumps read the document and the unit: it ends before they go.
    StopAntiNoiseThread();
    m_pDADoc = nullptr;
    delete pDoc;
    DeleteElectronics();
    SetFrameTitle("");
    if (m_bRecordTimer && GetSafeHwnd())
        KillTimer(ACQUISITION_RECORD_TIMER);
    m_bRecordTimer = false;
    if (CCommonApp* pApp = GetCommonApp())
        pApp->UpdateSharedRecord(TRUE);
    m_machineLock.Release();
    UpdateCommandStates();
    return TRUE;
}

BOOL CMainDAFrame::FinishForShutdown()
{
    if (!m_bIsWizardDAFrame && m_uiLastToolBarId != 0)
        SaveOrLoadBarState(m_uiLastToolBarId, true, TOOLBAR_INI, 0);
    return FinishAcquisition();
}

void CMainDAFrame::ProgressInStatus(int iAction, LPARAM lValue)
{
    if (GetSafeHwnd())
        SendMessage(WM_PROGRESS_IN_STATUS, static_cast<WPARAM>(iAction), lValue);
}

void CMainDAFrame::OnTimer(UINT_PTR nIDEvent)
{
    // The timers' work runs as messages, after whatever the frame is doing now.
    switch (nIDEvent)
    {
    case ACQUISITION_RECORD_TIMER:
        PostMessage(WM_REFRESH_ACQUISITION_RECORD, 0, 0);
        break;
    case ACQUISITION_SECOND_TIMER:
        PostMessage(WM_TFTP_STATUS, 0, 0);
        break;
    case COMPANION_MONITOR_TIMER:
        PostMessage(WM_LOOK_FOR_COMPANION_MONITOR, 0, 0);
        break;
    case LINE_DISPLAY_RETRY_TIMER:
        OnLineRetryTimer();
        break;
    default:
        CZoltMainFrame::OnTimer(nIDEvent);
        break;
    }
}

LRESULT CMainDAFrame::OnRefreshAcquisitionRecord(WPARAM, LPARAM)
{
    if (CCommonApp* pApp = GetCommonApp(); pApp && m_pDADoc)
        pApp->UpdateSharedRecord(FALSE);
    return 0;
}

void CMainDAFrame::OnAcquisitionStart()
{
    if (!StartAcquisition(TRUE, ""))
        return;
    // The coil's field direction and cooling are chosen anew for every acquisition.
    if (CMFMSettings* pMFM = GetMFMSettings())
        pMFM->ClearRuntimeSwitches();
    if (m_pPiezoSettingsManager)
        SetActivePiezoSettings(m_pPiezoSettingsManager->GetActivePiezo());
    ReloadLithographyDrawingConfigs();
}

void CMainDAFrame::OnAcquisitionFinish()
{
    if (FinishAcquisition())
        SaveOrLoadBarState(m_uiLastToolBarId, false, TOOLBAR_INI, 0);
    UpdateAntiNoiseThread();
}

void CMainDAFrame::OnSelectFile()
{
    if (!m_pDADoc)
        return;
    CDialogSavingOptions dialog(this);
    dialog.DoModal();
}

void CMainDAFrame::OnUpdateSelectFile(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDADoc != nullptr);
}

void CMainDAFrame::SetSelectedDSP(const CString& strChoice)
{
    int iModel = 0;
    m_strSelectedDSP = strChoice != SELECTION_M6713 && FindChoice(DSP_CHOICES, strChoice, &iModel)
                           ? strChoice
                           : CString(SELECTION_AUTO);
}

void CMainDAFrame::SetSelectedElectronics(const CString& strChoice)
{
    int iModel = 0;
    m_strSelectedElectronics =
        FindChoice(ELECTRONICS_CHOICES, strChoice, &iModel) ? strChoice : CString(SELECTION_AUTO);
}

void CMainDAFrame::SetAmpliqSecureButtonConnected(bool bConnected)
{
    if (m_bAmpliqSecureButtonConnected.exchange(bConnected) == bConnected)
        return;
    if (CVaxi* pUnit = GetAmpliq(); pUnit && pUnit->IsConnected())
        pUnit->ConfigureSecureButtonPin();
}

void CMainDAFrame::OnSelectHardware(UINT nID)
{
    const HardwareCommand_t* pCommand = FindHardwareCommand(nID);
    if (!pCommand || (m_pDADoc && pCommand->eItem != HARDWARE_AMPLIQ_SECURE_BUTTON))
        return;
    switch (pCommand->eItem)
    {
    case HARDWARE_DSP:
        SetSelectedDSP(pCommand->pszChoice);
        break;
    case HARDWARE_ELECTRONICS:
        SetSelectedElectronics(pCommand->pszChoice);
        break;
    case HARDWARE_AMPLIQ_INTERNAL:
    case HARDWARE_AMPLIQ_USB:
        SetAmpliqCommInternal(pCommand->eItem == HARDWARE_AMPLIQ_INTERNAL);
        break;
    case HARDWARE_AMPLIQ_SECURE_BUTTON:
        SetAmpliqSecureButtonConnected(!m_bAmpliqSecureButtonConnected);
        break;
    case HARDWARE_HARVINEX_PROTECTION:
        m_bHarvinexFirmwareProtection = !m_bHarvinexFirmwareProtection;
        break;
    }
}

void CMainDAFrame::OnUpdateSelectHardware(CCmdUI* pCmdUI)
{
    const HardwareCommand_t* pCommand = FindHardwareCommand(pCmdUI->m_nID);
    if (!pCommand)
        return;
    bool bChecked = false;
    switch (pCommand->eItem)
    {
    case HARDWARE_DSP:
        bChecked = m_strSelectedDSP == pCommand->pszChoice;
        break;
    case HARDWARE_ELECTRONICS:
        bChecked = m_strSelectedElectronics == pCommand->pszChoice;
        break;
    case HARDWARE_AMPLIQ_INTERNAL:
        bChecked = m_bAmpliqCommInternal;
        break;
    case HARDWARE_AMPLIQ_USB:
        bChecked = !m_bAmpliqCommInternal;
        break;
    case HARDWARE_AMPLIQ_SECURE_BUTTON:
        bChecked = m_bAmpliqSecureButtonConnected;
        break;
    case HARDWARE_HARVINEX_PROTECTION:
        bChecked = m_bHarvinexFirmwareProtection;
        break;
    }
    const bool bEnabled = pCommand->eItem == HARDWARE_AMPLIQ_SECURE_BUTTON ||
                          (!m_pDADoc && pCommand->nID != ID_ACQUISITION_DSP_M6713);
    pCmdUI->Enable(bEnabled);
    pCmdUI->SetCheck(bChecked ? 1 : 0);
}

void CMainDAFrame::OnHardwareInfo()
{
    if (const HardwareInfoScreen pfnScreen = GetHardwareInfoScreen())
        pfnScreen();
}

void CMainDAFrame::OnSimulateTessarel()
{
    if (m_pDADoc)
        return;
    SetSelectedElectronics(m_strSelectedElectronics == SELECTION_SIMULATION ? SELECTION_AUTO
                                                                            : SELECTION_SIMULATION);
}

BOOL CMainDAFrame::PreTranslateMessage(MSG* pMsg)
{
    constexpr UINT VK_F11 = VK_F1 + 10;
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F11 && (GetKeyState(VK_MENU) & 0x8000))
    {
        OnSimulateTessarel();
        return TRUE;
    }
    // A bar must be greyed before a key or a click can reach it; the flood of the acquisition's
    // own posted messages (a line, a value, a frame) need not pay for the lists each time: the idle
    // pass brings the bars up to date after them.
    if (pMsg && IsInputMessage(pMsg->message))
        EnableDialogBarsByConditions();
    return CZoltMainFrame::PreTranslateMessage(pMsg);
}

LRESULT CMainDAFrame::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    EnableDialogBarsByConditions();
    return CZoltMainFrame::OnIdleUpdateCmdUI(wParam, lParam);
}
