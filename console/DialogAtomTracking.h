#pragma once

#include "platform/ui/Dialog.h"

// The atom-tracking panel, as far as the tracking data refresh it yet: its ON button
// (IDC_BUTTON_AT_ACTIVE). GUI thread only.
class CDialogAtomTracking : public CDialog
{
public:
    CDialogAtomTracking() = default;

    // The ON button shows pressed while tracking is on or a curve acquisition holds the tracking,
    // and is enabled while the live acquisition is stopped; the panel takes the focus.
    void UpdateOnButton();
};
