#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// TIFF files written byte by byte in either byte order, and the JPK files of several directories
// that a big-endian TIFF of more than one directory is taken as.
namespace tiff_bytes
{
constexpr int TIFF_ASCII = 2;
constexpr int TIFF_SHORT = 3;
constexpr int TIFF_LONG = 4;
constexpr int TIFF_FLOAT = 11;
// Where the values that do not fit an entry are kept, after the directories.
constexpr std::uint32_t DATA_AT = 1024;

// A TIFF file of either byte order: the header, the directories from offset 8 one after the other,
// and the values of the entries from DATA_AT on.
struct Tiff_t
{
    bool bLittle = true;
    std::vector<std::vector<std::string>> directories;
    std::string strData;

    std::string U16(unsigned uValue) const
    {
        const char lo = static_cast<char>(uValue & 0xFF), hi = static_cast<char>((uValue >> 8) & 0xFF);
        return bLittle ? std::string{lo, hi} : std::string{hi, lo};
    }
    std::string U32(std::uint32_t uValue) const
    {
        return bLittle ? U16(uValue & 0xFFFF) + U16(uValue >> 16) : U16(uValue >> 16) + U16(uValue & 0xFFFF);
    }
    std::string Entry(int iTag, int iType, std::uint32_t uCount, const std::string& strField) const
    {
        return U16(static_cast<unsigned>(iTag)) + U16(static_cast<unsigned>(iType)) + U32(uCount) +
               (strField + std::string(4, '\0')).substr(0, 4);
    }
    std::string Short(int iTag, unsigned uValue) const
    {
        return Entry(iTag, TIFF_SHORT, 1, U16(uValue) + U16(0));
    }
    std::string Long(int iTag, std::uint32_t uValue) const { return Entry(iTag, TIFF_LONG, 1, U32(uValue)); }
    // Bytes kept after the directories; their offset.
    std::uint32_t Put(const std::string& strBytes)
    {
        const auto uOffset = static_cast<std::uint32_t>(DATA_AT + strData.size());
        strData += strBytes;
        return uOffset;
    }
    std::string Ascii(int iTag, const std::string& strText)
    {
        const auto uCount = static_cast<std::uint32_t>(strText.size() + 1);
        return uCount <= 4 ? Entry(iTag, TIFF_ASCII, uCount, strText)
                           : Entry(iTag, TIFF_ASCII, uCount, U32(Put(strText + '\0')));
    }
    std::string Array(int iTag, int iType, const std::vector<unsigned>& values)
    {
        std::string strValues;
        for (unsigned v : values)
            strValues += iType == TIFF_SHORT ? U16(v) : U32(v);
        return Entry(iTag, iType, static_cast<std::uint32_t>(values.size()), U32(Put(strValues)));
    }
    std::string Bytes() const
    {
        std::string strBytes = (bLittle ? std::string("II*\0", 4) : std::string("MM\0*", 4)) + U32(8);
        for (std::size_t d = 0; d < directories.size(); ++d)
        {
            const auto nEntries = static_cast<std::uint32_t>(directories[d].size());
            const auto uNext = static_cast<std::uint32_t>(strBytes.size() + 2 + 12 * nEntries + 4);
            strBytes += U16(nEntries);
            for (const std::string& strEntry : directories[d])
                strBytes += strEntry;
            strBytes += U32(d + 1 < directories.size() ? uNext : 0);
        }
        if (strData.empty())
            return strBytes;
        EXPECT_LE(strBytes.size(), DATA_AT);
        strBytes.resize(DATA_AT, '\0');
        return strBytes + strData;
    }
};

// A grey image directory of the samples as the file stores them; bits 0 leaves tag 258 out,
// photometric -1 tag 262.
inline std::vector<std::string> GreyDirectory(Tiff_t* pFile, int iRows, int iColumns,
                                              const std::string& strSamples, int iBits = 8,
                                              int iPhotometric = 1, int iSamplesPerPixel = 1)
{
    std::vector<std::string> entries = {pFile->Short(256, static_cast<unsigned>(iColumns)),
                                        pFile->Short(257, static_cast<unsigned>(iRows))};
    if (iBits > 0)
        entries.push_back(pFile->Short(258, static_cast<unsigned>(iBits)));
    if (iPhotometric >= 0)
        entries.push_back(pFile->Short(262, static_cast<unsigned>(iPhotometric)));
    entries.push_back(pFile->Long(273, pFile->Put(strSamples)));
    if (iSamplesPerPixel != 1)
        entries.push_back(pFile->Short(277, static_cast<unsigned>(iSamplesPerPixel)));
    entries.push_back(pFile->Long(279, static_cast<std::uint32_t>(strSamples.size())));
    return entries;
}

// 2 rows of 3 pixels 1 ... 6 in one strip.
inline Tiff_t GreyFile(bool bLittle = true)
{
    Tiff_t file;
    file.bLittle = bLittle;
    file.directories.push_back(GreyDirectory(&file, 2, 3, "\x01\x02\x03\x04\x05\x06"));
    return file;
}

constexpr int TIFF_DOUBLE = 12;

inline std::uint64_t BitsOf(double lfValue)
{
    std::uint64_t uBits = 0;
    std::memcpy(&uBits, &lfValue, 8);
    return uBits;
}
inline std::uint32_t BitsOf(float fValue)
{
    std::uint32_t uBits = 0;
    std::memcpy(&uBits, &fValue, 4);
    return uBits;
}
inline std::string DoubleBytes(const Tiff_t& file, double lfValue)
{
    const std::uint64_t uBits = BitsOf(lfValue);
    const std::string strHigh = file.U32(static_cast<std::uint32_t>(uBits >> 32));
    const std::string strLow = file.U32(static_cast<std::uint32_t>(uBits));
    return file.bLittle ? strLow + strHigh : strHigh + strLow;
}
// A DOUBLE entry whose value lies at an offset; uAt places it elsewhere.
inline std::string DoubleEntry(Tiff_t* pFile, int iTag, double lfValue, std::uint32_t uAt = 0)
{
    const std::uint32_t uOffset = pFile->Put(DoubleBytes(*pFile, lfValue));
    return pFile->Entry(iTag, TIFF_DOUBLE, 1, pFile->U32(uAt ? uAt : uOffset));
}
inline std::string FloatEntry(const Tiff_t& file, int iTag, float fValue)
{
    return file.Entry(iTag, TIFF_FLOAT, 1, file.U32(BitsOf(fValue)));
}

struct JpkChannel_t
{
    std::string strName;
    std::string strUnit;
    std::string strKind;
    double lfScale;
    double lfOffset;
};

// What a JPK file may hold wrong.
struct JpkFile_t
{
    std::string strShown = "height";
    std::string strName = "height";
    int iRowOrder = 0;
    bool bYLength = true;
    bool bOffsetTag = true;
    std::string strKind = "LinearScalling";
    double lfScale = 2.5;
    std::uint32_t uScaleAt = 0;
    std::uint32_t uChannels = 3;
};

// The tags of the channels, the shown one named at an offset.
inline std::vector<std::string> JpkChannelTags(Tiff_t* pFile, const std::string& strShown,
                                               const std::vector<JpkChannel_t>& channels,
                                               const JpkFile_t& options)
{
    std::vector<std::string> entries = {pFile->Long(32896, options.uChannels), pFile->Ascii(32897, strShown)};
    for (std::size_t k = 0; k < channels.size(); ++k)
    {
        const int iBlock = 48 * static_cast<int>(k);
        const JpkChannel_t& channel = channels[k];
        entries.push_back(pFile->Ascii(32912 + iBlock, channel.strName));
        entries.push_back(pFile->Ascii(32930 + iBlock, channel.strUnit));
        entries.push_back(pFile->Ascii(32931 + iBlock, channel.strKind));
        entries.push_back(DoubleEntry(pFile, 32932 + iBlock, channel.lfScale, k == 2 ? options.uScaleAt : 0));
        if (k != 2 || options.bOffsetTag)
            entries.push_back(DoubleEntry(pFile, 32933 + iBlock, channel.lfOffset));
    }
    return entries;
}

// A thumbnail with the scan lengths, then a 2 x 3 image of 16-bit samples 1 ... 6 of the shown
// channel and a 1 x 2 image of the channel "error".
inline std::string JpkFile(const JpkFile_t& options = JpkFile_t())
{
    Tiff_t file;
    file.bLittle = false;
    std::vector<std::string> first = GreyDirectory(&file, 1, 1, "\x07");
    first.push_back(DoubleEntry(&file, 32834, 2e-6));
    if (options.bYLength)
        first.push_back(DoubleEntry(&file, 32835, 1e-6));
    first.push_back(file.Short(32837, static_cast<unsigned>(options.iRowOrder)));
    const std::vector<JpkChannel_t> channels = {
        {"error", "V", "NullScalling", 7, 7},
        {"vDeflection", "N", "LinearScalling", 10, 5},
        {options.strName, "nm", options.strKind, options.lfScale, -1}};
    std::vector<std::string> shown =
        GreyDirectory(&file, 2, 3, std::string("\0\x01\0\x02\0\x03\0\x04\0\x05\0\x06", 12), 16);
    for (const std::string& strEntry : JpkChannelTags(&file, options.strShown, channels, options))
        shown.push_back(strEntry);
    std::vector<std::string> error = GreyDirectory(&file, 1, 2, "\x05\x09");
    for (const std::string& strEntry : JpkChannelTags(&file, "error", channels, JpkFile_t()))
        error.push_back(strEntry);
    file.directories = {first, shown, error};
    return file.Bytes();
}
} // namespace tiff_bytes
