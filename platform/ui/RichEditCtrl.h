#pragma once

#include "platform/ui/ControlMessages.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Wnd.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Edit style the rich edit knows besides ES_READONLY.
inline constexpr DWORD ES_MULTILINE = 0x0004;

// Event-mask bits; EN_CHANGE is sent only with ENM_CHANGE, EN_SELCHANGE only with ENM_SELCHANGE.
inline constexpr DWORD ENM_CHANGE = 0x00000001;
inline constexpr DWORD ENM_SELCHANGE = 0x00080000;
// EN_LINK is sent only with ENM_LINK.
inline constexpr DWORD ENM_LINK = 0x04000000;
// The WM_NOTIFY code of a moved caret or selection, carried in SELCHANGE.
inline constexpr UINT EN_SELCHANGE = 0x0702;
// The WM_NOTIFY code of a left-button press on characters with CFE_LINK, carried in ENLINK.
inline constexpr UINT EN_LINK = 0x070B;
inline constexpr WORD SEL_EMPTY = 0x0000;
inline constexpr WORD SEL_TEXT = 0x0001;

// Character-format mask bits and effects.
inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFM_PROTECTED = 0x00000010;
inline constexpr DWORD CFM_LINK = 0x00000020;
inline constexpr DWORD CFM_SUBSCRIPT = 0x00030000;
inline constexpr DWORD CFM_SUPERSCRIPT = CFM_SUBSCRIPT;
inline constexpr DWORD CFM_CHARSET = 0x08000000;
inline constexpr DWORD CFM_OFFSET = 0x10000000;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_SIZE = 0x80000000;
inline constexpr DWORD CFE_BOLD = CFM_BOLD;
inline constexpr DWORD CFE_ITALIC = CFM_ITALIC;
inline constexpr DWORD CFE_UNDERLINE = CFM_UNDERLINE;
inline constexpr DWORD CFE_STRIKEOUT = CFM_STRIKEOUT;
inline constexpr DWORD CFE_PROTECTED = CFM_PROTECTED;
// Marks the characters as a link; it changes nothing of their look.
inline constexpr DWORD CFE_LINK = CFM_LINK;
inline constexpr DWORD CFE_SUBSCRIPT = 0x00010000;
inline constexpr DWORD CFE_SUPERSCRIPT = 0x00020000;
inline constexpr DWORD CFE_AUTOCOLOR = 0x40000000;

// Where EM_SETCHARFORMAT applies a format (wParam).
inline constexpr WPARAM SCF_DEFAULT = 0x0000;
inline constexpr WPARAM SCF_SELECTION = 0x0001;
inline constexpr WPARAM SCF_ALL = 0x0004;

// Paragraph alignment.
inline constexpr DWORD PFM_ALIGNMENT = 0x00000008;
inline constexpr WORD PFA_LEFT = 1;
inline constexpr WORD PFA_RIGHT = 2;
inline constexpr WORD PFA_CENTER = 3;

// The rich edit's messages.
inline constexpr UINT EM_EXGETSEL = WM_USER + 52;
inline constexpr UINT EM_EXSETSEL = WM_USER + 55;
inline constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
inline constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
inline constexpr UINT EM_GETPARAFORMAT = WM_USER + 61;
inline constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
inline constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
inline constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
inline constexpr UINT EM_SETPARAFORMAT = WM_USER + 71;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_SETREADONLY = 0x00CF;

// Character positions; cpMax -1 is the end of the text.
struct CHARRANGE
{
    LONG cpMin;
    LONG cpMax;
};

// A character format: the masked fields count. Sizes and offsets in twips; a positive offset
// raises the characters, a negative one lowers them.
struct CHARFORMAT2
{
    UINT cbSize = sizeof(CHARFORMAT2);
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0;
    LONG yOffset = 0;
    COLORREF crTextColor = 0;
    BYTE bCharSet = 0;
    BYTE bPitchAndFamily = 0;
    char szFaceName[LF_FACESIZE] = {};
    WORD wWeight = 0;
};
using CHARFORMAT = CHARFORMAT2;

struct SELCHANGE
{
    NMHDR nmhdr;
    CHARRANGE chrg;
    // SEL_EMPTY for a caret, SEL_TEXT for a selection.
    WORD seltyp;
};

// A press on a link: msg WM_LBUTTONDOWN with its wParam and lParam (client point of the edit), and
// chrg the characters of the link (the run of CFE_LINK characters under the mouse). A non-zero
// answer of the parent keeps the press from the edit (the caret stays).
struct ENLINK
{
    NMHDR nmhdr;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    CHARRANGE chrg;
};

struct PARAFORMAT
{
    UINT cbSize = sizeof(PARAFORMAT);
    DWORD dwMask = 0;
    WORD wAlignment = PFA_LEFT;
};

// A rich-text edit over a QTextEdit: Windows-1252 text whose characters carry formats (face,
// size, effects, superscript and subscript, colour), a selection, a background colour and the
// alignment of its paragraphs. With ENM_CHANGE in its event mask every change of its text, by the
// user or the program, is notified as
// EN_CHANGE: to the control's own reflected map line, else to the parent as WM_COMMAND. Format
// changes alone notify nothing. With ENM_SELCHANGE each move of the caret or the selection, by the
// user or the program, is sent to the parent as WM_NOTIFY EN_SELCHANGE with the new range; with
// ENM_LINK a left-button press on CFE_LINK characters is sent as WM_NOTIFY EN_LINK.
// GUI thread only.
class CRichEditCtrl : public CWnd
{
public:
    CRichEditCtrl() = default;
    ~CRichEditCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetSel(long nStartChar, long nEndChar);
    void GetSel(long& nStartChar, long& nEndChar) const;
    // Puts the text in place of the selection with the insertion format, as typing does.
    void ReplaceSel(LPCTSTR lpszNewText);
    // The user cannot change a read-only text; the program still can.
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    DWORD GetEventMask() const { return m_dwEventMask; }
    DWORD SetEventMask(DWORD dwEventMask);
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
    COLORREF GetBackgroundColor() const { return m_crBackground; }
    // The format of the selection's first character (of the insertion point for an empty one).
    DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const;
    // On an empty selection the format becomes the insertion format.
    BOOL SetSelectionCharFormat(const CHARFORMAT2& cf);
    BOOL SetDefaultCharFormat(const CHARFORMAT2& cf);
    // The whole text.
    BOOL SetAllCharFormat(const CHARFORMAT2& cf);
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    BOOL SetParaFormat(const PARAFORMAT& pf);

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;

    LRESULT OnExGetSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnExSetSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnReplaceSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetReadOnly(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCharFormat(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCharFormat(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetEventMask(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetEventMask(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBkgndColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetParaFormat(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetParaFormat(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    friend class CRichEditNotifier;
    void OnDocumentChanged();
    void OnSelectionMoved();
    // A left-button press at the point of the edit's text area: told as EN_LINK when it is on a
    // link; true when the parent kept it.
    bool OnLinkPress(int x, int y);
    void MergeDefault(const CHARFORMAT2& cf);

    DWORD m_dwEventMask = 0;
    COLORREF m_crBackground = 0xFFFFFF;
    CString m_strLastText;
    // The range last told with EN_SELCHANGE, so that one move is told once.
    CHARRANGE m_lastSelection{-1, -1};
    // The format of text that replaces the whole text (SCF_DEFAULT and SCF_ALL build it).
    CHARFORMAT2 m_cfDefault;
};
