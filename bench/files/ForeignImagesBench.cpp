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
// Both images are 2048 x 2048.
constexpr int QUESANT_SIDE = 2048;
constexpr int IMAGE_OFFSET = 400;

template <class T> void Put(std::string& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// A Quesant file of 2048 x 2048 values (8 MiB of pixels), written once.
struct BenchQuesant_t
{
    BenchQuesant_t()
    {
        const std::size_t pixels = static_cast<std::size_t>(QUESANT_SIDE) * QUESANT_SIDE;
        std::string bytes(IMAGE_OFFSET + 2 + pixels * 2, '\0');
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
        for (std::size_t i = 0; i < pixels; ++i)
            Put(bytes, IMAGE_OFFSET + 2 + 2 * i, static_cast<short>(i % 30011 - 15000));
        path = Folder().PathOf("image.qsn");
        bWritten = WriteRawFile(path, bytes);
        fileSize = bytes.size();
    }
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
};

BenchQuesant_t& Quesant()
{
    static BenchQuesant_t file;
    return file;
}

// A Burleigh file of the float 3.1 form with 2048 x 2048 heights at its end, written once.
struct BenchBurleigh_t
{
    BenchBurleigh_t()
    {
        const std::size_t pixels = static_cast<std::size_t>(QUESANT_SIDE) * QUESANT_SIDE;
        std::string bytes(34 + pixels * 2, '\0');
        bytes.replace(0, 4, "ffF@");
        Put(bytes, 6, static_cast<short>(QUESANT_SIDE));
        Put(bytes, 8, static_cast<short>(QUESANT_SIDE));
        Put(bytes, 22, 10000);
        Put(bytes, 26, 10000);
        Put(bytes, 30, 500);
        for (std::size_t i = 0; i < pixels; ++i)
            Put(bytes, 34 + 2 * i, static_cast<short>(i % 30011 - 15000));
        path = Folder().PathOf("image.bur");
        bWritten = WriteRawFile(path, bytes);
        fileSize = bytes.size();
    }
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
};

BenchBurleigh_t& Burleigh()
{
    static BenchBurleigh_t file;
    return file;
}

// The file through the format table, as the program opens it.
template <class TBench> bool ReadOneImage(const TBench& bench)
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
void QuesantRead(benchmark::State& state)
{
    BenchQuesant_t& bench = Quesant();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the Quesant file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadOneImage(bench); },
        [&] { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(QuesantRead)->Unit(benchmark::kMillisecond);

// Yardstick: the file's bytes with the C library into new memory.
void BurleighRead(benchmark::State& state)
{
    BenchBurleigh_t& bench = Burleigh();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the Burleigh file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadOneImage(bench); },
        [&] { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(BurleighRead)->Unit(benchmark::kMillisecond);
} // namespace
