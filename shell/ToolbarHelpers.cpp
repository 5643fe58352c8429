#include "shell/ToolbarHelpers.h"

#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltToolBar.h"

namespace
{
CZoltMainFrame* ShownMainFrame()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetCurrentMainFrame() : nullptr;
}
} // namespace

BOOL SetToolbarButtonImage(CZoltToolBar* pToolBar, int nButton, UINT nImageKey)
{
    if (!pToolBar)
        return FALSE;
    const int iImage = pToolBar->GetImageIndex(nImageKey);
    if (iImage != -1)
    {
        UINT nID = 0;
        UINT nStyle = 0;
        int iOldImage = 0;
        pToolBar->GetButtonInfo(nButton, nID, nStyle, iOldImage);
        pToolBar->SetButtonInfo(nButton, nID, nStyle, iImage);
        pToolBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return TRUE;
}

BOOL InsertToolbarSeparator(CZoltToolBar* pToolBar, int nIndex)
{
    if (!pToolBar)
        return FALSE;
    TBBUTTON separator{};
    separator.fsStyle = TBSTYLE_SEP;
    if (!pToolBar->SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex),
                               reinterpret_cast<LPARAM>(&separator)))
        return FALSE;
    pToolBar->InsertButtonFlags(nIndex, false, false, false);
    if (CZoltMainFrame* pFrame = ShownMainFrame())
        pFrame->ShowControlBar(pToolBar, TRUE, FALSE);
    return TRUE;
}

BOOL DeleteToolbarButton(CZoltToolBar* pToolBar, int nIndex)
{
    if (!pToolBar || !pToolBar->SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex)))
        return FALSE;
    pToolBar->RemoveButtonFlags(nIndex);
    return TRUE;
}

CZoltToolBar* FindToolbarWithCommand(const CArray<CZoltToolBar*>* pToolBars, UINT nCommandID)
{
    if (!pToolBars)
        return nullptr;
    for (CZoltToolBar* pToolBar : *pToolBars)
        if (pToolBar && pToolBar->CommandToIndex(nCommandID) != -1)
            return pToolBar;
    return nullptr;
}

void ShowToolbarDropDownMenu(UINT nCommandID, CZoltToolBar* pViewToolBar, UINT nIconToolBarID)
{
    const CCommonApp* pApp = GetCommonApp();
    if (!pApp)
        return;
    CZoltMainFrame* pFrame = pApp->GetCurrentMainFrame();
    CZoltToolBar* pToolBar = pFrame ? FindToolbarWithCommand(&pFrame->GetToolBars(), nCommandID) : nullptr;
    if (!pToolBar && pApp->IsAcquisitionMode() && pViewToolBar &&
        pViewToolBar->CommandToIndex(nCommandID) != -1)
        pToolBar = pViewToolBar;
    if (pToolBar)
        pToolBar->ShowGroupMenu(nCommandID, nIconToolBarID);
}
