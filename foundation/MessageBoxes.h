#pragma once

#include "platform/ui/MessageBox.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The product name: the default caption of the program's boxes and the store name of their
// check-box answers.
inline constexpr char MESSAGE_BOX_PRODUCT_NAME[] = "Zolt";

// Completes a request before it reaches the box: an empty caption becomes "Error" for the error
// icon, "Warning" for the warning icon and the product name otherwise; a type without icon gets
// the warning icon for OK and OK-Cancel and the question icon for Yes-No(-Cancel); the built-in
// English button texts are always asked for.
void PrepareMessageBoxType(UINT& type, CString& caption);

// The one routine behind every box of the program: shows the program's rich box (CPPMessageBox)
// and logs the answer as "[WM_MESSAGE_BOX] <text> -> <button text>" (logText instead of the text
// when given; line feeds become spaces, "&" marks are dropped). With pbDontShowAgain the box has a
// "Do not show again" check box under its buttons, and the flag becomes true when it is ticked at
// the end and storeName is not empty. The user icon (for MB_USERICON), the background effect and
// its three colours (null: the button face's) go to the box; the text is drawn in the box's own
// font. A time-out above 0 is counted in whole seconds (timeoutMs / 1000). Returns the id of the
// pressed button; 0 when the box got no answer.
int ZoltMessageBox(const CString& text, const CString& caption, UINT type, bool* pbDontShowAgain,
                   WORD userIconId, int backgroundEffect, const COLORREF* pBackgroundColors,
                   const CString& storeName, const MessageBoxButtonTexts_t* pButtonTexts, int timeoutMs,
                   UINT disabledButtons, const CString& logText);

// The helpers of the program's code; each prepares the type and the caption first.
int ShowMessage(const CString& text);
int ShowMessageBox(const CString& text, UINT type);
int ShowMessageBoxCaption(const CString& text, UINT type, const CString& caption);
int ShowMessageBoxTimeout(const CString& text, UINT type, int timeoutMs);
int ShowInfoMessage(const CString& text, const CString& caption, int timeoutMs);
int ShowMessageBoxParent(const CString& text, UINT type, bool* pbDontShowAgain, UINT disabledButtons,
                         const MessageBoxButtonTexts_t* pButtonTexts);
int ShowMessageBoxEx(const CString& text, UINT type, const CString& caption, bool* pbDontShowAgain,
                     UINT disabledButtons);
int ShowMessageOwned(const CString& text, bool* pbDontShowAgain);
