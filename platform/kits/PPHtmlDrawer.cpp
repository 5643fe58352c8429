#include "platform/kits/PPHtmlDrawer.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
#include <new>
#include <vector>

#include "platform/ui/Cursor.h"
#include "platform/ui/DCState.h"
#include "platform/ui/IconData.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"

namespace
{
// Qt's own font sizes run from 1 to 7; the kit's larger ones are pixels.
constexpr int LARGEST_HTML_FONT_SIZE = 7;
constexpr char ICON_SCHEME[] = "zolticon:";

struct Link_t
{
    int iStart;
    int iEnd;
    QString href;
};

QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The attributes of a tag, name (lower case) to value without its quotes.
std::vector<std::pair<QString, QString>> ParseAttributes(const QString& text)
{
    static const QRegularExpression s_attribute(
        QStringLiteral(R"re((\w+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    std::vector<std::pair<QString, QString>> attributes;
    for (auto it = s_attribute.globalMatch(text); it.hasNext();)
    {
        const QRegularExpressionMatch match = it.next();
        QString value = match.captured(2);
        if (value.isEmpty())
            value = match.captured(3);
        if (value.isEmpty())
            value = match.captured(4);
        attributes.emplace_back(match.captured(1).toLower(), value);
    }
    return attributes;
}

QString AttributeValue(const std::vector<std::pair<QString, QString>>& attributes, const char* name)
{
    for (const auto& [key, value] : attributes)
        if (key == QLatin1String(name))
            return value;
    return QString();
}

// The image of an <icon> tag: by handle or from the program's icons; null when there is none.
QImage IconImage(const std::vector<std::pair<QString, QString>>& attributes)
{
    bool bOk = false;
    const QString handle = AttributeValue(attributes, "handle");
    HICON hIcon = nullptr;
    if (!handle.isEmpty())
    {
        QString digits = handle;
        if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            digits = digits.mid(2);
        const qulonglong value = digits.toULongLong(&bOk, 16);
        if (bOk)
            hIcon = reinterpret_cast<HICON>(static_cast<UINT_PTR>(value));
    }
    else
    {
        const int iResource = AttributeValue(attributes, "idres").toInt(&bOk);
        if (bOk && iResource > 0 && iResource <= 0xFFFF)
            hIcon = LoadIcon(nullptr, MAKEINTRESOURCEA(iResource));
    }
    const HICON__* pIcon = hIcon ? LookUpIcon(hIcon) : nullptr;
    if (!pIcon || pIcon->arrFrames.empty())
        return QImage();
    return pIcon->arrFrames.front().image;
}

// The kit's tags in Qt's subset; the icons' images become resources of the document.
QString ToQtHtml(const QString& html, QTextDocument& document)
{
    // A text without a tag or an entity is shown as it stands, signs and all.
    static const QRegularExpression s_markup(
        QStringLiteral(R"re(<[A-Za-z!/][^>]*>|&[A-Za-z#][A-Za-z0-9]*;)re"));
    QString text = html;
    if (!s_markup.match(text).hasMatch())
        text = text.toHtmlEscaped();
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    text.replace(QLatin1String("<right>"), QLatin1String("<div align=\"right\">"), Qt::CaseInsensitive);
    text.replace(QLatin1String("</right>"), QLatin1String("</div>"), Qt::CaseInsensitive);

    static const QRegularExpression s_tag(QStringLiteral(R"re(<(icon|font)\b([^>]*)>)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString converted;
    int iCopied = 0;
    int iIcon = 0;
    for (auto it = s_tag.globalMatch(text); it.hasNext();)
    {
        const QRegularExpressionMatch match = it.next();
        converted += text.mid(iCopied, match.capturedStart() - iCopied);
        iCopied = match.capturedEnd();
        const auto attributes = ParseAttributes(match.captured(2));
        if (match.captured(1).compare(QLatin1String("font"), Qt::CaseInsensitive) == 0)
        {
            QString tag = QStringLiteral("<font");
            for (const auto& [key, value] : attributes)
            {
                const int iSize = value.toInt();
                if (key == QLatin1String("size") && iSize > LARGEST_HTML_FONT_SIZE)
                    tag += QStringLiteral(" style=\"font-size:%1px\"").arg(iSize);
                else
                    tag += QStringLiteral(" %1=\"%2\"").arg(key, value.toHtmlEscaped());
            }
            converted += tag + QLatin1Char('>');
            continue;
        }
        QImage image = IconImage(attributes);
        if (image.isNull())
            continue;
        const int iWidth = AttributeValue(attributes, "width").toInt();
        const int iHeight = AttributeValue(attributes, "height").toInt();
        if (iWidth > 0 && iHeight > 0)
            image = image.scaled(iWidth, iHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString name = QLatin1String(ICON_SCHEME) + QString::number(iIcon++);
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        converted += QStringLiteral("<img src=\"%1\" width=%2 height=%3>")
                         .arg(name)
                         .arg(image.width())
                         .arg(image.height());
    }
    converted += text.mid(iCopied);
    return converted;
}
} // namespace

struct CPPHtmlDrawer::Layout
{
    QTextDocument document;
    std::vector<Link_t> arrLinks;
    int iHoverLink = -1;
    CSize size{0, 0};
    QColor textColour{Qt::black};
    POINT ptOrigin{0, 0};

    int LinkAt(POINT point) const
    {
        const QPointF position(point.x - ptOrigin.x, point.y - ptOrigin.y);
        const int iCursor = document.documentLayout()->hitTest(position, Qt::ExactHit);
        if (iCursor < 0)
            return -1;
        for (std::size_t i = 0; i < arrLinks.size(); ++i)
            if (iCursor >= arrLinks[i].iStart && iCursor < arrLinks[i].iEnd)
                return static_cast<int>(i);
        return -1;
    }

    void ColourLink(int iLink, COLORREF colour)
    {
        if (iLink < 0 || iLink >= static_cast<int>(arrLinks.size()))
            return;
        QTextCursor cursor(&document);
        cursor.setPosition(arrLinks[static_cast<std::size_t>(iLink)].iStart);
        cursor.setPosition(arrLinks[static_cast<std::size_t>(iLink)].iEnd, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(ToQColor(colour));
        cursor.mergeCharFormat(format);
    }

    void FindLinks()
    {
        arrLinks.clear();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (!fragment.isValid() || !format.isAnchor() || format.anchorHref().isEmpty())
                    continue;
                const int iEnd = fragment.position() + fragment.length();
                if (!arrLinks.empty() && arrLinks.back().iEnd == fragment.position() &&
                    arrLinks.back().href == format.anchorHref())
                    arrLinks.back().iEnd = iEnd;
                else
                    arrLinks.push_back({fragment.position(), iEnd, format.anchorHref()});
            }
        for (std::size_t i = 0; i < arrLinks.size(); ++i)
            ColourLink(static_cast<int>(i), HTML_LINK_COLOUR);
    }
};

CPPHtmlDrawer::CPPHtmlDrawer() = default;

CPPHtmlDrawer::~CPPHtmlDrawer() = default;

void CPPHtmlDrawer::SetCallbackRepaint(HWND hWnd, UINT nMessage, LPARAM lParam)
{
    m_hWndRepaint = hWnd;
    m_nRepaintMessage = nMessage;
    m_lRepaintParam = lParam;
}

CSize CPPHtmlDrawer::PrepareOutput(CDC* pDC, const CString& strHtml, int nMaxWidth)
{
    m_pLayout.reset();
    HDC__* pState = pDC ? LookUpDC(pDC->m_hDC) : nullptr;
    if (!pState || strHtml.IsEmpty())
        return CSize(0, 0);
    try
    {
        auto pLayout = std::make_unique<Layout>();
        QTextDocument& document = pLayout->document;
        document.setDocumentMargin(0);
        document.setDefaultFont(pState->DeviceFont());
        document.setHtml(ToQtHtml(ToQString(strHtml), document));
        document.setTextWidth(-1);
        if (nMaxWidth > 0 && document.idealWidth() > nMaxWidth)
            document.setTextWidth(nMaxWidth);
        else
            document.setTextWidth(std::ceil(document.idealWidth()));
        pLayout->textColour = ToQColor(pState->s.textColor);
        pLayout->FindLinks();
        pLayout->size = CSize(static_cast<int>(std::ceil(document.idealWidth())),
                              static_cast<int>(std::ceil(document.size().height())));
        m_pLayout = std::move(pLayout);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CPPHtmlDrawer::PrepareOutput] Out of memory for the text");
        return CSize(0, 0);
    }
    return m_pLayout->size;
}

CSize CPPHtmlDrawer::GetPreparedSize() const
{
    return m_pLayout ? m_pLayout->size : CSize(0, 0);
}

void CPPHtmlDrawer::DrawPreparedOutput(CDC* pDC, LPCRECT lpRect)
{
    HDC__* pState = pDC ? LookUpDC(pDC->m_hDC) : nullptr;
    if (!m_pLayout || !pState || !lpRect)
        return;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return;
    m_pLayout->ptOrigin = {lpRect->left, lpRect->top};
    const QRect rect = pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    pPainter->save();
    pState->UseClip(pPainter);
    pPainter->setClipRect(rect, Qt::IntersectClip);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->translate(rect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, m_pLayout->textColour);
    context.clip = QRectF(0, 0, rect.width(), rect.height());
    m_pLayout->document.documentLayout()->draw(pPainter, context);
    pPainter->restore();
    pState->bDrawn = true;
}

BOOL CPPHtmlDrawer::OnSetCursor(HWND hWnd, POINT point)
{
    const int iLink = m_pLayout ? m_pLayout->LinkAt(point) : -1;
    SetHoverLink(iLink);
    SetWindowCursor(hWnd, iLink >= 0 ? LoadCursor(nullptr, IDC_HAND) : nullptr);
    return iLink >= 0 ? TRUE : FALSE;
}

BOOL CPPHtmlDrawer::OnLButtonDown(POINT point)
{
    const CString strLink = GetLinkAt(point);
    if (strLink.IsEmpty())
        return FALSE;
    const INT_PTR result =
        ShellExecuteResult(ShellExecute(nullptr, "open", strLink, nullptr, nullptr, SW_SHOW));
    if (result <= SHELL_EXECUTE_FAILED_LIMIT)
        LogMessage("[CPPHtmlDrawer::OnLButtonDown] The link %s could not be opened (%d)", strLink.GetString(),
                   static_cast<int>(result));
    return TRUE;
}

CString CPPHtmlDrawer::GetLinkAt(POINT point) const
{
    const int iLink = m_pLayout ? m_pLayout->LinkAt(point) : -1;
    return iLink >= 0 ? FromQString(m_pLayout->arrLinks[static_cast<std::size_t>(iLink)].href) : CString();
}

void CPPHtmlDrawer::SetHoverLink(int iLink)
{
    if (!m_pLayout || m_pLayout->iHoverLink == iLink)
        return;
    m_pLayout->ColourLink(m_pLayout->iHoverLink, HTML_LINK_COLOUR);
    m_pLayout->ColourLink(iLink, HTML_LINK_HOVER_COLOUR);
    m_pLayout->iHoverLink = iLink;
    if (m_hWndRepaint)
        SendMessage(m_hWndRepaint, m_nRepaintMessage, 0, m_lRepaintParam);
}
