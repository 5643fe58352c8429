#include "controls/StaticIconActive.h"

#include "platform/ui/CmdUI.h"

BOOL CStaticIconActive::SubclassIcon(int nID, CWnd* pParent)
{
    return SubclassControl(nID, pParent, INACTIVE_PICTURE, PICTURE_SIZE_OF_PICTURE);
}

void CStaticIconActive::SetActive(CCmdUI* pCmdUI, bool bActive)
{
    if (pCmdUI)
        pCmdUI->Enable(TRUE);
    SetImageIndex(bActive ? ACTIVE_PICTURE : INACTIVE_PICTURE);
}
