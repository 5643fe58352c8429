#include "data/GraphicLayerGrid.h"

#include <cmath>

#include "platform/ui/DC.h"

namespace
{
// Nodes closer than this fraction of a step per pixel (two pixels apart) are not drawn; below the
// second (four pixels apart) they are drawn big.
constexpr double HIDDEN_DENSITY = 0.5;
constexpr double BIG_DOT_DENSITY = 0.25;

bool IsUsableStep(double step)
{
    return std::isfinite(step) && step > 0;
}

double SnapCoordinate(double value, double step)
{
    // Nearest multiple, halves upwards, rounded in doubles: a step tiny against the value would
    // overflow an int and throw the point far away.
    return IsUsableStep(step) ? std::floor(value / step + 0.5) * step : value;
}
} // namespace

CGraphicLayerGrid::CGraphicLayerGrid(CGridView* pView) : CGraphicLayer(LAYER_NAME_GRID), m_pView(pView) {}

CGraphicLayerGrid::CGraphicLayerGrid(const CGraphicLayerGrid* pSource)
    : CGraphicLayer(pSource), m_step(pSource ? pSource->m_step : CRealPoint(DEFAULT_STEP, DEFAULT_STEP)),
      m_pView(pSource ? pSource->m_pView : nullptr)
{
}

CRealPoint CGraphicLayerGrid::SnapToGrid(const CRealPoint& point) const
{
    if (!IsActive())
        return point;
    return CRealPoint(SnapCoordinate(point.x, m_step.x), SnapCoordinate(point.y, m_step.y));
}

void CGraphicLayerGrid::Draw(CDC* pDC, SIZE, int, int, int)
{
    if (!IsActive() || !m_pView || !pDC || !IsUsableStep(m_step.x) || !IsUsableStep(m_step.y))
        return;
    const RECT client = m_pView->GetGridClientRect();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    const CRealPoint topLeft = m_pView->ClientToReal(POINT{client.left, client.top});
    const CRealPoint bottomRight = m_pView->ClientToReal(POINT{client.right, client.bottom});
    const double densityX = (bottomRight.x - topLeft.x) / m_step.x / width;
    const double densityY = (topLeft.y - bottomRight.y) / m_step.y / height;
    if (!std::isfinite(densityX) || !std::isfinite(densityY) || densityX >= HIDDEN_DENSITY ||
        densityY >= HIDDEN_DENSITY)
    {
        SetActive(FALSE);
        return;
    }
    const bool bBig = densityX < BIG_DOT_DENSITY && densityY < BIG_DOT_DENSITY;
    // Nodes counted rather than summed: far from the origin a step may be lost in the rounding of
    // the coordinates, and a sum would then never reach the far edge. The density bounds the counts
    // by the client size; a view whose corners come the other way round has none.
    const auto lastNode = [](double range, double step)
    { return range < 0 ? -1 : static_cast<int>(range / step); };
    const int columns = lastNode(bottomRight.x - topLeft.x, m_step.x);
    const int rows = lastNode(topLeft.y - bottomRight.y, m_step.y);
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j)
        {
            const POINT pixel =
                m_pView->RealToClient(CRealPoint(topLeft.x + i * m_step.x, bottomRight.y + j * m_step.y));
            pDC->SetPixel(pixel, 0);
            if (bBig)
                for (const POINT offset : {POINT{-1, 0}, POINT{1, 0}, POINT{0, -1}, POINT{0, 1}})
                    pDC->SetPixel(pixel.x + offset.x, pixel.y + offset.y, 0);
        }
}
