#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/ImageSTM.h"
#include "files/HeuristicLayout.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int TEXT_SIDE = 1024;

// A text of 1024 x 1024 numbers, 16 a line, written once.
struct BenchText_t
{
    BenchText_t()
    {
        std::string text;
        text.reserve(static_cast<std::size_t>(TEXT_SIDE) * TEXT_SIDE * 9);
        char number[32];
        for (int i = 0; i < TEXT_SIDE * TEXT_SIDE; ++i)
        {
            std::snprintf(number, sizeof number, (i + 1) % 16 ? "%.3f " : "%.3f\r\n",
                          (i % 30011) * 0.25 - 3000);
            text += number;
        }
        path = Folder().PathOf("values.txt");
        bWritten = WriteRawFile(path, text);
        fileSize = text.size();
    }
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
};

BenchText_t& Text()
{
    static BenchText_t file;
    return file;
}

// The raw text layout of the heuristic open over the whole file.
bool BuildImage(const BenchText_t& bench)
{
    CZoltStream stream;
    if (!stream.Open(bench.path.c_str()))
        return false;
    std::unique_ptr<CImageSTM> pImage(
        BuildRawTextImage(&stream, TEXT_SIDE, TEXT_SIDE, 1.0, 1.0, false, false, "nm", "nm", "nm"));
    return pImage && pImage->GetRows() == TEXT_SIDE;
}

// Yardstick: the file into new memory, then strtod over every number into new memory.
bool PlainStrtod(const BenchText_t& bench)
{
    std::string bytes(bench.fileSize, '\0');
    if (!ReadRawFile(bench.path, bytes.data(), bench.fileSize))
        return false;
    std::vector<double> values(static_cast<std::size_t>(TEXT_SIDE) * TEXT_SIDE);
    const char* p = bytes.c_str();
    for (double& value : values)
    {
        char* pEnd = nullptr;
        value = std::strtod(p, &pEnd);
        if (pEnd == p)
            return false;
        p = pEnd;
    }
    benchmark::DoNotOptimize(values.data());
    return true;
}

void HeuristicRawTextImage(benchmark::State& state)
{
    BenchText_t& bench = Text();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the text file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return BuildImage(bench); }, [&] { return PlainStrtod(bench); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(HeuristicRawTextImage)->Unit(benchmark::kMillisecond);
} // namespace
