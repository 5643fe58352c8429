#pragma once

#include <memory>

#include "platform/ui/RuntimeClass.h"
#include "platform/ui/View.h"
#include "platform/win/Size.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdUI;
class CDC;
class CWebCamWrapper;
class CZoltToolBar;

// The "Optical Microscope" window's view: the live picture of the microscope's camera, drawn to
// fit the window, with its toolbar to pause and start the preview, save snapshots (BMP) and
// record movies (AVI), named like acquired images or chosen in a save dialog. Without a camera it
// says so. GUI thread only.
class CWebCamView : public CView
{
    DECLARE_DYNCREATE(CWebCamView)

public:
    static constexpr const char* TITLE = "Optical Microscope";
    static constexpr const char* SECTION = "Optical Microscope";
    static constexpr const char* KEY_DEFAULT_DRIVER = "Default driver";
    static constexpr const char* KEY_DEFAULT_NAMES = "Use default file names";
    static constexpr const char* KEY_CODEC = "Video compression codec";
    static constexpr const char* NO_DRIVER = "None";
    static constexpr const char* TEXT_NO_CAMERA = "No camera found";
    static constexpr const char* TEXT_NOT_CONNECTED = "No camera connected: choose one in Settings";
    static constexpr const char* TEXT_NO_PICTURE = "No picture from the camera";
    static constexpr const char* TEXT_CANNOT_CONNECT = "Cannot connect to the driver!";

    CWebCamView();
    ~CWebCamView() override;

    CWebCamWrapper* GetCamera() const { return m_pCamera.get(); }
    CZoltToolBar* GetToolBar() const { return m_pToolBar.get(); }
    // The toolbar's buttons shown and hidden as the settings keep them for the face's mode.
    void ApplyToolbarSettings();
    int GetDeviceIndex() const { return m_iDeviceIndex; }
    bool IsPreviewing() const;
    bool IsRecording() const;
    // Connects the device at that place of the camera's list (-1 only disconnects) and starts its
    // preview; false when it cannot be connected, with the error shown when asked.
    bool ConnectDriver(int iIndex, bool bShowErrors);
    void SetUseDefaultFileNames(bool bUse) { m_bUseDefaultFileNames = bUse; }
    bool GetUseDefaultFileNames() const { return m_bUseDefaultFileNames; }
    // The recording stopped and the window resizable again.
    void StopRecording();
    // The client size that shows a video of w x h within the client area, one side kept: the
    // height when the video is wider than the area allows, else the width.
    static CSize FitToAspectRatio(int iVideoWidth, int iVideoHeight, int iClientWidth, int iClientHeight);
    // The file of the next snapshot or movie from the acquisition's saving options (the running
    // number used up), or from a save dialog; empty when cancelled.
    CString ChooseOutputFile(const CString& strExtension);

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnWebcamGraphNotify(WPARAM wParam, LPARAM lParam);
    void OnWebcamResetSize();
    void OnWebcamKeepAspectRatio();
    void OnWebcamStart();
    void OnWebcamPause();
    void OnWebcamStop();
    void OnWebcamRecord();
    void OnButtonWebcamSavePicture();
    void OnWebcamVideoCompression();
    void OnWebcamVideoAdvancedSettings();
    void OnUpdateConnectedIdle(CCmdUI* pCmdUI);
    void OnUpdateStart(CCmdUI* pCmdUI);
    void OnUpdatePause(CCmdUI* pCmdUI);
    void OnUpdateStop(CCmdUI* pCmdUI);
    void OnUpdateNotRecording(CCmdUI* pCmdUI);
    void OnUpdateDriverDialogs(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void ConnectFromSettings();
    // The frame resized so that the client shows the video exactly or by its aspect ratio.
    void FitFrameToVideo(bool bAspectRatio);
    void SetWindowTitle(const char* pszFormat);
    static void ShowWriteError(const CString& strPath);

    std::unique_ptr<CWebCamWrapper> m_pCamera;
    std::unique_ptr<CZoltToolBar> m_pToolBar;
    int m_iDeviceIndex = -1;
    bool m_bUseDefaultFileNames = true;
};
