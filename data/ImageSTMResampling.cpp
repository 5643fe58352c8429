#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "data/RandomInterpol.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/Interpolation.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Rounding.h"
#include "platform/ui/WaitCursor.h"

namespace
{
// A copy of the image with all its values, or null (logged) when memory runs out.
std::unique_ptr<CImageSTM> CopyWithValues(const CImageSTM* pSource, const char* pszCaller)
{
    std::unique_ptr<CImageSTM> pCopy(new (std::nothrow) CImageSTM(pSource));
    if (!pCopy || pCopy->GetRows() != pSource->GetRows() || pCopy->GetColumns() != pSource->GetColumns())
    {
        LogMessage("[CImageSTM::%s] No memory for a copy of %d x %d", pszCaller, pSource->GetColumns(),
                   pSource->GetRows());
        return nullptr;
    }
    return pCopy;
}

// The regular ratio of a step to the raster's first step.
bool IsSameStep(double step, double first, double tolerance, bool bInclusive)
{
    const double deviation = std::abs(1.0 - step / first);
    return bInclusive ? deviation <= tolerance : deviation < tolerance;
}
} // namespace

BOOL CImageSTM::ApplyAffineCorrection(const AffineCorrection_t& correction, bool bProgress)
{
    std::unique_ptr<CImageSTM> pCopy = CopyWithValues(this, "ApplyAffineCorrection");
    if (!pCopy)
    {
        ShowMessage("No enough memory for correction");
        return FALSE;
    }
    CWaitCursor wait;
    const int rows = GetRows();
    const int columns = GetColumns();
    const double mean = GetMeanValue();
    m_mxData.Fill(mean);
    const std::unique_ptr<CProgressInterface> pProgress =
        bProgress ? MakeProgress("Correcting SPM Image", rows) : nullptr;
    const double forward[9] = {correction.a, correction.b,  0.0,           correction.c, correction.d,
                               0.0,          correction.tx, correction.ty, 1.0};
    double inverse[9];
    Inverse3x3(forward, inverse);
    for (int i = 0; i < rows; ++i)
    {
        double* pRow = m_mxData[i];
        for (int j = 0; j < columns; ++j)
        {
            const double xs = j * inverse[0] + i * inverse[3] + inverse[6];
            const double ys = j * inverse[1] + i * inverse[4] + inverse[7];
            const double cell = std::floor(xs);
            const double line = std::floor(ys);
            // A position that maps into no full cell (or no number at all) keeps the mean.
            if (cell >= 0 && cell < columns - 1 && line >= 0 && line < rows - 1)
                pRow[j] = pCopy->m_mxData.GetValueAt(xs, ys);
        }
        StepProgress(pProgress.get());
    }
    UpdateZAmplitude();
    return TRUE;
}

BOOL CImageSTM::ApplyAffineCorrections(const CArray<AffineCorrection_t>& corrections, bool bProgress)
{
    for (int i = 0; i < corrections.GetSize(); ++i)
        if (!ApplyAffineCorrection(corrections[i], bProgress))
            return FALSE;
    return TRUE;
}

CImageSTM* CImageSTM::Linearize(const LinearizationLaw_t& columnsLaw, const LinearizationLaw_t& rowsLaw) const
{
    std::unique_ptr<CImageSTM> pResult = CopyWithValues(this, "Linearize");
    if (!pResult)
        return nullptr;
    const int rows = GetRows();
    const int columns = GetColumns();
    pResult->m_mxData.Fill(GetMeanValue() + 0.5);
    CWaitCursor wait;
    const bool bCalibration = IsLinearCalibrationImage();
    const std::unique_ptr<CProgressInterface> pProgress =
        MakeProgress("Linearizing", bCalibration ? rows : 2 * rows);
    const float step = bCalibration ? 1.0f : 0.5f;
    for (float y = 0.0f; y < static_cast<float>(rows); y += step)
    {
        const int targetRow = RoundToNearestInt((rowsLaw.k2 * y + rowsLaw.k1) * y);
        for (float x = 0.0f; x < static_cast<float>(columns); x += step)
        {
            const int targetColumn = RoundToNearestInt((columnsLaw.k2 * x + columnsLaw.k1) * x);
            if (targetColumn < 0 || targetColumn >= columns || targetRow < 0 || targetRow >= rows)
                continue;
            if (bCalibration)
            {
                // Only the marks of a calibration image move.
                const double value = m_mxData[static_cast<int>(y)][static_cast<int>(x)];
                if (value == 1.0)
                    pResult->m_mxData[targetRow][targetColumn] = value;
            }
            else
                pResult->m_mxData[targetRow][targetColumn] = BilinearInterpolate(m_mxData, y, x);
        }
        StepProgress(pProgress.get());
    }
    return pResult.release();
}

BOOL CImageSTM::InterpolateScattered(CArray<CScatteredPoint*>& points, const CString& xUnit,
                                     const CString& yUnit, const CString& zUnit, bool bDeletePoints,
                                     bool bReverseColumns, bool bReverseRows, int columns, int rows)
{
    const int n = points.GetSize();
    // Without points there are no extents to record.
    if (n == 0)
    {
        LogMessage("[CImageSTM::InterpolateScattered] No points");
        return FALSE;
    }
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> z;
    try
    {
        x.resize(static_cast<std::size_t>(n));
        y.resize(static_cast<std::size_t>(n));
        z.resize(static_cast<std::size_t>(n));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CImageSTM::InterpolateScattered] No memory for %d points", n);
        return FALSE;
    }
    double xMaximum = -DBL_MAX;
    double xMinimum = DBL_MAX;
    double yMaximum = -DBL_MAX;
    double yMinimum = DBL_MAX;
    for (int i = 0; i < n; ++i)
    {
        CScatteredPoint* pPoint = points[i];
        x[i] = pPoint ? pPoint->m_lfX : 0.0;
        y[i] = pPoint ? pPoint->m_lfY : 0.0;
        z[i] = pPoint ? pPoint->m_lfZ : 0.0;
        if (bDeletePoints)
        {
            delete pPoint;
            points[i] = nullptr;
        }
        xMaximum = std::max(xMaximum, x[i]);
        xMinimum = std::min(xMinimum, x[i]);
        yMaximum = std::max(yMaximum, y[i]);
        yMinimum = std::min(yMinimum, y[i]);
    }

    // The raster: its first steps along X and Y, which axis runs fast and how many points it has.
    constexpr double STEP_TOLERANCE = 0.0001;
    bool bScattered = false;
    bool bDxKnown = false;
    bool bDyKnown = false;
    double dx = -1.0;
    double dy = -1.0;
    bool bXFast = false;
    int nX = 1;
    int nY = 1;
    double xMaximumSoFar = x[0];
    double xMinimumSoFar = xMaximumSoFar;
    double yMaximumSoFar = y[0];
    double yMinimumSoFar = yMaximumSoFar;
    for (int i = 1; i < n; ++i)
    {
        xMaximumSoFar = std::max(xMaximumSoFar, x[i]);
        xMinimumSoFar = std::min(xMinimumSoFar, x[i]);
        yMaximumSoFar = std::max(yMaximumSoFar, y[i]);
        yMinimumSoFar = std::min(yMinimumSoFar, y[i]);
        if (!bDxKnown && x[i] != x[0])
        {
            dx = x[i] - x[0];
            bDxKnown = true;
            if (bDyKnown)
                nY = i;
        }
        if (!bDyKnown && y[i] != y[0])
        {
            dy = y[i] - y[0];
            bDyKnown = true;
            if (bDxKnown)
            {
                bXFast = true;
                nX = i;
            }
        }
        const double sx = std::abs(x[i] - x[i - 1]);
        const double sy = std::abs(y[i] - y[i - 1]);
        bool bRegular = true;
        if (bDxKnown && !bDyKnown)
            bRegular = IsSameStep(sx, dx, STEP_TOLERANCE, true);
        else if (bDyKnown && !bDxKnown)
            bRegular = IsSameStep(sy, dy, STEP_TOLERANCE, true);
        else if (bDxKnown && bDyKnown && bXFast)
            bRegular = (IsSameStep(sx, dx, STEP_TOLERANCE, false) && sy == 0.0) ||
                       (sx == xMaximumSoFar - xMinimumSoFar && IsSameStep(sy, dy, STEP_TOLERANCE, false));
        else if (bDxKnown && bDyKnown)
            bRegular = (IsSameStep(sy, dy, STEP_TOLERANCE, false) && sx == 0.0) ||
                       (sy == yMaximumSoFar - yMinimumSoFar && IsSameStep(sx, dx, STEP_TOLERANCE, false));
        if (!bRegular)
        {
            bScattered = true;
            break;
        }
    }

    if (bScattered)
    {
        // Points that form no raster are gridded by weight.
        CRandomInterpol interpol;
        if (!interpol.SetPoints(x.data(), y.data(), z.data(), n) ||
            !interpol.Interpolate(false, rows, columns))
            return FALSE;
        interpol.ToImage(this);
        if (GetRows() != interpol.GetRows() || GetColumns() != interpol.GetColumns())
            return FALSE;
    }
    else
    {
        const int rasterRows = bXFast ? n / nX : nY;
        const int rasterColumns = bXFast ? nX : n / nY;
        SetSize(rasterRows, rasterColumns);
        if (GetRows() != rasterRows || GetColumns() != rasterColumns)
            return FALSE;
        for (int k = 0; k < rasterRows * rasterColumns; ++k)
        {
            int row = bXFast ? k / rasterColumns : k % rasterRows;
            int column = bXFast ? k % rasterColumns : k / rasterRows;
            if (bReverseColumns)
                column = rasterColumns - 1 - column;
            if (bReverseRows)
                row = rasterRows - 1 - row;
            m_mxData[row][column] = z[k];
        }
    }
    UpdateLimits();
    SetXAmplitude(CMeasure(xMaximum - xMinimum, xUnit));
    SetFastScanOffset(CMeasure(xMinimum, xUnit));
    SetYAmplitude(CMeasure(yMaximum - yMinimum, yUnit));
    SetSlowScanOffset(CMeasure(yMinimum, yUnit));
    SetZAmplitude(CMeasure(GetMaximum() - GetMinimum(), zUnit));
    return TRUE;
}

namespace
{
// The plane fit samples every pixel of a range and every fourth of marked rectangles.
constexpr int PLANE_FIT_STEP_RANGE = 1;
constexpr int PLANE_FIT_STEP_RECTANGLES = 4;
// What the simple flatten gets when a range is too thin for a plane.
constexpr int FLATTEN_SIMPLE_FOR_THIN_RANGE = 0;

CImageSTM* RunPlaneFit(CImageSTM* pImage, const ImageProcessArguments_t& arguments)
{
    CGraph* pOutput = RunImageProcess(IMAGE_PROCESS_PLANE_FIT, pImage, arguments, false);
    CImageSTM* pResult = dynamic_cast<CImageSTM*>(pOutput);
    if (pOutput && !pResult)
        delete pOutput;
    return pResult;
}
} // namespace

CImageSTM* CImageSTM::FitPlaneInRange(PlaneFitRange_t& range)
{
    if (range.fitLastColumn == range.fitFirstColumn || range.fitLastRow == range.fitFirstRow)
        return RunFlattenSimple(FLATTEN_SIMPLE_FOR_THIN_RANGE);
    range.fitFirstColumn -= 1;
    range.fitFirstRow -= 1;
    ImageProcessArguments_t arguments;
    arguments.firstColumn = range.firstColumn;
    arguments.lastColumn = range.lastColumn;
    arguments.firstRow = range.firstRow;
    arguments.lastRow = range.lastRow;
    arguments.pFirstColumns = &range.fitFirstColumn;
    arguments.pLastColumns = &range.fitLastColumn;
    arguments.pFirstRows = &range.fitFirstRow;
    arguments.pLastRows = &range.fitLastRow;
    arguments.nRectangles = range.nRectangles;
    arguments.iStep = PLANE_FIT_STEP_RANGE;
    arguments.pCoefficients[0] = range.pCoefficientA;
    arguments.pCoefficients[1] = range.pCoefficientB;
    arguments.pCoefficients[2] = range.pCoefficientC;
    return RunPlaneFit(this, arguments);
}

CImageSTM* CImageSTM::FitPlaneInRectangles(int firstColumn, int lastColumn, int firstRow, int lastRow,
                                           int* pFirstColumns, int* pLastColumns, int* pFirstRows,
                                           int* pLastRows, int nRectangles)
{
    ImageProcessArguments_t arguments;
    arguments.firstColumn = firstColumn;
    arguments.lastColumn = lastColumn;
    arguments.firstRow = firstRow;
    arguments.lastRow = lastRow;
    arguments.pFirstColumns = pFirstColumns;
    arguments.pLastColumns = pLastColumns;
    arguments.pFirstRows = pFirstRows;
    arguments.pLastRows = pLastRows;
    arguments.nRectangles = nRectangles;
    arguments.iStep = PLANE_FIT_STEP_RECTANGLES;
    return RunPlaneFit(this, arguments);
}
