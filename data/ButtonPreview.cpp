#include "data/ButtonPreview.h"

#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurvePreviewMode.h"
#include "data/Curve.h"
#include "data/CurveProcessDialogs.h"
#include "data/ImageCitm.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/SizeAlignment.h"
#include "foundation/BrushManager.h"
#include "foundation/FormattedString.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ObjectWithMutex.h"
#include "foundation/RectHelpers.h"
#include "foundation/Units.h"
#include "platform/kits/BCMenu.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/ui/MouseCapture.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/DialogMessages.h"
#include "shell/ToolTipInterface.h"

namespace
{
// A paint waits for the lock a short while: it is skipped rather than holding the window thread.
// A graph change may come from any thread and waits as long as any lock meant to be had.
std::atomic<DWORD> g_dwPaintLockTimeout{CButtonPreview::PAINT_LOCK_TIMEOUT_MS};
std::atomic<DWORD> g_dwGraphLockTimeout{MUTEX_WAIT_TIMEOUT_MS};

// One lock within the process for all preview buttons: no other instance draws our graphs.
HANDLE PreviewLock()
{
    static const HANDLE s_hLock = CreateMutexA(nullptr, FALSE, nullptr);
    return s_hLock;
}

// The menu of the curve previews, described the first time it is asked for.
bool LoadSettingsMenu(CMenu* pMenu)
{
    static const bool s_bRegistered =
        RegisterMenuResource(IDR_MENU_CURVE_SETTINGS_IN_BUTTON,
                             {{"Drawing settings",
                               0,
                               MF_POPUP,
                               {{"&Use default drawing settings", ID_CURVE_SETTINGS_LOAD_DEFAULT},
                                {"&Custom drawing settings ...", ID_CURVE_SETTINGS_CUSTOM}}}});
    return s_bRegistered && pMenu->LoadMenu(IDR_MENU_CURVE_SETTINGS_IN_BUTTON);
}

CCurve* AsCurve(CGraph* pGraph)
{
    return pGraph && pGraph->IsCurve() ? static_cast<CCurve*>(pGraph) : nullptr;
}

CImageSTM* AsImage(CGraph* pGraph)
{
    return pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
}

CImageSTMAcquired* AsAcquiredImage(CGraph* pGraph)
{
    return pGraph && pGraph->IsImageSTMAcquired() ? static_cast<CImageSTMAcquired*>(pGraph) : nullptr;
}

CImageMovie* AsMovie(CGraph* pGraph)
{
    return pGraph && pGraph->IsMovie() ? static_cast<CImageMovie*>(pGraph) : nullptr;
}

CImageIsoSurface* AsIsoSurface(CGraph* pGraph)
{
    return pGraph && pGraph->IsIsoSurface() ? dynamic_cast<CImageIsoSurface*>(pGraph) : nullptr;
}

void DrawOverlayText(CDC* pDC, const CString& strText)
{
    if (strText.IsEmpty())
        return;
    CRect rect(0, 0, 100, 100);
    pDC->DrawText(strText, &rect, 0);
}

// The value "%.2lf %s" of the measure in the unit.
CString LimitText(const CMeasure& value, const CString& unit)
{
    CString text;
    text.Format("%.2lf %s", value.GetValue(unit), unit.GetString());
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CButtonPreview, CButtonPreviewShape)
ON_WM_SIZE()
ON_WM_TIMER()
ON_MESSAGE(WM_PARENT_INITIALIZED, &CButtonPreview::OnParentInitialized)
ON_MESSAGE(WM_REFRESH_CHILDREN, &CButtonPreview::OnRefreshChildren)
ON_MESSAGE(WM_PREVIEW_REFRESH, &CButtonPreview::OnPreviewRefresh)
ON_COMMAND(ID_CURVE_SETTINGS_LOAD_DEFAULT, &CButtonPreview::OnUseDefaultDrawingSettings)
ON_COMMAND(ID_CURVE_SETTINGS_CUSTOM, &CButtonPreview::OnCustomDrawingSettings)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CButtonPreview::CButtonPreview(CGraph* pGraph) : m_pGraph(nullptr)
{
    AdoptGraph(pGraph);
}

CButtonPreview::~CButtonPreview()
{
    if (m_hDrawDib)
        DrawDibClose(m_hDrawDib);
    m_pToolTipInterface = nullptr;
}

BOOL CButtonPreview::LockPreviews(DWORD dwMilliseconds)
{
    const HANDLE hLock = PreviewLock();
    return hLock && WaitForSingleObject(hLock, dwMilliseconds) == WAIT_OBJECT_0;
}

void CButtonPreview::UnlockPreviews()
{
    ReleaseMutex(PreviewLock());
}

void CButtonPreview::SetLockTimeoutForTests(DWORD dwMilliseconds)
{
    g_dwPaintLockTimeout = dwMilliseconds ? dwMilliseconds : PAINT_LOCK_TIMEOUT_MS;
    g_dwGraphLockTimeout = dwMilliseconds ? dwMilliseconds : MUTEX_WAIT_TIMEOUT_MS;
}

BOOL CButtonPreview::LockForPaint(const char* pszCaller)
{
    const DWORD dwTimeout = g_dwPaintLockTimeout;
    if (LockPreviews(dwTimeout))
        return TRUE;
    LogMessage("[%s] The preview lock was not free within %lu ms: the preview is not drawn", pszCaller,
               static_cast<unsigned long>(dwTimeout));
    return FALSE;
}

void CButtonPreview::AdoptGraph(CGraph* pGraph)
{
    m_pGraph = pGraph;
    if (CCurve* pCurve = AsCurve(pGraph))
        pCurve->GetDrawingSettings()->SetKind(CDrawingSettings::KIND_CURVE_IN_DIALOGS, true);
    else if (const CImageSTM* pImage = AsImage(pGraph))
        m_iMode = pImage->IsView3D() ? MODE_3D : 0;
}

BOOL CButtonPreview::SetGraph(CGraph* pGraph)
{
    const DWORD dwTimeout = g_dwGraphLockTimeout;
    if (!LockPreviews(dwTimeout))
    {
        LogMessage("[CButtonPreview::SetGraph] The preview lock was not free within %lu ms: the graph is not "
                   "changed",
                   static_cast<unsigned long>(dwTimeout));
        return FALSE;
    }
    AdoptGraph(pGraph);
    UnlockPreviews();
    return TRUE;
}

BOOL CButtonPreview::DeleteGraph()
{
    const DWORD dwTimeout = g_dwGraphLockTimeout;
    if (!LockPreviews(dwTimeout))
    {
        LogMessage("[CButtonPreview::DeleteGraph] The preview lock was not free within %lu ms: the graph is "
                   "kept",
                   static_cast<unsigned long>(dwTimeout));
        return FALSE;
    }
    CGraph* pGraph = m_pGraph.exchange(nullptr);
    UnlockPreviews();
    delete pGraph;
    return TRUE;
}

void CButtonPreview::InitPreview()
{
    if (m_pToolTipInterface)
        m_pToolTipInterface->RemoveToolTip(this);
    if (m_hDrawDib)
        DrawDibClose(m_hDrawDib);
    m_hDrawDib = DrawDibOpen();
    CGraph* pGraph = m_pGraph;
    if (CImageSTM* pImage = AsImage(pGraph))
    {
        pImage->m_hDrawDib = m_hDrawDib;
        m_imageDrawingSettings.SetImage(pImage);
        return;
    }
    if (CImageIsoSurface* pSurface = AsIsoSurface(pGraph))
    {
        pSurface->m_hDrawDib = m_hDrawDib;
        return;
    }
    if (CImageMovie* pMovie = AsMovie(pGraph))
    {
        pMovie->SetDrawDib(m_hDrawDib);
        return;
    }
    if (AsCurve(pGraph) && m_pToolTipInterface && m_bSettingsMenuEnabled)
        m_pToolTipInterface->AddToolTipWithDuration(static_cast<UINT>(GetDlgCtrlID()), SETTINGS_MENU_TIP,
                                                    SETTINGS_MENU_TIP_MS);
}

void CButtonPreview::Refresh(BOOL bWaitCursor, BOOL bDrawNow)
{
    if (!LockForPaint("CButtonPreview::Refresh"))
        return;
    m_bWaitCursor = bWaitCursor != FALSE;
    InitPreview();
    CGraph* pGraph = m_pGraph;
    if (CImageSTM* pImage = AsImage(pGraph))
    {
        pImage->FreeBitmapBits();
        pImage->SetRedraw(TRUE);
    }
    else if (CImageSTMAcquired* pAcquired = AsAcquiredImage(pGraph))
    {
        pAcquired->FreeBitmapBits();
        pAcquired->SetRedraw(TRUE);
    }
    else if (CImageIsoSurface* pSurface = AsIsoSurface(pGraph))
        pSurface->m_bRedraw = TRUE;
    else if (CImageMovie* pMovie = AsMovie(pGraph))
        pMovie->SetRedraw(TRUE);
    m_bNeedsInit = TRUE;
    if (!pGraph)
        Invalidate(TRUE);
    else if (CDC* pDC = GetDC())
    {
        DRAWITEMSTRUCT item{};
        item.hDC = pDC->GetSafeHdc();
        if (bDrawNow)
            DrawItem(&item);
        ReleaseDC(pDC);
    }
    UnlockPreviews();
}

void CButtonPreview::DrawItem(LPDRAWITEMSTRUCT)
{
    if (!LockForPaint("CButtonPreview::DrawItem"))
        return;
    CDC* pDC = GetDC();
    if (!pDC)
    {
        UnlockPreviews();
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    SIZE size = {rcClient.Width(), rcClient.Height()};
    POINT origin = {0, 0};
    CGraph* pGraph = m_pGraph;
    const bool bDrawable = size.cx != 0 && size.cy != 0;
    if (!pGraph)
    {
        if (m_hBitmap)
            DrawBitmapFitWidth(pDC, m_hBitmap, 0, 0, size.cx, size.cy);
    }
    else if (CImageSTM* pImage = AsImage(pGraph))
    {
        HANDLE hDrawDib = m_hDrawDib;
        pImage->InitDrawing(m_iMode, &hDrawDib, m_bNeedsInit != FALSE, IsMode3D());
        if (!IsMode3D())
            DrawImagePreview(pDC, &size, &origin, m_bWaitCursor);
        else if (bDrawable)
        {
            pImage->DrawImage(pDC, m_hDrawDib, size.cx, size.cy, 0, 0, nullptr, true);
            DrawOverlayText(pDC, m_strOverlayText);
        }
        m_bNeedsInit = FALSE;
    }
    else if (CImageSTMAcquired* pAcquired = AsAcquiredImage(pGraph))
    {
        HANDLE hDrawDib = m_hDrawDib;
        pAcquired->InitDrawing(m_iMode, &hDrawDib, m_bNeedsInit != FALSE, IsMode3D());
        if (!IsMode3D())
            DrawImagePreview(pDC, &size, &origin, m_bWaitCursor);
        m_bNeedsInit = FALSE;
    }
    else if (CImageIsoSurface* pSurface = AsIsoSurface(pGraph))
    {
        if (m_bNeedsInit)
        {
            pSurface->m_bRedraw = TRUE;
            pSurface->m_hDrawDib = m_hDrawDib;
            m_bNeedsInit = FALSE;
        }
        if (bDrawable)
            pSurface->DrawPreview(pDC, &m_hDrawDib, size.cx, size.cy, &origin);
    }
    else if (CCurve* pCurve = AsCurve(pGraph))
        pCurve->Draw(pDC, size, origin, true);
    else if (CImageMovie* pMovie = AsMovie(pGraph))
    {
        pDC->FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
        if (bDrawable)
        {
            if (!m_hDrawDib)
                m_hDrawDib = DrawDibOpen();
            pMovie->SetDrawDib(m_hDrawDib);
            pMovie->FitScaleToRect(rcClient);
            pMovie->DrawCurrentFrame(pDC, &size);
        }
        StartMovieTimer(*pMovie);
    }
    else if (auto* pMap =
                 pGraph->IsSpectroscopyImaging() ? dynamic_cast<CImageSpectroscopyImaging*>(pGraph) : nullptr)
    {
        // The map and the CITM mosaic draw their cells as their dialog laid them out.
        pDC->FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
        pMap->DrawImages(pDC, false);
    }
    else if (auto* pCitm = pGraph->IsCitm() ? dynamic_cast<CImageCitm*>(pGraph) : nullptr)
    {
        pDC->FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
        pCitm->DrawImages(pDC, false);
    }
    ReleaseDC(pDC);
    UnlockPreviews();
}

void CButtonPreview::StartMovieTimer(const CImageMovie& movie)
{
    if (m_uMovieTimer || !movie.m_bContinuousPlay || !m_hWnd)
        return;
    const UINT_PTR uId = movie.m_uTimerId ? movie.m_uTimerId : MOVIE_TIMER_ID;
    // A delay under 1 ms plays at 1 ms, as the movie window does.
    if (SetTimer(uId, static_cast<UINT>(std::max(movie.m_iDelay, 1)), nullptr))
        m_uMovieTimer = uId;
}

void CButtonPreview::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != m_uMovieTimer || !m_uMovieTimer)
    {
        CButtonPreviewShape::OnTimer(nIDEvent);
        return;
    }
    if (!LockForPaint("CButtonPreview::OnTimer"))
        return;
    CImageMovie* pMovie = AsMovie(m_pGraph);
    // A graph exchanged or a movie held frame by frame ends the playback.
    if (!pMovie || !pMovie->m_bContinuousPlay)
    {
        KillTimer(m_uMovieTimer);
        m_uMovieTimer = 0;
        UnlockPreviews();
        return;
    }
    pMovie->NextFrame();
    DRAWITEMSTRUCT item{};
    DrawItem(&item);
    UnlockPreviews();
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_PREVIEW_NEXT_FRAME, 0, 0);
}

void CButtonPreview::DrawImagePreview(CDC* pDC, SIZE* pSize, POINT* pOrigin, BOOL bWaitCursor)
{
    CGraph* pGraph = m_pGraph;
    CImageSTM* pImage = AsImage(pGraph);
    if (!pDC || !pSize || !pOrigin || pSize->cx == 0 || pSize->cy == 0 || !pImage)
        return;
    if (!m_bShowAxes)
    {
        pImage->StretchDraw(pDC, m_hDrawDib, pSize->cx, pSize->cy, pOrigin->x, pOrigin->y,
                            bWaitCursor != FALSE);
        DrawOverlayText(pDC, m_strOverlayText);
        return;
    }
    CDrawingSettings* pSettings = GetDrawingSettings();
    CBrushManager* pBrushes = GetBrushManager();
    CBrush* pBrush = pBrushes ? pBrushes->GetBrush(pSettings->GetBackgroundColor()) : nullptr;
    CBrush* pOldBrush = pBrush ? pDC->SelectObject(pBrush) : nullptr;
    if (pBrush)
    {
        const CRect whole(pOrigin->x, pOrigin->y, pOrigin->x + pSize->cx, pOrigin->y + pSize->cy);
        pDC->FillRect(&whole, pBrush);
    }
    AlignSizeToFour(pSize);
    const int cx = pSize->cx;
    const int cy = pSize->cy;
    const int left = pSettings->GetLeftMargin(cx, cy);
    const int right = pSettings->GetRightMargin(cx, cy);
    const int top = pSettings->GetTopMargin(cx, cy);
    const int bottom = pSettings->GetBottomMargin(cx, cy);
    // The plot sits at the margins whatever the origin, as the preview always drew it.
    pImage->StretchDraw(pDC, m_hDrawDib, cx - (right + left), cy - (bottom + top), left, top, true);
    pSettings->ComputeVisibleRange(cx, cy, CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR);
    static constexpr struct
    {
        int iScale;
        bool bHorizontal;
    } SCALES[] = {{0, true}, {2, true}, {1, false}, {3, false}};
    for (const auto& scale : SCALES)
        pSettings->DrawScale(scale.iScale, pDC, *pSize, *pOrigin, scale.bHorizontal, false, nullptr);
    const CFormattedString xText("X[" + pImage->GetXAmplitude().GetUnit() + "]", true);
    const CFormattedString yText("Y[" + pImage->GetYAmplitude().GetUnit() + "]", true);
    pSettings->DrawTitles(pDC, cx, cy, pOrigin->x, pOrigin->y, xText, yText);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
}

CDrawingSettings* CButtonPreview::GetDrawingSettings()
{
    if (CCurve* pCurve = AsCurve(m_pGraph))
        return pCurve->GetDrawingSettings();
    return &m_imageDrawingSettings;
}

CDrawingSettings* CButtonPreview::GetMarginSettings()
{
    CGraph* pGraph = m_pGraph;
    if (CCurve* pCurve = AsCurve(pGraph))
        return pCurve->GetDrawingSettings();
    return AsImage(pGraph) && m_bShowAxes ? &m_imageDrawingSettings : nullptr;
}

int CButtonPreview::GetLeftMargin(int iWidth, int iHeight)
{
    CDrawingSettings* pSettings = GetMarginSettings();
    return pSettings ? pSettings->GetLeftMargin(iWidth, iHeight) : 0;
}

int CButtonPreview::GetRightMargin(int iWidth, int iHeight)
{
    CDrawingSettings* pSettings = GetMarginSettings();
    return pSettings ? pSettings->GetRightMargin(iWidth, iHeight) : 0;
}

int CButtonPreview::GetTopMargin(int iWidth, int iHeight)
{
    CDrawingSettings* pSettings = GetMarginSettings();
    return pSettings ? pSettings->GetTopMargin(iWidth, iHeight) : 0;
}

int CButtonPreview::GetBottomMargin(int iWidth, int iHeight)
{
    CDrawingSettings* pSettings = GetMarginSettings();
    return pSettings ? pSettings->GetBottomMargin(iWidth, iHeight) : 0;
}

// The values of a scale are written in the base margin of its side; the extra margin beyond it
// is the gap between the axis line and the data.
int CButtonPreview::GetLeftLabelExtent(int iWidth, int iHeight)
{
    CDrawingSettings* pSettings = GetMarginSettings();
    return pSettings ? pSettings->GetLeftBaseMargin(iWidth, iHeight) : 0;
}

int CButtonPreview::GetRightLabelExtent(int iWidth, int iHeight)
{
    CDrawingSettings* pSettings = GetMarginSettings();
    return pSettings ? pSettings->GetRightBaseMargin(iWidth, iHeight) : 0;
}

int CButtonPreview::GetTopLabelExtent(int iWidth, int iHeight)
{
    CDrawingSettings* pSettings = GetMarginSettings();
    return pSettings ? pSettings->GetTopBaseMargin(iWidth, iHeight) : 0;
}

int CButtonPreview::GetBottomLabelExtent(int iWidth, int iHeight)
{
    CDrawingSettings* pSettings = GetMarginSettings();
    return pSettings ? pSettings->GetBottomBaseMargin(iWidth, iHeight) : 0;
}

bool CButtonPreview::GetMatrixSize(bool bAcquired, int* pRows, int* pColumns) const
{
    CGraph* pGraph = m_pGraph;
    if (const CImageSTM* pImage = AsImage(pGraph))
    {
        *pRows = pImage->GetRows();
        *pColumns = pImage->GetColumns();
    }
    else if (const CImageSTMAcquired* pAcquired = bAcquired ? AsAcquiredImage(pGraph) : nullptr)
    {
        *pRows = pAcquired->GetRows();
        *pColumns = pAcquired->GetColumns();
    }
    else
        return false;
    return *pRows > 0 && *pColumns > 0;
}

void CButtonPreview::MatrixToClient(POINT* pOut, int column, int row)
{
    int rows = 0;
    int columns = 0;
    if (!pOut || !GetMatrixSize(true, &rows, &columns))
        return;
    ClampPointToSize(&column, &row, 0, 0, columns, rows);
    CRect rcClient;
    GetClientRect(&rcClient);
    ImagePixelToControlPoint(rcClient.left, rcClient.top, rcClient.right, rcClient.bottom, pOut, column, row,
                             rows, columns);
}

void CButtonPreview::ClientToMatrix(int x, int y, POINT* pOut)
{
    int rows = 0;
    int columns = 0;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!pOut || !GetMatrixSize(false, &rows, &columns) || rcClient.IsRectEmpty())
        return;
    POINT pixel = {0, 0};
    ControlPointToImagePixel(rcClient.left, rcClient.top, rcClient.right, rcClient.bottom, x, y, &pixel, rows,
                             columns);
    int column = pixel.x;
    int row = pixel.y;
    ClampPointToSize(&column, &row, 0, 0, columns, rows);
    *pOut = {column, row};
}

BOOL CButtonPreview::ShowDrawingSettingsSheet(CWnd* pParent, BOOL bColourPage, BOOL bScalePage)
{
    CGraph* pGraph = m_pGraph;
    CCurveProcessDialogs* pDialogs = GetCurveProcessDialogs();
    if (!pDialogs)
    {
        LogMessage("[CButtonPreview::ShowDrawingSettingsSheet] No drawing-settings sheet");
        return TRUE;
    }
    if (CCurve* pCurve = AsCurve(pGraph))
        pDialogs->EditPreviewDrawingSettings(pParent, pCurve->GetDrawingSettings(),
                                             pCurve->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR) -
                                                 pCurve->GetMinX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR),
                                             pCurve->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR) -
                                                 pCurve->GetMinY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR),
                                             pCurve->CanProcess("Show Average", 0), bColourPage != FALSE,
                                             bScalePage != FALSE);
    else if (const CImageSTM* pImage = AsImage(pGraph))
        pDialogs->EditPreviewDrawingSettings(
            pParent, &m_imageDrawingSettings, pImage->GetXAmplitude().GetValue(""),
            pImage->GetYAmplitude().GetValue(""), false, bColourPage != FALSE, bScalePage != FALSE);
    return TRUE;
}

void CButtonPreview::CopyToClipboard()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CMetaFileDC dc;
    if (!dc.CreateEnhanced(nullptr, nullptr, nullptr, "ZOLT"))
    {
        LogMessage("[CButtonPreview::CopyToClipboard] No recording could be started");
        return;
    }
    if (!LockForPaint("CButtonPreview::CopyToClipboard"))
        return;
    SIZE size = {rcClient.Width(), rcClient.Height()};
    POINT origin = {0, 0};
    DrawImagePreview(&dc, &size, &origin, FALSE);
    UnlockPreviews();
    const HENHMETAFILE hRecording = dc.CloseEnhanced();
    if (!OpenClipboard(m_hWnd))
    {
        DeleteEnhMetaFile(hRecording);
        ShowMessage("Error when opening clipboard!");
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_ENHMETAFILE, hRecording))
        DeleteEnhMetaFile(hRecording);
    CloseClipboard();
}

void CButtonPreview::UpdateZLimitTexts()
{
    const CImageSTM* pImage = AsImage(m_pGraph);
    if (!pImage)
        return;
    const CMeasure amplitude = pImage->GetZAmplitude();
    const CString unit = amplitude.GetUnit();
    double factor = ConvertUnitFactor(pImage->GetZUnit(), unit);
    // Data in a unit that the amplitude's does not convert from are taken as they are.
    if (factor == -1.0)
        factor = 1.0;
    CMeasure zMinimum(pImage->IsRelativeZ() ? 0.0 : pImage->GetMinimum() * factor, unit);
    zMinimum += CMeasure(pImage->GetZScaleOffset() * factor, unit);
    // A header's scale factor of 0 would make the range infinite: the range stays unscaled then.
    const double scale = pImage->GetZScaleFactor();
    const CMeasure zRange(amplitude.GetValue("") / (scale != 0.0 ? scale : 1.0), unit);
    const CMeasure zMaximum = (zMinimum + zRange).GetNormalized();
    zMinimum = zMinimum.GetNormalized();
    const CString limitsUnit = ConvertUnitFactor(zMaximum.GetUnit(), zMinimum.GetUnit()) > 1.0
                                   ? zMaximum.GetUnit()
                                   : zMinimum.GetUnit();
    m_strZMaxText = LimitText(zMaximum, limitsUnit);
    m_strZMinText = LimitText(zMinimum, limitsUnit);
}

void CButtonPreview::SetCurveSettingsMode(int iMode)
{
    SetPreviousCurvePreviewMode(GetCurvePreviewMode());
    SetCurvePreviewMode(iMode);
}

void CButtonPreview::ClipCursorToButton()
{
    CRect rect;
    GetWindowRect(&rect);
    ClipCursor(&rect);
    SetFocus();
}

void CButtonPreview::OnSize(UINT nType, int cx, int cy)
{
    CButtonPreviewShape::OnSize(nType, cx, cy);
    m_bNeedsInit = TRUE;
}

void CButtonPreview::OnContextMenu(CWnd*, CPoint point)
{
    if (!m_bSettingsMenuEnabled || !m_bContextMenuAllowed || !AsCurve(m_pGraph))
        return;
    BCMenu menu;
    CMenu* pPopup = LoadSettingsMenu(&menu) ? menu.GetSubMenu(0) : nullptr;
    if (!pPopup)
        return;
    const int iMode = GetCurvePreviewMode();
    pPopup->CheckMenuItem(ID_CURVE_SETTINGS_LOAD_DEFAULT,
                          iMode == CURVE_PREVIEW_DEFAULT ? MF_CHECKED : MF_UNCHECKED);
    pPopup->CheckMenuItem(ID_CURVE_SETTINGS_CUSTOM,
                          iMode == CURVE_PREVIEW_CUSTOM ? MF_CHECKED : MF_UNCHECKED);
    pPopup->TrackPopupMenu(TPM_VERTICAL, point.x, point.y, this);
}

LRESULT CButtonPreview::OnParentInitialized(WPARAM wParam, LPARAM)
{
    // wParam is the dialog object, a window first of all.
    m_pToolTipInterface =
        wParam ? dynamic_cast<CToolTipInterface*>(reinterpret_cast<CWnd*>(wParam)) : nullptr;
    return 0;
}

LRESULT CButtonPreview::OnRefreshChildren(WPARAM, LPARAM)
{
    if (CCurve* pCurve = AsCurve(m_pGraph))
    {
        pCurve->RefreshDrawingSettings();
        Invalidate(TRUE);
    }
    return 0;
}

LRESULT CButtonPreview::OnPreviewRefresh(WPARAM wParam, LPARAM)
{
    Refresh(TRUE, wParam != 1);
    return 0;
}

void CButtonPreview::OnUseDefaultDrawingSettings()
{
    SetCurveSettingsMode(CURVE_PREVIEW_DEFAULT);
    if (CCurve* pCurve = AsCurve(m_pGraph))
    {
        CDrawingSettings* pSettings = pCurve->GetDrawingSettings();
        pSettings->LoadUserFromDefaultFile();
        pSettings->SaveSettings(GetIniFile(), "");
    }
    const CCommonApp* pApp = GetCommonApp();
    if (pApp && pApp->IsAcquisitionMode())
    {
        // The acquisition frame hands the refresh on to its panels.
        if (const HWND hFrame = GetMainDAFrameWindow())
            ::SendMessage(hFrame, WM_BROADCAST_REFRESH, 0, 0);
    }
    else if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_BROADCAST_REFRESH);
}

void CButtonPreview::OnCustomDrawingSettings()
{
    SetCurveSettingsMode(CURVE_PREVIEW_CUSTOM);
    ShowDrawingSettingsSheet(GetParent(), TRUE, TRUE);
}
