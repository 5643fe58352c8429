#pragma once

#include "platform/win/String.h"

class CWnd;

// The session's preview: the window (the representation main frame when null) as it shows now,
// captured with its width rounded up to a multiple of 4 pixels, as a JPEG of the quality
// (truncated and kept within 0 to 100) in Base64; empty when it cannot be taken or encoded.
CString CaptureWindowAsJpegBase64(double lfQuality, CWnd* pWindow);
