#pragma once

#include <memory>

#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CAviFile;
class CDirectXPreviewHelper;

// Records the camera of the optical microscope into an AVI movie while the live picture goes on:
// the device streams through a preview object whose every frame is appended, uncompressed or as a
// JPEG picture, to the movie on the device's thread. The camera's recording mode holds one of these. GUI
// thread.
class CWebCamCaptureGraph
{
public:
    static constexpr double FRAME_RATE = 15.0;
    static constexpr const char* NO_COMPRESSION = "No compression";
    static constexpr const char* MOTION_JPEG = "Motion JPEG";

    CWebCamCaptureGraph();
    ~CWebCamCaptureGraph();
    CWebCamCaptureGraph(const CWebCamCaptureGraph&) = delete;
    CWebCamCaptureGraph& operator=(const CWebCamCaptureGraph&) = delete;

    // Nothing chosen, the frame rate 15.
    CWebCamCaptureGraph* Initialize();
    bool SetOwnerWindow(HWND hOwner);
    HWND GetOwnerWindow() const { return m_hOwner; }
    // FALSE for an empty path.
    bool SetRecordingFile(const CString& strPath);
    // Opens the device at that place of the system's list and previews it; false when it is the
    // device chosen already or it does not stream. With the compressor MOTION_JPEG the movie's
    // frames are JPEG pictures; any other name records them uncompressed, as NO_COMPRESSION does.
    bool SelectDevice(const CString& strCompressor, int iDeviceIndex);
    // The movie file is made and every following frame goes into it; false when there is no
    // device or file, the preview then going on.
    bool BeginRecording();
    // The movie is completed and the preview goes on; false when the movie could not be written
    // whole (its reason in GetLastError).
    bool EndRecording();
    // The device went away: the recording stops, the movie completed with what it holds.
    void HandleGraphEvents();
    bool DeselectDevices();
    void ReleaseMonikers() {}

    bool IsRecording() const { return m_pAvi != nullptr; }
    double GetFrameRate() const { return m_lfFrameRate; }
    CDirectXPreviewHelper* GetPreview() const { return m_pPreview.get(); }
    const CString& GetLastError() const { return m_strLastError; }

private:
    bool RunPreview(bool bRecording);
    bool HaltRecording();

    CString m_strRecordingFile;
    CString m_strCompressor;
    CString m_strLastError;
    HWND m_hOwner = nullptr;
    int m_iDeviceIndex = -1;
    double m_lfFrameRate = FRAME_RATE;
    std::unique_ptr<CDirectXPreviewHelper> m_pPreview;
    std::unique_ptr<CAviFile> m_pAvi;
};
