#include <memory>

#include "bench/files/ForeignFileBench.h"
#include "foundation/Mx.h"

namespace
{
constexpr int DME_SIDE = 1024;
constexpr int DATA_OFFSET = 3300;

// A DME file of 1024 x 1024 values (2 MiB of pixels).
std::string DmeFile()
{
    const std::size_t pixels = static_cast<std::size_t>(DME_SIDE) * DME_SIDE;
    std::string bytes(DATA_OFFSET + pixels * 2 + DME_SIDE * 2, '\0');
    bytes.replace(0, 6, "RSCOPE");
    Put(bytes, 10, static_cast<short>(DATA_OFFSET));
    Put(bytes, 306, DME_SIDE);
    Put(bytes, 310, DME_SIDE);
    // 1.0 as a 6-byte real for the sizes, the bias and the height scale.
    for (const std::size_t field : {314u, 320u, 376u, 3291u})
        bytes[field] = static_cast<char>(129);
    for (std::size_t i = 0; i < pixels; ++i)
        Put(bytes, DATA_OFFSET + 2 * i, static_cast<short>(i % 30011 - 15000));
    return bytes;
}

const BenchFile_t& Dme()
{
    static const BenchFile_t file("image.dme", DmeFile());
    return file;
}

// The least that a reader whose image holds doubles does: the plain read into new memory, then
// every value stored as a double into a new matrix of the image's size.
bool ReadRawFileIntoDoubles(const BenchFile_t& bench)
{
    const std::size_t values = (bench.fileSize + 1) / 2;
    std::unique_ptr<short[]> pFile(new short[values]);
    if (!ReadRawFile(bench.path, reinterpret_cast<char*>(pFile.get()), bench.fileSize))
        return false;
    CMx<double> matrix;
    if (!matrix.Allocate(DME_SIDE, DME_SIDE))
        return false;
    const short* pPixels = pFile.get() + DATA_OFFSET / 2;
    for (int r = 0; r < DME_SIDE; ++r)
    {
        double* pRow = matrix[r];
        const short* pValues = pPixels + static_cast<std::size_t>(r) * DME_SIDE;
        for (int c = 0; c < DME_SIDE; ++c)
            pRow[c] = pValues[c];
    }
    benchmark::DoNotOptimize(matrix[DME_SIDE - 1]);
    return true;
}

void DmeRead(benchmark::State& state)
{
    MeasureForeignRead(state, Dme());
}
BENCHMARK(DmeRead)->Unit(benchmark::kMillisecond);

// Yardstick: that read and the pixels stored as doubles, the floor of any reader of the format
// into the program's images.
void DmeReadAgainstStoringDoubles(benchmark::State& state)
{
    MeasureForeignRead(state, Dme(), ReadRawFileIntoDoubles);
}
BENCHMARK(DmeReadAgainstStoringDoubles)->Unit(benchmark::kMillisecond);
} // namespace
