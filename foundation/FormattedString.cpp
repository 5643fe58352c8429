#include "foundation/FormattedString.h"

#include <cctype>
#include <cstring>
#include <new>

#include "platform/ui/RichEditCtrl.h"

namespace
{
constexpr char FORMAT_ESCAPE = '^';
constexpr const char* FORMAT_CODES = "[]{}@#";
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

void CFormattedString::ShowInRichEdit(CWnd* pWnd) const
{
    auto* pEdit = dynamic_cast<CRichEditCtrl*>(pWnd);
    if (!pEdit || !pEdit->GetSafeHwnd())
        return;
    const DWORD dwMask = pEdit->GetEventMask();
    pEdit->SetEventMask(dwMask & ~ENM_CHANGE);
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
            format.dwMask |= CFM_FACE;
            std::strncpy(format.szFaceName, "Symbol", sizeof(format.szFaceName) - 1);
        }
        pEdit->SetSel(run.iStart, run.iStart + run.iLength);
        pEdit->SetSelectionCharFormat(format);
    }
    pEdit->SetSel(-1, -1);
    pEdit->SetDefaultCharFormat(base);
    pEdit->SetEventMask(dwMask);
}

void CFormattedString::ReadFromRichEdit(CWnd* pWnd)
{
    auto* pEdit = dynamic_cast<CRichEditCtrl*>(pWnd);
    if (!pEdit || !pEdit->GetSafeHwnd())
        return;
    CString strPlain;
    pEdit->GetWindowText(strPlain);
    long nStart = 0;
    long nEnd = 0;
    pEdit->GetSel(nStart, nEnd);
    CString strCoded;
    bool bSuper = false;
    bool bSub = false;
    bool bSymbol = false;
    const auto turn = [&strCoded](bool& bState, bool bNew, const char* pszOn, const char* pszOff)
    {
        if (bState != bNew)
            strCoded += bNew ? pszOn : pszOff;
        bState = bNew;
    };
    for (int i = 0; i < strPlain.GetLength(); ++i)
    {
        pEdit->SetSel(i, i + 1);
        CHARFORMAT2 format;
        pEdit->GetSelectionCharFormat(format);
        turn(bSymbol, std::strcmp(format.szFaceName, "Symbol") == 0, "^@", "^#");
        turn(bSuper, (format.dwEffects & CFE_SUPERSCRIPT) != 0 || format.yOffset > 0, "^[", "^]");
        turn(bSub, (format.dwEffects & CFE_SUBSCRIPT) != 0 || format.yOffset < 0, "^{", "^}");
        if (strPlain[i] == FORMAT_ESCAPE)
            strCoded += FORMAT_ESCAPE;
        strCoded += strPlain[i];
    }
    turn(bSub, false, "", "^}");
    turn(bSuper, false, "", "^]");
    turn(bSymbol, false, "", "^#");
    pEdit->SetSel(nStart, nEnd);
    m_strText = strCoded;
}
