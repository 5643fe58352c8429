#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/GraphicLayer.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "platform/ui/WaitCursor.h"

namespace
{
enum class Interpolation_t
{
    Nearest,
    Linear,
    Splines
};

Interpolation_t InterpolationSetting()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return Interpolation_t::Linear;
    const CString method =
        pIni->GetString(CImageSTM::SECTION_REPRESENTATION_SETTINGS, CImageSTM::KEY_INTERPOLATE_METHOD);
    if (method == "Splines")
        return Interpolation_t::Splines;
    if (method == "None")
        return Interpolation_t::Nearest;
    return Interpolation_t::Linear;
}

// n rounded up to a multiple of 4.
int UpToMultipleOf4(int n)
{
    return (n + 3) / 4 * 4;
}

// The limits over the matrix, NaN left out; false when it holds no number.
bool MatrixLimits(const CMx<double>& matrix, double* pMaximum, double* pMinimum)
{
    bool bFound = false;
    for (int r = 0; r < matrix.GetHeight(); ++r)
    {
        const double* pRow = matrix[r];
        for (int c = 0; c < matrix.GetWidth(); ++c)
        {
            const double value = pRow[c];
            if (std::isnan(value))
                continue;
            if (!bFound)
            {
                *pMaximum = *pMinimum = value;
                bFound = true;
            }
            else if (value > *pMaximum)
                *pMaximum = value;
            else if (value < *pMinimum)
                *pMinimum = value;
        }
    }
    return bFound;
}

// The palette's entries as the bytes of a bitmap pixel: blue, green, red and a 0 byte.
struct PixelColors_t
{
    BYTE arrBytes[CSTMPalette::NUMBER_OF_ENTRIES][4];

    explicit PixelColors_t(const CSTMPalette& palette)
    {
        for (int i = 0; i < CSTMPalette::NUMBER_OF_ENTRIES; ++i)
        {
            const PALETTEENTRY entry = palette.GetEntry(i);
            arrBytes[i][0] = entry.peBlue;
            arrBytes[i][1] = entry.peGreen;
            arrBytes[i][2] = entry.peRed;
            arrBytes[i][3] = 0;
        }
    }
};

// Colours one bitmap row of W pixels with the palette's index rule: 255 (v - low) / span truncated
// towards zero and clamped to 0..255; entry 0 for NaN and for a flat span. Pixel j shows column
// W - 1 - j of the resampled row: pRow[c], or pRow[pColumns[c]] when the row is the image's own
// and pColumns picks its columns.
template <int BYTES>
void ColourRow(const double* pRow, const int* pColumns, int W, const PixelColors_t& colors, double low,
               double span, bool bFlat, BYTE* pPixel)
{
    for (int j = 0; j < W; ++j, pPixel += BYTES)
    {
        int index = 0;
        if (!bFlat)
        {
            const int c = W - 1 - j;
            const double value = pColumns ? pRow[pColumns[c]] : pRow[c];
            const double lfIndex = (value - low) * 255.0 / span;
            if (lfIndex > 255.0)
                index = 255;
            else if (lfIndex >= 0.0)
                index = static_cast<int>(lfIndex);
        }
        std::memcpy(pPixel, colors.arrBytes[index], BYTES);
    }
}

// Colours the W x H bitmap; rowAt(r) gives the values of resampled row r.
template <class RowAt>
void ColourRows(int W, int H, RowAt rowAt, const int* pColumns, const PixelColors_t& colors, double low,
                double span, int bytesPerPixel, BYTE* pBits)
{
    // A span that is zero, infinite or NaN (a flat image, or limits never set) gives one colour.
    const bool bFlat = !(span != 0.0) || !std::isfinite(span) || !std::isfinite(low);
    for (int r = 0; r < H; ++r)
    {
        BYTE* pPixel = pBits + static_cast<std::size_t>(r) * W * bytesPerPixel;
        if (bytesPerPixel == 4)
            ColourRow<4>(rowAt(r), pColumns, W, colors, low, span, bFlat, pPixel);
        else
            ColourRow<3>(rowAt(r), pColumns, W, colors, low, span, bFlat, pPixel);
    }
}

// Lets the contours layer recolour the pixels of its lines; the layer forgets the matrix
// afterwards, since the matrix may not outlive this build.
void MarkContours(CGraphicLayer* pContours, const CMx<double>& resampled, int bytesPerPixel, BYTE* pBits)
{
    const int W = resampled.GetWidth();
    const int H = resampled.GetHeight();
    pContours->SetMatrix(&resampled);
    for (int r = 0; r < H; ++r)
        for (int j = 0; j < W; ++j)
        {
            const int offset = (r * W + j) * bytesPerPixel;
            pContours->GetPixelColor(pBits, j, r, offset, W);
        }
    pContours->SetMatrix(nullptr);
}

// The source row or column that nearest-neighbour resampling takes for each of n new ones:
// floor(k x count / n), as the matrix's own nearest resampling does.
std::vector<int> NearestIndexes(int count, int n)
{
    std::vector<int> arrIndexes(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        arrIndexes[k] = static_cast<int>(static_cast<std::int64_t>(k) * count / n);
    return arrIndexes;
}
} // namespace

int CImageSTM::BuildDisplayBitmap(bool bHandOver, int width, int height, int bitsPerPixel, bool bKeepCache,
                                  int* pOutWidth, int* pOutHeight, CMx<double>** ppResampled,
                                  bool bWaitCursor)
{
    const int rows = GetRows();
    const int columns = GetColumns();
    float f = 1.0f;
    if (rows > 0 && columns > 0)
        f = std::min(static_cast<float>(width) / static_cast<float>(columns),
                     static_cast<float>(height) / static_cast<float>(rows));
    const int W = UpToMultipleOf4(RoundToNearestInt(static_cast<float>(columns) * f));
    const int H = UpToMultipleOf4(RoundToNearestInt(static_cast<float>(rows) * f));
    if ((W != m_sizeBitmap.cx || H != m_sizeBitmap.cy) && !bKeepCache)
        m_bRedraw = 1;
    std::unique_ptr<CMx<double>> pResampled;
    if (m_bRedraw)
    {
        std::unique_ptr<CWaitCursor> pWait(bWaitCursor ? new CWaitCursor : nullptr);
        double maximum = GetMaximum();
        double minimum = GetMinimum();
        const Interpolation_t method =
            IsImageSTMAcquired() ? Interpolation_t::Nearest : InterpolationSetting();
        const bool bResample = W > 0 && H > 0 && rows > 0 && columns > 0;
        // Nearest pixels, and bilinear ones at the image's own size (where that resampling is the
        // identity), are coloured straight from the image unless the caller wants the resampled
        // matrix: the same pixels without a matrix of W x H values in between.
        const bool bIdentity = method == Interpolation_t::Linear && W == columns && H == rows;
        // An active contours layer reads its lines from the resampled values, so they must exist.
        CGraphicLayer* pContours = m_pContourLayer && m_pContourLayer->IsActive() ? m_pContourLayer : nullptr;
        const bool bDirect = bResample && (method == Interpolation_t::Nearest || bIdentity) &&
                             !(bHandOver && ppResampled) && !pContours;
        if (bResample && !bDirect)
        {
            switch (method)
            {
            case Interpolation_t::Splines:
                pResampled.reset(ResampleSpline(1, rows, 1, columns, H, W));
                UpdateLimits();
                if (pResampled && !MatrixLimits(*pResampled, &maximum, &minimum))
                    maximum = minimum = 0.0;
                break;
            case Interpolation_t::Nearest:
                pResampled.reset(ResampleNearest(1, rows, 1, columns, H, W));
                break;
            case Interpolation_t::Linear:
                pResampled.reset(ResampleLinear(1, rows, 1, columns, H, W));
                break;
            }
        }
        const int bytesPerPixel = bitsPerPixel == 32 ? 4 : 3;
        const std::size_t size = static_cast<std::size_t>(W) * H * bytesPerPixel;
        // A block of the same size is used again; its bytes are all written below.
        const bool bReuse = m_pBitmapBits && m_pBitmapInfo && m_pBitmapInfo->biWidth == W &&
                            m_pBitmapInfo->biHeight == H && m_pBitmapInfo->biBitCount == bytesPerPixel * 8;
        if (!bReuse)
        {
            FreeBitmapBits();
            m_pBitmapBits = new (std::nothrow) BYTE[size > 0 ? size : 1];
            if (!m_pBitmapBits)
            {
                ShowMessageBox("No enough memory for bitmap bits!", MB_ICONHAND);
                return -1;
            }
        }
        const double low = minimum + GetZScaleOffset();
        const double span = (maximum - minimum) / GetZScaleFactor();
        const PixelColors_t colors(*GetPalette());
        if (bDirect)
        {
            const std::vector<int> arrRows = NearestIndexes(rows, H);
            const std::vector<int> arrColumns = NearestIndexes(columns, W);
            ColourRows(
                W, H, [&](int r) { return m_mxData[arrRows[r]]; }, arrColumns.data(), colors, low, span,
                bytesPerPixel, m_pBitmapBits);
        }
        else if (pResampled)
        {
            const CMx<double>& resampled = *pResampled;
            ColourRows(
                W, H, [&](int r) { return resampled[r]; }, nullptr, colors, low, span, bytesPerPixel,
                m_pBitmapBits);
            if (pContours)
                MarkContours(pContours, resampled, bytesPerPixel, m_pBitmapBits);
        }
        else
        {
            // No values to show (or a resampling that failed for memory): the background.
            std::memset(m_pBitmapBits, 0, size);
        }
        if (!SetBitmapInfo(W, H, static_cast<DWORD>(size), static_cast<WORD>(bytesPerPixel * 8)))
        {
            ShowMessageBox("No enough memory for BITMAPINFOHEAD!", MB_ICONHAND);
            FreeBitmapBits();
            return -1;
        }
        if (!bKeepCache)
            m_bRedraw = 0;
        m_sizeBitmap = {W, H};
    }
    if (pOutWidth)
        *pOutWidth = W;
    if (pOutHeight)
        *pOutHeight = H;
    if (bHandOver && ppResampled && pResampled)
    {
        delete *ppResampled;
        *ppResampled = pResampled.release();
    }
    return 0;
}
