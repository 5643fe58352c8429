#include "platform/ui/ToolTipCtrl.h"

#include <QCursor>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <new>

#include "platform/ui/QtText.h"
#include "platform/win/LogSink.h"

BOOL CToolTipCtrl::Create(CWnd* pOwner)
{
    if (!pOwner || !pOwner->GetSafeHwnd())
        return FALSE;
    m_hOwner = pOwner->GetSafeHwnd();
    return TRUE;
}

void CToolTipCtrl::DestroyWindow()
{
    Hide();
    m_hOwner = nullptr;
}

void CToolTipCtrl::SetNotify(HWND hWnd, UINT message)
{
    m_hNotify = hWnd;
    m_nNotifyMessage = message;
}

BOOL CToolTipCtrl::AddTool(const Tool_t& tool)
{
    try
    {
        m_arrTools.push_back(tool);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CToolTipCtrl::AddTool] Out of memory");
        return FALSE;
    }
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(HWND hWnd, UINT nID, const CString& strText)
{
    for (Tool_t& tool : m_arrTools)
        if (tool.hWnd == hWnd && tool.nID == nID)
            tool.strText = strText;
}

const CToolTipCtrl::Tool_t* CToolTipCtrl::FindTool(HWND hWnd, UINT nID) const
{
    for (const Tool_t& tool : m_arrTools)
        if (tool.hWnd == hWnd && tool.nID == nID)
            return &tool;
    return nullptr;
}

void CToolTipCtrl::RemoveTool(HWND hWnd)
{
    m_arrTools.erase(std::remove_if(m_arrTools.begin(), m_arrTools.end(),
                                    [hWnd](const Tool_t& tool) { return tool.hWnd == hWnd; }),
                     m_arrTools.end());
}

void CToolTipCtrl::RemoveAllTools()
{
    m_arrTools.clear();
    m_arrExtraWindows.clear();
}

void CToolTipCtrl::AddExtraWindow(HWND hWnd)
{
    if (std::find(m_arrExtraWindows.begin(), m_arrExtraWindows.end(), hWnd) == m_arrExtraWindows.end())
        m_arrExtraWindows.push_back(hWnd);
}

void CToolTipCtrl::ShowText(const CString& strText, int nDisplayMs)
{
    if (!m_hOwner)
        return;
    CWnd* pOwner = CWnd::FromHandle(m_hOwner);
    QToolTip::showText(QCursor::pos(), ToQString(strText), pOwner ? pOwner->GetWidget() : nullptr, QRect(),
                       nDisplayMs);
    m_bVisible = !strText.IsEmpty();
}

void CToolTipCtrl::Hide()
{
    if (m_bVisible)
        QToolTip::hideText();
    m_bVisible = false;
}

void CToolTipCtrl::RelayEvent(const MSG* pMsg)
{
    if (!m_hOwner || !pMsg || pMsg->message != WM_MOUSEMOVE)
        return;
    for (const Tool_t& tool : m_arrTools)
    {
        CWnd* pWnd = CWnd::FromHandle(tool.hWnd);
        if (!pWnd || pMsg->hwnd != tool.hWnd || tool.strText.IsEmpty())
            continue;
        if (m_hNotify)
            ::SendMessage(m_hNotify, m_nNotifyMessage, 0, 0);
        ShowText(tool.strText, tool.nDisplayMs);
        return;
    }
    Hide();
}
