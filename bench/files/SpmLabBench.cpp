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
constexpr int SPMLAB_SIDE = 2048;
constexpr std::size_t DATA_AT = 3144;

template <class T> void Put(std::string& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// An SPMLab image of 2048 x 2048 samples (8 MiB), written once.
struct BenchSpmLab_t
{
    BenchSpmLab_t()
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
        path = Folder().PathOf("image.tfr");
        bWritten = WriteRawFile(path, bytes);
        fileSize = bytes.size();
    }
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
};

bool ReadSpmLab(const BenchSpmLab_t& bench)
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
void SpmLabRead(benchmark::State& state)
{
    static BenchSpmLab_t bench;
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the SPMLab file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadSpmLab(bench); },
        [&] { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(SpmLabRead)->Unit(benchmark::kMillisecond);
} // namespace
