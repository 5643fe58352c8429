#include "remote/DialogNanoManipulator.h"

#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "platform/kits/VrpnConnection.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Static.h"
#include "remote/NanoManipulator.h"

namespace
{
// The worker's pause between two turns of the device (ms).
constexpr int SERVER_SLEEP_TIME_MS = 10;
constexpr double SEMAPHORE_ICON_FRACTION = 0.8;

CDialogNanoManipulator* s_pDialogNanoManipulator = nullptr;

struct ControlRow_t
{
    bool bButton;
    UINT nID;
    const char* pszText;
    int x, y, cx, cy;
};
constexpr ControlRow_t CONTROL_ROWS[] = {
    {false, 0, "Status:", 6, 8, 30, 10},
    {false, IDC_STATIC_NANOMANIPULATOR_STATUS, "Not Connected", 38, 8, 70, 10},
    {true, IDC_STATIC_NANOMANIPULATOR_SEMAPHORE, "", 120, 4, 18, 18},
    {true, IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS, "Listen connections", 6, 26, 144, 14},
    {false, 0, "Stabilization time (ms):", 6, 48, 86, 10},
};
} // namespace

BEGIN_MESSAGE_MAP(CDialogNanoManipulator, CDialogBarResizing)
ON_COMMAND(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS, &CDialogNanoManipulator::OnListenConnections)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS,
                     &CDialogNanoManipulator::OnUpdateListenConnections)
ON_MESSAGE(WM_NANOMANIPULATOR_GUI_CALL, &CDialogNanoManipulator::OnGuiCall)
ON_MESSAGE(WM_NANOMANIPULATOR_CONNECTED, &CDialogNanoManipulator::OnClientConnected)
END_MESSAGE_MAP()

CDialogNanoManipulator::CDialogNanoManipulator()
    : m_iPort(VRPN_DEFAULT_PORT), m_pEditStabilizationTime(std::make_unique<CNumericEdit>(this))
{
}

CDialogNanoManipulator* GetDialogNanoManipulator()
{
    return s_pDialogNanoManipulator;
}

CDialogNanoManipulator::~CDialogNanoManipulator()
{
    if (s_pDialogNanoManipulator == this)
        s_pDialogNanoManipulator = nullptr;
    if (m_pServer)
        m_pServer->Stop();
}

BOOL CDialogNanoManipulator::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 66);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const ControlRow_t& row : CONTROL_ROWS)
    {
        const CRect rect = DialogUnitRect(row.x, row.y, row.cx, row.cy);
        if (row.bButton)
        {
            auto pButton = std::make_unique<CButton>();
            if (!pButton->Create(row.pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rect, this,
                                 row.nID))
                return FALSE;
            m_arrControls.push_back(std::move(pButton));
            continue;
        }
        auto pStatic = std::make_unique<CStatic>();
        if (!pStatic->Create(row.pszText, WS_CHILD | WS_VISIBLE | SS_LEFT, rect, this, row.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pStatic));
    }
    return m_pEditStabilizationTime->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                            DialogUnitRect(96, 46, 54, 12), this,
                                            IDC_EDIT_NANOMANIPULATOR_STABILIZATION_TIME);
}

void CDialogNanoManipulator::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    SetWindowText(CAPTION);
    m_pEditStabilizationTime->SubclassEdit(static_cast<int>(IDC_EDIT_NANOMANIPULATOR_STABILIZATION_TIME),
                                           this, false, 6, 0, true, 0, "Stabilization time");
    m_pEditStabilizationTime->SetValue(0);
    ShowSemaphore(IDI_ICON_SEMAPHORE_RED);
    s_pDialogNanoManipulator = this;
}

void CDialogNanoManipulator::ShowSemaphore(UINT nIcon)
{
    m_nSemaphoreIcon = nIcon;
    SetButtonIcon(nIcon, dynamic_cast<CButton*>(GetDlgItem(IDC_STATIC_NANOMANIPULATOR_SEMAPHORE)),
                  SEMAPHORE_ICON_FRACTION);
}

void CDialogNanoManipulator::OnListenConnections()
{
    m_bListening = !m_bListening;
    CWnd* pButton = GetDlgItem(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS);
    if (m_bListening)
    {
        if (pButton)
            pButton->SetWindowText("Ignore connections");
        if (!m_pServer)
        {
            m_pServer = std::make_unique<CNanoManipulator>(SERVER_SLEEP_TIME_MS, GetSafeHwnd(), m_iPort);
            m_pServer->m_iStabilizationTime = GetStabilizationTime();
        }
        if (!m_pServer->IsClientConnected())
            ShowSemaphore(IDI_ICON_SEMAPHORE_YELLOW);
        return;
    }
    if (pButton)
        pButton->SetWindowText("Listen connections");
    if (m_pServer)
    {
        m_pServer->Stop();
        m_pServer.reset();
        SetConnected(false);
    }
    ShowSemaphore(IDI_ICON_SEMAPHORE_RED);
}

void CDialogNanoManipulator::SetConnected(bool bConnected)
{
    m_bConnected = bConnected;
    if (CWnd* pStatus = GetDlgItem(IDC_STATIC_NANOMANIPULATOR_STATUS))
        pStatus->SetWindowText(bConnected ? "Connected" : "Not Connected");
    ShowSemaphore(bConnected     ? IDI_ICON_SEMAPHORE_GREEN
                  : m_bListening ? IDI_ICON_SEMAPHORE_YELLOW
                                 : IDI_ICON_SEMAPHORE_RED);
}

int CDialogNanoManipulator::GetStabilizationTime() const
{
    return m_pEditStabilizationTime && m_pEditStabilizationTime->GetSafeHwnd()
               ? static_cast<int>(m_pEditStabilizationTime->GetValue())
               : 0;
}

void CDialogNanoManipulator::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    UpdateDialogControls(this, FALSE);
}

void CDialogNanoManipulator::OnUpdateListenConnections(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // The worker reads the edit's value from the server, never from the window.
    if (m_pServer)
        m_pServer->m_iStabilizationTime = GetStabilizationTime();
}

LRESULT CDialogNanoManipulator::OnGuiCall(WPARAM, LPARAM lParam)
{
    RunGuiCall(lParam);
    return 0;
}

LRESULT CDialogNanoManipulator::OnClientConnected(WPARAM wParam, LPARAM)
{
    // A notice of a server that has been stopped since does not count.
    if (m_pServer)
        SetConnected(wParam != 0);
    return 0;
}

void CDialogNanoManipulator::OnLineAcquired(int iRow)
{
    if (m_pServer)
        m_pServer->OnLineAcquired(iRow);
}

void CDialogNanoManipulator::CheckForChanges()
{
    if (m_pServer)
        m_pServer->CheckForChanges();
}

void CDialogNanoManipulator::SetDynamicMode(bool bDynamic)
{
    if (m_pServer)
        m_pServer->SetDynamicMode(bDynamic);
}
