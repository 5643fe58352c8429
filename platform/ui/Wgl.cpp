#include "platform/ui/Wgl.h"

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
} // namespace

HGLRC wglCreateContext(HDC hDC)
{
    BITMAP bitmap{};
    if (!hDC || !hDC->s.hBitmap || GetObject(hDC->s.hBitmap, sizeof(bitmap), &bitmap) == 0 ||
        !bitmap.bmBits || bitmap.bmBitsPixel != 24)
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
