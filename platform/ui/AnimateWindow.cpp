#include "platform/ui/AnimateWindow.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "platform/ui/Wnd.h"

namespace
{
constexpr int FADE_STEP_MS = 15;
} // namespace

BOOL AnimateWindow(HWND hWnd, DWORD dwTime, DWORD dwFlags)
{
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    QPointer<QWidget> pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    const bool bHide = (dwFlags & AW_HIDE) != 0;
    if (!pWidget || pWidget->isVisible() != bHide)
        return FALSE;
    const int iDuration = static_cast<int>(std::min(dwTime, ANIMATE_WINDOW_MAXIMUM_MS));
    if ((dwFlags & AW_BLEND) && iDuration > 0)
    {
        const auto opacityAt = [bHide, iDuration](qint64 elapsed)
        {
            const double lfDone = std::clamp(static_cast<double>(elapsed) / iDuration, 0.0, 1.0);
            return bHide ? 1.0 - lfDone : lfDone;
        };
        pWidget->setWindowOpacity(opacityAt(0));
        if (!bHide)
            pWnd->ShowWindow(SW_SHOWNA);
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer step;
        QObject::connect(&step, &QTimer::timeout, &loop,
                         [&]
                         {
                             if (!pWidget || clock.elapsed() >= iDuration)
                             {
                                 loop.quit();
                                 return;
                             }
                             pWidget->setWindowOpacity(opacityAt(clock.elapsed()));
                         });
        step.start(FADE_STEP_MS);
        loop.exec();
        // The window may have ended meanwhile.
        pWnd = CWnd::FromHandle(hWnd);
        if (!pWnd || !pWidget)
            return TRUE;
    }
    pWnd->ShowWindow(bHide ? SW_HIDE : SW_SHOWNA);
    pWidget->setWindowOpacity(1.0);
    return TRUE;
}
