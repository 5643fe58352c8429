#pragma once

#include <memory>

#include "platform/win/Types.h"

class QApplication;

// Sent to every top-level window when a screen's size or colour depth changed: wParam the primary
// screen's bits per pixel, lParam its width in the low word and its height in the high one.
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;

// The Qt application of the process. The thread that makes it is the GUI thread, the only one
// that touches windows. Its top-level windows hear of it becoming active or inactive
// (WM_ACTIVATEAPP) and of the screens changing (WM_DISPLAYCHANGE). Qt takes the locale from the
// environment when it starts; numbers then go back to the C locale.
class CGuiApplication
{
public:
    // argc must outlive the application, as Qt keeps a reference to it.
    CGuiApplication(int& argc, char** argv);
    ~CGuiApplication();
    CGuiApplication(const CGuiApplication&) = delete;
    CGuiApplication& operator=(const CGuiApplication&) = delete;

    // Runs the event loop until the application quits; its exit code.
    int Run();

    // For test programs: makes the application once, on the calling thread, under Qt's offscreen
    // platform unless the environment names another, and leaves the locale the test was started
    // with. It lives until the process ends.
    static BOOL StartForTests();

private:
    std::unique_ptr<QApplication> m_pApplication;
};
