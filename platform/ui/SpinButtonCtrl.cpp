#include "platform/ui/SpinButtonCtrl.h"

#include <QBoxLayout>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CSpinButtonCtrl::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pWidget = new QWidget(pParentWidget);
    const bool bHorizontal = (dwStyle & UDS_HORZ) != 0;
    auto* pLayout = new QBoxLayout(bHorizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, pWidget);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    const struct
    {
        Qt::ArrowType arrow;
        int iDelta;
    } buttons[] = {{bHorizontal ? Qt::LeftArrow : Qt::UpArrow, bHorizontal ? -1 : 1},
                   {bHorizontal ? Qt::RightArrow : Qt::DownArrow, bHorizontal ? 1 : -1}};
    for (const auto& button : buttons)
    {
        auto* pButton = new QToolButton(pWidget);
        pButton->setArrowType(button.arrow);
        pButton->setAutoRepeat(true);
        pLayout->addWidget(pButton);
        const int iDelta = button.iDelta;
        QObject::connect(pButton, &QToolButton::clicked, pWidget, [this, iDelta] { Click(iDelta); });
    }
    return pWidget;
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    m_nPos = std::clamp(m_nPos, std::min(nLower, nUpper), std::max(nLower, nUpper));
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CSpinButtonCtrl::SetPos32(int nPos)
{
    const int nOld = m_nPos;
    m_nPos = std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    return nOld;
}

int CSpinButtonCtrl::GetPos32() const
{
    return m_nPos;
}

void CSpinButtonCtrl::Click(int iDelta)
{
    NMUPDOWN notice = {{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), UDN_DELTAPOS}, m_nPos, iDelta};
    CWnd* pParent = GetParent();
    const LRESULT kept =
        pParent ? pParent->SendMessage(WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&notice)) : 0;
    if (!kept)
        SetPos32(m_nPos + notice.iDelta);
}
