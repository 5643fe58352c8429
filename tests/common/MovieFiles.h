#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/NativeFileBytes.h"
#include "common/NativeFileReading.h"
#include "data/ImageMovie.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

// A movie file as a test writes it, byte by byte. Frames hold rows x columns values in the file's
// order (row 0 first, columns in their natural order).
struct MovieFile_t
{
    int iRows = 1;
    int iColumns = 1;
    std::vector<std::vector<double>> frames;
    // "short" frames hold 16-bit counts; any other text doubles.
    std::string strDataType = "double";
    // -1: as many as there are frames.
    long long llStatedFrames = -1;
    // Lines added to "General Info" and sections added after it, each line ended by CR LF.
    std::string strGeneralLines;
    std::string strOtherSections;
};

inline std::string MovieSections(const MovieFile_t& movie)
{
    const long long llFrames =
        movie.llStatedFrames >= 0 ? movie.llStatedFrames : static_cast<long long>(movie.frames.size());
    return "[General Info]\r\n\r\n    Image Data Type: " + movie.strDataType +
           "\r\n    Number of Frames: " + std::to_string(llFrames) +
           "\r\n    Number of columns: " + std::to_string(movie.iColumns) +
           "\r\n    Number of rows: " + std::to_string(movie.iRows) + "\r\n" + movie.strGeneralLines +
           movie.strOtherSections;
}

inline std::string MovieBlock(const MovieFile_t& movie)
{
    std::string block;
    for (const std::vector<double>& frame : movie.frames)
    {
        if (movie.strDataType == "double")
            block += ValueBlock(frame);
        else
            block += ValueBlock(std::vector<short>(frame.begin(), frame.end()));
    }
    return block;
}

inline std::string MovieBytes(const MovieFile_t& movie)
{
    return NativeFileBytes("Movie Image file", MovieSections(movie), MovieBlock(movie));
}

// A movie of frames of rows x columns values value(frame, row, column), rows and columns in the
// file's order.
inline MovieFile_t SampledMovie(int nFrames, int iRows, int iColumns,
                                const std::function<double(int, int, int)>& value)
{
    MovieFile_t file;
    file.iRows = iRows;
    file.iColumns = iColumns;
    for (int f = 0; f < nFrames; ++f)
    {
        std::vector<double> frame;
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
                frame.push_back(value(f, r, c));
        file.frames.push_back(frame);
    }
    return file;
}

// Four frames of 8 x 8 cells: a plane tilted along rows and columns that rises by one from frame
// to frame (values 0 to 8.25).
inline MovieFile_t TiltedMovie()
{
    return SampledMovie(4, 8, 8, [](int f, int r, int c) { return 0.5 * c + 0.25 * r + f; });
}

// A frame of rows x columns values first, first + 1, ... in the file's order.
inline std::vector<double> CountingFrame(int iRows, int iColumns, double lfFirst)
{
    std::vector<double> frame(static_cast<std::size_t>(iRows) * static_cast<std::size_t>(iColumns));
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = lfFirst + static_cast<double>(i);
    return frame;
}

// The movie the native reader makes of the file, or null with the reader's code.
inline std::unique_ptr<CImageMovie> ReadMovieFile(const std::string& path, int* pResult = nullptr)
{
    return ReadNativeGraph<CImageMovie>(path, &CGraph::IsMovie, pResult);
}

// The frame the movie holds, back in the file's order.
inline std::vector<double> LoadedFrame(const CImageMovie& movie)
{
    std::vector<double> values;
    for (int r = 0; r < movie.GetFrameRows(); ++r)
        for (int c = movie.GetFrameColumns() - 1; c >= 0; --c)
            values.push_back(movie.GetFrameValue(c, r));
    return values;
}
