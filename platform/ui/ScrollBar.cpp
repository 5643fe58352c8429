#include "platform/ui/ScrollBar.h"

#include <algorithm>
#include <climits>

#include <QScrollBar>

namespace
{
void NotifyScroll(QScrollBar* pBar, int iAction)
{
    UINT nCode = 0;
    switch (iAction)
    {
    case QAbstractSlider::SliderSingleStepSub:
        nCode = SB_LINELEFT;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        nCode = SB_LINERIGHT;
        break;
    case QAbstractSlider::SliderPageStepSub:
        nCode = SB_PAGELEFT;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        nCode = SB_PAGERIGHT;
        break;
    case QAbstractSlider::SliderMove:
        nCode = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    CWnd* pWnd = CWnd::FromWidget(pBar);
    CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
    if (pParent)
        pParent->SendMessage(pBar->orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL,
                             MAKEWPARAM(nCode, static_cast<UINT>(pBar->sliderPosition())),
                             reinterpret_cast<LPARAM>(pWnd->m_hWnd));
}
} // namespace

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("ScrollBar", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CScrollBar::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pBar = new QScrollBar((dwStyle & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, pParentWidget);
    QObject::connect(pBar, &QAbstractSlider::actionTriggered, pBar,
                     [pBar](int iAction) { NotifyScroll(pBar, iAction); });
    return pBar;
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL)
{
    m_nMinPos = nMinPos;
    m_nMaxPos = nMaxPos;
    ApplyRange();
}

void CScrollBar::SetScrollPage(UINT nPage)
{
    m_nPage = nPage;
    ApplyRange();
}

void CScrollBar::ApplyRange()
{
    auto* pBar = qobject_cast<QScrollBar*>(GetWidget());
    if (!pBar)
        return;
    const long long llLast = static_cast<long long>(m_nMaxPos) - (m_nPage > 0 ? m_nPage - 1 : 0);
    pBar->setRange(m_nMinPos, static_cast<int>(std::max<long long>(m_nMinPos, llLast)));
    if (m_nPage > 0)
        pBar->setPageStep(static_cast<int>(std::min<UINT>(m_nPage, INT_MAX)));
}

int CScrollBar::SetScrollPos(int nPos, BOOL)
{
    auto* pBar = qobject_cast<QScrollBar*>(GetWidget());
    if (!pBar)
        return 0;
    const int nPrevious = pBar->value();
    pBar->setValue(nPos);
    return nPrevious;
}

int CScrollBar::GetScrollPos() const
{
    const auto* pBar = qobject_cast<const QScrollBar*>(GetWidget());
    return pBar ? pBar->value() : 0;
}
