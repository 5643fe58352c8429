#pragma once

#include "platform/win/String.h"

// Rich text as one coded text: "^[" "^]" superscript, "^{" "^}" subscript, "^@" "^#" a run in the
// Symbol font, "^^" a literal caret, a caret before digits a superscript run of those digits.
class CFormattedString
{
public:
    CFormattedString() = default;
    // With bEscape the text is plain user text and is escaped first; otherwise it is coded text.
    CFormattedString(const CString& text, bool bEscape);
    CFormattedString(const char* text, bool bEscape);
    virtual ~CFormattedString() = default;
    CFormattedString(const CFormattedString&) = default;
    CFormattedString& operator=(const CFormattedString&) = default;

    CString GetText() const { return m_strText; }
    // The text without its codes.
    CString GetPlainText() const;
    CFormattedString operator+(const CFormattedString& other) const;

    // Every "^" doubled, then the superscript digits replaced.
    static void Escape(const CString& text, CString& out);
    // "¹", "²", "³" (Windows-1252) become "^[1^]", "^[2^]", "^[3^]".
    static void ReplaceSuperscriptDigits(const CString& text, CString& out);

private:
    CString m_strText;
};
