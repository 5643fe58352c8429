#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/Graph.h"
#include "files/GraphReader.h"
#include "formats/FormatReaders.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int IMAGE_SIDE = 4096;
constexpr int GRID_SIDE = 128;
constexpr int GRID_POINTS = 256;
constexpr int GRID_CHANNELS = 2;
constexpr int GRID_PARAMETERS = 10;

std::string Le16(unsigned value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string Le32(std::uint32_t value)
{
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

void PutBe32(char* p, std::uint32_t value)
{
    for (int b = 0; b < 4; ++b)
        p[b] = static_cast<char>(value >> (24 - 8 * b));
}

// A file of the header and the data the writer appends row by row; its size once written.
struct BenchFile_t
{
    std::string path;
    std::size_t fileSize = 0;
    bool bWritten = false;

    template <class TRows> void Write(const char* pszName, const std::string& strHeader, TRows writeRows)
    {
        path = Folder().PathOf(pszName);
        std::ofstream out(path, std::ios::binary);
        out.write(strHeader.data(), static_cast<std::streamsize>(strHeader.size()));
        writeRows(out);
        out.close();
        std::error_code error;
        fileSize = static_cast<std::size_t>(std::filesystem::file_size(path, error));
        bWritten = out.good() && !error;
    }
};

// One version-4 SM3 image page of 4096 x 4096 little-endian floats.
const BenchFile_t& RhkFile()
{
    static const BenchFile_t file = []
    {
        BenchFile_t f;
        std::string strHeader = Le16(170);
        for (char ch : std::string("STiMage 004.002"))
            strHeader += std::string{ch, '\0'};
        strHeader.resize(172, '\0');
        const auto Put = [&strHeader](std::size_t at, const std::string& bytes)
        { strHeader.replace(at, bytes.size(), bytes); };
        const std::uint32_t nBytes = static_cast<std::uint32_t>(IMAGE_SIDE) * IMAGE_SIDE * 4;
        Put(38, Le16(10));
        Put(44, Le32(1));
        // Line type 1: the values are floats.
        Put(52, Le32(1));
        Put(64, Le32(IMAGE_SIDE) + Le32(IMAGE_SIDE));
        Put(88, Le32(nBytes));
        for (std::size_t i = 0; i < 3; ++i)
            Put(100 + 4 * i, Le32(std::bit_cast<std::uint32_t>(1e-9f)));
        for (int i = 0; i < 10; ++i)
            strHeader += Le16(1) + std::string(i < 7 ? "t" : "m") + std::string(1, '\0');
        f.Write("page.sm3", strHeader,
                [](std::ofstream& out)
                {
                    std::mt19937 random(5);
                    std::uniform_real_distribution<float> heights(-5.0f, 5.0f);
                    std::string strRow(static_cast<std::size_t>(IMAGE_SIDE) * 4, '\0');
                    for (int r = 0; r < IMAGE_SIDE; ++r)
                    {
                        for (int c = 0; c < IMAGE_SIDE; ++c)
                        {
                            const std::uint32_t bits = std::bit_cast<std::uint32_t>(heights(random));
                            for (int b = 0; b < 4; ++b)
                                strRow[static_cast<std::size_t>(c * 4 + b)] =
                                    static_cast<char>(bits >> (8 * b));
                        }
                        out.write(strRow.data(), static_cast<std::streamsize>(strRow.size()));
                    }
                    out.write("\0\0", 2);
                });
        return f;
    }();
    return file;
}

// One NID channel of 4096 x 4096 16-bit values.
const BenchFile_t& NidFile()
{
    static const BenchFile_t file = []
    {
        BenchFile_t f;
        const std::string strHeader =
            "[DataSet]\r\nGroupCount=1\r\nGr0-Count=1\r\nGr0-Ch0=Topo\r\n[Topo]\r\nPoints=" +
            std::to_string(IMAGE_SIDE) + "\r\nLines=" + std::to_string(IMAGE_SIDE) +
            "\r\nSaveBits=16\r\nDim0Unit=um\r\nDim0Range=10\r\nDim1Unit=um\r\nDim1Range=10"
            "\r\nDim2Unit=nm\r\nDim2Range=100\r\nDim2Min=-50\r\n#!";
        f.Write("scan.nid", strHeader,
                [](std::ofstream& out)
                {
                    std::mt19937 random(7);
                    std::string strRow(static_cast<std::size_t>(IMAGE_SIDE) * 2, '\0');
                    for (int r = 0; r < IMAGE_SIDE; ++r)
                    {
                        for (char& ch : strRow)
                            ch = static_cast<char>(random());
                        out.write(strRow.data(), static_cast<std::streamsize>(strRow.size()));
                    }
                });
        return f;
    }();
    return file;
}

// A Nanonis grid of 128 x 128 points, each its parameters and 256 sweep points of two channels.
const BenchFile_t& GridFile()
{
    static const BenchFile_t file = []
    {
        BenchFile_t f;
        const std::string strHeader =
            "Grid dim=\"" + std::to_string(GRID_SIDE) + " x " + std::to_string(GRID_SIDE) +
            "\"\r\nGrid settings=0;0;1E-7;1E-7;0\r\nSweep Signal=\"Bias (V)\"\r\nFixed parameters=\"Sweep "
            "Start;Sweep End\"\r\nExperiment parameters=\"X (m);Y (m);Z (m);Z offset (m);Settling time (s);"
            "Integration time (s);Z-Ctrl hold;Final Z (m)\"\r\n# Parameters (4 byte)=" +
            std::to_string(GRID_PARAMETERS) + "\r\nPoints=" + std::to_string(GRID_POINTS) +
            "\r\nChannels=\"Current (A);Amplitude (V)\"\r\n:HEADER_END:\r\n";
        f.Write("grid.3ds", strHeader,
                [](std::ofstream& out)
                {
                    std::mt19937 random(11);
                    std::uniform_real_distribution<float> values(-1e-9f, 1e-9f);
                    const std::size_t nFloats = GRID_PARAMETERS + GRID_CHANNELS * GRID_POINTS;
                    std::string strRecord(nFloats * 4, '\0');
                    for (int r = 0; r < GRID_SIDE; ++r)
                        for (int c = 0; c < GRID_SIDE; ++c)
                        {
                            const float parameters[GRID_PARAMETERS] = {-1, 1, c * 1e-9f, r * 1e-9f, 1e-10f};
                            for (std::size_t i = 0; i < nFloats; ++i)
                                PutBe32(strRecord.data() + 4 * i,
                                        std::bit_cast<std::uint32_t>(i < GRID_PARAMETERS ? parameters[i]
                                                                                         : values(random)));
                            out.write(strRecord.data(), static_cast<std::streamsize>(strRecord.size()));
                        }
                });
        return f;
    }();
    return file;
}

// The file read through File Open's table; true when it gives the graphs expected.
bool ReadThroughTheTable(const BenchFile_t& file, int nGraphs)
{
    static const bool bRegistered = (RegisterFormatReaders(), true);
    (void)bRegistered;
    static const CGraphReader reader;
    CZoltStream stream;
    CGraphArray graphs;
    const bool bRead = stream.Open(file.path.c_str()) &&
                       reader.ReadAllGraphs(&stream, &graphs, false, -1) == GRAPH_READ_OK &&
                       graphs.GetSize() == nGraphs;
    for (int i = 0; i < graphs.GetSize(); ++i)
        delete graphs[i];
    return bRead;
}

void Measure(benchmark::State& state, const BenchFile_t& file, int nGraphs, int nPlainReads)
{
    if (!file.bWritten)
    {
        state.SkipWithError("cannot write the file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadThroughTheTable(file, nGraphs); },
        [&]
        {
            bool bRead = true;
            for (int i = 0; i < nPlainReads; ++i)
                bRead = ReadRawFileIntoNewMemory(file.path, file.fileSize) && bRead;
            return bRead;
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.fileSize));
}

// Each against a plain read of the same bytes into new memory in the same run; the grid, read
// point by point into two data sets, against two plain reads.
void RhkVersion4FloatPage(benchmark::State& state)
{
    Measure(state, RhkFile(), 1, 1);
}
BENCHMARK(RhkVersion4FloatPage)->Unit(benchmark::kMillisecond);

void NanosurfChannel(benchmark::State& state)
{
    Measure(state, NidFile(), 1, 1);
}
BENCHMARK(NanosurfChannel)->Unit(benchmark::kMillisecond);

// The floor of any reader that makes the image: the same bytes read into a new matrix of the
// image's size (a double a pixel), all of it touched, as a fresh image must be.
void ImageMemoryFloor(benchmark::State& state, const BenchFile_t& file)
{
    if (!file.bWritten)
    {
        state.SkipWithError("cannot write the file");
        return;
    }
    const std::size_t values = static_cast<std::size_t>(IMAGE_SIDE) * IMAGE_SIDE;
    for (auto _ : state)
    {
        std::unique_ptr<double[]> image(new double[values]);
        auto* pBytes = reinterpret_cast<char*>(image.get());
        const std::size_t front = values * sizeof(double) - file.fileSize;
        if (!ReadRawFile(file.path, pBytes + front, file.fileSize))
            state.SkipWithError("the file was not read");
        std::memset(pBytes, 0, front);
        benchmark::DoNotOptimize(pBytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.fileSize));
}

void RhkVersion4FloatPageImageMemoryFloor(benchmark::State& state)
{
    ImageMemoryFloor(state, RhkFile());
}
BENCHMARK(RhkVersion4FloatPageImageMemoryFloor)->Unit(benchmark::kMillisecond);

void NanosurfChannelImageMemoryFloor(benchmark::State& state)
{
    ImageMemoryFloor(state, NidFile());
}
BENCHMARK(NanosurfChannelImageMemoryFloor)->Unit(benchmark::kMillisecond);

void NanonisGrid(benchmark::State& state)
{
    Measure(state, GridFile(), GRID_CHANNELS, 2);
}
BENCHMARK(NanonisGrid)->Unit(benchmark::kMillisecond);
} // namespace
