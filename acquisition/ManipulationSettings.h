#pragma once

#include "platform/win/String.h"

class CChannel;

// The speed of a manipulation when the settings hold none, nm/s.
inline constexpr double MANIPULATION_DEFAULT_SPEED = 100.0;

// The nanomanipulation settings of the acquisition, in the section "Nanomanipulation" of the main
// settings: read when made, written when they go. The active flag is not stored.
class CManipulationSettings
{
public:
    CManipulationSettings();
    virtual ~CManipulationSettings();
    CManipulationSettings(const CManipulationSettings&) = delete;
    CManipulationSettings& operator=(const CManipulationSettings&) = delete;

    static constexpr const char* SECTION = "Nanomanipulation";

    // A manipulation is in progress.
    bool m_bActive = false;
    // The channel chosen in the manipulation toolbar; not owned. Its name is written only.
    CChannel* m_pInputChannel = nullptr;
    bool m_bModifyOnMove = false;
    // The lithography drawing configuration the manipulation runs.
    CString m_strDrawingConfig;
    // The first input channel and the output channel of the configuration's ramp; -1 without one.
    int m_iRampInputChannel = -1;
    int m_iRampOutputChannel = -1;
    double m_lfSpeed = MANIPULATION_DEFAULT_SPEED;
};
