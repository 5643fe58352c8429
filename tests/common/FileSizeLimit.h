#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, no file of this process grows past the limit: a write beyond it fails (EFBIG)
// as on a full disk, instead of raising SIGXFSZ. Root passes every permission check, so this is
// how a test makes a write fail half-way.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        m_pOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_bSet = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_bSet = m_bSet && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        if (m_bSet)
            ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_pOldHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool IsSet() const { return m_bSet; }

private:
    rlimit m_old{};
    bool m_bSet = false;
    void (*m_pOldHandler)(int) = SIG_DFL;
};
