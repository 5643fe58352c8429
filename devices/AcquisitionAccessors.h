#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// What the control unit, its boards and the serial devices read of the acquisition that drives
// them and ask of it. The acquisition defines these over the objects it registers (its document,
// the microscope action object, the head, the scanner); each answers as written while its object
// is missing. Any thread.

// The active head's values the units read, taken under the head's lock.
struct ActiveHead_t
{
    CString strType;
    CString strApproach;
    CString strPreamplifier;
    bool bLowVoltageControlUnit = false;
    bool bHighVoltageBiasAllowed = false;
    bool bHighVoltageBiasAtStart = false;
    bool bLaserPowerControl = false;
};
// False, *pHead untouched, while there is no active head.
bool GetActiveHead(ActiveHead_t* pHead);

// The active scanner's values the units read (its piezo settings).
struct ActiveScanner_t
{
    double lfXYRangeFactor = 1.0;
    double lfZRangeFactor = 1.0;
    int iZPolarity = 1;
    int iAuxZScannerMode = 0;
    int iZOffsetDAC = 0;
};
// False, *pScanner untouched, while there are no active piezo settings.
bool GetActiveScanner(ActiveScanner_t* pScanner);
// The main to auxiliary Z ratio of the active scanner; 1 without one.
double GetActiveScannerMainToAuxZRatio();

// The acquisition document exists.
bool HasAcquisitionDocument();
// The microscope action object exists.
bool HasMicroscope();
// Stops the DSP thread and keeps its action: true when it was stopped, and ResumeAcquisitionThread
// must then give the action back; false without a microscope action object.
bool PauseAcquisitionThread();
void ResumeAcquisitionThread();
// One action of the board, waited for; FALSE without a microscope action object.
BOOL DoMicroscopeAction(int iCode);
// Every channel's value averaged over the seconds, inputs and outputs: the count read, 0 without a
// microscope action object.
int ReadMicroscopeChannels(float* pfValues, int iCount, double lfAveragingSeconds);
// The Z the board holds, in DAC units, read from it first; 0 without a microscope action object.
int ReadMicroscopeZ();
// The conversions of the microscope action object (CMicro's of the same names); 0, or the limits
// untouched, without one.
double MicroscopeZDACToNanometers(double lfUnits, double lfGain, bool bAuxiliary);
int MicroscopeNanometersToZDAC(double lfNanometers);
double GetMicroscopeZRange(double lfGain);
void GetMicroscopeZOffsetLimitsDAC(int* piLow, int* piHigh, bool bUseGiven, double lfZOffsetNanometers);

// The acquisition settings move the Z offset with the Z gain so that the tip stays; false without.
bool IsZOffsetChangedWithZGain();
// The Z feedback loop exists and is on.
bool HasFeedback();
bool IsFeedbackOn();
// The feedback's input channel, from 1; false, *piChannel untouched, without a feedback.
bool GetFeedbackChannelNumber(int* piChannel);
// The feedback controller downloaded for a Z gain with the feedback's P and I; nothing without a
// feedback.
void SendFeedbackControllerParameters(double lfZGain);
// The scan's Z offset in nm; false, *plfNanometers untouched, without scan offsets.
bool GetScanZOffset(double* plfNanometers);
// Stores it in the scan offsets (the panels told with bNotify); nothing without them.
void SetScanZOffset(double lfNanometers, bool bNotify);
// The scan's Z gain; false, *plfGain untouched, without scan parameters.
bool GetScanZGain(double* plfGain);
// A line of the low-level outputs (CPio::SetDigitalSignal); nothing without them.
void SetOutputDigitalSignal(int iBit, bool bOn, bool bStopThread, bool bWriteNow, bool bRestart);

// The acquisition frame's title, which the frame registers while it lives (null removes it); a
// unit shows there that it is being connected. GUI thread.
struct AcquisitionTitle_t
{
    CString (*pfnGetTitle)();
    // The program's title with the suffix after it.
    void (*pfnSetTitleSuffix)(const CString& strSuffix);
    void (*pfnSetTitle)(const CString& strTitle);
};
void SetAcquisitionTitle(const AcquisitionTitle_t* pTitle);
const AcquisitionTitle_t* GetAcquisitionTitle();
