#include "platform/ui/Edit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>

#include "platform/ui/QtText.h"

namespace
{
// Reports the field's changes and focus to the window that holds it now (subclassing may hand
// the widget to another window object).
class CEditWidget : public QLineEdit
{
public:
    explicit CEditWidget(QWidget* pParent) : QLineEdit(pParent)
    {
        connect(this, &QLineEdit::textChanged, this, [this] { Notify(EN_CHANGE); });
    }

protected:
    void focusInEvent(QFocusEvent* pEvent) override
    {
        QLineEdit::focusInEvent(pEvent);
        Notify(EN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* pEvent) override
    {
        QLineEdit::focusOutEvent(pEvent);
        Notify(EN_KILLFOCUS);
    }

private:
    void Notify(UINT nCode)
    {
        CWnd* pWnd = CWnd::FromWidget(this);
        CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
        if (pParent)
            pParent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(pWnd->GetDlgCtrlID()), nCode),
                                 reinterpret_cast<LPARAM>(pWnd->m_hWnd));
    }
};

QLineEdit* LineEdit(const CWnd* pWnd)
{
    return qobject_cast<QLineEdit*>(pWnd->GetWidget());
}

QColor ToQColor(COLORREF color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}
} // namespace

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("Edit", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CEdit::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pEdit = new CEditWidget(pParentWidget);
    pEdit->setReadOnly((dwStyle & ES_READONLY) != 0);
    if (dwStyle & ES_RIGHT)
        pEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return pEdit;
}

void CEdit::SetWidgetText(const CString& strText)
{
    if (QLineEdit* pEdit = LineEdit(this))
        pEdit->setText(ToQString(strText));
}

CString CEdit::GetWidgetText() const
{
    const QLineEdit* pEdit = LineEdit(this);
    return pEdit ? FromQString(pEdit->text()) : CString();
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    const QLineEdit* pEdit = LineEdit(this);
    if (!pEdit)
        return;
    if (pEdit->hasSelectedText())
    {
        nStartChar = pEdit->selectionStart();
        nEndChar = pEdit->selectionEnd();
    }
    else
        nStartChar = nEndChar = pEdit->cursorPosition();
}

void CEdit::SetSel(int nStartChar, int nEndChar)
{
    QLineEdit* pEdit = LineEdit(this);
    if (!pEdit)
        return;
    if (nStartChar == nEndChar)
        pEdit->setCursorPosition(nStartChar);
    else
        pEdit->setSelection(nStartChar, nEndChar - nStartChar);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText)
{
    if (QLineEdit* pEdit = LineEdit(this))
        pEdit->insert(ToQString(lpszNewText ? lpszNewText : ""));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    QLineEdit* pEdit = LineEdit(this);
    if (!pEdit)
        return FALSE;
    pEdit->setReadOnly(bReadOnly != FALSE);
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    return TRUE;
}

void CEdit::LimitText(int nChars)
{
    if (QLineEdit* pEdit = LineEdit(this))
        pEdit->setMaxLength(nChars > 0 ? nChars : 32767);
}

int CEdit::GetCaretX() const
{
    const QLineEdit* pEdit = LineEdit(this);
    if (!pEdit)
        return 0;
    const QString text = pEdit->text().left(pEdit->cursorPosition());
    return pEdit->contentsRect().left() + pEdit->fontMetrics().horizontalAdvance(text);
}

BOOL CEdit::GetControlColors(COLORREF*, COLORREF*)
{
    return FALSE;
}

void CEdit::RefreshColors()
{
    QLineEdit* pEdit = LineEdit(this);
    if (!pEdit)
        return;
    COLORREF crText = 0;
    COLORREF crBackground = 0;
    if (!GetControlColors(&crText, &crBackground))
        return;
    QPalette palette = pEdit->palette();
    palette.setColor(QPalette::Text, ToQColor(crText));
    palette.setColor(QPalette::Base, ToQColor(crBackground));
    pEdit->setPalette(palette);
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QLineEdit* pEdit = LineEdit(this);
    switch (message)
    {
    case WM_CUT:
        if (pEdit && !pEdit->isReadOnly())
            pEdit->cut();
        return 0;
    case WM_COPY:
        if (pEdit)
            pEdit->copy();
        return 0;
    case WM_PASTE:
        if (pEdit && !pEdit->isReadOnly())
            pEdit->paste();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
