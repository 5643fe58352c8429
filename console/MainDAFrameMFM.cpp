#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "console/DialogMFMSettings.h"
#include "console/MainDAFrame.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

namespace
{
bool IsMFMHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->IsMFM();
}
} // namespace

void CMainDAFrame::OnMFMSettings()
{
    if (!m_pDADoc || !GetMFMSettings() || !IsMFMHead())
        return;
    CDialogMFMSettings dialog(this);
    dialog.DoModal();
}

void CMainDAFrame::OnUpdateMFMSettings(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDADoc != nullptr && GetMFMSettings() != nullptr && IsMFMHead());
}
