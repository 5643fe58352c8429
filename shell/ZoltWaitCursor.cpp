#include "shell/ZoltWaitCursor.h"

#include "controls/ControlHelpers.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/WinApp.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

namespace
{
// Loaded by the first wait on the GUI thread; they live for the whole run.
struct WaitCursors_t
{
    HCURSOR hSystemWait = nullptr;
    HCURSOR hArrow = nullptr;
    HCURSOR hProgram = nullptr;
};

const WaitCursors_t& Cursors()
{
    static const WaitCursors_t s_cursors = {LoadCursor(nullptr, IDC_WAIT), LoadCursor(nullptr, IDC_ARROW),
                                            LoadAnimatedCursor(IDC_CURSOR_WAIT_NICE)};
    return s_cursors;
}

bool IsWizardShown()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp && pApp->IsAcquisitionMode() && pApp->IsAcquisitionWizard();
}
} // namespace

CZoltWaitCursor::CZoltWaitCursor(bool bBegin)
{
    if (IsGuiThread())
        Cursors();
    if (bBegin)
        DoWaitCursor(1, WAIT_CURSOR_AUTOMATIC);
}

CZoltWaitCursor::~CZoltWaitCursor()
{
    DoWaitCursor(-1, WAIT_CURSOR_AUTOMATIC);
}

void CZoltWaitCursor::Restore()
{
    DoWaitCursor(0, WAIT_CURSOR_AUTOMATIC);
}

HCURSOR CZoltWaitCursor::GetCursorOf(int iChoice)
{
    const WaitCursors_t& cursors = Cursors();
    const bool bProgram = iChoice == WAIT_CURSOR_AUTOMATIC ? IsWizardShown() : iChoice != WAIT_CURSOR_SYSTEM;
    // Without its picture the program's cursor gives way to the system's.
    return bProgram && cursors.hProgram ? cursors.hProgram : cursors.hSystemWait;
}

void CZoltWaitCursor::DoWaitCursor(int iChange, int iChoice)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !IsGuiThread())
        return;
    pApp->m_nWaitCursorCount += iChange;
    if (pApp->m_nWaitCursorCount > 0)
    {
        const HCURSOR hPrevious = SetCursor(GetCursorOf(iChoice));
        if (iChange > 0 && pApp->m_nWaitCursorCount == 1)
            pApp->m_hcurWaitCursorRestore = hPrevious;
        return;
    }
    pApp->m_nWaitCursorCount = 0;
    SetCursor(pApp->m_hcurWaitCursorRestore ? pApp->m_hcurWaitCursorRestore : Cursors().hArrow);
}
