#include "platform/win/CommPorts.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/win/LastError.h"
#include "platform/win/LogSink.h"
#include "platform/win/MonotonicClock.h"

namespace
{
struct SpeedCode_t
{
    DWORD dwBaudRate;
    speed_t speed;
};

constexpr SpeedCode_t SPEEDS[] = {{CBR_1200, B1200},   {CBR_2400, B2400},    {CBR_4800, B4800},
                                  {CBR_9600, B9600},   {CBR_19200, B19200},  {CBR_38400, B38400},
                                  {CBR_57600, B57600}, {CBR_115200, B115200}};

// Bits of a byte on an 8N1 line: start, eight data, stop.
constexpr DWORD BITS_PER_BYTE = 10;
constexpr std::int64_t WRITE_MARGIN_MS = 1000;
// The speed assumed for the write bound when the line has none of the eight.
constexpr DWORD SLOWEST_BAUD_RATE = CBR_1200;

class CCommPort : public CKernelObject
{
public:
    CCommPort(int fd, CString path) : m_fd(fd), m_strPath(std::move(path)) {}
    ~CCommPort() override
    {
        ioctl(m_fd, TIOCNXCL);
        close(m_fd);
    }

    DWORD Wait(DWORD /*milliseconds*/) override { return WAIT_OBJECT_0; }

    int GetFd() const { return m_fd; }
    bool IsLost() const { return m_bLost.load(); }
    // The first report of a hang-up logs it; later ones only fail.
    void MarkLost()
    {
        if (!m_bLost.exchange(true))
            LogMessage("[CommPort] %s hung up; the port is lost", m_strPath.GetString());
    }

private:
    const int m_fd;
    const CString m_strPath;
    std::atomic<bool> m_bLost{false};
};

std::shared_ptr<CCommPort> PortOf(HANDLE port)
{
    std::shared_ptr<CCommPort> pPort = GetKernelObjectAs<CCommPort>(port);
    if (!pPort)
        SetLastError(EBADF);
    else if (pPort->IsLost())
    {
        SetLastError(EIO);
        return nullptr;
    }
    return pPort;
}

bool IsHangUpError(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV;
}

DWORD BaudRateOf(speed_t speed)
{
    for (const SpeedCode_t& code : SPEEDS)
        if (code.speed == speed)
            return code.dwBaudRate;
    return 0;
}

} // namespace

BOOL IsCharacterDevicePath(LPCSTR path)
{
    struct stat status
    {
    };
    return path && stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

HANDLE OpenCommPort(LPCSTR devicePath)
{
    if (!IsCharacterDevicePath(devicePath))
    {
        SetLastError(ENODEV);
        return nullptr;
    }
    const int fd = open(devicePath, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    termios settings{};
    // TIOCEXCL keeps other users out, flock also root.
    if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        tcgetattr(fd, &settings) != 0)
    {
        const int error = errno == ENOTTY || errno == 0 ? ENODEV : errno;
        // The exclusive mark belongs to the open that holds the lock, not to this one.
        if (error != EWOULDBLOCK)
            ioctl(fd, TIOCNXCL);
        close(fd);
        SetLastError(static_cast<DWORD>(error == EWOULDBLOCK ? EBUSY : error));
        return nullptr;
    }
    settings.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                               IXON | IXOFF | IXANY | INPCK);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    // Bytes that came before this open belong to nobody.
    if (tcsetattr(fd, TCSANOW, &settings) != 0 || tcflush(fd, TCIFLUSH) != 0)
    {
        const int error = errno;
        ioctl(fd, TIOCNXCL);
        close(fd);
        SetLastError(static_cast<DWORD>(error));
        return nullptr;
    }
    HANDLE handle = OpenKernelHandle(std::make_shared<CCommPort>(fd, CString(devicePath)));
    if (!handle)
        SetLastError(ENOMEM);
    return handle;
}

BOOL GetCommState(HANDLE port, LPDCB dcb)
{
    const std::shared_ptr<CCommPort> pPort = PortOf(port);
    termios settings{};
    if (!pPort || !dcb || tcgetattr(pPort->GetFd(), &settings) != 0)
        return FALSE;
    dcb->BaudRate = BaudRateOf(cfgetospeed(&settings));
    switch (settings.c_cflag & CSIZE)
    {
    case CS5:
        dcb->ByteSize = 5;
        break;
    case CS6:
        dcb->ByteSize = 6;
        break;
    case CS7:
        dcb->ByteSize = 7;
        break;
    default:
        dcb->ByteSize = 8;
        break;
    }
    dcb->Parity =
        (settings.c_cflag & PARENB) ? ((settings.c_cflag & PARODD) ? ODDPARITY : EVENPARITY) : NOPARITY;
    dcb->StopBits = (settings.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb->fOutxCtsFlow = (settings.c_cflag & CRTSCTS) ? TRUE : FALSE;
    dcb->fOutxDsrFlow = FALSE;
    dcb->fDsrSensitivity = FALSE;
    return TRUE;
}

BOOL SetCommState(HANDLE port, const DCB* dcb)
{
    const std::shared_ptr<CCommPort> pPort = PortOf(port);
    if (!pPort || !dcb)
        return FALSE;
    const auto found =
        std::find_if(std::begin(SPEEDS), std::end(SPEEDS),
                     [dcb](const SpeedCode_t& code) { return code.dwBaudRate == dcb->BaudRate; });
    if (found == std::end(SPEEDS) || dcb->ByteSize != 8 || dcb->Parity != NOPARITY ||
        dcb->StopBits != ONESTOPBIT || dcb->fOutxDsrFlow || dcb->fDsrSensitivity)
    {
        SetLastError(EINVAL);
        return FALSE;
    }
    termios settings{};
    if (tcgetattr(pPort->GetFd(), &settings) != 0)
        return FALSE;
    if (cfsetispeed(&settings, found->speed) != 0 || cfsetospeed(&settings, found->speed) != 0)
        return FALSE;
    if (dcb->fOutxCtsFlow)
        settings.c_cflag |= CRTSCTS;
    else
        settings.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    // tcsetattr succeeds when any part of the change was taken: read back what the driver holds.
    termios taken{};
    if (tcsetattr(pPort->GetFd(), TCSANOW, &settings) != 0 || tcgetattr(pPort->GetFd(), &taken) != 0)
        return FALSE;
    if (cfgetospeed(&taken) != found->speed || (taken.c_cflag & CRTSCTS) != (settings.c_cflag & CRTSCTS))
    {
        SetLastError(EINVAL);
        return FALSE;
    }
    return TRUE;
}

BOOL ClearCommError(HANDLE port, DWORD* errors, LPCOMSTAT stat)
{
    if (errors)
        *errors = 0;
    const std::shared_ptr<CCommPort> pPort = PortOf(port);
    if (!pPort)
        return FALSE;
    // After a hang-up the driver may still count bytes that can no longer be read.
    pollfd request{pPort->GetFd(), POLLIN, 0};
    if (poll(&request, 1, 0) == 1 && (request.revents & (POLLHUP | POLLERR | POLLNVAL)))
    {
        pPort->MarkLost();
        SetLastError(EIO);
        return FALSE;
    }
    int queued = 0;
    if (ioctl(pPort->GetFd(), FIONREAD, &queued) != 0)
    {
        if (IsHangUpError(errno))
            pPort->MarkLost();
        return FALSE;
    }
    if (stat)
    {
        stat->cbInQue = static_cast<DWORD>(std::max(queued, 0));
        int outgoing = 0;
        stat->cbOutQue =
            ioctl(pPort->GetFd(), TIOCOUTQ, &outgoing) == 0 ? static_cast<DWORD>(std::max(outgoing, 0)) : 0;
    }
    return TRUE;
}

BOOL WriteCommPort(HANDLE port, LPCVOID bytes, DWORD count, DWORD* written)
{
    if (written)
        *written = 0;
    const std::shared_ptr<CCommPort> pPort = PortOf(port);
    if (!pPort || (!bytes && count > 0))
        return FALSE;
    DCB dcb;
    const DWORD baudRate = GetCommState(port, &dcb) && dcb.BaudRate ? dcb.BaudRate : SLOWEST_BAUD_RATE;
    const std::int64_t deadline = MonotonicMilliseconds() + WRITE_MARGIN_MS +
                                  static_cast<std::int64_t>(count) * BITS_PER_BYTE * 1000 / baudRate;
    const auto* pNext = static_cast<const BYTE*>(bytes);
    DWORD sent = 0;
    while (sent < count)
    {
        const ssize_t result = write(pPort->GetFd(), pNext + sent, count - sent);
        if (result > 0)
        {
            sent += static_cast<DWORD>(result);
            continue;
        }
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0 && errno != EAGAIN)
        {
            if (IsHangUpError(errno))
                pPort->MarkLost();
            break;
        }
        const std::int64_t left = deadline - MonotonicMilliseconds();
        if (left <= 0)
        {
            SetLastError(ETIMEDOUT);
            break;
        }
        pollfd request{pPort->GetFd(), POLLOUT, 0};
        if (poll(&request, 1, static_cast<int>(left)) == 1 &&
            (request.revents & (POLLHUP | POLLERR | POLLNVAL)))
        {
            pPort->MarkLost();
            SetLastError(EIO);
            break;
        }
    }
    if (written)
        *written = sent;
    return sent == count ? TRUE : FALSE;
}

BOOL ReadCommPort(HANDLE port, LPVOID bytes, DWORD count, DWORD* read)
{
    if (read)
        *read = 0;
    const std::shared_ptr<CCommPort> pPort = PortOf(port);
    if (!pPort || (!bytes && count > 0))
        return FALSE;
    DWORD received = 0;
    while (received < count)
    {
        const ssize_t result = ::read(pPort->GetFd(), static_cast<BYTE*>(bytes) + received, count - received);
        if (result > 0)
        {
            received += static_cast<DWORD>(result);
            continue;
        }
        if (result < 0 && errno == EINTR)
            continue;
        // With nothing to give, a raw terminal answers 0 bytes (or EAGAIN); a hang-up is an error.
        if (result < 0 && errno != EAGAIN)
        {
            if (IsHangUpError(errno))
                pPort->MarkLost();
            if (read)
                *read = received;
            return received > 0 ? TRUE : FALSE;
        }
        break;
    }
    if (read)
        *read = received;
    return TRUE;
}

BOOL IsCommPortLost(HANDLE port)
{
    const std::shared_ptr<CCommPort> pPort = GetKernelObjectAs<CCommPort>(port);
    return !pPort || pPort->IsLost();
}

CString ResolveDevicePath(LPCSTR path)
{
    char buffer[PATH_MAX];
    if (!path || !realpath(path, buffer))
        return CString(path ? path : "");
    return CString(buffer);
}
