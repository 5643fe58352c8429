#pragma once

#include <functional>

#include "data/ImageSTMSelectDialog.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

// The test hook of a command that asks for a second graph: the graph selection answers with its
// second candidate (the first is the graph the command started from), and the command's own
// dialog of type T, the first time it shows, gets the action and then, when still open, the end.
template <class T>
DialogTestHook ChooseSecondCandidateThen(std::function<void(T*)> action, std::function<void(T*)> end,
                                         bool* pbRan)
{
    return [action = std::move(action), end = std::move(end), pbRan](CDialog* pDialog)
    {
        if (auto* pSelect = dynamic_cast<CImageSTMSelectDialog*>(pDialog))
        {
            pSelect->SendMessage(WM_COMMAND, IDC_T2, 0);
            PumpPendingMessages();
            return;
        }
        auto* pOwn = dynamic_cast<T*>(pDialog);
        if (!pOwn || *pbRan)
            return;
        *pbRan = true;
        PumpPendingMessages();
        action(pOwn);
        if (pOwn->GetSafeHwnd() && pOwn->IsWindowVisible())
            end(pOwn);
    };
}
