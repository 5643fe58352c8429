#include "platform/ui/SliderCtrl.h"

#include <QSlider>

#include "platform/ui/ControlMessages.h"
#include "platform/ui/WindowMessages.h"

namespace
{
QSlider* SliderOf(const CWnd* pWnd)
{
    return qobject_cast<QSlider*>(pWnd->GetWidget());
}

void SendScroll(QSlider* pSlider, UINT nCode)
{
    CWnd* pWnd = CWnd::FromWidget(pSlider);
    if (CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr)
        pParent->SendMessage(WM_HSCROLL, MAKEWPARAM(nCode, static_cast<UINT>(pSlider->sliderPosition())),
                             reinterpret_cast<LPARAM>(pWnd->m_hWnd));
}
} // namespace

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CSliderCtrl::CreateWidget(QWidget* pParentWidget, DWORD)
{
    auto* pSlider = new QSlider(Qt::Horizontal, pParentWidget);
    pSlider->setTickPosition(QSlider::TicksBelow);
    QObject::connect(pSlider, &QAbstractSlider::actionTriggered, pSlider,
                     [pSlider](int iAction)
                     {
                         switch (iAction)
                         {
                         case QAbstractSlider::SliderSingleStepSub:
                             SendScroll(pSlider, TB_LINEUP);
                             break;
                         case QAbstractSlider::SliderSingleStepAdd:
                             SendScroll(pSlider, TB_LINEDOWN);
                             break;
                         case QAbstractSlider::SliderPageStepSub:
                             SendScroll(pSlider, TB_PAGEUP);
                             break;
                         case QAbstractSlider::SliderPageStepAdd:
                             SendScroll(pSlider, TB_PAGEDOWN);
                             break;
                         case QAbstractSlider::SliderMove:
                             SendScroll(pSlider, TB_THUMBTRACK);
                             break;
                         default:
                             break;
                         }
                     });
    return pSlider;
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    if (QSlider* pSlider = SliderOf(this))
    {
        pSlider->setRange(nMin, nMax);
        if (bRedraw)
            pSlider->update();
    }
}

int CSliderCtrl::GetRangeMin() const
{
    const QSlider* pSlider = SliderOf(this);
    return pSlider ? pSlider->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    const QSlider* pSlider = SliderOf(this);
    return pSlider ? pSlider->maximum() : 0;
}

void CSliderCtrl::SetPos(int nPos)
{
    if (QSlider* pSlider = SliderOf(this))
        pSlider->setValue(nPos);
}

int CSliderCtrl::GetPos() const
{
    // The thumb's place, already new while a move is told.
    const QSlider* pSlider = SliderOf(this);
    return pSlider ? pSlider->sliderPosition() : 0;
}

void CSliderCtrl::SetTicFreq(int nFreq)
{
    if (QSlider* pSlider = SliderOf(this))
        pSlider->setTickInterval(nFreq);
}

void CSliderCtrl::MoveTo(int nPos)
{
    // Setting the thumb triggers the slider's move action, which tells the parent.
    if (QSlider* pSlider = SliderOf(this))
        pSlider->setSliderPosition(nPos);
}
