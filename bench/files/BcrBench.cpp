#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/Graph.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int BCR_SIDE = 2048;
constexpr std::size_t DATA_AT = 2048;

template <class T> void Put(std::string& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// A BCR image of 2048 x 2048 floats (16 MiB), written once.
struct BenchBcr_t
{
    BenchBcr_t()
    {
        const std::size_t pixels = static_cast<std::size_t>(BCR_SIDE) * BCR_SIDE;
        std::string bytes(DATA_AT + pixels * 4, '\0');
        const std::string header = "fileformat = bcrf\nxpixels = 2048\nypixels = 2048\nxlength = 1000\n"
                                   "ylength = 1000\nbit2nm = 0.01\nintelmode = 1\n";
        bytes.replace(0, header.size(), header);
        for (std::size_t i = 0; i < pixels; ++i)
            Put(bytes, DATA_AT + 4 * i, static_cast<float>(i * 7 % 65521));
        path = Folder().PathOf("image.bcr");
        bWritten = WriteRawFile(path, bytes);
        fileSize = bytes.size();
    }
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
};

bool ReadBcr(const BenchBcr_t& bench)
{
    const CGraphReader reader;
    CZoltStream stream;
    if (!stream.Open(bench.path.c_str()))
        return false;
    CGraphArray graphs;
    const bool bRead = reader.ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE) == GRAPH_READ_OK &&
                       graphs.GetSize() == 1;
    for (CGraph* pGraph : graphs)
        delete pGraph;
    return bRead;
}

// Yardstick: the file's bytes with the C library into new memory.
void BcrRead(benchmark::State& state)
{
    static BenchBcr_t bench;
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the SPMLab file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadBcr(bench); },
        [&] { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(BcrRead)->Unit(benchmark::kMillisecond);
} // namespace
