#pragma once

#include <memory>

#include "platform/win/Types.h"

class CWnd;

// The size-grip part of the resizable-window kit: a grip in the bottom-right corner of the
// window's client area, by which the user drags the window's size. It is no window of the window
// layer, so the window's children do not count it. GUI thread only.
class CResizableGrip
{
public:
    CResizableGrip();
    virtual ~CResizableGrip();
    CResizableGrip(const CResizableGrip&) = delete;
    CResizableGrip& operator=(const CResizableGrip&) = delete;

    // TRUE while the grip shows (a maximised window shows none).
    BOOL IsSizeGripVisible() const;

protected:
    // The window the grip sizes.
    virtual CWnd* GetResizableWnd() const = 0;

    // FALSE when the window does not exist or the grip cannot be made.
    BOOL CreateSizeGrip();
    // Puts the grip into the corner again, above the children.
    void UpdateSizeGrip();

private:
    struct Grip_t;
    std::unique_ptr<Grip_t> m_pGrip;
};
