#pragma once

#include <memory>

#include "platform/win/Types.h"

// The channels manager dialog as Advanced > Channels Manager runs it. The dialog never changes
// the live channel lists while it is open: it leaves a pending load on a channels manager
// (CChannelsManager::SetLoadRequest) or one of its own two requests, and closes; the frame
// applies the request under the acquisition document's lock and opens a new dialog, until one
// closes without a request.
class CChannelsManagerDialogInterface
{
public:
    virtual ~CChannelsManagerDialogInterface() = default;

    virtual INT_PTR DoModal() = 0;
    // Every input channel enabled again with its configuration kept as the user's.
    virtual bool IsResetInputsRequested() const = 0;
    virtual void ClearResetInputsRequest() = 0;
    // The dialog is to be shown again without a change.
    virtual bool IsShowAgainRequested() const = 0;
};

// The maker of the dialog, registered by whoever provides it (null removes it); without one the
// command opens nothing and says so in the log.
using ChannelsManagerDialogMaker = std::unique_ptr<CChannelsManagerDialogInterface> (*)();
void SetChannelsManagerDialogMaker(ChannelsManagerDialogMaker pfnMaker);
ChannelsManagerDialogMaker GetChannelsManagerDialogMaker();
