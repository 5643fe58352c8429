#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/Graph.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"
#include "platform/win/LargeBlocks.h"

// The benchmarks of the foreign readers: a file of another program's format, written once in the
// benchmarks' folder, read through the format table as the program opens it.

template <class T> void Put(std::string& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

struct BenchFile_t
{
    BenchFile_t(const char* name, const std::string& bytes)
        : path(Folder().PathOf(name)), bWritten(WriteRawFile(path, bytes)), fileSize(bytes.size())
    {
    }
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
};

// The file through the format table, which must find one graph in it.
inline bool ReadOneGraph(const BenchFile_t& bench)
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

// Measures the read of the file against the yardstick, which is given the file; bytes processed
// are the file's.
template <class TYardstick>
void MeasureForeignRead(benchmark::State& state, const BenchFile_t& bench, TYardstick yardstick)
{
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the benchmark's file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadOneGraph(bench); }, [&] { return yardstick(bench); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}

// Yardstick: the file's bytes with the C library into new memory.
inline void MeasureForeignRead(benchmark::State& state, const BenchFile_t& bench)
{
    MeasureForeignRead(state, bench,
                       [](const BenchFile_t& file)
                       { return ReadRawFileIntoNewMemory(file.path, file.fileSize); });
}

// Yardstick of the least work of a reader of 16-bit heights: the file's bytes into new memory, then
// its count values from the offset, each a double in new memory of large pages (as an image's
// matrix takes), by a plain loop.
inline bool ReadAndConvertHeights(const BenchFile_t& file, std::size_t offset, std::size_t count)
{
    if (offset > file.fileSize || count > (file.fileSize - offset) / sizeof(short))
        return false;
    std::unique_ptr<char[]> bytes(new char[file.fileSize]);
    if (!ReadRawFile(file.path, bytes.get(), file.fileSize))
        return false;
    auto* pValues = static_cast<double*>(AllocateLargeBlock(count * sizeof(double)));
    if (!pValues)
        return false;
    for (std::size_t i = 0; i < count; ++i)
    {
        short value = 0;
        std::memcpy(&value, bytes.get() + offset + i * sizeof(short), sizeof(short));
        pValues[i] = value;
    }
    benchmark::DoNotOptimize(pValues);
    FreeLargeBlock(pValues);
    return true;
}
