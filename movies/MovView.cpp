#include "movies/MovView.h"
#include "movies/DialogMovieSettings.h"
#include "movies/MovieInformationToolBar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "data/GraphicLayer.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MeasureTexts.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/DialogLut.h"
#include "view/STMDoc.h"
#include "view3d/Dialog3DSettings.h"

IMPLEMENT_DYNCREATE(CMovView)

BEGIN_MESSAGE_MAP(CMovView, CZoltView)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_APPLY_PALETTE, &CMovView::OnLutChanged)
ON_MESSAGE(WM_APPLY_Z_SCALE, &CMovView::OnZScaleChanged)
END_MESSAGE_MAP()

UINT_PTR CMovView::s_uNextTimerId = 0;

namespace
{
constexpr int PANE_READY = 0;
constexpr int PANE_FRAME = 1;
constexpr int PANE_PARAMETER = 2;
constexpr int PANE_MEASURE = 3;

bool IsLooping(const CMovView& view)
{
    const CImageMovie* pMovie = view.GetMovie();
    return pMovie && pMovie->m_bLoop;
}

bool IsPlayingMovie(const CMovView& view)
{
    return view.IsPlaying();
}

bool IsStopped(const CMovView& view)
{
    return view.GetMovie() && !view.IsPlaying();
}

bool HasMovie(const CMovView& view)
{
    return view.GetMovie() != nullptr;
}

bool HasOffsetsInHeader(const CMovView& view)
{
    const CImageMovie* pMovie = view.GetMovie();
    return pMovie && pMovie->HasOffsetsInHeader();
}

bool Is3D(const CMovView& view)
{
    const CImageMovie* pMovie = view.GetMovie();
    return pMovie && pMovie->GetViewType();
}

bool IsTopView(const CMovView& view)
{
    const CImageMovie* pMovie = view.GetMovie();
    return pMovie && !pMovie->GetViewType();
}

// Display commands first, then the other menus; rows without a handler wait for their tools and
// dialogs.
const std::array COMMANDS = {
    ViewCommand_t<CMovView>{ID_DISPLAY_LOOP, "&Display/&Loop", &CMovView::OnDisplayLoop, nullptr, IsLooping},
    ViewCommand_t<CMovView>{ID_DISPLAY_FRAMEBYFRAME, "&Display/&Frame by Frame",
                            &CMovView::OnDisplayFrameByFrame, nullptr, IsStopped},
    ViewCommand_t<CMovView>{ID_DISPLAY_CONTINUOUS, "&Display/&Continuous", &CMovView::OnDisplayContinuous,
                            nullptr, IsPlayingMovie},
    ViewCommand_t<CMovView>{ID_DISPLAY_FRAMEUP, "&Display/Frame &Up \tPgUp", &CMovView::OnDisplayFrameUp,
                            IsStopped, nullptr},
    ViewCommand_t<CMovView>{ID_DISPLAY_FRAMEDOWN, "&Display/Frame &Down \tPgDown",
                            &CMovView::OnDisplayFrameDown, IsStopped, nullptr},
    ViewCommand_t<CMovView>{ID_DISPLAY_FIRSTFRAME, "&Display/Firs&t Frame", &CMovView::OnDisplayFirstFrame,
                            IsStopped, nullptr},
    ViewCommand_t<CMovView>{ID_DISPLAY_TOPVIEW, "&Display/&Top View", &CMovView::OnDisplayTopView, nullptr,
                            IsTopView},
    ViewCommand_t<CMovView>{ID_DISPLAY_3D, "&Display/&3D", &CMovView::OnDisplay3D, nullptr, Is3D},
    ViewCommand_t<CMovView>{ID_DISPLAY_3DSETTINGS, "&Display/3D &Settings and Preview...",
                            &CMovView::OnDisplay3DSettings, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_DISPLAY_INFO, "&Display/&Info...", &CMovView::OnDisplayInfo, HasMovie,
                            nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PARAM_LAYER, "&Display/Parameter layer...", &CMovView::OnMovieParamLayer,
                            HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_FILE_SAVEMOVIEAS, "&File/&Save As...", &CMovView::OnFileSaveMovieAs, HasMovie,
                            nullptr},
    ViewCommand_t<CMovView>{ID_SETTINGS_MOVIE_SETTINGS, "&Settings/Movie &Settings",
                            &CMovView::OnSettingsMovieSettings, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_SCREEN_LUT_SETTING, "&Screen/Palette &Settings...",
                            &CMovView::OnScreenLutSetting, nullptr, nullptr},
    ViewCommand_t<CMovView>{ID_SCREEN_Z_SCALE_CONTROL, "&Screen/&Z Scale Control",
                            &CMovView::OnScreenZScaleControl, IsTopView, nullptr},
    ViewCommand_t<CMovView>{ID_SCREEN_AUTO_Z_SCALE_CONTROL, "&Screen/&Auto Z Scale Control",
                            &CMovView::OnScreenAutoZScaleControl, IsTopView, nullptr},
    ViewCommand_t<CMovView>{ID_PROCESS_CONVERTFRAMETOSPMIMAGE, "&Process/&Convert frame to SPM image",
                            &CMovView::OnProcessConvertFrameToImage, IsStopped, nullptr},
    ViewCommand_t<CMovView>{ID_PROCESS_CONVERTALLFRAMESTOSPMIMAGES,
                            "&Process/Convert &all frames to SPM images",
                            &CMovView::OnProcessConvertAllFramesToImages, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_PROCESS_MOVIE_FROM_IMAGES_AND_MOVIES,
                            "&Process/&New movie from images and movies...",
                            &CMovView::OnProcessMovieFromImagesAndMovies, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PROCESS_ZOOM, "&Process/&Zoom", &CMovView::OnProcessZoom, HasMovie,
                            nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PROCESS_FLOODING, "&Process/Fl&ooding...", &CMovView::OnProcessFlooding,
                            HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PROCESS_FFT, "&Process/FF&T...", &CMovView::OnProcessFFT, HasMovie,
                            nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PROCESS_GSI, "&Process/Convert to &General Spectroscopy Imaging",
                            &CMovView::OnProcessConvertToSpectroscopyImaging, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PROCESS_PARTICLE_MOVEMENT_ANALYSIS,
                            "&Process/P&article Movement Analysis...",
                            &CMovView::OnProcessParticleMovementAnalysis, IsStopped, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PROCESS_PROFILE, "&Process/Profile", &CMovView::OnProcessProfile,
                            HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_AVERAGE_PROFILE, "&Process/A&verage profile",
                            &CMovView::OnProcessAverageProfile, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PROCESS_AVERAGE_FRAME, "&Process/Average &frame",
                            &CMovView::OnProcessAverageFrame, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PROCESS_EXTRACT_OFFSETS_CURVE_FROM_MOVIE_HEADER,
                            "&Process/&Extract offsets curve from header", &CMovView::OnExtractOffsetsCurve,
                            HasOffsetsInHeader, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_PROCESS_FILTER_ROTATE_ANGLE, "&Process/Rotate An&gle",
                            &CMovView::OnProcessRotateAngle, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_POLYNOMIAL, "&Process/Function &Generator...", &CMovView::OnFunctionGenerator,
                            HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_PROCESS_FITOFFSET, "&Process/&Filter/Fit &Offset",
                            &CMovView::OnProcessFitOffset, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_PROCESS_FITPLANE, "&Process/&Filter/Plane/From &First image",
                            &CMovView::OnProcessFitPlane, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_PROCESS_FITPLANE_GLOBAL, "&Process/&Filter/Plane/From &Each image",
                            &CMovView::OnProcessFitPlaneGlobal, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_FILTER_DERIVATIVE, "&Process/&Filter/&Derivative",
                            &CMovView::OnFilterDerivative, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_FILTER_EQUALIZE, "&Process/&Filter/&Equalize...", &CMovView::OnFilterEqualize,
                            HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_FILTER_IDENTITY, "&Process/&Filter/&Identity", &CMovView::OnFilterIdentity,
                            HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_FILTER_REDIMENSION, "&Process/&Filter/Redime&nsion...",
                            &CMovView::OnFilterRedimension, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_FILTER_FLATTEN, "&Process/&Filter/F&latten...",
                            &CMovView::OnMovieFilterFlatten, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_FILTER_REVERSE, "&Process/&Filter/&Reverse", &CMovView::OnFilterReverse,
                            HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_FILTER_SMOOTH, "&Process/&Filter/&Smooth", &CMovView::OnFilterSmooth, HasMovie,
                            nullptr},
    ViewCommand_t<CMovView>{ID_PROCESS_REMOVEFRAMES, "&Process/&Remove Frames...",
                            &CMovView::OnProcessRemoveFrames, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_BUTTON_MOVIE_LATTICE, "&Process/Drift/&Lattice", &CMovView::OnLattice,
                            HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_BUTTON_MOVIE_LATTICE_DRIFT_AUTO, "&Process/Drift/Auto&matic Lattice",
                            &CMovView::OnAutoLattice, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION_FIRST_FRAME,
                            "&Process/Drift/Correlate &First Frame", &CMovView::OnDriftCorrectionFirstFrame,
                            HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_FILTER_AUTO_DRIFT_CORRECTION,
                            "&Process/Drift/Correlate &Succesive Frames",
                            &CMovView::OnDriftCorrectionSuccessiveFrames, HasMovie, nullptr},
    ViewCommand_t<CMovView>{ID_MOVIE_FILTER_ADVANCED_DRIFT_CORRECTION,
                            "&Process/Drift/&Advanced Correlation...", &CMovView::OnDriftCorrectionAdvanced,
                            HasMovie, nullptr},
};

CZoltMainFrame* RepresentationFrame()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetRepresentationFrame() : nullptr;
}

void SetPane(int iPane, const CString& text)
{
    if (CZoltMainFrame* pFrame = RepresentationFrame())
        pFrame->SetStatusText(text, iPane, FALSE);
}

// A factor of an axis of n cells over a client extent; none (infinite) for one cell.
double AxisScale(int iExtent, int n)
{
    return n > 1 ? static_cast<double>(iExtent - 1) / (n - 1) : std::numeric_limits<double>::infinity();
}
} // namespace

CMovView::CMovView()
{
    CountDataWindow(true);
}

CMovView::~CMovView()
{
    if (CImageMovie* pMovie = GetMovie())
        pMovie->SetLayersSource(nullptr);
    DeleteAllLayers();
    CountDataWindow(false);
}

std::span<const ViewCommand_t<CMovView>> CMovView::GetCommands()
{
    return COMMANDS;
}

std::vector<MenuItemTemplate_t> CMovView::BuildMenu()
{
    std::vector<MenuItemTemplate_t> menu = BuildDataWindowMenu(GetCommands());
    // Copy is the view's own (its movie with its filters), Paste the frame's: neither is a row of
    // the movie's commands, and the menu shows them after File as every data window does.
    menu.insert(menu.begin() + 1, MenuItemTemplate_t{"&Edit",
                                                     0,
                                                     MF_POPUP,
                                                     {{"&Copy\tCtrl+C", ID_EDIT_COPYTOCLIPBOARD},
                                                      {"&Paste\tCtrl+V", ID_EDIT_PASTEFROMCLIPBOARD}}});
    return menu;
}

BOOL CMovView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (RouteViewCommand(this, GetCommands(), nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CZoltView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CSTMDoc* CMovView::GetSTMDocument() const
{
    return dynamic_cast<CSTMDoc*>(GetDocument());
}

CImageMovie* CMovView::GetMovie() const
{
    const CSTMDoc* pDoc = GetSTMDocument();
    CGraph* pGraph = pDoc ? pDoc->GetGraph() : nullptr;
    return pGraph && pGraph->IsMovie() ? static_cast<CImageMovie*>(pGraph) : nullptr;
}

bool CMovView::IsPlaying() const
{
    const CImageMovie* pMovie = GetMovie();
    return pMovie && pMovie->m_bContinuousPlay && pMovie->m_uTimerId != 0 && !m_bInitialisationPending;
}

int CMovView::GetLastEnabledFrame(const CImageMovie& movie)
{
    for (int f = std::min(movie.GetNumberOfFrames(true), CImageMovie::MAX_FRAMES) - 1;
         f >= movie.GetFirstFrame(true); --f)
        if (movie.IsFrameEnabled(f))
            return f;
    return movie.GetFirstFrame(true);
}

int CMovView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CZoltView::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CMovView::OnInitialUpdate()
{
    CZoltView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    if (CImageMovie* pMovie = GetMovie())
    {
        pMovie->SetLayersSource(this);
        ReadParameterLayers(pMovie->GetHeader());
    }
    CFrameWnd* pFrame = GetParentFrame();
    WINDOWPLACEMENT view{};
    WINDOWPLACEMENT frame{};
    view.length = frame.length = sizeof(WINDOWPLACEMENT);
    if (!pFrame || !GetWindowPlacement(&view) || !pFrame->GetWindowPlacement(&frame))
        return;
    const int iGrownWidth = INITIAL_SIDE - (view.rcNormalPosition.right - view.rcNormalPosition.left);
    const int iGrownHeight = INITIAL_SIDE - (view.rcNormalPosition.bottom - view.rcNormalPosition.top);
    view.rcNormalPosition.right = view.rcNormalPosition.left + INITIAL_SIDE;
    view.rcNormalPosition.bottom = view.rcNormalPosition.top + INITIAL_SIDE;
    frame.rcNormalPosition.right += iGrownWidth;
    frame.rcNormalPosition.bottom += iGrownHeight;
    if (!pFrame->IsWindowVisible())
        frame.showCmd = SW_HIDE;
    pFrame->SetWindowPlacement(&frame);
    SetWindowPlacement(&view);
    PostToInformationToolBar(WM_MOVIE_LOADED);
}

CMovieInformationToolBar* CMovView::GetInformationToolBar()
{
    CZoltMainFrame* pFrame = RepresentationFrame();
    return pFrame ? dynamic_cast<CMovieInformationToolBar*>(pFrame->FindToolBar(IDR_NEWMOVIE_INFORMATION))
                  : nullptr;
}

void CMovView::PostToInformationToolBar(UINT nMessage) const
{
    CMovieInformationToolBar* pToolBar = GetInformationToolBar();
    if (pToolBar && pToolBar->GetSafeHwnd() && GetMovie())
        pToolBar->PostMessage(nMessage, reinterpret_cast<WPARAM>(GetMovie()), 0);
}

void CMovView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    m_bActive = bActivate != FALSE;
    if (bActivate)
    {
        if (!m_bInitialisationPending)
            ShowFrameStatus();
        if (CZoltMainFrame* pFrame = RepresentationFrame())
            pFrame->SetToolBarsForResource(IDR_NEWMOVIE, false);
        PostToInformationToolBar(WM_MOVIE_LOADED);
        PostToInformationToolBar(WM_MOVIE_FRAME_CHANGED);
    }
    else
    {
        SetPane(PANE_FRAME, "");
        SetPane(PANE_PARAMETER, "");
    }
    CZoltView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CMovView::ShowFrameStatus()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    const int iFrame = pMovie->GetCurrentFrame(TRUE);
    PostToInformationToolBar(WM_MOVIE_FRAME_CHANGED);
    CString text;
    text.Format("\tFrame: %d   Real time: %s", pMovie->GetCurrentFrame(FALSE),
                FormatMeasureAsTime(pMovie->GetFramesTimes().GetTime(iFrame), TRUE).GetString());
    SetPane(PANE_FRAME, text);
    const CMeasure biasStep = pMovie->GetBiasStep();
    const CMeasure setPointStep = pMovie->GetSetPointStep();
    if (biasStep.GetValue("") != 0.0 || setPointStep.GetValue("") != 0.0)
    {
        const CMeasure bias = pMovie->GetBiasAtFrame(iFrame);
        const CMeasure setPoint = pMovie->GetSetPointAtFrame(iFrame);
        text.Format("Bias=%.1f %s\t\tSetPoint=%.1f %s", bias.GetValue(""), bias.GetUnit().GetString(),
                    setPoint.GetValue(""), setPoint.GetUnit().GetString());
        SetPane(PANE_PARAMETER, text);
    }
    else if (const CString channel = pMovie->GetEvolvingOutputChannel(); !channel.IsEmpty())
    {
        const CMeasure value = pMovie->GetOutputValueAtFrame(iFrame);
        text.Format("%s=%.1f %s", channel.GetString(), value.GetValue(""), value.GetUnit().GetString());
        SetPane(PANE_PARAMETER, text);
    }
}

bool CMovView::InitializeDisplay()
{
    CImageMovie* pMovie = GetMovie();
    pMovie->SetRedraw(TRUE);
    const int iFirst = pMovie->GetFirstFrame(false);
    pMovie->LoadFrame(iFirst);
    pMovie->InitBitmap();
    CRect rcClient;
    GetClientRect(&rcClient);
    pMovie->FitScaleToRect(rcClient);
    if (pMovie->GetDrawDib())
        DrawDibClose(pMovie->GetDrawDib());
    pMovie->SetDrawDib(DrawDibOpen());
    pMovie->FillColourTable(pMovie->GetPalette());
    pMovie->SetCurrentFrame(iFirst, TRUE);
    const UINT_PTR uTimer = SetTimer(s_uNextTimerId + 1, static_cast<UINT>(std::max(pMovie->m_iDelay, 1)));
    if (uTimer == 0)
    {
        ShowErrorMessage("", "", true, false);
        // The window goes once this paint is over.
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->PostMessage(WM_CLOSE);
        return false;
    }
    ++s_uNextTimerId;
    pMovie->m_uTimerId = uTimer;
    pMovie->m_bContinuousPlay = true;
    m_bInitialisationPending = false;
    if (CImageMovie::ReadViewType(pMovie->GetHeader()))
        OnDisplay3D();
    else
        OnDisplayTopView();
    if (CImageMovie::ReadMovieMoving(pMovie->GetHeader()))
        OnDisplayContinuous();
    else
        OnDisplayFrameByFrame();
    return true;
}

void CMovView::OnDraw(CDC* pDC)
{
    CImageMovie* pMovie = GetMovie();
    // A new window may paint before its document holds the movie: nothing to draw or say yet.
    if (!pMovie)
        return;
    if (!pMovie->HasFileStream() || pMovie->GetNumberOfFrames(true) < 1)
    {
        // Said once: the window paints again and again.
        if (!m_bReadErrorShown)
        {
            m_bReadErrorShown = true;
            ShowMessage(READ_ERROR);
        }
        return;
    }
    if (m_bInitialisationPending && !InitializeDisplay())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    DrawMovie(pDC, rcClient);
    DrawMovieLayers(pDC, rcClient);
    if (m_strCurrentTool == TOOL_PARTICLE)
        DrawParticleMarks(pDC);
}

void CMovView::DrawMovie(CDC* pDC, const RECT& rect)
{
    CImageMovie* pMovie = GetMovie();
    if (!pDC || !pMovie)
        return;
    const SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
    pMovie->DrawCurrentFrame(pDC, &size);
    m_bOverlayClean = true;
    if (m_bActive)
        ShowFrameStatus();
    if (m_strMeasureMode == MEASURE_POINT)
        TrackMeasurePoint(pDC);
    else if (m_strMeasureMode == MEASURE_RECTANGLE)
        TrackMeasureRectangle(false, pDC);
    else if (m_strMeasureMode == MEASURE_LINE)
        TrackMeasureLine(false, pDC);
    else
    {
        SetPane(PANE_READY, "Ready");
        SetPane(PANE_MEASURE, "");
    }
}

void CMovView::DrawMovieLayers(CDC* pDC, const RECT& rect)
{
    const CImageMovie* pMovie = GetMovie();
    if (!pDC || !pMovie)
        return;
    // The layers lie over the frame, which in the top view keeps its aspect and so covers only a
    // part of a window of another shape: a text placed at the middle stays at the frame's middle.
    const SIZE rectSize = {rect.right - rect.left, rect.bottom - rect.top};
    const SIZE drawn = pMovie->GetDrawnFrameSize(&rectSize);
    for (CGraphicLayer* pLayer : m_arrLayers)
    {
        if (!pLayer || !pLayer->IsActive())
            continue;
        if (pMovie->GetViewType())
            pLayer->DrawScaled(pDC, drawn.cx, drawn.cy, this, rect.left, rect.top);
        else
            pLayer->Draw(pDC, drawn, 0, rect.left, rect.top);
    }
}

void CMovView::InvalidateMovie(const RECT* pRect, BOOL bErase)
{
    if (CImageMovie* pMovie = GetMovie())
        pMovie->SetRedraw(TRUE);
    InvalidateRect(pRect, bErase);
}

double CMovView::GetClientScale() const
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return 1.0;
    // Over the frame as it is drawn: in a window of another shape than the frame the frame covers
    // only a part of it, and the client's edges are not the frame's.
    CRect rcClient;
    GetClientRect(&rcClient);
    const SIZE client = {rcClient.Width(), rcClient.Height()};
    const SIZE drawn = pMovie->GetDrawnFrameSize(&client);
    const double lfScale =
        std::min(AxisScale(drawn.cx, pMovie->GetFrameColumns()), AxisScale(drawn.cy, pMovie->GetFrameRows()));
    return std::isfinite(lfScale) && lfScale > 0.0 ? lfScale : 1.0;
}

POINT CMovView::ClientToMatrix(POINT point) const
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return POINT{0, 0};
    const double s = GetClientScale();
    POINT cell = {RoundToNearestInt(point.x / s),
                  pMovie->GetFrameRows() - 1 - RoundToNearestInt(point.y / s)};
    pMovie->ClampPoint(&cell);
    return cell;
}

POINT CMovView::MatrixToClient(int iColumn, int iRow) const
{
    const CImageMovie* pMovie = GetMovie();
    const double s = GetClientScale();
    const int iRows = pMovie ? pMovie->GetFrameRows() : 0;
    return POINT{RoundToNearestInt(iColumn * s), RoundToNearestInt((iRows - 1 - iRow) * s)};
}

void CMovView::StartTimer()
{
    CImageMovie* pMovie = GetMovie();
    if (pMovie && pMovie->m_uTimerId != 0)
        SetTimer(pMovie->m_uTimerId, static_cast<UINT>(std::max(pMovie->m_iDelay, 1)));
}

void CMovView::StopTimer()
{
    if (CImageMovie* pMovie = GetMovie(); pMovie && pMovie->m_uTimerId != 0)
        KillTimer(pMovie->m_uTimerId);
}

void CMovView::OnTimer(UINT_PTR nIDEvent)
{
    CImageMovie* pMovie = GetMovie();
    if (pMovie && nIDEvent == pMovie->m_uTimerId && IsPlaying())
    {
        // Without loop the movie stops at its last enabled frame; the header keeps "Movie Moving".
        if (!pMovie->m_bLoop && pMovie->GetCurrentFrame(TRUE) >= GetLastEnabledFrame(*pMovie))
        {
            pMovie->m_bContinuousPlay = false;
            StopTimer();
        }
        else
        {
            pMovie->NextFrame();
            InvalidateMovie(nullptr, FALSE);
        }
    }
    CZoltView::OnTimer(nIDEvent);
}

void CMovView::OnDestroy()
{
    if (CImageMovie* pMovie = GetMovie())
    {
        if (pMovie->GetDrawDib())
        {
            DrawDibClose(pMovie->GetDrawDib());
            pMovie->SetDrawDib(nullptr);
        }
        if (IsPlaying())
            StopTimer();
    }
    if (m_strCurrentTool != TOOL_NOTHING)
        EndMeasuring();
    CZoltView::OnDestroy();
}

void CMovView::OnSize(UINT nType, int cx, int cy)
{
    CZoltView::OnSize(nType, cx, cy);
    CImageMovie* pMovie = GetMovie();
    if (m_bInitialisationPending || !pMovie)
        return;
    pMovie->SetRedraw(TRUE);
    pMovie->LoadFrame(-1);
    CRect rcClient;
    GetClientRect(&rcClient);
    pMovie->FitScaleToRect(rcClient);
}

void CMovView::OnScreenLutSetting()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    const CSTMPalette opening(pMovie->GetPalette());
    CDialogLut dialog(this, pMovie, CDialogLut::KIND_MOVIE_VIEW, Is3D(*this));
    if (dialog.DoModal() == IDOK && dialog.GetPalette())
    {
        pMovie->SetPalette(dialog.GetPalette());
        SendMessage(WM_APPLY_PALETTE, 0, reinterpret_cast<LPARAM>(pMovie->GetPalette()));
    }
    else
        SendMessage(WM_APPLY_PALETTE, 0, reinterpret_cast<LPARAM>(&opening));
}

LRESULT CMovView::OnLutChanged(WPARAM, LPARAM lParam)
{
    if (CImageMovie* pMovie = GetMovie())
        pMovie->FillColourTable(reinterpret_cast<const CSTMPalette*>(lParam));
    InvalidateMovie(nullptr, TRUE);
    UpdateWindow();
    return 0;
}

LRESULT CMovView::OnZScaleChanged(WPARAM, LPARAM lParam)
{
    CImageMovie* pMovie = GetMovie();
    const auto* pImage = reinterpret_cast<const CZoltImage*>(lParam);
    if (pMovie && pImage)
    {
        pMovie->SetZScaleFactor(pImage->GetZScaleFactor());
        pMovie->SetZScaleOffset(pImage->GetZScaleOffset());
    }
    InvalidateMovie(nullptr, FALSE);
    UpdateWindow();
    return 0;
}

void CMovView::OnDisplayLoop()
{
    if (CImageMovie* pMovie = GetMovie())
        pMovie->m_bLoop = !pMovie->m_bLoop;
}

void CMovView::OnDisplayFrameByFrame()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie || !IsPlaying())
        return;
    pMovie->m_bContinuousPlay = false;
    CImageMovie::WriteMovieMoving(pMovie->GetHeader(), false);
    StopTimer();
}

void CMovView::OnDisplayContinuous()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie || m_bInitialisationPending || pMovie->m_uTimerId == 0 || IsPlaying())
        return;
    pMovie->m_bContinuousPlay = true;
    CImageMovie::WriteMovieMoving(pMovie->GetHeader(), true);
    StartTimer();
}

void CMovView::OnDisplayFrameUp()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    if (pMovie->m_bLoop || pMovie->GetCurrentFrame(TRUE) < GetLastEnabledFrame(*pMovie))
        pMovie->NextFrame();
    InvalidateMovie(nullptr, FALSE);
}

void CMovView::OnDisplayFrameDown()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    if (pMovie->m_bLoop || pMovie->GetCurrentFrame(TRUE) > pMovie->GetFirstFrame(false))
        pMovie->PreviousFrame();
    InvalidateMovie(nullptr, FALSE);
}

void CMovView::OnDisplayFirstFrame()
{
    if (CImageMovie* pMovie = GetMovie())
        pMovie->SetCurrentFrame(pMovie->GetFirstFrame(false), TRUE);
    InvalidateMovie(nullptr, FALSE);
}

void CMovView::OnDisplayTopView()
{
    if (CImageMovie* pMovie = GetMovie())
        pMovie->SetViewType(false);
    InvalidateMovie(nullptr, TRUE);
}

void CMovView::OnCopyToClipboard()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    if (!OpenClipboard(m_hWnd))
    {
        ShowMessage(MESSAGE_NO_CLIPBOARD);
        return;
    }
    EmptyClipboard();
    const CString previousText = pMovie->GetProgressText();
    pMovie->SetProgressText(COPYING_PROGRESS_TEXT);
    CGraph::CopyToClipboard(pMovie, true);
    pMovie->SetProgressText(previousText);
    CloseClipboard();
}

void CMovView::OnDisplay3D()
{
    if (CImageMovie* pMovie = GetMovie())
        pMovie->SetViewType(true);
    InvalidateMovie(nullptr, TRUE);
}

void CMovView::OnDisplay3DSettings()
{
    CImageMovie* pMovie = GetMovie();
    std::unique_ptr<CImageSTM> pFrame(pMovie ? pMovie->GetCurrentFrameImage() : nullptr);
    if (!pFrame)
        return;
    pFrame->Set3DParam(pMovie->Get3DParam());
    CDialog3DSettings dialog(false, this, nullptr);
    dialog.SetImage(pFrame.get());
    if (dialog.DoModal() != IDOK)
        return;
    C3DParam parameters;
    dialog.Get3DParam(&parameters);
    pMovie->Set3DParam(parameters);
    InvalidateMovie(nullptr, TRUE);
}

void CMovView::OnSettingsMovieSettings()
{
    CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return;
    CDialogMovieSettings dialog(pMovie, this);
    dialog.SetDelay(pMovie->m_iDelay);
    if (dialog.DoModal() != IDOK)
        return;
    pMovie->m_iDelay = dialog.GetDelay();
    if (IsPlaying())
    {
        StopTimer();
        StartTimer();
    }
    pMovie->SetRedraw(TRUE);
    InvalidateMovie(nullptr, FALSE);
}
