#pragma once

// The wait cursor while the object lives, on the GUI thread (elsewhere it does nothing): the
// arrow comes back when the last one ends.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the wait cursor again after something changed it.
    void Restore();

private:
    bool m_bShown = false;
};
