#pragma once

class CMicro;

// Stops the DSP thread for a scope and gives it back at its end, only when it stopped it: the
// settings a window applies at once reach the board with the thread still. GUI thread.
class CDspThreadPause
{
public:
    CDspThreadPause();
    ~CDspThreadPause();
    CDspThreadPause(const CDspThreadPause&) = delete;
    CDspThreadPause& operator=(const CDspThreadPause&) = delete;

private:
    CMicro* m_pMicro;
    bool m_bStopped = false;
};
