#include "data/PreviewsLock.h"

#include "data/ButtonPreview.h"
#include "foundation/Logger.h"

CPreviewsLock::CPreviewsLock(const char* pszCaller)
    : m_bLocked(CButtonPreview::LockPreviews(CButtonPreview::PAINT_LOCK_TIMEOUT_MS) != FALSE)
{
    if (!m_bLocked)
        LogMessage("[%s] The previews' lock did not come within %u ms", pszCaller,
                   static_cast<unsigned>(CButtonPreview::PAINT_LOCK_TIMEOUT_MS));
}

CPreviewsLock::~CPreviewsLock()
{
    if (m_bLocked)
        CButtonPreview::UnlockPreviews();
}
