#pragma once

#include "platform/win/String.h"

// What the acquisition objects ask of the acquisition wizard's bar, which lives on the faces' floor
// and is registered here while it exists. GUI thread.
class CWizardBarInterface
{
public:
    virtual ~CWizardBarInterface() = default;
    // The named value ("Size", "Frequency", "Feedback Power", "Set Point", "Bias") applied to the
    // scan or the feedback; 1 accepted, 0 refused.
    virtual int ApplyParameters(const CString& strName, double lfValue) = 0;
    // A frequency was typed: the bar shows no quality preset any more.
    virtual void ClearQuality() = 0;
};

// The wizard bar while it exists; null otherwise.
CWizardBarInterface* GetWizardBarInterface();
void SetWizardBarInterface(CWizardBarInterface* pBar);
