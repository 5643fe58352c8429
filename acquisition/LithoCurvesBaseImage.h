#pragma once

#include <memory>

#include "platform/win/String.h"

class CImageSTM;
class CLithoCurves;

// The base image of a lithography-curves file taken during an acquisition: the image the first
// channel viewer shows (its forward one, else its backward one) as doubles with its plane taken
// away, over the scan size, on which the curves' positions are measured. An empty image without
// one, or while the acquired images stay locked (with a log line).
std::unique_ptr<CImageSTM> MakeLithoCurvesBaseImage();
// The collection over that base image, written to the path through a temporary file; false, with
// a log line, when it was not written.
bool SaveLithoCurvesOverAcquisition(CLithoCurves* pCurves, const CString& path);
