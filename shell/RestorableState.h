#pragma once

#include "platform/win/Types.h"

// Keeps a drag's cursor confinement over a loss of focus: a window that confines the cursor while
// the user drags inside it calls Save when it loses the focus, which frees the cursor, and Restore
// when it gets the focus back, which puts the cursor where it was and confines it again. GUI
// thread only.
class CRestorableState
{
public:
    CRestorableState();
    virtual ~CRestorableState() = default;

    // Stores the confinement and the cursor's place (a second Save overwrites them) and frees
    // the cursor.
    void Save();
    // FALSE when nothing is stored; else the cursor goes back and is confined again, and the
    // stored state is spent.
    BOOL Restore();

private:
    BOOL m_bSaved = FALSE;
    BOOL m_bClipped = FALSE;
    RECT m_rectClip = {};
    POINT m_ptCursor = {};
};
