#pragma once

#include "foundation/ZoltMessages.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The private messages that the board objects post from their receiving threads, and the road
// they take: a board's thread never touches a window; it posts, through the window layer, to the
// window that the acquisition frame registered for the target.

// wParam the message the frame sends on to every open acquisition panel, lParam its lParam.
inline constexpr UINT WM_RELAY_TO_PANELS = 0x8090;
inline constexpr UINT WM_SAMPLING_FREQUENCY_CHANGED = 0x809A;
inline constexpr UINT WM_DSP_EVENT_0 = 0x80AA;
inline constexpr UINT WM_LITHO_DSP_GO = 0x80AB;
// lParam a heap DspDataBlock with the payload of a frame-data block; the frame takes its data and
// deletes it.
inline constexpr UINT WM_DSP_FRAME_DATA = 0x80C3;
// wParam the event's first argument.
inline constexpr UINT WM_APPROACH_DSP_EVENT = 0x80F6;
// A new set point from the firmware: wParam the set point in DAC units of the feedback input (an
// int carried through LPARAM), lParam the mode. The scan bar turns it into its set point's unit,
// sets it without notifying, applies it as its Send command does, and adds the change to the
// jumping set point (modes 2 to 5) or the spectroscopy-imaging set point (modes 6 to 8).
inline constexpr UINT WM_DSP_SET_POINT_EVENT = 0x80FC;

// Posted by the DSP thread. A line of the scan is in the images: wParam the line, lParam the points
// per line (16 bits each).
inline constexpr UINT WM_LINE_ACQUIRED = 0x800F;
// wParam a heap CString the frame shows in its wait window and frees, lParam 1; the hide message
// has no parameters.
inline constexpr UINT WM_SHOW_WAIT_TEXT = 0x8054;
inline constexpr UINT WM_HIDE_WAIT_TEXT = 0x8055;
// To the main channel viewer: wParam the line just stored.
inline constexpr UINT WM_GENERAL_SCREEN_LINE = 0x80D5;
// To the zoom preview after every line, no parameters. Panels without a progress bar take it
// (wParam 0, lParam 0) as the order to read and show their values again.
inline constexpr UINT WM_THREAD_UPDATE = 0x8057;
// To the scan bar: refresh the save button (wParam 0, lParam 0); to the wizard dialog its saving
// progress (wParam 0 saving, 1 stopped, 3 with lParam the lines to go).
inline constexpr UINT WM_UPDATE_SAVE_STATE = 0x8016;
// To the scan bar: wParam a heap double, the Z gain its edit shows (the bar frees it); lParam 1
// applies it.
inline constexpr UINT WM_SET_Z_GAIN_EDIT = 0x80D0;
// To the scan bar: wParam a heap double, the bias (mV) its edit shows and the scan keeps (the bar
// frees it).
inline constexpr UINT WM_SET_BIAS = 0x807D;
// Relayed to the panels when the saving options' running number or name changed.
inline constexpr UINT WM_SAVING_NUMBER_CHANGED = 0x808F;
// To the scan bar: wParam 1 secures the tip after a saved image, 0 ends that withdrawal.
inline constexpr UINT WM_SECURE_AFTER_SAVE = 0x80A4;
// To the acquisition frame: a saver asks its question through the frame's question word.
inline constexpr UINT WM_ASK_SAVE_QUESTION = 0x80A7;
// To the optical-fibre etching dialog when the board ended an etching.
inline constexpr UINT WM_FIBER_ETCHING_FINISHED = 0x804D;
// To the force-clamp frame: wParam 1 a curve of the run is in the settings, 2 the run ended.
inline constexpr UINT WM_FORCE_CLAMP_NOTIFY = 0x80EE;
// To the photodiode panels during the tune: wParam 1 new readings are in the inputs, 2 it ended.
inline constexpr UINT WM_PHOTODIODE_TUNE = 0x8014;
// To the photodiode panel: redraw now, its background too when wParam is 1 (a motor moved the
// laser or the photodiode).
inline constexpr UINT WM_PHOTODIODE_REFRESH = 0x80C5;
// To the photodiode panel: wParam 1 enables its tune button (the tune has begun), 0 disables it.
inline constexpr UINT WM_ENABLE_PHOTODIODE_TUNE = 0x8076;
// From the photodiode's target to its dialog after each drawing: wParam the vertical, lParam the
// horizontal reading shown.
inline constexpr UINT WM_PHOTODIODE_VALUES = 0x805B;
// To the main channel viewer: wParam the acquisition point just measured, -1 when the run ended.
inline constexpr UINT WM_ACQUISITION_POINT_MEASURED = 0x80DB;
// To the acquisition frame at the end of every image while "Auto Scale after every image" is on:
// wParam 0 fits every window of the three live viewers, 1 only the main viewer's first window.
inline constexpr UINT WM_AUTO_SCALE_VIEWERS = 0x80AE;
// To the movie acquisition's progress dialog at the end of every frame while a movie runs: wParam
// and lParam the scan's X and Y offsets then, in DAC units.
inline constexpr UINT WM_MOVIE_FRAME_ACQUIRED = 0x80F3;

enum eDspWindow
{
    DSP_WINDOW_ACQUISITION_FRAME,
    DSP_WINDOW_LITHOGRAPHY_DIALOG,
    DSP_WINDOW_SCAN_BAR,
    DSP_WINDOW_APPROACH_MOTOR_DIALOG,
    DSP_WINDOW_MAIN_CHANNEL_VIEWER,
    DSP_WINDOW_ZOOM_PREVIEW,
    DSP_WINDOW_FIBER_ETCHING_DIALOG,
    // The tuning panels of the first and the second oscillation unit.
    DSP_WINDOW_FIRST_DYNAMIC_DIALOG,
    DSP_WINDOW_SECOND_DYNAMIC_DIALOG,
    // The acquisition comments panel, emptied after an image took its comments.
    DSP_WINDOW_COMMENTS_DIALOG,
    // The force-clamp frame, which shows a run's countdown (WM_PROGRESS_IN_STATUS) and curves.
    DSP_WINDOW_FORCE_CLAMP_FRAME,
    DSP_WINDOW_PHOTODIODE_DIALOG,
    // The progress dialog of a running movie acquisition.
    DSP_WINDOW_MOVIE_PROGRESS_DIALOG,
    // The acquisition wizard's approach step while it runs the full automatic approach: the
    // approach engine's notices of the procedure go to it, whatever the engine.
    DSP_WINDOW_WIZARD_APPROACH_PAGE,
    DSP_WINDOWS
};

// The window of a target while it exists; null when it goes. Any thread.
void SetDspWindow(int iWindow, HWND hWnd);
HWND GetDspWindow(int iWindow);

// Takes every post in place of the windows while it is installed (tests observe the posts so);
// called from any thread, so it must not wait for the GUI thread. Null removes it.
using DspWindowPoster = BOOL (*)(int iWindow, UINT message, WPARAM wParam, LPARAM lParam);
void SetDspWindowPoster(DspWindowPoster pPoster);

// Posts to the target's window; FALSE when it has none or the post failed.
BOOL PostToDspWindow(int iWindow, UINT message, WPARAM wParam, LPARAM lParam);
// A message box of a worker, shown by the acquisition frame on the GUI thread (WM_SHOW_MESSAGE_BOX);
// FALSE, the request freed and logged, when it cannot be posted.
BOOL PostMessageBoxToAcquisitionFrame(const CString& strText, UINT nType);
// The text in the acquisition frame's wait window (WM_SHOW_WAIT_TEXT); FALSE, the copy freed, when
// it cannot be posted.
BOOL PostWaitTextToAcquisitionFrame(const CString& strText);

// The acquisition frame's broadcast to every open acquisition panel and bar, then to itself: sent
// on the GUI thread when bSend asks for it, posted otherwise. The frame registers its broadcaster
// while it lives; without one nothing is told.
using PanelBroadcaster = void (*)(UINT message, WPARAM wParam, LPARAM lParam, bool bSend);
void SetPanelBroadcaster(PanelBroadcaster pBroadcaster);
PanelBroadcaster GetPanelBroadcaster();
void BroadcastToAcquisitionPanels(UINT message, WPARAM wParam, LPARAM lParam, bool bSend);
