#pragma once

#include "platform/win/String.h"

// The program's folders beside the executable that helpers of every floor read: set once by the
// application when it derives its paths, empty before. Any thread may ask.

// The lithography folder ("Litho"): the lithography configurations.
CString GetLithoFolder();
void SetLithoFolder(const CString& folder);
// The sound folder ("Sound"): the laser sounds.
CString GetSoundFolder();
void SetSoundFolder(const CString& folder);
// The DSP folder ("Dsp"): the boards' programs and the control unit's firmware file.
CString GetDspFolder();
void SetDspFolder(const CString& folder);
