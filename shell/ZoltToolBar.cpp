#include "shell/ZoltToolBar.h"

#include "foundation/Logger.h"
#include "platform/kits/BCMenu.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/StringResources.h"
#include "shell/DialogMessages.h"

BEGIN_MESSAGE_MAP(CZoltToolBar, CToolBar)
ON_WM_CREATE()
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &CZoltToolBar::OnToolTipNotify)
ON_UPDATE_COMMAND_UI_RANGE(0, LAST_CONDITION_UPDATED_ID, &CZoltToolBar::OnUpdateItemRange)
END_MESSAGE_MAP()

namespace
{
// Magenta marks the transparent pixels of the toolbar bitmaps.
constexpr COLORREF TOOLBAR_MASK_COLOR = RGB(255, 0, 255);
// Command texts are read through a buffer of this size.
constexpr UINT BUTTON_TEXT_BUFFER = 100;
} // namespace

CZoltToolBar::CZoltToolBar(UINT nResourceID) : CToolTipInterface(this), m_nResourceID(nResourceID) {}

CZoltToolBar::~CZoltToolBar()
{
    for (CArray<_ToolBarButtonInfo>* pGroup : m_arrGroups)
        delete pGroup;
}

int CZoltToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateToolTip();
    return 0;
}

BOOL CZoltToolBar::LoadToolBar(UINT nIDResource)
{
    if (!CToolBar::LoadToolBar(nIDResource))
        return FALSE;
    const int nCount = GetCount();
    m_arrHidden.RemoveAll();
    m_arrHiddenInGroup.RemoveAll();
    m_arrNotListed.RemoveAll();
    m_arrHidden.InsertAt(0, FALSE, nCount);
    m_arrHiddenInGroup.InsertAt(0, FALSE, nCount);
    m_arrNotListed.InsertAt(0, FALSE, nCount);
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

CString CZoltToolBar::GetButtonText(UINT nID) const
{
    const int nIndex = CommandToIndex(nID);
    if (nIndex < 0)
        return CString();
    if (GetButtonStyle(nIndex) & TBBS_SEPARATOR)
        return "Separator";
    char szText[BUTTON_TEXT_BUFFER] = {};
    AfxLoadString(nID, szText, BUTTON_TEXT_BUFFER);
    const CString strText(szText);
    const int nBreak = strText.Find('\n');
    return nBreak >= 0 ? strText.Mid(nBreak + 1) : strText;
}

BOOL CZoltToolBar::SetImageLists(int nImageWidth, CBitmap* pBitmap)
{
    BITMAP info{};
    if (!pBitmap || nImageWidth < 1 || !pBitmap->GetBitmap(&info))
        return FALSE;
    const int nImages = info.bmWidth / nImageWidth;
    // The control must never show a list that is gone: it lets the old one go first.
    SendMessage(TB_SETIMAGELIST, 0, 0);
    m_imageList.DeleteImageList();
    m_mapImageIndex.clear();
    if (!m_imageList.Create(nImageWidth, info.bmHeight, ILC_COLOR16 | ILC_MASK, nImages, 0) ||
        m_imageList.Add(pBitmap, TOOLBAR_MASK_COLOR) < 0)
    {
        m_imageList.DeleteImageList();
        return FALSE;
    }
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imageList.GetSafeHandle()));
    return TRUE;
}

void CZoltToolBar::AddImage(UINT nKey, CBitmap* pBitmap)
{
    const auto hShown = reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST));
    if (!hShown || hShown != m_imageList.GetSafeHandle())
        return;
    const int nIndex = m_imageList.GetImageCount();
    if (m_imageList.Add(pBitmap, TOOLBAR_MASK_COLOR) < 0)
        return;
    m_mapImageIndex[static_cast<WORD>(nKey)] = nIndex;
    // The buttons show the grown list.
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hShown));
}

int CZoltToolBar::GetImageIndex(UINT nKey) const
{
    const auto it = m_mapImageIndex.find(static_cast<WORD>(nKey));
    return it != m_mapImageIndex.end() && it->second != 0 ? it->second : -1;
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

void CZoltToolBar::ShowGroupMenu(UINT nID, UINT)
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
        menu.AppendMenu(MF_STRING, member.nID, GetButtonText(member.nID));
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
    const UINT nChosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL,
                                                               rect.left, rect.bottom, GetParent(), &rect));
    menu.DestroyMenu();
    if (nChosen != 0)
        PostMessage(WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
}

BOOL CZoltToolBar::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    return CToolBar::PreTranslateMessage(pMsg);
}

LRESULT CZoltToolBar::OnToolTipNotify(WPARAM, LPARAM)
{
    return 0;
}

void CZoltToolBar::OnUpdateItemRange(CCmdUI* pCmdUI)
{
    OnUpdateItem(pCmdUI);
}
