#include "remote/BufferIndicator.h"

#include "platform/kits/ProgressCtrlX.h"
#include "platform/ui/CmdUI.h"

CBufferIndicator::CBufferIndicator() : m_pBar(std::make_unique<CProgressCtrlX>()) {}

CBufferIndicator::~CBufferIndicator() = default;

BOOL CBufferIndicator::Create(CWnd* pParent, UINT nID, const RECT& rect)
{
    return m_pBar->Create(WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

void CBufferIndicator::Initialize()
{
    m_pBar->SetBkColor(RGB(192, 192, 192));
    m_pBar->SetGradientColors(RGB(0, 255, 0), RGB(255, 0, 0));
    m_pBar->ShowWindow(SW_SHOW);
    m_pBar->SetRange32(0, 100);
    m_pBar->SetStep(1);
    m_pBar->SetPos(0);
}

void CBufferIndicator::Enable(CCmdUI* pCmdUI, bool bEnable)
{
    if (pCmdUI)
        pCmdUI->Enable(bEnable ? TRUE : FALSE);
}

void CBufferIndicator::SetUsage(int iUsed, int iCapacity)
{
    const long long iPercent = static_cast<long long>(iUsed) * 100 / (iCapacity == 0 ? 1 : iCapacity);
    if (m_pBar->GetSafeHwnd() && iPercent != m_pBar->GetPos())
        m_pBar->SetPos(static_cast<int>(iPercent));
}

int CBufferIndicator::GetPercent() const
{
    return m_pBar->GetSafeHwnd() ? m_pBar->GetPos() : 0;
}
