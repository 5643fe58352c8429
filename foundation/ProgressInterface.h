#pragma once

#include <memory>

#include "platform/win/String.h"

// The progress of a long operation as the data model and the readers report it. In the program it
// is a bar in the status bar (CProgressInStatus); where no maker is registered (tests, tools) no
// progress is shown. Made and deleted on the GUI thread; StepIt, SetPos and SetRange with bPost
// may be called from any thread.
class CProgressInterface
{
public:
    virtual ~CProgressInterface() = default;

    virtual void StepIt(bool bPost = false) = 0;
    virtual void SetPos(int iPosition, bool bPost = false) = 0;
    virtual void SetRange(int iUpperLimit, bool bPost = false) = 0;
    // A text for the status bar beside the bar (the step the operation has reached); any thread.
    virtual void PostText(const CString& strText) = 0;
};

// Makes the progress of an operation with its title and range; null when none can be shown.
using ProgressMaker_t = CProgressInterface* (*)(const CString& title, int iUpperLimit);
// Registered by the application when it starts and removed (null) before it ends.
void SetProgressMaker(ProgressMaker_t pMaker);
// The progress the registered maker makes; null without a maker.
std::unique_ptr<CProgressInterface> MakeProgress(const CString& title, int iUpperLimit);
// One step of a progress that may be null.
inline void StepProgress(CProgressInterface* pProgress)
{
    if (pProgress)
        pProgress->StepIt();
}
