#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <vector>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "movies/MovView.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Rect.h"
#include "process/DialogRotating.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

namespace
{
constexpr int PANE_INSTRUCTION = 0;
constexpr int PANE_MATRIX = 1;
constexpr int PANE_REAL = 2;
constexpr int PANE_HEIGHT = 3;

void SetToolPane(int iPane, const CString& text)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(text, iPane, FALSE);
}

// Two lengths of the frame's axes in one unit where their units convert: a zero X takes Y's
// unit ("nm" when Y is zero too); otherwise the smaller unit serves both when Y is positive.
void ToOneUnit(CMeasure& x, CMeasure& y)
{
    x = x.GetNormalized();
    y = y.GetNormalized();
    if (x.GetValue(x.GetUnit()) == 0.0)
    {
        const CString unit = y.GetValue(y.GetUnit()) == 0.0 ? CString("nm") : y.GetUnit();
        x = CMeasure(0.0, unit);
        if (y.GetValue(y.GetUnit()) == 0.0)
            y = CMeasure(0.0, unit);
        return;
    }
    const double factor = ConvertUnitFactor(x.GetUnit().GetString(), y.GetUnit().GetString());
    if (factor == -1 || y.GetValue(y.GetUnit()) <= 0.0)
        return;
    if (factor > 1.0)
        x = CMeasure(x.GetValue(y.GetUnit().GetString()), y.GetUnit());
    else
        y = CMeasure(y.GetValue(x.GetUnit().GetString()), x.GetUnit());
}

// The lengths of a number of columns and of rows of the frame.
void RealLengths(const CImageMovie& movie, int iColumns, int iRows, CMeasure& x, CMeasure& y)
{
    const CMeasure xAmplitude = movie.GetXAmplitude();
    const CMeasure yAmplitude = movie.GetYAmplitude();
    x = CMeasure(xAmplitude.GetValue("") * iColumns / std::max(movie.GetFrameColumns(), 1),
                 xAmplitude.GetUnit());
    y = CMeasure(yAmplitude.GetValue("") * iRows / std::max(movie.GetFrameRows(), 1), yAmplitude.GetUnit());
    ToOneUnit(x, y);
}

int SignOf(int v)
{
    return v < 0 ? -1 : 1;
}
} // namespace

SIZE CMovView::GetFrameArea() const
{
    const CImageMovie* pMovie = GetMovie();
    if (!pMovie)
        return SIZE{0, 0};
    const POINT origin = MatrixToClient(0, 0);
    const POINT end = MatrixToClient(pMovie->GetFrameColumns(), pMovie->GetFrameRows());
    return SIZE{std::abs(end.x - origin.x) - 1, std::abs(end.y - origin.y) - 1};
}

CPoint CMovView::SnapToCell(const CPoint& point) const
{
    const POINT cell = ClientToMatrix(point);
    return CPoint(MatrixToClient(cell.x, cell.y));
}

void CMovView::OnProcessZoom()
{
    if (!GetMovie())
        return;
    m_strCurrentTool = TOOL_ZOOM;
    m_strMeasureMode = MEASURE_POINT;
    m_arrToolPoints.clear();
    StartMeasuring();
}

void CMovView::OnProcessRotateAngle()
{
    if (!GetMovie())
        return;
    CDialogRotating dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    m_iRotationType = dialog.GetRotationType();
    m_strCurrentTool = TOOL_ROTATE_ANGLE;
    m_strMeasureMode = MEASURE_POINT;
    m_arrToolPoints.clear();
    StartMeasuring();
}

double CMovView::GetRotationDegrees(const POINT& first, const POINT& second, int iRotationType)
{
    double lfDegrees =
        std::atan2(static_cast<double>(second.y - first.y), static_cast<double>(second.x - first.x)) * 180.0 /
        std::numbers::pi;
    if (iRotationType == CDialogRotating::ROTATION_VERTICAL)
        lfDegrees -= 90.0;
    return lfDegrees < -179.0 ? lfDegrees + 360.0 : lfDegrees;
}

void CMovView::StartMeasuring()
{
    const CImageMovie* pMovie = GetMovie();
    const SIZE area = GetFrameArea();
    m_ptMouse = CPoint(area.cx / 2, area.cy / 2);
    m_ptCross = m_ptMouse;
    CPoint screen = m_ptMouse;
    ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    CRect clip(0, 0, area.cx, area.cy);
    ClientToScreen(&clip);
    ClipCursor(&clip);
    m_ptMouse = SnapToCell(m_ptMouse);
    if (!m_bOverlayClean)
        DrawInverted(&m_ptCross, nullptr);
    const POINT cell = ClientToMatrix(m_ptMouse);
    ShowHeightAt(cell);
    CMeasure x;
    CMeasure y;
    RealLengths(*pMovie, cell.x, cell.y, x, y);
    CString text;
    text.Format("\tReal point (%s, %s) %s", FormatNumber(x.GetValue(x.GetUnit()), 3).GetString(),
                FormatNumber(y.GetValue(y.GetUnit()), 3).GetString(), y.GetUnit().GetString());
    SetToolPane(PANE_REAL, text);
    SetToolPane(PANE_INSTRUCTION, "Click mouse left button and drag line");
}

void CMovView::EndMeasuring()
{
    m_strMeasureMode = MEASURE_NONE;
    m_strCurrentTool = TOOL_NOTHING;
    ClipCursor(nullptr);
}

void CMovView::DrawInverted(const CPoint* pCrosshair, const CPoint* pCorner, CDC* pDC)
{
    if (!GetSafeHwnd())
        return;
    const SIZE area = GetFrameArea();
    std::optional<CClientDC> client;
    if (!pDC)
        pDC = &client.emplace(this);
    CDC& dc = *pDC;
    CPen pen(PS_DOT, 0, RGB(255, 255, 255));
    CPen* pOldPen = dc.SelectObject(&pen);
    const int iOldMode = dc.SetROP2(R2_NOT);
    if (pCrosshair)
    {
        dc.MoveTo(0, pCrosshair->y);
        dc.LineTo(area.cx, pCrosshair->y);
        dc.MoveTo(pCrosshair->x, 0);
        dc.LineTo(pCrosshair->x, area.cy);
    }
    if (pCorner && !m_arrToolPoints.empty())
    {
        const CPoint& a = m_arrToolPoints.front();
        const POINT corners[5] = {
            {a.x, a.y}, {pCorner->x, a.y}, {pCorner->x, pCorner->y}, {a.x, pCorner->y}, {a.x, a.y}};
        dc.Polyline(corners, 5);
    }
    dc.SetROP2(iOldMode);
    dc.SelectObject(pOldPen);
}

void CMovView::DrawInvertedLine(const CPoint& end, CDC* pDC)
{
    if (!GetSafeHwnd() || m_arrToolPoints.empty())
        return;
    std::optional<CClientDC> client;
    if (!pDC)
        pDC = &client.emplace(this);
    CPen pen(PS_DOT, 0, RGB(255, 255, 255));
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int iOldMode = pDC->SetROP2(R2_NOT);
    std::vector<POINT> line(m_arrToolPoints.begin(), m_arrToolPoints.end());
    line.push_back(end);
    pDC->Polyline(line.data(), static_cast<int>(line.size()));
    pDC->SetROP2(iOldMode);
    pDC->SelectObject(pOldPen);
}

void CMovView::ShowHeightAt(const POINT& cell) const
{
    const CImageMovie* pMovie = GetMovie();
    const CMeasure height =
        CMeasure(pMovie->GetFrameValue(cell.x, cell.y), pMovie->GetZAmplitude().GetUnit()).GetNormalized();
    CString text;
    text.Format("\tHeight: %s %s", FormatNumber(height.GetValue(height.GetUnit()), 3).GetString(),
                height.GetUnit().GetString());
    SetToolPane(PANE_HEIGHT, text);
}

void CMovView::TrackMeasurePoint(CDC* pDC)
{
    if (!m_bOverlayClean && m_ptMouse == m_ptCross)
        return;
    m_ptMouse = SnapToCell(m_ptMouse);
    if (!m_bOverlayClean)
        DrawInverted(&m_ptCross, nullptr, pDC);
    DrawInverted(&m_ptMouse, nullptr, pDC);
    m_bOverlayClean = false;
    m_ptCross = m_ptMouse;
    const POINT cell = ClientToMatrix(m_ptMouse);
    ShowHeightAt(cell);
    CMeasure x;
    CMeasure y;
    RealLengths(*GetMovie(), cell.x, cell.y, x, y);
    CString text;
    text.Format("\tMatrix point(%d , %d) Real point(%.3f, %.3f) %s", static_cast<int>(cell.x),
                static_cast<int>(cell.y), x.GetValue(x.GetUnit()), y.GetValue(y.GetUnit()),
                y.GetUnit().GetString());
    SetToolPane(PANE_REAL, text);
}

void CMovView::TrackMeasureRectangle(bool bSquare, CDC* pDC)
{
    if (m_arrToolPoints.empty() || (!m_bOverlayClean && m_ptMouse == m_ptCross))
        return;
    m_ptMouse = SnapToCell(m_ptMouse);
    const CPoint anchor = m_arrToolPoints.front();
    if (bSquare)
    {
        const int dx = m_ptMouse.x - anchor.x;
        const int dy = m_ptMouse.y - anchor.y;
        if (std::abs(dx) < std::abs(dy))
            m_ptMouse.y = anchor.y + std::abs(dx) * SignOf(dy);
        else
            m_ptMouse.x = anchor.x + std::abs(dy) * SignOf(dx);
    }
    if (!m_bOverlayClean)
        DrawInverted(&m_ptCross, &m_ptCross, pDC);
    DrawInverted(&m_ptMouse, &m_ptMouse, pDC);
    m_bOverlayClean = false;
    m_ptCross = m_ptMouse;
    const POINT cell = ClientToMatrix(m_ptMouse);
    const POINT anchorCell = ClientToMatrix(anchor);
    ShowHeightAt(cell);
    SetToolPane(PANE_INSTRUCTION, "Release mouse left button to fix line");
    const int iColumns = std::abs(cell.x - anchorCell.x) + 1;
    const int iRows = std::abs(cell.y - anchorCell.y) + 1;
    CMeasure x;
    CMeasure y;
    RealLengths(*GetMovie(), iColumns, iRows, x, y);
    CString text;
    text.Format("\tMatrix size(%d , %d) Real size(%.1lf, %.1lf) %s", iColumns, iRows, x.GetValue(x.GetUnit()),
                y.GetValue(y.GetUnit()), y.GetUnit().GetString());
    SetToolPane(PANE_REAL, text);
}

void CMovView::TrackMeasureLine(bool bStraight, CDC* pDC)
{
    if (m_arrToolPoints.empty() || (!m_bOverlayClean && m_ptMouse == m_ptCross))
        return;
    m_ptMouse = SnapToCell(m_ptMouse);
    const CPoint last = m_arrToolPoints.back();
    if (bStraight)
    {
        if (std::abs(m_ptMouse.y - last.y) >= std::abs(m_ptMouse.x - last.x))
            m_ptMouse.x = last.x;
        else
            m_ptMouse.y = last.y;
    }
    if (!m_bOverlayClean)
    {
        DrawInvertedLine(m_ptCross, pDC);
        DrawInverted(&m_ptCross, nullptr, pDC);
    }
    DrawInvertedLine(m_ptMouse, pDC);
    DrawInverted(&m_ptMouse, nullptr, pDC);
    m_bOverlayClean = false;
    m_ptCross = m_ptMouse;

    const POINT cell = ClientToMatrix(m_ptMouse);
    const POINT lastCell = ClientToMatrix(last);
    ShowHeightAt(cell);
    SetToolPane(PANE_INSTRUCTION, "Release mouse left button to fix line");
    CMeasure x;
    CMeasure y;
    RealLengths(*GetMovie(), cell.x, cell.y, x, y);
    CString text;
    text.Format("\tMatrix point(%d , %d) Real point(%s, %s) %s", static_cast<int>(cell.x),
                static_cast<int>(cell.y), FormatNumber(x.GetValue(x.GetUnit()), 3).GetString(),
                FormatNumber(y.GetValue(y.GetUnit()), 3).GetString(), y.GetUnit().GetString());
    SetToolPane(PANE_MATRIX, text);
    // The segment's length with both extents in the X length's unit.
    const CMeasure xAmplitude = GetMovie()->GetXAmplitude();
    const CMeasure yAmplitude = GetMovie()->GetYAmplitude();
    const double lfX =
        xAmplitude.GetValue("") * std::abs(cell.x - lastCell.x) / std::max(GetMovie()->GetFrameColumns(), 1);
    double lfY =
        yAmplitude.GetValue("") * std::abs(cell.y - lastCell.y) / std::max(GetMovie()->GetFrameRows(), 1);
    const double lfFactor =
        ConvertUnitFactor(yAmplitude.GetUnit().GetString(), xAmplitude.GetUnit().GetString());
    if (lfFactor > 0.0)
        lfY *= lfFactor;
    const CMeasure module = CMeasure(std::sqrt(lfX * lfX + lfY * lfY), xAmplitude.GetUnit()).GetNormalized();
    text.Format("Module: %.1f %s. ", module.GetValue(module.GetUnit()), module.GetUnit().GetString());
    if (m_strCurrentTool == TOOL_PROFILE && m_arrToolPoints.size() >= 2)
    {
        // The angle at the last vertex between the way back and the way on.
        const CPoint before = m_arrToolPoints[m_arrToolPoints.size() - 2];
        const double ax = before.x - last.x;
        const double ay = before.y - last.y;
        const double bx = m_ptMouse.x - last.x;
        const double by = m_ptMouse.y - last.y;
        const double lfNorm = std::hypot(ax, ay) * std::hypot(bx, by);
        if (lfNorm > 0.0)
        {
            CString angle;
            angle.Format(
                "Angle: %i Degrees",
                static_cast<int>(std::lround(std::acos(std::clamp((ax * bx + ay * by) / lfNorm, -1.0, 1.0)) *
                                             180.0 / std::numbers::pi)));
            text += angle;
        }
    }
    if (m_strCurrentTool == TOOL_ROTATE_ANGLE)
    {
        CString angle;
        angle.Format("Rotation angle: %i Degrees",
                     static_cast<int>(std::lround(GetRotationDegrees(last, m_ptMouse, m_iRotationType))));
        text += angle;
    }
    SetToolPane(PANE_REAL, "\t" + text);
}

void CMovView::OnMouseMove(UINT nFlags, CPoint point)
{
    m_ptMouse = point;
    if (GetMovie() && !ParticleMouseMove())
    {
        if (m_strMeasureMode == MEASURE_POINT)
            TrackMeasurePoint();
        else if (m_strMeasureMode == MEASURE_RECTANGLE)
            TrackMeasureRectangle((nFlags & MK_SHIFT) != 0);
        else if (m_strMeasureMode == MEASURE_LINE)
            TrackMeasureLine((nFlags & MK_SHIFT) != 0);
    }
    CZoltView::OnMouseMove(nFlags, point);
}

void CMovView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The other tools' branches leave the particle tool's clicks alone.
    ParticleButtonDown(point);
    if (GetMovie() && m_strCurrentTool == TOOL_ZOOM)
    {
        m_ptMouse = SnapToCell(point);
        if (m_strMeasureMode == MEASURE_POINT)
        {
            m_strMeasureMode = MEASURE_RECTANGLE;
            m_arrToolPoints.clear();
        }
        m_arrToolPoints.push_back(m_ptMouse);
        TrackMeasureRectangle((nFlags & MK_SHIFT) != 0);
    }
    else if (GetMovie() && (m_strCurrentTool == TOOL_PROFILE || m_strCurrentTool == TOOL_ROTATE_ANGLE))
    {
        m_ptMouse = SnapToCell(point);
        if (m_strMeasureMode == MEASURE_POINT)
        {
            if (!m_bOverlayClean)
                DrawInverted(&m_ptCross, nullptr);
            m_bOverlayClean = true;
            m_strMeasureMode = MEASURE_LINE;
            m_arrToolPoints.clear();
        }
        else if (!m_bOverlayClean)
        {
            // The rubber segment becomes part of the polyline.
            DrawInvertedLine(m_ptCross);
            DrawInverted(&m_ptCross, nullptr);
            m_bOverlayClean = true;
        }
        m_arrToolPoints.push_back(m_ptMouse);
        TrackMeasureLine((nFlags & MK_SHIFT) != 0);
    }
    CZoltView::OnLButtonDown(nFlags, point);
}

void CMovView::OnLButtonUp(UINT nFlags, CPoint point)
{
    ParticleButtonUp();
    if (GetMovie() && m_strCurrentTool == TOOL_ZOOM && m_strMeasureMode == MEASURE_RECTANGLE)
    {
        if (m_arrToolPoints.size() < 2)
            m_arrToolPoints.push_back(m_ptMouse);
        else
            m_arrToolPoints[1] = m_ptMouse;
        if (!m_bOverlayClean)
            DrawInverted(&m_ptCross, &m_ptCross);
        m_bOverlayClean = true;
        CPoint screen = SnapToCell(m_ptMouse);
        ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        SetToolPane(PANE_INSTRUCTION, "Ready");
        EndMeasuring();
        ZoomToToolPoints();
    }
    else if (GetMovie() && m_strCurrentTool == TOOL_ROTATE_ANGLE && m_strMeasureMode == MEASURE_LINE)
    {
        if (!m_bOverlayClean)
        {
            DrawInvertedLine(m_ptCross);
            DrawInverted(&m_ptCross, nullptr);
        }
        m_bOverlayClean = true;
        if (m_arrToolPoints.size() < 2)
            m_arrToolPoints.push_back(m_ptMouse);
        else
            m_arrToolPoints[1] = m_ptMouse;
        SetToolPane(PANE_MATRIX, " ");
        SetToolPane(PANE_INSTRUCTION, "Ready");
        EndMeasuring();
        RotateToToolPoints();
    }
    CZoltView::OnLButtonUp(nFlags, point);
}

void CMovView::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_strCurrentTool == TOOL_PARTICLE && GetMovie())
    {
        if (m_mxTemplate.GetWidth() > 0)
        {
            const bool bContinuous =
                m_particleSettings.iAnalysisMode == ParticleAnalysisSettings_t::MODE_CONTINUOUS;
            bool bMoved = ParticleStep();
            while (bMoved && bContinuous)
                bMoved = ParticleStep();
            if (!bMoved || bContinuous)
                OnCreateDialogParticleMovementAnalysis();
        }
    }
    else if (m_strCurrentTool == TOOL_PROFILE && GetMovie())
    {
        CIniFile* pIni = GetIniFile();
        if (pIni &&
            pIni->GetBool(CImageSTM::SECTION_REPRESENTATION_SETTINGS, LAST_POINT_WITH_RIGHT_BUTTON_KEY))
        {
            if (m_strMeasureMode == MEASURE_POINT)
            {
                m_strMeasureMode = MEASURE_LINE;
                m_arrToolPoints.clear();
            }
            m_arrToolPoints.push_back(SnapToCell(point));
        }
        if (!m_bOverlayClean && m_strMeasureMode == MEASURE_LINE)
        {
            DrawInvertedLine(m_ptCross);
            DrawInverted(&m_ptCross, nullptr);
        }
        m_bOverlayClean = true;
        if (m_strMeasureMode == MEASURE_LINE && m_arrToolPoints.size() >= 2)
            MakeProfile();
        else if (const int n = GetLayerCount(); n > 0)
        {
            // Without a line the profiles layer the command added goes again.
            CGraphicLayer* pLast = GetLayer(n - 1);
            RemoveLayerAt(n - 1);
            delete pLast;
        }
        m_arrToolPoints.clear();
        SetToolPane(PANE_INSTRUCTION, "Ready");
        EndMeasuring();
        Invalidate(TRUE);
    }
    else if (m_strCurrentTool == TOOL_ZOOM)
    {
        m_arrToolPoints.clear();
        EndMeasuring();
        Invalidate(TRUE);
    }
    CZoltView::OnRButtonDown(nFlags, point);
}
