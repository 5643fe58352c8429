#include "data/ImageSpectroscopyImagingAcquired.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <new>

#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/ImageHeader.h"
#include "platform/win/File.h"

// The values are written in the machine's byte order, which the files fix as little-endian.
static_assert(std::endian::native == std::endian::little);

namespace
{
// The sine ramp is laid out with the single-precision constants the board's ramp uses.
constexpr double PI = 3.1415927f;
constexpr double HALF_PI = 1.5707964f;

bool IsLinearWave(int iWaveMode)
{
    return iWaveMode == 0 || iWaveMode == 2;
}

// Extra points of the extended ramp on one side, rounded half up and at least 0.
int ExtraPoints(double lfPoints)
{
    if (!std::isfinite(lfPoints))
        return 0;
    return std::max(0, static_cast<int>(std::floor(lfPoints + 0.5)));
}
} // namespace

CImageSpectroscopyImagingAcquired::CImageSpectroscopyImagingAcquired(const CString& type,
                                                                     const CString& direction)
{
    InitializeCriticalSection(&m_lock);
    SetSpectroscopyType(type);
    SetSpectroscopyDirection(direction);
}

CImageSpectroscopyImagingAcquired::~CImageSpectroscopyImagingAcquired()
{
    {
        const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
        FreeRawData();
    }
    DeleteCriticalSection(&m_lock);
}

int CImageSpectroscopyImagingAcquired::GetNumberOfRows() const
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    return m_pTopography ? m_pTopography->GetRows() : 0;
}

int CImageSpectroscopyImagingAcquired::GetNumberOfColumns() const
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    return m_pTopography ? m_pTopography->GetColumns() : 0;
}

void CImageSpectroscopyImagingAcquired::SetSize(int iRows, int iColumns)
{
    SetNumberOfRows(iRows);
    SetNumberOfColumns(iColumns);
    if (!m_pTopography && iRows > 0 && iColumns > 0)
        m_pTopography.reset(new (std::nothrow) CImageSTMAcquired());
    if (m_pTopography)
        m_pTopography->SetSize(iRows, iColumns);
}

void CImageSpectroscopyImagingAcquired::Reshape(int iRows, int iColumns, int iPoints)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    if (iRows == GetNumberOfRows() && iColumns == GetNumberOfColumns() &&
        iPoints == GetNumberOfPointsPerRamp())
        return;
    FreeRawData();
    iPoints = std::clamp(iPoints, 0, MAX_POINTS_PER_RAMP);
    SetNumberOfPointsPerRamp(iPoints);
    m_pTopography.reset(new (std::nothrow) CImageSTMAcquired());
    SetSize(iRows, iColumns);
    if (m_pTopography)
        m_pTopography->ZeroData();
    const int iWidth = std::max(iColumns, 0);
    const int iHeight = std::max(iRows, 0);
    m_arrRawData.resize(static_cast<std::size_t>(iPoints));
    m_arrRawDisplay.resize(static_cast<std::size_t>(iPoints));
    for (std::vector<CMx<short>>* pMatrices : {&m_arrRawData, &m_arrRawDisplay})
        for (CMx<short>& matrix : *pMatrices)
            if (matrix.Allocate(iWidth, iHeight))
                matrix.Fill(0);
}

void CImageSpectroscopyImagingAcquired::FreeRawData()
{
    m_arrRawData.clear();
    m_arrRawDisplay.clear();
    m_pTopography.reset();
    SetNumberOfPointsPerRamp(0);
}

short CImageSpectroscopyImagingAcquired::GetRawValue(int iColumn, int iRow, int iPoint, bool bData) const
{
    return (bData ? m_arrRawData : m_arrRawDisplay)[static_cast<std::size_t>(iPoint)][iRow][iColumn];
}

void CImageSpectroscopyImagingAcquired::SetRawValue(int iColumn, int iRow, int iPoint, short value,
                                                    bool bData)
{
    (bData ? m_arrRawData : m_arrRawDisplay)[static_cast<std::size_t>(iPoint)][iRow][iColumn] = value;
}

void CImageSpectroscopyImagingAcquired::SetTopographyValue(int iColumn, int iRow, short value)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    if (m_pTopography)
        m_pTopography->m_mxData[iRow][iColumn] = value;
}

int CImageSpectroscopyImagingAcquired::LayOutRamp(int iWaveMode, double lfStart, double lfEnd,
                                                  double lfMarginBefore, double lfMarginAfter, int iPoints,
                                                  const CString& unit, bool bCountOnly)
{
    const bool bLinear = IsLinearWave(iWaveMode);
    const double lfSpan = lfEnd - lfStart;
    const double d = lfStart - lfSpan * lfMarginBefore;
    const double f = lfEnd + lfSpan * lfMarginAfter - d;
    auto position = [&](double lfValue)
    { return bLinear ? (lfValue - d) / f : (std::asin((lfValue - d) / (f / 2.0) - 1.0) + HALF_PI) / PI; };
    const double g = position(lfStart);
    const double h = position(lfEnd);
    const int iAfter = ExtraPoints(iPoints * (1.0 - h) / (h - g) - 1.0);
    const int iBefore = ExtraPoints(iPoints * g / (h - g) - 1.0);
    const int iTotal = iBefore + iPoints + iAfter;
    if (bCountOnly)
        return iTotal;
    RemoveRampValues();
    const double F = iTotal - 1;
    // An empty span or a single point leaves no ramp to spread: every kept point is the start.
    if (!(F > 0.0) || !std::isfinite(g) || !std::isfinite(h) || h == g)
    {
        for (int i = 0; i < iPoints; ++i)
            SetRampValue(i, CMeasure(lfStart, unit));
        return iTotal;
    }
    auto normalised = [&](double lfIndex)
    { return bLinear ? lfIndex / F : std::sin(lfIndex / F * PI - HALF_PI) + 1.0; };
    const double J = normalised(iBefore);
    const double I = normalised(iBefore + iPoints - 1);
    const double K = ((bLinear ? 1.0 : 2.0) - I) / (I - J);
    const double L = lfStart - J / (I - J) * lfSpan;
    const double S = K * lfSpan + lfEnd - L;
    for (int i = 0; i < iPoints; ++i)
    {
        const double lfValue = bLinear ? (iBefore + i) * S / F + L : normalised(iBefore + i) * S / 2.0 + L;
        SetRampValue(i, CMeasure(lfValue, unit));
    }
    return iTotal;
}

void CImageSpectroscopyImagingAcquired::WriteDataType()
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, IMAGE_DATA_TYPE_SHORT);
}

BOOL CImageSpectroscopyImagingAcquired::WriteTurned(CFile* pFile, const CMx<short>& matrix)
{
    const int iRows = matrix.GetHeight();
    const int iColumns = matrix.GetWidth();
    std::vector<short> line(static_cast<std::size_t>(std::max(iColumns, 0)));
    for (int iRow = iRows - 1; iRow >= 0; --iRow)
    {
        const short* pRow = matrix[iRow];
        std::reverse_copy(pRow, pRow + iColumns, line.begin());
        if (!pFile->Write(line.data(), static_cast<UINT>(line.size() * sizeof(short))))
            return FALSE;
    }
    return TRUE;
}

BOOL CImageSpectroscopyImagingAcquired::WriteTopographyData(CFile* pFile)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    return m_pTopography ? WriteTurned(pFile, m_pTopography->m_mxData) : TRUE;
}

BOOL CImageSpectroscopyImagingAcquired::WriteSpectroscopyData(CFile* pFile)
{
    const int iPoints = std::min(GetNumberOfPointsPerRamp(), static_cast<int>(m_arrRawData.size()));
    for (int i = 0; i < iPoints; ++i)
        if (!WriteTurned(pFile, m_arrRawData[static_cast<std::size_t>(i)]))
            return FALSE;
    return TRUE;
}
