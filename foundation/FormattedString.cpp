#include "foundation/FormattedString.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichEditCtrl.h"

namespace
{
constexpr char FORMAT_ESCAPE = '^';
constexpr const char* FORMAT_CODES = "[]{}@#";
constexpr const char* SYMBOL_FACE = "Symbol";
// Superscript and subscript fonts are this much of the normal one.
constexpr double SMALL_FONT_FACTOR = 0.6;

bool IsCode(char ch)
{
    return ch != '\0' && std::strchr(FORMAT_CODES, ch) != nullptr;
}

bool IsDigit(char ch)
{
    return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

// One piece of the coded text: a two-character code, or text that stands for at most one plain
// character ("^^", a caret and the character it escapes, one character, a lone final caret).
struct CodedToken_t
{
    int iFirst;
    int iLength;
    // The code character, or 0 for text.
    char code;
    bool bPlain;
};

std::vector<CodedToken_t> Tokenize(const CString& text)
{
    std::vector<CodedToken_t> tokens;
    const int length = text.GetLength();
    tokens.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length;)
    {
        if (text[i] != FORMAT_ESCAPE)
        {
            tokens.push_back({i, 1, 0, true});
            ++i;
        }
        else if (i + 1 == length)
        {
            tokens.push_back({i, 1, 0, false});
            ++i;
        }
        else
        {
            const char next = text[i + 1];
            tokens.push_back({i, 2, IsCode(next) ? next : '\0', !IsCode(next)});
            i += 2;
        }
    }
    return tokens;
}

// Where a plain character's token puts it in the coded text: a literal caret at its first caret,
// an escaped character after the caret that escapes it.
int CodedPosition(const CString& text, const CodedToken_t& token)
{
    return token.iLength == 2 && text[token.iFirst + 1] != FORMAT_ESCAPE ? token.iFirst + 1 : token.iFirst;
}

bool IsLiteralCaret(const CString& text, const CodedToken_t& token)
{
    return token.iLength == 2 && text[token.iFirst + 1] == FORMAT_ESCAPE;
}

// The state a code gives its kind (the sizes: 0 normal, 1 superscript, 2 subscript; Symbol: 0 or 1).
int StateOfCode(char code)
{
    switch (code)
    {
    case '[':
        return 1;
    case '{':
        return 2;
    case '@':
        return 1;
    default:
        return 0;
    }
}

// The codes that open and close a state of a kind.
const char* OpeningCode(bool bSizes, int iState)
{
    return bSizes ? (iState == 1 ? "^[" : "^{") : "^@";
}

const char* ClosingCode(bool bSizes, int iState)
{
    return bSizes ? (iState == 1 ? "^]" : "^}") : "^#";
}

// The four fonts of a drawing and the sizes taken from them.
class CDrawingFonts
{
public:
    explicit CDrawingFonts(const LOGFONT& font) : m_lSmallHeight(SmallOf(font.lfHeight))
    {
        LOGFONT small = font;
        small.lfHeight = m_lSmallHeight;
        small.lfWidth = SmallOf(font.lfWidth);
        LOGFONT symbol = font;
        std::strncpy(symbol.lfFaceName, SYMBOL_FACE, sizeof(symbol.lfFaceName) - 1);
        symbol.lfFaceName[sizeof(symbol.lfFaceName) - 1] = '\0';
        LOGFONT smallSymbol = symbol;
        smallSymbol.lfHeight = small.lfHeight;
        smallSymbol.lfWidth = small.lfWidth;
        m_fonts[0].CreateFontIndirect(&font);
        m_fonts[1].CreateFontIndirect(&small);
        m_fonts[2].CreateFontIndirect(&symbol);
        m_fonts[3].CreateFontIndirect(&smallSymbol);
    }

    CFont* Get(bool bSmall, bool bSymbol) { return &m_fonts[(bSymbol ? 2 : 0) + (bSmall ? 1 : 0)]; }
    LONG GetSmallHeight() const { return m_lSmallHeight; }

private:
    // Signed, so that a character height of -18 gives -11.
    static LONG SmallOf(LONG value) { return static_cast<LONG>(std::floor(SMALL_FONT_FACTOR * value)); }

    LONG m_lSmallHeight;
    CFont m_fonts[4];
};

// The pen of Draw: places the pieces of a text along the reading direction of one of the four
// angles and keeps the measure.
class CTextPen
{
public:
    CTextPen(CDC* pDC, CDrawingFonts& fonts, const CRect& rect, const LOGFONT& font, int iAngle, bool bDraw)
        : m_pDC(pDC), m_fonts(fonts), m_iAngle(((iAngle % 360) + 360) % 360), m_bDraw(bDraw),
          m_lShift(font.lfHeight - fonts.GetSmallHeight())
    {
        const LONG lDoubleSmall = std::abs(2 * m_fonts.GetSmallHeight());
        m_lLineHeight = std::max<LONG>(lDoubleSmall, m_pDC->GetTextExtent("L").cy - 2);
        m_size = CSize(0, m_lLineHeight);
        m_x = m_iAngle == 180 || m_iAngle == 270 ? rect.right : rect.left;
        m_y = m_iAngle == 90 || m_iAngle == 180 ? rect.bottom : rect.top;
    }

    // The size state: 0 normal, 1 superscript, 2 subscript.
    void Piece(const CString& text, int iSize, bool bSymbol)
    {
        if (text.IsEmpty())
            return;
        m_pDC->SelectObject(m_fonts.Get(iSize != 0, bSymbol));
        if (m_bDraw)
        {
            const LONG d = iSize == 2 ? m_lShift : 0;
            switch (m_iAngle)
            {
            case 90:
                m_pDC->TextOut(m_x - d, m_y, text);
                break;
            case 180:
                m_pDC->TextOut(m_x, m_y + d, text);
                break;
            case 270:
                m_pDC->TextOut(m_x + d, m_y, text);
                break;
            default:
                m_pDC->TextOut(m_x, m_y - d, text);
                break;
            }
        }
        const LONG w = m_pDC->GetTextExtent(text).cx;
        m_lLineWidth += w;
        m_size.cx = std::max(m_size.cx, m_lLineWidth);
        Advance(w, 0);
    }

    void LineFeed()
    {
        const LONG lStep = 2 * m_fonts.GetSmallHeight();
        Advance(-m_lLineWidth, lStep);
        m_size.cy += m_iAngle == 90 || m_iAngle == 270 ? m_lLineHeight - 2 : m_lLineHeight;
        m_lLineWidth = 0;
    }

    CSize GetSize() const { return m_size; }

private:
    // Along the reading direction, and across it towards the next line by minus the step.
    void Advance(LONG lAlong, LONG lStep)
    {
        switch (m_iAngle)
        {
        case 90:
            m_y -= lAlong;
            m_x -= lStep;
            break;
        case 180:
            m_x -= lAlong;
            m_y += lStep;
            break;
        case 270:
            m_y += lAlong;
            m_x += lStep;
            break;
        default:
            m_x += lAlong;
            m_y -= lStep;
            break;
        }
    }

    CDC* m_pDC;
    CDrawingFonts& m_fonts;
    int m_iAngle;
    bool m_bDraw;
    // How far a subscript piece is moved across the reading direction.
    LONG m_lShift;
    LONG m_lLineHeight = 0;
    LONG m_lLineWidth = 0;
    CSize m_size;
    LONG m_x = 0;
    LONG m_y = 0;
};
} // namespace

CFormattedString::CFormattedString(const CString& text, bool bEscape)
{
    if (bEscape)
        Escape(text, m_strText);
    else
        m_strText = text;
}

CFormattedString::CFormattedString(const char* text, bool bEscape) : CFormattedString(CString(text), bEscape)
{
}

CString CFormattedString::GetPlainText() const
{
    CString plain;
    bool bPending = false;
    for (int i = 0; i < m_strText.GetLength(); ++i)
    {
        const char ch = m_strText[i];
        if (ch == FORMAT_ESCAPE && !bPending)
        {
            bPending = true;
            continue;
        }
        if (!(bPending && std::strchr(FORMAT_CODES, ch) && ch != '\0'))
            plain += ch;
        bPending = false;
    }
    return plain;
}

CFormattedString CFormattedString::operator+(const CFormattedString& other) const
{
    return CFormattedString(m_strText + other.m_strText, false);
}

void CFormattedString::Escape(const CString& text, CString& out)
{
    CString doubled = text;
    doubled.Replace("^", "^^");
    ReplaceSuperscriptDigits(doubled, out);
}

void CFormattedString::ReplaceSuperscriptDigits(const CString& text, CString& out)
{
    CString result = text;
    result.Replace("\xB9", "^[1^]");
    result.Replace("\xB2", "^[2^]");
    result.Replace("\xB3", "^[3^]");
    out = result;
}

int CFormattedString::PlainToCodedIndex(int n, int* pCount) const
{
    if (pCount)
        *pCount = 0;
    if (n < 0)
        return -1;
    const std::vector<CodedToken_t> tokens = Tokenize(m_strText);
    int iPlain = 0;
    for (const CodedToken_t& token : tokens)
    {
        if (!token.bPlain)
            continue;
        if (pCount && IsLiteralCaret(m_strText, token))
            ++*pCount;
        if (iPlain == n)
            return CodedPosition(m_strText, token);
        ++iPlain;
    }
    if (!tokens.empty() && IsLiteralCaret(m_strText, tokens.back()))
        return tokens.back().iFirst;
    return m_strText.GetLength() - 1;
}

int CFormattedString::CodedToPlainIndex(int k) const
{
    if (k < 0 || k >= m_strText.GetLength())
        return -1;
    int count = 0;
    for (const CodedToken_t& token : Tokenize(m_strText))
    {
        if (token.iFirst > k)
            break;
        if (token.bPlain && CodedPosition(m_strText, token) <= k)
            ++count;
    }
    return count - 1;
}

void CFormattedString::InsertText(const CString& text, int iPosition, bool bPlainPosition)
{
    CString escaped;
    Escape(text, escaped);
    int iCoded = iPosition;
    if (bPlainPosition)
        iCoded = iPosition >= GetPlainText().GetLength() ? m_strText.GetLength()
                                                         : PlainToCodedIndex(std::max(iPosition, 0));
    m_strText.Insert(std::clamp(iCoded, 0, m_strText.GetLength()), escaped);
}

CString CFormattedString::ApplyFormat(int iStart, int iEnd, int iType)
{
    if (iStart == iEnd)
        return m_strText;
    const std::vector<CodedToken_t> tokens = Tokenize(m_strText);
    const int plainLength = static_cast<int>(
        std::count_if(tokens.begin(), tokens.end(), [](const CodedToken_t& token) { return token.bPlain; }));
    iStart = std::max(iStart, 0);
    iEnd = std::min(iEnd, plainLength);
    if (iStart >= iEnd)
        return m_strText;
    const bool bSizes = iType == FORMAT_SUBSCRIPT || iType == FORMAT_SUPERSCRIPT;
    const int iApplied = iType == FORMAT_SUBSCRIPT ? 2 : 1;
    const auto isOfKind = [bSizes](char code)
    { return code != '\0' && (std::strchr("[]{}", code) != nullptr) == bSizes; };

    // The codes of the kind are dropped and written again where the state of the plain characters
    // changes, directly before the character that changes it (or at the end of the text); every
    // other code stays where it was.
    // A caret before a digit starts a superscript run of the digits that follow it; any code ends
    // the run, so a digit of a run that comes after a code written here is escaped again.
    CString result;
    CString strFinalCaret;
    int iState = 0;
    int iWritten = 0;
    int iPlain = 0;
    bool bInDigits = false;
    bool bCodeWritten = false;
    const auto isDigit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
    for (const CodedToken_t& token : tokens)
    {
        if (!token.bPlain)
        {
            bInDigits = false;
            if (isOfKind(token.code))
                iState = StateOfCode(token.code);
            else if (token.code != '\0')
            {
                result += m_strText.Mid(token.iFirst, token.iLength);
                bCodeWritten = true;
            }
            else
                strFinalCaret = m_strText.Mid(token.iFirst, token.iLength);
            continue;
        }
        const char first = m_strText[token.iFirst];
        const bool bRunStart = token.iLength == 2 && isDigit(m_strText[token.iFirst + 1]);
        const bool bRunDigit = !bRunStart && bInDigits && token.iLength == 1 && isDigit(first);
        bInDigits = bRunStart || bRunDigit;
        // A digit that continues a run is superscript whatever the codes around it say.
        const int iOwn = bSizes && bRunDigit ? 1 : iState;
        const int iWanted = iPlain >= iStart && iPlain < iEnd ? iApplied : iOwn;
        if (iWanted != iWritten)
        {
            if (iWritten != 0)
                result += ClosingCode(bSizes, iWritten);
            if (iWanted != 0)
                result += OpeningCode(bSizes, iWanted);
            iWritten = iWanted;
            bCodeWritten = true;
        }
        if (bRunDigit && bCodeWritten && !(bSizes && iWritten == 1) && !(iPlain >= iStart && iPlain < iEnd))
            result += FORMAT_ESCAPE;
        result += m_strText.Mid(token.iFirst, token.iLength);
        bCodeWritten = false;
        ++iPlain;
    }
    if (iWritten != 0)
        result += ClosingCode(bSizes, iWritten);
    // A lone caret stays last, where it escapes nothing.
    result += strFinalCaret;
    m_strText = result;
    return m_strText;
}

CSize CFormattedString::Draw(CDC* pDC, const CRect& rect, const LOGFONT& font, int iAngle, COLORREF color,
                             bool bDraw) const
{
    if (!pDC)
        return CSize(0, 0);
    const COLORREF crOld = pDC->SetTextColor(color);
    const UINT uOldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    CSize size;
    {
        CDrawingFonts fonts(font);
        CFont* pOldFont = pDC->SelectObject(fonts.Get(false, false));
        CTextPen pen(pDC, fonts, rect, font, iAngle, bDraw);
        // The size state: 0 normal, 1 superscript, 2 subscript; a digit run after a caret is
        // superscript and gives way to the normal size at the first character after it.
        int iSize = 0;
        bool bSymbol = false;
        bool bDigits = false;
        CString piece;
        const auto flush = [&]()
        {
            pen.Piece(piece, bDigits ? 1 : iSize, bSymbol);
            piece.Empty();
        };
        const auto endDigits = [&]()
        {
            if (!bDigits)
                return;
            flush();
            bDigits = false;
            iSize = 0;
        };
        const int length = m_strText.GetLength();
        for (int i = 0; i < length; ++i)
        {
            const char ch = m_strText[i];
            if (ch == FORMAT_ESCAPE)
            {
                if (i + 1 == length)
                    break;
                const char next = m_strText[i + 1];
                if (IsCode(next))
                {
                    endDigits();
                    flush();
                    if (next == '@' || next == '#')
                        bSymbol = next == '@';
                    else
                        iSize = StateOfCode(next);
                    ++i;
                    continue;
                }
                if (IsDigit(next))
                {
                    if (!bDigits)
                    {
                        flush();
                        bDigits = true;
                    }
                    piece += next;
                    ++i;
                    continue;
                }
                if (next != FORMAT_ESCAPE)
                    continue;
                ++i;
            }
            else if (ch == '\r')
                continue;
            else if (ch == '\n')
            {
                endDigits();
                flush();
                pen.LineFeed();
                continue;
            }
            else if (bDigits && IsDigit(ch))
            {
                piece += ch;
                continue;
            }
            endDigits();
            piece += ch;
        }
        endDigits();
        flush();
        size = pen.GetSize();
        if (pOldFont)
            pDC->SelectObject(pOldFont);
    }
    pDC->SetTextAlign(uOldAlign);
    pDC->SetTextColor(crOld);
    return size;
}

std::vector<CFormattedString::Run_t> CFormattedString::GetRuns() const
{
    std::vector<Run_t> runs;
    try
    {
        bool bSuper = false;
        bool bSub = false;
        bool bSymbol = false;
        bool bDigits = false;
        int iPlain = 0;
        const auto add = [&](bool bDigitRun)
        {
            const bool bUp = bSuper || bDigitRun;
            if (!bUp && !bSub && !bSymbol)
                return;
            if (!runs.empty())
            {
                Run_t& last = runs.back();
                if (last.iStart + last.iLength == iPlain && last.bSuperscript == bUp &&
                    last.bSubscript == bSub && last.bSymbol == bSymbol)
                {
                    ++last.iLength;
                    return;
                }
            }
            runs.push_back({iPlain, 1, bUp, bSub, bSymbol});
        };
        for (int i = 0; i < m_strText.GetLength(); ++i)
        {
            const char ch = m_strText[i];
            if (ch == FORMAT_ESCAPE && i + 1 < m_strText.GetLength())
            {
                const char code = m_strText[i + 1];
                bool bCode = true;
                switch (code)
                {
                case '[':
                    bSuper = true;
                    break;
                case ']':
                    bSuper = false;
                    break;
                case '{':
                    bSub = true;
                    break;
                case '}':
                    bSub = false;
                    break;
                case '@':
                    bSymbol = true;
                    break;
                case '#':
                    bSymbol = false;
                    break;
                default:
                    bCode = false;
                    break;
                }
                if (bCode)
                {
                    ++i;
                    bDigits = false;
                    continue;
                }
                if (std::isdigit(static_cast<unsigned char>(code)))
                {
                    bDigits = true;
                    continue;
                }
                // "^^" is one caret of the text.
                if (code == FORMAT_ESCAPE)
                    ++i;
                bDigits = false;
                add(false);
                ++iPlain;
                continue;
            }
            if (ch == FORMAT_ESCAPE)
                continue;
            bDigits = bDigits && std::isdigit(static_cast<unsigned char>(ch));
            add(bDigits);
            ++iPlain;
        }
    }
    catch (const std::bad_alloc&)
    {
        runs.clear();
    }
    return runs;
}

void CFormattedString::ToRichEdit(CWnd* pWnd) const
{
    auto* pEdit = dynamic_cast<CRichEditCtrl*>(pWnd);
    if (!pEdit || !pEdit->GetSafeHwnd())
        return;
    const DWORD dwMask = pEdit->GetEventMask();
    pEdit->SetEventMask(dwMask & ~ENM_CHANGE);
    long nStart = 0;
    long nEnd = 0;
    pEdit->GetSel(nStart, nEnd);
    // The whole text first goes back to the base format, then the stretches get theirs.
    CHARFORMAT2 base;
    base.dwMask = CFM_SUBSCRIPT | CFM_OFFSET;
    pEdit->SetDefaultCharFormat(base);
    pEdit->SetWindowText(GetPlainText());
    pEdit->SetAllCharFormat(base);
    for (const Run_t& run : GetRuns())
    {
        CHARFORMAT2 format;
        format.dwMask = CFM_SUBSCRIPT;
        format.dwEffects = run.bSuperscript ? CFE_SUPERSCRIPT : run.bSubscript ? CFE_SUBSCRIPT : 0;
        if (run.bSymbol)
        {
            format.dwMask |= CFM_FACE | CFM_CHARSET;
            format.bCharSet = SYMBOL_CHARSET;
            std::strncpy(format.szFaceName, SYMBOL_FACE, sizeof(format.szFaceName) - 1);
        }
        pEdit->SetSel(run.iStart, run.iStart + run.iLength);
        pEdit->SetSelectionCharFormat(format);
    }
    // Typing goes on in the base format; the default merges into a selection, so it comes first.
    pEdit->SetSel(-1, -1);
    pEdit->SetDefaultCharFormat(base);
    pEdit->SetSel(nStart, nEnd);
    pEdit->SetEventMask(dwMask);
    pEdit->Invalidate();
    pEdit->UpdateWindow();
}

void CFormattedString::FromRichEdit(CWnd* pWnd)
{
    auto* pEdit = dynamic_cast<CRichEditCtrl*>(pWnd);
    if (!pEdit || !pEdit->GetSafeHwnd())
        return;
    CString strPlain;
    pEdit->GetWindowText(strPlain);
    long nStart = 0;
    long nEnd = 0;
    pEdit->GetSel(nStart, nEnd);
    // The walk below moves the selection, which gives a caret the format of the text before it:
    // a format chosen for the characters about to be typed there is put back after it.
    CHARFORMAT2 caretFormat;
    const bool bCaret = nStart == nEnd && pEdit->GetSelectionCharFormat(caretFormat) != 0;
    CString strCoded;
    // The states in the order their runs open; runs close in the opposite order, all before any
    // opens, so that they nest.
    struct Format_t
    {
        bool bOn;
        const char* pszOpen;
        const char* pszClose;
    };
    Format_t formats[3] = {{false, "^@", "^#"}, {false, "^[", "^]"}, {false, "^{", "^}"}};
    const auto turn = [&strCoded, &formats](const bool(&abWanted)[3])
    {
        for (int k = 2; k >= 0; --k)
            if (formats[k].bOn && !abWanted[k])
                strCoded += formats[k].pszClose;
        for (int k = 0; k < 3; ++k)
        {
            if (!formats[k].bOn && abWanted[k])
                strCoded += formats[k].pszOpen;
            formats[k].bOn = abWanted[k];
        }
    };
    for (int i = 0; i < strPlain.GetLength(); ++i)
    {
        pEdit->SetSel(i, i + 1);
        CHARFORMAT2 format;
        pEdit->GetSelectionCharFormat(format);
        turn({std::strcmp(format.szFaceName, SYMBOL_FACE) == 0,
              (format.dwEffects & CFE_SUPERSCRIPT) != 0 || format.yOffset > 0,
              (format.dwEffects & CFE_SUBSCRIPT) != 0 || format.yOffset < 0});
        CString strEscaped;
        Escape(CString(strPlain[i]), strEscaped);
        strCoded += strEscaped;
    }
    turn({false, false, false});
    pEdit->SetSel(nStart, nEnd);
    if (bCaret)
        pEdit->SetSelectionCharFormat(caretFormat);
    m_strText = strCoded;
}
