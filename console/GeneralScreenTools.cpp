// The general screen's picture tools and its acquisition points.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionPoints.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "acquisition/ZoomPreviewSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/GeneralScreenView.h"
#include "console/LayerChannelPoints.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "console/ZoomPreviewView.h"
#include "controls/DialogWithEdit.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ParametersFile.h"
#include "foundation/SystemHelpers.h"
#include "modes/wizard/WizardDAData.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "platform/ui/WindowMessages.h"
#include "shell/ZoltFileDialog.h"

namespace
{
constexpr int FIRST_TOOL_PANE = 1;
constexpr int LAST_TOOL_PANE = 4;
constexpr int SCAN_LINE_PANE = 2;
// A tool needs room to pick in.
constexpr int LEAST_TOOL_SIDE = 2;
constexpr char POINTS_FILTER[] = "Text Files (*.txt)|*.txt||";
constexpr char POINTS_EXTENSION[] = "txt";
constexpr char POINTS_FILE_NAME[] = "My Acquisition Points";
constexpr int DEFAULT_GRID_SIDE = 5;
// Beyond this a typed count is refused anyway; it keeps N x N inside 64 bits.
constexpr double LARGEST_TYPED_COUNT = 1.0e9;

const char* const TOOL_PROMPTS[MOUSE_TOOL_COUNT] = {
    "Select Center (Right Button to Cancel)", CGeneralScreenView::SCAN_LINE_PROMPT,
    "Select Center (Right Button to Cancel)", "Select a Point (Right Button to Cancel)",
    "Select point (Right Button to Cancel)",  "Select first point (Right Button to Cancel)"};

void SetToolStatus(int iPane, const CString& strText)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->SetStatusText(strText, iPane, TRUE);
}

// A count typed into a dialog: its number, truncated; 0 for text that is no number.
long long TypedCount(const CString& strText)
{
    const double lfValue = std::atof(strText);
    if (!std::isfinite(lfValue))
        return 0;
    return static_cast<long long>(std::clamp(lfValue, -LARGEST_TYPED_COUNT, LARGEST_TYPED_COUNT));
}

// The three significant digits the readouts show.
double RoundToSignificant(double lfValue)
{
    if (lfValue == 0.0 || !std::isfinite(lfValue))
        return lfValue;
    const double lfScale = std::pow(10.0, 2 - static_cast<int>(std::floor(std::log10(std::abs(lfValue)))));
    return std::round(lfValue * lfScale) / lfScale;
}
// A place along a 3D-mode axis that sweeps no XY: its start and a share of its sweep, in the
// sweep's unit.
CMeasure SweepPlace(const CMeasure& start, const CMeasure& size, double lfShare)
{
    const CString strUnit = size.GetUnit();
    return CMeasure(start.GetValue(strUnit) + size.GetValue("") * lfShare, strUnit);
}

// The scan's place under shares u (left to right) and w (bottom to top) of the image, image point
// (lfX, lfY): the scan offsets added in nm, or where the running 3D modes' axes stand.
CString RealPointText(double u, double w, double lfX, double lfY, const CMeasure& fast, const CMeasure& slow)
{
    const CMeasure xyX(CMeasure(lfX, fast.GetUnit()).GetValue("nm") + GetXOffset(), "nm");
    const CMeasure xyY(CMeasure(lfY, slow.GetUnit()).GetValue("nm") + GetYOffset(), "nm");
    const C3dModes* p3dModes = Get3dModes();
    const bool b3d = p3dModes && p3dModes->IsActive();
    const CMeasure x = b3d && p3dModes->GetFastChannel() != C3dModes::AXIS_XY
                           ? SweepPlace(p3dModes->GetFastScanStart(), fast, u)
                           : xyX;
    const CMeasure y = b3d && p3dModes->GetSlowChannel() != C3dModes::AXIS_XY
                           ? SweepPlace(p3dModes->GetSlowScanStart(), slow, w)
                           : xyY;
    CString strReal;
    strReal.Format("Real Point: (%.3lf %s, %.3lf %s)", x.GetValue(""), static_cast<const char*>(x.GetUnit()),
                   y.GetValue(""), static_cast<const char*>(y.GetUnit()));
    return strReal;
}
} // namespace

int CGeneralScreenView::GetActiveTool() const
{
    for (int iKind = 0; iKind < MOUSE_TOOL_COUNT; ++iKind)
        if (GetTool(iKind).IsActive())
            return iKind;
    return -1;
}

bool CGeneralScreenView::StartTool(int iKind, const CString& strPrompt)
{
    CMouseTool& tool = *m_arrTools[static_cast<std::size_t>(iKind)];
    if (tool.IsActive() || !GetSafeHwnd())
        return false;
    const RECT image = GetImageRect(0);
    const RECT rect{image.left + 1, image.top + 1, image.right - 1, image.bottom - 1};
    if (rect.right - rect.left < LEAST_TOOL_SIDE || rect.bottom - rect.top < LEAST_TOOL_SIDE)
    {
        PlayBeep(MB_ICONEXCLAMATION);
        return false;
    }
    CRect client;
    GetClientRect(&client);
    const CViewerSettings* pSettings = GetWindowSettings(0);
    tool.SetRect(rect);
    tool.SetClient(client);
    const CViewerChannelSettings* pTrace = pSettings ? pSettings->GetChannelSettings(0) : nullptr;
    tool.SetOscilloscope(pSettings && pSettings->IsOsci(), !pTrace || pTrace->m_strFilter != "FFT");
    if (const CMicro* pMicro = GetMicro())
        tool.SetScanSizes(pMicro->GetFastScanSize(), pMicro->GetSlowScanSize());
    tool.SetStatusSink(SetToolStatus);
    tool.Activate();
    const POINT centre{(image.left + image.right) / 2, (image.top + image.bottom) / 2};
    tool.SetCurrent(centre);
    tool.SetPoint1(centre.x, centre.y);
    SetFocus();
    CRect screen = client;
    ClientToScreen(&screen);
    CPoint cursor = centre;
    ClientToScreen(&cursor);
    SetCursorPos(cursor.x, cursor.y);
    ClipCursor(&screen);
    ::SetCapture(GetSafeHwnd());
    Invalidate();
    SetToolStatus(FIRST_TOOL_PANE, strPrompt);
    return true;
}

void CGeneralScreenView::DrawViewersScanLine(double lfShare)
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    for (int iViewer = 1; pFrame && iViewer < CHANNEL_VIEWERS; ++iViewer)
    {
        auto* pViewer = dynamic_cast<CParentChannelsView*>(pFrame->GetChannelViewer(iViewer));
        if (!pViewer || !pViewer->GetSafeHwnd() || !pViewer->IsWindowVisible())
            continue;
        CClientDC dc(pViewer);
        CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
        CPen* pOldPen = dc.SelectObject(&pen);
        const int iOldRop = dc.SetROP2(R2_NOT);
        for (int iWindow = 0; iWindow < pViewer->GetWindowCount(); ++iWindow)
        {
            const CViewerSettings* pSettings = pViewer->GetWindowSettings(iWindow);
            const RECT image = pViewer->GetImageRect(iWindow);
            if (!pSettings || pSettings->IsOsci() || image.right <= image.left)
                continue;
            const int y = image.top + static_cast<int>(lfShare * (image.bottom - image.top));
            dc.MoveTo(image.left, y);
            dc.LineTo(image.right, y);
        }
        dc.SetROP2(iOldRop);
        dc.SelectObject(pOldPen);
    }
}

void CGeneralScreenView::EndTool(int iKind)
{
    if (iKind == MOUSE_TOOL_SCAN_LINE && m_lfViewersLine >= 0.0)
    {
        // Lines may have come under it meanwhile: the viewers are drawn anew.
        m_lfViewersLine = -1.0;
        if (CMainDAFrame* pFrame = GetMainDAFrame())
            for (int iViewer = 1; iViewer < CHANNEL_VIEWERS; ++iViewer)
                if (CWnd* pViewer = pFrame->GetChannelViewer(iViewer); pViewer && pViewer->GetSafeHwnd())
                    pViewer->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    m_arrTools[static_cast<std::size_t>(iKind)]->Deactivate();
    if (iKind == MOUSE_TOOL_ZOOM)
        EndZoomPreview();
    if (GetActiveTool() < 0)
    {
        ClipCursor(nullptr);
        ::ReleaseCapture();
    }
    if (iKind == MOUSE_TOOL_SCAN_LINE)
    {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        ShowHandCursor(cursor);
    }
    for (int iPane = FIRST_TOOL_PANE; iPane <= LAST_TOOL_PANE; ++iPane)
        SetToolStatus(iPane, CString());
    Invalidate();
}

void CGeneralScreenView::OnDraw(CDC* pDC)
{
    CParentChannelsView::OnDraw(pDC);
    for (const auto& pTool : m_arrTools)
        pTool->Draw(pDC, pTool->GetClient());
}

void CGeneralScreenView::RedrawNow()
{
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CGeneralScreenView::OnChannelZoom()
{
    // Before the tool takes the mouse: the new window would take it back.
    OpenZoomPreview();
    if (!StartTool(MOUSE_TOOL_ZOOM, TOOL_PROMPTS[MOUSE_TOOL_ZOOM]))
    {
        EndZoomPreview();
        return;
    }
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->ArmZoom();
}

void CGeneralScreenView::OnChannelCenter()
{
    CTopoDlgBar* pBar = GetTopoDlgBar();
    if (!pBar || !pBar->ArmCentre())
    {
        PlayBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (!StartTool(MOUSE_TOOL_CENTRE, TOOL_PROMPTS[MOUSE_TOOL_CENTRE]))
        pBar->DisarmCentre();
}

void CGeneralScreenView::OnChannelMeasure()
{
    CTopoDlgBar* pBar = GetTopoDlgBar();
    if (!pBar || !pBar->ArmCentre())
    {
        PlayBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (!StartTool(MOUSE_TOOL_MEASURE, TOOL_PROMPTS[MOUSE_TOOL_MEASURE]))
    {
        pBar->DisarmCentre();
        return;
    }
    CClientDC dc(this);
    m_arrTools[MOUSE_TOOL_MEASURE]->OnMessage(&dc, WM_MOUSE_TOOL_START, 0, 0, 0);
}

void CGeneralScreenView::OnChannelsScanLine()
{
    StartTool(MOUSE_TOOL_SCAN_LINE, SCAN_LINE_PROMPT);
}

int CGeneralScreenView::ScanLineAt(int iY) const
{
    const RECT image = GetImageRect(0);
    const int iLines = GetPointCount();
    if (image.bottom <= image.top)
        return 0;
    return std::clamp(iLines * (iY - static_cast<int>(image.top)) /
                          static_cast<int>(image.bottom - image.top),
                      0, iLines - 1);
}

CRealPoint CGeneralScreenView::ClientToNm(POINT point) const
{
    const RECT image = GetImageRect(0);
    const CTopo* pTopo = GetTopo();
    const double lfSize = pTopo ? pTopo->GetSize() : 0.0;
    if (image.right <= image.left || image.bottom <= image.top)
        return {};
    const double u = static_cast<double>(point.x - image.left) / (image.right - image.left);
    const double v = static_cast<double>(point.y - image.top) / (image.bottom - image.top);
    return {lfSize * u - lfSize / 2.0, lfSize * (1.0 - v) - lfSize / 2.0};
}

void CGeneralScreenView::ShowPositionReadouts(int iTool, POINT point)
{
    const CMouseTool& tool = GetTool(iTool);
    const MouseToolPanes_t panes = tool.GetReadoutPanes();
    const RECT r = tool.GetRect();
    const CMicro* pMicro = GetMicro();
    if (!pMicro || r.right <= r.left || r.bottom <= r.top)
        return;
    const int iLines = GetPointCount();
    const CMeasure fast = pMicro->GetFastScanSize();
    const CMeasure slow = pMicro->GetSlowScanSize();
    const double lfX = fast.GetValue("") * (point.x - r.left) / (r.right - r.left) - fast.GetValue("") / 2.0;
    const double lfY =
        slow.GetValue("") * (r.bottom - point.y) / (r.bottom - r.top) - slow.GetValue("") / 2.0;
    const CViewerSettings* pSettings = GetWindowSettings(0);
    const bool bOsci = pSettings && pSettings->IsOsci();
    if (!IsScanLineToolActive() && !(GetTool(MOUSE_TOOL_MEASURE).IsActive() && bOsci))
    {
        CString strMatrix;
        strMatrix.Format("Matrix Point: (%d, %d)", (iLines - 1) * (point.x - r.left) / (r.right - r.left),
                         (iLines - 1) * (point.y - r.top) / (r.bottom - r.top));
        if (panes.iX > 0)
            SetToolStatus(panes.iX, strMatrix);
        const CMeasure x = CMeasure(RoundToSignificant(lfX), fast.GetUnit()).GetNormalized();
        const CMeasure y = CMeasure(RoundToSignificant(lfY), slow.GetUnit()).GetNormalized();
        CString strImage;
        strImage.Format("Image Point: (%.3lf %s, %.3lf %s)", x.GetValue(""),
                        static_cast<const char*>(x.GetUnit()), y.GetValue(""),
                        static_cast<const char*>(y.GetUnit()));
        if (panes.iY > 0)
            SetToolStatus(panes.iY, strImage);
    }
    if (panes.bShowValue && panes.iValue > 0)
        SetToolStatus(panes.iValue,
                      RealPointText(static_cast<double>(point.x - r.left) / (r.right - r.left),
                                    static_cast<double>(r.bottom - point.y) / (r.bottom - r.top), lfX, lfY,
                                    fast, slow));
}

void CGeneralScreenView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTipDragging)
        DragTipTo(point);
    const int iTool = GetActiveTool();
    if (iTool < 0)
    {
        ShowHandCursor(point);
        return;
    }
    ShowPositionReadouts(iTool, point);
    if (IsScanLineToolActive())
    {
        ShowHandCursor(point);
        CString strLine;
        strLine.Format("Scan Line: %i", ScanLineAt(point.y));
        SetToolStatus(SCAN_LINE_PANE, strLine);
        if (const RECT image = GetImageRect(0); image.bottom > image.top)
        {
            if (m_lfViewersLine >= 0.0)
                DrawViewersScanLine(m_lfViewersLine);
            m_lfViewersLine =
                std::clamp(static_cast<double>(point.y - image.top) / (image.bottom - image.top), 0.0, 1.0);
            DrawViewersScanLine(m_lfViewersLine);
        }
    }
    CClientDC dc(this);
    for (const auto& pTool : m_arrTools)
        if (pTool->IsActive())
        {
            if (pTool->GetKind() == MOUSE_TOOL_MEASURE)
            {
                pTool->OnMessage(&dc, WM_MOUSEMOVE, nFlags, point.x, point.y);
                // With the scan paused no line redraws the oscilloscope: its readouts follow now.
                if (const CMicro* pMicro = GetMicro();
                    pTool->IsDraggingMarker() && pMicro && pMicro->IsPaused())
                    Invalidate();
            }
            else
                pTool->OnMove(&dc, point);
        }
    if (const CMouseTool& zoom = GetTool(MOUSE_TOOL_ZOOM); zoom.IsActive() && zoom.IsPositionSet())
    {
        ShowZoomSize(zoom);
        if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->m_pZoomPreviewView)
            pFrame->m_pZoomPreviewView->RefreshPreview();
    }
}

void CGeneralScreenView::OpenZoomPreview()
{
    m_bOpenedZoomPreview = false;
    CMainDAFrame* pFrame = GetMainDAFrame();
    const CZoomPreviewSettings* pSettings = GetZoomPreviewSettings();
    const CViewerSettings* pWindow = GetWindowSettings(0);
    if (!pFrame || pFrame->m_bIsWizardDAFrame || !pSettings || !pSettings->m_bAutoShow ||
        pFrame->m_pZoomPreviewView || !pWindow || pWindow->IsOsci())
        return;
    // Its frame opens on top of the others.
    pFrame->OnZoomPreview();
    m_bOpenedZoomPreview = pFrame->m_pZoomPreviewView != nullptr;
}

void CGeneralScreenView::EndZoomPreview()
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    CZoomPreviewView* pPreview = pFrame ? pFrame->m_pZoomPreviewView : nullptr;
    if (pPreview)
        pPreview->ClearPreview();
    const CZoomPreviewSettings* pSettings = GetZoomPreviewSettings();
    if (pPreview && m_bOpenedZoomPreview && pSettings && pSettings->m_bAutoShow)
        pFrame->OnZoomPreview();
    m_bOpenedZoomPreview = false;
}

void CGeneralScreenView::ShowZoomSize(const CMouseTool& zoom)
{
    const CMicro* pMicro = GetMicro();
    const RECT r = zoom.GetRect();
    if (!pMicro || r.right <= r.left)
        return;
    const POINT anchor = zoom.GetPosition();
    const POINT corner = zoom.GetCorner();
    const double lfShare =
        2.0 * std::max(std::abs(corner.x - anchor.x), std::abs(corner.y - anchor.y)) / (r.right - r.left);
    const CMeasure fast = (pMicro->GetFastScanSize() * lfShare).GetNormalized();
    const CMeasure slow = (pMicro->GetSlowScanSize() * lfShare).GetNormalized();
    CString strSize;
    strSize.Format("Size: %.3f %s x %.3f %s", fast.GetValue(""), static_cast<const char*>(fast.GetUnit()),
                   slow.GetValue(""), static_cast<const char*>(slow.GetUnit()));
    SetToolStatus(LAST_TOOL_PANE, strSize);
}

void CGeneralScreenView::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iTool = GetActiveTool();
    if (iTool < 0)
    {
        BeginTipDrag(point);
        return;
    }
    CMouseTool& tool = *m_arrTools[static_cast<std::size_t>(iTool)];
    if (iTool == MOUSE_TOOL_MEASURE)
    {
        CClientDC dc(this);
        tool.OnMessage(&dc, WM_LBUTTONDOWN, nFlags, point.x, point.y);
        return;
    }
    const int iAnswer = tool.OnClick(point);
    if (iAnswer == MOUSE_TOOL_DONE)
        FinishTool(iTool);
    else if (iAnswer == MOUSE_TOOL_CONTINUE)
    {
        if (iTool == MOUSE_TOOL_ZOOM)
            SetToolStatus(FIRST_TOOL_PANE, "Select Corner (Right Button to Cancel)");
        else if (iTool == MOUSE_TOOL_ADD_LINE)
            SetToolStatus(FIRST_TOOL_PANE, "Select second point (Right Button to Cancel)");
        else if (iTool == MOUSE_TOOL_ADD_POINT)
        {
            if (m_pAcquisitionPoints->AddPoint(ClientToNm(point)))
                RedrawNow();
            else
                PlayBeep(MB_ICONEXCLAMATION);
        }
    }
}

void CGeneralScreenView::FinishTool(int iKind)
{
    const CMouseTool& tool = GetTool(iKind);
    const POINT position = tool.GetPosition();
    const POINT corner = tool.GetCorner();
    const POINT first = tool.GetPoint1Pixels();
    const POINT second = tool.GetPoint2Pixels();
    EndTool(iKind);
    const CViewerSettings* pSettings = GetWindowSettings(0);
    const bool bOsci = pSettings && pSettings->IsOsci();
    const CRect image(GetImageRect(0));
    CTopoDlgBar* pBar = GetTopoDlgBar();
    switch (iKind)
    {
    case MOUSE_TOOL_ZOOM:
    case MOUSE_TOOL_CENTRE:
    {
        const bool bApplied =
            pBar && (iKind == MOUSE_TOOL_ZOOM ? pBar->OnZoomSelected(position, corner, image, bOsci)
                                              : pBar->OnCentreSelected(position, image, bOsci));
        // The wizard levels the new scan area as it does after a new size.
        const CMainDAFrame* pFrame = GetMainDAFrame();
        if (CWizardDAData* pWizard = GetWizardDAData();
            bApplied && pFrame && pFrame->m_bIsWizardDAFrame && pWizard)
            pWizard->AdjustTiltAfterScanChange(false);
        break;
    }
    case MOUSE_TOOL_SCAN_LINE:
    {
        const int iLine = ScanLineAt(position.y);
        // The DSP thread moves the tip to the line, then the scan goes on from there.
        if (CDsp* pDsp = GetDsp())
            pDsp->m_iNumPointScanLine = iLine;
        if (CTopo* pTopo = GetTopo(); pTopo && !pTopo->DoThreadAction(THREAD_DO_POINT))
            LogMessage("[CGeneralScreenView::FinishTool] The DSP thread did not go to line %d", iLine);
        break;
    }
    case MOUSE_TOOL_ADD_LINE:
    {
        const CRealPoint a = ClientToNm(first);
        const CRealPoint b = ClientToNm(second);
        if (!m_pAcquisitionPoints->AddLine(a.x, a.y, b.x, b.y, m_iLinePoints))
            LogMessage("[CGeneralScreenView::FinishTool] Not every point of the line was taken");
        RedrawNow();
        break;
    }
    default:
        break;
    }
}

void CGeneralScreenView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTipDragging)
    {
        EndTipDrag(point);
        return;
    }
    if (CMouseTool& tool = *m_arrTools[MOUSE_TOOL_MEASURE]; tool.IsActive())
    {
        CClientDC dc(this);
        tool.OnMessage(&dc, WM_LBUTTONUP, nFlags, point.x, point.y);
    }
}

void CGeneralScreenView::OnRButtonDown(UINT nFlags, CPoint point)
{
    const int iTool = GetActiveTool();
    if (iTool < 0)
        return;
    if (iTool == MOUSE_TOOL_MEASURE)
    {
        CClientDC dc(this);
        m_arrTools[MOUSE_TOOL_MEASURE]->OnMessage(&dc, WM_RBUTTONDOWN, nFlags, point.x, point.y);
    }
    EndTool(iTool);
    m_bSkipContextMenu = true;
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
    {
        if (iTool == MOUSE_TOOL_ZOOM)
            pBar->CancelZoom();
        else if (iTool == MOUSE_TOOL_CENTRE || iTool == MOUSE_TOOL_MEASURE)
            pBar->CancelCentre();
    }
}

bool CGeneralScreenView::IsPointsLayerShown() const
{
    const CLayer* pLayer = FindLayer(LAYER_KIND_POINTS, 0);
    return pLayer && pLayer->IsActive();
}

bool CGeneralScreenView::IsPointsOrderShown() const
{
    const auto* pLayer = dynamic_cast<const CLayerChannelPoints*>(FindLayer(LAYER_KIND_POINTS, 0));
    return pLayer && pLayer->IsActive() && pLayer->IsShowingNumbers();
}

void CGeneralScreenView::ShowPointsLayer()
{
    if (CLayer* pLayer = FindLayer(LAYER_KIND_POINTS, 0); pLayer && !pLayer->IsActive())
    {
        pLayer->SetActive(true);
        RedrawNow();
    }
}

void CGeneralScreenView::OnPointsLayerShow()
{
    if (CLayer* pLayer = FindLayer(LAYER_KIND_POINTS, 0))
    {
        pLayer->SetActive(!pLayer->IsActive());
        RedrawNow();
    }
}

void CGeneralScreenView::OnPointsLayerShowOrder()
{
    if (auto* pLayer = dynamic_cast<CLayerChannelPoints*>(FindLayer(LAYER_KIND_POINTS, 0)))
    {
        pLayer->SetShowNumbers(!pLayer->IsShowingNumbers());
        RedrawNow();
    }
}

CString CGeneralScreenView::CheckNewPoints(const CAcquisitionPoints& points, long long llCount)
{
    if (llCount < 2)
        return TOO_FEW_POINTS_TEXT;
    CString strText;
    if (llCount > ACQUISITION_POINTS_MAX - points.GetNumberOfPoints())
        strText.Format(POINTS_LIMIT_TEXT, ACQUISITION_POINTS_MAX);
    return strText;
}

void CGeneralScreenView::OnPointsLayerAddPoint()
{
    if (m_pAcquisitionPoints->GetNumberOfPoints() >= ACQUISITION_POINTS_MAX)
    {
        CString strText;
        strText.Format(POINTS_LIMIT_TEXT, ACQUISITION_POINTS_MAX);
        ShowMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ShowPointsLayer();
    StartTool(MOUSE_TOOL_ADD_POINT, TOOL_PROMPTS[MOUSE_TOOL_ADD_POINT]);
}

void CGeneralScreenView::OnPointsLayerAddLine()
{
    ShowPointsLayer();
    CString strDefault;
    strDefault.Format("%d", m_iLinePoints);
    CDialogWithEdit dialog("New line", "Number of points:", this, strDefault);
    if (dialog.DoModal() != IDOK)
        return;
    const long long llCount = TypedCount(dialog.GetText());
    if (const CString strRefusal = CheckNewPoints(*m_pAcquisitionPoints, llCount); !strRefusal.IsEmpty())
    {
        ShowMessageBox(strRefusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_iLinePoints = static_cast<int>(llCount);
    StartTool(MOUSE_TOOL_ADD_LINE, TOOL_PROMPTS[MOUSE_TOOL_ADD_LINE]);
}

CString CGeneralScreenView::AddGrid(CAcquisitionPoints& points, int iCount, double lfSize)
{
    const long long llSide = iCount;
    if (llSide < 2)
        return TOO_FEW_POINTS_TEXT;
    if (CString strRefusal = CheckNewPoints(points, llSide * llSide); !strRefusal.IsEmpty())
        return strRefusal;
    const double lfStep = lfSize / (iCount + 1);
    points.AddGrid(iCount, -lfSize / 2.0 + lfStep, lfSize / 2.0 - lfStep, lfStep);
    return CString();
}

void CGeneralScreenView::OnPointsLayerAddGrid()
{
    ShowPointsLayer();
    CString strDefault;
    strDefault.Format("%d", DEFAULT_GRID_SIDE);
    CDialogWithEdit dialog("New N x N grid", "Number of points (N):", this, strDefault);
    if (dialog.DoModal() != IDOK)
        return;
    const long long llSide = TypedCount(dialog.GetText());
    const CTopo* pTopo = GetTopo();
    const CString strRefusal =
        llSide < 2 ? CString(TOO_FEW_POINTS_TEXT)
                   : AddGrid(*m_pAcquisitionPoints,
                             static_cast<int>(std::min<long long>(llSide, ACQUISITION_GRID_MAX_SIDE + 1)),
                             pTopo ? pTopo->GetSize() : 0.0);
    if (!strRefusal.IsEmpty())
    {
        ShowMessageBox(strRefusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    RedrawNow();
}

void CGeneralScreenView::OnPointsLayerRemovePoints()
{
    m_pAcquisitionPoints->RemoveAll();
    RedrawNow();
}

void CGeneralScreenView::OnPointsLayerSave()
{
    CZoltFileDialog dialog(FALSE, POINTS_EXTENSION, POINTS_FILE_NAME, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                           POINTS_FILTER, this, 1);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    CParametersFile file;
    m_pAcquisitionPoints->Save(file);
    if (file.SaveToFile(dialog.GetPathName()) <= 0)
        ShowErrorMessage("Problems writing " + dialog.GetPathName() + ":\n", CString(), true, false);
}

void CGeneralScreenView::OnPointsLayerLoad()
{
    CZoltFileDialog dialog(TRUE, POINTS_EXTENSION, nullptr, OFN_HIDEREADONLY, POINTS_FILTER, this, 1);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    CParametersFile file;
    if (!file.ReadFromFile(dialog.GetPathName()))
    {
        ShowErrorMessage("Problems reading " + dialog.GetPathName() + ":\n", CString(), true, false);
        return;
    }
    const CTopo* pTopo = GetTopo();
    m_pAcquisitionPoints->Load(file, pTopo ? pTopo->GetSize() : 0.0);
    if (CLayer* pLayer = FindLayer(LAYER_KIND_POINTS, 0))
        pLayer->SetActive(true);
    RedrawNow();
}

void CGeneralScreenView::OnScanSizeChanged(double lfSize)
{
    m_pAcquisitionPoints->RemoveOutside(lfSize);
    const CMicro* pMicro = GetMicro();
    if (pMicro && (pMicro->IsFastAmplitudeNull() || pMicro->IsSlowAmplitudeNull()))
        if (CLayer* pLayer = FindLayer(LAYER_KIND_POINTS, 0))
            pLayer->SetActive(false);
    RedrawNow();
}

LRESULT CGeneralScreenView::OnAcquisitionPointMeasured(WPARAM wParam, LPARAM /*lParam*/)
{
    auto* pLayer = dynamic_cast<CLayerChannelPoints*>(FindLayer(LAYER_KIND_POINTS, 0));
    if (!pLayer || !pLayer->IsActive())
        return 0;
    pLayer->SetCurrentPoint(static_cast<int>(static_cast<INT_PTR>(wParam)));
    RedrawNow();
    return 0;
}

void CGeneralScreenView::OnUpdateZoomOrCentre(CCmdUI* pCmdUI)
{
    const CViewerSettings* pSettings = GetWindowSettings(0);
    const CMicro* pMicro = GetMicro();
    const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    pCmdUI->Enable(pSettings && !pSettings->Is3DRepresentation() && pMicro && !pMicro->IsPaused() &&
                           (!pDrift || !pDrift->m_bDiscrete)
                       ? TRUE
                       : FALSE);
}

void CGeneralScreenView::OnUpdateMeasure(CCmdUI* pCmdUI)
{
    const CViewerSettings* pSettings = GetWindowSettings(0);
    pCmdUI->Enable(pSettings && !pSettings->Is3DRepresentation() ? TRUE : FALSE);
}

void CGeneralScreenView::OnUpdatePointsLayerShow(CCmdUI* pCmdUI)
{
    const CViewerSettings* pSettings = GetWindowSettings(0);
    const CTopo* pTopo = GetTopo();
    pCmdUI->Enable(pSettings && !pSettings->Is3DRepresentation() && !pSettings->IsOsci() && pTopo &&
                           pTopo->GetSize() != 0.0
                       ? TRUE
                       : FALSE);
    pCmdUI->SetCheck(IsPointsLayerShown() ? 1 : 0);
}

void CGeneralScreenView::OnUpdatePointsLayerShowOrder(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsPointsLayerShown() ? TRUE : FALSE);
    pCmdUI->SetCheck(IsPointsOrderShown() ? 1 : 0);
}

void CGeneralScreenView::OnUpdatePointsLayerVisible(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsPointsLayerShown() ? TRUE : FALSE);
}

void CGeneralScreenView::OnUpdatePointsLayerRemovePoints(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsPointsLayerShown() && m_pAcquisitionPoints->GetNumberOfPoints() > 0 ? TRUE : FALSE);
}
