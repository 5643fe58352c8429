#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"
#include "platform/win/File.h"

namespace
{
constexpr int IMAGE_SIZE = 2048;

// The 2048 x 2048 double image, and its native file written once.
struct BenchImage_t
{
    BenchImage_t()
    {
        image.SetSize(IMAGE_SIZE, IMAGE_SIZE);
        std::mt19937_64 random(3);
        std::uniform_real_distribution<double> spread(-50.0, 50.0);
        for (int r = 0; r < IMAGE_SIZE; ++r)
            for (int c = 0; c < IMAGE_SIZE; ++c)
                image.m_mxData[r][c] = spread(random);
        image.SetZAmplitude(CMeasure(100.0, "nm"));
        image.UpdateZAmplitude();
        path = Folder().PathOf("image.stp");
        bWritten = image.SaveToFile(path.c_str()) != FALSE;
        std::error_code error;
        fileSize = static_cast<std::size_t>(std::filesystem::file_size(path, error));
        bytes = ReadWholeFile(path, fileSize);
    }
    CImageSTM image;
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
    std::string bytes;
};

BenchImage_t& Image()
{
    static BenchImage_t image;
    return image;
}

bool ReadImageFile(const BenchImage_t& bench)
{
    const CGraphReader reader;
    CZoltStream stream;
    stream.Open(bench.path.c_str());
    CGraphArray graphs;
    CGraphReaderContext context;
    if (reader.ReadNativeFile(&stream, &graphs, &context) != GRAPH_READ_OK)
        return false;
    delete graphs[0];
    return true;
}

// Yardstick: the same bytes with the C library into new memory, as a reader that builds its image
// must.
void NativeImageRead(benchmark::State& state)
{
    BenchImage_t& bench = Image();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the image file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadImageFile(bench); },
        [&] { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(NativeImageRead)->Unit(benchmark::kMillisecond);

void PlainRead(benchmark::State& state)
{
    BenchImage_t& bench = Image();
    for (auto _ : state)
        if (!ReadRawFileIntoNewMemory(bench.path, bench.fileSize))
        {
            state.SkipWithError("cannot read the image file");
            return;
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);

// The writer itself: header and block into an open file. Yardstick: the file's bytes written with
// the C library.
void NativeImageWrite(benchmark::State& state)
{
    BenchImage_t& bench = Image();
    const std::string path = Folder().PathOf("written.stp");
    const std::string plainPath = Folder().PathOf("plain.bin");
    MeasureAgainstYardstick(
        state,
        [&]
        {
            CFile file;
            if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) ||
                !bench.image.Serialize(&file))
                return false;
            file.Close();
            return true;
        },
        [&] { return WriteRawFile(plainPath, bench.bytes); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(NativeImageWrite)->Unit(benchmark::kMillisecond);

// The whole save: a temporary file, flushed to the disk and renamed over the old one. Yardstick:
// the file's bytes saved the same way with the C library.
void NativeImageSaveToFile(benchmark::State& state)
{
    BenchImage_t& bench = Image();
    const std::string path = Folder().PathOf("saved.stp");
    const std::string plainPath = Folder().PathOf("plain-saved.bin");
    MeasureAgainstYardstick(
        state, [&] { return bench.image.SaveToFile(path.c_str()) != FALSE; },
        [&] { return SaveRawFile(plainPath, bench.bytes); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(NativeImageSaveToFile)->Unit(benchmark::kMillisecond);

void PlainWrite(benchmark::State& state)
{
    BenchImage_t& bench = Image();
    const std::string path = Folder().PathOf("plain.bin");
    for (auto _ : state)
        if (!WriteRawFile(path, bench.bytes))
        {
            state.SkipWithError("cannot write the plain file");
            return;
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(PlainWrite)->Unit(benchmark::kMillisecond);

// A header of n entries in 20 sections, with its lines in the order given.
enum EOrder
{
    ORDER_SORTED,
    ORDER_REVERSED,
    ORDER_SHUFFLED
};

std::vector<std::pair<std::string, std::string>> HeaderEntries(int n, EOrder order)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < n; ++i)
    {
        char section[32];
        char key[32];
        std::snprintf(section, sizeof section, "Section %02d", i % 20);
        std::snprintf(key, sizeof key, "Key %05d", i);
        entries.emplace_back(section, key);
    }
    std::sort(entries.begin(), entries.end());
    if (order == ORDER_REVERSED)
        std::reverse(entries.begin(), entries.end());
    if (order == ORDER_SHUFFLED)
        std::shuffle(entries.begin(), entries.end(), std::mt19937(5));
    return entries;
}

CString HeaderText(int n, EOrder order)
{
    std::string text = "Zolt file copyright ZQK\r\nZlt Image file\r\nImage header size: 0\r\n\r\n";
    for (const auto& [section, key] : HeaderEntries(n, order))
        text += "[" + section + "]\r\n    " + key + ": value of " + key + "\r\n";
    text += "\r\n[Header end]\r\n";
    return CString(text.c_str(), static_cast<int>(text.size()));
}

void ImageHeaderRead(benchmark::State& state, EOrder order)
{
    const int n = static_cast<int>(state.range(0));
    // One stream rewound each time, so that copying the text is not measured.
    CStringStream stream(HeaderText(n, order));
    for (auto _ : state)
    {
        stream.SeekToBegin();
        CImageHeader header;
        if (!header.Read(&stream))
        {
            state.SkipWithError("cannot read the header");
            return;
        }
        benchmark::DoNotOptimize(header.m_arrKeys.GetSize());
    }
    state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(ImageHeaderRead, sorted, ORDER_SORTED)->RangeMultiplier(2)->Range(250, 4000)->Complexity();
BENCHMARK_CAPTURE(ImageHeaderRead, reversed, ORDER_REVERSED)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity();
BENCHMARK_CAPTURE(ImageHeaderRead, shuffled, ORDER_SHUFFLED)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity();

// The same entries set one by one, as the writers and processes fill headers.
void ImageHeaderSetString(benchmark::State& state, EOrder order)
{
    const int n = static_cast<int>(state.range(0));
    const auto entries = HeaderEntries(n, order);
    for (auto _ : state)
    {
        CImageHeader header;
        for (const auto& [section, key] : entries)
            header.SetString(section.c_str(), key.c_str(), "value");
        benchmark::DoNotOptimize(header.GetHeaderSize());
    }
    state.SetComplexityN(n);
}
BENCHMARK_CAPTURE(ImageHeaderSetString, sorted, ORDER_SORTED)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity();
BENCHMARK_CAPTURE(ImageHeaderSetString, reversed, ORDER_REVERSED)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity();
BENCHMARK_CAPTURE(ImageHeaderSetString, shuffled, ORDER_SHUFFLED)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity();

} // namespace
