#pragma once

// The Z feedback of the acquisition document, as far as the lithography asks for it yet.
class CFeedback
{
public:
    virtual ~CFeedback() = default;

    // The physical number of the feedback's input channel (1 to 18).
    int m_iInputChannel = 1;
    // A tuning-fork head feeds back on a force, so the lithography scales its set points as for
    // a cantilever.
    bool m_bTuningForkForce = false;
};
