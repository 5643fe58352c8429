#pragma once

// The panel page of one loop, which the auxiliary-feedback panel registers while it lives
// (SetDialogFeedbackAuxiliarPage): its switch handler takes the loop on or off, on the board too.
class C2ndFeedbackPage
{
public:
    virtual ~C2ndFeedbackPage() = default;
    virtual void OnLoopSwitched(bool bOn) = 0;
};
