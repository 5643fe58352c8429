#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/NativeFileBytes.h"
#include "files/ForeignBytes.h"

// CITS files as older programs and instruments wrote them, byte by byte.
namespace cits_bytes
{
// Value (column, row, point) of the fixtures: distinct for every pixel and point.
inline short Value(int c, int r, int k)
{
    return static_cast<short>(c + 10 * r + 100 * k);
}

// A native file of the older CITS kind: "CITS Image file", the point count and the current
// amplitude under their older keys, the biases in "Current images bias list" (point k at
// -1 + 0.5 k V), then the topography (column + 10 row) and every ramp image as 16-bit values.
inline std::string NativeCits(int iRows, int iColumns, int n, const std::string& strPointsKey = "")
{
    std::string sections = "[Control]\r\n\r\n    Signal Gain: 1\r\n\r\n[Current images bias list]\r\n\r\n";
    for (int k = 0; k < n; ++k)
    {
        char line[64];
        std::snprintf(line, sizeof(line), "    Image %03d: %g V\r\n", k, -1 + 0.5 * k);
        sections += line;
    }
    sections +=
        "\r\n[General Info]\r\n\r\n    Current Amplitude: 2 nA\r\n    Image Data Type: short\r\n"
        "    Number of columns: " +
        std::to_string(iColumns) + "\r\n" +
        (strPointsKey.empty() ? "    Number of points per IV: " + std::to_string(n) + "\r\n" : strPointsKey) +
        "    Number of rows: " + std::to_string(iRows) +
        "\r\n\r\n[Head Settings]\r\n\r\n    Preamp Gain: 1000 mV/nA\r\n\r\n[Miscellaneous]\r\n\r\n"
        "    Scanning mode: Force Volume\r\n";
    std::vector<short> values;
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
            values.push_back(static_cast<short>(c + 10 * r));
    for (int k = 0; k < n; ++k)
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
                values.push_back(Value(c, r, k));
    return NativeFileBytes("CITS Image file", sections, ValueBlock(values));
}

// A binary CITS file of version 4096: its header of 4096 bytes (n ramp points biased at
// -1 + 0.5 k V, a signal gain of 1), then for each row, for each point, one line of columns.
inline std::string BinaryCits4096(int iRows, int iColumns, int n)
{
    using namespace foreign_bytes;
    std::string bytes(4096, '\0');
    auto put = [&bytes](int offset, const std::string& field)
    { bytes.replace(static_cast<std::size_t>(offset), field.size(), field); };
    put(0, Le16(4096));
    put(2, Le16(static_cast<unsigned>(iRows)));
    put(4, Le16(static_cast<unsigned>(iColumns)));
    put(14, LeFloat(1.0f));
    put(18, LeFloat(2.0f));
    put(22, LeFloat(100.0f));
    put(26, LeFloat(100.0f));
    put(30, LeFloat(-500.0f));
    put(118, LeFloat(100.0f));
    put(122, LeFloat(20.0f));
    for (int k = 0; k < n; ++k)
    {
        put(130 + 2 * k, Le16(32000));
        put(642 + 2 * k, Le16(static_cast<unsigned>(static_cast<std::int16_t>(-32000)) & 0xFFFF));
        put(1154 + 4 * k, LeFloat(static_cast<float>(-1 + 0.5 * k)));
    }
    put(2178, LeFloat(1000.0f));
    put(2182, LeFloat(0.1f));
    put(2186, Le16(static_cast<unsigned>(n)));
    for (int r = 0; r < iRows; ++r)
        for (int k = 0; k < n; ++k)
            for (int c = 0; c < iColumns; ++c)
                bytes += Le16(static_cast<unsigned>(static_cast<std::uint16_t>(Value(c, r, k))));
    return bytes;
}

// A binary CITM file: its header of 512 bytes (tip height k at 0.5 k \xC5, a signal gain of 1),
// then for each row, for each of the 44 current images, one line of columns counts
// 1000 + 10 image + column + 100 row.
inline std::string BinaryCitm(int iRows, int iColumns)
{
    using namespace foreign_bytes;
    std::string bytes(512, '\0');
    auto put = [&bytes](int offset, const std::string& field)
    { bytes.replace(static_cast<std::size_t>(offset), field.size(), field); };
    put(0, Le16(512));
    put(2, Le16(static_cast<unsigned>(iRows)));
    put(4, Le16(static_cast<unsigned>(iColumns)));
    put(18, LeFloat(5.0f));
    put(22, LeFloat(100.0f));
    for (int k = 0; k < 44; ++k)
        put(306 + 4 * k, LeFloat(0.5f * static_cast<float>(k)));
    put(482, LeFloat(1000.0f));
    for (int r = 0; r < iRows; ++r)
        for (int k = 0; k < 44; ++k)
            for (int c = 0; c < iColumns; ++c)
                bytes += Le16(static_cast<unsigned>(1000 + 10 * k + c + 100 * r));
    return bytes;
}

// The topography beside a binary file: a teaching-microscope image of n x n values on a slope.
inline std::string SiblingTopography(int n)
{
    std::string bytes = "Schul-STM-Datenfile, (c) Arbeitsgruppe Prof. Vemko, Universitaet Muenster\r\n" +
                        std::to_string(n) + "\r\n10\r\nLabel: topography\r\n1\r\n2\r\n3\r\n4\r\nskipped\r\n";
    for (int i = 0; i < n * n; ++i)
        bytes += foreign_bytes::LeFloat(static_cast<float>(i % n + (i / n) * (i % 3)));
    return bytes;
}
} // namespace cits_bytes
