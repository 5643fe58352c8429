#pragma once

#include <memory>
#include <vector>

#include "controls/DialogBarResizing.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/Types.h"

class CBufferIndicator;
class CCmdUI;

// The bar's template and controls.
inline constexpr UINT IDD_DIALOG_REMOTE_CONTROL_SETTINGS = 815;
inline constexpr UINT IDC_COMBO_REMOTE_CONTROL_LOCAL_IP = 5901;
inline constexpr UINT IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS = 5902;
inline constexpr UINT IDC_EDIT_REMOTE_CONTROL_COMMANDS_PORT_NUMBER = 5903;
inline constexpr UINT IDC_STATIC_REMOTE_CONTROL_COMMANDS_CONN = 5904;
inline constexpr UINT IDC_BUTTON_REMOTE_CONTROL_RESET_COMMANDS = 5905;
inline constexpr UINT IDC_STATIC_REMOTE_CONTROL_COMMANDS_IN_QUEUE = 5906;
inline constexpr UINT IDC_BUTTON_REMOTE_EMPTY_BUFFER_COMMANDS = 5907;
inline constexpr UINT IDC_STATIC_REMOTE_CONTROL_CURRENT_COMMAND = 5908;
inline constexpr UINT IDC_BUTTON_REMOTE_CONTROL_CANCEL_CURRENT = 5909;
inline constexpr UINT IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS = 5910;
inline constexpr UINT IDC_EDIT_REMOTE_CONTROL_NOTIFICATIONS_PORT_NUMBER = 5911;
inline constexpr UINT IDC_STATIC_REMOTE_CONTROL_NOTIFICATIONS_CONN = 5912;
inline constexpr UINT IDC_BUTTON_REMOTE_CONTROL_RESET_NOTIFICATIONS = 5913;
inline constexpr UINT IDC_PROGRESS_REMOTE_NOTIF_BUFFER = 5914;
inline constexpr UINT IDC_BUTTON_REMOTE_EMPTY_BUFFER_NOTIF = 5915;
inline constexpr UINT IDC_PANEL_REMOTE_NOTIFICATIONS = 5916;
inline constexpr UINT IDC_LIST_REMOTE_NOTIFS_ENABLED = 5917;

// Posted by the commands server to the bar: wParam 1 with lParam a heap CString of the command
// line that runs now, which the bar deletes; wParam 0 when it has run.
inline constexpr UINT WM_REMOTE_CURRENT_COMMAND = WM_APP + 0x8C;

// The acquisition face's bar of the remote-control servers: switches each server on and off,
// edits their ports and local address while they are off, shows their connections and queues and
// chooses the notices sent. It reads the servers' state at every command-update pass and calls
// the acquisition document and the servers. The acquisition frame owns it. GUI thread only.
class CDialogRemoteControlSettings : public CDialogBarResizing
{
public:
    static constexpr const char* CAPTION = "Remote Control Settings";
    static constexpr const char* SAME_PORTS_TEXT = "Commands Port and Notifications Port cannot be the same.";
    static constexpr const char* DISABLE_COMMANDS_QUESTION =
        "This will empty the commands buffer and cancel the current command. Are you sure?";

    CDialogRemoteControlSettings();
    ~CDialogRemoteControlSettings() override;
    CDialogRemoteControlSettings(const CDialogRemoteControlSettings&) = delete;
    CDialogRemoteControlSettings& operator=(const CDialogRemoteControlSettings&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogRemoteControlSettings"; }
    // The controls filled from the settings and the servers once they exist.
    void InitToolTips() override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The connection of the server of a status field; nothing for the other controls.
    CString GetToolTipHeader(UINT nID) override;

    CNumericColorEdit* GetCommandsPortEdit() const { return m_pCommandsPort.get(); }
    CNumericColorEdit* GetNotificationsPortEdit() const { return m_pNotificationsPort.get(); }
    const CBufferIndicator* GetBufferIndicator() const { return m_pBufferIndicator.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnLocalIPChanged();
    void OnRunCommands();
    void OnNotifyEvents();
    void OnResetCommands();
    void OnResetNotifications();
    void OnEmptyCommands();
    void OnEmptyNotifications();
    void OnCancelCurrent();
    void OnNotificationChecked();
    LRESULT OnPortEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurrentCommand(WPARAM wParam, LPARAM lParam);
    void OnUpdateLocalIP(CCmdUI* pCmdUI);
    void OnUpdateRunCommands(CCmdUI* pCmdUI);
    void OnUpdateNotifyEvents(CCmdUI* pCmdUI);
    void OnUpdateCommandsPort(CCmdUI* pCmdUI);
    void OnUpdateNotificationsPort(CCmdUI* pCmdUI);
    void OnUpdateCommandsServer(CCmdUI* pCmdUI);
    void OnUpdateNotificationsServer(CCmdUI* pCmdUI);
    void OnUpdateEmptyCommands(CCmdUI* pCmdUI);
    void OnUpdateCancelCurrent(CCmdUI* pCmdUI);
    void OnUpdateBuffer(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The texts that follow the servers: connections and the commands queue.
    void ShowServerState();
    void SetText(UINT nID, const CString& strText);

    CComboBox m_comboLocalIP;
    CCheckListBox m_listNotifications;
    std::unique_ptr<CNumericColorEdit> m_pCommandsPort;
    std::unique_ptr<CNumericColorEdit> m_pNotificationsPort;
    std::unique_ptr<CBufferIndicator> m_pBufferIndicator;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
};

// The bar while it lives, registered once its controls are set up; GUI thread.
CDialogRemoteControlSettings* GetDialogRemoteControlSettings();
void SetDialogRemoteControlSettings(CDialogRemoteControlSettings* pBar);
// Any thread: the registered bar's window, to post to; null without one. A post to a window that
// has gone fails.
HWND GetDialogRemoteControlSettingsWindow();
