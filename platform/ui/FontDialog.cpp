#include "platform/ui/FontDialog.h"

#include <QColorDialog>
#include <QFont>
#include <QFontDialog>
#include <QFontInfo>

#include <cstring>
#include <mutex>

#include "platform/ui/FontMapping.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Wnd.h"

namespace
{
std::mutex g_mutexHook;
FontDialogTestHook g_hook;

FontDialogTestHook GetHook()
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    return g_hook;
}

// The chosen font as the program describes it: the family as its face, the character height.
void ToLogFont(const QFont& font, LOGFONT* pFont)
{
    const QFontInfo info(font);
    pFont->lfHeight = -info.pixelSize();
    pFont->lfWeight = font.weight() >= QFont::Bold ? FW_BOLD : FW_NORMAL;
    pFont->lfItalic = font.italic() ? 1 : 0;
    pFont->lfUnderline = font.underline() ? 1 : 0;
    pFont->lfStrikeOut = font.strikeOut() ? 1 : 0;
    const CString face = FromQString(font.family());
    std::memset(pFont->lfFaceName, 0, sizeof pFont->lfFaceName);
    std::strncpy(pFont->lfFaceName, face.GetString(), sizeof pFont->lfFaceName - 1);
}
} // namespace

CFontDialog::CFontDialog(const LOGFONT* plfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd)
    : m_dwFlags(dwFlags), m_pParentWnd(pParentWnd)
{
    if (plfInitial && (dwFlags & CF_INITTOLOGFONTSTRUCT))
        m_lf = *plfInitial;
}

INT_PTR CFontDialog::DoModal()
{
    if (const FontDialogTestHook hook = GetHook())
    {
        COLORREF color = m_crColor;
        if (!hook(m_lf, color))
            return IDCANCEL;
        if (m_dwFlags & CF_EFFECTS)
            m_crColor = color;
        return IDOK;
    }
    QWidget* pParent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
    bool bChosen = false;
    const QFont font = QFontDialog::getFont(&bChosen, MakeQFont(m_lf), pParent);
    if (!bChosen)
        return IDCANCEL;
    ToLogFont(font, &m_lf);
    if (m_dwFlags & CF_EFFECTS)
    {
        // Qt's font chooser has no colour: the colour chooser follows; cancelling it keeps the colour.
        const QColor start(GetRValue(m_crColor), GetGValue(m_crColor), GetBValue(m_crColor));
        const QColor chosen = QColorDialog::getColor(start, pParent);
        if (chosen.isValid())
            m_crColor = RGB(chosen.red(), chosen.green(), chosen.blue());
    }
    return IDOK;
}

void SetFontDialogTestHook(FontDialogTestHook hook)
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    g_hook = std::move(hook);
}
