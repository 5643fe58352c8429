#include "foundation/FormattedString.h"

#include <cstring>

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
