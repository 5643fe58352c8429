#pragma once

#include "platform/win/Types.h"

class CDC;

// Kinds of the layers of a live channel window; a window holds at most one layer of a kind.
inline constexpr int LAYER_KIND_ARROW = 8;
inline constexpr int LAYER_KIND_IMAGE_2D = 9;
inline constexpr int LAYER_KIND_IMAGE_3D = 10;
inline constexpr int LAYER_KIND_OSCI = 11;
inline constexpr int LAYER_KIND_TIP = 12;
inline constexpr int LAYER_KIND_3D_MODES = 13;
inline constexpr int LAYER_KIND_LITHO = 14;
inline constexpr int LAYER_KIND_POINTS = 15;
inline constexpr int LAYER_KIND_TRANSPARENT_COLOR = 16;

// One drawing of a window's picture, stacked with the others in drawing order. A layer that draws
// directly paints onto the device context inside its rectangle (inclusive, in the coordinates of
// the window's cell). GUI thread only.
class CLayer
{
public:
    explicit CLayer(int iKind) : m_iKind(iKind) {}
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;
    virtual ~CLayer() = default;

    virtual BOOL DrawsDirectly() const { return FALSE; }
    // Ready for a full drawing; the active flag.
    virtual BOOL Prepare() { return m_bActive ? TRUE : FALSE; }
    virtual void GetRect(RECT* pRect) const = 0;
    // A single line (bSingleLine with iLine) or the whole picture. The base draws nothing and
    // answers the active flag.
    virtual BOOL Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL bSingleLine, int iLine);

    int GetKind() const { return m_iKind; }
    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    // After the window was laid out: the rectangle is taken from GetRect.
    void Place();
    RECT GetBounds() const { return m_rect; }
    // Draw, clipped to the rectangle; nothing for an inactive layer.
    BOOL DrawClipped(CDC* pDC, BOOL bSingleLine, int iLine);

private:
    int m_iKind;
    bool m_bActive = false;
    RECT m_rect{};
};
