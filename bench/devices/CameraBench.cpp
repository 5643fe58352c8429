#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/DirectXPreviewHelper.h"
#include "platform/kits/AviFile.h"
#include "platform/win/VideoCapture.h"

namespace
{
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int MOVIE_FRAMES = 300;

std::vector<BYTE> YuyvFrame()
{
    std::vector<BYTE> arrBytes(static_cast<size_t>(WIDTH) * HEIGHT * 2);
    for (size_t i = 0; i < arrBytes.size(); ++i)
        arrBytes[i] = static_cast<BYTE>(i * 7);
    return arrBytes;
}

std::string MoviePath(const char* pszName)
{
    return (std::filesystem::temp_directory_path() /
            (std::string("zolt-bench-") + std::to_string(getpid()) + pszName))
        .string();
}

// A camera frame becomes the preview's bitmap.
void BM_CameraFrameToPreviewBitmap(benchmark::State& state)
{
    const std::vector<BYTE> arrYuyv = YuyvFrame();
    std::vector<BYTE> arrBits(CDirectXPreviewHelper::GetRowBytes(WIDTH) * static_cast<size_t>(HEIGHT));
    VideoFrame_t frame{arrYuyv.data(),   static_cast<DWORD>(arrYuyv.size()), WIDTH, HEIGHT, WIDTH * 2,
                       VIDEO_FORMAT_YUYV};
    for (auto _ : state)
    {
        CDirectXPreviewHelper::ConvertFrame(frame, arrBits.data());
        benchmark::DoNotOptimize(arrBits.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(arrYuyv.size()));
}
BENCHMARK(BM_CameraFrameToPreviewBitmap);

// The yardstick: a copy of the frame's bytes.
void BM_CameraFrameMemcpy(benchmark::State& state)
{
    const std::vector<BYTE> arrYuyv = YuyvFrame();
    std::vector<BYTE> arrCopy(arrYuyv.size());
    for (auto _ : state)
    {
        std::memcpy(arrCopy.data(), arrYuyv.data(), arrYuyv.size());
        benchmark::DoNotOptimize(arrCopy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(arrYuyv.size()));
}
BENCHMARK(BM_CameraFrameMemcpy);

// A camera movie of 300 uncompressed frames.
void BM_CameraMovieToAvi(benchmark::State& state)
{
    const std::vector<BYTE> arrBits(CAviFile::GetRowBytes(WIDTH) * static_cast<size_t>(HEIGHT), 0x5A);
    const std::string strPath = MoviePath("-camera.avi");
    for (auto _ : state)
    {
        CAviFile avi(strPath.c_str(), 15.0F);
        for (int i = 0; i < MOVIE_FRAMES; ++i)
            avi.AppendFrame(arrBits.data(), WIDTH, HEIGHT);
        if (!avi.Close())
            state.SkipWithError("the movie was not written");
    }
    std::filesystem::remove(strPath);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MOVIE_FRAMES *
                            static_cast<int64_t>(arrBits.size()));
}
BENCHMARK(BM_CameraMovieToAvi)->Unit(benchmark::kMillisecond);

// The yardstick: the same frame bytes written with plain writes.
void BM_CameraMoviePlainWrite(benchmark::State& state)
{
    const std::vector<BYTE> arrBits(CAviFile::GetRowBytes(WIDTH) * static_cast<size_t>(HEIGHT), 0x5A);
    const std::string strPath = MoviePath("-plain.bin");
    for (auto _ : state)
    {
        std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
        if (!pFile)
        {
            state.SkipWithError("the file was not made");
            break;
        }
        for (int i = 0; i < MOVIE_FRAMES; ++i)
            std::fwrite(arrBits.data(), 1, arrBits.size(), pFile);
        std::fclose(pFile);
    }
    std::filesystem::remove(strPath);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MOVIE_FRAMES *
                            static_cast<int64_t>(arrBits.size()));
}
BENCHMARK(BM_CameraMoviePlainWrite)->Unit(benchmark::kMillisecond);
} // namespace
