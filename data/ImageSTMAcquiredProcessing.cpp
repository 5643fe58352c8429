#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Rounding.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"
#include "platform/ui/WaitCursor.h"

namespace
{
// 2 pi as the direct transform has always taken it: in single precision.
constexpr float TWO_PI_SINGLE = 6.2831855f;
constexpr const char* PROGRESS_FFT = "Calculating direct FFT";
constexpr const char* PROGRESS_DFT = "Calculating direct Discrete Fourier Transform";
constexpr const char* INTERPOLATION_SPLINES = "Splines";
constexpr const char* PROCESS_PLANE = "plane";
constexpr const char* UNIT_ARBITRARY = "a.u.";
constexpr int PLANE_SAMPLING_STEP = 4;
// Below this the header's Z gain counts as missing.
constexpr double SMALLEST_Z_GAIN = 1e-7;
constexpr double CORRELATION_TOP = 30000.0;
constexpr int LAST_PALETTE_ENTRY = CSTMPalette::NUMBER_OF_ENTRIES - 1;

// n rounded up to a multiple of 4, so that every 24-bit row fills whole 32-bit words.
int UpToMultipleOf4(int n)
{
    return (n + 3) / 4 * 4;
}

// Truncated towards zero and held within the 16-bit range.
short ToShort(double lfValue)
{
    if (!(lfValue == lfValue))
        return 0;
    const double lfClamped = std::clamp(lfValue, static_cast<double>(std::numeric_limits<short>::min()),
                                        static_cast<double>(std::numeric_limits<short>::max()));
    return static_cast<short>(std::trunc(lfClamped));
}

// The transform of vectors of one length: the split-radix FFT with its angle tables for powers of
// two, the direct sum with its own table of angles otherwise. Built by each call that transforms,
// used for all its vectors and never shared.
class CSingleTransform
{
public:
    // False (logged) for a length below 1 or without memory.
    bool Prepare(int n, bool bFFT, const char* pszCaller)
    {
        if (n < 1)
        {
            LogMessage("[%s] A length of %d cannot be transformed", pszCaller, n);
            return false;
        }
        m_n = n;
        m_bFFT = bFFT && IsPowerOfTwo(n);
        try
        {
            if (m_bFFT)
            {
                // A quarter period of the angles 2 pi i / n and three times as much.
                const std::size_t quarter = static_cast<std::size_t>(n / 4);
                m_arrCos1.resize(quarter);
                m_arrSin1.resize(quarter);
                m_arrCos3.resize(quarter);
                m_arrSin3.resize(quarter);
                for (std::size_t i = 0; i < quarter; ++i)
                {
                    const double lfAngle = 2.0 * std::numbers::pi * static_cast<double>(i) / n;
                    m_arrCos1[i] = static_cast<float>(std::cos(lfAngle));
                    m_arrSin1[i] = static_cast<float>(std::sin(lfAngle));
                    m_arrCos3[i] = static_cast<float>(std::cos(3.0 * lfAngle));
                    m_arrSin3[i] = static_cast<float>(std::sin(3.0 * lfAngle));
                }
            }
            else
            {
                m_arrCos1.resize(static_cast<std::size_t>(n));
                m_arrSin1.resize(static_cast<std::size_t>(n));
                for (int k = 0; k < n; ++k)
                {
                    const float fAngle = TWO_PI_SINGLE * static_cast<float>(k) / static_cast<float>(n);
                    m_arrCos1[static_cast<std::size_t>(k)] = std::cos(fAngle);
                    m_arrSin1[static_cast<std::size_t>(k)] = std::sin(fAngle);
                }
                m_arrWorkX.resize(static_cast<std::size_t>(n));
                m_arrWorkY.resize(static_cast<std::size_t>(n));
            }
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[%s] Out of memory for a transform of %d points", pszCaller, n);
            return false;
        }
        return true;
    }

    bool IsFFT() const { return m_bFFT; }

    // In place, in natural order.
    void Run(float* pX, float* pY, bool bInverse)
    {
        if (!m_bFFT)
        {
            Direct(pX, pY, bInverse);
            return;
        }
        // The inverse is the forward transform of the conjugate, conjugated again.
        if (bInverse)
            for (int k = 0; k < m_n; ++k)
                pY[k] = -pY[k];
        SplitRadix(pX, pY, m_n);
        BitReverse(pX, pY);
        if (bInverse)
            for (int k = 0; k < m_n; ++k)
                pY[k] = -pY[k];
    }

private:
    // Decimation in frequency over one block: the even outputs go to its first half, the outputs
    // 4k + 1 and 4k + 3 (turned by once and three times the block's angle) to its last quarters,
    // each of which is transformed the same way, so that the spectrum ends in bit-reversed order.
    void SplitRadix(float* pX, float* pY, int length) const
    {
        if (length < 2)
            return;
        if (length == 2)
        {
            const float x = pX[0];
            const float y = pY[0];
            pX[0] = x + pX[1];
            pY[0] = y + pY[1];
            pX[1] = x - pX[1];
            pY[1] = y - pY[1];
            return;
        }
        const int quarter = length / 4;
        const int step = m_n / length;
        for (int j = 0; j < quarter; ++j)
        {
            const int i1 = j + quarter;
            const int i2 = i1 + quarter;
            const int i3 = i2 + quarter;
            const float r1 = pX[j] - pX[i2];
            const float s1 = pY[j] - pY[i2];
            const float r2 = pX[i1] - pX[i3];
            const float s2 = pY[i1] - pY[i3];
            pX[j] += pX[i2];
            pY[j] += pY[i2];
            pX[i1] += pX[i3];
            pY[i1] += pY[i3];
            // (x0 - x2) - i (x1 - x3) and (x0 - x2) + i (x1 - x3), each times e^(-i angle).
            const float ar = r1 + s2;
            const float ai = s1 - r2;
            const float br = r1 - s2;
            const float bi = s1 + r2;
            const std::size_t t = static_cast<std::size_t>(j * step);
            const float c1 = m_arrCos1[t];
            const float n1 = m_arrSin1[t];
            const float c3 = m_arrCos3[t];
            const float n3 = m_arrSin3[t];
            pX[i2] = ar * c1 + ai * n1;
            pY[i2] = ai * c1 - ar * n1;
            pX[i3] = br * c3 + bi * n3;
            pY[i3] = bi * c3 - br * n3;
        }
        SplitRadix(pX, pY, length / 2);
        SplitRadix(pX + 2 * quarter, pY + 2 * quarter, quarter);
        SplitRadix(pX + 3 * quarter, pY + 3 * quarter, quarter);
    }

    void BitReverse(float* pX, float* pY) const
    {
        for (int i = 0, j = 0; i < m_n; ++i)
        {
            if (i < j)
            {
                std::swap(pX[i], pX[j]);
                std::swap(pY[i], pY[j]);
            }
            int bit = m_n / 2;
            for (; bit > 0 && (j & bit); bit /= 2)
                j &= ~bit;
            j |= bit;
        }
    }

    void Direct(float* pX, float* pY, bool bInverse)
    {
        const double lfSign = bInverse ? 1.0 : -1.0;
        for (int j = 0; j < m_n; ++j)
        {
            double lfSumX = 0.0;
            double lfSumY = 0.0;
            // The angle index j k is reduced modulo n as it grows.
            for (int k = 0, a = 0; k < m_n; ++k)
            {
                const double c = m_arrCos1[static_cast<std::size_t>(a)];
                const double s = lfSign * m_arrSin1[static_cast<std::size_t>(a)];
                lfSumX += pX[k] * c - pY[k] * s;
                lfSumY += pY[k] * c + pX[k] * s;
                a += j;
                if (a >= m_n)
                    a -= m_n;
            }
            m_arrWorkX[static_cast<std::size_t>(j)] = static_cast<float>(lfSumX);
            m_arrWorkY[static_cast<std::size_t>(j)] = static_cast<float>(lfSumY);
        }
        std::copy(m_arrWorkX.begin(), m_arrWorkX.end(), pX);
        std::copy(m_arrWorkY.begin(), m_arrWorkY.end(), pY);
    }

    int m_n = 0;
    bool m_bFFT = false;
    std::vector<float> m_arrCos1;
    std::vector<float> m_arrSin1;
    std::vector<float> m_arrCos3;
    std::vector<float> m_arrSin3;
    std::vector<float> m_arrWorkX;
    std::vector<float> m_arrWorkY;
};

// One vector, FFT or direct as asked.
BOOL TransformOne(float* pReal, float* pImaginary, int n, int iDirection, bool bFFT,
                  CProgressInterface* pProgress, const char* pszCaller)
{
    if (!pReal || !pImaginary)
    {
        LogMessage("[%s] No vector to transform", pszCaller);
        return FALSE;
    }
    CSingleTransform transform;
    if (!transform.Prepare(n, bFFT, pszCaller))
        return FALSE;
    if (pProgress)
        pProgress->PostText(transform.IsFFT() ? PROGRESS_FFT : PROGRESS_DFT);
    transform.Run(pReal, pImaginary, iDirection != CImageSTMAcquired::FFT_FORWARD);
    return TRUE;
}

// Every row, then every column (or the other way round) of n x n elements in place.
BOOL TransformSquare(float* pReal, float* pImaginary, int n, bool bInverse, const char* pszCaller)
{
    CSingleTransform transform;
    if (!pReal || !pImaginary || !transform.Prepare(n, true, pszCaller))
        return FALSE;
    std::vector<float> arrX;
    std::vector<float> arrY;
    try
    {
        arrX.resize(static_cast<std::size_t>(n));
        arrY.resize(static_cast<std::size_t>(n));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[%s] Out of memory for a column of %d points", pszCaller, n);
        return FALSE;
    }
    const std::size_t size = static_cast<std::size_t>(n);
    auto rows = [&]
    {
        for (std::size_t r = 0; r < size; ++r)
            transform.Run(pReal + r * size, pImaginary + r * size, bInverse);
    };
    auto columns = [&]
    {
        for (std::size_t c = 0; c < size; ++c)
        {
            for (std::size_t r = 0; r < size; ++r)
            {
                arrX[r] = pReal[r * size + c];
                arrY[r] = pImaginary[r * size + c];
            }
            transform.Run(arrX.data(), arrY.data(), bInverse);
            for (std::size_t r = 0; r < size; ++r)
            {
                pReal[r * size + c] = arrX[r];
                pImaginary[r * size + c] = arrY[r];
            }
        }
    };
    if (bInverse)
    {
        columns();
        rows();
    }
    else
    {
        rows();
        columns();
    }
    return TRUE;
}

// The least-squares plane z = a0 + ax x + ay y through every PLANE_SAMPLING_STEP-th value of the
// window (0-based, inclusive). Samples on one row or one column fix only a line along it, and a
// single sample only its value.
void FitPlane(const CMx<short>& values, int firstColumn, int lastColumn, int firstRow, int lastRow,
              double* pA0, double* pAx, double* pAy)
{
    double n = 0.0, sx = 0.0, sy = 0.0, sz = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0, sxz = 0.0, syz = 0.0;
    for (int y = firstRow; y <= lastRow; y += PLANE_SAMPLING_STEP)
        for (int x = firstColumn; x <= lastColumn; x += PLANE_SAMPLING_STEP)
        {
            const double z = values[y][x];
            n += 1.0;
            sx += x;
            sy += y;
            sz += z;
            sxx += static_cast<double>(x) * x;
            syy += static_cast<double>(y) * y;
            sxy += static_cast<double>(x) * y;
            sxz += x * z;
            syz += y * z;
        }
    // Cramer's rule on | n sx sy ; sx sxx sxy ; sy sxy syy | (a0 ax ay) = (sz sxz syz).
    auto det = [](double a, double b, double c, double d, double e, double f, double g, double h, double i)
    { return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g); };
    const double d = det(n, sx, sy, sx, sxx, sxy, sy, sxy, syy);
    if (d == 0.0)
    {
        // The line along whichever axis the samples spread over.
        const double dx = n * sxx - sx * sx;
        const double dy = n * syy - sy * sy;
        *pAx = dx > 0.0 ? (n * sxz - sx * sz) / dx : 0.0;
        *pAy = dx > 0.0 || dy <= 0.0 ? 0.0 : (n * syz - sy * sz) / dy;
        *pA0 = n > 0.0 ? (sz - *pAx * sx - *pAy * sy) / n : 0.0;
        return;
    }
    *pA0 = det(sz, sx, sy, sxz, sxx, sxy, syz, sxy, syy) / d;
    *pAx = det(n, sz, sy, sx, sxz, sxy, sy, syz, syy) / d;
    *pAy = det(n, sx, sz, sx, sxx, sxz, sy, sxy, syz) / d;
}
} // namespace

CImageSTM* CImageSTMAcquired::ToImageSTM() const
{
    auto* pImage = new (std::nothrow) CImageSTM;
    if (!pImage)
    {
        LogMessage("[CImageSTMAcquired::ToImageSTM] Out of memory");
        return nullptr;
    }
    if (GetPalette())
        pImage->SetPalette(GetPalette());
    pImage->SetMaximum(GetMaximum());
    pImage->SetMinimum(GetMinimum());
    pImage->SetTitle(GetTitle());
    const int rows = GetRows();
    const int columns = GetColumns();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
    {
        LogMessage("[CImageSTMAcquired::ToImageSTM] Out of memory for %d x %d values", rows, columns);
        delete pImage;
        return nullptr;
    }
    pImage->GetHeader()->Copy(*GetHeader());
    pImage->GetHeader()->SetString(SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, "double");
    pImage->m_iDrawState = m_iDrawState;
    for (int j = 0; j < rows; ++j)
    {
        const short* pSource = m_mxData[rows - 1 - j];
        double* pTarget = pImage->m_mxData[j];
        for (int i = 0; i < columns; ++i)
            pTarget[i] = pSource[m_bMirrorX ? columns - 1 - i : i];
    }
    pImage->UpdateDACRange();
    pImage->SetPlaneOffset(GetPlaneOffset());
    pImage->SetRedraw(TRUE);
    pImage->Set3DParam(Get3DParam());
    pImage->UpdateZAmplitude();
    return pImage;
}

void CImageSTMAcquired::DrawPreview(CDC* pDC, HDRAWDIB* phDrawDib, int width, int height,
                                    const POINT* pOrigin)
{
    m_hDrawDib = phDrawDib ? static_cast<HANDLE>(*phDrawDib) : nullptr;
    const int rows = GetRows();
    const int columns = GetColumns();
    if (!pDC || rows == 0 || columns == 0 || width <= 0 || height <= 0)
        return;
    const double s = std::min(static_cast<double>(width) / columns, static_cast<double>(height) / rows);
    const int W = UpToMultipleOf4(RoundToNearestInt(columns * s));
    const int H = UpToMultipleOf4(RoundToNearestInt(rows * s));
    if (W != m_sizeBitmap.cx || H != m_sizeBitmap.cy)
        m_bRedraw = 1;
    if (m_bRedraw)
    {
        CWaitCursor wait;
        CIniFile* pIni = GetIniFile();
        const bool bSplines =
            pIni && pIni->GetString(CImageSTM::SECTION_REPRESENTATION_SETTINGS,
                                    CImageSTM::KEY_INTERPOLATE_METHOD) == INTERPOLATION_SPLINES;
        std::unique_ptr<CMx<double>> pResampled(bSplines ? ResampleSpline(1, rows, 1, columns, H, W)
                                                         : ResampleLinear(1, rows, 1, columns, H, W));
        double lfMaximum = GetMaximum();
        double lfMinimum = GetMinimum();
        if (bSplines && pResampled)
        {
            UpdateLimits();
            lfMaximum = -std::numeric_limits<double>::max();
            lfMinimum = std::numeric_limits<double>::max();
            for (int r = 0; r < H; ++r)
                for (int c = 0; c < W; ++c)
                {
                    lfMaximum = std::max(lfMaximum, (*pResampled)[r][c]);
                    lfMinimum = std::min(lfMinimum, (*pResampled)[r][c]);
                }
        }
        if (!pResampled)
        {
            LogMessage("[CImageSTMAcquired::DrawPreview] The values were not resampled to %d x %d", W, H);
            return;
        }
        FreeBitmapBits();
        const std::size_t size = static_cast<std::size_t>(W) * H * 3;
        m_pBitmapBits = new (std::nothrow) BYTE[size]();
        if (!m_pBitmapBits)
        {
            ShowMessageBox("No enough memory for bitmap bits!", MB_ICONHAND);
            return;
        }
        const CSTMPalette* pPalette = GetPalette();
        const double lfRange = lfMaximum - lfMinimum;
        for (int r = 0; r < H; ++r)
        {
            const double* pRow = (*pResampled)[r];
            BYTE* pPixel = m_pBitmapBits + static_cast<std::size_t>(r) * W * 3;
            for (int c = W - 1; c >= 0; --c, pPixel += 3)
            {
                // A flat image gives 0 / 0, which is not negative: the last entry.
                const double k = 255.0 * (pRow[c] - lfMinimum) / lfRange;
                int entry = LAST_PALETTE_ENTRY;
                if (k >= 0.0 && k <= LAST_PALETTE_ENTRY)
                    entry = static_cast<int>(k);
                else if (k < 0.0)
                    entry = 0;
                const COLORREF colour = pPalette ? pPalette->GetColor(entry) : RGB(entry, entry, entry);
                pPixel[0] = GetBValue(colour);
                pPixel[1] = GetGValue(colour);
                pPixel[2] = GetRValue(colour);
            }
        }
        if (!SetBitmapInfo(W, H, static_cast<DWORD>(size), 24))
        {
            ShowMessageBox("No enough memory for BITMAPINFOHEAD!", MB_ICONHAND);
            FreeBitmapBits();
            return;
        }
        m_bRedraw = 0;
        m_sizeBitmap = {W, H};
    }
    if (!m_pBitmapBits || !m_pBitmapInfo)
        return;
    if (static_cast<double>(width) / height > static_cast<double>(columns) / rows)
        width = columns * height / rows;
    else
        height = rows * width / columns;
    const POINT origin = pOrigin ? *pOrigin : POINT{0, 0};
    if (m_bPrintOnce)
    {
        StretchDIBits(pDC->GetSafeHdc(), origin.x, origin.y, width, height, 0, 0, m_sizeBitmap.cx,
                      m_sizeBitmap.cy, m_pBitmapBits, reinterpret_cast<const BITMAPINFO*>(m_pBitmapInfo),
                      DIB_RGB_COLORS, SRCCOPY);
        m_bPrintOnce = 0;
    }
    else
        DrawDibDraw(phDrawDib ? *phDrawDib : nullptr, pDC->GetSafeHdc(), origin.x, origin.y, width, height,
                    m_pBitmapInfo, m_pBitmapBits, 0, 0, m_sizeBitmap.cx, m_sizeBitmap.cy, DDF_HALFTONE);
    m_sizeDrawn = {width, height};
}

CImageSTMAcquired* CImageSTMAcquired::PlaneCorrect(const RECT& region) const
{
    const int rows = GetRows();
    const int columns = GetColumns();
    const int c0 = std::max(1, static_cast<int>(region.left));
    const int c1 = std::min(columns, static_cast<int>(region.right));
    const int r0 = std::max(1, static_cast<int>(region.top));
    const int r1 = std::min(rows, static_cast<int>(region.bottom));
    if (c0 > c1 || r0 > r1)
    {
        LogMessage(
            "[CImageSTMAcquired::PlaneCorrect] Columns %ld..%ld, rows %ld..%ld lie outside a %d x %d image",
            static_cast<long>(region.left), static_cast<long>(region.right), static_cast<long>(region.top),
            static_cast<long>(region.bottom), rows, columns);
        return nullptr;
    }
    auto* pResult = new (std::nothrow) CImageSTMAcquired(this);
    if (!pResult || pResult->GetRows() != rows || pResult->GetColumns() != columns)
    {
        LogMessage("[CImageSTMAcquired::PlaneCorrect] Out of memory for the copy");
        delete pResult;
        return nullptr;
    }
    double lfGain = pResult->GetZGain();
    if (lfGain < SMALLEST_Z_GAIN)
        lfGain = 1.0;
    double a0 = 0.0, ax = 0.0, ay = 0.0;
    FitPlane(m_mxData, c0 - 1, c1 - 1, r0 - 1, r1 - 1, &a0, &ax, &ay);
    short sMaximum = std::numeric_limits<short>::min();
    short sMinimum = std::numeric_limits<short>::max();
    for (int y = r0 - 1; y <= r1 - 1; ++y)
    {
        short* pRow = pResult->m_mxData[y];
        for (int x = c0 - 1; x <= c1 - 1; ++x)
        {
            pRow[x] = ToShort(pRow[x] - (a0 + ax * x + ay * y));
            sMaximum = std::max(sMaximum, pRow[x]);
            sMinimum = std::min(sMinimum, pRow[x]);
        }
    }
    pResult->SetMaximum(sMaximum);
    pResult->SetMinimum(sMinimum);
    pResult->SetPlaneOffset(a0);
    pResult->SetZGain(lfGain);
    return pResult;
}

CImageSTMAcquired* CImageSTMAcquired::PlaneCorrectAll() const
{
    const RECT whole{1, 1, GetColumns(), GetRows()};
    CImageSTMAcquired* pResult = PlaneCorrect(whole);
    if (pResult)
        pResult->AddProcess(PROCESS_PLANE);
    return pResult;
}

CImageSTMAcquired* CImageSTMAcquired::CorrelationImage(const CImageSTMAcquired* pFirst,
                                                       const CImageSTMAcquired* pSecond)
{
    if (!pFirst || !pSecond)
    {
        LogMessage("[CImageSTMAcquired::CorrelationImage] An image is missing");
        return nullptr;
    }
    const int n = pFirst->GetRows();
    if (n == 0 || pFirst->GetColumns() != n || pSecond->GetRows() != n || pSecond->GetColumns() != n)
    {
        LogMessage("[CImageSTMAcquired::CorrelationImage] Images of %d x %d and %d x %d are not square and "
                   "equal in size",
                   pFirst->GetRows(), pFirst->GetColumns(), pSecond->GetRows(), pSecond->GetColumns());
        return nullptr;
    }
    std::unique_ptr<CImageSTMAcquired> pResult(new (std::nothrow) CImageSTMAcquired(pFirst));
    const std::size_t count = static_cast<std::size_t>(n) * n;
    std::vector<float> arrReal1, arrImaginary1, arrReal2, arrImaginary2;
    try
    {
        arrReal1.resize(count);
        arrImaginary1.resize(count);
        arrReal2.resize(count);
        arrImaginary2.resize(count);
    }
    catch (const std::bad_alloc&)
    {
        pResult.reset();
    }
    if (!pResult || pResult->GetRows() != n)
    {
        LogMessage("[CImageSTMAcquired::CorrelationImage] Out of memory for %d x %d values", n, n);
        return nullptr;
    }
    if (!FFT2DFromShorts(pFirst->m_mxData[0], arrReal1.data(), arrImaginary1.data(), n) ||
        !FFT2DFromShorts(pSecond->m_mxData[0], arrReal2.data(), arrImaginary2.data(), n))
        return nullptr;
    for (std::size_t k = 0; k < count; ++k)
    {
        const float re1 = arrReal1[k];
        const float im1 = arrImaginary1[k];
        arrReal1[k] = re1 * arrReal2[k] + im1 * arrImaginary2[k];
        arrImaginary1[k] = im1 * arrReal2[k] - re1 * arrImaginary2[k];
    }
    if (!InverseFFT2D(arrReal1.data(), arrImaginary1.data(), n))
        return nullptr;
    const auto [pLow, pHigh] = std::minmax_element(arrReal1.begin(), arrReal1.end());
    const double lfLow = *pLow;
    const double lfHigh = *pHigh;
    const double lfScale = lfHigh == lfLow ? 1.0 : CORRELATION_TOP / (lfHigh - lfLow);
    // Zero displacement, at element 0, lands at row and column n/2 - 1.
    const int shift = n / 2 + 1;
    for (int r = 0; r < n; ++r)
    {
        const std::size_t source = static_cast<std::size_t>((r + shift) % n) * n;
        short* pRow = pResult->m_mxData[r];
        for (int c = 0; c < n; ++c)
        {
            const float fValue = arrReal1[source + static_cast<std::size_t>((c + shift) % n)];
            // The peak is the top exactly, whatever the rounding of the scale.
            pRow[c] =
                fValue == *pHigh ? static_cast<short>(CORRELATION_TOP) : ToShort((fValue - lfLow) * lfScale);
        }
    }
    pResult->SetMaximum(CORRELATION_TOP);
    pResult->SetMinimum(0.0);
    pResult->SetZAmplitude(CMeasure(1.0, UNIT_ARBITRARY));
    pResult->SetCorrelationImage(true);
    return pResult.release();
}

BOOL CImageSTMAcquired::FourierTransform1D(float* pReal, float* pImaginary, int n, int iDirection,
                                           int bChooseFFT, CProgressInterface* pProgress, int iLog2,
                                           int bLog2Given)
{
    if (n >= 1 && !IsPowerOfTwo(n) && !bChooseFFT)
        LogMessage(
            "[CImageSTMAcquired::FourierTransform1D] %d points are no power of two: the direct transform "
            "runs",
            n);
    if (bLog2Given && n >= 1 && (iLog2 < 0 || iLog2 > 30 || (1 << iLog2) != n))
        LogMessage("[CImageSTMAcquired::FourierTransform1D] 2^%d is not %d: the length decides", iLog2, n);
    return TransformOne(pReal, pImaginary, n, iDirection, true, pProgress,
                        "CImageSTMAcquired::FourierTransform1D");
}

BOOL CImageSTMAcquired::FFTSplitRadix(float* pReal, float* pImaginary, int n, int iLog2, int iDirection)
{
    if (n < 1 || iLog2 < 0 || iLog2 > 30 || (1 << iLog2) != n)
    {
        LogMessage("[CImageSTMAcquired::FFTSplitRadix] %d points are not 2^%d", n, iLog2);
        return FALSE;
    }
    return TransformOne(pReal, pImaginary, n, iDirection, true, nullptr, "CImageSTMAcquired::FFTSplitRadix");
}

BOOL CImageSTMAcquired::DFTDirect(float* pReal, float* pImaginary, int n, int iDirection)
{
    return TransformOne(pReal, pImaginary, n, iDirection, false, nullptr, "CImageSTMAcquired::DFTDirect");
}

BOOL CImageSTMAcquired::FFT2DFromShorts(const short* psValues, float* pReal, float* pImaginary, int n)
{
    if (!psValues || !pReal || !pImaginary || n < 1)
    {
        LogMessage("[CImageSTMAcquired::FFT2DFromShorts] Nothing to transform");
        return FALSE;
    }
    const std::size_t count = static_cast<std::size_t>(n) * n;
    std::copy(psValues, psValues + count, pReal);
    std::fill(pImaginary, pImaginary + count, 0.0f);
    return TransformSquare(pReal, pImaginary, n, false, "CImageSTMAcquired::FFT2DFromShorts");
}

BOOL CImageSTMAcquired::InverseFFT2D(float* pReal, float* pImaginary, int n)
{
    return TransformSquare(pReal, pImaginary, n, true, "CImageSTMAcquired::InverseFFT2D");
}
