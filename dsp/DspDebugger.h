#pragma once

class CDsp;

// Receives the debug messages of a board's debug channel and writes their text to the log.
class CDspDebugger
{
public:
    explicit CDspDebugger(CDsp* pDsp) : m_pDsp(pDsp) {}

    // piData holds the message's iCount words. Only text messages (DSP_DEBUG_MESSAGE_TEXT) are
    // read; one too short for its text is dropped with a log line.
    void OnDebugMessage(int iType, const int* piData, int iCount);

private:
    CDsp* m_pDsp;
};
