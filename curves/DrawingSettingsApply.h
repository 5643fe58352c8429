#pragma once

#include "platform/ui/WindowMessages.h"

class CDrawingSettings;
class CWnd;

// Sent by "&OK to all" through the main frame to all its descendants: curve frames pass it to
// their views, which re-read their drawing settings. No parameters.
inline constexpr UINT WM_CURVE_SETTINGS_CHANGED = WM_APP + 0x92;

// What Apply does on a page of the drawing settings sheet: settings of curves in dialogs are
// written to the application settings file (unless their dialog installed them) and the windows
// showing them refresh; the parent window always repaints.
void ApplyDrawingSettings(CWnd* pParent, CDrawingSettings* pSettings);
