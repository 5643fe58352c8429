#pragma once

class CFrameWnd;
class CView;

// The acquisition face's square tool windows (the position window, the zoom preview): their
// placements under "Window placements" of the main settings file and their width, which they
// share, under "Position", "Width". GUI thread only.
namespace square_tool_window
{
inline constexpr int MINIMUM_SIDE = 300;
inline constexpr int MINIMUM_TOP = 50;
inline constexpr const char* PLACEMENT_SECTION = "Window placements";
inline constexpr const char* SIZE_SECTION = "Position";
inline constexpr const char* SIZE_KEY = "Width";

// The stored width, at least MINIMUM_SIDE; MINIMUM_SIDE without it.
int GetStoredSide();
// The frame takes the placement stored under the key, unless it is no placement or its normal
// position lies off the screen's top or left.
void RestorePlacement(CFrameWnd* pFrame, const char* pszKey);
// The view's frame's placement under the key and, once the view was laid out, its width.
void StorePlacement(CView* pView, const char* pszKey, bool bInitialized);
// The view's frame at the stored side, its square kept at that ratio of height to width and never
// below MINIMUM_SIDE; a maximised frame is restored first with its top at MINIMUM_TOP at least.
void Fit(CView* pView, double lfRatio);
} // namespace square_tool_window
