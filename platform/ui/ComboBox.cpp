#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/ui/ControlMessages.h"
#include "platform/ui/QtText.h"
#include "platform/ui/SortedTexts.h"

namespace
{
// The heights given by CB_SETITEMHEIGHT (0 until then); the parent hears of the list about to drop
// before it shows, and may widen it then.
class CComboWidget : public QComboBox
{
public:
    explicit CComboWidget(QWidget* pParent) : QComboBox(pParent) {}

    void showPopup() override
    {
        const QPointer<CComboWidget> pThis(this);
        if (CWnd* pWnd = CWnd::FromWidget(this))
            Notify(pWnd, CBN_DROPDOWN);
        if (pThis)
            QComboBox::showPopup();
    }

    static void Notify(CWnd* pWnd, UINT nCode)
    {
        if (CWnd* pParent = pWnd->GetParent())
            pParent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(pWnd->GetDlgCtrlID()), nCode),
                                 reinterpret_cast<LPARAM>(pWnd->m_hWnd));
    }

    int m_nDroppedWidth = 0;

    int LineHeight() const { return fontMetrics().height(); }

    // The box is as high as its selection field and the field's frame, whatever height it is
    // placed with: the height a dialog gives a drop-down list includes the list that drops, which
    // is not part of the box.
    void FitFieldHeight()
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const int nLine = LineHeight();
        const int nFrame = std::max(
            0, style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width(), nLine), this).height() -
                   nLine);
        setFixedHeight((m_nFieldHeight > 0 ? m_nFieldHeight : nLine) + nFrame);
    }

    int m_nFieldHeight = 0;
    int m_nItemHeight = 0;

protected:
    void changeEvent(QEvent* pEvent) override
    {
        QComboBox::changeEvent(pEvent);
        if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange)
            FitFieldHeight();
    }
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

QWidget* CComboBox::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    auto* pCombo = new CComboWidget(pParentWidget);
    pCombo->setItemDelegate(new CItemHeightDelegate(pCombo));
    pCombo->FitFieldHeight();
    if ((dwStyle & CBS_DROPDOWNLIST) == CBS_DROPDOWN)
    {
        pCombo->setEditable(true);
        pCombo->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(pCombo->lineEdit(), &QLineEdit::textEdited, pCombo,
                         [pCombo]
                         {
                             if (CWnd* pWnd = CWnd::FromWidget(pCombo))
                                 CComboWidget::Notify(pWnd, CBN_EDITCHANGE);
                         });
    }
    QObject::connect(pCombo, &QComboBox::activated, pCombo,
                     [pCombo]
                     {
                         if (CWnd* pWnd = CWnd::FromWidget(pCombo))
                             CComboWidget::Notify(pWnd, CBN_SELCHANGE);
                     });
    return pCombo;
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* pCombo = Combo(this);
    if (!pCombo)
        return CB_ERR;
    // The first text is not selected by being added.
    const bool bSelected = pCombo->currentIndex() >= 0;
    const QString text = ToQString(lpszString ? lpszString : "");
    const int nIndex = (GetStyle() & CBS_SORT) != 0
                           ? SortedTextIndex(
                                 pCombo->count(), [pCombo](int i) { return pCombo->itemText(i); }, text)
                           : pCombo->count();
    pCombo->insertItem(nIndex, text);
    if (!bSelected)
        pCombo->setCurrentIndex(-1);
    return nIndex;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* pCombo = Combo(this);
    if (!pCombo || nIndex >= static_cast<UINT>(pCombo->count()))
        return CB_ERR;
    pCombo->removeItem(static_cast<int>(nIndex));
    return pCombo->count();
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    QComboBox* pCombo = Combo(this);
    if (!pCombo || pCombo->count() == 0)
        return CB_ERR;
    const QString prefix = ToQString(lpszString ? lpszString : "");
    const int nCount = pCombo->count();
    const int nFirst = nStartAfter < 0 || nStartAfter >= nCount ? 0 : nStartAfter + 1;
    for (int i = 0; i < nCount; ++i)
    {
        const int nIndex = (nFirst + i) % nCount;
        if (pCombo->itemText(nIndex).startsWith(prefix, Qt::CaseInsensitive))
        {
            pCombo->setCurrentIndex(nIndex);
            return nIndex;
        }
    }
    return CB_ERR;
}

int CComboBox::SetDroppedWidth(UINT nWidth)
{
    auto* pCombo = dynamic_cast<CComboWidget*>(Combo(this));
    if (!pCombo)
        return CB_ERR;
    pCombo->m_nDroppedWidth = static_cast<int>(nWidth);
    pCombo->view()->setMinimumWidth(pCombo->m_nDroppedWidth);
    return GetDroppedWidth();
}

int CComboBox::GetDroppedWidth() const
{
    const auto* pCombo = dynamic_cast<const CComboWidget*>(Combo(this));
    return pCombo ? std::max(pCombo->m_nDroppedWidth, pCombo->width()) : CB_ERR;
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
    QComboBox* pCombo = Combo(this);
    if (pCombo && pCombo->isEditable())
        pCombo->setEditText(ToQString(strText));
    else if (pCombo)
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
    if (nIndex == -1)
        pCombo->FitFieldHeight();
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
