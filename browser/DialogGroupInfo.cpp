#include "browser/DialogGroupInfo.h"

#include "acquisition/GlobalAccessors.h"
#include "browser/GraphGroup.h"
#include "browser/GraphGroupDoc.h"
#include "browser/GraphGroupView.h"
#include "controls/ProgressInStatus.h"
#include "data/Graph.h"
#include "files/GraphReader.h"
#include "foundation/ZoltMessages.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Menu.h"
#include "process/GraphProcess.h"
#include "process/GraphProcessContextInterface.h"
#include "process/GraphProcessList.h"
#include "resources/Resource.h"
#include "shell/ZoltFileDialog.h"

BEGIN_MESSAGE_MAP(CDialogGroupInfo, CDialogResizing)
ON_WM_CONTEXTMENU()
ON_COMMAND(IDC_BUTTON_REMOVE_LAST_PROCESS, &CDialogGroupInfo::OnRemoveLastProcess)
ON_COMMAND(IDC_BUTTON_PREVIEW_GRAPH_GROUP, &CDialogGroupInfo::OnPreview)
ON_COMMAND(ID_GROUP_SET_REPRESENTATIVE_FILE, &CDialogGroupInfo::OnSetRepresentativeFile)
ON_COMMAND(ID_GROUP_ADD_FILE, &CDialogGroupInfo::OnAddFiles)
ON_COMMAND(ID_GROUP_REMOVE_FILE, &CDialogGroupInfo::OnRemoveFile)
ON_MESSAGE(WM_GRAPH_PROCESS_LIST, &CDialogGroupInfo::OnGraphProcessList)
END_MESSAGE_MAP()

namespace
{
// Room for the names of the files added at once.
constexpr int ADD_FILES_NAME_BUFFER = 10000;
} // namespace

CDialogGroupInfo::CDialogGroupInfo(CGraphGroupView* pView, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_GRAPH_GROUP_INFO, pParent), m_pView(pView)
{
    if (m_pView && m_pView->GetProcesses())
        m_pChain = new CGraphProcessList(*m_pView->GetProcesses());
    else
        m_pChain = new CGraphProcessList;
    if (const CGraphGroup* pGroup = m_pView ? m_pView->GetGroup() : nullptr)
        m_pGroup = new CGraphGroup(*pGroup);
    SetTemplateInDialogUnits(
        320, 250,
        {{"Button", "Files", BS_GROUPBOX, 7, 7, 306, 100, IDC_STATIC},
         {"SysListView32", "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, 14, 19, 292, 81,
          IDC_LIST_FILES_IN_GROUP},
         {"Button", "Processes", BS_GROUPBOX, 7, 112, 150, 110, IDC_STATIC},
         {"SysListView32", "", LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP, 14, 124, 136, 72,
          IDC_LIST_PROCESSES_IN_GROUP},
         {"Button", "Remove Last", WS_TABSTOP, 14, 201, 60, 14, IDC_BUTTON_REMOVE_LAST_PROCESS},
         {"Button", "Preview", BS_GROUPBOX, 163, 112, 150, 110, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW, 170, 124, 80, 80, IDC_BUTTON_PREVIEW_PROCESS},
         {"Button", "Preview", WS_TABSTOP, 256, 124, 50, 14, IDC_BUTTON_PREVIEW_GRAPH_GROUP},
         {"Button", "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 203, 229, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 263, 229, 50, 14, IDCANCEL}});
}

CDialogGroupInfo::~CDialogGroupInfo()
{
    StopPreview();
    m_preview.DeleteGraph();
    delete m_pChain;
    delete m_pGroup;
    delete m_pProgress;
    delete m_pPreviewSource;
}

void CDialogGroupInfo::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_FILES_IN_GROUP, m_listFiles);
    DDX_Control(pDX, IDC_LIST_PROCESSES_IN_GROUP, m_listProcesses);
    DDX_Control(pDX, IDC_BUTTON_PREVIEW_PROCESS, m_preview);
}

BOOL CDialogGroupInfo::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Group Information");
    m_preview.InitPreview();
    SIZE removed{};
    m_preview.MakeSquare(&removed);
    m_listFiles.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect rcFiles;
    m_listFiles.GetClientRect(&rcFiles);
    m_listFiles.InsertColumn(0, "Index", LVCFMT_LEFT, static_cast<int>(rcFiles.Width() * 0.2));
    m_listFiles.InsertColumn(1, "File Name", LVCFMT_LEFT, static_cast<int>(rcFiles.Width() * 1.2));
    FillFileRows();
    m_listProcesses.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect rcProcesses;
    m_listProcesses.GetClientRect(&rcProcesses);
    m_listProcesses.InsertColumn(0, "Index", LVCFMT_LEFT, static_cast<int>(rcProcesses.Width() * 0.4));
    m_listProcesses.InsertColumn(1, "Process", LVCFMT_LEFT, static_cast<int>(rcProcesses.Width() * 1.2));
    FillProcessRows();
    AddToolTip(IDC_LIST_FILES_IN_GROUP, FILE_LIST_TIP);
    UpdateControls();
    return TRUE;
}

void CDialogGroupInfo::FillFileRows()
{
    m_listFiles.DeleteAllItems();
    for (int i = 0; m_pGroup && i < m_pGroup->GetNumberOfFiles(); ++i)
    {
        CString strIndex;
        strIndex.Format("%d", i);
        m_listFiles.InsertItem(i, strIndex);
        m_listFiles.SetItemText(i, 1, m_pGroup->GetFileName(i));
    }
    if (m_listFiles.GetItemCount() > 0)
        m_listFiles.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    UpdateControls();
}

void CDialogGroupInfo::FillProcessRows()
{
    m_listProcesses.DeleteAllItems();
    for (int i = 0; i < m_pChain->GetSize(); ++i)
    {
        CString strIndex;
        strIndex.Format("%d", i);
        m_listProcesses.InsertItem(i, strIndex);
        const CGraphProcess* pProcess = m_pChain->GetAt(i);
        m_listProcesses.SetItemText(i, 1, pProcess ? pProcess->GetName() : CString());
    }
}

int CDialogGroupInfo::GetSelectedFile() const
{
    return m_listFiles.GetSafeHwnd() ? m_listFiles.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CDialogGroupInfo::UpdateControls()
{
    if (!GetSafeHwnd())
        return;
    const auto Enable = [this](UINT nID, bool bEnable)
    {
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
    };
    Enable(IDC_BUTTON_REMOVE_LAST_PROCESS, !m_bPreviewRunning && m_pChain->GetSize() > 0);
    Enable(IDC_BUTTON_PREVIEW_GRAPH_GROUP, m_bPreviewRunning || GetSelectedFile() >= 0);
    if (CWnd* pPreview = GetDlgItem(IDC_BUTTON_PREVIEW_GRAPH_GROUP))
        pPreview->SetWindowText(m_bPreviewRunning ? "Stop" : "Preview");
    for (UINT nID :
         {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDC_LIST_FILES_IN_GROUP),
          static_cast<UINT>(IDC_LIST_PROCESSES_IN_GROUP)})
        Enable(nID, !m_bPreviewRunning);
}

void CDialogGroupInfo::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (pWnd && pWnd->GetSafeHwnd() == m_listFiles.GetSafeHwnd())
        ShowFileListMenu(point);
}

void CDialogGroupInfo::ShowFileListMenu(CPoint point)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    // The first file is the window's: it is neither removed nor chosen again here.
    const UINT nOnOthers = GetSelectedFile() > 0 ? MF_ENABLED : MF_GRAYED;
    menu.AppendMenu(MF_STRING | nOnOthers, ID_GROUP_SET_REPRESENTATIVE_FILE,
                    "Set this file as representative");
    menu.AppendMenu(MF_STRING, ID_GROUP_ADD_FILE, "Add files...");
    menu.AppendMenu(MF_STRING | nOnOthers, ID_GROUP_REMOVE_FILE, "Remove this file");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CDialogGroupInfo::OnSetRepresentativeFile()
{
    if (m_pGroup && GetSelectedFile() > 0 && m_pGroup->SetRepresentativeFile(GetSelectedFile()))
        m_bModified = true;
    FillFileRows();
}

void CDialogGroupInfo::OnRemoveFile()
{
    if (m_pGroup && GetSelectedFile() > 0 && m_pGroup->RemoveFile(GetSelectedFile()))
        m_bModified = true;
    FillFileRows();
}

void CDialogGroupInfo::OnAddFiles()
{
    if (!m_pGroup)
        return;
    const CGraph* pGraph = m_pGroup->GetGraph();
    CStringArray arrPaths;
    SelectFilesToOpen(pGraph && pGraph->IsImageSTM(), pGraph && pGraph->IsCurve(), &arrPaths,
                      ADD_FILES_NAME_BUFFER, this);
    if (arrPaths.IsEmpty())
        return;
    std::vector<CString> files;
    for (int i = 0; i < arrPaths.GetSize(); ++i)
        files.push_back(arrPaths[i]);
    m_pGroup->AddFiles(files);
    m_bModified = true;
    FillFileRows();
}

void CDialogGroupInfo::OnRemoveLastProcess()
{
    if (m_bPreviewRunning || !m_pChain->RemoveLast())
        return;
    FillProcessRows();
    UpdateControls();
}

void CDialogGroupInfo::StopPreview()
{
    if (m_bPreviewRunning)
        m_pChain->Stop();
    m_bPreviewRunning = false;
    delete m_pProgress;
    m_pProgress = nullptr;
}

void CDialogGroupInfo::OnPreview()
{
    if (m_bPreviewRunning)
    {
        StopPreview();
        m_preview.DeleteGraph();
        delete m_pPreviewSource;
        m_pPreviewSource = nullptr;
        m_preview.Invalidate();
        UpdateControls();
        return;
    }
    const int iRow = GetSelectedFile();
    const CGraphReader* pReader = GetGraphReader();
    CZoltStream stream;
    if (iRow < 0 || !pReader || !stream.Open(m_listFiles.GetItemText(iRow, 1)))
        return;
    delete m_pPreviewSource;
    m_pPreviewSource = nullptr;
    m_preview.DeleteGraph();
    CGraph* pGraph = nullptr;
    int iCount = 0;
    if (pReader->ReadSingleGraph(&stream, &pGraph, &iCount, GRAPH_FILE_TYPE_NONE) != GRAPH_READ_OK || !pGraph)
    {
        delete pGraph;
        return;
    }
    m_pPreviewSource = pGraph;
    m_bPreviewRunning = m_pChain->Start(m_pPreviewSource, this);
    UpdateControls();
}

LRESULT CDialogGroupInfo::OnGraphProcessList(WPARAM wParam, LPARAM lParam)
{
    CGraphProcessContextInterface* pContext = CGraphProcessContextInterface::FromHandle(lParam);
    switch (wParam)
    {
    case GRAPH_PROCESS_NOTIFY_STARTED:
        delete m_pProgress;
        m_pProgress = new CProgressInStatus("Processing...", pContext ? pContext->GetTotal() : 0);
        break;
    case GRAPH_PROCESS_NOTIFY_PROGRESS:
        if (m_pProgress)
            m_pProgress->StepIt();
        break;
    case GRAPH_PROCESS_NOTIFY_FINISHED:
    {
        m_bPreviewRunning = false;
        delete m_pPreviewSource;
        m_pPreviewSource = nullptr;
        CGraph* pOutput = nullptr;
        if (pContext && pContext->TakeOutput(&pOutput, 0) == GRAPH_PROCESS_RESULT_OK && pOutput)
        {
            if (m_pGroup)
                m_pGroup->ApplyDisplay(pOutput);
            m_preview.DeleteGraph();
            m_preview.SetGraph(pOutput);
            m_preview.InitPreview();
            m_preview.Invalidate();
        }
        delete pContext;
        delete m_pProgress;
        m_pProgress = nullptr;
        UpdateControls();
        break;
    }
    default:
        break;
    }
    return 0;
}

void CDialogGroupInfo::OnOK()
{
    if (m_bPreviewRunning)
        return;
    if (m_pView)
    {
        if (m_pGroup)
            m_pView->SetGroupAndRefresh(m_pGroup, false);
        m_pGroup = nullptr;
        m_pView->SetProcesses(m_pChain);
        m_pChain = new CGraphProcessList;
        if (m_bModified && m_pView->GetGroupDocument())
            m_pView->GetGroupDocument()->SetModifiedFlag(TRUE);
    }
    CDialogResizing::OnOK();
}
