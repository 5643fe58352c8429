#include "platform/ui/OffscreenGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <atomic>
#include <cstring>

#include "platform/win/LogSink.h"

namespace
{
std::atomic<bool> g_bFailCreation{false};

bool HasExtension(const char* pszExtensions, const char* pszName)
{
    if (!pszExtensions)
        return false;
    const std::size_t length = std::strlen(pszName);
    for (const char* p = std::strstr(pszExtensions, pszName); p; p = std::strstr(p + 1, pszName))
        if ((p == pszExtensions || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

// A bounded drain: the error flags are few, and a lost context would report one forever.
void ClearGLErrors()
{
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i)
        ;
}

// The framebuffer-object calls, which libGL need not export: taken from EGL once.
struct FramebufferCalls_t
{
    PFNGLGENFRAMEBUFFERSPROC pGenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC pDeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC pBindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC pGenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC pDeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC pBindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC pRenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC pFramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC pCheckFramebufferStatus = nullptr;

    bool Load()
    {
        pGenFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(eglGetProcAddress("glGenFramebuffers"));
        pDeleteFramebuffers =
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(eglGetProcAddress("glDeleteFramebuffers"));
        pBindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
        pGenRenderbuffers =
            reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(eglGetProcAddress("glGenRenderbuffers"));
        pDeleteRenderbuffers =
            reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(eglGetProcAddress("glDeleteRenderbuffers"));
        pBindRenderbuffer =
            reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(eglGetProcAddress("glBindRenderbuffer"));
        pRenderbufferStorage =
            reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(eglGetProcAddress("glRenderbufferStorage"));
        pFramebufferRenderbuffer = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
            eglGetProcAddress("glFramebufferRenderbuffer"));
        pCheckFramebufferStatus =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(eglGetProcAddress("glCheckFramebufferStatus"));
        return pGenFramebuffers && pDeleteFramebuffers && pBindFramebuffer && pGenRenderbuffers &&
               pDeleteRenderbuffers && pBindRenderbuffer && pRenderbufferStorage &&
               pFramebufferRenderbuffer && pCheckFramebufferStatus;
    }
};

// The display is opened once for the process and kept: Mesa's displays are costly to set up and
// are shared by every context.
struct Display_t
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    bool bSurfaceless = false;
    FramebufferCalls_t calls;
    bool bCallsLoaded = false;
};

EGLDisplay OpenPlatformDisplay()
{
    const char* pszClient = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(pszClient, "EGL_MESA_platform_surfaceless") ||
        !HasExtension(pszClient, "EGL_EXT_platform_base"))
        return EGL_NO_DISPLAY;
    auto pGetPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!pGetPlatformDisplay)
        return EGL_NO_DISPLAY;
    EGLDisplay display = pGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

Display_t OpenDisplay()
{
    Display_t result;
    EGLDisplay display = OpenPlatformDisplay();
    if (display == EGL_NO_DISPLAY)
    {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        {
            LogMessage("[COffscreenGLContext::Create] No EGL display (error 0x%x)", eglGetError());
            return result;
        }
    }
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        LogMessage("[COffscreenGLContext::Create] The EGL display has no desktop OpenGL");
        return result;
    }
    // The framebuffer object carries colour and depth; the surface, where one is needed at all, is
    // a minimal pbuffer.
    const EGLint pbufferAttributes[] = {EGL_SURFACE_TYPE,
                                        EGL_PBUFFER_BIT,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_NONE};
    const EGLint anyAttributes[] = {EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, pbufferAttributes, &result.config, 1, &count) || count < 1)
        if (!eglChooseConfig(display, anyAttributes, &result.config, 1, &count) || count < 1)
        {
            LogMessage("[COffscreenGLContext::Create] The EGL display offers no OpenGL configuration");
            return result;
        }
    result.bSurfaceless =
        HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    result.display = display;
    return result;
}

Display_t& GetDisplay()
{
    static Display_t display = OpenDisplay();
    return display;
}
} // namespace

COffscreenGLContext::~COffscreenGLContext()
{
    Destroy();
}

void COffscreenGLContext::SetFailCreationForTesting(bool bFail)
{
    g_bFailCreation = bFail;
}

BOOL COffscreenGLContext::Create(int width, int height)
{
    Destroy();
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
    {
        LogMessage("[COffscreenGLContext::Create] A framebuffer of %d x %d is refused", width, height);
        return FALSE;
    }
    if (g_bFailCreation)
    {
        LogMessage("[COffscreenGLContext::Create] No EGL display (refused for the test)");
        return FALSE;
    }
    Display_t& display = GetDisplay();
    if (display.display == EGL_NO_DISPLAY)
        return FALSE;
    eglBindAPI(EGL_OPENGL_API);
    EGLContext context = eglCreateContext(display.display, display.config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT)
    {
        LogMessage("[COffscreenGLContext::Create] No OpenGL context (EGL error 0x%x)", eglGetError());
        return FALSE;
    }
    m_pContext = context;
    if (!display.bSurfaceless)
    {
        const EGLint attributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display.display, display.config, attributes);
        if (surface == EGL_NO_SURFACE)
        {
            LogMessage("[COffscreenGLContext::Create] No pbuffer (EGL error 0x%x)", eglGetError());
            Destroy();
            return FALSE;
        }
        m_pSurface = surface;
    }
    EGLSurface surface = m_pSurface ? static_cast<EGLSurface>(m_pSurface) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(display.display, surface, surface, context))
    {
        LogMessage("[COffscreenGLContext::Create] The context cannot be made current (EGL error 0x%x)",
                   eglGetError());
        Destroy();
        return FALSE;
    }
    if (!display.bCallsLoaded)
        display.bCallsLoaded = display.calls.Load();
    if (!display.bCallsLoaded)
    {
        LogMessage("[COffscreenGLContext::Create] The OpenGL driver has no framebuffer objects");
        Destroy();
        return FALSE;
    }
    const FramebufferCalls_t& gl = display.calls;
    ClearGLErrors();
    gl.pGenFramebuffers(1, &m_uFramebuffer);
    gl.pBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    gl.pGenRenderbuffers(1, &m_uColourBuffer);
    gl.pBindRenderbuffer(GL_RENDERBUFFER, m_uColourBuffer);
    gl.pRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.pFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uColourBuffer);
    gl.pGenRenderbuffers(1, &m_uDepthBuffer);
    gl.pBindRenderbuffer(GL_RENDERBUFFER, m_uDepthBuffer);
    gl.pRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.pFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthBuffer);
    if (gl.pCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR)
    {
        LogMessage("[COffscreenGLContext::Create] No framebuffer of %d x %d", width, height);
        Destroy();
        return FALSE;
    }
    m_nWidth = width;
    m_nHeight = height;
    glViewport(0, 0, width, height);
    return TRUE;
}

BOOL COffscreenGLContext::MakeCurrent()
{
    if (!m_pContext)
        return FALSE;
    const Display_t& display = GetDisplay();
    EGLSurface surface = m_pSurface ? static_cast<EGLSurface>(m_pSurface) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(display.display, surface, surface, static_cast<EGLContext>(m_pContext)))
    {
        LogMessage("[COffscreenGLContext::MakeCurrent] EGL error 0x%x", eglGetError());
        return FALSE;
    }
    if (m_uFramebuffer)
        display.calls.pBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    return TRUE;
}

void COffscreenGLContext::Release()
{
    if (m_pContext && eglGetCurrentContext() == static_cast<EGLContext>(m_pContext))
        eglMakeCurrent(GetDisplay().display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void COffscreenGLContext::Destroy()
{
    if (!m_pContext)
        return;
    const Display_t& display = GetDisplay();
    if (m_uFramebuffer || m_uColourBuffer || m_uDepthBuffer)
    {
        if (MakeCurrent())
        {
            display.calls.pBindFramebuffer(GL_FRAMEBUFFER, 0);
            if (m_uFramebuffer)
                display.calls.pDeleteFramebuffers(1, &m_uFramebuffer);
            const GLuint buffers[] = {m_uColourBuffer, m_uDepthBuffer};
            display.calls.pDeleteRenderbuffers(2, buffers);
        }
    }
    Release();
    eglDestroyContext(display.display, static_cast<EGLContext>(m_pContext));
    if (m_pSurface)
        eglDestroySurface(display.display, static_cast<EGLSurface>(m_pSurface));
    m_pContext = nullptr;
    m_pSurface = nullptr;
    m_uFramebuffer = m_uColourBuffer = m_uDepthBuffer = 0;
    m_nWidth = m_nHeight = 0;
}

BOOL COffscreenGLContext::ReadPixels(BYTE* pBits) const
{
    if (!m_pContext || !pBits || eglGetCurrentContext() != static_cast<EGLContext>(m_pContext))
        return FALSE;
    glFinish();
    ClearGLErrors();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, m_nWidth, m_nHeight, GL_BGR, GL_UNSIGNED_BYTE, pBits);
    if (glGetError() != GL_NO_ERROR)
    {
        LogMessage("[COffscreenGLContext::ReadPixels] The framebuffer cannot be read");
        return FALSE;
    }
    return TRUE;
}
