#include "platform/win/ShellStream.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/CodePage.h"
#include "platform/win/SystemPath.h"

namespace
{
constexpr DWORD STGM_ACCESS_MASK = 0x00000003u;
constexpr DWORD STGM_SHARE_MASK = 0x00000070u;

class CFileStream final : public IStream
{
public:
    CFileStream(int fd, const CString& path) : m_fd(fd), m_strPath(path) {}

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        if (read)
            *read = 0;
        if (!buffer && count > 0)
            return E_POINTER;
        ULONG done = 0;
        auto* out = static_cast<char*>(buffer);
        while (done < count)
        {
            const ssize_t got = ::pread(m_fd, out + done, count - done, static_cast<off_t>(m_position));
            if (got < 0)
            {
                if (errno == EINTR)
                    continue;
                if (read)
                    *read = done;
                return STG_E_READFAULT;
            }
            if (got == 0)
                break;
            done += static_cast<ULONG>(got);
            m_position += static_cast<ULONGLONG>(got);
        }
        if (read)
            *read = done;
        return S_OK;
    }

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        LONGLONG base = 0;
        if (origin == STREAM_SEEK_CUR)
            base = static_cast<LONGLONG>(m_position);
        else if (origin == STREAM_SEEK_END)
        {
            struct stat info;
            if (::fstat(m_fd, &info) != 0)
                return E_FAIL;
            base = info.st_size;
        }
        else if (origin != STREAM_SEEK_SET)
            return STG_E_INVALIDFUNCTION;
        LONGLONG target = 0;
        if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<ULONGLONG>(target);
        if (newPosition)
            newPosition->QuadPart = m_position;
        return S_OK;
    }

    HRESULT Stat(STATSTG* stat, DWORD flags) override
    {
        if (!stat)
            return E_POINTER;
        struct stat info;
        if (::fstat(m_fd, &info) != 0)
            return E_FAIL;
        stat->pwcsName = nullptr;
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = static_cast<ULONGLONG>(info.st_size);
        if (flags & STATFLAG_NONAME)
            return S_OK;
        const std::u16string name = AnsiToUtf16(m_strPath);
        auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(WCHAR)));
        if (!copy)
            return E_OUTOFMEMORY;
        std::memcpy(copy, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
        stat->pwcsName = copy;
        return S_OK;
    }

    ULONG Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    ~CFileStream() override { ::close(m_fd); }

    int m_fd;
    CString m_strPath;
    ULONGLONG m_position = 0;
    std::atomic<ULONG> m_references{1};
};

HRESULT ErrorFromErrno(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return STG_E_FILENOTFOUND;
    case EACCES:
    case EPERM:
        return STG_E_ACCESSDENIED;
    default:
        return E_FAIL;
    }
}
} // namespace

HRESULT SHCreateStreamOnFileA(LPCSTR path, DWORD mode, IStream** stream)
{
    if (!stream)
        return E_POINTER;
    *stream = nullptr;
    if (!path || !*path)
        return E_INVALIDARG;
    if ((mode & STGM_ACCESS_MASK) != STGM_READ || (mode & ~(STGM_ACCESS_MASK | STGM_SHARE_MASK)) != 0)
        return STG_E_INVALIDFLAG;
    const CString ansiPath(path);
    const std::string systemPath = SystemPath(ansiPath);
    // Non-blocking, so that a FIFO cannot stall the open; only regular files are accepted.
    int fd = -1;
    do
        fd = ::open(systemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return ErrorFromErrno(errno);
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return STG_E_FILENOTFOUND;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    try
    {
        *stream = new CFileStream(fd, ansiPath);
    }
    catch (const std::bad_alloc&)
    {
        ::close(fd);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

LPVOID CoTaskMemAlloc(std::size_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(LPVOID memory)
{
    std::free(memory);
}
