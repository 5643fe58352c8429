#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"

void CMainDAFrame::UpdateTopoDlgBar()
{
    if (m_pTopoDlgBar && m_pTopoDlgBar->GetSafeHwnd())
        m_pTopoDlgBar->OnSend();
}

void CMainDAFrame::OnSetSave()
{
    CMicro* pMicro = GetMicro();
    if (!pMicro || !m_pTopoDlgBar || !m_pTopoDlgBar->GetSafeHwnd())
        return;
    pMicro->SetSaveImageToDisk(pMicro->m_bSaveImageToDisk ? FALSE : TRUE);
    m_pTopoDlgBar->SendMessage(WM_SAVE_STATE_CHANGED, 0, 0);
}
