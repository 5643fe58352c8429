#include "shell/RestorableState.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/MouseCapture.h"

CRestorableState::CRestorableState() = default;

void CRestorableState::Save()
{
    // Without a confinement Restore frees the cursor again.
    m_rectClip = {};
    m_bClipped = GetClipCursor(&m_rectClip);
    m_ptCursor = {};
    GetCursorPos(&m_ptCursor);
    m_bSaved = TRUE;
    ClipCursor(nullptr);
}

BOOL CRestorableState::Restore()
{
    if (!m_bSaved)
        return FALSE;
    SetCursorPos(m_ptCursor.x, m_ptCursor.y);
    ClipCursor(m_bClipped ? &m_rectClip : nullptr);
    m_bSaved = FALSE;
    return TRUE;
}
