#include "platform/ui/Wgl.h"

#include <cerrno>
#include <memory>
#include <new>

#include "platform/ui/DCState.h"
#include "platform/ui/Dib.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/OffscreenGLContext.h"
#include "platform/win/LogSink.h"

struct HGLRC__
{
    COffscreenGLContext context;
    // The DIB's bits, which the picture reaches when the context is let go.
    BYTE* pBits = nullptr;
};

namespace
{
thread_local HGLRC g_hCurrent = nullptr;

// The picture into the DIB, then no context is current.
void ReleaseCurrent()
{
    if (!g_hCurrent)
        return;
    // What the DC drew before must reach the bits first, or it would land over the picture later.
    GdiFlush();
    g_hCurrent->context.ReadPixels(g_hCurrent->pBits);
    g_hCurrent->context.Release();
    g_hCurrent = nullptr;
}

// The DIB section of the DC when it is one the off-screen renderer draws into.
bool GetDrawableDib(HDC hDC, BITMAP* pBitmap)
{
    return hDC && hDC->s.hBitmap && GetObject(hDC->s.hBitmap, sizeof(*pBitmap), pBitmap) != 0 &&
           pBitmap->bmBits && pBitmap->bmBitsPixel == 24;
}

constexpr int BITMAP_FORMAT = 1;
constexpr DWORD BITMAP_FORMAT_FLAGS =
    PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT;
} // namespace

HGLRC wglCreateContext(HDC hDC)
{
    BITMAP bitmap{};
    if (!GetDrawableDib(hDC, &bitmap))
    {
        LogMessage("[wglCreateContext] The DC holds no 24-bit DIB section");
        return nullptr;
    }
    std::unique_ptr<HGLRC__> pContext(new (std::nothrow) HGLRC__);
    if (!pContext)
        return nullptr;
    // Creating leaves the new context current; the caller makes it current when it wants it.
    HGLRC hPrevious = g_hCurrent;
    ReleaseCurrent();
    if (!pContext->context.Create(bitmap.bmWidth, bitmap.bmHeight))
    {
        if (hPrevious)
            wglMakeCurrent(nullptr, hPrevious);
        return nullptr;
    }
    pContext->context.Release();
    pContext->pBits = static_cast<BYTE*>(bitmap.bmBits);
    if (hPrevious)
        wglMakeCurrent(nullptr, hPrevious);
    return pContext.release();
}

BOOL wglMakeCurrent(HDC, HGLRC hGLRC)
{
    if (hGLRC == g_hCurrent)
        return TRUE;
    ReleaseCurrent();
    if (!hGLRC)
        return TRUE;
    if (!hGLRC->context.MakeCurrent())
        return FALSE;
    g_hCurrent = hGLRC;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC hGLRC)
{
    if (!hGLRC)
        return FALSE;
    if (hGLRC == g_hCurrent)
        ReleaseCurrent();
    delete hGLRC;
    return TRUE;
}

HGLRC wglGetCurrentContext()
{
    return g_hCurrent;
}

int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd)
{
    BITMAP bitmap{};
    if (!ppfd || (ppfd->dwFlags & PFD_DRAW_TO_WINDOW) || !(ppfd->dwFlags & PFD_DRAW_TO_BITMAP) ||
        !GetDrawableDib(hDC, &bitmap))
    {
        errno = ENOTSUP;
        return 0;
    }
    return BITMAP_FORMAT;
}

BOOL SetPixelFormat(HDC hDC, int iFormat, const PIXELFORMATDESCRIPTOR* /*ppfd*/)
{
    BITMAP bitmap{};
    if (iFormat != BITMAP_FORMAT || !GetDrawableDib(hDC, &bitmap))
    {
        errno = EINVAL;
        return FALSE;
    }
    return TRUE;
}

int DescribePixelFormat(HDC /*hDC*/, int iFormat, UINT nBytes, PIXELFORMATDESCRIPTOR* ppfd)
{
    if (iFormat != BITMAP_FORMAT)
    {
        errno = EINVAL;
        return 0;
    }
    if (ppfd && nBytes >= sizeof(PIXELFORMATDESCRIPTOR))
    {
        *ppfd = PIXELFORMATDESCRIPTOR{};
        ppfd->nSize = sizeof(PIXELFORMATDESCRIPTOR);
        ppfd->nVersion = 1;
        ppfd->dwFlags = BITMAP_FORMAT_FLAGS;
        ppfd->iPixelType = PFD_TYPE_RGBA;
        ppfd->cColorBits = 24;
        ppfd->cRedBits = ppfd->cGreenBits = ppfd->cBlueBits = 8;
        ppfd->cRedShift = 16;
        ppfd->cGreenShift = 8;
        ppfd->cDepthBits = 32;
        ppfd->iLayerType = PFD_MAIN_PLANE;
    }
    return 1;
}
