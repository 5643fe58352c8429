#pragma once

#include <memory>

#include "controls/CustomRichEditCtrl.h"
#include "controls/TextProperties.h"
#include "platform/ui/ColorDialog.h"
#include "shell/ZoltDialog.h"

class CDialogInsertSymbol;
class CDraggableWnd;

// "Text properties:": edits the formatted text of a text window (a plot's title or axis text) in
// a rich edit with superscript, subscript and Symbol-font runs, with its font and colour,
// background and orientation. Every change shows at once in the text window; Cancel puts back what
// the text and the window were at opening. GUI thread only.
class CDialogTextProperties : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Text properties:";
    static constexpr int ORIENTATIONS[] = {0, 90, 180, 270};

    // Neither is owned; the window is the dialog's parent.
    CDialogTextProperties(CTextProperties* pProperties, CDraggableWnd* pTextWindow);
    ~CDialogTextProperties() override;

    const char* GetRuntimeClassName() const override { return "CDialogTextProperties"; }

    CTextProperties* GetTextProperties() const { return m_pProperties; }
    CCustomRichEditCtrl& GetRichEdit() { return m_edit; }
    // The symbol grid while it is open, else null.
    CDialogInsertSymbol* GetInsertSymbol() const { return m_pInsertSymbol.get(); }
    bool IsTextChanged() const { return m_bTextChanged; }
    // Puts the character at the caret, in place of the selection, as a Symbol-font run in the size
    // (superscript, subscript or plain) of the text there.
    void InsertSymbol(const CString& strCharacter);

protected:
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnCancel() override;
    void OnDestroy();
    void OnOKButton();
    void OnFont();
    void OnBackgroundColor();
    void OnOrientation(UINT nID);
    void OnOpaque();
    void OnTransparent();
    void OnAutoAdjust();
    void OnSubscript();
    void OnSuperscript();
    void OnSymbols();
    LRESULT OnRichTextChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseInsertSymbol(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The text window shows the properties now, and fits its text when it follows its size.
    void RefreshTextWindow();
    // The whole edit gets the properties' font and colour, then shows their formatted text.
    void LoadText();
    void ShowText();
    // Superscript (or subscript) on the selection, or off where it is already so.
    void ToggleSize(bool bSubscript);
    void ShowSelectionSize();
    void CloseSymbols();

    CCustomRichEditCtrl m_edit;
    CDraggableWnd* m_pTextWindow;
    CTextProperties* m_pProperties;
    CTextProperties m_backup;
    bool m_bTextChanged = false;
    std::unique_ptr<CDialogInsertSymbol> m_pInsertSymbol;
    static COLORREF s_arrCustomColors[CUSTOM_COLOR_COUNT];
};
