#include "platform/ui/VSListBox.h"

#include <QAbstractItemDelegate>
#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <algorithm>
#include <new>
#include <vector>

#include "platform/ui/QtText.h"
#include "platform/win/LogSink.h"

namespace
{
struct Button_t
{
    UINT uiButton;
    const char* pszText;
};
constexpr Button_t BUTTONS[] = {
    {AFX_VSLISTBOX_BTN_NEW, "New"},
    {AFX_VSLISTBOX_BTN_DELETE, "Delete"},
    {AFX_VSLISTBOX_BTN_UP, "Up"},
    {AFX_VSLISTBOX_BTN_DOWN, "Down"},
};

// The caption and the buttons in a row above the list.
class CVSListBoxWidget : public QWidget
{
public:
    explicit CVSListBoxWidget(QWidget* pParent) : QWidget(pParent)
    {
        auto* pColumn = new QVBoxLayout(this);
        pColumn->setContentsMargins(0, 0, 0, 0);
        pColumn->setSpacing(2);
        auto* pRow = new QHBoxLayout;
        pRow->setSpacing(1);
        m_pCaption = new QLabel(this);
        pRow->addWidget(m_pCaption, 1);
        for (const Button_t& button : BUTTONS)
        {
            auto* pButton = new QToolButton(this);
            pButton->setText(QString::fromLatin1(button.pszText));
            pButton->setToolTip(pButton->text());
            pButton->setProperty("vsButton", button.uiButton);
            pRow->addWidget(pButton);
            m_arrButtons.push_back(pButton);
        }
        pColumn->addLayout(pRow);
        m_pList = new QListWidget(this);
        m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
        m_pList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        pColumn->addWidget(m_pList, 1);
    }

    QLabel* m_pCaption = nullptr;
    QListWidget* m_pList = nullptr;
    std::vector<QToolButton*> m_arrButtons;
};

CVSListBoxWidget* Widget(const CWnd* pWnd)
{
    return dynamic_cast<CVSListBoxWidget*>(pWnd->GetWidget());
}

QListWidget* List(const CWnd* pWnd)
{
    const CVSListBoxWidget* pWidget = Widget(pWnd);
    return pWidget ? pWidget->m_pList : nullptr;
}

QListWidgetItem* Item(const CWnd* pWnd, int iIndex)
{
    const QListWidget* pList = List(pWnd);
    return pList && iIndex >= 0 && iIndex < pList->count() ? pList->item(iIndex) : nullptr;
}
} // namespace

BOOL CVSListBox::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("VSLISTBOX", lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CVSListBox::CreateWidget(QWidget* pParentWidget, DWORD)
{
    auto* pWidget = new CVSListBoxWidget(pParentWidget);
    QListWidget* pList = pWidget->m_pList;
    for (QToolButton* pButton : pWidget->m_arrButtons)
    {
        const UINT uiButton = pButton->property("vsButton").toUInt();
        pButton->setVisible((m_uiButtons & uiButton) != 0);
        QObject::connect(pButton, &QToolButton::clicked, pWidget,
                         [this, uiButton] { OnClickButton(uiButton); });
    }
    QObject::connect(pList, &QListWidget::itemSelectionChanged, pWidget, [this] { OnSelectionChanged(); });
    QObject::connect(pList->itemDelegate(), &QAbstractItemDelegate::closeEditor, pWidget,
                     [this, pList] { OnEditEnded(pList->currentItem()); });
    return pWidget;
}

void CVSListBox::SetWidgetText(const CString& strText)
{
    if (CVSListBoxWidget* pWidget = Widget(this))
        pWidget->m_pCaption->setText(ToQString(strText));
}

CString CVSListBox::GetWidgetText() const
{
    const CVSListBoxWidget* pWidget = Widget(this);
    return pWidget ? FromQString(pWidget->m_pCaption->text()) : CString();
}

void CVSListBox::SetStandardButtons(UINT uiButtons)
{
    m_uiButtons = uiButtons;
    if (CVSListBoxWidget* pWidget = Widget(this))
        for (QToolButton* pButton : pWidget->m_arrButtons)
            pButton->setVisible((uiButtons & pButton->property("vsButton").toUInt()) != 0);
}

int CVSListBox::AddItem(const CString& strText, DWORD_PTR dwData, int iIndex)
{
    QListWidget* pList = List(this);
    if (!pList || iIndex < -1 || iIndex > pList->count())
        return -1;
    try
    {
        auto* pItem = new QListWidgetItem(ToQString(strText));
        pItem->setFlags(pItem->flags() | Qt::ItemIsEditable);
        pItem->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(dwData));
        const int iAt = iIndex < 0 ? pList->count() : iIndex;
        pList->insertItem(iAt, pItem);
        return iAt;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CVSListBox::AddItem] Out of memory");
        return -1;
    }
}

BOOL CVSListBox::RemoveItem(int iIndex)
{
    QListWidget* pList = List(this);
    if (!Item(this, iIndex) || !OnBeforeRemoveItem(iIndex))
        return FALSE;
    QListWidgetItem* pItem = pList->takeItem(iIndex);
    if (pItem == m_pNewItem)
        m_pNewItem = nullptr;
    delete pItem;
    return TRUE;
}

void CVSListBox::RemoveAllItems()
{
    if (QListWidget* pList = List(this))
        pList->clear();
    m_pNewItem = nullptr;
}

int CVSListBox::GetCount() const
{
    const QListWidget* pList = List(this);
    return pList ? pList->count() : 0;
}

CString CVSListBox::GetItemText(int iIndex) const
{
    const QListWidgetItem* pItem = Item(this, iIndex);
    return pItem ? FromQString(pItem->text()) : CString();
}

BOOL CVSListBox::SetItemText(int iIndex, const CString& strText)
{
    QListWidgetItem* pItem = Item(this, iIndex);
    if (!pItem)
        return FALSE;
    pItem->setText(ToQString(strText));
    return TRUE;
}

DWORD_PTR CVSListBox::GetItemData(int iIndex) const
{
    const QListWidgetItem* pItem = Item(this, iIndex);
    return pItem ? static_cast<DWORD_PTR>(pItem->data(Qt::UserRole).toULongLong()) : 0;
}

BOOL CVSListBox::SetItemData(int iIndex, DWORD_PTR dwData)
{
    QListWidgetItem* pItem = Item(this, iIndex);
    if (!pItem)
        return FALSE;
    pItem->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

int CVSListBox::GetSelItem() const
{
    const QListWidget* pList = List(this);
    if (!pList)
        return -1;
    const QList<QListWidgetItem*> arrSelected = pList->selectedItems();
    return arrSelected.isEmpty() ? -1 : pList->row(arrSelected.front());
}

BOOL CVSListBox::SelectItem(int iItem)
{
    QListWidget* pList = List(this);
    if (!pList || iItem < -1 || iItem >= pList->count())
        return FALSE;
    if (iItem < 0)
    {
        pList->clearSelection();
        pList->setCurrentRow(-1);
        return TRUE;
    }
    pList->setCurrentRow(iItem, QItemSelectionModel::ClearAndSelect);
    return TRUE;
}

BOOL CVSListBox::EditItem(int iIndex)
{
    QListWidgetItem* pItem = Item(this, iIndex);
    if (!pItem)
        return FALSE;
    QListWidget* pList = List(this);
    pList->setCurrentItem(pItem);
    pList->editItem(pItem);
    return TRUE;
}

BOOL CVSListBox::OnBeforeRemoveItem(int)
{
    return TRUE;
}

void CVSListBox::OnAfterAddItem(int) {}

void CVSListBox::OnAfterRenameItem(int) {}

void CVSListBox::OnAfterMoveItemUp(int) {}

void CVSListBox::OnAfterMoveItemDown(int) {}

void CVSListBox::OnSelectionChanged() {}

void CVSListBox::OnClickButton(UINT uiButton)
{
    const int iSelected = GetSelItem();
    switch (uiButton)
    {
    case AFX_VSLISTBOX_BTN_NEW:
    {
        const int iNew = AddItem("");
        if (iNew < 0)
            return;
        m_pNewItem = Item(this, iNew);
        SelectItem(iNew);
        EditItem(iNew);
        return;
    }
    case AFX_VSLISTBOX_BTN_DELETE:
        if (RemoveItem(iSelected))
            SelectItem(std::min(iSelected, GetCount() - 1));
        return;
    case AFX_VSLISTBOX_BTN_UP:
        if (MoveItem(iSelected, -1))
            OnAfterMoveItemUp(iSelected - 1);
        return;
    case AFX_VSLISTBOX_BTN_DOWN:
        if (MoveItem(iSelected, 1))
            OnAfterMoveItemDown(iSelected + 1);
        return;
    default:
        return;
    }
}

BOOL CVSListBox::MoveItem(int iIndex, int iDelta)
{
    QListWidget* pList = List(this);
    if (!Item(this, iIndex) || !Item(this, iIndex + iDelta))
        return FALSE;
    QListWidgetItem* pItem = pList->takeItem(iIndex);
    pList->insertItem(iIndex + iDelta, pItem);
    SelectItem(iIndex + iDelta);
    return TRUE;
}

void CVSListBox::OnEditEnded(QListWidgetItem* pItem)
{
    QListWidget* pList = List(this);
    if (!pItem || !pList)
        return;
    const int iIndex = pList->row(pItem);
    if (pItem != m_pNewItem)
    {
        OnAfterRenameItem(iIndex);
        return;
    }
    m_pNewItem = nullptr;
    // A new item left without a text was never there.
    if (pItem->text().isEmpty())
    {
        delete pList->takeItem(iIndex);
        return;
    }
    OnAfterAddItem(iIndex);
}
