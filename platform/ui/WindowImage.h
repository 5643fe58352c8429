#pragma once

// For the window layer's own sources: the image behind each window's client area. Every DC of a
// window draws into it, and the window's paints show it. The window is asked to paint (WM_PAINT)
// only where the program invalidated it, at its first paint and after a resize; any other paint
// (Qt's own, or one queued by a DC that drew outside a paint) shows the image as it is, the way a
// compositing desktop keeps a window's picture. So figures drawn twice in XOR by DCs outside a
// paint cancel out as the program expects.

#include <functional>
#include <memory>

#include "platform/win/Types.h"

class CBitmapSurface;
class QPaintEvent;
class QWidget;

// The window's image at the widget's size, made when first asked for (filled with the widget's
// background; a layered window's image has alpha and starts transparent); null without memory.
std::shared_ptr<CBitmapSurface> GetWindowImage(QWidget* pWidget);
// The program invalidated the rectangle (null: all of it), so the next paint there asks the
// window to paint.
void NoteWindowInvalid(QWidget* pWidget, const RECT* pRect, BOOL bErase);
// A DC outside a paint drew on the image: the next paint shows it.
void NoteWindowImageDrawn(QWidget* pWidget);
// A paint event of the widget: either the image is shown as it is, or sendPaint delivers WM_PAINT
// and returns whether the window took it (no default behaviour asked); after a taken WM_PAINT the
// image is shown. TRUE when Qt's own painting is not wanted.
bool HandleWindowPaint(QWidget* pWidget, QPaintEvent* pEvent, const std::function<bool()>& sendPaint);
// Inside the WM_PAINT of the widget: the rectangle to paint and whether the background is to be
// erased. FALSE outside a paint of that widget.
bool GetCurrentPaint(const QWidget* pWidget, RECT* pRect, BOOL* pbErase);
// Whether a WM_PAINT of any window runs on this thread.
bool IsPaintRunning();
// The paint DC is done: inside the widget's paint its area is shown now, outside at the next paint.
void ShowPaintedImage(QWidget* pWidget);
