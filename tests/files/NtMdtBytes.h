#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/ForeignBytes.h"

// NT-MDT MDT files written byte by byte: the file header, scanned-image frames, MDA frames and
// their calibration records.
namespace ntmdt_bytes
{
using namespace foreign_bytes;

inline std::string I32(std::int64_t value)
{
    return Le32(static_cast<std::uint32_t>(value));
}

inline std::string I16(int value)
{
    return Le16(static_cast<unsigned>(value) & 0xFFFF);
}

// The file header: the signature, the last frame's index at 12, the first frame at 33.
inline std::string MdtFile(int lastFrame, const std::vector<std::string>& frames)
{
    std::string bytes = std::string("\x01\xB0\x93\xFF", 4) + std::string(8, '\0') + I16(lastFrame);
    bytes.resize(33, '\0');
    for (const std::string& frame : frames)
        bytes += frame;
    return bytes;
}

// A frame of its type: its size ahead, the variable part's size at 20, the body from 22.
// The frame size is the frame's own unless one is given.
constexpr std::int64_t OWN_SIZE = INT64_MIN;

inline std::string Frame(int iType, unsigned variable, const std::string& body,
                         std::int64_t llSize = OWN_SIZE)
{
    std::string bytes = std::string(4, '\0') + I16(iType) + std::string(14, '\0') + Le16(variable) + body;
    return I32(llSize == OWN_SIZE ? static_cast<std::int64_t>(bytes.size()) : llSize) + bytes.substr(4);
}

struct Axis_t
{
    float fOffset;
    float fStep;
    int iUnit;
};

constexpr unsigned VARIABLE = 64;

inline std::string ScannedFrame(unsigned columns, unsigned rows, const std::vector<int>& values,
                                Axis_t x = {1, 2, -2}, Axis_t y = {-1, 3, -1}, Axis_t z = {5, 0.5F, -1})
{
    std::string body;
    for (const Axis_t& axis : {x, y, z})
        body += LeFloat(axis.fOffset) + LeFloat(axis.fStep) + I16(axis.iUnit);
    body.resize(76 - 22, '\0');
    body += LeFloat(0.25F) + LeFloat(-1.5F);
    body.resize(VARIABLE + 24 - 22, '\0');
    body += Le16(columns) + Le16(rows) + I16(0);
    for (int value : values)
        body += I16(value);
    return Frame(0, VARIABLE, body);
}

// An MDA calibration record of fixed part 76, with its unit and no other text.
inline std::string Record(const std::string& unit, double lfScale, double lfBias, std::int64_t llMaximum,
                          int iDataType, std::int64_t llTotal = -1, std::int64_t llMinimum = 0)
{
    const std::string bytes = I32(76) + I32(0) + I32(0) + I32(static_cast<std::int64_t>(unit.size())) +
                              std::string(24, '\0') + LeDouble(lfBias) + LeDouble(lfScale) +
                              Le64(static_cast<std::uint64_t>(llMinimum)) +
                              Le64(static_cast<std::uint64_t>(llMaximum)) + I32(iDataType) + I32(0) + unit;
    return I32(llTotal < 0 ? static_cast<std::int64_t>(bytes.size()) + 4 : llTotal) + bytes;
}

struct Mda_t
{
    std::vector<std::string> dimensions;
    std::vector<std::string> measurands;
    std::string values;
    std::int64_t llBlock = 8;
    std::int64_t llDimensions = -1;
};

// P = F + 22: the header of size 76, one block s1 before the array description, its records
// and the values. The detector counts the frame by the 16-bit word at F + V + 26 (V = 0 here),
// which P + 4 holds.
inline std::string MdaFrame(const Mda_t& mda)
{
    std::string body = I32(76) + I32(1) + std::string(36, '\0') + I32(mda.llBlock) + std::string(20, '\0');
    body.resize(4 + 76 + static_cast<std::size_t>(mda.llBlock < 0 ? 0 : mda.llBlock), '\0');
    const std::int64_t llDimensions =
        mda.llDimensions < 0 ? static_cast<std::int64_t>(mda.dimensions.size()) : mda.llDimensions;
    body += I32(20) + std::string(12, '\0') + I32(llDimensions) +
            I32(static_cast<std::int64_t>(mda.measurands.size()));
    for (const std::string& record : mda.dimensions)
        body += record;
    for (const std::string& record : mda.measurands)
        body += record;
    return Frame(106, 0, body + mda.values);
}

inline Mda_t FloatMda(std::int64_t llColumns, std::int64_t llRows, const std::vector<float>& values)
{
    Mda_t mda;
    mda.dimensions = {Record("\xB5m", 0.5, 10, llColumns - 1, 0), Record("nm", 4, -2, llRows - 1, 0)};
    mda.measurands = {Record("nm", 2, 1, 0, -5892)};
    for (float value : values)
        mda.values += LeFloat(value);
    return mda;
}

} // namespace ntmdt_bytes
