#pragma once

#include "platform/ui/Icon.h"

// Which cursor a wait shows.
inline constexpr int WAIT_CURSOR_AUTOMATIC = -1;
inline constexpr int WAIT_CURSOR_SYSTEM = 0;
inline constexpr int WAIT_CURSOR_PROGRAM = 1;

// A scoped wait cursor on the GUI thread (elsewhere it does nothing). Waits nest through the
// application's wait-cursor count: the cursor shown before the outermost one comes back when the
// last one ends. In the acquisition wizard the automatic choice is the program's own animated
// cursor, elsewhere the system's wait cursor.
class CZoltWaitCursor
{
public:
    explicit CZoltWaitCursor(bool bBegin = true);
    // Ends one level, whether or not the constructor began one.
    ~CZoltWaitCursor();
    CZoltWaitCursor(const CZoltWaitCursor&) = delete;
    CZoltWaitCursor& operator=(const CZoltWaitCursor&) = delete;

    // Shows the wait cursor again after something changed the cursor.
    void Restore();

    // Changes the nesting by iChange and shows the cursor of the choice (WAIT_CURSOR_*; any
    // value but -1 and 0 is the program's) while a wait lasts; ending more waits than were begun
    // leaves the count at 0.
    static void DoWaitCursor(int iChange, int iChoice);
    // The cursor the choice shows now.
    static HCURSOR GetCursorOf(int iChoice);
};
