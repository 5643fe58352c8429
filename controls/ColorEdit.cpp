#include "controls/ColorEdit.h"

#include "platform/ui/ControlMessages.h"

BEGIN_MESSAGE_MAP(CColorEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, &CColorEdit::OnChangeReflect)
ON_WM_KEYUP()
END_MESSAGE_MAP()

CColorEdit::CColorEdit(CWnd* pOwner, COLORREF crNormal, COLORREF crReadOnly, COLORREF crModified,
                       COLORREF crModifiedReadOnly, COLORREF crText)
    : CColorEditInterface(crNormal, crReadOnly, crModified, crModifiedReadOnly, crText), m_pOwnerWnd(pOwner)
{
}

CString CColorEdit::GetText() const
{
    CString strText;
    GetWindowText(strText);
    return strText;
}

void CColorEdit::SetText(const CString& strText)
{
    if (!GetSafeHwnd())
        return;
    SetWindowText(strText);
    m_strAppliedText = strText;
}

void CColorEdit::ApplyText()
{
    m_strAppliedText = GetText();
    OnChangeReflect();
}

void CColorEdit::RevertText()
{
    SetText(m_strAppliedText);
}

void CColorEdit::SetEditable()
{
    m_bReadOnly = false;
    OnChangeReflect();
}

bool CColorEdit::IsModified() const
{
    return GetText() != m_strAppliedText;
}

BOOL CColorEdit::GetControlColors(COLORREF* pText, COLORREF* pBackground)
{
    return CtlColor(pText, pBackground);
}

void CColorEdit::OnChangeReflect()
{
    if (!GetSafeHwnd())
        return;
    RefreshColors();
    if (m_pOwnerWnd)
        m_pOwnerWnd->SendMessage(WM_COLOR_EDIT_CHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void CColorEdit::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_ESCAPE)
        RevertText();
    else if (nChar == VK_RETURN && m_pOwnerWnd)
        m_pOwnerWnd->PostMessage(WM_COLOR_EDIT_ENTER, 0, reinterpret_cast<LPARAM>(this));
    Default();
}
