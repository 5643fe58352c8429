#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QCursor>
#include <QDockWidget>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <new>
#include <utility>

#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WindowImage.h"
#include "platform/win/LogSink.h"
#include "platform/win/Resources.h"

struct CToolBar::Buttons
{
    std::vector<TBBUTTON> arrButtons;
    // One item of the widget per button, index for index; they belong to the widget.
    std::vector<QAction*> arrItems;
    QPointer<QToolBar> pWidget;
    HWND hBar = nullptr;
    HIMAGELIST hImageList = nullptr;
    DWORD dwExStyle = 0;
    // The bar paints the buttons (SetButtonsPaintedByBar).
    bool bBarPaints = false;
    // Around the buttons: the bar's frame and margins (CalcInsideRect).
    QMargins margins;
    int nHotItem = -1;
    // While a batch of changes runs, the bar fits itself to its buttons once, at the end.
    int nBatches = 0;
    bool bFitPending = false;

    bool IsValidIndex(int nIndex) const
    {
        return nIndex >= 0 && nIndex < static_cast<int>(arrButtons.size());
    }
    int IndexOfCommand(UINT nID) const
    {
        for (std::size_t i = 0; i < arrButtons.size(); ++i)
            if (static_cast<UINT>(arrButtons[i].idCommand) == nID)
                return static_cast<int>(i);
        return -1;
    }
};

namespace
{
std::map<UINT, std::vector<UINT>> g_mapToolBarResources;

// The width of a separator whose button gives none.
constexpr int DEFAULT_SEPARATOR_WIDTH = 8;

bool IsSeparator(const TBBUTTON& button)
{
    return (button.fsStyle & TBSTYLE_SEP) != 0;
}

// A bar that paints its buttons shows every change of theirs at its next paint.
void RepaintBar(const CToolBar::Buttons& buttons)
{
    if (!buttons.bBarPaints)
        return;
    if (CWnd* pBar = CWnd::FromHandle(buttons.hBar))
        pBar->Invalidate(FALSE);
}

bool IsUpright(const QWidget* pItem)
{
    const auto* pBar = qobject_cast<const QToolBar*>(pItem->parentWidget());
    return pBar && pBar->orientation() == Qt::Vertical;
}

// The place of a separator: its width along the bar, a line across it unless the bar paints.
class CToolBarSeparator : public QWidget
{
public:
    CToolBarSeparator(QWidget* pParent, std::weak_ptr<CToolBar::Buttons> pButtons)
        : QWidget(pParent), m_pButtons(std::move(pButtons))
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // FALSE when the extent is the one it had.
    bool SetExtent(int nExtent)
    {
        if (nExtent == m_nExtent)
            return false;
        m_nExtent = nExtent;
        updateGeometry();
        return true;
    }
    QSize sizeHint() const override
    {
        const int nAcross = style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, this);
        return IsUpright(this) ? QSize(nAcross, m_nExtent) : QSize(m_nExtent, nAcross);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const auto pButtons = m_pButtons.lock();
        if (pButtons && pButtons->bBarPaints)
            return;
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        if (!IsUpright(this))
            option.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
    }

private:
    std::weak_ptr<CToolBar::Buttons> m_pButtons;
    int m_nExtent = DEFAULT_SEPARATOR_WIDTH;
};

void SetHotItem(CToolBar::Buttons& buttons, int nIndex);
void FitToButtons(CToolBar::Buttons& buttons);

// A batch of changes to the buttons: each would lay the whole bar out again. Meanwhile the bar's
// layout rests; the new items show at once, since Qt's toolbar layout, showing them one by one
// itself, would lay the bar out again for each.
class CButtonBatch
{
public:
    explicit CButtonBatch(CToolBar::Buttons& buttons) : m_buttons(buttons)
    {
        QLayout* pLayout = Layout();
        if (m_buttons.nBatches++ == 0 && pLayout && pLayout->isEnabled())
        {
            pLayout->setEnabled(false);
            m_bLayoutRests = true;
        }
    }
    ~CButtonBatch()
    {
        if (m_bLayoutRests)
            if (QLayout* pLayout = Layout())
                pLayout->setEnabled(true);
        if (--m_buttons.nBatches == 0 && std::exchange(m_buttons.bFitPending, false))
            FitToButtons(m_buttons);
    }
    CButtonBatch(const CButtonBatch&) = delete;
    CButtonBatch& operator=(const CButtonBatch&) = delete;

private:
    QLayout* Layout() const { return m_buttons.pWidget ? m_buttons.pWidget->layout() : nullptr; }

    CToolBar::Buttons& m_buttons;
    bool m_bLayoutRests = false;
};

// A button of the bar. A press on a drop-down button's arrow (on the whole button without
// TBSTYLE_EX_DRAWDDARROWS) asks the bar's owner for the drop-down instead of clicking.
class CToolBarButton : public QToolButton
{
public:
    CToolBarButton(QWidget* pParent, std::weak_ptr<CToolBar::Buttons> pButtons)
        : QToolButton(pParent), m_pButtons(std::move(pButtons))
    {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        // Qt drops a move with no button held over a widget that does not track the mouse, before
        // it could reach the bar: the bar's tips follow the mouse over its buttons.
        setMouseTracking(true);
        connect(this, &QToolButton::clicked, this, [this] { OnClicked(); });
    }

protected:
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (pEvent->button() == Qt::LeftButton && IsDropDownPress(pEvent->position().toPoint()))
        {
            pEvent->accept();
            NotifyDropDown();
            return;
        }
        QToolButton::mousePressEvent(pEvent);
        Repaint();
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        QToolButton::mouseReleaseEvent(pEvent);
        Repaint();
    }
    // The bar is one window: a move over a button is a move over the bar. Left to the bar, it
    // comes as the bar's own input, through the windows' PreTranslateMessage (where the tips hear
    // of it) as over any window.
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        QToolButton::mouseMoveEvent(pEvent);
        pEvent->ignore();
    }
    void enterEvent(QEnterEvent* pEvent) override
    {
        QToolButton::enterEvent(pEvent);
        if (const auto pButtons = m_pButtons.lock())
            SetHotItem(*pButtons, Index(*pButtons));
    }
    void leaveEvent(QEvent* pEvent) override
    {
        QToolButton::leaveEvent(pEvent);
        const auto pButtons = m_pButtons.lock();
        if (pButtons && pButtons->nHotItem == Index(*pButtons))
            SetHotItem(*pButtons, -1);
    }
    void paintEvent(QPaintEvent* pEvent) override
    {
        const auto pButtons = m_pButtons.lock();
        if (!pButtons || !pButtons->bBarPaints)
            QToolButton::paintEvent(pEvent);
    }

private:
    int Index(const CToolBar::Buttons& buttons) const
    {
        for (std::size_t i = 0; i < buttons.arrItems.size(); ++i)
            if (buttons.pWidget && buttons.pWidget->widgetForAction(buttons.arrItems[i]) == this)
                return static_cast<int>(i);
        return -1;
    }

    bool IsDropDownPress(const QPoint& point) const
    {
        const auto pButtons = m_pButtons.lock();
        if (!pButtons)
            return false;
        const int nIndex = Index(*pButtons);
        if (nIndex < 0 ||
            !(pButtons->arrButtons[static_cast<std::size_t>(nIndex)].fsStyle & TBSTYLE_DROPDOWN))
            return false;
        if (!(pButtons->dwExStyle & TBSTYLE_EX_DRAWDDARROWS))
            return true;
        QStyleOptionToolButton option;
        initStyleOption(&option);
        return style()
            ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this)
            .contains(point);
    }

    void NotifyDropDown()
    {
        const auto pButtons = m_pButtons.lock();
        const int nIndex = pButtons ? Index(*pButtons) : -1;
        CWnd* pBar = pButtons ? CWnd::FromHandle(pButtons->hBar) : nullptr;
        CWnd* pOwner = pBar ? pBar->GetParent() : nullptr;
        if (nIndex < 0 || !pOwner)
            return;
        const TBBUTTON button = pButtons->arrButtons[static_cast<std::size_t>(nIndex)];
        if (!(button.fsState & TBSTATE_ENABLED))
            return;
        NMTOOLBAR notify{};
        notify.hdr = {pBar->m_hWnd, static_cast<UINT_PTR>(pBar->GetDlgCtrlID()), TBN_DROPDOWN};
        notify.iItem = button.idCommand;
        notify.tbButton = button;
        const QRect rect = geometry();
        notify.rcButton = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
        pOwner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(pBar->GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(&notify));
    }

    void OnClicked();
    void Repaint()
    {
        if (const auto pButtons = m_pButtons.lock())
            RepaintBar(*pButtons);
    }

    std::weak_ptr<CToolBar::Buttons> m_pButtons;
};

// Shows the button's state, style and image on its item.
void ApplyButton(CToolBar::Buttons& buttons, int nIndex)
{
    if (!buttons.pWidget || !buttons.IsValidIndex(nIndex))
        return;
    RepaintBar(buttons);
    const TBBUTTON& button = buttons.arrButtons[static_cast<std::size_t>(nIndex)];
    QAction* pItem = buttons.arrItems[static_cast<std::size_t>(nIndex)];
    pItem->setVisible(!(button.fsState & TBSTATE_HIDDEN));
    QWidget* pItemWidget = buttons.pWidget->widgetForAction(pItem);
    if (auto* pSeparator = dynamic_cast<CToolBarSeparator*>(pItemWidget))
    {
        if (pSeparator->SetExtent(button.iBitmap > 0 ? button.iBitmap : DEFAULT_SEPARATOR_WIDTH))
            FitToButtons(buttons);
        return;
    }
    auto* pButton = qobject_cast<QToolButton*>(pItemWidget);
    if (!pButton)
        return;
    const bool bEnabled = (button.fsState & TBSTATE_ENABLED) != 0;
    pButton->setEnabled(bEnabled);
    // Qt keeps every mouse event from a disabled button, and so from the bar, whose tip then could
    // not say why the button is greyed: the mouse passes through it to the bar.
    pButton->setAttribute(Qt::WA_TransparentForMouseEvents, !bEnabled);
    const bool bChecked = (button.fsState & TBSTATE_CHECKED) != 0;
    pButton->setCheckable(bChecked || (button.fsStyle & TBSTYLE_CHECK));
    pButton->setChecked(bChecked);
    pButton->setPopupMode((button.fsStyle & TBSTYLE_DROPDOWN) && (buttons.dwExStyle & TBSTYLE_EX_DRAWDDARROWS)
                              ? QToolButton::MenuButtonPopup
                              : QToolButton::DelayedPopup);
    const QPixmap image = CImageList::GetImage(buttons.hImageList, button.iBitmap);
    pButton->setIcon(image.isNull() ? QIcon() : QIcon(image));
    // A drop-down arrow or an image makes the button larger or smaller.
    FitToButtons(buttons);
}

// Qt's toolbar layout (6.4) starts its items at the top margin across and the left margin down,
// while it sizes the bar with every margin where it belongs; a probe finds out once which way
// this Qt does it.
bool LayoutSwapsMargins()
{
    static const bool s_bSwaps = []
    {
        QToolBar probe;
        auto* pItem = new QWidget(&probe);
        pItem->setFixedSize(4, 4);
        probe.addWidget(pItem);
        probe.layout()->setContentsMargins(1, 2, 0, 0);
        probe.resize(probe.sizeHint());
        probe.layout()->activate();
        return pItem->x() == 2;
    }();
    return s_bSwaps;
}

void ApplyMargins(const CToolBar::Buttons& buttons)
{
    QLayout* pLayout = buttons.pWidget ? buttons.pWidget->layout() : nullptr;
    if (!pLayout)
        return;
    const QMargins& m = buttons.margins;
    if (LayoutSwapsMargins())
        pLayout->setContentsMargins(m.top(), m.left(), m.right(), m.bottom());
    else
        pLayout->setContentsMargins(m);
}

// The size the buttons and the margins take.
QSize NaturalSize(const CToolBar::Buttons& buttons)
{
    const QSize size = buttons.pWidget->sizeHint();
    if (!LayoutSwapsMargins())
        return size;
    const int nDifference = buttons.margins.left() - buttons.margins.top();
    return QSize(size.width() + nDifference, size.height() - nDifference);
}

// A bar is as large as its buttons; in a dock bar it keeps that size, as the rows of its side
// take their bars at the lengths the bars ask for.
void FitToButtons(CToolBar::Buttons& buttons)
{
    QToolBar* pWidget = buttons.pWidget;
    if (!pWidget)
        return;
    if (buttons.nBatches > 0)
    {
        buttons.bFitPending = true;
        return;
    }
    // A bar without buttons measures nothing.
    const QSize size = NaturalSize(buttons).expandedTo(QSize(1, 1));
    if (!qobject_cast<QDockWidget*>(pWidget->parentWidget()))
    {
        pWidget->resize(size);
        return;
    }
    pWidget->setFixedSize(size);
}

void SetHotItem(CToolBar::Buttons& buttons, int nIndex)
{
    if (buttons.nHotItem == nIndex)
        return;
    buttons.nHotItem = nIndex;
    RepaintBar(buttons);
}

// Makes the widget's item of the button at the index, in front of the item that holds the index.
bool MakeItem(const std::shared_ptr<CToolBar::Buttons>& pButtons, int nIndex)
{
    CToolBar::Buttons& buttons = *pButtons;
    QToolBar* pWidget = buttons.pWidget;
    if (!pWidget)
        return false;
    QAction* pBefore = nIndex < static_cast<int>(buttons.arrItems.size())
                           ? buttons.arrItems[static_cast<std::size_t>(nIndex)]
                           : nullptr;
    QAction* pItem = nullptr;
    if (IsSeparator(buttons.arrButtons[static_cast<std::size_t>(nIndex)]))
        pItem = pWidget->insertWidget(pBefore, new CToolBarSeparator(pWidget, pButtons));
    else
        pItem = pWidget->insertWidget(pBefore, new CToolBarButton(pWidget, pButtons));
    buttons.arrItems.insert(buttons.arrItems.begin() + nIndex, pItem);
    ApplyButton(buttons, nIndex);
    if (buttons.nBatches > 0 && pItem->isVisible())
        if (QWidget* pItemWidget = pWidget->widgetForAction(pItem))
            pItemWidget->show();
    FitToButtons(buttons);
    return true;
}

// The item may belong to a button whose own event is running: it goes after the event.
void DropItem(CToolBar::Buttons& buttons, int nIndex)
{
    QAction* pItem = buttons.arrItems[static_cast<std::size_t>(nIndex)];
    buttons.arrItems.erase(buttons.arrItems.begin() + nIndex);
    if (buttons.nHotItem >= nIndex)
        buttons.nHotItem = buttons.nHotItem == nIndex ? -1 : buttons.nHotItem - 1;
    RepaintBar(buttons);
    if (buttons.pWidget)
    {
        buttons.pWidget->removeAction(pItem);
        pItem->deleteLater();
        FitToButtons(buttons);
    }
}

void CToolBarButton::OnClicked()
{
    const auto pButtons = m_pButtons.lock();
    const int nIndex = pButtons ? Index(*pButtons) : -1;
    if (nIndex < 0)
        return;
    TBBUTTON& button = pButtons->arrButtons[static_cast<std::size_t>(nIndex)];
    if (button.fsStyle & TBSTYLE_CHECK)
        button.fsState ^= TBSTATE_CHECKED;
    // The check state is the bar's, not the one Qt toggled.
    ApplyButton(*pButtons, nIndex);
    ::PostMessage(pButtons->hBar, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(button.idCommand), BN_CLICKED),
                  reinterpret_cast<LPARAM>(pButtons->hBar));
}

class CToolBarWidget : public QToolBar
{
public:
    CToolBarWidget(QWidget* pParent, std::weak_ptr<CToolBar::Buttons> pButtons)
        : QToolBar(pParent), m_pButtons(std::move(pButtons))
    {
        // The bar's dock bar moves it; the bar itself neither moves nor floats.
        setMovable(false);
        setFloatable(false);
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

protected:
    // Put into a dock bar or taken out of one, the bar sizes itself for its new place.
    bool event(QEvent* pEvent) override
    {
        const bool bResult = QToolBar::event(pEvent);
        if (pEvent->type() == QEvent::ParentChange)
            if (const auto pButtons = m_pButtons.lock())
                FitToButtons(*pButtons);
        return bResult;
    }
    void leaveEvent(QEvent* pEvent) override
    {
        QToolBar::leaveEvent(pEvent);
        if (const auto pButtons = m_pButtons.lock())
            ::PostMessage(pButtons->hBar, WM_MOUSELEAVE, 0, 0);
    }

private:
    std::weak_ptr<CToolBar::Buttons> m_pButtons;
};

// The state an update handler gives to one button.
class CToolCmdUI : public CCmdUI
{
public:
    explicit CToolCmdUI(CToolBar* pBar) : m_pBar(pBar) {}

    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        const int nIndex = static_cast<int>(m_nIndex);
        const UINT nStyle = m_pBar->GetButtonStyle(nIndex);
        m_pBar->SetButtonStyle(nIndex, bOn ? nStyle & ~TBBS_DISABLED : nStyle | TBBS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        const int nIndex = static_cast<int>(m_nIndex);
        const UINT nStyle = m_pBar->GetButtonStyle(nIndex);
        m_pBar->SetButtonStyle(nIndex, nCheck ? nStyle | TBBS_CHECKED : nStyle & ~TBBS_CHECKED);
    }
    void SetText(const char*) override {}

private:
    CToolBar* m_pBar;
};
} // namespace

BOOL RegisterToolBarResource(UINT nIDResource, std::vector<UINT> arrIDs)
{
    if (nIDResource == 0)
        return FALSE;
    try
    {
        g_mapToolBarResources[nIDResource] = std::move(arrIDs);
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[RegisterToolBarResource] Out of memory");
        return FALSE;
    }
}

BOOL GetToolBarResource(UINT nIDResource, std::vector<UINT>* pIDs)
{
    const auto it = g_mapToolBarResources.find(nIDResource);
    if (!pIDs || it == g_mapToolBarResources.end())
        return FALSE;
    try
    {
        *pIDs = it->second;
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[GetToolBarResource] Out of memory");
        return FALSE;
    }
}

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_MESSAGE(TB_INSERTBUTTON, &CToolBar::OnInsertButton)
ON_MESSAGE(TB_DELETEBUTTON, &CToolBar::OnDeleteButton)
ON_MESSAGE(TB_ENABLEBUTTON, &CToolBar::OnEnableButton)
ON_MESSAGE(TB_CHECKBUTTON, &CToolBar::OnCheckButton)
ON_MESSAGE(TB_HIDEBUTTON, &CToolBar::OnHideButton)
ON_MESSAGE(TB_ISBUTTONENABLED, &CToolBar::OnIsButtonEnabled)
ON_MESSAGE(TB_ISBUTTONCHECKED, &CToolBar::OnIsButtonChecked)
ON_MESSAGE(TB_ISBUTTONHIDDEN, &CToolBar::OnIsButtonHidden)
ON_MESSAGE(TB_GETBUTTON, &CToolBar::OnGetButton)
ON_MESSAGE(TB_BUTTONCOUNT, &CToolBar::OnButtonCount)
ON_MESSAGE(TB_COMMANDTOINDEX, &CToolBar::OnCommandToIndex)
ON_MESSAGE(TB_GETITEMRECT, &CToolBar::OnGetItemRect)
ON_MESSAGE(TB_GETRECT, &CToolBar::OnGetRect)
ON_MESSAGE(TB_SETIMAGELIST, &CToolBar::OnSetImageList)
ON_MESSAGE(TB_GETIMAGELIST, &CToolBar::OnGetImageList)
ON_MESSAGE(TB_SETEXTENDEDSTYLE, &CToolBar::OnSetExtendedStyle)
ON_MESSAGE(TB_GETEXTENDEDSTYLE, &CToolBar::OnGetExtendedStyle)
ON_MESSAGE(TB_GETHOTITEM, &CToolBar::OnGetHotItem)
ON_MESSAGE(TB_SETHOTITEM, &CToolBar::OnSetHotItem)
END_MESSAGE_MAP()

CToolBar::CToolBar() : m_pButtons(std::make_shared<Buttons>()) {}

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    SetBarStyle(dwStyle & CBRS_ALL);
    if (!CWnd::Create("ToolbarWindow32", nullptr, WS_CHILD | (dwStyle & WS_VISIBLE), CRect(0, 0, 0, 0),
                      pParentWnd, nID))
        return FALSE;
    m_pButtons->hBar = m_hWnd;
    return TRUE;
}

QWidget* CToolBar::CreateWidget(QWidget* pParentWidget, DWORD)
{
    auto* pWidget = new CToolBarWidget(pParentWidget, m_pButtons);
    m_pButtons->pWidget = pWidget;
    m_pButtons->arrItems.clear();
    return pWidget;
}

BOOL CToolBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    if (!IS_INTRESOURCE(lpszResourceName))
    {
        LogMessage("[CToolBar::LoadToolBar] No toolbar \"%s\": toolbars are named by number",
                   lpszResourceName ? lpszResourceName : "");
        return FALSE;
    }
    const auto nIDResource = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszResourceName));
    std::vector<UINT> arrIDs;
    if (!GetToolBarResource(nIDResource, &arrIDs))
    {
        LogMessage("[CToolBar::LoadToolBar] No toolbar %u", nIDResource);
        return FALSE;
    }
    return SetButtons(arrIDs.data(), static_cast<int>(arrIDs.size()));
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    return LoadToolBar(MAKEINTRESOURCEA(static_cast<int>(nIDResource)));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (!m_hWnd || nIDCount < 0)
        return FALSE;
    const CButtonBatch batch(*m_pButtons);
    while (GetCount() > 0)
        OnDeleteButton(static_cast<WPARAM>(GetCount() - 1), 0);
    int iImage = 0;
    for (int i = 0; i < nIDCount; ++i)
    {
        const UINT nID = lpIDArray ? lpIDArray[i] : ID_TOOLBAR_SEPARATOR;
        TBBUTTON button{};
        button.idCommand = static_cast<int>(nID);
        if (nID == ID_TOOLBAR_SEPARATOR)
            button.fsStyle = TBSTYLE_SEP;
        else
        {
            button.fsState = TBSTATE_ENABLED;
            button.iBitmap = iImage++;
        }
        if (!OnInsertButton(static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)))
            return FALSE;
    }
    return TRUE;
}

int CToolBar::GetCount() const
{
    return static_cast<int>(m_pButtons->arrButtons.size());
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return m_pButtons->IndexOfCommand(nIDFind);
}

UINT CToolBar::GetItemID(int nIndex) const
{
    if (!m_pButtons->IsValidIndex(nIndex))
        return 0;
    const TBBUTTON& button = m_pButtons->arrButtons[static_cast<std::size_t>(nIndex)];
    return IsSeparator(button) ? 0 : static_cast<UINT>(button.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect)
        return;
    *lpRect = {0, 0, 0, 0};
    QToolBar* pWidget = m_pButtons->pWidget;
    if (!pWidget || !m_pButtons->IsValidIndex(nIndex))
        return;
    QAction* pItem = m_pButtons->arrItems[static_cast<std::size_t>(nIndex)];
    QWidget* pItemWidget = pWidget->widgetForAction(pItem);
    if (!pItemWidget || !pItem->isVisible())
        return;
    // The layout places the items lazily; the rectangle is asked for now.
    if (QLayout* pLayout = pWidget->layout())
        pLayout->activate();
    const QRect rect = pItemWidget->geometry();
    *lpRect = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    if (!m_pButtons->IsValidIndex(nIndex))
        return 0;
    const TBBUTTON& button = m_pButtons->arrButtons[static_cast<std::size_t>(nIndex)];
    return MAKELONG(button.fsStyle, static_cast<BYTE>(button.fsState ^ TBSTATE_ENABLED));
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (!m_pButtons->IsValidIndex(nIndex))
        return;
    TBBUTTON& button = m_pButtons->arrButtons[static_cast<std::size_t>(nIndex)];
    const bool bWasSeparator = IsSeparator(button);
    button.fsStyle = static_cast<BYTE>(LOWORD(nStyle));
    button.fsState = static_cast<BYTE>(HIWORD(nStyle) ^ TBSTATE_ENABLED);
    if (IsSeparator(button) != bWasSeparator)
    {
        // A button becomes a separator or the other way round: its item is made anew.
        DropItem(*m_pButtons, nIndex);
        MakeItem(m_pButtons, nIndex);
    }
    else
        ApplyButton(*m_pButtons, nIndex);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    if (!m_pButtons->IsValidIndex(nIndex))
    {
        nID = 0;
        nStyle = 0;
        iImage = -1;
        return;
    }
    const TBBUTTON& button = m_pButtons->arrButtons[static_cast<std::size_t>(nIndex)];
    nID = static_cast<UINT>(button.idCommand);
    nStyle = GetButtonStyle(nIndex);
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (!m_pButtons->IsValidIndex(nIndex))
        return;
    TBBUTTON& button = m_pButtons->arrButtons[static_cast<std::size_t>(nIndex)];
    button.idCommand = static_cast<int>(nID);
    button.iBitmap = iImage;
    SetButtonStyle(nIndex, nStyle);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state(this);
    state.m_pOther = this;
    // Handlers may change the bar: the count is read again for each button.
    for (state.m_nIndex = 0; state.m_nIndex < static_cast<UINT>(GetCount()); ++state.m_nIndex)
    {
        state.m_nIndexMax = static_cast<UINT>(GetCount());
        state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue;
        if (OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
    {
        // The frame goes over the contents, as it lies outside them.
        const HWND hWnd = m_hWnd;
        const LRESULT lResult = CControlBar::WindowProc(message, wParam, lParam);
        if (CWnd::FromHandle(hWnd) != this)
            return lResult;
        SendMessage(WM_NCPAINT, 1, 0);
        // The frame shows with the contents, in the same paint.
        if (QWidget* pWidget = GetWidget())
            ShowPaintedImage(pWidget);
        return lResult;
    }
    if (message != WM_COMMAND && message != WM_NOTIFY)
        return CControlBar::WindowProc(message, wParam, lParam);
    LRESULT lResult = 0;
    if (OnWndMsg(message, wParam, lParam, &lResult))
        return lResult;
    CWnd* pOwner = GetOwner();
    return pOwner ? pOwner->SendMessage(message, wParam, lParam) : 0;
}

CSize CToolBar::CalcDynamicLayout(int, DWORD dwMode)
{
    QToolBar* pWidget = m_pButtons->pWidget;
    if (!pWidget)
        return CSize(0, 0);
    const Qt::Orientation orientation = pWidget->orientation();
    const bool bUpright = (dwMode & LM_VERTDOCK) != 0;
    for (int i = 0; i < GetCount(); ++i)
    {
        if (dwMode & LM_COMMIT)
        {
            TBBUTTON& button = m_pButtons->arrButtons[static_cast<std::size_t>(i)];
            button.fsState =
                static_cast<BYTE>(bUpright ? button.fsState | TBSTATE_WRAP : button.fsState & ~TBSTATE_WRAP);
        }
        // Through the bar's own window procedure, which may report a button otherwise.
        TBBUTTON reported{};
        if (SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&reported)))
            m_pButtons->arrItems[static_cast<std::size_t>(i)]->setVisible(
                !(reported.fsState & TBSTATE_HIDDEN));
    }
    pWidget->setOrientation(bUpright ? Qt::Vertical : Qt::Horizontal);
    if (QLayout* pLayout = pWidget->layout())
        pLayout->activate();
    const QSize size = NaturalSize(*m_pButtons);
    if (dwMode & LM_COMMIT)
        FitToButtons(*m_pButtons);
    else
    {
        pWidget->setOrientation(orientation);
        const CButtonBatch batch(*m_pButtons);
        for (int i = 0; i < GetCount(); ++i)
            ApplyButton(*m_pButtons, i);
    }
    return CSize(size.width(), size.height());
}

void CToolBar::OnBarStyleChange(DWORD, DWORD dwNewStyle)
{
    QWidget* pWidget = GetWidget();
    if (!pWidget)
        return;
    CRect rect(0, 0, pWidget->width(), pWidget->height());
    const CRect rectOuter = rect;
    CalcInsideRect(rect, (dwNewStyle & CBRS_ORIENT_HORZ) || (dwNewStyle & CBRS_FLOATING) ? TRUE : FALSE);
    m_pButtons->margins = QMargins(rect.left - rectOuter.left, rect.top - rectOuter.top,
                                   rectOuter.right - rect.right, rectOuter.bottom - rect.bottom);
    ApplyMargins(*m_pButtons);
    FitToButtons(*m_pButtons);
    if (IsInDockBar())
        CalcDynamicLayout(-1, GetDockedLayoutMode() | LM_COMMIT);
}

void CToolBar::SetButtonsPaintedByBar(BOOL bByBar)
{
    m_pButtons->bBarPaints = bByBar != FALSE;
    Invalidate(FALSE);
    if (QToolBar* pWidget = m_pButtons->pWidget)
        pWidget->update();
}

void CToolBar::GetMouseState(CPoint* pPoint, BOOL* pbLeftDown) const
{
    if (pPoint)
    {
        const QWidget* pWidget = GetWidget();
        const QPoint point = pWidget ? pWidget->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
        *pPoint = CPoint(point.x(), point.y());
    }
    if (pbLeftDown)
        *pbLeftDown = (QGuiApplication::mouseButtons() & Qt::LeftButton) ? TRUE : FALSE;
}

BOOL CToolBar::ChangeState(UINT nID, BYTE fsSet, BYTE fsClear)
{
    const int nIndex = m_pButtons->IndexOfCommand(nID);
    if (nIndex < 0)
        return FALSE;
    TBBUTTON& button = m_pButtons->arrButtons[static_cast<std::size_t>(nIndex)];
    button.fsState = static_cast<BYTE>((button.fsState & ~fsClear) | fsSet);
    ApplyButton(*m_pButtons, nIndex);
    return TRUE;
}

LRESULT CToolBar::OnInsertButton(WPARAM wParam, LPARAM lParam)
{
    const auto* pButton = reinterpret_cast<const TBBUTTON*>(lParam);
    if (!pButton || !m_pButtons->pWidget)
        return FALSE;
    const int nCount = GetCount();
    const int nIndex = static_cast<int>(wParam) >= 0 && static_cast<int>(wParam) <= nCount
                           ? static_cast<int>(wParam)
                           : nCount;
    try
    {
        m_pButtons->arrButtons.insert(m_pButtons->arrButtons.begin() + nIndex, *pButton);
        if (MakeItem(m_pButtons, nIndex))
            return TRUE;
        m_pButtons->arrButtons.erase(m_pButtons->arrButtons.begin() + nIndex);
    }
    catch (const std::bad_alloc&)
    {
        if (GetCount() > nCount)
            m_pButtons->arrButtons.erase(m_pButtons->arrButtons.begin() + nIndex);
        LogMessage("[CToolBar::OnInsertButton] Out of memory: the button is not inserted");
    }
    return FALSE;
}

LRESULT CToolBar::OnDeleteButton(WPARAM wParam, LPARAM)
{
    const int nIndex = static_cast<int>(wParam);
    if (!m_pButtons->IsValidIndex(nIndex))
        return FALSE;
    m_pButtons->arrButtons.erase(m_pButtons->arrButtons.begin() + nIndex);
    DropItem(*m_pButtons, nIndex);
    return TRUE;
}

LRESULT CToolBar::OnEnableButton(WPARAM wParam, LPARAM lParam)
{
    const bool bOn = LOWORD(static_cast<UINT_PTR>(lParam)) != 0;
    return ChangeState(static_cast<UINT>(wParam), bOn ? TBSTATE_ENABLED : 0, bOn ? 0 : TBSTATE_ENABLED);
}

LRESULT CToolBar::OnCheckButton(WPARAM wParam, LPARAM lParam)
{
    const bool bOn = LOWORD(static_cast<UINT_PTR>(lParam)) != 0;
    return ChangeState(static_cast<UINT>(wParam), bOn ? TBSTATE_CHECKED : 0, bOn ? 0 : TBSTATE_CHECKED);
}

LRESULT CToolBar::OnHideButton(WPARAM wParam, LPARAM lParam)
{
    const bool bOn = LOWORD(static_cast<UINT_PTR>(lParam)) != 0;
    return ChangeState(static_cast<UINT>(wParam), bOn ? TBSTATE_HIDDEN : 0, bOn ? 0 : TBSTATE_HIDDEN);
}

namespace
{
LRESULT StateOf(const CToolBar::Buttons& buttons, WPARAM wParam, BYTE fsState)
{
    const int nIndex = buttons.IndexOfCommand(static_cast<UINT>(wParam));
    return nIndex >= 0 && (buttons.arrButtons[static_cast<std::size_t>(nIndex)].fsState & fsState) ? TRUE
                                                                                                   : FALSE;
}
} // namespace

LRESULT CToolBar::OnIsButtonEnabled(WPARAM wParam, LPARAM)
{
    return StateOf(*m_pButtons, wParam, TBSTATE_ENABLED);
}

LRESULT CToolBar::OnIsButtonChecked(WPARAM wParam, LPARAM)
{
    return StateOf(*m_pButtons, wParam, TBSTATE_CHECKED);
}

LRESULT CToolBar::OnIsButtonHidden(WPARAM wParam, LPARAM)
{
    return StateOf(*m_pButtons, wParam, TBSTATE_HIDDEN);
}

LRESULT CToolBar::OnGetButton(WPARAM wParam, LPARAM lParam)
{
    auto* pButton = reinterpret_cast<TBBUTTON*>(lParam);
    const int nIndex = static_cast<int>(wParam);
    if (!pButton || !m_pButtons->IsValidIndex(nIndex))
        return FALSE;
    *pButton = m_pButtons->arrButtons[static_cast<std::size_t>(nIndex)];
    return TRUE;
}

LRESULT CToolBar::OnButtonCount(WPARAM, LPARAM)
{
    return GetCount();
}

LRESULT CToolBar::OnCommandToIndex(WPARAM wParam, LPARAM)
{
    return CommandToIndex(static_cast<UINT>(wParam));
}

LRESULT CToolBar::OnGetItemRect(WPARAM wParam, LPARAM lParam)
{
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    const int nIndex = static_cast<int>(wParam);
    if (!pRect || !m_pButtons->IsValidIndex(nIndex))
        return FALSE;
    GetItemRect(nIndex, pRect);
    return TRUE;
}

LRESULT CToolBar::OnGetRect(WPARAM wParam, LPARAM lParam)
{
    return OnGetItemRect(static_cast<WPARAM>(CommandToIndex(static_cast<UINT>(wParam))), lParam);
}

LRESULT CToolBar::OnSetImageList(WPARAM, LPARAM lParam)
{
    const HIMAGELIST hPrevious = std::exchange(m_pButtons->hImageList, reinterpret_cast<HIMAGELIST>(lParam));
    int cx = 0;
    int cy = 0;
    if (m_pButtons->pWidget && CImageList::GetImageSize(m_pButtons->hImageList, &cx, &cy))
        m_pButtons->pWidget->setIconSize(QSize(cx, cy));
    const CButtonBatch batch(*m_pButtons);
    for (int i = 0; i < GetCount(); ++i)
        ApplyButton(*m_pButtons, i);
    return reinterpret_cast<LRESULT>(hPrevious);
}

LRESULT CToolBar::OnGetImageList(WPARAM, LPARAM)
{
    // A list destroyed meanwhile is no longer the bar's.
    return CImageList::GetImageSize(m_pButtons->hImageList, nullptr, nullptr)
               ? reinterpret_cast<LRESULT>(m_pButtons->hImageList)
               : 0;
}

LRESULT CToolBar::OnSetExtendedStyle(WPARAM, LPARAM lParam)
{
    const DWORD dwPrevious = std::exchange(m_pButtons->dwExStyle, static_cast<DWORD>(lParam));
    const CButtonBatch batch(*m_pButtons);
    for (int i = 0; i < GetCount(); ++i)
        ApplyButton(*m_pButtons, i);
    return static_cast<LRESULT>(dwPrevious);
}

LRESULT CToolBar::OnGetExtendedStyle(WPARAM, LPARAM)
{
    return static_cast<LRESULT>(m_pButtons->dwExStyle);
}

LRESULT CToolBar::OnGetHotItem(WPARAM, LPARAM)
{
    return m_pButtons->nHotItem;
}

LRESULT CToolBar::OnSetHotItem(WPARAM wParam, LPARAM)
{
    const int nPrevious = m_pButtons->nHotItem;
    const int nIndex = static_cast<int>(wParam);
    SetHotItem(*m_pButtons, m_pButtons->IsValidIndex(nIndex) ? nIndex : -1);
    return nPrevious;
}
