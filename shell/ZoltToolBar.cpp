#include "shell/ZoltToolBar.h"

#include <memory>
#include <new>

#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/TextHelpers.h"
#include "platform/kits/BCMenu.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/StringResources.h"
#include "platform/win/Resources.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/DialogMessages.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ToolbarNames.h"
#include "shell/ZoltMainFrame.h"

BEGIN_MESSAGE_MAP(CZoltToolBar, CXPToolBar)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &CZoltToolBar::OnToolTipNotify)
ON_UPDATE_COMMAND_UI_RANGE(0, LAST_CONDITION_UPDATED_ID, &CZoltToolBar::OnUpdateItemRange)
END_MESSAGE_MAP()

namespace
{
// Magenta marks the transparent pixels of the toolbar bitmaps.
constexpr COLORREF TOOLBAR_MASK_COLOR = RGB(255, 0, 255);
// Command texts are read through a buffer of this size.
constexpr UINT BUTTON_TEXT_BUFFER = 100;
constexpr int TOOLTIP_DISPLAY_MS = 5000;
// The direction value the tip gives all its tools.
constexpr UINT TOOLTIP_DIRECTION = 16;
constexpr const char* SEPARATOR_TEXT = "Separator";
constexpr const char* DEFAULT_MARKER = "Default visible button: ";
constexpr const char* NOT_VISIBLE_MARKER = "Non visible buttons: ";
constexpr const char* GROUP_KEY = "Group";
// The text that joins the texts of a line.
constexpr const char* TEXT_JOINER = ", ";
// The styles of a main frame's bar and of a view's.
constexpr DWORD FRAME_BAR_STYLE = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                  CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr DWORD VIEW_BAR_STYLE =
    WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

CZoltMainFrame* CurrentMainFrame()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetCurrentMainFrame() : nullptr;
}

CIniFile* ToolbarSettings()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp ? pApp->GetToolbarIniFile() : nullptr;
}

CString GroupKey(int nGroup)
{
    CString strKey;
    strKey.Format("%s%d", GROUP_KEY, nGroup);
    return strKey;
}

// The bitmap resource as a bitmap object; null with a log line when it is missing.
std::unique_ptr<CBitmap> LoadToolbarBitmap(UINT nBitmapID)
{
    auto pBitmap = std::unique_ptr<CBitmap>(new (std::nothrow) CBitmap);
    if (!pBitmap || !pBitmap->LoadBitmap(nBitmapID))
        return nullptr;
    return pBitmap;
}
} // namespace

CZoltToolBar::CZoltToolBar(UINT nResourceID) : CToolTipInterface(this), m_nResourceID(nResourceID) {}

CZoltToolBar::~CZoltToolBar()
{
    SaveGroups();
    DeleteGroups();
    const CCommonApp* pApp = GetCommonApp();
    if (pApp && !pApp->IsClosingZolt())
        if (CZoltMainFrame* pFrame = pApp->GetCurrentMainFrame())
            pFrame->RestoreStatusText();
    m_mapImageIndex.clear();
    // The control must not go on showing the list that goes with the object.
    if (m_hWnd)
        SendMessage(TB_SETIMAGELIST, 0, 0);
}

void CZoltToolBar::DeleteGroups()
{
    for (CArray<_ToolBarButtonInfo>* pGroup : m_arrGroups)
        delete pGroup;
    m_arrGroups.RemoveAll();
    m_arrGroupCurrent.RemoveAll();
}

int CZoltToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CXPToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateToolTip();
    return 0;
}

BOOL CZoltToolBar::LoadToolBarByName(LPCTSTR lpszResourceName)
{
    if (!CXPToolBar::LoadToolBarByName(lpszResourceName))
        return FALSE;
    const int nCount = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    m_arrHidden.RemoveAll();
    m_arrHiddenInGroup.RemoveAll();
    m_arrNotListed.RemoveAll();
    m_arrHidden.InsertAt(0, FALSE, nCount);
    m_arrHiddenInGroup.InsertAt(0, FALSE, nCount);
    m_arrNotListed.InsertAt(0, FALSE, nCount);
    LoadGroups();
    return TRUE;
}

BOOL CZoltToolBar::LoadToolBar(UINT nIDResource)
{
    const BOOL bLoaded = LoadToolBarByName(MAKEINTRESOURCEA(static_cast<int>(nIDResource)));
    RegisterWithToolTip();
    return bLoaded;
}

void CZoltToolBar::RegisterWithToolTip()
{
    AddToolTipWindow(this);
    SetBarStyle(GetBarStyle() & ~CBRS_TOOLTIPS);
}

BOOL CZoltToolBar::CreateInFrame(UINT nID, DWORD dwDockStyle, CZoltMainFrame* pFrame, CZoltToolBar* pBeside,
                                 int, UINT nBitmapID, int nImageWidth, BOOL bRedraw)
{
    if (!pFrame ||
        !CreateEx(pFrame, TBSTYLE_FLAT | TBSTYLE_WRAPABLE, FRAME_BAR_STYLE, CRect(0, 0, 0, 0), nID))
        return FALSE;
    ApplyToolbarHideShowSettings(this, nID);
    SetImageLists(nImageWidth, nBitmapID);
    SetWindowText(GetToolbarName(nID));
    SetBarStyle(GetBarStyle() | CBRS_GRIPPER | CBRS_FLYBY);
    EnableDocking(dwDockStyle);
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    if (pBeside)
        pFrame->DockControlBarLeftOf(this, pBeside);
    else
        pFrame->DockControlBar(this);
    InitGroups();
    SetVisible(TRUE);
    if (bRedraw)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

BOOL CZoltToolBar::Create(CWnd* pParentWnd)
{
    if (!CreateEx(pParentWnd, TBSTYLE_FLAT, VIEW_BAR_STYLE, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR))
        return FALSE;
    if (!LoadToolBar(m_nResourceID))
        return FALSE;
    SetImageLists(16, m_nResourceID);
    return TRUE;
}

void CZoltToolBar::ShowButtonAt(int nIndex, bool bHidden)
{
    // By index, not by command: separators share the id 0, and the one at the index is meant.
    const UINT nStyle = GetButtonStyle(nIndex);
    SetButtonStyle(nIndex, bHidden ? nStyle | TBBS_HIDDEN : nStyle & ~TBBS_HIDDEN);
}

void CZoltToolBar::SetButtonHidden(int nIndex, BOOL bHidden, BOOL bNotListed)
{
    if (nIndex < 0)
        return;
    if (nIndex >= m_arrHidden.GetSize() || nIndex >= m_arrHiddenInGroup.GetSize() ||
        nIndex >= m_arrNotListed.GetSize() || nIndex >= GetCount())
    {
        LogMessage("[CZoltToolBar::SetButtonHidden] Button %d of toolbar %u does not exist", nIndex,
                   m_nResourceID);
        return;
    }
    m_arrHidden[nIndex] = bHidden ? TRUE : FALSE;
    if (bHidden)
        m_arrHiddenInGroup[nIndex] = TRUE;
    if (bNotListed)
        m_arrNotListed[nIndex] = TRUE;
    ShowButtonAt(nIndex, m_arrHidden[nIndex] || m_arrHiddenInGroup[nIndex]);
    UpdateGroup(FindGroup(GetItemID(nIndex)));
}

void CZoltToolBar::HideButtons(const UINT* pIDs, int nBytes)
{
    if (!pIDs)
        return;
    const int nCount = nBytes / static_cast<int>(sizeof(UINT));
    for (int i = 0; i < nCount; ++i)
        SetButtonHidden(CommandToIndex(pIDs[i]), TRUE, TRUE);
}

void CZoltToolBar::InsertButtonFlags(int nIndex, bool bHidden, bool bHiddenInGroup, bool bNotListed)
{
    if (nIndex < 0)
        return;
    m_arrHidden.InsertAt(nIndex, bHidden ? TRUE : FALSE);
    m_arrHiddenInGroup.InsertAt(nIndex, bHiddenInGroup ? TRUE : FALSE);
    m_arrNotListed.InsertAt(nIndex, bNotListed ? TRUE : FALSE);
    if (GetCount() == m_arrHiddenInGroup.GetSize())
        ShowButtonAt(nIndex, bHidden || bHiddenInGroup);
}

void CZoltToolBar::RemoveButtonFlags(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_arrHidden.GetSize() || nIndex >= m_arrHiddenInGroup.GetSize() ||
        nIndex >= m_arrNotListed.GetSize())
        return;
    m_arrHidden.RemoveAt(nIndex);
    m_arrHiddenInGroup.RemoveAt(nIndex);
    m_arrNotListed.RemoveAt(nIndex);
}

bool CZoltToolBar::IsButtonHidden(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrHidden.GetSize())
    {
        LogMessage("[CZoltToolBar::IsButtonHidden] Button %d of toolbar %u does not exist", nIndex,
                   m_nResourceID);
        return false;
    }
    return m_arrHidden[nIndex] != FALSE;
}

bool CZoltToolBar::IsButtonNotListed(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arrNotListed.GetSize() && m_arrNotListed[nIndex] != FALSE;
}

BOOL CZoltToolBar::SetButtonText(UINT nID, const CString& strText)
{
    if (CommandToIndex(nID) < 0)
        return FALSE;
    m_mapButtonTexts[static_cast<WORD>(nID)] = strText;
    UpdateButtonToolTip(nID, strText);
    return TRUE;
}

CString CZoltToolBar::GetButtonText(UINT nID) const
{
    const int nIndex = CommandToIndex(nID);
    if (nIndex < 0)
        return CString();
    if (GetButtonStyle(nIndex) & TBBS_SEPARATOR)
        return SEPARATOR_TEXT;
    if (const auto it = m_mapButtonTexts.find(static_cast<WORD>(nID)); it != m_mapButtonTexts.end())
        return it->second;
    char szText[BUTTON_TEXT_BUFFER] = {};
    AfxLoadString(nID, szText, BUTTON_TEXT_BUFFER);
    const CString strText(szText);
    const int nBreak = strText.Find('\n');
    return nBreak >= 0 ? strText.Mid(nBreak + 1) : strText;
}

BOOL CZoltToolBar::SetImageList(UINT nMessage, UINT nBitmapID, int nImageWidth)
{
    const std::unique_ptr<CBitmap> pBitmap = LoadToolbarBitmap(nBitmapID);
    BITMAP info{};
    if (!pBitmap || nImageWidth < 1 || !pBitmap->GetBitmap(&info))
        return FALSE;
    const int nImages = info.bmWidth / nImageWidth;
    // The control must never show a list that is gone: it lets the old one go first.
    if (SendMessage(TB_GETIMAGELIST))
        SendMessage(nMessage, 0, 0);
    m_imageList.DeleteImageList();
    m_mapImageIndex.clear();
    if (!m_imageList.Create(nImageWidth, info.bmHeight, ILC_COLOR16 | ILC_MASK, nImages, 0) ||
        m_imageList.Add(pBitmap.get(), TOOLBAR_MASK_COLOR) < 0)
    {
        m_imageList.DeleteImageList();
        return FALSE;
    }
    SendMessage(nMessage, 0, reinterpret_cast<LPARAM>(m_imageList.GetSafeHandle()));
    return TRUE;
}

BOOL CZoltToolBar::SetImageLists(int nImageWidth, UINT nBitmapID)
{
    return SetImageList(TB_SETIMAGELIST, nBitmapID, nImageWidth);
}

void CZoltToolBar::AddImage(UINT nBitmapID)
{
    const auto hShown = reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST));
    if (!hShown || hShown != m_imageList.GetSafeHandle())
        return;
    const std::unique_ptr<CBitmap> pBitmap = LoadToolbarBitmap(nBitmapID);
    const int nIndex = m_imageList.GetImageCount();
    if (!pBitmap || m_imageList.Add(pBitmap.get(), TOOLBAR_MASK_COLOR) < 0)
        return;
    m_mapImageIndex[static_cast<WORD>(nBitmapID)] = nIndex;
    // The buttons show the grown list.
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hShown));
}

int CZoltToolBar::GetImageIndex(UINT nBitmapID) const
{
    const auto it = m_mapImageIndex.find(static_cast<WORD>(nBitmapID));
    return it != m_mapImageIndex.end() && it->second != 0 ? it->second : -1;
}

void CZoltToolBar::AddButtonToolTip(UINT nID, const CString& strText, int nDisplayMs)
{
    CRect rect;
    const int nIndex = CommandToIndex(nID);
    if (nIndex >= 0)
        GetItemRect(nIndex, &rect);
    AddToolTipForWindow(this, nID, strText, nDisplayMs, 0, nIndex >= 0 ? &rect : nullptr, TOOLTIP_DIRECTION);
}

void CZoltToolBar::AddControlToolTip(CWnd* pControl, UINT nID, const CString& strText)
{
    AddToolTipForWindow(pControl, nID, strText, TOOLTIP_DISPLAY_MS, 0, nullptr, TOOLTIP_DIRECTION);
}

void CZoltToolBar::AddControlAndButtonToolTip(UINT nID, CWnd* pControl, const CString& strText)
{
    AddControlToolTip(pControl, nID, strText);
    AddButtonToolTip(nID, strText, TOOLTIP_DISPLAY_MS);
}

void CZoltToolBar::UpdateButtonToolTip(UINT nID, const CString& strText)
{
    UpdateTipText(this, nID, strText);
}

CString CZoltToolBar::GetToolTipHeader(UINT nID)
{
    if (nID == 0 || (m_nResourceID != IDR_DAFRAME_GENERAL && m_nResourceID != IDR_DAFRAME_PROCESSES))
        return CString();
    const CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = pApp ? pApp->GetMainFrameByIndex(1) : nullptr;
    return pFrame ? pFrame->GetToolTipHeader(nID) : CString();
}

BOOL CZoltToolBar::IsItemEnabled(HWND hParent, UINT nUnused, UINT nID)
{
    if (CToolTipInterface::IsItemEnabled(hParent, nUnused, nID))
        return TRUE;
    const CWnd* pWnd = CWnd::FromHandle(hParent);
    if (pWnd && pWnd != this)
        return pWnd->IsWindowEnabled();
    return IsButtonEnabled(nID) ? TRUE : FALSE;
}

void CZoltToolBar::ShowButtonPrompt(int nIndex)
{
    TBBUTTON button{};
    CZoltMainFrame* pFrame = CurrentMainFrame();
    if (!pFrame || !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button)))
        return;
    CString strPrompt;
    pFrame->GetCommandStrings(static_cast<UINT>(button.idCommand), nullptr, &strPrompt);
    pFrame->ShowStatusTip(strPrompt);
}

void CZoltToolBar::SetVisible(BOOL bVisible)
{
    m_bVisible = bVisible != FALSE;
    ApplyVisibility();
}

void CZoltToolBar::ApplyVisibility()
{
    if (CFrameWnd* pFrame = GetDockingFrame())
        pFrame->ShowControlBar(this, m_bVisible ? TRUE : FALSE, FALSE);
}

void CZoltToolBar::CalcLayoutSize()
{
    CalcDynamicLayout(0, GetDockedLayoutMode() | LM_COMMIT);
}

int CZoltToolBar::FindGroup(UINT nID) const
{
    for (int nGroup = 0; nGroup < m_arrGroups.GetSize(); ++nGroup)
        for (const _ToolBarButtonInfo& member : *m_arrGroups[nGroup])
            if (member.nID == nID)
                return nGroup;
    return -1;
}

const CArray<_ToolBarButtonInfo>* CZoltToolBar::GetGroup(int nGroup) const
{
    return nGroup >= 0 && nGroup < m_arrGroups.GetSize() ? m_arrGroups[nGroup] : nullptr;
}

void CZoltToolBar::UpdateGroup(int nGroup)
{
    const CArray<_ToolBarButtonInfo>* pGroup = GetGroup(nGroup);
    if (!pGroup)
        return;
    int nCandidate = -1;
    bool bShown = false;
    for (const _ToolBarButtonInfo& member : *pGroup)
    {
        const int nIndex = CommandToIndex(member.nID);
        if (nIndex < 0 || nIndex >= m_arrHidden.GetSize())
            continue;
        if (!m_arrHidden[nIndex] && !m_arrHiddenInGroup[nIndex])
            bShown = true;
        else if (!m_arrHidden[nIndex] && nCandidate < 0)
            nCandidate = nIndex;
    }
    if (nCandidate < 0 || bShown)
        return;
    for (const _ToolBarButtonInfo& member : *pGroup)
    {
        const int nIndex = CommandToIndex(member.nID);
        if (nIndex >= 0 && nIndex < m_arrHiddenInGroup.GetSize())
            m_arrHiddenInGroup[nIndex] = TRUE;
    }
    m_arrHiddenInGroup[nCandidate] = FALSE;
    ShowButtonAt(nCandidate, false);
    m_arrGroupCurrent[nGroup] = GetItemID(nCandidate);
}

void CZoltToolBar::SetHiddenInGroup(int nIndex, BOOL bHidden, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= m_arrHiddenInGroup.GetSize() || nIndex >= GetCount())
        return;
    const UINT nID = GetItemID(nIndex);
    const int nGroup = FindGroup(nID);
    m_arrHiddenInGroup[nIndex] = bHidden ? TRUE : FALSE;
    if (!bHidden && nGroup >= 0)
    {
        m_arrGroupCurrent[nGroup] = nID;
        // The group may change while its members are walked: a copy is walked.
        const CArray<_ToolBarButtonInfo> members = *m_arrGroups[nGroup];
        for (const _ToolBarButtonInfo& member : members)
            if (member.nID != nID)
                SetHiddenInGroup(CommandToIndex(member.nID), TRUE, FALSE);
    }
    ShowButtonAt(nIndex, m_arrHidden[nIndex] || m_arrHiddenInGroup[nIndex]);
    if (bUpdate)
        UpdateGroup(nGroup);
}

void CZoltToolBar::InitGroups()
{
    SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    for (int nGroup = 0; nGroup < m_arrGroups.GetSize(); ++nGroup)
    {
        for (const _ToolBarButtonInfo& member : *m_arrGroups[nGroup])
        {
            const int nIndex = CommandToIndex(member.nID);
            if (nIndex >= 0)
                SetButtonStyle(nIndex, GetButtonStyle(nIndex) | TBBS_DROPDOWN);
        }
        SetHiddenInGroup(CommandToIndex(m_arrGroupCurrent[nGroup]), FALSE, TRUE);
    }
}

void CZoltToolBar::SelectGroupButton(UINT nID)
{
    const CArray<_ToolBarButtonInfo>* pGroup = GetGroup(FindGroup(nID));
    if (!pGroup)
        return;
    for (const _ToolBarButtonInfo& member : *pGroup)
        if (member.nID == nID)
        {
            if (member.bVisible)
                SetHiddenInGroup(CommandToIndex(nID), FALSE, TRUE);
            return;
        }
}

void CZoltToolBar::ShowGroupMenu(UINT nID, UINT nIconToolBarID)
{
    const CArray<_ToolBarButtonInfo>* pGroup = GetGroup(FindGroup(nID));
    if (!pGroup)
        return;
    BCMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    bool bChecked = false;
    for (const _ToolBarButtonInfo& member : *pGroup)
    {
        const int nIndex = CommandToIndex(member.nID);
        if (nIndex >= 0 && nIndex < m_arrHidden.GetSize() && m_arrHidden[nIndex])
            continue;
        CString strText = GetCommandMenuText(member.nID);
        if (strText.IsEmpty())
            strText = GetButtonText(member.nID);
        menu.AppendMenu(MF_STRING, member.nID, strText);
        if (SendMessage(TB_ISBUTTONCHECKED, member.nID))
        {
            menu.CheckMenuItem(member.nID, MF_BYCOMMAND | MF_CHECKED);
            bChecked = true;
        }
    }
    if (!bChecked)
        menu.CheckMenuItem(nID, MF_BYCOMMAND | MF_CHECKED);
    CRect rect;
    SendMessage(TB_GETRECT, nID, reinterpret_cast<LPARAM>(&rect));
    ClientToScreen(&rect);
    if (nIconToolBarID != 0)
        menu.LoadToolbar(nIconToolBarID);
    const UINT nChosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL,
                                                               rect.left, rect.bottom, GetParent(), &rect));
    menu.DestroyMenu();
    if (nChosen == 0)
        return;
    SelectGroupButton(nChosen);
    PostMessage(WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
}

void CZoltToolBar::LoadGroups()
{
    DeleteGroups();
    const CString strSection = GetToolbarName(m_nResourceID);
    CIniFile* pSettings = ToolbarSettings();
    // A bar without a name has no place in the settings.
    if (!pSettings || strSection.IsEmpty())
        return;
    for (int n = 0;; ++n)
    {
        const CString strKey = GroupKey(n);
        if (!pSettings->HasKey(strSection, strKey))
            break;
        const CString strLine = pSettings->GetString(strSection, strKey, "String", false);
        const CString strDefault = GetSubstringAfter(strLine, DEFAULT_MARKER, ';');
        const CString strNotVisible = GetSubstringAfter(strLine, NOT_VISIBLE_MARKER, ';');
        auto* pGroup = new (std::nothrow) CArray<_ToolBarButtonInfo>;
        if (!pGroup)
        {
            LogMessage("[CZoltToolBar::LoadGroups] Out of memory for group %d of %s", n,
                       strSection.GetString());
            return;
        }
        UINT nDefaultID = 0;
        for (int i = 0; i < GetCount(); ++i)
        {
            const UINT nID = GetItemID(i);
            const CString strText = GetButtonText(nID);
            // An empty text is found in every line: it would join every group.
            if (strText.IsEmpty())
                continue;
            if (strText == strDefault)
            {
                pGroup->Add({nID, true});
                nDefaultID = nID;
            }
            else if (strLine.Find(strText) >= 0 && strText != SEPARATOR_TEXT)
                pGroup->Add({nID, strNotVisible.Find(strText) < 0});
        }
        if (pGroup->GetSize() < 2)
        {
            delete pGroup;
            continue;
        }
        m_arrGroups.Add(pGroup);
        m_arrGroupCurrent.Add(nDefaultID != 0 ? nDefaultID : (*pGroup)[0].nID);
    }
}

CString CZoltToolBar::FormatGroupLine(int nGroup) const
{
    CString strLine =
        CString(DEFAULT_MARKER) + GetButtonText(m_arrGroupCurrent[nGroup]) + "; " + NOT_VISIBLE_MARKER;
    const CArray<_ToolBarButtonInfo>& group = *m_arrGroups[nGroup];
    bool bAny = false;
    for (const _ToolBarButtonInfo& member : group)
        if (!member.bVisible)
        {
            strLine += GetButtonText(member.nID) + TEXT_JOINER;
            bAny = true;
        }
    if (bAny)
        strLine = strLine.Left(strLine.GetLength() - 2);
    strLine += "; ";
    for (const _ToolBarButtonInfo& member : group)
        strLine += GetButtonText(member.nID) + TEXT_JOINER;
    return strLine.GetLength() >= 2 ? strLine.Left(strLine.GetLength() - 2) : CString();
}

void CZoltToolBar::SaveGroups()
{
    const CString strSection = GetToolbarName(m_nResourceID);
    CIniFile* pSettings = ToolbarSettings();
    if (!pSettings || strSection.IsEmpty())
        return;
    for (int nGroup = 0; nGroup < m_arrGroups.GetSize(); ++nGroup)
        pSettings->SetString(strSection, GroupKey(nGroup), FormatGroupLine(nGroup));
}

BOOL CZoltToolBar::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    return CXPToolBar::PreTranslateMessage(pMsg);
}

LRESULT CZoltToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSELEAVE)
        if (CZoltMainFrame* pFrame = CurrentMainFrame())
            pFrame->RestoreStatusText();
    return CXPToolBar::WindowProc(message, wParam, lParam);
}

void CZoltToolBar::OnLButtonDown(UINT, CPoint)
{
    // A press may start dragging the bar; meanwhile no toolbar of any frame takes a click.
    if (const CCommonApp* pApp = GetCommonApp())
        for (int nFrame = 0; nFrame < 3; ++nFrame)
            if (CZoltMainFrame* pFrame = pApp->GetMainFrameByIndex(nFrame))
            {
                pFrame->EnableToolBars(false);
                pFrame->SetTimer(CZoltMainFrame::TOOLBAR_ENABLE_TIMER,
                                 CZoltMainFrame::TOOLBAR_ENABLE_DELAY_MS);
            }
    Default();
}

void CZoltToolBar::OnMouseMove(UINT, CPoint point)
{
    for (int i = 0; i < GetCount(); ++i)
    {
        CRect rect;
        GetItemRect(i, &rect);
        if (rect.PtInRect(point))
        {
            ShowButtonPrompt(i);
            Default();
            return;
        }
    }
}

LRESULT CZoltToolBar::OnToolTipNotify(WPARAM, LPARAM)
{
    return 0;
}

void CZoltToolBar::OnUpdateItemRange(CCmdUI* pCmdUI)
{
    if (pCmdUI && m_setFrameItems.count(static_cast<WORD>(pCmdUI->m_nID)))
    {
        pCmdUI->ContinueRouting();
        return;
    }
    OnUpdateItem(pCmdUI);
}
