#include "platform/kits/IconListBox.h"

#include <QIcon>
#include <QListWidget>

#include "platform/ui/ImageList.h"
#include "platform/ui/SystemColors.h"

namespace
{
constexpr int IMAGE_ROLE = Qt::UserRole + 2;
constexpr int COLOUR_ROLE = Qt::UserRole + 3;

QListWidgetItem* IconItem(const CWnd* pWnd, int nIndex)
{
    const auto* pList = qobject_cast<const QListWidget*>(pWnd->GetWidget());
    return pList && nIndex >= 0 && nIndex < pList->count() ? pList->item(nIndex) : nullptr;
}
} // namespace

int CIconListBox::AddString(LPCTSTR lpszItem, int iImage)
{
    const int nIndex = InsertString(-1, lpszItem);
    QListWidgetItem* pItem = IconItem(this, nIndex);
    if (!pItem)
        return nIndex;
    pItem->setData(IMAGE_ROLE, iImage);
    if (iImage >= 0 && m_hImageList)
    {
        const QPixmap image = CImageList::GetImage(m_hImageList, iImage);
        if (!image.isNull())
            pItem->setIcon(QIcon(image));
    }
    return nIndex;
}

void CIconListBox::SetItemColor(int nIndex, COLORREF crColor)
{
    QListWidgetItem* pItem = IconItem(this, nIndex);
    if (!pItem)
        return;
    pItem->setData(COLOUR_ROLE, static_cast<qulonglong>(crColor));
    pItem->setForeground(QColor(GetRValue(crColor), GetGValue(crColor), GetBValue(crColor)));
}

COLORREF CIconListBox::GetItemColor(int nIndex) const
{
    const QListWidgetItem* pItem = IconItem(this, nIndex);
    if (!pItem)
        return 0;
    const QVariant colour = pItem->data(COLOUR_ROLE);
    return colour.isValid() ? static_cast<COLORREF>(colour.toULongLong()) : GetSysColor(COLOR_WINDOWTEXT);
}

int CIconListBox::GetItemImage(int nIndex) const
{
    const QListWidgetItem* pItem = IconItem(this, nIndex);
    const QVariant image = pItem ? pItem->data(IMAGE_ROLE) : QVariant();
    return image.isValid() ? image.toInt() : -1;
}
