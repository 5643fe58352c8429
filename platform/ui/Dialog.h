#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Types.h"

// Sent to a dialog once its window exists and before it shows; OnInitDialog answers it.
inline constexpr UINT WM_INITDIALOG = 0x0110;
// The dialog style of a modal frame; recorded only, as the desktop draws every frame.
inline constexpr DWORD DS_MODALFRAME = 0x00000080;
// The caption's question-mark button of a dialog; recorded only.
inline constexpr DWORD DS_CONTEXTHELP = 0x00002000;

// The id of a dialog's controls that nothing looks up: labels, frames.
inline constexpr UINT IDC_STATIC = 0xFFFF;

// A dialog built in code. DoModal shows it modally and runs its own loop until EndDialog: the
// answer is EndDialog's value (IDOK from OnOK and the Enter key, IDCANCEL from OnCancel, the
// Escape key and the close button), or -1 when the window cannot be made or the application is
// ending. The loop has no bound, since a person answers; a test answers through
// SetDialogTestHook. Create makes it modeless and hidden until shown; EndDialog hides a modeless
// dialog, DestroyWindow ends it.
// Commands go to the dialog, then to its parent, then to the application. GUI thread only.
class CDialog : public CWnd
{
public:
    CDialog() = default;
    // The template id names the dialog for later lookups (its layout, its help).
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    // TRUE while the dialog runs modally.
    BOOL IsModal() const { return m_bInModalLoop ? TRUE : FALSE; }

    // Answers WM_INITDIALOG: by default moves the members into the controls (UpdateData(FALSE));
    // TRUE lets the first control take the focus.
    virtual BOOL OnInitDialog();
    // FALSE when a check of DoDataExchange failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A top-level dialog manages the keys of its controls (IsDialogMessage).
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The dialog manager: Tab and Shift+Tab move the focus along the tab order, Enter presses the
    // focused push button, else the default one, else IDOK, and Escape presses IDCANCEL; a disabled
    // button stays unpressed. A text field of many lines keeps Enter and Tab. TRUE when the
    // key-down (or the character that follows it) was the dialog's, so the control never sees it.
    BOOL IsDialogMessage(MSG* pMsg);

    // The dialog's layout, declared before it is made: the client size, and the controls made with
    // the window before WM_INITDIALOG, in declaration order (that is also the tab order). The
    // classes are "Edit", "Button", "Static", "ScrollBar", "ComboBox", "ListBox", "RICHEDIT",
    // "SysListView32", PROGRESS_CLASS and TRACKBAR_CLASS; the dialog owns the controls' objects, and an owner
    // may take a control over with SubclassDlgItem.
    void SetTemplateSize(int cx, int cy);
    void GetTemplateSize(int& cx, int& cy) const
    {
        cx = m_cxTemplate;
        cy = m_cyTemplate;
    }
    BOOL AddItem(LPCTSTR lpszClass, LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, UINT nID);
    // The style of the window that Create makes: a captioned pop-up unless the template says
    // otherwise (WS_CHILD for a dialog shown inside another window). DoModal always makes a pop-up.
    void SetTemplateStyle(DWORD dwStyle) { m_dwTemplateStyle = dwStyle; }
    // The template's size and controls in dialog units, as the program's dialog templates give
    // them; FALSE when a control cannot be declared.
    struct UnitItem_t
    {
        LPCTSTR lpszClass;
        LPCTSTR lpszText;
        DWORD dwStyle;
        int x;
        int y;
        int cx;
        int cy;
        UINT nID;
    };
    BOOL SetTemplateInDialogUnits(int cx, int cy, const std::vector<UnitItem_t>& arrItems);
    // A control of such a layout made a visible child of the parent, by the class names AddItem
    // takes (any other class a combo box), in pixels; null, logged when out of memory, when it
    // cannot be made.
    static std::unique_ptr<CWnd> CreateLayoutItem(const CString& strClass, const CString& strText,
                                                  DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    // Dialog units to pixels for the dialog font the program's layouts were drawn with (8-point
    // "MS Sans Serif" at 96 pixels an inch: 4 units across are 6 pixels, 8 units down 13).
    static void MapDialogRect(LPRECT lpRect);

    CWnd* m_pParentWnd = nullptr;

protected:
    // UpdateData(TRUE), and when it succeeds EndDialog(IDOK).
    virtual void OnOK();
    // EndDialog(IDCANCEL).
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    // WM_CLOSE asks OnCancel through IDCANCEL, as the close button does; WM_GETFONT answers the
    // dialog font, DEFAULT_GUI_FONT unless the dialog was given another; WM_NEXTDLGCTL moves the
    // focus along the tab order, or with a low word of lParam not 0 to the window wParam names.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // Makes the window and its controls, then sends WM_INITDIALOG; a page is made as a child.
    BOOL CreateDialogWindow(CWnd* pParentWnd, DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU);

    UINT m_nIDTemplate = 0;

    DECLARE_MESSAGE_MAP()

private:
    struct DialogItem_t
    {
        CString strClass;
        CString strText;
        DWORD dwStyle;
        RECT rect;
        UINT nID;
    };

    BOOL CreateItems();
    CWnd* GetEnterButton() const;
    // WM_COMMAND with BN_CLICKED from the button, or the plain command nID without one.
    void PressButton(CWnd* pButton, int nID);

    std::vector<DialogItem_t> m_arrItemTemplates;
    std::vector<std::unique_ptr<CWnd>> m_arrItems;
    int m_cxTemplate = 0;
    int m_cyTemplate = 0;
    DWORD m_dwTemplateStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

    int m_nModalResult = -1;
    bool m_bInModalLoop = false;
    bool m_bEndModal = false;
};

// TRUE while a dialog runs its modal loop. GUI thread.
BOOL IsModalDialogRunning();
// Ends every modal loop that runs now: each dialog's with the result, and those of message boxes
// and the toolkit's own dialogs as if they were cancelled. Each loop returns when the GUI thread
// next comes back to it. GUI thread.
void EndModalLoops(int nResult);
// Runs the function on the GUI thread once no dialog runs its modal loop: on a later turn of the
// application's loop, after the outermost modal loop ended when one runs now. Any thread.
void RunAfterModalDialogs(std::function<void()> function);

// Answers modal dialogs in place of a person, for tests: called on the GUI thread inside the
// dialog's loop once it shows; it ends the dialog (EndDialog, or a command such as IDOK). An
// empty hook leaves dialogs to a person again.
using DialogTestHook = std::function<void(CDialog* pDialog)>;
void SetDialogTestHook(DialogTestHook hook);
