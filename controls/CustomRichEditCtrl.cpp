#include "controls/CustomRichEditCtrl.h"

#include "controls/TextProperties.h"
#include "foundation/CharFormats.h"

BEGIN_MESSAGE_MAP(CCustomRichEditCtrl, CRichEditCtrl)
ON_WM_KEYDOWN()
ON_CONTROL_REFLECT(EN_CHANGE, &CCustomRichEditCtrl::OnChange)
END_MESSAGE_MAP()

CCustomRichEditCtrl::~CCustomRichEditCtrl() = default;

void CCustomRichEditCtrl::OnKeyDown(UINT, UINT, UINT)
{
    // Shortcuts keep the format where it is.
    if (!(GetKeyState(VK_CONTROL) & 0x8000) && m_pTextProperties && GetParent())
    {
        long nStart = 0;
        long nEnd = 0;
        GetSel(nStart, nEnd);
        CHARFORMAT2 format;
        GetSelectionCharFormat(format);
        LOGFONT font;
        m_pTextProperties->GetFont(font);
        LogFontToCharFormat(format, font);
        // Back to the base line: a character typed after a superscript is not raised.
        format.dwMask |= CFM_SUBSCRIPT | CFM_OFFSET;
        format.dwEffects &= ~(CFE_SUPERSCRIPT | CFE_SUBSCRIPT);
        SetSel(nEnd, nEnd);
        SetSelectionCharFormat(format);
        // Setting an empty selection again would take the insertion format back.
        if (nStart != nEnd)
            SetSel(nStart, nEnd);
    }
    Default();
}

void CCustomRichEditCtrl::OnChange()
{
    TakeText();
}

void CCustomRichEditCtrl::TakeText()
{
    if (!GetSafeHwnd() || !m_bChangeNotification || !m_pTextProperties)
        return;
    CWnd* pParent = GetParent();
    if (!pParent)
        return;
    m_pTextProperties->SetEdited(true);
    CFormattedString text = m_pTextProperties->GetText();
    text.FromRichEdit(this);
    m_pTextProperties->SetText(text);
    pParent->SendMessage(WM_RICH_TEXT_CHANGED);
}
