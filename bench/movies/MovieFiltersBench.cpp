#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/data_model/BenchSettings.h"
#include "bench/files/RawFiles.h"
#include "bench/movies/BenchMovie.h"
#include "data/ImageMovie.h"
#include "platform/kits/AviFile.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr float PLANE_X = 0.001f;
constexpr float PLANE_Y = 0.002f;

// Yardstick of the filter chain: each frame read plainly, then the plane, the derivative along
// the rows and the 3 x 3 mean as plain loops over arrays.
bool PlainFilterChain(const BenchMovie_t& bench, std::vector<double>& frame, std::vector<double>& work)
{
    std::FILE* pFile = std::fopen(bench.path.c_str(), "rb");
    if (!pFile)
        return false;
    bool bRead = std::fseek(pFile, static_cast<long>(bench.headerSize), SEEK_SET) == 0;
    for (int f = 0; f < FRAMES && bRead; ++f)
    {
        bRead = std::fread(frame.data(), 1, FRAME_BYTES, pFile) == FRAME_BYTES;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                frame[y * SIDE + x] -= static_cast<double>(PLANE_X) * x + static_cast<double>(PLANE_Y) * y;
        for (int y = 0; y < SIDE; ++y)
        {
            const double* pRow = &frame[static_cast<std::size_t>(y) * SIDE];
            double* pOut = &work[static_cast<std::size_t>(y) * SIDE];
            pOut[0] = pRow[2] - pRow[0];
            for (int x = 1; x < SIDE - 1; ++x)
                pOut[x] = pRow[x + 1] - pRow[x - 1];
            pOut[SIDE - 1] = pRow[SIDE - 1] - pRow[SIDE - 3];
        }
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
            {
                double sum = 0.0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += work[static_cast<std::size_t>(std::clamp(y + dy, 0, SIDE - 1)) * SIDE +
                                    static_cast<std::size_t>(std::clamp(x + dx, 0, SIDE - 1))];
                frame[static_cast<std::size_t>(y) * SIDE + static_cast<std::size_t>(x)] = sum / 9.0;
            }
        benchmark::DoNotOptimize(frame.data());
    }
    std::fclose(pFile);
    return bRead;
}

// Every frame of the movie loaded through a plane, a derivative and a smoothing filter.
void MovieFilterChain(benchmark::State& state)
{
    BenchMovie_t& bench = Movie();
    std::unique_ptr<CImageMovie> pMovie = bench.bOk ? ReadMovieFile(bench.path) : nullptr;
    if (!pMovie)
    {
        state.SkipWithError("cannot open the movie file");
        return;
    }
    const std::vector<double> offsets(FRAMES, 0.0);
    pMovie->AddPlaneFilter(&offsets, PLANE_X, PLANE_Y);
    pMovie->AddDerivativeFilter();
    pMovie->AddSmoothFilter();
    std::vector<double> frame(FRAME_VALUES);
    std::vector<double> work(FRAME_VALUES);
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
        [&] { return PlainFilterChain(bench, frame, work); });
}
BENCHMARK(MovieFilterChain)->Unit(benchmark::kMillisecond);

// The AVI video of the 100 frames at 512 x 512, each drawn through the palette, against the
// same number of bytes written with one plain write.
void MovieAviExport(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    const CBenchSettings settings("None");
    BenchMovie_t& bench = Movie();
    std::unique_ptr<CImageMovie> pMovie = bench.bOk ? ReadMovieFile(bench.path) : nullptr;
    if (!pMovie)
    {
        state.SkipWithError("cannot open the movie file");
        return;
    }
    const std::string video = bench.path + ".avi";
    const std::string plain = bench.path + ".raw";
    const SIZE size = {SIDE, SIDE};
    const std::vector<char> bytes(static_cast<std::size_t>(CAviFile::GetFileSize(FRAMES, SIDE, SIDE)), 1);
    MeasureAgainstYardstick(
        state,
        [&]
        {
            return pMovie->SaveAsAVI(video.c_str(), size,
                                     [&](CDC* pDC, const RECT&)
                                     {
                                         pMovie->SetRedraw(TRUE);
                                         pMovie->DrawCurrentFrame(pDC, &size);
                                     }) != FALSE;
        },
        [&]
        {
            std::FILE* pFile = std::fopen(plain.c_str(), "wb");
            if (!pFile)
                return false;
            const bool bWritten = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
            return std::fclose(pFile) == 0 && bWritten;
        });
    std::error_code error;
    std::filesystem::remove(video, error);
    std::filesystem::remove(plain, error);
}
BENCHMARK(MovieAviExport)->Unit(benchmark::kMillisecond);
} // namespace
