#include <algorithm>
#include <cmath>
#include <memory>

#include "data/ImageMovie.h"
#include "data/MovFilter.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ProgressInterface.h"

void CImageMovie::AppendFilter(CMovFilter* pFilter, bool bRecalculate)
{
    m_arrFilters.Add(pFilter);
    ++m_iNumberOfFilters;
    if (bRecalculate)
        RecalculateMaximumAndMinimum(FALSE, TRUE);
    m_bRedraw = TRUE;
}

bool CImageMovie::IsFrameListComplete(size_t uSize, const char* pszCaller) const
{
    const int n = GetNumberOfFrames(true);
    if (uSize >= static_cast<size_t>(std::max(n, 0)))
        return true;
    LogMessage("[CImageMovie::%s] %d values for a movie of %d frames: no filter added", pszCaller,
               static_cast<int>(uSize), n);
    return false;
}

BOOL CImageMovie::GetFrameMean(int iFrame, double* pMean)
{
    if (!pMean || iFrame < m_iFirstFrame || iFrame > GetNumberOfFrames(true) - 1 || !IsFrameEnabled(iFrame) ||
        !LoadFrame(iFrame))
        return FALSE;
    *pMean = m_pFrame->GetMean();
    return TRUE;
}

CRealPoint CImageMovie::FitPlaneToRect(int x0, int y0, int x1, int y1, float* pMean) const
{
    const CMx<double>& frame = *m_pFrame;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, frame.GetWidth());
    y1 = std::min(y1, frame.GetHeight());
    if (pMean)
        *pMean = 0.0f;
    if (x1 <= x0 || y1 <= y0)
        return CRealPoint(0.0, 0.0);
    // Over a full grid the normal equations separate: each slope is the covariance of z with its
    // coordinate over that coordinate's variance.
    const double nx = x1 - x0;
    const double ny = y1 - y0;
    const double lfMeanX = (x0 + x1 - 1) / 2.0;
    const double lfMeanY = (y0 + y1 - 1) / 2.0;
    long double sum = 0.0L;
    long double sumX = 0.0L;
    long double sumY = 0.0L;
    for (int y = y0; y < y1; ++y)
    {
        const double* pRow = frame[y];
        long double rowSum = 0.0L;
        for (int x = x0; x < x1; ++x)
        {
            rowSum += pRow[x];
            sumX += (x - lfMeanX) * pRow[x];
        }
        sum += rowSum;
        sumY += (y - lfMeanY) * rowSum;
    }
    // The sums of squared deviations of 0 .. n - 1: n (n^2 - 1) / 12.
    const double lfVarX = nx * (nx * nx - 1.0) / 12.0;
    const double lfVarY = ny * (ny * ny - 1.0) / 12.0;
    if (pMean)
        *pMean = static_cast<float>(sum / (nx * ny));
    const double px = lfVarX > 0.0 ? static_cast<double>(sumX) / (lfVarX * ny) : 0.0;
    const double py = lfVarY > 0.0 ? static_cast<double>(sumY) / (lfVarY * nx) : 0.0;
    return CRealPoint(px, py);
}

BOOL CImageMovie::AddOffsetFilter(const std::vector<double>* pOffsets)
{
    const int n = GetNumberOfFrames(true);
    std::vector<double> offsets(static_cast<size_t>(std::max(n, 0)), 0.0);
    if (pOffsets)
    {
        if (!IsFrameListComplete(pOffsets->size(), "AddOffsetFilter"))
            return FALSE;
        std::copy_n(pOffsets->begin(), offsets.size(), offsets.begin());
    }
    else
    {
        std::unique_ptr<CProgressInterface> pProgress =
            MakeProgress(PROGRESS_FITTING_OFFSET, GetNumberOfFrames(false));
        for (int f = std::max(m_iFirstFrame, 0); f < n; ++f)
            if (GetFrameMean(f, &offsets[static_cast<size_t>(f)]))
                StepProgress(pProgress.get());
    }
    auto* pFilter = new CMovFilter(CMovFilter::KIND_OFFSET, this);
    pFilter->SetOffsets(std::move(offsets));
    AppendFilter(pFilter);
    return TRUE;
}

BOOL CImageMovie::AddPlaneFilter(const std::vector<double>* pOffsets, float fPlaneX, float fPlaneY)
{
    const int n = GetNumberOfFrames(true);
    std::vector<double> offsets(static_cast<size_t>(std::max(n, 0)), 0.0);
    if (pOffsets)
    {
        if (!IsFrameListComplete(pOffsets->size(), "AddPlaneFilter"))
            return FALSE;
        std::copy_n(pOffsets->begin(), offsets.size(), offsets.begin());
    }
    else
    {
        fPlaneX = 0.0f;
        fPlaneY = 0.0f;
        const int iFirst = GetFirstFrame(false);
        if (IsFrameEnabled(iFirst) && iFirst < n && LoadFrame(iFirst))
        {
            const CRealPoint slopes = FitPlaneToRect(0, 0, GetFrameColumns(), GetFrameRows());
            fPlaneX = static_cast<float>(slopes.x);
            fPlaneY = static_cast<float>(slopes.y);
        }
        std::unique_ptr<CProgressInterface> pProgress =
            MakeProgress(PROGRESS_FITTING_PLANE, GetNumberOfFrames(false));
        for (int f = std::max(m_iFirstFrame, 0); f < n; ++f)
            if (GetFrameMean(f, &offsets[static_cast<size_t>(f)]))
                StepProgress(pProgress.get());
    }
    auto* pFilter = new CMovFilter(CMovFilter::KIND_PLANE, this);
    pFilter->SetPlane(std::move(offsets), fPlaneX, fPlaneY);
    AppendFilter(pFilter);
    return TRUE;
}

BOOL CImageMovie::AddPlanePerFrameFilter(const std::vector<float>* pOffsets,
                                         const std::vector<float>* pPlaneX, const std::vector<float>* pPlaneY)
{
    const int n = GetNumberOfFrames(true);
    const auto uFrames = static_cast<size_t>(std::max(n, 0));
    std::vector<float> offsets(uFrames, 0.0f);
    std::vector<float> planeX(uFrames, 0.0f);
    std::vector<float> planeY(uFrames, 0.0f);
    if (pOffsets || pPlaneX || pPlaneY)
    {
        if (!pOffsets || !pPlaneX || !pPlaneY ||
            !IsFrameListComplete(std::min({pOffsets->size(), pPlaneX->size(), pPlaneY->size()}),
                                 "AddPlanePerFrameFilter"))
            return FALSE;
        std::copy_n(pOffsets->begin(), uFrames, offsets.begin());
        std::copy_n(pPlaneX->begin(), uFrames, planeX.begin());
        std::copy_n(pPlaneY->begin(), uFrames, planeY.begin());
    }
    else
    {
        std::unique_ptr<CProgressInterface> pProgress =
            MakeProgress(PROGRESS_FITTING_PLANE, GetNumberOfFrames(false));
        for (int f = std::max(m_iFirstFrame, 0); f < n; ++f)
        {
            if (!IsFrameEnabled(f) || !LoadFrame(f))
                continue;
            const auto i = static_cast<size_t>(f);
            const CRealPoint slopes = FitPlaneToRect(0, 0, GetFrameColumns(), GetFrameRows(), &offsets[i]);
            planeX[i] = static_cast<float>(slopes.x);
            planeY[i] = static_cast<float>(slopes.y);
            StepProgress(pProgress.get());
        }
    }
    auto* pFilter = new CMovFilter(CMovFilter::KIND_PLANE_PER_FRAME, this);
    pFilter->SetGlobalPlane(offsets, std::move(planeX), std::move(planeY));
    AppendFilter(pFilter);
    return TRUE;
}

void CImageMovie::AddDerivativeFilter()
{
    AppendFilter(new CMovFilter(CMovFilter::KIND_DERIVATIVE, this));
}

void CImageMovie::AddReverseFilter()
{
    AppendFilter(new CMovFilter(CMovFilter::KIND_REVERSE, this));
}

void CImageMovie::AddSmoothFilter()
{
    AppendFilter(new CMovFilter(CMovFilter::KIND_SMOOTH, this));
}

int CImageMovie::ComputeHeightStatistics(std::vector<int>* pCounts, double* pMean, double* pDeviation)
{
    const double lfMinimum = GetMinimum();
    const double lfRange = GetMaximum() - lfMinimum;
    const int bins = pCounts ? static_cast<int>(pCounts->size()) : 0;
    if (pCounts)
        std::fill(pCounts->begin(), pCounts->end(), 0);
    const int n = GetNumberOfFrames(true);
    std::unique_ptr<CProgressInterface> pProgress =
        MakeProgress(PROGRESS_EQUALIZING, std::max(n - m_iFirstFrame, 0));
    long double sumOfMeans = 0.0L;
    int frames = 0;
    for (int f = std::max(m_iFirstFrame, 0); f < n; ++f)
    {
        if (IsFrameEnabled(f) && LoadFrame(f))
        {
            sumOfMeans += m_pFrame->GetMean();
            ++frames;
            for (int y = 0; y < GetFrameRows() && bins > 0; ++y)
                for (const double* p = (*m_pFrame)[y]; p != (*m_pFrame)[y] + GetFrameColumns(); ++p)
                {
                    // A flat movie counts every value in the first bin.
                    const int bin =
                        lfRange > 0.0 ? static_cast<int>(std::floor((*p - lfMinimum) / lfRange * bins)) : 0;
                    ++(*pCounts)[std::clamp(bin, 0, bins - 1)];
                }
        }
        StepProgress(pProgress.get());
    }
    if (frames == 0)
        return 0;
    const double lfMean = static_cast<double>(sumOfMeans / frames);
    long double squares = 0.0L;
    long double count = 0.0L;
    for (int f = std::max(m_iFirstFrame, 0); f < n; ++f)
        if (IsFrameEnabled(f) && LoadFrame(f))
        {
            for (int y = 0; y < GetFrameRows(); ++y)
                for (const double* p = (*m_pFrame)[y]; p != (*m_pFrame)[y] + GetFrameColumns(); ++p)
                    squares += (*p - lfMean) * (*p - lfMean);
            count += static_cast<long double>(GetFrameColumns()) * GetFrameRows();
        }
    if (pMean)
        *pMean = lfMean;
    if (pDeviation)
        *pDeviation = count > 0.0L ? std::sqrt(static_cast<double>(squares / count)) : 0.0;
    return frames;
}

void CImageMovie::ComputeEqualizeLimits(double* pMaximum, double* pMinimum)
{
    const double lfMaximum = GetMaximum();
    const double lfMinimum = GetMinimum();
    const double lfRange = lfMaximum - lfMinimum;
    *pMaximum = lfMaximum;
    *pMinimum = lfMinimum;
    double lfMean = 0.0;
    double lfDeviation = 0.0;
    if (lfRange == 0.0 || ComputeHeightStatistics(nullptr, &lfMean, &lfDeviation) == 0)
        return;
    const double a = std::max((lfMean - lfDeviation - lfMinimum) / lfRange, 0.0);
    const double b = std::min((lfMean + lfDeviation - lfMinimum) / lfRange, 1.0);
    *pMaximum = lfMinimum + b * lfRange;
    *pMinimum = lfMinimum + a * lfRange;
}

void CImageMovie::AddEqualizeFilter(BOOL bFromFile, float fMaximum, float fMinimum)
{
    double lfMaximum = fMaximum;
    double lfMinimum = fMinimum;
    if (!bFromFile)
        ComputeEqualizeLimits(&lfMaximum, &lfMinimum);
    auto* pFilter = new CMovFilter(CMovFilter::KIND_EQUALIZE, this);
    pFilter->SetLimits(lfMaximum, lfMinimum);
    AppendFilter(pFilter);
}

BOOL CImageMovie::AddCutFilter(int x0, int y0, int x1, int y1)
{
    LoadFrame(-1);
    const int iColumns = GetFrameColumns();
    const int iRows = GetFrameRows();
    const int iFirstColumn = std::max(std::min(x0, x1), 0);
    const int iFirstRow = std::max(std::min(y0, y1), 0);
    const int iLastColumn = std::min(std::max(x0, x1), iColumns - 1);
    const int iLastRow = std::min(std::max(y0, y1), iRows - 1);
    if (iLastColumn < iFirstColumn || iLastRow < iFirstRow ||
        iLastColumn - iFirstColumn >= CMovFilter::MAX_SIDE || iLastRow - iFirstRow >= CMovFilter::MAX_SIDE)
    {
        LogMessage("[CImageMovie::AddCutFilter] (%d, %d) to (%d, %d) keeps nothing of a frame of %d x %d", x0,
                   y0, x1, y1, iColumns, iRows);
        return FALSE;
    }
    const CMeasure xAmplitude = GetXAmplitude();
    const CMeasure yAmplitude = GetYAmplitude();
    SetXAmplitude(CMeasure(xAmplitude.GetValue("") / iColumns * (iLastColumn - iFirstColumn + 1),
                           xAmplitude.GetUnit()));
    SetYAmplitude(
        CMeasure(yAmplitude.GetValue("") / iRows * (iLastRow - iFirstRow + 1), yAmplitude.GetUnit()));
    auto* pFilter = new CMovFilter(CMovFilter::KIND_CUT, this);
    pFilter->SetZoomRectangle(iFirstColumn, iFirstRow, iLastColumn, iLastRow);
    AppendFilter(pFilter);
    return TRUE;
}

BOOL CImageMovie::AddRedimensionFilter(int iHeight, int iWidth)
{
    if (iHeight < 1 || iWidth < 1 || iHeight > CMovFilter::MAX_SIDE || iWidth > CMovFilter::MAX_SIDE)
    {
        LogMessage("[CImageMovie::AddRedimensionFilter] No frames of %d x %d", iWidth, iHeight);
        return FALSE;
    }
    auto* pFilter = new CMovFilter(CMovFilter::KIND_REDIMENSION, this);
    pFilter->SetTargetSize(iHeight, iWidth);
    AppendFilter(pFilter, false);
    LoadFrame(-1);
    return TRUE;
}

BOOL CImageMovie::RestoreDriftFilter(const CString& text, int nFrames, int iWidth, int iHeight, int iPadding)
{
    if (iWidth < 1 || iHeight < 1 || iWidth > CMovFilter::MAX_SIDE || iHeight > CMovFilter::MAX_SIDE ||
        nFrames < 0)
    {
        LogMessage("[CImageMovie::RestoreDriftFilter] No canvas of %d x %d", iWidth, iHeight);
        return FALSE;
    }
    // Every pair takes at least "(0,0)": a count beyond the text is no count of it.
    if (!IsFrameListComplete(static_cast<size_t>(nFrames), "RestoreDriftFilter") ||
        static_cast<long long>(nFrames) * 5 > text.GetLength())
    {
        LogMessage("[CImageMovie::RestoreDriftFilter] \"%.40s\" holds no %d displacements", text.GetString(),
                   nFrames);
        return FALSE;
    }
    std::vector<double> numbers(static_cast<size_t>(nFrames) * 2);
    const int nFound = ExtractNumbers(text.GetString(), text.GetLength(), numbers.data(), nFrames * 2);
    if (nFound < nFrames * 2)
    {
        LogMessage("[CImageMovie::RestoreDriftFilter] %d numbers for %d frames", nFound, nFrames);
        return FALSE;
    }
    std::vector<CPoint> displacements(static_cast<size_t>(nFrames));
    for (size_t i = 0; i < displacements.size(); ++i)
        displacements[i] =
            CPoint(static_cast<LONG>(
                       std::clamp(numbers[2 * i], -1.0 * CMovFilter::MAX_SIDE, 1.0 * CMovFilter::MAX_SIDE)),
                   static_cast<LONG>(std::clamp(numbers[2 * i + 1], -1.0 * CMovFilter::MAX_SIDE,
                                                1.0 * CMovFilter::MAX_SIDE)));
    return AddDriftDisplacementFilter(std::move(displacements), iWidth, iHeight, iPadding);
}

BOOL CImageMovie::AddDriftDisplacementFilter(std::vector<CPoint> displacements, int iWidth, int iHeight,
                                             int iPadding)
{
    if (iWidth < 1 || iHeight < 1 || iWidth > CMovFilter::MAX_SIDE || iHeight > CMovFilter::MAX_SIDE ||
        !IsFrameListComplete(displacements.size(), "AddDriftDisplacementFilter"))
    {
        LogMessage("[CImageMovie::AddDriftDisplacementFilter] No canvas of %d x %d for %d shifts", iWidth,
                   iHeight, static_cast<int>(displacements.size()));
        return FALSE;
    }
    // Shifts beyond the largest canvas move a frame off it all the same.
    for (CPoint& shift : displacements)
        shift = CPoint(std::clamp<LONG>(shift.x, -CMovFilter::MAX_SIDE, CMovFilter::MAX_SIDE),
                       std::clamp<LONG>(shift.y, -CMovFilter::MAX_SIDE, CMovFilter::MAX_SIDE));
    auto* pFilter = new CMovFilter(CMovFilter::KIND_DRIFT, this);
    pFilter->SetDriftCorrection(
        std::move(displacements), iWidth, iHeight,
        std::clamp(iPadding, CMovFilter::PADDING_MINIMUM, CMovFilter::PADDING_MAXIMUM));
    AppendFilter(pFilter);
    return TRUE;
}

void CImageMovie::AddFloodingFilter(double lfHeight, BOOL bFindHills, BOOL bIgnoreBorders, int iMinimumSize)
{
    auto* pFilter = new CMovFilter(CMovFilter::KIND_FLOODING, this);
    pFilter->SetFlooding(lfHeight, bFindHills != FALSE, bIgnoreBorders != FALSE, std::max(iMinimumSize, 0));
    AppendFilter(pFilter);
}

void CImageMovie::AddFlattenFilter(int iSubtractType, int iDirection)
{
    auto* pFilter = new CMovFilter(CMovFilter::KIND_FLATTEN, this);
    pFilter->SetFlatten(CMovFilter::FLATTEN_SIMPLE, iSubtractType, iDirection, 0.0);
    AppendFilter(pFilter);
}

void CImageMovie::AddFlattenSubstrateFilter(int iSubtractType, double lfProportion)
{
    auto* pFilter = new CMovFilter(CMovFilter::KIND_FLATTEN, this);
    pFilter->SetFlatten(CMovFilter::FLATTEN_SUBSTRATE, iSubtractType, 0, lfProportion);
    AppendFilter(pFilter);
}

void CImageMovie::AddRotateFilter(double lfAngle, BOOL bReduceCorners)
{
    auto* pFilter = new CMovFilter(CMovFilter::KIND_ROTATE, this);
    pFilter->SetRotation(lfAngle, bReduceCorners != FALSE);
    AppendFilter(pFilter);
}

void CImageMovie::AddFFTFilter(const MovieFFTSettings_t& settings, int iColumns, int iRows,
                               const CMx<double>& mask)
{
    auto* pFilter = new CMovFilter(CMovFilter::KIND_FFT, this);
    pFilter->SetFFT(settings, iColumns, iRows, mask, GetXAmplitude(), GetYAmplitude());
    AppendFilter(pFilter);
}

BOOL CImageMovie::SwapFFTQuadrants(CMx<double>& outReal, CMx<double>& outImaginary, int iColumns, int iRows,
                                   const CMx<double>& inReal, const CMx<double>& inImaginary)
{
    if (iColumns < 1 || iRows < 1 || inReal.GetWidth() != iColumns || inReal.GetHeight() != iRows ||
        inImaginary.GetWidth() != iColumns || inImaginary.GetHeight() != iRows)
    {
        LogMessage("[CImageMovie::SwapFFTQuadrants] The transform is not %d x %d", iColumns, iRows);
        return FALSE;
    }
    if (!outReal.SetSize(iColumns, iRows) || !outImaginary.SetSize(iColumns, iRows))
        return FALSE;
    // Centred and turned by half a turn in one pass: the exact inverse of the spectrum's layout,
    // odd sizes included.
    for (int i = 0; i < iRows; ++i)
    {
        const int iSource = ((iRows / 2 - 1 - i) % iRows + iRows) % iRows;
        const double* pInReal = inReal[iSource];
        const double* pInImaginary = inImaginary[iSource];
        double* pOutReal = outReal[i];
        double* pOutImaginary = outImaginary[i];
        for (int j = 0; j < iColumns; ++j)
        {
            const int jSource = ((iColumns / 2 - 1 - j) % iColumns + iColumns) % iColumns;
            pOutReal[j] = pInReal[jSource];
            pOutImaginary[j] = pInImaginary[jSource];
        }
    }
    return TRUE;
}
