#include "platform/ui/CheckListBox.h"

#include <QListWidget>

namespace
{
// The state the program or the user gave an item last, to tell a tick from other changes.
constexpr int CHECK_ROLE = Qt::UserRole + 1;
constexpr const char* SILENT_PROPERTY = "zoltSilentCheck";

QListWidgetItem* CheckItem(const CWnd* pWnd, int nIndex)
{
    const auto* pList = qobject_cast<const QListWidget*>(pWnd->GetWidget());
    return pList && nIndex >= 0 && nIndex < pList->count() ? pList->item(nIndex) : nullptr;
}

// Every item becomes checkable as it comes, and the user's ticks are told to the parent.
void WatchChecks(QListWidget* pList)
{
    if (!pList || pList->property(SILENT_PROPERTY).isValid())
        return;
    pList->setProperty(SILENT_PROPERTY, false);
    const auto MakeCheckable = [pList](QListWidgetItem* pItem)
    {
        pList->setProperty(SILENT_PROPERTY, true);
        pItem->setFlags(pItem->flags() | Qt::ItemIsUserCheckable);
        if (!pItem->data(CHECK_ROLE).isValid())
        {
            pItem->setCheckState(Qt::Unchecked);
            pItem->setData(CHECK_ROLE, 0);
        }
        pList->setProperty(SILENT_PROPERTY, false);
    };
    QObject::connect(pList->model(), &QAbstractItemModel::rowsInserted, pList,
                     [pList, MakeCheckable](const QModelIndex&, int iFirst, int iLast)
                     {
                         for (int i = iFirst; i <= iLast; ++i)
                             if (QListWidgetItem* pItem = pList->item(i))
                                 MakeCheckable(pItem);
                     });
    for (int i = 0; i < pList->count(); ++i)
        MakeCheckable(pList->item(i));
    QObject::connect(
        pList, &QListWidget::itemChanged, pList,
        [pList](QListWidgetItem* pItem)
        {
            const int nCheck = pItem->checkState() == Qt::Checked ? 1 : 0;
            if (pList->property(SILENT_PROPERTY).toBool() || pItem->data(CHECK_ROLE).toInt() == nCheck)
                return;
            pItem->setData(CHECK_ROLE, nCheck);
            CWnd* pWnd = CWnd::FromWidget(pList);
            CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
            if (pParent)
                pParent->SendMessage(WM_COMMAND,
                                     MAKEWPARAM(static_cast<UINT>(pWnd->GetDlgCtrlID()), CLBN_CHKCHANGE),
                                     reinterpret_cast<LPARAM>(pWnd->m_hWnd));
        });
}
} // namespace

QWidget* CCheckListBox::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    QWidget* pWidget = CListBox::CreateWidget(pParentWidget, dwStyle);
    WatchChecks(qobject_cast<QListWidget*>(pWidget));
    return pWidget;
}

void CCheckListBox::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    WatchChecks(qobject_cast<QListWidget*>(GetWidget()));
}

void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    QListWidgetItem* pItem = CheckItem(this, nIndex);
    if (!pItem)
        return;
    QListWidget* pList = pItem->listWidget();
    pList->setProperty(SILENT_PROPERTY, true);
    pItem->setData(CHECK_ROLE, nCheck ? 1 : 0);
    pItem->setCheckState(nCheck ? Qt::Checked : Qt::Unchecked);
    pList->setProperty(SILENT_PROPERTY, false);
}

int CCheckListBox::GetCheck(int nIndex) const
{
    const QListWidgetItem* pItem = CheckItem(this, nIndex);
    if (!pItem)
        return LB_ERR;
    return pItem->checkState() == Qt::Checked ? 1 : 0;
}
