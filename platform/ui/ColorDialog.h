#pragma once

#include <functional>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

// The common colour dialog. The caller's 16 custom colours are shown and come back as the user
// left them; the choice is in rgbResult. GUI thread.
inline constexpr DWORD CC_RGBINIT = 0x00000001;
// The dialog always shows its whole colour editor; the flag is accepted as given.
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr int CUSTOM_COLOR_COUNT = 16;

struct CHOOSECOLORA
{
    DWORD lStructSize = sizeof(CHOOSECOLORA);
    HWND hwndOwner = nullptr;
    // rgbResult is the colour the dialog starts with when CC_RGBINIT is set.
    COLORREF rgbResult = 0;
    // CUSTOM_COLOR_COUNT colours, read and written; may be null.
    COLORREF* lpCustColors = nullptr;
    DWORD Flags = 0;
};

// TRUE with a colour chosen; FALSE when cancelled or shown off the GUI thread (with a log line).
BOOL ChooseColorA(CHOOSECOLORA* pChoice);

// Chooses in place of a person, for tests: it sees the request, may change rgbResult and the
// custom colours, and answers TRUE for OK. An empty hook shows real dialogs again.
using ColorDialogTestHook = std::function<BOOL(CHOOSECOLORA& choice)>;
void SetColorDialogTestHook(ColorDialogTestHook hook);
