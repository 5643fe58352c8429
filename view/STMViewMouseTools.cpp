#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <numbers>

#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "platform/ui/WindowMessages.h"
#include "process/DialogRotating.h"
#include "process/GraphProcessFit2nd.h"
#include "process/GraphProcessMeshAverage.h"
#include "process/ImageRegion.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/CurveView.h"
#include "view/ImageWindows.h"
#include "view/STMView.h"

namespace
{
constexpr const char* MESSAGE_CANNOT_PROCESS = "Cannot process the image. ";
constexpr const char* KEY_REDUCE_CORNERS = "Reduce corners at rotation by default";
// The open images of the same size, the view's image first and the others by acquisition time.
constexpr int SORT_BY_DATE_BUT_FIRST = 2;

// The image's tool points (of its drawing state): the current point, the point drawn last,
// the anchor of a line or rectangle and its second corner.
constexpr int POINT_CURRENT = 0;
constexpr int POINT_LAST_DRAWN = 1;
constexpr int POINT_ANCHOR = 2;
constexpr int POINT_SECOND_CORNER = 3;

// Status panes.
constexpr int PANE_INSTRUCTION = 0;
constexpr int PANE_MATRIX_POINT = 1;
constexpr int PANE_REAL_POINT = 2;
constexpr int PANE_VALUE = 3;

// A press on the image gives its view the keyboard, as the desktop gives it to a view clicked, so
// that Delete and the arrow keys reach the profile the press selected. Only a view of the active
// window takes it: the keyboard moving there would activate its window under the press.
void TakeKeyboard(CView* pView)
{
    auto* pFrame = dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame());
    const CMDIFrameWnd* pMain = pFrame ? pFrame->GetMDIFrame() : nullptr;
    if (pMain && pMain->MDIGetActive() == pFrame && CWnd::GetFocus() != pView)
        pView->SetFocus();
}

bool IsLineState(int iState)
{
    return iState == CSTMView::TOOL_STATE_LINE_WAIT || iState == CSTMView::TOOL_STATE_LINE_DRAWN;
}

bool IsRectangleState(int iState)
{
    return iState >= CSTMView::TOOL_STATE_RECTANGLE_WAIT && iState <= CSTMView::TOOL_STATE_RECTANGLE_ENDED;
}

bool IsErasingState(int iState)
{
    return iState == CSTMView::TOOL_STATE_LINE_ENDED || iState == CSTMView::TOOL_STATE_RECTANGLE_ENDED;
}

// A position's value and unit for a readout, the value with three significant digits.
struct Readout_t
{
    CString strValue;
    CString strUnit;
};

// A measure already in its readable unit.
Readout_t ReadoutOf(const CMeasure& measure)
{
    return {FormatNumber(measure.GetValue(measure.GetUnit()), 3), measure.GetUnit()};
}

// The X and Y positions brought to one unit where they convert: a zero X takes Y's unit (both "nm"
// when both are zero); otherwise the smaller unit serves both when Y is positive.
void ToCommonUnit(CMeasure& x, CMeasure& y)
{
    x = x.GetNormalized();
    y = y.GetNormalized();
    const double factor = ConvertUnitFactor(x.GetUnit().GetString(), y.GetUnit().GetString());
    if (factor == -1)
        return;
    if (x.GetValue(x.GetUnit()) == 0.0)
    {
        const CString unit = y.GetValue(y.GetUnit()) == 0.0 ? CString("nm") : y.GetUnit();
        x = CMeasure(0.0, unit);
        y = CMeasure(y.GetValue(unit.GetString()), unit);
        return;
    }
    if (y.GetValue(y.GetUnit()) <= 0.0)
        return;
    if (factor > 1.0)
        x = CMeasure(x.GetValue(y.GetUnit().GetString()), y.GetUnit());
    else
        y = CMeasure(y.GetValue(x.GetUnit().GetString()), x.GetUnit());
}

void DrawCrosshair(CDC* pDC, const CPoint& point, const SIZE& drawn)
{
    pDC->MoveTo(0, point.y);
    pDC->LineTo(drawn.cx, point.y);
    pDC->MoveTo(point.x, 0);
    pDC->LineTo(point.x, drawn.cy);
}

void DrawOutline(CDC* pDC, const CPoint& a, const CPoint& b)
{
    const POINT corners[5] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
    pDC->Polyline(corners, 5);
}
} // namespace

int CSTMView::GetToolState() const
{
    const CImageSTM* pImage = GetImage();
    return pImage ? pImage->m_iDrawState : TOOL_STATE_IDLE;
}

bool CSTMView::IsReduceCornersAtRotation()
{
    CIniFile* pIni = GetIniFile();
    return pIni && pIni->GetBool(CImageSTM::SECTION_REPRESENTATION_SETTINGS, KEY_REDUCE_CORNERS);
}

void CSTMView::OnFilterFit2nd()
{
    if (!GetImage())
        return;
    SwitchToTopView();
    ClearMarkedRegions();
    m_arrLinePoints.RemoveAll();
    m_iRegionPurpose = REGION_PURPOSE_FIT_2ND;
    StartTool(TOOL_STATE_RECTANGLE_WAIT);
    // After the start figure's readouts, so that it shows until the mouse moves.
    SetStatusPane(PANE_REAL_POINT, STATUS_RIGHT_BUTTON_TO_END);
}

void CSTMView::OnFilterRotateAngle()
{
    if (!GetImage())
        return;
    // The kind stays when the dialog is cancelled: nothing is armed, so no click turns anything.
    m_iToolKind = TOOL_ROTATION_ANGLE;
    CDialogRotating dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    m_rotateAngle.Arm(dialog.GetRotationType());
    SwitchToTopView();
    m_arrLinePoints.RemoveAll();
    StartTool(TOOL_STATE_LINE_WAIT);
}

void CSTMView::OnProcessAutoMeshAverage()
{
    if (!GetImage())
        return;
    SwitchToTopView();
    m_iToolKind = TOOL_MESH_ORIGIN;
    StartTool(TOOL_STATE_POINT_WAIT);
}

void CSTMView::OnProcessProfile()
{
    if (!GetImage())
        return;
    EndRunningTool();
    SwitchToTopView();
    m_iToolKind = TOOL_PROFILE;
    m_bWaveletLine = false;
    StartTool(TOOL_STATE_LINE_WAIT);
}

void CSTMView::OnProcessZoom()
{
    if (!GetImage())
        return;
    EndRunningTool();
    SwitchToTopView();
    ClearMarkedRegions();
    m_iRegionPurpose = REGION_PURPOSE_NONE;
    StartTool(TOOL_STATE_RECTANGLE_WAIT);
}

void CSTMView::OnProcessPlaneLocal()
{
    if (!GetImage())
        return;
    EndRunningTool();
    SwitchToTopView();
    ClearMarkedRegions();
    m_iRegionPurpose = REGION_PURPOSE_LOCAL_PLANE;
    StartTool(TOOL_STATE_RECTANGLE_WAIT);
    SetStatusPane(PANE_REAL_POINT, STATUS_RIGHT_BUTTON_TO_END);
}

void CSTMView::OnProcessPolygonRegion()
{
    if (!GetImage())
        return;
    EndRunningTool();
    SwitchToTopView();
    m_iToolKind = TOOL_POLYGON;
    m_arrLinePoints.RemoveAll();
    StartTool(TOOL_STATE_LINE_WAIT);
}

void CSTMView::OnProcessMultipleZoom()
{
    CImageSTM* pImage = GetImage();
    CDocument* pDocument = GetDocument();
    if (!pImage || !pDocument)
        return;
    EndRunningTool();
    std::unique_ptr<CArray<CGraph*>> pSimilar(GetSimilarOpenImages(pImage, SORT_BY_DATE_BUT_FIRST, true));
    if (!pSimilar)
        return;
    CImageSTMSelectDialog dialog(*pSimilar, this, TRUE, TRUE);
    if (dialog.CheckEnoughImages("") < 2 || dialog.DoModal() != IDOK)
        return;
    m_arrZoomViews.clear();
    for (CView* pView : dialog.GetViewsOfSelectedImages(pDocument->GetDocTemplate()))
        if (auto* pImageView = dynamic_cast<CSTMView*>(pView))
            m_arrZoomViews.push_back(pImageView);
    m_bMultipleZoom = true;
    OnProcessZoom();
}

bool CSTMView::IsOpenImageView(const CSTMView* pView) const
{
    const CDocument* pDocument = GetDocument();
    const CDocTemplate* pTemplate = pDocument ? pDocument->GetDocTemplate() : nullptr;
    if (!pTemplate || !pView)
        return false;
    // A chosen window closed since is no longer among the template's documents.
    const std::vector<CDocument*> documents = pTemplate->GetDocuments();
    return std::any_of(documents.begin(), documents.end(),
                       [pView](const CDocument* pDoc) { return pDoc->GetFirstView() == pView; });
}

std::vector<CSTMView*> CSTMView::GetLiveZoomFollowers() const
{
    std::vector<CSTMView*> followers;
    const CImageSTM* pImage = GetImage();
    if (!pImage)
        return followers;
    for (CSTMView* pView : m_arrZoomViews)
    {
        if (pView == this)
            continue;
        const CImageSTM* pOther = IsOpenImageView(pView) ? pView->GetImage() : nullptr;
        if (pOther && pOther->GetRows() == pImage->GetRows() && pOther->GetColumns() == pImage->GetColumns())
            followers.push_back(pView);
    }
    return followers;
}

void CSTMView::ForgetMultipleZoom()
{
    m_bMultipleZoom = false;
    m_arrZoomViews.clear();
}

bool CSTMView::IsProfileToolRunning() const
{
    const int state = GetToolState();
    return m_iToolKind == TOOL_PROFILE && (state == TOOL_STATE_START || IsLineState(state));
}

bool CSTMView::IsZoomToolRunning() const
{
    const int state = GetToolState();
    return m_iRegionPurpose == REGION_PURPOSE_NONE && IsRectangleState(state);
}

void CSTMView::EndRunningTool()
{
    const int state = GetToolState();
    if (state == TOOL_STATE_IDLE)
        return;
    EndTool(IsRectangleState(state) ? TOOL_STATE_RECTANGLE_ENDED : TOOL_STATE_LINE_ENDED);
    m_rotateAngle.Reset();
    m_iToolKind = TOOL_NONE;
    m_bWaveletLine = false;
    ClearMarkedRegions();
    m_iRegionPurpose = REGION_PURPOSE_NONE;
    m_arrLinePoints.RemoveAll();
    ForgetMultipleZoom();
    ForgetMultipleProfile();
}

void CSTMView::SwitchToTopView()
{
    if (GetViewType() == 0)
        return;
    // The image keeps the top view it was processed in: saved, it opens so again.
    SetViewType(0, true);
    if (CImageSTM* pImage = GetImage())
        pImage->SetRedraw(TRUE);
    Repaint();
    UpdateWindow();
}

void CSTMView::StartTool(int iWaitingState)
{
    // A rectangle is never a profile line: an image chosen for another view's multiple profile
    // that takes up a rectangle tool leaves that profile, and its clicks reach no linked profile.
    if (IsRectangleState(iWaitingState) && m_iToolKind == TOOL_PROFILE)
        m_iToolKind = TOOL_NONE;
    SetToolState(TOOL_STATE_START);
    DrawToolFigure();
    SetToolState(iWaitingState);
}

void CSTMView::SetToolState(int iState)
{
    if (CImageSTM* pImage = GetImage())
        pImage->m_iDrawState = iState;
}

CPoint CSTMView::KeepToImage(CPoint point) const
{
    const CImageSTM* pImage = GetImage();
    if (!m_bToolClipsCursor || !pImage)
        return point;
    const SIZE drawn = pImage->m_sizeDrawn;
    return CPoint(std::clamp<LONG>(point.x, 0, std::max<LONG>(drawn.cx - 1, 0)),
                  std::clamp<LONG>(point.y, 0, std::max<LONG>(drawn.cy - 1, 0)));
}

CPoint CSTMView::SnapToMatrix(const CPoint& point, int* pColumn, int* pRow) const
{
    const CImageSTM* pImage = GetImage();
    int column = 0;
    int row = 0;
    pImage->BitmapToMatrix(point.x, point.y, &column, &row, true);
    int x = 0;
    int y = 0;
    pImage->MatrixToBitmap(column, row, &x, &y, true);
    if (pColumn)
        *pColumn = column;
    if (pRow)
        *pRow = row;
    return CPoint(x, y);
}

void CSTMView::SetStatusPane(int nPane, const CString& text) const
{
    CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(text, nPane, FALSE);
}

void CSTMView::ShowReady() const
{
    SetStatusPane(PANE_INSTRUCTION, "Ready");
    for (const int nPane : {PANE_MATRIX_POINT, PANE_REAL_POINT, PANE_VALUE})
        SetStatusPane(nPane, "");
}

void CSTMView::ShowToolReadouts(int column, int row)
{
    CImageSTM* pImage = GetImage();
    const int state = pImage->m_iDrawState;
    // The pixel under the display column is the data column counted from the other side.
    const int dataColumn = pImage->GetColumns() - 1 - column;
    const Readout_t height{FormatNumber(pImage->GetValueAt(dataColumn, row).GetValue(pImage->GetZUnit()), 3),
                           pImage->GetZUnit()};
    CMeasure x = pImage->GetXPosition(column, false);
    CMeasure y = pImage->GetYPosition(row, false);
    ToCommonUnit(x, y);
    const Readout_t rx = ReadoutOf(x);
    const Readout_t ry = ReadoutOf(y);
    CString text;
    if (state == TOOL_STATE_RECTANGLE_DRAWN)
    {
        int anchorColumn = 0;
        int anchorRow = 0;
        const POINT& anchor = pImage->m_ptMarkers[POINT_ANCHOR];
        pImage->BitmapToMatrix(anchor.x, anchor.y, &anchorColumn, &anchorRow, true);
        const int width = std::abs(anchorColumn - column) + 1;
        const int high = std::abs(anchorRow - row) + 1;
        text.Format("\tMatrix point (%d , %d) size(%d , %d)", column, row, width, high);
        SetStatusPane(PANE_MATRIX_POINT, text);
        CMeasure sx = pImage->GetXPosition(width - 1, false);
        CMeasure sy = pImage->GetYPosition(high - 1, false);
        ToCommonUnit(sx, sy);
        const Readout_t rsx = ReadoutOf(sx);
        const Readout_t rsy = ReadoutOf(sy);
        text.Format("\tReal point (%s, %s) %s  size (%s, %s) %s", rx.strValue.GetString(),
                    ry.strValue.GetString(), ry.strUnit.GetString(), rsx.strValue.GetString(),
                    rsy.strValue.GetString(), rsy.strUnit.GetString());
        SetStatusPane(PANE_REAL_POINT, text);
        SetStatusPane(PANE_INSTRUCTION, "Release mouse left button to fix line");
    }
    else if (state == TOOL_STATE_LINE_DRAWN && m_iToolKind == TOOL_PROFILE)
    {
        // A profile's line: both points in one pane, its last segment beside them.
        text.Format("Matrix point (%d , %d) Real point (%s %s, %s %s)", column, row, rx.strValue.GetString(),
                    rx.strUnit.GetString(), ry.strValue.GetString(), ry.strUnit.GetString());
        SetStatusPane(PANE_MATRIX_POINT, text);
        if (m_pCurrentProfile)
            m_pCurrentProfile->ShowSegmentReadout(m_pCurrentProfile->GetPoints().GetSize() - 1);
    }
    else
    {
        text.Format(state == TOOL_STATE_START ? "\tMatrix point:(%d , %d)" : "\tMatrix point (%d , %d)",
                    column, row);
        SetStatusPane(PANE_MATRIX_POINT, text);
        text.Format("\tReal point (%s %s, %s %s)", rx.strValue.GetString(), rx.strUnit.GetString(),
                    ry.strValue.GetString(), ry.strUnit.GetString());
        SetStatusPane(PANE_REAL_POINT, text);
    }
    if (state == TOOL_STATE_START)
        SetStatusPane(PANE_INSTRUCTION, m_iToolKind == TOOL_MESH_ORIGIN
                                            ? "Click mouse left button to set origin"
                                            : "Click mouse left button and drag line");
    else if (state == TOOL_STATE_LINE_DRAWN)
        SetStatusPane(PANE_INSTRUCTION, m_bWaveletLine && m_iToolKind == TOOL_PROFILE
                                            ? "Press mouse button to end line"
                                            : "Release mouse left button to fix line");
    if (state == TOOL_STATE_LINE_DRAWN && m_iToolKind == TOOL_ROTATION_ANGLE)
    {
        const POINT& anchor = pImage->m_ptMarkers[POINT_ANCHOR];
        const POINT& current = pImage->m_ptMarkers[POINT_CURRENT];
        text.Format("Rotation angle: %i Degrees",
                    CRotateAngleMeasurer::GetReadoutDegrees(current.x - anchor.x, current.y - anchor.y,
                                                            m_rotateAngle.GetMode()));
    }
    else
        text.Format("\tHeight: %s %s", height.strValue.GetString(), height.strUnit.GetString());
    SetStatusPane(PANE_VALUE, text);
}

void CSTMView::DrawFigureInverted(ToolFigure_e figure, const CPoint& start, const CPoint& end)
{
    const CImageSTM* pImage = GetImage();
    if (figure == ToolFigure_e::NONE || !pImage || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    CPen pen(PS_DOT, 0, RGB(0, 0, 0));
    CPen* pOldPen = dc.SelectObject(&pen);
    const int oldMode = dc.SetROP2(R2_NOT);
    if (figure == ToolFigure_e::CROSSHAIR)
        DrawCrosshair(&dc, start, pImage->m_sizeDrawn);
    else if (figure == ToolFigure_e::LINE)
    {
        dc.MoveTo(start);
        dc.LineTo(end.x, end.y);
    }
    else
        DrawOutline(&dc, start, end);
    dc.SetROP2(oldMode);
    dc.SelectObject(pOldPen);
}

void CSTMView::EraseToolFigure()
{
    DrawFigureInverted(m_eShownFigure, m_ptFigureStart, m_ptFigureEnd);
    m_eShownFigure = ToolFigure_e::NONE;
}

void CSTMView::DrawToolFigure(bool bFollower)
{
    CImageSTM* pImage = GetImage();
    if (!pImage || !GetSafeHwnd())
        return;
    const int state = pImage->m_iDrawState;
    // The followers first, so that the readouts are this image's.
    if (!bFollower && m_bMultipleZoom)
        for (CSTMView* pFollower : GetLiveZoomFollowers())
        {
            CImageSTM* pOther = pFollower->GetImage();
            pImage->TransferMarkers(pOther);
            pOther->m_iDrawState = state;
            pFollower->DrawToolFigure(true);
            if (IsErasingState(state))
                pOther->m_iDrawState = TOOL_STATE_IDLE;
        }
    POINT* pPoints = pImage->m_ptMarkers;
    ToolFigure_e figure = ToolFigure_e::NONE;
    CPoint start;
    CPoint end;
    int column = 0;
    int row = 0;
    switch (state)
    {
    case TOOL_STATE_START:
    {
        // The crosshair through the image's centre, where the cursor goes and stays inside the image.
        int x = 0;
        int y = 0;
        pImage->MatrixToBitmap(pImage->GetColumns() / 2, pImage->GetRows() / 2, &x, &y, true);
        start = SnapToMatrix(CPoint(x, y), &column, &row);
        pPoints[POINT_CURRENT] = pPoints[POINT_LAST_DRAWN] = start;
        figure = ToolFigure_e::CROSSHAIR;
        if (bFollower)
            break;
        CPoint screen = start;
        ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        CRect clip(0, 0, pImage->m_sizeDrawn.cx, pImage->m_sizeDrawn.cy);
        ClientToScreen(&clip);
        ClipCursor(&clip);
        m_bToolClipsCursor = true;
        break;
    }
    case TOOL_STATE_LINE_WAIT:
    case TOOL_STATE_RECTANGLE_WAIT:
    case TOOL_STATE_POINT_WAIT:
        start = SnapToMatrix(pPoints[POINT_CURRENT], &column, &row);
        if (m_eShownFigure == ToolFigure_e::CROSSHAIR && start == m_ptFigureStart)
            return;
        pPoints[POINT_CURRENT] = start;
        figure = ToolFigure_e::CROSSHAIR;
        break;
    case TOOL_STATE_LINE_DRAWN:
        start = pPoints[POINT_ANCHOR];
        end = pPoints[POINT_CURRENT];
        pImage->BitmapToMatrix(end.x, end.y, &column, &row, true);
        figure = ToolFigure_e::LINE;
        break;
    case TOOL_STATE_RECTANGLE_DRAWN:
        start = pPoints[POINT_ANCHOR];
        end = pPoints[POINT_CURRENT];
        pImage->BitmapToMatrix(end.x, end.y, &column, &row, true);
        figure = ToolFigure_e::RECTANGLE;
        break;
    default:
        // The ends of the tools take the figure away and clear the readouts.
        EraseToolFigure();
        if (!bFollower)
            ShowReady();
        return;
    }
    EraseToolFigure();
    DrawFigureInverted(figure, start, end);
    m_eShownFigure = figure;
    m_ptFigureStart = start;
    m_ptFigureEnd = end;
    pPoints[POINT_LAST_DRAWN] = pPoints[POINT_CURRENT];
    if (!bFollower)
        ShowToolReadouts(column, row);
}

void CSTMView::EndTool(int iErasingState)
{
    SetToolState(iErasingState);
    DrawToolFigure();
    SetToolState(TOOL_STATE_IDLE);
    ReleaseToolClip();
}

void CSTMView::OnKillFocus(CWnd*)
{
    if (CImageSTM* pImage = GetImage(); pImage && pImage->m_iDrawState != TOOL_STATE_IDLE)
    {
        m_clipKeeper.Save();
        // Nothing drawn so far is erased when the tool draws next.
        pImage->m_ptMarkers[POINT_LAST_DRAWN] = POINT{-1, -1};
    }
    Default();
}

void CSTMView::OnSetFocus(CWnd*)
{
    Default();
    // A tool that ended meanwhile has nothing to confine.
    if (GetToolState() == TOOL_STATE_IDLE)
        m_clipKeeper = CRestorableState();
    else if (m_clipKeeper.Restore())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSTMView::ReleaseToolClip()
{
    ClipCursor(nullptr);
    m_bToolClipsCursor = false;
}

void CSTMView::TrackLinePoint(CGraphicLayerProfiles* pLayer, int x, int y)
{
    if (m_iToolKind == TOOL_PROFILE)
        ForEachLinkedProfile(pLayer, [x, y](CSTMView* pView, CGraphicLayerProfiles* pOther)
                             { pView->TrackLinePoint(pOther, x, y); });
    CImageSTM* pImage = GetImage();
    int px = 0;
    int py = 0;
    pImage->MatrixToBitmap(x, y, &px, &py, true);
    pImage->m_ptMarkers[POINT_CURRENT] = POINT{px, py};
    // The polygon's last point follows the mouse until a click fixes it.
    if (m_iToolKind == TOOL_POLYGON && !m_arrLinePoints.IsEmpty())
        m_arrLinePoints[m_arrLinePoints.GetSize() - 1] = CPoint(x, y);
    // The profile's moving end, and its curve.
    if (m_iToolKind == TOOL_PROFILE && pLayer && m_arrLinePoints.GetSize() > 1)
    {
        m_arrLinePoints[m_arrLinePoints.GetSize() - 1] = CPoint(x, y);
        pLayer->SetPoints(m_arrLinePoints);
        UpdateProfileCurve(pLayer, false, false, true);
    }
    DrawToolFigure();
}

void CSTMView::AddLinePoint(CGraphicLayerProfiles* pLayer, int x, int y)
{
    if (m_iToolKind == TOOL_PROFILE)
        ForEachLinkedProfile(pLayer, [x, y](CSTMView* pView, CGraphicLayerProfiles* pOther)
                             { pView->AddLinePoint(pOther, x, y); });
    CImageSTM* pImage = GetImage();
    int px = 0;
    int py = 0;
    pImage->MatrixToBitmap(x, y, &px, &py, true);
    pImage->m_ptMarkers[POINT_CURRENT] = POINT{px, py};
    const int count = m_arrLinePoints.GetSize();
    if (m_iToolKind != TOOL_PROFILE)
        m_arrLinePoints.Add(CPoint(x, y));
    else if (count >= 2 && m_arrLinePoints[count - 1] != m_arrLinePoints[count - 2] &&
             CPoint(x, y) != m_arrLinePoints[count - 2])
        // A click that has not moved since the last one adds nothing.
        m_arrLinePoints.Add(CPoint(x, y));
    pImage->m_ptMarkers[POINT_ANCHOR] = pImage->m_ptMarkers[POINT_CURRENT];
    pImage->m_iDrawState = pImage->m_iDrawState == TOOL_STATE_RECTANGLE_WAIT ? TOOL_STATE_RECTANGLE_DRAWN
                                                                             : TOOL_STATE_LINE_DRAWN;
    // The crosshair waited with gives way to the line or rectangle.
    EraseToolFigure();
    DrawToolFigure();
}

void CSTMView::OnMouseMove(UINT nFlags, CPoint point)
{
    CImageSTM* pImage = GetImage();
    const int state = GetToolState();
    if (pImage)
        pImage->m_ptMarkers[POINT_CURRENT] = KeepToImage(point);
    if (pImage && state == TOOL_STATE_IDLE && GetViewType() == 0)
    {
        // Over the profiles: the nearest one is found, and a held one follows the mouse.
        int column = 0;
        int row = 0;
        pImage->BitmapToMatrix(point.x, point.y, &column, &row, true);
        if (m_bRotatingProfile)
            RotateProfileTo(CPoint(column, row));
        else if (m_bDragging && (nFlags & MK_LBUTTON))
            DragProfile(CPoint(column, row), (nFlags & MK_SHIFT) != 0);
        else if (!m_bDragging && IsViewActive())
            FindNearestProfile(column, row);
    }
    ShowProfileCursor();
    if (pImage && state != TOOL_STATE_IDLE)
    {
        point = KeepToImage(point);
        POINT& current = pImage->m_ptMarkers[POINT_CURRENT];
        const POINT& last = pImage->m_ptMarkers[POINT_LAST_DRAWN];
        if (point.x != last.x || point.y != last.y)
        {
            int column = 0;
            int row = 0;
            pImage->BitmapToMatrix(point.x, point.y, &column, &row, true);
            // Shift keeps the new segment horizontal or vertical, whichever it is nearer.
            if (state == TOOL_STATE_LINE_DRAWN && (nFlags & MK_SHIFT) && m_arrLinePoints.GetSize() > 1)
            {
                CPoint aligned(column, row);
                CGraphicLayerProfiles::AlignWith(m_arrLinePoints[m_arrLinePoints.GetSize() - 2], aligned);
                column = aligned.x;
                row = aligned.y;
            }
            if (state == TOOL_STATE_LINE_DRAWN)
                TrackLinePoint(m_iToolKind == TOOL_PROFILE ? m_pCurrentProfile : nullptr, column, row);
            else if (state == TOOL_STATE_RECTANGLE_DRAWN && (nFlags & MK_SHIFT))
            {
                // Square against the anchor: the longer side shortened to the shorter, signs kept.
                const POINT& anchor = pImage->m_ptMarkers[POINT_ANCHOR];
                const int dx = current.x - anchor.x;
                const int dy = current.y - anchor.y;
                const int side = std::min(std::abs(dx), std::abs(dy));
                current = POINT{anchor.x + (dx < 0 ? -side : side), anchor.y + (dy < 0 ? -side : side)};
            }
            DrawToolFigure();
        }
    }
    Default();
}

void CSTMView::OnLButtonDown(UINT, CPoint point)
{
    TakeKeyboard(this);
    CImageSTM* pImage = GetImage();
    if (!pImage)
    {
        Default();
        return;
    }
    const int state = pImage->m_iDrawState;
    pImage->m_ptMarkers[POINT_CURRENT] = KeepToImage(point);
    if (m_iToolKind == TOOL_POLYGON && IsLineState(state))
    {
        // Each click fixes a vertex; the first stands twice, as the fixed vertex and the moving end.
        EraseToolFigure();
        pImage->m_iDrawState = TOOL_STATE_LINE_DRAWN;
        pImage->m_ptMarkers[POINT_ANCHOR] = pImage->m_ptMarkers[POINT_CURRENT];
        int column = 0;
        int row = 0;
        const POINT& current = pImage->m_ptMarkers[POINT_CURRENT];
        pImage->BitmapToMatrix(current.x, current.y, &column, &row, true);
        if (m_arrLinePoints.IsEmpty())
            m_arrLinePoints.Add(CPoint(column, row));
        m_arrLinePoints.Add(CPoint(column, row));
        Default();
        RedrawNow();
        return;
    }
    if (m_iToolKind != TOOL_PROFILE && m_iToolKind != TOOL_POLYGON && m_pCurrentProfile && GetViewType() == 0)
        PressOnProfile(point);
    if (IsLineState(state) || state == TOOL_STATE_RECTANGLE_WAIT)
    {
        int column = 0;
        int row = 0;
        const POINT& current = pImage->m_ptMarkers[POINT_CURRENT];
        pImage->BitmapToMatrix(current.x, current.y, &column, &row, true);
        if (state == TOOL_STATE_LINE_WAIT && m_iToolKind == TOOL_PROFILE && !BeginProfile(column, row))
            return;
        AddLinePoint(m_iToolKind == TOOL_PROFILE ? m_pCurrentProfile : nullptr, column, row);
        // A wavelet line is a single segment: its second click ends it.
        if (m_bWaveletLine && m_iToolKind == TOOL_PROFILE && m_arrLinePoints.GetSize() == 3)
        {
            OnRButtonDown(MK_RBUTTON, point);
            return;
        }
    }
    else if (state == TOOL_STATE_POINT_WAIT)
    {
        RunMeshAverageAt(pImage->m_ptMarkers[POINT_CURRENT]);
        return;
    }
    if (m_rotateAngle.IsWaiting() && m_rotateAngle.TakePoint(pImage->m_ptMarkers[POINT_CURRENT]))
        CompleteRotation();
    Default();
}

void CSTMView::ShowProfileCursor()
{
    // An open hand over a profile to select, arrows for the whole line, the closed hand with a ring
    // for a vertex or a turn, with a cross for a marker.
    const CGraphicLayerProfiles* pLayer = m_pCurrentProfile;
    const bool bMarker = m_iHitIndex == HIT_FIRST_MARKER || m_iHitIndex == HIT_SECOND_MARKER;
    UINT shape = 0;
    // A running tool or a window in the background shows the usual cursor.
    if (GetToolState() != TOOL_STATE_IDLE || GetViewType() != 0 ||
        (!IsViewActive() && !m_bDragging && !m_bRotatingProfile))
        shape = 0;
    else if (m_bRotatingProfile)
        shape = IDC_CURSOR_HAND_CIRCLE;
    else if (!pLayer || (m_bDragging && pLayer->GetKind() == CGraphicLayerProfiles::KIND_AVERAGE))
        shape = 0;
    else if (!pLayer->IsSelected() && !m_bDragging)
        shape = IDC_CURSOR_HAND_OPENED;
    else if (bMarker)
        shape = IDC_CURSOR_HAND_CROSS;
    else if (m_iHitIndex == HIT_SEGMENT)
        shape = pLayer->GetKind() == CGraphicLayerProfiles::KIND_LINE ? IDC_CURSOR_CROSS : 0;
    else
        shape = IDC_CURSOR_HAND_CIRCLE;
    // The window's cursor is given back only when a profile's shape showed: views built on this one
    // set cursors of their own.
    if (!shape && !m_bProfileCursorShown)
        return;
    m_bProfileCursorShown = shape != 0;
    SetWindowCursor(GetSafeHwnd(),
                    shape ? LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCEA(shape)) : nullptr);
}

void CSTMView::PressOnProfile(const CPoint& point)
{
    CImageSTM* pImage = GetImage();
    CGraphicLayerProfiles* pLayer = m_pCurrentProfile;
    int column = 0;
    int row = 0;
    pImage->BitmapToMatrix(point.x, point.y, &column, &row, true);
    const bool bSelected = pLayer->IsSelected();
    if (!bSelected)
    {
        if (CFrameWnd* pFrame = GetParentFrame(); pFrame && !pFrame->IsZoomed())
        {
            if (auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow()))
                if (CFrameWnd* pCurveFrame = pWindow->GetParentFrame())
                    pCurveFrame->ActivateFrame();
            pFrame->ActivateFrame();
            TakeKeyboard(this);
        }
    }
    else if (m_iHitIndex != HIT_SEGMENT)
    {
        if (m_iHitIndex == HIT_FIRST_MARKER || m_iHitIndex == HIT_SECOND_MARKER)
            if (auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow()))
                pWindow->DrawMarkers(m_iHitIndex == HIT_SECOND_MARKER ? 2 : 1);
        // A vertex or a marker is dragged inside the drawn image.
        CRect clip(0, 0, pImage->m_sizeDrawn.cx, pImage->m_sizeDrawn.cy);
        ClientToScreen(&clip);
        ClipCursor(&clip);
        m_bToolClipsCursor = true;
    }
    // The profiles linked to it in other images are selected with it, once the windows came forward.
    if (!bSelected)
        ForEachLinkedProfile(pLayer,
                             [column, row](CSTMView*, CGraphicLayerProfiles* pOther)
                             {
                                 if (!pOther->IsSelected())
                                     pOther->SelectAt(column, row);
                             });
    pLayer->SelectAt(column, row);
}

void CSTMView::OnLButtonUp(UINT, CPoint)
{
    CImageSTM* pImage = GetImage();
    const int state = GetToolState();
    if (m_bRotatingProfile)
        EndProfileRotation(true);
    if (m_bDragging)
    {
        const int last = m_pCurrentProfile ? m_pCurrentProfile->GetPoints().GetSize() - 1 : -1;
        if (m_iHitIndex == HIT_FIRST_MARKER || m_iHitIndex == HIT_SECOND_MARKER)
            if (CCurveView* pWindow = m_pCurrentProfile
                                          ? dynamic_cast<CCurveView*>(m_pCurrentProfile->GetProfileWindow())
                                          : nullptr)
                pWindow->DrawMarkers(0);
        if (m_iHitIndex == 0 || m_iHitIndex == last)
            for (const int nPane : {PANE_REAL_POINT, PANE_VALUE})
                SetStatusPane(nPane, "");
        SetDragging(false, m_pCurrentProfile);
        if (m_bToolClipsCursor)
            ReleaseToolClip();
    }
    if (pImage && state == TOOL_STATE_LINE_DRAWN && m_iToolKind != TOOL_PROFILE &&
        m_iToolKind != TOOL_POLYGON)
    {
        pImage->m_ptMarkers[POINT_SECOND_CORNER] = pImage->m_ptMarkers[POINT_CURRENT];
        EndTool(TOOL_STATE_LINE_ENDED);
        if (m_rotateAngle.IsWaiting() && m_rotateAngle.TakePoint(pImage->m_ptMarkers[POINT_SECOND_CORNER]))
        {
            CompleteRotation();
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    else if (pImage && state == TOOL_STATE_RECTANGLE_DRAWN)
    {
        // The corner the moves drew, which Shift may have squared.
        pImage->m_ptMarkers[POINT_SECOND_CORNER] = pImage->m_ptMarkers[POINT_CURRENT];
        if (m_iRegionPurpose == REGION_PURPOSE_LOCAL_PLANE || m_iRegionPurpose == REGION_PURPOSE_FIT_2ND)
            EndRegionRectangle();
        else
        {
            EndTool(TOOL_STATE_RECTANGLE_ENDED);
            MakeZoomResult();
        }
    }
    Default();
}

void CSTMView::OnRButtonDown(UINT, CPoint)
{
    TakeKeyboard(this);
    const int state = GetToolState();
    if (m_iToolKind == TOOL_POLYGON)
    {
        m_iToolKind = TOOL_NONE;
        EndTool(TOOL_STATE_LINE_ENDED);
        // Two clicks give three points, a line: a polygon needs a third click.
        if (m_arrLinePoints.GetSize() > 3)
            MakePolygonResult();
        m_arrLinePoints.RemoveAll();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    if (m_iToolKind == TOOL_PROFILE && state == TOOL_STATE_LINE_DRAWN && m_pCurrentProfile)
    {
        const bool bWavelet = m_bWaveletLine && m_arrLinePoints.GetSize() >= 2;
        const CPoint p0 = bWavelet ? m_arrLinePoints[0] : CPoint();
        const CPoint p1 = bWavelet ? m_arrLinePoints[1] : CPoint();
        CGraphicLayerProfiles* pLine = m_pCurrentProfile;
        EndProfileLine(pLine);
        if (!bWavelet)
            return;
        RunWaveletLine(p0, p1);
        CloseWaveletProfile(pLine);
        return;
    }
    if ((m_iToolKind == TOOL_MESH_ORIGIN && state == TOOL_STATE_POINT_WAIT) ||
        (m_iToolKind == TOOL_PROFILE && IsLineState(state)))
    {
        m_iToolKind = TOOL_NONE;
        m_bWaveletLine = false;
        EndTool(TOOL_STATE_LINE_ENDED);
        ForgetMultipleProfile();
        return;
    }
    if (IsRectangleState(state))
    {
        if (m_iMarkedRegions > 0)
            EndRegionTool();
        else
        {
            EndTool(TOOL_STATE_RECTANGLE_ENDED);
            ForgetMultipleZoom();
            m_iRegionPurpose = REGION_PURPOSE_NONE;
        }
        return;
    }
    Default();
}

void CSTMView::EndRegionRectangle()
{
    CImageSTM* pImage = GetImage();
    const CPoint anchor = pImage->m_ptMarkers[POINT_ANCHOR];
    const CPoint corner = pImage->m_ptMarkers[POINT_SECOND_CORNER];
    if (anchor.x == corner.x || anchor.y == corner.y)
    {
        // No area: the next rectangle is waited for.
        SetToolState(TOOL_STATE_RECTANGLE_WAIT);
        return;
    }
    if (m_iMarkedRegions >= MAX_MARKED_REGIONS)
    {
        SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(corner.x, corner.y));
        return;
    }
    const CRect region(std::min(anchor.x, corner.x), std::min(anchor.y, corner.y),
                       std::max(anchor.x, corner.x), std::max(anchor.y, corner.y));
    EraseToolFigure();
    AddMarkedRegion(region);
    {
        CClientDC dc(this);
        CBrush green(MARKED_REGION_COLOR);
        dc.FrameRect(&region, &green);
    }
    SetToolState(TOOL_STATE_RECTANGLE_WAIT);
}

CArray<CImageRegion> CSTMView::GetMarkedRegionsInMatrix() const
{
    const CImageSTM* pImage = GetImage();
    const int columns = pImage->GetColumns();
    CArray<CImageRegion> regions;
    for (int i = 0; i < m_iMarkedRegions; ++i)
    {
        int c1 = 0;
        int r1 = 0;
        int c2 = 0;
        int r2 = 0;
        pImage->BitmapToMatrix(m_arrRegionLeft[i], m_arrRegionTop[i], &c1, &r1, true);
        pImage->BitmapToMatrix(m_arrRegionRight[i], m_arrRegionBottom[i], &c2, &r2, true);
        // The data column under a display column counts from the other side.
        c1 = columns - 1 - c1;
        c2 = columns - 1 - c2;
        regions.Add(CImageRegion(std::min(r1, r2), std::max(r1, r2), std::min(c1, c2), std::max(c1, c2)));
    }
    return regions;
}

void CSTMView::EndRegionTool()
{
    CImageSTM* pImage = GetImage();
    EndTool(TOOL_STATE_RECTANGLE_ENDED);
    const CArray<CImageRegion> regions = GetMarkedRegionsInMatrix();
    // The right click that ended the tool opens no menu.
    m_bSuppressContextMenu =
        m_iRegionPurpose == REGION_PURPOSE_LOCAL_PLANE || m_iRegionPurpose == REGION_PURPOSE_FIT_2ND;
    if (m_iRegionPurpose == REGION_PURPOSE_LOCAL_PLANE)
    {
        // The plane fitted over the framed pixels, the larger row and column included.
        const int count = static_cast<int>(regions.GetSize());
        std::vector<int> firstColumns(count);
        std::vector<int> endColumns(count);
        std::vector<int> firstRows(count);
        std::vector<int> endRows(count);
        for (int i = 0; i < count; ++i)
        {
            firstColumns[i] = regions[i].iFirstColumn;
            endColumns[i] = regions[i].iEndColumn + 1;
            firstRows[i] = regions[i].iFirstRow;
            endRows[i] = regions[i].iEndRow + 1;
        }
        OpenRegionResult(pImage->FitPlaneInRectangles(1, pImage->GetColumns(), 1, pImage->GetRows(),
                                                      firstColumns.data(), endColumns.data(),
                                                      firstRows.data(), endRows.data(), count),
                         "local plane");
    }
    else if (m_iRegionPurpose == REGION_PURPOSE_FIT_2ND)
    {
        // The larger row and column end each region unread.
        CGraphProcessFit2nd process(regions);
        CGraph* pOutput = nullptr;
        if (process.Run(pImage, &pOutput, false) != GRAPH_PROCESS_RESULT_OK)
        {
            delete pOutput;
            pOutput = nullptr;
        }
        OpenRegionResult(pOutput, "fit 2nd");
    }
    ShowReady();
    ClearMarkedRegions();
    m_iRegionPurpose = REGION_PURPOSE_NONE;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CSTMView::OpenRegionResult(CGraph* pResult, const char* pszProcess)
{
    if (!pResult)
    {
        LogMessage("[CSTMView::EndRegionTool] The %s over %d regions failed", pszProcess, m_iMarkedRegions);
        ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pResult->AddProcess(pszProcess);
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInImageDocument(pResult, "", ""))
    {
        delete pResult;
        ShowMessageBox(MESSAGE_NO_NEW_DOCUMENT, MB_ICONEXCLAMATION);
    }
}

void CSTMView::MakeZoomResult()
{
    CImageSTM* pImage = GetImage();
    if (m_bMultipleZoom)
    {
        const std::vector<CSTMView*> followers = GetLiveZoomFollowers();
        for (auto it = followers.rbegin(); it != followers.rend(); ++it)
        {
            pImage->TransferMarkers((*it)->GetImage());
            (*it)->MakeZoomResult();
            (*it)->Invalidate();
        }
        ForgetMultipleZoom();
    }
    const POINT anchor = pImage->m_ptMarkers[POINT_ANCHOR];
    const POINT corner = pImage->m_ptMarkers[POINT_SECOND_CORNER];
    const int columns = pImage->GetColumns();
    int c1 = 0;
    int r1 = 0;
    int c2 = 0;
    int r2 = 0;
    pImage->BitmapToMatrix(anchor.x, anchor.y, &c1, &r1, true);
    pImage->BitmapToMatrix(corner.x, corner.y, &c2, &r2, true);
    c1 = columns - 1 - c1;
    c2 = columns - 1 - c2;
    if (std::abs(corner.x - anchor.x) == std::abs(corner.y - anchor.y))
    {
        // Square on the screen, square in the matrix.
        const int side = std::min(std::abs(c2 - c1), std::abs(r2 - r1));
        c2 = c1 + (c2 < c1 ? -side : side);
        r2 = r1 + (r2 < r1 ? -side : side);
    }
    if (c2 < c1)
        std::swap(c1, c2);
    if (r2 < r1)
        std::swap(r1, r2);
    if (c1 == c2 || r1 == r2)
        return;
    const int selectedColumns = c2 - c1 + 1;
    const int selectedRows = r2 - r1 + 1;
    auto* pZoom = new (std::nothrow) CImageSTM(*pImage, selectedRows, selectedColumns);
    if (!pZoom || pZoom->GetRows() != selectedRows || pZoom->GetColumns() != selectedColumns)
    {
        LogMessage("[CSTMView::MakeZoomResult] No memory for a zoom of %d x %d", selectedColumns,
                   selectedRows);
        delete pZoom;
        ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (int r = 0; r < selectedRows; ++r)
        for (int c = 0; c < selectedColumns; ++c)
            pZoom->m_mxData[r][c] = pImage->m_mxData[r1 + r][c1 + c];
    pZoom->UpdateLimits();
    const CMeasure xAmplitude = pImage->GetXAmplitude();
    const CMeasure yAmplitude = pImage->GetYAmplitude();
    pZoom->SetXAmplitude(CMeasure(xAmplitude.GetValue(xAmplitude.GetUnit()) * selectedColumns / columns,
                                  xAmplitude.GetUnit()));
    pZoom->SetYAmplitude(CMeasure(
        yAmplitude.GetValue(yAmplitude.GetUnit()) * selectedRows / pImage->GetRows(), yAmplitude.GetUnit()));
    pZoom->UpdateZAmplitude();
    // The copied header has no line rate when the source had none; a rate of 0 would read as one.
    if (pImage->GetHeader()->HasKey(CImageSTM::SECTION_CONTROL, CImageSTM::KEY_X_FREQUENCY))
    {
        const CMeasure frequency = pImage->GetXFrequency();
        pZoom->SetXFrequency(CMeasure(frequency.GetValue(frequency.GetUnit()) * columns / selectedColumns,
                                      frequency.GetUnit()));
    }
    pZoom->AddProcess("zoom");
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInImageDocument(pZoom, "", ""))
    {
        delete pZoom;
        ShowMessageBox(MESSAGE_NO_NEW_DOCUMENT, MB_ICONEXCLAMATION);
    }
}

void CSTMView::MakePolygonResult()
{
    CImageSTM* pImage = GetImage();
    CImageSTM* pRegion = pImage->PolygonRegion(m_arrLinePoints);
    if (!pRegion)
        return;
    bool bReturnView = true;
    if (auto* pView = dynamic_cast<CSTMView*>(OpenGraphInNewStmDocument(pRegion, "", bReturnView, "")))
        pView->SetViewType(GetViewType(), false);
}

void CSTMView::RunMeshAverageAt(const CPoint& point)
{
    CImageSTM* pImage = GetImage();
    int column = 0;
    int row = 0;
    pImage->BitmapToMatrix(point.x, point.y, &column, &row, true);
    m_iToolKind = TOOL_NONE;
    EndTool(TOOL_STATE_LINE_ENDED);
    // One averaged cell whose origin is the clicked pixel, over every cell of the lattice found.
    CGraphProcessMeshAverage process(false, true, column, row);
    CGraph* pOutput = nullptr;
    if (process.Run(pImage, &pOutput, true) != GRAPH_PROCESS_RESULT_OK || !pOutput)
    {
        delete pOutput;
        CString message = MESSAGE_CANNOT_PROCESS;
        const CString processes =
            pImage->GetHeader()->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_IMAGE_PROCESSES);
        if (processes.Find("plane") < 0)
            message += MESSAGE_TRY_PLANE_FIRST;
        ShowMessage(message);
        return;
    }
    OpenImageInNewWindow(pOutput, process.GetName());
}

void CSTMView::CompleteRotation()
{
    CImageSTM* pImage = GetImage();
    {
        CClientDC dc(this);
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* pOldPen = dc.SelectObject(&pen);
        dc.MoveTo(m_rotateAngle.GetFirstPoint());
        dc.LineTo(m_rotateAngle.GetSecondPoint().x, m_rotateAngle.GetSecondPoint().y);
        dc.SelectObject(pOldPen);
    }
    ReleaseToolClip();
    const double angle = m_rotateAngle.GetAngle();
    m_rotateAngle.Reset();
    m_iToolKind = TOOL_NONE;
    // The data model's free rotation takes degrees.
    if (CImageSTM* pTurned =
            pImage->RotateByAngle(angle * 180.0 / std::numbers::pi, true, IsReduceCornersAtRotation()))
        OpenImageInNewWindow(pTurned, "");
    else
        ShowMessageBox(MESSAGE_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
    UpdateWindow();
}
