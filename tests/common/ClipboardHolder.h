#pragma once

#include "common/HeldOnOtherThread.h"
#include "platform/ui/Clipboard.h"

// The program's clipboard held open by another thread, as a busy clipboard looks to the GUI.
inline CHeldOnOtherThread HoldTheClipboard()
{
    return CHeldOnOtherThread([] { return OpenClipboard(nullptr) != FALSE; }, [] { CloseClipboard(); });
}
