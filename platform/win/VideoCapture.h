#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Video input devices: the kernel's capture devices (/dev/video*) over V4L2 with memory-mapped
// buffers, or a source that a test installs in their place.

// Pixel layouts a device delivers: packed YUV 4:2:2 (Y0 U Y1 V) and 24-bit rows of blue, green and
// red (or red, green and blue), top row first; or each frame a JPEG picture.
inline constexpr DWORD VIDEO_FORMAT_YUYV = 0x56595559u;
inline constexpr DWORD VIDEO_FORMAT_BGR24 = 0x33524742u;
inline constexpr DWORD VIDEO_FORMAT_RGB24 = 0x33424752u;
inline constexpr DWORD VIDEO_FORMAT_MJPEG = 0x47504A4Du;

// One frame as the device handed it over: valid only during the call that receives it.
struct VideoFrame_t
{
    const BYTE* pData = nullptr;
    DWORD dwSize = 0;
    int iWidth = 0;
    int iHeight = 0;
    // Bytes from one row to the next.
    int iStride = 0;
    DWORD dwFormat = 0;
};

// Called on the device's own thread for every frame; a null pData says once that the device went
// away and no frame follows.
using VideoFrameCallback = std::function<void(const VideoFrame_t&)>;

// An opened video input device.
class CVideoCaptureDevice
{
public:
    virtual ~CVideoCaptureDevice() = default;
    // Streams at about the size (0 by 0: the device's own) and the frame time, in 100-ns units,
    // until Stop; FALSE when the device cannot stream. The size taken is then GetWidth/GetHeight.
    virtual BOOL Start(int iWidth, int iHeight, LONGLONG llFrameTime100ns, VideoFrameCallback callback) = 0;
    // Returns once no callback runs any more; bounded.
    virtual void Stop() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
};

// The machine's video input devices.
class CVideoCaptureSystem
{
public:
    virtual ~CVideoCaptureSystem() = default;
    // Every device in its order; an empty name for one whose name cannot be read.
    virtual std::vector<CString> ListDevices() = 0;
    // The device at that place of the list; null when it is not there or cannot be opened.
    virtual std::unique_ptr<CVideoCaptureDevice> OpenDevice(int iIndex) = 0;
};

// The installed system, else the kernel's devices.
CVideoCaptureSystem* GetVideoCaptureSystem();
// Tests install their own source; null restores the kernel's devices.
void SetVideoCaptureSystem(CVideoCaptureSystem* pSystem);
