#pragma once

#include <QImage>
#include <vector>

#include "platform/ui/Icon.h"

// For platform code: what an icon handle names.
struct HICON__
{
    struct Frame_t
    {
        QImage image;
        POINT ptHotSpot;
    };
    std::vector<Frame_t> arrFrames;
    // An animated cursor's steps: the frame of each step and how long it shows.
    std::vector<int> arrStepFrames;
    std::vector<DWORD> arrStepMilliseconds;
    bool bCursor = false;
    // System cursors live for the whole run.
    bool bShared = false;
    // Set for the system cursors: the Qt shape shown in place of an image.
    int iQtShape = -1;
};

// The icon of the handle, or null when it names none (any thread).
HICON__* LookUpIcon(HICON hIcon);
// Registers the icon for its handle; null (the icon freed) when memory runs out.
HICON RegisterIcon(HICON__* pIcon);
// The image of an icon or cursor file (.ico or .cur) nearest cx x cy, scaled to that size (0 takes
// the image's own size); FALSE when the file is damaged.
BOOL DecodeIconFile(const BYTE* pBytes, DWORD dwSize, int cx, int cy, HICON__::Frame_t& frame);
// The frames and steps of an animated cursor (RIFF "ACON"); FALSE when the form is damaged.
BOOL DecodeAnimatedCursor(const BYTE* pBytes, DWORD dwSize, HICON__& icon);
