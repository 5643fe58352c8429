#include "platform/kits/PPHtmlDrawer.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DCState.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/IconData.h"
#include "platform/ui/QtText.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"

namespace
{
const QString LINK_SCHEME = QStringLiteral("zolt-link:");
const QString ICON_SCHEME = QStringLiteral("zolt-icon:");
// Qt's own font sizes run from 1 to 7; the kit's larger ones are pixels.
constexpr int LARGEST_HTML_FONT_SIZE = 7;

// The formatting tags passed on to Qt, with the attributes each keeps.
struct PlainTag_t
{
    const char* pszName;
    std::vector<const char*> arrAttributes;
};

// The program's bitmap resource of the number; null when it is missing or damaged.
QImage BitmapResource(int nID)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(static_cast<UINT>(nID)))
        return QImage();
    const HGDIOBJ__* pData = LookUpGdiHandle(bitmap.m_hObject, GdiKind_t::Bitmap);
    return pData && pData->pBitmap ? pData->pBitmap->ImageForReading().copy() : QImage();
}

const std::vector<PlainTag_t>& PlainTags()
{
    static const std::vector<PlainTag_t> s_arrTags = {
        {"b", {}},
        {"i", {}},
        {"u", {}},
        {"s", {}},
        {"strike", {}},
        {"sub", {}},
        {"sup", {}},
        {"em", {}},
        {"strong", {}},
        {"big", {}},
        {"small", {}},
        {"code", {}},
        {"pre", {}},
        {"p", {"align"}},
        {"div", {"align"}},
        {"span", {}},
        {"h1", {}},
        {"h2", {}},
        {"h3", {}},
        {"h4", {}},
        {"h5", {}},
        {"h6", {}},
        {"ul", {}},
        {"ol", {}},
        {"li", {}},
        {"table", {"width", "border", "cellpadding", "cellspacing", "bgcolor", "align"}},
        {"tr", {}},
        {"td", {"align", "valign", "width", "bgcolor", "colspan", "rowspan"}},
        {"th", {"align", "valign", "width", "bgcolor", "colspan", "rowspan"}},
        {"font", {"color", "face", "size"}},
        {"br", {}},
        {"hr", {"width"}},
    };
    return s_arrTags;
}

const PlainTag_t* FindPlainTag(const QString& name)
{
    for (const PlainTag_t& tag : PlainTags())
        if (name == QLatin1String(tag.pszName))
            return &tag;
    return nullptr;
}

// The kit's block tags and the alignment each stands for.
const char* BlockAlignment(const QString& name)
{
    static const std::pair<const char*, const char*> s_aBlocks[] = {
        {"left", "left"}, {"center", "center"}, {"right", "right"}};
    for (const auto& [pszTag, pszAlign] : s_aBlocks)
        if (name == QLatin1String(pszTag))
            return pszAlign;
    return nullptr;
}

struct Tag_t
{
    QString name;
    bool bClosing = false;
    std::map<QString, QString> mapAttributes;
};

// Reads the tag whose '<' is at nStart; its end (past the '>') in *pEnd, FALSE when the '<'
// opens no tag.
bool ReadTag(const QString& text, int nStart, Tag_t* pTag, int* pEnd)
{
    const int nClose = static_cast<int>(text.indexOf(QLatin1Char('>'), nStart));
    int i = nStart + 1;
    pTag->bClosing = i < text.size() && text[i] == QLatin1Char('/');
    if (pTag->bClosing)
        ++i;
    if (nClose < 0 || i >= text.size() || !text[i].isLetter())
        return false;
    const int nNameStart = i;
    while (i < nClose && text[i].isLetterOrNumber())
        ++i;
    pTag->name = text.mid(nNameStart, i - nNameStart).toLower();
    while (i < nClose)
    {
        while (i < nClose && (text[i].isSpace() || text[i] == QLatin1Char('/')))
            ++i;
        const int nAttributeStart = i;
        while (i < nClose && !text[i].isSpace() && text[i] != QLatin1Char('='))
            ++i;
        const QString attribute = text.mid(nAttributeStart, i - nAttributeStart).toLower();
        while (i < nClose && text[i].isSpace())
            ++i;
        QString value;
        if (i < nClose && text[i] == QLatin1Char('='))
        {
            ++i;
            while (i < nClose && text[i].isSpace())
                ++i;
            if (i < nClose && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\'')))
            {
                const QChar quote = text[i];
                const int nValueStart = ++i;
                while (i < nClose && text[i] != quote)
                    ++i;
                value = text.mid(nValueStart, i - nValueStart);
                ++i;
            }
            else
            {
                const int nValueStart = i;
                while (i < nClose && !text[i].isSpace())
                    ++i;
                value = text.mid(nValueStart, i - nValueStart);
            }
        }
        if (!attribute.isEmpty())
            pTag->mapAttributes[attribute] = value;
    }
    *pEnd = nClose + 1;
    return true;
}

QString Attribute(const Tag_t& tag, const char* pszName)
{
    const auto it = tag.mapAttributes.find(QLatin1String(pszName));
    return it != tag.mapAttributes.end() ? it->second : QString();
}

// The attribute as Qt reads it; a font size beyond Qt's own is pixels.
QString QuotedAttribute(const char* pszName, const QString& value)
{
    if (std::strcmp(pszName, "size") == 0 && value.toInt() > LARGEST_HTML_FONT_SIZE)
        return QStringLiteral(" style=\"font-size:%1px\"").arg(value.toInt());
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(pszName), value.toHtmlEscaped());
}

// The icon of the process that an <icon handle=0x...> names; null when it names none.
HICON IconOfHandle(const QString& handle)
{
    QString digits = handle;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool bOk = false;
    const qulonglong value = digits.toULongLong(&bOk, 16);
    return bOk ? reinterpret_cast<HICON>(static_cast<UINT_PTR>(value)) : nullptr;
}

struct Link_t
{
    bool bMessage;
    CString strTarget;
    // Where the link's text lies in the document: position and length of each run of it.
    std::vector<std::pair<int, int>> arrRuns;
};

// Serves the embedded icons the text names.
class CIconDocument : public QTextDocument
{
public:
    std::map<QString, QImage> m_mapIcons;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        const auto it = m_mapIcons.find(name.toString());
        if (type == QTextDocument::ImageResource && it != m_mapIcons.end())
            return it->second;
        return QVariant();
    }
};
} // namespace

struct CPPHtmlDrawer::Layout
{
    CIconDocument document;
    std::vector<Link_t> arrLinks;
    QSize size;
    QColor textColor;
    // Where the text was last drawn, in the DC's coordinates, for the mouse.
    QPoint ptOrigin;
    int iHoverLink = -1;

    // The kit's HTML as Qt's rich text; links and icons are noted on the way.
    QString ToRichText(const QString& text);
    QString IconImage(const Tag_t& tag);
    void FindLinkRuns();
    void ColorLink(int iLink, COLORREF crColor);
};

QString CPPHtmlDrawer::Layout::IconImage(const Tag_t& tag)
{
    const int cx = std::max(0, Attribute(tag, "width").toInt());
    const int cy = std::max(0, Attribute(tag, "height").toInt());
    const bool bSized = cx > 0 && cy > 0;
    QImage image;
    QString key;
    if (tag.mapAttributes.count(QStringLiteral("handle")))
    {
        const HICON__* pIcon = LookUpIcon(IconOfHandle(Attribute(tag, "handle")));
        if (!pIcon || pIcon->arrFrames.empty())
            return QString();
        image = pIcon->arrFrames.front().image;
        if (bSized)
            image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        key = QStringLiteral("h") + Attribute(tag, "handle");
    }
    else
    {
        bool bId = false;
        const int nID = Attribute(tag, "idres").toInt(&bId);
        if (!bId)
            return QString();
        if (tag.name == QLatin1String("bmp"))
        {
            image = BitmapResource(nID);
            if (image.isNull())
                return QString();
            if (bSized)
                image = image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            key = QStringLiteral("b%1").arg(nID);
        }
        else
        {
            auto hIcon = static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCEA(nID), IMAGE_ICON,
                                                      bSized ? cx : 0, bSized ? cy : 0, LR_DEFAULTCOLOR));
            const HICON__* pIcon = LookUpIcon(hIcon);
            if (!pIcon || pIcon->arrFrames.empty())
                return QString();
            image = pIcon->arrFrames.front().image;
            DestroyIcon(hIcon);
            key = QString::number(nID);
        }
    }
    const QString name =
        ICON_SCHEME + QStringLiteral("%1-%2x%3").arg(key).arg(image.width()).arg(image.height());
    document.m_mapIcons[name] = image;
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
        .arg(name)
        .arg(image.width())
        .arg(image.height());
}

QString CPPHtmlDrawer::Layout::ToRichText(const QString& text)
{
    QString rich;
    int nOpenLinks = 0;
    int i = 0;
    while (i < text.size())
    {
        const QChar c = text[i];
        Tag_t tag;
        int nEnd = 0;
        if (c != QLatin1Char('<') || !ReadTag(text, i, &tag, &nEnd))
        {
            if (c == QLatin1Char('\n'))
                rich += QStringLiteral("<br>");
            else if (c == QLatin1Char('<'))
                rich += QStringLiteral("&lt;");
            else if (c != QLatin1Char('\r'))
                rich += c;
            ++i;
            continue;
        }
        i = nEnd;
        const QString slash = tag.bClosing ? QStringLiteral("/") : QString();
        if (const PlainTag_t* pPlain = FindPlainTag(tag.name))
        {
            QString emitted = QLatin1Char('<') + slash + tag.name;
            if (!tag.bClosing)
                for (const char* pszAttribute : pPlain->arrAttributes)
                    if (tag.mapAttributes.count(QLatin1String(pszAttribute)))
                        emitted += QuotedAttribute(pszAttribute, Attribute(tag, pszAttribute));
            rich += emitted + QLatin1Char('>');
        }
        else if (const char* pszAlign = BlockAlignment(tag.name))
            rich += tag.bClosing ? QStringLiteral("</div>")
                                 : QStringLiteral("<div align=\"%1\">").arg(QLatin1String(pszAlign));
        else if ((tag.name == QLatin1String("icon") || tag.name == QLatin1String("bmp")) && !tag.bClosing)
            rich += IconImage(tag);
        else if (tag.name == QLatin1String("a") && tag.bClosing && nOpenLinks > 0)
        {
            --nOpenLinks;
            rich += QStringLiteral("</a>");
        }
        else if (tag.name == QLatin1String("a") && !tag.bClosing)
        {
            const bool bMessage = tag.mapAttributes.count(QStringLiteral("msg")) > 0;
            if (!bMessage && !tag.mapAttributes.count(QStringLiteral("href")))
                continue;
            arrLinks.push_back({bMessage, FromQString(Attribute(tag, bMessage ? "msg" : "href")), {}});
            ++nOpenLinks;
            rich += QStringLiteral("<a href=\"%1%2\">").arg(LINK_SCHEME).arg(arrLinks.size() - 1);
        }
    }
    return rich;
}

void CPPHtmlDrawer::Layout::FindLinkRuns()
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            if (!href.startsWith(LINK_SCHEME))
                continue;
            const auto iLink = static_cast<std::size_t>(href.mid(LINK_SCHEME.size()).toInt());
            if (iLink < arrLinks.size())
                arrLinks[iLink].arrRuns.emplace_back(fragment.position(), fragment.length());
        }
}

void CPPHtmlDrawer::Layout::ColorLink(int iLink, COLORREF crColor)
{
    if (iLink < 0 || static_cast<std::size_t>(iLink) >= arrLinks.size())
        return;
    QTextCharFormat format;
    format.setForeground(QColor(GetRValue(crColor), GetGValue(crColor), GetBValue(crColor)));
    for (const auto& [nPosition, nLength] : arrLinks[static_cast<std::size_t>(iLink)].arrRuns)
    {
        QTextCursor cursor(&document);
        cursor.setPosition(nPosition);
        cursor.setPosition(nPosition + nLength, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

CPPHtmlDrawer::CPPHtmlDrawer() = default;

CPPHtmlDrawer::~CPPHtmlDrawer() = default;

void CPPHtmlDrawer::SetCallbackRepaint(HWND hWnd, UINT nMessage, LPARAM lParam)
{
    m_hWndRepaint = hWnd;
    m_nRepaintMessage = nMessage;
    m_lRepaintParam = lParam;
}

void CPPHtmlDrawer::SetCallbackHyperlink(HWND hWnd, UINT nMessage, LPARAM lParam)
{
    m_hWndHyperlink = hWnd;
    m_nHyperlinkMessage = nMessage;
    m_lHyperlinkParam = lParam;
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
        document.setUndoRedoEnabled(false);
        document.setDefaultFont(pState->DeviceFont());
        document.setHtml(pLayout->ToRichText(ToQString(strHtml)));
        if (document.isEmpty())
            return CSize(0, 0);
        pLayout->FindLinkRuns();
        for (int iLink = 0; iLink < static_cast<int>(pLayout->arrLinks.size()); ++iLink)
            pLayout->ColorLink(iLink, HTML_LINK_COLOR);
        // Laid out unbounded (or at the widest line allowed) first, then at the width it needs, so
        // that centred and right-aligned lines sit against that width.
        document.setTextWidth(nMaxWidth > 0 ? nMaxWidth : -1);
        const int nWidth = static_cast<int>(std::ceil(document.idealWidth()));
        document.setTextWidth(nMaxWidth > 0 ? std::min(nWidth, nMaxWidth) : nWidth);
        pLayout->size = QSize(static_cast<int>(std::ceil(document.size().width())),
                              static_cast<int>(std::ceil(document.size().height())));
        const COLORREF crText = pState->s.textColor;
        pLayout->textColor = QColor(GetRValue(crText), GetGValue(crText), GetBValue(crText));
        m_pLayout = std::move(pLayout);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CPPHtmlDrawer::PrepareOutput] Out of memory for the text");
        return CSize(0, 0);
    }
    return GetPreparedSize();
}

CSize CPPHtmlDrawer::GetPreparedSize() const
{
    return m_pLayout ? CSize(m_pLayout->size.width(), m_pLayout->size.height()) : CSize(0, 0);
}

void CPPHtmlDrawer::DrawPreparedOutput(CDC* pDC, LPCRECT lpRect)
{
    HDC__* pState = pDC ? LookUpDC(pDC->m_hDC) : nullptr;
    if (!pState || !lpRect || !m_pLayout)
        return;
    QPainter* pPainter = pState->Painter();
    if (!pPainter)
        return;
    const QRect rect = pState->MapRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    m_pLayout->ptOrigin = QPoint(lpRect->left, lpRect->top);
    pPainter->save();
    pState->UseClip(pPainter);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->setClipRect(rect, Qt::IntersectClip);
    pPainter->translate(rect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, m_pLayout->textColor);
    context.clip = QRectF(0, 0, rect.width(), rect.height());
    m_pLayout->document.documentLayout()->draw(pPainter, context);
    pPainter->restore();
    pState->bDrawn = true;
}

int CPPHtmlDrawer::LinkAt(POINT point) const
{
    if (!m_pLayout)
        return -1;
    const QString href = m_pLayout->document.documentLayout()->anchorAt(
        QPointF(point.x - m_pLayout->ptOrigin.x(), point.y - m_pLayout->ptOrigin.y()));
    if (!href.startsWith(LINK_SCHEME))
        return -1;
    const int iLink = href.mid(LINK_SCHEME.size()).toInt();
    return iLink >= 0 && static_cast<std::size_t>(iLink) < m_pLayout->arrLinks.size() ? iLink : -1;
}

void CPPHtmlDrawer::SetHoverLink(int iLink)
{
    if (!m_pLayout || m_pLayout->iHoverLink == iLink)
        return;
    m_pLayout->ColorLink(m_pLayout->iHoverLink, HTML_LINK_COLOR);
    m_pLayout->ColorLink(iLink, HTML_LINK_HOVER_COLOR);
    m_pLayout->iHoverLink = iLink;
    if (m_hWndRepaint)
        ::SendMessage(m_hWndRepaint, m_nRepaintMessage, 0, m_lRepaintParam);
}

BOOL CPPHtmlDrawer::OnSetCursor(HWND hWnd, POINT point)
{
    const int iLink = LinkAt(point);
    SetHoverLink(iLink);
    SetWindowCursor(hWnd, iLink >= 0 ? LoadCursor(nullptr, IDC_HAND) : nullptr);
    return iLink >= 0 ? TRUE : FALSE;
}

BOOL CPPHtmlDrawer::OnLButtonDown(POINT point)
{
    const int iLink = LinkAt(point);
    if (iLink < 0)
        return FALSE;
    const Link_t& link = m_pLayout->arrLinks[static_cast<std::size_t>(iLink)];
    if (link.bMessage)
    {
        // The text travels as a copy: the handler may replace what this drawer shows.
        const CString strTarget = link.strTarget;
        if (m_hWndHyperlink)
            ::SendMessage(m_hWndHyperlink, m_nHyperlinkMessage,
                          reinterpret_cast<WPARAM>(strTarget.GetString()), m_lHyperlinkParam);
        return TRUE;
    }
    const INT_PTR result =
        ShellExecuteResult(ShellExecute(nullptr, "open", link.strTarget, nullptr, nullptr, SW_SHOW));
    if (result <= SHELL_EXECUTE_FAILED_LIMIT)
        LogMessage("[CPPHtmlDrawer::OnLButtonDown] The link \"%s\" could not be opened (%d)",
                   link.strTarget.GetString(), static_cast<int>(result));
    return TRUE;
}

CString CPPHtmlDrawer::GetLinkAt(POINT point) const
{
    const int iLink = LinkAt(point);
    return iLink >= 0 ? m_pLayout->arrLinks[static_cast<std::size_t>(iLink)].strTarget : CString();
}

CString CPPHtmlDrawer::GetResourceShortText(UINT nID)
{
    char szText[1024] = {};
    if (AfxLoadString(nID, szText, sizeof(szText)) == 0)
        return CString();
    const char* pszBreak = std::strchr(szText, '\n');
    return pszBreak ? CString(pszBreak + 1) : CString();
}
