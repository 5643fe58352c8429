#include "data/TypedImageSTM.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Units.h"

namespace
{
// A pixel is square when its aspect ratio lies strictly within this distance of 1.
constexpr double SQUARE_PIXEL_TOLERANCE = 0.0001;

bool IsSquareAspect(double aspect)
{
    return aspect > 1.0 - SQUARE_PIXEL_TOLERANCE && aspect < 1.0 + SQUARE_PIXEL_TOLERANCE;
}

bool IsConvertible(const CString& from, const CString& to)
{
    return ConvertUnitFactor(from.GetString(), to.GetString()) != -1.0;
}
} // namespace

template <class T> CTypedImageSTM<T>::CTypedImageSTM() : m_3DParam(C3DParam::KIND_IMAGE)
{
    ResetDrawingCache();
}

template <class T>
CTypedImageSTM<T>::CTypedImageSTM(const CTypedImageSTM* pSource, bool bValues)
    : CZoltImage(pSource), m_3DParam(C3DParam::KIND_IMAGE)
{
    ResetDrawingCache();
    if (pSource)
        CopyTypedFrom(pSource, bValues);
}

template <class T> CTypedImageSTM<T>::~CTypedImageSTM()
{
    ClearData();
    m_hDrawDib = nullptr;
    FreeBitmapBits();
}

template <class T> CGraph* CTypedImageSTM<T>::CreateObject()
{
    return new (std::nothrow) CTypedImageSTM<T>;
}

template <class T>
void CTypedImageSTM<T>::InitDrawing(int iMode, HANDLE* phDrawDib, bool bRecomputeScale, LPARAM)
{
    if (!bRecomputeScale)
        return;
    if (m_3DParam.m_iDisplayType != C3DParam::DISPLAY_TEXTURED_SHADED)
        m_fColourScale = 128.0f / static_cast<float>(GetMaximum() - GetMinimum());
    m_bRedraw = 1;
    m_iDrawMode = iMode;
    m_hDrawDib = phDrawDib ? *phDrawDib : nullptr;
}

template <class T> CMeasure CTypedImageSTM<T>::GetZAmplitude() const
{
    return m_pHeader->GetMeasure(SECTION_GENERAL_INFO, KEY_Z_AMPLITUDE);
}

template <class T> void CTypedImageSTM<T>::SetZAmplitude(const CMeasure& amplitude)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, KEY_Z_AMPLITUDE, amplitude);
}

template <class T> void CTypedImageSTM<T>::SetSize(int rows, int columns)
{
    if (rows < 0 || columns < 0)
        return;
    if (GetRows() > 0 && GetColumns() > 0)
        ClearData();
    m_mxData.Allocate(columns, rows);
    // The sizes the matrix really has: a failed allocation leaves it empty.
    SetNumberOfRows(GetRows());
    SetNumberOfColumns(GetColumns());
    m_bRedraw = 1;
}

template <class T> void CTypedImageSTM<T>::UpdateLimits()
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows == 0 || columns == 0)
        return;
    T maximum = m_mxData[0][0];
    if constexpr (std::numeric_limits<T>::has_quiet_NaN)
    {
        // A NaN is never a limit, not even the first value: the limits start at the first other
        // value, and the comparisons below never take a NaN.
        bool bStarted = false;
        for (int r = 0; r < rows && !bStarted; ++r)
            for (int c = 0; c < columns && !bStarted; ++c)
                if (!std::isnan(m_mxData[r][c]))
                {
                    maximum = m_mxData[r][c];
                    bStarted = true;
                }
    }
    // Four running limits, so that each comparison need not wait for the one before.
    constexpr int LANES = 4;
    T maxima[LANES] = {maximum, maximum, maximum, maximum};
    T minima[LANES] = {maximum, maximum, maximum, maximum};
    for (int r = 0; r < rows; ++r)
    {
        const T* pRow = m_mxData[r];
        int c = 0;
        for (; c + LANES <= columns; c += LANES)
            for (int k = 0; k < LANES; ++k)
            {
                const T value = pRow[c + k];
                maxima[k] = value > maxima[k] ? value : maxima[k];
                minima[k] = value < minima[k] ? value : minima[k];
            }
        for (; c < columns; ++c)
        {
            const T value = pRow[c];
            maxima[0] = value > maxima[0] ? value : maxima[0];
            minima[0] = value < minima[0] ? value : minima[0];
        }
    }
    T minimum = minima[0];
    maximum = maxima[0];
    for (int k = 1; k < LANES; ++k)
    {
        maximum = maxima[k] > maximum ? maxima[k] : maximum;
        minimum = minima[k] < minimum ? minima[k] : minimum;
    }
    m_tMaximum = maximum;
    m_tMinimum = minimum;
    double range;
    if constexpr (std::numeric_limits<T>::is_integer)
        range = static_cast<double>(static_cast<long long>(maximum) - static_cast<long long>(minimum));
    else
        range = static_cast<double>(maximum) - static_cast<double>(minimum);
    SetZAmplitude(CMeasure(range, GetZUnit()));
}

template <class T> void CTypedImageSTM<T>::CopyTypedFrom(const CTypedImageSTM* pSource, bool bValues)
{
    if (!pSource || pSource == this)
        return;
    if (bValues)
        m_mxData = pSource->m_mxData;
    m_tMinimum = static_cast<T>(pSource->GetMinimum());
    m_tMaximum = static_cast<T>(pSource->GetMaximum());
    m_lfPlaneOffset = pSource->m_lfPlaneOffset;
    m_iDrawState = pSource->m_iDrawState;
    m_3DParam.Copy(pSource->m_3DParam);
}

template <class T> void CTypedImageSTM<T>::AssignTypedFrom(const CTypedImageSTM* pSource)
{
    if (!pSource || pSource == this)
        return;
    ResetDrawingCache();
    CopyTypedFrom(pSource);
}

template <class T> void CTypedImageSTM<T>::ClearData()
{
    m_mxData.Free();
    SetNumberOfRows(0);
    SetNumberOfColumns(0);
}

template <class T> void CTypedImageSTM<T>::ZeroData()
{
    for (int r = 0; r < GetRows(); ++r)
        for (int c = 0; c < GetColumns(); ++c)
            m_mxData[r][c] = 0;
}

template <class T> double CTypedImageSTM<T>::GetMeanValue() const
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows == 0 || columns == 0)
        return std::numeric_limits<double>::quiet_NaN();
    long double sum = 0.0L;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            sum += m_mxData[r][c];
    return static_cast<double>(sum / (static_cast<long double>(rows) * columns));
}

template <class T> void CTypedImageSTM<T>::UpdateZAmplitude()
{
    UpdateLimits();
    SetZAmplitude(CMeasure(GetMaximum() - GetMinimum(), GetZUnit()));
}

template <class T>
bool CTypedImageSTM<T>::GetNormalizedAmplitudes(CMeasure* pX, CMeasure* pY, CMeasure* pZ,
                                                double* pAspect) const requires std::same_as<T, double>
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows == 0 || columns == 0)
        return false;
    *pX = GetXAmplitude().GetNormalized();
    *pY = GetYAmplitude().GetNormalized();
    *pZ = GetZAmplitude().GetNormalized();
    // Both lateral sizes in the unit of X, so that 1 um by 800 nm compares as 1000 by 800.
    double yValue = pY->GetValue(pY->GetUnit().GetString());
    const double yToX = ConvertUnitFactor(pY->GetUnit().GetString(), pX->GetUnit().GetString());
    if (yToX != -1.0)
        yValue *= yToX;
    const double xValue = pX->GetValue(pX->GetUnit().GetString());
    *pAspect = std::fabs((xValue / columns) / (yValue / rows));
    return true;
}

template <class T> bool CTypedImageSTM<T>::HasSquarePixels() const requires std::same_as<T, double>
{
    CMeasure x, y, z;
    double aspect = 0.0;
    if (!GetNormalizedAmplitudes(&x, &y, &z, &aspect))
        return true;
    return IsSquareAspect(aspect) && IsConvertible(z.GetUnit(), y.GetUnit());
}

template <class T> double CTypedImageSTM<T>::GetRealProportionsZScale() const requires std::same_as<T, double>
{
    CMeasure x, y, z;
    double aspect = 0.0;
    if (!GetNormalizedAmplitudes(&x, &y, &z, &aspect))
        return 1.0;
    const double zToY = ConvertUnitFactor(z.GetUnit().GetString(), y.GetUnit().GetString());
    const double zToX = ConvertUnitFactor(z.GetUnit().GetString(), x.GetUnit().GetString());
    if (!IsSquareAspect(aspect) || zToY == -1.0 || zToX == -1.0)
        return 1.0;
    const double zValue = z.GetValue(z.GetUnit().GetString());
    const double yValue = y.GetValue(y.GetUnit().GetString());
    return static_cast<float>(zValue * 4.0 * zToY * m_3DParam.m_fZExaggeration / yValue);
}

template <class T> double CTypedImageSTM<T>::Get3DZScale() const requires std::same_as<T, double>
{
    if (m_3DParam.m_bRealProportions)
        return GetRealProportionsZScale();
    return m_3DParam.m_fScaleZ;
}

template <class T> void CTypedImageSTM<T>::ResetDrawingCache()
{
    m_hDrawDib = nullptr;
    FreeBitmapBits();
    m_sizeDrawn = SIZE{0, 0};
    m_bPrintOnce = 0;
    m_iDrawState = 0;
    m_bRedraw = 1;
}

template <class T> void CTypedImageSTM<T>::FreeBitmapBits()
{
    delete m_pBitmapInfo;
    m_pBitmapInfo = nullptr;
    delete[] m_pBitmapBits;
    m_pBitmapBits = nullptr;
}

template <class T>
BOOL CTypedImageSTM<T>::SetBitmapInfo(int width, int height, DWORD imageSize, WORD bitsPerPixel)
{
    if (!m_pBitmapInfo)
        m_pBitmapInfo = new (std::nothrow) BITMAPINFOHEADER;
    if (!m_pBitmapInfo)
    {
        LogMessage("[CTypedImageSTM::SetBitmapInfo] Out of memory");
        return FALSE;
    }
    *m_pBitmapInfo = MakeBitmapInfoHeader(width, height, bitsPerPixel, imageSize);
    return TRUE;
}

template <class T> BOOL CTypedImageSTM<T>::CopyBitmapInfo(const BITMAPINFOHEADER& info)
{
    if (!SetBitmapInfo(info.biWidth, info.biHeight, info.biSizeImage, info.biBitCount))
        return FALSE;
    m_pBitmapInfo->biPlanes = info.biPlanes;
    m_pBitmapInfo->biCompression = info.biCompression;
    m_pBitmapInfo->biClrUsed = info.biClrUsed;
    m_pBitmapInfo->biClrImportant = info.biClrImportant;
    return TRUE;
}

template <class T>
CMx<double>* CTypedImageSTM<T>::ResampleNearest(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                                int newHeight,
                                                int newWidth) const requires std::same_as<T, double>
{
    if (newHeight <= 0 || newWidth <= 0)
        return nullptr;
    return m_mxData.ResampleNearest(firstRow, lastRow, firstColumn, lastColumn, newHeight, newWidth);
}

template <class T>
CMx<double>* CTypedImageSTM<T>::ResampleLinear(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                               int newHeight, int newWidth) const
{
    if (newHeight <= 0 || newWidth <= 0)
        return nullptr;
    return m_mxData.ResampleLinear(firstRow, lastRow, firstColumn, lastColumn, newHeight, newWidth);
}

template <class T>
CMx<double>* CTypedImageSTM<T>::ResampleSpline(int firstRow, int lastRow, int firstColumn, int lastColumn,
                                               int newHeight, int newWidth) const
{
    if (newHeight <= 0 || newWidth <= 0)
        return nullptr;
    return m_mxData.ResampleSplines(firstRow, lastRow, firstColumn, lastColumn, newHeight, newWidth);
}

template <class T> void CTypedImageSTM<T>::ResizeSquare(int n) requires std::same_as<T, short>
{
    const int m = GetRows();
    if (n < 0 || n == m)
        return;
    if (m != GetColumns())
    {
        LogMessage("[CTypedImageSTM::ResizeSquare] The image is %d x %d, not square", m, GetColumns());
        return;
    }
    const CMx<short> old(m_mxData);
    if (old.GetHeight() != m)
    {
        LogMessage("[CTypedImageSTM::ResizeSquare] Out of memory for the old values");
        return;
    }
    SetSize(n, n);
    if (GetRows() != n)
        return;
    // Rows and columns beyond the last whole multiple have no source, nor has any sample of an
    // image that had none; they read 0.
    ZeroData();
    if (m == 0 || n == 0)
        return;
    if (m < n)
    {
        const int k = n / m;
        for (int i = 0; i < m; ++i)
            for (int a = 0; a < k; ++a)
                for (int j = 0; j < m; ++j)
                    for (int b = 0; b < k; ++b)
                        m_mxData[i * k + a][j * k + b] = old[i][j];
    }
    else
    {
        const int k = m / n;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                m_mxData[i][j] = old[i * k][j * k];
    }
}

template class CTypedImageSTM<double>;
template class CTypedImageSTM<short>;
