#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kits/xImage.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "platform/win/VideoCapture.h"

class CVideoCaptureDevice;

// To the camera view: the camera has a new frame, or went away.
inline constexpr UINT WM_WEBCAM_GRAPH_NOTIFY = 0x80EB;

// The live picture of the optical microscope's camera: it streams the device, keeps the last frame
// as a 24-bit bitmap (bottom-up rows padded to 4 bytes, as a DIB) under a lock and posts
// WM_WEBCAM_GRAPH_NOTIFY to the owner window, once until that is handled. A recorder may take
// every frame on the device's thread. Draws nothing: the view copies the frame and draws it.
// GUI thread, except the frames, which arrive on the device's thread.
class CDirectXPreviewHelper
{
public:
    // The device's thread, with every frame's bitmap; the frame stays locked meanwhile.
    using FrameSink = std::function<void(const BYTE* pBits, int iWidth, int iHeight)>;

    explicit CDirectXPreviewHelper(HWND hOwner);
    ~CDirectXPreviewHelper();
    CDirectXPreviewHelper(const CDirectXPreviewHelper&) = delete;
    CDirectXPreviewHelper& operator=(const CDirectXPreviewHelper&) = delete;

    // Opens the device at that place of the system's list and starts it at the size (0 by 0: its
    // own) and the frame rate; 0 on success, else E_FAIL with everything closed.
    int Initialize(int iDeviceIndex, int iWidth = 0, int iHeight = 0, double lfFramesPerSecond = 0,
                   FrameSink sink = {});
    // The last frame as a BMP file; false before the first frame or when the file is not written.
    bool SaveSnapshot(const CString& strPath) const;
    // The size of the frames; false before the device streams. Each pointer only when given.
    bool GetVideoSize(int* piWidth, int* piHeight) const;
    // The last frame; false before the first one.
    bool GetLastFrame(CxImage* pImage) const;
    bool HasFrame() const;
    // Lets the next frame be told again; true when the device went away since it started.
    bool HandleGraphEvents();
    bool IsDeviceLost() const { return m_bDeviceLost.load(); }
    // No frame arrives any more once this returns.
    void Stop();
    int GetFramesReceived() const { return m_iFrames.load(); }

    // The frame time that a rate asks of the device, in 100-ns units, truncated (666666 for 15).
    static LONGLONG FrameTime(double lfFramesPerSecond);
    // The device's frame into the bitmap of its size (bottom-up rows of GetRowBytes); false, the
    // bitmap untouched, for a frame shorter than its size and layout say, a JPEG picture that does
    // not decode to that size, or another layout.
    static bool ConvertFrame(const VideoFrame_t& frame, BYTE* pBits);
    static DWORD GetRowBytes(int iWidth) { return (static_cast<DWORD>(iWidth) * 3 + 3) & ~3u; }

private:
    void OnFrame(const VideoFrame_t& frame);
    void Notify();

    HWND m_hOwner;
    std::unique_ptr<CVideoCaptureDevice> m_pDevice;
    FrameSink m_sink;
    mutable std::mutex m_frameLock;
    std::vector<BYTE> m_arrFrame;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bHasFrame = false;
    std::atomic<bool> m_bNotifyPending{false};
    std::atomic<bool> m_bDeviceLost{false};
    std::atomic<int> m_iFrames{0};
    std::atomic<int> m_iBadFrames{0};
};
