#pragma once

#include "data/ButtonPreview.h"
#include "foundation/Logger.h"

// Holds the lock of all preview buttons for a scope, so that another thread may rewrite a graph a
// preview shows; it waits as long as a paint would. A lock that did not come has been logged, and
// the caller leaves the graph alone.
class CPreviewsLock
{
public:
    explicit CPreviewsLock(const char* pszCaller)
        : m_bLocked(CButtonPreview::LockPreviews(CButtonPreview::PAINT_LOCK_TIMEOUT_MS) != FALSE)
    {
        if (!m_bLocked)
            LogMessage("[%s] The previews' lock did not come within %u ms", pszCaller,
                       static_cast<unsigned>(CButtonPreview::PAINT_LOCK_TIMEOUT_MS));
    }
    ~CPreviewsLock()
    {
        if (m_bLocked)
            CButtonPreview::UnlockPreviews();
    }
    CPreviewsLock(const CPreviewsLock&) = delete;
    CPreviewsLock& operator=(const CPreviewsLock&) = delete;
    bool IsLocked() const { return m_bLocked; }

private:
    bool m_bLocked;
};
