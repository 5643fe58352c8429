#include "platform/ui/ComboBox.h"

#include <QComboBox>

#include "platform/ui/QtText.h"

namespace
{
QComboBox* Combo(const CWnd* pWnd)
{
    return qobject_cast<QComboBox*>(pWnd->GetWidget());
}
} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("ComboBox", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CComboBox::CreateWidget(QWidget* pParentWidget, DWORD)
{
    auto* pCombo = new QComboBox(pParentWidget);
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
