#pragma once

#include "platform/win/String.h"

// Any thread: the text for a pane of the acquisition frame's status bar, posted (the frame deletes
// the posted copy); nothing while the frame is not there.
void PostAcquisitionStatusText(int iPane, const CString& strText);
