#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "dsp/IntelHexRecords.h"

namespace
{
// The ":" line of a data record at an address, its checksum made to fit.
std::string Record(const std::vector<BYTE>& arrData, int iAddress = 0)
{
    std::vector<BYTE> arrBytes = {static_cast<BYTE>(arrData.size()), static_cast<BYTE>(iAddress >> 8),
                                  static_cast<BYTE>(iAddress & 0xFF), 0};
    arrBytes.insert(arrBytes.end(), arrData.begin(), arrData.end());
    const int iSum = std::accumulate(arrBytes.begin(), arrBytes.end(), 0);
    arrBytes.push_back(static_cast<BYTE>(-iSum & 0xFF));
    std::string line = ":";
    char szByte[3];
    for (const BYTE byValue : arrBytes)
    {
        std::snprintf(szByte, sizeof(szByte), "%02X", byValue);
        line += szByte;
    }
    return line;
}

const std::string END_RECORD = ":00000001FF";
} // namespace

TEST(IntelHexRecordsTest, AGoodFileGivesEachRecordsBytes)
{
    const std::string text =
        Record({0x11, 0x22, 0x33}) + "\r\n\n" + Record({0xAB}, 0x10) + "  \n" + END_RECORD;
    std::vector<std::vector<BYTE>> arrRecords;
    CString error;
    ASSERT_TRUE(ParseIntelHexRecords(text.c_str(), &arrRecords, &error)) << static_cast<const char*>(error);
    ASSERT_EQ(arrRecords.size(), 3U);
    EXPECT_EQ(arrRecords[0], (std::vector<BYTE>{0x03, 0x00, 0x00, 0x00, 0x11, 0x22, 0x33, 0x97}));
    EXPECT_EQ(arrRecords[1].size(), 6U);
    EXPECT_EQ(arrRecords[2], (std::vector<BYTE>{0x00, 0x00, 0x00, 0x01, 0xFF}));
}

TEST(IntelHexRecordsTest, ADamagedFileIsRefusedWithItsFirstFault)
{
    const std::string good = Record({1, 2, 3, 4});
    std::string badSum = good;
    badSum.back() = badSum.back() == '0' ? '1' : '0';
    std::string badLength = good;
    badLength[2] = '5';
    const struct
    {
        std::string text;
        const char* pszError;
    } cases[] = {
        {good + "\n" + good.substr(1), "line 2: no record mark"},
        {good + "\n" + good + "0", "line 2: an odd number of digits"},
        {good + "\n:0G", "line 2: a character that is no hexadecimal digit"},
        {badLength, "line 1: a length that does not match its data"},
        {":0000", "line 1: a length that does not match its data"},
        {badSum, "line 1: a wrong checksum"},
        {good.substr(0, good.size() - 2), "line 1: a length that does not match its data"},
        {"\n\n", "line 2: no record"},
    };
    for (const auto& entry : cases)
    {
        std::vector<std::vector<BYTE>> arrRecords;
        CString error;
        EXPECT_FALSE(ParseIntelHexRecords(entry.text.c_str(), &arrRecords, &error)) << entry.text;
        EXPECT_EQ(std::string(error), entry.pszError) << entry.text;
        EXPECT_TRUE(arrRecords.empty()) << entry.text;
    }
}

TEST(IntelHexRecordsTest, ChunksHoldWholeRecordsPaddedToEvenLengths)
{
    // Records of 7, 8 and 21 bytes; the longest would not fit after the others.
    const std::vector<std::vector<BYTE>> arrRecords = {std::vector<BYTE>(7, 1), std::vector<BYTE>(8, 2),
                                                       std::vector<BYTE>(21, 3), std::vector<BYTE>(7, 4)};
    const std::vector<std::vector<BYTE>> arrChunks = ChunkIntelHexRecords(arrRecords, 24, 22);
    ASSERT_EQ(arrChunks.size(), 3U);
    EXPECT_EQ(arrChunks[0].size(), 16U);
    EXPECT_EQ(arrChunks[0][7], 0);
    EXPECT_EQ(arrChunks[0][8], 2);
    // Closed once it reached its closing size.
    EXPECT_EQ(arrChunks[1],
              []
              {
                  std::vector<BYTE> arrChunk(21, 3);
                  arrChunk.push_back(0);
                  return arrChunk;
              }());
    EXPECT_EQ(arrChunks[2].size(), 8U);
    for (const std::vector<BYTE>& arrChunk : arrChunks)
        EXPECT_LE(arrChunk.size(), 24U);
}
