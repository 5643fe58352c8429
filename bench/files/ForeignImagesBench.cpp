#include "bench/files/ForeignFileBench.h"

namespace
{
// Both images are 2048 x 2048.
constexpr int QUESANT_SIDE = 2048;
constexpr int IMAGE_OFFSET = 400;
constexpr std::size_t PIXELS = static_cast<std::size_t>(QUESANT_SIDE) * QUESANT_SIDE;
// Where the heights of the Burleigh file begin, behind its header.
constexpr std::size_t BURLEIGH_HEIGHTS = 34;

// A Quesant file of 2048 x 2048 values (8 MiB of pixels).
std::string QuesantFile()
{
    std::string bytes(IMAGE_OFFSET + 2 + PIXELS * 2, '\0');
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
    for (std::size_t i = 0; i < PIXELS; ++i)
        Put(bytes, IMAGE_OFFSET + 2 + 2 * i, static_cast<short>(i % 30011 - 15000));
    return bytes;
}

// A Burleigh file of the float 3.1 form with 2048 x 2048 heights at its end.
std::string BurleighFile()
{
    std::string bytes(BURLEIGH_HEIGHTS + PIXELS * 2, '\0');
    bytes.replace(0, 4, "ffF@");
    Put(bytes, 6, static_cast<short>(QUESANT_SIDE));
    Put(bytes, 8, static_cast<short>(QUESANT_SIDE));
    Put(bytes, 22, 10000);
    Put(bytes, 26, 10000);
    Put(bytes, 30, 500);
    for (std::size_t i = 0; i < PIXELS; ++i)
        Put(bytes, BURLEIGH_HEIGHTS + 2 * i, static_cast<short>(i % 30011 - 15000));
    return bytes;
}

const BenchFile_t& QuesantBench()
{
    static const BenchFile_t bench("image.qsn", QuesantFile());
    return bench;
}

const BenchFile_t& BurleighBench()
{
    static const BenchFile_t bench("image.bur", BurleighFile());
    return bench;
}

void QuesantRead(benchmark::State& state)
{
    MeasureForeignRead(state, QuesantBench());
}
BENCHMARK(QuesantRead)->Unit(benchmark::kMillisecond);

void BurleighRead(benchmark::State& state)
{
    MeasureForeignRead(state, BurleighBench());
}
BENCHMARK(BurleighRead)->Unit(benchmark::kMillisecond);

// The same reads against the least work of any reader of these heights: their doubles hold four
// times the file's bytes, which a plain read does not write.
void QuesantReadAgainstConversion(benchmark::State& state)
{
    MeasureForeignRead(state, QuesantBench(),
                       [](const BenchFile_t& file)
                       { return ReadAndConvertHeights(file, IMAGE_OFFSET + 2, PIXELS); });
}
BENCHMARK(QuesantReadAgainstConversion)->Unit(benchmark::kMillisecond);

void BurleighReadAgainstConversion(benchmark::State& state)
{
    MeasureForeignRead(state, BurleighBench(),
                       [](const BenchFile_t& file)
                       { return ReadAndConvertHeights(file, BURLEIGH_HEIGHTS, PIXELS); });
}
BENCHMARK(BurleighReadAgainstConversion)->Unit(benchmark::kMillisecond);
} // namespace
