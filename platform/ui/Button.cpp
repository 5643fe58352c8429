#include "platform/ui/Button.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/QtText.h"

namespace
{
void NotifyClicked(QWidget* pWidget)
{
    CWnd* pWnd = CWnd::FromWidget(pWidget);
    CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr;
    if (pParent)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(pWnd->GetDlgCtrlID()), BN_CLICKED),
                             reinterpret_cast<LPARAM>(pWnd->m_hWnd));
}

// Check boxes and radio buttons that are not automatic keep their state until the program sets it.
template <class TButton> class CCheckWidget : public TButton
{
public:
    CCheckWidget(QWidget* pParent, bool bAuto) : TButton(pParent), m_bAuto(bAuto)
    {
        this->setAutoExclusive(false);
        QObject::connect(this, &QAbstractButton::clicked, this, [this] { NotifyClicked(this); });
    }

protected:
    void nextCheckState() override
    {
        if (m_bAuto)
            TButton::nextCheckState();
    }

private:
    bool m_bAuto;
};

DWORD ButtonType(DWORD dwStyle)
{
    return dwStyle & BS_TYPEMASK;
}
} // namespace

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("Button", lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CButton::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    switch (ButtonType(dwStyle))
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        return new CCheckWidget<QCheckBox>(pParentWidget, ButtonType(dwStyle) == BS_AUTOCHECKBOX);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return new CCheckWidget<QRadioButton>(pParentWidget, ButtonType(dwStyle) == BS_AUTORADIOBUTTON);
    case BS_GROUPBOX:
        return new QGroupBox(pParentWidget);
    default:
    {
        auto* pButton = new QPushButton(pParentWidget);
        pButton->setDefault(ButtonType(dwStyle) == BS_DEFPUSHBUTTON);
        pButton->setAutoDefault(false);
        QObject::connect(pButton, &QPushButton::clicked, pButton, [pButton] { NotifyClicked(pButton); });
        return pButton;
    }
    }
}

void CButton::SetWidgetText(const CString& strText)
{
    QWidget* pWidget = GetWidget();
    if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
        pButton->setText(ToQString(strText));
    else if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget))
        pGroup->setTitle(ToQString(strText));
}

CString CButton::GetWidgetText() const
{
    const QWidget* pWidget = GetWidget();
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(pWidget))
        return FromQString(pButton->text());
    if (const auto* pGroup = qobject_cast<const QGroupBox*>(pWidget))
        return FromQString(pGroup->title());
    return CString();
}

int CButton::GetCheck() const
{
    const auto* pButton = qobject_cast<const QAbstractButton*>(GetWidget());
    if (const auto* pCheck = qobject_cast<const QCheckBox*>(pButton))
        return pCheck->checkState() == Qt::PartiallyChecked ? static_cast<int>(BST_INDETERMINATE)
               : pCheck->isChecked()                        ? static_cast<int>(BST_CHECKED)
                                                            : static_cast<int>(BST_UNCHECKED);
    return pButton && pButton->isCheckable() && pButton->isChecked() ? static_cast<int>(BST_CHECKED)
                                                                     : static_cast<int>(BST_UNCHECKED);
}

void CButton::SetCheck(int nCheck)
{
    auto* pButton = qobject_cast<QAbstractButton*>(GetWidget());
    if (auto* pCheck = qobject_cast<QCheckBox*>(pButton))
    {
        pCheck->setTristate(nCheck == static_cast<int>(BST_INDETERMINATE) || pCheck->isTristate());
        pCheck->setCheckState(nCheck == static_cast<int>(BST_INDETERMINATE) ? Qt::PartiallyChecked
                              : nCheck                                      ? Qt::Checked
                                                                            : Qt::Unchecked);
    }
    else if (pButton && pButton->isCheckable())
        pButton->setChecked(nCheck != 0);
}

void CButton::Click()
{
    if (auto* pButton = qobject_cast<QAbstractButton*>(GetWidget()))
        pButton->click();
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == BM_GETCHECK)
        return GetCheck();
    if (message == BM_SETCHECK)
    {
        SetCheck(static_cast<int>(wParam));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}
