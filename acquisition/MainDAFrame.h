#pragma once

#include "platform/kits/Joystick.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltMainFrame.h"

class CDlgFlashMsg;
class CElectronics;
class CTessarel;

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

    // Whether the program may close as far as the acquisition face is concerned.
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

    // The control unit of m_strSelectedElectronics ("Simulation", "Tessarel", "Ampliq"; any other
    // text lets the factory choose), made by the factory and registered; the error code.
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
    // Raised while the control unit is being made.
    bool m_bBusy = false;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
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
    CElectronics* m_pElectronics = nullptr;
};
