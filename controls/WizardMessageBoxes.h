#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The large decorated pages through which the acquisition face speaks to a new user, on the
// program's rich box with the yellow-to-orange background. GUI thread, as the box is.

// The button sets of ShowWizardMessageBox: Yes and No become "Exit Wizard" and "Continue", or
// "Start Wizard" and "Cancel"; any other set keeps the built-in texts.
inline constexpr int WIZARD_BUTTONS_EXIT_CONTINUE = 2;
inline constexpr int WIZARD_BUTTONS_START_CANCEL = 3;

// The text under the "Acquisition Wizard" heading. The icon is added to the type only when it is
// one icon (MB_ICONERROR, MB_ICONQUESTION, MB_ICONWARNING, MB_ICONINFORMATION or MB_USERICON); an
// empty caption is the box's own choice. Logged without its centring and line breaks. Returns the
// pressed button (IDYES for the first custom button, IDNO for the second).
int ShowWizardMessageBox(const CString& text, const CString& caption, UINT type, UINT icon, WORD userIconId,
                         int buttonSet, bool* pbDontShowAgain);
// "Zolt Advice": no acquisition hardware was found, with the program's contact and web links, and
// acquisition going on in simulation mode. Returns when it is closed.
void ShowSimulationModeAdvice();
// The advice page's HTML, as it is shown.
CString GetSimulationModeAdviceText();
