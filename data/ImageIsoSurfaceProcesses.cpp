#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageIsoSurface.h"
#include "foundation/GeometryHelpers.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/ui/WaitCursor.h"

namespace
{
// The grid index taken into 0 .. n - 1 for any offset, negative ones too.
int Wrap(LONGLONG index, int n)
{
    const LONGLONG wrapped = index % n;
    return static_cast<int>(wrapped < 0 ? wrapped + n : wrapped);
}

// The Bohr cell's inverse, false (with a log line) when the cell is singular.
bool InverseOfCell(const double matrix[9], double inverse[9], const char* pszCaller)
{
    Inverse3x3(matrix, inverse);
    for (int k = 0; k < 9; ++k)
        if (!std::isfinite(inverse[k]))
        {
            LogMessage("[CImageIsoSurface::%s] The cell is singular: the atoms stay where they are",
                       pszCaller);
            return false;
        }
    return true;
}

void Multiply(const double matrix[9], const double in[3], double out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = matrix[3 * r] * in[0] + matrix[3 * r + 1] * in[1] + matrix[3 * r + 2] * in[2];
}

std::unique_ptr<CImageIsoSurface> CopyOf(const CImageIsoSurface& source)
{
    auto pCopy = std::unique_ptr<CImageIsoSurface>(new (std::nothrow) CImageIsoSurface(source));
    if (!pCopy || (source.m_pfData && !pCopy->m_pfData))
        return nullptr;
    return pCopy;
}
} // namespace

CImageIsoSurface* CImageIsoSurface::NewSurfaceLike(int nx, int ny, int nz) const
{
    auto pSurface = std::unique_ptr<CImageIsoSurface>(new (std::nothrow) CImageIsoSurface);
    if (!pSurface)
        return nullptr;
    pSurface->m_strTitle = m_strTitle;
    pSurface->m_strSourceName = m_strSourceName;
    pSurface->m_3DParam.Copy(m_3DParam);
    pSurface->m_iCellsV1 = m_iCellsV1;
    pSurface->m_iCellsV2 = m_iCellsV2;
    pSurface->m_iCellsV3 = m_iCellsV3;
    pSurface->m_lfIsoValue = m_lfIsoValue;
    pSurface->SetPalette(m_pPalette);
    pSurface->m_iNx = nx;
    pSurface->m_iNy = ny;
    pSurface->m_iNz = nz;
    if (!pSurface->AllocateData())
        return nullptr;
    return pSurface.release();
}

CImageIsoSurface* CImageIsoSurface::ReverseZ() const
{
    std::unique_ptr<CImageIsoSurface> pResult = CopyOf(*this);
    if (!pResult || !m_pfData)
        return nullptr;
    for (int z = 0; z < m_iNz; ++z)
        for (int y = 0; y < m_iNy; ++y)
            for (int x = 0; x < m_iNx; ++x)
                pResult->SetValue(x, y, z, GetValue(x, y, m_iNz - 1 - z));
    double matrix[9];
    double inverse[9];
    GetBohrMatrix(matrix);
    if (pResult->m_bAtoms && pResult->m_plfAtomPositions && InverseOfCell(matrix, inverse, "ReverseZ"))
    {
        for (int i = 0; i < pResult->m_iAtoms; ++i)
        {
            double* pPosition = &pResult->m_plfAtomPositions[3 * static_cast<std::size_t>(i)];
            double fractions[3];
            Multiply(inverse, pPosition, fractions);
            fractions[2] = -fractions[2];
            Multiply(matrix, fractions, pPosition);
        }
        pResult->WrapAtomsIntoCell();
        pResult->ComputeBonds();
    }
    pResult->ExtractIsoSurface(m_lfIsoValue, true);
    return pResult.release();
}

CImageIsoSurface* CImageIsoSurface::ShiftData(int ox, int oy, int oz) const
{
    std::unique_ptr<CImageIsoSurface> pResult = CopyOf(*this);
    if (!pResult || !m_pfData)
        return nullptr;
    // Offsets of whole periods, negative ones too, come down to one step within the grid.
    ox = Wrap(ox, m_iNx);
    oy = Wrap(oy, m_iNy);
    oz = Wrap(oz, m_iNz);
    for (int z = 0; z < m_iNz; ++z)
        for (int y = 0; y < m_iNy; ++y)
            for (int x = 0; x < m_iNx; ++x)
                pResult->SetValue(Wrap(LONGLONG{x} + ox, m_iNx), Wrap(LONGLONG{y} + oy, m_iNy),
                                  Wrap(LONGLONG{z} + oz, m_iNz), GetValue(x, y, z));
    if (pResult->m_bAtoms && pResult->m_plfAtomPositions)
    {
        const double fx = static_cast<double>(ox) / m_iNx;
        const double fy = static_cast<double>(oy) / m_iNy;
        const double fz = static_cast<double>(oz) / m_iNz;
        for (int i = 0; i < pResult->m_iAtoms; ++i)
            for (int k = 0; k < 3; ++k)
                pResult->m_plfAtomPositions[3 * static_cast<std::size_t>(i) + k] +=
                    fx * m_lfV1[k] + fy * m_lfV2[k] + fz * m_lfV3[k];
        pResult->WrapAtomsIntoCell();
        pResult->ComputeBonds();
    }
    pResult->ExtractIsoSurface(m_lfIsoValue, true);
    return pResult.release();
}

CImageIsoSurface* CImageIsoSurface::ExchangeAxes(const int order[3]) const
{
    if (!m_pfData)
        return nullptr;
    const int counts[3] = {m_iNx, m_iNy, m_iNz};
    std::unique_ptr<CImageIsoSurface> pResult(
        NewSurfaceLike(counts[order[0]], counts[order[1]], counts[order[2]]));
    if (!pResult)
        return nullptr;
    int n[3];
    int old[3];
    for (n[2] = 0; n[2] < pResult->m_iNz; ++n[2])
        for (n[1] = 0; n[1] < pResult->m_iNy; ++n[1])
            for (n[0] = 0; n[0] < pResult->m_iNx; ++n[0])
            {
                for (int a = 0; a < 3; ++a)
                    old[order[a]] = n[a];
                pResult->SetValue(n[0], n[1], n[2], GetValue(old[0], old[1], old[2]));
            }
    // New vector a is old vector order[a], its components exchanged the same way.
    const float* const floats[3] = {m_fV1, m_fV2, m_fV3};
    const double* const doubles[3] = {m_lfV1, m_lfV2, m_lfV3};
    float* const newFloats[3] = {pResult->m_fV1, pResult->m_fV2, pResult->m_fV3};
    double* const newDoubles[3] = {pResult->m_lfV1, pResult->m_lfV2, pResult->m_lfV3};
    const int cells[3] = {m_iCellsV1, m_iCellsV2, m_iCellsV3};
    int* const newCells[3] = {&pResult->m_iCellsV1, &pResult->m_iCellsV2, &pResult->m_iCellsV3};
    for (int a = 0; a < 3; ++a)
    {
        for (int k = 0; k < 3; ++k)
        {
            newFloats[a][k] = floats[order[a]][order[k]];
            newDoubles[a][k] = doubles[order[a]][order[k]];
        }
        *newCells[a] = cells[order[a]];
    }
    pResult->ExtractIsoSurface(m_lfIsoValue, true);
    return pResult.release();
}

CImageIsoSurface* CImageIsoSurface::ChangeXForZ() const
{
    constexpr int ORDER[3] = {2, 1, 0};
    return ExchangeAxes(ORDER);
}

CImageIsoSurface* CImageIsoSurface::ChangeYForZ() const
{
    constexpr int ORDER[3] = {0, 2, 1};
    return ExchangeAxes(ORDER);
}

CImageIsoSurface* CImageIsoSurface::Resample(int nx, int ny, int nz, bool bShowProgress) const
{
    if (!m_pfData || nx < 1 || ny < 1 || nz < 1 || nx > m_iNx || ny > m_iNy || nz > m_iNz)
        return nullptr;
    std::unique_ptr<CImageIsoSurface> pResult(NewSurfaceLike(nx, ny, nz));
    if (!pResult)
        return nullptr;
    std::copy_n(m_fV1, 3, pResult->m_fV1);
    std::copy_n(m_fV2, 3, pResult->m_fV2);
    std::copy_n(m_fV3, 3, pResult->m_fV3);
    std::copy_n(m_lfV1, 3, pResult->m_lfV1);
    std::copy_n(m_lfV2, 3, pResult->m_lfV2);
    std::copy_n(m_lfV3, 3, pResult->m_lfV3);
    pResult->m_iSphereQuality = m_iSphereQuality;
    // Each new index reads the old one nearest to it; the step is summed, not multiplied.
    auto sources = [](int nNew, int nOld)
    {
        std::vector<int> indexes(static_cast<std::size_t>(nNew));
        const double lfStep = static_cast<double>(nOld) / nNew;
        double lfPosition = 0.0;
        for (int& index : indexes)
        {
            index = std::clamp(RoundToNearestInt(lfPosition), 0, nOld - 1);
            lfPosition += lfStep;
        }
        return indexes;
    };
    const std::vector<int> xs = sources(nx, m_iNx);
    const std::vector<int> ys = sources(ny, m_iNy);
    const std::vector<int> zs = sources(nz, m_iNz);
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x)
                pResult->SetValue(x, y, z,
                                  GetValue(xs[static_cast<std::size_t>(x)], ys[static_cast<std::size_t>(y)],
                                           zs[static_cast<std::size_t>(z)]));
    pResult->ExtractIsoSurface(m_lfIsoValue, bShowProgress);
    if (m_bAtoms)
        pResult->CopyAtomsFrom(*this);
    return pResult.release();
}

CImageIsoSurface* CImageIsoSurface::CreateReducedCopy() const
{
    CWaitCursor wait;
    const int m = std::max({m_iNx, m_iNy, m_iNz});
    int nx = m_iNx;
    int ny = m_iNy;
    int nz = m_iNz;
    if (m > REDUCED_COPY_SIDE)
    {
        const double lfFactor = m * (1.0 / REDUCED_COPY_SIDE);
        for (int* pCount : {&nx, &ny, &nz})
            *pCount = std::max(1, RoundToNearestInt(*pCount / lfFactor));
    }
    return Resample(nx, ny, nz, false);
}
