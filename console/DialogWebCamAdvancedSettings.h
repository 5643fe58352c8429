#pragma once

#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CWebCamView;

// "Optical Microscope Settings": the camera's video input devices, one of which "Connect now!"
// connects at once; OK stores the device to connect when the window opens ("None" without one)
// and whether captures take default file names; Cancel connects the opening device again.
class CDialogWebCamAdvancedSettings : public CZoltDialog
{
public:
    CDialogWebCamAdvancedSettings(int iCurrentDevice, CWebCamView* pView);

    BOOL OnInitDialog() override;
    int GetSelectedDevice() const { return m_iSelectedDevice; }

protected:
    void OnSelectDevice();
    void OnConnectNow();
    void OnOK() override;
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()

private:
    CWebCamView* m_pView;
    int m_iOpeningDevice;
    int m_iSelectedDevice;
};
