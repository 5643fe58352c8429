#include "bench/files/ForeignFileBench.h"

namespace
{
// Both images are 2048 x 2048.
constexpr int QUESANT_SIDE = 2048;
constexpr int IMAGE_OFFSET = 400;

// A Quesant file of 2048 x 2048 values (8 MiB of pixels).
std::string QuesantFile()
{
    const std::size_t pixels = static_cast<std::size_t>(QUESANT_SIDE) * QUESANT_SIDE;
    std::string bytes(IMAGE_OFFSET + 2 + pixels * 2, '\0');
    const struct
    {
        const char* pszTag;
        int iOffset;
    } entries[] = {{"SDES", 72}, {"IMAG", IMAGE_OFFSET}, {"IMGP", 340}, {"HARD", 360}};
    for (std::size_t i = 0; i < std::size(entries); ++i)
    {
        bytes.replace(8 + 8 * i, 4, entries[i].pszTag);
        Put(bytes, 12 + 8 * i, entries[i].iOffset);
    }
    Put(bytes, 348, 0.001f);
    Put(bytes, 360, 10.0f);
    Put(bytes, IMAGE_OFFSET, static_cast<short>(QUESANT_SIDE));
    for (std::size_t i = 0; i < pixels; ++i)
        Put(bytes, IMAGE_OFFSET + 2 + 2 * i, static_cast<short>(i % 30011 - 15000));
    return bytes;
}

// A Burleigh file of the float 3.1 form with 2048 x 2048 heights at its end.
std::string BurleighFile()
{
    const std::size_t pixels = static_cast<std::size_t>(QUESANT_SIDE) * QUESANT_SIDE;
    std::string bytes(34 + pixels * 2, '\0');
    bytes.replace(0, 4, "ffF@");
    Put(bytes, 6, static_cast<short>(QUESANT_SIDE));
    Put(bytes, 8, static_cast<short>(QUESANT_SIDE));
    Put(bytes, 22, 10000);
    Put(bytes, 26, 10000);
    Put(bytes, 30, 500);
    for (std::size_t i = 0; i < pixels; ++i)
        Put(bytes, 34 + 2 * i, static_cast<short>(i % 30011 - 15000));
    return bytes;
}

void QuesantRead(benchmark::State& state)
{
    static const BenchFile_t bench("image.qsn", QuesantFile());
    MeasureForeignRead(state, bench);
}
BENCHMARK(QuesantRead)->Unit(benchmark::kMillisecond);

void BurleighRead(benchmark::State& state)
{
    static const BenchFile_t bench("image.bur", BurleighFile());
    MeasureForeignRead(state, bench);
}
BENCHMARK(BurleighRead)->Unit(benchmark::kMillisecond);
} // namespace
