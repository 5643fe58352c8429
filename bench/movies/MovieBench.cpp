#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/data_model/BenchSettings.h"
#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "bench/movies/BenchMovie.h"
#include "common/MovieFiles.h"
#include "data/ImageMovie.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"

namespace
{
// Yardstick: the frames' bytes read frame by frame into one frame's memory, as a player must.
bool ReadFramesPlainly(const BenchMovie_t& bench, std::vector<char>& buffer)
{
    std::FILE* pFile = std::fopen(bench.path.c_str(), "rb");
    if (!pFile)
        return false;
    bool bRead = std::fseek(pFile, static_cast<long>(bench.headerSize), SEEK_SET) == 0;
    for (int f = 0; f < FRAMES && bRead; ++f)
    {
        bRead = std::fread(buffer.data(), 1, FRAME_BYTES, pFile) == FRAME_BYTES;
        benchmark::DoNotOptimize(buffer.data());
    }
    std::fclose(pFile);
    return bRead;
}

// Every frame of the movie loaded in turn by the opened movie (read, mirrored into its frame).
void MovieLoadEveryFrame(benchmark::State& state)
{
    BenchMovie_t& bench = Movie();
    if (!bench.bOk)
    {
        state.SkipWithError("cannot write the movie file");
        return;
    }
    const std::unique_ptr<CImageMovie> pMovie = ReadMovieFile(bench.path);
    if (!pMovie || pMovie->GetNumberOfFrames(true) != FRAMES)
    {
        state.SkipWithError("cannot open the movie file");
        return;
    }
    std::vector<char> buffer(FRAME_BYTES);
    MeasureAgainstYardstick(
        state,
        [&]
        {
            for (int f = 0; f < FRAMES; ++f)
                if (!pMovie->LoadFrame(f))
                    return false;
            benchmark::DoNotOptimize(pMovie->GetFrameValue(0, 0));
            return true;
        },
        [&] { return ReadFramesPlainly(bench, buffer); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FRAMES * FRAME_BYTES);
}
BENCHMARK(MovieLoadEveryFrame)->Unit(benchmark::kMillisecond);

// Yardstick of a frame step: one frame's bytes read plainly and turned into grey pixels of a
// 24-bit bitmap by a plain loop over the fixed range.
bool PlainFrameStep(const BenchMovie_t& bench, int iFrame, std::vector<double>& values,
                    std::vector<unsigned char>& pixels)
{
    std::FILE* pFile = std::fopen(bench.path.c_str(), "rb");
    if (!pFile)
        return false;
    const long lOffset = static_cast<long>(bench.headerSize + static_cast<std::size_t>(iFrame) * FRAME_BYTES);
    const bool bRead = std::fseek(pFile, lOffset, SEEK_SET) == 0 &&
                       std::fread(values.data(), 1, FRAME_BYTES, pFile) == FRAME_BYTES;
    std::fclose(pFile);
    for (std::size_t i = 0; i < FRAME_VALUES; ++i)
    {
        const auto grey =
            static_cast<unsigned char>(std::clamp((values[i] + 100.0) * 255.0 / 200.0, 0.0, 255.0));
        pixels[3 * i] = pixels[3 * i + 1] = pixels[3 * i + 2] = grey;
    }
    benchmark::DoNotOptimize(pixels.data());
    return bRead;
}

// The movie window's step from one frame to the next at 512 x 512, top view: the next frame,
// its load, its bitmap and its drawing into a window-sized memory bitmap. Counter "fps".
void MovieWindowFrameStep(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    const CBenchSettings settings("None");
    BenchMovie_t& bench = Movie();
    const std::unique_ptr<CImageMovie> pMovie = bench.bOk ? ReadMovieFile(bench.path) : nullptr;
    if (!pMovie)
    {
        state.SkipWithError("cannot open the movie file");
        return;
    }
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, SIDE, SIDE);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    const SIZE size = {SIDE, SIDE};
    pMovie->SetRedraw(TRUE);
    pMovie->DrawCurrentFrame(&dc, &size);
    std::vector<double> values(FRAME_VALUES);
    std::vector<unsigned char> pixels(FRAME_VALUES * 3);
    int iPlainFrame = 0;
    MeasureAgainstYardstick(
        state,
        [&]
        {
            pMovie->NextFrame();
            pMovie->SetRedraw(TRUE);
            pMovie->DrawCurrentFrame(&dc, &size);
            return !pMovie->GetRedraw();
        },
        [&]
        {
            iPlainFrame = (iPlainFrame + 1) % FRAMES;
            return PlainFrameStep(bench, iPlainFrame, values, pixels);
        });
    dc.SelectObject(pOld);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MovieWindowFrameStep)->Unit(benchmark::kMillisecond);
} // namespace
