#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "data/ImageIsoSurface.h"
#include "data/STMPalette.h"
#include "data/SceneLighting.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Wgl.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"

namespace
{
constexpr double PI = 3.14159265358979323846;
constexpr float ATOM_SHADE = 0.7F;
constexpr double BOND_RADIUS = 0.1;
constexpr int BOND_SLICES = 20;
constexpr float SHININESS = 8.0F;
constexpr int CENTRE_IMAGE = 13;
constexpr int PALETTE_LAST = 255;

// Memory failures are told on the GUI thread only: thumbnails render on a worker.
void TellFailure(const char* pszText)
{
    LogMessage("[CImageIsoSurface::RenderToCache] %s", pszText);
    if (IsGuiThread())
        ShowMessageBox(pszText, MB_ICONHAND);
}

void SetColour(COLORREF color, float fShade, float fAlpha)
{
    glColor4f(GetRValue(color) / 255.0F * fShade, GetGValue(color) / 255.0F * fShade,
              GetBValue(color) / 255.0F * fShade, fAlpha);
}

// Rotates the z axis onto w; nothing for a zero vector.
void RotateZOnto(const double w[3])
{
    const double length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (length == 0.0)
        return;
    const double angle = std::acos(std::clamp(w[2] / length, -1.0, 1.0)) * 180.0 / PI;
    // The axis (0, 0, 1) x w; along z itself either nothing turns or a half turn about x.
    if (w[0] == 0.0 && w[1] == 0.0)
    {
        if (w[2] < 0.0)
            glRotated(180.0, 1.0, 0.0, 0.0);
        return;
    }
    glRotated(angle, -w[1], w[0], 0.0);
}

// Trilinear interpolation of the surface's grid at grid coordinates inside it.
float Interpolate(const CImageIsoSurface& surface, const double p[3])
{
    const int x = static_cast<int>(p[0]);
    const int y = static_cast<int>(p[1]);
    const int z = static_cast<int>(p[2]);
    const double tx = p[0] - x;
    const double ty = p[1] - y;
    const double tz = p[2] - z;
    double value = 0.0;
    for (int corner = 0; corner < 8; ++corner)
    {
        const int dx = corner & 1;
        const int dy = corner >> 1 & 1;
        const int dz = corner >> 2 & 1;
        const double weight = (dx ? tx : 1.0 - tx) * (dy ? ty : 1.0 - ty) * (dz ? tz : 1.0 - tz);
        value += weight * surface.GetValue(x + dx, y + dy, z + dz);
    }
    return static_cast<float>(value);
}
} // namespace

int CImageIsoSurface::GetPaletteIndex(double lfValue) const
{
    const double lfRange = (GetMaximum() - GetMinimum()) / GetZScaleFactor();
    if (!(lfRange != 0.0) || !std::isfinite(lfRange))
        return 0;
    const double lfIndex = (lfValue - (GetMinimum() + GetZScaleOffset())) * PALETTE_LAST / lfRange;
    if (!std::isfinite(lfIndex))
        return lfIndex > 0.0 ? PALETTE_LAST : 0;
    return std::clamp(RoundToNearestInt(std::clamp(lfIndex, -1.0, PALETTE_LAST + 1.0)), 0, PALETTE_LAST);
}

void CImageIsoSurface::DrawPreview(CDC* pDC, HDRAWDIB* phDrawDib, int width, int height, const POINT* pOrigin)
{
    if (phDrawDib)
        m_hDrawDib = *phDrawDib;
    Draw(pDC, m_hDrawDib, width, height, pOrigin ? *pOrigin : POINT{0, 0});
}

void CImageIsoSurface::Draw(CDC* pDC, HDRAWDIB hDrawDib, int width, int height, POINT origin)
{
    m_hDrawDib = hDrawDib;
    if (m_bRedraw && width > 0 && height > 0)
    {
        CWaitCursor wait;
        RenderToCache(width, height);
    }
    if (pDC && m_pBitmapInfo && m_pBitmapBits)
        DrawDibDraw(hDrawDib, pDC->GetSafeHdc(), origin.x, origin.y, -1, -1, m_pBitmapInfo.get(),
                    m_pBitmapBits.get(), 0, 0, m_pBitmapInfo->biWidth, m_pBitmapInfo->biHeight, DDF_HALFTONE);
}

BOOL CImageIsoSurface::RenderToCache(int width, int height)
{
    CSimpleDIB dib;
    if (!dib.Create(width, height, 24))
        return FALSE;
    const HDC hDC = dib.GetDC()->GetSafeHdc();
    const HGLRC hGLRC = wglCreateContext(hDC);
    if (!hGLRC || !wglMakeCurrent(hDC, hGLRC))
    {
        if (hGLRC)
            wglDeleteContext(hGLRC);
        LogMessage("[CImageIsoSurface::RenderToCache] No OpenGL context for %d x %d: nothing is drawn", width,
                   height);
        return FALSE;
    }
    m_bRedraw = FALSE;
    SetupProjection(width, height);
    Render();
    // Letting the context go puts the picture into the DIB.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(hGLRC);
    m_pBitmapBits.reset();
    m_pBitmapInfo.reset();
    const std::size_t size = static_cast<std::size_t>(DibRowBytes(width, 24)) * height;
    m_pBitmapBits.reset(new (std::nothrow) BYTE[size]());
    if (!m_pBitmapBits)
    {
        m_bRedraw = TRUE;
        TellFailure("No enough memory for bitmap bits!");
        return FALSE;
    }
    std::memcpy(m_pBitmapBits.get(), dib.GetBits(), size);
    m_pBitmapInfo.reset(new (std::nothrow) BITMAPINFOHEADER(
        MakeBitmapInfoHeader(width, height, 24, static_cast<DWORD>(size))));
    if (!m_pBitmapInfo)
    {
        m_pBitmapBits.reset();
        m_bRedraw = TRUE;
        TellFailure("No enough memory for BITMAPINFOHEAD!");
        return FALSE;
    }
    return TRUE;
}

BOOL CImageIsoSurface::SaveBitmap(const CString& path) const
{
    if (!m_pBitmapInfo || !m_pBitmapBits)
    {
        LogMessage("[CImageIsoSurface::SaveBitmap] %s: there is no picture to save", path.GetString());
        return FALSE;
    }
    constexpr DWORD HEADERS = sizeof(BITMAPINFOHEADER) + 14;
    const DWORD imageSize = m_pBitmapInfo->biSizeImage;
    BYTE fileHeader[14] = {'B', 'M'};
    const DWORD fileSize = imageSize + HEADERS;
    std::memcpy(fileHeader + 2, &fileSize, 4);
    std::memcpy(fileHeader + 10, &HEADERS, 4);
    return SaveThroughTemporaryFile(path,
                                    [&](const CString& temporary)
                                    {
                                        CFile file;
                                        return file.Open(temporary, CFile::modeCreate | CFile::modeWrite) &&
                                               file.Write(fileHeader, sizeof(fileHeader)) &&
                                               file.Write(m_pBitmapInfo.get(), sizeof(BITMAPINFOHEADER)) &&
                                               file.Write(m_pBitmapBits.get(), imageSize);
                                    })
               ? TRUE
               : FALSE;
}

void CImageIsoSurface::SetupProjection(int width, int height) const
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    glViewport(0, 0, width, height);
    // The largest coordinate of the box spanned by the cell copies each way.
    double e = 0.0;
    for (int corner = 0; corner < 8; ++corner)
    {
        const double s1 = corner & 1 ? m_iCellsV1 : -m_iCellsV1;
        const double s2 = corner & 2 ? m_iCellsV2 : -m_iCellsV2;
        const double s3 = corner & 4 ? m_iCellsV3 : -m_iCellsV3;
        for (int k = 0; k < 3; ++k)
            e = std::max(e, std::fabs(s1 * m_fV1[k] + s2 * m_fV2[k] + s3 * m_fV3[k]));
    }
    // A cell of no extent would collapse the projection.
    if (!(e > 0.0) || !std::isfinite(e))
        e = 1.0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (m_3DParam.m_bPerspectiveProjection)
    {
        gluPerspective(60.0, static_cast<double>(width) / height, 1.0, 100.0 * e);
        gluLookAt(0.0, 0.0, e, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    }
    else
    {
        const double half = e / 2.0;
        if (height < width)
            glOrtho(-half * width / height, half * width / height, -half, half, -e, e);
        else
            glOrtho(-half, half, -half * height / width, half * height / width, -e, e);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CImageIsoSurface::Render() const
{
    const C3DParam& parameters = m_3DParam;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    SetUpSceneLight(parameters);
    glMaterialf(GL_FRONT, GL_SHININESS, SHININESS);
    ClearAndTurnScene(parameters);
    glScalef(parameters.m_fScaleXY, parameters.m_fScaleXY, parameters.m_fScaleZ);
    const double cx = (m_iCellsV1 * double{m_fV1[0]} + m_iCellsV2 * double{m_fV2[0]}) / 2.0;
    const double cy = (m_iCellsV1 * double{m_fV1[1]} + m_iCellsV2 * double{m_fV2[1]}) / 2.0;
    const double cz = std::fabs(m_iCellsV3 * double{m_fV3[2]}) / 2.0;
    // A scale of 0 draws nothing anyway; its offset is left out rather than divided by it.
    auto scaled = [](float offset, float scale) { return scale != 0.0F ? offset / scale : 0.0; };
    glTranslated(scaled(parameters.m_fOffsetX, parameters.m_fScaleXY) - cx,
                 scaled(parameters.m_fOffsetY, parameters.m_fScaleXY) - cy,
                 scaled(parameters.m_fOffsetZ, parameters.m_fScaleZ) - cz);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int iType = parameters.m_iDisplayType;
    if (m_bAtoms && iType != DISPLAY_SURFACE)
    {
        DrawAtoms();
        if (iType == DISPLAY_SURFACE_ATOMS_BONDS || iType == DISPLAY_ATOMS_BONDS)
            DrawBonds();
    }
    if (iType != DISPLAY_ATOMS && iType != DISPLAY_ATOMS_BONDS)
        DrawSurface();
    if (parameters.m_bDrawAxes)
        DrawUnitCell();
    glFlush();
}

namespace
{
// Calls the drawing once per cell copy (c outermost, then b, then a) with its offset in Angstrom.
template <class TDraw> void ForEachCellCopy(const CImageIsoSurface& surface, const TDraw& draw)
{
    for (int c = 0; c < surface.m_iCellsV3; ++c)
        for (int b = 0; b < surface.m_iCellsV2; ++b)
            for (int a = 0; a < surface.m_iCellsV1; ++a)
            {
                double offset[3];
                for (int k = 0; k < 3; ++k)
                    offset[k] = a * double{surface.m_fV1[k]} + b * double{surface.m_fV2[k]} +
                                c * double{surface.m_fV3[k]};
                draw(offset);
            }
}

GLUquadric* NewQuadric()
{
    GLUquadric* pQuadric = gluNewQuadric();
    if (!pQuadric)
        return nullptr;
    gluQuadricNormals(pQuadric, GLU_SMOOTH);
    gluQuadricTexture(pQuadric, GL_FALSE);
    gluQuadricOrientation(pQuadric, GLU_OUTSIDE);
    gluQuadricDrawStyle(pQuadric, GLU_FILL);
    glFrontFace(GL_CCW);
    glShadeModel(GL_SMOOTH);
    return pQuadric;
}
} // namespace

void CImageIsoSurface::DrawAtoms() const
{
    GLUquadric* pQuadric = NewQuadric();
    if (!pQuadric || !m_plfAtomPositions)
    {
        if (pQuadric)
            gluDeleteQuadric(pQuadric);
        return;
    }
    ForEachCellCopy(*this,
                    [&](const double offset[3])
                    {
                        for (int i = 0; i < m_iAtoms; ++i)
                        {
                            SetColour(m_pAtomColors[i], ATOM_SHADE, 1.0F);
                            const double* pPosition = &m_plfAtomPositions[3 * static_cast<std::size_t>(i)];
                            glPushMatrix();
                            glTranslated(ANGSTROMS_PER_BOHR * pPosition[0] + offset[0],
                                         ANGSTROMS_PER_BOHR * pPosition[1] + offset[1],
                                         ANGSTROMS_PER_BOHR * pPosition[2] + offset[2]);
                            if (m_pbAtomVisible[i])
                                gluSphere(pQuadric, ANGSTROMS_PER_BOHR * m_plfAtomRadii[i], m_iSphereQuality,
                                          m_iSphereQuality);
                            glPopMatrix();
                        }
                    });
    gluDeleteQuadric(pQuadric);
}

void CImageIsoSurface::DrawBonds() const
{
    GLUquadric* pQuadric = NewQuadric();
    if (!pQuadric || !m_plfAtomPositions || !m_piBonds || !m_piBondCount || m_iAtoms < 1)
    {
        if (pQuadric)
            gluDeleteQuadric(pQuadric);
        return;
    }
    const int n = m_iAtoms;
    ForEachCellCopy(
        *this,
        [&](const double offset[3])
        {
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < m_piBondCount[i]; ++j)
                {
                    const int k = m_piBonds[static_cast<std::size_t>(i) * MAX_BONDS + j];
                    const int r = k % n;
                    const int g = k / n;
                    const double shift[3] = {g % 3 - 1.0, g / 3 % 3 - 1.0, g / 9 - 1.0};
                    double start[3];
                    double end[3];
                    double middle[3];
                    double w[3];
                    for (int c = 0; c < 3; ++c)
                    {
                        start[c] = ANGSTROMS_PER_BOHR * m_plfAtomPositions[3 * i + c] + offset[c];
                        end[c] = ANGSTROMS_PER_BOHR * (m_plfAtomPositions[3 * r + c] + shift[0] * m_lfV1[c] +
                                                       shift[1] * m_lfV2[c] + shift[2] * m_lfV3[c]) +
                                 offset[c];
                        w[c] = end[c] - start[c];
                        middle[c] = (start[c] + end[c]) / 2.0;
                    }
                    const double half = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]) / 2.0;
                    SetColour(m_pAtomColors[i], ATOM_SHADE, 1.0F);
                    glPushMatrix();
                    glTranslated(start[0], start[1], start[2]);
                    RotateZOnto(w);
                    gluCylinder(pQuadric, BOND_RADIUS, BOND_RADIUS, half, BOND_SLICES, BOND_SLICES);
                    glPopMatrix();
                    glPushMatrix();
                    glTranslated(middle[0], middle[1], middle[2]);
                    RotateZOnto(w);
                    // A partner in another cell image gets only its half: a disk closes this one.
                    if (g == CENTRE_IMAGE)
                    {
                        SetColour(m_pAtomColors[r], ATOM_SHADE, 1.0F);
                        gluCylinder(pQuadric, BOND_RADIUS, BOND_RADIUS, half, BOND_SLICES, BOND_SLICES);
                    }
                    else
                        gluDisk(pQuadric, 0.0, BOND_RADIUS, BOND_SLICES, 1);
                    glPopMatrix();
                }
        });
    gluDeleteQuadric(pQuadric);
}

void CImageIsoSurface::DrawSurface() const
{
    if (!m_pfVertices || !m_pfNormals || m_iTriangles < 1)
        return;
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    const C3DParam& parameters = m_3DParam;
    const float fAlpha = parameters.m_fAlphaTransparency;
    const auto* pTexture = parameters.m_iTextureType == C3DParam::TEXTURE_BITMAP
                               ? dynamic_cast<const CImageIsoSurface*>(parameters.GetTextureImage())
                               : nullptr;
    auto paletteColour = [this](double lfValue)
    { return m_pPalette ? m_pPalette->GetColor(GetPaletteIndex(lfValue)) : RGB(128, 128, 128); };
    if (parameters.m_iTextureType == C3DParam::TEXTURE_PALETTE)
        SetColour(paletteColour(m_lfIsoValue), 1.0F, fAlpha);
    else if (!pTexture)
        SetColour(parameters.m_colorBase, 1.0F, fAlpha);
    double inverse[9] = {};
    if (pTexture)
    {
        double matrix[9];
        GetAngstromMatrix(matrix);
        Inverse3x3(matrix, inverse);
    }
    auto textureColour = [&](const float* pVertex)
    {
        const int counts[3] = {pTexture->m_iNx, pTexture->m_iNy, pTexture->m_iNz};
        double p[3];
        for (int r = 0; r < 3; ++r)
        {
            const double f = inverse[3 * r] * pVertex[0] + inverse[3 * r + 1] * pVertex[1] +
                             inverse[3 * r + 2] * pVertex[2];
            const double lfLast = counts[r] - 1.0;
            p[r] = std::isfinite(f) ? std::clamp(f * lfLast, 0.0, std::max(0.0, counts[r] - 1.00001)) : 0.0;
        }
        SetColour(paletteColour(Interpolate(*pTexture, p)), 1.0F, fAlpha);
    };
    glBegin(GL_TRIANGLES);
    ForEachCellCopy(*this,
                    [&](const double offset[3])
                    {
                        for (int t = 0; t < m_iTriangles; ++t)
                            for (int v = 0; v < 3; ++v)
                            {
                                const std::size_t index = static_cast<std::size_t>(t) * 9 + 3 * v;
                                const float* pVertex = &m_pfVertices[index];
                                if (pTexture)
                                    textureColour(pVertex);
                                glNormal3fv(&m_pfNormals[index]);
                                glVertex3d(pVertex[0] + offset[0], pVertex[1] + offset[1],
                                           pVertex[2] + offset[2]);
                            }
                    });
    glEnd();
}

void CImageIsoSurface::DrawUnitCell() const
{
    glDisable(GL_LIGHTING);
    SetColour(m_3DParam.m_colorAxes, 1.0F, 1.0F);
    auto corner = [this](int a, int b, int c)
    {
        glVertex3f(a * m_fV1[0] + b * m_fV2[0] + c * m_fV3[0], a * m_fV1[1] + b * m_fV2[1] + c * m_fV3[1],
                   a * m_fV1[2] + b * m_fV2[2] + c * m_fV3[2]);
    };
    for (int c = 0; c < 2; ++c)
    {
        glBegin(GL_LINE_LOOP);
        corner(0, 0, c);
        corner(1, 0, c);
        corner(1, 1, c);
        corner(0, 1, c);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const auto& [a, b] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}, std::pair{0, 1}})
    {
        corner(a, b, 0);
        corner(a, b, 1);
    }
    glEnd();
}
