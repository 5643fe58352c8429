#include "shell/DialogMoreWindows.h"

#include "controls/ControlHelpers.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WinApp.h"
#include "resources/Resource.h"

namespace
{
CMDIFrameWnd* MainMDIFrame()
{
    return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
}

void EnableItem(CWnd* pDialog, int nID, bool bEnable)
{
    if (CWnd* pItem = pDialog->GetDlgItem(nID))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogMoreWindows, CDialogResizing)
ON_WM_SIZE()
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_MORE_WINDOWS, &CDialogMoreWindows::OnSelChangeList)
ON_CONTROL(LBN_DBLCLK, IDC_LIST_MORE_WINDOWS, &CDialogMoreWindows::OnActivate)
ON_COMMAND(IDC_ACTIVATE, &CDialogMoreWindows::OnActivate)
ON_COMMAND(IDC_CLOSE, &CDialogMoreWindows::OnCloseWindows)
ON_COMMAND(IDC_SAVE, &CDialogMoreWindows::OnSave)
ON_COMMAND(IDC_BUTTON_SELECT_ALL, &CDialogMoreWindows::OnSelectAll)
END_MESSAGE_MAP()

CDialogMoreWindows::CDialogMoreWindows(CWnd* pParentWnd)
    : CDialogResizing(IDD_DIALOG_MORE_WINDOWS, pParentWnd)
{
    SetTemplateInDialogUnits(
        290, 170,
        {{"ListBox", "", LBS_SORT | LBS_NOTIFY | LBS_MULTIPLESEL | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, 7, 7,
          276, 132, IDC_LIST_MORE_WINDOWS},
         {"Button", "Activate", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 148, 50, 14, IDC_ACTIVATE},
         {"Button", "Close Windows", WS_TABSTOP, 62, 148, 60, 14, IDC_CLOSE},
         {"Button", "Save", WS_TABSTOP, 127, 148, 45, 14, IDC_SAVE},
         {"Button", "Select All", WS_TABSTOP, 177, 148, 50, 14, IDC_BUTTON_SELECT_ALL},
         {"Button", "Close", WS_TABSTOP, 233, 148, 50, 14, IDCANCEL}});
}

void CDialogMoreWindows::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_MORE_WINDOWS, m_listWindows);
}

BOOL CDialogMoreWindows::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("More Windows");
    FillList();
    SetListBoxHorizontalExtent(&m_listWindows);
    m_bInitialized = true;
    return TRUE;
}

void CDialogMoreWindows::OnSize(UINT nType, int cx, int cy)
{
    CDialogResizing::OnSize(nType, cx, cy);
    if (m_bInitialized)
        SetListBoxHorizontalExtent(&m_listWindows);
}

void CDialogMoreWindows::FillList()
{
    m_listWindows.ResetContent();
    const CMDIFrameWnd* pFrame = MainMDIFrame();
    if (pFrame)
    {
        const CMDIChildWnd* pActive = pFrame->MDIGetActive();
        for (CMDIChildWnd* pChild : pFrame->GetMDIChildren())
        {
            CString strTitle;
            pChild->GetWindowText(strTitle);
            const int nIndex = m_listWindows.AddString(strTitle);
            if (nIndex < 0)
                continue;
            m_listWindows.SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pChild->GetSafeHwnd()));
            if (pChild == pActive)
                m_listWindows.SetSel(nIndex, TRUE);
        }
    }
    UpdateButtons();
}

void CDialogMoreWindows::UpdateButtons()
{
    const int nSelected = m_listWindows.GetSelCount();
    EnableItem(this, IDC_CLOSE, nSelected > 0);
    EnableItem(this, IDC_SAVE, nSelected > 0);
    EnableItem(this, IDC_ACTIVATE, nSelected == 1);
}

std::vector<HWND> CDialogMoreWindows::SelectedWindows() const
{
    std::vector<HWND> arrWindows;
    for (int i = 0; i < m_listWindows.GetCount(); ++i)
        if (m_listWindows.GetSel(i) > 0)
            arrWindows.push_back(reinterpret_cast<HWND>(m_listWindows.GetItemData(i)));
    return arrWindows;
}

void CDialogMoreWindows::RefillOrEnd()
{
    FillList();
    if (m_listWindows.GetCount() == 0)
        EndDialog(IDOK);
}

void CDialogMoreWindows::OnSelChangeList()
{
    UpdateButtons();
}

void CDialogMoreWindows::OnActivate()
{
    const std::vector<HWND> arrWindows = SelectedWindows();
    CMDIFrameWnd* pFrame = MainMDIFrame();
    CWnd* pClient = pFrame ? CWnd::FromHandle(pFrame->m_hWndMDIClient) : nullptr;
    if (arrWindows.empty() || !pClient || !IsWindow(arrWindows.front()))
        return;
    pClient->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(arrWindows.front()));
}

void CDialogMoreWindows::OnCloseWindows()
{
    const std::vector<HWND> arrWindows = SelectedWindows();
    if (arrWindows.empty())
        return;
    // A window may take another with it (the last view of a document): each is looked up anew.
    for (HWND hWnd : arrWindows)
        if (IsWindow(hWnd))
            CWnd::FromHandle(hWnd)->SendMessage(WM_CLOSE);
    RefillOrEnd();
}

void CDialogMoreWindows::OnSave()
{
    const std::vector<HWND> arrWindows = SelectedWindows();
    if (arrWindows.empty())
        return;
    for (HWND hWnd : arrWindows)
        if (IsWindow(hWnd))
            CWnd::FromHandle(hWnd)->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    RefillOrEnd();
}

void CDialogMoreWindows::OnSelectAll()
{
    if (m_listWindows.GetCount() > 0)
        m_listWindows.SelItemRange(TRUE, 0, m_listWindows.GetCount() - 1);
}
