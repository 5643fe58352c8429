#pragma once

#include <string>
#include <vector>

#include "files/ForeignBytes.h"

// Park Instruments image lists written byte by byte: a big-endian list of records, each naming a
// data file beside the list.
namespace park_bytes
{
using namespace foreign_bytes;

// A record of the image list: the mark, the data file's name, biased sizes and sign-inverted
// doubles, then filler to the next record.
inline std::string ParkRecord(const std::string& fileName, unsigned columns, unsigned rows, double lfXSize,
                              unsigned low, unsigned high, double lfFactor)
{
    std::string record(720, '\0');
    const auto put = [&record](std::size_t at, const std::string& bytes)
    { record.replace(at, bytes.size(), bytes); };
    // A mark of a magnitude no other field of a record reaches.
    put(0, BeDouble(3e18));
    put(72, fileName);
    put(397, Be16(columns + 32768) + Be16(rows + 32768));
    put(401, BeDouble(-lfXSize) + BeDouble(-lfXSize / 2));
    put(585, Be16(low + 32768) + Be16(high + 32768));
    put(595, BeDouble(-lfFactor));
    return record;
}

inline std::string ParkList(const std::vector<std::string>& records)
{
    std::string file = Le32(0x080003D0);
    file.resize(2054, '\0');
    for (const std::string& record : records)
        file += record;
    return file;
}
} // namespace park_bytes
