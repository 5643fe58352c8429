#include "fuzz/IsoSurfaceFuzzBuilder.h"

#include <cstddef>
#include <vector>

#include "data/Graph.h"
#include "files/IsoSurfaceBuilder.h"

namespace
{
class CFuzzIsoSurface : public CIsoSurfaceBuilder
{
public:
    void SetLatticeVectors(const double[3][3]) override {}
    void CopyLatticeToFloats() override {}
    void SetGridSize(int nx, int ny, int nz) override
    {
        m_size[0] = nx;
        m_size[1] = ny;
        m_size[2] = nz;
    }
    bool AllocateGrid() override
    {
        m_grid.assign(static_cast<std::size_t>(m_size[0]) * m_size[1] * m_size[2], 0.0f);
        return true;
    }
    void SetGridValue(int x, int y, int z, float value) override
    {
        m_grid.at((static_cast<std::size_t>(z) * m_size[1] + y) * m_size[0] + x) = value;
    }
    void SetGridFlag() override {}
    void Update() override {}
    void ReadCompanionAtoms(const CString&) override {}
    void SetAtomCount(int nAtoms) override { m_nAtoms = nAtoms; }
    bool AllocateAtoms() override
    {
        m_atoms.assign(static_cast<std::size_t>(m_nAtoms) * 4, 0.0);
        return true;
    }
    void SetAtom(int iAtom, int iSpecies, const double alfPosition[3]) override
    {
        const std::size_t at = static_cast<std::size_t>(iAtom) * 4;
        m_atoms.at(at) = iSpecies;
        for (std::size_t i = 0; i < 3; ++i)
            m_atoms.at(at + 1 + i) = alfPosition[i];
    }
    void DeriveAtomColour(int) override {}
    void DeriveAtomRadius(int) override {}
    void SetAtomFlags(int) override {}
    void FindBonds() override {}
    void PrepareAtoms() override {}
    void SetAtomsFlag() override {}
    CGraph* ReleaseGraph() override { return new CGraph; }

private:
    int m_size[3] = {};
    std::vector<float> m_grid;
    int m_nAtoms = 0;
    std::vector<double> m_atoms;
};
} // namespace

std::unique_ptr<CIsoSurfaceBuilder> MakeFuzzIsoSurface()
{
    return std::make_unique<CFuzzIsoSurface>();
}
