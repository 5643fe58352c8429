#pragma once

// The nanomanipulation settings, as far as the lithography asks for them yet.
class CManipulationSettings
{
public:
    virtual ~CManipulationSettings() = default;

    // A manipulation is in progress.
    bool m_bActive = false;
};
