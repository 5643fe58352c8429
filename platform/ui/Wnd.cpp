#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontMapping.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/IconData.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PostedPayloads.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Rgn.h"
#include "platform/ui/Static.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowImage.h"
#include "platform/ui/WindowlessThread.h"
#include "platform/win/LogSink.h"
#include "platform/win/SystemPath.h"
#include "platform/win/Time.h"

namespace
{
// Handles name windows; they are counted up and never reused, so a stale handle names nothing.
std::mutex g_mutexWindows;
std::unordered_map<HWND, CWnd*> g_mapHandles;
std::unordered_map<const QWidget*, CWnd*> g_mapWidgets;
std::uintptr_t g_uLastHandle = 0x10000;
std::atomic<DWORD> g_dwSendTimeout{SEND_MESSAGE_TIMEOUT_MS};

// The messages being handled on the GUI thread, innermost first: Default() and DefWindowProc
// find theirs here, and the caller learns whether the default behaviour was asked for.
struct CurrentMessage_t
{
    const CWnd* pWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool bDefault;
    CurrentMessage_t* pOuter;
};
thread_local CurrentMessage_t* t_pCurrentMessage = nullptr;

class CCurrentMessageScope
{
public:
    CCurrentMessageScope(const CWnd* pWnd, const MSG& msg)
        : m_current{pWnd, msg.message, msg.wParam, msg.lParam, false, t_pCurrentMessage}
    {
        t_pCurrentMessage = &m_current;
    }
    ~CCurrentMessageScope() { t_pCurrentMessage = m_current.pOuter; }
    CCurrentMessageScope(const CCurrentMessageScope&) = delete;
    CCurrentMessageScope& operator=(const CCurrentMessageScope&) = delete;

    bool DefaultReached() const { return m_current.bDefault; }

private:
    CurrentMessage_t m_current;
};

// The modifier keys at the last input event of the GUI thread, for GetKeyState.
Qt::KeyboardModifiers g_keyModifiers;

void NoteModifiers(const QInputEvent* pEvent)
{
    Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    if (pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::KeyRelease)
    {
        const bool bDown = pEvent->type() == QEvent::KeyPress;
        const int iKey = static_cast<const QKeyEvent*>(pEvent)->key();
        const Qt::KeyboardModifier modifier = iKey == Qt::Key_Shift     ? Qt::ShiftModifier
                                              : iKey == Qt::Key_Control ? Qt::ControlModifier
                                              : iKey == Qt::Key_Alt     ? Qt::AltModifier
                                                                        : Qt::NoModifier;
        if (modifier != Qt::NoModifier)
            modifiers = bDown ? (modifiers | modifier) : (modifiers & ~modifier);
    }
    g_keyModifiers = modifiers;
}

POINT CursorPosition()
{
    const QPoint point = QCursor::pos();
    return {point.x(), point.y()};
}

MSG MakeMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return {hWnd, message, wParam, lParam, GetTickCount(), CursorPosition()};
}

LRESULT ReportException(const std::exception& exception, const MSG& msg)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->ProcessWndProcException(exception, &msg);
    LogMessage("[CWnd::WindowProc] %s in message 0x%04X", exception.what(), msg.message);
    return 0;
}

// A handler may destroy (and delete) its window: nothing here touches pWnd after WindowProc.
LRESULT CallWindowProc(CWnd* pWnd, const MSG& msg, bool* pbDefault)
{
    CCurrentMessageScope scope(pWnd, msg);
    LRESULT lResult = 0;
    try
    {
        lResult = pWnd->WindowProc(msg.message, msg.wParam, msg.lParam);
    }
    catch (const std::exception& exception)
    {
        lResult = ReportException(exception, msg);
    }
    if (pbDefault)
        *pbDefault = scope.DefaultReached();
    return lResult;
}

BOOL PreTranslate(MSG* pMsg)
{
    try
    {
        if (CWinApp* pApp = AfxGetApp())
            return pApp->PreTranslateMessage(pMsg);
        return CWnd::WalkPreTranslateTree(nullptr, pMsg);
    }
    catch (const std::exception& exception)
    {
        ReportException(exception, *pMsg);
        return TRUE;
    }
}

// An input message of the widget's own events: TRUE when it was taken, by PreTranslateMessage
// or by a handler that did not ask for the default behaviour, so Qt's own handling is skipped.
bool DeliverInputMessage(HWND hWnd, MSG msg)
{
    if (PreTranslate(&msg))
        return true;
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    if (!pWnd)
        return true;
    bool bDefault = false;
    CallWindowProc(pWnd, msg, &bDefault);
    return !bDefault;
}

CWnd* NearestWindow(const QWidget* pWidget)
{
    for (; pWidget; pWidget = pWidget->parentWidget())
        if (CWnd* pWnd = CWnd::FromWidget(pWidget))
            return pWnd;
    return nullptr;
}

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT nFlags = 0;
    if (buttons & Qt::LeftButton)
        nFlags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        nFlags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        nFlags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        nFlags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        nFlags |= MK_CONTROL;
    return nFlags;
}

UINT MouseMessage(QEvent::Type type, Qt::MouseButton button)
{
    const bool bLeft = button == Qt::LeftButton;
    const bool bRight = button == Qt::RightButton;
    const bool bMiddle = button == Qt::MiddleButton;
    switch (type)
    {
    case QEvent::MouseButtonPress:
        return bLeft ? WM_LBUTTONDOWN : bRight ? WM_RBUTTONDOWN : bMiddle ? WM_MBUTTONDOWN : 0;
    case QEvent::MouseButtonRelease:
        return bLeft ? WM_LBUTTONUP : bRight ? WM_RBUTTONUP : bMiddle ? WM_MBUTTONUP : 0;
    case QEvent::MouseButtonDblClick:
        return bLeft ? WM_LBUTTONDBLCLK : bRight ? WM_RBUTTONDBLCLK : 0;
    case QEvent::MouseMove:
        return WM_MOUSEMOVE;
    default:
        return 0;
    }
}

// A top-level window shown with a command that activates takes the keyboard, as it does on the
// platform the program was designed on. Without a window manager nothing else hands it over: the
// window stays inactive, and its menus' keys and the other keys of an active window do nothing.
void ActivateShownWindow(QWidget* pWidget, int nCmdShow)
{
    switch (nCmdShow)
    {
    case SW_HIDE:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        return;
    default:
        break;
    }
    // Tooltips and popups never take the keyboard, nor a window that shows without activation.
    const Qt::WindowType type = pWidget->windowType();
    if (pWidget->isWindow() && pWidget->isVisible() && type != Qt::ToolTip && type != Qt::Popup &&
        !pWidget->testAttribute(Qt::WA_ShowWithoutActivating))
        pWidget->activateWindow();
}

// WM_SETICON and WM_GETICON: the icons are kept on the widget, and the title bar shows the big
// one, else the small one.
LRESULT WindowIcon(QWidget* pWidget, bool bSet, bool bBig, LPARAM lParam)
{
    if (!pWidget)
        return 0;
    const char* pszProperty = bBig ? "zoltIconBig" : "zoltIconSmall";
    const auto previous = static_cast<LRESULT>(pWidget->property(pszProperty).toLongLong());
    if (!bSet)
        return previous;
    pWidget->setProperty(pszProperty, QVariant::fromValue<qlonglong>(lParam));
    QIcon icon;
    for (const char* pszSize : {"zoltIconBig", "zoltIconSmall"})
    {
        const HICON__* pIcon = LookUpIcon(reinterpret_cast<HICON>(pWidget->property(pszSize).toLongLong()));
        if (pIcon && !pIcon->arrFrames.empty())
        {
            icon = QIcon(QPixmap::fromImage(pIcon->arrFrames.front().image));
            break;
        }
    }
    pWidget->setWindowIcon(icon);
    return previous;
}

// Holds a window's region as a child of its widget, so that the region goes with the widget.
class CRegionKeeper : public QObject
{
public:
    CRegionKeeper(QWidget* pWidget, HRGN hRgn) : QObject(pWidget), m_hRgn(hRgn)
    {
        setObjectName(QStringLiteral("zoltWindowRegion"));
    }
    ~CRegionKeeper() override { DeleteObject(m_hRgn); }
    CRegionKeeper(const CRegionKeeper&) = delete;
    CRegionKeeper& operator=(const CRegionKeeper&) = delete;

    HRGN Region() const { return m_hRgn; }

private:
    HRGN m_hRgn;
};

CRegionKeeper* RegionKeeperOf(const QWidget* pWidget)
{
    return pWidget->findChild<CRegionKeeper*>(QStringLiteral("zoltWindowRegion"), Qt::FindDirectChildrenOnly);
}

// The virtual key of a Qt key; 0 for keys the program does not name.
UINT VirtualKey(int iKey, Qt::KeyboardModifiers modifiers)
{
    if ((iKey >= Qt::Key_A && iKey <= Qt::Key_Z) || (iKey >= Qt::Key_0 && iKey <= Qt::Key_9))
        return static_cast<UINT>(iKey);
    if (iKey >= Qt::Key_F1 && iKey <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(iKey - Qt::Key_F1);
    static const std::map<int, UINT> s_mapKeys = {
        {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Plus, VK_OEM_PLUS},
        {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD}};
    if ((modifiers & Qt::KeypadModifier) && iKey == Qt::Key_Plus)
        return VK_ADD;
    if ((modifiers & Qt::KeypadModifier) && iKey == Qt::Key_Minus)
        return VK_SUBTRACT;
    if ((modifiers & Qt::KeypadModifier) && iKey == Qt::Key_Period)
        return VK_DECIMAL;
    const auto it = s_mapKeys.find(iKey);
    return it != s_mapKeys.end() ? it->second : 0;
}

bool HasLocalFiles(const QMimeData* pData)
{
    if (!pData || !pData->hasUrls())
        return false;
    const QList<QUrl> urls = pData->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// Dropped names that Windows-1252 cannot hold are left out: the program could not open them by
// any name it can spell.
std::vector<CString> DroppedPaths(const QMimeData* pData)
{
    std::vector<CString> arrPaths;
    for (const QUrl& url : pData->urls())
    {
        if (!url.isLocalFile())
            continue;
        const std::string strUtf8 = url.toLocalFile().toStdString();
        CString strPath;
        if (!ProgramPath(strUtf8, &strPath))
        {
            LogMessage("[CWnd::OnDrop] Left out \"%s\": its name has characters outside Windows-1252",
                       strUtf8.c_str());
            continue;
        }
        arrPaths.push_back(strPath);
    }
    return arrPaths;
}

UINT SizeType(const QWidget* pWidget)
{
    if (pWidget->isMinimized())
        return SIZE_MINIMIZED;
    return pWidget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

RECT ToRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect ToQRect(const RECT& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// A top-level window bounds its size by the tracking sizes it answers; Qt keeps the user's
// dragging within them. FALSE when the window is gone meanwhile.
bool AskTrackingSizes(CWnd* pWnd)
{
    QWidget* pWidget = pWnd->GetWidget();
    if (!pWidget->isWindow())
        return true;
    const QScreen* pScreen = pWidget->screen();
    const QRect rectScreen = pScreen ? pScreen->availableGeometry() : QRect();
    MINMAXINFO info = {{0, 0},
                       {rectScreen.width(), rectScreen.height()},
                       {rectScreen.left(), rectScreen.top()},
                       {pWidget->minimumWidth(), pWidget->minimumHeight()},
                       {pWidget->maximumWidth(), pWidget->maximumHeight()}};
    const HWND hWnd = pWnd->m_hWnd;
    pWnd->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (CWnd::FromHandle(hWnd) != pWnd || !pWnd->GetWidget())
        return false;
    const auto bounded = [](LONG value)
    { return static_cast<int>(std::clamp<LONG>(value, 0, QWIDGETSIZE_MAX)); };
    pWidget->setMinimumSize(bounded(info.ptMinTrackSize.x), bounded(info.ptMinTrackSize.y));
    pWidget->setMaximumSize(std::max(bounded(info.ptMaxTrackSize.x), pWidget->minimumWidth()),
                            std::max(bounded(info.ptMaxTrackSize.y), pWidget->minimumHeight()));
    return true;
}

// The frame and stacking that the styles of a top-level window ask for: a popup without a caption
// has no frame, a tool window no task-bar entry, a topmost window stays above the others and a
// layered one shows its image with the image's alpha over what lies beneath. Qt takes them before
// the window first shows.
void ApplyTopLevelStyles(QWidget* pWidget, DWORD dwStyle, DWORD dwExStyle)
{
    if (!pWidget->isWindow())
        return;
    Qt::WindowFlags flags = pWidget->windowFlags();
    if ((dwStyle & WS_POPUP) && (dwStyle & WS_CAPTION) != WS_CAPTION)
        flags |= Qt::FramelessWindowHint;
    if (dwExStyle & WS_EX_TOOLWINDOW)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
    if (dwExStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    if (flags != pWidget->windowFlags())
        pWidget->setWindowFlags(flags);
    if (dwExStyle & WS_EX_LAYERED)
        pWidget->setAttribute(Qt::WA_TranslucentBackground);
}

// The window may change the place and size in the record before they are applied; FALSE when the
// window is gone meanwhile.
bool AskWindowPosChanging(CWnd* pWnd, WINDOWPOS* pPos)
{
    const HWND hWnd = pWnd->m_hWnd;
    pWnd->SendMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(pPos));
    return CWnd::FromHandle(hWnd) == pWnd && pWnd->GetWidget() && AskTrackingSizes(pWnd);
}

// Qt holds back the move and resize events of a hidden widget until it shows; the program
// expects WM_MOVE and WM_SIZE as soon as the window moves, shown or not.
void SendPendingGeometryEvents(QWidget* pWidget)
{
    if (pWidget->testAttribute(Qt::WA_PendingMoveEvent))
    {
        pWidget->setAttribute(Qt::WA_PendingMoveEvent, false);
        QMoveEvent event(pWidget->pos(), pWidget->pos());
        QApplication::sendEvent(pWidget, &event);
    }
    if (pWidget->testAttribute(Qt::WA_PendingResizeEvent))
    {
        pWidget->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent event(pWidget->size(), QSize());
        QApplication::sendEvent(pWidget, &event);
    }
}
} // namespace

// Ties a widget to its window: turns the widget's events into messages and keeps the window's
// timers. It is a child of the widget, so it goes with it; a widget deleted by Qt tells its window.
class CWndBinding : public QObject
{
public:
    CWndBinding(QWidget* pWidget, CWnd* pWnd) : QObject(pWidget), m_pWidget(pWidget), m_pWnd(pWnd)
    {
        m_rectNormal = pWidget->geometry();
        // Windows hear of the mouse moving over them with no button held, as the program expects.
        pWidget->setMouseTracking(true);
        pWidget->installEventFilter(this);
    }
    ~CWndBinding() override
    {
        if (m_pWnd)
            m_pWnd->OnWidgetGone();
    }
    CWndBinding(const CWndBinding&) = delete;
    CWndBinding& operator=(const CWndBinding&) = delete;

    struct Timer_t
    {
        QTimer* pTimer;
        TIMERPROC pfnTimer;
    };

    void OnTimer(UINT_PTR nIDEvent)
    {
        const auto it = m_mapTimers.find(nIDEvent);
        if (!m_pWnd || it == m_mapTimers.end())
            return;
        const TIMERPROC pfnTimer = it->second.pfnTimer;
        MSG msg = MakeMessage(m_pWnd->m_hWnd, WM_TIMER, nIDEvent, reinterpret_cast<LPARAM>(pfnTimer));
        if (!pfnTimer)
        {
            DispatchQueuedMessage(msg);
            return;
        }
        const HWND hWnd = msg.hwnd;
        if (!PreTranslate(&msg) && CWnd::FromHandle(hWnd))
            pfnTimer(hWnd, WM_TIMER, nIDEvent, msg.time);
    }

    void StopTimers()
    {
        for (auto& [nID, timer] : m_mapTimers)
        {
            timer.pTimer->stop();
            timer.pTimer->deleteLater();
        }
        m_mapTimers.clear();
    }

    void PlaceMenuBar()
    {
        if (m_pMenuBar && !dynamic_cast<QMainWindow*>(m_pWidget))
            m_pMenuBar->setGeometry(0, 0, m_pWidget->width(), m_pMenuBar->sizeHint().height());
    }

    QWidget* const m_pWidget;
    CWnd* m_pWnd;
    CString m_strClassName;
    HFONT m_hFont = nullptr;
    bool m_bDestroying = false;
    bool m_bAcceptFiles = false;
    QRect m_rectNormal;
    QPointer<QMenuBar> m_pMenuBar;
    std::map<UINT_PTR, Timer_t> m_mapTimers;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // A notification: the window hears of it, Qt goes on with its own handling. TRUE when the
    // window's handler asked for nothing more (no default).
    bool Notify(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        bool bDefault = false;
        CallWindowProc(m_pWnd, MakeMessage(m_pWnd->m_hWnd, message, wParam, lParam), &bDefault);
        return !bDefault;
    }
    bool Input(UINT message, WPARAM wParam, LPARAM lParam, QPoint ptGlobal)
    {
        return DeliverInputMessage(
            m_pWnd->m_hWnd,
            {m_pWnd->m_hWnd, message, wParam, lParam, GetTickCount(), {ptGlobal.x(), ptGlobal.y()}});
    }
    // Qt hands an input event that a child ignored on to its parent; the window has it only when
    // the widget under the pointer is its own.
    bool IsOwnPoint(QPoint ptLocal) const
    {
        const QWidget* pChild = m_pWidget->childAt(ptLocal);
        return !pChild || NearestWindow(pChild) == m_pWnd;
    }
    void RecordNormalGeometry()
    {
        if (!(m_pWidget->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            m_rectNormal = m_pWidget->geometry();
    }
    bool OnMouse(QMouseEvent* pEvent);
    bool OnKey(QKeyEvent* pEvent);
    bool OnDrop(QDropEvent* pEvent);
};

bool CWndBinding::OnMouse(QMouseEvent* pEvent)
{
    NoteModifiers(pEvent);
    const QPoint ptLocal = pEvent->position().toPoint();
    const UINT message = MouseMessage(pEvent->type(), pEvent->button());
    if (!message || !IsOwnPoint(ptLocal))
        return false;
    if (message == WM_MOUSEMOVE)
    {
        const HWND hWnd = m_pWnd->m_hWnd;
        Notify(WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        if (!CWnd::FromHandle(hWnd))
            return true;
    }
    return Input(message, MouseFlags(pEvent->buttons(), pEvent->modifiers()),
                 MAKELPARAM(ptLocal.x(), ptLocal.y()), pEvent->globalPosition().toPoint());
}

bool CWndBinding::OnKey(QKeyEvent* pEvent)
{
    if (NearestWindow(QApplication::focusWidget()) != m_pWnd && QApplication::focusWidget())
        return false;
    NoteModifiers(pEvent);
    const bool bUp = pEvent->type() == QEvent::KeyRelease;
    // A held key repeats only its key-down, with the previous-state bit and its repeat count, as
    // on the platform the program was designed on; the releases Qt puts between repeats are not
    // key-ups.
    if (bUp && pEvent->isAutoRepeat())
        return false;
    const UINT nFlags = (pEvent->isAutoRepeat() ? 0x4000u : 0u) | (bUp ? 0xC000u : 0u);
    const LPARAM lParam = MAKELPARAM(static_cast<UINT>(std::max(pEvent->count(), 1)), nFlags);
    const HWND hWnd = m_pWnd->m_hWnd;
    const QPoint ptCursor = QCursor::pos();
    bool bTaken = false;
    if (const UINT nKey = VirtualKey(pEvent->key(), pEvent->modifiers()))
        bTaken = Input(bUp ? WM_KEYUP : WM_KEYDOWN, nKey, lParam, ptCursor);
    if (bUp || !CWnd::FromHandle(hWnd))
        return bTaken;
    const CString strText = FromQString(pEvent->text());
    for (int i = 0; i < strText.GetLength() && CWnd::FromHandle(hWnd); ++i)
        bTaken = DeliverInputMessage(hWnd, {hWnd,
                                            WM_CHAR,
                                            static_cast<BYTE>(strText[i]),
                                            lParam,
                                            GetTickCount(),
                                            {ptCursor.x(), ptCursor.y()}}) ||
                 bTaken;
    return bTaken;
}

bool CWndBinding::OnDrop(QDropEvent* pEvent)
{
    if (!m_bAcceptFiles || !HasLocalFiles(pEvent->mimeData()))
        return false;
    pEvent->acceptProposedAction();
    const QPoint ptDrop = pEvent->position().toPoint();
    const HDROP hDrop = CreateDrop(DroppedPaths(pEvent->mimeData()), {ptDrop.x(), ptDrop.y()});
    if (hDrop &&
        !DispatchQueuedMessage(MakeMessage(m_pWnd->m_hWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(hDrop), 0)))
        DragFinish(hDrop);
    return true;
}

bool CWndBinding::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pWidget || !m_pWnd)
        return false;
    switch (pEvent->type())
    {
    case QEvent::Resize:
    {
        RecordNormalGeometry();
        PlaceMenuBar();
        const QSize size = static_cast<QResizeEvent*>(pEvent)->size();
        Notify(WM_SIZE, SizeType(m_pWidget), MAKELPARAM(size.width(), size.height()));
        return false;
    }
    case QEvent::Move:
    {
        RecordNormalGeometry();
        const QPoint point = m_pWidget->geometry().topLeft();
        Notify(WM_MOVE, 0, MAKELPARAM(point.x(), point.y()));
        return false;
    }
    case QEvent::WindowStateChange:
        Notify(WM_SIZE, SizeType(m_pWidget), MAKELPARAM(m_pWidget->width(), m_pWidget->height()));
        return false;
    case QEvent::Show:
    case QEvent::Hide:
        Notify(WM_SHOWWINDOW, pEvent->type() == QEvent::Show ? TRUE : FALSE, 0);
        return false;
    case QEvent::FocusIn:
        Notify(WM_SETFOCUS);
        return false;
    case QEvent::FocusOut:
    {
        const CWnd* pNew = NearestWindow(QApplication::focusWidget());
        Notify(WM_KILLFOCUS, reinterpret_cast<WPARAM>(pNew ? pNew->m_hWnd : nullptr));
        return false;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (m_pWidget->isWindow())
            Notify(WM_ACTIVATE, MAKEWPARAM(pEvent->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE,
                                           m_pWidget->isMinimized() ? 1 : 0));
        return false;
    case QEvent::Paint:
        // The window's DCs draw on its image, which the paint shows (WindowImage.h).
        return HandleWindowPaint(m_pWidget, static_cast<QPaintEvent*>(pEvent),
                                 [this] { return Notify(WM_PAINT); });
    case QEvent::Close:
        // The window decides through WM_CLOSE; by default it destroys itself.
        pEvent->ignore();
        Notify(WM_CLOSE);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return OnMouse(static_cast<QMouseEvent*>(pEvent));
    case QEvent::Wheel:
    {
        auto* pWheel = static_cast<QWheelEvent*>(pEvent);
        const QPoint ptGlobal = pWheel->globalPosition().toPoint();
        if (!IsOwnPoint(pWheel->position().toPoint()))
            return false;
        const UINT nFlags = MouseFlags(pWheel->buttons(), pWheel->modifiers());
        const auto zDelta = static_cast<short>(pWheel->angleDelta().y());
        return Input(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, static_cast<WORD>(zDelta)),
                     MAKELPARAM(static_cast<WORD>(ptGlobal.x()), static_cast<WORD>(ptGlobal.y())), ptGlobal);
    }
    case QEvent::ContextMenu:
    {
        auto* pMenuEvent = static_cast<QContextMenuEvent*>(pEvent);
        if (!IsOwnPoint(pMenuEvent->pos()))
            return false;
        const QPoint ptGlobal = pMenuEvent->globalPos();
        return Input(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pWnd->m_hWnd),
                     MAKELPARAM(static_cast<WORD>(ptGlobal.x()), static_cast<WORD>(ptGlobal.y())), ptGlobal);
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return OnKey(static_cast<QKeyEvent*>(pEvent));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    {
        auto* pDrag = static_cast<QDropEvent*>(pEvent);
        if (!m_bAcceptFiles || !HasLocalFiles(pDrag->mimeData()))
            return false;
        pDrag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop:
        return OnDrop(static_cast<QDropEvent*>(pEvent));
    default:
        return false;
    }
}

void SetSendMessageTimeoutForTests(DWORD dwMilliseconds)
{
    g_dwSendTimeout = dwMilliseconds ? dwMilliseconds : SEND_MESSAGE_TIMEOUT_MS;
}

const CWnd CWnd::wndBottom;

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (!m_pBinding)
        return;
    // An object of a subclassed window that is not in front leaves the chain and the window to
    // the others; the one in front gives the window back.
    if (m_pBinding->m_pWnd != this)
    {
        for (CWnd* pWnd = m_pBinding->m_pWnd; pWnd; pWnd = pWnd->m_pSuperWnd)
            if (pWnd->m_pSuperWnd == this)
                pWnd->m_pSuperWnd = m_pSuperWnd;
        return;
    }
    if (m_pSuperWnd)
        UnsubclassWindow();
    else
        ReleaseHandle();
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    CheckWindowCallThread("CWnd::FromHandle");
    const std::lock_guard<std::mutex> lock(g_mutexWindows);
    const auto it = g_mapHandles.find(hWnd);
    return it != g_mapHandles.end() ? it->second : nullptr;
}

CWnd* CWnd::FromWidget(const QWidget* pWidget)
{
    const std::lock_guard<std::mutex> lock(g_mutexWindows);
    const auto it = g_mapWidgets.find(pWidget);
    return it != g_mapWidgets.end() ? it->second : nullptr;
}

BOOL CWnd::Attach(QWidget* pWidget)
{
    if (m_hWnd || !pWidget || FromWidget(pWidget))
        return FALSE;
    // The program ends at WM_QUIT, not when Qt sees its last window close.
    QApplication::setQuitOnLastWindowClosed(false);
    try
    {
        const std::lock_guard<std::mutex> lock(g_mutexWindows);
        const HWND hWnd = reinterpret_cast<HWND>(++g_uLastHandle);
        g_mapHandles.emplace(hWnd, this);
        g_mapWidgets.emplace(pWidget, this);
        m_hWnd = hWnd;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CWnd::Attach] Out of memory");
        const std::lock_guard<std::mutex> lock(g_mutexWindows);
        g_mapHandles.erase(m_hWnd);
        m_hWnd = nullptr;
        return FALSE;
    }
    m_pBinding = new CWndBinding(pWidget, this);
    return TRUE;
}

void CWnd::OnWidgetGone()
{
    {
        const std::lock_guard<std::mutex> lock(g_mutexWindows);
        g_mapHandles.erase(m_hWnd);
        if (m_pBinding)
            g_mapWidgets.erase(m_pBinding->m_pWidget);
    }
    // The objects this one subclassed lose the window with it.
    for (CWnd* pWnd = this; pWnd;)
    {
        CWnd* pEarlier = pWnd->m_pSuperWnd;
        pWnd->m_pBinding = nullptr;
        pWnd->m_hWnd = nullptr;
        pWnd->m_pSuperWnd = nullptr;
        CWinApp* pApp = AfxGetApp();
        if (pApp && pApp->m_pMainWnd == pWnd)
        {
            pApp->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        pWnd = pEarlier;
    }
}

void CWnd::ReleaseHandle()
{
    CWndBinding* pBinding = m_pBinding;
    OnWidgetGone();
    pBinding->m_pWnd = nullptr;
    pBinding->StopTimers();
    // The widget may be inside one of its own events: it goes once the pump is back outside.
    pBinding->m_pWidget->hide();
    pBinding->m_pWidget->deleteLater();
}

BOOL CWnd::SubclassWidget(QWidget* pWidget, UINT nID)
{
    if (!IsGuiThread() || !Attach(pWidget))
        return FALSE;
    m_nID = nID;
    m_dwStyle = (pWidget->isWindow() ? WS_OVERLAPPED : WS_CHILD) | (pWidget->isHidden() ? 0 : WS_VISIBLE);
    return TRUE;
}

QWidget* CWnd::GetWidget() const
{
    CheckWindowCallThread("CWnd::GetWidget");
    return m_pBinding ? m_pBinding->m_pWidget : nullptr;
}

QWidget* CWnd::CreateWidget(QWidget* pParentWidget, DWORD dwStyle)
{
    if (dwStyle & WS_CHILD)
        return new QWidget(pParentWidget);
    return new QWidget(pParentWidget, Qt::Window);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, nullptr);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    if (m_hWnd || !IsGuiThread())
    {
        LogMessage("[CWnd::CreateEx] The window exists already or this is not the GUI thread");
        return FALSE;
    }
    QWidget* pParentWidget = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    if ((dwStyle & WS_CHILD) && !pParentWidget)
    {
        LogMessage("[CWnd::CreateEx] A child window needs a parent window");
        return FALSE;
    }
    QWidget* pWidget = nullptr;
    try
    {
        pWidget = CreateWidget(pParentWidget, dwStyle);
    }
    catch (const std::bad_alloc&)
    {
        pWidget = nullptr;
    }
    if (!pWidget || !Attach(pWidget))
    {
        LogMessage("[CWnd::CreateEx] The widget could not be made");
        delete pWidget;
        return FALSE;
    }
    m_dwStyle = dwStyle;
    m_dwExStyle = dwExStyle;
    m_nID = nID;
    ApplyTopLevelStyles(pWidget, dwStyle, dwExStyle);
    if (rect.left != CW_USEDEFAULT && rect.right != CW_USEDEFAULT)
        pWidget->setGeometry(ToQRect(rect));
    else if (rect.right != CW_USEDEFAULT && rect.right > 0 && rect.bottom > 0)
        pWidget->resize(rect.right, rect.bottom);
    m_pBinding->m_rectNormal = pWidget->geometry();
    m_pBinding->m_strClassName = lpszClassName ? lpszClassName : "";
    if (lpszWindowName)
        SetWidgetText(lpszWindowName);
    // A child shows with its parent only when it has WS_VISIBLE.
    if (!(dwStyle & WS_VISIBLE))
        pWidget->setVisible(false);
    const QRect geometry = pWidget->geometry();
    CREATESTRUCT createStruct = {lpParam,           pParentWnd ? pParentWnd->m_hWnd : nullptr,
                                 geometry.height(), geometry.width(),
                                 geometry.y(),      geometry.x(),
                                 dwStyle,           lpszWindowName,
                                 lpszClassName,     dwExStyle};
    const HWND hWnd = m_hWnd;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&createStruct)) == -1)
    {
        // As on the platform the program was designed on, the window may be gone with its object.
        if (CWnd* pWnd = FromHandle(hWnd))
            pWnd->DestroyWindow();
        return FALSE;
    }
    if (!FromHandle(hWnd))
        return FALSE;
    SendPendingGeometryEvents(pWidget);
    if (dwStyle & WS_DISABLED)
        pWidget->setEnabled(false);
    if (dwStyle & WS_VISIBLE)
        ShowWindow((dwStyle & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                   : (dwStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                             : SW_SHOW);
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_pBinding || m_pBinding->m_bDestroying || !IsGuiThread())
        return FALSE;
    // A subclassed window goes through the object in front of it.
    if (CWnd* pFront = m_pBinding->m_pWnd; pFront && pFront != this)
        return pFront->DestroyWindow();
    m_pBinding->m_bDestroying = true;
    const HWND hWnd = m_hWnd;
    SendMessage(WM_DESTROY);
    std::vector<HWND> arrChildren;
    if (QWidget* pWidget = GetWidget())
        for (const QWidget* pChild : pWidget->findChildren<QWidget*>())
            if (CWnd* pChildWnd = FromWidget(pChild); pChildWnd && pChildWnd->GetParent() == this)
                arrChildren.push_back(pChildWnd->m_hWnd);
    for (const HWND hChild : arrChildren)
        if (CWnd* pChildWnd = FromHandle(hChild))
            pChildWnd->DestroyWindow();
    if (FromHandle(hWnd) != this)
        return TRUE;
    std::vector<CWnd*> arrEarlier;
    for (CWnd* pEarlier = m_pSuperWnd; pEarlier; pEarlier = pEarlier->m_pSuperWnd)
        arrEarlier.push_back(pEarlier);
    ReleaseHandle();
    PostNcDestroy();
    for (CWnd* pEarlier : arrEarlier)
        pEarlier->PostNcDestroy();
    return TRUE;
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL)
{
    QWidget* pWidget = GetWidget();
    if (!pWidget)
        return;
    std::vector<HWND> arrChildren;
    for (const QWidget* pChild : pWidget->findChildren<QWidget*>())
        if (CWnd* pChildWnd = FromWidget(pChild); pChildWnd && pChildWnd->GetParent() == this)
            arrChildren.push_back(pChildWnd->m_hWnd);
    for (const HWND hChild : arrChildren)
    {
        ::SendMessage(hChild, message, wParam, lParam);
        if (CWnd* pChildWnd = FromHandle(hChild); pChildWnd && bDeep)
            pChildWnd->SendMessageToDescendants(message, wParam, lParam, bDeep, TRUE);
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd;)
    {
        CWnd* pWnd = FromHandle(hWnd);
        if (!pWnd)
            break;
        const CWnd* pParent = pWnd->GetParent();
        const HWND hWndParent = pParent ? pParent->m_hWnd : nullptr;
        if (pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
        hWnd = hWndParent;
    }
    return FALSE;
}

LRESULT CWnd::Default()
{
    for (const CurrentMessage_t* pCurrent = t_pCurrentMessage; pCurrent; pCurrent = pCurrent->pOuter)
        if (pCurrent->pWnd == this)
            return DefWindowProc(pCurrent->message, pCurrent->wParam, pCurrent->lParam);
    return 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, pResult);
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam)
        if (CWnd* pChild = FromHandle(reinterpret_cast<HWND>(lParam)))
            if (pChild->OnChildNotify(message, wParam, lParam, pResult))
                return TRUE;
    // Every kind of WM_CTLCOLOR* reaches the one map line.
    const bool bCtlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    const MessageMapEntry_t* pEntry =
        FindMessageEntry(GetMessageMap(), bCtlColor ? WM_CTLCOLOR : message, 0, 0);
    if (!pEntry)
        return FALSE;
    *pResult = pEntry->pfnHandler(this, {message, wParam, lParam, 0, nullptr});
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    // A control's notification goes back to the control first, whatever its id: a control made
    // with id 0 still handles its own changes.
    if (lParam)
    {
        LRESULT lResult = 0;
        CWnd* pChild = FromHandle(reinterpret_cast<HWND>(lParam));
        if (pChild && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, &lResult))
            return TRUE;
    }
    if (nID == 0)
        return FALSE;
    // Menus and accelerators send no control handle; their code is a plain command.
    const int nCode = lParam ? HIWORD(wParam) : CN_COMMAND;
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHeader)
        return FALSE;
    if (CWnd* pChild = FromHandle(pHeader->hwndFrom); pChild && pChild != this)
        if (pChild->OnChildNotify(WM_NOTIFY, 0, lParam, pResult))
            return TRUE;
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const bool bCoded = message == WM_COMMAND || message == WM_NOTIFY;
    const int nCode = message == WM_COMMAND  ? HIWORD(wParam)
                      : message == WM_NOTIFY ? static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->code)
                                             : 0;
    // Every kind of WM_CTLCOLOR* reaches the one reflected line.
    const bool bCtlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    const UINT uReflected = WM_REFLECT_BASE + (bCtlColor ? WM_CTLCOLOR : message);
    for (const MessageMap_t* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
        for (const MessageMapEntry_t* pEntry = pMap->pEntries; pEntry->pfnHandler; ++pEntry)
            if (pEntry->uMessage == uReflected && (!bCoded || pEntry->nCode == nCode))
            {
                const LRESULT lResult = pEntry->pfnHandler(this, {message, wParam, lParam, 0, nullptr});
                if (pEntry->nFirstID == REFLECT_MAY_PASS_ON)
                    return lResult != 0;
                if (pResult)
                    *pResult = lResult;
                return TRUE;
            }
    return FALSE;
}

BOOL CWnd::OnReflectedUpdateCmdUI(CCmdUI* pCmdUI)
{
    for (const MessageMap_t* pMap = GetMessageMap(); pMap;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr)
        for (const MessageMapEntry_t* pEntry = pMap->pEntries; pEntry->pfnHandler; ++pEntry)
            if (pEntry->uMessage == WM_REFLECT_BASE + WM_COMMAND && pEntry->nCode == CN_UPDATE_COMMAND_UI)
            {
                pEntry->pfnHandler(this, {WM_COMMAND, 0, 0, pCmdUI->m_nID, pCmdUI});
                return TRUE;
            }
    return FALSE;
}

void CWnd::NotifyParent(UINT nCode)
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(m_nID, nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd)
{
    if (!m_hWnd)
        return FALSE;
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    // A static takes the mouse only with SS_NOTIFY, whenever the style gets or loses it.
    if (((dwRemove | dwAdd) & SS_NOTIFY) && m_pBinding &&
        m_pBinding->m_strClassName.CompareNoCase("Static") == 0)
        ApplyStaticNotifyStyle(this);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd)
{
    if (!m_hWnd)
        return FALSE;
    m_dwExStyle = (m_dwExStyle & ~dwRemove) | dwAdd;
    return TRUE;
}

namespace
{
// The windows below the widget whose nearest window above is the parent, in creation order depth
// first: the walk looks inside plain widgets (a dock bar, a frame's host) but not inside windows,
// whose descendants are theirs, and leaves out the top-level windows it owns (popups, dialogs).
void CollectChildWindows(const QWidget* pWidget, std::vector<CWnd*>& arrChildren)
{
    for (const QObject* pObject : pWidget->children())
    {
        const auto* pChild = qobject_cast<const QWidget*>(pObject);
        if (!pChild || pChild->isWindow())
            continue;
        if (CWnd* pChildWnd = CWnd::FromWidget(pChild))
            arrChildren.push_back(pChildWnd);
        else
            CollectChildWindows(pChild, arrChildren);
    }
}

std::vector<CWnd*> ChildWindows(const CWnd* pParent)
{
    std::vector<CWnd*> arrChildren;
    if (const QWidget* pWidget = pParent ? pParent->GetWidget() : nullptr)
        CollectChildWindows(pWidget, arrChildren);
    return arrChildren;
}

// Null raises the window; &CWnd::wndBottom lowers it (first in GW_HWNDNEXT order); a sibling
// takes it right after itself in that order.
void PlaceAmongSiblings(CWnd* pWnd, const CWnd* pWndInsertAfter)
{
    QWidget* pWidget = pWnd->GetWidget();
    if (!pWndInsertAfter)
        pWidget->raise();
    else if (pWndInsertAfter == &CWnd::wndBottom)
        pWidget->lower();
    else if (pWndInsertAfter != pWnd && pWndInsertAfter->GetParent() == pWnd->GetParent())
    {
        const std::vector<CWnd*> arrSiblings = ChildWindows(pWnd->GetParent());
        auto it = std::find(arrSiblings.begin(), arrSiblings.end(), pWndInsertAfter);
        if (it != arrSiblings.end() && ++it != arrSiblings.end() && *it == pWnd)
            ++it;
        if (it != arrSiblings.end())
            pWidget->stackUnder((*it)->GetWidget());
        else
            pWidget->raise();
    }
}
} // namespace

HWND RealChildWindowFromPoint(HWND hwndParent, POINT ptParentClientCoords)
{
    const CWnd* pParent = IsGuiThread() ? CWnd::FromHandle(hwndParent) : nullptr;
    if (!pParent)
        return nullptr;
    CRect rectClient;
    pParent->GetClientRect(&rectClient);
    if (!rectClient.PtInRect(ptParentClientCoords))
        return nullptr;
    const auto isGroupBox = [](const CWnd* pWnd)
    { return dynamic_cast<const CButton*>(pWnd) && (pWnd->GetStyle() & BS_TYPEMASK) == BS_GROUPBOX; };
    const CWnd* pFound = nullptr;
    bool bFoundGroupBox = false;
    for (const CWnd* pChild : ChildWindows(pParent))
    {
        CRect rect;
        pChild->GetWindowRect(&rect);
        pParent->ScreenToClient(&rect);
        if (!pChild->IsWindowVisible() || !rect.PtInRect(ptParentClientCoords))
            continue;
        const bool bGroupBox = isGroupBox(pChild);
        if (!pFound || !bGroupBox || bFoundGroupBox)
        {
            pFound = pChild;
            bFoundGroupBox = bGroupBox;
        }
    }
    return pFound ? pFound->m_hWnd : hwndParent;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    if (nCmd == GW_CHILD)
    {
        const std::vector<CWnd*> arrChildren = ChildWindows(this);
        return arrChildren.empty() ? nullptr : arrChildren.front();
    }
    const std::vector<CWnd*> arrSiblings = ChildWindows(GetParent());
    const auto it = std::find(arrSiblings.begin(), arrSiblings.end(), this);
    if (it == arrSiblings.end())
        return nullptr;
    switch (nCmd)
    {
    case GW_HWNDFIRST:
        return arrSiblings.front();
    case GW_HWNDLAST:
        return arrSiblings.back();
    case GW_HWNDNEXT:
        return it + 1 != arrSiblings.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV:
        return it != arrSiblings.begin() ? *(it - 1) : nullptr;
    default:
        return nullptr;
    }
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    CWnd* pItem = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
    if (!IsGuiThread() || m_hWnd || !pItem || pItem == this)
    {
        LogMessage("[CWnd::SubclassDlgItem] No free item %u to take over", nID);
        return FALSE;
    }
    {
        const std::lock_guard<std::mutex> lock(g_mutexWindows);
        g_mapHandles[pItem->m_hWnd] = this;
        g_mapWidgets[pItem->m_pBinding->m_pWidget] = this;
    }
    m_hWnd = pItem->m_hWnd;
    m_pBinding = pItem->m_pBinding;
    m_pBinding->m_pWnd = this;
    m_dwStyle = pItem->m_dwStyle;
    m_dwExStyle = pItem->m_dwExStyle;
    m_nID = pItem->m_nID;
    pItem->m_hWnd = nullptr;
    pItem->m_pBinding = nullptr;
    PreSubclassWindow();
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    CWnd* pEarlier = FromHandle(hWnd);
    if (!IsGuiThread() || m_hWnd || !pEarlier || pEarlier == this || !pEarlier->m_pBinding)
    {
        LogMessage("[CWnd::SubclassWindow] No window to take over, or this object has one");
        return FALSE;
    }
    {
        const std::lock_guard<std::mutex> lock(g_mutexWindows);
        g_mapHandles[hWnd] = this;
        g_mapWidgets[pEarlier->m_pBinding->m_pWidget] = this;
    }
    m_hWnd = hWnd;
    m_pBinding = pEarlier->m_pBinding;
    m_pBinding->m_pWnd = this;
    m_dwStyle = pEarlier->m_dwStyle;
    m_dwExStyle = pEarlier->m_dwExStyle;
    m_nID = pEarlier->m_nID;
    m_pSuperWnd = pEarlier;
    PreSubclassWindow();
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    CWnd* pEarlier = m_pSuperWnd;
    if (!pEarlier || !m_pBinding || m_pBinding->m_pWnd != this)
        return nullptr;
    const HWND hWnd = m_hWnd;
    {
        const std::lock_guard<std::mutex> lock(g_mutexWindows);
        g_mapHandles[hWnd] = pEarlier;
        g_mapWidgets[m_pBinding->m_pWidget] = pEarlier;
    }
    m_pBinding->m_pWnd = pEarlier;
    m_pBinding = nullptr;
    m_hWnd = nullptr;
    m_pSuperWnd = nullptr;
    return hWnd;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (const CWnd* pItem = GetDlgItem(nID))
        pItem->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::CheckDlgButton(int nID, UINT nCheck)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->SendMessage(BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nID) const
{
    CWnd* pItem = GetDlgItem(nID);
    return pItem ? static_cast<UINT>(pItem->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    for (CWnd* pChild : ChildWindows(this))
    {
        const HWND hChild = pChild->m_hWnd;
        CCmdUI state;
        state.m_nID = pChild->m_nID;
        state.m_pOther = pChild;
        // A child without id, or one that an update handler destroyed, is left alone; a control
        // with an update handler of its own answers for itself.
        if (state.m_nID != 0 && state.m_nID != 0xFFFF && FromHandle(hChild) == pChild &&
            !pChild->OnReflectedUpdateCmdUI(&state))
            state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    QWidget* pWidget = GetWidget();
    if (!pWidget)
        return;
    const CWnd* pOwner = pAlternateOwner ? pAlternateOwner : GetParent();
    const QWidget* pOwnerWidget = pOwner ? pOwner->GetWidget() : nullptr;
    QRect rectArea;
    if (pOwnerWidget && pOwnerWidget->isVisible())
        rectArea = QRect(pOwnerWidget->mapToGlobal(QPoint(0, 0)), pOwnerWidget->size());
    else if (const QScreen* pScreen = pWidget->screen())
        rectArea = pScreen->availableGeometry();
    else
        return;
    QPoint ptTopLeft = rectArea.center() - QPoint(pWidget->width() / 2, pWidget->height() / 2);
    if (!pWidget->isWindow() && pWidget->parentWidget())
        ptTopLeft = pWidget->parentWidget()->mapFromGlobal(ptTopLeft);
    pWidget->move(ptTopLeft);
    SendPendingGeometryEvents(pWidget);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassing object hands on what it leaves; the earlier object's default is its own.
    if (CWnd* pEarlier = m_pSuperWnd)
    {
        bool bDefault = false;
        const LRESULT lResult =
            CallWindowProc(pEarlier, MakeMessage(m_hWnd, message, wParam, lParam), &bDefault);
        if (bDefault && t_pCurrentMessage && t_pCurrentMessage->pWnd == this &&
            t_pCurrentMessage->message == message)
            t_pCurrentMessage->bDefault = true;
        return lResult;
    }
    if (t_pCurrentMessage && t_pCurrentMessage->pWnd == this && t_pCurrentMessage->message == message)
        t_pCurrentMessage->bDefault = true;
    switch (message)
    {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0)
        {
        case SC_MINIMIZE:
            ShowWindow(SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(SW_RESTORE);
            break;
        case SC_CLOSE:
            SendMessage(WM_CLOSE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SETTEXT:
        SetWidgetText(lParam ? CString(reinterpret_cast<LPCSTR>(lParam)) : CString());
        return TRUE;
    case WM_GETTEXT:
    {
        auto* pBuffer = reinterpret_cast<char*>(lParam);
        if (!pBuffer || wParam == 0)
            return 0;
        const CString strText = GetWidgetText();
        const int nLength =
            std::min(strText.GetLength(), static_cast<int>(std::min<WPARAM>(wParam - 1, 0x7FFFFFFF)));
        std::memcpy(pBuffer, strText.GetString(), static_cast<size_t>(nLength));
        pBuffer[nLength] = '\0';
        return nLength;
    }
    case WM_GETTEXTLENGTH:
        return GetWidgetText().GetLength();
    case WM_SETFONT:
        ApplyFont(wParam, LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_pBinding ? m_pBinding->m_hFont : nullptr);
    case WM_INITMENUPOPUP:
        if (CMenu* pMenu = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)))
            UpdateMenuItems(pMenu, this, m_bAutoMenuEnable);
        return 0;
    case WM_DROPFILES:
        DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_SETICON:
    case WM_GETICON:
        return WindowIcon(GetWidget(), message == WM_SETICON, wParam == ICON_BIG, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_DRAWITEM:
    {
        // The control answers questions about itself through its reflected map lines.
        const HWND hChild =
            message == WM_DRAWITEM
                ? (lParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr)
                : reinterpret_cast<HWND>(lParam);
        CWnd* pChild = FromHandle(hChild);
        LRESULT lResult = 0;
        if (pChild && pChild != this && pChild->OnChildNotify(message, wParam, lParam, &lResult))
            return message == WM_DRAWITEM ? TRUE : lResult;
        return 0;
    }
    default:
        return 0;
    }
}

void CWnd::SetWidgetText(const CString& strText)
{
    if (QWidget* pWidget = GetWidget())
        pWidget->setWindowTitle(ToQString(strText));
}

CString CWnd::GetWidgetText() const
{
    const QWidget* pWidget = GetWidget();
    return pWidget ? FromQString(pWidget->windowTitle()) : CString();
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    if (!m_pBinding || !IsGuiThread())
        return 0;
    // The shortest period of the platform the program was designed on.
    constexpr UINT TIMER_MINIMUM_MS = 10;
    CWndBinding* pBinding = m_pBinding;
    auto it = pBinding->m_mapTimers.find(nIDEvent);
    if (it == pBinding->m_mapTimers.end())
    {
        auto* pTimer = new QTimer(pBinding);
        QObject::connect(pTimer, &QTimer::timeout, pBinding,
                         [pBinding, nIDEvent] { pBinding->OnTimer(nIDEvent); });
        it = pBinding->m_mapTimers.emplace(nIDEvent, CWndBinding::Timer_t{pTimer, nullptr}).first;
    }
    it->second.pfnTimer = lpfnTimer;
    it->second.pTimer->start(static_cast<int>(std::clamp<UINT>(nElapse, TIMER_MINIMUM_MS, 0x7FFFFFFF)));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    if (!m_pBinding || !IsGuiThread())
        return FALSE;
    const auto it = m_pBinding->m_mapTimers.find(nIDEvent);
    if (it == m_pBinding->m_mapTimers.end())
        return FALSE;
    it->second.pTimer->stop();
    // It may be the timer whose WM_TIMER runs now.
    it->second.pTimer->deleteLater();
    m_pBinding->m_mapTimers.erase(it);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* pWidget = GetWidget();
    if (!pWidget)
        return FALSE;
    const BOOL bWasVisible = pWidget->isHidden() ? FALSE : TRUE;
    if (nCmdShow != SW_HIDE && !AskTrackingSizes(this))
        return bWasVisible;
    const bool bNoActivate =
        nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE || nCmdShow == SW_SHOWMINNOACTIVE;
    const bool bWasNoActivate = pWidget->testAttribute(Qt::WA_ShowWithoutActivating);
    if (bNoActivate)
        pWidget->setAttribute(Qt::WA_ShowWithoutActivating, true);
    switch (nCmdShow)
    {
    case SW_HIDE:
        pWidget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        pWidget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        pWidget->showMaximized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        pWidget->showNormal();
        break;
    default:
        pWidget->show();
        break;
    }
    if (bNoActivate)
        pWidget->setAttribute(Qt::WA_ShowWithoutActivating, bWasNoActivate);
    ActivateShownWindow(pWidget, nCmdShow);
    return bWasVisible;
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    if (!IsGuiThread())
        return nullptr;
    CWnd* pWnd = NearestWindow(QApplication::widgetAt(point.x, point.y));
    while (pWnd && !pWnd->IsWindowEnabled() && pWnd->GetParent())
        pWnd = pWnd->GetParent();
    return pWnd;
}

BOOL CWnd::IsWindowVisible() const
{
    const QWidget* pWidget = GetWidget();
    return pWidget && pWidget->isVisible() ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const
{
    const QWidget* pWidget = GetWidget();
    return pWidget && pWidget->isMinimized() ? TRUE : FALSE;
}

BOOL CWnd::IsZoomed() const
{
    const QWidget* pWidget = GetWidget();
    return pWidget && pWidget->isMaximized() ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget* pWidget = GetWidget();
    if (!pWidget)
        return FALSE;
    const BOOL bWasDisabled = pWidget->isEnabled() ? FALSE : TRUE;
    pWidget->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    const QWidget* pWidget = GetWidget();
    return pWidget && pWidget->isEnabled() ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (!GetWidget())
        return;
    WINDOWPOS pos = {m_hWnd, nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | (bRepaint ? 0u : SWP_NOREDRAW)};
    if (!AskWindowPosChanging(this, &pos))
        return;
    QWidget* pWidget = GetWidget();
    pWidget->setGeometry(pos.x, pos.y, std::max(pos.cx, 0), std::max(pos.cy, 0));
    SendPendingGeometryEvents(pWidget);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    if (lpRect)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                   bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (!GetWidget())
        return FALSE;
    WINDOWPOS pos = {m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags};
    if (!AskWindowPosChanging(this, &pos))
        return FALSE;
    QWidget* pWidget = GetWidget();
    if (!(nFlags & SWP_NOMOVE))
        pWidget->move(pos.x, pos.y);
    if (!(nFlags & SWP_NOSIZE))
        pWidget->resize(std::max(pos.cx, 0), std::max(pos.cy, 0));
    if (!(nFlags & SWP_NOZORDER))
        PlaceAmongSiblings(this, pWndInsertAfter);
    if (nFlags & SWP_SHOWWINDOW)
    {
        const bool bWasNoActivate = pWidget->testAttribute(Qt::WA_ShowWithoutActivating);
        if (nFlags & SWP_NOACTIVATE)
            pWidget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        pWidget->show();
        pWidget->setAttribute(Qt::WA_ShowWithoutActivating, bWasNoActivate);
    }
    if (nFlags & SWP_HIDEWINDOW)
        pWidget->hide();
    SendPendingGeometryEvents(pWidget);
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    const QWidget* pWidget = GetWidget();
    if (!lpRect)
        return;
    if (!pWidget)
    {
        *lpRect = {0, 0, 0, 0};
        return;
    }
    *lpRect = ToRect(QRect(pWidget->mapToGlobal(QPoint(0, 0)), pWidget->size()));
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    const QWidget* pWidget = GetWidget();
    if (lpRect)
        *lpRect = pWidget ? RECT{0, 0, pWidget->width(), pWidget->height()} : RECT{0, 0, 0, 0};
}

void CWnd::MapRectCorners(LPRECT lpRect, void (CWnd::*pMapPoint)(LPPOINT) const) const
{
    if (!lpRect)
        return;
    POINT ptTopLeft = {lpRect->left, lpRect->top};
    POINT ptBottomRight = {lpRect->right, lpRect->bottom};
    (this->*pMapPoint)(&ptTopLeft);
    (this->*pMapPoint)(&ptBottomRight);
    *lpRect = {ptTopLeft.x, ptTopLeft.y, ptBottomRight.x, ptBottomRight.y};
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    const QWidget* pWidget = GetWidget();
    if (!pWidget || !lpPoint)
        return;
    const QPoint point = pWidget->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = {point.x(), point.y()};
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    MapRectCorners(lpRect, &CWnd::ClientToScreen);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    const QWidget* pWidget = GetWidget();
    if (!pWidget || !lpPoint)
        return;
    const QPoint point = pWidget->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = {point.x(), point.y()};
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    MapRectCorners(lpRect, &CWnd::ScreenToClient);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    const QWidget* pWidget = GetWidget();
    if (!pWidget || !lpwndpl)
        return FALSE;
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    lpwndpl->flags = 0;
    // A hidden child stays hidden when its placement is written back.
    lpwndpl->showCmd = !pWidget->isWindow() && pWidget->isHidden() ? SW_HIDE
                       : pWidget->isMinimized()                    ? SW_SHOWMINIMIZED
                       : pWidget->isMaximized()                    ? SW_SHOWMAXIMIZED
                                                                   : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = {-1, -1};
    lpwndpl->ptMaxPosition = {-1, -1};
    lpwndpl->rcNormalPosition = ToRect(m_pBinding->m_rectNormal);
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
    if (!GetWidget() || !lpwndpl)
        return FALSE;
    const RECT& rcNormal = lpwndpl->rcNormalPosition;
    WINDOWPOS pos = {m_hWnd,
                     nullptr,
                     rcNormal.left,
                     rcNormal.top,
                     rcNormal.right - rcNormal.left,
                     rcNormal.bottom - rcNormal.top,
                     SWP_NOZORDER};
    if (!AskWindowPosChanging(this, &pos))
        return FALSE;
    QWidget* pWidget = GetWidget();
    pWidget->setWindowState(pWidget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    const QRect rectNormal(pos.x, pos.y, std::max(pos.cx, 0), std::max(pos.cy, 0));
    pWidget->setGeometry(rectNormal);
    SendPendingGeometryEvents(pWidget);
    m_pBinding->m_rectNormal = rectNormal;
    switch (lpwndpl->showCmd)
    {
    case SW_HIDE:
        pWidget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        pWidget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        pWidget->showMaximized();
        break;
    default:
        pWidget->showNormal();
        break;
    }
    ActivateShownWindow(pWidget, static_cast<int>(lpwndpl->showCmd));
    return TRUE;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr),
                MAKELPARAM(bRedraw, 0));
}

CFont* CWnd::GetFont() const
{
    const auto hFont = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    return hFont ? CFont::FromHandle(hFont) : nullptr;
}

void CWnd::ApplyFont(WPARAM wParamFont, bool bRedraw)
{
    QWidget* pWidget = GetWidget();
    if (!pWidget)
        return;
    const auto hFont = reinterpret_cast<HFONT>(wParamFont);
    LOGFONT font{};
    const CFont* pFont = hFont ? CFont::FromHandle(hFont) : nullptr;
    m_pBinding->m_hFont = pFont && pFont->GetLogFont(&font) ? hFont : nullptr;
    pWidget->setFont(m_pBinding->m_hFont ? MakeQFont(font) : QFont());
    if (bRedraw)
        pWidget->update();
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    lpszStringBuf[0] = '\0';
    return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                          reinterpret_cast<LPARAM>(lpszStringBuf)));
}

void CWnd::GetWindowText(CString& rString) const
{
    const int nLength = GetWindowTextLength();
    char* pBuffer = rString.GetBufferSetLength(nLength);
    const int nCopied = nLength > 0 ? GetWindowText(pBuffer, nLength + 1) : 0;
    rString.GetBufferSetLength(nCopied);
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

void CWnd::Invalidate(BOOL bErase)
{
    if (QWidget* pWidget = GetWidget())
    {
        NoteWindowInvalid(pWidget, nullptr, bErase);
        pWidget->update();
    }
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    QWidget* pWidget = GetWidget();
    if (!pWidget)
        return;
    if (!lpRect)
        Invalidate(bErase);
    else
    {
        NoteWindowInvalid(pWidget, lpRect, bErase);
        pWidget->update(ToQRect(*lpRect));
    }
}

void CWnd::UpdateWindow()
{
    QWidget* pWidget = GetWidget();
    // Painting from inside its own paint would recurse; the running paint shows the changes.
    if (!pWidget || !pWidget->isVisible() || pWidget->testAttribute(Qt::WA_WState_InPaintEvent))
        return;
    // Qt's repaint paints every window waiting in the top-level, so from inside a paint it would
    // paint the running one again over its own drawing: the window is painted next time round.
    if (IsPaintRunning())
        pWidget->update();
    else
        pWidget->repaint();
}

CDC* CWnd::GetDC()
{
    return m_hWnd ? CDC::FromHandle(::GetDC(m_hWnd)) : nullptr;
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return pDC ? ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()) : 0;
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, const void*, UINT flags)
{
    if (!GetWidget())
        return FALSE;
    if (flags & RDW_INVALIDATE)
        InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_UPDATENOW)
        UpdateWindow();
    return TRUE;
}

CWnd* CWnd::SetFocus()
{
    CWnd* pPrevious = GetFocus();
    if (QWidget* pWidget = GetWidget())
        pWidget->setFocus(Qt::OtherFocusReason);
    return pPrevious;
}

CWnd* CWnd::GetFocus()
{
    return IsGuiThread() ? NearestWindow(QApplication::focusWidget()) : nullptr;
}

CWnd* CWnd::GetParent() const
{
    const QWidget* pWidget = GetWidget();
    return pWidget ? NearestWindow(pWidget->parentWidget()) : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    const QWidget* pWidget = GetWidget();
    return pWidget ? NearestWindow(pWidget->window()) : nullptr;
}

int CWnd::SetDlgCtrlID(int nID)
{
    const int nPrevious = static_cast<int>(m_nID);
    m_nID = static_cast<UINT>(nID);
    return nPrevious;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    const QWidget* pWidget = GetWidget();
    if (!pWidget)
        return nullptr;
    // The windows it owns (popups, dialogs) are no items of it, nor are theirs.
    for (const QWidget* pChild : pWidget->findChildren<QWidget*>())
        if (CWnd* pChildWnd = FromWidget(pChild);
            pChildWnd && pChild->window() == pWidget->window() && pChildWnd->GetDlgCtrlID() == nID)
            return pChildWnd;
    return nullptr;
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    if (!m_pBinding)
        return FALSE;
    const HMENU hMenu = pMenu ? pMenu->GetSafeHmenu() : nullptr;
    if (hMenu && !CMenu::GetQMenu(hMenu))
        return FALSE;
    if (m_hMenu && m_hMenu != hMenu && CMenu::GetOwner(m_hMenu) == m_hWnd)
        CMenu::SetOwner(m_hMenu, nullptr);
    m_hMenu = hMenu;
    if (hMenu)
        CMenu::SetOwner(hMenu, m_hWnd);
    DrawMenuBar();
    return TRUE;
}

CMenu* CWnd::GetMenu() const
{
    return m_hMenu ? CMenu::FromHandle(m_hMenu) : nullptr;
}

void CWnd::DrawMenuBar()
{
    if (!m_pBinding)
        return;
    QWidget* pWidget = m_pBinding->m_pWidget;
    auto* pMainWindow = dynamic_cast<QMainWindow*>(pWidget);
    QMenu* pMenu = m_hMenu ? CMenu::GetQMenu(m_hMenu) : nullptr;
    if (!pMenu)
    {
        if (pMainWindow && m_pBinding->m_pMenuBar)
            pMainWindow->setMenuBar(nullptr);
        else
            delete m_pBinding->m_pMenuBar.data();
        m_pBinding->m_pMenuBar = nullptr;
        return;
    }
    if (!m_pBinding->m_pMenuBar)
    {
        auto* pBar = new QMenuBar(pWidget);
        pBar->setNativeMenuBar(false);
        if (pMainWindow)
            pMainWindow->setMenuBar(pBar);
        m_pBinding->m_pMenuBar = pBar;
    }
    QMenuBar* pBar = m_pBinding->m_pMenuBar;
    for (QAction* pAction : pBar->actions())
        pBar->removeAction(pAction);
    pBar->addActions(pMenu->actions());
    m_pBinding->PlaceMenuBar();
    pBar->show();
}

BOOL CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw)
{
    QWidget* pWidget = GetWidget();
    const HGDIOBJ__* pRegion = hRgn ? LookUpGdiHandle(hRgn, GdiKind_t::Region) : nullptr;
    if (!pWidget || (hRgn && !pRegion))
    {
        DeleteObject(hRgn);
        return FALSE;
    }
    delete RegionKeeperOf(pWidget);
    if (!hRgn)
        pWidget->clearMask();
    else
    {
        if (!new (std::nothrow) CRegionKeeper(pWidget, hRgn))
        {
            DeleteObject(hRgn);
            return FALSE;
        }
        // An empty mask would show the whole window: a mask beside it shows none of it.
        pWidget->setMask(pRegion->region.isEmpty() ? QRegion(-1, -1, 1, 1) : pRegion->region);
    }
    if (bRedraw)
        pWidget->update();
    return TRUE;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    if (!m_pBinding)
        return;
    m_pBinding->m_bAcceptFiles = bAccept != FALSE;
    m_pBinding->m_pWidget->setAcceptDrops(bAccept != FALSE);
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return static_cast<int>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnMove(int, int)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnDropFiles(HDROP)
{
    Default();
}

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
}

short GetKeyState(int nVirtKey)
{
    if (nVirtKey == static_cast<int>(VK_LBUTTON))
        return (QGuiApplication::mouseButtons() & Qt::LeftButton) ? static_cast<short>(0x8000) : 0;
    const Qt::KeyboardModifier modifier = nVirtKey == static_cast<int>(VK_SHIFT)     ? Qt::ShiftModifier
                                          : nVirtKey == static_cast<int>(VK_CONTROL) ? Qt::ControlModifier
                                          : nVirtKey == static_cast<int>(VK_MENU)    ? Qt::AltModifier
                                                                                     : Qt::NoModifier;
    return modifier != Qt::NoModifier && (g_keyModifiers & modifier) ? static_cast<short>(0x8000) : 0;
}

int GetWindowRgn(HWND hWnd, HRGN hRgn)
{
    const CWnd* pWnd = CWnd::FromHandle(hWnd);
    const QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    const CRegionKeeper* pKeeper = pWidget ? RegionKeeperOf(pWidget) : nullptr;
    return pKeeper ? CombineRgn(hRgn, pKeeper->Region(), nullptr, RGN_COPY) : RGN_ERROR;
}

BOOL IsWindow(HWND hWnd)
{
    const std::lock_guard<std::mutex> lock(g_mutexWindows);
    return hWnd && g_mapHandles.count(hWnd) ? TRUE : FALSE;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hWnd))
        return FALSE;
    const MSG msg = {hWnd, message, wParam, lParam, GetTickCount(), {0, 0}};
    const PostedPayloadDeleter_t pfnDelete = GetPostedPayloadDeleter(message);
    if (!pfnDelete)
        return PostToGuiThread(
            [msg]
            {
                MSG queued = msg;
                queued.pt = CursorPosition();
                DispatchQueuedMessage(queued);
            });
    // The payload goes with the message unless a handler took it.
    struct OwnedPayload_t
    {
        OwnedPayload_t(const MSG& m, PostedPayloadDeleter_t pfn) : msg(m), pfnDelete(pfn) {}
        OwnedPayload_t(const OwnedPayload_t&) = delete;
        OwnedPayload_t& operator=(const OwnedPayload_t&) = delete;
        ~OwnedPayload_t()
        {
            if (!bTaken)
                pfnDelete(msg.wParam, msg.lParam);
        }
        MSG msg;
        PostedPayloadDeleter_t pfnDelete;
        bool bTaken = false;
    };
    std::shared_ptr<OwnedPayload_t> pOwned;
    try
    {
        pOwned = std::make_shared<OwnedPayload_t>(msg, pfnDelete);
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
    const BOOL bPosted = PostToGuiThread(
        [pOwned]
        {
            MSG queued = pOwned->msg;
            queued.pt = CursorPosition();
            pOwned->bTaken = DispatchQueuedMessage(queued) != FALSE;
        });
    // A message that could not be posted stays the caller's, as PostMessage's FALSE says.
    if (!bPosted)
        pOwned->bTaken = true;
    return bPosted;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsGuiThread())
    {
        CWnd* pWnd = CWnd::FromHandle(hWnd);
        return pWnd ? CallWindowProc(pWnd, MakeMessage(hWnd, message, wParam, lParam), nullptr) : 0;
    }
    CheckWindowCallThread("SendMessage");
    if (!IsWindow(hWnd))
        return 0;
    std::shared_ptr<LRESULT> pResult;
    try
    {
        pResult = std::make_shared<LRESULT>(0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[SendMessage] Out of memory");
        return 0;
    }
    const MSG msg = {hWnd, message, wParam, lParam, GetTickCount(), {0, 0}};
    const DWORD dwBound = g_dwSendTimeout;
    // The handler may write through lParam into the sender's memory: once it has started, the
    // sender waits for its end.
    const BOOL bDone = RunOnGuiThreadToItsEnd(
        [pResult, msg]
        {
            if (CWnd* pWnd = CWnd::FromHandle(msg.hwnd))
                *pResult = CallWindowProc(pWnd, msg, nullptr);
        },
        dwBound);
    if (!bDone)
    {
        LogMessage("[SendMessage] Message 0x%04X was not taken up by the GUI thread within %u ms", message,
                   dwBound);
        return 0;
    }
    return *pResult;
}

BOOL IsHandlingMessage()
{
    return t_pCurrentMessage ? TRUE : FALSE;
}

int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    if (!lpClassName || nMaxCount <= 0)
        return 0;
    lpClassName[0] = '\0';
    const CWnd* pWnd = CWnd::FromHandle(hWnd);
    const CWndBinding* pBinding = pWnd ? pWnd->m_pBinding : nullptr;
    if (!pBinding)
        return 0;
    const int nLength = std::min(pBinding->m_strClassName.GetLength(), nMaxCount - 1);
    std::memcpy(lpClassName, pBinding->m_strClassName.GetString(), static_cast<size_t>(nLength));
    lpClassName[nLength] = '\0';
    return nLength;
}

BOOL DispatchQueuedMessage(const MSG& msg)
{
    if (!CWnd::FromHandle(msg.hwnd))
        return FALSE;
    MSG queued = msg;
    if (PreTranslate(&queued))
        return TRUE;
    CWnd* pWnd = CWnd::FromHandle(queued.hwnd);
    if (!pWnd)
        return FALSE;
    CallWindowProc(pWnd, queued, nullptr);
    return TRUE;
}
