#include "platform/win/VideoCapture.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/win/LogSink.h"

namespace
{
// Devices looked for, /dev/video0 and on.
constexpr int MAX_DEVICE_NODES = 64;
constexpr unsigned BUFFER_COUNT = 4;
// How long the streaming thread waits for a frame before it looks at its stop flag.
constexpr int POLL_MS = 100;
constexpr LONGLONG UNITS_PER_SECOND = 10000000;

int Ioctl(int fd, unsigned long request, void* pArgument)
{
    int iResult;
    do
        iResult = ioctl(fd, request, pArgument);
    while (iResult == -1 && errno == EINTR);
    return iResult;
}

CString NodePath(int iNode)
{
    char szPath[32];
    std::snprintf(szPath, sizeof(szPath), "/dev/video%d", iNode);
    return szPath;
}

// A node that captures video frames by streaming; its card name, empty when unreadable.
bool IsCaptureNode(int fd, CString* pName)
{
    v4l2_capability capability{};
    if (Ioctl(fd, VIDIOC_QUERYCAP, &capability) == -1)
        return false;
    const __u32 caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
        return false;
    const auto* pCard = reinterpret_cast<const char*>(capability.card);
    *pName = CString(pCard, static_cast<int>(strnlen(pCard, sizeof(capability.card))));
    return true;
}

// The capture nodes in their order.
std::vector<std::pair<CString, CString>> CaptureNodes()
{
    std::vector<std::pair<CString, CString>> arrNodes;
    for (int iNode = 0; iNode < MAX_DEVICE_NODES; ++iNode)
    {
        const CString strPath = NodePath(iNode);
        const int fd = open(strPath.GetString(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd == -1)
            continue;
        CString strName;
        if (IsCaptureNode(fd, &strName))
            arrNodes.emplace_back(strPath, strName);
        close(fd);
    }
    return arrNodes;
}

class CV4L2Device : public CVideoCaptureDevice
{
public:
    explicit CV4L2Device(int fd) : m_fd(fd) {}
    ~CV4L2Device() override
    {
        Stop();
        close(m_fd);
    }

    BOOL Start(int iWidth, int iHeight, LONGLONG llFrameTime100ns, VideoFrameCallback callback) override
    {
        Stop();
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Ioctl(m_fd, VIDIOC_G_FMT, &format) == -1)
            return Fail("VIDIOC_G_FMT");
        if (iWidth > 0 && iHeight > 0)
        {
            format.fmt.pix.width = static_cast<__u32>(iWidth);
            format.fmt.pix.height = static_cast<__u32>(iHeight);
        }
        // YUYV first; a camera that offers only JPEG pictures streams those.
        __u32 pixelFormat = 0;
        for (const __u32 wanted : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG})
        {
            format.fmt.pix.pixelformat = wanted;
            format.fmt.pix.field = V4L2_FIELD_NONE;
            if (Ioctl(m_fd, VIDIOC_S_FMT, &format) == -1)
                return Fail("VIDIOC_S_FMT");
            pixelFormat = format.fmt.pix.pixelformat;
            if (pixelFormat == wanted)
                break;
        }
        if (pixelFormat != V4L2_PIX_FMT_YUYV && pixelFormat != V4L2_PIX_FMT_BGR24 &&
            pixelFormat != V4L2_PIX_FMT_RGB24 && pixelFormat != V4L2_PIX_FMT_MJPEG)
        {
            LogMessage("[CVideoCaptureDevice::Start] The device offers no YUYV, JPEG or 24-bit RGB frames\n");
            return FALSE;
        }
        m_iWidth = static_cast<int>(format.fmt.pix.width);
        m_iHeight = static_cast<int>(format.fmt.pix.height);
        m_iStride = static_cast<int>(format.fmt.pix.bytesperline);
        m_dwFormat = pixelFormat == V4L2_PIX_FMT_YUYV    ? VIDEO_FORMAT_YUYV
                     : pixelFormat == V4L2_PIX_FMT_BGR24 ? VIDEO_FORMAT_BGR24
                     : pixelFormat == V4L2_PIX_FMT_MJPEG ? VIDEO_FORMAT_MJPEG
                                                         : VIDEO_FORMAT_RGB24;
        if (llFrameTime100ns > 0)
        {
            // Not every driver sets a rate: its own is kept then.
            v4l2_streamparm parameters{};
            parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            parameters.parm.capture.timeperframe.numerator = static_cast<__u32>(llFrameTime100ns);
            parameters.parm.capture.timeperframe.denominator = static_cast<__u32>(UNITS_PER_SECOND);
            Ioctl(m_fd, VIDIOC_S_PARM, &parameters);
        }
        if (!MapBuffers())
        {
            UnmapBuffers();
            return FALSE;
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Ioctl(m_fd, VIDIOC_STREAMON, &type) == -1)
        {
            UnmapBuffers();
            return Fail("VIDIOC_STREAMON");
        }
        m_bStop.store(false);
        m_thread = std::thread([this, callback = std::move(callback)] { Stream(callback); });
        return TRUE;
    }

    void Stop() override
    {
        if (!m_thread.joinable())
            return;
        m_bStop.store(true);
        m_thread.join();
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        Ioctl(m_fd, VIDIOC_STREAMOFF, &type);
        UnmapBuffers();
    }

    int GetWidth() const override { return m_iWidth; }
    int GetHeight() const override { return m_iHeight; }

private:
    struct Buffer_t
    {
        void* pStart = MAP_FAILED;
        size_t size = 0;
    };

    static BOOL Fail(const char* pszCall)
    {
        LogMessage("[CVideoCaptureDevice::Start] %s failed: %s\n", pszCall, std::strerror(errno));
        return FALSE;
    }

    bool MapBuffers()
    {
        v4l2_requestbuffers request{};
        request.count = BUFFER_COUNT;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(m_fd, VIDIOC_REQBUFS, &request) == -1 || request.count == 0)
            return Fail("VIDIOC_REQBUFS");
        for (__u32 i = 0; i < request.count; ++i)
        {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Ioctl(m_fd, VIDIOC_QUERYBUF, &buffer) == -1)
                return Fail("VIDIOC_QUERYBUF");
            Buffer_t mapped;
            mapped.size = buffer.length;
            mapped.pStart =
                mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buffer.m.offset);
            if (mapped.pStart == MAP_FAILED)
                return Fail("mmap");
            m_arrBuffers.push_back(mapped);
            if (Ioctl(m_fd, VIDIOC_QBUF, &buffer) == -1)
                return Fail("VIDIOC_QBUF");
        }
        return true;
    }

    void UnmapBuffers()
    {
        for (const Buffer_t& buffer : m_arrBuffers)
            if (buffer.pStart != MAP_FAILED)
                munmap(buffer.pStart, buffer.size);
        m_arrBuffers.clear();
        v4l2_requestbuffers request{};
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        Ioctl(m_fd, VIDIOC_REQBUFS, &request);
    }

    void Stream(const VideoFrameCallback& callback)
    {
        while (!m_bStop.load())
        {
            pollfd descriptor{m_fd, POLLIN, 0};
            const int iReady = poll(&descriptor, 1, POLL_MS);
            if (iReady == 0 || (iReady == -1 && errno == EINTR))
                continue;
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            if (iReady == -1 || (descriptor.revents & (POLLERR | POLLHUP)) ||
                Ioctl(m_fd, VIDIOC_DQBUF, &buffer) == -1)
            {
                if (errno == EAGAIN)
                    continue;
                LogMessage("[CVideoCaptureDevice] The device went away: %s\n", std::strerror(errno));
                callback(VideoFrame_t{});
                return;
            }
            if (buffer.index < m_arrBuffers.size())
            {
                VideoFrame_t frame;
                frame.pData = static_cast<const BYTE*>(m_arrBuffers[buffer.index].pStart);
                frame.dwSize = buffer.bytesused;
                frame.iWidth = m_iWidth;
                frame.iHeight = m_iHeight;
                frame.iStride = m_iStride;
                frame.dwFormat = m_dwFormat;
                callback(frame);
            }
            Ioctl(m_fd, VIDIOC_QBUF, &buffer);
        }
    }

    int m_fd;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iStride = 0;
    DWORD m_dwFormat = VIDEO_FORMAT_YUYV;
    std::vector<Buffer_t> m_arrBuffers;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

class CV4L2System : public CVideoCaptureSystem
{
public:
    std::vector<CString> ListDevices() override
    {
        std::vector<CString> arrNames;
        for (const auto& node : CaptureNodes())
            arrNames.push_back(node.second);
        return arrNames;
    }

    std::unique_ptr<CVideoCaptureDevice> OpenDevice(int iIndex) override
    {
        const std::vector<std::pair<CString, CString>> arrNodes = CaptureNodes();
        if (iIndex < 0 || iIndex >= static_cast<int>(arrNodes.size()))
            return nullptr;
        const int fd =
            open(arrNodes[static_cast<size_t>(iIndex)].first.GetString(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd == -1)
        {
            LogMessage("[CVideoCaptureSystem::OpenDevice] %s: %s\n",
                       arrNodes[static_cast<size_t>(iIndex)].first.GetString(), std::strerror(errno));
            return nullptr;
        }
        return std::make_unique<CV4L2Device>(fd);
    }
};

std::atomic<CVideoCaptureSystem*> s_pInstalled{nullptr};
} // namespace

CVideoCaptureSystem* GetVideoCaptureSystem()
{
    static CV4L2System s_kernel;
    CVideoCaptureSystem* pInstalled = s_pInstalled.load(std::memory_order_acquire);
    return pInstalled ? pInstalled : &s_kernel;
}

void SetVideoCaptureSystem(CVideoCaptureSystem* pSystem)
{
    s_pInstalled.store(pSystem, std::memory_order_release);
}
