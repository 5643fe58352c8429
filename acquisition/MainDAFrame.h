#pragma once

#include <atomic>

#include "platform/kits/Joystick.h"
#include "platform/win/MachineLock.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltMainFrame.h"

class CAcquisitionSettings;
class CCmdUI;
class CDADoc;
class CDlgFlashMsg;
class CDsp;
class CElectronics;
class CPiezoSettingsManager;
class CTessarel;

// The timer that keeps this instance's acquisition record fresh.
inline constexpr UINT_PTR ACQUISITION_RECORD_TIMER = 43525;
inline constexpr UINT ACQUISITION_RECORD_REFRESH_MS = 10000;
// The one lock of a running acquisition on this machine, whoever runs it.
inline constexpr char ACQUISITION_MACHINE_LOCK_NAME[] = "zolt-acquisition.lock";

// Takes every broadcast of the acquisition frame, as asked for, in place of its windows while it
// is installed (tests observe the broadcasts so); any thread. Null removes it.
using BroadcastHook = void (*)(UINT message, WPARAM wParam, LPARAM lParam, bool bSend);

// The main frame of the acquisition face. Made at start-up and hidden until the user switches to
// the face; it receives the offers to mail a state dump, whichever face is shown.
class CMainDAFrame : public CZoltMainFrame
{
public:
    CMainDAFrame();
    ~CMainDAFrame() override;

    const char* GetRuntimeClassName() const override { return "CMainDAFrame"; }
    UINT GetDefaultResourceID() const override;

    // Whether the program may close as far as the acquisition face is concerned: a running
    // acquisition is finished first.
    BOOL QueryClose();
    // The active head approaches as "Omicron NC-AFM" and the control unit has lock-in board 0.
    bool IsOmicronNCAFMWithLockIn() const;

    // Any thread: the offer of a dump goes to the acquisition frame as WM_OFFER_DUMP_MAIL; without
    // the frame it is dropped and the dump's marker stays for the next start.
    static void PostDumpOffer(const CString& strDumpPath, const CString& strMarkerPath, BOOL bThisRun);

    // Delivers the message to every open panel and bar, then WM_BROADCAST_DONE to the frame
    // itself: sent with bSend on the GUI thread, posted otherwise (a worker never waits on it).
    void BroadcastMessage(UINT message, WPARAM wParam, LPARAM lParam, bool bSend);
    static void SetBroadcastHook(BroadcastHook pHook);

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
    CPiezoSettingsManager* GetPiezoSettingsManager() const { return m_pPiezoSettingsManager; }
    CAcquisitionSettings* GetAcquisitionSettingsObject() const { return m_pAcquisitionSettings; }

    // The board of m_strSelectedDSP, the simulated one when it does not answer; the DSP error code.
    int CreateDsp();
    void DeleteDsp();
    CDsp* GetDspBoard() const { return m_pDsp; }
    // The hardware choices, applied when the next acquisition makes its hardware. "Auto",
    // "M6701", "C6678" or "Simulation" for the board (any other text, "M6713" too, becomes
    // "Auto"); "Auto", "Tessarel", "Ampliq" or "Simulation" for the control unit.
    CString GetSelectedDSP() const { return m_strSelectedDSP; }
    CString GetSelectedElectronics() const { return m_strSelectedElectronics; }
    void SetSelectedDSP(const CString& strChoice);
    void SetSelectedElectronics(const CString& strChoice);
    CString m_strSelectedDSP = "Auto";
    std::atomic<bool> m_bAmpliqCommInternal{true};
    std::atomic<bool> m_bAmpliqSecureButtonConnected{true};
    std::atomic<bool> m_bHarvinexFirmwareProtection{true};
    BOOL IsAmpliqCommInternal() const { return m_bAmpliqCommInternal ? TRUE : FALSE; }
    void SetAmpliqCommInternal(bool bInternal) { m_bAmpliqCommInternal = bInternal; }
    BOOL IsAmpliqSecureButtonConnected() const { return m_bAmpliqSecureButtonConnected ? TRUE : FALSE; }
    void SetAmpliqSecureButtonConnected(bool bConnected) { m_bAmpliqSecureButtonConnected = bConnected; }
    // Where the machine's acquisition lock lives (tests move it).
    CString m_strMachineLockPath;
    // The finish asks in feedback range while this is set, and outside it while the other is.
    bool m_bShowFinishFeedBack = true;
    int m_iAskBeforeFinish = 1;
    // The last start was in advanced mode.
    bool m_bIsInAdvancedAcquisition = false;

    // The control unit of m_strSelectedElectronics ("Auto" lets the factory choose), made by the
    // factory and registered, an earlier one deleted first; the error code.
    int CreateElectronics();
    void DeleteElectronics();
    CElectronics* GetElectronicsUnit() const { return m_pElectronics; }
    // The unit when it is the text-command one or its simulation, else null.
    CTessarel* GetTessarel() const;
    CElectronics* GetAmpliq() const;
    CString m_strSelectedElectronics = "Auto";

    // The face's gamepad reader, which a message box takes over while it is open; null while
    // there is none (the face does not make one yet).
    CJoystick* m_pJoystick = nullptr;
    // The wait-text window: the object comes with the frame's creation and goes with the frame;
    // its window is made, without parent, by the application's start-up. Null without memory.
    CDlgFlashMsg* m_pDlgFlashMsg = nullptr;
    // The frame leads the user through the wizard: its menus, and the program's wait cursor.
    bool m_bIsWizardDAFrame = false;
    // Raised while the board or the control unit is being made; the board's interrupt callback
    // waits for the board meanwhile.
    std::atomic<bool> m_bCreatingDsp{false};
    std::atomic<bool> m_bCreatingElectronics{false};

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);
    void OnAcquisitionStart();
    void OnAcquisitionFinish();
    // "Saving Options...", while the acquisition document exists.
    void OnSelectFile();
    void OnUpdateSelectFile(CCmdUI* pCmdUI);
    // The Advanced menu's hardware choices: stored, checked, and disabled while an acquisition runs
    // (the secure button's item stays enabled).
    void OnSelectHardware(UINT nID);
    void OnUpdateSelectHardware(CCmdUI* pCmdUI);
    // Alt+F11: the control unit's choice between "Simulation" and "Auto", never while acquiring.
    void OnSimulateTessarel();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    // WM_OFFER_DUMP_MAIL: asks whether to mail the dump.
    LRESULT OnWizardError(WPARAM wParam, LPARAM lParam);
    // WM_SHOW_WAIT_TEXT: not while the program closes; the text is freed when asked for, shown
    // or not. WM_HIDE_WAIT_TEXT.
    LRESULT OnShowWaitText(WPARAM wParam, LPARAM lParam);
    LRESULT OnHideWaitText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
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
    CMachineLock m_machineLock;
    bool m_bRecordTimer = false;
};
