#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "files/ParkBytes.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;
using namespace park_bytes;

namespace
{
struct ParkEntry_t
{
    unsigned tag;
    unsigned type;
    std::string bytes;
};

// A tagged file: the signature, one directory of the entries (more in a second when split > 0),
// then each entry's bytes in order.
std::string ParkTagged(const std::vector<ParkEntry_t>& entries, std::size_t split = 0)
{
    const std::size_t first = split == 0 ? entries.size() : split;
    const std::size_t directories = split == 0 ? 1 : 2;
    std::size_t offset = 4 + 6 * directories + 12 * entries.size();
    std::string table;
    std::string data;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (i == 0 || i == first)
        {
            const std::size_t count = i == 0 ? first : entries.size() - first;
            table += Be16(static_cast<unsigned>(count)) + Be32(i == 0 && directories == 2 ? 1 : 0);
        }
        table += Be16(entries[i].tag) + Be16(entries[i].type) + Be32(static_cast<unsigned>(offset)) +
                 Be32(static_cast<unsigned>(entries[i].bytes.size()));
        offset += entries[i].bytes.size();
        data += entries[i].bytes;
    }
    return std::string("\x0E\x03\x13\x01", 4) + table + data;
}

std::string Size(unsigned rows, unsigned columns)
{
    return Be16(0) + Be32(rows) + Be32(columns);
}

std::string Pixels(const std::vector<int>& values)
{
    std::string bytes;
    for (const int value : values)
        bytes += Le16(static_cast<unsigned>(value) & 0xFFFF);
    return bytes;
}

std::string Block(float lfZScale)
{
    std::string block(118, '\0');
    block.replace(4, 10, "Topography");
    block.replace(36, 3, "AFM");
    block.replace(66, 16, LeFloat(4) + LeFloat(2) + LeFloat(0.5f) + LeFloat(-1));
    block.replace(114, 4, LeFloat(lfZScale));
    return block;
}

const std::string DESCRIPTION = std::string("PSI TAG for binary header block") + '\0';

class ParkTaggedReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadFile("scan.tf", bytes); }
};
} // namespace

TEST_F(ParkTaggedReaderTest, EntriesGiveTheSizeDataUnitsAndBinaryHeader)
{
    const std::vector<ParkEntry_t> entries = {
        {102, 900, DESCRIPTION},
        {701, 0, Size(2, 3)},
        // A second size after the first is ignored.
        {701, 0, Size(9, 9)},
        {702, 0, Pixels({1, 2, 3, 4, 5, 6})},
        {705, 0, std::string("um\0nm\nnm", 8)},
        {900, 0, Block(-2.0f)},
    };
    // The entries split over two directories read alike.
    for (const std::size_t split : {std::size_t{0}, std::size_t{3}})
    {
        ASSERT_EQ(Read(ParkTagged(entries, split)), GRAPH_READ_OK) << split;
        const CImageSTM* pImage = Image();
        ASSERT_NE(pImage, nullptr);
        ASSERT_EQ(pImage->GetRows(), 2);
        ASSERT_EQ(pImage->GetColumns(), 3);
        // A negative scale negates the pixels; the Z amplitude is the span times its size.
        const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 5.0;
        const double expected[2][3] = {{-3, -2, -1}, {-6, -5, -4}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_DOUBLE_EQ(pImage->m_mxData[r][c] / lfScale, expected[r][c]) << split;
        EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "\xB5m");
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xB5m"), 10.0);
        EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 4.0);
        EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 2.0);
        EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("nm"), 0.5);
        EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("nm"), -1.0);
        EXPECT_EQ(pImage->GetHeadType(), "AFM");
        EXPECT_EQ(pImage->GetAcquisitionChannel(), "Topography");
        EXPECT_NEAR(pImage->GetZCalibrationInUnit("\xB5m/V"), -2.0 * 32768 / 3, 1.0);
        EXPECT_EQ(pImage->GetComments(), "Converted from Park Instruments files");
    }
}

TEST_F(ParkTaggedReaderTest, OrderAndDescriptionsDecideWhatIsRead)
{
    // A longer description is no binary header block's: the defaults stay (scale 1, sizes 1 um).
    std::string longer = DESCRIPTION;
    longer.replace(31, 1, "!");
    ASSERT_EQ(Read(ParkTagged({{102, 900, longer + std::string(8, '\0')},
                               {701, 0, Size(1, 2)},
                               {702, 0, Pixels({3, 7})},
                               {900, 0, Block(-2.0f)}})),
              GRAPH_READ_OK);
    ASSERT_NE(Image(), nullptr);
    EXPECT_DOUBLE_EQ(Image()->GetZAmplitude().GetValue("\xB5m"), 4.0);
    EXPECT_DOUBLE_EQ(Image()->GetXAmplitude().GetValue("\xB5m"), 1.0);

    const struct
    {
        const char* pszName;
        std::string file;
    } refused[] = {
        // The data met before the size read no pixel: no image.
        {"data before the size", ParkTagged({{702, 0, Pixels({3, 7})}, {701, 0, Size(1, 2)}})},
        {"no size", ParkTagged({{702, 0, Pixels({3, 7})}})},
        {"a size beyond the file",
         ParkTagged({{701, 0, Size(0x7FFFFFFF, 0x7FFFFFFF)}, {702, 0, Pixels({3, 7})}})},
        {"a size beyond an int", ParkTagged({{701, 0, Size(0xFFFFFFFF, 2)}, {702, 0, Pixels({3, 7})}})},
        {"entries beyond the file", std::string("\x0E\x03\x13\x01\xFF\xFF\0\0\0\0", 10)},
    };
    for (const auto& c : refused)
    {
        EXPECT_EQ(Read(c.file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}

TEST_F(ParkTaggedReaderTest, TheZCalibrationIsPerVoltInTheZUnit)
{
    // The scale counts Z units per raw unit: 0.5 nm per unit is 0.5 * 32768 / 3 nm/V, not uV.
    const struct
    {
        std::string units;
        const char* pszCalibrationUnit;
    } cases[] = {
        {std::string("um\0nm\0nm", 9), "\xB5m/V"},
        {std::string("nm\0nm\0nm", 9), "nm/V"},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(Read(ParkTagged({{102, 900, DESCRIPTION},
                                   {701, 0, Size(1, 2)},
                                   {702, 0, Pixels({3, 7})},
                                   {705, 0, c.units},
                                   {900, 0, Block(0.5f)}})),
                  GRAPH_READ_OK)
            << c.pszCalibrationUnit;
        ASSERT_NE(Image(), nullptr);
        EXPECT_EQ(Image()->GetZAmplitude().GetUnit(), c.units.substr(0, 2) == "um" ? "\xB5m" : "nm");
        EXPECT_NEAR(Image()->GetZCalibrationInUnit(c.pszCalibrationUnit), 0.5 * 32768 / 3, 0.01)
            << c.pszCalibrationUnit;
    }
}

TEST_F(ParkTaggedReaderTest, AnImageListReadsTheFilesItsRecordsName)
{
    std::string first;
    for (const int value : {1, 2, 3, 4, 5, -6})
        first += Be16(static_cast<unsigned>(value) & 0xFFFF);
    m_folder.WriteFile("first.dat", first);
    m_folder.WriteFile("second.dat", Be16(7) + Be16(9));
    const std::string list = ParkList(
        {ParkRecord("first.dat", 3, 2, 5.0, 10, 30, 0.5), ParkRecord("missing.dat", 1, 1, 1.0, 0, 1, 1.0),
         ParkRecord("../first.dat", 3, 2, 5.0, 0, 1, 1.0), ParkRecord("second.dat", 2, 1, 1.0, 0, 4, 2.0)});
    Read(list);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSTM* pImage = dynamic_cast<const CImageSTM*>(m_graphs[0]);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // Rows and columns as stored, big-endian.
    const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 11.0;
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0] / lfScale, 1.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][2] / lfScale, -6.0);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xB5m"), 5.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xB5m"), 2.5);
    // F x (E - D): 0.5 x 20 A.
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xC5"), 10.0);
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    EXPECT_EQ(dynamic_cast<const CImageSTM*>(m_graphs[1])->GetColumns(), 2);
    EXPECT_DOUBLE_EQ(dynamic_cast<const CImageSTM*>(m_graphs[1])->GetZAmplitude().GetValue("\xC5"), 8.0);

    // A data file shorter than its record's image, and a record of no pixels, give no image.
    m_folder.WriteFile("short.dat", Be16(1));
    EXPECT_EQ(Read(ParkList({ParkRecord("short.dat", 3, 2, 5.0, 0, 1, 1.0)})), GRAPH_READ_UNREADABLE);
    EXPECT_EQ(m_graphs.GetSize(), 0);
    EXPECT_EQ(Read(ParkList({ParkRecord("second.dat", 0, 1, 5.0, 0, 1, 1.0)})), GRAPH_READ_UNREADABLE);
    EXPECT_EQ(m_graphs.GetSize(), 0);
}
