#include "foundation/DrawingHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "foundation/Logger.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/BmpDecoder.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Wgl.h"

namespace
{
// Selects a pen and a raster operation for the life of the object.
class CPenAndRop
{
public:
    CPenAndRop(CDC* pDC, int iStyle, int iWidth, COLORREF crColor, int iRop2)
        : m_pDC(pDC), m_pen(iStyle, iWidth, crColor), m_pOldPen(pDC->SelectObject(&m_pen)),
          m_iOldRop2(pDC->SetROP2(iRop2))
    {
    }
    ~CPenAndRop()
    {
        m_pDC->SetROP2(m_iOldRop2);
        m_pDC->SelectObject(m_pOldPen);
    }
    CPenAndRop(const CPenAndRop&) = delete;
    CPenAndRop& operator=(const CPenAndRop&) = delete;

private:
    CDC* m_pDC;
    CPen m_pen;
    CPen* m_pOldPen;
    int m_iOldRop2;
};

constexpr int POINTS_PER_INCH = 72;
constexpr LONG BMP_PELS_PER_METER = 2952;

int PixelsPerInchOf(CDC* pDC)
{
    if (pDC)
        return pDC->GetDeviceCaps(LOGPIXELSY);
    HDC hScreen = GetDC(nullptr);
    const int iPixels = hScreen ? GetDeviceCaps(hScreen, LOGPIXELSY) : 0;
    if (hScreen)
        ReleaseDC(nullptr, hScreen);
    return iPixels;
}

// The part [from, to] of a side within [low, high], ordered; false when nothing of it is there.
bool CutToRange(int from, int to, int low, int high, int* pFrom, int* pTo)
{
    if (from > to)
        std::swap(from, to);
    *pFrom = std::max(from, low);
    *pTo = std::min(to, high);
    return *pFrom <= *pTo;
}

struct PixelFormatMode
{
    DWORD dwFlags;
};

constexpr PixelFormatMode PIXEL_FORMAT_MODES[] = {
    {PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER},
    {PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT},
    {PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER_DONTCARE},
};
} // namespace

void DrawCrossLines(CDC* pDC, int x, int y, const RECT& rect)
{
    if (!pDC)
        return;
    pDC->MoveTo(rect.left, y);
    pDC->LineTo(rect.right, y);
    pDC->MoveTo(x, rect.top);
    pDC->LineTo(x, rect.bottom);
}

void DrawCrossCursor(CDC* pDC, int xStart, int top, int xEnd, int bottom, int x, int y, COLORREF crColor,
                     int iRop2, int clipLeft, int clipTop, int clipRight, int clipBottom, bool bVertical,
                     bool bVerticalAtStart)
{
    if (!pDC)
        return;
    const CPenAndRop pen(pDC, PS_SOLID, 2, crColor, iRop2);
    const int xFrom = std::max(xStart, clipLeft);
    if (y >= clipTop && y <= clipBottom)
    {
        pDC->MoveTo(xFrom, y);
        pDC->LineTo(std::min(xEnd, clipRight), y);
    }
    if (!bVertical || x < clipLeft || x > clipRight)
        return;
    if (bVerticalAtStart)
    {
        pDC->MoveTo(xFrom, y - (bottom - top));
        pDC->LineTo(xFrom, y);
        return;
    }
    pDC->MoveTo(x, std::max(top, clipTop));
    pDC->LineTo(x, std::min(bottom, clipBottom));
}

void DrawRectangleFrame(CDC* pDC, const RECT& rect, COLORREF crColor, int iRop2, int iPenStyle, int iPenWidth)
{
    if (!pDC)
        return;
    const CPenAndRop pen(pDC, iPenStyle, iPenWidth, crColor, iRop2);
    const POINT corners[] = {{rect.left, rect.top},
                             {rect.right, rect.top},
                             {rect.right, rect.bottom},
                             {rect.left, rect.bottom},
                             {rect.left, rect.top}};
    pDC->Polyline(corners, 5);
}

HFONT CreatePointFont(CDC* pDC, const char* pszFaceName, int iPoints)
{
    LOGFONT font{};
    font.lfHeight = MulDiv(iPoints, PixelsPerInchOf(pDC), POINTS_PER_INCH);
    font.lfWeight = FW_DONTCARE;
    font.lfCharSet = ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    if (pszFaceName)
        std::strncpy(font.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

BOOL CreateLogicalFont(CFont& font, int iWidth, int iHeight, const char* pszFaceName, int iEscapement,
                       int iWeight, bool bUnderline)
{
    font.DeleteObject();
    return font.CreateFont(-std::abs(iHeight), iWidth, iEscapement, iEscapement, iWeight, FALSE,
                           bUnderline ? TRUE : FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, pszFaceName);
}

void DrawRect(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    pDC->MoveTo(left, top);
    pDC->LineTo(right, top);
    pDC->LineTo(right, bottom);
    pDC->LineTo(left, bottom);
    pDC->LineTo(left, top);
}

bool IsPointInRect(int x, int y, const RECT& rect)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

void DrawMarker(CDC* pDC, int x, int y, int iSize, int iStem, bool bNoCross, bool bStemUp)
{
    if (!pDC)
        return;
    const int left = x - iSize / 2;
    const int right = x + iSize / 2;
    const int top = y - iSize;
    pDC->MoveTo(x, y);
    pDC->LineTo(right, y);
    pDC->LineTo(right, top);
    pDC->LineTo(left, top);
    pDC->LineTo(left, y);
    pDC->LineTo(x, y);
    if (bStemUp)
    {
        pDC->MoveTo(x, top);
        pDC->LineTo(x, top - iStem);
    }
    else
        pDC->LineTo(x, y + iStem);
    if (bNoCross)
        return;
    pDC->MoveTo(left, y);
    pDC->LineTo(right, top);
    pDC->MoveTo(right, y);
    pDC->LineTo(left, top);
}

void DrawCenteredSquare(CDC* pDC, int clipLeft, int clipTop, int clipRight, int clipBottom, int x0, int y0,
                        int x1, int y1, COLORREF crColor, int iRop2)
{
    if (!pDC)
        return;
    if (std::abs(y1 - y0) < std::abs(x1 - x0))
        y1 = y0 + (x1 - x0);
    else
        x1 = x0 + (y1 - y0);
    const int x2 = 2 * x0 - x1;
    const int y2 = 2 * y0 - y1;
    const CPenAndRop pen(pDC, PS_SOLID, 2, crColor, iRop2);
    int from = 0;
    int to = 0;
    for (const int y : {y1, y2})
        if (y >= clipTop && y <= clipBottom && CutToRange(x1, x2, clipLeft, clipRight, &from, &to))
        {
            pDC->MoveTo(from, y);
            pDC->LineTo(to, y);
        }
    for (const int x : {x1, x2})
        if (x >= clipLeft && x <= clipRight && CutToRange(y1, y2, clipTop, clipBottom, &from, &to))
        {
            pDC->MoveTo(x, from);
            pDC->LineTo(x, to);
        }
}

void DrawLineRop(CDC* pDC, COLORREF crColor, int iRop2, int x0, int y0, int x1, int y1)
{
    if (!pDC)
        return;
    const CPenAndRop pen(pDC, PS_SOLID, 2, crColor, iRop2);
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

void DrawFilledCircle(CDC* pDC, int x, int y, int r)
{
    if (pDC)
        pDC->Ellipse(x - r, y - r, x + r, y + r);
}

void DrawCircle(CDC* pDC, int x, int y, int r)
{
    if (pDC)
        pDC->Arc(x - r, y - r, x + r, y + r, x + r, y, x + r, y);
}

int ReadBmpFile(const CString& path, BITMAPINFOHEADER* pHeader, BYTE* pBuffer, std::size_t bufferSize)
{
    if (!pHeader || !pBuffer)
        return BMP_MALFORMED;
    DecodedBmp_t picture;
    const int iCode = DecodeBmpFile(path, &picture);
    if (iCode != BMP_DECODED)
        return iCode;
    const std::size_t imageSize = GetDibImageSize(picture);
    if (imageSize > bufferSize)
    {
        LogMessage("[ReadBmpFile] %s holds %d x %d pixels, more than the %zu bytes given for it",
                   path.GetString(), picture.iWidth, picture.iHeight, bufferSize);
        return BMP_MALFORMED;
    }
    CopyToDibRows(picture, pBuffer);
    *pHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),      picture.iWidth,     picture.iHeight,    1, 24, BI_RGB,
                         static_cast<DWORD>(imageSize), BMP_PELS_PER_METER, BMP_PELS_PER_METER, 0, 0};
    return BMP_DECODED;
}

int SetupPixelFormat(CDC* pDC, int iMode)
{
    const HDC hDC = pDC ? pDC->GetSafeHdc() : nullptr;
    const bool bKnownMode = iMode >= 0 && iMode < static_cast<int>(std::size(PIXEL_FORMAT_MODES));
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PIXEL_FORMAT_MODES[bKnownMode ? iMode : 0].dwFlags;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 32;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    const int iFormat = ChoosePixelFormat(hDC, &descriptor);
    if (iFormat == 0)
    {
        ShowErrorMessage("ChoosePixelFormat fails:\n", "", true, false);
        return 0;
    }
    if (!SetPixelFormat(hDC, iFormat, &descriptor))
    {
        ShowErrorMessage("SetPixelFormat fails:\n", "", true, false);
        return 0;
    }
    DescribePixelFormat(hDC, iFormat, sizeof descriptor, &descriptor);
    return (descriptor.dwFlags & PFD_GENERIC_ACCELERATED) ? 1 : 0;
}
