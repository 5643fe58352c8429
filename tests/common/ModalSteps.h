#pragma once

#include <functional>

#include "platform/ui/Dialog.h"

// Runs the dialog modally: the steps act on it once it shows, and a dialog they leave open ends
// with -2. The dialog test hook is cleared afterwards.
template <class TDialog> INT_PTR RunModalSteps(TDialog& dialog, const std::function<void(TDialog&)>& steps)
{
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            steps(dialog);
            if (pDialog->IsWindowVisible())
                pDialog->EndDialog(-2);
        });
    const INT_PTR result = dialog.DoModal();
    SetDialogTestHook({});
    return result;
}
