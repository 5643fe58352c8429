#include "acquisition/DADoc.h"
#include "acquisition/HeadList.h"
#include "acquisition/PhotodiodeData.h"
#include "console/MainDAFrame.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

void CMainDAFrame::ShowPhotodiodeDialog(int iHead)
{
    CDADoc* pDoc = m_pDADoc;
    if (!m_pDialogPhotodiode && (!pDoc || !pDoc->m_pPhotodiodeData))
        return;
    if (!m_pDialogPhotodiode)
        pDoc->m_pPhotodiodeData->SetHead(iHead);
    ToggleDialogPhotodiode();
}

void CMainDAFrame::OnPhotodiode()
{
    ShowPhotodiodeDialog(0);
}

void CMainDAFrame::OnPhotodiode2nd()
{
    ShowPhotodiodeDialog(1);
}

void CMainDAFrame::OnUpdatePhotodiode(CCmdUI* pCmdUI)
{
    const CDADoc* pDoc = m_pDADoc;
    const bool bSecond = pCmdUI->m_nID == ID_ACQUISITION_PHOTODIODE_2ND;
    const bool bOpenHere = m_pDialogPhotodiode && pDoc && pDoc->m_pPhotodiodeData &&
                           pDoc->m_pPhotodiodeData->IsSecondHead() == bSecond;
    // One window at a time: the other head's command waits until it is closed. The second head's
    // opens only while a second head is in use, which the frame cannot tell yet.
    const bool bCanOpen =
        !bSecond && !m_pDialogPhotodiode && pDoc && pDoc->m_pPhotodiodeData && !IsActiveHeadSTM();
    pCmdUI->Enable(bOpenHere || bCanOpen ? TRUE : FALSE);
    pCmdUI->SetCheck(bOpenHere ? 1 : 0);
}
