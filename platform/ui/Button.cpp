#include "platform/ui/Button.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <type_traits>

#include "platform/ui/IconData.h"
#include "platform/ui/OwnerDraw.h"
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

bool IsAutoRadio(const CWnd* pWnd)
{
    return dynamic_cast<const CButton*>(pWnd) && (pWnd->GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// An automatic radio button's group: the run of automatic radio buttons around it among its
// siblings in creation order, a WS_GROUP style starting a new group. Every other one of the group
// is cleared, as a click on one of them does on the desktop the dialogs were made for.
void ClearOtherRadiosOfGroup(QWidget* pWidget)
{
    CWnd* pWnd = CWnd::FromWidget(pWidget);
    if (!pWnd)
        return;
    CWnd* pFirst = pWnd;
    while (!(pFirst->GetStyle() & WS_GROUP))
    {
        CWnd* pPrevious = pFirst->GetWindow(GW_HWNDPREV);
        if (!IsAutoRadio(pPrevious))
            break;
        pFirst = pPrevious;
    }
    for (CWnd* pSibling = pFirst; IsAutoRadio(pSibling); pSibling = pSibling->GetWindow(GW_HWNDNEXT))
    {
        if (pSibling != pFirst && (pSibling->GetStyle() & WS_GROUP))
            break;
        if (pSibling != pWnd)
            if (auto* pButton = qobject_cast<QAbstractButton*>(pSibling->GetWidget()))
                pButton->setChecked(false);
    }
}

// Check boxes and radio buttons that are not automatic keep their state until the program sets it.
// A click on an automatic radio button checks it, even when it was checked, and clears the others
// of its group.
template <class TButton> class CCheckWidget : public TButton
{
public:
    // bRadio: a radio button, drawn as TButton shows it (a push-like one is a push button).
    CCheckWidget(QWidget* pParent, bool bAuto, bool bRadio = std::is_same_v<TButton, QRadioButton>)
        : TButton(pParent), m_bAuto(bAuto), m_bRadio(bRadio)
    {
        this->setAutoExclusive(false);
        QObject::connect(this, &QAbstractButton::clicked, this, [this] { NotifyClicked(this); });
    }

protected:
    // The whole window takes the click, also beside a short text, as the program's dialogs expect
    // of their wide boxes.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    void nextCheckState() override
    {
        if (!m_bAuto)
            return;
        if (m_bRadio)
        {
            this->setChecked(true);
            ClearOtherRadiosOfGroup(this);
        }
        else
            TButton::nextCheckState();
    }

private:
    bool m_bAuto;
    bool m_bRadio;
};

// Every change of the look asks the owner to draw again.
class COwnerDrawWidget : public QPushButton
{
public:
    explicit COwnerDrawWidget(QWidget* pParent) : QPushButton(pParent)
    {
        setAutoDefault(false);
        QObject::connect(this, &QPushButton::clicked, this, [this] { NotifyClicked(this); });
        QObject::connect(this, &QPushButton::pressed, this, [this] { Redraw(); });
        QObject::connect(this, &QPushButton::released, this, [this] { Redraw(); });
    }

protected:
    void focusInEvent(QFocusEvent* pEvent) override
    {
        QPushButton::focusInEvent(pEvent);
        Redraw();
    }
    void focusOutEvent(QFocusEvent* pEvent) override
    {
        QPushButton::focusOutEvent(pEvent);
        Redraw();
    }
    void changeEvent(QEvent* pEvent) override
    {
        QPushButton::changeEvent(pEvent);
        if (pEvent->type() == QEvent::EnabledChange)
            Redraw();
    }

private:
    void Redraw()
    {
        if (CWnd* pWnd = CWnd::FromWidget(this))
            pWnd->Invalidate(FALSE);
    }
};

DWORD ButtonType(DWORD dwStyle)
{
    return dwStyle & BS_TYPEMASK;
}

// The handle stays on the widget, so that it passes with the window to another object. The button
// shows a copy of the icon's image: the caller may destroy the icon whenever it likes.
LRESULT SetOrGetImage(QWidget* pWidget, bool bSet, WPARAM wParam, LPARAM lParam)
{
    auto* pButton = qobject_cast<QAbstractButton*>(pWidget);
    if (!pButton || wParam != IMAGE_ICON)
        return 0;
    const char* pszProperty = "zoltButtonImage";
    const LRESULT previous = static_cast<LRESULT>(pButton->property(pszProperty).toLongLong());
    if (!bSet)
        return previous;
    const HICON hIcon = reinterpret_cast<HICON>(lParam);
    const HICON__* pIcon = LookUpIcon(hIcon);
    pButton->setProperty(pszProperty, QVariant::fromValue<qlonglong>(pIcon ? lParam : 0));
    if (pIcon && !pIcon->arrFrames.empty())
    {
        const QImage& image = pIcon->arrFrames.front().image;
        pButton->setIcon(QIcon(QPixmap::fromImage(image)));
        pButton->setIconSize(image.size());
    }
    else
        pButton->setIcon(QIcon());
    return previous;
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
        if (dwStyle & BS_PUSHLIKE)
        {
            auto* pButton =
                new CCheckWidget<QPushButton>(pParentWidget, ButtonType(dwStyle) == BS_AUTOCHECKBOX);
            pButton->setCheckable(true);
            pButton->setAutoDefault(false);
            return pButton;
        }
        return new CCheckWidget<QCheckBox>(pParentWidget, ButtonType(dwStyle) == BS_AUTOCHECKBOX);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        if (dwStyle & BS_PUSHLIKE)
        {
            auto* pButton =
                new CCheckWidget<QPushButton>(pParentWidget, ButtonType(dwStyle) == BS_AUTORADIOBUTTON, true);
            pButton->setCheckable(true);
            pButton->setAutoDefault(false);
            return pButton;
        }
        return new CCheckWidget<QRadioButton>(pParentWidget, ButtonType(dwStyle) == BS_AUTORADIOBUTTON);
    case BS_GROUPBOX:
    {
        // A frame only: clicks on it reach the window it stands in, which may fold it away.
        auto* pGroup = new QGroupBox(pParentWidget);
        pGroup->setAttribute(Qt::WA_TransparentForMouseEvents);
        return pGroup;
    }
    case BS_OWNERDRAW:
        return new COwnerDrawWidget(pParentWidget);
    default:
    {
        auto* pButton = new QPushButton(pParentWidget);
        pButton->setDefault(ButtonType(dwStyle) == BS_DEFPUSHBUTTON);
        pButton->setAutoDefault(false);
        pButton->setFlat((dwStyle & BS_FLAT) != 0);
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
    if (message == BM_CLICK)
    {
        Click();
        return 0;
    }
    if (message == BM_SETIMAGE || message == BM_GETIMAGE)
        return SetOrGetImage(GetWidget(), message == BM_SETIMAGE, wParam, lParam);
    if (message == WM_PAINT && ButtonType(GetStyle()) == BS_OWNERDRAW)
    {
        const auto* pButton = qobject_cast<const QAbstractButton*>(GetWidget());
        const UINT nState = pButton ? (pButton->isDown() ? ODS_SELECTED : 0u) |
                                          (pButton->hasFocus() ? ODS_FOCUS : 0u) |
                                          (pButton->isEnabled() ? 0u : ODS_DISABLED)
                                    : 0u;
        PaintOwnerDrawnControl(this, ODT_BUTTON, nState, [this](LPDRAWITEMSTRUCT pItem) { DrawItem(pItem); });
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return AnswerDrawItem(message, lParam, pResult, [this](LPDRAWITEMSTRUCT pItem) { DrawItem(pItem); }) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
