#pragma once

#include "platform/ui/GdiTypes.h"
#include "platform/win/Types.h"

// The rendering contexts of OpenGL on a device context, as the program uses them: a context made
// for a memory DC holding a 24-bit bottom-up DIB section draws off screen at the bitmap's size;
// when it stops being current (wglMakeCurrent with a null context, or wglDeleteContext of the
// current one) the picture is copied into the DIB's bits. Other DCs get no context. One thread
// at a time; a context is current on the thread that made it.
struct HGLRC__;
using HGLRC = HGLRC__*;

// Null, with a log line, when the DC holds no suitable DIB or no OpenGL context can be had.
HGLRC wglCreateContext(HDC hDC);
// A null context releases the current one, copying its picture into its DIB first.
BOOL wglMakeCurrent(HDC hDC, HGLRC hGLRC);
BOOL wglDeleteContext(HGLRC hGLRC);
HGLRC wglGetCurrentContext();
