#include "platform/ui/RichEditView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/ui/QtText.h"

namespace
{
QPlainTextEdit* Edit(const CWnd* pWnd)
{
    return qobject_cast<QPlainTextEdit*>(pWnd->GetWidget());
}

// Qt hands what is dragged over the text to the editor's viewport, and then to the editor's own
// handlers, which would insert the names of dragged files as text. A drag that carries file names
// is kept from both: refused by the viewport, Qt offers it to the editor's window, whose own
// handling (its filter comes before this one) takes it as WM_DROPFILES when the view accepts
// files; what that leaves goes on to the windows around the view.
class CFileDragBlocker : public QObject
{
public:
    explicit CFileDragBlocker(QPlainTextEdit* pEdit) : QObject(pEdit)
    {
        pEdit->viewport()->installEventFilter(this);
        pEdit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* pDrag = static_cast<QDropEvent*>(pEvent);
        if (!pDrag->mimeData() || !pDrag->mimeData()->hasUrls())
            return false;
        pDrag->ignore();
        return true;
    }
};

QColor ToQColor(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// The editor's line ends are single characters; the window text's are CR LF.
CString WithCrLf(CString text)
{
    text.Replace("\n", "\r\n");
    return text;
}

CString WithLf(CString text)
{
    text.Replace("\r\n", "\n");
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CRichEditView, CView)
ON_MESSAGE(EM_EXGETSEL, &CRichEditView::OnExGetSel)
ON_MESSAGE(EM_EXSETSEL, &CRichEditView::OnExSetSel)
ON_MESSAGE(EM_EXLINEFROMCHAR, &CRichEditView::OnExLineFromChar)
ON_MESSAGE(EM_HIDESELECTION, &CRichEditView::OnHideSelection)
ON_MESSAGE(EM_SETCHARFORMAT, &CRichEditView::OnSetCharFormat)
END_MESSAGE_MAP()

CRichEditView::~CRichEditView() = default;

QWidget* CRichEditView::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pEdit = new QPlainTextEdit(pParentWidget);
    pEdit->setReadOnly((dwStyle & ES_READONLY) != 0);
    pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    pEdit->setFrameShape(QFrame::NoFrame);
    new CFileDragBlocker(pEdit);
    QObject::connect(pEdit->document(), &QTextDocument::contentsChanged, pEdit,
                     [this] { OnDocumentChanged(); });
    QObject::connect(pEdit, &QPlainTextEdit::cursorPositionChanged, pEdit,
                     [this]
                     {
                         if (m_hWnd)
                             OnSelChange();
                     });
    return pEdit;
}

void CRichEditView::OnDocumentChanged()
{
    const QPlainTextEdit* pEdit = Edit(this);
    if (!pEdit || m_bColouring)
        return;
    // Format changes alone leave the text as it was.
    const CString strText = FromQString(pEdit->toPlainText());
    if (strText == m_strLastText)
        return;
    m_strLastText = strText;
    if (m_hWnd)
        NotifyParent(EN_CHANGE);
}

void CRichEditView::SetWidgetText(const CString& strText)
{
    if (QPlainTextEdit* pEdit = Edit(this))
        pEdit->setPlainText(ToQString(WithLf(strText)));
}

CString CRichEditView::GetWidgetText() const
{
    // Every change of the text has passed through OnDocumentChanged, which keeps it.
    return Edit(this) ? WithCrLf(m_strLastText) : CString();
}

void CRichEditView::ReplaceChangedText(const CString& strText)
{
    QPlainTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return;
    const CString strNew = WithLf(strText);
    const std::string& next = strNew.StdString();
    const std::string& last = m_strLastText.StdString();
    const std::size_t nShorter = std::min(next.size(), last.size());
    std::size_t nBegin = 0;
    while (nBegin < nShorter && next[nBegin] == last[nBegin])
        ++nBegin;
    if (nBegin == next.size() && nBegin == last.size())
        return;
    std::size_t nEnd = 0;
    while (nEnd < nShorter - nBegin && next[next.size() - 1 - nEnd] == last[last.size() - 1 - nEnd])
        ++nEnd;
    // Windows-1252 bytes are characters one for one, so the places hold in the document too.
    QTextCursor cursor(pEdit->document());
    cursor.beginEditBlock();
    cursor.setPosition(static_cast<int>(nBegin));
    cursor.setPosition(static_cast<int>(last.size() - nEnd), QTextCursor::KeepAnchor);
    cursor.insertText(ToQString(CString(std::string_view(next).substr(nBegin, next.size() - nEnd - nBegin))),
                      QTextCharFormat());
    cursor.endEditBlock();
}

int CRichEditView::GetTextLength() const
{
    const QPlainTextEdit* pEdit = Edit(this);
    // The document counts the separator after its last line too.
    return pEdit ? pEdit->document()->characterCount() - 1 : 0;
}

void CRichEditView::PlaceRange(long* pnStart, long* pnEnd) const
{
    const long nLength = GetTextLength();
    const auto place = [nLength](long cp) { return cp < 0 ? nLength : std::min(cp, nLength); };
    const long nStart = *pnStart < 0 ? nLength : place(*pnStart);
    *pnEnd = *pnStart < 0 ? nLength : place(*pnEnd);
    *pnStart = nStart;
}

void CRichEditView::GetSel(long& nStartChar, long& nEndChar) const
{
    nStartChar = nEndChar = 0;
    if (const QPlainTextEdit* pEdit = Edit(this))
    {
        const QTextCursor cursor = pEdit->textCursor();
        nStartChar = cursor.selectionStart();
        nEndChar = cursor.selectionEnd();
    }
}

void CRichEditView::SetSel(long nStartChar, long nEndChar)
{
    QPlainTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return;
    long nStart = nStartChar;
    long nEnd = nEndChar;
    PlaceRange(&nStart, &nEnd);
    QTextCursor cursor(pEdit->document());
    cursor.setPosition(static_cast<int>(nStart));
    cursor.setPosition(static_cast<int>(nEnd), QTextCursor::KeepAnchor);
    pEdit->setTextCursor(cursor);
}

int CRichEditView::LineFromChar(int iPosition) const
{
    const QPlainTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return 0;
    const QTextBlock block = pEdit->document()->findBlock(std::clamp(iPosition, 0, GetTextLength()));
    return block.isValid() ? block.blockNumber() : pEdit->document()->blockCount() - 1;
}

void CRichEditView::HideSelection(BOOL bHide)
{
    QPlainTextEdit* pEdit = Edit(this);
    if (!pEdit || m_bSelectionHidden == (bHide != FALSE))
        return;
    m_bSelectionHidden = bHide != FALSE;
    QPalette palette = pEdit->palette();
    const QPalette standard = pEdit->style() ? pEdit->style()->standardPalette() : QPalette();
    palette.setColor(QPalette::Highlight, m_bSelectionHidden ? palette.color(QPalette::Base)
                                                             : standard.color(QPalette::Highlight));
    palette.setColor(QPalette::HighlightedText, m_bSelectionHidden
                                                    ? palette.color(QPalette::Text)
                                                    : standard.color(QPalette::HighlightedText));
    pEdit->setPalette(palette);
}

BOOL CRichEditView::SetSelectionCharFormat(const CHARFORMAT2& cf)
{
    const QPlainTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return FALSE;
    const QTextCursor selection = pEdit->textCursor();
    return SetRangeCharFormat(selection.selectionStart(), selection.selectionEnd(), cf);
}

BOOL CRichEditView::SetRangeCharFormat(long nFirst, long nEnd, const CHARFORMAT2& cf)
{
    QPlainTextEdit* pEdit = Edit(this);
    if (!pEdit || !(cf.dwMask & CFM_COLOR))
        return FALSE;
    QTextCharFormat format;
    format.setForeground((cf.dwEffects & CFE_AUTOCOLOR) ? QBrush(pEdit->palette().color(QPalette::Text))
                                                        : QBrush(ToQColor(cf.crTextColor)));
    long nStart = nFirst;
    long nStop = nEnd;
    PlaceRange(&nStart, &nStop);
    // A cursor of its own, so the selection shown stays as it is.
    QTextCursor cursor(pEdit->document());
    cursor.setPosition(static_cast<int>(nStart));
    cursor.setPosition(static_cast<int>(nStop), QTextCursor::KeepAnchor);
    m_bColouring = true;
    cursor.mergeCharFormat(format);
    m_bColouring = false;
    return TRUE;
}

COLORREF CRichEditView::GetCharColor(int iPosition) const
{
    const QPlainTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return 0;
    const int iAt = std::clamp(iPosition, 0, std::max(GetTextLength() - 1, 0));
    const QTextBlock block = pEdit->document()->findBlock(iAt);
    // The character's own fragment; a line end takes the format Qt keeps for the block's end.
    QTextCharFormat format = block.charFormat();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
    {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && fragment.position() <= iAt && iAt < fragment.position() + fragment.length())
        {
            format = fragment.charFormat();
            break;
        }
    }
    const QColor color = format.foreground().style() == Qt::NoBrush ? pEdit->palette().color(QPalette::Text)
                                                                    : format.foreground().color();
    return RGB(color.red(), color.green(), color.blue());
}

BOOL CRichEditView::SetReadOnly(BOOL bReadOnly)
{
    QPlainTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return FALSE;
    pEdit->setReadOnly(bReadOnly != FALSE);
    return TRUE;
}

LRESULT CRichEditView::OnExGetSel(WPARAM, LPARAM lParam)
{
    long nStart = 0;
    long nEnd = 0;
    GetSel(nStart, nEnd);
    if (auto* pRange = reinterpret_cast<CHARRANGE*>(lParam))
        *pRange = {static_cast<LONG>(nStart), static_cast<LONG>(nEnd)};
    return nEnd;
}

LRESULT CRichEditView::OnExSetSel(WPARAM, LPARAM lParam)
{
    const auto* pRange = reinterpret_cast<const CHARRANGE*>(lParam);
    if (!pRange)
        return 0;
    SetSel(pRange->cpMin, pRange->cpMax);
    long nStart = 0;
    long nEnd = 0;
    GetSel(nStart, nEnd);
    return nEnd;
}

LRESULT CRichEditView::OnExLineFromChar(WPARAM, LPARAM lParam)
{
    return LineFromChar(static_cast<int>(lParam));
}

LRESULT CRichEditView::OnHideSelection(WPARAM wParam, LPARAM)
{
    HideSelection(wParam != 0 ? TRUE : FALSE);
    return 0;
}

LRESULT CRichEditView::OnSetCharFormat(WPARAM, LPARAM lParam)
{
    const auto* pFormat = reinterpret_cast<const CHARFORMAT2*>(lParam);
    return pFormat && SetSelectionCharFormat(*pFormat) ? 1 : 0;
}
