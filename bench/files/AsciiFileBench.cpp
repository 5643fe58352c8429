#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/files/RawFiles.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int IMAGE_SIDE = 2048;
constexpr int HEADER_LINES = 5;

std::string BenchPath(const char* name)
{
    static const std::filesystem::path folder = []
    {
        std::random_device seed;
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("zolt-ascii-bench-" + std::to_string(seed()));
        std::error_code error;
        std::filesystem::create_directory(path, error);
        return path;
    }();
    return (folder / name).string();
}

// The 2048 x 2048 image of heights in nm, and its ASCII matrix written once.
struct AsciiImage_t
{
    AsciiImage_t()
    {
        image.SetSize(IMAGE_SIDE, IMAGE_SIDE);
        std::mt19937_64 random(5);
        std::uniform_real_distribution<double> spread(-50.0, 50.0);
        for (int r = 0; r < IMAGE_SIDE; ++r)
            for (int c = 0; c < IMAGE_SIDE; ++c)
                image.m_mxData[r][c] = spread(random);
        image.SetXAmplitude(CMeasure(1000.0, "nm"));
        image.SetYAmplitude(CMeasure(1000.0, "nm"));
        image.SetZAmplitude(CMeasure(100.0, "nm"));
        image.UpdateZAmplitude();
        path = BenchPath("matrix.txt");
        bWritten = image.ExportAsciiMatrix(path.c_str(), false) != FALSE;
        std::error_code error;
        fileSize = static_cast<std::size_t>(std::filesystem::file_size(path, error));
    }
    ~AsciiImage_t()
    {
        std::error_code error;
        std::filesystem::remove_all(std::filesystem::path(path).parent_path(), error);
    }
    CImageSTM image;
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
};

AsciiImage_t& Image()
{
    static AsciiImage_t image;
    return image;
}

// Yardstick of the writer: the same values with fprintf("%g"), tab-separated rows.
bool PlainWrite(const CImageSTM& image, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "Zolt file copyright ZQK\r\nZolt ASCII Matrix file\r\n");
    for (int r = 0; r < image.GetRows(); ++r)
    {
        const double* pRow = image.m_mxData[r];
        for (int c = 0; c < image.GetColumns(); ++c)
            std::fprintf(file, c + 1 < image.GetColumns() ? "%g\t" : "%g\r\n", pRow[c]);
    }
    return std::fclose(file) == 0;
}

// Yardstick of the reader: the file into new memory, then strtod over every value into a new
// matrix.
bool PlainRead(const std::string& path, std::size_t size)
{
    std::string bytes(size, '\0');
    if (!ReadRawFile(path, bytes.data(), size))
        return false;
    std::vector<double> values(static_cast<std::size_t>(IMAGE_SIDE) * IMAGE_SIDE);
    const char* p = bytes.c_str();
    for (int line = 0; line < HEADER_LINES; ++line)
        p = std::strchr(p, '\n') + 1;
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

void AsciiMatrixWrite(benchmark::State& state)
{
    AsciiImage_t& bench = Image();
    const std::string path = BenchPath("written.txt");
    const std::string plainPath = BenchPath("plain.txt");
    MeasureAgainstYardstick(
        state, [&] { return bench.image.ExportAsciiMatrix(path.c_str(), false) != FALSE; },
        [&] { return PlainWrite(bench.image, plainPath); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(AsciiMatrixWrite)->Unit(benchmark::kMillisecond);

void AsciiMatrixRead(benchmark::State& state)
{
    AsciiImage_t& bench = Image();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the matrix file");
        return;
    }
    const CGraphReader reader;
    MeasureAgainstYardstick(
        state,
        [&]
        {
            CZoltStream stream;
            stream.Open(bench.path.c_str());
            CGraphArray graphs;
            CGraphReaderContext context;
            if (reader.ReadNativeFile(&stream, &graphs, &context) != GRAPH_READ_OK)
                return false;
            delete graphs[0];
            return true;
        },
        [&] { return PlainRead(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(AsciiMatrixRead)->Unit(benchmark::kMillisecond);
} // namespace
