#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/ForeignBytes.h"

// AIST files written byte by byte: big-endian counts and UTF-16 texts, raster and curve blocks
// of little-endian doubles.
namespace aist_bytes
{
using namespace foreign_bytes;

inline std::string Be32s(std::int32_t value)
{
    return Be32(static_cast<std::uint32_t>(value));
}

// A big-endian byte count and the text as big-endian UTF-16.
inline std::string Text(const std::string& text)
{
    std::string bytes = Be32s(static_cast<std::int32_t>(2 * text.size()));
    for (char ch : text)
        bytes += std::string{'\0', ch};
    return bytes;
}

// What stands behind every block: a string and 5 bytes.
inline const std::string TAIL = Text("end") + std::string(5, '\0');

// The block's length field is its body's size unless the test gives another.
inline std::string Block(const std::string& tag, const std::string& body,
                         std::optional<std::int32_t> length = {})
{
    return Text(tag) + Be32s(length.value_or(static_cast<std::int32_t>(body.size()))) + body + TAIL;
}

struct Raster_t
{
    std::string channel = "Topography";
    std::int32_t columns = 2;
    std::int32_t rows = 2;
    double corners[4] = {2, -3, 0, 4};
    std::string units[3] = {"Width [nm]", "nm", "Height [ nm ]"};
    std::vector<double> pixels = {1, 2, 3, 4};
};

inline std::string RasterBody(const Raster_t& raster)
{
    std::string body = std::string(4, '\0') + Text(raster.channel) + Text("second") + std::string(4, '\0') +
                       Be32s(raster.columns) + Be32s(raster.rows);
    for (double corner : raster.corners)
        body += BeDouble(corner);
    for (const std::string& unit : raster.units)
        body += Text(unit);
    body += std::string(4, '\0');
    for (double pixel : raster.pixels)
        body += LeDouble(pixel);
    return body;
}

// An image file: a "scan" item whose text lands at 15, then the items, padded to 256 bytes.
inline std::string ImageFile(const std::string& items)
{
    std::string bytes = std::string(10, '\0') + Text("scanfile") + std::string(5, '\0') + items;
    if (bytes.size() < 256)
        bytes += std::string(256 - bytes.size(), '\0');
    return bytes;
}

inline std::string CurveBody(const std::string& name, std::int32_t points, const std::vector<double>& x,
                             const std::vector<double>& y)
{
    std::string body =
        std::string(4, '\0') + Text(name) + Text("second") + std::string(4, '\0') + Be32s(points) + Be32s(0);
    for (double value : x)
        body += LeDouble(value);
    for (double value : y)
        body += LeDouble(value);
    return body;
}

inline std::string CurveFile(const std::string& blocks)
{
    return std::string(10, '\0') + blocks + std::string(8, '\0');
}
} // namespace aist_bytes
