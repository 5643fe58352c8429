#include <algorithm>
#include <iterator>

#include "foundation/IniFile.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/DockState.h"
#include "platform/ui/WinApp.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/DialogShowToolBar.h"
#include "shell/EditToolBarPropertySheet.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ToolbarNames.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr const char* TOOLBAR_INI = "Toolbar.ini";
constexpr const char* CONTROL_BARS_INI = "ControlBars.ini";
constexpr const char* PROFILE_PREFIX = "Zolt - ";
constexpr int TOOLTIP_DISPLAY_MS = 5000;
constexpr UINT TOOLTIP_DIRECTION = 16;
// The estimated width of a button of a bar docked beside another.
constexpr int BUTTON_WIDTH_ESTIMATE = 16;
constexpr double ROW_FILL_LIMIT = 0.9;

// The toolbars whose drop-down arrows open the menus of their button groups.
constexpr UINT GROUP_MENU_TOOLBARS[] = {IDR_CURVE_FZ_PROCESSES,
                                        IDR_STM_DIMENSION,
                                        IDR_STM_INFORMATION,
                                        IDR_STM_FILTERS,
                                        IDR_STM_PROCESSES,
                                        IDR_NEWMOVIE_INFORMATION,
                                        IDR_GRAPH_GROUP_PROCESSES_IMAGE,
                                        IDR_GRAPH_GROUP_PROCESSES_CURVE,
                                        IDR_GRAPH_GROUP_GENERAL,
                                        IDR_GRAPH_GROUP_DIMENSION_IMAGE};

// Set while a frame deletes the toolbars of its set: deleting a bar lays the frame out again.
bool g_bChangingToolBars = false;

// While it lives, the application's profile functions read and write the settings file in the
// INI folder; the redirection of the application's hooks then serves them from the settings
// object of that file.
class CProfileFileScope
{
public:
    explicit CProfileFileScope(const CString& strIniFile)
    {
        CWinApp* pApp = AfxGetApp();
        const CCommonApp* pCommon = GetCommonApp();
        if (!pApp)
            return;
        m_pApp = pApp;
        m_pszPrevious = pApp->m_pszProfileName;
        m_strPath = AppendPathName(pCommon ? pCommon->GetIniPath() : CString(), strIniFile);
        pApp->m_pszProfileName = m_strPath.GetString();
    }
    ~CProfileFileScope()
    {
        if (m_pApp)
            m_pApp->m_pszProfileName = m_pszPrevious;
    }
    CProfileFileScope(const CProfileFileScope&) = delete;
    CProfileFileScope& operator=(const CProfileFileScope&) = delete;

private:
    CWinApp* m_pApp = nullptr;
    LPCTSTR m_pszPrevious = nullptr;
    CString m_strPath;
};

CString Section(const char* pszFormat, const CString& strProfile, int nIndex = 0)
{
    CString strSection;
    strSection.Format(pszFormat, strProfile.GetString(), nIndex);
    return strSection;
}

bool IsUnsavedDockBar(const CControlBarInfo& info)
{
    return info.m_bDockBar && info.m_bVisible && !info.m_bFloating && info.m_pointPos.x == -1 &&
           info.m_pointPos.y == -1 && info.m_arrBarID.GetSize() <= 1;
}
} // namespace

void CZoltMainFrame::SetToolBarsForResource(UINT, bool) {}

bool CZoltMainFrame::ChangeToolBars(UINT nIDResource, bool bForce, const CString& strIniFile,
                                    bool bSaveCurrent)
{
    if (g_bChangingToolBars)
        return false;
    if (!bForce && (m_uiLastToolBarId == nIDResource || !m_bLoadToolbars))
        return false;
    if (m_uiLastToolBarId != 0 && bSaveCurrent)
        SaveOrLoadBarState(m_uiLastToolBarId, true, strIniFile, 0);
    g_bChangingToolBars = true;
    for (int i = 0; i < m_arrToolBars.GetSize(); ++i)
    {
        delete m_arrToolBars[i];
        m_arrToolBars[i] = nullptr;
    }
    m_arrToolBars.RemoveAll();
    m_arrToolBarIds.RemoveAll();
    m_uiLastToolBarId = nIDResource;
    g_bChangingToolBars = false;
    m_bLoadToolbars = false;
    ClearToolTipWindows();
    return true;
}

void CZoltMainFrame::LoadToolBarsLayout(int nUnused)
{
    SaveOrLoadBarState(m_uiLastToolBarId, false, TOOLBAR_INI, nUnused);
    SendMessageToDescendants(WM_MDIICONARRANGE, 0, 0, TRUE, FALSE);
    m_bLoadToolbars = true;
    EnableToolBars(false);
    SetTimer(TOOLBAR_ENABLE_TIMER, TOOLBAR_ENABLE_DELAY_MS);
}

void CZoltMainFrame::SaveOrLoadBarState(UINT nIDResource, bool bSave, const CString& strIniFile, int nUnused)
{
    const CString strProfile = CString(PROFILE_PREFIX) + GetRepresentationName(nIDResource, false);
    if (bSave)
        SaveBarStateToIni(strIniFile, strProfile);
    else
        LoadBarStateFromIni(strProfile, nUnused);
}

void CZoltMainFrame::LoadBarStateFromIni(const CString& strProfile, int)
{
    CDockState state;
    ReadDockState(TOOLBAR_INI, strProfile, state);
    OnLoadDockState(state, TOOLBAR_INI);
    SetDockState(state);
}

void CZoltMainFrame::ReadDockState(const CString& strIniFile, const CString& strProfile, CDockState& state)
{
    const CProfileFileScope scope(strIniFile);
    state.LoadState(strProfile);
}

void CZoltMainFrame::SaveBarStateToIni(const CString& strIniFile, const CString& strProfile)
{
    const CProfileFileScope scope(strIniFile);
    CDockState state;
    GetDockState(state);
    CleanDockState(state, strIniFile == CONTROL_BARS_INI);
    OnLoadDockState(state, strIniFile);
    state.SaveState(strProfile);
    RemoveStaleBarSections(state, strProfile, strIniFile);
}

void CZoltMainFrame::OnLoadDockState(CDockState&, const CString&) {}

void CZoltMainFrame::CleanDockState(CDockState& state, bool bOneRow) const
{
    for (const CControlBarInfo* pBar : state.m_arrBarInfo)
        for (CControlBarInfo* pOther : state.m_arrBarInfo)
        {
            if (pOther == pBar || pOther->m_nBarID == pBar->m_uMRUDockID)
                continue;
            for (int k = 0; k + 1 < pOther->m_arrBarID.GetSize(); ++k)
                if (pOther->m_arrBarID[k] == pBar->m_nBarID + DOCK_STATE_PLACEHOLDER)
                    pOther->m_arrBarID[k] = 0;
        }
    for (CControlBarInfo* pInfo : state.m_arrBarInfo)
    {
        CArray<UINT>& arrList = pInfo->m_arrBarID;
        for (int k = 0; k < arrList.GetSize(); ++k)
            for (int m = 0; m < k && arrList[k] != 0; ++m)
                if (arrList[m] == arrList[k])
                    arrList[k] = 0;
        if (bOneRow)
        {
            int nTo = 1;
            for (int k = 1; k < arrList.GetSize(); ++k)
                if (arrList[k] != 0)
                {
                    const UINT nElement = arrList[k];
                    arrList[k] = 0;
                    arrList[nTo++] = nElement;
                }
        }
        int nSize = arrList.GetSize();
        while (nSize > 0 && arrList[nSize - 1] == 0)
            --nSize;
        arrList.SetSize(nSize);
        if (nSize > 0)
            arrList.Add(0);
    }
}

void CZoltMainFrame::RemoveStaleBarSections(const CDockState& state, const CString& strProfile,
                                            const CString& strIniFile) const
{
    const CCommonApp* pApp = GetCommonApp();
    CIniFile* pSettings = nullptr;
    if (pApp)
        pSettings = strIniFile == TOOLBAR_INI ? pApp->GetToolbarIniFile() : pApp->GetControlBarsIniFile();
    const CString strSummary = Section("%s-Summary", strProfile);
    if (!pSettings || !pSettings->HasSection(strSummary))
        return;
    const double lfBars = pSettings->GetNumber(strSummary, "Bars");
    const int nBars = lfBars > 0 && lfBars < CDockState::MAX_BARS ? static_cast<int>(lfBars) : 0;
    int i = 0;
    int j = 0;
    // Past the records of the state every section left is one an earlier save wrote.
    for (CString strSection = Section("%s-Bar%d", strProfile, i); pSettings->HasSection(strSection);
         strSection = Section("%s-Bar%d", strProfile, i))
    {
        const CControlBarInfo* pInfo = j < state.m_arrBarInfo.GetSize() ? state.m_arrBarInfo[j] : nullptr;
        if (pInfo && IsUnsavedDockBar(*pInfo))
        {
            ++j;
            continue;
        }
        if (i >= nBars || (pInfo && IsDockBarID(pInfo->m_nBarID) && pInfo->m_arrBarID.IsEmpty()))
            pSettings->RemoveSection(strSection);
        ++i;
        ++j;
    }
}

CZoltToolBar* CZoltMainFrame::FindToolBar(UINT nIDResource) const
{
    for (int i = 0; i < m_arrToolBars.GetSize() && i < m_arrToolBarIds.GetSize(); ++i)
        if (m_arrToolBarIds[i] == nIDResource)
            return m_arrToolBars[i];
    return nullptr;
}

CZoltToolBar* CZoltMainFrame::FindToolBarWithButton(UINT nCommandID) const
{
    return FindToolbarWithCommand(&m_arrToolBars, nCommandID);
}

void CZoltMainFrame::DockControlBarLeftOf(CControlBar* pBar, CControlBar* pOther)
{
    if (!pBar || !pOther)
        return;
    RecalcLayout(TRUE);
    CRect rect;
    pOther->GetWindowRect(&rect);
    rect.OffsetRect(1, 0);
    const DWORD dwStyle = pOther->GetBarStyle();
    UINT nDockBarID = 0;
    if (dwStyle & CBRS_ALIGN_TOP)
        nDockBarID = AFX_IDW_DOCKBAR_TOP;
    else if (dwStyle & CBRS_ALIGN_BOTTOM)
        nDockBarID = AFX_IDW_DOCKBAR_BOTTOM;
    else if (dwStyle & CBRS_ALIGN_LEFT)
        nDockBarID = AFX_IDW_DOCKBAR_LEFT;
    else if (dwStyle & CBRS_ALIGN_RIGHT)
        nDockBarID = AFX_IDW_DOCKBAR_RIGHT;
    const LONG nEnd =
        rect.right + BUTTON_WIDTH_ESTIMATE * static_cast<LONG>(pBar->SendMessage(TB_BUTTONCOUNT));
    CRect rcClient;
    GetClientRect(&rcClient);
    // The rectangle is in screen coordinates and the client's right in client coordinates: the
    // comparison takes them as they are.
    if (ROW_FILL_LIMIT * rcClient.right >= nEnd)
        DockControlBar(pBar, nDockBarID, &rect);
    else
        DockControlBar(pBar, 0, nullptr);
}

void CZoltMainFrame::RecalcToolBarLayout(CZoltToolBar* pToolBar)
{
    if (!pToolBar)
        return;
    pToolBar->CalcLayoutSize();
    RecalcLayout(TRUE);
    if (pToolBar->IsFloating())
        if (CFrameWnd* pFrame = CFrameWnd::GetParentFrameOf(pToolBar))
            pFrame->RecalcLayout(TRUE);
}

void CZoltMainFrame::EnableToolBars(bool bEnable)
{
    for (CZoltToolBar* pToolBar : m_arrToolBars)
        if (pToolBar && pToolBar->GetSafeHwnd())
            pToolBar->EnableWindow(bEnable ? TRUE : FALSE);
}

void CZoltMainFrame::AddCommandEnableConditions(UINT nID, int c0, int c1, int c2, int c3, int c4, int c5,
                                                int c6, int c7, int c8, int c9)
{
    if (CZoltToolBar* pToolBar = FindToolBarWithButton(nID))
    {
        pToolBar->AddEnableConditions(nID, c0, c1, c2, c3, c4, c5, c6, c7, c8, c9);
        pToolBar->ShareItemWithFrame(nID);
    }
    AddEnableConditions(nID, c0, c1, c2, c3, c4, c5, c6, c7, c8, c9);
}

void CZoltMainFrame::AddCommandCheckConditions(UINT nID, int c0, int c1, int c2, int c3, int c4, int c5,
                                               int c6, int c7, int c8, int c9)
{
    if (CZoltToolBar* pToolBar = FindToolBarWithButton(nID))
    {
        pToolBar->AddCheckConditions(nID, c0, c1, c2, c3, c4, c5, c6, c7, c8, c9);
        pToolBar->ShareItemWithFrame(nID);
    }
    AddCheckConditions(nID, c0, c1, c2, c3, c4, c5, c6, c7, c8, c9);
}

void CZoltMainFrame::AddControlBarToolTip(CWnd* pWnd, UINT nID, const CString& strText)
{
    AddToolTipForWindow(pWnd, nID, strText, TOOLTIP_DISPLAY_MS, 0, nullptr, TOOLTIP_DIRECTION);
    AddToolTipNoText(nID);
}

BOOL CZoltMainFrame::IsItemEnabled(HWND hParent, UINT nUnused, UINT nID)
{
    if (CToolTipInterface::IsItemEnabled(hParent, nUnused, nID))
        return TRUE;
    for (CZoltToolBar* pToolBar : m_arrToolBars)
        if (pToolBar && pToolBar->IsItemEnabled(pToolBar->GetSafeHwnd(), nUnused, nID))
            return TRUE;
    return FALSE;
}

void CZoltMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TOOLBAR_ENABLE_TIMER)
        return;
    EnableToolBars(true);
    KillTimer(TOOLBAR_ENABLE_TIMER);
}

BOOL CZoltMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNotify = reinterpret_cast<const NMTOOLBAR*>(lParam);
    if (pNotify && pNotify->hdr.code == TBN_DROPDOWN)
    {
        const auto nBarID = static_cast<UINT>(pNotify->hdr.idFrom);
        if (std::find(std::begin(GROUP_MENU_TOOLBARS), std::end(GROUP_MENU_TOOLBARS), nBarID) !=
            std::end(GROUP_MENU_TOOLBARS))
        {
            ShowToolbarDropDownMenu(static_cast<UINT>(pNotify->iItem), nullptr, 0);
            if (pResult)
                *pResult = TBDDRET_DEFAULT;
            return TRUE;
        }
    }
    return CMDIFrameWnd::OnNotify(wParam, lParam, pResult);
}

void CZoltMainFrame::AddToolbarCommandsToViewMenu(std::vector<MenuItemTemplate_t>& menu)
{
    const auto popupNamed = [&menu](const char* pszText)
    {
        return std::find_if(menu.begin(), menu.end(),
                            [pszText](const MenuItemTemplate_t& item)
                            { return (item.nFlags & MF_POPUP) && item.strText == pszText; });
    };
    auto view = popupNamed("&View");
    if (view == menu.end())
    {
        auto before = popupNamed("&Edit");
        if (before == menu.end())
            before = popupNamed("&File");
        view = menu.insert(before == menu.end() ? menu.begin() : before + 1, {"&View", 0, MF_POPUP});
    }
    std::vector<MenuItemTemplate_t> arrItems = {{"&Toolbars...", ID_TOOLBAR_LIST},
                                                {"&Edit Toolbar...", ID_VIEW_EDIT_TOOLBAR}};
    if (!view->arrPopup.empty())
        arrItems.emplace_back("", 0, MF_SEPARATOR);
    view->arrPopup.insert(view->arrPopup.begin(), std::make_move_iterator(arrItems.begin()),
                          std::make_move_iterator(arrItems.end()));
}

void CZoltMainFrame::OnToolbarList()
{
    CDialogShowToolBar dialog(this);
    dialog.DoModal();
}

void CZoltMainFrame::OnUpdateToolbarList(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(0);
}

void CZoltMainFrame::OnViewEditToolbar()
{
    CEditToolBarPropertySheet sheet(&m_arrToolBars, &m_arrToolBarIds, "Edit ToolBar", nullptr, 0);
    sheet.DoModal();
}
