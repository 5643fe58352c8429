#include "browser/GraphGroupView.h"

#include <algorithm>

#include "browser/BrowserFilters.h"
#include "browser/DialogGroupExport.h"
#include "browser/DialogGroupInfo.h"
#include "browser/GraphGroup.h"
#include "browser/GraphGroupDoc.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/DC.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/StandardCommands.h"
#include "process/GraphProcessCurveToImage.h"
#include "process/GraphProcessImageToCurve.h"
#include "process/GraphProcessMirrorImage.h"
#include "process/GraphProcessPlane.h"
#include "process/GraphProcessReverseImage.h"
#include "process/GraphProcessRotate.h"
#include "process/GraphProcessSmoothImage.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "spectroscopy/DataSetPageOutput.h"
#include "view3d/Dialog3DSettings.h"

IMPLEMENT_DYNCREATE(CGraphGroupView)

BEGIN_MESSAGE_MAP(CGraphGroupView, CZoltView)
ON_WM_LBUTTONDBLCLK()
ON_COMMAND(ID_FILE_SAVE_AS, &CGraphGroupView::OnFileSaveAs)
END_MESSAGE_MAP()

namespace
{
constexpr const char* GROUP_FILTER = "Zolt Group Files (*.%s)|*.%s||";
constexpr const char* EXPORT_EMPTY_GROUP = "The group holds no files: there is nothing to export.";
constexpr const char* EXPORT_UNREADABLE_FIRST =
    "The group's first file gives no image or curve:\n%s\nNothing was exported: make a readable file the "
    "representative in Display/Info... and export again.";
constexpr int EXPORT_JPEG_QUALITY = 90;
constexpr int VIEW_TYPE_3D = 1;

bool ShowsImage(const CGraphGroupView& view)
{
    return view.IsShownImage();
}

bool IsDimension2D(const CGraphGroupView& view)
{
    return view.GetGroup() && view.GetGroup()->GetDimension() == CGraphGroup::DIMENSION_2D;
}

bool IsDimension3D(const CGraphGroupView& view)
{
    return view.GetGroup() && view.GetGroup()->GetDimension() == CGraphGroup::DIMENSION_3D;
}

bool IsDimensionDefault(const CGraphGroupView& view)
{
    return view.GetGroup() && view.GetGroup()->GetDimension() == CGraphGroup::DIMENSION_DEFAULT;
}

using Row_t = ViewCommand_t<CGraphGroupView>;

// Calibrate waits for a handler that does something: its row has none and stays disabled.
constexpr Row_t COMMANDS[] = {
    Row_t{ID_GROUP_INFO, "&Display/&Info...", &CGraphGroupView::OnGroupInfo, nullptr, nullptr},
    Row_t{ID_GROUP_EXPORT, "&Display/&Export...", &CGraphGroupView::OnGroupExport, nullptr, nullptr},
    Row_t{ID_GROUP_DISPLAY_2D, "&Display/&2D", &CGraphGroupView::OnDisplay2D, &ShowsImage, &IsDimension2D},
    Row_t{ID_GROUP_DISPLAY_3D, "&Display/&3D", &CGraphGroupView::OnDisplay3D, &ShowsImage, &IsDimension3D},
    Row_t{ID_GROUP_DISPLAY_3DSETTINGS, "&Display/3D &Settings and Preview...",
          &CGraphGroupView::OnDisplay3DSettings, &ShowsImage, nullptr},
    Row_t{ID_GROUP_DISPLAY_DEFAULT_2D_3D, "&Display/&Default", &CGraphGroupView::OnDisplayDefault,
          &ShowsImage, &IsDimensionDefault},
    Row_t{ID_FILTER_PLANE, "&Process/Image/Global &Plane", &CGraphGroupView::OnPlane, &ShowsImage, nullptr},
    Row_t{ID_FILTER_HORIZONTAL_MIRROR, "&Process/Image/&Horizontal Mirror",
          &CGraphGroupView::OnHorizontalMirror, &ShowsImage, nullptr},
    Row_t{ID_FILTER_REVERSE, "&Process/Image/&Reverse", &CGraphGroupView::OnReverse, &ShowsImage, nullptr},
    Row_t{ID_FILTER_ROTATE90, "&Process/Image/Rotate&90", &CGraphGroupView::OnRotate90, &ShowsImage, nullptr},
    Row_t{ID_FILTER_ROTATE180, "&Process/Image/Rotate&180", &CGraphGroupView::OnRotate180, &ShowsImage,
          nullptr},
    Row_t{ID_FILTER_ROTATE_NEGATIVE_90, "&Process/Image/Rotate&-90", &CGraphGroupView::OnRotateNegative90,
          &ShowsImage, nullptr},
    Row_t{ID_FILTER_SMOOTH, "&Process/Image/&Smooth", &CGraphGroupView::OnSmooth, &ShowsImage, nullptr},
    Row_t{ID_FILTER_VERTICAL_MIRROR, "&Process/Image/&Vertical Mirror", &CGraphGroupView::OnVerticalMirror,
          &ShowsImage, nullptr},
    Row_t{ID_PROCESS_IMAGE_TO_CURVE, "&Process/Image/Image to &Curve", &CGraphGroupView::OnImageToCurve,
          &ShowsImage, nullptr},
    Row_t{ID_PROCESS_CURVE_TO_IMAGE, "&Process/Curve/Curve to &Image", &CGraphGroupView::OnCurveToImage,
          [](const CGraphGroupView& view) { return view.IsShownCurve(); }, nullptr},
    Row_t{ID_CURVE_CALIBRATE, "&Process/Curve/&Calibrate", nullptr, nullptr, nullptr},
};
} // namespace

CGraphGroupView::CGraphGroupView() : m_pProcesses(new CGraphProcessList)
{
    CountDataWindow(true);
}

CGraphGroupView::~CGraphGroupView()
{
    CountDataWindow(false);
    delete m_pProcesses;
    delete m_pShownGraph;
    DeleteAllLayers();
}

std::span<const ViewCommand_t<CGraphGroupView>> CGraphGroupView::GetCommands()
{
    return COMMANDS;
}

std::vector<MenuItemTemplate_t> CGraphGroupView::BuildMenu()
{
    std::vector<MenuItemTemplate_t> menu = {
        {"&File",
         0,
         MF_POPUP,
         {{"&Open...\tCtrl+O", ID_FILE_OPEN},
          {"&Heuristic Open...", ID_FILE_HEURISTICOPEN},
          {"Open Images as &group...", ID_NEW_IMAGE_GROUP},
          {"Save &As...", ID_FILE_SAVE_AS},
          {"", 0, MF_SEPARATOR},
          {"E&xit", ID_APP_EXIT}}},
        {"&Edit", 0, MF_POPUP, {{"&Copy to clipboard", ID_EDIT_COPYTOCLIPBOARD}}},
    };
    AddCommandRowsToMenu(GetCommands(), menu);
    menu.push_back({"&Mode",
                    0,
                    MF_POPUP,
                    {{"&Image Browser", ID_ACQUISITION_GOBACK},
                     {"&Acquisition", ID_DATA_ADQUISITION},
                     {"&Lithography", ID_LITHOGRAPHY}}});
    return menu;
}

BOOL CGraphGroupView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (RouteViewCommand(this, GetCommands(), nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CZoltView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CGraphGroupDoc* CGraphGroupView::GetGroupDocument() const
{
    return dynamic_cast<CGraphGroupDoc*>(GetDocument());
}

CGraphGroup* CGraphGroupView::GetGroup() const
{
    const CGraphGroupDoc* pDoc = GetGroupDocument();
    return pDoc ? pDoc->GetGroup() : nullptr;
}

void CGraphGroupView::OnInitialUpdate()
{
    CZoltView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    MakeWindowSquare(VIEW_SIZE);
    ResetShownGraph();
    CreateDefaultLayers();
}

void CGraphGroupView::ResetShownGraph()
{
    const CGraphGroup* pGroup = GetGroup();
    ReplaceShownGraph(pGroup ? CGraph::CreateCopy(pGroup->GetGraph()) : nullptr);
}

void CGraphGroupView::ReplaceShownGraph(CGraph* pGraph)
{
    delete m_pShownGraph;
    m_pShownGraph = pGraph;
    if (m_pShownGraph && m_pShownGraph->IsImageSTM() && GetDocument())
        ReadLayersFromHeader(static_cast<CImageSTM*>(m_pShownGraph));
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CGraphGroupView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
    {
        CCommonApp* pApp = GetCommonApp();
        if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
            pFrame->SetToolBarsForResource(IDR_GRAPH_GROUP, false);
    }
    CZoltView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CGraphGroupView::OnDraw(CDC* pDC)
{
    const CGraphGroup* pGroup = GetGroup();
    if (!pGroup || !m_pShownGraph)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The group's display for this drawing only: the image keeps its own for the next one.
    CImageSTM* pImage = IsShownImage() ? static_cast<CImageSTM*>(m_pShownGraph) : nullptr;
    const int iViewType = pImage ? pImage->GetViewType() : 0;
    const C3DParam saved = pImage ? pImage->Get3DParam() : C3DParam();
    pGroup->ApplyDisplay(m_pShownGraph);
    pGroup->Draw(pDC, rcClient.Width(), rcClient.Height(), m_pShownGraph, this);
    if (pImage)
    {
        pImage->SetViewType(iViewType);
        pImage->Set3DParam(saved);
    }
}

bool CGraphGroupView::AddProcess(CGraphProcess* pProcess)
{
    if (!pProcess)
        return false;
    CGraph* pOutput = nullptr;
    if (!GetGroup() || !m_pShownGraph || pProcess->Run(m_pShownGraph, &pOutput, true) != 0 || !pOutput)
    {
        LogMessage("[CGraphGroupView::AddProcess] %s did not run on the shown graph",
                   pProcess->GetName().GetString());
        delete pOutput;
        delete pProcess;
        return false;
    }
    m_pProcesses->Add(pProcess);
    ReplaceShownGraph(pOutput);
    return true;
}

int CGraphGroupView::ReapplyProcesses()
{
    const CGraphGroup* pGroup = GetGroup();
    if (!m_pProcesses || !pGroup || !pGroup->GetGraph())
        return 3;
    CGraph* pOutput = nullptr;
    const int iResult = m_pProcesses->RunSync(pGroup->GetGraph(), &pOutput);
    if (iResult == 0 && pOutput)
        ReplaceShownGraph(pOutput);
    else
        delete pOutput;
    return iResult;
}

void CGraphGroupView::SetProcesses(CGraphProcessList* pChain)
{
    if (!pChain)
        return;
    delete m_pProcesses;
    m_pProcesses = pChain;
    if (m_pProcesses->GetSize() == 0)
        ResetShownGraph();
    else
        ReapplyProcesses();
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CGraphGroupView::SetGroupAndRefresh(CGraphGroup* pGroup, bool bReapply)
{
    CGraphGroupDoc* pDoc = GetGroupDocument();
    if (!pDoc || !pGroup)
        return;
    pDoc->SetGroup(pGroup);
    ResetShownGraph();
    if (bReapply && HasProcesses())
        ReapplyProcesses();
}

bool CGraphGroupView::IsShownImage() const
{
    return m_pShownGraph && m_pShownGraph->IsImageSTM();
}

bool CGraphGroupView::IsShownCurve() const
{
    return m_pShownGraph && m_pShownGraph->IsCurve();
}

bool CGraphGroupView::IsGroupGraphImage() const
{
    const CGraphGroup* pGroup = GetGroup();
    return pGroup && pGroup->GetGraph() && pGroup->GetGraph()->IsImageSTM();
}

bool CGraphGroupView::IsGroupGraphCurve() const
{
    const CGraphGroup* pGroup = GetGroup();
    return pGroup && pGroup->GetGraph() && pGroup->GetGraph()->IsCurve();
}

void CGraphGroupView::OnHorizontalMirror()
{
    AddProcess(new CGraphProcessMirrorImage(true));
}

void CGraphGroupView::OnVerticalMirror()
{
    AddProcess(new CGraphProcessMirrorImage(false));
}

void CGraphGroupView::OnReverse()
{
    AddProcess(new CGraphProcessReverseImage);
}

void CGraphGroupView::OnSmooth()
{
    AddProcess(new CGraphProcessSmoothImage);
}

void CGraphGroupView::OnRotate90()
{
    AddProcess(new CGraphProcessRotate(CGraphProcessRotate::TYPE_90, 0, false));
}

void CGraphGroupView::OnRotate180()
{
    AddProcess(new CGraphProcessRotate(CGraphProcessRotate::TYPE_180, 0, false));
}

void CGraphGroupView::OnRotateNegative90()
{
    AddProcess(new CGraphProcessRotate(CGraphProcessRotate::TYPE_MINUS_90, 0, false));
}

void CGraphGroupView::OnPlane()
{
    AddProcess(new CGraphProcessPlane);
}

void CGraphGroupView::OnImageToCurve()
{
    AddProcess(new CGraphProcessImageToCurve);
}

void CGraphGroupView::OnCurveToImage()
{
    AddProcess(new CGraphProcessCurveToImage);
}

void CGraphGroupView::SetDimension(int iDimension)
{
    if (CGraphGroup* pGroup = GetGroup())
        pGroup->SetDimension(iDimension);
    Invalidate(TRUE);
}

void CGraphGroupView::OnDisplay2D()
{
    SetDimension(CGraphGroup::DIMENSION_2D);
}

void CGraphGroupView::OnDisplay3D()
{
    SetDimension(CGraphGroup::DIMENSION_3D);
}

void CGraphGroupView::OnDisplay3DSettings()
{
    CGraphGroup* pGroup = GetGroup();
    if (!pGroup || !IsShownImage())
        return;
    // The dialog works on the shown image as the group shows it.
    CImageSTM shown(*static_cast<CImageSTM*>(m_pShownGraph));
    shown.Set3DParam(pGroup->Get3DParam());
    CDialog3DSettings dialog(false, this, nullptr);
    dialog.SetImage(&shown);
    if (dialog.DoModal() != IDOK)
        return;
    C3DParam parameters;
    dialog.Get3DParam(&parameters);
    pGroup->Set3DParam(parameters);
    // The settings are those of the 3D look: a group shown as its files say turns to 3D.
    SetDimension(CGraphGroup::DIMENSION_3D);
}

void CGraphGroupView::OnCopyToClipboard()
{
    if (!GetGroup() || !m_pShownGraph)
        return;
    CopyDataSetPicture(this, m_pShownGraph, [this](CDC* pDC) { OnDraw(pDC); });
}

void CGraphGroupView::OnDisplayDefault()
{
    SetDimension(CGraphGroup::DIMENSION_DEFAULT);
}

void CGraphGroupView::OnGroupInfo()
{
    CDialogGroupInfo dialog(this, this);
    dialog.DoModal();
    // A group saved under a name keeps it.
    if (CGraphGroupDoc* pDoc = GetGroupDocument())
        pDoc->UpdateTitle(pDoc->GetPathName());
}

void CGraphGroupView::OnGroupExport()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int iWidth = std::max(1, static_cast<int>(rcClient.Width()));
    const int iHeight = std::max(1, static_cast<int>(rcClient.Height()));
    const double lfClientRatio = static_cast<double>(iHeight) / iWidth;
    if (IsShownImage())
    {
        auto* pImage = static_cast<CImageSTM*>(m_pShownGraph);
        const CGraphGroup* pGroup = GetGroup();
        const bool b3D = pGroup && (pGroup->GetDimension() == CGraphGroup::DIMENSION_3D ||
                                    (pGroup->GetDimension() == CGraphGroup::DIMENSION_DEFAULT &&
                                     pImage->GetViewType() == VIEW_TYPE_3D));
        // In 3D the picture the window shows; in 2D the image's own points.
        if (b3D)
        {
            CDialogGroupExport dialog(this, iWidth, iHeight, lfClientRatio, EXPORT_JPEG_QUALITY, false, false,
                                      this);
            dialog.DoModal();
            return;
        }
        const int iColumns = std::max(1, pImage->GetColumns());
        const int iRows = std::max(1, pImage->GetRows());
        CDialogGroupExport dialog(this, iColumns, iRows, static_cast<double>(iRows) / iColumns,
                                  EXPORT_JPEG_QUALITY, true, false, this);
        dialog.DoModal();
    }
    else if (IsShownCurve())
    {
        CDialogGroupExport dialog(this, iWidth, iHeight, lfClientRatio, EXPORT_JPEG_QUALITY, false, true,
                                  this);
        dialog.DoModal();
    }
    else
    {
        // The export's sizes and the chain come from the shown member: without one the user is told
        // why nothing happens.
        const CGraphGroup* pGroup = GetGroup();
        CString strMessage = EXPORT_EMPTY_GROUP;
        if (pGroup && pGroup->GetNumberOfFiles() > 0)
            strMessage.Format(EXPORT_UNREADABLE_FIRST, pGroup->GetFileName(0).GetString());
        LogMessage("[CGraphGroupView::OnGroupExport] %s", strMessage.GetString());
        ShowMessageBox(strMessage, MB_ICONEXCLAMATION);
    }
}

void CGraphGroupView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    OnGroupInfo();
    CZoltView::OnLButtonDblClk(nFlags, point);
}

void CGraphGroupView::OnFileSaveAs()
{
    AskSaveGroupAs();
}

bool CGraphGroupView::AskSaveGroupAs()
{
    CGraphGroupDoc* pDoc = GetGroupDocument();
    if (!pDoc || !pDoc->GetGroup())
        return false;
    CString strFilter;
    strFilter.Format(GROUP_FILTER, CGraphGroup::FILE_EXTENSION, CGraphGroup::FILE_EXTENSION);
    const CString strName = pDoc->GetPathName().IsEmpty() ? CString("Group") : pDoc->GetPathName();
    CFileDialog dialog(FALSE, CGraphGroup::FILE_EXTENSION, strName, OFN_OVERWRITEPROMPT, strFilter, this);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return false;
    return pDoc->OnSaveDocument(dialog.GetPathName()) != FALSE;
}
