#include "platform/ui/Static.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/ui/Brush.h"
#include "platform/ui/Font.h"
#include "platform/ui/OwnerDraw.h"
#include "platform/ui/PaintDC.h"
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
    if (dwStyle & SS_SUNKEN)
        pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return pLabel;
}

void CStatic::SetWordWrap(bool bWrap)
{
    if (auto* pLabel = qobject_cast<QLabel*>(GetWidget()))
    {
        pLabel->setWordWrap(bWrap);
        pLabel->setAlignment(Qt::AlignLeft | (bWrap ? Qt::AlignTop : Qt::AlignVCenter));
    }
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

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT && (GetStyle() & SS_TYPEMASK) == SS_OWNERDRAW)
    {
        PaintOwnerDrawnControl(this, ODT_STATIC, IsWindowEnabled() ? 0u : ODS_DISABLED,
                               [this](LPDRAWITEMSTRUCT pItem) { DrawItem(pItem); });
        return 0;
    }
    if (message == WM_PAINT && FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0))
    {
        PaintText();
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return AnswerDrawItem(message, lParam, pResult, [this](LPDRAWITEMSTRUCT pItem) { DrawItem(pItem); }) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

void CStatic::PaintText()
{
    CPaintDC dc(this);
    const HWND hWnd = m_hWnd;
    LRESULT lBrush = 0;
    if (CWnd* pParent = GetParent())
        lBrush = pParent->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                      reinterpret_cast<LPARAM>(m_hWnd));
    else
        OnChildNotify(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                      reinterpret_cast<LPARAM>(m_hWnd), &lBrush);
    if (!::IsWindow(hWnd))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (CBrush* pBrush = lBrush ? CBrush::FromHandle(reinterpret_cast<HBRUSH>(lBrush)) : nullptr)
        dc.FillRect(&rcClient, pBrush);
    CFont* pOldFont = nullptr;
    if (CFont* pFont = CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))))
        pOldFont = dc.SelectObject(pFont);
    CString strText;
    GetWindowText(strText);
    dc.DrawText(strText, &rcClient, DT_LEFT | DT_WORDBREAK);
    if (pOldFont)
        dc.SelectObject(pOldFont);
}
