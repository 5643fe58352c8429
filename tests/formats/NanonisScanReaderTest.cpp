#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "formats/nanonis/NanonisScanReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

using foreign_bytes::BeFloat;

namespace
{
constexpr float NOT_SCANNED = std::numeric_limits<float>::quiet_NaN();

struct ScanChannel_t
{
    std::string strName;
    std::string strUnit;
    std::string strDirection;
};

// A scan file as the controller writes it: the header lines, the channel table, ":SCANIT_END:"
// with its two lines, then every image's rows as big-endian floats.
struct ScanFile_t
{
    std::string strPixels = "3 2";
    std::string strScanDir = "up";
    std::vector<ScanChannel_t> channels = {{"Z", "m", "both"}};
    bool bSetPoint = true;
    bool bDirectionColumn = true;
    bool bEnd = true;
    // The images in file order, each rows x columns values in the order they are written.
    std::vector<std::vector<float>> images;

    std::string Header() const
    {
        std::string strText = ":NANONIS_VERSION:\n2\n:SCANIT_TYPE:\n              FLOAT            MSBFIRST\n"
                              ":SCAN_PIXELS:\n       " +
                              strPixels + "\n:SCAN_RANGE:\n           1.000000E-8           2.000000E-8\n" +
                              ":SCAN_DIR:\n" + strScanDir + "\n:BIAS:\n1.000E-1\n:SCAN_ANGLE:\n3.000E+1\n";
        if (bSetPoint)
            strText += ":Z-Controller>Setpoint:\n1.000E-10\n:Z-Controller>Setpoint unit:\n A \n";
        strText += ":Scan>channels:\nCurrent (A);Z (m)\n:DATA_INFO:\n";
        strText += bDirectionColumn ? "\tChannel\tName\tUnit\tDirection\tCalibration\tOffset\n"
                                    : "\tChannel\tName\tUnit\tCalibration\tOffset\n";
        for (std::size_t i = 0; i < channels.size(); ++i)
            strText += "\t" + std::to_string(14 + i) + "\t" + channels[i].strName + "\t" +
                       channels[i].strUnit +
                       (bDirectionColumn ? "\t" + channels[i].strDirection : std::string()) +
                       "\t1.000E+0\t0.000E+0\n";
        strText += "\n";
        if (bEnd)
            strText += ":SCANIT_END:\n\n\n";
        return strText;
    }
    std::string Bytes() const
    {
        std::string strBytes = Header() + "\x1a\x04";
        for (const std::vector<float>& image : images)
            for (float value : image)
                strBytes += BeFloat(value);
        return strBytes;
    }
};

CString HeaderValue(const CImageSTM* pImage, const char* pszSection, const char* pszKey)
{
    return pImage->GetHeader()->GetString(pszSection, pszKey);
}

std::vector<double> Row(const CImageSTM* pImage, int iRow)
{
    return {pImage->m_mxData[iRow], pImage->m_mxData[iRow] + pImage->GetColumns()};
}
} // namespace

// Files the test writes, read through the format table of an application object, whose start
// registers the reader.
class NanonisScanReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadAll("scan.sxm", bytes); }
};

TEST_F(NanonisScanReaderTest, TwoChannelsScannedBothWaysGiveFourImagesInFileOrderWithTheirHeaders)
{
    ScanFile_t file;
    file.channels = {{"Z", "m", "both"}, {"Current", "A", "both"}};
    file.images = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
    ASSERT_EQ(Read(file.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 4);
    const struct
    {
        const char* pszName;
        const char* pszDirection;
        bool bRelative;
        const char* pszTitle;
    } expected[] = {
        {"Z", "forward", true, "Image Z (m)."},
        {"Z", "backward", true, "Image Z (m)."},
        {"Current", "forward", false, "Image Current (A)."},
        {"Current", "backward", false, "Image Current (A)."},
    };
    for (int i = 0; i < 4; ++i)
    {
        const CImageSTM* pImage = Image(i);
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->GetAcquisitionChannel(), expected[i].pszName) << i;
        EXPECT_EQ(pImage->GetAcquisitionPrimaryChannel(), expected[i].pszName) << i;
        EXPECT_EQ(HeaderValue(pImage, "General Info", "X scanning direction"), expected[i].pszDirection) << i;
        EXPECT_EQ(HeaderValue(pImage, "General Info", "Y scanning direction"), "up");
        EXPECT_EQ(pImage->GetRelativeZValue(), expected[i].bRelative) << i;
        EXPECT_NE(pImage->GetTitle().Find(expected[i].pszTitle), -1) << pImage->GetTitle().GetString();
        EXPECT_EQ(pImage->GetRows(), 2);
        EXPECT_EQ(pImage->GetColumns(), 3);
        EXPECT_EQ(HeaderValue(pImage, "Control", "X Amplitude"), "10 nm");
        EXPECT_EQ(HeaderValue(pImage, "Control", "Y Amplitude"), "20 nm");
        EXPECT_EQ(HeaderValue(pImage, "Control", "Topography Bias"), "0.1 V");
        EXPECT_EQ(HeaderValue(pImage, "Control", "Set Point"), "100 pA");
        EXPECT_EQ(HeaderValue(pImage, "Control", "Angle"), "30");
        EXPECT_EQ(HeaderValue(pImage, "Control", "Z Gain"), "1");
        EXPECT_EQ(HeaderValue(pImage, "Head Settings", "X Calibration"), "100 nm/V");
        EXPECT_EQ(pImage->GetHeadType(), "STM");
        EXPECT_EQ(pImage->GetVersion(), "1.0 (April 2000)");
    }
    const CString strComments = Image(0)->GetComments();
    EXPECT_EQ(
        strComments.Find("Converted from Nanonis files\r\n\r\nNANONIS ASCII HEADER:\\n:NANONIS_VERSION: 2"),
        0)
        << strComments.GetString();
    EXPECT_NE(strComments.Find("\\n:SCAN_PIXELS: ( 3, 2 )\\n:SCAN_RANGE: ( 1e-08, 2e-08 )\\n:SCAN_DIR: up"),
              -1);
    EXPECT_EQ(strComments.Find("Current (A);Z (m)"), -1);
    EXPECT_EQ(strComments.Find('\n'), strComments.Find("\r\n") + 1) << "the header's line feeds are escaped";
    EXPECT_EQ(Image(3)->GetComments(), strComments);
}

TEST_F(NanonisScanReaderTest, RowsAndColumnsFollowTheScanDirectionAndTheImagesDirection)
{
    const struct
    {
        const char* pszScanDir;
        int iImage;
        std::vector<double> firstRow;
        std::vector<double> secondRow;
    } cases[] = {
        // A forward row read 1, 2, 3 is stored 3, 2, 1; a backward one as read.
        {"up", 0, {3, 2, 1}, {6, 5, 4}},
        {"up", 1, {1, 2, 3}, {4, 5, 6}},
        // "down" puts the first row read last.
        {"down", 0, {6, 5, 4}, {3, 2, 1}},
        {"down", 1, {4, 5, 6}, {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        ScanFile_t file;
        file.strScanDir = c.pszScanDir;
        file.channels = {{"Bias", "V", "both"}};
        file.images = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
        ASSERT_EQ(Read(file.Bytes()), GRAPH_READ_OK);
        ASSERT_EQ(m_graphs.GetSize(), 2);
        EXPECT_EQ(Row(Image(c.iImage), 0), c.firstRow) << c.pszScanDir << " " << c.iImage;
        EXPECT_EQ(Row(Image(c.iImage), 1), c.secondRow) << c.pszScanDir << " " << c.iImage;
        EXPECT_EQ(HeaderValue(Image(c.iImage), "General Info", "Y scanning direction"), c.pszScanDir);
        EXPECT_EQ(HeaderValue(Image(c.iImage), "General Info", "Z Amplitude"), "5 V");
    }
}

TEST_F(NanonisScanReaderTest, ALargeImageReadInPiecesKeepsEveryPixelInItsPlace)
{
    // Rows of 1030 values (four at a time and two left over), 1100 of them: more than one piece of
    // the reading, the last one partial, the first one beginning in the stream's window.
    constexpr int COLUMNS = 1030;
    constexpr int ROWS = 1100;
    const auto Value = [](int iFileRow, int iFileColumn)
    { return static_cast<float>((iFileRow * 7 + iFileColumn) % 500); };
    std::vector<float> image;
    for (int k = 0; k < ROWS; ++k)
        for (int j = 0; j < COLUMNS; ++j)
            image.push_back(Value(k, j));
    // Not scanned: one value among the first four of a row, one among the last two of another.
    image[3 * COLUMNS + 2] = NOT_SCANNED;
    image[4 * COLUMNS + COLUMNS - 1] = std::numeric_limits<float>::infinity();
    ScanFile_t file;
    file.strPixels = std::to_string(COLUMNS) + " " + std::to_string(ROWS);
    file.channels = {{"Bias", "V", "both"}};
    file.images = {image, image};
    for (const char* pszScanDir : {"up", "down"})
    {
        file.strScanDir = pszScanDir;
        ASSERT_EQ(Read(file.Bytes()), GRAPH_READ_OK) << pszScanDir;
        ASSERT_EQ(m_graphs.GetSize(), 2);
        for (int i = 0; i < 2; ++i)
        {
            const CImageSTM* pImage = Image(i);
            ASSERT_EQ(pImage->GetRows(), ROWS);
            ASSERT_EQ(pImage->GetColumns(), COLUMNS);
            EXPECT_EQ(pImage->GetMaximum(), 499);
            EXPECT_EQ(pImage->GetMinimum(), 0);
            int nWrong = 0;
            for (int k = 0; k < ROWS; ++k)
                for (int j = 0; j < COLUMNS; ++j)
                {
                    const int r = file.strScanDir == "up" ? k : ROWS - 1 - k;
                    // The forward image is written from the end of each row.
                    const int c = i == 0 ? COLUMNS - 1 - j : j;
                    const bool bScanned = !(k == 3 && j == 2) && !(k == 4 && j == COLUMNS - 1);
                    // A pixel not scanned takes the lowest value.
                    const double lfExpected = bScanned ? Value(k, j) : 0.0;
                    nWrong += pImage->m_mxData[r][c] == lfExpected ? 0 : 1;
                }
            EXPECT_EQ(nWrong, 0) << pszScanDir << " image " << i;
        }
    }
}

TEST_F(NanonisScanReaderTest, RowsNotScannedAreCutOffAndTheHeightFollows)
{
    ScanFile_t file;
    file.strPixels = "4 100";
    file.channels = {{"Bias", "V", "forward"}};
    std::vector<float> image;
    for (int iRow = 0; iRow < 100; ++iRow)
        for (int iColumn = 0; iColumn < 4; ++iColumn)
            image.push_back(iRow < 90 ? static_cast<float>(iRow) : NOT_SCANNED);
    // One pixel not scanned inside the band stays a row, with the lowest value in its place.
    image[5 * 4 + 1] = NOT_SCANNED;
    file.images = {image};
    ASSERT_EQ(Read(file.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Image(0)->GetRows(), 90);
    EXPECT_EQ(HeaderValue(Image(0), "Control", "Y Amplitude"), "18 nm");
    EXPECT_EQ(Row(Image(0), 5), (std::vector<double>{5, 5, 0, 5}));
    EXPECT_EQ(Row(Image(0), 89), (std::vector<double>{89, 89, 89, 89}));

    // The band at the end of a scan going down.
    file.strScanDir = "down";
    ASSERT_EQ(Read(file.Bytes()), GRAPH_READ_OK);
    EXPECT_EQ(Image(0)->GetRows(), 90);
    EXPECT_EQ(Row(Image(0), 0), (std::vector<double>{89, 89, 89, 89}));
}

TEST_F(NanonisScanReaderTest, HeightsInMetresAreStoredInTheUnitOfTheirAmplitudeAndAGapTakesTheLowest)
{
    ScanFile_t file;
    file.strPixels = "3 3";
    file.channels = {{"Z", "m", "forward"}};
    file.images = {{1e-9f, 2e-9f, 3e-9f, 4e-9f, NOT_SCANNED, 6e-9f, 7e-9f, 8e-9f, 9e-9f}};
    ASSERT_EQ(Read(file.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CImageSTM* pImage = Image(0);
    ASSERT_EQ(pImage->GetRows(), 3);
    EXPECT_EQ(HeaderValue(pImage, "General Info", "Z Amplitude"), "8 nm");
    const double expected[3][3] = {{3, 2, 1}, {6, 1, 4}, {9, 8, 7}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pImage->m_mxData[r][c], expected[r][c], 1e-6) << r << " " << c;
    EXPECT_NEAR(pImage->GetMaximum(), 9, 1e-6);
    EXPECT_NEAR(pImage->GetMinimum(), 1, 1e-6);
    EXPECT_EQ(pImage->m_mxData[1][1], pImage->GetMinimum()) << "the gap is the lowest value, scaled";
}

TEST_F(NanonisScanReaderTest, PixelsAndSetPointAreReadAsWritten)
{
    ScanFile_t file;
    file.strPixels = "256 128";
    file.bSetPoint = false;
    file.channels = {{"Current", "A", "backward"}};
    file.images = {std::vector<float>(256 * 128, 1.0f)};
    ASSERT_EQ(Read(file.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Image(0)->GetColumns(), 256);
    EXPECT_EQ(Image(0)->GetRows(), 128);
    EXPECT_FALSE(Image(0)->GetHeader()->HasKey("Control", "Set Point"));
    EXPECT_EQ(HeaderValue(Image(0), "General Info", "X scanning direction"), "backward");
}

TEST_F(NanonisScanReaderTest, ADamagedFileGivesThreeWithoutAnAllocationTheFileCannotFill)
{
    const auto Damaged = [](auto change)
    {
        ScanFile_t file;
        file.images = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
        change(file);
        return file.Bytes();
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"no Direction column", Damaged([](ScanFile_t& f) { f.bDirectionColumn = false; })},
        {"truncated data", Damaged([](ScanFile_t& f) { f.images[1].resize(2); })},
        {"pixels beyond the file", Damaged([](ScanFile_t& f) { f.strPixels = "3000 2000"; })},
        {"2^31 - 1 rows", Damaged([](ScanFile_t& f) { f.strPixels = "3 2147483647"; })},
        {"2^31 - 1 of both", Damaged([](ScanFile_t& f) { f.strPixels = "2147483647 2147483647"; })},
        {"more than an int", Damaged([](ScanFile_t& f) { f.strPixels = "3 1e30"; })},
        {"negative", Damaged([](ScanFile_t& f) { f.strPixels = "-3 2"; })},
        {"no pixels", Damaged([](ScanFile_t& f) { f.strPixels = "0 0"; })},
        {"no :SCANIT_END:", Damaged([](ScanFile_t& f) { f.bEnd = false; })},
        {"all NaN",
         Damaged(
             [](ScanFile_t& f) {
                 f.images = {std::vector<float>(6, NOT_SCANNED), std::vector<float>(6, NOT_SCANNED)};
             })},
    };
    for (const auto& c : cases)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), GRAPH_READ_UNREADABLE) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszCase;
    }
    EXPECT_TRUE(LogContains("has no complete row: skipped"));
    EXPECT_TRUE(LogContains("do not fit the"));
}

TEST_F(NanonisScanReaderTest, WithoutItsStreamItsArrayOrItsContextTheReaderAnswersSix)
{
    ScanFile_t file;
    file.images = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
    const std::string strPath = m_folder.WriteFile("scan.sxm", file.Bytes());
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(strPath.c_str()));
    CGraphArray graphs;
    CGraphReaderContext context;
    const CGraphReader* pReader = GetGraphReader();
    EXPECT_EQ(pReader->ReadNanonisFile(nullptr, &graphs, &context), GRAPH_READ_INTERNAL_FAILURE);
    EXPECT_EQ(pReader->ReadNanonisFile(&stream, nullptr, &context), GRAPH_READ_INTERNAL_FAILURE);
    EXPECT_EQ(pReader->ReadNanonisFile(&stream, &graphs, nullptr), GRAPH_READ_INTERNAL_FAILURE);
    EXPECT_TRUE(graphs.IsEmpty());
}

TEST_F(NanonisScanReaderTest, TheHeaderLinesJoinTheTextAsTheControllerGroupsThem)
{
    EXPECT_EQ(CNanonisScanReader::AppendNanonisHeaderLine(":KEY:", "text"), "text\n:KEY:");
    EXPECT_EQ(CNanonisScanReader::AppendNanonisHeaderLine("_", "text"), "text\n_");
    EXPECT_EQ(CNanonisScanReader::AppendNanonisHeaderLine("value", "text"), "text value");
    EXPECT_EQ(CNanonisScanReader::AppendNanonisHeaderLine("", "text"), "text ");
}
