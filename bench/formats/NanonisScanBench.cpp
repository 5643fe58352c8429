#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/NanonisScanParser.h"
#include "files/ParserRegistration.h"
#include "formats/nanonis/NanonisScanReader.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int IMAGE_SIDE = 2048;

// One 2048 x 2048 forward image of heights as the controller writes it: 16 MiB of big-endian
// floats after the text header.
struct ScanFile_t
{
    ScanFile_t()
    {
        path = Folder().PathOf("scan.sxm");
        std::ofstream out(path, std::ios::binary);
        out << ":NANONIS_VERSION:\n2\n:SCAN_PIXELS:\n       " << IMAGE_SIDE << "       " << IMAGE_SIDE
            << "\n:SCAN_RANGE:\n1.0E-6 1.0E-6\n:SCAN_DIR:\nup\n:BIAS:\n1.0E-1\n:DATA_INFO:\n"
            << "\tChannel\tName\tUnit\tDirection\tCalibration\tOffset\n\t14\tZ\tm\tforward\t1.0E-9\t0\n\n"
            << ":SCANIT_END:\n\n\n\x1a\x04";
        std::mt19937 random(3);
        std::uniform_real_distribution<float> heights(-5e-9f, 5e-9f);
        std::string strRow(IMAGE_SIDE * 4, '\0');
        for (int r = 0; r < IMAGE_SIDE; ++r)
        {
            for (int c = 0; c < IMAGE_SIDE; ++c)
            {
                const std::uint32_t uBits = std::bit_cast<std::uint32_t>(heights(random));
                for (int b = 0; b < 4; ++b)
                    strRow[static_cast<std::size_t>(c * 4 + b)] = static_cast<char>(uBits >> (24 - 8 * b));
            }
            out.write(strRow.data(), static_cast<std::streamsize>(strRow.size()));
        }
        out.close();
        std::error_code error;
        fileSize = static_cast<std::size_t>(std::filesystem::file_size(path, error));
        bWritten = out.good() && fileSize > static_cast<std::size_t>(IMAGE_SIDE) * IMAGE_SIDE * 4;
    }
    std::string path;
    std::size_t fileSize = 0;
    bool bWritten = false;
};

const ScanFile_t& File()
{
    static const ScanFile_t file;
    return file;
}

void NanonisScanRead(benchmark::State& state)
{
    const ScanFile_t& file = File();
    if (!file.bWritten)
    {
        state.SkipWithError("cannot write the scan file");
        return;
    }
    CParserRegistration<CNanonisScanParser>::SetMaker(&CNanonisScanReader::Make);
    const CGraphReader reader;
    for (auto _ : state)
    {
        CZoltStream stream;
        CGraphArray graphs;
        if (!stream.Open(file.path.c_str()) ||
            reader.ReadAllGraphs(&stream, &graphs, false, -1) != GRAPH_READ_OK || graphs.GetSize() != 1)
            state.SkipWithError("the scan file was not read");
        for (int i = 0; i < graphs.GetSize(); ++i)
            delete graphs[i];
    }
    CParserRegistration<CNanonisScanParser>::SetMaker(nullptr);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.fileSize));
}
BENCHMARK(NanonisScanRead)->Unit(benchmark::kMillisecond);

// The yardstick: the same bytes read from the file into new memory.
void NanonisScanPlainRead(benchmark::State& state)
{
    const ScanFile_t& file = File();
    if (!file.bWritten)
    {
        state.SkipWithError("cannot write the scan file");
        return;
    }
    for (auto _ : state)
        if (!ReadRawFileIntoNewMemory(file.path, file.fileSize))
            state.SkipWithError("the scan file was not read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.fileSize));
}
BENCHMARK(NanonisScanPlainRead)->Unit(benchmark::kMillisecond);
} // namespace
