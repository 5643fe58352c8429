#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/data_model/BenchSettings.h"
#include "bench/files/BenchFolder.h"
#include "bench/files/RawFiles.h"
#include "bench/movies/BenchMovie.h"
#include "data/ImageMovie.h"
#include "data/ImageSTMAcquired.h"
#include "movies/DialogMovieAcquisitionInProgress.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr std::size_t ACQUIRED_FRAME_BYTES = FRAME_VALUES * sizeof(short);

// Yardstick of a stored frame: the frame's samples copied out of the acquired image and written
// plainly at the frame's place in a file.
bool PlainFrameWrite(const CImageSTMAcquired& image, std::vector<short>& copy, const std::string& path, int k)
{
    for (int r = 0; r < SIDE; ++r)
        std::memcpy(&copy[static_cast<std::size_t>(r) * SIDE], &image.m_mxData[r][0], SIDE * sizeof(short));
    std::FILE* pFile = std::fopen(path.c_str(), "r+b");
    if (!pFile)
        return false;
    bool bWritten = std::fseek(pFile, static_cast<long>(static_cast<std::size_t>(k) * ACQUIRED_FRAME_BYTES),
                               SEEK_SET) == 0;
    bWritten = bWritten && std::fwrite(copy.data(), 1, ACQUIRED_FRAME_BYTES, pFile) == ACQUIRED_FRAME_BYTES;
    return std::fclose(pFile) == 0 && bWritten;
}

// What a movie run does after each frame of 512 x 512 comes: the frame copied out of the image
// the next frame's lines go into, written into the movie file, the header items made from it and
// the header rewritten. The run goes round the movie's 100 frames.
void MovieAcquisitionFrame(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    const CBenchSettings settings("None");
    const std::string path = Folder().PathOf("run.MOV");
    const std::string plain = Folder().PathOf("run.raw");
    CImageSTMAcquired image(TRUE, 0);
    image.SetSize(SIDE, SIDE);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> spread(-30000, 30000);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            image.m_mxData[r][c] = static_cast<short>(spread(random));
    CImageMovie movie;
    movie.ReserveHeaderSpace();
    CDialogMovieAcquisitionInProgress run;
    std::FILE* pCreated = std::fopen(path.c_str(), "wb");
    std::FILE* pPlain = std::fopen(plain.c_str(), "wb");
    const bool bCreated = pCreated && pPlain;
    if (pCreated)
        std::fclose(pCreated);
    if (pPlain)
        std::fclose(pPlain);
    run.WriteFrameHeader(movie, image, nullptr);
    if (!bCreated || !movie.WriteFileHeader(path.c_str()))
    {
        state.SkipWithError("cannot write the movie file");
        return;
    }
    std::vector<short> copy(FRAME_VALUES);
    int k = 0;
    int kPlain = 0;
    MeasureAgainstYardstick(
        state,
        [&]
        {
            const CImageSTMAcquired frame(&image);
            run.SetFrameCounter(k);
            bool bWritten = CImageMovie::WriteFrameToFile(path.c_str(), frame, k, TRUE) != FALSE;
            run.WriteFrameHeader(movie, frame, nullptr);
            bWritten = bWritten && CImageMovie::UpdateFileHeader(path.c_str(), *movie.GetHeader()) != FALSE;
            k = (k + 1) % FRAMES;
            return bWritten;
        },
        [&]
        {
            const bool bWritten = PlainFrameWrite(image, copy, plain, kPlain);
            kPlain = (kPlain + 1) % FRAMES;
            return bWritten;
        });
    std::error_code error;
    std::filesystem::remove(path, error);
    std::filesystem::remove(plain, error);
}
BENCHMARK(MovieAcquisitionFrame)->Unit(benchmark::kMillisecond);
} // namespace
