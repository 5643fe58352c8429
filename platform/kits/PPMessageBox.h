#pragma once

#include "platform/ui/MessageBox.h"
#include "platform/win/String.h"

class CJoystick;

// The program's rich message box: every box the program's own code raises (the message-box
// routine of the foundation) is one of these. The box runs on the GUI thread; asked from another
// thread it is shown there while the caller waits (RunMessageBoxOnGuiThread). A test hook
// (SetMessageBoxTestHook) answers in its place.
class CPPMessageBox
{
public:
    // As RunMessageBox.
    int Show(const MessageBoxParams_t& params, CString* pLabel);
};

// Shows the box and answers the kind of the button that closed it, with MB_CHECKBOXCHECKED added
// when the type holds it and the check box is ticked at the end; the label receives that
// button's label (may be null). Without an owner the box takes the active window's last active
// popup; without a caption the owner's title, else "Error"; it beeps with its icon unless
// MB_NOSOUND. IDCANCEL when the dialog cannot be made; 0 when no box could be shown at all (no
// GUI application, or no answer from the GUI thread in time).
int RunMessageBox(const MessageBoxParams_t& params, CString* pLabel);

// The gamepad reader that a box takes over while it is open (the acquisition face's, while that
// face is shown): made inactive as the box opens, given its former state back as it closes. The
// application registers the function; null, or a function answering null, means none.
using MessageBoxGamepadSource = CJoystick* (*)();
void SetMessageBoxGamepadSource(MessageBoxGamepadSource pfnSource);
MessageBoxGamepadSource GetMessageBoxGamepadSource();
