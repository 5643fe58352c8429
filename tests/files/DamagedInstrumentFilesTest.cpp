#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "data/RandomInterpol.h"
#include "files/ForeignReadFixture.h"
#include "files/IsoSurfaceBuilder.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "fuzz/DamagedInputs.h"
#include "fuzz/FormatTableReaderSeeds.h"
#include "fuzz/FuzzDataSet.h"
#include "fuzz/InstrumentFileSeeds.h"
#include "fuzz/IsoSurfaceFuzzBuilder.h"
#include "process/ImageProcessRegistry.h"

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
        // Frame-view snapshots are turned by the program's rotation.
        RegisterImageProcesses();
    }
    void TearDown() override
    {
        UnregisterImageProcesses();
        SetSpectroscopyImagingBuilderMaker(nullptr);
        SetIsoSurfaceBuilderMaker(nullptr);
        ForeignReadFixture::TearDown();
    }

    // The seeds of every row that reads another maker's file, with the siblings they name.
    std::vector<FuzzSeed_t> Seeds() const
    {
        instrument_seeds::WriteSiblings(m_folder.Path());
        std::vector<FuzzSeed_t> seeds = instrument_seeds::Seeds();
        for (FuzzSeed_t& seed : FormatTableReaderSeeds())
            seeds.push_back(std::move(seed));
        return seeds;
    }

    // One damaged file read as File Open reads it; the failures name the seed and the damage.
    void ExpectSafe(const FuzzSeed_t& seed, const std::string& bytes, const std::string& damage) const
    {
        const Read_t read = Read("input", bytes, true);
        const std::string where = seed.strName + ", " + damage;
        EXPECT_TRUE(IsAnswerOfADamagedFile(read.iResult)) << where << ": " << read.iResult;
        // Compressed channels inflate to at most zlib's ratio of their bytes and a fixed margin, of
        // four-byte floats that become doubles.
        const std::size_t nInflated =
            seed.strName == "quellbrandt-compressed" ? 1032 * bytes.size() + 33280 : 0;
        const std::size_t nBound =
            std::max<std::size_t>(CZoltStream::BUFFER_SIZE, 2 * sizeof(double) * bytes.size()) +
            2 * nInflated;
        EXPECT_LE(read.nLargest, nBound) << where;
        if (read.iResult != GRAPH_READ_OK && read.iResult != GRAPH_READ_PARTIAL)
        {
            EXPECT_TRUE(read.arrGraphs.empty()) << where;
        }
        // Two pixels a byte, or eight for the 1-bit bitmaps; scattered points gridded on a thin strip
        // take a row of the gridding's longest side.
        const std::size_t nStrip = seed.strName == "feedback-points" ? CRandomInterpol::MAX_SIDE : 0;
        const std::size_t nPixels =
            (seed.strName == "grey-bitmap" ? 8 : 2) * bytes.size() + nInflated / 4 + nStrip;
        for (std::size_t i = 0; i < read.arrGraphs.size(); ++i)
            if (const CImageSTM* pImage = read.Image(i))
            {
                EXPECT_GT(pImage->GetRows(), 0) << where;
                EXPECT_GT(pImage->GetColumns(), 0) << where;
                EXPECT_LE(static_cast<std::size_t>(pImage->GetRows()) * pImage->GetColumns(), nPixels)
                    << where;
            }
    }
};
} // namespace

TEST_F(DamagedInstrumentFilesTest, FilesCutShortAtAnyLengthAreAnsweredWithinTheirBytes)
{
    for (const FuzzSeed_t& seed : Seeds())
    {
        // Whole, with the builders, each seed is read by its reader: the cuts begin inside it.
        EXPECT_EQ(Read("input", seed.bytes).iResult, GRAPH_READ_OK) << seed.strName;
        for (std::size_t length : damaged_inputs::CutLengths(seed.bytes.size()))
            ExpectSafe(seed, seed.bytes.substr(0, length), "cut at " + std::to_string(length));
    }
}

TEST_F(DamagedInstrumentFilesTest, HugeNegativeAndZeroCountsOffsetsAndNumbersAreAnsweredWithinTheirBytes)
{
    for (const FuzzSeed_t& seed : Seeds())
    {
        const std::vector<std::string> damaged = damaged_inputs::FieldDamages(seed.bytes);
        for (std::size_t i = 0; i < damaged.size(); ++i)
            ExpectSafe(seed, damaged[i], "damage " + std::to_string(i));
    }
}

// A file of garbage after a real signature: each seed's first bytes, then bytes of a fixed
// pattern up to the seed's length and beyond.
TEST_F(DamagedInstrumentFilesTest, GarbageAfterASignatureIsAnsweredWithinItsBytes)
{
    for (const FuzzSeed_t& seed : Seeds())
        for (std::size_t kept : {std::size_t{4}, std::size_t{16}, std::size_t{64}})
        {
            std::string bytes = seed.bytes.substr(0, kept);
            for (std::size_t i = 0; bytes.size() < seed.bytes.size() + 256; ++i)
                bytes.push_back(static_cast<char>((i * 167 + 13) & 0xFF));
            ExpectSafe(seed, bytes, "garbage after " + std::to_string(kept));
        }
}

TEST_F(DamagedInstrumentFilesTest, BytesFlippedAnywhereAreAnsweredWithinTheirBytes)
{
    constexpr std::size_t DAMAGES_PER_SEED = 400;
    for (const FuzzSeed_t& seed : Seeds())
    {
        const std::vector<std::string> damaged = damaged_inputs::ByteFlips(seed.bytes, DAMAGES_PER_SEED);
        for (std::size_t i = 0; i < damaged.size(); ++i)
            ExpectSafe(seed, damaged[i], "flips " + std::to_string(i));
    }
}
