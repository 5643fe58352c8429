#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/ForeignReadFixture.h"
#include "files/IsoSurfaceBuilder.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "fuzz/FuzzDataSet.h"
#include "fuzz/InstrumentFileSeeds.h"
#include "fuzz/IsoSurfaceFuzzBuilder.h"

// Every instrument file the format table reads, damaged as files get damaged: cut short at any
// length, a count or offset field overwritten with a huge, negative or zero value, a number of a
// text header replaced by one. Each read ends (the sanitizers see no fault), asks for no more
// memory than the file can fill, and hands over only images the file's bytes can hold.
namespace
{
// Codes a damaged file may answer: read, partly read, refused, taken for no format, its row without
// its import, or a bitmap whose bit count now says full colour.
bool IsAnswerOfADamagedFile(int iResult)
{
    return iResult == GRAPH_READ_OK || iResult == GRAPH_READ_PARTIAL || iResult == GRAPH_READ_UNREADABLE ||
           iResult == GRAPH_READ_UNKNOWN_FORMAT || iResult == GRAPH_READ_IMPORT_DISABLED ||
           iResult == GRAPH_READ_FULL_COLOR_BITMAP;
}

// Cut points: every length of a short file, a spread of lengths of a long one, and its last bytes.
std::vector<std::size_t> CutLengths(std::size_t size)
{
    constexpr std::size_t SPREAD = 160;
    std::vector<std::size_t> lengths;
    const std::size_t step = std::max<std::size_t>(1, size / SPREAD);
    for (std::size_t n = 0; n < size; n += step)
        lengths.push_back(n);
    for (std::size_t n = size > 16 ? size - 16 : 0; n < size; ++n)
        lengths.push_back(n);
    return lengths;
}

// 32-bit words that break counts, sizes and offsets.
constexpr std::uint32_t HOSTILE_WORDS[] = {0x7FFFFFFFU, 0xFFFFFFFFU, 0x80000000U, 0U};
// Numbers that break the counts and sizes of a text header.
constexpr const char* HOSTILE_NUMBERS[] = {"2147483647", "-2147483648", "-1",
                                           "0",          "1e300",       "99999999999999999999"};

bool IsText(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) {
                           return std::isprint(static_cast<unsigned char>(c)) || c == '\r' || c == '\n' ||
                                  c == '\t';
                       });
}

// The seed with each of its numbers (runs of digits) in turn replaced by each hostile number.
std::vector<std::string> TextDamages(const std::string& bytes)
{
    std::vector<std::string> damaged;
    for (std::size_t i = 0; i < bytes.size();)
    {
        if (!std::isdigit(static_cast<unsigned char>(bytes[i])))
        {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end])))
            ++end;
        for (const char* pszNumber : HOSTILE_NUMBERS)
            damaged.push_back(bytes.substr(0, i) + pszNumber + bytes.substr(end));
        i = end;
    }
    return damaged;
}

// The seed with each 4-byte field of its first bytes in turn overwritten by each hostile word, at
// every second offset, so that 16-bit fields are hit at both halves.
std::vector<std::string> BinaryDamages(const std::string& bytes)
{
    constexpr std::size_t HEADER_REACH = 1024;
    // Long headers of fixed fields are hit at every eighth byte past the first 256.
    constexpr std::size_t DENSE_REACH = 256;
    std::vector<std::string> damaged;
    const std::size_t reach = std::min(bytes.size(), HEADER_REACH);
    for (std::size_t at = 0; at + 4 <= reach; at += at < DENSE_REACH ? 2 : 8)
        for (std::uint32_t word : HOSTILE_WORDS)
        {
            std::string copy = bytes;
            std::memcpy(copy.data() + at, &word, sizeof(word));
            damaged.push_back(std::move(copy));
        }
    return damaged;
}

class DamagedInstrumentFilesTest : public ForeignReadFixture
{
protected:
    // The volume and grid rows build their data sets as the 3D view and the spectroscopy imaging
    // would, so that their readers run to the end.
    void SetUp() override
    {
        ForeignReadFixture::SetUp();
        SetIsoSurfaceBuilderMaker(&MakeFuzzIsoSurface);
        SetSpectroscopyImagingBuilderMaker(&MakeFuzzDataSet);
    }
    void TearDown() override
    {
        SetSpectroscopyImagingBuilderMaker(nullptr);
        SetIsoSurfaceBuilderMaker(nullptr);
        ForeignReadFixture::TearDown();
    }

    // One damaged file read as File Open reads it; the failures name the seed and the damage.
    void ExpectSafe(const FuzzSeed_t& seed, const std::string& bytes, const std::string& damage) const
    {
        const Read_t read = Read("input", bytes, true);
        const std::string where = seed.strName + ", " + damage;
        EXPECT_TRUE(IsAnswerOfADamagedFile(read.iResult)) << where << ": " << read.iResult;
        const std::size_t nBound =
            std::max<std::size_t>(CZoltStream::BUFFER_SIZE, 2 * sizeof(double) * bytes.size());
        EXPECT_LE(read.nLargest, nBound) << where;
        if (read.iResult != GRAPH_READ_OK && read.iResult != GRAPH_READ_PARTIAL)
            EXPECT_TRUE(read.arrGraphs.empty()) << where;
        // Two pixels a byte, or eight for the 1-bit bitmaps.
        const std::size_t nPixelsPerByte = seed.strName == "grey-bitmap" ? 8 : 2;
        for (std::size_t i = 0; i < read.arrGraphs.size(); ++i)
            if (const CImageSTM* pImage = read.Image(i))
            {
                EXPECT_GT(pImage->GetRows(), 0) << where;
                EXPECT_GT(pImage->GetColumns(), 0) << where;
                EXPECT_LE(static_cast<std::size_t>(pImage->GetRows()) * pImage->GetColumns(),
                          nPixelsPerByte * bytes.size())
                    << where;
            }
    }
};
} // namespace

TEST_F(DamagedInstrumentFilesTest, FilesCutShortAtAnyLengthAreAnsweredWithinTheirBytes)
{
    instrument_seeds::WriteSiblings(m_folder.Path());
    for (const FuzzSeed_t& seed : instrument_seeds::Seeds())
    {
        // Whole, with the builders, each seed is read by its reader: the cuts begin inside it.
        EXPECT_EQ(Read("input", seed.bytes).iResult, GRAPH_READ_OK) << seed.strName;
        for (std::size_t length : CutLengths(seed.bytes.size()))
            ExpectSafe(seed, seed.bytes.substr(0, length), "cut at " + std::to_string(length));
    }
}

TEST_F(DamagedInstrumentFilesTest, HugeNegativeAndZeroCountsOffsetsAndNumbersAreAnsweredWithinTheirBytes)
{
    instrument_seeds::WriteSiblings(m_folder.Path());
    for (const FuzzSeed_t& seed : instrument_seeds::Seeds())
    {
        const std::vector<std::string> damaged =
            IsText(seed.bytes) ? TextDamages(seed.bytes) : BinaryDamages(seed.bytes);
        for (std::size_t i = 0; i < damaged.size(); ++i)
            ExpectSafe(seed, damaged[i], "damage " + std::to_string(i));
    }
}

// A file of garbage after a real signature: each seed's first bytes, then bytes of a fixed
// pattern up to the seed's length and beyond.
TEST_F(DamagedInstrumentFilesTest, GarbageAfterASignatureIsAnsweredWithinItsBytes)
{
    instrument_seeds::WriteSiblings(m_folder.Path());
    for (const FuzzSeed_t& seed : instrument_seeds::Seeds())
        for (std::size_t kept : {std::size_t{4}, std::size_t{16}, std::size_t{64}})
        {
            std::string bytes = seed.bytes.substr(0, kept);
            for (std::size_t i = 0; bytes.size() < seed.bytes.size() + 256; ++i)
                bytes.push_back(static_cast<char>((i * 167 + 13) & 0xFF));
            ExpectSafe(seed, bytes, "garbage after " + std::to_string(kept));
        }
}
