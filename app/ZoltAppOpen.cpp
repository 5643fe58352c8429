#include "app/ZoltApp.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#include "app/DocumentHelpers.h"
#include "app/GraphLists.h"
#include "app/MainFrame.h"
#include "app/ZoltSession.h"
#include "browser/BrowserFilters.h"
#include "browser/BrowserFrame.h"
#include "browser/BrowserSettings.h"
#include "browser/BrowserTreeView.h"
#include "browser/GraphGroupDoc.h"
#include "browser/GraphGroupFrame.h"
#include "browser/GraphGroupView.h"
#include "console/WebCamDoc.h"
#include "console/WebCamFrame.h"
#include "console/WebCamView.h"
#include "data/Graph.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/DialogExtractToFolder.h"
#include "files/GraphReader.h"
#include "files/IsoSurfaceBuilder.h"
#include "files/NativeGraphExtraction.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MultipleDataExtraction.h"
#include "foundation/PathHelpers.h"
#include "foundation/TextHelpers.h"
#include "foundation/ZoltStream.h"
#include "litho/LithoCodeDoc.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoCurvesFrame.h"
#include "litho/LithoCurvesView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignFrame.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoFrame.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoInstruction.h"
#include "movies/MovView.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/ShellOpenEndpoint.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/View.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/CRuntime.h"
#include "platform/win/Files.h"
#include "process/DialogPSD.h"
#include "process/DialogWaveletAnalysis.h"
#include "process/ImageProcessRegistry.h"
#include "process/SimilarImagesSource.h"
#include "remote/ManipulationDoc.h"
#include "remote/ManipulationFrame.h"
#include "remote/ManipulationView.h"
#include "resources/Resource.h"
#include "shell/GraphGroupDocument.h"
#include "shell/ToolBarResources.h"
#include "shell/ZoltDoc.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltMultiDocTemplate.h"
#include "spectroscopy/CitmView.h"
#include "spectroscopy/CitsDataSetBuilder.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "view/AutoZScaleFitting.h"
#include "view/CurveAnalysisHooks.h"
#include "view/CurveFrame.h"
#include "view/CurveView.h"
#include "view/CurveWindowDialogs.h"
#include "view/DialogGraphicLayerParam.h"
#include "view/DialogLayers.h"
#include "view/ImageFrame.h"
#include "view/STMDoc.h"
#include "view/STMView.h"
#include "view3d/IsoSurfaceDataSetBuilder.h"
#include "view3d/IsoSurfaceView.h"

namespace
{
const char REPRESENTATION_SETTINGS[] = "Representation Settings";
const char EXTRACT_MULTIPLE_KEY[] = "Extract multiple file to folder";
const char OLD_EXTRACT_MULTIPLE_KEY[] = "Show Message To Extract multiple file to folder";
const char SUPPORT_ADDRESS_KEY[] = "Support address";
const char DEFAULT_SUPPORT_ADDRESS[] = "the Zolt support";
const char PRODUCT_NAME[] = "Zolt";
const char RECENT_FILE_SECTION[] = "Recent File List";
const char RECENT_FILE_ENTRY[] = "File%d";
constexpr int RECENT_FILE_COUNT = 4;
const char CONTINUE_QUESTION[] = "Last file could not be loaded.\nContinue loading?";
const char PARTIAL_DATA_TEXT[] = "Some of the data in the file could not be loaded.";

const char* ModeText(int iMode)
{
    switch (iMode)
    {
    case MULTIPLE_DATA_EXTRACT:
        return "Extract";
    case MULTIPLE_DATA_LOAD:
        return "Load";
    case MULTIPLE_DATA_EXTRACT_AND_LOAD:
        return "Extract and load";
    default:
        return "Ask";
    }
}

// Read without the settings file's warnings, which are not for the GUI thread.
CString ReadSetting(CIniFile* pIni, const char* pszKey, const char* pszType)
{
    return pIni ? pIni->GetString(REPRESENTATION_SETTINGS, pszKey, pszType, false) : CString();
}

// What the data model asks of the application's document opening.
class CApplicationDocumentOpener : public CGraphDocumentOpener
{
public:
    bool OpenDocumentFile(const CString& path, int iExpectedFileType) override
    {
        CZoltApp* pApp = GetZoltApp();
        return pApp && pApp->OpenFile(path, iExpectedFileType, -1) != nullptr;
    }
    bool OpenMovieWithFilters(const CString& moviePath, const CString& filterPath) override
    {
        CZoltApp* pApp = GetZoltApp();
        CDocument* pDoc = pApp ? pApp->OpenFile(moviePath, GRAPH_FILE_TYPE_NONE, -1) : nullptr;
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        CImageMovie* pMovie = pView ? pView->GetMovie() : nullptr;
        if (!pMovie)
        {
            LogMessage("[CZoltApp::OpenMovieWithFilters] %s did not open as a movie", moviePath.GetString());
            return false;
        }
        pMovie->ReadFilters(filterPath);
        pDoc->SetTitle(pMovie->GetTitle());
        pView->Invalidate(FALSE);
        return true;
    }
    CWnd* OpenGraphInNewDocument(CGraph* pGraph, bool bModified) override
    {
        CZoltApp* pApp = GetZoltApp();
        CDocument* pDoc = pApp ? pApp->OpenGraphInNewDocument(pGraph, bModified) : nullptr;
        return pDoc ? pDoc->GetFirstView() : nullptr;
    }
    CDocument* OpenGraphInImageDocument(CGraph* pGraph, const CString& processName,
                                        const CString& path) override
    {
        CZoltApp* pApp = GetZoltApp();
        return pApp ? pApp->OpenGraphInImageDocument(pGraph, processName, path) : nullptr;
    }
    CView* FindViewOfGraph(const CGraph* pGraph) override
    {
        const CZoltApp* pApp = GetZoltApp();
        return pApp ? pApp->FindViewOfGraph(pGraph) : nullptr;
    }
    CArray<CGraph*>* GetOpenGraphs() override { return GetAllGraphs(); }
};

CApplicationDocumentOpener g_documentOpener;
CCurveWindowDialogs g_curveDialogs;

void DeleteGraphs(CGraphArray* pGraphs)
{
    for (CGraph* pGraph : *pGraphs)
        delete pGraph;
    pGraphs->RemoveAll();
}

using TemplateMember_t = CZoltMultiDocTemplate* CZoltApp::*;

// The templates of the data documents, in the order a search for a graph's view walks them.
constexpr TemplateMember_t DATA_DOCUMENT_TEMPLATES[] = {
    &CZoltApp::m_pDocTemplateSTM,
    &CZoltApp::m_pDocTemplateCitm,
    &CZoltApp::m_pDocTemplateSpectroscopyImaging,
    &CZoltApp::m_pDocTemplateIsoSurface,
    &CZoltApp::m_pDocTemplateMov,
    &CZoltApp::m_pDocTemplateCurve,
    &CZoltApp::m_pDocTemplateCurveProfile,
    &CZoltApp::m_pDocTemplateCurveFZ,
    &CZoltApp::m_pDocTemplateCurveIV,
    &CZoltApp::m_pDocTemplateCurveIZ,
    &CZoltApp::m_pDocTemplateCurveZV,
    &CZoltApp::m_pDocTemplateCurveHistogram,
    &CZoltApp::m_pDocTemplateLithoCurves,
};

// The templates of the curve windows, each with its own menus and toolbars.
struct CurveTemplate_t
{
    UINT nIDResource;
    CZoltMultiDocTemplate* CZoltApp::*pMember;
};
constexpr CurveTemplate_t CURVE_TEMPLATES[] = {
    {IDR_CURVE, &CZoltApp::m_pDocTemplateCurve},
    {IDR_CURVE_FZ, &CZoltApp::m_pDocTemplateCurveFZ},
    {IDR_CURVE_HISTOGRAM, &CZoltApp::m_pDocTemplateCurveHistogram},
    {IDR_CURVE_IV, &CZoltApp::m_pDocTemplateCurveIV},
    {IDR_CURVE_IZ, &CZoltApp::m_pDocTemplateCurveIZ},
    {IDR_CURVE_PROFILE_ACTIVE, &CZoltApp::m_pDocTemplateCurveProfile},
    {IDR_CURVE_ZV, &CZoltApp::m_pDocTemplateCurveZV},
};

// A new untitled document of the template holding no graph yet; null (nothing left open) when
// the template makes none of the graph documents.
CSTMDoc* NewGraphDocument(CZoltMultiDocTemplate* pTemplate)
{
    CDocument* pNew = pTemplate ? pTemplate->OpenDocumentFile(nullptr) : nullptr;
    auto* pDoc = dynamic_cast<CSTMDoc*>(pNew);
    if (!pDoc && pNew)
        pNew->OnCloseDocument();
    return pDoc;
}

// The kind's own reading of the new document's view.
void PrepareView(CSTMDoc* pDoc)
{
    CGraph* pGraph = pDoc->GetGraph();
    CView* pView = pDoc->GetFirstView();
    if (pGraph && pGraph->IsImageSTM())
        if (auto* pImageView = dynamic_cast<CSTMView*>(pView))
        {
            auto* pImage = static_cast<CImageSTM*>(pGraph);
            pImage->ReadViewSettings(pImageView);
            pImageView->ReadLayersFromHeader(pImage);
        }
    if (pGraph && pGraph->IsMovie())
        static_cast<CImageMovie*>(pGraph)->ReadViewSettings(nullptr);
    // The window activated before its curve came: the bars of the curve's kind come now.
    if (auto* pCurveView = dynamic_cast<CCurveView*>(pView))
        pCurveView->SetFrameToolBars();
    if (auto* pMapView = dynamic_cast<CSpectroscopyImagingView*>(pView))
    {
        // A map saved with its display settings shows as it was saved; others keep their own.
        if (auto* pMap = static_cast<CImageSpectroscopyImaging*>(pGraph); pMap->HasDisplaySettings())
            pMap->ReadDisplaySettings(pMapView);
        pMapView->UpdateFrameMenus();
    }
    if (pView)
        pView->Invalidate(TRUE);
}

void RegisterDocumentMenus()
{
    std::vector<MenuItemTemplate_t> image = {
        {"&File",
         0,
         MF_POPUP,
         {{"&Open...\tCtrl+O", ID_FILE_OPEN},
          {"&Heuristic Open...", ID_FILE_HEURISTICOPEN},
          {"&Representation Settings...", ID_FILE_REPRESENTATION_SETTINGS},
          {"Open Images as &group...", ID_NEW_IMAGE_GROUP},
          {"Open Sess&ion...", ID_FILE_OPEN_SESSION},
          {"Save &Session...", ID_FILE_SAVE_SESSION},
          {"", 0, MF_SEPARATOR},
          {"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED},
          {"", 0, MF_SEPARATOR},
          {"E&xit", ID_APP_EXIT}}},
        {"&Edit", 0, MF_POPUP, {{"&Copy to clipboard", ID_EDIT_COPYTOCLIPBOARD}}},
        {"&Mode",
         0,
         MF_POPUP,
         {{"&Image Browser", ID_ACQUISITION_GOBACK},
          {"&Acquisition", ID_DATA_ADQUISITION},
          {"&Lithography", ID_LITHOGRAPHY}}},
    };
    CSTMView::AddCommandsToMenu(image);
    // Exit and its separator stay at the end of File, below what the view's commands added.
    std::vector<MenuItemTemplate_t>& file = image.front().arrPopup;
    const auto exit = std::find_if(file.begin(), file.end(),
                                   [](const MenuItemTemplate_t& item) { return item.nID == ID_APP_EXIT; });
    if (exit != file.end() && exit != file.begin())
        std::rotate(exit - 1, exit + 1, file.end());
    std::vector<std::pair<UINT, std::vector<MenuItemTemplate_t>>> arrKinds = {
        {IDR_STM, std::move(image)},
        {IDR_NEWMOVIE, CMovView::BuildMenu()},
        {IDR_SPECTROSCOPY_IMAGING, CSpectroscopyImagingView::BuildMenu(false)},
        {IDR_CITS, CSpectroscopyImagingView::BuildMenu(true)},
        {IDR_CITM, CCitmView::BuildMenu()},
        {IDR_GRAPH_GROUP, CGraphGroupView::BuildMenu()},
        {IDR_ISOSURFACE, CIsoSurfaceView::BuildMenu()},
        {IDR_LITHO_CURVES, CLithoCurvesView::BuildMenu()},
    };
    for (const CurveTemplate_t& curve : CURVE_TEMPLATES)
        arrKinds.emplace_back(curve.nIDResource, CCurveView::BuildMenu(curve.nIDResource));
    for (auto& [nIDResource, menu] : arrKinds)
    {
        CZoltMainFrame::AddToolbarCommandsToViewMenu(menu);
        RegisterMenuResource(nIDResource, std::move(menu));
    }
}
} // namespace

void CZoltApp::CreateRecentFileList()
{
    if (m_pRecentFileList)
        return;
    try
    {
        m_pRecentFileList =
            new CRecentFileList(ZOLT_PROFILE_KEY, RECENT_FILE_SECTION, RECENT_FILE_ENTRY, RECENT_FILE_COUNT);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitApplicationObjects] Out of memory for the recent-file list");
        return;
    }
    m_pRecentFileList->ReadList();
}

void CZoltApp::CreateDocumentTemplates()
{
    if (m_pDocTemplateSTM)
        return;
    RegisterDocumentMenus();
    RegisterToolBarResources();
    try
    {
        m_pDocTemplateSTM = new CZoltMultiDocTemplate(IDR_STM, RUNTIME_CLASS(CSTMDoc),
                                                      RUNTIME_CLASS(CImageFrame), RUNTIME_CLASS(CSTMView));
        m_pDocTemplateBrowser =
            new CZoltMultiDocTemplate(IDR_BROWSER, RUNTIME_CLASS(CZoltDoc), RUNTIME_CLASS(CBrowserFrame),
                                      RUNTIME_CLASS(CBrowserTreeView));
        m_pDocTemplateMov = new CZoltMultiDocTemplate(IDR_NEWMOVIE, RUNTIME_CLASS(CSTMDoc),
                                                      RUNTIME_CLASS(CImageFrame), RUNTIME_CLASS(CMovView));
        m_pDocTemplateSpectroscopyImaging =
            new CZoltMultiDocTemplate(IDR_SPECTROSCOPY_IMAGING, RUNTIME_CLASS(CSTMDoc),
                                      RUNTIME_CLASS(CImageFrame), RUNTIME_CLASS(CSpectroscopyImagingView));
        m_pDocTemplateCitm = new CZoltMultiDocTemplate(IDR_CITM, RUNTIME_CLASS(CSTMDoc),
                                                       RUNTIME_CLASS(CImageFrame), RUNTIME_CLASS(CCitmView));
        m_pDocTemplateIsoSurface =
            new CZoltMultiDocTemplate(IDR_ISOSURFACE, RUNTIME_CLASS(CSTMDoc), RUNTIME_CLASS(CImageFrame),
                                      RUNTIME_CLASS(CIsoSurfaceView));
        m_pDocTemplateLithoCurves =
            new CZoltMultiDocTemplate(IDR_LITHO_CURVES, RUNTIME_CLASS(CSTMDoc),
                                      RUNTIME_CLASS(CLithoCurvesFrame), RUNTIME_CLASS(CLithoCurvesView));
        for (const CurveTemplate_t& curve : CURVE_TEMPLATES)
            this->*curve.pMember =
                new CZoltMultiDocTemplate(curve.nIDResource, RUNTIME_CLASS(CSTMDoc),
                                          RUNTIME_CLASS(CCurveFrame), RUNTIME_CLASS(CCurveView));
        m_pDocTemplateLithoDesign =
            new CZoltMultiDocTemplate(IDR_LITHO_DESIGN, RUNTIME_CLASS(CLithoDesignDoc),
                                      RUNTIME_CLASS(CLithoDesignFrame), RUNTIME_CLASS(CLithoDesignView));
        m_pDocTemplateLithoCode =
            new CZoltMultiDocTemplate(IDR_LITHO_CODE, RUNTIME_CLASS(CLithoCodeDoc),
                                      RUNTIME_CLASS(CLithoFrame), RUNTIME_CLASS(CLithoCodeView));
        m_pDocTemplateLithoConfig =
            new CZoltMultiDocTemplate(IDR_LITHO_DRAW_CONFIG, RUNTIME_CLASS(CLithoCodeDoc),
                                      RUNTIME_CLASS(CLithoFrame), RUNTIME_CLASS(CLithoConfigView));
        m_pDocTemplateManipulation =
            new CZoltMultiDocTemplate(IDR_MANIPULATION, RUNTIME_CLASS(CManipulationDoc),
                                      RUNTIME_CLASS(CManipulationFrame), RUNTIME_CLASS(CManipulationView));
        m_pDocTemplateWebCam = new CZoltMultiDocTemplate(
            IDR_WEBCAM, RUNTIME_CLASS(CWebCamDoc), RUNTIME_CLASS(CWebCamFrame), RUNTIME_CLASS(CWebCamView));
        m_pDocTemplateGraphGroup =
            new CZoltMultiDocTemplate(IDR_GRAPH_GROUP, RUNTIME_CLASS(CGraphGroupDoc),
                                      RUNTIME_CLASS(CGraphGroupFrame), RUNTIME_CLASS(CGraphGroupView));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitApplicationObjects] Out of memory for the document templates");
    }
    SetGraphDocumentOpener(&g_documentOpener);
    SetExtractToFolderDialogRunner(&CDialogExtractToFolder::RunForFile);
    RegisterImageProcesses();
    SetSimilarImagesSource(&GetSimilarImages);
    SetAutoZScaleFitting(&FitZScaleOfSimilarImages);
    SetCurveProcessDialogs(&g_curveDialogs);
    SetPowerSpectrumDensityRunner([](CCurve* pCurve) { CDialogPSD::RunForCurve(pCurve, nullptr); });
    SetWaveletAnalysisRunner(
        [](CImageSTM* pImage, CCurve* pProfile, double lfScaleNm, int iPoint1, int iPoint2, CWnd* pParent)
        {
            CDialogWaveletAnalysis dialog(pImage, pProfile, lfScaleNm, CPoint(iPoint1, 0), CPoint(iPoint2, 0),
                                          pParent);
            return dialog.DoModal() != -1;
        });
    // The binary CITS files build their maps here.
    SetSpectroscopyImagingBuilderMaker(&CCitsDataSetBuilder::Make);
    // The grid, cube and atom files build their volume images here.
    SetIsoSurfaceBuilderMaker(&CIsoSurfaceDataSetBuilder::Make);
    CDialogLayers::SetParameterLayerEditor(&CDialogGraphicLayerParam::EditLayer);
}

void CZoltApp::DeleteDocumentTemplates()
{
    if (GetGraphDocumentOpener() == &g_documentOpener)
        SetGraphDocumentOpener(nullptr);
    SetExtractToFolderDialogRunner(nullptr);
    SetPowerSpectrumDensityRunner({});
    SetWaveletAnalysisRunner({});
    CDialogLayers::SetParameterLayerEditor(nullptr);
    UnregisterImageProcesses();
    SetSimilarImagesSource(nullptr);
    SetAutoZScaleFitting(nullptr);
    if (GetCurveProcessDialogs() == &g_curveDialogs)
        SetCurveProcessDialogs(nullptr);
    if (GetSpectroscopyImagingBuilderMaker() == &CCitsDataSetBuilder::Make)
        SetSpectroscopyImagingBuilderMaker(nullptr);
    if (GetIsoSurfaceBuilderMaker() == &CIsoSurfaceDataSetBuilder::Make)
        SetIsoSurfaceBuilderMaker(nullptr);
    for (CZoltMultiDocTemplate** ppTemplate : {&m_tpDocTemplateDA[0],
                                               &m_tpDocTemplateDA[1],
                                               &m_tpDocTemplateDA[2],
                                               &m_pDocTemplateSpectroscopyImagingAcquisition,
                                               &m_pDocTemplateRampInSpectroscopyImagingAcquisition,
                                               &m_pDocTemplatePosition,
                                               &m_pDocTemplateZoomPreview,
                                               &m_pDocTemplateSTM,
                                               &m_pDocTemplateSpectroscopyImaging,
                                               &m_pDocTemplateCitm,
                                               &m_pDocTemplateMov,
                                               &m_pDocTemplateBrowser,
                                               &m_pDocTemplateIsoSurface,
                                               &m_pDocTemplateLithoCurves,
                                               &m_pDocTemplateCurve,
                                               &m_pDocTemplateCurveFZ,
                                               &m_pDocTemplateCurveHistogram,
                                               &m_pDocTemplateCurveIV,
                                               &m_pDocTemplateCurveIZ,
                                               &m_pDocTemplateCurveProfile,
                                               &m_pDocTemplateCurveZV,
                                               &m_pDocTemplateLithoDesign,
                                               &m_pDocTemplateLithoCode,
                                               &m_pDocTemplateMainLitho,
                                               &m_pDocTemplateLithoConfig,
                                               &m_pDocTemplateComments,
                                               &m_pDocTemplateWebCam,
                                               &m_pDocTemplateManipulation,
                                               &m_pDocTemplateGraphGroup})
    {
        delete *ppTemplate;
        *ppTemplate = nullptr;
    }
    // The list is written as the program ends; an unchanged list leaves the registry alone.
    if (m_pRecentFileList && m_pRecentFileList->IsModified())
        m_pRecentFileList->WriteList();
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
}

CZoltMultiDocTemplate* CZoltApp::GetCurveDocTemplate(const CGraph* pCurve) const
{
    if (!pCurve)
        return nullptr;
    if (pCurve->IsCurveFZ())
        return m_pDocTemplateCurveFZ;
    if (pCurve->IsCurveHistogram())
        return m_pDocTemplateCurveHistogram;
    if (pCurve->IsCurveIV())
        return m_pDocTemplateCurveIV;
    if (pCurve->IsCurveIZ())
        return m_pDocTemplateCurveIZ;
    if (pCurve->IsCurveProfile())
        return m_pDocTemplateCurveProfile;
    if (pCurve->IsCurveZV())
        return m_pDocTemplateCurveZV;
    return m_pDocTemplateCurve;
}

CZoltMultiDocTemplate* CZoltApp::GetDocTemplateOfGraph(const CGraph* pGraph) const
{
    if (!pGraph)
        return nullptr;
    if (auto* pTemplate = dynamic_cast<CZoltMultiDocTemplate*>(pGraph->GetDocTemplate()))
        return pTemplate;
    if (pGraph->IsMovie())
        return m_pDocTemplateMov;
    if (pGraph->IsSpectroscopyImaging())
        return m_pDocTemplateSpectroscopyImaging;
    if (pGraph->IsCitm())
        return m_pDocTemplateCitm;
    if (pGraph->IsIsoSurface())
        return m_pDocTemplateIsoSurface;
    if (pGraph->IsLithoCurves())
        return m_pDocTemplateLithoCurves;
    if (pGraph->IsCurve())
        return GetCurveDocTemplate(pGraph);
    if (pGraph->IsImageSTM())
        return m_pDocTemplateSTM;
    return nullptr;
}

CView* CZoltApp::FindViewOfGraph(const CGraph* pGraph) const
{
    if (!pGraph || !IsGuiThread())
        return nullptr;
    for (TemplateMember_t member : DATA_DOCUMENT_TEMPLATES)
    {
        const CZoltMultiDocTemplate* pTemplate = this->*member;
        if (!pTemplate)
            continue;
        for (CDocument* pDoc : pTemplate->GetDocuments())
            if (const auto* pGraphDoc = dynamic_cast<const CSTMDoc*>(pDoc);
                pGraphDoc && pGraphDoc->GetGraph() == pGraph)
                return pDoc->GetFirstView();
    }
    return nullptr;
}

void CZoltApp::AppendDataDocuments(CArray<CDocument*>* pDocuments) const
{
    for (TemplateMember_t member : DATA_DOCUMENT_TEMPLATES)
        AppendTemplateDocuments(pDocuments, this->*member);
}

void CZoltApp::OnMinimizeAll()
{
    for (TemplateMember_t member : DATA_DOCUMENT_TEMPLATES)
    {
        const CZoltMultiDocTemplate* pTemplate = this->*member;
        if (!pTemplate)
            continue;
        for (const CDocument* pDoc : pTemplate->GetDocuments())
            if (CView* pView = pDoc->GetFirstView())
                if (CFrameWnd* pFrame = pView->GetParentFrame())
                    pFrame->PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
}

bool CZoltApp::GetTemplatesOfMenu(UINT nIDResource, std::vector<CZoltMultiDocTemplate*>* pTemplates) const
{
    using Member_t = CZoltMultiDocTemplate* CZoltApp::*;
    // The representation and lithography menus, each shared by the templates listed with it.
    struct MenuTemplates_t
    {
        UINT nID;
        std::initializer_list<Member_t> members;
    };
    static const MenuTemplates_t s_menus[] = {
        {IDR_STM, {&CZoltApp::m_pDocTemplateSTM}},
        {IDR_SPECTROSCOPY_IMAGING, {&CZoltApp::m_pDocTemplateSpectroscopyImaging}},
        {IDR_CITM, {&CZoltApp::m_pDocTemplateCitm}},
        {IDR_NEWMOVIE, {&CZoltApp::m_pDocTemplateMov}},
        {IDR_BROWSER, {&CZoltApp::m_pDocTemplateBrowser}},
        {IDR_ISOSURFACE, {&CZoltApp::m_pDocTemplateIsoSurface}},
        {IDR_LITHO_CURVES, {&CZoltApp::m_pDocTemplateLithoCurves}},
        {IDR_CURVE, {&CZoltApp::m_pDocTemplateCurve}},
        {IDR_CURVE_FZ, {&CZoltApp::m_pDocTemplateCurveFZ}},
        {IDR_CURVE_HISTOGRAM, {&CZoltApp::m_pDocTemplateCurveHistogram}},
        {IDR_CURVE_IV, {&CZoltApp::m_pDocTemplateCurveIV}},
        {IDR_CURVE_IZ, {&CZoltApp::m_pDocTemplateCurveIZ}},
        {IDR_CURVE_PROFILE_ACTIVE, {&CZoltApp::m_pDocTemplateCurveProfile}},
        {IDR_CURVE_ZV, {&CZoltApp::m_pDocTemplateCurveZV}},
        {IDR_GRAPH_GROUP, {&CZoltApp::m_pDocTemplateGraphGroup}},
        {IDR_MANIPULATION, {&CZoltApp::m_pDocTemplateManipulation}},
        {IDR_WEBCAM, {&CZoltApp::m_pDocTemplateWebCam}},
        {IDR_LITHO_DESIGN, {&CZoltApp::m_pDocTemplateLithoDesign}},
        {IDR_LITHO_CODE, {&CZoltApp::m_pDocTemplateLithoCode, &CZoltApp::m_pDocTemplateLithoConfig}},
        {IDR_LITHO_DRAW_CONFIG, {&CZoltApp::m_pDocTemplateLithoConfig}},
    };
    for (const MenuTemplates_t& menu : s_menus)
        if (menu.nID == nIDResource)
        {
            for (Member_t member : menu.members)
                pTemplates->push_back(this->*member);
            return true;
        }
    // The acquisition face's menus, one per head type: the wizard's go to the first acquisition
    // template only, the others to every template of the acquisition documents.
    if (nIDResource == IDR_DAFRAME_WIZARD_STM || nIDResource == IDR_DAFRAME_WIZARD)
    {
        pTemplates->push_back(m_tpDocTemplateDA[0]);
        return true;
    }
    for (UINT nID : {IDR_DAFRAME_AFM, IDR_DAFRAME_STM, IDR_DAFRAME_MFM, IDR_DAFRAME_SNOM,
                     IDR_DAFRAME_INTERFEROMETER, IDR_DAFRAME_TUNING_FORK})
        if (nID == nIDResource)
        {
            *pTemplates = {m_tpDocTemplateDA[0],
                           m_tpDocTemplateDA[1],
                           m_tpDocTemplateDA[2],
                           m_pDocTemplatePosition,
                           m_pDocTemplateZoomPreview,
                           m_pDocTemplateSpectroscopyImagingAcquisition,
                           m_pDocTemplateRampInSpectroscopyImagingAcquisition};
            return true;
        }
    return false;
}

CDocument* CZoltApp::OpenGraphInNewDocument(CGraph* pGraph, bool bModified)
{
    CSTMDoc* pDoc = NewGraphDocument(GetDocTemplateOfGraph(pGraph));
    if (!pDoc)
        return nullptr;
    pDoc->m_pGraph = pGraph;
    pDoc->SetModifiedFlag(bModified ? TRUE : FALSE);
    PrepareView(pDoc);
    pDoc->UpdateTitleFromGraph();
    return pDoc;
}

CDocument* CZoltApp::OpenGraphInImageDocument(CGraph* pGraph, const CString& strProcessName,
                                              const CString& strPath)
{
    CSTMDoc* pDoc = pGraph ? NewGraphDocument(m_pDocTemplateSTM) : nullptr;
    if (!pDoc)
        return nullptr;
    if (!strProcessName.IsEmpty())
        pGraph->AddProcess(strProcessName);
    pDoc->m_pGraph = pGraph;
    if (!strPath.IsEmpty())
        pGraph->SetSourceName(strPath);
    PrepareView(pDoc);
    pDoc->UpdateTitleFromGraph();
    pDoc->SetModifiedFlag(TRUE);
    return pDoc;
}

CString CZoltApp::GetOpenErrorText(int iResult, const CString& strPath)
{
    CString strText;
    switch (iResult)
    {
    case GRAPH_READ_PARTIAL:
        return PARTIAL_DATA_TEXT;
    case GRAPH_READ_NO_FILE:
        strText.Format("Could not find the file %s", strPath.GetString());
        return strText;
    case GRAPH_READ_UNREADABLE:
        return "Could not open the file";
    case GRAPH_READ_UNKNOWN_FORMAT:
        return "The file has an unknown format";
    case GRAPH_READ_IMPORT_DISABLED:
        return "Import support for this file has been disabled";
    case GRAPH_READ_INTERNAL_FAILURE:
    {
        const CZoltApp* pApp = GetZoltApp();
        CString strAddress = ReadSetting(pApp ? pApp->GetIniFile() : nullptr, SUPPORT_ADDRESS_KEY, "String");
        if (strAddress.IsEmpty())
            strAddress = DEFAULT_SUPPORT_ADDRESS;
        strText.Format("Could not open the file. If the problem persists please contact us at %s",
                       strAddress.GetString());
        return strText;
    }
    case GRAPH_READ_OPEN_PARAMETERS_FILE:
        return "This is a data file. To import it, please open the corresponding parameters file";
    case GRAPH_READ_FULL_COLOR_TIFF:
        return "Full color TIFF images not supported";
    case GRAPH_READ_FULL_COLOR_BITMAP:
        return "Full color Bitmap images not supported";
    case GRAPH_READ_NO_SUCH_GRAPH:
        return "The specified data could not be read";
    default:
        return CString();
    }
}

CString CZoltApp::GetExtractMultipleSetting() const
{
    if (!m_pIniFile)
        return "Ask";
    // Reading a missing key would add it: the older key is read only where it is.
    if (m_pIniFile->HasKey(REPRESENTATION_SETTINGS, OLD_EXTRACT_MULTIPLE_KEY) &&
        ReadSetting(m_pIniFile, OLD_EXTRACT_MULTIPLE_KEY, "Bool").MakeLower() == "yes")
        return "Ask";
    if (!m_pIniFile->HasKey(REPRESENTATION_SETTINGS, EXTRACT_MULTIPLE_KEY))
        return "Ask";
    const CString strValue = ReadSetting(m_pIniFile, EXTRACT_MULTIPLE_KEY, "String");
    if (strValue == "Yes")
        return "Extract and load";
    if (strValue == "No")
        return "Load";
    return strValue;
}

int CZoltApp::GetExtractMultipleMode() const
{
    if (!m_pIniFile)
        return 4;
    const CString strSetting = GetExtractMultipleSetting();
    if (strSetting == "Load")
        return MULTIPLE_DATA_LOAD;
    if (strSetting == "Extract")
        return MULTIPLE_DATA_EXTRACT;
    if (strSetting == "Extract and load")
        return MULTIPLE_DATA_EXTRACT_AND_LOAD;
    return 4;
}

void CZoltApp::SetExtractMultipleSetting(const CString& strSetting)
{
    if (!m_pIniFile || strSetting.IsEmpty())
        return;
    m_pIniFile->SetString(REPRESENTATION_SETTINGS, EXTRACT_MULTIPLE_KEY, strSetting);
    m_pIniFile->RemoveKey(REPRESENTATION_SETTINGS, OLD_EXTRACT_MULTIPLE_KEY);
}

void CZoltApp::SaveExtractMultipleMode(int iMode)
{
    if (iMode > MULTIPLE_DATA_NOTHING && iMode <= 4)
        SetExtractMultipleSetting(ModeText(iMode));
}

CDocument* CZoltApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    const CString strPath = lpszFileName ? lpszFileName : "";
    if (IsFolder(strPath))
        return OpenFolder(strPath, TRUE);
    return OpenFile(strPath, GRAPH_FILE_TYPE_NONE, -1);
}

CDocument* CZoltApp::OpenFile(const CString& strPath, int iFileType, int iGraphIndex)
{
    if (CZoltMainFrame* pFrame = GetCurrentMainFrame(); pFrame && pFrame->GetSafeHwnd() && pFrame->IsIconic())
        pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    if (iFileType == GRAPH_FILE_TYPE_NONE)
        iFileType = CGraph::GetFileTypeFromName(strPath);
    CString strMessage;
    CDocument* pResult = nullptr;
    const CGraphReader* pReader = GetGraphReader();
    CZoltStream stream;
    CGraphArray graphs;
    if (iFileType == GRAPH_FILE_TYPE_GROUP && m_pDocTemplateGraphGroup)
    {
        // The format table reads no group file: its document alone opens it, and says why not.
        pResult = OpenGraphGroupFile(strPath);
    }
    else if (iFileType == GRAPH_FILE_TYPE_SESSION && GetMainFrame())
    {
        // The representation frame's session opens it; its own messages name what is missing.
        if (!FileExists(strPath))
            strMessage = GetOpenErrorText(GRAPH_READ_NO_FILE, strPath);
        else if (!(pResult = GetMainFrame()->OpenSession(strPath)))
            strMessage = GetOpenErrorText(GRAPH_READ_UNREADABLE, strPath);
    }
    else if (iFileType == GRAPH_FILE_TYPE_SESSION || iFileType == GRAPH_FILE_TYPE_GROUP)
    {
        // Without the group template or the representation frame a group or a session has no
        // window to open in: it is refused once, plainly.
        LogMessage("[CZoltApp::OpenFile] %s: no window opens sessions or graph groups yet",
                   strPath.GetString());
        strMessage = GetOpenErrorText(GRAPH_READ_IMPORT_DISABLED, strPath);
    }
    else if (!stream.Open(strPath))
        strMessage = GetOpenErrorText(GRAPH_READ_NO_FILE, strPath);
    else if (!pReader)
        strMessage = GetOpenErrorText(GRAPH_READ_INTERNAL_FAILURE, strPath);
    else
    {
        int iCount = 0;
        int iResult = pReader->ReadSingleGraph(&stream, nullptr, &iCount, iFileType);
        // A count of partial data still reads what it can.
        if (iResult == GRAPH_READ_PARTIAL)
            strMessage = PARTIAL_DATA_TEXT;
        else if (iResult != GRAPH_READ_OK)
            strMessage = GetOpenErrorText(iResult, strPath);
        int iMode = MULTIPLE_DATA_LOAD;
        if (iResult == GRAPH_READ_OK || iResult == GRAPH_READ_PARTIAL)
        {
            if (iCount > 1)
            {
                iMode = GetExtractMultipleMode();
                if (iMode == 4)
                {
                    bool bDontShowAgain = false;
                    iMode = AskMultipleDataAction(&bDontShowAgain);
                    if (bDontShowAgain && iMode != MULTIPLE_DATA_NOTHING)
                        SaveExtractMultipleMode(iMode);
                }
            }
            if (iMode == MULTIPLE_DATA_NOTHING)
                return nullptr;
            stream.Close();
            if (!stream.Open(strPath))
                iResult = GRAPH_READ_NO_FILE;
            else
            {
                const CWaitCursor wait;
                iResult = pReader->ReadAllGraphs(&stream, &graphs, iCount >= 3, iFileType);
            }
            if (iResult == GRAPH_READ_PARTIAL)
                strMessage = PARTIAL_DATA_TEXT;
            else if (iResult != GRAPH_READ_OK)
            {
                strMessage = GetOpenErrorText(iResult, strPath);
                DeleteGraphs(&graphs);
            }
            else if (graphs.IsEmpty())
                strMessage = GetOpenErrorText(GRAPH_READ_UNREADABLE, strPath);
        }
        if (!graphs.IsEmpty() && (iMode == MULTIPLE_DATA_EXTRACT || iMode == MULTIPLE_DATA_EXTRACT_AND_LOAD))
        {
            // Beside the file, whatever the current directory.
            CNativeGraphExtraction extraction;
            const CString strFolder = GetAbsoluteFolderOfPath(strPath);
            if (strFolder.IsEmpty() || !ExtractGraphsToFolder(graphs, strPath, strFolder, extraction))
                LogMessage("[CZoltApp::OpenFile] Not every data set of %s was extracted",
                           strPath.GetString());
            if (iMode == MULTIPLE_DATA_EXTRACT)
                DeleteGraphs(&graphs);
        }
        if (iGraphIndex > 0 && iGraphIndex >= graphs.GetSize() && !graphs.IsEmpty())
            strMessage = GetOpenErrorText(GRAPH_READ_NO_SUCH_GRAPH, strPath);
        bool bKindNotOpened = false;
        bool bAnyOpened = false;
        for (int i = 0; i < graphs.GetSize(); ++i)
        {
            CGraph* pGraph = graphs[i];
            graphs[i] = nullptr;
            if (iGraphIndex > 0 && iGraphIndex != i)
            {
                delete pGraph;
                continue;
            }
            if (dynamic_cast<const CLithoInstruction*>(pGraph))
            {
                // A program opens in the lithography face's code window, not as a document.
                delete pGraph;
                if (CDocument* pCodeDoc = OpenLithographyProgramFile(strPath))
                {
                    bAnyOpened = true;
                    if (i == 0)
                        pResult = pCodeDoc;
                }
                continue;
            }
            if (IsLithographyMode())
            {
                // The lithography face opens no document: an image becomes its design's background.
                CDocument* pDesignDoc = SendToLithographyDesign(pGraph);
                delete pGraph;
                if (pDesignDoc)
                {
                    bAnyOpened = true;
                    if (i == 0)
                        pResult = pDesignDoc;
                }
                continue;
            }
            if (!GetDocTemplateOfGraph(pGraph))
            {
                bKindNotOpened = true;
                delete pGraph;
                continue;
            }
            ApplyAutomaticProcesses(pGraph);
            CDocument* pDoc = OpenGraphInNewDocument(pGraph, false);
            if (!pDoc)
            {
                delete pGraph;
                continue;
            }
            bAnyOpened = true;
            if (auto* pGraphDoc = dynamic_cast<CSTMDoc*>(pDoc))
                pGraphDoc->SetSourceFile(strPath);
            if (CView* pView = pDoc->GetFirstView())
                if (CFrameWnd* pFrame = pView->GetParentFrame())
                    pFrame->ActivateFrame();
            if (i == 0)
                pResult = pDoc;
        }
        graphs.RemoveAll();
        // Graphs of kinds that open no document yet are reported, not passed over as opened.
        if (bKindNotOpened && !bAnyOpened && strMessage.IsEmpty())
            strMessage = GetOpenErrorText(GRAPH_READ_IMPORT_DISABLED, strPath);
    }
    stream.Close();
    if (!strMessage.IsEmpty())
        ShowMessageBoxCaption(strMessage, MB_ICONHAND, PRODUCT_NAME);
    if (pResult && m_pRecentFileList)
        AddToRecentFileList(strPath);
    return pResult;
}

CDocument* CZoltApp::OpenLithographyProgramFile(const CString& strPath)
{
    OnLithography();
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    CLithoCodeView* pCodeView = pFrame && IsLithographyMode() ? pFrame->GetCodeView() : nullptr;
    if (!pCodeView)
    {
        LogMessage("[CZoltApp::OpenLithographyProgramFile] No code window takes %s", strPath.GetString());
        return nullptr;
    }
    // A bitmap taken as a program has left its instructions in the face already.
    CZoltStream stream;
    CString strFirstLine;
    if (!stream.Open(strPath) || !stream.ReadString(strFirstLine) || !IsLithographyCodeText(strFirstLine))
        return nullptr;
    stream.Close();
    return pCodeView->LoadFile(strPath, GetFolderOfPath(strPath)) ? pCodeView->GetDocument() : nullptr;
}

CDocument* CZoltApp::SendToLithographyDesign(const CGraph* pGraph)
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pFrame || !pGraph || !pGraph->IsImageSTM())
    {
        LogMessage("[CZoltApp::SendToLithographyDesign] Only an image becomes the design's background");
        return nullptr;
    }
    pFrame->SetDesignImage(pGraph);
    const CLithoDesignView* pDesign = pFrame->GetDesignView();
    return pDesign ? pDesign->GetDocument() : nullptr;
}

CDocument* CZoltApp::OpenGraphGroupFile(const CString& strPath)
{
    if (!m_pDocTemplateGraphGroup)
    {
        LogMessage("[CZoltApp::OpenGraphGroupFile] No group template to open %s", strPath.GetString());
        return nullptr;
    }
    CDocument* pDoc = m_pDocTemplateGraphGroup->OpenDocumentFile(strPath);
    auto* pGroup = dynamic_cast<CGraphGroupDocument*>(pDoc);
    if (pGroup && pGroup->GetNumberOfGraphs() > 0)
    {
        pGroup->ApplyAutomaticProcesses();
        pGroup->SetTitleFromPath(strPath);
        return pDoc;
    }
    if (pDoc)
        pDoc->OnCloseDocument();
    CString strText;
    strText.Format("Wrong file type\n(%s)", strPath.GetString());
    ShowMessageBox(strText, MB_ICONHAND);
    return nullptr;
}

BOOL CZoltApp::OpenFilesAsGraphGroup(const CArray<CString>* pFiles)
{
    if (!pFiles || pFiles->IsEmpty())
        return FALSE;
    CDocument* pDoc =
        m_pDocTemplateGraphGroup ? m_pDocTemplateGraphGroup->OpenDocumentFile(nullptr) : nullptr;
    auto* pGroup = dynamic_cast<CGraphGroupDocument*>(pDoc);
    if (!pGroup)
    {
        if (pDoc)
            pDoc->OnCloseDocument();
        LogMessage("[CZoltApp::OpenFilesAsGraphGroup] No graph group could be made for %d files",
                   pFiles->GetSize());
        return TRUE;
    }
    pGroup->AddFiles(*pFiles);
    pGroup->ShowFirstGraph();
    pGroup->ApplyAutomaticProcesses();
    pGroup->SetTitleFromPath(CString());
    return TRUE;
}

CDocument* CZoltApp::OpenFolder(const CString& strPath, BOOL bAsk)
{
    std::vector<CString> arrVisited;
    BOOL bAskHere = bAsk;
    return OpenFolderEntries(strPath, &bAskHere, &arrVisited);
}

CDocument* CZoltApp::OpenFolderEntries(const CString& strPath, BOOL* pbAsk, std::vector<CString>* pVisited)
{
    // A folder reached again through a symbolic link is not walked twice.
    const CString strCanonical = GetCanonicalPathName(strPath);
    if (strCanonical.IsEmpty() ||
        std::find(pVisited->begin(), pVisited->end(), strCanonical) != pVisited->end())
    {
        LogMessage("[CZoltApp::OpenFolder] %s is skipped: walked already or gone", strPath.GetString());
        return nullptr;
    }
    std::vector<CString> arrNames;
    try
    {
        pVisited->push_back(strCanonical);
        WIN32_FIND_DATAA data = {};
        const HANDLE hSearch = FindFirstFileA(AppendPathName(strPath, "*.*"), &data);
        if (hSearch == INVALID_HANDLE_VALUE)
            return nullptr;
        do
        {
            const CString strName = data.cFileName;
            if (strName != "." && strName != "..")
                arrNames.push_back(strName);
        } while (FindNextFileA(hSearch, &data));
        FindClose(hSearch);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::OpenFolder] Out of memory listing %s", strPath.GetString());
        return nullptr;
    }
    CDocument* pResult = nullptr;
    for (const CString& strName : arrNames)
    {
        const CString strEntry = AppendPathName(strPath, strName);
        if (IsFolder(strEntry))
        {
            BOOL bAskBelow = *pbAsk;
            pResult = OpenFolderEntries(strEntry, &bAskBelow, pVisited);
        }
        else
            pResult = OpenDocumentFile(strEntry);
        if (pResult || !*pbAsk)
            continue;
        bool bDontShowAgain = false;
        const int iAnswer =
            ShowMessageBoxEx(CONTINUE_QUESTION, MB_YESNO | MB_ICONQUESTION, PRODUCT_NAME, &bDontShowAgain, 0);
        if (bDontShowAgain)
            *pbAsk = FALSE;
        if (iAnswer == IDNO)
            break;
    }
    return pResult;
}

BOOL CZoltApp::OnOpenRecentFile(UINT nID)
{
    const int iIndex = static_cast<int>(nID) - static_cast<int>(ID_FILE_MRU_FILE1);
    if (!m_pRecentFileList || iIndex < 0 || iIndex >= m_pRecentFileList->GetSize() ||
        m_pRecentFileList->GetAt(iIndex).IsEmpty())
    {
        LogMessage("[CZoltApp::OnOpenRecentFile] No recent file at position %d", iIndex);
        return TRUE;
    }
    const CString strPath = m_pRecentFileList->GetAt(iIndex);
    const CWaitCursor wait;
    OpenDocumentFile(strPath);
    return TRUE;
}

void CZoltApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(pCmdUI);
    else if (pCmdUI)
        pCmdUI->Enable(FALSE);
}

void CZoltApp::OnFileOpen()
{
    OpenBrowser();
}

CBrowserFilters* CZoltApp::GetBrowserFilters() const
{
    const CMainFrame* pFrame = m_pMainFrame;
    return pFrame ? pFrame->GetBrowserFilters() : nullptr;
}

CBrowserFilters* GetBrowserFilters()
{
    const CZoltApp* pApp = GetZoltApp();
    return pApp ? pApp->GetBrowserFilters() : nullptr;
}

CBrowserFrame* CZoltApp::GetBrowserFrame() const
{
    if (!m_pDocTemplateBrowser)
        return nullptr;
    for (const CDocument* pDoc : m_pDocTemplateBrowser->GetDocuments())
        if (const CView* pView = pDoc->GetFirstView())
            if (auto* pFrame = dynamic_cast<CBrowserFrame*>(pView->GetParentFrame()))
                return pFrame;
    return nullptr;
}

void CZoltApp::OpenBrowser()
{
    if (!m_pDocTemplateBrowser)
        return;
    if (m_pDocTemplateBrowser->GetDocuments().size() == 1)
        if (CBrowserFrame* pFrame = GetBrowserFrame())
        {
            pFrame->MDIRestore();
            pFrame->MDIActivate();
            return;
        }
    if (!m_pDocTemplateBrowser->OpenDocumentFile(nullptr, TRUE))
        LogMessage("[CZoltApp::OpenBrowser] The browser could not be opened");
}

int CZoltApp::GetBrowserFileType() const
{
    const CMainFrame* pFrame = m_pMainFrame;
    return pFrame ? pFrame->GetDefaultImageType() : 0;
}

void CZoltApp::SetBrowserFileType(int iType)
{
    if (CMainFrame* pFrame = m_pMainFrame)
        pFrame->SetDefaultImageType(iType);
}

void CZoltApp::OpenFileFromBrowser(const CString& strPath, int iFileType)
{
    const bool bWasLoading = m_bLoadingFilesFromBrowser;
    m_bLoadingFilesFromBrowser = true;
    OpenFile(strPath, iFileType, 0);
    m_bLoadingFilesFromBrowser = bWasLoading;
}

bool CZoltApp::OpenSessionFile(const CString& strPath, int iKeepOpenDocuments)
{
    CMainFrame* pFrame = GetMainFrame();
    return pFrame && pFrame->OpenSession(strPath, iKeepOpenDocuments);
}

BOOL CZoltApp::OnDDECommand(const CString& strCommand)
{
    CString strPath;
    int iIndex = -1;
    if (strCommand.GetLength() > SHELL_OPEN_MAX_COMMAND_LENGTH)
    {
        LogMessage("[CZoltApp::OnDDECommand] A command of %d bytes is refused", strCommand.GetLength());
        return FALSE;
    }
    // The shell's own form opens the file as it stands.
    const bool bShellForm = ParseShellOpenCommand(strCommand, &strPath) != FALSE;
    if (!bShellForm && strCommand.Left(4) != "Open")
    {
        LogMessage("[CZoltApp::OnDDECommand] Command not understood: %s", strCommand.GetString());
        return FALSE;
    }
    CMainFrame* pFrame = m_pMainFrame;
    if (pFrame)
        pFrame->ActivateFrame();
    if (!bShellForm)
    {
        const int iClose = strCommand.ReverseFind(')');
        strPath = iClose >= 5 ? strCommand.Mid(5, iClose - 5) : CString();
        const int iStar = strPath.Find('*');
        if (iStar >= 0)
        {
            iIndex = static_cast<int>(StrtodC(strPath.Mid(iStar + 1), nullptr));
            if (iIndex < 0)
                iIndex = -1;
            strPath = strPath.Left(iStar);
        }
    }
    if (!IsRepresentationMode())
        OnRepresentation();
    LogMessage("[CZoltApp::OnDDECommand] Opening %s (data set %d)", strPath.GetString(), iIndex);
    if (iIndex == -1)
        OpenDocumentFile(strPath);
    else
        OpenFile(strPath, GRAPH_FILE_TYPE_NONE, iIndex);
    return TRUE;
}
