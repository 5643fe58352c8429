#include "fuzz/FormatTableReaderSeeds.h"

#include <zlib.h>

#include <string>

namespace
{
std::string Compressed(const std::string& bytes)
{
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(length, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    out.resize(length);
    return out;
}
} // namespace

std::vector<FuzzSeed_t> FormatTableReaderSeeds()
{
    std::vector<FuzzSeed_t> seeds;
    // Quellbrandt STM files of 2 x 2 values in each data form.
    const std::string quellbrandtHeader = "\r\nNum.X=2\r\nNum.Y=2\r\nChannels=1\r\nGainZ=2\r\n\r\n";
    seeds.push_back({"quellbrandt-integers", "[Parameter]" + quellbrandtHeader + std::string("DATA\0\0", 6) +
                                                 std::string("\x01\0\x02\0\x03\0\x04\0", 8)});
    seeds.push_back(
        {"quellbrandt-floats", "[Paramet32]" + quellbrandtHeader + std::string("DATA\0\0\0\0", 8) +
                                   std::string("\0\0\x80\x3F\0\0\0\x40\0\0\x40\x40\0\0\x80\x40", 16)});
    std::string compressed = "[Paramco32]" + quellbrandtHeader;
    compressed.resize(16384, ' ');
    seeds.push_back(
        {"quellbrandt-compressed",
         compressed + Compressed(std::string(4, '\0') +
                                 std::string("\0\0\x80\x3F\0\0\0\x40\0\0\x40\x40\0\0\x80\x40", 16))});
    return seeds;
}
