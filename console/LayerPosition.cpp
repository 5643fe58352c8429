#include "console/LayerPosition.h"

#include <algorithm>
#include <cstdlib>

#include "console/ButtonXYPosition.h"
#include "platform/win/Rect.h"

namespace
{
constexpr std::uint32_t OPAQUE_ALPHA = 0xFF000000u;

bool IsDrawnStep(int iDashType, int u)
{
    switch (iDashType)
    {
    case 0:
        return true;
    case 1:
        return u % 24 < 18;
    case 2:
        return u % 6 < 3;
    case 3:
        return u % 24 < 9 || (u % 24 > 15 && u % 24 < 18);
    default:
        return false;
    }
}
} // namespace

CLayerPosition::CLayerPosition(int iKind, const CButtonXYPosition* pOwner) : CLayer(iKind), m_pOwner(pOwner)
{
}

BOOL CLayerPosition::Prepare()
{
    RECT rect{};
    GetRect(&rect);
    m_iWidth = std::max(0, static_cast<int>(rect.right - rect.left));
    m_iHeight = std::max(0, static_cast<int>(rect.bottom - rect.top));
    m_arrPixels.assign(static_cast<std::size_t>(m_iWidth) * m_iHeight, 0u);
    return CLayer::Prepare();
}

void CLayerPosition::GetRect(RECT* pRect) const
{
    *pRect = RECT{};
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->GetClientRect(pRect);
}

std::uint32_t CLayerPosition::OpaquePixel(COLORREF crColor)
{
    return OPAQUE_ALPHA | (static_cast<std::uint32_t>(GetRValue(crColor)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(crColor)) << 8) | GetBValue(crColor);
}

std::uint32_t CLayerPosition::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return 0u;
    return m_arrPixels[static_cast<std::size_t>(y) * m_iWidth + x];
}

void CLayerPosition::SetPixel(int x, int y, std::uint32_t uPixel)
{
    if (x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight)
        m_arrPixels[static_cast<std::size_t>(y) * m_iWidth + x] = uPixel;
}

void CLayerPosition::DrawLine(int x0, int y0, int x1, int y1, std::uint32_t uPixel, int iDashType, int iWidth)
{
    if (m_arrPixels.empty() || iWidth <= 0)
        return;
    const int iSide = iWidth + iWidth / 2;
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int iError = dx - dy;
    int x = x0;
    int y = y0;
    for (int u = 0;; ++u)
    {
        if (IsDrawnStep(iDashType, u))
            for (int j = y + iWidth - iSide; j < y + iWidth; ++j)
                for (int i = x + iWidth - iSide; i < x + iWidth; ++i)
                    SetPixel(i, j, uPixel);
        if (x == x1 && y == y1)
            break;
        const int iTwice = 2 * iError;
        if (iTwice > -dy)
        {
            iError -= dy;
            x += sx;
        }
        if (iTwice < dx)
        {
            iError += dx;
            y += sy;
        }
    }
}

void CLayerPosition::DrawLineFlipped(int x0, int y0, int x1, int y1, COLORREF crColor, int iDashType,
                                     int iWidth)
{
    DrawLine(x0, m_iHeight - y0 - 1, x1, m_iHeight - y1 - 1, OpaquePixel(crColor), iDashType, iWidth);
}

void CLayerPosition::LayOver(std::vector<std::uint32_t>& arrPicture, BYTE byAlpha) const
{
    if (arrPicture.size() != m_arrPixels.size())
        return;
    const std::uint32_t a = byAlpha;
    const auto mix = [a](std::uint32_t uOver, std::uint32_t uUnder, int iShift)
    {
        const std::uint32_t o = (uOver >> iShift) & 0xFFu;
        const std::uint32_t u = (uUnder >> iShift) & 0xFFu;
        return ((o * a + u * (255u - a) + 127u) / 255u) << iShift;
    };
    for (int y = 0; y < m_iHeight; ++y)
    {
        const std::uint32_t* pRow = &m_arrPixels[static_cast<std::size_t>(y) * m_iWidth];
        std::uint32_t* pOut = &arrPicture[static_cast<std::size_t>(m_iHeight - 1 - y) * m_iWidth];
        for (int x = 0; x < m_iWidth; ++x)
        {
            if (!(pRow[x] >> 24))
                continue;
            pOut[x] = a == 255u ? pRow[x]
                                : OPAQUE_ALPHA | mix(pRow[x], pOut[x], 16) | mix(pRow[x], pOut[x], 8) |
                                      mix(pRow[x], pOut[x], 0);
        }
    }
}
