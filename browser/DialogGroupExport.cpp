#include "browser/DialogGroupExport.h"

#include <algorithm>
#include <cfloat>

#include "acquisition/GlobalAccessors.h"
#include "browser/GraphGroup.h"
#include "browser/GraphGroupView.h"
#include "controls/NumericEdit.h"
#include "data/CommonSTMViewInterface.h"
#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SimpleDIB.h"
#include "foundation/ZoltStream.h"
#include "platform/kits/xImage.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"
#include "process/GraphProcess.h"
#include "process/GraphProcessList.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

BEGIN_MESSAGE_MAP(CDialogGroupExport, CDialogResizing)
ON_COMMAND(IDC_BUTTON_EXPORT_GROUP, &CDialogGroupExport::OnStartStop)
ON_COMMAND(IDC_BUTTON_EXPORT_GROUP_BROWSE, &CDialogGroupExport::OnBrowse)
ON_COMMAND(IDC_RADIO_EXPORT_GROUP_SAVE, &CDialogGroupExport::OnActionClicked)
ON_COMMAND(IDC_RADIO_EXPORT_GROUP_OPEN, &CDialogGroupExport::OnActionClicked)
ON_COMMAND(IDC_RADIO_EXPORT_GROUP_SAVE_AND_OPEN, &CDialogGroupExport::OnActionClicked)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_EXPORT_GROUP_FORMAT, &CDialogGroupExport::OnFormatChanged)
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogGroupExport::OnNumericChanged)
ON_MESSAGE(CDialogGroupExport::WM_GROUP_EXPORT_PROGRESS, &CDialogGroupExport::OnProgress)
END_MESSAGE_MAP()

namespace
{
constexpr const char* FORMAT_TEXTS[] = {"SPM processed Files(*.stp)",
                                        "SPM processed Files without settings(*.stp)", "SPM Movies (*.mpp)",
                                        "Bitmap Files (*.bmp)", "JPEG Files(*.jpg)"};
constexpr const char* FORMAT_EXTENSIONS[] = {".stp", ".stp", ".mpp", ".bmp", ".jpg"};
constexpr UINT ACTION_RADIOS[] = {IDC_RADIO_EXPORT_GROUP_SAVE, IDC_RADIO_EXPORT_GROUP_OPEN,
                                  IDC_RADIO_EXPORT_GROUP_SAVE_AND_OPEN};
constexpr int OPTIONS_TOP = 62;
constexpr DWORD WORKER_STEP_MS = 10;
constexpr int VIEW_TYPE_3D = 1;

class CJobLock
{
public:
    explicit CJobLock(CRITICAL_SECTION* pLock) : m_pLock(pLock) { EnterCriticalSection(m_pLock); }
    ~CJobLock() { LeaveCriticalSection(m_pLock); }
    CJobLock(const CJobLock&) = delete;
    CJobLock& operator=(const CJobLock&) = delete;

private:
    CRITICAL_SECTION* m_pLock;
};

// The name a graph read from a file shows: its title without the folder and without the size
// suffix " (... x ...)" that the reading adds.
CString ShownName(CString title)
{
    if (title.GetLength() > 0 && title[title.GetLength() - 1] == ')')
    {
        const int iOpen = title.ReverseFind('(');
        if (iOpen > 0 && title[iOpen - 1] == ' ')
            title = title.Left(iOpen - 1);
    }
    return title.Mid(title.ReverseFind('/') + 1);
}

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    std::vector<CDialog::UnitItem_t> items = {
        {"Button", "Save files", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 7, 70, 10,
         IDC_RADIO_EXPORT_GROUP_SAVE},
        {"Button", "Open files", BS_AUTORADIOBUTTON, 87, 7, 70, 10, IDC_RADIO_EXPORT_GROUP_OPEN},
        {"Button", "Save files and open", BS_AUTORADIOBUTTON, 167, 7, 90, 10,
         IDC_RADIO_EXPORT_GROUP_SAVE_AND_OPEN},
        {"Static", "Folder:", 0, 7, 24, 30, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 40, 22, 300, 13, IDC_EDIT_EXPORT_GROUP_FOLDER},
        {"Button", "...", WS_TABSTOP, 345, 22, 20, 13, IDC_BUTTON_EXPORT_GROUP_BROWSE},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 40, 42, 200, 80, IDC_COMBO_EXPORT_GROUP_FORMAT},
        {PROGRESS_CLASS, "", PBS_SMOOTH, 7, OPTIONS_TOP + 38, 358, 12, IDC_PROGRESS_EXPORT_FILES},
        {"Static", "", 0, 7, OPTIONS_TOP + 52, 358, 10, IDC_STATIC_EXPORT_GROUP_PROGRESS},
        {"Button", "Start", BS_DEFPUSHBUTTON | WS_TABSTOP, 255, OPTIONS_TOP + 68, 50, 14,
         IDC_BUTTON_EXPORT_GROUP},
        {"Button", "Close", WS_TABSTOP, 315, OPTIONS_TOP + 68, 50, 14, IDCANCEL}};
    for (CDialog::UnitItem_t item : CSaveFileExtraOptions::GetTemplateItems())
    {
        item.x += 7;
        item.y += OPTIONS_TOP;
        items.push_back(item);
    }
    return items;
}
} // namespace

CDialogGroupExport::CDialogGroupExport(CGraphGroupView* pView, int iWidth, int iHeight, double lfRatio,
                                       int iQuality, bool bKeepProportion, bool bCurve, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_GRAPH_GROUP_EXPORT, pParent), m_pView(pView),
      m_options(this, iWidth, iHeight, lfRatio, iQuality, bKeepProportion, false, bCurve ? "cur" : "stp")
{
    SetTemplateInDialogUnits(373, OPTIONS_TOP + 88, TemplateItems());
}

CDialogGroupExport::~CDialogGroupExport()
{
    if (m_pWorker)
        m_pWorker->Stop(TRUE);
    FreeResults();
}

void CDialogGroupExport::FreeResults()
{
    if (!m_pJob)
        return;
    const CJobLock lock(&m_pJob->lock);
    for (CGraph* pGraph : m_pJob->arrResults)
        delete pGraph;
    m_pJob->arrResults.clear();
}

BOOL CDialogGroupExport::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText("Export Group");
    m_comboFormat.SubclassDlgItem(IDC_COMBO_EXPORT_GROUP_FORMAT, this);
    m_progress.SubclassDlgItem(IDC_PROGRESS_EXPORT_FILES, this);
    m_options.InitControls();
    if (CIniFile* pIni = GetIniFile(); pIni && pIni->HasKey(SECTION_SETTINGS, KEY_FOLDER))
        m_strFolder = pIni->GetString(SECTION_SETTINGS, KEY_FOLDER, "String", false).Trim();
    if (m_strFolder.IsEmpty())
        if (const CCommonApp* pApp = GetCommonApp())
            m_strFolder = pApp->GetDefaultDataPath();
    SetDlgItemText(IDC_EDIT_EXPORT_GROUP_FOLDER, m_strFolder);
    for (const char* pszFormat : FORMAT_TEXTS)
        m_comboFormat.AddString(pszFormat);
    m_comboFormat.SetCurSel(FORMAT_NATIVE);
    m_iFiles = m_pView && m_pView->GetGroup() ? m_pView->GetGroup()->GetNumberOfFiles() : 0;
    m_progress.SetRange32(1, std::max(1, m_iFiles));
    m_progress.SetPos(1);
    CheckDlgButton(ACTION_RADIOS[m_iAction], BST_CHECKED);
    OnFormatChanged();
    return TRUE;
}

void CDialogGroupExport::ReadControls()
{
    if (!GetSafeHwnd())
        return;
    GetDlgItemText(IDC_EDIT_EXPORT_GROUP_FOLDER, m_strFolder);
    m_strFolder.Trim();
    for (int i = 0; i < static_cast<int>(std::size(ACTION_RADIOS)); ++i)
        if (IsDlgButtonChecked(ACTION_RADIOS[i]) == BST_CHECKED)
            m_iAction = i;
    if (m_comboFormat.GetCurSel() >= 0)
        m_iFormat = m_comboFormat.GetCurSel();
}

void CDialogGroupExport::SetAction(int iAction)
{
    if (iAction < ACTION_SAVE || iAction > ACTION_SAVE_AND_OPEN)
        return;
    for (int i = 0; i < static_cast<int>(std::size(ACTION_RADIOS)); ++i)
        CheckDlgButton(ACTION_RADIOS[i], i == iAction ? BST_CHECKED : BST_UNCHECKED);
    OnActionClicked();
}

void CDialogGroupExport::SetFormat(int iFormat)
{
    m_comboFormat.SetCurSel(iFormat);
    OnFormatChanged();
}

void CDialogGroupExport::SetFolder(const CString& strFolder)
{
    SetDlgItemText(IDC_EDIT_EXPORT_GROUP_FOLDER, strFolder);
    ReadControls();
}

void CDialogGroupExport::OnActionClicked()
{
    ReadControls();
    UpdateControls();
}

void CDialogGroupExport::OnFormatChanged()
{
    ReadControls();
    // The output size serves pictures only, the quality JPEG only.
    const bool bPicture = m_iFormat == FORMAT_BMP || m_iFormat == FORMAT_JPEG;
    m_options.ShowOptions(bPicture, m_iFormat == FORMAT_JPEG, bPicture);
    UpdateControls();
}

void CDialogGroupExport::OnHScroll(UINT, UINT, CScrollBar*)
{
    m_options.OnQualityScroll();
}

LRESULT CDialogGroupExport::OnNumericChanged(WPARAM, LPARAM lParam)
{
    m_options.OnNumericChanged(reinterpret_cast<CNumericEdit*>(lParam));
    return 0;
}

void CDialogGroupExport::UpdateControls()
{
    if (!GetSafeHwnd())
        return;
    const auto Enable = [this](UINT nID, bool bEnable)
    {
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
    };
    for (UINT nID : ACTION_RADIOS)
        Enable(nID, !m_bRunning);
    Enable(IDC_COMBO_EXPORT_GROUP_FORMAT, !m_bRunning);
    Enable(IDCANCEL, !m_bRunning);
    const bool bFolder = !m_bRunning && m_iAction != ACTION_OPEN;
    Enable(IDC_EDIT_EXPORT_GROUP_FOLDER, bFolder);
    Enable(IDC_BUTTON_EXPORT_GROUP_BROWSE, bFolder);
    SetDlgItemText(IDC_BUTTON_EXPORT_GROUP, m_bRunning ? "Stop" : "Start");
    SetDlgItemText(IDC_STATIC_EXPORT_GROUP_PROGRESS, m_strProgressText);
}

void CDialogGroupExport::OnBrowse()
{
    ReadControls();
    CString strChosen;
    if (BrowseForFolder(this, m_strFolder, &strChosen))
        SetFolder(strChosen);
}

void CDialogGroupExport::StoreFolder()
{
    ReadControls();
    if (CIniFile* pIni = GetIniFile())
        pIni->SetString(SECTION_SETTINGS, KEY_FOLDER, m_strFolder);
}

void CDialogGroupExport::OnOK()
{
    if (m_bRunning)
        return;
    StoreFolder();
    CDialogResizing::OnOK();
}

void CDialogGroupExport::OnCancel()
{
    if (m_bRunning)
        return;
    StoreFolder();
    CDialogResizing::OnCancel();
}

void CDialogGroupExport::SetProgress(int iPosition)
{
    m_progress.SetPos(iPosition);
    if (iPosition < 0)
        m_strProgressText.Empty();
    else
        m_strProgressText.Format("Processing file %d of %d", iPosition, m_iFiles);
    UpdateControls();
}

void CDialogGroupExport::OnStartStop()
{
    if (m_bRunning)
    {
        // The worker ends after the graph in hand; its end notice ends the run.
        m_bStopAsked = true;
        if (m_pWorker)
            m_pWorker->AskToEnd();
        return;
    }
    ReadControls();
    const CGraphGroup* pGroup = m_pView ? m_pView->GetGroup() : nullptr;
    if (!pGroup || !m_pView->GetProcesses() || pGroup->GetNumberOfFiles() == 0)
        return;
    // Only a path that is a folder after the attempt to make it will do.
    if (m_iAction != ACTION_OPEN && (m_strFolder.IsEmpty() || !CreateFolderPath(m_strFolder)))
    {
        ShowMessageBox(INVALID_FOLDER, MB_ICONEXCLAMATION);
        return;
    }
    m_options.StoreValues();
    m_bStopAsked = false;
    m_arrWritten.clear();
    m_arrMovieFrames.clear();
    m_strMovieFile.Empty();
    m_nMovieFrames = 0;
    m_pJob = std::make_unique<ExportJob_t>();
    for (int i = 0; i < pGroup->GetNumberOfFiles(); ++i)
        m_pJob->arrFiles.push_back(pGroup->GetFileName(i));
    m_pJob->pChain = std::make_unique<CGraphProcessList>(*m_pView->GetProcesses());
    m_pJob->hNotify = GetSafeHwnd();
    m_pWorker = std::make_unique<CCommonThread>("Group Export");
    m_pWorker->SetFunction(&CDialogGroupExport::WorkerFunction, m_pJob.get());
    m_progress.SetPos(0);
    m_bRunning = m_pWorker->Start() != FALSE;
    UpdateControls();
}

UINT CDialogGroupExport::WorkerFunction(CCommonThread* pThread)
{
    auto* pJob = static_cast<ExportJob_t*>(pThread->m_pData);
    if (!pJob || !pJob->pChain)
        return 0;
    ::PostMessage(pJob->hNotify, WM_GROUP_EXPORT_PROGRESS, PROGRESS_STARTED, 0);
    const CGraphReader* pReader = GetGraphReader();
    for (const CString& strFile : pJob->arrFiles)
    {
        if (pThread->m_bStopThread)
            break;
        CZoltStream stream;
        CGraphArray graphs;
        if (pReader && stream.Open(strFile))
            pReader->ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
        stream.Close();
        if (graphs.IsEmpty())
            LogMessage("[CDialogGroupExport::WorkerFunction] %s could not be read: not exported",
                       strFile.GetString());
        for (CGraph* pGraph : graphs)
        {
            CGraph* pResult = nullptr;
            if (!pThread->m_bStopThread &&
                pJob->pChain->RunSync(pGraph, &pResult) == GRAPH_PROCESS_RESULT_OK && pResult)
            {
                // The result is named by the graph it came from and each process of the chain.
                pResult->SetTitle(ShownName(pGraph->GetTitle()));
                for (int i = 0; i < pJob->pChain->GetSize(); ++i)
                    if (const CGraphProcess* pProcess = pJob->pChain->GetAt(i))
                        pResult->AddProcess(pProcess->GetName());
                const CJobLock lock(&pJob->lock);
                pJob->arrResults.push_back(pResult);
            }
            else
                delete pResult;
            delete pGraph;
            pThread->KeepAlive();
        }
        ::PostMessage(pJob->hNotify, WM_GROUP_EXPORT_PROGRESS, PROGRESS_RESULT, 0);
    }
    ::PostMessage(pJob->hNotify, WM_GROUP_EXPORT_PROGRESS, PROGRESS_ENDED, pThread->m_bStopThread ? 1 : 0);
    return 0;
}

LRESULT CDialogGroupExport::OnProgress(WPARAM wParam, LPARAM lParam)
{
    if (!m_bRunning || !m_pJob)
        return 0;
    std::vector<CGraph*> arrResults;
    {
        const CJobLock lock(&m_pJob->lock);
        arrResults.swap(m_pJob->arrResults);
    }
    for (CGraph* pResult : arrResults)
        HandleResult(pResult);
    if (wParam == PROGRESS_STARTED)
        SetProgress(1);
    else if (wParam == PROGRESS_RESULT)
        SetProgress(std::min(m_progress.GetPos() + 1, std::max(1, m_iFiles)));
    else if (wParam == PROGRESS_ENDED)
        EndRun(lParam != 0 || m_bStopAsked);
    return 0;
}

void CDialogGroupExport::EndRun(bool bCancelled)
{
    if (m_pWorker)
        m_pWorker->Stop(TRUE);
    m_pWorker.reset();
    FreeResults();
    m_pJob.reset();
    m_bRunning = false;
    FinishMovie(bCancelled);
    m_progress.SetPos(1);
    SetProgress(-1);
}

CString CDialogGroupExport::UniquePath(const CString& strPath)
{
    CString strUnique = strPath;
    const int iDot = strPath.ReverseFind('.');
    const CString strBase = iDot > strPath.ReverseFind('/') ? strPath.Left(iDot) : strPath;
    const CString strExtension = iDot > strPath.ReverseFind('/') ? strPath.Mid(iDot) : CString();
    for (int n = 2; std::find(m_arrWritten.begin(), m_arrWritten.end(), strUnique) != m_arrWritten.end(); ++n)
        strUnique.Format("%s_%d%s", strBase.GetString(), n, strExtension.GetString());
    m_arrWritten.push_back(strUnique);
    return strUnique;
}

void CDialogGroupExport::HandleResult(CGraph* pResult)
{
    if (!pResult->IsImageSTM())
    {
        LogMessage("[CDialogGroupExport::HandleResult] %s is no image: not exported",
                   pResult->GetTitle().GetString());
        delete pResult;
        return;
    }
    auto* pImage = static_cast<CImageSTM*>(pResult);
    if (const CGraphGroup* pGroup = m_pView ? m_pView->GetGroup() : nullptr)
        pGroup->ApplyDisplay(pImage);
    const CString strPath = AppendPathName(m_strFolder, MakeValidFileName(pImage->GetTitle()));
    if (m_iAction != ACTION_OPEN)
    {
        switch (m_iFormat)
        {
        case FORMAT_NATIVE:
        case FORMAT_NATIVE_WITHOUT_SETTINGS:
        {
            const CString strFile = UniquePath(strPath + FORMAT_EXTENSIONS[m_iFormat]);
            pImage->SetSaveViewSettings(m_iFormat == FORMAT_NATIVE);
            if (!pImage->SaveToFile(strFile))
                LogMessage("[CDialogGroupExport::HandleResult] %s could not be written", strFile.GetString());
            break;
        }
        case FORMAT_MOVIE:
            AddMovieFrame(pImage, strPath);
            break;
        default:
            SaveBitmap(pImage, UniquePath(strPath + FORMAT_EXTENSIONS[m_iFormat]), m_iFormat == FORMAT_JPEG);
            break;
        }
    }
    if (m_iAction != ACTION_SAVE)
    {
        auto* pCopy = new CImageSTM(pImage);
        pCopy->SetTitle(EXPORTED_TITLE);
        bool bReturnView = true;
        if (CView* pView = OpenGraphInNewStmDocument(pCopy, CString(), bReturnView, strPath))
            pView->Invalidate(TRUE);
        else
            delete pCopy;
    }
    delete pResult;
}

bool CDialogGroupExport::SaveBitmap(CImageSTM* pImage, const CString& strPath, bool bJpeg)
{
    const int iWidth = m_options.GetWidth();
    const int iHeight = m_options.GetHeight();
    CSimpleDIB bitmap;
    std::unique_ptr<CxImage> pPicture;
    if (iWidth > 0 && iHeight > 0 && bitmap.Create(iWidth, iHeight, 24))
    {
        bitmap.GetDC()->FillSolidRect(0, 0, iWidth, iHeight, RGB(255, 255, 255));
        CCommonSTMViewInterface layers;
        layers.CreateDefaultLayers();
        bool bFirstDraw = true;
        layers.DrawLayers(pImage, bitmap.GetDC(), CRect(0, 0, iWidth, iHeight), 0, 0, bFirstDraw,
                          pImage->GetViewType() == VIEW_TYPE_3D, nullptr, nullptr, false, false);
        pPicture = std::make_unique<CxImage>();
        if (!pPicture->CreateFromHBITMAP(bitmap.GetBitmapHandle()))
            pPicture.reset();
    }
    // The save says itself when the file cannot be written; the run goes on.
    return CImageSTM::SaveBitmap(pPicture.get(), strPath, bJpeg,
                                 std::clamp(m_options.GetQuality(), 0, 100)) != FALSE;
}

void CDialogGroupExport::AddMovieFrame(CImageSTM* pImage, const CString& strPath)
{
    if (!m_arrMovieFrames.empty() && (pImage->GetRows() != m_arrMovieFrames.front()->GetRows() ||
                                      pImage->GetColumns() != m_arrMovieFrames.front()->GetColumns()))
    {
        LogMessage("[CDialogGroupExport::AddMovieFrame] %s is not of the first frame's size: not added",
                   pImage->GetTitle().GetString());
        return;
    }
    if (m_arrMovieFrames.size() >= static_cast<std::size_t>(CImageMovie::MAX_FRAMES))
        return;
    if (m_strMovieFile.IsEmpty())
        m_strMovieFile = UniquePath(strPath + FORMAT_EXTENSIONS[FORMAT_MOVIE]);
    // Turned by 180 degrees, as a movie file holds its frames.
    auto pTurned = std::make_unique<CImageSTM>(pImage);
    const int iRows = pImage->GetRows();
    const int iColumns = pImage->GetColumns();
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
            pTurned->m_mxData[r][c] = pImage->m_mxData[iRows - 1 - r][iColumns - 1 - c];
    pTurned->UpdateLimits();
    m_arrMovieFrames.push_back(std::move(pTurned));
    m_nMovieFrames = static_cast<int>(m_arrMovieFrames.size());
}

void CDialogGroupExport::FinishMovie(bool bCancelled)
{
    if (!bCancelled && !m_arrMovieFrames.empty() && !m_strMovieFile.IsEmpty())
    {
        const int n = static_cast<int>(m_arrMovieFrames.size());
        CImageMovie movie;
        movie.SetHeaderFromSpectroscopyImaging(m_arrMovieFrames.front().get(), n);
        double lfMinimum = DBL_MAX;
        double lfMaximum = -DBL_MAX;
        for (int k = 0; k < n; ++k)
        {
            movie.SetFrameMinimum(k, m_arrMovieFrames[k]->GetMinimum());
            movie.SetFrameMaximum(k, m_arrMovieFrames[k]->GetMaximum());
            lfMinimum = std::min(lfMinimum, m_arrMovieFrames[k]->GetMinimum());
            lfMaximum = std::max(lfMaximum, m_arrMovieFrames[k]->GetMaximum());
        }
        movie.SetMinimum(lfMinimum);
        movie.SetMaximum(lfMaximum);
        CImageHeader* pHeader = movie.GetHeader();
        pHeader->ClearTitleLines();
        pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
        pHeader->AddTitleLine(CImageMovie::KIND_LINE);
        // A new file each time: an older, longer one keeps nothing of itself in it.
        const bool bSaved = SaveThroughTemporaryFile(
            m_strMovieFile,
            [&](const CString& temporaryPath)
            {
                {
                    CFile file;
                    if (!file.Open(temporaryPath,
                                   CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary) ||
                        pHeader->Write(&file, false) == 0)
                        return false;
                }
                for (int k = 0; k < n; ++k)
                {
                    CImageHeader at(*pHeader);
                    CImageMovie::SetNumberOfFramesInHeader(k, &at);
                    if (CImageMovie::AppendFramesToMovieFile(temporaryPath, &at, m_arrMovieFrames[k].get(), k,
                                                             TRUE, nullptr) != 1)
                        return false;
                }
                return true;
            });
        if (!bSaved)
            LogMessage("[CDialogGroupExport::FinishMovie] The movie %s could not be written",
                       m_strMovieFile.GetString());
    }
    m_arrMovieFrames.clear();
    m_strMovieFile.Empty();
    m_nMovieFrames = 0;
}
