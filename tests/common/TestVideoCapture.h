#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "platform/win/VideoCapture.h"

// A camera the tests drive in place of the kernel's devices: named devices (an empty name for
// one whose name cannot be read) of a fixed size, whose frames come when the test pushes them,
// from the test's thread, synthetic YUYV pictures carrying a counter. While installed it is the
// system's; the destructor restores the kernel's devices.
class CTestVideoCapture : public CVideoCaptureSystem
{
public:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    explicit CTestVideoCapture(std::vector<CString> arrNames) : m_arrNames(std::move(arrNames))
    {
        SetVideoCaptureSystem(this);
    }
    ~CTestVideoCapture() override { SetVideoCaptureSystem(nullptr); }

    std::vector<CString> ListDevices() override { return m_arrNames; }

    std::unique_ptr<CVideoCaptureDevice> OpenDevice(int iIndex) override
    {
        if (iIndex < 0 || iIndex >= static_cast<int>(m_arrNames.size()))
            return nullptr;
        m_arrOpened.push_back(iIndex);
        return std::make_unique<Device>(this);
    }

    // The device streaming now receives a frame: luma counter + column, chroma from the row.
    // False when no device streams.
    bool PushFrame(int iCounter) { return Push(Frame(iCounter)); }
    // A frame that holds fewer bytes than its size says.
    bool PushShortFrame()
    {
        std::vector<BYTE> arrBytes = Frame(0);
        arrBytes.resize(arrBytes.size() / 2);
        return Push(arrBytes);
    }
    // The streaming device goes away.
    bool Unplug()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pStreaming)
            return false;
        m_pStreaming->m_callback(VideoFrame_t{});
        m_pStreaming = nullptr;
        return true;
    }
    bool IsStreaming()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pStreaming != nullptr;
    }
    // The system places of the devices opened, in order.
    const std::vector<int>& GetOpened() const { return m_arrOpened; }
    LONGLONG GetLastFrameTime() const { return m_llFrameTime; }

    static std::vector<BYTE> Frame(int iCounter)
    {
        std::vector<BYTE> arrBytes(static_cast<size_t>(WIDTH) * HEIGHT * 2);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; x += 2)
            {
                BYTE* p = &arrBytes[(static_cast<size_t>(y) * WIDTH + x) * 2];
                p[0] = static_cast<BYTE>(16 + (iCounter * 7 + x) % 200);
                p[1] = static_cast<BYTE>(64 + y);
                p[2] = static_cast<BYTE>(16 + (iCounter * 7 + x + 1) % 200);
                p[3] = static_cast<BYTE>(192 - y);
            }
        return arrBytes;
    }

private:
    class Device : public CVideoCaptureDevice
    {
    public:
        explicit Device(CTestVideoCapture* pOwner) : m_pOwner(pOwner) {}
        ~Device() override { Stop(); }
        BOOL Start(int, int, LONGLONG llFrameTime100ns, VideoFrameCallback callback) override
        {
            std::lock_guard<std::mutex> lock(m_pOwner->m_mutex);
            m_callback = std::move(callback);
            m_pOwner->m_pStreaming = this;
            m_pOwner->m_llFrameTime = llFrameTime100ns;
            return TRUE;
        }
        void Stop() override
        {
            std::lock_guard<std::mutex> lock(m_pOwner->m_mutex);
            if (m_pOwner->m_pStreaming == this)
                m_pOwner->m_pStreaming = nullptr;
        }
        int GetWidth() const override { return WIDTH; }
        int GetHeight() const override { return HEIGHT; }

        CTestVideoCapture* m_pOwner;
        VideoFrameCallback m_callback;
    };

    bool Push(const std::vector<BYTE>& arrBytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pStreaming)
            return false;
        VideoFrame_t frame;
        frame.pData = arrBytes.data();
        frame.dwSize = static_cast<DWORD>(arrBytes.size());
        frame.iWidth = WIDTH;
        frame.iHeight = HEIGHT;
        frame.iStride = WIDTH * 2;
        frame.dwFormat = VIDEO_FORMAT_YUYV;
        m_pStreaming->m_callback(frame);
        return true;
    }

    std::vector<CString> m_arrNames;
    std::vector<int> m_arrOpened;
    std::mutex m_mutex;
    Device* m_pStreaming = nullptr;
    LONGLONG m_llFrameTime = 0;
};
