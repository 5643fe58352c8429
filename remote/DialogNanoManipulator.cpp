#include "remote/DialogNanoManipulator.h"

#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericEdit.h"
#include "foundation/Logger.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"
#include "remote/NanoManipulator.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogNanoManipulator, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS, &CDialogNanoManipulator::OnListenConnections)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS,
                     &CDialogNanoManipulator::OnUpdateListenConnections)
ON_MESSAGE(WM_NANOMANIPULATOR_CONNECTED, &CDialogNanoManipulator::OnClientConnected)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "NanoManipulator";
constexpr char LISTEN_TEXT[] = "Listen connections";
constexpr char IGNORE_TEXT[] = "Ignore connections";
constexpr char CONNECTED_TEXT[] = "Connected";
constexpr char NOT_CONNECTED_TEXT[] = "Not Connected";
// The semaphore fills its button.
constexpr double SEMAPHORE_FRACTION = 0.9;
} // namespace

CDialogNanoManipulator::CDialogNanoManipulator()
    : m_pEditStabilizationTime(std::make_unique<CNumericEdit>()), m_pStatusLabel(std::make_unique<CStatic>()),
      m_pStatus(std::make_unique<CStatic>()), m_pSemaphore(std::make_unique<CButton>()),
      m_pListen(std::make_unique<CButton>()), m_pStabilizationLabel(std::make_unique<CStatic>())
{
}

CDialogNanoManipulator::~CDialogNanoManipulator()
{
    StopServer();
}

BOOL CDialogNanoManipulator::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 66);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    CEdit* pEdit = m_pEditStabilizationTime.get();
    return m_pStatusLabel->Create("Status:", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(6, 8, 26, 10),
                                  this, IDC_STATIC) &&
           m_pStatus->Create(NOT_CONNECTED_TEXT, WS_CHILD | WS_VISIBLE | SS_LEFT,
                             DialogUnitRect(34, 8, 80, 10), this, IDC_STATIC_NANOMANIPULATOR_STATUS) &&
           m_pSemaphore->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, DialogUnitRect(126, 4, 22, 18),
                                this, IDC_STATIC_NANOMANIPULATOR_SEMAPHORE) &&
           m_pListen->Create(LISTEN_TEXT, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             DialogUnitRect(6, 26, 144, 14), this,
                             IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS) &&
           m_pStabilizationLabel->Create("Stabilization time (ms):", WS_CHILD | WS_VISIBLE | SS_LEFT,
                                         DialogUnitRect(6, 48, 84, 10), this, IDC_STATIC) &&
           pEdit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_RIGHT,
                         DialogUnitRect(94, 46, 56, 12), this, IDC_EDIT_NANOMANIPULATOR_STABILIZATION_TIME);
}

void CDialogNanoManipulator::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(TITLE);
    m_pEditStabilizationTime->SubclassEdit(IDC_EDIT_NANOMANIPULATOR_STABILIZATION_TIME, this, false, 6, 0,
                                           true, 0, "Stabilization time");
    m_pEditStabilizationTime->SetValue(0);
    ShowSemaphore(IDI_ICON_SEMAPHORE_RED);
}

void CDialogNanoManipulator::OnDestroy()
{
    // The last icon the semaphore shows is the bar's to free.
    DestroyButtonIcon(m_pSemaphore.get());
    CZoltDialogBar::OnDestroy();
}

void CDialogNanoManipulator::ShowSemaphore(UINT nIcon)
{
    m_nSemaphoreIcon = nIcon;
    SetButtonIcon(nIcon, m_pSemaphore.get(), SEMAPHORE_FRACTION);
}

void CDialogNanoManipulator::StopServer()
{
    if (!m_pNanoManipulator)
        return;
    if (!m_pNanoManipulator->Stop())
    {
        // Its worker may still use it: it stays for the rest of the run.
        LogMessage(
            "[CDialogNanoManipulator::StopServer] The server's worker did not end: the server is kept");
        (void)m_pNanoManipulator.release();
        return;
    }
    m_pNanoManipulator.reset();
}

void CDialogNanoManipulator::OnListenConnections()
{
    m_bListening = !m_bListening;
    if (m_bListening)
    {
        m_pListen->SetWindowText(IGNORE_TEXT);
        if (!m_pNanoManipulator)
        {
            m_pNanoManipulator = std::make_unique<CNanoManipulator>(NANOMANIPULATOR_SLEEP_MS, this);
            m_pNanoManipulator->SetStabilizationTime(GetStabilizationTime());
        }
        if (!m_pNanoManipulator->IsClientConnected())
            ShowSemaphore(IDI_ICON_SEMAPHORE_YELLOW);
        return;
    }
    m_pListen->SetWindowText(LISTEN_TEXT);
    StopServer();
    SetConnected(false);
    ShowSemaphore(IDI_ICON_SEMAPHORE_RED);
}

void CDialogNanoManipulator::SetConnected(bool bConnected)
{
    m_bConnected = bConnected;
    if (m_pStatus->GetSafeHwnd())
        m_pStatus->SetWindowText(bConnected ? CONNECTED_TEXT : NOT_CONNECTED_TEXT);
    ShowSemaphore(bConnected     ? IDI_ICON_SEMAPHORE_GREEN
                  : m_bListening ? IDI_ICON_SEMAPHORE_YELLOW
                                 : IDI_ICON_SEMAPHORE_RED);
}

LRESULT CDialogNanoManipulator::OnClientConnected(WPARAM wParam, LPARAM)
{
    // A late notice of a server that has gone since changes nothing.
    if (m_pNanoManipulator)
        SetConnected(wParam != 0);
    return 0;
}

int CDialogNanoManipulator::GetStabilizationTime() const
{
    return static_cast<int>(m_pEditStabilizationTime->GetValue());
}

CString CDialogNanoManipulator::GetStatusText() const
{
    CString strText;
    if (m_pStatus->GetSafeHwnd())
        m_pStatus->GetWindowText(strText);
    return strText;
}

CString CDialogNanoManipulator::GetButtonText() const
{
    CString strText;
    if (m_pListen->GetSafeHwnd())
        m_pListen->GetWindowText(strText);
    return strText;
}

void CDialogNanoManipulator::OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL /*bDisableIfNoHndler*/)
{
    if (m_pNanoManipulator)
        m_pNanoManipulator->SetStabilizationTime(GetStabilizationTime());
    UpdateDialogControls(this, FALSE);
}

void CDialogNanoManipulator::OnUpdateListenConnections(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CDialogNanoManipulator::OnLineAcquired(int iRow)
{
    if (m_pNanoManipulator)
        m_pNanoManipulator->OnLineAcquired(iRow);
}

void CDialogNanoManipulator::CheckForChanges()
{
    if (m_pNanoManipulator)
        m_pNanoManipulator->CheckForChanges();
}

void CDialogNanoManipulator::FollowScanPanels()
{
    if (const CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->m_pDialogNanoManipulator)
        pFrame->m_pDialogNanoManipulator->CheckForChanges();
}

void CDialogNanoManipulator::SetDynamicMode(bool bDynamic)
{
    if (m_pNanoManipulator)
        m_pNanoManipulator->SetDynamicMode(bDynamic);
}
