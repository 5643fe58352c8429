#include "bench/files/ForeignFileBench.h"

namespace
{
constexpr int SPMLAB_SIDE = 2048;
constexpr std::size_t DATA_AT = 3144;

// An SPMLab image of 2048 x 2048 samples (8 MiB).
std::string SpmLabFile()
{
    const std::size_t pixels = static_cast<std::size_t>(SPMLAB_SIDE) * SPMLAB_SIDE;
    std::string bytes(DATA_AT + pixels * 2, '\0');
    bytes.replace(0, 5, "#R5.0");
    Put(bytes, 604, SPMLAB_SIDE);
    Put(bytes, 608, SPMLAB_SIDE);
    Put(bytes, 624, 1000.0);
    Put(bytes, 640, 1000.0);
    Put(bytes, 648, 0.01);
    bytes.replace(672, 2, "nm");
    for (std::size_t i = 0; i < pixels; ++i)
        Put(bytes, DATA_AT + 2 * i, static_cast<std::uint16_t>(i * 7 % 65521));
    return bytes;
}

void SpmLabRead(benchmark::State& state)
{
    static const BenchFile_t bench("image.tfr", SpmLabFile());
    MeasureForeignRead(state, bench);
}
BENCHMARK(SpmLabRead)->Unit(benchmark::kMillisecond);
} // namespace
