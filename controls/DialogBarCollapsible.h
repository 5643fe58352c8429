#pragma once

#include "controls/CollapsibleWindow.h"
#include "platform/ui/DialogBar.h"

// The dialog-bar base that every program bar derives from through CZoltDialogBar: any of its
// group boxes can become a collapsible panel, as in dialogs. A bar's size follows its panels in
// the resizable bar, not here.
class CDialogBarCollapsible : public CCollapsibleWindow<CDialogBar>
{
public:
    CDialogBarCollapsible() = default;
};
