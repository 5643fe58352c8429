#include <cstring>
#include <iterator>
#include <memory>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/HeuristicLayout.h"
#include "foundation/StringStream.h"
#include "fuzz/FuzzTarget.h"

namespace
{
// The layout stands in the input's first bytes, the data in the rest.
constexpr std::size_t LAYOUT_BYTES = 64;

// Six counts and flags, then a 32-bit offset and an 8-bit type for each of the six field specs,
// their byte orders in the flags' upper bits.
struct FuzzLayout_t
{
    int iDataType;
    int iHeaderSize;
    int nRows;
    int nColumns;
    int nImages;
    int iFlags;
    int offsets[HEURISTIC_FIELD_COUNT];
    signed char types[HEURISTIC_FIELD_COUNT];
};
static_assert(sizeof(FuzzLayout_t) <= LAYOUT_BYTES);

std::string Layout(int iDataType, int rows, int columns, int images, int iFlags)
{
    FuzzLayout_t layout{iDataType, -1, rows, columns, images, iFlags, {-1, -1, -1, -1, -1, -1}, {}};
    std::string bytes(LAYOUT_BYTES, '\0');
    std::memcpy(bytes.data(), &layout, sizeof(layout));
    return bytes;
}
} // namespace

// A saved layout of the heuristic open over data of its own: its image of every index and the
// text curves the data hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    if (size < LAYOUT_BYTES)
        return 0;
    FuzzLayout_t layout;
    std::memcpy(&layout, pData, sizeof(layout));
    HeuristicConfiguration_t config;
    // The five stored types and the three text layouts.
    constexpr int TYPES[] = {0, 1, 2, 3, 4, HEURISTIC_TEXT_MATRIX, HEURISTIC_TEXT_XYZ, HEURISTIC_TEXT_RAW};
    config.iDataType = TYPES[static_cast<unsigned>(layout.iDataType) % std::size(TYPES)];
    config.iHeaderSize = layout.iHeaderSize;
    config.nFixedRows = layout.nRows;
    config.nFixedColumns = layout.nColumns;
    config.nFixedImages = layout.nImages;
    config.bImage = true;
    config.bFixedNumbers = (layout.iFlags & 1) != 0;
    config.bBigEndian = (layout.iFlags & 2) != 0;
    config.bUnsigned = (layout.iFlags & 4) != 0;
    config.bInvertX = (layout.iFlags & 8) != 0;
    config.bInvertY = (layout.iFlags & 16) != 0;
    config.bCustomZ = (layout.iFlags & 32) != 0;
    for (int i = 0; i < HEURISTIC_FIELD_COUNT; ++i)
        config.specs[i] = {layout.offsets[i], layout.types[i], (layout.iFlags & (64 << i)) != 0};
    CStringStream stream{
        CString(reinterpret_cast<const char*>(pData) + LAYOUT_BYTES, static_cast<int>(size - LAYOUT_BYTES))};
    ReadWatched(size,
                [&]
                {
                    // A few indexes are enough: each one reads its own image.
                    for (int i = 0; i < 4; ++i)
                        std::unique_ptr<CImageSTM>(
                            ReadGraphByConfiguration(&stream, i, config, "nm", "nm", "nm"));
                    std::unique_ptr<CCurve>(ReadXYTextCurve(&stream, layout.iHeaderSize));
                });
    return 0;
}

std::vector<FuzzSeed_t> FuzzSeeds()
{
    return {
        {"int16-image", Layout(1, 2, 2, 1, 1) + std::string("\x01\0\x02\0\x03\0\x04\0", 8)},
        {"float-images", Layout(3, 1, 1, 2, 3) + std::string("\x3F\x80\0\0\x40\0\0\0", 8)},
        {"text-matrix", Layout(5, 0, 0, 1, 1) + "1 2 3\n4 5 6\n"},
        {"text-points", Layout(6, 0, 0, 1, 1) + "0 0 1\n1 0 2\n0 1 3\n1 1 4\n"},
        {"raw-text", Layout(7, 2, 3, 1, 9) + "1 2 3\n4 5 6\n"},
        {"xy-curves", Layout(1, 0, 0, 0, 0) + "1\t10\t2\t20\n3\t30\t4\t40\n"},
    };
}
