#include "platform/kits/PPDrawManager.h"

#include <QLinearGradient>

#include "platform/ui/DCState.h"

namespace
{
struct Effect_t
{
    int nEffect;
    // The gradient's line in fractions of the rectangle.
    QPointF ptFrom;
    QPointF ptTo;
    bool bThreeColours;
};

constexpr Effect_t EFFECTS[] = {
    {EFFECT_HGRADIENT, {0, 0}, {1, 0}, false},
    {EFFECT_VGRADIENT, {0, 0}, {0, 1}, true},
    {EFFECT_HCGRADIENT, {0, 0}, {1, 0}, true},
    {EFFECT_DIAGGRADIENT, {0, 0}, {1, 1}, true},
};

QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

const Effect_t* FindEffect(int nEffect)
{
    for (const Effect_t& effect : EFFECTS)
        if (effect.nEffect == nEffect)
            return &effect;
    return nullptr;
}

// The gradient's colour at the fraction of its line.
QColor ColourAt(const QGradientStops& stops, double lfAt)
{
    for (int i = 1; i < stops.size(); ++i)
    {
        const double lfFrom = stops[i - 1].first;
        const double lfTo = stops[i].first;
        if (lfAt > lfTo)
            continue;
        const double lfPart = lfTo > lfFrom ? (lfAt - lfFrom) / (lfTo - lfFrom) : 0.0;
        const QColor& from = stops[i - 1].second;
        const QColor& to = stops[i].second;
        const auto mix = [lfPart](int a, int b) { return static_cast<int>(a + (b - a) * lfPart + 0.5); };
        return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
    }
    return stops.isEmpty() ? QColor() : stops.back().second;
}

QPointF At(const QRect& rect, const QPointF& fraction)
{
    return QPointF(rect.left() + fraction.x() * rect.width(), rect.top() + fraction.y() * rect.height());
}
} // namespace

void CPPDrawManager::FillEffect(CDC* pDC, int nEffect, LPCRECT lpRect, COLORREF clrBegin, COLORREF clrMid,
                                COLORREF clrEnd, BYTE granularity, BYTE)
{
    HDC__* pState = pDC ? LookUpDC(pDC->m_hDC) : nullptr;
    QPainter* pPainter = pState && lpRect ? pState->Painter() : nullptr;
    if (!pPainter)
        return;
    const QRect rect = pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (rect.isEmpty())
        return;
    pPainter->save();
    pState->UseClip(pPainter);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const Effect_t* pEffect = FindEffect(nEffect);
    if (!pEffect)
        pPainter->fillRect(rect, ToQColor(clrBegin));
    else
    {
        QLinearGradient gradient(At(rect, pEffect->ptFrom), At(rect, pEffect->ptTo));
        gradient.setColorAt(0, ToQColor(clrBegin));
        if (pEffect->bThreeColours)
            gradient.setColorAt(0.5, ToQColor(clrMid));
        gradient.setColorAt(1, ToQColor(clrEnd));
        if (granularity <= 1)
            pPainter->fillRect(rect, gradient);
        else
        {
            // Bands across the gradient's main direction, each the colour at its start.
            const bool bAcross = pEffect->ptTo.x() > 0;
            const int iLength = bAcross ? rect.width() : rect.height();
            for (int i = 0; i < iLength; i += granularity)
            {
                const QColor colour = ColourAt(gradient.stops(), static_cast<double>(i) / iLength);
                const QRect strip = bAcross ? QRect(rect.left() + i, rect.top(), granularity, rect.height())
                                            : QRect(rect.left(), rect.top() + i, rect.width(), granularity);
                pPainter->fillRect(strip & rect, colour);
            }
        }
    }
    pPainter->restore();
    pState->bDrawn = true;
}
