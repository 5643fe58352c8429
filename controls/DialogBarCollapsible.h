#pragma once

#include "platform/ui/DialogBar.h"

// The dialog-bar base that every program bar derives from through CZoltDialogBar; it is where the
// bar's collapsible panels live, as they do for dialogs.
class CDialogBarCollapsible : public CDialogBar
{
public:
    CDialogBarCollapsible() = default;
};
