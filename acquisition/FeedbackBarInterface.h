#pragma once

// What the acquisition objects ask of the feedback bar, which lives on the faces' floor and is
// registered here while it exists. GUI thread, but for OnPISearchEnded.
class CFeedbackBarInterface
{
public:
    virtual ~CFeedbackBarInterface() = default;
    // The tilt (nm/nm) into the bar's tilt edits and the bar's Update, as if the user had typed it.
    virtual void ApplyTilt(double lfTiltX, double lfTiltY) = 0;
    // The automatic P search ended: the bar's controls come back. Any thread; it only posts.
    virtual void OnPISearchEnded() = 0;
};

// The feedback bar while it exists; null otherwise.
CFeedbackBarInterface* GetFeedbackBarInterface();
void SetFeedbackBarInterface(CFeedbackBarInterface* pBar);
