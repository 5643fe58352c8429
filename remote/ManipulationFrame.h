#pragma once

#include "platform/ui/RuntimeClass.h"
#include "shell/ZoltMDIChildWnd.h"

// The manipulation window's frame. Its close box does not close it: the view is asked, and the
// acquisition frame's Nanomanipulation command hides the window (or refuses while a run goes on).
// GUI thread only.
class CManipulationFrame : public CZoltMDIChildWnd
{
    DECLARE_DYNCREATE(CManipulationFrame)

public:
    CManipulationFrame();
    ~CManipulationFrame() override;

protected:
    void OnClose();

    DECLARE_MESSAGE_MAP()
};
