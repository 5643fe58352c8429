#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/ui/SystemColors.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Module.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Button sets (bits 0-3 of the type).
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
// The rich box's own sets.
inline constexpr UINT MB_CONTINUEABORT = 0x7;
inline constexpr UINT MB_SKIPSKIPALLCANCEL = 0x8;
inline constexpr UINT MB_IGNOREIGNOREALLCANCEL = 0x9;
inline constexpr UINT MB_TYPEMASK = 0xF;

// Icons (bits 4-7).
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_USERICON = 0x80;
inline constexpr UINT MB_ICONMASK = 0xF0;

// The default button, counted from the first.
inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFBUTTON4 = 0x300;
inline constexpr UINT MB_DEFMASK = 0xF00;

// A Help button after the set's buttons (the rich box only).
inline constexpr UINT MB_HELP = 0x4000;
inline constexpr UINT MB_SETFOREGROUND = 0x10000;
inline constexpr UINT MB_TOPMOST = 0x40000;
// The text right-aligned (the rich box only).
inline constexpr UINT MB_RIGHT = 0x80000;

// The program's own additions to the type: a "Do not show again" check box, ticked at first with
// MB_CHECKBOXCHECKED (which then comes back or-ed into the answer when it is ticked at the end),
// and its placement; "Yes to all" after Yes and "No to all" after No; the built-in English button
// texts; no beep as the box opens.
inline constexpr UINT MB_CHECKBOX = 0x01000000;
inline constexpr UINT MB_CHECKBOXCHECKED = 0x02000000;
inline constexpr UINT MB_CHECKBOXUNDERBUTTONS = 0x04000000;
inline constexpr UINT MB_YESTOALL = 0x08000000;
inline constexpr UINT MB_NOTOALL = 0x10000000;
inline constexpr UINT MB_NORESOURCE = 0x20000000;
inline constexpr UINT MB_NOSOUND = 0x40000000;

// Answers: the id of the button pressed.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDHELP = 9;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;
inline constexpr int IDSKIP = 14;
inline constexpr int IDSKIPALL = 15;
inline constexpr int IDIGNOREALL = 16;
inline constexpr int IDYESTOALL = 19;
inline constexpr int IDNOTOALL = 20;

// Buttons disabled while the check box is ticked.
inline constexpr UINT MB_DISABLE_YES = 0x1;
inline constexpr UINT MB_DISABLE_NO = 0x2;
inline constexpr UINT MB_DISABLE_OK = 0x4;
inline constexpr UINT MB_DISABLE_CANCEL = 0x8;
inline constexpr UINT MB_DISABLE_RETRY = 0x10;
inline constexpr UINT MB_DISABLE_IGNORE = 0x20;
inline constexpr UINT MB_DISABLE_TRYAGAIN = 0x40;
inline constexpr UINT MB_DISABLE_CONTINUE = 0x80;
inline constexpr UINT MB_DISABLE_ABORT = 0x100;

// A worker waits this long for the person to answer a box shown for it on the GUI thread. A person
// may be away from the instrument for a while: the bound only keeps a worker from waiting for ever
// on a GUI thread that no longer runs.
inline constexpr DWORD MESSAGE_BOX_ANSWER_TIMEOUT_MS = 30 * 60 * 1000;

// Where the rich box puts its row of buttons.
inline constexpr int MESSAGE_BOX_ALIGN_LEFT = 0;
inline constexpr int MESSAGE_BOX_ALIGN_RIGHT = 1;
inline constexpr int MESSAGE_BOX_ALIGN_CENTRE = 2;

// Button texts by button id; "&" marks the mnemonic and "&&" shows one "&".
using MessageBoxButtonTexts_t = std::map<int, CString>;

struct MessageBoxButton_t
{
    int iId;
    CString strText;
};

// What a box shows and how; the defaults are those of Init. The framework's box (MessageBoxIndirect)
// shows the text, caption, type, button texts, time-out and disabled buttons; the program's rich
// box (platform/kits/PPMessageBox.h) all of it.
struct MessageBoxParams_t
{
    // The box's owner, over which it is centred; null takes the active window's last active popup.
    HWND hOwner = nullptr;
    // Where button labels and the user icon are looked up; null is the program.
    HINSTANCE hStringInstance = nullptr;
    HINSTANCE hIconInstance = nullptr;
    // Windows-1252; a text with markup is shown as Qt rich text.
    CString strText;
    // Empty: the owner's title, else "Error".
    CString strCaption;
    // Not empty: a check box ticked at the end is also told through pbResult.
    CString strCheckBoxName;
    // The background effect of the drawing kit, from the three colours; -1 is a plain
    // COLOR_BTNFACE fill.
    int iBackgroundEffect = -1;
    COLORREF arrBackgroundColors[3] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE),
                                       GetSysColor(COLOR_BTNFACE)};
    // MESSAGE_BOX_ALIGN_LEFT, MESSAGE_BOX_ALIGN_RIGHT, anything else centres the buttons.
    int iButtonAlignment = MESSAGE_BOX_ALIGN_CENTRE;
    UINT uType = MB_ICONEXCLAMATION;
    // When above 0 the default button shows the seconds left and is pressed when they run out.
    int iTimeoutSeconds = 0;
    // The icon resource of MB_USERICON, from the icon instance.
    LPCSTR lpszUserIcon = nullptr;
    // Texts that replace the default texts of the buttons with those ids.
    MessageBoxButtonTexts_t buttonTexts;
    // Set to true (never cleared) when the box closes with its check box ticked and a check-box name.
    bool* pbResult = nullptr;
    // MB_DISABLE_* bits of the buttons disabled while the check box is ticked.
    UINT uDisabledButtons = 0;

    // Gives every field its default.
    void Init() { *this = MessageBoxParams_t(); }
};

// The buttons of a box of the type, in their order, each with its text.
std::vector<MessageBoxButton_t> GetMessageBoxButtons(UINT type, const MessageBoxButtonTexts_t& buttonTexts);

// Shows the box modally and returns the id of the button pressed, or-ed with MB_CHECKBOXCHECKED
// when the type holds that bit and the check box is ticked at the end; pPressedText receives the
// button's text and pbChecked whether the check box was ticked (either may be null). The box
// beeps as it opens (MessageBeep with its icon) unless the type holds MB_NOSOUND.
// On another thread than the GUI thread the box is shown on the GUI thread and the caller waits
// for the answer at most MESSAGE_BOX_ANSWER_TIMEOUT_MS; when that runs out the box is closed.
// 0 when no box could be shown or no answer came in time.
int MessageBoxIndirect(const MessageBoxParams_t& params, CString* pPressedText, bool* pbChecked);

// Answers boxes in place of a person, for tests: called where the box would have been shown (on
// the GUI thread, or on the calling thread when there is no GUI application), it returns the id
// of the button it presses, or-ed with MB_CHECKBOXCHECKED to leave the check box ticked. An empty
// hook shows real boxes again.
using MessageBoxTestHook = std::function<int(const MessageBoxParams_t& params)>;
void SetMessageBoxTestHook(MessageBoxTestHook hook);
// The hook set, or an empty one; every kind of box asks it first.
MessageBoxTestHook GetMessageBoxTestHook();

// The answer of a box closed by the button of the id with its check box ticked or not at the
// end: the id, with MB_CHECKBOXCHECKED added when the type holds that bit and the box has a
// ticked check box.
int GetMessageBoxAnswer(UINT type, int iId, bool bChecked);

// Runs a box: on the GUI thread at once, on the calling thread when there is no GUI application,
// and from another thread on the GUI thread while the caller waits at most
// MESSAGE_BOX_ANSWER_TIMEOUT_MS. When that runs out, close runs on the GUI thread to take away a
// box still open, and the result is FALSE. Both must own what they use.
BOOL RunMessageBoxOnGuiThread(std::function<void()> show, std::function<void()> close);

// The desktop's alert sound, played on the GUI thread; FALSE without a GUI application.
BOOL MessageBeep(UINT type);
// Hears beeps in place of the desktop, for tests: called by MessageBeep on the calling thread with
// the beep's type, and the beep is not played. An empty hook plays beeps again.
using MessageBeepTestHook = std::function<void(UINT type)>;
void SetMessageBeepTestHook(MessageBeepTestHook hook);
