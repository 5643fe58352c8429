#include "console/LayerChannelViewer.h"

#include <cmath>

#include "console/ParentChannelsView.h"

CLayerChannelViewer::CLayerChannelViewer(int iKind, CParentChannelsView* pView, int iWindow)
    : CLayer(iKind), m_pView(pView), m_iWindow(iWindow)
{
}

CViewerSettings* CLayerChannelViewer::GetWindowSettings() const
{
    return m_pView ? m_pView->GetWindowSettings(m_iWindow) : nullptr;
}

int CLayerChannelViewer::GetMargin() const
{
    return m_pView ? m_pView->GetMargin() : 0;
}

RECT CLayerChannelViewer::GetLayerRect() const
{
    return m_pView ? m_pView->GetLayerRect(m_iWindow) : RECT{};
}

RECT CLayerChannelViewer::GetImageArea() const
{
    const RECT cell = GetLayerRect();
    const int m = GetMargin();
    return {m, m, (cell.right - cell.left) - m, (cell.bottom - cell.top) - m};
}

void CLayerChannelViewer::GetBand(int iLine, int n, int iLow, int iHigh, int* piFirst, int* piLast)
{
    if (n <= 0 || iLine < 0 || iLine >= n)
    {
        *piFirst = iLow;
        *piLast = iHigh;
        return;
    }
    const double h = iHigh - iLow + 1;
    *piFirst = iLow + static_cast<int>(std::lround(iLine * h / n));
    *piLast = iLow + static_cast<int>(std::lround((iLine + 1) * h / n)) - 1;
}
