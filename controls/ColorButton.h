#pragma once

#include "platform/ui/Button.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"

class CDC;

// A push button painted in colours of the owner's choice: face, caption and disabled caption,
// with a raised or sunken bevel of some rings and, on request, a small figure (a stick with rays
// and two orange strokes) over the face. The dialog item must be owner-drawn (BS_OWNERDRAW).
// GUI thread only.
class CColorButton : public CButton
{
public:
    CColorButton() = default;

    // Takes the dialog's item over with the colours and bevel (its absolute value the number of
    // rings, negative for sunken); false, with nothing stored, when the item cannot be taken.
    bool AttachToItem(int nID, CWnd* pParent, COLORREF clrFace, COLORREF clrCaption,
                      COLORREF clrDisabledCaption, int iBevel);
    // 1 draws the figure, 0 not; takes effect at the next paint.
    void SetColor(int iMarker) { m_iMarker = iMarker; }
    void SetCaptionColor(COLORREF clrCaption, bool bRedraw);
    // The face colour.
    void SetFrameColor(COLORREF clrFace, bool bRedraw);
    COLORREF GetCaptionColor() const { return m_clrCaption; }
    COLORREF GetFaceColor() const { return m_clrFace; }
    int GetBevel() const { return m_iBevel; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The caption colour of the figure while the button is disabled.
    static constexpr COLORREF DISABLED_FIGURE_COLOR = RGB(0x8C, 0x8C, 0x8C);

protected:
    void FillFace(CDC* pDC, const CRect& rect) const;
    // The rings of the bevel inside the rectangle, outermost first.
    static void DrawBevel(CDC* pDC, CRect rect, int iBevel);
    void DrawCaption(CDC* pDC, const CRect& rect, COLORREF clrCaption, const CString& strCaption) const;
    static void DrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clrLine);
    void DrawMarkerFigure(CDC* pDC, const CRect& rect) const;
    // From and to points given as fractions of the rectangle's width and height, each axis mirrored
    // on request.
    static void DrawScaledLine(CDC* pDC, const CRect& rect, double lfX1, double lfY1, double lfX2,
                               double lfY2, bool bMirrorX, bool bMirrorY);

private:
    COLORREF m_clrCaption = RGB(0, 0, 0);
    COLORREF m_clrFace = RGB(0xC0, 0xC0, 0xC0);
    COLORREF m_clrDisabledCaption = RGB(0x7E, 0x7E, 0x7E);
    int m_iBevel = 2;
    int m_iMarker = 0;
};
