#pragma once

#include <vector>

#include "platform/ui/GdiTypes.h"
#include "platform/win/Rect.h"
#include "platform/win/Size.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;
class CWnd;

// Rich text as one coded text: "^[" "^]" superscript, "^{" "^}" subscript, "^@" "^#" a run in the
// Symbol font, "^^" a literal caret, a caret before digits a superscript run of those digits. A
// caret before any other character is dropped; sizes do not nest ("^]" and "^}" both end either).
class CFormattedString
{
public:
    // Style types of ApplyFormat.
    static constexpr int FORMAT_SUBSCRIPT = 0;
    static constexpr int FORMAT_SUPERSCRIPT = 1;
    static constexpr int FORMAT_SYMBOL = 2;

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

    // The index in the coded text of plain character n (of the first caret of a literal "^^");
    // pCount, when given, receives the number of literal carets among plain characters 0..n. -1 for
    // n < 0; at or beyond the plain length the last coded position (the first caret of a final "^^").
    int PlainToCodedIndex(int n, int* pCount = nullptr) const;
    // The plain character at or before coded position k; -1 for k outside the coded text.
    int CodedToPlainIndex(int k) const;
    // Escapes the text and inserts it at a plain position (appended beyond the last plain
    // character) or at a coded one.
    void InsertText(const CString& text, int iPosition, bool bPlainPosition);
    // Gives the plain range [iStart, iEnd) the style type (FORMAT_...; any other value is Symbol)
    // and returns the new coded text. The codes of the style's kind (the two sizes, or Symbol) are
    // written again where the state of the characters changes, so that no nested, overlapping,
    // touching or empty runs remain and a run of the other size is closed before the range and
    // reopened after it; codes of the other kind stay where they are.
    CString ApplyFormat(int iStart, int iEnd, int iType);

    // Measures the text in the font (its escapement turns the glyphs) and, with bDraw, draws it in
    // the colour from the rectangle's corner that begins reading at the angle 0, 90, 180 or 270:
    // top-left, bottom-left, bottom-right, top-right. The size is that of the widest line by the
    // height of all lines.
    CSize Draw(CDC* pDC, const CRect& rect, const LOGFONT& font, int iAngle, COLORREF color,
               bool bDraw) const;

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
    // exist. The edit's change notification is off meanwhile, so showing is not taken for an edit,
    // and its selection stays where it was.
    void ToRichEdit(CWnd* pWnd) const;
    // Replaces the coded text with one rebuilt from the edit's text and the formats of its
    // characters; nothing for a window that does not exist.
    void FromRichEdit(CWnd* pWnd);

    // Every "^" doubled, then the superscript digits replaced.
    static void Escape(const CString& text, CString& out);
    // "¹", "²", "³" (Windows-1252) become "^[1^]", "^[2^]", "^[3^]".
    static void ReplaceSuperscriptDigits(const CString& text, CString& out);

private:
    CString m_strText;
};
