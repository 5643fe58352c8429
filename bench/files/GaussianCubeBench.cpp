#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/files/ForeignFileBench.h"
#include "files/IsoSurfaceBuilder.h"

namespace
{
constexpr int CUBE_SIDE = 128;

// A data set that keeps the grid and ignores the rest, as the 3D view's does at its simplest.
class GridOnlyIsoSurface : public CIsoSurfaceBuilder
{
public:
    void SetLatticeVectors(const double[3][3]) override {}
    void CopyLatticeToFloats() override {}
    void SetGridSize(int nx, int ny, int nz) override
    {
        m_ny = ny;
        m_nz = nz;
        m_count = static_cast<std::size_t>(nx) * ny * nz;
    }
    bool AllocateGrid() override
    {
        m_grid.assign(m_count, 0.0F);
        return true;
    }
    void SetGridValue(int x, int y, int z, float value) override
    {
        m_grid[(static_cast<std::size_t>(x) * m_ny + y) * m_nz + z] = value;
    }
    void SetGridFlag() override {}
    void Update() override {}
    void ReadCompanionAtoms(const CString&) override {}
    void SetAtomCount(int) override {}
    bool AllocateAtoms() override { return true; }
    void SetAtom(int, int, const double[3]) override {}
    void DeriveAtomColour(int) override {}
    void DeriveAtomRadius(int) override {}
    void SetAtomFlags(int) override {}
    void FindBonds() override {}
    void PrepareAtoms() override {}
    void SetAtomsFlag() override {}
    CGraph* ReleaseGraph() override { return new CGraph; }

private:
    int m_ny = 0;
    int m_nz = 0;
    std::size_t m_count = 0;
    std::vector<float> m_grid;
};

std::unique_ptr<CIsoSurfaceBuilder> MakeGridOnly()
{
    return std::make_unique<GridOnlyIsoSurface>();
}

// A cube file of 128^3 values written as the electronic-structure codes write them, six a line.
struct BenchCube_t
{
    BenchCube_t()
    {
        text = "Gaussian Cube file" + std::string(240, ' ') + "\ncomment\n1 0.0 0.0 0.0\n";
        for (int a = 0; a < 3; ++a)
            text += "128 " +
                    std::string(a == 0   ? "0.2 0.0 0.0"
                                : a == 1 ? "0.0 0.2 0.0"
                                         : "0.0 0.0 0.2") +
                    "\n";
        text += "6 0.0 1.0 1.0 1.0\n";
        valuesAt = text.size();
        char number[32];
        const std::size_t count = static_cast<std::size_t>(CUBE_SIDE) * CUBE_SIDE * CUBE_SIDE;
        for (std::size_t i = 0; i < count; ++i)
        {
            std::snprintf(number, sizeof(number), " %.5E%s",
                          (static_cast<double>(i % 9973) - 4986.0) * 1.7e-4, i % 6 == 5 ? "\n" : "");
            text += number;
        }
    }
    std::string text;
    std::size_t valuesAt = 0;
};

// Yardstick: the file read whole, then a plain strtof loop over the same text into a grid.
bool StrtofLoop(const BenchFile_t& file, std::size_t valuesAt)
{
    const std::string bytes = ReadWholeFile(file.path, file.fileSize);
    std::vector<float> grid(static_cast<std::size_t>(CUBE_SIDE) * CUBE_SIDE * CUBE_SIDE);
    const char* p = bytes.c_str() + valuesAt;
    for (float& value : grid)
    {
        char* pEnd = nullptr;
        value = std::strtof(p, &pEnd);
        p = pEnd;
    }
    benchmark::DoNotOptimize(grid.data());
    return !bytes.empty();
}

void GaussianCubeRead(benchmark::State& state)
{
    static const BenchCube_t cube;
    static const BenchFile_t bench("density.cube", cube.text);
    SetIsoSurfaceBuilderMaker(&MakeGridOnly);
    MeasureForeignRead(state, bench, [](const BenchFile_t& file) { return StrtofLoop(file, cube.valuesAt); });
    SetIsoSurfaceBuilderMaker(nullptr);
}
BENCHMARK(GaussianCubeRead)->Unit(benchmark::kMillisecond);
} // namespace
