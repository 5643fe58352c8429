#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

namespace
{
std::string Be16(unsigned value)
{
    return std::string{static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

struct DrimselImage_t
{
    int rowsWords[2];
    int columnsWords[2];
    // Each row: its samples as stored words; a count of its own overrides their number.
    std::vector<std::vector<unsigned>> rows;
    std::vector<int> counts = {};
};

// A Drimsel file: header, entries from 1104, the global block 1280 bytes behind them, the rows.
std::string Drimsel(const std::vector<int>& patternWords, const std::vector<DrimselImage_t>& images,
                    const std::string& comment = "Zolt target: a test")
{
    std::string file(1104, '\0');
    const auto put = [&file](std::size_t at, const std::string& bytes)
    { file.replace(at, bytes.size(), bytes); };
    put(0, "scan title");
    put(26, Be16(static_cast<unsigned>(patternWords.size() - 1)));
    for (std::size_t p = 0; p < patternWords.size(); ++p)
        put(28 + 2 * p, Be16(static_cast<unsigned>(patternWords[p])));
    // Calibrations 10, 20, 30 A/V; ranges 65536 / 2 and 4 per count.
    put(68, Be16(10) + Be16(20) + Be16(30) + Be16(32768) + Be16(16384) + Be16(4));
    put(80, comment);
    std::string entries;
    std::string data;
    const std::size_t dataStart = 1104 + 128 * images.size() + 1280 + 30;
    for (const DrimselImage_t& image : images)
    {
        std::string entry(128, '\0');
        entry.replace(2, 4,
                      Be16(static_cast<unsigned>(image.rowsWords[0])) +
                          Be16(static_cast<unsigned>(image.rowsWords[1])));
        entry.replace(10, 4,
                      Be16(static_cast<unsigned>(image.columnsWords[0])) +
                          Be16(static_cast<unsigned>(image.columnsWords[1])));
        entry.replace(22, 2, Be16(7));
        const std::size_t offset = dataStart + data.size();
        entry.replace(
            48, 4, Be16(static_cast<unsigned>(offset >> 16)) + Be16(static_cast<unsigned>(offset & 0xFFFF)));
        entries += entry;
        for (std::size_t r = 0; r < image.rows.size(); ++r)
        {
            const int count =
                r < image.counts.size() ? image.counts[r] : static_cast<int>(image.rows[r].size());
            data += std::string(8, '\0') + Be16(static_cast<unsigned>(count) & 0xFFFF);
            for (const unsigned word : image.rows[r])
                data += Be16(word);
        }
    }
    std::string global = Be16(5) + std::string(28, '\0');
    return file + entries + std::string(1280, '\0') + global + data;
}

class DrimselReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadFile("scan.drs", bytes); }
    CImageSTM* Image(int i) const { return dynamic_cast<CImageSTM*>(m_graphs[i]); }
    static std::vector<double> Row(const CImageSTM& image, int r, double lfScale)
    {
        std::vector<double> row;
        for (int c = 0; c < image.GetColumns(); ++c)
            row.push_back(image.m_mxData[r][c] / lfScale);
        return row;
    }
};
} // namespace

TEST_F(DrimselReaderTest, PatternsOfImagesWithOffsetSamples)
{
    // Two patterns of 3 and 1 images: the fourth image's entry is the fourth.
    DrimselImage_t small{{1, 1}, {1, 1}, {{0x8000}}};
    DrimselImage_t fourth{{1, 3}, {5, 2}, {{0x8000, 0x0000, 0xFFFF}, {0x8001}, {}}};
    ASSERT_EQ(Read(Drimsel({2, 0}, {small, small, small, fourth})), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 4);
    const CImageSTM* pImage = Image(3);
    // The larger word of each pair.
    ASSERT_EQ(pImage->GetRows(), 3);
    ASSERT_EQ(pImage->GetColumns(), 5);
    const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 65535.0;
    // Columns beyond the samples repeat the last one; a row without samples the last of an
    // earlier row.
    EXPECT_EQ(Row(*pImage, 0, lfScale), (std::vector<double>{0, -32768, 32767, 32767, 32767}));
    EXPECT_EQ(Row(*pImage, 1, lfScale), (std::vector<double>(5, 1)));
    EXPECT_EQ(Row(*pImage, 2, lfScale), (std::vector<double>(5, 1)));
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 5 * 0.5);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xC5"), 3 * 0.25);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xC5"), 65535.0 * 4);
    EXPECT_DOUBLE_EQ(pImage->GetXCalibrationInUnit("\xC5/V"), 10);
    EXPECT_EQ(pImage->GetComments(), "Converted from Drimsel files. Old comments: Zolt target: a test");
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    CImageHeader* pHeader = Image(3)->GetHeader();
    EXPECT_EQ(pHeader->GetNumber("Drimsel 2:1(2)", "gain"), 7);
    EXPECT_EQ(pHeader->GetNumber("Drimsel 2", "adc"), 5);
    EXPECT_EQ(pHeader->GetNumber("Drimsel 2", "Z Range"), 4);
    EXPECT_EQ(Image(2)->GetHeader()->GetNumber("Drimsel 1:3(2)", "gain"), 7);
}

TEST_F(DrimselReaderTest, RowsThatClaimTooManyOrNegativeSamples)
{
    // A first row without samples is 0; extra samples are read and dropped; a negative count is a
    // row without samples.
    DrimselImage_t image{{3, 0}, {2, 0}, {{}, {0x8005, 0x8006, 0x8007}, {0x1234}}, {0, 3, -2}};
    ASSERT_EQ(Read(Drimsel({0}, {image})), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CImageSTM* pImage = Image(0);
    // The limits are those of the samples, 5 and 6: the filled zeros are none.
    const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 1.0;
    EXPECT_EQ(Row(*pImage, 0, lfScale), (std::vector<double>{0, 0}));
    EXPECT_EQ(Row(*pImage, 1, lfScale), (std::vector<double>{5, 6}));
    // The negative count's row reads no sample: the word behind it is the next row's head.
    EXPECT_EQ(Row(*pImage, 2, lfScale), (std::vector<double>{6, 6}));

    // A comment area that starts with a zero byte is no comment; the format table takes only files
    // of a known comment, so the reader is asked alone.
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(
        m_folder.WriteFile("plain.drs", Drimsel({0}, {image}, std::string("\0Zolt target", 12))).c_str())));
    CGraphReaderContext context;
    CGraphArray graphs;
    ASSERT_EQ(GetGraphReader()->ReadDrimselFile(&stream, &graphs, &context), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 1);
    EXPECT_EQ(dynamic_cast<CImageSTM*>(graphs[0])->GetComments(), "Converted from Drimsel files");
    delete graphs[0];
}

TEST_F(DrimselReaderTest, DamagedFilesAreRefused)
{
    const DrimselImage_t image{{1, 1}, {2, 2}, {{0x8000, 0x8001}}};
    std::string cut = Drimsel({0}, {image});
    cut.resize(cut.size() - 3);
    std::string farOffset = Drimsel({0}, {image});
    farOffset.replace(1104 + 48, 4, std::string("\x7F\xFF\xFF\xFF", 4));
    std::string tooManyPatterns = Drimsel({0}, {image});
    tooManyPatterns.replace(26, 2, std::string("\0\x14", 2));
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"no rows", Drimsel({0}, {DrimselImage_t{{0, 0}, {2, 2}, {}}})},
        {"no columns", Drimsel({0}, {DrimselImage_t{{1, 1}, {0, 0}, {{0x8000}}}})},
        {"entries beyond the end", Drimsel({40}, {image})},
        {"more patterns than the table", tooManyPatterns},
        {"a data offset beyond the end", farOffset},
        {"a row cut short", cut},
        {"a row claiming 32767 samples", Drimsel({0}, {DrimselImage_t{{1, 1}, {2, 2}, {{1, 2}}, {32767}}})},
        // Rows of one sample each, repeated across 65535 columns: far more pixels than bytes.
        {"65535 columns of one sample a row",
         Drimsel({0}, {DrimselImage_t{{4, 4}, {65535, 1}, {{0x8000}, {0x8001}, {0x8002}, {0x8003}}}})},
        {"a header cut short", std::string(80, '\0') + "Zolt target" + std::string(900, '\0')},
    };
    for (const auto& c : cases)
    {
        EXPECT_NE(Read(c.file), GRAPH_READ_OK) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}
