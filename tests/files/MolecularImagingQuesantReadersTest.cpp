#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

// The header keeps six significant digits of its measures.
#define EXPECT_HEADER_EQ(value, expected) EXPECT_NEAR(value, expected, 1e-5 * std::fabs(expected))

namespace
{
class SixteenBitImageReadersTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& name, const std::string& bytes) { return ReadFile(name, bytes); }
    CImageSTM* Image(int i) const { return dynamic_cast<CImageSTM*>(m_graphs[i]); }
    // A row of the image in the stored counts: the converter range scales them by one factor.
    static std::vector<double> Row(const CImageSTM& image, int r, double lfScale)
    {
        std::vector<double> row;
        for (int c = 0; c < image.GetColumns(); ++c)
            row.push_back(image.m_mxData[r][c] / lfScale);
        return row;
    }
};

std::string Words(const std::vector<unsigned>& values)
{
    std::string bytes;
    for (const unsigned value : values)
        bytes += Le16(value);
    return bytes;
}

// A Molecular Imaging file: its header lines, the data section's line, then the buffers as the
// file's last bytes.
std::string MolecularImaging(const std::vector<std::string>& lines, const std::string& buffers)
{
    std::string file = "UK SOFT\r\n";
    for (const std::string& line : lines)
        file += line + "\r\n";
    return file + "Data_section\r\n" + std::string(16, ' ') + buffers;
}

const std::vector<std::string> MI_HEADER = {
    "buffer_id 0",   "buffer_id 1",     "samples_x 3",   "samples_y 2",     "length_x 500",
    "length_y 250",  "op_mode STM",     "line_freq 2",   "setpoint 0.5",    "source_mode 1",
    "source_mode 2", "z_v_to_angs 100", "max_z_volt 10", "convers_coeff 4", "servo_range 2",
};
} // namespace

TEST_F(SixteenBitImageReadersTest, MolecularImagingBuffersAreTheFilesLastBytes)
{
    // Buffer 0 of heights, buffer 1 of currents; each row stored from its last column.
    const std::string buffers = Words({10, 20, 30, 40, 50, 0xFFFF}) + Words({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(Read("scan.mi", MolecularImaging(MI_HEADER, buffers)), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSTM* pHeights = Image(0);
    ASSERT_EQ(pHeights->GetRows(), 2);
    ASSERT_EQ(pHeights->GetColumns(), 3);
    // 0xFFFF is 65535, not -1: the span is 65525 counts.
    const double lfSpan = 65535.0 - 10.0;
    const double lfScale = (pHeights->GetMaximum() - pHeights->GetMinimum()) / lfSpan;
    EXPECT_EQ(Row(*pHeights, 0, lfScale), (std::vector<double>{30, 20, 10}));
    EXPECT_EQ(Row(*pHeights, 1, lfScale), (std::vector<double>{65535, 50, 40}));
    EXPECT_HEADER_EQ(pHeights->GetZAmplitude().GetValue("\xC5"), lfSpan * 100 * 2 * 2 / 65536);
    EXPECT_HEADER_EQ(pHeights->GetZCalibrationInUnit("\xC5/V"),
                     pHeights->GetZAmplitude().GetValue("\xC5") / (lfSpan * 3 / 32768));
    EXPECT_DOUBLE_EQ(pHeights->GetXAmplitude().GetValue("\xC5"), 500);
    EXPECT_DOUBLE_EQ(pHeights->GetYAmplitude().GetValue("\xC5"), 250);
    EXPECT_DOUBLE_EQ(pHeights->GetXFrequency().GetValue("Hz"), 2);
    EXPECT_DOUBLE_EQ(pHeights->GetSetPoint().GetValue("nA"), 0.5);
    EXPECT_EQ(pHeights->GetHeadType(), "STM");
    EXPECT_EQ(pHeights->GetComments(), "Converted from Molecular Imaging files");
    EXPECT_DOUBLE_EQ(pHeights->GetZGain(), 1.0);

    const CImageSTM* pCurrents = Image(1);
    const double lfCurrentScale = (pCurrents->GetMaximum() - pCurrents->GetMinimum()) / 5.0;
    EXPECT_EQ(Row(*pCurrents, 0, lfCurrentScale), (std::vector<double>{3, 2, 1}));
    EXPECT_HEADER_EQ(pCurrents->GetZAmplitude().GetValue("nA"), 5.0 * 10 / 32768 * 4);
}

TEST_F(SixteenBitImageReadersTest, MolecularImagingCodesHeadsAndSetPoints)
{
    struct Case_t
    {
        const char* pszName;
        std::vector<std::string> lines;
        const char* pszZUnit;
        double lfZAmplitude;
        const char* pszSetPointUnit;
    };
    // One buffer spanning 5 counts.
    const Case_t cases[] = {
        {"a voltage", {"op_mode AFM", "setpoint 0.5", "source_mode 12"}, "V", 5.0 * 10 / 32768, "nN"},
        {"a set point before the mode",
         {"setpoint 0.5", "op_mode STM", "source_mode 8"},
         "V",
         5.0 * 10 / 32768,
         "nN"},
        {"a current of an AFM",
         {"op_mode AFM", "setpoint 0.5", "source_mode 2", "convers_coeff 2"},
         "nm",
         5.0 * 10 / 32768 * 2,
         "nN"},
        {"an unknown code", {"op_mode STM", "setpoint 0.5", "source_mode 5"}, "a.u.", 5.0, "nA"},
        {"heights without a servo range",
         {"setpoint 0.5", "source_mode 9", "z_v_to_angs 100"},
         "\xC5",
         0.0,
         "nN"},
    };
    for (const Case_t& c : cases)
    {
        std::vector<std::string> lines = {"buffer_id", "samples_x 3", "samples_y 2"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        ASSERT_EQ(Read("scan.mi", MolecularImaging(lines, Words({1, 2, 3, 4, 5, 6}))), GRAPH_READ_OK)
            << c.pszName;
        ASSERT_EQ(m_graphs.GetSize(), 1) << c.pszName;
        EXPECT_EQ(Image(0)->GetZAmplitude().GetUnit(), c.pszZUnit) << c.pszName;
        EXPECT_HEADER_EQ(Image(0)->GetZAmplitude().GetValue(c.pszZUnit), c.lfZAmplitude) << c.pszName;
        EXPECT_DOUBLE_EQ(Image(0)->GetSetPoint().GetValue(c.pszSetPointUnit), 0.5) << c.pszName;
    }
}

TEST_F(SixteenBitImageReadersTest, MolecularImagingBuffersWithoutCodesOrBytes)
{
    // Three buffers, two codes: the first two stay, the third ends the file's images, fewer than
    // the format table was told.
    std::vector<std::string> lines = {"buffer_id",   "buffer_id",     "buffer_id",    "samples_x 2",
                                      "samples_y 1", "source_mode 8", "source_mode 8"};
    ASSERT_EQ(Read("scan.mi", MolecularImaging(lines, Words({1, 2, 3, 4, 5, 6}))), GRAPH_READ_PARTIAL);
    EXPECT_EQ(m_graphs.GetSize(), 2);

    struct Case_t
    {
        const char* pszName;
        std::vector<std::string> lines;
        std::string buffers;
        bool bDataSection = true;
    };
    const Case_t cases[] = {
        {"no code at all", {"buffer_id", "samples_x 2", "samples_y 1"}, Words({1, 2})},
        {"no columns", {"buffer_id", "samples_y 1", "source_mode 8"}, Words({1, 2})},
        {"negative rows", {"buffer_id", "samples_x 2", "samples_y -1", "source_mode 8"}, Words({1, 2})},
        {"counts of 2^31 - 1",
         {"buffer_id", "samples_x 2147483647", "samples_y 2147483647", "source_mode 8"},
         Words({1, 2})},
        {"counts beyond any int",
         {"buffer_id", "samples_x 1e300", "samples_y 1", "source_mode 8"},
         Words({1, 2})},
        {"buffers longer than the file",
         {"buffer_id", "samples_x 4000", "samples_y 4000", "source_mode 8"},
         Words({1, 2})},
        {"no data section",
         {"buffer_id", "samples_x 2", "samples_y 1", "source_mode 8"},
         Words({1, 2}),
         false},
    };
    for (const Case_t& c : cases)
    {
        std::string file = MolecularImaging(c.lines, c.buffers);
        if (!c.bDataSection)
            file.erase(file.find("Data_section"), 12);
        EXPECT_EQ(Read("scan.mi", file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}

namespace
{
struct QuesantEntry_t
{
    const char* pszTag;
    int iOffset;
};

// A Quesant file: the directory at 8, the blocks behind it at fixed places. The first entry's
// offset of 72 makes the "SDESH" the format table looks for.
constexpr int QUESANT_IMAGE = 400;
constexpr int QUESANT_PARAMETERS = 340;
constexpr int QUESANT_HARDWARE = 360;

std::string Quesant(const std::vector<QuesantEntry_t>& entries, const std::string& image, float fScanSize,
                    float fHeightScale)
{
    std::string file(QUESANT_IMAGE, '\0');
    const auto put = [&file](std::size_t at, const std::string& bytes)
    { file.replace(at, bytes.size(), bytes); };
    for (std::size_t i = 0; i < entries.size(); ++i)
        put(8 + 8 * i,
            std::string(entries[i].pszTag, 4) + Le32(static_cast<std::uint32_t>(entries[i].iOffset)));
    put(QUESANT_PARAMETERS + 8, LeFloat(fHeightScale));
    put(QUESANT_HARDWARE, LeFloat(fScanSize));
    return file + image;
}

const std::vector<QuesantEntry_t> QUESANT_DIRECTORY = {
    {"SDES", 72}, {"IMAG", QUESANT_IMAGE}, {"IMGP", QUESANT_PARAMETERS}, {"HARD", QUESANT_HARDWARE}};
} // namespace

TEST_F(SixteenBitImageReadersTest, AQuesantImageHasItsRowsReversedAndItsHeightScale)
{
    // A 3 x 3 image: each row stored from its last column.
    const std::string image = Le16(3) + Words({10, 20, 30, 40, 50, 60, 70, 80, 0xFFF6});
    ASSERT_EQ(Read("scan.qsn", Quesant(QUESANT_DIRECTORY, image, 5.0f, 0.25f)), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CImageSTM* pImage = Image(0);
    ASSERT_EQ(pImage->GetRows(), 3);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // Signed counts: 0xFFF6 is -10, the span 90.
    const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 90.0;
    EXPECT_EQ(Row(*pImage, 0, lfScale), (std::vector<double>{30, 20, 10}));
    EXPECT_EQ(Row(*pImage, 2, lfScale), (std::vector<double>{-10, 80, 70}));
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xB5m"), 5.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xB5m"), 5.0);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xB5m"), 90 * 0.25);
    EXPECT_HEADER_EQ(pImage->GetZCalibrationInUnit("\xC5/V"), 90 * 0.25 * 1e4 / (90 * 3.0 / 32768));
    EXPECT_DOUBLE_EQ(pImage->GetXCalibrationInUnit("nm/V"), 100.0);
    EXPECT_EQ(pImage->GetHeadType(), "AFM");
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Topography");
    EXPECT_EQ(pImage->GetComments(), "Converted from Quesant files");
}

TEST_F(SixteenBitImageReadersTest, QuesantDirectoryEntries)
{
    const std::string image = Le16(2) + Words({1, 2, 3, 4});
    // A later image entry wins: the first points at a block that is no image.
    std::vector<QuesantEntry_t> entries = {{"SDES", 72},
                                           {"IMAG", 8},
                                           {"HARD", QUESANT_HARDWARE},
                                           {"IMAG", QUESANT_IMAGE},
                                           {"IMGP", QUESANT_PARAMETERS}};
    ASSERT_EQ(Read("scan.qsn", Quesant(entries, image, 5.0f, 2.0f)), GRAPH_READ_OK);
    EXPECT_EQ(Image(0)->GetRows(), 2);
    EXPECT_DOUBLE_EQ(Image(0)->GetZAmplitude().GetValue("\xB5m"), 3 * 2.0);

    // An image-parameters entry at 0 counts as none: 1 nm and 1 nm/V; a later one at 0 leaves an
    // earlier one in place.
    entries = {{"SDES", 72}, {"IMAG", QUESANT_IMAGE}, {"HARD", QUESANT_HARDWARE}, {"IMGP", 0}};
    ASSERT_EQ(Read("scan.qsn", Quesant(entries, image, 5.0f, 2.0f)), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->GetZAmplitude().GetValue("nm"), 1.0);
    EXPECT_DOUBLE_EQ(Image(0)->GetZCalibrationInUnit("nm/V"), 1.0);
    entries.push_back({"IMGP", QUESANT_PARAMETERS});
    entries.push_back({"IMGP", 0});
    ASSERT_EQ(Read("scan.qsn", Quesant(entries, image, 5.0f, 2.0f)), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->GetZAmplitude().GetValue("\xB5m"), 3 * 2.0);

    // A flat image spans no counts: 1 nm/V.
    ASSERT_EQ(Read("scan.qsn", Quesant(QUESANT_DIRECTORY, Le16(2) + Words({7, 7, 7, 7}), 5.0f, 2.0f)),
              GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->GetZCalibrationInUnit("nm/V"), 1.0);
}

TEST_F(SixteenBitImageReadersTest, DamagedQuesantFilesAreRefused)
{
    struct Case_t
    {
        const char* pszName;
        std::vector<QuesantEntry_t> entries;
        std::string image;
        std::size_t keep = std::string::npos;
    };
    const Case_t cases[] = {
        {"no pixels", QUESANT_DIRECTORY, Le16(0)},
        {"a negative side", QUESANT_DIRECTORY, Le16(0x8000) + Words({1, 2})},
        {"a side beyond the file", QUESANT_DIRECTORY, Le16(0x7FFF) + Words({1, 2, 3, 4})},
        {"an image offset beyond the file",
         {{"SDES", 72}, {"IMAG", 0x7FFFFFFF}, {"HARD", QUESANT_HARDWARE}},
         Le16(2) + Words({1, 2, 3, 4})},
        {"a negative image offset",
         {{"SDES", 72}, {"IMAG", -4}, {"HARD", QUESANT_HARDWARE}},
         Le16(2) + Words({1, 2, 3, 4})},
        {"a hardware block beyond the file",
         {{"SDES", 72}, {"IMAG", QUESANT_IMAGE}, {"HARD", 1 << 30}},
         Le16(2) + Words({1, 2, 3, 4})},
        {"a height scale beyond the file",
         {{"SDES", 72}, {"IMAG", QUESANT_IMAGE}, {"HARD", QUESANT_HARDWARE}, {"IMGP", 0x7FFFFFF8}},
         Le16(2) + Words({1, 2, 3, 4})},
        {"a truncated directory", QUESANT_DIRECTORY, "", 100},
    };
    for (const Case_t& c : cases)
    {
        std::string file = Quesant(c.entries, c.image, 5.0f, 1.0f);
        if (c.keep != std::string::npos)
            file.resize(c.keep);
        EXPECT_EQ(Read("scan.qsn", file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}
