#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// What the DSP thread's motor approach reads of the approach panel and asks of its positioner.
// The panel lives on the faces' floor and registers itself here while it exists; the thread
// calls it from its own thread, so an implementation answers without touching its window.
class CApproachDialogInterface
{
public:
    virtual ~CApproachDialogInterface() = default;

    // The positioner the panel drives; "Attocube" makes the approach step between withdrawals.
    virtual CString GetPositioner() const = 0;
    // Steps per second of the Z withdrawal between two bursts of steps.
    virtual double GetApproachSpeed() const = 0;
    virtual int GetNumberOfSteps() const = 0;
    // Ms one burst of steps takes, and ms the feedback settles after it.
    virtual int GetApproachStepTime() const = 0;
    virtual int GetSettleTime() const = 0;
    // The Z feedback's P and I while the approach runs.
    virtual double GetApproachP() const = 0;
    virtual double GetApproachI() const = 0;
    // The board's code of the panel's approach type (dsp/ApproachTypeCodes.h).
    virtual int GetApproachTypeCode() const = 0;
    // The panel shows the input values while it approaches.
    virtual bool ShowsValues() const = 0;
    // A positioner command on the approach axis ("setm" with "stp" or "gnd"); FALSE when the
    // positioner did not take it.
    virtual BOOL SendAxisCommand(const CString& strCommand, const CString& strArgument) = 0;
    // One burst of the panel's number of steps towards the sample; FALSE when none was made.
    virtual BOOL MakeSteps() = 0;
    // The board-driven approach starts with the panel's step count.
    virtual void StartStepApproach() = 0;
};

// The approach panel while it exists; null otherwise. Any thread.
CApproachDialogInterface* GetApproachDialogInterface();
void SetApproachDialogInterface(CApproachDialogInterface* pDialog);
