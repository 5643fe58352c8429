#include <cstring>
#include <memory>
#include <new>

#include "data/CommonSTMViewInterface.h"
#include "data/ImageSTM.h"
#include "data/PictureRendering.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "foundation/SimpleDIB.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"
#include "platform/ui/WaitCursor.h"

namespace
{
// The nearest integer to numerator / denominator taken in single precision; 0 for a denominator
// of 0 (a picture or an image below 2 pixels, which callers avoid).
int ScaledPosition(int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    return RoundToNearestInt(static_cast<float>(numerator) / static_cast<float>(denominator));
}

} // namespace

int CImageSTM::StretchDraw(CDC* pDC, HDRAWDIB hDrawDib, int width, int height, int x, int y, bool bWaitCursor)
{
    if (!pDC)
        return 0;
    m_hDrawDib = hDrawDib;
    const CDC* pAttributes = CDC::FromHandle(pDC->m_hAttribDC);
    const int bitsPerPixel = pAttributes ? pAttributes->GetDeviceCaps(BITSPIXEL) : 24;
    int sourceWidth = 0;
    int sourceHeight = 0;
    const int result = BuildDisplayBitmap(false, width, height, bitsPerPixel, false, &sourceWidth,
                                          &sourceHeight, nullptr, bWaitCursor);
    if (result != 0)
        return result;
    // Keep the image's aspect within the destination.
    const int columns = GetColumns();
    const int rows = GetRows();
    int drawnWidth = width;
    int drawnHeight = height;
    if (columns > 0 && rows > 0 && height > 0)
    {
        if (static_cast<double>(width) / height > static_cast<double>(columns) / rows)
            drawnWidth = static_cast<int>(static_cast<double>(height) * columns / rows);
        else
            drawnHeight = static_cast<int>(static_cast<double>(width) * rows / columns);
    }
    int drawn = 0;
    if (m_pBitmapBits && m_pBitmapInfo && sourceWidth > 0 && sourceHeight > 0)
    {
        if (m_bPrintOnce)
        {
            drawn = StretchDIBits(
                pDC->GetSafeHdc(), x, y, drawnWidth, drawnHeight, 0, 0, sourceWidth, sourceHeight,
                m_pBitmapBits, reinterpret_cast<const BITMAPINFO*>(m_pBitmapInfo), DIB_PAL_COLORS, SRCCOPY);
            m_bPrintOnce = 0;
        }
        else
            drawn = DrawDibDraw(hDrawDib, pDC->GetSafeHdc(), x, y, drawnWidth, drawnHeight, m_pBitmapInfo,
                                m_pBitmapBits, 0, 0, sourceWidth, sourceHeight, DDF_HALFTONE);
    }
    m_sizeDrawn = {drawnWidth, drawnHeight};
    return drawn;
}

void CImageSTM::DrawImage(CDC* pDC, HDRAWDIB hDrawDib, int width, int height, int x, int y,
                          const CArray<CGraphicLayer*>* pLayers, bool bWaitCursor)
{
    if (!pDC)
        return;
    m_hDrawDib = hDrawDib;
    if (m_bRedraw)
    {
        std::unique_ptr<CWaitCursor> pWait(bWaitCursor ? new CWaitCursor : nullptr);
        std::unique_ptr<CSimpleDIB> pDib(RenderToDIB(width, height, pLayers));
        if (!pDib)
        {
            LogMessage("[CImageSTM::DrawImage] The 3D scene cannot be rendered: drawing the top view");
            StretchDraw(pDC, hDrawDib, width, height, x, y);
            m_bRedraw = 1;
            return;
        }
        FreeBitmapBits();
        const LONG rowBytes = DibRowBytes(width, 24);
        const std::size_t size = static_cast<std::size_t>(rowBytes) * height;
        m_pBitmapBits = new (std::nothrow) BYTE[size];
        if (!m_pBitmapBits)
        {
            ShowMessageBox("No enough memory for bitmap bits!", MB_ICONHAND);
            m_bRedraw = 1;
            return;
        }
        std::memcpy(m_pBitmapBits, pDib->GetBits(), size);
        if (!SetBitmapInfo(width, height, static_cast<DWORD>(size), 24))
        {
            ShowMessageBox("No enough memory for BITMAPINFOHEAD!", MB_ICONHAND);
            FreeBitmapBits();
            m_bRedraw = 1;
            return;
        }
        m_bRedraw = 0;
    }
    if (m_pBitmapInfo)
        DrawDibDraw(hDrawDib, pDC->GetSafeHdc(), x, y, -1, -1, m_pBitmapInfo, m_pBitmapBits, 0, 0,
                    m_pBitmapInfo->biWidth, m_pBitmapInfo->biHeight, DDF_HALFTONE);
    m_sizeDrawn = {width, height};
}

void CImageSTM::BitmapToMatrix(int x, int y, int* pColumn, int* pRow, bool bClamp) const
{
    const int rows = GetRows();
    int column = ScaledPosition((GetColumns() - 1) * x, m_sizeDrawn.cx - 1);
    // Rows count from the bottom of the picture.
    int row = rows - ScaledPosition((rows - 1) * y, m_sizeDrawn.cy - 1) - 1;
    if (bClamp)
        ClampPosition(&column, &row);
    if (pColumn)
        *pColumn = column;
    if (pRow)
        *pRow = row;
}

void CImageSTM::MatrixToBitmap(int column, int row, int* pX, int* pY, bool bFlip) const
{
    const int rows = GetRows();
    if (pX)
        *pX = ScaledPosition((m_sizeDrawn.cx - 1) * column, GetColumns() - 1);
    if (bFlip)
        row = rows - row - 1;
    if (pY)
        *pY = ScaledPosition((m_sizeDrawn.cy - 1) * row, rows - 1);
}

void CImageSTM::SnapMarker()
{
    POINT& first = m_ptMarkers[0];
    const POINT& anchor = m_ptMarkers[2];
    const bool bDiagonal = IsDiagonalSegment(anchor.x, anchor.y, first.x, first.y);
    int column = 0;
    int row = 0;
    BitmapToMatrix(first.x, first.y, &column, &row, true);
    int x = 0;
    int y = 0;
    MatrixToBitmap(column, row, &x, &y, true);
    first = {x, y};
    if (bDiagonal)
        SnapToDiagonal(anchor.x, anchor.y, &first.x, &first.y);
}

void CImageSTM::TransferMarkers(CImageSTM* pTarget) const
{
    if (!pTarget)
        return;
    for (int i = 0; i < 4; ++i)
    {
        int column = 0;
        int row = 0;
        BitmapToMatrix(m_ptMarkers[i].x, m_ptMarkers[i].y, &column, &row, true);
        int x = 0;
        int y = 0;
        pTarget->MatrixToBitmap(column, row, &x, &y, true);
        pTarget->m_ptMarkers[i] = {x, y};
    }
    const POINT& anchor = m_ptMarkers[2];
    for (int i = 0; i < 2; ++i)
        if (IsDiagonalSegment(anchor.x, anchor.y, m_ptMarkers[i].x, m_ptMarkers[i].y))
            SnapToDiagonal(pTarget->m_ptMarkers[2].x, pTarget->m_ptMarkers[2].y, &pTarget->m_ptMarkers[i].x,
                           &pTarget->m_ptMarkers[i].y);
}

CxImage* CImageSTM::RenderToCodecImage(int width, int height)
{
    return RenderPictureOverWhite(width, height,
                                  [this](CDC* pDC, int w, int h)
                                  {
                                      const HANDLE hCached = m_hDrawDib;
                                      HDRAWDIB hDrawDib = DrawDibOpen();
                                      m_bRedraw = 1;
                                      StretchDraw(pDC, hDrawDib, w, h, 0, 0);
                                      DrawDibClose(hDrawDib);
                                      m_hDrawDib = hCached;
                                  });
}

CxImage* CImageSTM::RenderLayersToCodecImage(CCommonSTMViewInterface* pLayers, int width, int height,
                                             bool& bFirstDraw, bool b3D)
{
    if (!pLayers)
        return nullptr;
    return RenderPictureOverWhite(width, height,
                                  [&](CDC* pDC, int w, int h)
                                  {
                                      const HANDLE hCached = m_hDrawDib;
                                      m_bRedraw = 1;
                                      pLayers->DrawLayers(this, pDC, CRect(0, 0, w, h), 0, 0, bFirstDraw, b3D,
                                                          nullptr, nullptr, false, false);
                                      // A first drawing opens a handle of its own for the picture.
                                      if (m_hDrawDib != hCached)
                                      {
                                          DrawDibClose(static_cast<HDRAWDIB>(m_hDrawDib));
                                          m_hDrawDib = hCached;
                                      }
                                      m_bRedraw = 1;
                                  });
}
