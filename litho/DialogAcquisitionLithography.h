#pragma once

#include <atomic>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Static.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CCmdUI;
class CMainLithoFrame;
class CRemoteControlCommandInfo;
class CRemoteControlResponse;

// Posted by the run thread to the bar when a program run on the DSP has ended.
inline constexpr UINT WM_LITHO_RUN_ENDED = WM_APP + 0xE2;
// The digital input bits the activation bit may be.
inline constexpr int LITHO_ACTIVATION_BITS = 8;

// The acquisition face's lithography bar: it switches lithography on (the scan stops and the
// program has the tip) and off, runs the compiled program on the DSP (Go, Step over, Step into,
// Pause, Restart), starts it by itself when a digital activation bit comes, and executes the remote
// command that downloads and runs a program. The acquisition frame owns it; the program, the
// thread and the settings it acts on are the lithography frame's. GUI thread only.
class CDialogAcquisitionLithography : public CZoltDialogBar
{
public:
    CDialogAcquisitionLithography();
    // Stores "Activation bit".
    ~CDialogAcquisitionLithography() override;

    const char* GetRuntimeClassName() const override { return "CDialogAcquisitionLithography"; }

    // The bit while "Activation bit:" is ticked, -1 otherwise.
    int GetActivationBit() const { return m_bUseActivationBit ? m_iActivationBit.load() : -1; }
    // The switch's lamp follows whether lithography is on.
    void RefreshLithoState();
    bool IsActivatedByRunCommand() const { return m_bActivatedByRunCommand; }
    // The switch is enabled by its conditions, and the thread is paused (bPaused) or running.
    bool CanRun(bool bPaused) const;

    // The initialisation once the window exists: the stored bit, lithography off, the tooltips and
    // the enabling rules.
    void InitToolTips() override;
    // litho_run_program: status 6 while the bar could not run a program, 8 for a text that does
    // not compile, 5 when the download is refused or fails; otherwise the program runs and the
    // answer comes when the run ends (null now). Any other command: status 3.
    CRemoteControlResponse* OnRemoteCommand(CRemoteControlCommandInfo* pCommand) override;

    // The button handlers, public for the commands other windows send.
    void OnLithographyActive();
    void OnRunGo();
    void OnRunStepOver();
    void OnRunStepInto();
    void OnRunPause();
    void OnRunRestart();

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnUseActivationBit();
    void OnSelectActivationBit();
    void OnUpdateRun(CCmdUI* pCmdUI);
    void OnUpdateRunPause(CCmdUI* pCmdUI);
    void OnUpdateUseActivationBit(CCmdUI* pCmdUI);
    LRESULT OnActivationBit(WPARAM wParam, LPARAM lParam);
    LRESULT OnRunEnded(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The steps of switching lithography on; the scan's state is remembered for switching off.
    void SwitchOn();
    // Lithography on for a run (a run button, the activation bit, a remote run).
    void SwitchOnForRun();
    void Run(void (CMainLithoFrame::*pRun)(bool));

    CButton m_buttonActive;
    CButton m_buttonGo;
    CButton m_buttonStepOver;
    CButton m_buttonStepInto;
    CButton m_buttonPause;
    CButton m_buttonRestart;
    CButton m_checkUseActivationBit;
    CComboBox m_comboActivationBit;
    CStatic m_labels[5];
    std::atomic<bool> m_bActivatedByRunCommand{false};
    bool m_bScanWasRunning = false;
    std::atomic<int> m_iActivationBit{0};
    std::atomic<bool> m_bUseActivationBit{false};
};

// The acquisition frame's lithography bar while its window exists; null otherwise. Any thread may
// ask.
CDialogAcquisitionLithography* GetDialogAcquisitionLithography();
