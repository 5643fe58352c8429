#include "platform/ui/GuiApplication.h"

#include <QApplication>

#include <clocale>
#include <new>
#include <string>

CGuiApplication::CGuiApplication(int& argc, char** argv)
    : m_pApplication(std::make_unique<QApplication>(argc, argv))
{
    std::setlocale(LC_NUMERIC, "C");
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
