#pragma once

#include <vector>

#include "platform/win/String.h"

class CWnd;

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

    // A stretch of the plain text in one format.
    struct Run_t
    {
        int iStart;
        int iLength;
        bool bSuperscript;
        bool bSubscript;
        bool bSymbol;
    };
    // The formatted stretches of the plain text, in order; plain stretches are left out.
    std::vector<Run_t> GetRuns() const;
    // Writes the plain text into a rich edit (a CRichEditCtrl) and gives the superscript,
    // subscript and Symbol-font stretches their formats; nothing for a window that does not
    // exist. The edit's change notification is off meanwhile, so showing is not taken for an edit.
    void ShowInRichEdit(CWnd* pWnd) const;
    // Replaces the coded text with one rebuilt from the edit's text and the formats of its
    // characters; nothing for a window that does not exist.
    void ReadFromRichEdit(CWnd* pWnd);

    // Every "^" doubled, then the superscript digits replaced.
    static void Escape(const CString& text, CString& out);
    // "¹", "²", "³" (Windows-1252) become "^[1^]", "^[2^]", "^[3^]".
    static void ReplaceSuperscriptDigits(const CString& text, CString& out);

private:
    CString m_strText;
};
