#pragma once

#include <cstdint>
#include <vector>

#include "console/Layer.h"

class CButtonXYPosition;

// A layer of the position window's XY picture: a bitmap of the picture's size, rows from the
// bottom, pixels 0xAARRGGBB, which it paints when the picture prepares and the picture then lays
// over the others; a pixel of alpha 0 lets the layers below show. GUI thread only.
class CLayerPosition : public CLayer
{
public:
    // The owner is not owned; without one the layer has no bitmap and draws nothing.
    CLayerPosition(int iKind, const CButtonXYPosition* pOwner);

    // A cleared bitmap of the owner's client size; the active flag.
    BOOL Prepare() override;
    // The owner's client rectangle; empty without owner.
    void GetRect(RECT* pRect) const override;

    // Bresenham steps from (x0, y0) to (x1, y1), both ends included, rows counted from the bottom.
    // Dash type 0 paints every step u, 1 those with u mod 24 < 18, 2 u mod 6 < 3, 3 u mod 24 < 9
    // or 15 < u mod 24 < 18; another type paints none. A step paints a square of width + width / 2
    // whose far corner is (x + width - 1, y + width - 1); width 0 paints nothing.
    void DrawLine(int x0, int y0, int x1, int y1, std::uint32_t uPixel, int iDashType, int iWidth);
    // The same with rows counted from the top, in the colour made opaque.
    void DrawLineFlipped(int x0, int y0, int x1, int y1, COLORREF crColor, int iDashType, int iWidth);
    static std::uint32_t OpaquePixel(COLORREF crColor);

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    // The pixel at column x and row y from the bottom; 0 outside.
    std::uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t uPixel);
    // The layer's opaque pixels over a picture of its size, rows from the top, mixed with what
    // lies below at the opacity (255 covers it).
    void LayOver(std::vector<std::uint32_t>& arrPicture, BYTE byAlpha = 255) const;

protected:
    const CButtonXYPosition* GetOwner() const { return m_pOwner; }
    // The bitmap's rows from the bottom; null while it is empty.
    std::uint32_t* GetPixels() { return m_arrPixels.empty() ? nullptr : m_arrPixels.data(); }

private:
    const CButtonXYPosition* m_pOwner;
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<std::uint32_t> m_arrPixels;
};
