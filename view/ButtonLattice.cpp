#include "view/ButtonLattice.h"

#include <algorithm>
#include <cmath>

#include "data/ImageSTM.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/Measure.h"
#include "platform/win/Rect.h"
#include "view/DialogLattice.h"

BEGIN_MESSAGE_MAP(CButtonLattice, CButtonLayered)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CButtonLattice::SetState(int iState)
{
    m_iState = iState;
    m_nPicks = 0;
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

void CButtonLattice::ClickAt(CPoint grid)
{
    CGraph* pGraph = GetGraph();
    auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    if (!pImage)
        return;
    if (m_iState == STATE_MARK_VECTORS)
    {
        m_arrPicks[m_nPicks++] = Snapped(grid);
        if (m_nPicks < 3)
            return;
        m_nPicks = 0;
        m_iState = STATE_NONE;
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
        return;
    }
    if (m_iState != STATE_DISCARD || !m_pDialog)
        return;
    CRealPoint origin;
    CRealPoint end1;
    CRealPoint end2;
    if (!m_pDialog->GetVectorPointsInUnits(&origin, &end1, &end2))
        return;
    const int columns = pImage->GetColumns();
    const int rows = pImage->GetRows();
    const double width = pImage->GetXAmplitude().GetValue(nullptr);
    const double height = pImage->GetYAmplitude().GetValue(nullptr);
    const LatticeFrame_t frame = {origin.x,          origin.y,          end1.x - origin.x,
                                  end1.y - origin.y, end2.x - origin.x, end2.y - origin.y};
    double s = 0.0;
    double t = 0.0;
    PixelToLattice(columns, rows, frame, width, height, grid.x, rows - 1 - grid.y, &s, &t);
    if (!std::isfinite(s) || !std::isfinite(t))
        return;
    const CPoint cell(static_cast<int>(std::floor(s)), static_cast<int>(std::floor(t)));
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

void CButtonLattice::OnLButtonUp(UINT nFlags, CPoint point)
{
    CPoint grid;
    if (m_iState != STATE_NONE && ClientToGrid(point, &grid))
    {
        ClickAt(grid);
        Refresh(FALSE, TRUE);
        return;
    }
    CButtonLayered::OnLButtonUp(nFlags, point);
}
