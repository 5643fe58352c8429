#include "process/GraphProcessMeshAverage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/GraphicLayerCenters.h"
#include "data/ImageSTM.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/UnitTexts.h"
#include "process/GraphProcessAutoCorrelation.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// Bounds of the angle at the first lattice point between the second and the third (radians), in
// single precision.
constexpr double MINIMUM_LATTICE_ANGLE = static_cast<double>(0.2617994f);
constexpr double MAXIMUM_LATTICE_ANGLE = static_cast<double>(2.617994f);

bool IsFinite(const CRealPoint& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}
} // namespace

CGraphProcessMeshAverage::CGraphProcessMeshAverage(bool bPeriodic, bool bAverageAll, int iClickedColumn,
                                                   int iClickedRow)
    : m_bPeriodic(bPeriodic), m_bAutoDetect(true), m_iClickedColumn(iClickedColumn),
      m_iClickedRow(iClickedRow), m_bAverageAll(bAverageAll), m_nx(0), m_ny(0)
{
}

CGraphProcessMeshAverage::CGraphProcessMeshAverage(bool bPeriodic, bool bAverageAll, const CRealPoint& p0,
                                                   const CRealPoint& p1, const CRealPoint& p2,
                                                   const CArray<CPoint>& excluded, int nx, int ny)
    : m_bPeriodic(bPeriodic), m_P0(p0), m_P1(p1), m_P2(p2), m_bAutoDetect(false), m_iClickedColumn(0),
      m_iClickedRow(0), m_bAverageAll(bAverageAll), m_nx(nx), m_ny(ny), m_arrExcluded(excluded)
{
}

CGraphProcessMeshAverage::CGraphProcessMeshAverage(const CGraphProcessMeshAverage* pOther)
    : CGraphProcess(pOther), m_bPeriodic(pOther->m_bPeriodic), m_P0(pOther->m_P0), m_P1(pOther->m_P1),
      m_P2(pOther->m_P2), m_bAutoDetect(pOther->m_bAutoDetect), m_iClickedColumn(pOther->m_iClickedColumn),
      m_iClickedRow(pOther->m_iClickedRow), m_bAverageAll(pOther->m_bAverageAll), m_nx(pOther->m_nx),
      m_ny(pOther->m_ny), m_arrExcluded(pOther->m_arrExcluded), m_iOutputColumns(pOther->m_iOutputColumns),
      m_iOutputRows(pOther->m_iOutputRows)
{
}

CGraphProcess* CGraphProcessMeshAverage::CreateClone() const
{
    return new (std::nothrow) CGraphProcessMeshAverage(this);
}

void CGraphProcessMeshAverage::SetOutputSize(int columns, int rows)
{
    m_iOutputColumns = std::max(0, columns);
    m_iOutputRows = std::max(0, rows);
}

bool CGraphProcessMeshAverage::IsCellExcluded(int p, int q) const
{
    for (int i = 0; i < m_arrExcluded.GetSize(); ++i)
        if (m_arrExcluded[i].x == p && m_arrExcluded[i].y == q)
            return true;
    return false;
}

bool CGraphProcessMeshAverage::FindLatticeCenters(const CImageSTM* pImage, int anColumns[3], int anRows[3])
{
    for (int i = 0; i < 3; ++i)
        anColumns[i] = anRows[i] = -1;
    if (!pImage)
        return false;
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    double levels[2] = {pImage->GetMinimum() + 0.5 * pImage->GetZAmplitude().GetValue(nullptr), DBL_MAX};
    auto pWork = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM(pImage));
    if (!pWork || pWork->GetRows() != rows || pWork->GetColumns() != columns)
        return false;
    pWork->SetZAmplitude(CMeasure(1.0, UNIT_TEXT_ARBITRARY));
    pImage->MarkThreshold(nullptr, levels, pWork.get(), CImageSTM::FLOOD_HILLS);
    const int n = pWork->FindHoles(false, 0, 0, false);
    if (n <= 2)
        return false;
    CGraphicLayerCenters centres;
    centres.SetNumberOfCenters(n);
    pWork->GetRegionCentroids(centres.GetCenters(), n);

    // A centroid on the last column or row would map one past the image: it is clamped into it.
    std::vector<int> blobColumns(n);
    std::vector<int> blobRows(n);
    std::vector<double> values(n);
    for (int k = 0; k < n; ++k)
    {
        blobColumns[k] = std::clamp(RoundToNearestInt(columns * centres.GetCenters()[k].x), 0, columns - 1);
        blobRows[k] = std::clamp(RoundToNearestInt(rows * centres.GetCenters()[k].y), 0, rows - 1);
        values[k] = pImage->m_mxData[blobRows[k]][blobColumns[k]];
    }
    int first = -1;
    int second = -1;
    for (int k = 0; k < n; ++k)
    {
        if (!(values[k] > DBL_MIN))
            continue;
        if (first < 0 || values[k] > values[first])
        {
            second = first;
            first = k;
        }
        else if (second < 0 || values[k] > values[second])
            second = k;
    }
    if (first < 0 || second < 0)
        return false;
    int third = -1;
    for (int k = 0; k < n; ++k)
    {
        const bool bSamePixel = (blobColumns[k] == blobColumns[first] && blobRows[k] == blobRows[first]) ||
                                (blobColumns[k] == blobColumns[second] && blobRows[k] == blobRows[second]);
        if (k == first || k == second || bSamePixel || !(values[k] > DBL_MIN))
            continue;
        const double angle = TriangleAngle(blobColumns[first], blobRows[first], blobColumns[second],
                                           blobRows[second], blobColumns[k], blobRows[k]);
        if (angle > MINIMUM_LATTICE_ANGLE && angle < MAXIMUM_LATTICE_ANGLE &&
            (third < 0 || values[k] > values[third]))
            third = k;
    }
    if (third < 0)
        return false;
    const int chosen[3] = {first, second, third};
    for (int i = 0; i < 3; ++i)
    {
        anColumns[i] = blobColumns[chosen[i]];
        anRows[i] = blobRows[chosen[i]];
    }
    return true;
}

void CGraphProcessMeshAverage::Process(CGraphProcessContextInterface* pContext)
{
    CImageSTM* pInput = GetInputImage(pContext);
    if (!pInput)
        return;
    CImageSTM* pOutput = CreateOutputCopy(pContext, pInput, "CGraphProcessMeshAverage::Process");
    if (!pOutput)
        return;
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    const double width = pInput->GetXAmplitude().GetValue(nullptr);
    const double height = pInput->GetYAmplitude().GetValue(nullptr);
    CRealPoint p0 = m_P0;
    CRealPoint p1 = m_P1;
    CRealPoint p2 = m_P2;
    if (m_bAutoDetect)
    {
        CGraphProcessAutoCorrelation correlation(false, false, false);
        std::unique_ptr<CGraph> pCorrelation(RunGraphProcessOutput(correlation, pInput, false));
        int anColumns[3];
        int anRows[3];
        if (!pCorrelation ||
            !FindLatticeCenters(static_cast<CImageSTM*>(pCorrelation.get()), anColumns, anRows))
        {
            pContext->SetResult(GRAPH_PROCESS_RESULT_NO_INPUT);
            return;
        }
        const int columnShift = m_iClickedColumn - anColumns[0];
        const int rowShift = m_iClickedRow - anRows[0];
        CRealPoint* points[3] = {&p0, &p1, &p2};
        for (int i = 0; i < 3; ++i)
        {
            const int column = anColumns[i] + columnShift;
            const int row = anRows[i] - rowShift;
            *points[i] = CRealPoint(column * width / columns, (rows - 1 - row) * height / rows);
        }
    }
    const CRealPoint a = p1 - p0;
    const CRealPoint b = p2 - p0;
    const double area = a.x * b.y - a.y * b.x;
    if (!IsFinite(p0) || !IsFinite(p1) || !IsFinite(p2) || area == 0.0 || !std::isfinite(area) ||
        width == 0.0 || height == 0.0)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NO_INPUT);
        return;
    }
    const LatticeFrame_t frame = {p0.x, p0.y, a.x, a.y, b.x, b.y};

    int c = columns;
    int k = rows;
    int x0 = 0;
    int y0 = 0;
    const bool bRepeat = m_nx != 0 && m_ny != 0;
    if (!m_bPeriodic || bRepeat)
    {
        const double xs[4] = {p0.x, p0.x + a.x, p0.x + b.x, p0.x + a.x + b.x};
        const double ys[4] = {p0.y, p0.y + a.y, p0.y + b.y, p0.y + a.y + b.y};
        const double minX = *std::min_element(xs, xs + 4);
        const double maxX = *std::max_element(xs, xs + 4);
        const double minY = *std::min_element(ys, ys + 4);
        const double maxY = *std::max_element(ys, ys + 4);
        c = static_cast<int>(std::ceil(columns * std::fabs(maxX - minX) / width));
        k = static_cast<int>(std::ceil(rows * std::fabs(maxY - minY) / height));
        x0 = RoundToNearestInt(columns * minX / width);
        y0 = RoundToNearestInt(rows * minY / height);
        if (bRepeat)
        {
            c *= std::abs(m_nx);
            k *= std::abs(m_ny);
        }
    }
    if (m_bPeriodic && m_iOutputColumns > 0 && m_iOutputRows > 0)
    {
        c = m_iOutputColumns;
        k = m_iOutputRows;
        x0 = 0;
        y0 = 0;
    }
    pOutput->SetSize(k, c);
    if (c < 1 || k < 1 || pOutput->GetRows() != k || pOutput->GetColumns() != c)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pOutput->ZeroData();

    // The cells that can hold a pixel of the image: from its four corners.
    double minS = DBL_MAX;
    double maxS = -DBL_MAX;
    double minT = DBL_MAX;
    double maxT = -DBL_MAX;
    const int corners[4][2] = {{0, 0}, {columns - 1, 0}, {columns - 1, rows - 1}, {0, rows - 1}};
    for (const auto& corner : corners)
    {
        double s = 0.0;
        double t = 0.0;
        PixelToLattice(columns, rows, frame, width, height, corner[0], corner[1], &s, &t);
        minS = std::min(minS, s);
        maxS = std::max(maxS, s);
        minT = std::min(minT, t);
        maxT = std::max(maxT, t);
    }
    const int firstP = static_cast<int>(std::floor(minS));
    const int lastP = static_cast<int>(std::ceil(maxS));
    const int firstQ = static_cast<int>(std::floor(minT));
    const int lastQ = static_cast<int>(std::ceil(maxT));

    pContext->SetTotal(k, nullptr);
    for (int j = 0; j < k; ++j)
    {
        if (!StepProgress(pContext))
            return;
        for (int i = 0; i < c; ++i)
        {
            double s = 0.0;
            double t = 0.0;
            PixelToLattice(columns, rows, frame, width, height, x0 + i, y0 + j, &s, &t);
            if (!m_bPeriodic && (s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0))
                continue;
            const double fracS = s - std::floor(s);
            const double fracT = t - std::floor(t);
            const int wholeS = static_cast<int>(std::floor(s));
            const int wholeT = static_cast<int>(std::floor(t));
            double sum = 0.0;
            int count = 0;
            for (int p = firstP; p <= lastP; ++p)
                for (int q = firstQ; q <= lastQ; ++q)
                {
                    int anPixel[2];
                    LatticeToPixel(columns, rows, frame, width, height, fracS + p, fracT + q, anPixel);
                    if (!pInput->IsInside(anPixel[0], anPixel[1]))
                        continue;
                    if (!m_bAverageAll &&
                        (m_bPeriodic ? IsCellExcluded(p + wholeS, q + wholeT) : IsCellExcluded(p, q)))
                        continue;
                    sum += pInput->m_mxData[anPixel[1]][columns - 1 - anPixel[0]];
                    ++count;
                }
            if (count > 0)
                pOutput->m_mxData[j][c - 1 - i] = sum / count;
        }
    }
    pOutput->SetXAmplitude(
        CMeasure(pInput->GetXAmplitude().GetValue(nullptr) * c / columns, pInput->GetXAmplitude().GetUnit()));
    pOutput->SetYAmplitude(
        CMeasure(pInput->GetYAmplitude().GetValue(nullptr) * k / rows, pInput->GetYAmplitude().GetUnit()));
    pOutput->UpdateZAmplitude();
    pContext->SetFinished(true);
}
