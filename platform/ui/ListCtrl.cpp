#include "platform/ui/ListCtrl.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/ui/ImageList.h"
#include "platform/ui/QtText.h"

namespace
{
// Where a row keeps its picture index.
constexpr int ROLE_IMAGE = Qt::UserRole + 1;

QTreeWidget* Tree(const CWnd* pWnd)
{
    return qobject_cast<QTreeWidget*>(pWnd->GetWidget());
}

std::set<int> Rows(const QItemSelection& selection)
{
    std::set<int> rows;
    for (const QModelIndex& index : selection.indexes())
        rows.insert(index.row());
    return rows;
}

void Notify(QTreeWidget* pTree, UINT code, int iItem, int iSubItem)
{
    CWnd* pWnd = CWnd::FromWidget(pTree);
    CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
    if (!pParent)
        return;
    NMLISTVIEW notification{};
    notification.hdr = {pWnd->m_hWnd, static_cast<UINT_PTR>(pWnd->GetDlgCtrlID()), code};
    notification.iItem = iItem;
    notification.iSubItem = iSubItem;
    pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(pWnd->GetDlgCtrlID()),
                         reinterpret_cast<LPARAM>(&notification));
}

void NotifyChanged(QTreeWidget* pTree, const std::set<int>& rows, UINT uNewState)
{
    CWnd* pWnd = CWnd::FromWidget(pTree);
    CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
    if (!pParent)
        return;
    for (int row : rows)
    {
        NMLISTVIEW notification{};
        notification.hdr = {pWnd->m_hWnd, static_cast<UINT_PTR>(pWnd->GetDlgCtrlID()), LVN_ITEMCHANGED};
        notification.iItem = row;
        notification.uNewState = uNewState;
        notification.uOldState = uNewState ^ LVIS_SELECTED;
        notification.uChanged = LVIF_STATE;
        pParent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(pWnd->GetDlgCtrlID()),
                             reinterpret_cast<LPARAM>(&notification));
    }
}
} // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysListView32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CONTEXTMENU)
        if (CWnd* pParent = GetParent())
            return pParent->SendMessage(WM_CONTEXTMENU, wParam, lParam);
    return CWnd::DefWindowProc(message, wParam, lParam);
}

QWidget* CListCtrl::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pTree = new QTreeWidget(pParentWidget);
    pTree->setRootIsDecorated(false);
    pTree->setColumnCount(0);
    pTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    pTree->setSelectionMode((dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                      : QAbstractItemView::ExtendedSelection);
    QObject::connect(pTree->selectionModel(), &QItemSelectionModel::selectionChanged, pTree,
                     [pTree](const QItemSelection& selected, const QItemSelection& deselected)
                     {
                         NotifyChanged(pTree, Rows(deselected), 0);
                         NotifyChanged(pTree, Rows(selected), LVIS_SELECTED);
                     });
    pTree->header()->setSectionsClickable(true);
    QObject::connect(pTree->header(), &QHeaderView::sectionClicked, pTree,
                     [pTree](int iColumn) { Notify(pTree, LVN_COLUMNCLICK, -1, iColumn); });
    QObject::connect(pTree, &QTreeWidget::itemClicked, pTree,
                     [pTree](QTreeWidgetItem* pItem, int iColumn)
                     { Notify(pTree, NM_CLICK, pTree->indexOfTopLevelItem(pItem), iColumn); });
    QObject::connect(pTree, &QTreeWidget::itemDoubleClicked, pTree,
                     [pTree](QTreeWidgetItem* pItem, int iColumn)
                     { Notify(pTree, NM_DBLCLK, pTree->indexOfTopLevelItem(pItem), iColumn); });
    return pTree;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    const DWORD dwOld = m_dwExtendedStyle;
    m_dwExtendedStyle = dwNewStyle;
    return dwOld;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int, int nWidth)
{
    QTreeWidget* pTree = Tree(this);
    if (!pTree || nCol < 0)
        return -1;
    QTreeWidgetItem* pHeader = pTree->headerItem();
    const int nCount = pTree->columnCount();
    const int nAt = std::min(nCol, nCount);
    QStringList headings;
    for (int i = 0; i < nCount; ++i)
        headings.append(pHeader->text(i));
    headings.insert(nAt, ToQString(lpszColumnHeading ? lpszColumnHeading : ""));
    pTree->setColumnCount(nCount + 1);
    pTree->setHeaderLabels(headings);
    if (nWidth >= 0)
        pTree->setColumnWidth(nAt, nWidth);
    return nAt;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    const QTreeWidget* pTree = Tree(this);
    return pTree && nCol >= 0 && nCol < pTree->columnCount() ? pTree->columnWidth(nCol) : 0;
}

CString CListCtrl::GetColumnHeading(int nCol) const
{
    const QTreeWidget* pTree = Tree(this);
    return pTree && nCol >= 0 && nCol < pTree->columnCount() ? FromQString(pTree->headerItem()->text(nCol))
                                                             : CString();
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    QTreeWidget* pTree = Tree(this);
    if (!pTree || nItem < 0)
        return -1;
    const int nAt = std::min(nItem, pTree->topLevelItemCount());
    auto* pItem = new QTreeWidgetItem;
    pItem->setText(0, ToQString(lpszItem ? lpszItem : ""));
    pTree->insertTopLevelItem(nAt, pItem);
    return nAt;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    const int nAt = InsertItem(nItem, lpszItem);
    if (nAt >= 0)
    {
        Tree(this)->topLevelItem(nAt)->setData(0, ROLE_IMAGE, nImage);
        ShowItemImage(nAt);
    }
    return nAt;
}

int CListCtrl::GetItemImage(int nItem) const
{
    const QTreeWidget* pTree = Tree(this);
    const QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    const QVariant image = pItem ? pItem->data(0, ROLE_IMAGE) : QVariant();
    return image.isValid() ? image.toInt() : -1;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    if (nImageListType != LVSIL_SMALL)
        return nullptr;
    CImageList* pPrevious = m_pSmallImages;
    m_pSmallImages = pImageList;
    for (int i = 0; i < GetItemCount(); ++i)
        ShowItemImage(i);
    return pPrevious;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    return nImageListType == LVSIL_SMALL ? m_pSmallImages : nullptr;
}

void CListCtrl::ShowItemImage(int nItem) const
{
    const QTreeWidget* pTree = Tree(this);
    QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    if (!pItem)
        return;
    const int nImage = GetItemImage(nItem);
    pItem->setIcon(0, m_pSmallImages && nImage >= 0
                          ? QIcon(CImageList::GetImage(m_pSmallImages->GetSafeHandle(), nImage))
                          : QIcon());
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    QTreeWidget* pTree = Tree(this);
    QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    if (!pItem || nSubItem < 0 || nSubItem >= std::max(pTree->columnCount(), 1))
        return FALSE;
    pItem->setText(nSubItem, ToQString(lpszText ? lpszText : ""));
    return TRUE;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    QTreeWidget* pTree = Tree(this);
    QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    if (!pItem)
        return FALSE;
    pItem->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    const QTreeWidget* pTree = Tree(this);
    const QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    return pItem ? static_cast<DWORD_PTR>(pItem->data(0, Qt::UserRole).toULongLong()) : 0;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    QTreeWidget* pTree = Tree(this);
    if (!pTree || !pfnCompare)
        return FALSE;
    // The rows keep their selection, and nothing tells the parent of a change that is none.
    const QSignalBlocker blocker(pTree->selectionModel());
    std::vector<QTreeWidgetItem*> arrItems;
    std::set<QTreeWidgetItem*> selected;
    for (QTreeWidgetItem* pItem : pTree->selectedItems())
        selected.insert(pItem);
    while (pTree->topLevelItemCount() > 0)
        arrItems.push_back(pTree->takeTopLevelItem(0));
    const auto Data = [](const QTreeWidgetItem* pItem)
    { return static_cast<LPARAM>(pItem->data(0, Qt::UserRole).toULongLong()); };
    std::stable_sort(arrItems.begin(), arrItems.end(),
                     [&](const QTreeWidgetItem* pA, const QTreeWidgetItem* pB)
                     { return pfnCompare(Data(pA), Data(pB), static_cast<LPARAM>(dwData)) < 0; });
    for (QTreeWidgetItem* pItem : arrItems)
        pTree->addTopLevelItem(pItem);
    for (QTreeWidgetItem* pItem : selected)
        pItem->setSelected(true);
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    const QTreeWidget* pTree = Tree(this);
    const QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    return pItem && nSubItem >= 0 ? FromQString(pItem->text(nSubItem)) : CString();
}

int CListCtrl::GetItemCount() const
{
    const QTreeWidget* pTree = Tree(this);
    return pTree ? pTree->topLevelItemCount() : 0;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTreeWidget* pTree = Tree(this);
    if (!pTree)
        return FALSE;
    pTree->clear();
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    const QTreeWidget* pTree = Tree(this);
    const QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    return pItem && pItem->isSelected() ? (LVIS_SELECTED & nMask) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    QTreeWidget* pTree = Tree(this);
    QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    if (!pItem)
        return FALSE;
    if (nMask & LVIS_SELECTED)
    {
        const bool bSelect = (nState & LVIS_SELECTED) != 0;
        if (bSelect && pTree->selectionMode() == QAbstractItemView::SingleSelection)
            pTree->setCurrentItem(pItem);
        pItem->setSelected(bSelect);
    }
    return TRUE;
}

UINT CListCtrl::GetSelectedCount() const
{
    const QTreeWidget* pTree = Tree(this);
    return pTree ? static_cast<UINT>(pTree->selectedItems().size()) : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    const QTreeWidget* pTree = Tree(this);
    if (!pTree)
        return -1;
    for (int i = std::max(nItem + 1, 0); i < pTree->topLevelItemCount(); ++i)
        if (!(nFlags & LVNI_SELECTED) || pTree->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

BOOL CListCtrl::SetItemBackground(int nItem, COLORREF color)
{
    QTreeWidget* pTree = Tree(this);
    QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    if (!pItem)
        return FALSE;
    const QBrush brush = color == CLR_DEFAULT
                             ? QBrush()
                             : QBrush(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    for (int i = 0; i < std::max(pTree->columnCount(), 1); ++i)
        pItem->setBackground(i, brush);
    return TRUE;
}

COLORREF CListCtrl::GetItemBackground(int nItem) const
{
    const QTreeWidget* pTree = Tree(this);
    const QTreeWidgetItem* pItem = pTree ? pTree->topLevelItem(nItem) : nullptr;
    if (!pItem || pItem->background(0).style() == Qt::NoBrush)
        return CLR_DEFAULT;
    const QColor color = pItem->background(0).color();
    return RGB(color.red(), color.green(), color.blue());
}
