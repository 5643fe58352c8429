#pragma once

#include <functional>

#include "platform/ui/GdiTypes.h"
#include "platform/win/Types.h"

class CDC;
class CWnd;

// Flags of the font dialog: the screen's fonts, and the choice starts from the given font.
inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
// The text colour is chosen too (after the font), starting from the given colour.
inline constexpr DWORD CF_EFFECTS = 0x00000100;

// The font chooser: DoModal shows it modally and, on OK, m_lf holds the chosen face, height (in
// device pixels, negative: the character height), weight and effects. A test answers it through
// SetFontDialogTestHook. GUI thread only.
class CFontDialog
{
public:
    CFontDialog(const LOGFONT* plfInitial, DWORD dwFlags, CDC* pPrinterDC = nullptr,
                CWnd* pParentWnd = nullptr);
    // With CF_EFFECTS, the colour the choice starts from.
    void SetColor(COLORREF color) { m_crColor = color; }
    virtual ~CFontDialog() = default;

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();
    void GetCurrentFont(LOGFONT* plf) const
    {
        if (plf)
            *plf = m_lf;
    }
    // The chosen text colour (the starting one without CF_EFFECTS).
    COLORREF GetColor() const { return m_crColor; }

    LOGFONT m_lf{};
    DWORD m_dwFlags;

private:
    CWnd* m_pParentWnd;
    COLORREF m_crColor = 0;
};

// Answers the dialog in place of a person: called with the font and the text colour the dialog
// starts from, which it may change; TRUE is OK. An empty hook shows the dialog again.
using FontDialogTestHook = std::function<BOOL(LOGFONT& font, COLORREF& color)>;
void SetFontDialogTestHook(FontDialogTestHook hook);
