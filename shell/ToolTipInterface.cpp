#include "shell/ToolTipInterface.h"

#include "controls/PPToolTip.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Static.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"

namespace
{
constexpr int TOOLTIP_DEFAULT_MS = 5000;
constexpr UINT TOOLTIP_DEFAULT_STYLE = TIP_BOTTOMEDGE_LEFT;
} // namespace

CToolTipInterface::CToolTipInterface(CWnd* pOwner) : m_pOwnerWnd(pOwner), m_pToolTip(new CPPToolTip) {}

CToolTipInterface::~CToolTipInterface()
{
    m_pToolTip->DestroyWindow();
    delete m_pToolTip;
}

CString CToolTipInterface::GetToolTipHeader(UINT)
{
    return CString();
}

BOOL CToolTipInterface::IsItemEnabled(HWND hParent, UINT, UINT nID)
{
    const CWnd* pParent = CWnd::FromHandle(hParent);
    if (!pParent)
        return FALSE;
    if (const CWnd* pItem = pParent->GetDlgItem(static_cast<int>(nID)))
        return pItem->IsWindowEnabled();
    return nID == 0 ? pParent->IsWindowEnabled() : FALSE;
}

BOOL CToolTipInterface::CanShowToolTip(UINT)
{
    return TRUE;
}

void CToolTipInterface::CreateToolTip()
{
    if (m_pToolTip->GetSafeHwnd())
        m_pToolTip->DestroyWindow();
    if (m_pOwnerWnd && m_pToolTip->Create(m_pOwnerWnd, TRUE))
        m_pToolTip->SetHyperlinkCallback(m_pOwnerWnd->GetSafeHwnd(), WM_TOOLTIP_NOTIFY, 0);
}

void CToolTipInterface::RelayEvent(MSG* pMsg)
{
    if (m_pToolTip->IsWindowVisible())
        m_pToolTip->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    if (m_pToolTip->GetSafeHwnd())
        m_pToolTip->RelayEvent(pMsg);
}

CWnd* CToolTipInterface::GetToolWindow(UINT nID) const
{
    if (!m_pOwnerWnd)
        return nullptr;
    CWnd* pItem = m_pOwnerWnd->GetDlgItem(static_cast<int>(nID));
    return pItem ? pItem : m_pOwnerWnd;
}

void CToolTipInterface::AddToolTipCore(CWnd* pWnd, UINT nID, const CString& strText, int nDisplayMs,
                                       int nMaxWidth, const RECT* pRect, UINT nStyle)
{
    if (!pWnd)
        return;
    if (dynamic_cast<CStatic*>(pWnd))
    {
        pWnd->ModifyStyle(0, SS_NOTIFY);
        ApplyStaticNotifyStyle(pWnd);
    }
    m_pToolTip->AddTool(pWnd, strText, nID, static_cast<DWORD>(nDisplayMs), static_cast<DWORD>(nMaxWidth),
                        pRect, nStyle);
}

void CToolTipInterface::AddToolTip(UINT nID, const CString& strText)
{
    AddToolTipCore(GetToolWindow(nID), nID, strText, TOOLTIP_DEFAULT_MS, 0, nullptr, TOOLTIP_DEFAULT_STYLE);
}

void CToolTipInterface::AddToolTipNoText(UINT nID)
{
    AddToolTip(nID, CString());
}

void CToolTipInterface::AddToolTipForRect(RECT rect, UINT nID, const CString& strText)
{
    AddToolTipCore(GetToolWindow(nID), nID, strText, TOOLTIP_DEFAULT_MS, 0, &rect, TOOLTIP_DEFAULT_STYLE);
}

void CToolTipInterface::AddToolTipWithDuration(UINT nID, const CString& strText, int nDisplayMs)
{
    AddToolTipCore(GetToolWindow(nID), nID, strText, nDisplayMs, 0, nullptr, TOOLTIP_DEFAULT_STYLE);
}

void CToolTipInterface::AddToolTipWithWidth(UINT nID, const CString& strText, int nDisplayMs, int nMaxWidth)
{
    AddToolTipCore(GetToolWindow(nID), nID, strText, nDisplayMs, nMaxWidth, nullptr, TOOLTIP_DEFAULT_STYLE);
}

void CToolTipInterface::AddToolTipWithStyle(UINT nID, const CString& strText, int nDisplayMs, UINT nStyle)
{
    AddToolTipCore(GetToolWindow(nID), nID, strText, nDisplayMs, 0, nullptr, nStyle);
}

void CToolTipInterface::AddToolTipForWindow(CWnd* pWnd, UINT nID, const CString& strText, int nDisplayMs,
                                            int nMaxWidth, const RECT* pRect, UINT nStyle)
{
    AddToolTipCore(pWnd, nID, strText, nDisplayMs, nMaxWidth, pRect, nStyle);
}

void CToolTipInterface::UpdateTipText(CWnd* pWnd, UINT nID, const CString& strText)
{
    m_pToolTip->UpdateTipText(strText, pWnd, nID);
}

void CToolTipInterface::UpdateToolTip(UINT nID, const CString& strText)
{
    CWnd* pWnd = GetToolWindow(nID);
    if (!pWnd)
        return;
    if (m_pToolTip->HasTool(pWnd, nID))
        UpdateTipText(pWnd, nID, strText);
    else
        AddToolTip(nID, strText);
}

void CToolTipInterface::RemoveToolTip(CWnd* pWnd)
{
    m_pToolTip->RemoveTool(pWnd);
}

void CToolTipInterface::RemoveAllToolTips()
{
    m_pToolTip->RemoveAllTools();
}

void CToolTipInterface::AddToolTipWindow(CToolBar* pBar)
{
    m_pToolTip->AddToolBar(pBar);
}

void CToolTipInterface::ClearToolTipWindows()
{
    m_pToolTip->RemoveAllToolBars();
}

BOOL CToolTipInterface::IsToolTipVisible() const
{
    return m_pToolTip->IsWindowVisible();
}

void CToolTipInterface::ShowHelpToolTip(const CString& strText, UINT nToolID, UINT nStyle)
{
    CString strHead;
    strHead.Format("<right><icon idres=%d width=16 height=16></right><br>", IDI_ICON_TOOLTIP_CLOSE);
    POINT point = {0, 0};
    GetCursorPos(&point);
    m_pToolTip->ShowHelpTooltip(point, nToolID, strHead + strText, nStyle);
}

CString CToolTipInterface::GetConditionsHeader() const
{
    return CString("<br><br><hr color=#000000><br><br>") +
           "To use this feature, these conditions must be met:<br><br>";
}

CString CToolTipInterface::FormatConditionLine(const CString& strText, BOOL bMet) const
{
    CString strLine;
    if (bMet)
        strLine.Format("<icon idres=%d width=14 height=14> %s<br>", IDI_ICON_TOOLTIP_COND_YES,
                       strText.GetString());
    else
        strLine.Format("<icon idres=%d width=14 height=14> <i>%s</i><br>", IDI_ICON_TOOLTIP_COND_NO,
                       strText.GetString());
    return strLine;
}
