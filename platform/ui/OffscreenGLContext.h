#pragma once

#include "platform/win/Types.h"

// An OpenGL context that draws into a framebuffer of its own, off screen: EGL on Mesa's
// surfaceless platform (or the default display where that platform is missing), the fixed-function
// pipeline of a compatibility profile, a colour and depth framebuffer object of a given size. It
// works with no display at all. Made, used and destroyed on one thread.
class COffscreenGLContext
{
public:
    COffscreenGLContext() = default;
    COffscreenGLContext(const COffscreenGLContext&) = delete;
    COffscreenGLContext& operator=(const COffscreenGLContext&) = delete;
    ~COffscreenGLContext();

    // A context with a framebuffer of width x height (each 1 .. MAX_SIDE), left current. FALSE
    // with a log line when EGL, a context or the framebuffer cannot be had.
    BOOL Create(int width, int height);
    BOOL MakeCurrent();
    // The thread keeps no current context afterwards.
    void Release();
    void Destroy();

    bool IsValid() const { return m_pContext != nullptr; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // Finishes the drawing and copies the framebuffer into 24-bit rows (blue, green, red), bottom
    // row first, each padded to 4 bytes: the layout of the program's DIBs of this size.
    BOOL ReadPixels(BYTE* pBits) const;

    // The largest framebuffer side asked for; beyond it the memory would go before the renderer.
    static constexpr int MAX_SIDE = 8192;

    // For tests: while set, every Create fails as if no EGL display could be had.
    static void SetFailCreationForTesting(bool bFail);

private:
    void* m_pContext = nullptr;
    void* m_pSurface = nullptr;
    UINT m_uFramebuffer = 0;
    UINT m_uColourBuffer = 0;
    UINT m_uDepthBuffer = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
