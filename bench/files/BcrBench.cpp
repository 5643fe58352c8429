#include "bench/files/ForeignFileBench.h"

namespace
{
constexpr int BCR_SIDE = 2048;
constexpr std::size_t DATA_AT = 2048;

// A BCR image of 2048 x 2048 floats (16 MiB).
std::string BcrFile()
{
    const std::size_t pixels = static_cast<std::size_t>(BCR_SIDE) * BCR_SIDE;
    std::string bytes(DATA_AT + pixels * 4, '\0');
    const std::string header = "fileformat = bcrf\nxpixels = 2048\nypixels = 2048\nxlength = 1000\n"
                               "ylength = 1000\nbit2nm = 0.01\nintelmode = 1\n";
    bytes.replace(0, header.size(), header);
    for (std::size_t i = 0; i < pixels; ++i)
        Put(bytes, DATA_AT + 4 * i, static_cast<float>(i * 7 % 65521));
    return bytes;
}

void BcrRead(benchmark::State& state)
{
    static const BenchFile_t bench("image.bcr", BcrFile());
    MeasureForeignRead(state, bench);
}
BENCHMARK(BcrRead)->Unit(benchmark::kMillisecond);
} // namespace
