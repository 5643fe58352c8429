#include "platform/ui/DialogBar.h"

#include <QWidget>

#include <algorithm>

#include "platform/ui/FrameWnd.h"

CDialogBar::CDialogBar() = default;

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    m_nIDTemplate = nIDTemplate;
    SetBarStyle(nStyle);
    const DWORD dwStyle = WS_CHILD | (nStyle & WS_VISIBLE);
    if (!CWnd::Create("AfxControlBar", nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    if (!OnInitDialog())
    {
        DestroyWindow();
        return FALSE;
    }
    // The bar is as large as its controls ask for.
    if (QWidget* pWidget = GetWidget())
    {
        QRect extent = pWidget->childrenRect();
        const int iWidth = m_sizeDefault.cx > 0 ? m_sizeDefault.cx : std::max(1, extent.right() + 1);
        const int iHeight = m_sizeDefault.cy > 0 ? m_sizeDefault.cy : std::max(1, extent.bottom() + 1);
        pWidget->setMinimumSize(iWidth, iHeight);
        pWidget->resize(iWidth, iHeight);
    }
    return TRUE;
}

BOOL CDialogBar::OnInitDialog()
{
    return TRUE;
}

BOOL CDialogBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CControlBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The controls' commands go on to the frame, which routes them as its own.
    if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI)
        return FALSE;
    CFrameWnd* pFrame = m_pDockSite ? m_pDockSite : CFrameWnd::GetParentFrameOf(this);
    return pFrame && pFrame->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ? TRUE : FALSE;
}
