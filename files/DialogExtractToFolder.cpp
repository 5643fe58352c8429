#include "files/DialogExtractToFolder.h"

#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "data/Graph.h"
#include "files/FileItem.h"
#include "files/GraphReader.h"
#include "files/NativeGraphExtraction.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MultipleDataExtraction.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/View.h"
#include "platform/win/Files.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

BEGIN_MESSAGE_MAP(CDialogExtractToFolder, CZoltDialog)
ON_COMMAND(IDC_BUTTON_SELECT_ALL, &CDialogExtractToFolder::OnSelectAll)
ON_COMMAND(IDC_BUTTON_EXTRACT_BROWSE, &CDialogExtractToFolder::OnBrowse)
ON_COMMAND(IDC_BUTTON_EXTRACT_SELECTED, &CDialogExtractToFolder::OnExtractSelected)
END_MESSAGE_MAP()

CDialogExtractToFolder::CDialogExtractToFolder(const std::vector<CFileItem*>& items, CView* pView,
                                               CWnd* pParentWnd)
    : CZoltDialog(IDD_DIALOG_EXTRACTTOFOLDER, pParentWnd), m_pItems(items), m_pView(pView)
{
    SetTemplateInDialogUnits(
        295, 169,
        {{"Button", "Extraction settings", BS_GROUPBOX, 7, 7, 281, 155, IDC_STATIC},
         {"Static", "Multiple image files from selection:", SS_LEFT, 14, 21, 110, 8, IDC_STATIC},
         {"SysListView32", "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, 14, 31, 169, 91,
          IDC_LIST_EXTRACT_FILES},
         {"Static", "Destination folder:", SS_LEFT, 14, 127, 60, 8, IDC_STATIC},
         {"Edit", "", ES_READONLY | WS_TABSTOP, 14, 139, 244, 14, IDC_EDIT_EXTRACT_DESTINATION},
         {"Button", "...", WS_TABSTOP, 264, 139, 17, 14, IDC_BUTTON_EXTRACT_BROWSE},
         {"Button", "Extract selected files", WS_TABSTOP, 190, 46, 91, 14, IDC_BUTTON_EXTRACT_SELECTED},
         {"Button", "Select all", WS_TABSTOP, 190, 67, 91, 14, IDC_BUTTON_SELECT_ALL},
         {"Button", "Finish", WS_TABSTOP, 190, 88, 91, 14, IDCANCEL}});
}

void CDialogExtractToFolder::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_EXTRACT_FILES, m_listFiles);
    DDX_Text(pDX, IDC_EDIT_EXTRACT_DESTINATION, m_strDestination);
}

BOOL CDialogExtractToFolder::OnInitDialog()
{
    // The destination starts as the current folder, before the controls are filled from it.
    std::vector<char> current(GetCurrentDirectoryA(0, nullptr) + 1);
    if (GetCurrentDirectoryA(static_cast<DWORD>(current.size()), current.data()) != 0)
        m_strDestination = current.data();
    CZoltDialog::OnInitDialog();
    SetWindowText("Extract multiple images to folder");
    m_listFiles.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect rcList;
    m_listFiles.GetClientRect(&rcList);
    m_listFiles.InsertColumn(0, "File Name", LVCFMT_LEFT, static_cast<int>(rcList.Width() * 0.7) - 1);
    m_listFiles.InsertColumn(1, "Images", LVCFMT_LEFT, static_cast<int>(rcList.Width() * 0.3) - 1);
    CNativeGraphExtraction kinds;
    for (int i = 0; i < static_cast<int>(m_pItems.size()); ++i)
    {
        const CFileItem* pItem = m_pItems[i];
        m_listFiles.InsertItem(i, GetFileNameWithExtension(pItem->GetPath()));
        const CGraph* pPreview = pItem->GetGraph();
        CString count = "n";
        if (pPreview)
            count.Format("%d", pPreview->IsMovie() ? kinds.GetNumberOfFrames(pPreview)
                                                   : pItem->GetNumberOfGraphs());
        m_listFiles.SetItemText(i, 1, count);
    }
    m_listFiles.SetFocus();
    m_listFiles.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    UpdateSelectAll();
    return FALSE;
}

BOOL CDialogExtractToFolder::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && pHeader->idFrom == IDC_LIST_EXTRACT_FILES && pHeader->code == LVN_ITEMCHANGED)
        UpdateSelectAll();
    return CZoltDialog::OnNotify(wParam, lParam, pResult);
}

void CDialogExtractToFolder::UpdateSelectAll()
{
    if (CWnd* pSelectAll = GetDlgItem(IDC_BUTTON_SELECT_ALL))
        pSelectAll->EnableWindow(static_cast<int>(m_listFiles.GetSelectedCount()) <
                                 m_listFiles.GetItemCount());
}

void CDialogExtractToFolder::OnSelectAll()
{
    m_listFiles.SetFocus();
    for (int i = 0; i < m_listFiles.GetItemCount(); ++i)
        m_listFiles.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

void CDialogExtractToFolder::OnBrowse()
{
    CString chosen;
    if (!BrowseForFolder(this, m_strDestination, &chosen))
        return;
    m_strDestination = chosen;
    UpdateData(FALSE);
}

void CDialogExtractToFolder::OnExtractSelected()
{
    if (m_listFiles.GetSelectedCount() == 0)
    {
        ShowMessageBox(NO_FILE_SELECTED_TEXT, MB_ICONERROR);
        return;
    }
    CString failed;
    for (int row = m_listFiles.GetNextItem(-1, LVNI_SELECTED); row != -1;
         row = m_listFiles.GetNextItem(row, LVNI_SELECTED))
    {
        if (row >= static_cast<int>(m_pItems.size()))
            break;
        const CString path = m_pItems[row]->GetPath();
        if (!ExtractFile(path))
            failed += "\n" + GetFileNameWithExtension(path);
        if (m_pView)
            m_pView->OnUpdate(nullptr, 0, nullptr);
    }
    if (!failed.IsEmpty())
        ShowMessageBox(NOT_EXTRACTED_TEXT + failed, MB_ICONERROR);
}

BOOL CDialogExtractToFolder::ExtractFile(const CString& path)
{
    const CZoltWaitCursor wait;
    const CGraphReader* pReader = GetGraphReader();
    auto pStream = std::make_unique<CZoltStream>();
    if (!pReader || !pStream->Open(path))
        return TRUE;
    CGraphArray graphs;
    pReader->ReadAllGraphs(pStream.get(), &graphs, false, GRAPH_FILE_TYPE_NONE);
    pStream->Close();
    if (graphs.IsEmpty())
        return TRUE;
    CNativeGraphExtraction extraction;
    const bool bWritten = ExtractGraphsToFolder(graphs, path, m_strDestination, extraction);
    for (CGraph* pGraph : graphs)
        delete pGraph;
    graphs.RemoveAll();
    return bWritten ? TRUE : FALSE;
}

BOOL CDialogExtractToFolder::RunForFile(const CString& path)
{
    CGraph* pPreview = nullptr;
    int iGraphs = 0;
    const CGraphReader* pReader = GetGraphReader();
    auto pStream = std::make_unique<CZoltStream>();
    if (pReader && pStream->Open(path))
        pReader->ReadSingleGraph(pStream.get(), &pPreview, &iGraphs, GRAPH_FILE_TYPE_NONE);
    pStream.reset();
    CFileItem item(path, iGraphs, std::unique_ptr<CGraph>(pPreview));
    CDialogExtractToFolder dialog(std::vector<CFileItem*>{&item}, nullptr);
    return dialog.DoModal() != -1 ? TRUE : FALSE;
}
