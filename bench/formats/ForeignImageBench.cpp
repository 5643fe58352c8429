#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "data/Graph.h"
#include "files/GraphReader.h"
#include "formats/FormatReaders.h"
#include "foundation/Mx.h"
#include "foundation/ZoltStream.h"

// Large images of the Nanoscope, TIFF, NetCDF and MATRIX readers, each against a plain read of the
// same file's bytes into new memory.
namespace
{
constexpr int SIDE = 4096;
constexpr int MATRIX_SIDE = 2048;

std::string Le16(unsigned uValue)
{
    return {static_cast<char>(uValue & 0xFF), static_cast<char>((uValue >> 8) & 0xFF)};
}
std::string Le32(std::uint32_t uValue)
{
    return Le16(uValue & 0xFFFF) + Le16(uValue >> 16);
}
std::string Be32(std::uint32_t uValue)
{
    return {static_cast<char>(uValue >> 24), static_cast<char>((uValue >> 16) & 0xFF),
            static_cast<char>((uValue >> 8) & 0xFF), static_cast<char>(uValue & 0xFF)};
}
std::string Be64(std::uint64_t uValue)
{
    return Be32(static_cast<std::uint32_t>(uValue >> 32)) + Be32(static_cast<std::uint32_t>(uValue));
}
std::string LeDouble(double lfValue)
{
    const auto uBits = std::bit_cast<std::uint64_t>(lfValue);
    return Le32(static_cast<std::uint32_t>(uBits)) + Le32(static_cast<std::uint32_t>(uBits >> 32));
}
std::string Utf16Le(const std::string& strText)
{
    std::string strBytes;
    for (char ch : strText)
        strBytes += std::string{ch, '\0'};
    return strBytes;
}

// Random samples of the given width in bytes, little- or big-endian.
std::string Samples(std::size_t nSamples, int iWidth, bool bBigEndian, unsigned uSeed)
{
    std::mt19937 random(uSeed);
    std::string strBytes(nSamples * static_cast<std::size_t>(iWidth), '\0');
    for (std::size_t i = 0; i < nSamples; ++i)
    {
        const std::uint32_t uValue = random();
        for (int b = 0; b < iWidth; ++b)
            strBytes[i * iWidth + static_cast<std::size_t>(b)] =
                static_cast<char>(uValue >> (8 * (bBigEndian ? iWidth - 1 - b : b)));
    }
    return strBytes;
}

struct BenchFile_t
{
    std::string path;
    std::size_t fileSize = 0;
    bool bWritten = false;
    int nGraphs = 1;
};

BenchFile_t Write(const char* pszName, const std::string& strBytes, int nGraphs = 1)
{
    BenchFile_t file;
    file.path = Folder().PathOf(pszName);
    file.nGraphs = nGraphs;
    std::ofstream out(file.path, std::ios::binary);
    out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    out.close();
    std::error_code error;
    file.fileSize = static_cast<std::size_t>(std::filesystem::file_size(file.path, error));
    file.bWritten = out.good() && file.fileSize == strBytes.size();
    return file;
}

// A height image of 16-bit samples after a header of 40960 bytes.
const BenchFile_t& NanoscopeFile()
{
    static const BenchFile_t file = []
    {
        constexpr int DATA_OFFSET = 40960;
        std::string strBytes;
        for (const std::string& strLine :
             {std::string("\\*File list"), std::string("\\Version: 0x05120005"),
              std::string("\\*Scanner list"), std::string("\\@Sens. Zscan: V 8.736770 nm/V"),
              std::string("\\*Ciao image list"), "\\Data offset: " + std::to_string(DATA_OFFSET),
              "\\Data length: " + std::to_string(SIDE * SIDE * 2), "\\Samps/line: " + std::to_string(SIDE),
              "\\Number of lines: " + std::to_string(SIDE), std::string("\\Scan size: 10 10 ~m"),
              std::string("\\@2:Image Data: S [Height] \"Height\""),
              std::string("\\@2:Z scale: V [Sens. Zscan] (0.006713867 V/LSB) 1.760000 V"),
              std::string("\\*File list end")})
            strBytes += strLine + "\r\n";
        strBytes.resize(DATA_OFFSET, '\0');
        return Write("image.spm", strBytes + Samples(static_cast<std::size_t>(SIDE) * SIDE, 2, false, 1));
    }();
    return file;
}

// The same kind of samples as one strip of a grey TIFF.
const BenchFile_t& TiffFile()
{
    static const BenchFile_t file = []
    {
        const auto Short = [](int iTag, unsigned uValue)
        { return Le16(iTag) + Le16(3) + Le32(1) + Le16(uValue) + Le16(0); };
        const auto Long = [](int iTag, std::uint32_t uValue)
        { return Le16(iTag) + Le16(4) + Le32(1) + Le32(uValue); };
        constexpr std::uint32_t STRIP_AT = 256;
        std::string strBytes = std::string("II*\0", 4) + Le32(8) + Le16(6) + Short(256, SIDE) +
                               Short(257, SIDE) + Short(258, 16) + Short(262, 1) + Long(273, STRIP_AT) +
                               Long(279, static_cast<std::uint32_t>(SIDE) * SIDE * 2) + Le32(0);
        strBytes.resize(STRIP_AT, '\0');
        return Write("image.tif", strBytes + Samples(static_cast<std::size_t>(SIDE) * SIDE, 2, false, 2));
    }();
    return file;
}

// A float image with its ranges and scale.
const BenchFile_t& NetCdfFile()
{
    static const BenchFile_t file = []
    {
        const auto Name = [](const std::string& strName)
        {
            std::string strPadded = strName;
            strPadded.resize((strName.size() + 3) / 4 * 4, '\0');
            return Be32(static_cast<std::uint32_t>(strName.size())) + strPadded;
        };
        const auto UnitAttribute = [&](const std::string& strKey, const std::string& strUnit)
        {
            std::string strValue = strUnit;
            strValue.resize((strUnit.size() + 3) / 4 * 4, '\0');
            return Be32(12) + Be32(1) + Name(strKey) + Be32(2) +
                   Be32(static_cast<std::uint32_t>(strUnit.size())) + strValue;
        };
        struct Scalar_t
        {
            const char* pszName;
            std::string strAttributes;
            double lfValue;
        };
        const Scalar_t scalars[] = {{"rangex", UnitAttribute("var_unit", "nm"), 100},
                                    {"rangey", UnitAttribute("var_unit", "nm"), 100},
                                    {"rangez", UnitAttribute("unit", "nm"), 0},
                                    {"dz", Be32(0) + Be32(0), 0.01}};
        const std::uint32_t uImageBytes = static_cast<std::uint32_t>(SIDE) * SIDE * 4;
        const auto Header = [&](std::uint32_t uDataStart)
        {
            std::string strBytes = std::string("CDF\x01", 4) + Be32(0) + Be32(10) + Be32(2) + Name("dimx") +
                                   Be32(SIDE) + Name("dimy") + Be32(SIDE) + Be32(0) + Be32(0) + Be32(11) +
                                   Be32(5) + Name("FloatField") + Be32(2) + Be32(1) + Be32(0) + Be32(0) +
                                   Be32(0) + Be32(5) + Be32(uImageBytes) + Be32(uDataStart);
            std::uint32_t uBegin = uDataStart + uImageBytes;
            for (const Scalar_t& s : scalars)
            {
                strBytes += Name(s.pszName) + Be32(0) + s.strAttributes + Be32(6) + Be32(8) + Be32(uBegin);
                uBegin += 8;
            }
            return strBytes;
        };
        std::string strBytes = Header(static_cast<std::uint32_t>(Header(0).size()));
        std::mt19937 random(3);
        std::uniform_real_distribution<float> heights(-5.0f, 5.0f);
        std::string strImage(uImageBytes, '\0');
        for (std::size_t i = 0; i < static_cast<std::size_t>(SIDE) * SIDE; ++i)
        {
            const std::string strValue = Be32(std::bit_cast<std::uint32_t>(heights(random)));
            strImage.replace(i * 4, 4, strValue);
        }
        strBytes += strImage;
        for (const Scalar_t& s : scalars)
            strBytes += Be64(std::bit_cast<std::uint64_t>(s.lfValue));
        return Write("image.nc", strBytes);
    }();
    return file;
}

// A parameter file of one image experiment and its data file of trace and retrace lines; the
// data file's size is the one compared.
const BenchFile_t& MatrixFile()
{
    static const BenchFile_t file = []
    {
        const auto Text = [](const std::string& strText)
        { return Le32(static_cast<std::uint32_t>(strText.size())) + Utf16Le(strText); };
        const auto Block = [](const std::string& strTag, const std::string& strPayload)
        { return strTag + Le32(static_cast<std::uint32_t>(strPayload.size())) + strPayload; };
        const auto Parameter =
            [&](const std::string& strName, const std::string& strUnit, const std::string& strValue)
        { return Text(strName) + Text(strUnit) + std::string(4, '\0') + strValue; };
        const std::string strExperiment =
            Block("APEE", std::string(12, '\0') + Le32(1) + Text("XYScanner") + Le32(4) +
                              Parameter("Width", "m", "BUOD" + LeDouble(100e-9)) +
                              Parameter("Height", "m", "BUOD" + LeDouble(100e-9)) +
                              Parameter("X_Points", "", "GNOL" + Le32(MATRIX_SIDE)) +
                              Parameter("Y_Points", "", "GNOL" + Le32(MATRIX_SIDE)));
        const std::string strDictionary =
            Block("TCID", std::string(8, '\0') + Le32(1) + std::string(16, '\0') + Text("a") + Text("b") +
                              Le32(1) + std::string(4, '\0') + Le32(1) + std::string(8, '\0') + Text("Z") +
                              Text("nm") + Le32(1) + std::string(16, '\0') + Text("c"));
        const std::string strTransfer = Block(
            "REFX", std::string(8, '\0') + Text("TFF_Linear1D") + Text("unit") + Le32(2) + Text("Factor") +
                        "BUOD" + LeDouble(1000) + Text("Offset") + "BUOD" + LeDouble(0));
        const std::string strReference = "FERB" + Le32(0) + std::string(12, '\0') + Text("bench--1_1.Z_mtrx");
        const std::string strParameters = "ONTMATRX0101" + Block("ATEM", "") + std::string(8, '\0') +
                                          strExperiment + strDictionary + strTransfer + strReference +
                                          Block("DEOE", "") + std::string(8, '\0');
        const std::size_t nValues = static_cast<std::size_t>(MATRIX_SIDE) * MATRIX_SIDE * 2;
        const BenchFile_t data =
            Write("bench--1_1.Z_mtrx", "ONTMATRX0101BKLD" + std::string(44, '\0') +
                                           Le32(static_cast<std::uint32_t>(nValues)) + std::string(40, '\0') +
                                           Samples(nValues, 4, false, 4));
        BenchFile_t parameters = Write("bench_0001.mtrx", strParameters, 2);
        parameters.fileSize = data.fileSize;
        parameters.bWritten = parameters.bWritten && data.bWritten;
        return parameters;
    }();
    return file;
}

void ReadThroughTheTable(benchmark::State& state, const BenchFile_t& file)
{
    if (!file.bWritten)
    {
        state.SkipWithError("cannot write the file");
        return;
    }
    RegisterFormatReaders();
    const CGraphReader reader;
    for (auto _ : state)
    {
        CZoltStream stream;
        CGraphArray graphs;
        if (!stream.Open(file.path.c_str()) ||
            reader.ReadAllGraphs(&stream, &graphs, false, -1) != GRAPH_READ_OK ||
            graphs.GetSize() != file.nGraphs)
            state.SkipWithError("the file was not read");
        for (int i = 0; i < graphs.GetSize(); ++i)
            delete graphs[i];
    }
    UnregisterFormatReaders();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.fileSize));
}

// The yardstick: the file's bytes read into new memory.
void PlainRead(benchmark::State& state, const BenchFile_t& file)
{
    if (!file.bWritten)
    {
        state.SkipWithError("cannot write the file");
        return;
    }
    const std::string path = file.nGraphs == 2 ? Folder().PathOf("bench--1_1.Z_mtrx") : file.path;
    for (auto _ : state)
        if (!ReadRawFileIntoNewMemory(path, file.fileSize))
            state.SkipWithError("the file was not read");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.fileSize));
}

// The floor of any reader that makes images: the same bytes read into new matrices of the images'
// size (a double a pixel), all of them touched, as fresh images must be.
void PlainReadIntoImageMemory(benchmark::State& state, const BenchFile_t& file, int iSide)
{
    if (!file.bWritten)
    {
        state.SkipWithError("cannot write the file");
        return;
    }
    const std::string path = file.nGraphs == 2 ? Folder().PathOf("bench--1_1.Z_mtrx") : file.path;
    const std::size_t nBytes = static_cast<std::size_t>(iSide) * iSide * sizeof(double);
    for (auto _ : state)
    {
        std::vector<CMx<double>> images;
        for (int i = 0; i < file.nGraphs; ++i)
            images.emplace_back(iSide, iSide);
        // The file's bytes at the end of the images' memory, the rest cleared.
        std::size_t nLeft = file.fileSize;
        for (CMx<double>& image : images)
        {
            auto* pBytes = reinterpret_cast<char*>(image[0]);
            const std::size_t nRead = std::min(nLeft, nBytes);
            if (!ReadRawFile(path, pBytes + nBytes - nRead, nRead))
                state.SkipWithError("the file was not read");
            std::memset(pBytes, 0, nBytes - nRead);
            nLeft -= nRead;
            benchmark::DoNotOptimize(pBytes);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.fileSize));
}

void NanoscopeImageRead(benchmark::State& state)
{
    ReadThroughTheTable(state, NanoscopeFile());
}
void NanoscopeImagePlainRead(benchmark::State& state)
{
    PlainRead(state, NanoscopeFile());
}
void NanoscopeImagePlainReadIntoImageMemory(benchmark::State& state)
{
    PlainReadIntoImageMemory(state, NanoscopeFile(), SIDE);
}
void TiffImageRead(benchmark::State& state)
{
    ReadThroughTheTable(state, TiffFile());
}
void TiffImagePlainRead(benchmark::State& state)
{
    PlainRead(state, TiffFile());
}
void TiffImagePlainReadIntoImageMemory(benchmark::State& state)
{
    PlainReadIntoImageMemory(state, TiffFile(), SIDE);
}
void NetCdfImageRead(benchmark::State& state)
{
    ReadThroughTheTable(state, NetCdfFile());
}
void NetCdfImagePlainRead(benchmark::State& state)
{
    PlainRead(state, NetCdfFile());
}
void NetCdfImagePlainReadIntoImageMemory(benchmark::State& state)
{
    PlainReadIntoImageMemory(state, NetCdfFile(), SIDE);
}
void MatrixImagesRead(benchmark::State& state)
{
    ReadThroughTheTable(state, MatrixFile());
}
void MatrixImagesPlainRead(benchmark::State& state)
{
    PlainRead(state, MatrixFile());
}
void MatrixImagesPlainReadIntoImageMemory(benchmark::State& state)
{
    PlainReadIntoImageMemory(state, MatrixFile(), MATRIX_SIDE);
}
BENCHMARK(NanoscopeImageRead)->Unit(benchmark::kMillisecond);
BENCHMARK(NanoscopeImagePlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(NanoscopeImagePlainReadIntoImageMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(TiffImageRead)->Unit(benchmark::kMillisecond);
BENCHMARK(TiffImagePlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(TiffImagePlainReadIntoImageMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(NetCdfImageRead)->Unit(benchmark::kMillisecond);
BENCHMARK(NetCdfImagePlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(NetCdfImagePlainReadIntoImageMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(MatrixImagesRead)->Unit(benchmark::kMillisecond);
BENCHMARK(MatrixImagesPlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(MatrixImagesPlainReadIntoImageMemory)->Unit(benchmark::kMillisecond);
} // namespace
