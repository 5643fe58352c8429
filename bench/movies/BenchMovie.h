#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "bench/files/BenchFolder.h"
#include "common/MovieFiles.h"

// The movie the movie benchmarks share.
inline constexpr int SIDE = 512;
inline constexpr int FRAMES = 100;
inline constexpr std::size_t FRAME_VALUES = static_cast<std::size_t>(SIDE) * SIDE;
inline constexpr std::size_t FRAME_BYTES = FRAME_VALUES * sizeof(double);

// The 100-frame movie of 512 x 512 doubles (200 MiB of frames), written once.
struct BenchMovie_t
{
    BenchMovie_t()
    {
        path = Folder().PathOf("movie.mpp");
        MovieFile_t file;
        file.iRows = SIDE;
        file.iColumns = SIDE;
        file.llStatedFrames = FRAMES;
        file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 100\r\n    Minimum: -100\r\n";
        const std::string header = NativeFileBytes("Movie Image file", MovieSections(file), "");
        std::FILE* pFile = std::fopen(path.c_str(), "wb");
        if (!pFile)
            return;
        bool bWritten = std::fwrite(header.data(), 1, header.size(), pFile) == header.size();
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> spread(-100.0, 100.0);
        std::vector<double> frame(FRAME_VALUES);
        for (int f = 0; f < FRAMES && bWritten; ++f)
        {
            for (double& v : frame)
                v = spread(random);
            bWritten = std::fwrite(frame.data(), 1, FRAME_BYTES, pFile) == FRAME_BYTES;
        }
        bOk = std::fclose(pFile) == 0 && bWritten;
        headerSize = header.size();
    }
    ~BenchMovie_t()
    {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
    std::string path;
    std::size_t headerSize = 0;
    bool bOk = false;
};

inline BenchMovie_t& Movie()
{
    static BenchMovie_t movie;
    return movie;
}
