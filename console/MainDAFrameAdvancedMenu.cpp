#include "console/MainDAFrame.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"
#include "platform/ui/Menu.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* ADVANCED_MENU = "A&dvanced";

// A nested submenu of the Advanced menu, found by a command it holds, and the hardware it needs.
struct AdvancedSubmenu_t
{
    UINT nID;
    bool (*pfnApplies)(const CDsp& dsp, CElectronics& unit);
};

constexpr AdvancedSubmenu_t ADVANCED_SUBMENUS[] = {
    {ID_HARDWARETESTS_MAILBOXTEST, [](const CDsp& dsp, CElectronics&)
     { return dsp.GetBoardGeneration() == DSP_MODEL_M6701 || dsp.GetBoardGeneration() == DSP_MODEL_M6713; }},
    {ID_ACQUISITION_C6678_TESTS,
     [](const CDsp& dsp, CElectronics&) { return dsp.GetBoardGeneration() == DSP_MODEL_C6678; }},
    {ID_CHANGE_TESSAREL_SOFTWARE,
     [](const CDsp&, CElectronics& unit) { return unit.GetModelName() == ELECTRONICS_NAME_TESSAREL; }},
};

CMenu* FindAdvancedMenu(CMenu* pMenu)
{
    for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
    {
        CString strText;
        pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
        if (strText == ADVANCED_MENU)
            return pMenu->GetSubMenu(i);
    }
    return nullptr;
}
} // namespace

void CMainDAFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CZoltMainFrame::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (CMenu* pMenu = GetMenu(); pMenu && !bSysMenu)
    {
        RemoveUnavailableAdvancedItems(pMenu, m_pDsp, m_pElectronics);
        // The wizard's menu holds only its steps.
        if (!m_bIsWizardDAFrame)
            AdaptAcquisitionMenus(pMenu, GetHeadHardwareFacts(""));
    }
}

void CMainDAFrame::RemoveUnavailableAdvancedItems(CMenu* pMenu, const CDsp* pDsp, CElectronics* pElectronics)
{
    CMenu* pAdvanced = pMenu ? FindAdvancedMenu(pMenu) : nullptr;
    if (!pAdvanced)
        return;
    for (const AdvancedSubmenu_t& submenu : ADVANCED_SUBMENUS)
        for (int i = 0; i < pAdvanced->GetMenuItemCount(); ++i)
        {
            const CMenu* pNested = pAdvanced->GetSubMenu(i);
            if (!pNested || pNested->GetMenuState(submenu.nID, MF_BYCOMMAND) == MENU_ITEM_NOT_FOUND)
                continue;
            const bool bShow = !pDsp || !pElectronics || submenu.pfnApplies(*pDsp, *pElectronics);
            pAdvanced->ShowMenuItem(static_cast<UINT>(i), MF_BYPOSITION, bShow ? TRUE : FALSE);
            break;
        }
}
