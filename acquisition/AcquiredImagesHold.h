#pragma once

#include <optional>

#include "acquisition/DADoc.h"
#include "foundation/MutexHold.h"

// Holds the acquisition document's images while a live window reads their rows: they stay in place
// (mutex 1) and no row is being written (mutex 2, under which the scan writes them). Both are taken
// within their bound, in the order the acquisition frame takes them; a hold not asked for holds
// nothing and counts as held.
class CAcquiredImagesHold
{
public:
    CAcquiredImagesHold(CDADoc& doc, bool bLock, const char* pszCaller)
    {
        if (!bLock)
            return;
        m_resize.emplace(doc, DADOC_MUTEX_RESIZE, pszCaller);
        if (m_resize->IsHeld())
            m_lineCopy.emplace(doc, DADOC_MUTEX_LINE_COPY, pszCaller);
    }
    bool IsHeld() const { return !m_resize || (m_resize->IsHeld() && m_lineCopy && m_lineCopy->IsHeld()); }

private:
    std::optional<CMutexHold> m_resize;
    std::optional<CMutexHold> m_lineCopy;
};
