#include "platform/ui/RichEditCtrl.h"

#include <QMouseEvent>
#include <QObject>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstring>

#include "platform/ui/FontMapping.h"
#include "platform/ui/QtText.h"

namespace
{
// The face the program named, kept beside the installed family that shows it.
constexpr int PROPERTY_FACE = QTextFormat::UserProperty + 1;
constexpr int PROPERTY_CHARSET = QTextFormat::UserProperty + 2;
constexpr int PROPERTY_OFFSET = QTextFormat::UserProperty + 3;
constexpr int PROPERTY_LINK = QTextFormat::UserProperty + 4;
constexpr double TWIPS_PER_POINT = 20.0;

QColor ToQColor(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

QTextCharFormat ToQFormat(const CHARFORMAT2& cf)
{
    QTextCharFormat format;
    if (cf.dwMask & CFM_FACE)
    {
        format.setFontFamilies({ToQString(MapFontFace(cf.szFaceName))});
        format.setProperty(PROPERTY_FACE, QString::fromLatin1(cf.szFaceName));
    }
    if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0)
        format.setFontPointSize(cf.yHeight / TWIPS_PER_POINT);
    if (cf.dwMask & CFM_BOLD)
        format.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (cf.dwMask & CFM_ITALIC)
        format.setFontItalic((cf.dwEffects & CFE_ITALIC) != 0);
    if (cf.dwMask & CFM_UNDERLINE)
        format.setFontUnderline((cf.dwEffects & CFE_UNDERLINE) != 0);
    if (cf.dwMask & CFM_STRIKEOUT)
        format.setFontStrikeOut((cf.dwEffects & CFE_STRIKEOUT) != 0);
    if (cf.dwMask & CFM_CHARSET)
        format.setProperty(PROPERTY_CHARSET, static_cast<int>(cf.bCharSet));
    if (cf.dwMask & CFM_LINK)
        format.setProperty(PROPERTY_LINK, (cf.dwEffects & CFE_LINK) != 0);
    if (cf.dwMask & CFM_COLOR)
        format.setForeground((cf.dwEffects & CFE_AUTOCOLOR) ? QBrush(Qt::black)
                                                            : QBrush(ToQColor(cf.crTextColor)));
    if (cf.dwMask & CFM_SUBSCRIPT)
    {
        QTextCharFormat::VerticalAlignment alignment = QTextCharFormat::AlignNormal;
        if (cf.dwEffects & CFE_SUPERSCRIPT)
            alignment = QTextCharFormat::AlignSuperScript;
        else if (cf.dwEffects & CFE_SUBSCRIPT)
            alignment = QTextCharFormat::AlignSubScript;
        format.setVerticalAlignment(alignment);
    }
    if (cf.dwMask & CFM_OFFSET)
    {
        format.setProperty(PROPERTY_OFFSET, static_cast<int>(cf.yOffset));
        if (!(cf.dwMask & CFM_SUBSCRIPT))
            format.setVerticalAlignment(cf.yOffset > 0   ? QTextCharFormat::AlignSuperScript
                                        : cf.yOffset < 0 ? QTextCharFormat::AlignSubScript
                                                         : QTextCharFormat::AlignNormal);
    }
    return format;
}

void FromQFormat(const QTextCharFormat& format, CHARFORMAT2& cf)
{
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SUBSCRIPT | CFM_OFFSET |
                CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_CHARSET | CFM_LINK;
    cf.dwEffects = 0;
    if (format.boolProperty(PROPERTY_LINK))
        cf.dwEffects |= CFE_LINK;
    if (format.fontWeight() >= QFont::Bold)
        cf.dwEffects |= CFE_BOLD;
    if (format.fontItalic())
        cf.dwEffects |= CFE_ITALIC;
    if (format.fontUnderline())
        cf.dwEffects |= CFE_UNDERLINE;
    if (format.fontStrikeOut())
        cf.dwEffects |= CFE_STRIKEOUT;
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        cf.dwEffects |= CFE_SUPERSCRIPT;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        cf.dwEffects |= CFE_SUBSCRIPT;
    cf.yOffset = format.hasProperty(PROPERTY_OFFSET) ? format.intProperty(PROPERTY_OFFSET) : 0;
    cf.yHeight = static_cast<LONG>(format.fontPointSize() * TWIPS_PER_POINT + 0.5);
    cf.crTextColor = format.foreground().style() == Qt::NoBrush ? 0 : FromQColor(format.foreground().color());
    cf.bCharSet = static_cast<BYTE>(format.intProperty(PROPERTY_CHARSET));
    const QByteArray face = format.stringProperty(PROPERTY_FACE).toLatin1();
    std::memset(cf.szFaceName, 0, sizeof(cf.szFaceName));
    std::strncpy(cf.szFaceName, face.constData(), sizeof(cf.szFaceName) - 1);
}

QTextEdit* Edit(const CWnd* pWnd)
{
    return qobject_cast<QTextEdit*>(pWnd->GetWidget());
}

// Whether character i of the document is marked as a link.
bool IsLinkAt(QTextDocument* pDocument, int i)
{
    if (i < 0 || i >= pDocument->characterCount() - 1)
        return false;
    QTextCursor cursor(pDocument);
    // The format of a position is that of the character before it.
    cursor.setPosition(i + 1);
    return cursor.charFormat().boolProperty(PROPERTY_LINK);
}
} // namespace

// Hands the left-button presses on the edit's text area to the control.
class CRichEditNotifier : public QObject
{
public:
    CRichEditNotifier(QWidget* pViewport, CRichEditCtrl* pCtrl) : QObject(pViewport), m_pCtrl(pCtrl)
    {
        pViewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::MouseButtonPress)
            return false;
        const auto* pMouse = static_cast<const QMouseEvent*>(pEvent);
        if (pMouse->button() != Qt::LeftButton)
            return false;
        const QPoint point = pMouse->position().toPoint();
        return m_pCtrl->OnLinkPress(point.x(), point.y());
    }

private:
    CRichEditCtrl* m_pCtrl;
};

BEGIN_MESSAGE_MAP(CRichEditCtrl, CWnd)
ON_MESSAGE(EM_EXGETSEL, &CRichEditCtrl::OnExGetSel)
ON_MESSAGE(EM_EXSETSEL, &CRichEditCtrl::OnExSetSel)
ON_MESSAGE(EM_REPLACESEL, &CRichEditCtrl::OnReplaceSel)
ON_MESSAGE(EM_SETREADONLY, &CRichEditCtrl::OnSetReadOnly)
ON_MESSAGE(EM_GETCHARFORMAT, &CRichEditCtrl::OnGetCharFormat)
ON_MESSAGE(EM_SETCHARFORMAT, &CRichEditCtrl::OnSetCharFormat)
ON_MESSAGE(EM_GETEVENTMASK, &CRichEditCtrl::OnGetEventMask)
ON_MESSAGE(EM_SETEVENTMASK, &CRichEditCtrl::OnSetEventMask)
ON_MESSAGE(EM_SETBKGNDCOLOR, &CRichEditCtrl::OnSetBkgndColor)
ON_MESSAGE(EM_GETPARAFORMAT, &CRichEditCtrl::OnGetParaFormat)
ON_MESSAGE(EM_SETPARAFORMAT, &CRichEditCtrl::OnSetParaFormat)
END_MESSAGE_MAP()

CRichEditCtrl::~CRichEditCtrl() = default;

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("RICHEDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CRichEditCtrl::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pEdit = new QTextEdit(pParentWidget);
    pEdit->setReadOnly((dwStyle & ES_READONLY) != 0);
    pEdit->setFrameShape(QFrame::NoFrame);
    pEdit->setAcceptRichText(false);
    if (!(dwStyle & ES_MULTILINE))
    {
        pEdit->setLineWrapMode(QTextEdit::NoWrap);
        pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    pEdit->document()->setDocumentMargin(1);
    QObject::connect(pEdit->document(), &QTextDocument::contentsChanged, pEdit,
                     [this] { OnDocumentChanged(); });
    QObject::connect(pEdit, &QTextEdit::cursorPositionChanged, pEdit, [this] { OnSelectionMoved(); });
    QObject::connect(pEdit, &QTextEdit::selectionChanged, pEdit, [this] { OnSelectionMoved(); });
    new CRichEditNotifier(pEdit->viewport(), this);
    return pEdit;
}

bool CRichEditCtrl::OnLinkPress(int x, int y)
{
    QTextEdit* pEdit = Edit(this);
    CWnd* pParent = GetParent();
    if (!pEdit || !pParent || !(m_dwEventMask & ENM_LINK))
        return false;
    QTextDocument* pDocument = pEdit->document();
    const int iBoundary = pEdit->cursorForPosition(QPoint(x, y)).position();
    // The character under the mouse lies on either side of the nearest boundary.
    const QRect caret = pEdit->cursorRect(pEdit->cursorForPosition(QPoint(x, y)));
    int iAt = x < caret.left() ? iBoundary - 1 : iBoundary;
    if (!IsLinkAt(pDocument, iAt))
        iAt = iAt == iBoundary ? iBoundary - 1 : iBoundary;
    if (!IsLinkAt(pDocument, iAt))
        return false;
    int iFirst = iAt;
    while (IsLinkAt(pDocument, iFirst - 1))
        --iFirst;
    int iEnd = iAt + 1;
    while (IsLinkAt(pDocument, iEnd))
        ++iEnd;
    const QPoint client = pEdit->viewport()->mapTo(pEdit, QPoint(x, y));
    ENLINK notice{};
    notice.nmhdr = {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), EN_LINK};
    notice.msg = WM_LBUTTONDOWN;
    notice.wParam = MK_LBUTTON;
    notice.lParam = MAKELPARAM(client.x(), client.y());
    notice.chrg = {static_cast<LONG>(iFirst), static_cast<LONG>(iEnd)};
    return pParent->SendMessage(WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&notice)) != 0;
}

void CRichEditCtrl::OnSelectionMoved()
{
    const QTextEdit* pEdit = Edit(this);
    CWnd* pParent = GetParent();
    if (!pEdit || !pParent || !(m_dwEventMask & ENM_SELCHANGE))
        return;
    const QTextCursor cursor = pEdit->textCursor();
    SELCHANGE notice{};
    notice.nmhdr = {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), EN_SELCHANGE};
    notice.chrg = {static_cast<LONG>(cursor.selectionStart()), static_cast<LONG>(cursor.selectionEnd())};
    notice.seltyp = cursor.hasSelection() ? SEL_TEXT : SEL_EMPTY;
    if (notice.chrg.cpMin == m_lastSelection.cpMin && notice.chrg.cpMax == m_lastSelection.cpMax)
        return;
    m_lastSelection = notice.chrg;
    pParent->SendMessage(WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&notice));
}

void CRichEditCtrl::OnDocumentChanged()
{
    const QTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return;
    const CString strText = FromQString(pEdit->toPlainText());
    if (strText == m_strLastText)
        return;
    m_strLastText = strText;
    if (m_dwEventMask & ENM_CHANGE)
        NotifyParent(EN_CHANGE);
}

void CRichEditCtrl::SetWidgetText(const CString& strText)
{
    if (QTextEdit* pEdit = Edit(this))
    {
        // The new text takes the default format.
        QTextCursor cursor(pEdit->document());
        cursor.select(QTextCursor::Document);
        const QTextCharFormat format = ToQFormat(m_cfDefault);
        cursor.setCharFormat(format);
        cursor.insertText(ToQString(strText), format);
        QTextCursor start(pEdit->document());
        pEdit->setTextCursor(start);
        pEdit->setCurrentCharFormat(format);
    }
}

CString CRichEditCtrl::GetWidgetText() const
{
    const QTextEdit* pEdit = Edit(this);
    return pEdit ? FromQString(pEdit->toPlainText()) : CString();
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    CHARRANGE range{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    nStartChar = nEndChar = 0;
    if (const QTextEdit* pEdit = Edit(this))
    {
        const QTextCursor cursor = pEdit->textCursor();
        nStartChar = cursor.selectionStart();
        nEndChar = cursor.selectionEnd();
    }
}

void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText)
{
    SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(lpszNewText));
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
}

DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask)
{
    return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(dwEventMask)));
}

COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr)
{
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, static_cast<WPARAM>(bSysColor), cr));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& cf) const
{
    const QTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return 0;
    QTextCursor cursor = pEdit->textCursor();
    if (cursor.hasSelection())
    {
        // The format of a position is that of the character before it.
        cursor.setPosition(cursor.selectionStart() + 1);
        FromQFormat(cursor.charFormat(), cf);
    }
    else
        FromQFormat(pEdit->currentCharFormat(), cf);
    return cf.dwMask;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(const CHARFORMAT2& cf)
{
    return SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)) ? TRUE : FALSE;
}

BOOL CRichEditCtrl::SetDefaultCharFormat(const CHARFORMAT2& cf)
{
    return SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)) ? TRUE : FALSE;
}

BOOL CRichEditCtrl::SetAllCharFormat(const CHARFORMAT2& cf)
{
    return SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf)) ? TRUE : FALSE;
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const
{
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_LEFT;
    if (const QTextEdit* pEdit = Edit(this))
    {
        const Qt::Alignment alignment = pEdit->textCursor().blockFormat().alignment();
        if (alignment & Qt::AlignHCenter)
            pf.wAlignment = PFA_CENTER;
        else if (alignment & Qt::AlignRight)
            pf.wAlignment = PFA_RIGHT;
    }
    return pf.dwMask;
}

BOOL CRichEditCtrl::SetParaFormat(const PARAFORMAT& pf)
{
    return SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)) ? TRUE : FALSE;
}

LRESULT CRichEditCtrl::OnExGetSel(WPARAM, LPARAM lParam)
{
    auto* pRange = reinterpret_cast<CHARRANGE*>(lParam);
    long nStart = 0;
    long nEnd = 0;
    GetSel(nStart, nEnd);
    if (pRange)
        *pRange = {static_cast<LONG>(nStart), static_cast<LONG>(nEnd)};
    return nEnd;
}

LRESULT CRichEditCtrl::OnExSetSel(WPARAM, LPARAM lParam)
{
    const auto* pRange = reinterpret_cast<const CHARRANGE*>(lParam);
    QTextEdit* pEdit = Edit(this);
    if (!pRange || !pEdit)
        return 0;
    const int iLength = static_cast<int>(pEdit->toPlainText().size());
    const auto place = [iLength](LONG cp)
    { return cp < 0 ? iLength : std::min(static_cast<int>(cp), iLength); };
    // cpMin 0 and cpMax -1 select everything; cpMin -1 leaves no selection.
    const int iStart = pRange->cpMin < 0 ? iLength : place(pRange->cpMin);
    const int iEnd = pRange->cpMin < 0 ? iLength : place(pRange->cpMax);
    QTextCursor cursor(pEdit->document());
    cursor.setPosition(iStart);
    cursor.setPosition(iEnd, QTextCursor::KeepAnchor);
    pEdit->setTextCursor(cursor);
    return iEnd;
}

LRESULT CRichEditCtrl::OnSetReadOnly(WPARAM wParam, LPARAM)
{
    QTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return FALSE;
    pEdit->setReadOnly(wParam != 0);
    ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
    return TRUE;
}

LRESULT CRichEditCtrl::OnReplaceSel(WPARAM, LPARAM lParam)
{
    QTextEdit* pEdit = Edit(this);
    if (!pEdit)
        return 0;
    const char* pszText = reinterpret_cast<const char*>(lParam);
    QTextCursor cursor = pEdit->textCursor();
    cursor.insertText(ToQString(pszText ? pszText : ""), pEdit->currentCharFormat());
    pEdit->setTextCursor(cursor);
    return 0;
}

LRESULT CRichEditCtrl::OnGetCharFormat(WPARAM, LPARAM lParam)
{
    auto* pFormat = reinterpret_cast<CHARFORMAT2*>(lParam);
    return pFormat ? GetSelectionCharFormat(*pFormat) : 0;
}

LRESULT CRichEditCtrl::OnSetCharFormat(WPARAM wParam, LPARAM lParam)
{
    const auto* pFormat = reinterpret_cast<const CHARFORMAT2*>(lParam);
    QTextEdit* pEdit = Edit(this);
    if (!pFormat || !pEdit)
        return 0;
    const QTextCharFormat format = ToQFormat(*pFormat);
    if (wParam & SCF_SELECTION)
    {
        // A selection takes the format; an empty one makes it the insertion format.
        QTextCursor cursor = pEdit->textCursor();
        if (cursor.hasSelection())
            cursor.mergeCharFormat(format);
        else
            pEdit->mergeCurrentCharFormat(format);
        return 1;
    }
    MergeDefault(*pFormat);
    if (wParam & SCF_ALL)
    {
        QTextCursor cursor(pEdit->document());
        cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(format);
    }
    pEdit->mergeCurrentCharFormat(format);
    return 1;
}

void CRichEditCtrl::MergeDefault(const CHARFORMAT2& cf)
{
    CHARFORMAT2& d = m_cfDefault;
    const DWORD dwEffectMask = cf.dwMask & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                                            CFM_PROTECTED | CFM_SUBSCRIPT | CFE_AUTOCOLOR);
    d.dwEffects = (d.dwEffects & ~dwEffectMask) | (cf.dwEffects & dwEffectMask);
    if (cf.dwMask & CFM_COLOR)
        d.dwEffects = (d.dwEffects & ~CFE_AUTOCOLOR) | (cf.dwEffects & CFE_AUTOCOLOR);
    if (cf.dwMask & CFM_SIZE)
        d.yHeight = cf.yHeight;
    if (cf.dwMask & CFM_OFFSET)
        d.yOffset = cf.yOffset;
    if (cf.dwMask & CFM_COLOR)
        d.crTextColor = cf.crTextColor;
    if (cf.dwMask & CFM_CHARSET)
        d.bCharSet = cf.bCharSet;
    if (cf.dwMask & CFM_FACE)
        std::memcpy(d.szFaceName, cf.szFaceName, sizeof(d.szFaceName));
    d.dwMask |= cf.dwMask;
}

LRESULT CRichEditCtrl::OnGetEventMask(WPARAM, LPARAM)
{
    return static_cast<LRESULT>(m_dwEventMask);
}

LRESULT CRichEditCtrl::OnSetEventMask(WPARAM, LPARAM lParam)
{
    const DWORD dwOld = m_dwEventMask;
    m_dwEventMask = static_cast<DWORD>(lParam);
    if (const QTextEdit* pEdit = Edit(this))
        m_strLastText = FromQString(pEdit->toPlainText());
    return static_cast<LRESULT>(dwOld);
}

LRESULT CRichEditCtrl::OnSetBkgndColor(WPARAM wParam, LPARAM lParam)
{
    const COLORREF crOld = m_crBackground;
    // With wParam the system's window colour.
    m_crBackground = wParam ? RGB(255, 255, 255) : static_cast<COLORREF>(lParam);
    if (QTextEdit* pEdit = Edit(this))
    {
        QPalette palette = pEdit->palette();
        palette.setColor(QPalette::Base, ToQColor(m_crBackground));
        pEdit->setPalette(palette);
        pEdit->viewport()->setAutoFillBackground(true);
    }
    return static_cast<LRESULT>(crOld);
}

LRESULT CRichEditCtrl::OnGetParaFormat(WPARAM, LPARAM lParam)
{
    auto* pFormat = reinterpret_cast<PARAFORMAT*>(lParam);
    return pFormat ? GetParaFormat(*pFormat) : 0;
}

LRESULT CRichEditCtrl::OnSetParaFormat(WPARAM, LPARAM lParam)
{
    const auto* pFormat = reinterpret_cast<const PARAFORMAT*>(lParam);
    QTextEdit* pEdit = Edit(this);
    if (!pFormat || !pEdit || !(pFormat->dwMask & PFM_ALIGNMENT))
        return 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (pFormat->wAlignment == PFA_CENTER)
        alignment = Qt::AlignHCenter;
    else if (pFormat->wAlignment == PFA_RIGHT)
        alignment = Qt::AlignRight;
    QTextCursor cursor(pEdit->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.mergeBlockFormat(block);
    pEdit->setAlignment(alignment);
    return 1;
}
