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

// Pixel formats: the one format is a memory DC's 24-bit DIB section drawn by the off-screen
// renderer (PFD_DRAW_TO_BITMAP, generic, not accelerated by a device driver). Windows draw no
// OpenGL of their own here, so a format that draws to a window is not found.
inline constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
inline constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
inline constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
inline constexpr DWORD PFD_GENERIC_ACCELERATED = 0x00001000;
inline constexpr DWORD PFD_DOUBLEBUFFER_DONTCARE = 0x40000000;
inline constexpr BYTE PFD_TYPE_RGBA = 0;
inline constexpr BYTE PFD_MAIN_PLANE = 0;

struct PIXELFORMATDESCRIPTOR
{
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};

// 1 when the DC can take a format of the flags asked for, 0 (the reason in GetLastError) when not.
int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd);
// TRUE for the format ChoosePixelFormat gives the DC.
BOOL SetPixelFormat(HDC hDC, int iFormat, const PIXELFORMATDESCRIPTOR* ppfd);
// Fills the descriptor of the format (when it is 1 and the size allows); the number of formats,
// 0 for a format that does not exist.
int DescribePixelFormat(HDC hDC, int iFormat, UINT nBytes, PIXELFORMATDESCRIPTOR* ppfd);
