#include "platform/ui/GuiApplication.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <clocale>
#include <new>
#include <string>
#include <vector>

#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"

namespace
{
// The handles first: a receiver may open or close windows.
void SendToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::vector<HWND> arrWindows;
    for (const QWidget* pWidget : QApplication::topLevelWidgets())
        if (const CWnd* pWnd = CWnd::FromWidget(pWidget))
            arrWindows.push_back(pWnd->m_hWnd);
    for (const HWND hWnd : arrWindows)
        ::SendMessage(hWnd, message, wParam, lParam);
}

// Every top-level window hears when the application becomes active or another one does.
void SendActivateApp(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive || state == Qt::ApplicationInactive)
        SendToTopLevelWindows(WM_ACTIVATEAPP, state == Qt::ApplicationActive ? TRUE : FALSE, 0);
}

void SendDisplayChange()
{
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return;
    const QRect geometry = pScreen->geometry();
    SendToTopLevelWindows(
        WM_DISPLAYCHANGE, static_cast<WPARAM>(pScreen->depth()),
        MAKELPARAM(static_cast<UINT>(geometry.width()), static_cast<UINT>(geometry.height())));
}

void WatchScreen(QApplication* pApplication, QScreen* pScreen)
{
    QObject::connect(pScreen, &QScreen::geometryChanged, pApplication,
                     [](const QRect&) { SendDisplayChange(); });
}
} // namespace

CGuiApplication::CGuiApplication(int& argc, char** argv)
    : m_pApplication(std::make_unique<QApplication>(argc, argv))
{
    std::setlocale(LC_NUMERIC, "C");
    QApplication* pApplication = m_pApplication.get();
    QObject::connect(pApplication, &QGuiApplication::applicationStateChanged, pApplication, &SendActivateApp);
    for (QScreen* pScreen : QGuiApplication::screens())
        WatchScreen(pApplication, pScreen);
    QObject::connect(pApplication, &QGuiApplication::screenAdded, pApplication,
                     [pApplication](QScreen* pScreen)
                     {
                         WatchScreen(pApplication, pScreen);
                         SendDisplayChange();
                     });
    QObject::connect(pApplication, &QGuiApplication::primaryScreenChanged, pApplication,
                     [](QScreen*) { SendDisplayChange(); });
}

CGuiApplication::~CGuiApplication() = default;

int CGuiApplication::Run()
{
    return m_pApplication->exec();
}

BOOL CGuiApplication::StartForTests()
{
    static int s_argc = 1;
    static char s_name[] = "zolt_tests";
    static char* s_argv[] = {s_name, nullptr};
    // Reachable until the end, and so never reported as a leak; Qt is not made to end at exit.
    static CGuiApplication* s_pApplication = nullptr;
    if (s_pApplication)
        return TRUE;
    if (QCoreApplication::instance())
        return FALSE;
    try
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        const std::string locale = std::setlocale(LC_ALL, nullptr);
        s_pApplication = new CGuiApplication(s_argc, s_argv);
        std::setlocale(LC_ALL, locale.c_str());
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
}
