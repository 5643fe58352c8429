#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

// What the acquisition objects tell the face's panels and bars that show them. The panels stand on
// the faces' floor; while one exists the face registers what reaches it (null removes it), so
// that an object never calls a window: with nothing registered a notice reaches nobody.

// The changes a panel shows again when told: its listener runs at once on the teller's thread, as
// the panel's own refresh always did. Each panel reads the values from the object it shows.
enum ePanelNotice
{
    // The retrace bar: the scan's bias, and its set point, as the retrace settings now hold them.
    PANEL_NOTICE_RETRACE_BIAS,
    PANEL_NOTICE_RETRACE_SET_POINT,
    // The scan options bar: its non-linear correction box, and its round percent and directions.
    PANEL_NOTICE_NON_LINEAR_CORRECTION,
    PANEL_NOTICE_SCAN_DIRECTIONS,
    // The atom-tracking panel's ON button (GUI thread).
    PANEL_NOTICE_ATOM_TRACKING_BUTTON,
    // The drift-correction panel's rate fields: the drift velocity the atom tracking measured.
    PANEL_NOTICE_DRIFT_VELOCITY,
    // The tip-safe bar's on/off button: tip safe was switched on or off (GUI thread).
    PANEL_NOTICE_TIP_SAFE_ACTIVE,
    // The scan bar: the feedback channel's units changed, the set point with them (GUI thread).
    PANEL_NOTICE_SET_POINT_UNITS,
    // The force-clamp set-point page: its unit becomes "V", and its intervals are shown again.
    PANEL_NOTICE_FORCE_CLAMP_VOLTS,
    PANEL_NOTICE_FORCE_CLAMP_SET_POINTS,
    // The jumping panel: the limit's unit and value, as the jumping settings now hold them (GUI
    // thread).
    PANEL_NOTICE_JUMPING_LIMIT,
    // The 3D-modes panel's Start button: the mode was ended outside the panel (GUI thread).
    PANEL_NOTICE_3D_MODES_BUTTON,
    PANEL_NOTICES
};
using PanelListener = void (*)();
void SetPanelListener(int iNotice, PanelListener pfnListener);
void NotifyPanel(int iNotice);

// The panels that the acquisition objects post to from any thread: the source gives the panel's
// window as it is now, null while it has none.
enum ePanelWindow
{
    // The drift-correction panel: WM_THREAD_UPDATE, and the scan offsets' changes.
    PANEL_WINDOW_DRIFT_CORRECTION,
    // The EFM panel: WM_THREAD_UPDATE.
    PANEL_WINDOW_EFM,
    // The spectroscopy-imaging bar: WM_SCAN_MODE_CHANGED, the X scan mode changed.
    PANEL_WINDOW_SPECTROSCOPY_IMAGING,
    PANEL_WINDOWS
};
using PanelWindowSource = HWND (*)();
void SetPanelWindowSource(int iPanel, PanelWindowSource pfnSource);
// FALSE without the panel's window or when the post failed.
BOOL PostToPanel(int iPanel, UINT message, WPARAM wParam, LPARAM lParam);
