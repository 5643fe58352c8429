#pragma once

#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/View.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The line of a character position (wParam 0, lParam the position), from 0.
inline constexpr UINT EM_EXLINEFROMCHAR = WM_USER + 54;
// wParam TRUE hides the selection, FALSE shows it again.
inline constexpr UINT EM_HIDESELECTION = WM_USER + 63;

// A view that is a plain-text editor over a QPlainTextEdit: Windows-1252 text whose bytes are its
// characters one for one, lines that do not wrap, pastes and drops of plain text only, and
// characters that can be coloured. The window text has CR LF line ends; inside, a line end counts
// as one character, so positions agree with the text with LF line ends. EN_CHANGE goes to the
// view's own reflected map line (else to its frame) whenever the text changes, by the user or the
// program; colouring alone notifies nothing. Dragged files never become text: they come as
// WM_DROPFILES once the view accepts files (DragAcceptFiles) and are refused otherwise. GUI
// thread only.
class CRichEditView : public CView
{
public:
    CRichEditView() = default;
    ~CRichEditView() override;

    void OnDraw(CDC* /*pDC*/) override {}

    void GetSel(long& nStartChar, long& nEndChar) const;
    // -1 for the start selects to the end; positions beyond the text are clamped to it.
    void SetSel(long nStartChar, long nEndChar);
    // The line (from 0) of the character position.
    int LineFromChar(int iPosition) const;
    // The selection shows, or not, while the text keeps it.
    void HideSelection(BOOL bHide);
    BOOL IsSelectionHidden() const { return m_bSelectionHidden ? TRUE : FALSE; }
    // The colour of the selected characters; CFE_AUTOCOLOR among the effects gives the text colour.
    BOOL SetSelectionCharFormat(const CHARFORMAT2& cf);
    // The same for the characters nFirst to nEnd (taken as SetSel takes them), the selection and
    // the scroll position left as they are.
    BOOL SetRangeCharFormat(long nFirst, long nEnd, const CHARFORMAT2& cf);
    // The text colour of the character at the position.
    COLORREF GetCharColor(int iPosition) const;
    // Characters, with a line end counted as one.
    int GetTextLength() const;
    BOOL SetReadOnly(BOOL bReadOnly);
    // The text (CR LF or LF line ends) put in place of the editor's by replacing only the stretch
    // between what the two begin and end with alike: the caret, the scroll position and the
    // colours outside that stretch stay, the new characters take the text colour, and EN_CHANGE
    // comes once. A text equal to the editor's changes nothing.
    void ReplaceChangedText(const CString& strText);

protected:
    // The selection or the caret moved.
    virtual void OnSelChange() {}

    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;

    LRESULT OnExGetSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnExSetSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnExLineFromChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnHideSelection(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCharFormat(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void OnDocumentChanged();
    // A range as SetSel takes it, placed within the text: -1 for the start is the text's end.
    void PlaceRange(long* pnStart, long* pnEnd) const;

    // The editor's text with LF line ends, as its last change left it.
    CString m_strLastText;
    bool m_bSelectionHidden = false;
    // A colour change is running: it leaves the text as it is.
    bool m_bColouring = false;
};
