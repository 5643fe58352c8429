#include "litho/LithoDesignView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "litho/LithoSettings.h"

namespace
{
std::atomic<CLithoDesignView*> s_pDesignView{nullptr};
// The design grid, in percent of the lithography size.
constexpr double GRID_PERCENT = 1.0;

class CTipLock
{
public:
    explicit CTipLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CTipLock() { LeaveCriticalSection(&m_section); }
    CTipLock(const CTipLock&) = delete;
    CTipLock& operator=(const CTipLock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};
} // namespace

RECT CLithoDesignView::GetDrawingArea() const
{
    const LONG side =
        std::min(m_rectClient.right - m_rectClient.left, m_rectClient.bottom - m_rectClient.top);
    return RECT{m_rectClient.left, m_rectClient.top, m_rectClient.left + std::max<LONG>(side, 0),
                m_rectClient.top + std::max<LONG>(side, 0)};
}

CRealPoint CLithoDesignView::ClientToDesign(POINT point, bool bSnap) const
{
    const RECT area = GetDrawingArea();
    const double size = GetLithoSizeNanometers();
    const double width = area.right - area.left - 1;
    const double height = area.bottom - area.top - 1;
    CRealPoint design(width > 0 ? (point.x - area.left) * size / width - size / 2 : 0.0,
                      height > 0 ? size / 2 - (point.y - area.top) * size / height : 0.0);
    if (bSnap)
    {
        const double grid = size * GRID_PERCENT / 100.0;
        if (grid > 0)
            design = CRealPoint(std::round(design.x / grid) * grid, std::round(design.y / grid) * grid);
    }
    return design;
}

CPoint CLithoDesignView::DesignToClient(const CRealPoint& point, const CRealPoint* pExtent,
                                        const RECT* pRect) const
{
    const double size = GetLithoSizeNanometers();
    return LithoDesignToClient(point, pExtent ? *pExtent : CRealPoint(size, size),
                               pRect ? *pRect : GetDrawingArea());
}

double CLithoDesignView::GetSizePercent(double lfPercent) const
{
    return GetLithoSizeNanometers() * lfPercent / 100.0;
}

CRealPoint CLithoDesignView::GetTipPosition() const
{
    CTipLock lock(m_csTip);
    return m_tip;
}

void CLithoDesignView::SetTipPosition(double x, double y, CLithoInstruction* pInstruction)
{
    CTipLock lock(m_csTip);
    m_tip = CRealPoint(x, y);
    m_pTipInstruction = pInstruction;
}

CLithoInstruction* CLithoDesignView::GetTipInstruction() const
{
    CTipLock lock(m_csTip);
    return m_pTipInstruction;
}

CPoint LithoDesignToClient(const CRealPoint& point, const CRealPoint& extent, const RECT& rect)
{
    if (extent.x == 0.0 || extent.y == 0.0)
        return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const double column = rect.left + (point.x + extent.x / 2) * (rect.right - rect.left - 1) / extent.x;
    const double row = rect.top + (extent.y / 2 - point.y) * (rect.bottom - rect.top - 1) / extent.y;
    return CRealPoint(column, row).ToPoint();
}

double GetLithoSizeNanometers()
{
    const CLithoSettings* pSettings = GetLithoSettings();
    return pSettings ? pSettings->GetSize() : CLithoSettings().GetSize();
}

CLithoDesignView* GetLithoDesignView()
{
    return s_pDesignView.load(std::memory_order_acquire);
}

void SetLithoDesignView(CLithoDesignView* pView)
{
    s_pDesignView.store(pView, std::memory_order_release);
}
