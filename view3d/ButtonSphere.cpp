#include "view3d/ButtonSphere.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <new>
#include <utility>

#include "data/SceneLighting.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Wgl.h"

namespace
{
constexpr int SLICES = 20;
constexpr int STACKS = 20;
// The 2952 pixels per metre (75 dpi) the kept picture declares.
constexpr LONG PIXELS_PER_METRE = 2952;

struct Axis_t
{
    const char* pszLetter;
    GLfloat red, green, blue;
    // The rotation that turns +Z onto the axis.
    GLdouble angle, x, y, z;
};

constexpr Axis_t AXES[] = {
    {"X", 1.0f, 0.0f, 0.0f, 90.0, 0.0, 1.0, 0.0},
    {"Y", 0.0f, 1.0f, 0.0f, -90.0, 1.0, 0.0, 0.0},
    {"Z", 0.0f, 0.0f, 1.0f, 0.0, 0.0, 0.0, 1.0},
};
} // namespace

BEGIN_MESSAGE_MAP(CButtonSphere, CButton)
ON_WM_SIZE()
END_MESSAGE_MAP()

CButtonSphere::CButtonSphere(bool bIsoSurface)
    : m_param(bIsoSurface ? C3DParam::KIND_ISO_SURFACE : C3DParam::KIND_IMAGE, false)
{
}

CButtonSphere::~CButtonSphere()
{
    if (m_hDrawDib)
        DrawDibClose(m_hDrawDib);
}

void CButtonSphere::Set3DParam(const C3DParam* pParameters)
{
    if (pParameters)
        m_param.Copy(*pParameters);
}

void CButtonSphere::Set3DParam(C3DParam parameters)
{
    m_param.Copy(std::move(parameters));
}

void CButtonSphere::Redraw()
{
    if (!GetSafeHwnd())
        return;
    m_bRender = true;
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    CRect client;
    GetClientRect(&client);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hwndItem = m_hWnd;
    item.hDC = pDC->GetSafeHdc();
    item.rcItem = client;
    DrawItem(&item);
    ReleaseDC(pDC);
}

void CButtonSphere::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    const RECT client = lpDrawItemStruct->rcItem;
    if (m_bFirstDraw)
    {
        m_bRender = true;
        m_hDrawDib = DrawDibOpen();
        m_bFirstDraw = false;
    }
    Render(pDC, client.right - client.left, client.bottom - client.top);
}

void CButtonSphere::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    m_pBits.reset();
    m_pBitmapHeader.reset();
    if (m_hDrawDib)
        DrawDibClose(m_hDrawDib);
    m_hDrawDib = nullptr;
    m_bFirstDraw = true;
}

void CButtonSphere::Render(CDC* pDC, int width, int height)
{
    if (m_bRender && width > 0 && height > 0)
    {
        CSimpleDIB dib;
        const HDC hDC = dib.Create(width, height, 24) ? dib.GetDC()->GetSafeHdc() : nullptr;
        const HGLRC hGLRC = hDC ? wglCreateContext(hDC) : nullptr;
        if (!hGLRC || !wglMakeCurrent(hDC, hGLRC))
        {
            if (hGLRC)
                wglDeleteContext(hGLRC);
            // The next draw tries again; the former picture stays shown.
            LogMessage("[CButtonSphere::Render] No OpenGL context for the light sphere");
        }
        else
        {
            m_bRender = false;
            SetupProjection(width, height);
            DrawScene();
            POINT letters[3] = {};
            DrawSphereAndAxes(letters);
            // Letting the context go puts the picture into the DIB.
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(hGLRC);
            // The letters are written by the DC over the picture, where their axes end.
            CDC* pDibDC = dib.GetDC();
            CFont* pOldFont = GetFont() ? pDibDC->SelectObject(GetFont()) : nullptr;
            pDibDC->SetBkMode(TRANSPARENT);
            pDibDC->SetTextColor(RGB(255, 255, 0));
            for (int i = 0; i < 3; ++i)
                pDibDC->TextOut(letters[i].x, letters[i].y, AXES[i].pszLetter);
            if (pOldFont)
                pDibDC->SelectObject(pOldFont);
            GdiFlush();

            const std::size_t size = static_cast<std::size_t>(DibRowBytes(width, 24)) * height;
            std::unique_ptr<BYTE[]> pBits(new (std::nothrow) BYTE[size]);
            if (!pBits)
            {
                ShowMessageBox("No enough memory for bitmap bits!", MB_ICONHAND);
                return;
            }
            std::unique_ptr<BITMAPINFOHEADER> pHeader(new (std::nothrow) BITMAPINFOHEADER{});
            if (!pHeader)
            {
                ShowMessageBox("No enough memory for BITMAPINFOHEAD!", MB_ICONHAND);
                return;
            }
            std::memcpy(pBits.get(), dib.GetBits(), size);
            *pHeader = dib.GetHeader();
            pHeader->biSize = sizeof(BITMAPINFOHEADER);
            pHeader->biSizeImage = static_cast<DWORD>(size);
            pHeader->biXPelsPerMeter = PIXELS_PER_METRE;
            pHeader->biYPelsPerMeter = PIXELS_PER_METRE;
            m_pBits = std::move(pBits);
            m_pBitmapHeader = std::move(pHeader);
        }
    }
    if (m_pBits && m_pBitmapHeader)
        DrawDibDraw(m_hDrawDib, pDC->GetSafeHdc(), 0, 0, -1, -1, m_pBitmapHeader.get(), m_pBits.get(), 0, 0,
                    m_pBitmapHeader->biWidth, m_pBitmapHeader->biHeight, DDF_HALFTONE);
}

void CButtonSphere::SetupProjection(int width, int height) const
{
    if (height < 1)
        height = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double half = m_fSceneSize / 2.0;
    const double depth = 100.0 * m_fSceneSize;
    // The shorter side spans the scene, the longer one proportionally more.
    if (width >= height)
        glOrtho(-half * width / height, half * width / height, -half, half, -depth, depth);
    else
        glOrtho(-half, half, -half * height / width, half * height / width, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CButtonSphere::DrawScene() const
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    SetUpSceneLight(m_param);
    // The sphere turns with the surface's view.
    ClearAndTurnScene(m_param);
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
}

void CButtonSphere::DrawSphereAndAxes(POINT outLetters[3]) const
{
    const double S = m_fSceneSize;
    GLUquadric* pQuadric = gluNewQuadric();
    if (!pQuadric)
        return;
    gluQuadricNormals(pQuadric, GLU_SMOOTH);
    gluQuadricDrawStyle(pQuadric, GLU_FILL);
    gluQuadricOrientation(pQuadric, GLU_OUTSIDE);
    glColor3f(0.5f, 0.5f, 0.5f);
    gluSphere(pQuadric, 0.22 * S, SLICES, STACKS);

    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 3; ++i)
    {
        const Axis_t& axis = AXES[i];
        glColor3f(axis.red, axis.green, axis.blue);
        glPushMatrix();
        if (axis.angle != 0.0)
            glRotated(axis.angle, axis.x, axis.y, axis.z);
        gluQuadricOrientation(pQuadric, GLU_OUTSIDE);
        gluCylinder(pQuadric, S / 20.0, S / 20.0, 0.3 * S, SLICES, STACKS);
        glTranslated(0.0, 0.0, 0.3 * S);
        gluCylinder(pQuadric, S / 10.0, 0.0, 0.1 * S, SLICES, STACKS);
        // The disk closing the cone's base faces inwards.
        gluQuadricOrientation(pQuadric, GLU_INSIDE);
        gluDisk(pQuadric, 0.0, S / 10.0, SLICES, 1);
        glPopMatrix();

        const double letter[3] = {i == 0 ? 0.4 * S : 0.0, i == 1 ? 0.4 * S : 0.0, i == 2 ? 0.4 * S : 0.0};
        GLdouble x = 0.0;
        GLdouble y = 0.0;
        GLdouble z = 0.0;
        gluProject(letter[0], letter[1], letter[2], modelView, projection, viewport, &x, &y, &z);
        // OpenGL counts rows from the bottom, the DC from the top.
        outLetters[i] = {static_cast<LONG>(x), static_cast<LONG>(viewport[3] - y)};
    }
    gluDeleteQuadric(pQuadric);
}
