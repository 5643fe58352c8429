#include "platform/ui/FontMapping.h"

#include <QFontMetricsF>

#include <cmath>
#include <cstring>

#include "platform/ui/FontFaces.h"
#include "platform/ui/QtText.h"

namespace
{
// The Symbol font's letters A..Z and a..z.
constexpr char16_t s_arrSymbolUpper[26] = {u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι',
                                           u'ϑ', u'Κ', u'Λ', u'Μ', u'Ν', u'Ο', u'Π', u'Θ', u'Ρ',
                                           u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ', u'Ψ', u'Ζ'};
constexpr char16_t s_arrSymbolLower[26] = {u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι',
                                           u'ϕ', u'κ', u'λ', u'μ', u'ν', u'ο', u'π', u'θ', u'ρ',
                                           u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ'};

struct SymbolSign_t
{
    unsigned char byte;
    char16_t character;
};

constexpr SymbolSign_t s_arrSymbolSigns[] = {
    {0x22, u'∀'}, {0x24, u'∃'},  {0x27, u'∋'}, {0x2A, u'∗'}, {0x2D, u'−'}, {0x40, u'≅'}, {0x5C, u'∴'},
    {0x5E, u'⊥'}, {0x60, u'‾'},  {0x7E, u'∼'}, {0xA1, u'ϒ'}, {0xA2, u'′'}, {0xA3, u'≤'}, {0xA4, u'⁄'},
    {0xA5, u'∞'}, {0xA6, u'ƒ'},  {0xAB, u'↔'}, {0xAC, u'←'}, {0xAD, u'↑'}, {0xAE, u'→'}, {0xAF, u'↓'},
    {0xB0, u'°'}, {0xB1, u'±'},  {0xB2, u'″'}, {0xB3, u'≥'}, {0xB4, u'×'}, {0xB5, u'∝'}, {0xB6, u'∂'},
    {0xB7, u'•'}, {0xB8, u'÷'},  {0xB9, u'≠'}, {0xBA, u'≡'}, {0xBB, u'≈'}, {0xBC, u'…'}, {0xC4, u'⊗'},
    {0xC5, u'⊕'}, {0xC6, u'∅'},  {0xC7, u'∩'}, {0xC8, u'∪'}, {0xCE, u'∈'}, {0xCF, u'∉'}, {0xD0, u'∠'},
    {0xD1, u'∇'}, {0xD5, u'∏'},  {0xD6, u'√'}, {0xD7, u'⋅'}, {0xD8, u'¬'}, {0xD9, u'∧'}, {0xDA, u'∨'},
    {0xDB, u'⇔'}, {0xDC, u'⇐'},  {0xDD, u'⇑'}, {0xDE, u'⇒'}, {0xDF, u'⇓'}, {0xE0, u'◊'}, {0xE1, u'〈'},
    {0xE5, u'∑'}, {0xF1, u'〉'}, {0xF2, u'∫'},
};

QChar SymbolCharacter(unsigned char byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return QChar(s_arrSymbolUpper[byte - 'A']);
    if (byte >= 'a' && byte <= 'z')
        return QChar(s_arrSymbolLower[byte - 'a']);
    for (const SymbolSign_t& sign : s_arrSymbolSigns)
        if (sign.byte == byte)
            return QChar(sign.character);
    return QChar(static_cast<char16_t>(byte));
}
} // namespace

QString FontText(const LOGFONT& font, const char* pszText, int nCount)
{
    if (!pszText || nCount <= 0)
        return QString();
    if (!IsSymbolFace(font.lfFaceName))
        return ToQString(CString(pszText, nCount));
    QString text;
    text.reserve(nCount);
    for (int i = 0; i < nCount; ++i)
        text.append(SymbolCharacter(static_cast<unsigned char>(pszText[i])));
    return text;
}

QFont MakeQFont(const LOGFONT& font)
{
    char szFace[LF_FACESIZE + 1] = {};
    std::memcpy(szFace, font.lfFaceName, LF_FACESIZE);
    QFont qFont(ToQString(MapFontFace(szFace)));
    qFont.setStyleStrategy(font.lfQuality == DRAFT_QUALITY ? QFont::NoAntialias : QFont::PreferDefault);
    if ((font.lfPitchAndFamily & 0x03) == FIXED_PITCH || (font.lfPitchAndFamily & 0xF0) == FF_MODERN)
        qFont.setStyleHint(QFont::Monospace);
    else if ((font.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        qFont.setStyleHint(QFont::Serif);
    const LONG weight = font.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(font.lfWeight, 1000);
    qFont.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(weight, 1, 1000)));
    qFont.setItalic(font.lfItalic != 0);
    qFont.setUnderline(font.lfUnderline != 0);
    qFont.setStrikeOut(font.lfStrikeOut != 0);
    qFont.setKerning(false);
    const LONG height = font.lfHeight == 0 ? 16 : font.lfHeight;
    if (height < 0)
        qFont.setPixelSize(std::max<LONG>(1, -height));
    else
    {
        // A cell height: the size whose ascent and descent add up to it.
        constexpr int PROBE_PIXELS = 100;
        qFont.setPixelSize(PROBE_PIXELS);
        const QFontMetricsF metrics(qFont);
        const double lfCell = metrics.ascent() + metrics.descent();
        const double lfPixels = lfCell > 0 ? height * PROBE_PIXELS / lfCell : height;
        qFont.setPixelSize(std::max(1, static_cast<int>(std::lround(lfPixels))));
    }
    if (font.lfWidth > 0)
    {
        const QFontMetricsF metrics(qFont);
        const double lfAverage = metrics.averageCharWidth();
        if (lfAverage > 0)
            qFont.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * font.lfWidth / lfAverage)), 1, 4000));
    }
    return qFont;
}
