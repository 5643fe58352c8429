#include "browser/DialogGraphPreview.h"

#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageCitm.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/LithoCurves.h"
#include "files/GraphReader.h"
#include "foundation/Logger.h"
#include "foundation/MultipleDataExtraction.h"
#include "foundation/PathHelpers.h"
#include "litho/DialogPreviewLithoCurves.h"
#include "movies/MovPreviewDialog.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "spectroscopy/CitmPreviewDialog.h"
#include "spectroscopy/DialogSpectroscopyImagingPreview.h"
#include "view/CurvePreviewDialog.h"
#include "view/STMDoc.h"
#include "view/STMPreviewDialog.h"
#include "view3d/DialogIsoSurfacePreview.h"

BEGIN_MESSAGE_MAP(CDialogGraphPreview, CDialogResizing)
ON_COMMAND(IDC_BUTTON_EXTRACT, &CDialogGraphPreview::OnExtract)
END_MESSAGE_MAP()

CDialogGraphPreview::CDialogGraphPreview(CGraph* pGraph, int iGraphCount, UINT nIDTemplate, int iMode,
                                         CWnd* pParent, CSTMDoc* pDocument)
    : CDialogResizing(nIDTemplate ? nIDTemplate : IDD_DIALOG_GRAPH_PREVIEW, pParent), m_iMode(iMode),
      m_pGraph(pGraph), m_iGraphCount(iGraphCount), m_pDocument(pDocument)
{
    if (nIDTemplate)
        return;
    SetTemplateInDialogUnits(
        220, 250,
        {{"Button", "", BS_OWNERDRAW, 10, 7, 200, 200, IDC_BUTTON_PREVIEW},
         {"Static", "", 0, 10, 211, 200, 10, IDC_STATIC_GRAPH_PREVIEW_COUNT},
         {"Edit", "", ES_READONLY | WS_TABSTOP, 10, 223, 200, 13, IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME},
         {"Button", "Open", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 238, 50, 10, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 160, 238, 50, 10, IDCANCEL}});
}

CString CDialogGraphPreview::GetGraphTitle() const
{
    return m_pGraph ? m_pGraph->GetTitle() : CString();
}

CWnd* CDialogGraphPreview::GetBrowserDrawingView()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetBrowserDrawingView() : nullptr;
}

void CDialogGraphPreview::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    if (GetDlgItem(IDC_BUTTON_PREVIEW))
        DDX_Control(pDX, IDC_BUTTON_PREVIEW, m_preview);
    DDX_Text(pDX, IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME, m_strGraphName);
}

BOOL CDialogGraphPreview::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    if (m_preview.GetSafeHwnd())
    {
        m_preview.SetGraph(m_pGraph);
        m_preview.InitPreview();
    }
    if (m_iMode == MODE_EDIT_NAME)
    {
        SetDlgItemText(IDOK, "OK");
        if (auto* pName = dynamic_cast<CEdit*>(GetDlgItem(IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME)))
            pName->SetReadOnly(FALSE);
    }
    if (m_pGraph)
        m_strGraphName = m_pGraph->GetTitle();
    CString strCount;
    strCount.Format("Graphs in the file: %d", m_iGraphCount);
    SetDlgItemText(IDC_STATIC_GRAPH_PREVIEW_COUNT, strCount);
    if (!m_strFileName.IsEmpty())
        SetWindowText("Preview : " + GetFileNameWithExtension(m_strFileName));
    UpdateData(FALSE);
    return TRUE;
}

void CDialogGraphPreview::OnOK()
{
    if (m_iMode == MODE_EDIT_NAME)
    {
        UpdateData(TRUE);
        if (m_pDocument)
        {
            if (CGraph* pGraph = m_pDocument->GetGraph())
                pGraph->SetTitle(m_strGraphName);
            m_pDocument->UpdateTitleFromGraph();
        }
    }
    else if (CCommonApp* pApp = GetCommonApp(); pApp && !m_strFileName.IsEmpty())
    {
        // Opened as the browser opens files: the new windows leave the browser in front.
        pApp->OpenFileFromBrowser(m_strFileName, GRAPH_FILE_TYPE_NONE);
    }
    // The preview button does not own the graph.
    if (m_preview.GetSafeHwnd())
        m_preview.SetGraph(nullptr);
    CDialogResizing::OnOK();
}

void CDialogGraphPreview::OnExtract()
{
    if (m_strFileName.IsEmpty())
    {
        LogMessage("[CDialogGraphPreview::OnExtract] The graph has no file to extract from");
        return;
    }
    ShowExtractToFolderDialog(m_strFileName);
}

namespace
{
using PreviewMaker = CDialogGraphPreview* (*)(CGraph* pCopy, int nGraphs, const CString& strPath,
                                              CWnd* pParent);

// The kinds of graph with a preview of their own, tried in this order (a movie is an image too);
// images take their Info.
struct PreviewKind_t
{
    bool (CGraph::*pIsKind)() const;
    PreviewMaker pMake;
};

// An image's Info; a file of several graphs offers their extraction.
CDialogGraphPreview* MakeImagePreview(CGraph* pCopy, int nGraphs, const CString&, CWnd* pParent)
{
    auto* pImage = dynamic_cast<CImageSTM*>(pCopy);
    return pImage ? new CSTMPreviewDialog(pImage, nGraphs >= 2, CDialogGraphPreview::MODE_PREVIEW, pParent,
                                          nullptr)
                  : nullptr;
}

const PreviewKind_t PREVIEW_KINDS[] = {
    {&CGraph::IsMovie,
     [](CGraph* pCopy, int, const CString& strPath, CWnd* pParent) -> CDialogGraphPreview*
     {
         auto* pMovie = dynamic_cast<CImageMovie*>(pCopy);
         return pMovie ? new CMovPreviewDialog(pMovie, strPath, CDialogGraphPreview::MODE_PREVIEW, pParent,
                                               nullptr)
                       : nullptr;
     }},
    {&CGraph::IsIsoSurface,
     [](CGraph* pCopy, int nGraphs, const CString&, CWnd* pParent) -> CDialogGraphPreview*
     {
         auto* pSurface = dynamic_cast<CImageIsoSurface*>(pCopy);
         return pSurface ? new CDialogIsoSurfacePreview(pSurface, nGraphs, CDialogGraphPreview::MODE_PREVIEW,
                                                        pParent)
                         : nullptr;
     }},
    {&CGraph::IsSpectroscopyImaging,
     [](CGraph* pCopy, int, const CString&, CWnd* pParent) -> CDialogGraphPreview*
     {
         auto* pMap = dynamic_cast<CImageSpectroscopyImaging*>(pCopy);
         return pMap ? new CDialogSpectroscopyImagingPreview(pMap, CDialogGraphPreview::MODE_PREVIEW, pParent)
                     : nullptr;
     }},
    {&CGraph::IsCitm,
     [](CGraph* pCopy, int, const CString&, CWnd* pParent) -> CDialogGraphPreview*
     {
         auto* pCitm = dynamic_cast<CImageCitm*>(pCopy);
         return pCitm ? new CCitmPreviewDialog(pCitm, CDialogGraphPreview::MODE_PREVIEW, pParent) : nullptr;
     }},
    {&CGraph::IsLithoCurves,
     [](CGraph* pCopy, int, const CString&, CWnd* pParent) -> CDialogGraphPreview*
     {
         auto* pCurves = dynamic_cast<CLithoCurves*>(pCopy);
         return pCurves ? new CDialogPreviewLithoCurves(pCurves, CDialogGraphPreview::MODE_PREVIEW, pParent)
                        : nullptr;
     }},
    {&CGraph::IsImageSTM, &MakeImagePreview},
    {&CGraph::IsCurve,
     [](CGraph* pCopy, int, const CString&, CWnd* pParent) -> CDialogGraphPreview*
     {
         auto* pCurve = dynamic_cast<CCurve*>(pCopy);
         return pCurve ? new CCurvePreviewDialog(pCurve, CDialogGraphPreview::MODE_PREVIEW, pParent)
                       : nullptr;
     }},
};
} // namespace

CDialogGraphPreview* CreateGraphPreviewDialog(CGraph* pCopy, int nGraphs, const CString& strPath,
                                              CWnd* pParent)
{
    if (!pCopy)
        return nullptr;
    for (const PreviewKind_t& kind : PREVIEW_KINDS)
    {
        if (!(pCopy->*kind.pIsKind)())
            continue;
        CDialogGraphPreview* pDialog = kind.pMake(pCopy, nGraphs, strPath, pParent);
        if (pDialog)
            pDialog->SetFileName(strPath);
        return pDialog;
    }
    return nullptr;
}
