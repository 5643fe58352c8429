#include "platform/ui/ComboBox.h"

#include <QComboBox>
#include <QStyledItemDelegate>

#include "platform/ui/QtText.h"

namespace
{
// The heights given by CB_SETITEMHEIGHT; 0 until then.
class CComboWidget : public QComboBox
{
public:
    explicit CComboWidget(QWidget* pParent) : QComboBox(pParent) {}

    int LineHeight() const { return fontMetrics().height(); }

    int m_nFieldHeight = 0;
    int m_nItemHeight = 0;
};

// The list items take the combo box's item height.
class CItemHeightDelegate : public QStyledItemDelegate
{
public:
    explicit CItemHeightDelegate(CComboWidget* pCombo) : QStyledItemDelegate(pCombo), m_pCombo(pCombo) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_pCombo->m_nItemHeight > 0)
            size.setHeight(m_pCombo->m_nItemHeight);
        return size;
    }

private:
    CComboWidget* m_pCombo;
};

QComboBox* Combo(const CWnd* pWnd)
{
    return qobject_cast<QComboBox*>(pWnd->GetWidget());
}

CComboWidget* ComboWidget(const CWnd* pWnd)
{
    return dynamic_cast<CComboWidget*>(pWnd->GetWidget());
}
} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("ComboBox", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CComboBox::CreateWidget(QWidget* pParentWidget, DWORD)
{
    auto* pCombo = new CComboWidget(pParentWidget);
    pCombo->setItemDelegate(new CItemHeightDelegate(pCombo));
    QObject::connect(pCombo, &QComboBox::activated, pCombo,
                     [pCombo]
                     {
                         CWnd* pWnd = CWnd::FromWidget(pCombo);
                         CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
                         if (pParent)
                             pParent->SendMessage(
                                 WM_COMMAND,
                                 MAKEWPARAM(static_cast<UINT>(pWnd->GetDlgCtrlID()), CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(pWnd->m_hWnd));
                     });
    return pCombo;
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* pCombo = Combo(this);
    if (!pCombo)
        return CB_ERR;
    pCombo->addItem(ToQString(lpszString ? lpszString : ""));
    return pCombo->count() - 1;
}

void CComboBox::ResetContent()
{
    if (QComboBox* pCombo = Combo(this))
        pCombo->clear();
}

int CComboBox::GetCount() const
{
    const QComboBox* pCombo = Combo(this);
    return pCombo ? pCombo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    const QComboBox* pCombo = Combo(this);
    return pCombo && pCombo->currentIndex() >= 0 ? pCombo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* pCombo = Combo(this);
    if (!pCombo || nSelect < -1 || nSelect >= pCombo->count())
        return CB_ERR;
    pCombo->setCurrentIndex(nSelect);
    return nSelect < 0 ? CB_ERR : nSelect;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    const QComboBox* pCombo = Combo(this);
    rString =
        pCombo && nIndex >= 0 && nIndex < pCombo->count() ? FromQString(pCombo->itemText(nIndex)) : CString();
}

void CComboBox::SetWidgetText(const CString& strText)
{
    if (QComboBox* pCombo = Combo(this))
        pCombo->setCurrentIndex(pCombo->findText(ToQString(strText)));
}

CString CComboBox::GetWidgetText() const
{
    const QComboBox* pCombo = Combo(this);
    return pCombo ? FromQString(pCombo->currentText()) : CString();
}

int CComboBox::GetItemHeight(int nIndex) const
{
    const CComboWidget* pCombo = ComboWidget(this);
    if (!pCombo)
        return CB_ERR;
    const int nHeight = nIndex == -1 ? pCombo->m_nFieldHeight : pCombo->m_nItemHeight;
    return nHeight > 0 ? nHeight : pCombo->LineHeight();
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    // The limit of the platform the program was designed on.
    constexpr UINT MAXIMUM_ITEM_HEIGHT = 255;
    CComboWidget* pCombo = ComboWidget(this);
    if (!pCombo || cyItemHeight == 0 || cyItemHeight > MAXIMUM_ITEM_HEIGHT)
        return CB_ERR;
    (nIndex == -1 ? pCombo->m_nFieldHeight : pCombo->m_nItemHeight) = static_cast<int>(cyItemHeight);
    return 0;
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case CB_GETITEMHEIGHT:
        return GetItemHeight(static_cast<int>(wParam));
    case CB_SETITEMHEIGHT:
        return SetItemHeight(static_cast<int>(wParam), static_cast<UINT>(lParam));
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
