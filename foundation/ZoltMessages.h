#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"

// The private messages of the main frames that other threads and windows send them.

// wParam a heap CAfxMessageBoxInfo, lParam 0: a framework message box asked for by another
// thread; the frame shows it on the GUI thread and deletes the record.
inline constexpr UINT WM_SHOW_MESSAGE_BOX = WM_APP + 0xB9;
// wParam the pane (low word) and a high word not 0 to force the text, lParam a heap CString (or
// null for ""): a status text from another thread; the frame deletes the string.
inline constexpr UINT WM_SET_STATUS_TEXT = WM_APP + 0x2A;
// wParam the progress action (low word) and a high word not 0 to post the bar's messages, lParam
// the action's value: a progress bar in the status bar asked for by another thread.
inline constexpr UINT WM_PROGRESS_IN_STATUS = WM_APP + 0x57;
// To the representation frame from its face's views and frames: one window more or less.
inline constexpr UINT WM_INCREMENT_NUM_WINDOWS = 0x800A;
inline constexpr UINT WM_DECREMENT_NUM_WINDOWS = 0x800B;
// To the acquisition frame: the offer to mail a state dump. wParam a heap CArray<CString> of the
// dump's and its marker's paths, lParam 1 for a crash of this run and 0 for a dump of an earlier
// one; the frame deletes the array.
inline constexpr UINT WM_OFFER_DUMP_MAIL = WM_APP + 0xE5;
// The notifications of a run to its owner window: wParam says which, lParam is the context's
// handle (GetHandle), or 0 for a "finished" that carries no context.
inline constexpr UINT WM_GRAPH_PROCESS = WM_APP + 0xE7;
inline constexpr UINT WM_GRAPH_PROCESS_LIST = WM_APP + 0xE8;

enum _eGraphProcessNotification
{
    GRAPH_PROCESS_NOTIFY_STARTED = 0,
    GRAPH_PROCESS_NOTIFY_FINISHED = 1,
    GRAPH_PROCESS_NOTIFY_PROGRESS = 2
};
// The most outputs one run of a process gives its window.
inline constexpr int GRAPH_PROCESS_OUTPUT_SLOTS = 2;

// To the lithography code view: the run went on, so the mark of the instruction run last goes
// (WM_LITHO_CLEAR_MARK) and the next instruction's text, from wParam to lParam, is marked.
inline constexpr UINT WM_LITHO_MARK_RANGE = WM_APP + 0x53;
// To the scan bar from a lithography run: wParam a heap double that the receiver deletes, lParam
// 1 to apply it: the set point, and the bias in mV, that the DSP now holds.
inline constexpr UINT WM_SHOW_SET_POINT = WM_APP + 0x79;
inline constexpr UINT WM_SHOW_BIAS = WM_APP + 0x7D;
inline constexpr UINT WM_LITHO_CLEAR_MARK = WM_APP + 0xB6;

// Broadcast by the acquisition frame to its panels. wParam 0, lParam 0: an input's hardware gain
// changed.
inline constexpr UINT WM_INPUT_GAIN_CHANGED = 0x8073;
// wParam the laser's new state (0 or 1).
inline constexpr UINT WM_LASER_SWITCH_CHANGED = 0x8074;
// wParam 1 when the panels may switch the laser, else 0.
inline constexpr UINT WM_LASER_CONTROL_ENABLE = 0x8075;
// The control unit's XY gain changed; no parameters.
inline constexpr UINT WM_XY_GAIN_CHANGED = 0x8088;
// The last delivery of every broadcast, to the acquisition frame itself, which hands the message
// on to the curve-acquisition sheets: wParam the message.
inline constexpr UINT WM_BROADCAST_TO_CURVE_SHEETS = 0x80B7;

// Between an image view and the window that shows the profile of one of its profiles layers;
// wParam the curve window, lParam the layer. To the image view: the window changed the layer's
// markers, so the view's own layer takes over the given layer's state.
inline constexpr UINT WM_PROFILE_CHANGED = WM_APP + 0x01;
// To the curve window, no parameters: its layer's selection changed and the frame's icon follows.
inline constexpr UINT WM_CURVE_SET_FRAME_ICON = WM_APP + 0x02;
// To the image view while the curve window is destroyed: the view removes that profile.
inline constexpr UINT WM_PROFILE_CURVE_CLOSED = WM_APP + 0x03;
// To the curve window, no parameters: it forgets the profile it shows and closes its frame.
inline constexpr UINT WM_CURVE_UNLINK_PROFILE = WM_APP + 0x04;
// To an image view. lParam a palette (CSTMPalette), valid until handled: the view's image takes
// a copy.
inline constexpr UINT WM_APPLY_PALETTE = WM_APP + 0x05;
// From a dying image view to every window registered with it; lParam the view.
inline constexpr UINT WM_LINKED_VIEW_CLOSING = WM_APP + 0x49;
// To an image view, lParam a window that registers with it (posted) or leaves it (sent).
inline constexpr UINT WM_LINK_VIEW = WM_APP + 0x4A;
inline constexpr UINT WM_UNLINK_VIEW = WM_APP + 0x4B;
// Posted by a dialog to itself at the end of its initialisation: its first computation, once shown.
inline constexpr UINT WM_DEFERRED_START = WM_APP + 0xB1;
// To an image view, lParam an image whose Z scale factor and offset the view's image takes.
inline constexpr UINT WM_APPLY_Z_SCALE = WM_APP + 0x56;
// From a test worker to its dialog, no parameters: the run ended.
inline constexpr UINT WM_TESTS_FINISHED = 0x80A3;
