#pragma once

class CZoltDialogBar;

// The makers of the acquisition frame's bars whose classes belong to other parts of the face,
// registered at start-up (null removes them). Each gives the bar object without its window, which
// the frame makes from the bar's template, docks, hides and owns. A bar whose maker is null is
// skipped with one log line and the start goes on; the commands of such a bar stay disabled.
// GUI thread.
using AcquisitionBarMaker = CZoltDialogBar* (*)();
struct AcquisitionBarMakers_t
{
    AcquisitionBarMaker pfnMakeDialogDriftCorrectionSettings;
    AcquisitionBarMaker pfnMakeDialogInterferometerSettings;
    AcquisitionBarMaker pfnMakeDialog3dModes;
    AcquisitionBarMaker pfnMakeDialogTipSafeSettings;
    AcquisitionBarMaker pfnMakeDialogFastAcqMode;
    AcquisitionBarMaker pfnMakeDialogEFM;
    AcquisitionBarMaker pfnMakeDialogVirtualChannels;
    AcquisitionBarMaker pfnMakeDialogThermoVoltage;
    AcquisitionBarMaker pfnMakeDialogWizardDA;
    // The small dynamic-mode bar of the control unit's lock-in board i, on that board and its PLL.
    CZoltDialogBar* (*pfnMakeDialogDynamicSmall)(int iLockInBoard);
};
void SetAcquisitionBarMakers(const AcquisitionBarMakers_t* pMakers);
const AcquisitionBarMakers_t* GetAcquisitionBarMakers();
