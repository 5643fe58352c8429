#pragma once

// Holds the lock of all preview buttons for a scope, so that another thread may rewrite a graph a
// preview shows; it waits as long as a paint would. A lock that did not come has been logged, and
// the caller leaves the graph alone.
class CPreviewsLock
{
public:
    explicit CPreviewsLock(const char* pszCaller);
    ~CPreviewsLock();
    CPreviewsLock(const CPreviewsLock&) = delete;
    CPreviewsLock& operator=(const CPreviewsLock&) = delete;
    bool IsLocked() const { return m_bLocked; }

private:
    bool m_bLocked;
};
