#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/OpdParser.h"

// OPD files written byte by byte: two bytes, the directory of the items, then their data.
namespace opd_bytes
{
using namespace foreign_bytes;

struct OpdItem_t
{
    std::string strName;
    int iType = 0;
    std::string strData;
    // The length the entry gives (its low 32 bits), when it is not that of the data.
    long long llLength = -1;
};

// An array item: columns, rows and element size, then the elements column after column.
inline std::string Array(int iColumns, int iRows, int iSize, const std::string& strElements)
{
    return Le16(static_cast<unsigned>(iColumns) & 0xFFFF) + Le16(static_cast<unsigned>(iRows) & 0xFFFF) +
           Le16(static_cast<unsigned>(iSize) & 0xFFFF) + strElements;
}

inline std::string Int16s(const std::vector<int>& values)
{
    std::string strBytes;
    for (int value : values)
        strBytes += Le16(static_cast<unsigned>(value) & 0xFFFF);
    return strBytes;
}

inline std::string Floats(const std::vector<float>& values)
{
    std::string strBytes;
    for (float value : values)
        strBytes += LeFloat(value);
    return strBytes;
}

// Two bytes, the directory of the items behind its own entry, then the items' data.
inline std::string OpdFile(const std::vector<OpdItem_t>& items)
{
    const auto Entry = [](const std::string& strName, int iType, long long llLength)
    {
        std::string strEntry = strName.substr(0, 15);
        strEntry.resize(16, '\0');
        return strEntry + Le16(static_cast<unsigned>(iType) & 0xFFFF) +
               Le32(static_cast<std::uint32_t>(static_cast<std::int64_t>(llLength))) + Le16(0);
    };
    std::string strBytes = "\x01\x02" + Entry("Directory", 3, 24 * static_cast<long long>(items.size() + 1));
    std::string strData;
    for (const OpdItem_t& item : items)
    {
        strBytes += Entry(item.strName, item.iType,
                          item.llLength >= 0 ? item.llLength : static_cast<long long>(item.strData.size()));
        strData += item.strData;
    }
    return strBytes + strData;
}

inline std::vector<OpdItem_t> Scalars(float fWavelength = 632.8F)
{
    return {
        {"Pixel_size", OpdEntry_t::TYPE_FLOAT, LeFloat(0.002F)},
        {"Wavelength", OpdEntry_t::TYPE_FLOAT, LeFloat(fWavelength)},
    };
}
} // namespace opd_bytes
