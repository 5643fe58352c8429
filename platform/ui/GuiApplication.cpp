#include "platform/ui/GuiApplication.h"

#include <QApplication>
#include <QWidget>

#include <clocale>
#include <new>
#include <string>
#include <vector>

#include "platform/ui/Wnd.h"

namespace
{
// Every top-level window hears when the application becomes active or another one does.
void SendActivateApp(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive && state != Qt::ApplicationInactive)
        return;
    std::vector<HWND> arrWindows;
    for (const QWidget* pWidget : QApplication::topLevelWidgets())
        if (const CWnd* pWnd = CWnd::FromWidget(pWidget))
            arrWindows.push_back(pWnd->m_hWnd);
    for (const HWND hWnd : arrWindows)
        ::SendMessage(hWnd, WM_ACTIVATEAPP, state == Qt::ApplicationActive ? TRUE : FALSE, 0);
}
} // namespace

CGuiApplication::CGuiApplication(int& argc, char** argv)
    : m_pApplication(std::make_unique<QApplication>(argc, argv))
{
    std::setlocale(LC_NUMERIC, "C");
    QObject::connect(m_pApplication.get(), &QGuiApplication::applicationStateChanged, m_pApplication.get(),
                     &SendActivateApp);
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
