#include "bench/files/ForeignFileBench.h"
#include "files/NtMdtBytes.h"

namespace
{
constexpr unsigned MDT_SIDE = 2048;
constexpr std::size_t FRAME_AT = 33;

// An NT-MDT file of one scanned frame of 2048 x 2048 samples (8 MiB).
std::string NtMdtFile()
{
    const std::size_t pixels = std::size_t{MDT_SIDE} * MDT_SIDE;
    std::string bytes = ntmdt_bytes::MdtFile(0, {ntmdt_bytes::ScannedFrame(MDT_SIDE, MDT_SIDE, {})});
    const std::size_t dataAt = bytes.size();
    bytes.resize(dataAt + pixels * 2, '\0');
    Put(bytes, FRAME_AT, static_cast<std::int32_t>(bytes.size() - FRAME_AT));
    for (std::size_t i = 0; i < pixels; ++i)
        Put(bytes, dataAt + 2 * i, static_cast<std::int16_t>(i * 7 % 65521 - 32000));
    return bytes;
}

void NtMdtRead(benchmark::State& state)
{
    static const BenchFile_t bench("image.mdt", NtMdtFile());
    MeasureForeignRead(state, bench);
}
BENCHMARK(NtMdtRead)->Unit(benchmark::kMillisecond);
} // namespace
