#include "tour/TourControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>
#include <cctype>

#include "controls/CollapsiblePanel.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Icon.h"
#include "platform/ui/IconData.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/QtText.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Module.h"
#include "shell/ResourceInfo.h"

namespace
{
struct NamedKey_t
{
    UINT nVirtKey;
    Qt::Key key;
    const char* pszText;
};

constexpr NamedKey_t NAMED_KEYS[] = {
    {VK_TAB, Qt::Key_Tab, "\t"},
    {VK_RETURN, Qt::Key_Return, "\r"},
    {VK_ESCAPE, Qt::Key_Escape, "\x1B"},
    {VK_SPACE, Qt::Key_Space, " "},
    {VK_DELETE, Qt::Key_Delete, ""},
    {VK_BACK, Qt::Key_Backspace, ""},
    {VK_HOME, Qt::Key_Home, ""},
    {VK_END, Qt::Key_End, ""},
    {VK_LEFT, Qt::Key_Left, ""},
    {VK_RIGHT, Qt::Key_Right, ""},
    {VK_UP, Qt::Key_Up, ""},
    {VK_DOWN, Qt::Key_Down, ""},
    {'A', Qt::Key_A, ""},
    {'O', Qt::Key_O, ""},
    {'V', Qt::Key_V, ""},
    {VK_F4, Qt::Key_F4, ""},
    {VK_F5, Qt::Key_F5, ""},
};

// The key a keyboard sends with a printable character: Qt numbers those keys by their upper-case code.
Qt::Key KeyOf(char c)
{
    const auto uc = static_cast<unsigned char>(c);
    if (uc < 0x20 || uc > 0x7E)
        return Qt::Key_unknown;
    return static_cast<Qt::Key>(std::toupper(uc));
}

void SendKey(QWidget* pWidget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(pWidget, &release);
}

void SendMouse(QWidget* pWidget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, QPointF(local), QPointF(pWidget->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(pWidget, &event);
}

// The widget under the point of the window's client area (its centre without one), and the point
// in that widget; null for a window without a widget.
QWidget* MouseTarget(CWnd* pWnd, const POINT* pPoint, QPoint* pOut)
{
    QWidget* pWidget = pWnd->GetWidget();
    if (!pWidget)
        return nullptr;
    const QPoint local = pPoint ? QPoint(pPoint->x, pPoint->y) : pWidget->rect().center();
    QWidget* pTarget = pWidget->childAt(local);
    if (!pTarget)
        pTarget = pWidget;
    *pOut = pTarget == pWidget ? local : pTarget->mapFrom(pWidget, local);
    return pTarget;
}

// Where keys typed into the window go: the focused widget inside it, or the window itself.
QWidget* KeyTarget(CWnd* pWnd)
{
    QWidget* pWidget = pWnd->GetWidget();
    QWidget* pFocus = QApplication::focusWidget();
    return pFocus && (pFocus == pWidget || pWidget->isAncestorOf(pFocus)) ? pFocus : pWidget;
}

void CollectDescendants(CWnd* pParent, std::vector<CWnd*>* pWindows)
{
    for (CWnd* pChild = pParent->GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
    {
        pWindows->push_back(pChild);
        CollectDescendants(pChild, pWindows);
    }
}

CString ShownText(const CWnd* pWnd)
{
    CString strText;
    pWnd->GetWindowText(strText);
    strText.Remove('&');
    return strText;
}

// With bShownOnly only a control the user sees: pages of one layout may lie hidden behind it.
CWnd* FindDescendant(CWnd* pParent, UINT nID, bool bShownOnly)
{
    for (CWnd* pChild = pParent->GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
    {
        if (static_cast<UINT>(pChild->GetDlgCtrlID()) == nID &&
            (!bShownOnly || (pChild->GetWidget() && pChild->GetWidget()->isVisible())))
            return pChild;
        if (CWnd* pFound = FindDescendant(pChild, nID, bShownOnly))
            return pFound;
    }
    return nullptr;
}

// The index of the item with the text in an item view's first column, invalid when none has it.
QModelIndex FindItem(const QAbstractItemView* pView, const QString& text)
{
    const QAbstractItemModel* pModel = pView->model();
    for (int iRow = 0; pModel && iRow < pModel->rowCount(pView->rootIndex()); ++iRow)
    {
        const QModelIndex index = pModel->index(iRow, 0, pView->rootIndex());
        if (pModel->data(index).toString() == text)
            return index;
    }
    return {};
}
} // namespace

std::string TourIdName(UINT nID)
{
    static const CResourceInfo s_names;
    const CString strName = s_names.GetIdName(static_cast<int>(nID));
    return (strName.IsEmpty() ? std::string("id") : std::string(strName.GetString())) + " (" +
           std::to_string(nID) + ")";
}

CString TourShownText(CWnd* pWnd)
{
    QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    if (const auto* pPlain = qobject_cast<QPlainTextEdit*>(pWidget))
        return FromQString(pPlain->toPlainText());
    if (const auto* pRich = qobject_cast<QTextEdit*>(pWidget))
        return FromQString(pRich->toPlainText());
    if (const auto* pLine = qobject_cast<QLineEdit*>(pWidget))
        return FromQString(pLine->text());
    CString strText;
    if (pWnd)
        pWnd->GetWindowText(strText);
    return strText;
}

namespace tour_input
{
void Click(CWnd* pWnd, const POINT* pPoint, bool bDouble)
{
    QPoint point;
    QWidget* pTarget = MouseTarget(pWnd, pPoint, &point);
    if (!pTarget)
        return;
    SendMouse(pTarget, QEvent::MouseMove, point, Qt::NoButton);
    SendMouse(pTarget, QEvent::MouseButtonPress, point, Qt::LeftButton);
    SendMouse(pTarget, QEvent::MouseButtonRelease, point, Qt::NoButton);
    if (bDouble)
    {
        SendMouse(pTarget, QEvent::MouseButtonDblClick, point, Qt::LeftButton);
        SendMouse(pTarget, QEvent::MouseButtonRelease, point, Qt::NoButton);
    }
    PumpPendingMessages();
}

void RightClick(CWnd* pWnd, const POINT* pPoint)
{
    QPoint point;
    QWidget* pTarget = MouseTarget(pWnd, pPoint, &point);
    if (!pTarget)
        return;
    SendMouse(pTarget, QEvent::MouseMove, point, Qt::NoButton);
    SendMouse(pTarget, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
    SendMouse(pTarget, QEvent::MouseButtonRelease, point, Qt::NoButton, Qt::RightButton);
    PumpPendingMessages();
}

void ClickScrollArrow(CWnd* pScroll, bool bForward)
{
    CRect client;
    pScroll->GetClientRect(&client);
    const POINT arrow{bForward ? client.Width() - 2 : 2, client.Height() / 2};
    Click(pScroll, &arrow);
}

void Drag(CWnd* pWnd, POINT from, POINT to)
{
    QPoint start;
    QWidget* pTarget = MouseTarget(pWnd, &from, &start);
    if (!pTarget)
        return;
    const QPoint end = start + QPoint(to.x - from.x, to.y - from.y);
    SendMouse(pTarget, QEvent::MouseMove, start, Qt::NoButton);
    SendMouse(pTarget, QEvent::MouseButtonPress, start, Qt::LeftButton);
    PumpPendingMessages();
    SendMouse(pTarget, QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
    SendMouse(pTarget, QEvent::MouseMove, end, Qt::LeftButton);
    SendMouse(pTarget, QEvent::MouseButtonRelease, end, Qt::NoButton);
    PumpPendingMessages();
}

void MoveMouse(CWnd* pWnd, const POINT* pPoint)
{
    QPoint point;
    QWidget* pTarget = MouseTarget(pWnd, pPoint, &point);
    if (!pTarget)
        return;
    SendMouse(pTarget, QEvent::MouseMove, point, Qt::NoButton);
    PumpPendingMessages();
}

void TypeKeys(CWnd* pWnd, const CString& strText)
{
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        QWidget* pTarget = KeyTarget(pWnd);
        if (strText[i] == '\n')
            SendKey(pTarget, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else
            SendKey(pTarget, Qt::Key_unknown, Qt::NoModifier, ToQString(CString(strText[i], 1)));
    }
    PumpPendingMessages();
}

void PressKey(CWnd* pWnd, UINT nVirtKey, bool bControl)
{
    for (const NamedKey_t& named : NAMED_KEYS)
        if (named.nVirtKey == nVirtKey)
        {
            SendKey(KeyTarget(pWnd), named.key, bControl ? Qt::ControlModifier : Qt::NoModifier,
                    bControl ? QString() : QString::fromLatin1(named.pszText));
            break;
        }
    PumpPendingMessages();
}
void Resize(CWnd* pWnd, int cx, int cy)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    if (CWnd* pParent = pWnd->GetParent())
        pParent->ScreenToClient(&rect);
    pWnd->MoveWindow(rect.left, rect.top, cx, cy);
    PumpPendingMessages();
}

void ClickHeader(CWnd* pWnd, const CCollapsiblePanel& group)
{
    const RECT& header = group.GetHeaderRect();
    const POINT centre{(header.left + header.right) / 2, (header.top + header.bottom) / 2};
    Click(pWnd, &centre);
}
} // namespace tour_input

namespace
{
// A click, then the update pass that the program's loop runs once the click is handled and the
// loop is idle: the window's controls show the states the click left.
void ClickThenIdle(CWnd* pControl)
{
    tour_input::Click(pControl);
    if (CWinApp* pApp = AfxGetApp())
        pApp->OnIdle(0);
}
} // namespace

CTourControls::CTourControls(CWnd* pWindow, const CString& strName)
    : m_pWindow(pWindow), m_hWnd(pWindow ? pWindow->GetSafeHwnd() : nullptr), m_strName(strName)
{
}

CWnd* CTourControls::Live() const
{
    if (m_hWnd)
        return CWnd::FromHandle(m_hWnd);
    // Not made yet when the controls were named: its object must still be there.
    return m_pWindow && m_pWindow->GetSafeHwnd() ? m_pWindow : nullptr;
}

UINT CTourControls::FindByText(const CString& strText) const
{
    std::vector<CWnd*> arrWindows;
    if (CWnd* pWindow = Live())
        CollectDescendants(pWindow, &arrWindows);
    for (CWnd* pWnd : arrWindows)
        if (ShownText(pWnd) == strText)
            return static_cast<UINT>(pWnd->GetDlgCtrlID());
    return 0;
}

UINT CTourControls::FindLabelled(const CString& strLabel) const
{
    std::vector<CWnd*> arrWindows;
    if (CWnd* pWindow = Live())
        CollectDescendants(pWindow, &arrWindows);
    for (std::size_t i = 0; i + 1 < arrWindows.size(); ++i)
        if (ShownText(arrWindows[i]) == strLabel)
            return static_cast<UINT>(arrWindows[i + 1]->GetDlgCtrlID());
    return 0;
}

CWnd* CTourControls::GetControl(UINT nID) const
{
    CWnd* pWindow = Live();
    if (!pWindow)
        return nullptr;
    CWnd* pShown = FindDescendant(pWindow, nID, true);
    return pShown ? pShown : FindDescendant(pWindow, nID, false);
}

::testing::AssertionResult CTourControls::Failure(UINT nID, const std::string& strWhat) const
{
    return ::testing::AssertionFailure()
           << m_strName.GetString() << ", control " << TourIdName(nID) << ": " << strWhat;
}

::testing::AssertionResult CTourControls::Reach(UINT nID, CWnd** ppControl) const
{
    CWnd* pControl = GetControl(nID);
    if (!pControl || !pControl->GetWidget())
        return Failure(nID, "no such control");
    if (!pControl->GetWidget()->isVisible())
        return Failure(nID, "not shown");
    if (!pControl->GetWidget()->isEnabled())
        return Failure(nID, "disabled");
    *ppControl = pControl;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CTourControls::Press(UINT nID) const
{
    CWnd* pControl = nullptr;
    if (::testing::AssertionResult reached = Reach(nID, &pControl); !reached)
        return reached;
    if (!qobject_cast<QAbstractButton*>(pControl->GetWidget()))
        return Failure(nID, "not a button");
    ClickThenIdle(pControl);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CTourControls::Check(UINT nID, bool bChecked) const
{
    CWnd* pControl = nullptr;
    if (::testing::AssertionResult reached = Reach(nID, &pControl); !reached)
        return reached;
    auto* pButton = qobject_cast<QAbstractButton*>(pControl->GetWidget());
    if (!pButton || !pButton->isCheckable())
        return Failure(nID, "not a check box");
    // A three-state box may pass through its third state first.
    for (int i = 0; i < 3 && pButton->isChecked() != bChecked; ++i)
        ClickThenIdle(pControl);
    if (pButton->isChecked() != bChecked)
        return Failure(nID, bChecked ? "does not take the tick" : "keeps its tick");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CTourControls::Type(UINT nID, const CString& strText) const
{
    CWnd* pControl = nullptr;
    if (::testing::AssertionResult reached = Reach(nID, &pControl); !reached)
        return reached;
    QWidget* pWidget = pControl->GetWidget();
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget); pCombo && pCombo->lineEdit())
        pWidget = pCombo->lineEdit();
    const auto* pLine = qobject_cast<QLineEdit*>(pWidget);
    if (!pLine && !qobject_cast<QPlainTextEdit*>(pWidget) && !qobject_cast<QTextEdit*>(pWidget))
        return Failure(nID, "not a text field");
    if (pLine && pLine->isReadOnly())
        return Failure(nID, "read-only");
    pWidget->setFocus(Qt::MouseFocusReason);
    PumpPendingMessages();
    SendKey(pWidget, Qt::Key_A, Qt::ControlModifier, QString());
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        if (strText[i] == '\n')
            SendKey(pWidget, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        else
            SendKey(pWidget, KeyOf(strText[i]), Qt::NoModifier, ToQString(CString(strText[i], 1)));
    }
    PumpPendingMessages();
    CString strShown = strText;
    strShown.Remove('\n');
    if (pLine && FromQString(pLine->text()) != strShown)
        return Failure(nID, "shows \"" + std::string(FromQString(pLine->text()).GetString()) +
                                "\" after the typing");
    SendKey(pWidget, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    PumpPendingMessages();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CTourControls::Choose(UINT nID, const CString& strItem) const
{
    CWnd* pControl = nullptr;
    if (::testing::AssertionResult reached = Reach(nID, &pControl); !reached)
        return reached;
    const QString item = ToQString(strItem);
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl->GetWidget()))
    {
        const int iIndex = pCombo->findText(item, Qt::MatchExactly);
        if (iIndex < 0)
        {
            std::string strItems;
            for (const CString& strShown : GetItems(nID))
                strItems += " \"" + std::string(strShown.GetString()) + "\"";
            return Failure(nID, "has no item \"" + std::string(strItem.GetString()) + "\"; it holds" +
                                    (strItems.empty() ? std::string(" nothing") : strItems));
        }
        // As a click in the open list: the item becomes the current one and the box tells it.
        pCombo->setCurrentIndex(iIndex);
        emit pCombo->activated(iIndex);
        emit pCombo->textActivated(pCombo->itemText(iIndex));
        PumpPendingMessages();
        return ::testing::AssertionSuccess();
    }
    if (auto* pView = qobject_cast<QAbstractItemView*>(pControl->GetWidget()))
    {
        const QModelIndex index = FindItem(pView, item);
        if (!index.isValid())
            return Failure(nID, "has no item \"" + std::string(strItem.GetString()) + "\"");
        pView->scrollTo(index);
        const QPoint point = pView->visualRect(index).center();
        SendMouse(pView->viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        SendMouse(pView->viewport(), QEvent::MouseButtonRelease, point, Qt::NoButton);
        PumpPendingMessages();
        return ::testing::AssertionSuccess();
    }
    return Failure(nID, "not a combo box or list");
}

::testing::AssertionResult CTourControls::Open(UINT nID, const CString& strItem) const
{
    CWnd* pControl = nullptr;
    if (::testing::AssertionResult reached = Reach(nID, &pControl); !reached)
        return reached;
    auto* pView = qobject_cast<QAbstractItemView*>(pControl->GetWidget());
    if (!pView)
        return Failure(nID, "not a list");
    const QModelIndex index = FindItem(pView, ToQString(strItem));
    if (!index.isValid())
        return Failure(nID, "has no item \"" + std::string(strItem.GetString()) + "\"");
    pView->scrollTo(index);
    const QPoint point = pView->visualRect(index).center();
    SendMouse(pView->viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton);
    SendMouse(pView->viewport(), QEvent::MouseButtonRelease, point, Qt::NoButton);
    SendMouse(pView->viewport(), QEvent::MouseButtonDblClick, point, Qt::LeftButton);
    SendMouse(pView->viewport(), QEvent::MouseButtonRelease, point, Qt::NoButton);
    PumpPendingMessages();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CTourControls::Tick(UINT nID, const CString& strItem, bool bChecked) const
{
    if (::testing::AssertionResult chosen = Choose(nID, strItem); !chosen)
        return chosen;
    auto* pView = qobject_cast<QAbstractItemView*>(GetControl(nID)->GetWidget());
    const QModelIndex index = FindItem(pView, ToQString(strItem));
    const auto ticked = [&index] { return index.data(Qt::CheckStateRole).toInt() == Qt::Checked; };
    if (!index.isValid() || !(index.flags() & Qt::ItemIsUserCheckable))
        return Failure(nID, "has no tick beside \"" + std::string(strItem.GetString()) + "\"");
    // The space bar ticks the current item, as a click in its box does.
    if (ticked() != bChecked)
        SendKey(pView, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    PumpPendingMessages();
    if (ticked() != bChecked)
        return Failure(nID, "does not take the space bar on \"" + std::string(strItem.GetString()) + "\"");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CTourControls::ChooseTreePath(UINT nID, const std::vector<CString>& arrPath) const
{
    CWnd* pControl = nullptr;
    if (::testing::AssertionResult reached = Reach(nID, &pControl); !reached)
        return reached;
    auto* pTree = qobject_cast<QTreeWidget*>(pControl->GetWidget());
    if (!pTree)
        return Failure(nID, "not a tree");
    QTreeWidgetItem* pParent = nullptr;
    for (const CString& strStep : arrPath)
    {
        if (pParent)
            pTree->expandItem(pParent);
        PumpPendingMessages();
        const int iCount = pParent ? pParent->childCount() : pTree->topLevelItemCount();
        QTreeWidgetItem* pFound = nullptr;
        std::string strShown;
        for (int i = 0; i < iCount && !pFound; ++i)
        {
            QTreeWidgetItem* pItem = pParent ? pParent->child(i) : pTree->topLevelItem(i);
            strShown += " \"" + pItem->text(0).toStdString() + "\"";
            if (pItem->text(0) == ToQString(strStep))
                pFound = pItem;
        }
        if (!pFound)
            return Failure(nID, "has no item \"" + std::string(strStep.GetString()) + "\" there; it shows" +
                                    (strShown.empty() ? std::string(" nothing") : strShown));
        pTree->scrollToItem(pFound);
        const QPoint point = pTree->visualItemRect(pFound).center();
        SendMouse(pTree->viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton);
        SendMouse(pTree->viewport(), QEvent::MouseButtonRelease, point, Qt::NoButton);
        PumpPendingMessages();
        pParent = pFound;
    }
    return ::testing::AssertionSuccess();
}

CString CTourControls::GetText(UINT nID) const
{
    CWnd* pControl = GetControl(nID);
    if (!pControl)
        return CString();
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl->GetWidget()))
        return FromQString(pCombo->currentText());
    CString strText;
    pControl->GetWindowText(strText);
    return strText;
}

std::vector<CString> CTourControls::GetItems(UINT nID) const
{
    std::vector<CString> arrItems;
    CWnd* pControl = GetControl(nID);
    if (!pControl)
        return arrItems;
    if (auto* pCombo = qobject_cast<QComboBox*>(pControl->GetWidget()))
        for (int i = 0; i < pCombo->count(); ++i)
            arrItems.push_back(FromQString(pCombo->itemText(i)));
    else if (auto* pView = qobject_cast<QAbstractItemView*>(pControl->GetWidget()); pView && pView->model())
        for (int i = 0; i < pView->model()->rowCount(pView->rootIndex()); ++i)
            arrItems.push_back(FromQString(
                pView->model()->data(pView->model()->index(i, 0, pView->rootIndex())).toString()));
    return arrItems;
}

bool CTourControls::IsEnabled(UINT nID) const
{
    CWnd* pControl = GetControl(nID);
    return pControl && pControl->GetWidget() && pControl->GetWidget()->isEnabled();
}

bool CTourControls::IsChecked(UINT nID) const
{
    CWnd* pControl = GetControl(nID);
    auto* pButton = pControl ? qobject_cast<QAbstractButton*>(pControl->GetWidget()) : nullptr;
    return pButton && pButton->isChecked();
}

::testing::AssertionResult CTourControls::ShowsPicture(UINT nID, UINT nIcon) const
{
    CWnd* pButton = GetControl(nID);
    if (!pButton)
        return ::testing::AssertionFailure() << m_strName.GetString() << " has no button " << nID;
    CString strText;
    pButton->GetWindowText(strText);
    if (!strText.IsEmpty())
        return ::testing::AssertionFailure() << "button " << nID << " of " << m_strName.GetString()
                                             << " says \"" << strText.GetString() << "\"";
    const HICON__* pShown =
        LookUpIcon(reinterpret_cast<HICON>(pButton->SendMessage(BM_GETIMAGE, IMAGE_ICON, 0)));
    if (!pShown || pShown->arrFrames.empty())
        return ::testing::AssertionFailure()
               << "button " << nID << " of " << m_strName.GetString() << " shows no picture";
    const QImage& shown = pShown->arrFrames.front().image;
    const auto hExpected =
        static_cast<HICON>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<int>(nIcon)),
                                     IMAGE_ICON, shown.width(), shown.height(), LR_DEFAULTCOLOR));
    const HICON__* pExpected = LookUpIcon(hExpected);
    const bool bSame =
        pExpected && !pExpected->arrFrames.empty() && pExpected->arrFrames.front().image == shown;
    DestroyIcon(hExpected);
    if (!bSame)
        return ::testing::AssertionFailure()
               << "button " << nID << " of " << m_strName.GetString() << " does not show picture " << nIcon;
    return ::testing::AssertionSuccess();
}
