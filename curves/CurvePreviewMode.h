#pragma once

// The process-wide mode of curves shown in dialogs: 0 previews use the default drawing settings,
// 1 custom settings, 2 settings installed by the dialog itself. Any thread may ask.
inline constexpr int CURVE_PREVIEW_DEFAULT = 0;
inline constexpr int CURVE_PREVIEW_CUSTOM = 1;
inline constexpr int CURVE_PREVIEW_BY_DIALOG = 2;

int GetCurvePreviewMode();
void SetCurvePreviewMode(int iMode);
int GetPreviousCurvePreviewMode();
void SetPreviousCurvePreviewMode(int iMode);
