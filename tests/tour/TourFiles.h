#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Measure.h"

class CImageSTM;

// The files the tour opens, written by the tour itself as a user's instruments would leave them.
namespace tour_files
{
// A native image of 128 x 64 points over 100 nm x 50 nm: a ramp that rises along the columns with
// a slight tilt along the rows, so that a plane fit, a smoothing and a rotation each change it.
bool WriteRampImage(const std::filesystem::path& path);
// A foreign scan file as the Nanonis controller writes it: one "Z" channel scanned forward and
// backward, 8 x 6 points over 10 nm x 20 nm, the forward image a ramp along the columns.
bool WriteNanonisScan(const std::filesystem::path& path);
// A grey TIFF picture as a microscope's export leaves it: one little-endian directory, 16 x 8
// 16-bit samples in one strip, a ramp along the columns.
bool WriteGreyTiff(const std::filesystem::path& path);
// A native I(V) curve file of 21 points of I = V^2 over -1 .. 1 V.
bool WriteCurve(const std::filesystem::path& path);
// Native curve files of a force curve (nm, V), a profile (nm, nm), a histogram (nm, a.u.), a
// current-distance curve (nm, nA), a height-voltage curve (V, nm) and a curve of no kind (nm, Hz),
// each of two sweeps of 21 points, flat up to the middle and rising after it.
bool WriteForceCurve(const std::filesystem::path& path);
bool WriteProfileCurve(const std::filesystem::path& path);
bool WriteHistogramCurve(const std::filesystem::path& path);
bool WriteCurrentDistanceCurve(const std::filesystem::path& path);
bool WriteHeightVoltageCurve(const std::filesystem::path& path);
bool WriteGenericCurve(const std::filesystem::path& path);
// An image made from a formula of its matrix row and column, as a native file.
struct HeightsImage_t
{
    int rows = 0;
    int columns = 0;
    CMeasure xAmplitude;
    CMeasure yAmplitude;
    std::function<double(int, int)> height;
    const char* pszZUnit = "nm";
    // The Z amplitude in the unit; 0 gives the heights' range.
    double lfZAmplitude = 0.0;
    const char* pszChannel = nullptr;
};
bool WriteHeightsImage(const std::filesystem::path& path, const HeightsImage_t& image);
// A flat 64 x 64 image of 1 nm with three square pits of 1 nm, as a native file; lifted by the
// height, it shows its heights from its minimum.
bool WritePitsImage(const std::filesystem::path& path, double lfLift = 0.0);
// A native frequency-modulation ramp: 41 points of a shift rising from -20 Hz over 10 nm.
bool WriteFrequencyShiftRamp(const std::filesystem::path& path);
// The file another maker's instrument leaves, as the fuzzers' seed of that name holds it; false
// when there is no such seed or the file cannot be written.
bool WriteMakerSeed(const std::filesystem::path& path, const char* pszSeed);
// The image a lithography run took its curves over: 16 x 16 points of r + c over 100 nm.
std::unique_ptr<CImageSTM> MakeLithoBaseImage();
// A lithography-curves file over that image: two strokes of 11 points across it.
bool WriteLithoCurves(const std::filesystem::path& path);
// A movie file of three 16 x 16 frames over 50 nm, each a ramp a step above the one before.
bool WriteMovie(const std::filesystem::path& path);
// A volume data set of a ball in a cube of 12 points a side, as the iso-surface window saves it.
bool WriteBallVolume(const std::filesystem::path& path);
// A file of no known layout: 256 x 256 little-endian 16-bit values of a ramp, nothing before them
// (131,072 bytes), as a user's own instrument may leave it.
bool WriteUnknownRamp(const std::filesystem::path& path);
// A text file of numbers a microscopist exports: two X and Y pairs a line over three lines, the
// first pair X = 0, 1, 2 and Y = 1, 2, 4, the second X = 0, 1, 2 and Y = 5, 6, 7.
bool WriteAsciiPairs(const std::filesystem::path& path);
// The bytes as they stand, in a file of their own.
bool WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// The file's bytes as they stand; none when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
} // namespace tour_files
