#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int SCHUL_STM_SIZE = 4096;

// A teaching-microscope file of 4096 x 4096 floats (64 MiB), written once.
struct BenchSchulStm_t
{
    BenchSchulStm_t()
    {
        const std::string head =
            "Schul-STM-Datenfile, (c) Arbeitsgruppe Prof. Vemko, Universitaet Muenster\r\n4096\r\n"
            "250\r\nLabel: gold\r\n1,5\r\n2\r\n3\r\n4\r\nskipped\r\n";
        std::vector<float> values(static_cast<std::size_t>(SCHUL_STM_SIZE) * SCHUL_STM_SIZE);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<float>(i % 9973) * 0.01f;
        std::string bytes = head;
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
        path = Folder().PathOf("teaching.stm1");
        bWritten = WriteRawFile(path, bytes);
        fileSize = bytes.size();
        dataOffset = static_cast<LONGLONG>(head.size());
    }
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
    LONGLONG dataOffset = 0;
};

BenchSchulStm_t& SchulStm()
{
    static BenchSchulStm_t file;
    return file;
}

bool ReadSchulStm(const BenchSchulStm_t& bench)
{
    const CGraphReader reader;
    CZoltStream stream;
    if (!stream.Open(bench.path.c_str()))
        return false;
    CGraphArray graphs;
    CGraphReaderContext context;
    if (reader.ReadSchulStmFile(&stream, &graphs, &context) != GRAPH_READ_OK || graphs.GetSize() != 1)
        return false;
    delete graphs[0];
    return true;
}

// The same floats read by the raw-block helper, as the heuristic open reads a 32-bit float image.
bool ReadRawFloatBlock(const BenchSchulStm_t& bench)
{
    CZoltStream stream;
    if (!stream.Open(bench.path.c_str()) || stream.Seek(bench.dataOffset, 0) != bench.dataOffset)
        return false;
    std::unique_ptr<CImageSTM> pImage(ReadRawImageBlock(&stream, SCHUL_STM_SIZE, SCHUL_STM_SIZE, false, false,
                                                        RAW_DATA_FLOAT32, false, false, 250.0, 250.0, 1.0,
                                                        false, 0, "nm", "nm", "nm"));
    return pImage != nullptr;
}

// Yardstick: the file's bytes with the C library into new memory, as a reader that builds its
// image must.
void SchulStmRead(benchmark::State& state)
{
    BenchSchulStm_t& bench = SchulStm();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the teaching-microscope file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadSchulStm(bench); },
        [&] { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(SchulStmRead)->Unit(benchmark::kMillisecond);

void RawFloatBlockRead(benchmark::State& state)
{
    BenchSchulStm_t& bench = SchulStm();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the teaching-microscope file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadRawFloatBlock(bench); },
        [&] { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(RawFloatBlockRead)->Unit(benchmark::kMillisecond);
} // namespace
