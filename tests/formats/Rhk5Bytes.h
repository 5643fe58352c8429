#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/ForeignBytes.h"

// RHK object files ("STiMage 005.004") written byte by byte: the file header, the page index and
// per page its header, objects, strings, values and position table.
namespace rhk5_bytes
{
using namespace foreign_bytes;

// One page of an RHK object file; all numbers little-endian.
struct Rhk5Page_t
{
    int iDataType = 1;
    int iLineType = 1;
    int iColumns = 3;
    int iRows = 2;
    int iScanDirection = 0;
    int iZMin = 0;
    int iZMax = 0;
    // X, Y and Z scale, X, Y and Z offset, period, bias and angle.
    float afValues[9] = {1e-9F, 1e-9F, 1e-10F, 0, 0, 0, 1e-3F, 0.5F, 12.9F};
    int iGridColumns = 0;
    int iGridRows = 0;
    // The label, six strings, then the X, Y and Z units.
    std::vector<std::string> strings = {"Topography", "", "", "", "", "", "", "m", "m", "m"};
    std::vector<std::int32_t> values = {1, 2, 3, 4, 5, 6};
    // The data size field; -1 writes that of the values.
    std::int64_t llDataSize = -1;
    std::string strDescription = "grid";
    std::vector<std::pair<float, float>> positions;
    // An object count that is not the one the page needs.
    std::int64_t llObjects = -1;
};

inline std::string Entry(std::uint32_t iOffset)
{
    return Le32(7) + Le32(iOffset) + Le32(0);
}

inline std::string Text(const std::string& strText)
{
    return Le16(static_cast<unsigned>(strText.size())) + Utf16Le(strText);
}

// The file header, the page-index header, the page index and then per page its header, objects,
// strings, values and position table.
inline std::string Rhk5File(const std::vector<Rhk5Page_t>& pages, std::int64_t llPageCount = -1)
{
    const std::uint32_t iIndexHeader = 70;
    const std::uint32_t iIndex = iIndexHeader + 28;
    std::string strHeader = Le16(70) + Utf16Le("STiMage 005.004");
    strHeader.resize(38, '\0');
    strHeader += Le32(static_cast<std::uint32_t>(llPageCount < 0 ? pages.size() : llPageCount));
    strHeader += std::string(16, '\0') + Entry(iIndexHeader);
    strHeader += std::string(16, '\0') + Entry(iIndex);
    std::string strIndex;
    std::string strPages;
    auto llAt = static_cast<std::uint32_t>(iIndex + 80 * pages.size());
    for (const Rhk5Page_t& page : pages)
    {
        const bool bGrid = !page.positions.empty();
        const std::int64_t nObjects = page.llObjects >= 0 ? page.llObjects : (bGrid ? 4 : 0);
        std::string strValues;
        for (std::int32_t value : page.values)
            strValues += Le32(static_cast<std::uint32_t>(value));
        std::string strStrings;
        for (const std::string& strText : page.strings)
            strStrings += Text(strText);
        const std::uint32_t iHeader = llAt;
        const auto iData =
            static_cast<std::uint32_t>(iHeader + 180 + 12 * (bGrid ? 4 : 0) + strStrings.size());
        const auto iPositions = static_cast<std::uint32_t>(iData + strValues.size());

        std::string strPage(180, '\0');
        const auto Put = [&strPage](std::size_t at, const std::string& bytes)
        { strPage.replace(at, bytes.size(), bytes); };
        Put(2, Le16(static_cast<unsigned>(page.strings.size())));
        Put(12, Le32(static_cast<std::uint32_t>(page.iLineType)));
        Put(24, Le32(static_cast<std::uint32_t>(page.iColumns)));
        Put(28, Le32(static_cast<std::uint32_t>(page.iRows)));
        Put(36, Le32(static_cast<std::uint32_t>(page.iScanDirection)));
        Put(44, Le32(static_cast<std::uint32_t>(page.llDataSize < 0 ? strValues.size() : page.llDataSize)));
        Put(48, Le32(static_cast<std::uint32_t>(page.iZMin)));
        Put(52, Le32(static_cast<std::uint32_t>(page.iZMax)));
        const int offsets[] = {56, 60, 64, 72, 76, 80, 84, 88, 96};
        for (int i = 0; i < 9; ++i)
            Put(static_cast<std::size_t>(offsets[i]), LeFloat(page.afValues[i]));
        Put(104, Le32(static_cast<std::uint32_t>(page.iGridColumns)));
        Put(108, Le32(static_cast<std::uint32_t>(page.iGridRows)));
        Put(112, Le32(static_cast<std::uint32_t>(nObjects)));
        if (bGrid)
            strPage += Entry(0) + Entry(0) + Entry(0) + Entry(iPositions);
        strPage += strStrings + strValues;
        if (bGrid)
        {
            strPage += std::string(16, '\0') + Text(page.strDescription) + std::string(4, '\0');
            for (const auto& [fX, fY] : page.positions)
                strPage += LeFloat(fX) + LeFloat(fY) + std::string(20, 'p');
        }
        strIndex += std::string(16, '\0') + Le32(static_cast<std::uint32_t>(page.iDataType)) +
                    std::string(12, '\0') + Entry(iHeader) + Entry(iData) + std::string(24, '\0');
        strPages += strPage;
        llAt += static_cast<std::uint32_t>(strPage.size());
    }
    return strHeader + strIndex + strPages;
}

// A line page of spectra: line l, point j holds 100 l + j.
inline Rhk5Page_t Spectra(int iLineType, int nLines, int nPoints)
{
    Rhk5Page_t page;
    page.iLineType = iLineType;
    page.iColumns = nPoints;
    page.iRows = nLines;
    page.iZMin = 0;
    page.iZMax = 2000;
    // 0.5 V a point from -1 V, 0.001 V a count.
    page.afValues[0] = 0.5F;
    page.afValues[2] = 0.001F;
    page.afValues[3] = -1;
    page.strings = {"Spectrum", "", "", "", "", "", "", "V", "", "V"};
    page.values.clear();
    for (int l = 0; l < nLines; ++l)
        for (int j = 0; j < nPoints; ++j)
            page.values.push_back(100 * l + j);
    return page;
}
} // namespace rhk5_bytes
