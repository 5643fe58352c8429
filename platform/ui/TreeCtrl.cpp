#include "platform/ui/TreeCtrl.h"

#include <QFileIconProvider>
#include <QTreeWidget>

#include <functional>

#include "platform/ui/ImageList.h"
#include "platform/ui/QtText.h"

namespace
{
constexpr int ROLE_DATA = Qt::UserRole;
constexpr int ROLE_EXPANDED_ONCE = Qt::UserRole + 1;
constexpr int ROLE_IMAGE = Qt::UserRole + 2;

QTreeWidget* Tree(const CWnd* pWnd)
{
    return qobject_cast<QTreeWidget*>(pWnd->GetWidget());
}

QTreeWidgetItem* Item(HTREEITEM hItem)
{
    return reinterpret_cast<QTreeWidgetItem*>(hItem);
}

HTREEITEM Handle(const QTreeWidgetItem* pItem)
{
    return reinterpret_cast<HTREEITEM>(const_cast<QTreeWidgetItem*>(pItem));
}

TVITEM Describe(const QTreeWidgetItem* pItem)
{
    TVITEM item{};
    item.hItem = Handle(pItem);
    item.lParam = pItem ? static_cast<LPARAM>(pItem->data(0, ROLE_DATA).toULongLong()) : 0;
    return item;
}

void Notify(QTreeWidget* pTree, UINT code, const QTreeWidgetItem* pNew, const QTreeWidgetItem* pOld,
            UINT action)
{
    CWnd* pWnd = CWnd::FromWidget(pTree);
    CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
    if (!pParent)
        return;
    NMTREEVIEW notification{};
    notification.hdr = {pWnd->m_hWnd, static_cast<UINT_PTR>(pWnd->GetDlgCtrlID()), code};
    notification.action = action;
    notification.itemNew = Describe(pNew);
    notification.itemOld = Describe(pOld);
    pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(pWnd->GetDlgCtrlID()),
                         reinterpret_cast<LPARAM>(&notification));
}
} // namespace

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysTreeView32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CTreeCtrl::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pTree = new QTreeWidget(pParentWidget);
    pTree->setHeaderHidden(true);
    pTree->setColumnCount(1);
    pTree->setRootIsDecorated((dwStyle & TVS_LINESATROOT) != 0);
    pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(pTree, &QTreeWidget::currentItemChanged, pTree,
                     [pTree](QTreeWidgetItem* pCurrent, QTreeWidgetItem* pPrevious)
                     { Notify(pTree, TVN_SELCHANGED, pCurrent, pPrevious, 0); });
    QObject::connect(pTree, &QTreeWidget::itemExpanded, pTree,
                     [pTree](QTreeWidgetItem* pItem)
                     { Notify(pTree, TVN_ITEMEXPANDING, pItem, nullptr, TVE_EXPAND); });
    return pTree;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    QTreeWidget* pTree = Tree(this);
    if (!pTree)
        return nullptr;
    auto* pItem = new QTreeWidgetItem;
    pItem->setText(0, ToQString(lpszItem ? lpszItem : ""));
    pItem->setData(0, ROLE_IMAGE, 0);
    ShowItemImage(Handle(pItem));
    QTreeWidgetItem* pParent = hParent == TVI_ROOT || !hParent ? pTree->invisibleRootItem() : Item(hParent);
    const int iAfter =
        hInsertAfter == TVI_LAST || !hInsertAfter ? -1 : pParent->indexOfChild(Item(hInsertAfter));
    pParent->insertChild(iAfter < 0 ? pParent->childCount() : iAfter + 1, pItem);
    return Handle(pItem);
}

void CTreeCtrl::ShowItemImage(HTREEITEM hItem) const
{
    QTreeWidgetItem* pItem = Item(hItem);
    if (!m_pImageList)
    {
        pItem->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Folder));
        return;
    }
    pItem->setIcon(
        0, QIcon(CImageList::GetImage(m_pImageList->GetSafeHandle(), pItem->data(0, ROLE_IMAGE).toInt())));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    if (nImageListType != TVSIL_NORMAL)
        return nullptr;
    CImageList* pPrevious = m_pImageList;
    m_pImageList = pImageList;
    if (QTreeWidget* pTree = Tree(this))
    {
        const std::function<void(QTreeWidgetItem*)> show = [&](QTreeWidgetItem* pItem)
        {
            for (int i = 0; i < pItem->childCount(); ++i)
            {
                ShowItemImage(Handle(pItem->child(i)));
                show(pItem->child(i));
            }
        };
        show(pTree->invisibleRootItem());
    }
    return pPrevious;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int /*nSelectedImage*/)
{
    if (!hItem)
        return FALSE;
    Item(hItem)->setData(0, ROLE_IMAGE, nImage);
    ShowItemImage(hItem);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    if (!hItem)
        return FALSE;
    nImage = nSelectedImage = Item(hItem)->data(0, ROLE_IMAGE).toInt();
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    QTreeWidget* pTree = Tree(this);
    if (!pTree)
        return FALSE;
    const std::function<void(QTreeWidgetItem*)> tellDeleted = [&](QTreeWidgetItem* pItem)
    {
        for (int i = 0; i < pItem->childCount(); ++i)
            tellDeleted(pItem->child(i));
        if (pItem != pTree->invisibleRootItem())
            Notify(pTree, TVN_DELETEITEM, nullptr, pItem, 0);
    };
    // Nothing is selected once the items are gone; the parent hears of no selection meanwhile.
    {
        const QSignalBlocker blocker(pTree);
        pTree->setCurrentItem(nullptr);
    }
    tellDeleted(pTree->invisibleRootItem());
    const QSignalBlocker blocker(pTree);
    pTree->clear();
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    return hItem ? FromQString(Item(hItem)->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    if (!hItem)
        return FALSE;
    Item(hItem)->setData(0, ROLE_DATA, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    return hItem ? static_cast<DWORD_PTR>(Item(hItem)->data(0, ROLE_DATA).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemHasChildren(HTREEITEM hItem, BOOL bHasChildren)
{
    if (!hItem)
        return FALSE;
    Item(hItem)->setChildIndicatorPolicy(bHasChildren ? QTreeWidgetItem::ShowIndicator
                                                      : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    return hItem && (Item(hItem)->childCount() > 0 ||
                     Item(hItem)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    if (!hItem)
        return 0;
    UINT nState = 0;
    if (Item(hItem)->isSelected())
        nState |= TVIS_SELECTED;
    if (Item(hItem)->data(0, ROLE_EXPANDED_ONCE).toBool())
        nState |= TVIS_EXPANDEDONCE;
    return nState & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    if (!hItem)
        return FALSE;
    if (nStateMask & TVIS_EXPANDEDONCE)
        Item(hItem)->setData(0, ROLE_EXPANDED_ONCE, (nState & TVIS_EXPANDEDONCE) != 0);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    const QTreeWidget* pTree = Tree(this);
    return pTree && pTree->topLevelItemCount() > 0 ? Handle(pTree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    return hItem && Item(hItem)->childCount() > 0 ? Handle(Item(hItem)->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    const QTreeWidget* pTree = Tree(this);
    if (!pTree || !hItem)
        return nullptr;
    const QTreeWidgetItem* pParent =
        Item(hItem)->parent() ? Item(hItem)->parent() : pTree->invisibleRootItem();
    const int iNext = pParent->indexOfChild(Item(hItem)) + 1;
    return iNext < pParent->childCount() ? Handle(pParent->child(iNext)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    return hItem ? Handle(Item(hItem)->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    const QTreeWidget* pTree = Tree(this);
    return pTree ? Handle(pTree->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    QTreeWidget* pTree = Tree(this);
    if (!pTree)
        return FALSE;
    pTree->setCurrentItem(Item(hItem));
    if (hItem)
        pTree->scrollToItem(Item(hItem));
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    if (!hItem)
        return FALSE;
    // Expanding tells the parent through the widget's own notice of it.
    Item(hItem)->setExpanded(nCode == TVE_EXPAND);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    QTreeWidget* pTree = Tree(this);
    if (!pTree || !hItem)
        return FALSE;
    for (QTreeWidgetItem* pParent = Item(hItem)->parent(); pParent; pParent = pParent->parent())
        pParent->setExpanded(true);
    pTree->scrollToItem(Item(hItem));
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    const QTreeWidget* pTree = Tree(this);
    const QTreeWidgetItem* pItem =
        pTree ? pTree->itemAt(pTree->viewport()->mapFrom(pTree, QPoint(pt.x, pt.y))) : nullptr;
    if (pFlags)
        *pFlags = pItem ? TVHT_ONITEM : TVHT_NOWHERE;
    return Handle(pItem);
}
