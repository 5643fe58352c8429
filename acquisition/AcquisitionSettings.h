#pragma once

// The acquisition face's settings of section "Acquisition Settings" of the main settings file, as
// far as the program has them yet: the switch of its sounds and the Z gain's tip keeping. The acquisition
// document makes the object and registers it (SetAcquisitionSettings).
class CAcquisitionSettings
{
public:
    // Reads "Beep when update control data" of the main settings file; off without one.
    CAcquisitionSettings();
    virtual ~CAcquisitionSettings() = default;

    // The beeps and the laser sounds of the acquisition face sound only while this is on.
    bool m_bBeepWhenUpdateControlData = false;
    // A Z gain change moves the Z offset so that the tip stays in place.
    bool m_bChangeZOffsetWhenChangingZGain = false;
};
