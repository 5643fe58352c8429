#pragma once

#include "app/Object.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"

// A progress bar laid over a pane of the visible main frame's status bar, with its title in the
// pane beside it; deleting the object removes the bar. Created and deleted on the GUI thread.
class CProgressInStatus : public CObject
{
public:
    CProgressInStatus(const CString& title, int iUpperLimit);
    ~CProgressInStatus() override;
    CProgressInStatus(const CProgressInStatus&) = delete;
    CProgressInStatus& operator=(const CProgressInStatus&) = delete;

    const char* GetRuntimeClassName() const override { return "CProgressInStatus"; }

    void StepIt(bool bPost = false);
    void SetPos(int iPosition, bool bPost = false);
    void SetRange(int iUpperLimit, bool bPost = false);

    bool IsCreated() const { return m_bCreated; }

private:
    bool m_bCreated = false;
    HWND m_hProgressWnd = nullptr;
};
