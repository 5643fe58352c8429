#include "view/LutSlopePicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/win/Rect.h"

void CLutSlopePicture::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    if (w < 4 || h < 4)
        return;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    const COLORREF curve = bEnabled ? CURVE_COLOUR : DISABLED_COLOUR;
    const COLORREF slope = bEnabled ? SLOPE_COLOUR : DISABLED_COLOUR;
    // The curve rises from the bottom left to the top right; with a zero end slope it ends flat.
    const auto height = [this](double t)
    {
        return m_eKind == KIND_ZERO ? 0.5 - 0.5 * std::cos(3.14159265358979 * t)
                                    : t + 0.25 * std::sin(2.0 * 3.14159265358979 * t);
    };
    const int margin = std::max(1, std::min(w, h) / 8);
    const auto toPoint = [&](double t, double v)
    {
        return POINT{client.left + margin + static_cast<int>(std::lround(t * (w - 2 * margin - 1))),
                     client.bottom - 1 - margin - static_cast<int>(std::lround(v * (h - 2 * margin - 1)))};
    };
    std::vector<POINT> points;
    for (int i = 0; i <= 16; ++i)
        points.push_back(toPoint(i / 16.0, height(i / 16.0)));
    const int saved = pDC->SaveDC();
    CPen curvePen(PS_SOLID, 1, curve);
    pDC->SelectObject(&curvePen);
    pDC->Polyline(points.data(), static_cast<int>(points.size()));
    CPen slopePen(PS_SOLID, 1, slope);
    pDC->SelectObject(&slopePen);
    if (m_eKind == KIND_SMOOTH)
    {
        // The control points the curve passes through.
        for (const double t : {0.15, 0.5, 0.85})
        {
            const POINT p = toPoint(t, height(t));
            pDC->Ellipse(p.x - 1, p.y - 1, p.x + 2, p.y + 2);
        }
    }
    else
    {
        // The tangent at the last point: along the curve, or level for the zero slope.
        const POINT end = toPoint(1.0, height(1.0));
        const double endSlope = m_eKind == KIND_ZERO ? 0.0 : 1.0 + 0.5 * 3.14159265358979;
        const POINT back = toPoint(0.75, height(1.0) - 0.25 * endSlope);
        pDC->MoveTo(back);
        pDC->LineTo(end);
    }
    pDC->RestoreDC(saved);
}
