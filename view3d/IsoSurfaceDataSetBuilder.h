#pragma once

#include <memory>

#include "data/ImageIsoSurface.h"
#include "files/IsoSurfaceBuilder.h"

// Fills an iso-surface image from the grid, cube and atom readers: the cell in Bohr, the grid,
// the atoms with their automatic colours and radii; the finished image carries the triangles of
// its initial iso value.
class CIsoSurfaceDataSetBuilder : public CIsoSurfaceBuilder
{
public:
    CIsoSurfaceDataSetBuilder();

    // The maker the readers are given.
    static std::unique_ptr<CIsoSurfaceBuilder> Make();

    void SetLatticeVectors(const double alfVectors[3][3]) override;
    void CopyLatticeToFloats() override;
    void SetGridSize(int nx, int ny, int nz) override;
    bool AllocateGrid() override;
    void SetGridValue(int x, int y, int z, float value) override;
    void SetGridValues(const int size[3], LONGLONG llFirst, const float* pValues, LONGLONG llCount) override;
    void SetGridFlag() override {}
    void Update() override;
    void ReadCompanionAtoms(const CString& path) override;
    void SetAtomCount(int nAtoms) override;
    bool AllocateAtoms() override;
    void SetAtom(int iAtom, int iSpecies, const double alfPosition[3]) override;
    void DeriveAtomColour(int iAtom) override;
    void DeriveAtomRadius(int iAtom) override;
    void SetAtomFlags(int iAtom) override;
    void FindBonds() override;
    void PrepareAtoms() override;
    void SetAtomsFlag() override;
    CGraph* ReleaseGraph() override;

private:
    bool IsAtom(int iAtom) const;

    std::unique_ptr<CImageIsoSurface> m_pSurface;
};
