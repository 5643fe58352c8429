#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "data/CommonSTMViewInterface.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageBox.h"

void CImageMovie::GetDisplayRange(int iFrame, double* pMinimum, double* pMaximum) const
{
    const double lo = m_bFitPaletteToMovie ? GetMinimum() : GetFrameMinimum(iFrame);
    const double hi = m_bFitPaletteToMovie ? GetMaximum() : GetFrameMaximum(iFrame);
    const double k = GetZScaleFactor();
    const double o = GetZScaleOffset();
    *pMinimum = o + lo;
    // A factor of 0 would stretch nothing over the palette: the plain range stands.
    *pMaximum = o + lo + (k != 0.0 ? (hi - lo) / k : hi - lo);
}

bool CImageMovie::ResizeBitmap(int iWidth, int iHeight)
{
    if (!m_pBitmapInfo && !InitBitmap())
        return false;
    if (m_pBitmapInfo->biWidth == iWidth && m_pBitmapInfo->biHeight == iHeight && m_pBitmapBits)
        return true;
    m_bRedraw = TRUE;
    const LONG lStride = DibRowBytes(iWidth, 24);
    const std::size_t bytes = static_cast<std::size_t>(lStride) * static_cast<std::size_t>(iHeight);
    m_pBitmapInfo->biWidth = iWidth;
    m_pBitmapInfo->biHeight = iHeight;
    m_pBitmapInfo->biSizeImage = static_cast<DWORD>(bytes);
    m_pBitmapBits.reset(new (std::nothrow) BYTE[bytes]);
    if (!m_pBitmapBits)
    {
        ShowMessageBox("Not enough memory for bitmap bits!", MB_ICONHAND);
        return false;
    }
    std::memset(m_pBitmapBits.get(), 255, bytes);
    return true;
}

void CImageMovie::FillTopViewBitmap(double lfMinimum, double lfMaximum)
{
    const int iColumns = GetFrameColumns();
    const LONG lStride = DibRowBytes(iColumns, 24);
    const double lfRange = lfMaximum - lfMinimum;
    // A flat range maps every value to the first colour, as flat images draw.
    const bool bFlat = !(lfRange != 0.0) || !std::isfinite(lfRange);
    for (int r = 0; r < GetFrameRows(); ++r)
    {
        BYTE* pPixel = m_pBitmapBits.get() + static_cast<std::size_t>(r) * lStride;
        const double* pRow = (*m_pFrame)[r];
        for (int c = 0; c < iColumns; ++c, pPixel += 3)
        {
            const double lfValue = pRow[c];
            if (!std::isfinite(lfValue))
            {
                pPixel[0] = pPixel[1] = pPixel[2] = 0;
                continue;
            }
            int iIndex = 0;
            if (!bFlat)
            {
                const double v = 255.0 * (lfValue - lfMinimum) / lfRange;
                iIndex = std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, 255.0)) : 0;
            }
            const PaletteColour_t& colour = m_rgbPalette[iIndex];
            pPixel[0] = colour.blue;
            pPixel[1] = colour.green;
            pPixel[2] = colour.red;
        }
    }
}

void CImageMovie::Fill3DBitmap(double lfMinimum, double lfMaximum)
{
    const int iRows = GetFrameRows();
    const int iColumns = GetFrameColumns();
    auto pImage = std::make_unique<CImageSTM>();
    pImage->GetHeader()->Copy(*GetHeader());
    if (GetPalette())
        pImage->SetPalette(GetPalette());
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
        return;
    for (int r = 0; r < iRows; ++r)
        std::reverse_copy((*m_pFrame)[r], (*m_pFrame)[r] + iColumns, pImage->m_mxData[r]);
    pImage->SetMaximum(lfMaximum);
    pImage->SetMinimum(lfMinimum);
    pImage->m_fColourScale = CCommonSTMViewInterface::ColourScaleOf(lfMaximum, lfMinimum);
    pImage->Set3DParam(m_3DParam);
    std::unique_ptr<CSimpleDIB> pDib(
        pImage->RenderToDIB(m_pBitmapInfo->biWidth, m_pBitmapInfo->biHeight, nullptr));
    if (!pDib || !pDib->GetBits())
    {
        LogMessage("[CImageMovie::PrepareFrameBitmap] Frame %d could not be drawn in 3D", m_iCurrentFrame);
        return;
    }
    const std::size_t bytes = std::min<std::size_t>(
        m_pBitmapInfo->biSizeImage, static_cast<std::size_t>(DibRowBytes(pDib->GetWidth(), 24)) *
                                        static_cast<std::size_t>(std::abs(pDib->GetHeight())));
    std::memcpy(m_pBitmapBits.get(), pDib->GetBits(), bytes);
}

void CImageMovie::PrepareFrameBitmap(int iFrame, const SIZE* pSize)
{
    if (iFrame > GetNumberOfFrames(true) - 1 || iFrame < m_iFirstFrame || !IsFrameEnabled(iFrame))
        return;
    double lfMinimum = 0.0;
    double lfMaximum = 0.0;
    GetDisplayRange(iFrame, &lfMinimum, &lfMaximum);
    if (m_bRedraw)
        LoadFrame(iFrame);
    const int iWidth = m_bViewType && pSize ? static_cast<int>(pSize->cx) : GetFrameColumns();
    const int iHeight = m_bViewType && pSize ? static_cast<int>(pSize->cy) : GetFrameRows();
    if (iWidth < 1 || iHeight < 1 || !ResizeBitmap(iWidth, iHeight))
        return;
    if (m_bRedraw)
    {
        if (m_bViewType)
            Fill3DBitmap(lfMinimum, lfMaximum);
        else
            FillTopViewBitmap(lfMinimum, lfMaximum);
    }
    m_bRedraw = FALSE;
}

void CImageMovie::DrawCurrentFrame(CDC* pDC, const SIZE* pSize)
{
    const int f = m_iCurrentFrame;
    if (!pDC || f > GetNumberOfFrames(true) - 1 || f < m_iFirstFrame || !IsFrameEnabled(f))
        return;
    PrepareFrameBitmap(f, pSize);
    if (!m_pBitmapInfo || !m_pBitmapBits)
        return;
    const SIZE drawn = GetDrawnFrameSize(pSize);
    DrawDibDraw(m_hDrawDib, pDC->GetSafeHdc(), 0, 0, drawn.cx, drawn.cy, m_pBitmapInfo.get(),
                m_pBitmapBits.get(), 0, 0, m_pBitmapInfo->biWidth, m_pBitmapInfo->biHeight, DDF_HALFTONE);
}

SIZE CImageMovie::GetDrawnFrameSize(const SIZE* pSize) const
{
    if (m_bViewType && pSize)
        return *pSize;
    return {static_cast<LONG>(GetFrameColumns() * m_fScale), static_cast<LONG>(GetFrameRows() * m_fScale)};
}

void CImageMovie::NextFrame()
{
    const int n = GetNumberOfFrames(true);
    const int iFirst = GetFirstFrame(false);
    int a = m_iCurrentFrame + 1;
    // Each frame is looked at once at most, so a movie without enabled frames ends the walk too.
    for (int iStep = 0; iStep <= n + 1 && a != m_iCurrentFrame; ++iStep)
    {
        if (a >= n)
            a = iFirst;
        if (a == m_iCurrentFrame || IsFrameEnabled(a))
            break;
        ++a;
    }
    if (a >= n)
        a = iFirst;
    SetCurrentFrame(a, TRUE);
}

void CImageMovie::PreviousFrame()
{
    const int n = GetNumberOfFrames(true);
    const int iFirst = GetFirstFrame(false);
    int a = m_iCurrentFrame - 1;
    for (int iStep = 0; iStep <= n + 1 && a != m_iCurrentFrame; ++iStep)
    {
        if (a < iFirst)
            a = n - 1;
        if (a == m_iCurrentFrame || IsFrameEnabled(a))
            break;
        --a;
    }
    if (a < iFirst)
        a = n - 1;
    SetCurrentFrame(a, TRUE);
}
