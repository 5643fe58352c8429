#include "platform/kits/PPDrawManager.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DCState.h"
#include "platform/ui/GdiObjectData.h"

namespace
{
enum class EffectAxis_t
{
    None,
    Across,
    Down,
    Diagonal,
    BumpAcross,
    BumpDown
};

struct Effect_t
{
    int nEffect;
    EffectAxis_t axis;
    // Where the middle colour lies along the run; 0 for a run from begin straight to end.
    float lfMiddle;
};

constexpr Effect_t EFFECTS[] = {
    {EFFECT_SOLID, EffectAxis_t::None, 0.0F},        {EFFECT_HGRADIENT, EffectAxis_t::Across, 0.0F},
    {EFFECT_VGRADIENT, EffectAxis_t::Down, 0.0F},    {EFFECT_HCGRADIENT, EffectAxis_t::Across, 0.5F},
    {EFFECT_VCGRADIENT, EffectAxis_t::Down, 0.5F},   {EFFECT_DIAGGRADIENT, EffectAxis_t::Diagonal, 0.5F},
    {EFFECT_HBUMP, EffectAxis_t::BumpAcross, 0.0F},  {EFFECT_VBUMP, EffectAxis_t::BumpDown, 0.0F},
    {EFFECT_METAL, EffectAxis_t::Down, 1.0F / 3.0F},
};

constexpr Effect_t UNKNOWN_EFFECT = {EFFECT_SOLID, EffectAxis_t::None, 0.0F};

const Effect_t& FindEffect(int nEffect)
{
    for (const Effect_t& effect : EFFECTS)
        if (effect.nEffect == nEffect)
            return effect;
    return UNKNOWN_EFFECT;
}

// Where the pixel lies along the effect's run, 0 to 1.
float RunPosition(EffectAxis_t axis, float u, float v)
{
    switch (axis)
    {
    case EffectAxis_t::Across:
        return u;
    case EffectAxis_t::Down:
        return v;
    case EffectAxis_t::Diagonal:
        return (u + v) / 2.0F;
    case EffectAxis_t::BumpAcross:
        return 1.0F - std::abs(2.0F * u - 1.0F);
    case EffectAxis_t::BumpDown:
        return 1.0F - std::abs(2.0F * v - 1.0F);
    case EffectAxis_t::None:
        break;
    }
    return 0.0F;
}

struct Rgb_t
{
    float r;
    float g;
    float b;
};

Rgb_t ToRgb(COLORREF crColor)
{
    return {static_cast<float>(GetRValue(crColor)), static_cast<float>(GetGValue(crColor)),
            static_cast<float>(GetBValue(crColor))};
}

Rgb_t Mix(const Rgb_t& a, const Rgb_t& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb_t RunColor(const Effect_t& effect, float s, const Rgb_t& begin, const Rgb_t& middle, const Rgb_t& end)
{
    if (effect.lfMiddle <= 0.0F)
        return Mix(begin, end, s);
    if (s < effect.lfMiddle)
        return Mix(begin, middle, s / effect.lfMiddle);
    return Mix(middle, end, (s - effect.lfMiddle) / (1.0F - effect.lfMiddle));
}

// A fixed grain in -1 .. 1 for the pixel and channel, the same at every fill.
float Grain(int x, int y, int nChannel)
{
    auto h = static_cast<unsigned>(x) * 73856093U ^ static_cast<unsigned>(y) * 19349663U ^
             static_cast<unsigned>(nChannel + 1) * 83492791U;
    h ^= h >> 13;
    h *= 0x5bd1e995U;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFF) / 32767.5F - 1.0F;
}

int ToLevel(float lfValue)
{
    return std::clamp(static_cast<int>(std::lround(lfValue)), 0, 255);
}

// Running sums along one axis of a w x h field: each value becomes the mean over 2r + 1 values.
void BoxBlur(std::vector<int>& field, int w, int h, int r, bool bAcross)
{
    if (r <= 0)
        return;
    const int n = bAcross ? w : h;
    const int lines = bAcross ? h : w;
    const int stride = bAcross ? 1 : w;
    const int lineStep = bAcross ? w : 1;
    std::vector<int> line(static_cast<std::size_t>(n));
    for (int l = 0; l < lines; ++l)
    {
        int* pLine = field.data() + static_cast<std::ptrdiff_t>(l) * lineStep;
        for (int i = 0; i < n; ++i)
            line[static_cast<std::size_t>(i)] = pLine[static_cast<std::ptrdiff_t>(i) * stride];
        int sum = 0;
        for (int i = 0; i < std::min(r, n); ++i)
            sum += line[static_cast<std::size_t>(i)];
        for (int i = 0; i < n; ++i)
        {
            if (i + r < n)
                sum += line[static_cast<std::size_t>(i + r)];
            if (i - r - 1 >= 0)
                sum -= line[static_cast<std::size_t>(i - r - 1)];
            pLine[static_cast<std::ptrdiff_t>(i) * stride] = sum / (2 * r + 1);
        }
    }
}
} // namespace

void CPPDrawManager::FillEffect(CDC* pDC, int nEffect, LPCRECT lpRect, COLORREF clrBegin, COLORREF clrMid,
                                COLORREF clrEnd, BYTE granularity, BYTE coloring) const
{
    HDC__* pState = pDC ? LookUpDC(pDC->m_hDC) : nullptr;
    if (!pState || !lpRect)
        return;
    const QRect rect = pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (rect.isEmpty())
        return;
    QImage image(rect.size(), QImage::Format_RGB32);
    if (image.isNull())
        return;
    const Effect_t& effect = FindEffect(nEffect);
    const Rgb_t begin = ToRgb(clrBegin);
    const Rgb_t middle = ToRgb(clrMid);
    const Rgb_t end = ToRgb(clrEnd);
    const float lfAmplitude = granularity / 8.0F;
    const float lfOwn = std::min<float>(coloring, 10.0F) / 10.0F;
    const float lfWidth = static_cast<float>(rect.width());
    const float lfHeight = static_cast<float>(rect.height());
    for (int y = 0; y < rect.height(); ++y)
    {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float v = (static_cast<float>(y) + 0.5F) / lfHeight;
        for (int x = 0; x < rect.width(); ++x)
        {
            const float u = (static_cast<float>(x) + 0.5F) / lfWidth;
            Rgb_t color = RunColor(effect, RunPosition(effect.axis, u, v), begin, middle, end);
            if (lfAmplitude > 0.0F)
            {
                const float lfCommon = Grain(x, y, 0) * (1.0F - lfOwn);
                color.r += lfAmplitude * (lfCommon + Grain(x, y, 1) * lfOwn);
                color.g += lfAmplitude * (lfCommon + Grain(x, y, 2) * lfOwn);
                color.b += lfAmplitude * (lfCommon + Grain(x, y, 3) * lfOwn);
            }
            pLine[x] = qRgb(ToLevel(color.r), ToLevel(color.g), ToLevel(color.b));
        }
    }
    DrawDeviceImage(pState, rect, image, QPainter::CompositionMode_Source, false);
}

void CPPDrawManager::DrawShadow(CDC* pDC, int x, int y, int cx, int cy, CBitmap* pMask, BOOL bGradient,
                                int nSpreadX, int nSpreadY) const
{
    HDC__* pState = pDC ? LookUpDC(pDC->m_hDC) : nullptr;
    HGDIOBJ__* pData = pMask ? LookUpGdiHandle(pMask->m_hObject, GdiKind_t::Bitmap) : nullptr;
    if (!pState || !pData || !pData->pBitmap)
        return;
    const QImage& mask = pData->pBitmap->ImageForReading();
    cx = std::min(cx, mask.width());
    cy = std::min(cy, mask.height());
    const int padX = bGradient ? std::max(nSpreadX, 0) : 0;
    const int padY = bGradient ? std::max(nSpreadY, 0) : 0;
    if (cx <= 0 || cy <= 0)
        return;
    const int w = cx + 2 * padX;
    const int h = cy + 2 * padY;
    std::vector<int> darkness(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int j = 0; j < cy; ++j)
    {
        const auto* pLine = reinterpret_cast<const QRgb*>(mask.constScanLine(j));
        for (int i = 0; i < cx; ++i)
            darkness[static_cast<std::size_t>(j + padY) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(i + padX)] = 255 - qGray(pLine[i]);
    }
    BoxBlur(darkness, w, h, padX, true);
    BoxBlur(darkness, w, h, padY, false);
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull())
        return;
    for (int j = 0; j < h; ++j)
    {
        auto* pLine = reinterpret_cast<QRgb*>(shadow.scanLine(j));
        for (int i = 0; i < w; ++i)
            pLine[i] = qRgba(0, 0, 0,
                             darkness[static_cast<std::size_t>(j) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(i)]);
    }
    const QPoint origin = pState->MapPoint(x, y);
    DrawDeviceImage(pState, QRect(origin.x() - padX, origin.y() - padY, w, h), shadow,
                    QPainter::CompositionMode_SourceOver, false);
}
