#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/GraphicLayer.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "data/SceneLighting.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "foundation/SimpleDIB.h"
#include "platform/kits/xImage.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/Font.h"
#include "platform/ui/Wgl.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr const char* LABEL_FONT = "Times New Roman";
// Labels are drawn into bitmaps this many pixels per em: enough to stay sharp at the sizes the
// scene gives them.
constexpr int LABEL_PIXELS_PER_EM = 48;

void SetColour(COLORREF colour)
{
    glColor3ub(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Three bytes per vertex, red, green and blue, of a grid of rows x columns (display columns).
struct VertexColours_t
{
    int nColumns = 0;
    std::vector<BYTE> arrBytes;

    bool IsEmpty() const { return arrBytes.empty(); }
    bool Allocate(int rows, int columns)
    {
        nColumns = columns;
        try
        {
            arrBytes.assign(static_cast<std::size_t>(rows) * columns * 3, 0);
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CImageSTM::DrawSurface] No memory for the colours of %d x %d vertices", columns,
                       rows);
            arrBytes.clear();
            return false;
        }
        return true;
    }
    BYTE* At(int row, int column)
    {
        return &arrBytes[(static_cast<std::size_t>(row) * nColumns + column) * 3];
    }
    void Apply(int row, int column) const
    {
        glColor3ubv(&arrBytes[(static_cast<std::size_t>(row) * nColumns + column) * 3]);
    }
};

// Nearest-pixel colours of a bitmap stretched over the grid; row 0 is the bitmap's bottom row.
void ColoursFromBitmap(const CxImage& bitmap, int rows, int columns, VertexColours_t* pColours)
{
    const long width = static_cast<long>(bitmap.GetWidth());
    const long height = static_cast<long>(bitmap.GetHeight());
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < columns; ++i)
        {
            const long x = width == columns ? i : static_cast<long>(static_cast<double>(i) * width / columns);
            const long y = height == rows ? r : static_cast<long>(static_cast<double>(r) * height / rows);
            const COLORREF colour = bitmap.GetPixelColor(x, y);
            BYTE* pRGB = pColours->At(r, i);
            pRGB[0] = GetRValue(colour);
            pRGB[1] = GetGValue(colour);
            pRGB[2] = GetBValue(colour);
        }
}

// A texture bitmap the scene may use: held, valid and within the codec's own limits (it may have
// come from a file's header).
bool IsUsableTexture(const CxImage* pTexture)
{
    if (!pTexture || !pTexture->IsValid())
        return false;
    if (pTexture->GetWidth() > CxImage::MAX_SIDE || pTexture->GetHeight() > CxImage::MAX_SIDE ||
        static_cast<unsigned long long>(pTexture->GetWidth()) * pTexture->GetHeight() > CxImage::MAX_PIXELS)
    {
        LogMessage("[CImageSTM::DrawSurface] A texture of %u x %u is refused", pTexture->GetWidth(),
                   pTexture->GetHeight());
        return false;
    }
    return true;
}

// "X: 1.0nm" and its kin for a normalised amplitude.
CString AmplitudeText(const char* pszAxis, const CMeasure& amplitude)
{
    const CMeasure normalized = amplitude.GetNormalized();
    const CString unit = normalized.GetUnit();
    char buffer[128];
    SnprintfC(buffer, sizeof(buffer), "%s: %.1lf%s", pszAxis, normalized.GetValue(unit.GetString()),
              unit.GetString());
    return CString(buffer);
}

bool CreateFontOfHeight(CFont* pFont, int height)
{
    return pFont->CreateFont(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                             LABEL_FONT) != FALSE;
}

// A label of the axes as a texture: white text whose coverage is the alpha, so that the current
// colour shows through. Its size in ems goes to the outputs; 0 when it cannot be made.
GLuint MakeLabelTexture(const CString& text, double* pWidth, double* pHeight)
{
    CDC measure;
    CFont font;
    if (!measure.CreateCompatibleDC(nullptr) || !CreateFontOfHeight(&font, LABEL_PIXELS_PER_EM))
        return 0;
    CFont* pOldFont = measure.SelectObject(&font);
    const CSize extent = measure.GetTextExtent(text);
    measure.SelectObject(pOldFont);
    CSimpleDIB dib;
    if (extent.cx < 1 || extent.cy < 1 || !dib.Create(extent.cx, extent.cy, 24))
        return 0;
    CDC* pDC = dib.GetDC();
    pOldFont = pDC->SelectObject(&font);
    pDC->FillSolidRect(0, 0, extent.cx, extent.cy, RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->TextOut(0, 0, text);
    pDC->SelectObject(pOldFont);
    GdiFlush();
    const int rowBytes = DibRowBytes(extent.cx, 24);
    std::vector<BYTE> rgba(static_cast<std::size_t>(extent.cx) * extent.cy * 4);
    for (int y = 0; y < extent.cy; ++y)
        for (int x = 0; x < extent.cx; ++x)
        {
            const BYTE* pPixel = dib.GetBits() + static_cast<std::size_t>(y) * rowBytes + x * 3;
            BYTE* pOut = &rgba[(static_cast<std::size_t>(y) * extent.cx + x) * 4];
            pOut[0] = pOut[1] = pOut[2] = 255;
            pOut[3] = std::max({pPixel[0], pPixel[1], pPixel[2]});
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, extent.cx, extent.cy, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    *pWidth = static_cast<double>(extent.cx) / LABEL_PIXELS_PER_EM;
    *pHeight = static_cast<double>(extent.cy) / LABEL_PIXELS_PER_EM;
    return texture;
}

// The label centred on the current origin, its baseline region on the local X axis, in the current
// colour.
void DrawLabel(const CString& text)
{
    double width = 0.0;
    double height = 0.0;
    const GLuint texture = MakeLabelTexture(text, &width, &height);
    if (!texture)
    {
        LogMessage("[CImageSTM::DrawAxes] The label \"%s\" cannot be drawn", text.GetString());
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    const double left = -width / 2.0;
    // The DIB's bits run bottom-up, so texture row 0 is the label's bottom.
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex3d(left, 0.0, 0.0);
    glTexCoord2d(1.0, 0.0);
    glVertex3d(left + width, 0.0, 0.0);
    glTexCoord2d(1.0, 1.0);
    glVertex3d(left + width, height, 0.0);
    glTexCoord2d(0.0, 1.0);
    glVertex3d(left, height, 0.0);
    glEnd();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
}
double SceneColourScale(float colourScale)
{
    // A flat image has no height range: its colour scale is infinite and would make every vertex NaN.
    return std::isfinite(colourScale) && colourScale != 0.0f ? colourScale : 1.0;
}

// The colours of the image's top view at the grid's size (or of its texture bitmap) with the
// profile layers over it; with pOneColour the image is drawn in that colour alone.
void ColoursFromLayers(CImageSTM* pImage, const CMx<double>& matrix, const CArray<CGraphicLayer*>* pLayers,
                       const COLORREF* pOneColour, VertexColours_t* pColours)
{
    const int R = matrix.GetHeight();
    const int C = matrix.GetWidth();
    CSimpleDIB dib;
    if (!dib.Create(C, R, 24))
        return;
    CDC* pDC = dib.GetDC();
    const CxImage* pTexture = pImage->Get3DParam().GetTextureBitmap();
    if (IsUsableTexture(pTexture))
    {
        const int rowBytes = DibRowBytes(C, 24);
        GdiFlush();
        for (int r = 0; r < R; ++r)
            for (int i = 0; i < C; ++i)
            {
                const long x = static_cast<long>(static_cast<double>(i) * pTexture->GetWidth() / C);
                const long y = static_cast<long>(static_cast<double>(r) * pTexture->GetHeight() / R);
                const COLORREF colour = pTexture->GetPixelColor(x, y);
                BYTE* pPixel = dib.GetBits() + static_cast<std::size_t>(r) * rowBytes + i * 3;
                pPixel[0] = GetBValue(colour);
                pPixel[1] = GetGValue(colour);
                pPixel[2] = GetRValue(colour);
            }
    }
    else
    {
        // The image itself at the grid's size, drawn as its top view.
        std::unique_ptr<CImageSTM> pReduced(new (std::nothrow) CImageSTM(pImage));
        if (!pReduced)
            return;
        pReduced->m_mxData = matrix;
        pReduced->UpdateLimits();
        pReduced->SetZAmplitude(pImage->GetZAmplitude());
        if (pOneColour && pReduced->GetPalette())
        {
            const PALETTEENTRY entry{GetRValue(*pOneColour), GetGValue(*pOneColour), GetBValue(*pOneColour),
                                     0};
            for (int i = 0; i < 256; ++i)
                pReduced->GetPalette()->SetPaletteEntry(i, entry);
        }
        pReduced->SetRedraw(TRUE);
        // The view's handle when it gave one, else one of our own for this drawing.
        HDRAWDIB hDrawDib = static_cast<HDRAWDIB>(pImage->m_hDrawDib);
        const HDRAWDIB hOwnDrawDib = hDrawDib ? nullptr : DrawDibOpen();
        pReduced->StretchDraw(pDC, hDrawDib ? hDrawDib : hOwnDrawDib, C, R, 0, 0);
        if (hOwnDrawDib)
            DrawDibClose(hOwnDrawDib);
    }
    // The profiles are laid out on this image's picture, here the grid.
    const SIZE drawn = pImage->m_sizeDrawn;
    pImage->m_sizeDrawn = {C, R};
    for (int i = 0; i < pLayers->GetSize(); ++i)
    {
        CGraphicLayer* pLayer = pLayers->GetAt(i);
        if (pLayer && pLayer->GetName() == LAYER_NAME_PROFILES)
            pLayer->Draw(pDC, SIZE{C, R}, 0, 0, 0);
    }
    pImage->m_sizeDrawn = drawn;
    GdiFlush();
    if (!pColours->Allocate(R, C))
        return;
    const int rowBytes = DibRowBytes(C, 24);
    for (int r = 0; r < R; ++r)
        for (int i = 0; i < C; ++i)
        {
            const BYTE* pPixel = dib.GetBits() + static_cast<std::size_t>(r) * rowBytes + i * 3;
            BYTE* pRGB = pColours->At(r, i);
            pRGB[0] = pPixel[2];
            pRGB[1] = pPixel[1];
            pRGB[2] = pPixel[0];
        }
}

} // namespace

CSimpleDIB* CImageSTM::RenderToDIB(int width, int height, const CArray<CGraphicLayer*>* pLayers)
{
    std::unique_ptr<CSimpleDIB> pDib(new (std::nothrow) CSimpleDIB);
    if (!pDib || !pDib->Create(width, height, 24))
        return nullptr;
    const HDC hDC = pDib->GetDC()->GetSafeHdc();
    const HGLRC hGLRC = wglCreateContext(hDC);
    if (!hGLRC)
        return nullptr;
    if (!wglMakeCurrent(hDC, hGLRC))
    {
        wglDeleteContext(hGLRC);
        return nullptr;
    }
    m_bRedraw = 0;
    SetupProjection(width, height);
    RenderGL(pDib->GetDC(), width, height, pLayers);
    // Letting the context go puts the picture into the DIB.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(hGLRC);
    return pDib.release();
}

void CImageSTM::SetupProjection(int width, int height)
{
    // A zero side would divide by zero in the aspect.
    if (height < 1)
        height = 1;
    if (width < 1)
        width = 1;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (m_3DParam.m_bPerspectiveProjection)
    {
        gluPerspective(60.0, static_cast<double>(width) / height, 1.0, 51200.0);
        gluLookAt(0.0, 0.0, 512.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    }
    else if (height < width)
    {
        const double half = 256.0 * width / height;
        glOrtho(-half, half, -256.0, 256.0, -51200.0, 51200.0);
    }
    else
    {
        const double half = 256.0 * height / width;
        glOrtho(-256.0, 256.0, -half, half, -51200.0, 51200.0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CImageSTM::RenderGL(CDC* pDC, int width, int height, const CArray<CGraphicLayer*>* pLayers)
{
    C3DParam& parameters = m_3DParam;
    const bool bLit = parameters.m_iDisplayType == C3DParam::DISPLAY_NON_TEXTURED_SHADED ||
                      parameters.m_iDisplayType == C3DParam::DISPLAY_TEXTURED_SHADED;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    if (bLit)
        glEnable(GL_LIGHTING);
    else
        glDisable(GL_LIGHTING);

    SetUpSceneLight(parameters);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ClearAndTurnScene(parameters);

    double zFactor = parameters.m_fScaleZ;
    if (parameters.m_bKeepProportions)
    {
        if (HasSquarePixels())
            zFactor = GetRealProportionsZScale();
        else
        {
            zFactor = 1.0;
            parameters.m_bKeepProportions = FALSE;
        }
        parameters.m_fScaleZ = static_cast<float>(zFactor);
    }

    const int rows = GetRows();
    const int columns = GetColumns();
    const int step = std::max(1, parameters.m_iInterlineSpacing);
    const int drawnRows = RoundToNearestInt(static_cast<double>(rows) / step);
    const int drawnColumns = RoundToNearestInt(static_cast<double>(columns) / step);
    // Tiny images would give no span or a negative one.
    const int span = std::max({drawnRows - 2, drawnColumns - 2, 1});
    const double k = parameters.m_fScaleXY * 512.0 / span;
    const double zScale = SceneColourScale(m_fColourScale) * zFactor;
    glScaled(k, k, zScale);
    glTranslated(k != 0.0 ? parameters.m_fOffsetX / k : 0.0, k != 0.0 ? parameters.m_fOffsetY / k : 0.0,
                 zScale != 0.0 ? parameters.m_fOffsetZ / zScale : 0.0);

    DrawSurface(pDC, rows, columns, width, height, zFactor, pLayers);
    glFlush();
}

void CImageSTM::DrawSurface(CDC* pDC, int rows, int columns, int width, int height, double zFactor,
                            const CArray<CGraphicLayer*>* pLayers)
{
    C3DParam& parameters = m_3DParam;
    const int step = std::max(1, parameters.m_iInterlineSpacing);
    std::unique_ptr<CMx<double>> pResampled;
    if (step > 1 && rows > 0 && columns > 0)
    {
        const int newRows = std::max(1, RoundToNearestInt(static_cast<double>(rows) / step));
        const int newColumns = std::max(1, RoundToNearestInt(static_cast<double>(columns) / step));
        pResampled.reset(ResampleLinear(1, rows, 1, columns, newRows, newColumns));
        if (!pResampled)
            LogMessage("[CImageSTM::DrawSurface] The matrix cannot be reduced: drawing it whole");
    }
    const CMx<double>& matrix = pResampled ? *pResampled : m_mxData;
    const int R = matrix.GetHeight();
    const int C = matrix.GetWidth();
    if (R < 2 || C < 2)
        return;
    const double maximum = GetMaximum();
    const double minimum = GetMinimum();
    const bool bLit = parameters.m_iDisplayType == C3DParam::DISPLAY_NON_TEXTURED_SHADED ||
                      parameters.m_iDisplayType == C3DParam::DISPLAY_TEXTURED_SHADED;

    CMx<double> normalX;
    CMx<double> normalY;
    CMx<double> normalZ;
    if (bLit && !ComputeVertexNormals(matrix, normalX, normalY, normalZ))
        return;

    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);

    const CSTMPalette* pPalette = GetPalette();
    // The single colour of the lit mode without a texture: the mean of the palette.
    COLORREF meanColour = RGB(128, 128, 128);
    if (pPalette)
    {
        int red = 0;
        int green = 0;
        int blue = 0;
        for (int i = 0; i < 256; ++i)
        {
            const PALETTEENTRY entry = pPalette->GetEntry(i);
            red += entry.peRed;
            green += entry.peGreen;
            blue += entry.peBlue;
        }
        meanColour = RGB(red / 256, green / 256, blue / 256);
    }

    VertexColours_t colours;
    const bool bOneColour = parameters.m_iDisplayType == C3DParam::DISPLAY_NON_TEXTURED_SHADED;
    if (parameters.m_bDrawProfiles && pLayers && pLayers->GetSize() > 0)
        ColoursFromLayers(this, matrix, pLayers, bOneColour ? &meanColour : nullptr, &colours);
    if (colours.IsEmpty() && bOneColour)
        SetColour(meanColour);
    else if (colours.IsEmpty() && parameters.m_iTextureType == C3DParam::TEXTURE_BITMAP &&
             IsUsableTexture(parameters.GetTextureBitmap()))
    {
        if (colours.Allocate(R, C))
            ColoursFromBitmap(*parameters.GetTextureBitmap(), R, C, &colours);
    }
    else if (colours.IsEmpty() && colours.Allocate(R, C))
    {
        for (int r = 0; r < R; ++r)
            for (int i = 0; i < C; ++i)
            {
                const int index = CSTMPalette::GetIndexOfValue(matrix[r][C - 1 - i], minimum, maximum);
                const PALETTEENTRY entry = pPalette ? pPalette->GetEntry(index)
                                                    : PALETTEENTRY{BYTE(index), BYTE(index), BYTE(index), 0};
                BYTE* pRGB = colours.At(r, i);
                pRGB[0] = entry.peRed;
                pRGB[1] = entry.peGreen;
                pRGB[2] = entry.peBlue;
            }
    }

    const int halfColumns = C / 2;
    const int halfRows = R / 2;
    for (int r = 0; r < R - 1; ++r)
    {
        glBegin(GL_TRIANGLE_STRIP);
        for (int i = 0; i < C; ++i)
            for (int row = r; row <= r + 1; ++row)
            {
                if (!colours.IsEmpty())
                    colours.Apply(row, i);
                if (bLit)
                    glNormal3d(normalX[row][i], normalY[row][i], normalZ[row][i]);
                glVertex3d(i - halfColumns, row - halfRows, matrix[row][C - 1 - i]);
            }
        glEnd();
    }

    if (parameters.m_bDrawBase)
        DrawBase(matrix);
    if (parameters.m_bDrawAxes)
        DrawAxes(pDC, matrix, zFactor);
    if (parameters.m_bDrawText)
        DrawAmplitudeTexts(pDC, width, height);
}

void CImageSTM::DrawBase(const CMx<double>& matrix)
{
    const int R = matrix.GetHeight();
    const int C = matrix.GetWidth();
    const double minimum = GetMinimum();
    const double maximum = GetMaximum();
    const int halfColumns = C / 2;
    const int halfRows = R / 2;
    // The height at a display column and a row.
    auto Z = [&](int row, int i) { return matrix[row][C - 1 - i]; };

    glEnable(GL_LIGHTING);
    glShadeModel(GL_FLAT);
    SetColour(m_3DParam.m_colorBase);
    glBegin(GL_QUADS);
    const double y0 = -halfRows;
    const double y1 = R - 1 - halfRows;
    glNormal3d(0.0, -1.0, 0.0);
    for (int i = 0; i < C - 1; ++i)
    {
        glVertex3d(i - halfColumns, y0, minimum);
        glVertex3d(i + 1 - halfColumns, y0, minimum);
        glVertex3d(i + 1 - halfColumns, y0, Z(0, i + 1));
        glVertex3d(i - halfColumns, y0, Z(0, i));
    }
    glNormal3d(0.0, 1.0, 0.0);
    for (int i = 0; i < C - 1; ++i)
    {
        glVertex3d(i + 1 - halfColumns, y1, minimum);
        glVertex3d(i - halfColumns, y1, minimum);
        glVertex3d(i - halfColumns, y1, Z(R - 1, i));
        glVertex3d(i + 1 - halfColumns, y1, Z(R - 1, i + 1));
    }
    const double x0 = -halfColumns;
    const double x1 = C - 1 - halfColumns;
    glNormal3d(-1.0, 0.0, 0.0);
    for (int r = 0; r < R - 1; ++r)
    {
        glVertex3d(x0, r + 1 - halfRows, minimum);
        glVertex3d(x0, r - halfRows, minimum);
        glVertex3d(x0, r - halfRows, Z(r, 0));
        glVertex3d(x0, r + 1 - halfRows, Z(r + 1, 0));
    }
    glNormal3d(1.0, 0.0, 0.0);
    for (int r = 0; r < R - 1; ++r)
    {
        glVertex3d(x1, r - halfRows, minimum);
        glVertex3d(x1, r + 1 - halfRows, minimum);
        glVertex3d(x1, r + 1 - halfRows, Z(r + 1, C - 1));
        glVertex3d(x1, r - halfRows, Z(r, C - 1));
    }
    const double bottom = minimum - 0.0001 * (maximum - minimum);
    const double left = -halfColumns + 0.5;
    const double right = C - 1 - halfColumns + 0.5;
    const double front = -halfRows + 0.5;
    const double back = R - 1 - halfRows + 0.5;
    glNormal3d(0.0, 0.0, -1.0);
    glVertex3d(left, front, bottom);
    glVertex3d(left, back, bottom);
    glVertex3d(right, back, bottom);
    glVertex3d(right, front, bottom);
    glEnd();
    glShadeModel(GL_SMOOTH);
    if (m_3DParam.m_iDisplayType != C3DParam::DISPLAY_NON_TEXTURED_SHADED &&
        m_3DParam.m_iDisplayType != C3DParam::DISPLAY_TEXTURED_SHADED)
        glDisable(GL_LIGHTING);
}

void CImageSTM::DrawAxes(CDC*, const CMx<double>& matrix, double zFactor)
{
    const C3DParam& parameters = m_3DParam;
    const int R = matrix.GetHeight();
    const int C = matrix.GetWidth();
    const double minimum = GetMinimum();
    const double maximum = GetMaximum();
    const double x0 = -(C / 2);
    const double x1 = C - 1 - C / 2;
    const double y0 = -(R / 2);
    const double y1 = R - 1 - R / 2;
    const bool bLit = parameters.m_iDisplayType == C3DParam::DISPLAY_NON_TEXTURED_SHADED ||
                      parameters.m_iDisplayType == C3DParam::DISPLAY_TEXTURED_SHADED;

    glDisable(GL_LIGHTING);
    SetColour(parameters.m_colorAxes);
    glBegin(GL_LINE_LOOP);
    glVertex3d(x0, y0, minimum);
    glVertex3d(x0, y1, minimum);
    glVertex3d(x1, y1, minimum);
    glVertex3d(x1, y0, minimum);
    glEnd();
    glBegin(GL_LINES);
    glVertex3d(x0, y0, minimum);
    glVertex3d(x0, y0, matrix[0][C - 1]);
    glVertex3d(x1, y1, minimum);
    glVertex3d(x1, y1, matrix[R - 1][0]);
    glVertex3d(x1, y0, minimum);
    glVertex3d(x1, y0, matrix[0][0]);
    glVertex3d(x0, y1, minimum);
    glVertex3d(x0, y1, maximum);
    glEnd();
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    const double rotation = parameters.m_fRotationAngle;
    if (rotation <= 360.0)
    {
        // Labels are textures of their text: they stay unlit in the axes colour and show on both sides.
        glDisable(GL_CULL_FACE);
        const double scaleXY = 50.0 / (parameters.m_fScaleXY * 512.0 / std::max(R, C));
        const double zScale = SceneColourScale(m_fColourScale) * zFactor;
        const double scaleZ = zScale != 0.0 ? 50.0 / zScale : 1.0;
        const CString xText = AmplitudeText("X", GetXAmplitude());
        const CString yText = AmplitudeText("Y", GetYAmplitude());
        const CString zText = AmplitudeText("Z", GetZAmplitude());

        glPushMatrix();
        glTranslated((x0 + x1) / 2.0, y0, minimum);
        glScaled(scaleXY, scaleXY, scaleZ);
        if (rotation >= 90.0 && rotation < 270.0)
            glRotated(180.0, 0.0, 0.0, 1.0);
        glTranslated(0.0, -1.25, 0.0);
        DrawLabel(xText);
        glPopMatrix();

        glPushMatrix();
        glTranslated(x0, (y0 + y1) / 2.0, minimum);
        glScaled(scaleXY, scaleXY, scaleZ);
        glRotated(rotation >= 0.0 && rotation < 180.0 ? -90.0 : 90.0, 0.0, 0.0, 1.0);
        glTranslated(0.0, 0.25, 0.0);
        DrawLabel(yText);
        glPopMatrix();

        glPushMatrix();
        if ((rotation >= 315.0 && rotation <= 360.0) || (rotation >= 0.0 && rotation < 45.0) ||
            rotation < 0.0)
        {
            glTranslated(-C / 2.0, R / 2.0, maximum);
            glScaled(scaleXY, scaleXY, scaleZ);
            glRotated(90.0, 1.0, 0.0, 0.0);
        }
        else if (rotation < 135.0)
        {
            glTranslated(C / 2.0, R / 2.0, maximum);
            glScaled(scaleXY, scaleXY, scaleZ);
            glRotated(90.0, 1.0, 0.0, 0.0);
            glRotated(-90.0, 0.0, 1.0, 0.0);
        }
        else if (rotation < 225.0)
        {
            glTranslated(C / 2.0, -R / 2.0, maximum);
            glScaled(scaleXY, scaleXY, scaleZ);
            glRotated(180.0, 0.0, 1.0, 0.0);
            glRotated(-90.0, 1.0, 0.0, 0.0);
        }
        else
        {
            glTranslated(-C / 2.0, -R / 2.0, maximum);
            glScaled(scaleXY, scaleXY, scaleZ);
            glRotated(90.0, 1.0, 0.0, 0.0);
            glRotated(90.0, 0.0, 1.0, 0.0);
        }
        DrawLabel(zText);
        glPopMatrix();
        glEnable(GL_CULL_FACE);
    }
    if (bLit)
        glEnable(GL_LIGHTING);
}

void CImageSTM::DrawAmplitudeTexts(CDC* pDC, int width, int height)
{
    if (!pDC || width < 16 || height < 1)
        return;
    const C3DParam& parameters = m_3DParam;
    CFont font;
    if (!CreateFontOfHeight(&font, width / 16))
        return;
    const CString lines[3] = {AmplitudeText("X", GetXAmplitude()), AmplitudeText("Y", GetYAmplitude()),
                              AmplitudeText("Z", GetZAmplitude())};
    CFont* pOldFont = pDC->SelectObject(&font);
    CSize extents[3];
    for (int i = 0; i < 3; ++i)
        extents[i] = pDC->GetTextExtent(lines[i]);
    pDC->SelectObject(pOldFont);
    const int step = RoundToNearestInt(0.064 * width);
    const int x = RoundToNearestInt(width - 5.0 * width / 16.0);
    const int y = height - 3 * step - 5;
    const int boxWidth = std::max({extents[0].cx, extents[1].cx, extents[2].cx}) + 2;
    const int boxHeight = extents[1].cy + 2 * extents[2].cy + 2;

    // The box is drawn by the DC into a bitmap of its own and laid over the scene, so that it ends
    // up in the same picture as the OpenGL drawing.
    CSimpleDIB box;
    if (!box.Create(boxWidth, boxHeight, 24))
        return;
    CDC* pBoxDC = box.GetDC();
    pOldFont = pBoxDC->SelectObject(&font);
    pBoxDC->FillSolidRect(0, 0, boxWidth, boxHeight, parameters.m_colorBackground);
    pBoxDC->SetBkColor(parameters.m_colorBackground);
    pBoxDC->SetBkMode(OPAQUE);
    pBoxDC->SetTextColor(parameters.m_colorText);
    for (int i = 0; i < 3; ++i)
        pBoxDC->TextOut(0, i * step, lines[i]);
    pBoxDC->SelectObject(pOldFont);
    GdiFlush();

    // Only the part inside the picture; the box's rows run bottom-up like the framebuffer's.
    const int left = std::max(0, x);
    const int right = std::min(width, x + boxWidth);
    const int top = std::max(0, y);
    const int bottom = std::min(height, y + boxHeight);
    if (left >= right || top >= bottom)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, boxWidth);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, left - x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y + boxHeight - bottom);
    glRasterPos2i(left, height - bottom);
    glDrawPixels(right - left, bottom - top, GL_BGR, GL_UNSIGNED_BYTE, box.GetBits());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

BOOL CImageSTM::ComputeVertexNormals(const CMx<double>& matrix, CMx<double>& normalX, CMx<double>& normalY,
                                     CMx<double>& normalZ)
{
    const int R = matrix.GetHeight();
    const int C = matrix.GetWidth();
    if (!normalX.SetSize(C, R) || !normalY.SetSize(C, R) || !normalZ.SetSize(C, R))
    {
        LogMessage("[CImageSTM::ComputeVertexNormals] No memory for the normals of %d x %d vertices", C, R);
        return FALSE;
    }
    struct Point_t
    {
        double x, y, z;
    };
    auto P = [&](int r, int c) {
        return Point_t{double(c - C / 2), double(r - R / 2), matrix[r][C - 1 - c]};
    };
    auto Inside = [&](int r, int c) { return r >= 0 && r < R && c >= 0 && c < C; };
    // The neighbours of the six triangles around a vertex, in turn: (row, column) offsets.
    static constexpr int NEIGHBOURS[7][2] = {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}};
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
        {
            const Point_t p1 = P(r, c);
            double sx = 0.0;
            double sy = 0.0;
            double sz = 0.0;
            int count = 0;
            for (int t = 0; t < 6; ++t)
            {
                const int r2 = r + NEIGHBOURS[t][0];
                const int c2 = c + NEIGHBOURS[t][1];
                const int r3 = r + NEIGHBOURS[t + 1][0];
                const int c3 = c + NEIGHBOURS[t + 1][1];
                if (!Inside(r2, c2) || !Inside(r3, c3))
                    continue;
                const Point_t p2 = P(r2, c2);
                const Point_t p3 = P(r3, c3);
                const double ux = p2.x - p1.x, uy = p2.y - p1.y, uz = p2.z - p1.z;
                const double vx = p3.x - p1.x, vy = p3.y - p1.y, vz = p3.z - p1.z;
                const double nx = uy * vz - uz * vy;
                const double ny = uz * vx - ux * vz;
                const double nz = ux * vy - uy * vx;
                double length = std::sqrt(nx * nx + ny * ny + nz * nz);
                if (length == 0.0)
                    length = 1.0;
                sx += nx / length;
                sy += ny / length;
                sz += nz / length;
                ++count;
            }
            if (count > 0)
            {
                sx /= count;
                sy /= count;
                sz /= count;
            }
            normalX[r][c] = sx;
            normalY[r][c] = sy;
            normalZ[r][c] = sz;
        }
    return TRUE;
}
