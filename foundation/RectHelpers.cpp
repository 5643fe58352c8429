#include "foundation/RectHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"

namespace
{
int NearestOfQuotient(float numerator, float denominator)
{
    return RoundToNearestInt(numerator / denominator);
}

// A band's start offset: nearest(index x extent / count) in single precision.
int BandOffset(long long index, long long extent, int count)
{
    return NearestOfQuotient(static_cast<float>(index * extent), static_cast<float>(count));
}

// The control's extent with its corners put in order.
struct OrderedControl_t
{
    long long dx;
    long long dy;
};

OrderedControl_t OrderCorners(int left, int top, int right, int bottom)
{
    return {std::llabs(static_cast<long long>(right) - left),
            std::llabs(static_cast<long long>(bottom) - top)};
}
} // namespace

int Min4(int a, int b, int c, int d)
{
    return std::min({a, b, c, d});
}

int Max4(int a, int b, int c, int d)
{
    return std::max({a, b, c, d});
}

void ClampPointToSize(int* x, int* y, int xMinimum, int yMinimum, int width, int height)
{
    if (x)
        *x = std::max(xMinimum, std::min(*x, width - 1));
    if (y)
        *y = std::max(yMinimum, std::min(*y, height - 1));
}

void GetRectRowBand(RECT* pOut, int left, int top, int right, int bottom, int index, int count)
{
    if (!pOut)
        return;
    if (index < 0 || index >= count)
    {
        *pOut = {left, top, right, bottom};
        return;
    }
    const long long height = static_cast<long long>(bottom) - top + 1;
    *pOut = {left, top + BandOffset(index, height, count), right,
             top + BandOffset(index + 1LL, height, count) - 1};
}

void GetRectColumnBand(RECT* pOut, int left, int top, int right, int bottom, int index, int count)
{
    if (!pOut)
        return;
    if (index < 0 || index >= count)
    {
        *pOut = {left, top, right, bottom};
        return;
    }
    const long long width = static_cast<long long>(right) - left + 1;
    *pOut = {left + BandOffset(index, width, count), top, left + BandOffset(index + 1LL, width, count) - 1,
             bottom};
}

void SquareAroundPoint(RECT* pOut, int x, int y, int halfSide)
{
    if (pOut)
        *pOut = {x - halfSide, y - halfSide, x + halfSide, y + halfSide};
}

void ControlPointToImagePixel(int left, int top, int right, int bottom, int px, int py, POINT* pOut, int rows,
                              int columns)
{
    if (!pOut)
        return;
    const OrderedControl_t control = OrderCorners(left, top, right, bottom);
    if (control.dx <= 0 || control.dy <= 0 || rows <= 0 || columns <= 0)
    {
        *pOut = {0, 0};
        return;
    }
    const float ratio = static_cast<float>(rows) / static_cast<float>(columns);
    float a = 0.0f;
    float b = 0.0f;
    if (ratio < 1.0f)
    {
        a = static_cast<float>(control.dx - px - 1LL);
        b = static_cast<float>(control.dy) - std::trunc(static_cast<float>(py) / ratio) - 1.0f;
    }
    else
    {
        a = static_cast<float>(control.dx) - std::trunc(ratio * static_cast<float>(px)) - 1.0f;
        b = static_cast<float>(control.dy - py - 1LL);
    }
    pOut->x = NearestOfQuotient(static_cast<float>(columns) * a, static_cast<float>(control.dx));
    pOut->y = NearestOfQuotient(static_cast<float>(rows) * b, static_cast<float>(control.dy));
}

void ImagePixelToControlPoint(int left, int top, int right, int bottom, POINT* pOut, int column, int row,
                              int rows, int columns)
{
    if (!pOut)
        return;
    const OrderedControl_t control = OrderCorners(left, top, right, bottom);
    if (control.dx <= 0 || control.dy <= 0 || rows <= 0 || columns <= 0)
    {
        *pOut = {0, 0};
        return;
    }
    const float ratio = static_cast<float>(rows) / static_cast<float>(columns);
    const float fromRight = static_cast<float>(static_cast<long long>(columns) - column - 1);
    const float fromBottom = static_cast<float>(static_cast<long long>(rows) - row - 1);
    const float dx = static_cast<float>(control.dx);
    const float dy = static_cast<float>(control.dy);
    if (ratio < 1.0f)
    {
        pOut->x = NearestOfQuotient(fromRight * dx, static_cast<float>(columns));
        pOut->y = NearestOfQuotient(fromBottom * dy * ratio, static_cast<float>(rows));
    }
    else
    {
        pOut->x = NearestOfQuotient(fromRight * dx / ratio, static_cast<float>(columns));
        pOut->y = NearestOfQuotient(fromBottom * dy, static_cast<float>(rows));
    }
}

int DrawBitmapFitWidth(CDC* pTarget, HBITMAP hBitmap, int left, int top, int right, int bottom)
{
    CBitmap* pBitmap = CBitmap::FromHandle(hBitmap);
    BITMAP info{};
    if (!pTarget || !pBitmap || !pBitmap->GetBitmap(&info) || info.bmWidth <= 0)
        return -1;
    const int width = right - left;
    const long long fitted = static_cast<long long>(width) * info.bmHeight / info.bmWidth;
    const int height = static_cast<int>(std::min<long long>(fitted, bottom - top));
    CDC memory;
    if (!memory.CreateCompatibleDC(pTarget))
        return -1;
    CBitmap* pOld = memory.SelectObject(pBitmap);
    pTarget->StretchBlt(left, top, width, height, &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    memory.SelectObject(pOld);
    return 0;
}

CxImage* CaptureWindowImage(CWnd* pWindow)
{
    const HWND hWnd = pWindow ? pWindow->GetSafeHwnd() : nullptr;
    const HDC hWindowDC = hWnd ? GetWindowDC(hWnd) : nullptr;
    if (!hWindowDC)
        return nullptr;
    RECT rect{};
    pWindow->GetWindowRect(&rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // A width of whole 4-pixel steps keeps the picture's rows free of padding.
    const int bitmapWidth = (width + 3) / 4 * 4;
    std::unique_ptr<CxImage> pImage;
    if (width > 0 && height > 0)
    {
        CDC memory;
        CBitmap bitmap;
        if (memory.CreateCompatibleDC(CDC::FromHandle(hWindowDC)) &&
            bitmap.CreateCompatibleBitmap(CDC::FromHandle(hWindowDC), bitmapWidth, height))
        {
            CBitmap* pOld = memory.SelectObject(&bitmap);
            memory.StretchBlt(0, 0, bitmapWidth, height, CDC::FromHandle(hWindowDC), 0, 0, width, height,
                              SRCCOPY);
            memory.SelectObject(pOld);
            pImage.reset(new (std::nothrow) CxImage);
            if (pImage && !pImage->CreateFromHBITMAP(bitmap))
            {
                LogMessage("[CaptureWindowImage] The window's picture cannot be taken: %s",
                           pImage->GetLastError());
                pImage.reset();
            }
        }
    }
    ReleaseDC(hWnd, hWindowDC);
    return pImage.release();
}

void InitDefaultLogFont(LOGFONT* pFont)
{
    if (!pFont)
        return;
    *pFont = LOGFONT{};
    pFont->lfHeight = -20;
    pFont->lfOutPrecision = OUT_TT_PRECIS;
    pFont->lfClipPrecision = CLIP_DEFAULT_PRECIS;
    pFont->lfQuality = PROOF_QUALITY;
    pFont->lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strncpy(pFont->lfFaceName, "Courier New", LF_FACESIZE - 1);
}
