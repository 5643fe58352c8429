#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/files/ForeignFileBench.h"
#include "data/ImageIsoSurface.h"
#include "files/IsoSurfaceBuilder.h"
#include "platform/win/File.h"
#include "view3d/IsoSurfaceDataSetBuilder.h"

namespace
{
constexpr int GRID_SIDE = 128;

// A 128^3 grid file as the volume image writes it: a spherical density about the cell's centre.
std::string WrittenGrid()
{
    const CBenchFolder& folder = Folder();
    const std::string path = folder.PathOf("written.ldos");
    CImageIsoSurface surface;
    surface.m_lfV1[0] = surface.m_lfV2[1] = surface.m_lfV3[2] = 20.0;
    surface.m_iNx = surface.m_iNy = surface.m_iNz = GRID_SIDE;
    if (!surface.AllocateData())
        return {};
    for (int z = 0; z < GRID_SIDE; ++z)
        for (int y = 0; y < GRID_SIDE; ++y)
            for (int x = 0; x < GRID_SIDE; ++x)
            {
                const double r = std::hypot(x - 64.0, y - 64.0, z - 64.0);
                surface.SetValue(x, y, z, static_cast<float>(std::exp(-r / 16.0)));
            }
    {
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) || !surface.Serialize(&file))
            return {};
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The grid file opened as the program opens it, with the data set builder of the 3D view, which
// also extracts the surface of the initial iso value; the yardstick reads the same bytes with the
// C library into new memory.
void LdosGridRead(benchmark::State& state)
{
    static const BenchFile_t bench("grid.ldos", WrittenGrid());
    SetIsoSurfaceBuilderMaker(&CIsoSurfaceDataSetBuilder::Make);
    MeasureForeignRead(state, bench);
    SetIsoSurfaceBuilderMaker(nullptr);
}
BENCHMARK(LdosGridRead)->Unit(benchmark::kMillisecond);
} // namespace
