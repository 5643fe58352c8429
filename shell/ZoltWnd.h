#pragma once

#include "platform/ui/Wnd.h"
#include "platform/win/Types.h"

class CDC;

// The window put over the MDI client of the main frames: once the program has caught a crash,
// the client's background turns red, so that nobody goes on working in a damaged run unaware.
// Over the background erased the main frame that holds the client draws its own.
class CZoltWnd : public CWnd
{
public:
    CZoltWnd() = default;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()
};

// The background of a client window after a caught crash.
inline constexpr COLORREF CRASHED_CLIENT_COLOR = RGB(252, 40, 40);
