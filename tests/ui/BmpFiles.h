#pragma once

#include <cstdint>
#include <functional>
#include <string>

// BMP files made up by the tests.
inline void PutWord(std::string& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct BmpLayout
{
    std::int32_t lWidth = 3;
    std::int32_t lHeight = 2;
    std::uint16_t wBitCount = 24;
    std::uint32_t dwCompression = 0;
    std::uint32_t dwColoursUsed = 0;
    std::uint16_t wPlanes = 1;
};

// A BMP file as a painting program writes it; pixel (x, y) counts y from the top of the picture
// and gives an RGB colour, or a colour index for 8 bits.
inline std::string MakeBmp(const BmpLayout& layout, const std::function<std::uint32_t(int x, int y)>& pixel)
{
    const int iRows = layout.lHeight < 0 ? -layout.lHeight : layout.lHeight;
    const std::size_t stride = ((static_cast<std::size_t>(layout.lWidth) * layout.wBitCount + 31) / 32) * 4;
    const std::size_t colours =
        layout.wBitCount == 8 ? (layout.dwColoursUsed ? layout.dwColoursUsed : 256) : 0;
    const std::size_t offset = 14 + 40 + colours * 4;
    std::string bytes(offset + stride * static_cast<std::size_t>(iRows), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutWord(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    PutWord(bytes, 10, static_cast<std::uint32_t>(offset), 4);
    PutWord(bytes, 14, 40, 4);
    PutWord(bytes, 18, static_cast<std::uint32_t>(layout.lWidth), 4);
    PutWord(bytes, 22, static_cast<std::uint32_t>(layout.lHeight), 4);
    PutWord(bytes, 26, layout.wPlanes, 2);
    PutWord(bytes, 28, layout.wBitCount, 2);
    PutWord(bytes, 30, layout.dwCompression, 4);
    PutWord(bytes, 46, layout.dwColoursUsed, 4);
    // A grey ramp whose entry i is (i, 255 - i, i / 2) as red, green, blue.
    for (std::size_t i = 0; i < colours; ++i)
    {
        bytes[54 + 4 * i] = static_cast<char>(i / 2);
        bytes[54 + 4 * i + 1] = static_cast<char>(255 - i);
        bytes[54 + 4 * i + 2] = static_cast<char>(i);
    }
    for (int y = 0; y < iRows; ++y)
    {
        const int iStored = layout.lHeight < 0 ? y : iRows - 1 - y;
        for (int x = 0; x < layout.lWidth; ++x)
        {
            const std::uint32_t value = pixel(x, y);
            const std::size_t at = offset + static_cast<std::size_t>(iStored) * stride;
            if (layout.wBitCount == 8)
                bytes[at + static_cast<std::size_t>(x)] = static_cast<char>(value);
            else
            {
                const std::size_t p = at + 3 * static_cast<std::size_t>(x);
                bytes[p] = static_cast<char>(value & 0xFF);
                bytes[p + 1] = static_cast<char>((value >> 8) & 0xFF);
                bytes[p + 2] = static_cast<char>((value >> 16) & 0xFF);
            }
        }
    }
    return bytes;
}
