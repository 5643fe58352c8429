#include "platform/ui/Static.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/ui/QtText.h"

namespace
{
class CStaticWidget : public QLabel
{
public:
    explicit CStaticWidget(QWidget* pParent) : QLabel(pParent) {}

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        QLabel::mouseReleaseEvent(pEvent);
        CWnd* pWnd = CWnd::FromWidget(this);
        CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
        if (pParent && pEvent->button() == Qt::LeftButton)
            pParent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(pWnd->GetDlgCtrlID()), BN_CLICKED),
                                 reinterpret_cast<LPARAM>(pWnd->m_hWnd));
    }
};
} // namespace

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("Static", lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CStatic::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pLabel = new CStaticWidget(pParentWidget);
    pLabel->setAttribute(Qt::WA_TransparentForMouseEvents, (dwStyle & SS_NOTIFY) == 0);
    return pLabel;
}

void CStatic::SetWidgetText(const CString& strText)
{
    if (auto* pLabel = qobject_cast<QLabel*>(GetWidget()))
        pLabel->setText(ToQString(strText));
}

CString CStatic::GetWidgetText() const
{
    const auto* pLabel = qobject_cast<const QLabel*>(GetWidget());
    return pLabel ? FromQString(pLabel->text()) : CString();
}

void ApplyStaticNotifyStyle(CWnd* pStatic)
{
    if (QWidget* pWidget = pStatic ? pStatic->GetWidget() : nullptr)
        pWidget->setAttribute(Qt::WA_TransparentForMouseEvents, (pStatic->GetStyle() & SS_NOTIFY) == 0);
}
