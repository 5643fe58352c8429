#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "acquisition/AcquisitionFace.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "dsp/HardwareChoices.h"
#include "foundation/RealPoint.h"
#include "platform/win/Array.h"
#include "platform/win/MachineLock.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltMainFrame.h"

class CAcquisitionSettings;
class CCmdUI;
class CCommonLockIn;
class CCommonThread;
class CDADoc;
class CDialogAmpliqHighVoltageFilters;
class CDialogCAL9500;
class CDialogHighVoltageFilters;
class CDialogMovieAcquisition;
class CDialogMovieAcquisitionInProgress;
class CDialogViewerSettings;
class CDialogElectrochemistry;
class CDialogMinichiller;
class CDialogEnvironment;
class CDialogDigitalGainsAndOffsets;
class CDialogFanControl;
class CDialogInputChannels;
class CDialogInputGainsAndOffsets;
class CDialogPhotodiode;
class CDialogForceCalibration;
class CMicro;
class CPositionView;
class CZoomPreviewView;
class CDialog;
class CDialogApproach;
class CDialogGenericTestParameters;
class CDockState;
class CDocument;
class CDump;
class CDlgFlashMsg;
class CDsp;
class CMenu;
class CElectronics;
class CJoystick;
class CParentChannelsView;
class CFloatingSheetFrame;
class CPSFrameFZ;
class CPSFrameForceClamp;
class CHeadSettings;
class CPiezoSettingsManager;
class CRemoteInstructionPrototypeList;
class CTessarel;
class CVaxi;
class CTopoDlgBar;
class CDialogRetrace;
class CDialogScanningGains;
class CDialogScanOptions;
class CDialogRemoteControlSettings;
class CDialogNanoManipulator;
class CDialogAtomTracking;
class CDialogOpticalFiberEtching;
class CDialogTessarelDigitalSignals;
class CView;
class CViewerChannelSettings;
class CViewerSettings;
class CZoltDialogBar;
class CZoltToolBar;
struct DigitalGainsAndOffsetsData_t;

// The timer that keeps this instance's acquisition record fresh.
inline constexpr UINT_PTR ACQUISITION_RECORD_TIMER = 43525;
inline constexpr UINT ACQUISITION_RECORD_REFRESH_MS = 10000;
// Every second the frame posts WM_TFTP_STATUS to itself; every 5 s it looks for the companion
// temperature monitor.
inline constexpr UINT_PTR ACQUISITION_SECOND_TIMER = 43544;
inline constexpr UINT ACQUISITION_SECOND_MS = 1000;
inline constexpr UINT_PTR COMPANION_MONITOR_TIMER = 43546;
inline constexpr UINT COMPANION_MONITOR_MS = 5000;
// Posted by the timers to the frame: the record's refresh, the second's work, the monitor's look.
inline constexpr UINT WM_REFRESH_ACQUISITION_RECORD = 0x809B;
inline constexpr UINT WM_TFTP_STATUS = 0x80F8;
inline constexpr UINT WM_LOOK_FOR_COMPANION_MONITOR = 0x80FA;
// While the document's images are busy, the acquired lines wait for this timer to try again.
inline constexpr UINT_PTR LINE_DISPLAY_RETRY_TIMER = 43547;
inline constexpr UINT LINE_DISPLAY_RETRY_MS = 5;
// Live channel viewers: 0 the general screen, 1 and 2 the extra viewers.
inline constexpr int CHANNEL_VIEWERS = 3;
// The lock-in units a control unit carries, each with its lock-in panel.
inline constexpr int LOCK_IN_PANELS = 2;
// The bar id of the lock-in bars, whose floating places a start does not restore.
inline constexpr UINT LOCK_IN_BAR_ID = 162;
// The one lock of a running acquisition on this machine, whoever runs it.
inline constexpr char ACQUISITION_MACHINE_LOCK_NAME[] = "zolt-acquisition.lock";

// Takes every broadcast of the acquisition frame, as asked for, in place of its windows while it
// is installed (tests observe the broadcasts so); any thread. Null removes it.
using BroadcastHook = void (*)(UINT message, WPARAM wParam, LPARAM lParam, bool bSend);

// The main frame of the acquisition face. Made at start-up and hidden until the user switches to
// the face; it receives the offers to mail a state dump, whichever face is shown.
// The frame holds the hardware choices that the boards and devices read (dsp/HardwareChoices.h)
// and is the face that the acquisition objects ask (acquisition/AcquisitionFace.h).
// What the frame's menus and bars follow: the head (its microscope type may be another than the
// head's own) and the hardware present. Without a board or unit their facts are false or empty.
struct HeadHardwareFacts_t
{
    bool bHead = false;
    CString strType;
    CString strApproach;
    CString strPreamplifier;
    bool bElectrochemistryMode = false;
    bool bMolecularImagingApproach = false;
    bool bLockIn0 = false;
    int nLockInBoards = 0;
    CString strUnitModel;
    bool bC6678 = false;
};

class CMainDAFrame : public CZoltMainFrame, public CHardwareChoices, public CAcquisitionFace
{
public:
    CMainDAFrame();
    ~CMainDAFrame() override;

    const char* GetRuntimeClassName() const override { return "CMainDAFrame"; }
    UINT GetDefaultResourceID() const override;
    // The frame's members under the parent node of a state dump, the base frame first.
    void Dump(CDump* pDump, const CString& strParent);

    // "Zolt <version> - Acquisition" and the suffix (" - Started" while acquiring) as the title.
    void SetFrameTitle(const CString& strSuffix);
    void SetTitleText(const CString& strTitle);
    CString GetFrameTitle() const { return m_strFrameTitle; }

    // The toolbars of the menu resource: the wizard's one, or the general and the processes
    // toolbars, for the acquisition menus; the spectroscopy-imaging one for its resource and the
    // wizard's; the AFM menu's for any other. The layout comes from "ControlBars.ini" while acquiring,
    // else "Toolbar.ini"; bSaveOld saves the old layout first (never in wizard mode without an
    // acquisition). The base's two-argument form saves.
    void SetToolBarsForResource(UINT nIDResource, bool bForce) override;
    void SetToolBarsForResource(UINT nIDResource, BOOL bForce, BOOL bSaveOld, int iFinish);
    static std::vector<UINT> GetToolBarSet(UINT nIDResource, bool bWizard);
    // The enable and check lists of the frame's commands and bars, for the state the frame is in
    // (acquiring or not); the command updates evaluate them. After every toolbar rebuild, start
    // and finish.
    void UpdateCommandStates();
    void EnableDialogBarsByConditions();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // While acquiring the layout of "ControlBars.ini": iDropLockIns drops the floating lock-in bars;
    // a docked bar the frame lacks becomes floating and hidden; a dialog bar's shown flag follows
    // its entry, and in wizard mode every dialog bar stays hidden. Otherwise the base's.
    void LoadBarStateFromIni(const CString& strProfile, int iDropLockIns) override;
    // From "Toolbar.ini" the records of bars the frame lacks go.
    void OnLoadDockState(CDockState& state, const CString& strIniFile) override;
    static void RemoveFloatingLockInBars(CDockState& state);
    // WM_DISPLAYCHANGE: while acquiring, the bars' layout is written to "ControlBars.ini" and read
    // back, so that the bars take their places on the new screen; without an acquisition nothing.
    LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
    // Panes 1 to 4 show in advanced mode only (emptied for the wizard).
    void ShowStatusPanes();
    // The toolbars of the head's type; TRUE.
    BOOL ApplyHeadToolBars(const CString& strMicroscopeType);
    // Names the general toolbar's coarse-motion button after the head's coarse motion.
    void UpdateCoarseMotionButtonText();
    // A saved layout was applied while acquiring, or the topography bar was shown once.
    bool m_bBarState = false;

    // The worker that watches for the dump trigger while the acquisition or the camera document
    // is open: started once, stopped (bounded) and deleted.
    void StartAntiNoiseThread();
    void StopAntiNoiseThread();
    void UpdateAntiNoiseThread();
    CCommonThread* GetAntiNoiseThread() const { return m_pThreadAntiNoise; }
    // The camera document while its window is open.
    CDocument* m_pWebCamDoc = nullptr;
    // The control bars while an acquisition runs, in creation order; null until made.
    CTopoDlgBar* m_pTopoDlgBar = nullptr;
    CDialogScanningGains* m_pDialogScanningGains = nullptr;
    CDialogRetrace* m_pDialogRetrace = nullptr;
    CDialogScanOptions* m_pDialogScanOptions = nullptr;
    CDialogRemoteControlSettings* m_pDialogRemoteControlSettings = nullptr;
    // The nanomanipulation server's bar; its server stops when the bar goes.
    CDialogNanoManipulator* m_pDialogNanoManipulator = nullptr;
    CZoltDialogBar* m_pFeedbackDlgBar = nullptr;
    CZoltDialogBar* m_pValuesDlgBar = nullptr;
    // The bars made by the registered makers (console/AcquisitionBarMakers.h); null while their
    // maker is.
    CZoltDialogBar* m_pDialogFeedbackAuxiliar = nullptr;
    CZoltDialogBar* m_pDialogFeedbackXY = nullptr;
    CZoltDialogBar* m_pDialogFeedbackZScanner = nullptr;
    CZoltDialogBar* m_pDialogDriftCorrectionSettings = nullptr;
    CZoltDialogBar* m_pDialogJumping = nullptr;
    CZoltDialogBar* m_pDialogComments = nullptr;
    CZoltDialogBar* m_pDialogSnomSettings = nullptr;
    CZoltDialogBar* m_pDialogInterferometerSettings = nullptr;
    CZoltDialogBar* m_pDialogFastSTMSettings = nullptr;
    CZoltDialogBar* m_pDialogCITSSettings = nullptr;
    CZoltDialogBar* m_pDialog3dModes = nullptr;
    CZoltDialogBar* m_pDialogPlaneScan = nullptr;
    CZoltDialogBar* m_pDialogExternalScanner = nullptr;
    CZoltDialogBar* m_pDialogTipSafeSettings = nullptr;
    CZoltDialogBar* m_pDialogPiezoresponse = nullptr;
    CZoltDialogBar* m_pDialogFastAcqMode = nullptr;
    CZoltDialogBar* m_pDialogOmicronGains = nullptr;
    CZoltDialogBar* m_pDialogIVVariableGainSettingsKorvane = nullptr;
    CZoltDialogBar* m_pDialogIVVariableGainSettingsDLPCA_200 = nullptr;
    CZoltDialogBar* m_pDialogIVVariableGainSettingsTolvex = nullptr;
    CZoltDialogBar* m_pDialogSpectroscopyImagingSettings = nullptr;
    CZoltDialogBar* m_pDialogRearBNC = nullptr;
    CZoltDialogBar* m_pDialogNonLinearSettings = nullptr;
    CZoltDialogBar* m_pDialogEFM = nullptr;
    CZoltDialogBar* m_pDialogVirtualChannels = nullptr;
    CZoltDialogBar* m_pDialogZoltSolutionsTM = nullptr;
    CZoltDialogBar* m_pDialogThermoVoltage = nullptr;
    CZoltDialogBar* m_pWizardDialogDA = nullptr;
    // The wizard sheet while it is open; null otherwise.
    CWnd* m_pWizard = nullptr;
    // One small dynamic-mode bar per lock-in board of the control unit.
    CZoltDialogBar* m_ppDialogDynamicSmall[LOCK_IN_PANELS] = {};
    // The viewer settings bar.
    CDialogViewerSettings* m_pDialogViewerSettings = nullptr;
    // The small dynamic-mode bar of lock-in board i; FALSE when its element is already set or its
    // window was not made, TRUE (with a log line) when no maker is registered.
    BOOL CreateDialogDynamicSmall(int iIndex);
    // Changed on the GUI thread under its lock, which a broadcast from any thread takes to read it.
    CArray<CZoltDialogBar*> m_arrayDialogBar;
    std::mutex m_mxDialogBars;
    // The lithography bar, made by the lithography face when an acquisition starts and deleted
    // when it finishes (MainDAFrameLithography.cpp).
    CZoltDialogBar* m_pDialogLithography = nullptr;
    // The firmware's generic test action bar, made with the acquisition's bars when missing.
    CDialogGenericTestParameters* m_pDialogGenericTestParameters = nullptr;
    void CreateLithographyBar();
    void DestroyLithographyBar();
    // The CAL 9500 controller's bar, made by a start when the controller exists.
    CDialogCAL9500* m_pDialogCAL9500 = nullptr;
    CDialogMinichiller* m_pDialogMinichiller = nullptr;
    // The environment monitor's bar on the temperature source there is (the CAL 9500's), made by
    // a start when the source exists.
    CDialogEnvironment* m_pDialogEnvironment = nullptr;
    // The high-voltage filters' bar of the control unit: the Ampliq unit's four choices, or the
    // levels of another unit; one of the two exists while acquiring.
    CDialogAmpliqHighVoltageFilters* m_pDialogAmpliqHighVoltageFilters = nullptr;
    CDialogHighVoltageFilters* m_pDialogHighVoltageFilters = nullptr;
    // The Ampliq unit's fans.
    CDialogFanControl* m_pDialogFanControl = nullptr;
    // The electrochemistry cell's bar.
    CDialogElectrochemistry* m_pDialogElectrochemistry = nullptr;
    // The board's digital correction of its inputs, and the control unit's input channels.
    CDialogDigitalGainsAndOffsets* m_pDialogDigitalGainsAndOffsets = nullptr;
    CDialogInputChannels* m_pDialogInputChannels = nullptr;
    // The modeless tool dialogs (MainDAFrameToolDialogs.cpp): made, shown and listed by their
    // command, unlisted, destroyed and deleted when it comes again (their OK and closing send
    // it), and with the frame. The list (not owned) hears the broadcasts before the bars.
    CArray<CDialog*> m_arrayDialog;
    template <typename T> void ToggleToolDialog(T*& pMember, UINT nIDTemplate);
    // The dialog made, shown and listed, or unlisted, destroyed and deleted.
    void AddToolDialog(CDialog* pDialog);
    void RemoveToolDialog(CDialog* pGone);
    void DestroyToolDialogs();
    // View > Coarse XY motion: the coarse XY panel beside the approach panel, while the head moves
    // coarsely in XY and the scan is a point; the tip stays withdrawn while it is open
    // (MainDAFrameCoarseMotion.cpp).
    CDialog* m_pDialogCoarseXYMotion = nullptr;
    bool m_bZWithdrawBeforeCoarseXY = false;
    void OnXYCoarseMotion();
    void OnUpdateXYCoarseMotion(CCmdUI* pCmdUI);
    void CloseCoarseXYMotion();
    // The gamepad's hat opens the coarse XY panel and drives it.
    LRESULT OnJoystickPov(WPARAM wParam, LPARAM lParam);
    // View > Cordless Controller Help: what each gamepad button does here, while a gamepad is held.
    CDialog* m_pDialogJoystickHelp = nullptr;
    void OnJoystickHelp();
    void OnUpdateJoystickHelp(CCmdUI* pCmdUI);
    // View > Digital signals: the control unit's digital outputs, while an acquisition runs.
    CDialogTessarelDigitalSignals* m_pDialogTessarelDigitalSignals = nullptr;
    void ToggleDialogTessarelDigitalSignals();
    void OnTessarelDigitalSignals();
    // Checked while the window shows.
    void OnUpdateTessarelDigitalSignals(CCmdUI* pCmdUI);
    // The text-command unit's input gains and offsets, while an acquisition runs with that unit.
    CDialogInputGainsAndOffsets* m_pDialogInputGainsAndOffsets = nullptr;
    void ToggleDialogInputGainsAndOffsets();
    void OnInputGainsAndOffsets();
    void OnUpdateInputGainsAndOffsets(CCmdUI* pCmdUI);
    // View > Photodiode and Photodiode (2nd head): the photodiode window of that head, while an
    // acquisition runs on a head that is not an STM head (MainDAFramePhotodiode.cpp).
    CDialogPhotodiode* m_pDialogPhotodiode = nullptr;
    void ToggleDialogPhotodiode();
    void ShowPhotodiodeDialog(int iHead);
    void OnPhotodiode();
    void OnPhotodiode2nd();
    void OnUpdatePhotodiode(CCmdUI* pCmdUI);
    // View > Force Calibration: the force calibration of the deflection, while an acquisition
    // runs on a head that is not an STM head.
    CDialogForceCalibration* m_pDialogForceCalibration = nullptr;
    void ToggleDialogForceCalibration();
    void OnForceCalibration();
    void OnUpdateForceCalibration(CCmdUI* pCmdUI);
    // View > Position: the tip's position window while an acquisition runs (its view clears this
    // when it goes).
    CPositionView* m_pPositionView = nullptr;
    void OnPosition();
    void OnUpdatePosition(CCmdUI* pCmdUI);
    // View > Zoom Preview: the zoomed part of the image being acquired while the general screen
    // zooms (its view clears this when it goes).
    CZoomPreviewView* m_pZoomPreviewView = nullptr;
    void OnZoomPreview();
    void OnUpdateZoomPreview(CCmdUI* pCmdUI);
    // Before a popup of the frame's menu opens: its items update, and the Advanced menu shows
    // only the hardware submenus of the board and control unit present.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // The nested submenus of "A&dvanced" of the menu for another board or control unit are
    // hidden: the M6701 items without an M6701 or M6713 board, the Harvinex items without the
    // networked board, the Tessarel items without that unit. While the board or the unit object
    // does not exist every one shows.
    static void RemoveUnavailableAdvancedItems(CMenu* pMenu, const CDsp* pDsp, CElectronics* pElectronics);
    // Whether the command or bar applies to the head and hardware; the variable-gain converter's
    // item gets the caption of the head's amplifier in *pText. An empty type is the head's own.
    static bool IsBarAvailable(UINT nID, CString* pText, const HeadHardwareFacts_t& facts);
    bool IsBarAvailable(UINT nID, CString* pText, const CString& strType) const;
    HeadHardwareFacts_t GetHeadHardwareFacts(const CString& strType) const;
    // The Acquisition, View and Scanning menus show only what applies (hidden, not removed, so
    // that a later head or unit brings the items back); the Snom and Interferometer menus show
    // only for their head type. Nothing changes without a head or a type.
    static void AdaptAcquisitionMenus(CMenu* pMenu, const HeadHardwareFacts_t& facts);
    // The general and processes toolbars of the head resource (IDR_DAFRAME_STM...) lose the
    // buttons of what that kind of head does not use; other bars are left alone.
    static void HideToolbarButtonsForHead(UINT nHeadResource, UINT nBar, CZoltToolBar* pBar);
    // View > Movie Acquisition: the setup dialog of a movie run, while an acquisition runs and no
    // movie is recorded; "Start Movie" hands over to the progress dialog, which the DSP thread tells
    // of every frame end (MainDAFrameMovieAcquisition.cpp). The dialogs clear these when they go.
    CDialogMovieAcquisition* m_pDialogMovieAcquisition = nullptr;
    CDialogMovieAcquisitionInProgress* m_pDialogMovieAcquisitionInProgress = nullptr;
    void ToggleDialogMovieAcquisition();
    void OnMovieAcquisition();
    void OnUpdateMovieAcquisition(CCmdUI* pCmdUI);
    // The progress dialog of the run the setup dialog starts; the channel viewers are disabled
    // until it goes.
    void StartMovieAcquisitionProgress();
    // The setup closed and a run stopped and saved, as the acquisition ends.
    void EndMovieAcquisition();
    // The atom tracking panel, with the acquisition document; it stays while tracking runs.
    CDialogAtomTracking* m_pDialogAtomTracking = nullptr;
    void ToggleDialogAtomTracking();
    void OnAtomTracking();
    void OnUpdateAtomTracking(CCmdUI* pCmdUI);
    // Snom > Optical Fiber Etching, with the acquisition document; it stays while a light
    // detection runs.
    CDialogOpticalFiberEtching* m_pDialogOpticalFiberEtching = nullptr;
    void ToggleDialogOpticalFiberEtching();
    void OnOpticalFiberEtching();
    void OnUpdateOpticalFiberEtching(CCmdUI* pCmdUI);
    // View > Long Time Z Stabilization: its dialog, modal, with the frame held meanwhile
    // (MainDAFrameLongTimeZ.cpp); only with the acquisition's stabilisation.
    void OnLongTimeZStabilization();
    void OnUpdateLongTimeZStabilization(CCmdUI* pCmdUI);
    // The temperature sources that exist (MainDAFrameTemperatureControllers.cpp): polled from the
    // end of a start, stopped with waiting before their bars go, paused and resumed meanwhile.
    void StartTemperatureControllers();
    void StopTemperatureControllers();
    void PauseTemperatureControllers();
    void ResumeTemperatureControllers();
    // A bar just made: its window from the template (bar id = template id), listed, docked at the
    // left and hidden. One whose window cannot be made is deleted and "Fatal error: Failed create
    // dialog bar" is shown. FALSE then, and for a null bar.
    BOOL CreateAndDockDialogBar(CZoltDialogBar* pBar, UINT nIDTemplate);
    // A bar of the class into its member; FALSE when the member is already set (a second start
    // while the bars exist fails) or the bar was not made.
    template <typename T> BOOL CreateDialogBar(T*& pMember, UINT nIDTemplate);
    // The same for a bar that make() gives (null when it could not).
    template <typename T, typename Make> BOOL CreateDialogBarWith(T*& pMember, Make make, UINT nIDTemplate);
    // The small dynamic-mode bars, which go while the DSP thread still runs.
    void DestroyDynamicSmallBars();
    // Hidden without remembering, its window destroyed, unlisted, deleted and the member null;
    // nothing for a null member.
    template <typename T> void DestroyBar(T*& pMember)
    {
        DestroyDialogBar(pMember);
        pMember = nullptr;
    }
    // The acquisition's bars, in their order: FALSE at the first that is not made.
    BOOL CreateControlBars();
    void DestroyControlBars();
    // The bars' View and Scanning commands ("&Retrace Settings", "&Scan options", "Minichi&ller"
    // and their like): the command's bar shown or hidden, as the user chose; null for a command
    // of no bar or a bar not made.
    CZoltDialogBar* GetViewBar(UINT nID) const;
    void OnViewBar(UINT nID);
    // Shows or hides the 3D modes bar, which then shows the object's present state.
    void On3dModes();
    // View > IV Converter Gains: enabled with a variable-gain amplifier, named after it.
    void OnUpdateIVVariableGains(CCmdUI* pCmdUI);
    void OnUpdateViewBar(CCmdUI* pCmdUI);
    // The tip-safe, virtual-channels and interferometer bars, made when their command first shows
    // them during an acquisition.
    bool CanMakeBarOnDemand(UINT nID) const;
    void MakeBarOnDemand(UINT nID);
    // The board's tip-safe event lights the tip-safe bar's warning.
    LRESULT OnTipSafeTriggered(WPARAM wParam, LPARAM lParam);
    // Advanced > Tessarel > Change Tessarel software version: a "*.hex" file chosen, the unit's
    // loader found (the user switches the unit on, or cancels), the file written into the unit.
    // Only without an acquisition.
    void OnChangeTessarelSoftware();
    void OnUpdateChangeTessarelSoftware(CCmdUI* pCmdUI);
    // Advanced > Channels Manager: the channels manager dialog, again after each request it leaves,
    // the request carried out under the document's lock; then the lithography program rebuilt.
    // Only during an acquisition.
    void OnAcquisitionChannelsManager();
    void OnUpdateAcquisitionChannelsManager(CCmdUI* pCmdUI);
    // Advanced > M6701 > Mailbox Test: a million words through the board's mailbox, each read
    // back; mismatches counted and logged in the tools log "Mailbox.log". The board answers the
    // start within the bound, or the test ends with nothing sent.
    static constexpr DWORD MAILBOX_HANDSHAKE_TIMEOUT_MS = 5000;
    void OnMailboxTest();
    // A bar's toggle command and its menu state; nothing for a bar without window.
    static void ToggleBar(CZoltDialogBar* pBar);
    static void UpdateBarToggle(const CZoltDialogBar* pBar, CCmdUI* pCmdUI);

    // Whether the program may close as far as the acquisition face is concerned: a running
    // acquisition is finished first.
    BOOL QueryClose();
    // The active head approaches as "Omicron NC-AFM" and the control unit has lock-in board 0.
    bool IsOmicronNCAFMWithLockIn() const;

    // Any thread: the offer of a dump goes to the acquisition frame as WM_OFFER_DUMP_MAIL; without
    // the frame it is dropped and the dump's marker stays for the next start.
    static void PostDumpOffer(const CString& strDumpPath, const CString& strMarkerPath, BOOL bThisRun);

    // Delivers the message to every live window of CollectBroadcastWindows, then
    // WM_BROADCAST_TO_CURVE_SHEETS to the frame itself: sent with bSend, posted otherwise. Asked
    // to send off the GUI thread, it posts WM_RELAY_TO_PANELS instead (with lParam 0, as every
    // relay), so that a worker never waits on windows (logged once per message).
    void BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam, bool bSend);
    static void SetBroadcastHook(BroadcastHook pHook);
    // The windows a broadcast reaches, in order: the tool dialogs, the bars, the curve frames, the
    // other frame windows, the three channel viewers, the approach panel, the spectroscopy-imaging
    // view, the frame itself and the lock-in panels; only live windows, duplicates kept.
    void CollectBroadcastWindows(std::vector<HWND>& arrWindows);
    // Not owned: the curve-acquisition frames and the other frame windows (position, zoom
    // preview) while they are open.
    CArray<CWnd*> m_arrayCurveFrames;
    CArray<CWnd*> m_arrayDialogFrames;
    // The window's parent frame added to (or its first entry removed from) the frame windows.
    void RegisterFrameWindow(bool bAdd, CWnd* pWindow);
    // WM_RELAY_TO_PANELS: wParam the message, lParam its wParam; broadcast with send. 0.
    LRESULT OnRelayMessage(WPARAM wParam, LPARAM lParam);
    // WM_TFTP_STATUS: the age of the firmware server's last packet in status pane 4, up to 3 s;
    // an older one clears the pane. Nothing without the server or before its first packet. 0.
    LRESULT OnTftpStatus(WPARAM wParam, LPARAM lParam);

    // Connects the face to its hardware: marks this instance and the machine as acquiring, makes
    // the acquisition document (board, control unit, DSP thread) and checks the data folder.
    // bInteractive asks nothing of the wizard's starts but refuses a second acquisition on the
    // machine. FALSE when refused or failed; a failure undoes what it made.
    BOOL StartAcquisition(BOOL bInteractive, const CString& strMicroscopeType);
    // Takes it all down again; FALSE when the user declined or the DSP thread did not end (the
    // acquisition then stays). TRUE without an acquisition.
    BOOL FinishAcquisition();
    BOOL FinishForShutdown();
    CDADoc* GetDADocument() const { return m_pDADoc; }
    // The remote command table, built by the first start and kept for the frame's life: its
    // windows are found when a command runs, so that a window made or gone since is never missed
    // or called.
    void BuildRemoteInstructionPrototypes();
    const CRemoteInstructionPrototypeList* GetRemoteInstructionPrototypeList() const
    {
        return m_pRemoteInstructionPrototypeList.get();
    }
    // The window that runs the commands of the kind now; null while there is none.
    CRemotelyControlledUI* FindRemoteCommandHandler(RemoteCommandHandler_t eHandler) const;
    // The curve commands: an acquire opens the kind's frame when it is closed and starts a run
    // there, answered when the run ends (null now) or, when the sheet refuses to start, at once;
    // a save-all saves the last run's curves. Not available for a head the kind does not apply
    // to, while the kind runs, or (save-all) with its frame closed.
    CRemoteControlResponse* OnRemoteCommand(CRemoteControlCommandInfo* pCommand) override;
    // For an acquire curve command the kind's frame (null while closed) and, when asked, the
    // kind's view command; null for any other command.
    CPSFrameFZ* GetCurveFrameForRemoteCommand(int iCommandId, UINT* pnViewCommand) const;
    CPiezoSettingsManager* GetPiezoSettingsManager() const { return m_pPiezoSettingsManager; }
    CAcquisitionSettings* GetAcquisitionSettingsObject() const { return m_pAcquisitionSettings; }

    // The board of m_strSelectedDSP, the simulated one when it does not answer; the DSP error code.
    int CreateDsp() override;
    void DeleteDsp() override;
    CDsp* GetDspBoard() const { return m_pDsp; }
    // The words of the board's block of every channel's values, as the frame keeps them.
    static constexpr int CHANNELS_DATA_WORDS = 55;
    void SetChannelsData(const int* piWords, int nWords);
    // A copy taken under the lock the writer holds, never half old and half new.
    std::array<int, CHANNELS_DATA_WORDS> GetChannelsData() const;
    // The hardware choices, applied when the next acquisition makes its hardware. "Auto",
    // "M6701", "C6678" or "Simulation" for the board (any other text, "M6713" too, becomes
    // "Auto"); "Auto", "Tessarel", "Ampliq" or "Simulation" for the control unit.
    CString GetSelectedDSP() const { return m_strSelectedDSP; }
    CString GetSelectedElectronics() const { return m_strSelectedElectronics; }
    void SetSelectedDSP(const CString& strChoice);
    void SetSelectedElectronics(const CString& strChoice);
    CString m_strSelectedDSP = "Auto";
    BOOL IsAmpliqCommInternal() const { return m_bAmpliqCommInternal ? TRUE : FALSE; }
    void SetAmpliqCommInternal(bool bInternal) { m_bAmpliqCommInternal = bInternal; }
    BOOL IsAmpliqSecureButtonConnected() const { return m_bAmpliqSecureButtonConnected ? TRUE : FALSE; }
    // A connected Ampliq unit sets its SECURE button pin up again when the setting changes.
    void SetAmpliqSecureButtonConnected(bool bConnected);
    // Where the machine's acquisition lock lives (tests move it).
    CString m_strMachineLockPath;
    // The finish asks in feedback range while this is set, and outside it while the other is.
    bool m_bShowFinishFeedBack = true;
    int m_iAskBeforeFinish = 1;
    // The last start was in advanced mode.
    bool m_bIsInAdvancedAcquisition = false;

    // The control unit of m_strSelectedElectronics ("Auto" lets the factory choose), made by the
    // factory and registered, an earlier one deleted first; the error code.
    int CreateElectronics() override;
    void DeleteElectronics() override;
    CElectronics* GetElectronicsUnit() const { return m_pElectronics; }
    // The unit when it is the text-command one or its simulation, else null.
    CTessarel* GetTessarel() const;
    // The document's digital correction of the board's inputs; null without a document.
    DigitalGainsAndOffsetsData_t* GetDigitalGainsAndOffsetsData() const;
    CVaxi* GetAmpliq() const;
    CString m_strSelectedElectronics = "Auto";

    // The face's gamepad reader, made by the first start when a supported gamepad is attached and
    // kept until the frame goes; a message box takes it over while it is open. Null without one.
    CJoystick* m_pJoystick = nullptr;

    // The approach panel of the head's approach type, made hidden by a start and deleted by the
    // finish; null for a head without one.
    void CreateApproachDialog();
    void DestroyApproachDialog();
    CDialog* GetApproachPanel() const { return m_pDialogApproachMotor; }
    CDialog* GetCoarseXYMotionPanel() const { return m_pDialogCoarseXYMotion; }
    CDialog* GetJoystickHelpDialog() const { return m_pDialogJoystickHelp; }
    // ID_APP_HARDWARE_DETECTION: the application's hardware information screen.
    void OnHardwareInfo();
    // ID_APPROACH: the approach panel shown, or hidden when it shows. A motor head with a scan
    // size asks first; an inertial head refuses a scan size, and with a motor that steps through
    // the XY outputs takes the scan window to the scanner's output offset (back when it hides),
    // or offers to zero the offsets; the XY gain is raised for the Inch Walker or the automatic
    // gains. Nothing for other heads.
    void OnApproach();
    // The temperature polling pauses while the approach panel shows, so that no serial poll
    // disturbs the approach; hiding it resumes the polling. Nothing without the panel's window.
    void ShowApproachDialog();
    void HideApproachDialog();
    // The lock-in panel of unit i run modally, made the first time and kept for later runs; the
    // DSP thread's action is given back afterwards. A photodiode tune is stopped first, if the user
    // agrees, its withdrawal held while the panel runs. The curve frames are disabled and the
    // temperature polling paused meanwhile. Nothing without the unit.
    // The lock-in panel of unit 0 or 1, or with bImpedance a fresh impedance panel on that unit.
    // False when no panel ran.
    bool RunDynamicDialog(int iIndex, bool bImpedance = false);
    // After the unit's panel: a present unit whose PLL is on starts its dynamic mode, the first
    // by the scan options' Dynamic switch, the second by its bar's on/off, unless already on.
    void StartInitialisedDynamicMode(int iIndex);
    // The unit's PLL (when bPLL) and amplitude loop (when bLoop) switched, and the board told.
    static void SwitchLockInLoops(CCommonLockIn* pLockIn, bool bPLL, bool bLoop, bool bOn);
    CDialog* GetLockInPanel(int iIndex) const;
    void DestroyLockInPanels();
    // The wait-text window: the object comes with the frame's creation and goes with the frame;
    // its window is made, without parent, by the application's start-up. Null without memory.
    CDlgFlashMsg* m_pDlgFlashMsg = nullptr;

    // Questions of the saves of acquired images.
    void ShowSavingOptions() override;
    // WM_ASK_SAVE_QUESTION, wParam a heap copy of the file or folder named (null for the
    // saving-options dialog) that is freed here, lParam the question's serial: asks the question
    // of the saving question word (acquisition/SaveQuestions.h) and stores the answer there, unless
    // the saver gave up on it or asked another meanwhile.
    LRESULT OnAskSaveQuestion(WPARAM wParam, LPARAM lParam);
    // The frame's own state that other parts of the acquisition read and set.
    // True also clears m_bDAWInitialized, so that the wizard face is set up anew.
    void SetIsWizardDAFrame(bool bWizard);
    bool m_bDAWInitialized = false;
    // Which of the three channels viewers (0 to 2) the next viewer made from an acquisition
    // template is; the new view reads it.
    void SetCreatingParentChannelsViewType(int iType) { m_iCreatingParentChannelsViewType = iType; }
    int GetCreatingParentChannelsViewType() const { return m_iCreatingParentChannelsViewType; }
    bool GetWasJoystickStartPressed() const { return m_bWasJoystickStartPressed; }
    std::atomic<bool> m_bWasJoystickStartPressed{false};
    // The XY offset kept before an approach.
    void SetXYOffsetBeforeApproach(double x, double y) { m_rpntXYOffsetBeforeApproach = CRealPoint(x, y); }
    CRealPoint GetXYOffsetBeforeApproach() const { return m_rpntXYOffsetBeforeApproach; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnRefreshAcquisitionRecord(WPARAM wParam, LPARAM lParam);
    // The companion temperature monitor comes with the acquisition's temperature sources: until
    // then nothing is looked for.
    LRESULT OnLookForCompanionMonitor(WPARAM wParam, LPARAM lParam);
    void OnAcquisitionStart();
    void OnAcquisitionFinish();
    // "Saving Options...", while the acquisition document exists.
    void OnSelectFile();
    void OnPiezoSettings();
    // "Lever Settings...": the lever list edited, then the first head's lever reloaded; not for an
    // STM head.
    void OnLeverSettings();
    void OnUpdateLeverSettings(CCmdUI* pCmdUI);
    // ID_ACQUISITION_SETTINGS: the acquisition settings sheet, "Settings", modal over the frame.
    void OnAcquisitionSettings();
    // "Second Head Settings...": the second head's calibrations and channels, with or without an
    // acquisition.
    void OnSecondHeadSettings();
    // "Interferometer Calibration": the fibre-sweep calibration, modal, during an acquisition and
    // only while the main and the first auxiliary feedback are off (MainDAFrameInterferometer.cpp).
    void OnInterferometerCalibration();
    void OnUpdateInterferometerCalibration(CCmdUI* pCmdUI);
    bool m_bNoInterferometerFeedbackWarning = false;
    // View > Thermal Noise: the raw data streamer, modal with the DSP thread held idle, during an
    // acquisition on the networked board with a lock-in (MainDAFrameStreamer.cpp).
    void OnStreamerAcquisition();
    void OnUpdateStreamerAcquisition(CCmdUI* pCmdUI);
    bool IsStreamerAvailable() const;
    // "Select Head...": the five heads, editable only without an acquisition.
    void OnSelectHead();
    // The button of the command on each of the frame's toolbars shown pressed, or released: the
    // modal head and scanner dialogs keep theirs pressed while they are open.
    void CheckToolBarButtons(UINT nID, bool bChecked);
    void OnUpdateSelectFile(CCmdUI* pCmdUI);
    // "MFM Settings...", while the acquisition document exists and the head is an MFM head
    // (MainDAFrameMFM.cpp).
    void OnMFMSettings();
    void OnUpdateMFMSettings(CCmdUI* pCmdUI);
    // "&PFM" and "&Jumping Plus Settings" show or hide their bars on a microscope other than STM,
    // the first with lock-in 0 (MainDAFrameModeBars.cpp).
    void OnUpdateForceModeBar(CCmdUI* pCmdUI);
    // The fast STM bar needs a fast STM head.
    void OnUpdateFastSTMBar(CCmdUI* pCmdUI);
    // The Advanced menu's hardware choices: stored, checked, and disabled while an acquisition runs
    // (the secure button's item stays enabled).
    void OnSelectHardware(UINT nID);
    void OnUpdateSelectHardware(CCmdUI* pCmdUI);
    // Alt+F11: the control unit's choice between "Simulation" and "Auto", never while acquiring.
    void OnSimulateTessarel();
    // Before every key and mouse message, and on every idle pass, the bars with enable lists follow
    // them as a whole.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnClose();
    void OnUpdateApproach(CCmdUI* pCmdUI);
    void OnDynamicSettings(UINT nID);
    void OnUpdateDynamicSettings(CCmdUI* pCmdUI);
    void OnDynamicImpedance();
    void OnUpdateDynamicImpedance(CCmdUI* pCmdUI);
    // WM_JOYSTICK_ENABLE: wParam non-zero lets the gamepad post again, 0 pauses it.
    LRESULT OnJoystickEnable(WPARAM wParam, LPARAM lParam);
    // The approach triggers go to the motor panel, opened first, on their release only.
    LRESULT OnJoystickL1(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickL2(WPARAM wParam, LPARAM lParam);
    // The laser and tune triggers, named by the message of the one that moved: both held tune.
    void OnJoystickPhotodiodeButton(UINT nTrigger);
    LRESULT OnJoystickR1(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickR2(WPARAM wParam, LPARAM lParam);
    // The throttle goes to the approach panel while it shows.
    LRESULT OnJoystickAxis(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickStart(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);
    // WM_OFFER_DUMP_MAIL: asks whether to mail the dump.
    LRESULT OnOfferDumpMail(WPARAM wParam, LPARAM lParam);
    // WM_SHOW_WAIT_TEXT: not while the program closes; the text is freed when asked for, shown
    // or not. WM_HIDE_WAIT_TEXT.
    LRESULT OnShowWaitText(WPARAM wParam, LPARAM lParam);
    LRESULT OnHideWaitText(WPARAM wParam, LPARAM lParam);
    // WM_REMOTE_EXECUTE_COMMAND from the commands server: its pending command goes to the window of
    // its kind, or is answered 6 "Command not available at this moment." without one.
    LRESULT OnRemoteExecuteCommand(WPARAM wParam, LPARAM lParam);
    // A notification of the Ampliq unit's board: the text posted, which the frame deletes.
    LRESULT OnAmpliqNotification(WPARAM wParam, LPARAM lParam);
    // The M6701 board's commands (MainDAFrameM6701.cpp): the bus-master test of the frame's board,
    // and the analog firmware written by a board object made for the burn alone.
    void OnBusmasterTest();
    void OnBurnAnalogFirmware(UINT nID);
    // The board's and the unit's test and calibration tools and the networked board's firmware
    // update, each run modally and enabled only while what it needs exists
    // (MainDAFrameTestTools.cpp).
    void OnTestTool(UINT nID);
    void OnUpdateTestTool(CCmdUI* pCmdUI);
    // WM_DSP_FRAME_DATA: the board's block of every channel's values (a heap copy of its words,
    // freed here) is kept as the channels data; words past CHANNELS_DATA_WORDS are not kept and
    // missing ones read 0.
    LRESULT OnDspFrameData(WPARAM wParam, LPARAM lParam);
    // The board's input offset and gain corrections, each switched with the DSP thread held; the
    // networked board's ADC and DAC transfer modes; the XY scan shape of any board
    // (MainDAFrameBoardSwitches.cpp).
    void OnBoardSwitch(UINT nID);
    void OnUpdateBoardSwitch(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void DestroyDialogBar(CZoltDialogBar* pBar);
    void RelayTriggerRelease(UINT message, WPARAM wParam);
    // The gamepad's other buttons and its sticks go to the approach panel while it shows.
    void RelayToShownApproachPanel(UINT message, WPARAM wParam, LPARAM lParam);
    // The scan is wider than a point.
    static bool HasScanSize();
    void ToggleInertialApproach(const CDialogApproach* pPanel);
    // The curve frames cannot be used while a lock-in panel runs modally.
    void EnableCurveFrames(bool bEnable);
    // The offsets kept when the inertial panel opened, the DSP thread held meanwhile.
    void RestoreXYOffsetBeforeApproach();
    // The status bar's progress of a start: sent to the frame's window, when it has one.
    void ProgressInStatus(int iAction, LPARAM lValue);
    // The start's failure after the record was marked: the finish's order, then FALSE.
    BOOL UndoStart();
    // The saving options' folder takes a file; otherwise the default data folder, with the message.
    void CheckDataFolder(BOOL bInteractive);
    void ReadHardwareSelection();
    void WriteHardwareSelection();

    CElectronics* m_pElectronics = nullptr;
    CDsp* m_pDsp = nullptr;
    std::atomic<CDADoc*> m_pDADoc{nullptr};
    CPiezoSettingsManager* m_pPiezoSettingsManager = nullptr;
    CAcquisitionSettings* m_pAcquisitionSettings = nullptr;
    // The active head of the heads list, which the approach engine, its panel and the modes ask
    // for; registered unless another head was registered first.
    std::unique_ptr<CHeadSettings> m_pHeadSettings;
    CMachineLock m_machineLock;
    bool m_bRecordTimer = false;
    CString m_strFrameTitle;
    CCommonThread* m_pThreadAntiNoise = nullptr;
    std::unique_ptr<CRemoteInstructionPrototypeList> m_pRemoteInstructionPrototypeList;
    CDialog* m_pDialogApproachMotor = nullptr;
    CDialog* m_tpDialogDynamic[LOCK_IN_PANELS] = {};
    // The lock-in panel running modally, so that its command is not run twice.
    bool m_bDynamicDialogRunning = false;
    bool m_bTestToolRunning = false;
    mutable std::mutex m_channelsDataLock;
    std::array<int, CHANNELS_DATA_WORDS> m_tiChannelsData = {};

    // The floating curve frames (MainDAFrameCurveFrames.cpp).
public:
    // A run of curve kind 0 to 4 goes on: one of its settings objects has its worker out.
    static bool IsCurveKindRunning(int iKind);
    // The frame of curve kind 0 to 4 while it is open; null otherwise.
    CPSFrameFZ* GetCurveFrame(int iKind) const;
    // Every open curve frame destroyed, each page stopping its run first.
    void DestroyCurveFrames();
    // A curve frame whose window goes, however it goes, leaves the table.
    void ForgetCurveFrame(const CPSFrameFZ* pFrame);
    // The force-clamp frame while it is open; null otherwise.
    CPSFrameForceClamp* GetPSFrameForceClamp() const { return m_pPSFrameForceClamp; }
    void ForgetForceClampFrame(const CPSFrameForceClamp* pFrame);

protected:
    // ID_VIEW_FZ ... ID_VIEW_GC: opens the kind's frame, or closes it unless a run of the kind
    // goes on. Enabled while the acquisition document exists, checked while the frame is open.
    void OnViewCurveFrame(UINT nID);
    void OnUpdateViewCurveFrame(CCmdUI* pCmdUI);
    // ID_VIEW_FORCE_CLAMP: the force-clamp frame opened, or closed unless a clamp runs.
    void OnViewForceClamp();
    void OnUpdateViewForceClamp(CCmdUI* pCmdUI);

private:
    CPSFrameFZ* m_tpPSFrames[5] = {};
    CPSFrameForceClamp* m_pPSFrameForceClamp = nullptr;
    // The frame's entry in the panels' relay list goes.
    void RemoveCurveFrameEntry(const CWnd* pFrame);
    // The one toggle of every curve frame: with none open, the one pfnMake gives is created with
    // the title, centred, listed for the relays and shown; an open one is closed unless bBusy,
    // when the user is told to stop first and it shows. The frame open afterwards, or null.
    CFloatingSheetFrame* ToggleCurveFrame(CFloatingSheetFrame* pOpen, bool bBusy, const CString& strTitle,
                                          CFloatingSheetFrame* (*pfnMake)(const char*), const char* pszKind);

    // Wizard and advanced modes (MainDAFrameWizardMode.cpp).
public:
    // The face switched to the mode: the mode's toolbars and layout, then LoadWizard. TRUE.
    BOOL SetAcquisitionMode(BOOL bWizard);
    // While an acquisition runs, the first reason that keeps the face out of wizard mode is shown
    // (error icon) and FALSE returned; TRUE without one, and always without an acquisition.
    BOOL CanEnterWizardMode();
    // The first such reason's text; empty when there is none.
    CString GetWizardModeRefusal() const;
    // During an acquisition: the wizard face prepared once per entry under a held scan (the main
    // viewer's topography, the wizard's scan directions, round percent, PI ratio, automatic gains,
    // points and Z drift corrections, the head's approach sign), the scan resumed, every control
    // bar, tool window, curve frame and further channels viewer but the wizard bar hidden, the
    // gamepad paused, the windows tiled and, with bOffer, the wizard offered; a later load of the
    // same entry only resumes the scan. Or the advanced layout's bars and the windows the wizard
    // hid back with the gamepad. bSecond auto-scales the main viewer. Then the mode's status panes.
    void LoadWizard(BOOL bOffer, BOOL bSecond);
    // With a real board, an AFM head and bOffer in wizard mode, unless the laser is lit already:
    // the laser switched on and the wizard offered, which Yes starts.
    void OfferWizardStart(BOOL bOffer);

protected:
    // ID_DATA_ADQUISITION_WIZARD, ID_DATA_ADQUISITION_ADVANCED and ID_CHANGE_DA_MODE (the other
    // mode's command), with their checks.
    void OnWizardMode();
    void OnAdvancedMode();
    void OnChangeDAMode();
    // ID_WINDOW_TILE_VERT: the live windows side by side.
    void OnWindowTileVert();
    // The parts of LoadWizard: the first wizard load's settings, the advanced face's bars and
    // viewer refreshed, the main viewer's first window on the wizard's topography, the main
    // viewer's caption, the scan going again, the main viewer's auto scale.
    void PrepareWizardFace(BOOL bSecond);
    void PrepareAdvancedFace();
    void ShowTopographyInMainViewer();
    void SetMainViewerTitle(const char* pszTitle);
    void ResumeScanForWizard();
    void RunMainViewerAutoScale();
    void OnUpdateWizardMode(CCmdUI* pCmdUI);
    void OnUpdateAdvancedMode(CCmdUI* pCmdUI);

private:
    // The open tool dialogs and tool frames that show hidden by the wizard face, or those it hid
    // shown again by the advanced face.
    void ShowToolWindowsForMode();
    std::vector<HWND> m_arrHiddenByWizard;

    // The acquisition wizard's sheet (MainDAFrameWizardSheet.cpp).
public:
    // The sheet run modally and kept in m_pWizard meanwhile: iPage -1 the full wizard, else the
    // one page of that step (bLive: the hardware runs). Answers "Show Wizard Welcome page".
    bool RunWizard(int iPage, bool bLive);
    // No acquisition here, and an instance of the program acquires.
    bool IsAcquisitionRunningElsewhere() const;

protected:
    // ID_BUTTON_START_WIZARD, ID_BUTTON_WIZARD_HEAD (both refused while another instance
    // acquires), the one-page steps, and ID_SET_START_WIZARD (the full wizard, in wizard mode
    // only).
    void OnStartWizard();
    void OnWizardHead();
    void OnWizardPage(UINT nID);
    void OnSetStartWizard();
    // The scan ended an image that wizard mode saves: the wizard saves it.
    void OnWizardSaveScannedImage();
    void OnUpdateStartWizard(CCmdUI* pCmdUI);
    void OnUpdateWizardPage(CCmdUI* pCmdUI);
    // ID_BUTTON_WIZARD_SAVE: continuous saving stops; then the scan's save button is pressed for
    // one image (a stopped scan saves its images at once, a running one switches saving).
    void OnWizardSave();
    // ID_BUTTON_WIZARD_SAVE_ALL: one-image saving stops; continuous saving that runs stops, else
    // the continuous saving options are asked and saving starts unless they were cancelled. The
    // saving type stays continuous either way.
    void OnWizardSaveAll();
    // Enabled during acquisition; checked while saving runs one image at a time, or continuously.
    void OnUpdateWizardSave(CCmdUI* pCmdUI);
    void OnUpdateWizardSaveAll(CCmdUI* pCmdUI);

public:
    // WM_SET_TOOLBAR_BUTTON_IMAGE. 0.
    LRESULT OnSetToolBarButtonImage(WPARAM wParam, LPARAM lParam);

protected:
    // Display of acquired lines.
public:
    // WM_LINE_ACQUIRED: the line joins the lines waiting to be drawn, which are drawn at once when
    // the document's images are free and otherwise on the retry timer, in their order, each once.
    // Without a document the line is dropped. 0.
    LRESULT OnLineAcquired(WPARAM wParam, LPARAM lParam);
    // WM_FAST_FRAME_LEVELS: the values bar shows the fast frame's levels; the record is freed.
    LRESULT OnFastFrameLevels(WPARAM wParam, LPARAM lParam);
    // WM_AUTO_SCALE_VIEWERS: wParam 1 fits and redraws the main viewer's first window, any other
    // every window of every live viewer; the focus stays where it is. 0.
    LRESULT OnAutoScaleViewers(WPARAM wParam, LPARAM lParam);
    // Every window of each live viewer fitted to its channels and redrawn at once, then the viewer
    // settings bar refreshed.
    void RefreshChannelViewers();
    // Lines posted but not drawn yet.
    int GetWaitingLineCount() const { return static_cast<int>(m_arrWaitingLines.size()); }
    int GetLastLineDrawn() const { return m_iLastLineDrawn; }
    // Direction 0 the one the spectroscopy-imaging settings show, 1 forward, 2 backward, any other
    // forward. Direction 0 gives null without a document or its settings, and the setters store
    // nothing then.
    CView* GetSpectroscopyImagingAcquisitionView(int iDirection) const;
    void SetSpectroscopyImagingAcquisitionView(CView* pView, int iDirection);
    CView* GetCurveRampInSpectroscopyImagingAcquisitionView(int iDirection) const;
    void SetCurveRampInSpectroscopyImagingAcquisitionView(CView* pView, int iDirection);
    // The ramp plot of the direction, when it is open: its placement saved, its frame destroyed,
    // and the frame's and the document's pointers to it cleared.
    void CloseCurveRampInSpectroscopyImagingAcquisitionView(int iDirection);
    // The ramp plot of the direction (0 the shown one) in a curve window of its own unless it is
    // open, showing the ramp of the point under the ramp-plot column of the line last acquired;
    // FALSE, with a message, when it could not be made.
    BOOL OpenCurveRampInSpectroscopyImagingAcquisitionView(int iDirection);
    // The live map of a scan direction (1 forward, 2 backward) in a child frame of its own, made
    // when missing and shown or hidden; FALSE, with a message, when it could not be made.
    BOOL OpenSpectroscopyImagingAcquisitionView(int iDirection, bool bShow);
    // Its frame destroyed (with the direction's ramp plot while the plot is on) and forgotten.
    void CloseSpectroscopyImagingAcquisitionView(int iDirection);
    void CloseSpectroscopyImagingAcquisitionViews();
    // Each of the viewers that exists.
    void EnableChannelViewers(bool bEnable);
    // With bRepaintLayers the layers are painted again first; then each window is redrawn now.
    void RedrawChannelViewers(bool bRepaintLayers);
    // Each viewer's layers updated and shown as the present state asks (Falx Scan, a pause),
    // then drawn again.
    void UpdateChannelViewerLayers();
    // Every item of each viewer's layout refreshed for both directions, then the viewer redrawn.
    void RefreshChannelViewerLayers();
    // Viewers 1 and 2: their frames shown with the command while their layouts are visible,
    // hidden otherwise.
    void ShowExtraChannelViewers(int nCmdShow);
    CLiveWindow* GetLiveWindow(int iWindow) const override;
    void RefreshViewerSettings(int iWindow) override;
    bool IsCoarseMotionOnXY() const override;
    // Item 0 of the general screen's layout and its first channel slot; null without them.
    CViewerSettings* GetFirstChannelsViewerItem() const;
    CViewerChannelSettings* GetFirstChannelsViewerSubItem() const override;

    // The live channel viewers, registered by their views; null while absent.
    CParentChannelsView* m_tpChannelViewers[CHANNEL_VIEWERS] = {};
    // Live window 0 (the general screen), 1 or 2 (the channels viewers); null while absent and
    // for another index.
    CParentChannelsView* GetChannelViewer(int iIndex) const
    {
        return iIndex >= 0 && iIndex < CHANNEL_VIEWERS ? m_tpChannelViewers[iIndex] : nullptr;
    }
    // The general screen in a child frame of its own, titled "Main Channel", shown and made the
    // active view; FALSE when its window could not be made (nothing of it is left then).
    BOOL CreateGeneralScreen();
    // Channels viewer 1 or 2 in a child frame of its own, shown while its layout is visible; FALSE
    // when its window could not be made.
    BOOL CreateChannelsViewer(int iWindow);
    // ID_CHANNELS_SHOW_CHN_VIEWER1 and 2: the viewer shown (made when missing) or hidden, its
    // layout's visibility following; checked while shown, enabled with the general screen.
    void OnShowChannelsViewer(UINT nID);
    void OnUpdateShowChannelsViewer(CCmdUI* pCmdUI);
    // Every live viewer's frame destroyed; the viewers leave the table as they go.
    void DestroyChannelViewers();
    // ID_CHANNEL_STOP_GO when no view takes it: the general screen's stop or go.
    void OnChannelStopGo();
    // F4 (ID_UPDATE_TOPO_CONTROL): the scan control bar applies its edited parameters, as its
    // Update button does; nothing without the bar.
    void UpdateTopoDlgBar();
    // F5 (ID_SETSAVE): saving of acquired images switched to the other state, the scan bar's Save
    // button following; nothing without the microscope or the bar.
    void OnSetSave();
    // Enabled while the general screen exists; "Resume Scan" while the scan is paused.
    void OnUpdateChannelStopGo(CCmdUI* pCmdUI);
    // ID_BUTTON_MANIPULATION, and the manipulation frame's close box: the manipulation window
    // made, shown or hidden. It is not hidden while a manipulation runs, and an active mode is
    // stopped first, when the user agrees.
    void OnManipulation();
    // Enabled with an acquisition; checked while the manipulation window shows.
    void OnUpdateManipulation(CCmdUI* pCmdUI);
    // The manipulation window closed with its document.
    void DestroyManipulationWindow();
    // ID_BUTTON_WEBCAM: the optical microscope's camera window opened, or closed when open; in
    // wizard mode a window whose camera does not preview closes again at once.
    void OnWebcam();
    // Checked while the camera window is open.
    void OnUpdateWebcam(CCmdUI* pCmdUI);

private:
    struct WaitingLine_t
    {
        WPARAM wParam;
        LPARAM lParam;
    };
    // The waiting lines while the images are free (mutex 1 and 2 taken without waiting): each
    // one handed to the displays in turn. FALSE, nothing drawn, when they are busy.
    BOOL DrawWaitingLines();
    void DrawLine(int iLine, int iPoints);
    // The time left of the image being saved, after each line: in the status bar, or in wizard mode
    // as the wizard bar's progress while one image is saved.
    void ShowTimeToGo(const CMicro& micro) const;
    // LINE_DISPLAY_RETRY_TIMER: the waiting lines once more; the timer ends when they are drawn.
    void OnLineRetryTimer();
    // Whether the direction argument chooses the forward member; *pbKnown false when it is 0 and
    // the shown direction cannot be told.
    bool IsForwardDirection(int iDirection, bool* pbKnown) const;

    std::deque<WaitingLine_t> m_arrWaitingLines;
    bool m_bLineRetryTimer = false;
    int m_iLastLineDrawn = -1;
    CView* m_pSpectroscopyImagingAcquisitionViewFwd = nullptr;
    CView* m_pSpectroscopyImagingAcquisitionViewBwd = nullptr;
    CView* m_pCurveRampInSpectroscopyImagingAcquisitionViewFwd = nullptr;
    CView* m_pCurveRampInSpectroscopyImagingAcquisitionViewBwd = nullptr;
    int m_iCreatingParentChannelsViewType = 0;
    CRealPoint m_rpntXYOffsetBeforeApproach;
    // The "Do not show again" of the approach's questions and the answer it keeps; they hold for
    // the program's run, as the frame does.
    bool m_bNoAskApproachWithSize = false;
    bool m_bNoAskStopTuning = false;
    bool m_bStopTuning = true;
    bool m_bNoAskZeroOffsets = false;
    bool m_bZeroOffsetsAnswer = false;
};
