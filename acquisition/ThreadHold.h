#pragma once

class CMicro;

// Holds the DSP thread (stopped, its action remembered) for the length of a scope and gives it
// back on every path, so that what the GUI thread sends the board meanwhile does not cross the
// thread's own exchanges. Holds nothing when the thread was idle or is not there.
class CThreadHold
{
public:
    CThreadHold();
    ~CThreadHold();
    CThreadHold(const CThreadHold&) = delete;
    CThreadHold& operator=(const CThreadHold&) = delete;

private:
    CMicro* m_pMicro;
    bool m_bStopped;
};
