#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "bench/files/RawFiles.h"
#include "data/Curve.h"
#include "files/GraphReader.h"
#include "foundation/ZoltStream.h"
#include "platform/win/File.h"
#include "tests/common/TemporaryFolder.h"

namespace
{
constexpr int CURVE_LINES = 1000;
constexpr int CURVE_POINTS = 4096;

// A spectroscopy series of 1000 curves of 4096 points in one native curve file, written once:
// X a piezo ramp, Y noisy values, both with all fifteen digits.
struct BenchCurve_t
{
    BenchCurve_t() : curve("nm", "nA", 0)
    {
        curve.SetSize(CURVE_LINES, CURVE_POINTS, true);
        std::mt19937_64 random(5);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        for (int j = 0; j < CURVE_LINES; ++j)
            for (int i = 0; i < CURVE_POINTS; ++i)
                curve.SetPoint(j, i, i * 0.0123456789012345 - 25.0, 3.0 * noise(random));
        path = (folder.Path() / "series.cur").string();
        bWritten = curve.SaveToFile(path.c_str()) != FALSE;
        std::error_code error;
        fileSize = static_cast<std::size_t>(std::filesystem::file_size(path, error));
        bytes = ReadWholeFile(path, fileSize);
    }
    std::string PathOf(const char* name) const { return (folder.Path() / name).string(); }

    CTemporaryFolder folder;
    CCurve curve;
    std::string path;
    bool bWritten = false;
    std::size_t fileSize = 0;
    std::string bytes;
};

BenchCurve_t& Series()
{
    static BenchCurve_t series;
    return series;
}

bool ReadCurveFile(const BenchCurve_t& bench)
{
    const CGraphReader reader;
    CZoltStream stream;
    CString owner;
    CString kind;
    if (!stream.Open(bench.path.c_str()) || !stream.ReadString(owner) || !stream.ReadString(kind))
        return false;
    std::unique_ptr<CCurve> pCurve(reader.ReadNativeCurve(&stream, kind));
    return pCurve && pCurve->GetNumberOfLines() == CURVE_LINES;
}

// The native reader as the format table calls it: the stream after the kind line. Yardstick: the
// same bytes with the C library into new memory.
void NativeCurveRead(benchmark::State& state)
{
    BenchCurve_t& bench = Series();
    if (!bench.bWritten)
    {
        state.SkipWithError("cannot write the curve file");
        return;
    }
    MeasureAgainstYardstick(
        state, [&] { return ReadCurveFile(bench); },
        [&] { return ReadRawFileIntoNewMemory(bench.path, bench.fileSize); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(NativeCurveRead)->Unit(benchmark::kMillisecond);

void CurveFilePlainRead(benchmark::State& state)
{
    BenchCurve_t& bench = Series();
    for (auto _ : state)
        if (!ReadRawFileIntoNewMemory(bench.path, bench.fileSize))
        {
            state.SkipWithError("cannot read the curve file");
            return;
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(CurveFilePlainRead)->Unit(benchmark::kMillisecond);

// The same bytes into a buffer whose pages are already mapped: the copy alone, without the page
// faults that any reader pays for memory it has not touched yet.
void CurveFilePlainReadIntoWarmBuffer(benchmark::State& state)
{
    BenchCurve_t& bench = Series();
    std::unique_ptr<char[]> buffer(new char[bench.fileSize]());
    for (auto _ : state)
    {
        if (!ReadRawFile(bench.path, buffer.get(), bench.fileSize))
        {
            state.SkipWithError("cannot read the curve file");
            return;
        }
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(CurveFilePlainReadIntoWarmBuffer)->Unit(benchmark::kMillisecond);

// The writer itself into an open file. Yardstick: the file's bytes written with the C library.
void NativeCurveWrite(benchmark::State& state)
{
    BenchCurve_t& bench = Series();
    const std::string path = bench.PathOf("written.cur");
    const std::string plainPath = bench.PathOf("plain.bin");
    MeasureAgainstYardstick(
        state,
        [&]
        {
            CFile file;
            if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) || !bench.curve.Write(&file))
                return false;
            file.Close();
            return true;
        },
        [&] { return WriteRawFile(plainPath, bench.bytes); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(NativeCurveWrite)->Unit(benchmark::kMillisecond);

// The whole save: a temporary file, flushed to the disk and renamed over the old one. Yardstick:
// the file's bytes saved the same way with the C library.
void NativeCurveSave(benchmark::State& state)
{
    BenchCurve_t& bench = Series();
    const std::string path = bench.PathOf("saved.cur");
    const std::string plainPath = bench.PathOf("plain-saved.bin");
    MeasureAgainstYardstick(
        state, [&] { return bench.curve.SaveToFile(path.c_str()) != FALSE; },
        [&] { return SaveRawFile(plainPath, bench.bytes); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(NativeCurveSave)->Unit(benchmark::kMillisecond);

void CurveFilePlainWrite(benchmark::State& state)
{
    BenchCurve_t& bench = Series();
    const std::string path = bench.PathOf("plain.bin");
    for (auto _ : state)
        if (!WriteRawFile(path, bench.bytes))
        {
            state.SkipWithError("cannot write the plain file");
            return;
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.fileSize));
}
BENCHMARK(CurveFilePlainWrite)->Unit(benchmark::kMillisecond);
} // namespace
