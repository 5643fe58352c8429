#pragma once

#include <functional>
#include <vector>

#include "platform/win/Types.h"

class CDC;
class CxImage;

// Pictures of the windows' drawings for picture files: a memory bitmap at the screen's depth filled
// white, isotropic mapping of width x height, drawn by draw (given the DC and the size), then
// converted into a new 24-bit codec bitmap owned by the caller; null, with a log line, for an
// empty size or when a bitmap cannot be had.
CxImage* RenderPictureOverWhite(int width, int height, const std::function<void(CDC*, int, int)>& draw);
// The same drawing as 24-bit bottom-up rows padded to 4 bytes, as a DIB holds them; false, with a
// log line, for an empty size or when a bitmap cannot be had.
bool RenderDibOverWhite(int width, int height, const std::function<void(CDC*, int, int)>& draw,
                        std::vector<BYTE>* pBits);
