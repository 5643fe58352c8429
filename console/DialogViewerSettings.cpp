#include "console/DialogViewerSettings.h"

#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"

bool CDialogViewerSettings::IsShowing(int iWindow, int iView) const
{
    return m_iWindow == iWindow && (iView == -1 || m_iView == iView);
}

void CDialogViewerSettings::Refresh()
{
    // The controls come with the bar's initialisation; until then there is nothing to reload.
    if (!m_bInitialised)
        return;
}

CDialogViewerSettings* GetDialogViewerSettings()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->m_pDialogViewerSettings : nullptr;
}
