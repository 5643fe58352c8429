#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "common/CitsFileBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "foundation/ZoltStream.h"
#include "process/ImageProcessRegistry.h"
#include "spectroscopy/CitsDataSetBuilder.h"

namespace
{
constexpr int CITS_SIDE = 128;
constexpr int CITS_POINTS = 256;

// A binary CITS file of 128 x 128 pixels of 256 ramp points (8 MiB of counts) and the topography
// image beside it, written once.
struct BenchCits_t
{
    BenchCits_t()
    {
        const std::string bytes = cits_bytes::BinaryCits4096(CITS_SIDE, CITS_SIDE, CITS_POINTS);
        path = Folder().PathOf("map.cits");
        bWritten = WriteRawFile(path, bytes);
        fileSize = bytes.size();
        const std::string topography = cits_bytes::SiblingTopography(CITS_SIDE);
        topographyPath = Folder().PathOf("map.stm");
        bWritten = bWritten && WriteRawFile(topographyPath, topography);
        topographySize = topography.size();
    }
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
    std::string topographyPath;
    std::size_t topographySize = 0;
};

BenchCits_t& Cits()
{
    static BenchCits_t file;
    return file;
}

// The file through the format table into a map, as the open of the program reads it.
bool ReadCits(const BenchCits_t& bench)
{
    CZoltStream stream;
    if (!stream.Open(bench.path.c_str()))
        return false;
    CGraphArray graphs;
    const int iResult = CGraphReader().ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
    const bool bOne = iResult == GRAPH_READ_OK && graphs.GetSize() == 1;
    for (CGraph* pGraph : graphs)
        delete pGraph;
    return bOne;
}

// Yardstick: the bytes of both files with the C library into new memory, as a reader that builds
// its map must (goal: within 1.5 times).
void CitsBinaryRead(benchmark::State& state)
{
    BenchCits_t& bench = Cits();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the CITS file");
        return;
    }
    // The topography beside the file is plane flattened.
    RegisterImageProcesses();
    SetSpectroscopyImagingBuilderMaker(&CCitsDataSetBuilder::Make);
    MeasureAgainstYardstick(
        state, [&] { return ReadCits(bench); },
        [&]
        {
            return ReadRawFileIntoNewMemory(bench.path, bench.fileSize) &&
                   ReadRawFileIntoNewMemory(bench.topographyPath, bench.topographySize);
        });
    SetSpectroscopyImagingBuilderMaker(nullptr);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(CitsBinaryRead)->Unit(benchmark::kMillisecond);
} // namespace
