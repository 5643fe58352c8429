#include "platform/ui/ColorDialog.h"

#include <QColorDialog>

#include <mutex>
#include <utility>

#include "platform/ui/GuiThread.h"
#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"

namespace
{
std::mutex g_mutexHook;
ColorDialogTestHook g_hook;

QColor ToQColor(COLORREF crColor)
{
    return QColor(GetRValue(crColor), GetGValue(crColor), GetBValue(crColor));
}

COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}
} // namespace

BOOL ChooseColorA(CHOOSECOLORA* pChoice)
{
    if (!pChoice)
        return FALSE;
    ColorDialogTestHook hook;
    {
        const std::lock_guard<std::mutex> lock(g_mutexHook);
        hook = g_hook;
    }
    if (hook)
        return hook(*pChoice);
    if (!IsGuiThread())
    {
        LogMessage("[ChooseColorA] The colour dialog is shown on the GUI thread only");
        return FALSE;
    }
    // Qt keeps one set of custom colours for all its dialogs: the caller's set is put in first.
    if (pChoice->lpCustColors)
        for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
            QColorDialog::setCustomColor(i, ToQColor(pChoice->lpCustColors[i]));
    const CWnd* pOwner = CWnd::FromHandle(pChoice->hwndOwner);
    QColorDialog dialog((pChoice->Flags & CC_RGBINIT) ? ToQColor(pChoice->rgbResult) : QColor(Qt::white),
                        pOwner ? pOwner->GetWidget() : nullptr);
    const bool bChosen = dialog.exec() == QDialog::Accepted;
    if (pChoice->lpCustColors)
        for (int i = 0; i < CUSTOM_COLOR_COUNT; ++i)
            pChoice->lpCustColors[i] = FromQColor(QColorDialog::customColor(i));
    if (bChosen)
        pChoice->rgbResult = FromQColor(dialog.selectedColor());
    return bChosen ? TRUE : FALSE;
}

void SetColorDialogTestHook(ColorDialogTestHook hook)
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    g_hook = std::move(hook);
}
