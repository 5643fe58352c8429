#include "litho/compiler/LithoLexer.h"

#include <cstring>
#include <new>

#include "foundation/Logger.h"
#include "foundation/ObjectWithMutex.h"
#include "litho/compiler/LithoKeywords.h"
#include "litho/expression/PolynomialCompiler.h"

namespace
{
// The rules in their order: the longest match wins, of two as long the rule listed first.
enum Rule_t
{
    RULE_OPERATOR = 3,
    RULE_WORD_OPERATOR = 4,
    RULE_OPEN = 5,
    RULE_CLOSE = 6,
    RULE_ASSIGN = 7,
    RULE_SEMICOLON = 8,
    RULE_STEP = 9,
    RULE_TO = 10,
    RULE_DO = 11,
    RULE_IF = 12,
    RULE_THEN = 13,
    RULE_ELSE = 14,
    RULE_WHILE = 15,
    RULE_BOOLEAN = 16,
    RULE_STRING = 17,
    RULE_INTEGER = 18,
    RULE_FLOAT = 19,
    RULE_POINT_FLOAT = 20,
    RULE_CURVE = 21,
    RULE_IMAGE = 22,
    RULE_MOVIE = 23,
    RULE_TYPE_WORD = 24,
    RULE_COMMA = 25,
    RULE_WORD = 26
};

// Whole words of the rules before the word rule, matched in any case.
struct Keyword_t
{
    const char* pszWord;
    int iKind;
    int iRule;
};
constexpr Keyword_t KEYWORDS[] = {{"and", LITHO_TOKEN_OPERATOR, RULE_WORD_OPERATOR},
                                  {"or", LITHO_TOKEN_OPERATOR, RULE_WORD_OPERATOR},
                                  {"xor", LITHO_TOKEN_OPERATOR, RULE_WORD_OPERATOR},
                                  {"not", LITHO_TOKEN_OPERATOR, RULE_WORD_OPERATOR},
                                  {"step", LITHO_TOKEN_STEP, RULE_STEP},
                                  {"to", LITHO_TOKEN_TO, RULE_TO},
                                  {"do", LITHO_TOKEN_DO, RULE_DO},
                                  {"if", LITHO_TOKEN_IF, RULE_IF},
                                  {"then", LITHO_TOKEN_THEN, RULE_THEN},
                                  {"else", LITHO_TOKEN_ELSE, RULE_ELSE},
                                  {"while", LITHO_TOKEN_WHILE, RULE_WHILE},
                                  {"true", LITHO_TOKEN_BOOLEAN, RULE_BOOLEAN},
                                  {"false", LITHO_TOKEN_BOOLEAN, RULE_BOOLEAN}};

// Object references: the prefix in lower case, then digits.
constexpr Keyword_t REFERENCE_PREFIXES[] = {{"crv_", LITHO_TOKEN_CURVE, RULE_CURVE},
                                            {"spm_", LITHO_TOKEN_IMAGE, RULE_IMAGE},
                                            {"mov_", LITHO_TOKEN_MOVIE, RULE_MOVIE}};

constexpr const char* TYPE_WORDS[] = {"|#|", "|bool|", "|curve|", "|mov|", "|spm|", "|var|"};

constexpr const char* DECLARATION_WORDS[] = {"float", "integer", "numeric", "boolean", "const"};

constexpr const char* OPERATOR_CHARACTERS = "<>+-*/%^";

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsWordCharacter(char ch)
{
    return IsDigit(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

bool Contains(const char* pszCharacters, char ch)
{
    for (; *pszCharacters; ++pszCharacters)
        if (*pszCharacters == ch)
            return true;
    return false;
}

// Everything one scan reads and writes.
class CScan
{
public:
    CScan(const CString& text, CArray<CToken>& tokens, const CPolynomialCompiler* pClassifier, int iLine,
          int iOffset)
        : m_text(text), m_length(text.GetLength()), m_tokens(tokens), m_pClassifier(pClassifier),
          m_iLine(iLine), m_iOffset(iOffset)
    {
    }

    // FALSE with the offending token in m_error.
    BOOL Run()
    {
        while (m_position < m_length)
            if (!ScanOne())
                return FALSE;
        return TRUE;
    }

    CToken m_error;

private:
    char At(int position) const { return position < m_length ? m_text.GetAt(position) : '\0'; }

    int CountWhile(int position, bool (*pTest)(char)) const
    {
        int end = position;
        while (end < m_length && pTest(m_text.GetAt(end)))
            ++end;
        return end - position;
    }

    // Case-sensitive.
    bool StartsWithAt(int position, const char* pszText) const
    {
        for (int i = 0; pszText[i]; ++i)
            if (At(position + i) != pszText[i])
                return false;
        return true;
    }

    void Advance(int length)
    {
        for (int i = m_position; i < m_position + length; ++i)
            if (m_text.GetAt(i) == '\n')
                ++m_iLine;
        m_position += length;
        m_iOffset += length;
    }

    // E or e, an optional sign and at least one digit; 0 when there is none.
    int ExponentLength(int position) const
    {
        if (At(position) != 'e' && At(position) != 'E')
            return 0;
        int sign = At(position + 1) == '+' || At(position + 1) == '-' ? 1 : 0;
        const int digits = CountWhile(position + 1 + sign, IsDigit);
        return digits > 0 ? 1 + sign + digits : 0;
    }

    // Digits, a point and optional digits with an optional exponent, or digits and an exponent.
    int FloatLength(int position) const
    {
        const int digits = CountWhile(position, IsDigit);
        if (digits == 0)
            return 0;
        if (At(position + digits) != '.')
        {
            const int exponent = ExponentLength(position + digits);
            return exponent > 0 ? digits + exponent : 0;
        }
        const int fraction = CountWhile(position + digits + 1, IsDigit);
        return digits + 1 + fraction + ExponentLength(position + digits + 1 + fraction);
    }

    // A point, at least one digit and an optional exponent.
    int PointFloatLength(int position) const
    {
        if (At(position) != '.')
            return 0;
        const int digits = CountWhile(position + 1, IsDigit);
        return digits > 0 ? 1 + digits + ExponentLength(position + 1 + digits) : 0;
    }

    // A quote, no line feed and no such quote, the same quote; 0 when the line or text ends first.
    int StringLength(int position) const
    {
        const char quote = At(position);
        for (int end = position + 1; end < m_length; ++end)
        {
            const char ch = m_text.GetAt(end);
            if (ch == quote)
                return end - position + 1;
            if (ch == '\n')
                return 0;
        }
        return 0;
    }

    struct Match_t
    {
        int iLength = 0;
        int iKind = LITHO_TOKEN_ERROR;
        int iRule = RULE_WORD + 1;
    };

    static void Consider(Match_t& best, int length, int kind, int rule)
    {
        if (length > best.iLength || (length > 0 && length == best.iLength && rule < best.iRule))
            best = {length, kind, rule};
    }

    void ConsiderWords(Match_t& best) const
    {
        const int word = CountWhile(m_position, IsWordCharacter);
        if (word > 0)
        {
            const CString text = m_text.Mid(m_position, word);
            for (const Keyword_t& keyword : KEYWORDS)
                if (text.CompareNoCase(keyword.pszWord) == 0)
                    Consider(best, word, keyword.iKind, keyword.iRule);
            for (const Keyword_t& prefix : REFERENCE_PREFIXES)
                if (word > 4 && StartsWithAt(m_position, prefix.pszWord) &&
                    CountWhile(m_position + 4, IsDigit) == word - 4)
                    Consider(best, word, prefix.iKind, prefix.iRule);
            Consider(best, word, LITHO_TOKEN_IDENTIFIER, RULE_WORD);
        }
        Consider(best, CountWhile(m_position, IsDigit), LITHO_TOKEN_INTEGER, RULE_INTEGER);
        Consider(best, FloatLength(m_position), LITHO_TOKEN_FLOAT, RULE_FLOAT);
        Consider(best, PointFloatLength(m_position), LITHO_TOKEN_FLOAT, RULE_POINT_FLOAT);
    }

    Match_t Match() const
    {
        Match_t best;
        const char ch = At(m_position);
        if (Contains("!=<>", ch) && At(m_position + 1) == '=')
            Consider(best, 2, LITHO_TOKEN_OPERATOR, RULE_OPERATOR);
        if (Contains(OPERATOR_CHARACTERS, ch))
            Consider(best, 1, LITHO_TOKEN_OPERATOR, RULE_OPERATOR);
        switch (ch)
        {
        case '(':
            Consider(best, 1, LITHO_TOKEN_OPEN, RULE_OPEN);
            break;
        case ')':
            Consider(best, 1, LITHO_TOKEN_CLOSE, RULE_CLOSE);
            break;
        case '=':
            Consider(best, 1, LITHO_TOKEN_ASSIGN, RULE_ASSIGN);
            break;
        case ';':
            Consider(best, 1, LITHO_TOKEN_SEMICOLON, RULE_SEMICOLON);
            break;
        case ',':
            Consider(best, 1, LITHO_TOKEN_COMMA, RULE_COMMA);
            break;
        case '"':
        case '\'':
            Consider(best, StringLength(m_position), LITHO_TOKEN_STRING, RULE_STRING);
            break;
        case '|':
            for (const char* pszTypeWord : TYPE_WORDS)
                if (StartsWithAt(m_position, pszTypeWord))
                    Consider(best, static_cast<int>(std::strlen(pszTypeWord)), LITHO_TOKEN_TYPE_WORD,
                             RULE_TYPE_WORD);
            break;
        default:
            if (IsWordCharacter(ch) || ch == '.')
                ConsiderWords(best);
            break;
        }
        return best;
    }

    // FALSE when the scan must stop.
    BOOL ScanOne()
    {
        const char ch = At(m_position);
        if (ch == '/' && At(m_position + 1) == '*')
        {
            const int end = m_text.Find("*/", m_position + 2);
            if (end < 0)
            {
                const CString comment = m_text.Mid(m_position);
                Advance(comment.GetLength());
                m_error = CToken(LITHO_TOKEN_ERROR, comment, m_iOffset, m_iLine);
                return FALSE;
            }
            Advance(end + 2 - m_position);
            return TRUE;
        }
        if (ch == '/' && At(m_position + 1) == '/')
        {
            const int lineFeed = m_text.Find('\n', m_position + 2);
            Advance(lineFeed < 0 ? m_length - m_position : lineFeed + 1 - m_position);
            return TRUE;
        }
        if (IsBlank(ch))
        {
            Advance(CountWhile(m_position, IsBlank));
            return TRUE;
        }
        const Match_t match = Match();
        if (match.iLength == 0)
        {
            m_error = CToken(LITHO_TOKEN_ERROR, CString(ch), m_iOffset, m_iLine);
            return FALSE;
        }
        const CString text = m_text.Mid(m_position, match.iLength);
        int kind = match.iKind;
        if (match.iRule == RULE_WORD)
        {
            const CToken* pPrevious = m_tokens.IsEmpty() ? nullptr : &m_tokens[m_tokens.GetUpperBound()];
            kind = m_pClassifier ? m_pClassifier->ClassifyWord(text, pPrevious)
                                 : ClassifyLithoWord(text, pPrevious);
        }
        m_tokens.Add(CToken(kind, text, m_iOffset, m_iLine));
        Advance(match.iLength);
        return TRUE;
    }

    const CString& m_text;
    const int m_length;
    CArray<CToken>& m_tokens;
    const CPolynomialCompiler* m_pClassifier;
    int m_iLine;
    int m_iOffset;
    int m_position = 0;
};

// One scan at a time in the process; the lock lives from the first scan on.
CObjectWithMutex& GetScanLock()
{
    static CObjectWithMutex lock("Lexical Parser", 1);
    return lock;
}
} // namespace

BOOL LithoTokenize(const CString& text, CArray<CToken>& tokens, const CPolynomialCompiler* pClassifier,
                   CToken* pErrorToken, int iFirstLine, int iFirstOffset)
{
    CObjectWithMutex& lock = GetScanLock();
    if (!lock.LockMutex(0, "LithoTokenize"))
        return FALSE;
    CScan scan(text, tokens, pClassifier, iFirstLine, iFirstOffset);
    BOOL bScanned = FALSE;
    try
    {
        bScanned = scan.Run();
        if (!bScanned && pErrorToken)
            *pErrorToken = scan.m_error;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[LithoTokenize] Out of memory after %d tokens", tokens.GetSize());
    }
    lock.ReleaseMutex(0);
    return bScanned;
}

int ClassifyLithoWord(const CString& word, const CToken* pPreviousToken)
{
    if (word.CompareNoCase("begin") == 0 || word.CompareNoCase("end") == 0)
    {
        if (pPreviousToken &&
            (pPreviousToken->GetType() == LITHO_TOKEN_OPEN || pPreviousToken->GetType() == LITHO_TOKEN_COMMA))
            return LITHO_TOKEN_ARGUMENT;
        return word.CompareNoCase("begin") == 0 ? LITHO_TOKEN_BEGIN : LITHO_TOKEN_END;
    }
    for (const char* pszDeclaration : DECLARATION_WORDS)
        if (word.CompareNoCase(pszDeclaration) == 0)
            return LITHO_TOKEN_DECLARATION;
    BOOL bStatement = FALSE;
    if (IsLithoKeyword(word, &bStatement))
        return bStatement ? LITHO_TOKEN_STATEMENT : LITHO_TOKEN_ARGUMENT;
    return LITHO_TOKEN_IDENTIFIER;
}
