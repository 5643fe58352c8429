#pragma once

#include "platform/ui/Button.h"
#include "platform/win/Rect.h"

class CDC;

// A small owner-drawn button showing where values lie in a full range mapped to [-1, 1]: a green
// range, an optional red second one, optional held ranges in colours of their own, and a scale
// strip with the zero level and ticks at thirds. Bottom to top when vertical, else left to right.
// Every level setter draws it at once, unless the picture would be the one last drawn (levels
// moved within their pixels, same colours, flags and size): live bars are set on every scan line.
// Colours and flags take effect at the next drawing. It has no mouse behaviour. GUI thread only.
class CButtonMaxMinLevel : public CButton
{
public:
    CButtonMaxMinLevel() = default;

    // Each clamps both levels to [-1, 1] and draws when the picture changes.
    void SetLevels(float fUpper, float fLower);
    void SetSecondLevels(float fUpper, float fLower);
    void SetHeldLevels(float fUpper, float fLower);
    // No drawing.
    void SetBackgroundColors(COLORREF clrBackground, COLORREF clrHeldFirst, COLORREF clrHeldSecond);
    // One colour for the background and both held ranges, which hides the held ranges.
    void SetBackgroundColor(COLORREF clrBackground);
    // The colour of the first range; no drawing.
    void SetBarColor(COLORREF clrBar) { m_clrFirst = clrBar; }
    COLORREF GetBarColor() const { return m_clrFirst; }
    COLORREF GetBackgroundColor() const { return m_clrBackground; }

    float GetUpperLevel() const { return m_fUpper; }
    float GetLowerLevel() const { return m_fLower; }

    // Draws through a DC of its own window, whatever it is given (null included).
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The pixel of a level along a side n pixels long: -1 at 0, +1 at n - 1, 0 at n / 2.
    static int LevelToPixel(float fLevel, int nLength);
    // The look of an inactive bar: the background lightened, red and green by 1.16.
    static COLORREF InactiveBackground(COLORREF clrBackground);

    static constexpr COLORREF DEFAULT_BACKGROUND = RGB(0xC8, 0xC8, 0xC8);
    static constexpr COLORREF INACTIVE_STRIP_COLOR = RGB(0xA9, 0xA9, 0xA9);

    bool m_bShowSecondRange = false;
    bool m_bVertical = false;
    bool m_bScaleStrip = true;
    bool m_bShowHeldRanges = false;
    bool m_bInactive = false;

protected:
    void DrawRanges(CDC* pDC, float fFirstUpper, float fFirstLower, float fSecondUpper, float fSecondLower,
                    COLORREF clrFirst, COLORREF clrSecond, const CRect& rcBar) const;

private:
    // Everything the picture is made of: the client size, the flags, the colours and the pixels
    // of each range's ends.
    struct Look_t
    {
        int iWidth = -1;
        int iHeight = -1;
        bool tbFlags[5] = {};
        COLORREF tclrColours[5] = {};
        int tiPixels[8] = {};
        bool operator==(const Look_t&) const = default;
    };
    Look_t GetLook() const;
    void DrawIfChanged();
    void DrawStrip(CDC* pDC, const CRect& rcClient, const CRect& rcBar, int iHalf) const;

    COLORREF m_clrBackground = DEFAULT_BACKGROUND;
    float m_fLower = 0.0f;
    float m_fUpper = 0.0f;
    float m_fHeldLower = 0.0f;
    float m_fHeldUpper = 0.0f;
    COLORREF m_clrFirst = RGB(0x00, 0xFF, 0x00);
    COLORREF m_clrHeldFirst = DEFAULT_BACKGROUND;
    float m_fSecondLower = 0.0f;
    float m_fSecondUpper = 0.0f;
    // No setter changes the held second range.
    float m_fHeldSecondLower = 0.0f;
    float m_fHeldSecondUpper = 0.0f;
    COLORREF m_clrSecond = RGB(0xFF, 0x00, 0x00);
    COLORREF m_clrHeldSecond = DEFAULT_BACKGROUND;
    Look_t m_lastDrawn;
};
