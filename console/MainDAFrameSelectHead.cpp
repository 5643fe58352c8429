#include "console/MainDAFrame.h"
#include "modes/calibration/DialogHead.h"
#include "resources/Resource.h"
#include "shell/ZoltToolBar.h"

void CMainDAFrame::OnSelectHead()
{
    // During an acquisition only the gains, offsets, sign and high-voltage permission change.
    CDialogHead dialog(m_pDADoc.load() == nullptr, this);
    CheckToolBarButtons(ID_ACQUISITION_SELECTHEAD, true);
    dialog.DoModal();
    CheckToolBarButtons(ID_ACQUISITION_SELECTHEAD, false);
}

void CMainDAFrame::CheckToolBarButtons(UINT nID, bool bChecked)
{
    for (INT_PTR i = 0; i < m_arrToolBars.GetSize(); ++i)
        if (CZoltToolBar* pBar = m_arrToolBars[i];
            pBar && pBar->GetSafeHwnd() && pBar->CommandToIndex(nID) >= 0)
            pBar->SendMessage(TB_CHECKBUTTON, nID, MAKELPARAM(bChecked ? TRUE : FALSE, 0));
}
