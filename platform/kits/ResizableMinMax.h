#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/win/Size.h"

// The size-limit part of the resizable-window kit: the window answers WM_GETMINMAXINFO with the
// limits set here and leaves the others as they were. GUI thread only.
class CResizableMinMax
{
public:
    CResizableMinMax() = default;
    virtual ~CResizableMinMax() = default;

protected:
    // The window never becomes smaller than this, neither by the user nor by the program.
    void SetMinTrackSize(const CSize& size);
    void MinMaxInfo(MINMAXINFO* lpMMI) const;

private:
    bool m_bUseMinTrack = false;
    CSize m_sizeMinTrack;
};
