#include "controls/ButtonHisChar.h"

#include <algorithm>
#include <cmath>

#include "foundation/BrushManager.h"
#include "platform/ui/Brush.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"

void CButtonHisChar::SetValues(const int* piValues, int count)
{
    if (piValues && count > 0)
        m_arrValues.assign(piValues, piValues + count);
    else
        m_arrValues.clear();
    if (GetSafeHwnd())
        Invalidate();
}

void CButtonHisChar::Draw(CDC* pDC, const CRect& rcClient) const
{
    if (!pDC)
        return;
    pDC->FillSolidRect(&rcClient, RGB(255, 255, 255));
    if (m_arrValues.empty())
        return;
    const auto [itMin, itMax] = std::minmax_element(m_arrValues.begin(), m_arrValues.end());
    const double lfMin = *itMin;
    const double lfSpan = static_cast<double>(*itMax) - lfMin;
    const float f = static_cast<float>(rcClient.Width()) / static_cast<float>(m_arrValues.size());
    const int iHeight = rcClient.Height();
    CBrushManager* pBrushes = GetBrushManager();
    CBrush* pFrame = pBrushes ? pBrushes->GetBrush(FRAME_COLOR) : nullptr;
    float x = static_cast<float>(rcClient.left + LEFT_GAP);
    for (const int value : m_arrValues)
    {
        const int left = static_cast<int>(std::lround(x));
        const int right = static_cast<int>(std::lround(static_cast<float>(left) + f));
        x += f;
        // Equal values have no height scale: their bars stay empty.
        const int height = lfSpan > 0.0 ? static_cast<int>(iHeight * (value - lfMin) / lfSpan) : 0;
        if (height <= 0)
            continue;
        const CRect bar(left, rcClient.bottom - height, right, rcClient.bottom);
        pDC->FillSolidRect(&bar, BAR_COLOR);
        if (pFrame)
            pDC->FrameRect(&bar, pFrame);
    }
}

void CButtonHisChar::DrawItem(LPDRAWITEMSTRUCT)
{
    CClientDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    Draw(&dc, rcClient);
}
