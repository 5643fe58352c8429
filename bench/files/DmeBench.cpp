#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/Graph.h"
#include "files/GraphReader.h"
#include "foundation/Mx.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int DME_SIDE = 1024;
constexpr int DATA_OFFSET = 3300;

template <class T> void Put(std::string& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// A DME file of 1024 x 1024 values (2 MiB of pixels), written once.
struct BenchDme_t
{
    BenchDme_t()
    {
        const std::size_t pixels = static_cast<std::size_t>(DME_SIDE) * DME_SIDE;
        std::string bytes(DATA_OFFSET + pixels * 2 + DME_SIDE * 2, '\0');
        bytes.replace(0, 6, "RSCOPE");
        Put(bytes, 10, static_cast<short>(DATA_OFFSET));
        Put(bytes, 306, DME_SIDE);
        Put(bytes, 310, DME_SIDE);
        // 1.0 as a 6-byte real for the sizes, the bias and the height scale.
        for (const std::size_t field : {314u, 320u, 376u, 3291u})
            bytes[field] = static_cast<char>(129);
        for (std::size_t i = 0; i < pixels; ++i)
            Put(bytes, DATA_OFFSET + 2 * i, static_cast<short>(i % 30011 - 15000));
        path = Folder().PathOf("image.dme");
        bWritten = WriteRawFile(path, bytes);
        fileSize = bytes.size();
    }
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
};

BenchDme_t& Dme()
{
    static BenchDme_t file;
    return file;
}

// The file through the format table, as the program opens it.
bool ReadDme(const BenchDme_t& bench)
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

// The least that a reader whose image holds doubles does: the plain read into new memory, then
// every value stored as a double into a new matrix of the image's size.
bool ReadRawFileIntoDoubles(const BenchDme_t& bench)
{
    const std::size_t values = (bench.fileSize + 1) / 2;
    std::unique_ptr<short[]> pFile(new short[values]);
    if (!ReadRawFile(bench.path, reinterpret_cast<char*>(pFile.get()), bench.fileSize))
        return false;
    CMx<double> matrix;
    if (!matrix.Allocate(DME_SIDE, DME_SIDE))
        return false;
    const short* pPixels = pFile.get() + DATA_OFFSET / 2;
    for (int r = 0; r < DME_SIDE; ++r)
    {
        double* pRow = matrix[r];
        const short* pValues = pPixels + static_cast<std::size_t>(r) * DME_SIDE;
        for (int c = 0; c < DME_SIDE; ++c)
            pRow[c] = pValues[c];
    }
    benchmark::DoNotOptimize(matrix[DME_SIDE - 1]);
    return true;
}

template <class TYardstick> void MeasureDmeRead(benchmark::State& state, TYardstick yardstick)
{
    BenchDme_t& bench = Dme();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the DME file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadDme(bench); }, [&] { return yardstick(bench); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}

// Yardstick: the file's bytes with the C library into new memory.
void DmeRead(benchmark::State& state)
{
    MeasureDmeRead(state, [](const BenchDme_t& bench)
                   { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
}
BENCHMARK(DmeRead)->Unit(benchmark::kMillisecond);

// Yardstick: that read and the pixels stored as doubles, the floor of any reader of the format
// into the program's images.
void DmeReadAgainstStoringDoubles(benchmark::State& state)
{
    MeasureDmeRead(state, ReadRawFileIntoDoubles);
}
BENCHMARK(DmeReadAgainstStoringDoubles)->Unit(benchmark::kMillisecond);
} // namespace
