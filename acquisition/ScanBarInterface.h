#pragma once

#include "platform/win/String.h"

// What the acquisition objects ask of the scan control bar, which lives on the faces' floor and is
// registered here while it exists. GUI thread.
class CScanBarInterface
{
public:
    virtual ~CScanBarInterface() = default;
    // Whether the named change ("X Offset", "Y Offset") keeps the scan in range with the size, gain,
    // offsets and angle typed in the bar; a refusal is the bar's last error.
    virtual bool CheckRange(const CString& strName, double lfValue) = 0;
    // The scan size typed in the bar, applied or not.
    virtual double GetTypedSize() const = 0;
    // The check of the named parameter and, when allowed, its effect on the bar's edits (with
    // bWriteEdit the edit takes the value); a refusal is the bar's last error.
    virtual bool ApplyParameter(const CString& strName, double lfValue, bool bWriteEdit) = 0;
    // The bar's controls enabled, or disabled while a curve acquisition runs.
    virtual void EnableBar(bool bEnable) = 0;
};

// The scan control bar while it exists; null otherwise. Any thread may ask.
CScanBarInterface* GetScanBarInterface();
void SetScanBarInterface(CScanBarInterface* pBar);
