#include "view/ButtonLattice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/GraphicLayerLattice.h"
#include "data/ImageSTM.h"
#include "data/LatticeCorrection.h"
#include "data/MovFilter.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Pen.h"
#include "platform/win/LogSink.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/DialogLattice.h"

BEGIN_MESSAGE_MAP(CButtonLattice, CButtonLayered)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CButtonLattice::~CButtonLattice()
{
    ConfineCursor(false);
}

void CButtonLattice::ShowStatus(const CString& strText, int iPane)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText(strText, iPane, FALSE);
}

void CButtonLattice::ConfineCursor(bool bConfine)
{
    CGraph* pGraph = GetGraph();
    if (!bConfine || !m_hWnd || !pGraph || !pGraph->IsImageSTM())
    {
        if (m_bCursorConfined)
            ClipCursor(nullptr);
        m_bCursorConfined = false;
        return;
    }
    const auto* pImage = static_cast<CImageSTM*>(pGraph);
    CRect client;
    GetClientRect(&client);
    const SIZE fitted = FittedSize(pImage->GetColumns(), pImage->GetRows(), client.Width(), client.Height());
    RECT picture{0, 0, fitted.cx, fitted.cy};
    ClientToScreen(&picture);
    ClipCursor(&picture);
    m_bCursorConfined = true;
}

void CButtonLattice::PlaceCursorOverMarking()
{
    CGraph* pGraph = GetGraph();
    if (!m_hWnd || !pGraph || !pGraph->IsImageSTM())
        return;
    const auto* pImage = static_cast<CImageSTM*>(pGraph);
    if (pImage->GetColumns() <= 0 || pImage->GetRows() <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    const SIZE fitted = FittedSize(pImage->GetColumns(), pImage->GetRows(), client.Width(), client.Height());
    // The middle of the marked pixel, which maps back onto that pixel.
    POINT point{static_cast<LONG>((2 * m_ptMarking.x + 1) * fitted.cx / (2 * pImage->GetColumns())),
                static_cast<LONG>((2 * m_ptMarking.y + 1) * fitted.cy / (2 * pImage->GetRows()))};
    ClientToScreen(&point);
    SetCursorPos(point.x, point.y);
}

void CButtonLattice::SetState(int iState)
{
    m_iState = iState;
    m_bCursorSaved = false;
    ConfineCursor(iState == STATE_MARK_VECTORS || iState == STATE_MARK_PAIRS);
    // A marking starts at the middle of the picture, with the cursor there.
    CGraph* pGraph = GetGraph();
    if ((iState == STATE_MARK_VECTORS || iState == STATE_MARK_PAIRS) && pGraph && pGraph->IsImageSTM())
    {
        const auto* pImage = static_cast<CImageSTM*>(pGraph);
        m_ptMarking = CPoint(pImage->GetColumns() / 2, pImage->GetRows() / 2);
        PlaceCursorOverMarking();
    }
    m_nPicks = 0;
    m_arrImagePoints.clear();
    m_arrVertices.clear();
    m_bPendingImagePoint = false;
    if (iState == STATE_MARK_PAIRS)
        ShowStatus(TEXT_MARK_IMAGE_POINT);
    else if (iState == STATE_MARK_VECTORS)
    {
        ShowStatus(TEXT_FIRST_POINT);
        if (m_pDialog)
            ShowStatus(TEXT_ALT_ENTER[0], 3);
    }
}

bool CButtonLattice::FindVertex(CPoint grid, CPoint* pVertex) const
{
    CGraph* pGraph = GetGraph();
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    const CGraphicLayerLattice* pLayer = m_pDialog ? m_pDialog->GetCurrentLayer() : nullptr;
    if (!pImage || !pLayer || pLayer->GetDrawWidth() <= 0 || pLayer->GetDrawHeight() <= 0)
        return false;
    // The vertices are pixels of the layer's last drawing.
    const double sx = static_cast<double>(pImage->GetColumns()) / pLayer->GetDrawWidth();
    const double sy = static_cast<double>(pImage->GetRows()) / pLayer->GetDrawHeight();
    const double half = m_pDialog->GetWindowSize() / 2;
    for (int i = 0; i < pLayer->GetPointCount(); ++i)
    {
        const POINT vertex = pLayer->GetPoint(i);
        const double vx = vertex.x * sx;
        const double vy = vertex.y * sy;
        if (grid.x - half < vx && vx < grid.x + half && grid.y - half < vy && vy < grid.y + half)
        {
            *pVertex = CPoint(static_cast<int>(std::lround(vx)), static_cast<int>(std::lround(vy)));
            return true;
        }
    }
    return false;
}

void CButtonLattice::UndoPair()
{
    if (m_bPendingImagePoint)
        m_bPendingImagePoint = false;
    else if (!m_arrImagePoints.empty())
    {
        m_arrImagePoints.pop_back();
        m_arrVertices.pop_back();
    }
    ShowStatus(TEXT_MARK_IMAGE_POINT);
}

void CButtonLattice::ApplyPairs()
{
    m_iState = STATE_NONE;
    ConfineCursor(false);
    m_bPendingImagePoint = false;
    if (m_pDialog && m_pDialog->m_hWnd)
        m_pDialog->CheckDlgButton(IDC_LATTICE_CORRECT, 0);
    CGraph* pGraph = GetGraph();
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    const int n = GetPairCount();
    // Three pairs off one line in both sets, or the map has no inverse.
    auto spread = [n](const std::vector<CPoint>& points)
    {
        for (int i = 2; i < n; ++i)
            if (Orientation2D(points[0].x, points[0].y, points[1].x, points[1].y, points[i].x, points[i].y) !=
                0.0)
                return true;
        return false;
    };
    if (!pImage || n < 3 || !spread(m_arrImagePoints) || !spread(m_arrVertices))
    {
        LogMessage("[CButtonLattice::ApplyPairs] %d pairs give no correction", n);
        ShowStatus(TEXT_NO_CORRECTION);
        return;
    }
    // The pairs as pixels of the drawn picture, which the map reads back as matrix positions.
    const int rows = pImage->GetRows();
    std::vector<int> imageX(static_cast<size_t>(n));
    std::vector<int> imageY(static_cast<size_t>(n));
    std::vector<int> vertexX(static_cast<size_t>(n));
    std::vector<int> vertexY(static_cast<size_t>(n));
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
    {
        pImage->MatrixToBitmap(m_arrImagePoints[i].x, rows - 1 - m_arrImagePoints[i].y, &imageX[i],
                               &imageY[i], true);
        pImage->MatrixToBitmap(m_arrVertices[i].x, rows - 1 - m_arrVertices[i].y, &vertexX[i], &vertexY[i],
                               true);
    }
    CLatticeCorrection correction;
    pImage->FitPointMap(vertexX.data(), vertexY.data(), imageX.data(), imageY.data(), n, &correction);
    if (!CMovFilter::ApplyLatticeCorrection(correction, pImage->m_mxData))
    {
        ShowStatus(TEXT_NO_CORRECTION);
        return;
    }
    pImage->UpdateLimits();
    m_listCorrections.Add(correction);
    ShowStatus("Ready");
    if (m_hWnd)
        Refresh(FALSE, TRUE);
}

bool CButtonLattice::ClientToGrid(CPoint point, CPoint* pGrid)
{
    CGraph* pGraph = GetGraph();
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    if (!pImage || !pGrid || !m_hWnd)
        return false;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int columns = pImage->GetColumns();
    const int rows = pImage->GetRows();
    const SIZE fitted = FittedSize(columns, rows, rcClient.Width(), rcClient.Height());
    if (fitted.cx <= 0 || fitted.cy <= 0)
        return false;
    pGrid->x =
        std::clamp(static_cast<int>(static_cast<long long>(point.x) * columns / fitted.cx), 0, columns - 1);
    pGrid->y = std::clamp(static_cast<int>(static_cast<long long>(point.y) * rows / fitted.cy), 0, rows - 1);
    return true;
}

CPoint CButtonLattice::Snapped(CPoint grid) const
{
    CGraph* pGraph = GetGraph();
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    const int iLookFor = m_pDialog ? m_pDialog->GetLookFor() : CDialogLattice::LOOK_FOR_NONE;
    if (!pImage || iLookFor == CDialogLattice::LOOK_FOR_NONE)
        return grid;
    const int columns = pImage->GetColumns();
    const int rows = pImage->GetRows();
    const int half = m_pDialog->GetWindowSize() / 2;
    const bool bMinimum = iLookFor == CDialogLattice::LOOK_FOR_MINIMUM;
    CPoint best = grid;
    double bestValue = pImage->m_mxData[rows - 1 - grid.y][columns - 1 - grid.x];
    for (int y = std::max(0, grid.y - half); y <= std::min(rows - 1, grid.y + half); ++y)
        for (int x = std::max(0, grid.x - half); x <= std::min(columns - 1, grid.x + half); ++x)
        {
            const double value = pImage->m_mxData[rows - 1 - y][columns - 1 - x];
            if (bMinimum ? value < bestValue : value > bestValue)
            {
                bestValue = value;
                best = CPoint(x, y);
            }
        }
    return best;
}

void CButtonLattice::MoveMarkingPoint(UINT nKey, bool bShift)
{
    CGraph* pGraph = GetGraph();
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    if (!pImage || m_iState == STATE_NONE)
        return;
    const bool bHorizontal = nKey == VK_LEFT || nKey == VK_RIGHT;
    const double amplitude =
        (bHorizontal ? pImage->GetXAmplitude() : pImage->GetYAmplitude()).GetNormalized().GetValue(nullptr);
    // Small sizes make the step 0: the keys then do nothing.
    const int step = static_cast<int>(std::lround(std::abs(amplitude) * (bShift ? 0.1 : 0.01)));
    const int last = (bHorizontal ? pImage->GetColumns() : pImage->GetRows()) - 1;
    LONG& coordinate = bHorizontal ? m_ptMarking.x : m_ptMarking.y;
    if ((nKey == VK_LEFT || nKey == VK_UP) && coordinate >= 1)
        coordinate = std::max(0, coordinate - step);
    else if ((nKey == VK_RIGHT || nKey == VK_DOWN) && coordinate < last)
        coordinate = std::min(last, coordinate + step);
}

void CButtonLattice::OnKeyDown(UINT nChar, UINT, UINT)
{
    const bool bArrow = nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN;
    if (!bArrow || !GetGraph() || (m_iState == STATE_NONE && !m_pDialog))
        Default();
}

void CButtonLattice::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool bArrow = nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN;
    if (m_iState == STATE_NONE && m_pDialog && bArrow && GetGraph())
    {
        m_pDialog->StepCentre(nChar, GetKeyState(VK_SHIFT) < 0);
        return;
    }
    if (m_iState == STATE_NONE || !GetGraph())
    {
        Default();
        return;
    }
    if (nChar == VK_RETURN)
        ClickAt(m_ptMarking);
    else if (bArrow)
    {
        MoveMarkingPoint(nChar, GetKeyState(VK_SHIFT) < 0);
        PlaceCursorOverMarking();
        ShowMarkingPosition();
    }
    else
    {
        Default();
        return;
    }
    (void)nRepCnt;
    (void)nFlags;
    Refresh(FALSE, TRUE);
}

void CButtonLattice::ClickAt(CPoint grid)
{
    m_ptMarking = grid;
    CGraph* pGraph = GetGraph();
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    if (!pImage)
        return;
    if (m_iState == STATE_MARK_VECTORS)
    {
        // On the spectrum a pick is a frequency: the lattice point one period from the centre.
        const CPoint pick = Snapped(grid);
        m_arrPicks[m_nPicks++] =
            m_pDialog && m_pDialog->IsShowingFFT() ? m_pDialog->FftPeakToPoint(pick) : pick;
        if (m_nPicks < 3)
        {
            ShowStatus(m_nPicks == 1 ? TEXT_SECOND_POINT : TEXT_THIRD_POINT);
            if (m_pDialog)
                ShowStatus(TEXT_ALT_ENTER[m_nPicks], 3);
            return;
        }
        ShowStatus("Ready");
        ShowStatus("", 3);
        if (m_pDialog)
        {
            CString strAngle;
            if (m_pDialog->m_hWnd && m_pDialog->IsDlgButtonChecked(IDC_LATTICE_VECTOR))
                strAngle.Format(
                    "angle v1-v2: %d Degrees",
                    RoundToNearestInt(AngleAtVertex(m_arrPicks[0].x, m_arrPicks[0].y, m_arrPicks[1].x,
                                                    m_arrPicks[1].y, m_arrPicks[2].x, m_arrPicks[2].y)));
            ShowStatus(strAngle, 1);
        }
        m_nPicks = 0;
        m_iState = STATE_NONE;
        ConfineCursor(false);
        for (int i = 0; i < 3; ++i)
            m_arrMarked[i] = m_arrPicks[i];
        if (!m_pDialog)
        {
            if (CWnd* pParent = m_hWnd ? GetParent() : nullptr)
                pParent->PostMessage(WM_LATTICE_VECTORS_MARKED, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(this));
            return;
        }
        m_pDialog->SetVectors(m_arrPicks[0].x, m_arrPicks[0].y, m_arrPicks[1].x, m_arrPicks[1].y,
                              m_arrPicks[2].x, m_arrPicks[2].y, pImage->GetColumns(), pImage->GetRows());
        // Mesh average shows the cell the new vectors average at once.
        if (m_pDialog->IsMeshAverageMode())
        {
            m_pDialog->SelectActiveLayer(MESH_PATTERN_ENTRY);
            m_pDialog->UpdatePatternPreview();
        }
        return;
    }
    if (m_iState == STATE_NONE)
    {
        if (m_pDialog)
            m_pDialog->MoveCentreTo(grid);
        else
            MoveLatticeTo(grid, pImage->GetColumns(), pImage->GetRows());
        return;
    }
    if (m_iState == STATE_MARK_PAIRS)
    {
        if (!m_bPendingImagePoint)
        {
            m_ptPendingImagePoint = Snapped(grid);
            m_bPendingImagePoint = true;
            ShowStatus(TEXT_MARK_VERTEX);
            return;
        }
        CPoint vertex;
        if (!FindVertex(grid, &vertex))
        {
            ShowMessageBox(MESSAGE_NO_VERTEX, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        m_arrImagePoints.push_back(m_ptPendingImagePoint);
        m_arrVertices.push_back(vertex);
        m_bPendingImagePoint = false;
        if (GetPairCount() < MAX_PAIRS)
        {
            ShowStatus(TEXT_MARK_IMAGE_POINT);
            return;
        }
        // The box takes the focus: the marking is over before it shows.
        m_iState = STATE_NONE;
        ConfineCursor(false);
        ShowMessageBox(MESSAGE_TOO_MANY_PAIRS, MB_OK | MB_ICONEXCLAMATION);
        ApplyPairs();
        return;
    }
    CPoint cell;
    if (m_iState != STATE_DISCARD || !CellAt(grid, &cell))
        return;
    for (int i = 0; i < m_arrDiscarded.GetSize(); ++i)
        if (m_arrDiscarded[i] == cell)
        {
            m_arrDiscarded.RemoveAt(i);
            m_pDialog->UpdatePatternPreview();
            return;
        }
    m_arrDiscarded.Add(cell);
    m_pDialog->UpdatePatternPreview();
}

bool CButtonLattice::MeshFrame(LatticeFrame_t* pFrame) const
{
    CRealPoint origin;
    CRealPoint end1;
    CRealPoint end2;
    if (!m_pDialog || !m_pDialog->GetVectorPointsInUnits(&origin, &end1, &end2))
        return false;
    *pFrame = {origin.x,          origin.y,          end1.x - origin.x,
               end1.y - origin.y, end2.x - origin.x, end2.y - origin.y};
    return true;
}

bool CButtonLattice::CellAt(CPoint grid, CPoint* pCell) const
{
    CGraph* pGraph = GetGraph();
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    LatticeFrame_t frame{};
    if (!pImage || !MeshFrame(&frame))
        return false;
    const int columns = pImage->GetColumns();
    const int rows = pImage->GetRows();
    double s = 0.0;
    double t = 0.0;
    PixelToLattice(columns, rows, frame, pImage->GetXAmplitude().GetValue(nullptr),
                   pImage->GetYAmplitude().GetValue(nullptr), grid.x, rows - 1 - grid.y, &s, &t);
    if (!std::isfinite(s) || !std::isfinite(t))
        return false;
    *pCell = CPoint(static_cast<int>(std::floor(s)), static_cast<int>(std::floor(t)));
    return true;
}

void CButtonLattice::DrawCells(CDC* pDC, const CImageSTM& image, double sx, double sy) const
{
    LatticeFrame_t frame{};
    const bool bHover = m_iState == STATE_DISCARD && m_bHoverCellShown;
    if ((m_arrDiscarded.GetSize() == 0 && !bHover) || !MeshFrame(&frame))
        return;
    const int columns = image.GetColumns();
    const int rows = image.GetRows();
    const double width = image.GetXAmplitude().GetValue(nullptr);
    const double height = image.GetYAmplitude().GetValue(nullptr);
    if (width == 0.0 || height == 0.0)
        return;
    // The lattice's net, five lines a vector, over the cell alone: each line runs from one side of the
    // cell to the opposite one.
    auto draw = [&](CPoint cell)
    {
        auto shown = [&](double s, double t)
        {
            const double column =
                (frame.ox + (cell.x + s) * frame.ux + (cell.y + t) * frame.vx) * columns / width;
            const double row = (frame.oy + (cell.x + s) * frame.uy + (cell.y + t) * frame.vy) * rows / height;
            return POINT{RoundToNearestInt(column * sx), RoundToNearestInt((rows - 1 - row) * sy)};
        };
        for (int k = 0; k <= CELL_SUBDIVISIONS; ++k)
        {
            const double f = static_cast<double>(k) / CELL_SUBDIVISIONS;
            for (const auto& [from, to] :
                 {std::pair{shown(0.0, f), shown(1.0, f)}, std::pair{shown(f, 0.0), shown(f, 1.0)}})
            {
                pDC->MoveTo(from.x, from.y);
                pDC->LineTo(to.x, to.y);
            }
        }
    };
    const CGraphicLayerLattice* pLayer = m_pDialog ? m_pDialog->GetCurrentLayer() : nullptr;
    CPen pen(PS_SOLID, 1, pLayer && pLayer->IsBlackNet() ? RGB(0, 0, 0) : IMAGE_POINT_COLOR);
    CPen* pOld = pDC->SelectObject(&pen);
    for (int n = 0; n < m_arrDiscarded.GetSize(); ++n)
        draw(m_arrDiscarded[n]);
    // Dotted and inverting, so that it shows over any colour.
    CPen hover(PS_DOT, 1, RGB(255, 255, 255));
    if (bHover)
    {
        pDC->SelectObject(&hover);
        const int mode = pDC->SetROP2(R2_NOT);
        draw(m_ptHoverCell);
        pDC->SetROP2(mode);
    }
    pDC->SelectObject(pOld);
}

void CButtonLattice::MoveLatticeTo(CPoint grid, int columns, int rows)
{
    CGraphicLayerLattice* pLayer = m_pLatticeLayer;
    if (!pLayer || columns <= 0 || rows <= 0)
        return;
    const double dx = static_cast<double>(grid.x) / columns - pLayer->m_lfRelativeX0;
    const double dy = static_cast<double>(grid.y) / rows - pLayer->m_lfRelativeY0;
    for (double* pX : {&pLayer->m_lfRelativeX0, &pLayer->m_lfRelativeX1, &pLayer->m_lfRelativeX2,
                       &pLayer->m_lfRelativeX1Orig, &pLayer->m_lfRelativeX2Orig})
        *pX += dx;
    for (double* pY : {&pLayer->m_lfRelativeY0, &pLayer->m_lfRelativeY1, &pLayer->m_lfRelativeY2,
                       &pLayer->m_lfRelativeY1Orig, &pLayer->m_lfRelativeY2Orig})
        *pY += dy;
    pLayer->ScaleToSize(columns, rows);
}

void CButtonLattice::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CButtonLayered::DrawItem(lpDrawItemStruct);
    CGraph* pGraph = GetGraph();
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    if (!pImage || !m_hWnd || pImage->GetColumns() <= 0 || pImage->GetRows() <= 0)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const SIZE fitted =
        FittedSize(pImage->GetColumns(), pImage->GetRows(), rcClient.Width(), rcClient.Height());
    const double sx = static_cast<double>(fitted.cx) / pImage->GetColumns();
    const double sy = static_cast<double>(fitted.cy) / pImage->GetRows();
    const int half = std::max(2, static_cast<int>((m_pDialog ? m_pDialog->GetWindowSize() / 2 : 2) * sx));
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    if (m_pDialog && m_pDialog->IsMeshAverageMode())
        DrawCells(pDC, *pImage, sx, sy);
    // Discarding shows the cells alone.
    if (m_iState != STATE_MARK_VECTORS && m_iState != STATE_MARK_PAIRS)
    {
        ReleaseDC(pDC);
        return;
    }
    auto cross = [&](CPoint grid, COLORREF color)
    {
        const int x = static_cast<int>((grid.x + 0.5) * sx);
        const int y = static_cast<int>((grid.y + 0.5) * sy);
        CPen pen(PS_SOLID, 1, color);
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(x - half, y);
        pDC->LineTo(x + half + 1, y);
        pDC->MoveTo(x, y - half);
        pDC->LineTo(x, y + half + 1);
        pDC->SelectObject(pOld);
    };
    // The point Enter takes, as a cross over the whole picture.
    {
        CPen pen(PS_DOT, 1, RGB(255, 255, 255));
        CPen* pOld = pDC->SelectObject(&pen);
        const int x = static_cast<int>((m_ptMarking.x + 0.5) * sx);
        const int y = static_cast<int>((m_ptMarking.y + 0.5) * sy);
        pDC->MoveTo(0, y);
        pDC->LineTo(fitted.cx, y);
        pDC->MoveTo(x, 0);
        pDC->LineTo(x, fitted.cy);
        // While the vectors are marked: the origin to V1, and a rubber line to the point.
        if (m_iState == STATE_MARK_VECTORS && m_nPicks > 0)
        {
            auto centre = [sx, sy](CPoint grid)
            { return CPoint(static_cast<int>((grid.x + 0.5) * sx), static_cast<int>((grid.y + 0.5) * sy)); };
            const CPoint origin = centre(m_arrPicks[0]);
            if (m_nPicks == 2)
            {
                pDC->MoveTo(origin.x, origin.y);
                const CPoint end1 = centre(m_arrPicks[1]);
                pDC->LineTo(end1.x, end1.y);
            }
            pDC->MoveTo(origin.x, origin.y);
            pDC->LineTo(x, y);
        }
        // The find window, in grid pixels around the point.
        if (const int find = GetFindWindowHalf(); find > 0)
        {
            const int left = static_cast<int>((m_ptMarking.x - find) * sx);
            const int top = static_cast<int>((m_ptMarking.y - find) * sy);
            const int right = static_cast<int>((m_ptMarking.x + find + 1) * sx);
            const int bottom = static_cast<int>((m_ptMarking.y + find + 1) * sy);
            pDC->MoveTo(left, top);
            pDC->LineTo(right, top);
            pDC->LineTo(right, bottom);
            pDC->LineTo(left, bottom);
            pDC->LineTo(left, top);
        }
        pDC->SelectObject(pOld);
    }
    for (size_t i = 0; i < m_arrImagePoints.size(); ++i)
    {
        cross(m_arrImagePoints[i], IMAGE_POINT_COLOR);
        cross(m_arrVertices[i], VERTEX_COLOR);
    }
    if (m_bPendingImagePoint)
        cross(m_ptPendingImagePoint, IMAGE_POINT_COLOR);
    ReleaseDC(pDC);
}

int CButtonLattice::GetFindWindowHalf() const
{
    CGraph* pGraph = GetGraph();
    if (!pGraph || (m_iState != STATE_MARK_VECTORS && m_iState != STATE_MARK_PAIRS))
        return 0;
    if (m_pDialog)
        return m_pDialog->GetLookFor() != CDialogLattice::LOOK_FOR_NONE ? m_pDialog->GetWindowSize() / 2 : 0;
    const bool bCorrelation = pGraph->IsImageSTM() && static_cast<CImageSTM*>(pGraph)->IsCorrelationImage();
    return m_iState == STATE_MARK_VECTORS && bCorrelation ? CALIBRATION_FIND_HALF : 0;
}

void CButtonLattice::EndMarking()
{
    switch (m_iState)
    {
    case STATE_MARK_VECTORS:
        // The calibration waits for its third point, and so does the mesh average.
        if (!m_pDialog || m_pDialog->IsMeshAverageMode())
            return;
        SetState(STATE_NONE);
        ShowStatus("Ready");
        ShowStatus("", 3);
        m_pDialog->EndVectorMarking();
        break;
    case STATE_MARK_PAIRS:
        ApplyPairs();
        break;
    case STATE_DISCARD:
        m_bHoverCellShown = false;
        SetState(STATE_NONE);
        ShowStatus(TEXT_ARROW_KEYS, 2);
        break;
    default:
        return;
    }
    if (m_hWnd)
        Invalidate();
}

void CButtonLattice::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_hWnd && GetGraph())
        SetFocus();
    CButtonLayered::OnLButtonDown(nFlags, point);
}

void CButtonLattice::OnMouseMove(UINT nFlags, CPoint point)
{
    CPoint grid;
    CPoint cell;
    if (m_iState == STATE_DISCARD && ClientToGrid(point, &grid) && CellAt(grid, &cell))
    {
        ShowStatus(TEXT_RIGHT_BUTTON_ENDS_DISCARDING, 2);
        if (!m_bHoverCellShown || cell != m_ptHoverCell)
        {
            m_ptHoverCell = cell;
            m_bHoverCellShown = true;
            Invalidate();
        }
        return;
    }
    if ((m_iState == STATE_MARK_VECTORS || m_iState == STATE_MARK_PAIRS) && ClientToGrid(point, &grid))
    {
        if (grid != m_ptMarking)
        {
            m_ptMarking = grid;
            ShowMarkingPosition();
            Invalidate();
        }
        return;
    }
    CButtonLayered::OnMouseMove(nFlags, point);
}

void CButtonLattice::ShowMarkingPosition() const
{
    CString text;
    text.Format("\t(%d , %d)", static_cast<int>(m_ptMarking.x), static_cast<int>(m_ptMarking.y));
    const CPoint& origin = m_arrPicks[0];
    const CPoint& end1 = m_arrPicks[1];
    if (m_iState == STATE_MARK_VECTORS && m_nPicks == 2 && m_ptMarking != origin && end1 != origin)
    {
        const double angle = AngleAtVertex(origin.x, origin.y, end1.x, end1.y, m_ptMarking.x, m_ptMarking.y);
        CString strAngle;
        // Rounded: pi's single precision leaves a right angle a hair under 90.
        strAngle.Format(" angle: %d Degrees", RoundToNearestInt(angle));
        text += strAngle;
    }
    ShowStatus(text, 1);
}

void CButtonLattice::OnKillFocus(CWnd* pNewWnd)
{
    // An image point waits for its vertex: a box the marking shows, or a look elsewhere. The
    // cursor goes back where it was when the focus returns.
    if (m_iState == STATE_MARK_PAIRS && m_bPendingImagePoint)
        m_bCursorSaved = GetCursorPos(&m_ptSavedCursor) != FALSE;
    else
        EndMarking();
    ConfineCursor(false);
    CButtonLayered::OnKillFocus(pNewWnd);
}

void CButtonLattice::OnSetFocus(CWnd* pOldWnd)
{
    CButtonLayered::OnSetFocus(pOldWnd);
    if (m_iState == STATE_MARK_VECTORS || m_iState == STATE_MARK_PAIRS)
    {
        ConfineCursor(true);
        if (m_bCursorSaved)
            SetCursorPos(m_ptSavedCursor.x, m_ptSavedCursor.y);
        m_bCursorSaved = false;
        Invalidate();
    }
}

void CButtonLattice::OnLButtonUp(UINT nFlags, CPoint point)
{
    CPoint grid;
    if (m_iState == STATE_MARK_PAIRS && (nFlags & MK_CONTROL))
    {
        UndoPair();
        Refresh(FALSE, TRUE);
        return;
    }
    if ((m_iState != STATE_NONE || m_pDialog || m_pLatticeLayer) && ClientToGrid(point, &grid))
    {
        ClickAt(grid);
        Refresh(FALSE, TRUE);
        return;
    }
    CButtonLayered::OnLButtonUp(nFlags, point);
}

void CButtonLattice::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (m_iState != STATE_MARK_PAIRS)
    {
        const bool bDiscarding = m_iState == STATE_DISCARD;
        EndMarking();
        if (bDiscarding && m_pDialog && m_pDialog->m_hWnd)
            if (CWnd* pDiscard = m_pDialog->GetDlgItem(IDC_BUTTON_LATTICE_DISCARD))
                pDiscard->SetFocus();
        CButtonLayered::OnRButtonUp(nFlags, point);
        return;
    }
    // A vertex under the point completes the pending pair.
    CPoint grid;
    CPoint vertex;
    if (m_bPendingImagePoint && ClientToGrid(point, &grid) && FindVertex(grid, &vertex))
    {
        m_arrImagePoints.push_back(m_ptPendingImagePoint);
        m_arrVertices.push_back(vertex);
    }
    ApplyPairs();
}
