#include "remote/DialogRemoteControlSettings.h"

#include <atomic>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "controls/DialogLayout.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Static.h"
#include "remote/BufferIndicator.h"
#include "remote/RemoteCommunicationThread.h"
#include "remote/RemoteControlSettings.h"
#include "remote/RemoteControlThreadCommands.h"
#include "remote/RemoteControlThreadNotifications.h"
#include "remote/RemoteNotificationManager.h"

namespace
{
constexpr int PORT_DIGITS = 5;

// A plain control of the bar: its kind, text, place in dialog units and style.
enum eControlKind
{
    KIND_STATIC,
    KIND_BUTTON,
    KIND_CHECK,
    KIND_GROUP
};
struct ControlRow_t
{
    eControlKind eKind;
    UINT nID;
    const char* pszText;
    int x, y, cx, cy;
};
constexpr ControlRow_t CONTROL_ROWS[] = {
    {KIND_STATIC, 0, "Local IP address:", 4, 6, 58, 10},
    {KIND_GROUP, 0, "", 2, 20, 152, 74},
    {KIND_CHECK, IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS, "Enable Commands", 8, 20, 76, 10},
    {KIND_STATIC, 0, "Port:", 8, 36, 20, 10},
    {KIND_STATIC, IDC_STATIC_REMOTE_CONTROL_COMMANDS_CONN, "Not connected", 74, 36, 34, 10},
    {KIND_BUTTON, IDC_BUTTON_REMOTE_CONTROL_RESET_COMMANDS, "Reset", 110, 34, 40, 12},
    {KIND_STATIC, IDC_STATIC_REMOTE_CONTROL_COMMANDS_IN_QUEUE, "Commands in queue: 0", 8, 54, 96, 10},
    {KIND_BUTTON, IDC_BUTTON_REMOTE_EMPTY_BUFFER_COMMANDS, "Empty", 110, 52, 40, 12},
    {KIND_STATIC, IDC_STATIC_REMOTE_CONTROL_CURRENT_COMMAND, "Current: none", 8, 72, 100, 10},
    {KIND_BUTTON, IDC_BUTTON_REMOTE_CONTROL_CANCEL_CURRENT, "Cancel", 110, 70, 40, 12},
    {KIND_GROUP, 0, "", 2, 98, 152, 124},
    {KIND_CHECK, IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS, "Enable Notifications", 8, 98, 84, 10},
    {KIND_STATIC, 0, "Port:", 8, 114, 20, 10},
    {KIND_STATIC, IDC_STATIC_REMOTE_CONTROL_NOTIFICATIONS_CONN, "Not connected", 74, 114, 34, 10},
    {KIND_BUTTON, IDC_BUTTON_REMOTE_CONTROL_RESET_NOTIFICATIONS, "Reset", 110, 112, 40, 12},
    {KIND_STATIC, 0, "Buffer usage:", 8, 132, 46, 10},
    {KIND_BUTTON, IDC_BUTTON_REMOTE_EMPTY_BUFFER_NOTIF, "Empty", 110, 130, 40, 12},
    {KIND_GROUP, IDC_PANEL_REMOTE_NOTIFICATIONS, "Enabled Notifications:", 6, 146, 144, 72},
};

// The control's tip, as the bar shows it.
struct ToolTipRow_t
{
    UINT nID;
    const char* pszText;
};
constexpr ToolTipRow_t TOOLTIP_ROWS[] = {
    {IDC_BUTTON_REMOTE_CONTROL_RESET_COMMANDS, "Reset connection"},
    {IDC_BUTTON_REMOTE_CONTROL_RESET_NOTIFICATIONS, "Reset connection"},
    {IDC_BUTTON_REMOTE_EMPTY_BUFFER_COMMANDS, "Empties the commands queue"},
    {IDC_BUTTON_REMOTE_CONTROL_CANCEL_CURRENT, "Cancels current command"},
    {IDC_PROGRESS_REMOTE_NOTIF_BUFFER,
     "Shows Notifications Buffer usage.\nWhen the buffer is full, new notifications will be lost."},
    {IDC_BUTTON_REMOTE_EMPTY_BUFFER_NOTIF, "Empties the Notifications Buffer"},
};

std::atomic<CDialogRemoteControlSettings*> s_pDialogRemoteControlSettings{nullptr};
std::atomic<HWND> s_hDialogRemoteControlSettings{nullptr};

CRemoteControlThreadNotifications* GetNotificationsServer()
{
    CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->m_pRemoteControlThreadNotifications : nullptr;
}

CString ConnectionText(const CRemoteCommunicationThread* pServer)
{
    return pServer && pServer->IsConnected() ? "Connected" : "Not connected";
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogRemoteControlSettings, CDialogBarResizing)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_REMOTE_CONTROL_LOCAL_IP, &CDialogRemoteControlSettings::OnLocalIPChanged)
ON_COMMAND(IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS, &CDialogRemoteControlSettings::OnRunCommands)
ON_COMMAND(IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS, &CDialogRemoteControlSettings::OnNotifyEvents)
ON_COMMAND(IDC_BUTTON_REMOTE_CONTROL_RESET_COMMANDS, &CDialogRemoteControlSettings::OnResetCommands)
ON_COMMAND(IDC_BUTTON_REMOTE_CONTROL_RESET_NOTIFICATIONS, &CDialogRemoteControlSettings::OnResetNotifications)
ON_COMMAND(IDC_BUTTON_REMOTE_EMPTY_BUFFER_COMMANDS, &CDialogRemoteControlSettings::OnEmptyCommands)
ON_COMMAND(IDC_BUTTON_REMOTE_EMPTY_BUFFER_NOTIF, &CDialogRemoteControlSettings::OnEmptyNotifications)
ON_COMMAND(IDC_BUTTON_REMOTE_CONTROL_CANCEL_CURRENT, &CDialogRemoteControlSettings::OnCancelCurrent)
ON_CONTROL(CLBN_CHKCHANGE, IDC_LIST_REMOTE_NOTIFS_ENABLED,
           &CDialogRemoteControlSettings::OnNotificationChecked)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogRemoteControlSettings::OnPortEntered)
ON_MESSAGE(WM_REMOTE_CURRENT_COMMAND, &CDialogRemoteControlSettings::OnCurrentCommand)
ON_UPDATE_COMMAND_UI(IDC_COMBO_REMOTE_CONTROL_LOCAL_IP, &CDialogRemoteControlSettings::OnUpdateLocalIP)
ON_UPDATE_COMMAND_UI(IDC_CHECK_REMOTE_CONTROL_RUN_COMMANDS,
                     &CDialogRemoteControlSettings::OnUpdateRunCommands)
ON_UPDATE_COMMAND_UI(IDC_CHECK_REMOTE_CONTROL_NOTIFY_EVENTS,
                     &CDialogRemoteControlSettings::OnUpdateNotifyEvents)
ON_UPDATE_COMMAND_UI(IDC_EDIT_REMOTE_CONTROL_COMMANDS_PORT_NUMBER,
                     &CDialogRemoteControlSettings::OnUpdateCommandsPort)
ON_UPDATE_COMMAND_UI(IDC_EDIT_REMOTE_CONTROL_NOTIFICATIONS_PORT_NUMBER,
                     &CDialogRemoteControlSettings::OnUpdateNotificationsPort)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_REMOTE_CONTROL_RESET_COMMANDS,
                     &CDialogRemoteControlSettings::OnUpdateCommandsServer)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_REMOTE_CONTROL_RESET_NOTIFICATIONS,
                     &CDialogRemoteControlSettings::OnUpdateNotificationsServer)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_REMOTE_EMPTY_BUFFER_NOTIF,
                     &CDialogRemoteControlSettings::OnUpdateNotificationsServer)
ON_UPDATE_COMMAND_UI(IDC_LIST_REMOTE_NOTIFS_ENABLED,
                     &CDialogRemoteControlSettings::OnUpdateNotificationsServer)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_REMOTE_EMPTY_BUFFER_COMMANDS,
                     &CDialogRemoteControlSettings::OnUpdateEmptyCommands)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_REMOTE_CONTROL_CANCEL_CURRENT,
                     &CDialogRemoteControlSettings::OnUpdateCancelCurrent)
ON_UPDATE_COMMAND_UI(IDC_PROGRESS_REMOTE_NOTIF_BUFFER, &CDialogRemoteControlSettings::OnUpdateBuffer)
END_MESSAGE_MAP()

CDialogRemoteControlSettings::CDialogRemoteControlSettings()
    : m_pBufferIndicator(std::make_unique<CBufferIndicator>())
{
    for (std::unique_ptr<CNumericColorEdit>* pEdit : {&m_pCommandsPort, &m_pNotificationsPort})
        *pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

CDialogRemoteControlSettings::~CDialogRemoteControlSettings()
{
    if (GetDialogRemoteControlSettings() == this)
        SetDialogRemoteControlSettings(nullptr);
}

CDialogRemoteControlSettings* GetDialogRemoteControlSettings()
{
    return s_pDialogRemoteControlSettings.load(std::memory_order_acquire);
}

void SetDialogRemoteControlSettings(CDialogRemoteControlSettings* pBar)
{
    s_pDialogRemoteControlSettings.store(pBar, std::memory_order_release);
    s_hDialogRemoteControlSettings.store(pBar ? pBar->GetSafeHwnd() : nullptr, std::memory_order_release);
}

HWND GetDialogRemoteControlSettingsWindow()
{
    return s_hDialogRemoteControlSettings.load(std::memory_order_acquire);
}

BOOL CDialogRemoteControlSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 225);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const ControlRow_t& row : CONTROL_ROWS)
    {
        const CRect rect = DialogUnitRect(row.x, row.y, row.cx, row.cy);
        if (row.eKind == KIND_STATIC)
        {
            auto pStatic = std::make_unique<CStatic>();
            if (!pStatic->Create(row.pszText, WS_CHILD | WS_VISIBLE | SS_LEFT, rect, this, row.nID))
                return FALSE;
            m_arrControls.push_back(std::move(pStatic));
            continue;
        }
        const DWORD dwStyle = row.eKind == KIND_GROUP   ? BS_GROUPBOX
                              : row.eKind == KIND_CHECK ? BS_CHECKBOX | WS_TABSTOP
                                                        : BS_PUSHBUTTON | WS_TABSTOP;
        auto pButton = std::make_unique<CButton>();
        if (!pButton->Create(row.pszText, WS_CHILD | WS_VISIBLE | dwStyle, rect, this, row.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pButton));
    }
    return m_comboLocalIP.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
                                 DialogUnitRect(64, 4, 88, 60), this, IDC_COMBO_REMOTE_CONTROL_LOCAL_IP) &&
           m_pCommandsPort->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                   DialogUnitRect(30, 34, 40, 12), this,
                                   IDC_EDIT_REMOTE_CONTROL_COMMANDS_PORT_NUMBER) &&
           m_pNotificationsPort->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                        DialogUnitRect(30, 112, 40, 12), this,
                                        IDC_EDIT_REMOTE_CONTROL_NOTIFICATIONS_PORT_NUMBER) &&
           m_pBufferIndicator->Create(this, IDC_PROGRESS_REMOTE_NOTIF_BUFFER,
                                      DialogUnitRect(56, 132, 50, 10)) &&
           m_listNotifications.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LBS_NOTIFY,
                                      DialogUnitRect(10, 158, 136, 56), this, IDC_LIST_REMOTE_NOTIFS_ENABLED);
}

void CDialogRemoteControlSettings::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    SetWindowText(CAPTION);
    const CRemoteControlSettings* pSettings = GetRemoteControlSettings();
    const struct
    {
        CNumericColorEdit* pEdit;
        UINT nID;
        const char* pszName;
        int iPort;
    } ports[] = {
        {m_pCommandsPort.get(), IDC_EDIT_REMOTE_CONTROL_COMMANDS_PORT_NUMBER, "Port Number (Commands)",
         pSettings ? pSettings->GetCommandsPort() : 0},
        {m_pNotificationsPort.get(), IDC_EDIT_REMOTE_CONTROL_NOTIFICATIONS_PORT_NUMBER,
         "Port Number (Notifications)", pSettings ? pSettings->GetNotificationsPort() : 0},
    };
    for (const auto& port : ports)
    {
        port.pEdit->SubclassEdit(static_cast<int>(port.nID), this, false, PORT_DIGITS, 0, true, port.iPort,
                                 port.pszName);
        port.pEdit->SetSteps(0, 1, 10, 10);
        port.pEdit->RefreshColor(false, true);
    }
    m_comboLocalIP.ResetContent();
    if (pSettings)
    {
        std::vector<CString> arrAddresses;
        pSettings->GetLocalIPList(&arrAddresses);
        const CString strCurrent = pSettings->GetLocalIP();
        for (const CString& strAddress : arrAddresses)
        {
            const int i = m_comboLocalIP.AddString(strAddress);
            if (strAddress == strCurrent)
                m_comboLocalIP.SetCurSel(i);
        }
    }
    m_pBufferIndicator->Initialize();
    m_listNotifications.ResetContent();
    std::vector<CString> arrTypes;
    CRemoteNotificationManager::GetTypeNames(&arrTypes);
    const CRemoteNotificationManager* pManager = GetRemoteNotificationManager();
    for (std::size_t i = 0; i < arrTypes.size(); ++i)
    {
        const int iItem = m_listNotifications.AddString(arrTypes[i]);
        m_listNotifications.SetCheck(iItem, pManager && pManager->IsEnabled(static_cast<int>(i)) ? 1 : 0);
    }
    for (const ToolTipRow_t& row : TOOLTIP_ROWS)
        AddToolTip(row.nID, row.pszText);
    AddToolTipNoText(IDC_STATIC_REMOTE_CONTROL_COMMANDS_CONN);
    AddToolTipNoText(IDC_STATIC_REMOTE_CONTROL_NOTIFICATIONS_CONN);
    AddPanel(static_cast<int>(IDC_PANEL_REMOTE_NOTIFICATIONS), true, false);
    ShowServerState();
    SetDialogRemoteControlSettings(this);
}

CString CDialogRemoteControlSettings::GetToolTipHeader(UINT nID)
{
    const CRemoteCommunicationThread* pServer = nullptr;
    if (nID == IDC_STATIC_REMOTE_CONTROL_COMMANDS_CONN)
        pServer = GetRemoteControlThreadCommands();
    else if (nID == IDC_STATIC_REMOTE_CONTROL_NOTIFICATIONS_CONN)
        pServer = GetNotificationsServer();
    else
        return CString();
    CString strHeader;
    strHeader.Format("Status: %s", ConnectionText(pServer).GetString());
    return strHeader;
}

void CDialogRemoteControlSettings::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // The bar answers for its controls and follows the servers at every pass.
    UpdateDialogControls(this, FALSE);
    ShowServerState();
}

void CDialogRemoteControlSettings::SetText(UINT nID, const CString& strText)
{
    CWnd* pControl = GetDlgItem(static_cast<int>(nID));
    if (!pControl)
        return;
    CString strOld;
    pControl->GetWindowText(strOld);
    if (strOld != strText)
        pControl->SetWindowText(strText);
}

void CDialogRemoteControlSettings::ShowServerState()
{
    const CRemoteControlThreadCommands* pCommands = GetRemoteControlThreadCommands();
    const CRemoteControlThreadNotifications* pNotifications = GetNotificationsServer();
    SetText(IDC_STATIC_REMOTE_CONTROL_COMMANDS_CONN, ConnectionText(pCommands));
    SetText(IDC_STATIC_REMOTE_CONTROL_NOTIFICATIONS_CONN, ConnectionText(pNotifications));
    CString strQueue;
    strQueue.Format("Commands in queue: %d", pCommands ? pCommands->GetQueueCount() : 0);
    SetText(IDC_STATIC_REMOTE_CONTROL_COMMANDS_IN_QUEUE, strQueue);
    if (pNotifications)
        m_pBufferIndicator->SetUsage(pNotifications->GetQueueCount(), pNotifications->GetQueueMaxSize());
    else
        m_pBufferIndicator->SetUsage(0, 1);
}

void CDialogRemoteControlSettings::OnLocalIPChanged()
{
    const int i = m_comboLocalIP.GetCurSel();
    CRemoteControlSettings* pSettings = GetRemoteControlSettings();
    if (i < 0 || !pSettings)
        return;
    CString strAddress;
    m_comboLocalIP.GetLBText(i, strAddress);
    pSettings->SetLocalIP(strAddress);
}

void CDialogRemoteControlSettings::OnRunCommands()
{
    CDADoc* pDoc = GetDADoc();
    CRemoteControlSettings* pSettings = GetRemoteControlSettings();
    if (!pDoc || !pSettings)
        return;
    const bool bEnable = !pDoc->HasRemoteCommandsThread();
    if (bEnable && !pSettings->ArePortsValid())
    {
        ShowMessage(SAME_PORTS_TEXT);
        return;
    }
    CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands();
    const bool bBusy = pServer && (pServer->HasPendingCommand() || pServer->IsCancellableCommandRunning() ||
                                   pServer->GetQueueCount() > 0);
    if (!bEnable && bBusy)
    {
        if (ShowMessageBox(DISABLE_COMMANDS_QUESTION, MB_YESNO) != IDYES)
            return;
        pServer->EmptyQueue();
        pServer->CancelCurrentCommand();
    }
    pDoc->SetRemoteCommandsEnabled(bEnable);
    pSettings->SetAllowCommands(bEnable);
}

void CDialogRemoteControlSettings::OnNotifyEvents()
{
    CDADoc* pDoc = GetDADoc();
    CRemoteControlSettings* pSettings = GetRemoteControlSettings();
    if (!pDoc || !pSettings)
        return;
    const bool bEnable = !pDoc->HasRemoteNotificationsThread();
    if (bEnable && !pSettings->ArePortsValid())
    {
        ShowMessage(SAME_PORTS_TEXT);
        return;
    }
    pDoc->SetRemoteNotificationsEnabled(bEnable);
    pSettings->SetAllowNotifications(bEnable);
}

void CDialogRemoteControlSettings::OnResetCommands()
{
    if (CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands())
        pServer->ResetConnection();
}

void CDialogRemoteControlSettings::OnResetNotifications()
{
    if (CRemoteControlThreadNotifications* pServer = GetNotificationsServer())
        pServer->ResetConnection();
}

void CDialogRemoteControlSettings::OnEmptyCommands()
{
    if (CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands())
        pServer->EmptyQueue();
}

void CDialogRemoteControlSettings::OnEmptyNotifications()
{
    if (CRemoteNotificationManager* pManager = GetRemoteNotificationManager())
        pManager->EmptyQueue();
}

void CDialogRemoteControlSettings::OnCancelCurrent()
{
    if (CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands())
        pServer->CancelCurrentCommand();
}

void CDialogRemoteControlSettings::OnNotificationChecked()
{
    CRemoteNotificationManager* pManager = GetRemoteNotificationManager();
    if (!pManager)
        return;
    for (int i = 0; i < m_listNotifications.GetCount(); ++i)
        pManager->SetEnabled(i, m_listNotifications.GetCheck(i) == 1);
}

LRESULT CDialogRemoteControlSettings::OnPortEntered(WPARAM, LPARAM lParam)
{
    auto* pEdit = reinterpret_cast<CNumericColorEdit*>(lParam);
    CRemoteControlSettings* pSettings = GetRemoteControlSettings();
    if (!pSettings || (pEdit != m_pCommandsPort.get() && pEdit != m_pNotificationsPort.get()))
        return 0;
    const int iPort = static_cast<int>(pEdit->GetValue());
    if (pEdit->GetName() == "Port Number (Commands)")
        pSettings->SetCommandsPort(iPort);
    else
        pSettings->SetNotificationsPort(iPort);
    pEdit->RefreshColor(false, true);
    return 0;
}

LRESULT CDialogRemoteControlSettings::OnCurrentCommand(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 1)
    {
        const auto* pLine = reinterpret_cast<CString*>(lParam);
        SetText(IDC_STATIC_REMOTE_CONTROL_CURRENT_COMMAND, "Current: " + (pLine ? *pLine : CString()));
        delete pLine;
    }
    else if (wParam == 0)
        SetText(IDC_STATIC_REMOTE_CONTROL_CURRENT_COMMAND, "Current: none");
    return 0;
}

void CDialogRemoteControlSettings::OnUpdateLocalIP(CCmdUI* pCmdUI)
{
    const CDADoc* pDoc = GetDADoc();
    pCmdUI->Enable(!pDoc || (!pDoc->HasRemoteCommandsThread() && !pDoc->HasRemoteNotificationsThread()));
}

void CDialogRemoteControlSettings::OnUpdateRunCommands(CCmdUI* pCmdUI)
{
    const CDADoc* pDoc = GetDADoc();
    pCmdUI->SetCheck(pDoc && pDoc->HasRemoteCommandsThread() ? 1 : 0);
}

void CDialogRemoteControlSettings::OnUpdateNotifyEvents(CCmdUI* pCmdUI)
{
    const CDADoc* pDoc = GetDADoc();
    pCmdUI->SetCheck(pDoc && pDoc->HasRemoteNotificationsThread() ? 1 : 0);
}

void CDialogRemoteControlSettings::OnUpdateCommandsPort(CCmdUI* pCmdUI)
{
    const CDADoc* pDoc = GetDADoc();
    pCmdUI->Enable(!pDoc || !pDoc->HasRemoteCommandsThread());
}

void CDialogRemoteControlSettings::OnUpdateNotificationsPort(CCmdUI* pCmdUI)
{
    const CDADoc* pDoc = GetDADoc();
    pCmdUI->Enable(!pDoc || !pDoc->HasRemoteNotificationsThread());
}

void CDialogRemoteControlSettings::OnUpdateCommandsServer(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetRemoteControlThreadCommands() != nullptr);
}

void CDialogRemoteControlSettings::OnUpdateNotificationsServer(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetNotificationsServer() != nullptr);
}

void CDialogRemoteControlSettings::OnUpdateEmptyCommands(CCmdUI* pCmdUI)
{
    const CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands();
    pCmdUI->Enable(pServer && pServer->GetQueueCount() > 0);
}

void CDialogRemoteControlSettings::OnUpdateCancelCurrent(CCmdUI* pCmdUI)
{
    const CRemoteControlThreadCommands* pServer = GetRemoteControlThreadCommands();
    pCmdUI->Enable(pServer && pServer->IsCancellableCommandRunning());
}

void CDialogRemoteControlSettings::OnUpdateBuffer(CCmdUI* pCmdUI)
{
    m_pBufferIndicator->Enable(pCmdUI, GetNotificationsServer() != nullptr);
}
