#include "data/ImageSpectroscopyImagingAcquired.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/BrushManager.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Units.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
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

// The raw values are shared by the acquisition, which stores them, and the views, which read them
// without the lock: each is loaded and stored whole.
short LoadRaw(const short& value)
{
    return std::atomic_ref<const short>(value).load(std::memory_order_relaxed);
}

void StoreRaw(short& value, short newValue)
{
    std::atomic_ref<short>(value).store(newValue, std::memory_order_relaxed);
}

short ClampToShort(int iValue)
{
    return static_cast<short>(std::clamp(iValue, -32768, 32767));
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
        FreeBitmaps();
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
    // The topography may be made or resized while a view reads the shape.
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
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
    FreeBitmaps();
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
        {
            // A shape only partly laid out would be read beyond its matrices: none is kept.
            if (!matrix.Allocate(iWidth, iHeight))
            {
                LogMessage("[CImageSpectroscopyImagingAcquired::Reshape] No memory for %d x %d x %d values",
                           iRows, iColumns, iPoints);
                FreeRawData();
                return;
            }
            matrix.Fill(0);
        }
    AllocateBitmaps();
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
    return LoadRaw((bData ? m_arrRawData : m_arrRawDisplay)[static_cast<std::size_t>(iPoint)][iRow][iColumn]);
}

void CImageSpectroscopyImagingAcquired::SetRawValue(int iColumn, int iRow, int iPoint, short value,
                                                    bool bData)
{
    StoreRaw((bData ? m_arrRawData : m_arrRawDisplay)[static_cast<std::size_t>(iPoint)][iRow][iColumn],
             value);
}

void CImageSpectroscopyImagingAcquired::SetRawLine(int iRow, const short* psRamps, std::size_t stride,
                                                   int iPoints, bool bReversed)
{
    if (!psRamps || iRow < 0 || iPoints < 0 || m_arrRawData.size() != m_arrRawDisplay.size())
        return;
    // Point by point the ramps are strided; image by image each row is written whole.
    for (std::size_t k = 0; k < m_arrRawData.size(); ++k)
    {
        CMx<short>& data = m_arrRawData[k];
        CMx<short>& display = m_arrRawDisplay[k];
        if (iRow >= data.GetHeight() || iRow >= display.GetHeight() || iPoints > data.GetWidth() ||
            iPoints > display.GetWidth())
            return;
        short* psData = data[iRow];
        short* psDisplay = display[iRow];
        const short* psSample = psRamps + k;
        for (int i = 0; i < iPoints; ++i, psSample += stride)
        {
            const int iColumn = bReversed ? iPoints - 1 - i : i;
            StoreRaw(psData[iColumn], *psSample);
            StoreRaw(psDisplay[iColumn], *psSample);
        }
    }
}

void CImageSpectroscopyImagingAcquired::SetTopographyValue(int iColumn, int iRow, short value)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    if (m_pTopography)
        m_pTopography->m_mxData[iRow][iColumn] = value;
}

void CImageSpectroscopyImagingAcquired::SetTopographyLimits(int iMaximum, int iMinimum)
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    if (!m_pTopography)
        return;
    m_pTopography->SetMaximum(ClampToShort(iMaximum));
    m_pTopography->SetMinimum(ClampToShort(iMinimum));
}

void CImageSpectroscopyImagingAcquired::SetDataDisplayLimits(short maximum, short minimum)
{
    m_dataDisplayMaximum = maximum;
    m_dataDisplayMinimum = minimum;
}

int CImageSpectroscopyImagingAcquired::GetTopographyMaximumAsInt() const
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    return m_pTopography ? static_cast<int>(m_pTopography->GetMaximum()) : 0;
}

int CImageSpectroscopyImagingAcquired::GetTopographyMinimumAsInt() const
{
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    return m_pTopography ? static_cast<int>(m_pTopography->GetMinimum()) : 0;
}

CMeasure CImageSpectroscopyImagingAcquired::GetRampValue(int iIndex) const
{
    const CMeasure stored = CImageSpectroscopyImaging::GetRampValue(iIndex);
    const CString unit = GetSpectroscopyImagingRampUnit();
    if (unit.IsEmpty())
        return stored;
    const double lfFactor = ConvertUnitFactor(stored.GetUnit(), unit);
    const double lfValue = stored.GetValue(nullptr);
    return CMeasure(lfFactor == -1.0 ? lfValue : lfValue * lfFactor, unit);
}

int CImageSpectroscopyImagingAcquired::LayOutRamp(int iWaveMode, double lfStart, double lfEnd,
                                                  double lfMarginBefore, double lfMarginAfter, int iPoints,
                                                  const CString& unit, bool bCountOnly)
{
    const bool bLinear = IsLinearWave(iWaveMode);
    const double lfSpan = lfEnd - lfStart;
    // Positions inside a ramp of no length are 0 / 0.
    if (!(lfSpan != 0.0))
    {
        LogMessage(
            "[CImageSpectroscopyImagingAcquired::LayOutRamp] The ramp starts where it ends (%g): no points",
            lfStart);
        return 0;
    }
    const double d = lfStart - lfSpan * lfMarginBefore;
    const double f = lfEnd + lfSpan * lfMarginAfter - d;
    // Rounding may carry the sine's argument just past its ends.
    auto position = [&](double lfValue)
    {
        return bLinear ? (lfValue - d) / f
                       : (std::asin(std::clamp((lfValue - d) / (f / 2.0) - 1.0, -1.0, 1.0)) + HALF_PI) / PI;
    };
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
        for (int iColumn = 0; iColumn < iColumns; ++iColumn)
            line[static_cast<std::size_t>(iColumns - 1 - iColumn)] = LoadRaw(pRow[iColumn]);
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

int CImageSpectroscopyImagingAcquired::PaletteIndex(int iValue, int iMinimum, int iMaximum)
{
    const std::int64_t iOffset = static_cast<std::int64_t>(iValue) - iMinimum;
    const std::int64_t iRange = static_cast<std::int64_t>(iMaximum) - iMinimum;
    const std::int64_t iIndex = iRange == 0 ? iOffset * 256 : iOffset * 256 / iRange;
    // Compared, not clamped through a call: each acquired value of a line comes here.
    return iIndex < 0 ? 0 : (iIndex > 255 ? 255 : static_cast<int>(iIndex));
}

void CImageSpectroscopyImagingAcquired::SubtractMean(int* pLine, int iCount, int iStep)
{
    if (!pLine || iCount < 1)
        return;
    iStep = std::max(std::min(iStep, iCount / 2), 1);
    double lfSum = 0.0;
    int n = 0;
    for (int i = 0; i < iCount; i += iStep, ++n)
        lfSum += pLine[i];
    const double lfMean = lfSum / n;
    for (int i = 0; i < iCount; ++i)
        pLine[i] = static_cast<int>(std::trunc(pLine[i] - lfMean));
}

void CImageSpectroscopyImagingAcquired::SubtractLine(int* pLine, int iCount, int iStep)
{
    if (!pLine || iCount < 1)
        return;
    iStep = std::min(iStep, iCount / 2);
    if (iStep <= 0)
        iStep = 1;
    double lfSumI = 0.0;
    double lfSumV = 0.0;
    double lfSumIV = 0.0;
    double lfSumII = 0.0;
    int n = 0;
    for (int i = 0; i < iCount; i += iStep, ++n)
    {
        lfSumI += i;
        lfSumV += pLine[i];
        lfSumIV += static_cast<double>(i) * pLine[i];
        lfSumII += static_cast<double>(i) * i;
    }
    const double lfDenominator = n * lfSumII - lfSumI * lfSumI;
    // A single sample gives no slope: its value is the line.
    const float slope =
        lfDenominator != 0.0 ? static_cast<float>((n * lfSumIV - lfSumI * lfSumV) / lfDenominator) : 0.0f;
    const float intercept = lfDenominator != 0.0
                                ? static_cast<float>((lfSumV * lfSumII - lfSumIV * lfSumI) / lfDenominator)
                                : static_cast<float>(lfSumV / n);
    for (int i = 0; i < iCount; ++i)
        pLine[i] = static_cast<int>(std::trunc(pLine[i] - static_cast<double>(slope) * i - intercept));
}

void CImageSpectroscopyImagingAcquired::GetBitmapLinesOfRow(int iRow, int* piFirst, int* piEnd) const
{
    *piFirst = 0;
    *piEnd = 0;
    const int R = GetNumberOfRows();
    if (iRow < 0 || iRow >= R)
        return;
    int H = 0;
    GetBitmapSize(nullptr, &H);
    // The bitmaps are laid out as those of a read file, which holds the acquisition turned by 180
    // degrees and is drawn bottom-up: the acquired row goes to the lines (from the bottom) that
    // show file row R - 1 - row.
    const int iFileRow = R - 1 - iRow;
    *piFirst = static_cast<int>((static_cast<std::int64_t>(iFileRow) * H + R - 1) / R);
    *piEnd = static_cast<int>((static_cast<std::int64_t>(iFileRow + 1) * H + R - 1) / R);
}

void CImageSpectroscopyImagingAcquired::RepaintBitmapRow(int iRow, int iTopographyCorrection,
                                                         int iDataCorrection)
{
    if (GetDisplayMode() != DISPLAY_MAX_MIN)
        return;
    const std::lock_guard<std::recursive_mutex> lock(m_lock.mutex);
    const int R = GetNumberOfRows();
    const int C = GetNumberOfColumns();
    if (!m_pTopography || iRow < 0 || iRow >= R || C < 1)
        return;
    int W = 0;
    int H = 0;
    GetBitmapSize(&W, &H);
    // The line's pixels, from the left, show the acquired columns in their order, each bitmap size
    // resampled as a read file's is.
    int iFirstLine = 0;
    int iEndLine = 0;
    GetBitmapLinesOfRow(iRow, &iFirstLine, &iEndLine);
    if (iEndLine <= iFirstLine)
        return;
    std::vector<int> columnOfPixel(static_cast<std::size_t>(W));
    for (int p = 0; p < W; ++p)
        columnOfPixel[static_cast<std::size_t>(p)] =
            C - 1 - static_cast<int>(static_cast<std::int64_t>(W - 1 - p) * C / W);
    std::vector<int> line(static_cast<std::size_t>(C));
    std::vector<int> colours(static_cast<std::size_t>(C));
    // Each bitmap's line is coloured once and copied into every bitmap line the row covers.
    const std::array<BYTE, 3 * 256> colourBytes = GetBitmapColourBytes();
    std::vector<BYTE> pixels(static_cast<std::size_t>(W) * 3);
    const int N = std::min(GetNumberOfPointsPerRamp(), static_cast<int>(m_arrRawData.size()));
    for (int b = 0; b <= N; ++b)
    {
        if (!GetBitmapBits(b))
            continue;
        int iMaximum = 0;
        int iMinimum = 0;
        int iCorrection = CORRECTION_NONE;
        int iMeanStep = C / 8;
        if (b == 0)
        {
            const short* pTopographyRow = m_pTopography->m_mxData[iRow];
            int* piLine = line.data();
            for (int c = 0; c < C; ++c)
                piLine[c] = LoadRaw(pTopographyRow[c]);
            iMaximum = static_cast<int>(m_pTopography->GetMaximum());
            iMinimum = static_cast<int>(m_pTopography->GetMinimum());
            iCorrection = iTopographyCorrection;
        }
        else
        {
            // In int, so that -32768 gives 32768.
            const short* pDataRow = m_arrRawData[static_cast<std::size_t>(b - 1)][iRow];
            int* piLine = line.data();
            for (int c = 0; c < C; ++c)
            {
                const int iValue = LoadRaw(pDataRow[c]);
                piLine[c] = iValue < 0 ? -iValue : iValue;
            }
            iMaximum = m_dataDisplayMaximum;
            iMinimum = m_dataDisplayMinimum;
            iCorrection = iDataCorrection;
            iMeanStep = 1;
        }
        if (iCorrection == CORRECTION_MEAN)
            SubtractMean(line.data(), C, iMeanStep);
        else if (iCorrection == CORRECTION_LINE)
            SubtractLine(line.data(), C, C / 8);
        int* piColours = colours.data();
        const int* piLine = line.data();
        for (int c = 0; c < C; ++c)
            piColours[c] = PaletteIndex(piLine[c], iMinimum, iMaximum);
        BYTE* pPixel = pixels.data();
        const int* piColumn = columnOfPixel.data();
        for (int p = 0; p < W; ++p, pPixel += 3)
        {
            const BYTE* pColour = colourBytes.data() + static_cast<std::size_t>(piColours[piColumn[p]]) * 3;
            pPixel[0] = pColour[0];
            pPixel[1] = pColour[1];
            pPixel[2] = pColour[2];
        }
        PutBitmapLines(b, iFirstLine, iEndLine, pixels);
    }
}

void CImageSpectroscopyImagingAcquired::DrawRowMarkers(CDC* pDC, int iRow, COLORREF colour) const
{
    if (!pDC)
        return;
    CBrushManager* pBrushes = GetBrushManager();
    CBrush ownBrush;
    CBrush* pBrush = pBrushes ? pBrushes->GetBrush(colour) : nullptr;
    if (!pBrush)
    {
        ownBrush.CreateSolidBrush(colour);
        pBrush = &ownBrush;
    }
    const int iRows = GetNumberOfRows();
    const int iCells = IsExpandedLayout() ? EXPANDED_CELLS : MOSAIC_CELLS;
    for (int iCell = 0; iCell < iCells; ++iCell)
    {
        // A single row has no height to spread over: its mark is at the top.
        const int y =
            GetCellTop(iCell) +
            (iRows > 1
                 ? static_cast<int>(static_cast<std::int64_t>(GetCellHeight(iCell)) * iRow / (iRows - 1))
                 : 0);
        const RECT mark = {GetCellLeft(iCell) - 5, y, GetCellLeft(iCell), y + 2};
        pDC->FillRect(&mark, pBrush);
    }
}

void CImageSpectroscopyImagingAcquired::DrawColumnMarker(CDC* pDC, int iColumn, COLORREF colour) const
{
    const int iColumns = GetNumberOfColumns();
    if (!pDC || iColumns < 1)
        return;
    CPen pen(PS_SOLID, 1, colour);
    CPen* pOld = pDC->SelectObject(&pen);
    const int x =
        GetCellLeft(0) + static_cast<int>(static_cast<std::int64_t>(GetCellWidth(0)) * iColumn / iColumns);
    pDC->MoveTo(x, GetCellTop(0));
    pDC->LineTo(x, GetCellTop(0) + GetCellHeight(0));
    pDC->SelectObject(pOld);
}
