#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "common/AllocationWatch.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "files/TiffDirectories.h"
#include "formats/FileOpenFixture.h"
#include "formats/TiffBytes.h"
#include "formats/tiff/TiffMakers.h"
#include "formats/tiff/TiffVariants.h"
#include "foundation/ZoltStream.h"
#include "view/STMDoc.h"

using namespace tiff_bytes;

namespace
{
// The import as it stands without the makers' readers, for the scope of one test.
struct WithoutTiffVariants_t
{
    WithoutTiffVariants_t() { SetTiffMakerReaders(nullptr); }
    ~WithoutTiffVariants_t() { SetTiffMakerReaders(&GetTiffVariantReaders()); }
    WithoutTiffVariants_t(const WithoutTiffVariants_t&) = delete;
    WithoutTiffVariants_t& operator=(const WithoutTiffVariants_t&) = delete;
};
} // namespace

// The directory walk and its two helpers over files written by the test.
class TiffDirectoriesTest : public ZoltAppTest
{
protected:
    bool Walk(const std::string& strBytes, bool bLittle)
    {
        m_info = TiffDirectoryInfo_t();
        m_stream.Close();
        const std::string strPath = m_folder.WriteFile("walk.tif", strBytes);
        return m_stream.Open(strPath.c_str()) &&
               ParseTiffDirectories(&m_stream, &m_info, bLittle ? "II*" : "MM", bLittle);
    }

    CTemporaryFolder m_folder;
    CZoltStream m_stream;
    TiffDirectoryInfo_t m_info;
};

TEST_F(TiffDirectoriesTest, EntriesKeepTheirValuesInBothByteOrders)
{
    for (const bool bLittle : {true, false})
    {
        Tiff_t file;
        file.bLittle = bLittle;
        std::string strFloat = file.Entry(282, TIFF_FLOAT, 1, "");
        const float fHalf = 0.5f;
        std::uint32_t uHalf = 0;
        std::memcpy(&uHalf, &fHalf, 4);
        strFloat.replace(8, 4, file.U32(uHalf));
        file.directories = {{file.Ascii(305, "ab"), file.Ascii(271, "a long make"), file.Short(256, 40000),
                             file.Entry(258, TIFF_SHORT, 2, file.U16(8) + file.U16(16)),
                             file.Array(273, TIFF_LONG, {70000, 2, 0x01020304}),
                             file.Array(279, TIFF_SHORT, {1, 2, 3, 4, 5}), strFloat,
                             file.Entry(306, TIFF_ASCII, 4, "wxyz")},
                            {file.Short(257, 7)}};
        ASSERT_TRUE(Walk(file.Bytes(), bLittle)) << bLittle;
        ASSERT_EQ(m_info.m_iDirectories, 2);
        EXPECT_EQ(m_info.m_aiEntries[0], 8);
        EXPECT_EQ(m_info.m_iTagCount, 9);
        EXPECT_EQ(m_info.FirstEntry(1), 8);
        EXPECT_EQ(m_stream.GetPosition(), 0) << "the walk leaves the stream at its start";
        const std::vector<TiffTag_t>& tags = m_info.m_pTags;
        EXPECT_EQ(tags[0].m_strValue, "ab");
        EXPECT_EQ(tags[0].m_iValue, 0);
        EXPECT_EQ(GetTiffTagText(&m_stream, tags[0], true), "ab");
        EXPECT_EQ(tags[1].m_strValue, "");
        EXPECT_EQ(tags[1].m_iValue, static_cast<int>(DATA_AT));
        EXPECT_EQ(GetTiffTagText(&m_stream, tags[1], true), "a long make");
        EXPECT_EQ(tags[2].m_iValue, 40000);
        std::vector<int> values;
        ASSERT_TRUE(GetTiffTagValues(&m_stream, tags[3], &values, bLittle));
        EXPECT_EQ(values, (std::vector<int>{8, 16})) << "both SHORTs of the field";
        ASSERT_TRUE(GetTiffTagValues(&m_stream, tags[4], &values, bLittle));
        EXPECT_EQ(values, (std::vector<int>{70000, 2, 0x01020304}));
        ASSERT_TRUE(GetTiffTagValues(&m_stream, tags[5], &values, bLittle));
        EXPECT_EQ(values, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_FLOAT_EQ(tags[6].m_fValue, 0.5f);
        EXPECT_EQ(tags[6].m_iValue, 0);
        EXPECT_EQ(tags[7].m_strValue, "wxyz") << "a text without its zero ends at its count";
        EXPECT_EQ(tags[8].m_iTag, 257);
        // Values at an offset need the stream.
        EXPECT_FALSE(GetTiffTagValues(nullptr, tags[4], &values, bLittle));
        ASSERT_TRUE(GetTiffTagValues(nullptr, tags[2], &values, bLittle));
        EXPECT_EQ(values, std::vector<int>{40000});
    }
}

TEST_F(TiffDirectoriesTest, TheChainEndsAtZeroAtAnOffsetReadAndAfter256Directories)
{
    Tiff_t file;
    const std::string strEntry = file.Short(256, 1);
    const auto Chain = [&](int nDirectories)
    {
        Tiff_t chain;
        chain.directories.assign(static_cast<std::size_t>(nDirectories), {strEntry});
        return chain.Bytes();
    };
    // A directory whose next offset is its own, and a chain that goes back to its first: the
    // chain is damaged and the file refused.
    std::string strSelf = Chain(1);
    strSelf.replace(8 + 2 + 12, 4, file.U32(8));
    std::string strBack = Chain(2);
    strBack.replace(8 + 18 + 2 + 12, 4, file.U32(8));
    // A later directory placed before an earlier one is still read: only an offset read ends it.
    std::string strBackward = Chain(1);
    strBackward.replace(4, 4, file.U32(DATA_AT));
    strBackward.resize(DATA_AT, '\0');
    strBackward += file.U16(1) + strEntry + file.U32(8);
    std::string strHuge = Chain(300);
    strHuge.resize(8 + 300 * 18);
    std::string strNegative = Chain(1);
    strNegative.replace(8, 2, file.U16(0x8001));
    std::string strBeyond = Chain(2);
    strBeyond.replace(8 + 18, 2, file.U16(200));
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        bool bRead;
        int nDirectories;
        bool bRefusedByTheTable = false;
    } cases[] = {
        {"three directories", Chain(3), true, 3},
        {"a directory pointing at itself", strSelf, false, 0, true},
        {"a chain back to its first directory", strBack, false, 0, true},
        {"a directory before the one that points to it", strBackward, true, 2},
        {"300 directories", strHuge, true, 256},
        {"an entry count above 32767", strNegative, false, 1},
        {"entries beyond the file", strBeyond, true, 1},
        {"no directory", std::string("II*\0", 4) + file.U32(0), false, 0},
        {"a first offset beyond the file", std::string("II*\0", 4) + file.U32(0x7FFFFFFF), false, 0},
        {"another signature", "II+" + std::string(1, '\0') + Chain(1).substr(4), false, 0},
        {"empty", "", false, 0},
    };
    for (const auto& c : cases)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Walk(c.strBytes, true), c.bRead) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), 64 * 1024u) << c.pszCase;
        EXPECT_EQ(m_info.m_iDirectories, c.nDirectories) << c.pszCase;
        // The format table's count follows the same rule.
        int nGraphs = -1;
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(m_folder.WriteFile("count.tif", c.strBytes).c_str()));
        const int iResult =
            GetGraphReader()->ReadSingleGraph(&stream, nullptr, &nGraphs, GRAPH_FILE_TYPE_NONE);
        if (c.nDirectories > 0)
        {
            EXPECT_EQ(nGraphs, c.nDirectories) << c.pszCase;
        }
        if (c.bRefusedByTheTable)
        {
            EXPECT_EQ(iResult, GRAPH_READ_UNREADABLE) << c.pszCase;
        }
    }
}

TEST_F(TiffDirectoriesTest, ValuesAndTextsBeyondTheFileAreNotRead)
{
    Tiff_t file;
    file.directories = {{file.Entry(273, TIFF_LONG, 0x7FFFFFFF, file.U32(DATA_AT)),
                         file.Entry(279, TIFF_SHORT, 3, file.U32(0xFFFFFF00)),
                         file.Entry(271, TIFF_ASCII, 0x7FFFFFFF, file.U32(8)),
                         file.Entry(272, TIFF_ASCII, 4000, file.U32(DATA_AT))}};
    ASSERT_TRUE(Walk(file.Bytes(), true));
    std::vector<int> values;
    CAllocationWatch watch;
    EXPECT_FALSE(GetTiffTagValues(&m_stream, m_info.m_pTags[0], &values, true));
    EXPECT_FALSE(GetTiffTagValues(&m_stream, m_info.m_pTags[1], &values, true));
    EXPECT_EQ(GetTiffTagText(&m_stream, m_info.m_pTags[2], true), "");
    EXPECT_EQ(GetTiffTagText(&m_stream, m_info.m_pTags[3], true), "");
    watch.Stop();
    EXPECT_LT(watch.GetLargest(), 64 * 1024u);
}

// Files read through the format table of an application object, whose start registers the reader.
class TiffReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadAll("scan.tif", bytes); }
    int Count(const std::string& bytes) { return GraphsReadFixture::Count("count.tif", bytes); }
    CImageSTM* Image(int i = 0) const
    {
        return i < m_graphs.GetSize() ? dynamic_cast<CImageSTM*>(m_graphs[i]) : nullptr;
    }
};

TEST_F(TiffReaderTest, AGreyImageIsMirroredWithItsHeader)
{
    ASSERT_EQ(Read(GreyFile().Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // The first file row is the last image row, the first file column the last image column.
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][2], 1.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][0], 3.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][2], 4.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 6.0);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue(nullptr), 1.0);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "a.u.");
    EXPECT_EQ(pImage->GetYAmplitude().GetUnit(), "a.u.");
    EXPECT_EQ(pImage->GetComments(), "Converted from TIFF files");
    EXPECT_EQ(pImage->GetVersion(), "1.0 (April 2000)");
    EXPECT_EQ(pImage->GetHeadType(), "AFM");
    EXPECT_DOUBLE_EQ(pImage->GetZCalibration().GetValue(nullptr), 1.0);
    EXPECT_EQ(pImage->GetZCalibration().GetUnit(), "nm/V");
}

TEST_F(TiffReaderTest, DirectoriesAsTheirTagsDescribeThem)
{
    const auto One = [](auto make)
    {
        Tiff_t file;
        file.directories.push_back(make(&file));
        return file.Bytes();
    };
    // Five strips of one row each, the offsets as SHORTs; the rows stored in reverse order.
    Tiff_t strips;
    {
        std::vector<unsigned> offsets;
        for (int r = 4; r >= 0; --r)
            offsets.insert(offsets.begin(), strips.Put(std::string(2, static_cast<char>(10 + r))));
        strips.directories.push_back({strips.Short(256, 2), strips.Short(257, 5), strips.Short(258, 8),
                                      strips.Array(273, TIFF_SHORT, offsets),
                                      strips.Array(279, TIFF_SHORT, {2, 2, 2, 2, 2})});
    }
    Tiff_t bigEndian;
    bigEndian.bLittle = false;
    bigEndian.directories.push_back(GreyDirectory(&bigEndian, 1, 2, std::string("\x01\x02\x00\x07", 4), 16));
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        int iResult;
        double lfFirstPixel;
    } cases[] = {
        {"three equal samples a pixel",
         One([](Tiff_t* f) { return GreyDirectory(f, 1, 2, "\x05\x05\x05\x09\x09\x09", 8, 1, 3); }),
         GRAPH_READ_OK, 5},
        {"a pixel of different samples",
         One([](Tiff_t* f) { return GreyDirectory(f, 1, 2, "\x05\x05\x05\x09\x08\x09", 8, 1, 3); }),
         GRAPH_READ_UNREADABLE, 0},
        {"a palette image read as grey",
         One([](Tiff_t* f) { return GreyDirectory(f, 1, 2, "\x05\x09", 8, 3); }), GRAPH_READ_OK, 5},
        {"white is zero read as grey",
         One([](Tiff_t* f) { return GreyDirectory(f, 1, 2, "\x05\x09", 8, 0); }), GRAPH_READ_OK, 5},
        {"no photometric tag", One([](Tiff_t* f) { return GreyDirectory(f, 1, 2, "\x05\x09", 8, -1); }),
         GRAPH_READ_OK, 5},
        {"RGB", One([](Tiff_t* f) { return GreyDirectory(f, 1, 2, "\x05\x05\x05\x09\x09\x09", 8, 2, 3); }),
         GRAPH_READ_FULL_COLOR_TIFF, 0},
        {"no bits per sample", One([](Tiff_t* f) { return GreyDirectory(f, 1, 2, "\x05\x09", 0); }),
         GRAPH_READ_UNREADABLE, 0},
        {"16-bit big-endian samples", bigEndian.Bytes(), GRAPH_READ_OK, 258},
        {"32-bit samples are signed",
         One([](Tiff_t* f) { return GreyDirectory(f, 1, 1, "\xFE\xFF\xFF\xFF", 32); }), GRAPH_READ_OK, -2},
        {"64-bit samples keep their low half",
         One([](Tiff_t* f) { return GreyDirectory(f, 1, 1, std::string("\x07\0\0\0\x01\0\0\0", 8), 64); }),
         GRAPH_READ_OK, 7},
        {"bits per sample given per sample read as bytes",
         One(
             [](Tiff_t* f)
             {
                 std::vector<std::string> entries = GreyDirectory(f, 1, 2, "\x05\x09", 8);
                 entries[2] = f->Entry(258, TIFF_SHORT, 2, f->U16(16) + f->U16(16));
                 return entries;
             }),
         GRAPH_READ_OK, 5},
        {"five strips", strips.Bytes(), GRAPH_READ_OK, 10},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.strBytes), c.iResult) << c.pszCase;
        if (c.iResult != GRAPH_READ_OK)
        {
            EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszCase;
            continue;
        }
        ASSERT_NE(Image(), nullptr) << c.pszCase;
        const CImageSTM* pImage = Image();
        EXPECT_DOUBLE_EQ(pImage->m_mxData[pImage->GetRows() - 1][pImage->GetColumns() - 1], c.lfFirstPixel)
            << c.pszCase;
    }
    ASSERT_EQ(Read(strips.Bytes()), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image()->m_mxData[0][0], 14.0) << "the last strip gives the first image row";
    EXPECT_TRUE(LogContains("The samples of pixel 1, 0 differ"));
}

TEST_F(TiffReaderTest, MakersAndTheirVariants)
{
    const auto Made = [](const std::string& strMake)
    {
        Tiff_t file = GreyFile();
        file.directories[0].push_back(file.Ascii(271, strMake));
        return file.Bytes();
    };
    ASSERT_EQ(Read(Made("JEOL SPM 5200")), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image()->GetXAmplitude().GetValue(nullptr), 1.0);
    EXPECT_EQ(Image()->GetXAmplitude().GetUnit(), "nm");
    EXPECT_EQ(Image()->GetYAmplitude().GetUnit(), "nm");
    EXPECT_EQ(Image()->GetComments(), "Converted from TIFF files");
    // A short make stands in the entry itself.
    ASSERT_EQ(Read(Made("abc")), GRAPH_READ_OK);
    EXPECT_EQ(Image()->GetXAmplitude().GetUnit(), "a.u.");

    // Without the makers' readers their variants refuse their directory and leave the others.
    const WithoutTiffVariants_t withoutVariants;
    Tiff_t twoMakes = GreyFile();
    twoMakes.directories.push_back(GreyDirectory(&twoMakes, 1, 1, "\x07"));
    twoMakes.directories[0].push_back(twoMakes.Ascii(271, "WinSPM 2.0"));
    ASSERT_EQ(Read(twoMakes.Bytes()), GRAPH_READ_PARTIAL);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Image()->GetRows(), 1);
    EXPECT_TRUE(LogContains("TIFF variant not available"));
    EXPECT_EQ(Read(Made("WinSPM 2.0")), GRAPH_READ_UNREADABLE);
    Tiff_t psia = GreyFile();
    psia.directories[0].push_back(psia.Long(50432, 1));
    psia.directories[0].push_back(psia.Long(50433, 1));
    EXPECT_EQ(Read(psia.Bytes()), GRAPH_READ_UNREADABLE);
    Tiff_t sizesAsText = GreyFile();
    sizesAsText.directories[0].push_back(sizesAsText.Long(34118, 1));
    EXPECT_EQ(Read(sizesAsText.Bytes()), GRAPH_READ_UNREADABLE);
}

TEST_F(TiffReaderTest, BothByteOrdersCountAndReadTheirDirectories)
{
    Tiff_t little = GreyFile();
    little.directories.push_back(GreyDirectory(&little, 1, 1, "\x07"));
    little.directories.push_back(GreyDirectory(&little, 1, 2, "\x08\x09"));
    EXPECT_EQ(Count(little.Bytes()), 3);
    ASSERT_EQ(Read(little.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 3);
    EXPECT_EQ(Image(2)->GetColumns(), 2);

    // A big-endian file of several directories shows the maker's channels from its second
    // directory on; without their reader each of them is refused.
    Tiff_t big = GreyFile(false);
    big.directories.push_back(GreyDirectory(&big, 1, 1, std::string(1, '\x07')));
    big.directories.push_back(GreyDirectory(&big, 1, 2, "\x08\x09"));
    EXPECT_EQ(Count(big.Bytes()), 2);
    {
        const WithoutTiffVariants_t withoutVariants;
        EXPECT_EQ(Read(big.Bytes()), GRAPH_READ_UNREADABLE);
        EXPECT_EQ(CountLogLines("TIFF variant not available"), 2);
    }
    EXPECT_EQ(Count(GreyFile(false).Bytes()), 1);
    ASSERT_EQ(Read(GreyFile(false).Bytes()), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image()->m_mxData[1][2], 1.0);

    // The first directory of a big-endian file follows its header.
    std::string strMoved = GreyFile(false).Bytes();
    strMoved.replace(4, 4, std::string("\0\0\0\x09", 4));
    strMoved.insert(8, 1, '\0');
    EXPECT_EQ(Read(strMoved), GRAPH_READ_UNKNOWN_FORMAT);
}

TEST_F(TiffReaderTest, DamagedFilesAreRefusedWithinTheirSize)
{
    const std::string strGood = GreyFile().Bytes();
    const auto Changed = [](auto change)
    {
        Tiff_t file = GreyFile();
        change(file);
        return file.Bytes();
    };
    const auto Tag = [](Tiff_t& file, int iTag) -> std::string&
    {
        for (std::string& strEntry : file.directories[0])
            if (strEntry.substr(0, 2) == file.U16(static_cast<unsigned>(iTag)))
                return strEntry;
        return file.directories[0][0];
    };
    std::string strSelf = strGood;
    // The one directory holds 6 entries; its next offset points at itself.
    strSelf.replace(8 + 2 + 6 * 12, 4, Tiff_t().U32(8));
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"a directory pointing at itself, its strip cut", strSelf.substr(0, DATA_AT + 3)},
        {"an entry count beyond the file",
         strGood.substr(0, 8) + Tiff_t().U16(5000) + strGood.substr(10, 100)},
        {"2^31 - 1 strips",
         Changed([&](Tiff_t& f) { Tag(f, 273) = f.Entry(273, TIFF_LONG, 0x7FFFFFFF, f.U32(DATA_AT)); })},
        {"a strip beyond the file", Changed([&](Tiff_t& f) { Tag(f, 273) = f.Long(273, 0x7FFFFF00); })},
        {"2^31 - 1 columns",
         Changed([&](Tiff_t& f) { Tag(f, 256) = f.Entry(256, TIFF_LONG, 1, f.U32(0x7FFFFFFF)); })},
        {"2^31 - 1 columns of 2^31 - 1 samples of 8 bytes", Changed(
                                                                [&](Tiff_t& f)
                                                                {
                                                                    Tag(f, 256) = f.Long(256, 0x7FFFFFFF);
                                                                    Tag(f, 258) = f.Short(258, 64);
                                                                    f.directories[0].push_back(
                                                                        f.Long(277, 0x7FFFFFFF));
                                                                })},
        {"rows and columns of 65535", Changed(
                                          [&](Tiff_t& f)
                                          {
                                              Tag(f, 256) = f.Short(256, 65535);
                                              Tag(f, 257) = f.Short(257, 65535);
                                          })},
        {"no rows", Changed([&](Tiff_t& f) { Tag(f, 257) = f.Short(257, 0); })},
        {"negative rows",
         Changed([&](Tiff_t& f) { Tag(f, 257) = f.Entry(257, TIFF_LONG, 1, f.U32(0xFFFFFFFE)); })},
        {"strip offsets at an offset beyond the file",
         Changed([&](Tiff_t& f) { Tag(f, 273) = f.Entry(273, TIFF_LONG, 2, f.U32(0x7FFFFFF0)); })},
        {"fewer samples than pixels", strGood.substr(0, DATA_AT + 5)},
        {"a truncated directory", strGood.substr(0, 30)},
        {"no entries",
         std::string("II*\0", 4) + Tiff_t().U32(8) + std::string(2, '\0') + std::string(20, '\0')},
        {"garbage", std::string("II*\0", 4) + std::string(600, '\xA7')},
    };
    for (const auto& c : cases)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), GRAPH_READ_UNREADABLE) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszCase;
    }
}

namespace
{
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

void PutLittle(std::string* pBlock, std::size_t uAt, const std::string& strBytes)
{
    pBlock->replace(uAt, strBytes.size(), strBytes);
}
std::string Wide(const std::string& strUnits)
{
    std::string strBytes;
    for (char ch : strUnits)
        strBytes += std::string{ch, '\0'};
    return strBytes;
}

// A grey directory marked as PSIA, the pixels and the 580-byte block with the sizes given.
std::string PsiaFile(int iColumns, int iRows, const std::string& strPixels)
{
    Tiff_t file = GreyFile();
    file.directories[0].push_back(file.Long(50432, 1));
    file.directories[0].push_back(file.Long(50433, 1));
    std::string strBlock(580, '\0');
    const auto Double = [&](std::size_t uAt, double lfValue)
    { PutLittle(&strBlock, uAt, DoubleBytes(file, lfValue)); };
    PutLittle(&strBlock, 4, Wide("source"));
    PutLittle(&strBlock, 100, file.U32(static_cast<std::uint32_t>(iColumns)));
    PutLittle(&strBlock, 104, file.U32(static_cast<std::uint32_t>(iRows)));
    Double(108, 30.7);
    PutLittle(&strBlock, 128, file.U32(1));
    PutLittle(&strBlock, 132, file.U32(0));
    Double(140, 5.0);
    Double(148, 2.5);
    Double(156, 1.0);
    Double(164, 0.5);
    Double(172, 2.0);
    Double(180, 15.0);
    // Eight code units fill the field without a terminating zero.
    PutLittle(&strBlock, 188, Wide("nAnAnAnA"));
    Double(204, 0.25);
    Double(220, 0.5);
    PutLittle(&strBlock, 244, std::string("\xBC\x03m\0", 4));
    return file.Bytes() + strPixels + strBlock;
}
// 2 rows of 3 signed 16-bit pixels 1, -2, 3, 4, 5, 6.
std::string PsiaPixels()
{
    return std::string("\x01\0\xFE\xFF\x03\0\x04\0\x05\0\x06\0", 12);
}

// What an SDF directory may hold.
struct SdfFile_t
{
    unsigned uKind = 1;
    int iType = TIFF_SHORT;
    std::uint32_t uCount = 6;
    std::uint32_t uDivisor = 4;
    std::uint32_t uDataAt = 0;
    bool bData = true;
    unsigned uRows = 2, uColumns = 3;
};

// A 2 x 3 grey directory whose private tags hold the samples 4, 8, ... 24 of the type.
std::string SdfFile(const SdfFile_t& options = SdfFile_t())
{
    Tiff_t file;
    std::vector<std::string> entries = GreyDirectory(&file, 2, 3, "\x01\x02\x03\x04\x05\x06");
    entries[0] = file.Short(256, options.uColumns);
    entries[1] = file.Short(257, options.uRows);
    std::string strSamples;
    for (int i = 1; i <= 6; ++i)
    {
        const double lfValue = 4.0 * i;
        switch (options.iType)
        {
        case TIFF_FLOAT:
            strSamples += file.U32(BitsOf(static_cast<float>(lfValue)));
            break;
        case TIFF_DOUBLE:
            strSamples += DoubleBytes(file, lfValue);
            break;
        case TIFF_LONG:
            strSamples += file.U32(static_cast<std::uint32_t>(-4 * i));
            break;
        default:
            strSamples += file.U16(static_cast<unsigned>(4 * i));
            break;
        }
    }
    const std::uint32_t uData = file.Put(strSamples);
    entries.push_back(file.Long(65000, 0x00534446));
    entries.push_back(file.Short(65002, options.uKind));
    if (options.bData)
        entries.push_back(file.Entry(65006, options.iType, options.uCount,
                                     file.U32(options.uDataAt ? options.uDataAt : uData)));
    entries.push_back(file.Long(65007, options.uDivisor));
    entries.push_back(file.Ascii(65008, "nm"));
    entries.push_back(FloatEntry(file, 65009, 3.0f));
    entries.push_back(FloatEntry(file, 65010, 2.0f));
    entries.push_back(file.Ascii(65012, "\xB5m"));
    entries.push_back(file.Ascii(65013, "\xB5m"));
    file.directories.push_back(entries);
    return file.Bytes();
}

// A WinSPM grey file whose one directory stands after the four floats at byte 96.
std::string WinSpmFile(float fXRange, float fYRange, float fZLow, float fZHigh)
{
    Tiff_t file = GreyFile();
    file.directories[0].push_back(file.Ascii(271, "WinSPM 2.0"));
    std::string strBytes = file.Bytes();
    const std::size_t uDirectory = 2 + 12 * file.directories[0].size() + 4;
    const std::string strDirectory = strBytes.substr(8, uDirectory);
    constexpr std::size_t DIRECTORY_AT = 128;
    strBytes.replace(4, 4, file.U32(DIRECTORY_AT));
    strBytes.replace(8, uDirectory, std::string(uDirectory, '\0'));
    std::string strRanges;
    for (float fValue : {fXRange, fYRange, fZLow, fZHigh})
        strRanges += file.U32(BitsOf(fValue));
    strBytes.replace(96, 16, strRanges);
    strBytes.replace(DIRECTORY_AT, uDirectory, strDirectory);
    return strBytes;
}

// A grey file whose last entry holds its sizes as text.
std::string TextSizeFile(const std::string& strText)
{
    Tiff_t file = GreyFile();
    file.directories[0].push_back(file.Ascii(34118, strText));
    return file.Bytes();
}
} // namespace

class TiffVariantsTest : public TiffReaderTest
{
protected:
    // Reads a damaged file, which must be refused without an allocation beyond what it holds.
    void ExpectRefused(const char* pszCase, const std::string& strBytes)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(strBytes), GRAPH_READ_UNREADABLE) << pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), strBytes.size() + CZoltStream::BUFFER_SIZE) << pszCase;
        EXPECT_EQ(m_graphs.GetSize(), 0) << pszCase;
    }
};

TEST_F(TiffVariantsTest, JpkDirectoriesShowTheirChannelInItsScaling)
{
    const std::string strFile = JpkFile();
    EXPECT_EQ(Count(strFile), 2);
    ASSERT_EQ(Read(strFile), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    // The shown channel is the third: its unit, multiplier and offset come from the third block.
    const CImageSTM* pHeight = Image(0);
    ASSERT_EQ(pHeight->GetRows(), 2);
    ASSERT_EQ(pHeight->GetColumns(), 3);
    EXPECT_DOUBLE_EQ(pHeight->m_mxData[0][2], 2.5 * 1 - 1) << "row order kept, columns mirrored";
    EXPECT_DOUBLE_EQ(pHeight->m_mxData[1][0], 2.5 * 6 - 1);
    EXPECT_DOUBLE_EQ(pHeight->GetZAmplitude().GetValue(nullptr), 12.5);
    EXPECT_EQ(pHeight->GetZAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pHeight->GetXAmplitude().GetValue(nullptr), 2e-6);
    EXPECT_EQ(pHeight->GetXAmplitude().GetUnit(), "m");
    EXPECT_DOUBLE_EQ(pHeight->GetYAmplitude().GetValue(nullptr), 1e-6);
    EXPECT_EQ(pHeight->GetComments(), "Converted from JPK files");
    // Null scaling takes the samples as they stand, whatever the block's numbers.
    const CImageSTM* pError = Image(1);
    EXPECT_DOUBLE_EQ(pError->m_mxData[0][1], 5.0);
    EXPECT_EQ(pError->GetZAmplitude().GetUnit(), "V");

    JpkFile_t reversed;
    reversed.iRowOrder = 1;
    ASSERT_EQ(Read(JpkFile(reversed)), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[1][2], 1.5) << "rows reversed, columns mirrored";

    // A shown name short enough to stand in its entry is found as well.
    JpkFile_t shortName;
    shortName.strShown = shortName.strName = "z";
    ASSERT_EQ(Read(JpkFile(shortName)), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][2], 1.5);
}

TEST_F(TiffVariantsTest, DamagedJpkFilesAreRefused)
{
    const auto With = [](auto change)
    {
        JpkFile_t options;
        change(options);
        return JpkFile(options);
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"a shown name of no channel", With([](JpkFile_t& o) { o.strShown = "friction"; })},
        {"no offset tag", With([](JpkFile_t& o) { o.bOffsetTag = false; })},
        {"a scaling kind not known", With([](JpkFile_t& o) { o.strKind = "LogScalling"; })},
        {"a multiplier beyond the file", With([](JpkFile_t& o) { o.uScaleAt = 0x7FFFFFF8; })},
        {"a multiplier that is no number", With([](JpkFile_t& o) { o.lfScale = NOT_A_NUMBER; })},
        {"no Y scan length", With([](JpkFile_t& o) { o.bYLength = false; })},
        {"2^31 - 1 channels none named as shown", With(
                                                      [](JpkFile_t& o)
                                                      {
                                                          o.uChannels = 0x7FFFFFFF;
                                                          o.strShown = "friction";
                                                      })},
        {"no channels", With([](JpkFile_t& o) { o.uChannels = 0; })},
        {"cut in its channel tags", JpkFile().substr(0, 200)},
    };
    for (const auto& c : cases)
        ExpectRefused(c.pszCase, c.strBytes);
    EXPECT_TRUE(LogContains("None of the 0 channels"));
    EXPECT_TRUE(LogContains("holds no readable scan lengths"));
}

TEST_F(TiffVariantsTest, PsiaFilesTakeTheirBlockAtTheEnd)
{
    ASSERT_EQ(Read(PsiaFile(3, 2, PsiaPixels())), GRAPH_READ_OK);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // The first row first, columns mirrored, every pixel in the Z scale 0.5.
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][2], 0.5);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][1], -1.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][0], 3.0);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue(nullptr), 4.0);
    EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "\xB5m") << "U+03BC as the micro sign";
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue(nullptr), 5.0);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "\xB5m");
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue(nullptr), 2.5);
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue(nullptr), 1.0);
    EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue(nullptr), 0.5);
    EXPECT_DOUBLE_EQ(pImage->GetXFrequency().GetValue(nullptr), 2.0);
    EXPECT_DOUBLE_EQ(pImage->GetAngle(), 30.0);
    EXPECT_EQ(pImage->GetXScanDirection(), 1);
    EXPECT_EQ(pImage->GetYScanDirection(), -1);
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue(nullptr), 15.0);
    EXPECT_EQ(pImage->GetSetPoint().GetUnit(), "nAnAnAnA") << "eight units end the text";
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue(nullptr), 0.25);
    EXPECT_EQ(pImage->GetTopographyBias().GetUnit(), "V");
    EXPECT_EQ(pImage->GetComments(), "Converted from PSIA TIFF files");
}

TEST_F(TiffVariantsTest, DamagedPsiaFilesAreRefused)
{
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"negative columns", PsiaFile(-3, 2, PsiaPixels())},
        {"no rows", PsiaFile(3, 0, PsiaPixels())},
        {"2^31 - 1 rows", PsiaFile(3, 0x7FFFFFFF, PsiaPixels())},
        {"2^31 - 1 rows and columns", PsiaFile(0x7FFFFFFF, 0x7FFFFFFF, PsiaPixels())},
        {"more pixels than the file holds before the block", PsiaFile(700, 1, PsiaPixels())},
        {"shorter than the block", PsiaFile(3, 2, "").substr(0, 570)},
    };
    for (const auto& c : cases)
        ExpectRefused(c.pszCase, c.strBytes);
    EXPECT_TRUE(LogContains("do not fit the"));
}

TEST_F(TiffVariantsTest, SdfDirectoriesTakeTheirPrivateTags)
{
    ASSERT_EQ(Read(SdfFile()), GRAPH_READ_OK);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    // The divisor 4 applies to every pixel; the first file row is the last image row, mirrored.
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][2], 1.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 6.0);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue(nullptr), 5.0);
    EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue(nullptr), 3.0);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "\xB5m");
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue(nullptr), 2.0);
    EXPECT_EQ(pImage->GetComments(), "Converted from SDF files");

    // The sample types, with a divisor of 0 taken as none.
    const struct
    {
        int iType;
        double lfFirst;
    } types[] = {{TIFF_SHORT, 4}, {8, 4}, {TIFF_LONG, -4}, {TIFF_FLOAT, 4}, {TIFF_DOUBLE, 4}};
    for (const auto& t : types)
    {
        SdfFile_t options;
        options.iType = t.iType;
        options.uDivisor = 0;
        ASSERT_EQ(Read(SdfFile(options)), GRAPH_READ_OK) << t.iType;
        EXPECT_DOUBLE_EQ(Image()->m_mxData[1][2], t.lfFirst) << t.iType;
    }
}

TEST_F(TiffVariantsTest, DamagedSdfFilesAreRefused)
{
    const auto With = [](auto change)
    {
        SdfFile_t options;
        change(options);
        return SdfFile(options);
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"a kind not known", With([](SdfFile_t& o) { o.uKind = 7; })},
        {"fewer samples than pixels", With([](SdfFile_t& o) { o.uCount = 5; })},
        {"2^31 - 1 samples", With([](SdfFile_t& o) { o.uCount = 0x7FFFFFFF; })},
        {"a sample type not known", With([](SdfFile_t& o) { o.iType = TIFF_ASCII; })},
        {"samples beyond the file", With([](SdfFile_t& o) { o.uDataAt = 0x7FFFFFF0; })},
        {"65535 x 65535 samples", With(
                                      [](SdfFile_t& o)
                                      {
                                          o.uRows = o.uColumns = 65535;
                                          o.uCount = 65535u * 65535u;
                                      })},
        {"no samples", With([](SdfFile_t& o) { o.bData = false; })},
    };
    for (const auto& c : cases)
        ExpectRefused(c.pszCase, c.strBytes);
    EXPECT_TRUE(LogContains("Kind 7 is not an SDF image"));
}

TEST_F(TiffVariantsTest, WinSpmAndTextSizes)
{
    ASSERT_EQ(Read(WinSpmFile(20, 10, -5, 15)), GRAPH_READ_OK);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue(nullptr), 20.0);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue(nullptr), 10.0);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue(nullptr), 20.0);
    EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "nm");
    EXPECT_EQ(pImage->GetComments(), "Converted from JEOL TIFF files");
    // Ranges that are no numbers leave the default sizes.
    ASSERT_EQ(Read(WinSpmFile(std::numeric_limits<float>::quiet_NaN(), 10, -5, 15)), GRAPH_READ_OK);
    EXPECT_EQ(Image()->GetXAmplitude().GetUnit(), "a.u.");
    EXPECT_TRUE(LogContains("holds no ranges at byte 96"));

    const struct
    {
        const char* pszCase;
        std::string strText;
        double lfWidth;
        const char* pszWidthUnit;
        double lfHeight;
        const char* pszHeightUnit;
    } texts[] = {
        {"both sizes", "[Scan]\nWidth = 5.00 \xB5m\nHeight = 2.50 \xB5m\n", 5, "\xB5m", 2.5, "\xB5m"},
        {"lines of CR LF", "[Scan]\r\nWidth = 4 nm\r\nHeight = 3 nm\r\n", 4, "nm", 3, "nm"},
        {"no height", "[Scan]\nWidth = 7 nm", 7, "nm", 0, ""},
        {"no markers", "Width = 7 nm", 0, "", 0, ""},
    };
    for (const auto& t : texts)
    {
        ASSERT_EQ(Read(TextSizeFile(t.strText)), GRAPH_READ_OK) << t.pszCase;
        EXPECT_DOUBLE_EQ(Image()->GetXAmplitude().GetValue(nullptr), t.lfWidth) << t.pszCase;
        EXPECT_EQ(Image()->GetXAmplitude().GetUnit(), t.pszWidthUnit) << t.pszCase;
        EXPECT_DOUBLE_EQ(Image()->GetYAmplitude().GetValue(nullptr), t.lfHeight) << t.pszCase;
        EXPECT_EQ(Image()->GetYAmplitude().GetUnit(), t.pszHeightUnit) << t.pszCase;
    }
    // A text count beyond the file reads no text and no more memory.
    Tiff_t file = GreyFile();
    file.directories[0].push_back(file.Entry(34118, TIFF_ASCII, 0x7FFFFFFF, file.U32(DATA_AT)));
    const std::string strBytes = file.Bytes();
    CAllocationWatch watch;
    ASSERT_EQ(Read(strBytes), GRAPH_READ_OK);
    watch.Stop();
    EXPECT_LT(watch.GetLargest(), strBytes.size() + CZoltStream::BUFFER_SIZE);
    EXPECT_DOUBLE_EQ(Image()->GetXAmplitude().GetValue(nullptr), 0.0);
}

class TiffFileOpenTest : public FileOpenFixture
{
};

TEST_F(TiffFileOpenTest, GreyImagesOpenAndColourImagesAreRefusedWithTheirMessage)
{
    const std::vector<CDocument*> images = Open("grey.tif", GreyFile().Bytes(), &CZoltApp::m_pDocTemplateSTM);
    EXPECT_EQ(images.size(), 1u);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());

    Tiff_t rgb;
    rgb.directories.push_back(GreyDirectory(&rgb, 1, 1, "\x01\x02\x03", 8, 2, 3));
    EXPECT_EQ(Open("colour.tif", rgb.Bytes(), &CZoltApp::m_pDocTemplateSTM).size(), 1u);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_GE(m_arrBoxes.back().Find("Full color TIFF images not supported"), 0)
        << m_arrBoxes.back().GetString();
}

TEST_F(TiffFileOpenTest, EveryMakersVariantOpensAsAnImage)
{
    const struct
    {
        const char* pszName;
        std::string strBytes;
        std::size_t nImages;
        const char* pszComments;
    } files[] = {
        {"jpk.tif", JpkFile(), 2, "Converted from JPK files"},
        {"psia.tif", PsiaFile(3, 2, PsiaPixels()), 1, "Converted from PSIA TIFF files"},
        {"sdf.tif", SdfFile(), 1, "Converted from SDF files"},
        {"winspm.tif", WinSpmFile(20, 10, -5, 15), 1, "Converted from JEOL TIFF files"},
        {"sizes.tif", TextSizeFile("\nWidth = 5.00 \xB5m\nHeight = 2.50 \xB5m\n"), 1,
         "Converted from TIFF files"},
    };
    std::size_t nOpen = 0;
    for (const auto& f : files)
    {
        const std::vector<CDocument*> documents = Open(f.pszName, f.strBytes, &CZoltApp::m_pDocTemplateSTM);
        ASSERT_EQ(documents.size(), nOpen + f.nImages) << f.pszName;
        const auto* pDoc = dynamic_cast<const CSTMDoc*>(documents.back());
        ASSERT_NE(pDoc, nullptr) << f.pszName;
        const auto* pImage = dynamic_cast<const CImageSTM*>(pDoc->GetGraph());
        ASSERT_NE(pImage, nullptr) << f.pszName;
        EXPECT_EQ(pImage->GetComments(), f.pszComments) << f.pszName;
        nOpen = documents.size();
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
