#include "view3d/IsoSurfaceDataSetBuilder.h"

#include <algorithm>

CIsoSurfaceDataSetBuilder::CIsoSurfaceDataSetBuilder() : m_pSurface(std::make_unique<CImageIsoSurface>()) {}

std::unique_ptr<CIsoSurfaceBuilder> CIsoSurfaceDataSetBuilder::Make()
{
    return std::make_unique<CIsoSurfaceDataSetBuilder>();
}

void CIsoSurfaceDataSetBuilder::SetLatticeVectors(const double alfVectors[3][3])
{
    std::copy_n(alfVectors[0], 3, m_pSurface->m_lfV1);
    std::copy_n(alfVectors[1], 3, m_pSurface->m_lfV2);
    std::copy_n(alfVectors[2], 3, m_pSurface->m_lfV3);
}

void CIsoSurfaceDataSetBuilder::CopyLatticeToFloats()
{
    m_pSurface->ConvertVectorsToAngstrom();
}

void CIsoSurfaceDataSetBuilder::SetGridSize(int nx, int ny, int nz)
{
    m_pSurface->m_iNx = nx;
    m_pSurface->m_iNy = ny;
    m_pSurface->m_iNz = nz;
}

bool CIsoSurfaceDataSetBuilder::AllocateGrid()
{
    return m_pSurface->AllocateData();
}

void CIsoSurfaceDataSetBuilder::SetGridValue(int x, int y, int z, float value)
{
    m_pSurface->SetValue(x, y, z, value);
}

void CIsoSurfaceDataSetBuilder::SetGridValues(const int size[3], LONGLONG llFirst, const float* pValues,
                                              LONGLONG llCount)
{
    const CImageIsoSurface& surface = *m_pSurface;
    const LONGLONG llPoints = LONGLONG{surface.m_iNx} * surface.m_iNy * surface.m_iNz;
    // The surface's own layout is the readers' one: a straight copy, within its grid.
    if (!surface.m_pfData || size[0] != surface.m_iNx || size[1] != surface.m_iNy || llFirst < 0 ||
        llCount < 0 || llFirst + llCount > llPoints)
    {
        CIsoSurfaceBuilder::SetGridValues(size, llFirst, pValues, llCount);
        return;
    }
    std::copy_n(pValues, llCount, &m_pSurface->m_pfData[static_cast<std::size_t>(llFirst)]);
}

void CIsoSurfaceDataSetBuilder::Update()
{
    m_pSurface->ConvertVectorsToAngstrom();
}

void CIsoSurfaceDataSetBuilder::ReadCompanionAtoms(const CString& path)
{
    m_pSurface->ReadXVFile(path);
}

void CIsoSurfaceDataSetBuilder::SetAtomCount(int nAtoms)
{
    m_pSurface->m_iAtoms = std::max(nAtoms, 0);
}

bool CIsoSurfaceDataSetBuilder::AllocateAtoms()
{
    if (m_pSurface->AllocateAtoms())
        return true;
    m_pSurface->m_iAtoms = 0;
    return false;
}

bool CIsoSurfaceDataSetBuilder::IsAtom(int iAtom) const
{
    return m_pSurface->m_piAtomicNumbers && iAtom >= 0 && iAtom < m_pSurface->m_iAtoms;
}

void CIsoSurfaceDataSetBuilder::SetAtom(int iAtom, int iSpecies, const double alfPosition[3])
{
    if (!IsAtom(iAtom))
        return;
    m_pSurface->m_piAtomicNumbers[iAtom] = iSpecies;
    std::copy_n(alfPosition, 3, &m_pSurface->m_plfAtomPositions[3 * static_cast<std::size_t>(iAtom)]);
}

void CIsoSurfaceDataSetBuilder::DeriveAtomColour(int iAtom)
{
    if (IsAtom(iAtom))
        m_pSurface->m_pAtomColors[iAtom] =
            CImageIsoSurface::GetAutoAtomColor(m_pSurface->m_piAtomicNumbers[iAtom]);
}

void CIsoSurfaceDataSetBuilder::DeriveAtomRadius(int iAtom)
{
    if (IsAtom(iAtom))
        m_pSurface->m_plfAtomRadii[iAtom] =
            CImageIsoSurface::GetAutoAtomRadius(m_pSurface->m_piAtomicNumbers[iAtom]);
}

void CIsoSurfaceDataSetBuilder::SetAtomFlags(int iAtom)
{
    if (!IsAtom(iAtom))
        return;
    m_pSurface->m_pbAtomColorAuto[iAtom] = 1;
    m_pSurface->m_pbAtomRadiusAuto[iAtom] = 1;
    m_pSurface->m_pbAtomVisible[iAtom] = 1;
}

void CIsoSurfaceDataSetBuilder::FindBonds()
{
    m_pSurface->ComputeBonds();
}

void CIsoSurfaceDataSetBuilder::PrepareAtoms()
{
    m_pSurface->WrapAtomsIntoCell();
}

void CIsoSurfaceDataSetBuilder::SetAtomsFlag()
{
    m_pSurface->m_bAtoms = m_pSurface->m_piAtomicNumbers != nullptr;
}

CGraph* CIsoSurfaceDataSetBuilder::ReleaseGraph()
{
    // The surface of the initial iso value, without a progress display: readers may run off the
    // GUI thread.
    m_pSurface->ExtractIsoSurface(m_pSurface->m_lfIsoValue, false);
    return m_pSurface.release();
}
