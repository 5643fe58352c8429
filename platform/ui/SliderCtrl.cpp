#include "platform/ui/SliderCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <qdrawutil.h>

#include "platform/ui/ControlMessages.h"
#include "platform/ui/WindowMessages.h"

namespace
{
// The channel's thickness across the bar, in pixels.
constexpr int CHANNEL_THICKNESS = 6;

class CTrackBarWidget : public QSlider
{
public:
    CTrackBarWidget(Qt::Orientation orientation, bool bSelectionRange, QWidget* pParent)
        : QSlider(orientation, pParent), m_bSelectionRange(bSelectionRange)
    {
        // The minimum of a vertical bar is at its top.
        if (orientation == Qt::Vertical)
            setInvertedAppearance(true);
    }

    void Send(UINT nCode)
    {
        CWnd* pWnd = CWnd::FromWidget(this);
        if (CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr)
            pParent->SendMessage(orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL,
                                 MAKEWPARAM(nCode, static_cast<UINT>(sliderPosition())),
                                 reinterpret_cast<LPARAM>(pWnd->m_hWnd));
    }

    // The channel along the groove, centred across it.
    QRect Channel() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        const bool bVertical = orientation() == Qt::Vertical;
        // The thumb's centre runs from half a thumb inside one end to half a thumb inside the other.
        const int halfThumb = (bVertical ? handle.height() : handle.width()) / 2;
        if (bVertical)
            return QRect(groove.center().x() - CHANNEL_THICKNESS / 2, groove.top() + halfThumb,
                         CHANNEL_THICKNESS, std::max(groove.height() - 2 * halfThumb, 1));
        return QRect(groove.left() + halfThumb, groove.center().y() - CHANNEL_THICKNESS / 2,
                     std::max(groove.width() - 2 * halfThumb, 1), CHANNEL_THICKNESS);
    }

    bool m_bSelectionRange;
    int m_iSelStart = -1;
    int m_iSelEnd = -1;
    QColor m_selectionColour{10, 36, 106};

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        QSlider::mouseReleaseEvent(pEvent);
        if (pEvent->button() == Qt::LeftButton)
            Send(TB_ENDTRACK);
    }
    void keyReleaseEvent(QKeyEvent* pEvent) override
    {
        QSlider::keyReleaseEvent(pEvent);
        if (!pEvent->isAutoRepeat())
            Send(TB_ENDTRACK);
    }
    void paintEvent(QPaintEvent* pEvent) override
    {
        if (!m_bSelectionRange)
        {
            QSlider::paintEvent(pEvent);
            return;
        }
        QPainter painter(this);
        const QRect channel = Channel();
        painter.fillRect(channel, Qt::white);
        qDrawShadePanel(&painter, channel, palette(), true, 1);
        const int span = maximum() - minimum();
        if (m_iSelStart >= 0 && m_iSelEnd >= m_iSelStart && span > 0)
        {
            const bool bVertical = orientation() == Qt::Vertical;
            const int length = bVertical ? channel.height() : channel.width();
            const auto at = [&](int value)
            { return static_cast<int>(static_cast<long long>(value - minimum()) * (length - 1) / span); };
            const int from = at(std::max(m_iSelStart, minimum()));
            const int to = at(std::min(m_iSelEnd, maximum()));
            const QRect selection =
                bVertical
                    ? QRect(channel.left() + 1, channel.top() + from, channel.width() - 2, to - from + 1)
                    : QRect(channel.left() + from, channel.top() + 1, to - from + 1, channel.height() - 2);
            painter.fillRect(selection, m_selectionColour);
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_SliderHandle;
        if (tickPosition() != QSlider::NoTicks)
            option.subControls |= QStyle::SC_SliderTickmarks;
        style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    }
};

CTrackBarWidget* SliderOf(const CWnd* pWnd)
{
    return dynamic_cast<CTrackBarWidget*>(pWnd->GetWidget());
}
} // namespace

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CSliderCtrl::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pSlider = new CTrackBarWidget((dwStyle & TBS_VERT) ? Qt::Vertical : Qt::Horizontal,
                                        (dwStyle & TBS_ENABLESELRANGE) != 0, pParentWidget);
    pSlider->setTickPosition((dwStyle & TBS_VERT) ? QSlider::TicksRight : QSlider::TicksBelow);
    QObject::connect(pSlider, &QAbstractSlider::actionTriggered, pSlider,
                     [pSlider](int iAction)
                     {
                         switch (iAction)
                         {
                         case QAbstractSlider::SliderSingleStepSub:
                             pSlider->Send(TB_LINEUP);
                             break;
                         case QAbstractSlider::SliderSingleStepAdd:
                             pSlider->Send(TB_LINEDOWN);
                             break;
                         case QAbstractSlider::SliderPageStepSub:
                             pSlider->Send(TB_PAGEUP);
                             break;
                         case QAbstractSlider::SliderPageStepAdd:
                             pSlider->Send(TB_PAGEDOWN);
                             break;
                         case QAbstractSlider::SliderMove:
                             pSlider->Send(TB_THUMBTRACK);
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

void CSliderCtrl::EndTrack()
{
    if (CTrackBarWidget* pSlider = SliderOf(this))
        pSlider->Send(TB_ENDTRACK);
}

void CSliderCtrl::SetSelection(int nMin, int nMax)
{
    if (CTrackBarWidget* pSlider = SliderOf(this))
    {
        pSlider->m_iSelStart = nMin;
        pSlider->m_iSelEnd = nMax;
        pSlider->update();
    }
}

void CSliderCtrl::ClearSel(BOOL bRedraw)
{
    if (CTrackBarWidget* pSlider = SliderOf(this))
    {
        pSlider->m_iSelStart = pSlider->m_iSelEnd = -1;
        if (bRedraw)
            pSlider->update();
    }
}

int CSliderCtrl::GetSelStart() const
{
    const CTrackBarWidget* pSlider = SliderOf(this);
    return pSlider ? pSlider->m_iSelStart : -1;
}

int CSliderCtrl::GetSelEnd() const
{
    const CTrackBarWidget* pSlider = SliderOf(this);
    return pSlider ? pSlider->m_iSelEnd : -1;
}

void CSliderCtrl::SetSelectionColor(COLORREF colour)
{
    if (CTrackBarWidget* pSlider = SliderOf(this))
    {
        pSlider->m_selectionColour = QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        pSlider->update();
    }
}

void CSliderCtrl::GetChannelRect(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    const CTrackBarWidget* pSlider = SliderOf(this);
    const QRect channel = pSlider ? pSlider->Channel() : QRect();
    *lpRect = RECT{channel.left(), channel.top(), channel.left() + channel.width(),
                   channel.top() + channel.height()};
}
