#pragma once

// A live display that the acquisition frame tells of every accepted scan line: the scan control
// bar, the values bar, the tool panels and the spectroscopy-imaging view. Several of them live on
// floors above the frame's, so each implements this beside its window class and the frame finds
// it through the window it keeps. GUI thread only.
class CAcquiredLineReceiver
{
public:
    virtual ~CAcquiredLineReceiver() = default;

    // The line (0-based) that the DSP thread has just stored in the document's images.
    virtual void OnLineAcquired(int iLine) = 0;
};
