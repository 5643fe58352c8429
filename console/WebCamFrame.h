#pragma once

#include "platform/ui/RuntimeClass.h"
#include "shell/ZoltMDIChildWnd.h"

// The "Optical Microscope" window's frame: while the camera records, its close box asks first.
// GUI thread only.
class CWebCamFrame : public CZoltMDIChildWnd
{
    DECLARE_DYNCREATE(CWebCamFrame)

public:
    static constexpr const char* TEXT_STILL_RECORDING = "Still recording. Stop?";

    CWebCamFrame();
    ~CWebCamFrame() override;

protected:
    void OnClose();

    DECLARE_MESSAGE_MAP()
};
