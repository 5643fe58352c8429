#pragma once

#include <memory>
#include <vector>

#include "devices/WebCamWrapper.h"

class CDirectXPreviewHelper;
class CWebCamCaptureGraph;

// The camera of the optical microscope over the machine's video input devices. It runs in one of
// four modes: 0 none, 1 connected and idle, 2 preview (a preview object streams the device),
// 3 recording (a capture graph streams it into the movie). Connect only notes the device; the
// device opens when a mode needs it, and one that does not stream leaves the camera idle. The
// device list holds the devices whose names can be read; each keeps its place in the system's
// list, which is the one opened. GUI thread only.
class CWebCamDx : public CWebCamWrapper
{
public:
    enum Mode_t
    {
        MODE_NONE = 0,
        MODE_CONNECTED = 1,
        MODE_PREVIEW = 2,
        MODE_RECORDING = 3
    };

    // Lists the devices and the compressors.
    CWebCamDx();
    ~CWebCamDx() override;
    CWebCamDx(const CWebCamDx&) = delete;
    CWebCamDx& operator=(const CWebCamDx&) = delete;

    bool IsCreated() const override { return m_bCreated; }
    void Create(HWND hWindow) override;
    bool Connect(int iDeviceIndex) override;
    void Disconnect() override;
    bool IsConnected() const override { return m_iMode != MODE_NONE; }
    bool GetDeviceNames(CStringsArray* pNames) const override;
    int FindDevice(const CString& strName) const override;
    CString GetDeviceName(int iIndex) const override;
    bool Destroy() override;
    bool StartPreview() override;
    void PausePreview() override;
    bool IsPreviewing() const override { return m_iMode == MODE_PREVIEW; }
    CStringsArray GetCompressors() const override { return m_arrCompressors; }
    CString GetCompression() const override { return m_strCompression; }
    void SetCompression(const CString& strName) override { m_strCompression = strName; }
    bool StartRecording() override;
    bool StopRecording() override;
    bool IsRecording() const override { return m_iMode == MODE_RECORDING; }
    bool SetRecordingFile(const CString& strPath) override;
    bool SaveSnapshot(const CString& strPath) override;
    bool GetVideoSize(int* piWidth, int* piHeight) const override;
    bool GetLastFrame(CxImage* pImage) const override;
    void HandleGraphNotify() override;

    int GetMode() const { return m_iMode; }
    const CWebCamCaptureGraph* GetCaptureGraph() const { return m_pCaptureGraph.get(); }

private:
    void SetMode(int iMode);
    void ReleaseGraphs();
    bool CreatePreviewHelper();
    bool CreateCaptureGraph();
    // The place of the chosen device in the system's list, -1 when outside the device list.
    int SystemIndex() const;
    // The preview object streaming now, of either mode.
    CDirectXPreviewHelper* ActivePreview() const;

    bool m_bCreated = false;
    HWND m_hWindow = nullptr;
    CStringsArray m_arrDevices;
    std::vector<int> m_arrSystemIndices;
    CString m_strRecordingFile;
    CStringsArray m_arrCompressors;
    CString m_strCompression;
    std::unique_ptr<CDirectXPreviewHelper> m_pPreview;
    std::unique_ptr<CWebCamCaptureGraph> m_pCaptureGraph;
    int m_iMode = MODE_NONE;
    int m_iDeviceIndex = -1;
};
