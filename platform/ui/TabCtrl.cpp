#include "platform/ui/TabCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

#include "platform/ui/QtText.h"

namespace
{
// Tab changes by mouse or keys go through the parent's notifications; the wheel changes nothing.
class CTabWidget : public QTabBar
{
public:
    explicit CTabWidget(QWidget* pParent) : QTabBar(pParent) {}

protected:
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() == Qt::LeftButton)
            ChangeTo(tabAt(pEvent->position().toPoint()));
    }
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        if (pEvent->key() == Qt::Key_Left)
            ChangeTo(currentIndex() - 1);
        else if (pEvent->key() == Qt::Key_Right)
            ChangeTo(currentIndex() + 1);
        else
            QTabBar::keyPressEvent(pEvent);
    }
    void wheelEvent(QWheelEvent* pEvent) override { pEvent->ignore(); }

private:
    void ChangeTo(int iIndex)
    {
        if (iIndex < 0 || iIndex >= count() || iIndex == currentIndex())
            return;
        if (Notify(TCN_SELCHANGING) != 0)
            return;
        setCurrentIndex(iIndex);
        Notify(TCN_SELCHANGE);
    }
    LRESULT Notify(UINT nCode)
    {
        CWnd* pWnd = CWnd::FromWidget(this);
        CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
        if (!pParent)
            return 0;
        NMHDR header{pWnd->m_hWnd, static_cast<UINT_PTR>(pWnd->GetDlgCtrlID()), nCode};
        return pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(pWnd->GetDlgCtrlID()),
                                    reinterpret_cast<LPARAM>(&header));
    }
};

QTabBar* TabBar(const CWnd* pWnd)
{
    return qobject_cast<QTabBar*>(pWnd->GetWidget());
}
} // namespace

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysTabControl32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CTabCtrl::CreateWidget(QWidget* pParentWidget, DWORD)
{
    auto* pTabs = new CTabWidget(pParentWidget);
    pTabs->setDrawBase(true);
    pTabs->setExpanding(false);
    return pTabs;
}

int CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    QTabBar* pTabs = TabBar(this);
    if (!pTabs || nItem < 0)
        return -1;
    // Inserting the first tab selects it; that is no change by the user.
    const QSignalBlocker blocker(pTabs);
    return pTabs->insertTab(nItem, ToQString(lpszItem ? lpszItem : ""));
}

BOOL CTabCtrl::DeleteAllItems()
{
    QTabBar* pTabs = TabBar(this);
    if (!pTabs)
        return FALSE;
    while (pTabs->count() > 0)
        pTabs->removeTab(pTabs->count() - 1);
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    const QTabBar* pTabs = TabBar(this);
    return pTabs ? pTabs->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    const QTabBar* pTabs = TabBar(this);
    return pTabs ? pTabs->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem)
{
    QTabBar* pTabs = TabBar(this);
    if (!pTabs || nItem < 0 || nItem >= pTabs->count())
        return -1;
    const int nPrevious = pTabs->currentIndex();
    pTabs->setCurrentIndex(nItem);
    return nPrevious;
}

CString CTabCtrl::GetItemText(int nItem) const
{
    const QTabBar* pTabs = TabBar(this);
    return pTabs ? FromQString(pTabs->tabText(nItem)) : CString();
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    const QTabBar* pTabs = TabBar(this);
    if (!pTabs || !lpRect || nItem < 0 || nItem >= pTabs->count())
        return FALSE;
    const QRect rect = pTabs->tabRect(nItem);
    *lpRect = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    return TRUE;
}

int CTabCtrl::GetCurFocus() const
{
    return GetCurSel();
}

void CTabCtrl::SetCurFocus(int nItem)
{
    SetCurSel(nItem);
}

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) const
{
    const QTabBar* pTabs = TabBar(this);
    if (!pTabs || !lpRect)
        return;
    const int nRow = pTabs->count() > 0 ? pTabs->tabRect(0).bottom() + 1 : pTabs->sizeHint().height();
    const int nSign = bLarger ? -1 : 1;
    lpRect->left += nSign * DISPLAY_AREA_MARGIN;
    lpRect->right -= nSign * DISPLAY_AREA_MARGIN;
    lpRect->top += nSign * (nRow + DISPLAY_AREA_MARGIN);
    lpRect->bottom -= nSign * DISPLAY_AREA_MARGIN;
}
