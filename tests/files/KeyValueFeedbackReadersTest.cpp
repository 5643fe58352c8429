#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
class PointAndKeyReadersTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& name, const std::string& bytes) { return ReadFile(name, bytes); }
    CImageSTM* Image(int i) const { return dynamic_cast<CImageSTM*>(m_graphs[i]); }
};

std::string Floats(const std::vector<float>& values)
{
    std::string bytes;
    for (const float value : values)
        bytes += LeFloat(value);
    return bytes;
}

std::string KeyValue(const std::vector<std::string>& lines, const std::string& data)
{
    std::string file = "[Data Version]\r\n";
    for (const std::string& line : lines)
        file += line + "\r\n";
    return file + data;
}
} // namespace

TEST_F(PointAndKeyReadersTest, AKeyValueImageScalesItsFloatsByTheTransferCoefficient)
{
    const std::vector<std::string> header = {
        "ResolutionX=3",
        "ResolutionY=2",
        "Rotation=30",
        "DataName=Height",
        "ScanRangeX=10 \xB5m",
        "ScanRangeY=5 \xB5m",
        "OffsetX=1.5 nm",
        "OffsetY=-2 nm",
        "ScanningRate=20 \xB5m/s",
        "ZTransferCoefficient=2.5 nm/V",
        "SetPoint=0.2 nA",
        "Other=1",
    };
    // Without a data offset the values follow the "[Data]" line.
    ASSERT_EQ(Read("scan.dat", KeyValue(header, "[Data]\r\n" + Floats({1, 2, 3, -1, 0, 0.5f}))),
              GRAPH_READ_OK);
    const CImageSTM* pImage = Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // Each row from its last column, times 2.5.
    const double expected[2][3] = {{7.5, 5, 2.5}, {1.25, 0, -2.5}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(pImage->m_mxData[r][c], expected[r][c]) << r << "," << c;
    EXPECT_DOUBLE_EQ(pImage->GetMaximum(), 7.5);
    EXPECT_DOUBLE_EQ(pImage->GetMinimum(), -2.5);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("nm"), 10.0);
    EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pImage->GetXFrequency().GetValue("Hz"), 1.0);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xB5m"), 10.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xB5m"), 5.0);
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("nm"), 1.5);
    EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("nm"), -2.0);
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue("nA"), 0.2);
    EXPECT_DOUBLE_EQ(pImage->GetAngle(), 30.0);
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Height");
    EXPECT_EQ(pImage->GetComments(), "");
}

TEST_F(PointAndKeyReadersTest, AKeyValueImageAtItsDataOffset)
{
    // The data offset points behind a block of filler that the "[Data]" line does not announce.
    std::string file = KeyValue({"ResolutionX=2", "ResolutionY=1", "DataOffset=100",
                                 "ZTransferCoefficient=1 nm/V", "ScanRangeX=0 nm"},
                                "[Data]\r\n");
    file.resize(100, '\x55');
    ASSERT_EQ(Read("scan.dat", file + Floats({4, 6})), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][0], 6.0);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][1], 4.0);
    // A scan of no range has no line frequency.
    EXPECT_DOUBLE_EQ(Image(0)->GetXFrequency().GetValue("Hz"), 0.0);
}

TEST_F(PointAndKeyReadersTest, AKeyValueImageKeepsItsHeightsAndLineRateWhateverItsSignsAndUnits)
{
    const struct
    {
        const char* pszTransfer;
        const char* pszRange;
        const char* pszRate;
        double lfMaximum;
        double lfMinimum;
        double lfFrequency;
    } cases[] = {
        // A negative coefficient turns the values over: 3 is the lowest height, -1 the highest.
        {"ZTransferCoefficient=-2 nm/V", "ScanRangeX=10 \xB5m", "ScanningRate=20 \xB5m/s", 2.0, -6.0, 1.0},
        // The rate in another length than the range's.
        {"ZTransferCoefficient=1 nm/V", "ScanRangeX=500 nm", "ScanningRate=1 \xB5m/s", 3.0, -1.0, 1.0},
        // A rate of no length unit is taken as it stands.
        {"ZTransferCoefficient=1 nm/V", "ScanRangeX=5 \xB5m", "ScanningRate=20", 3.0, -1.0, 2.0},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(Read("scan.dat",
                       KeyValue({"ResolutionX=3", "ResolutionY=1", c.pszTransfer, c.pszRange, c.pszRate},
                                "[Data]\r\n" + Floats({3, -1, 0}))),
                  GRAPH_READ_OK)
            << c.pszTransfer;
        const CImageSTM* pImage = Image(0);
        EXPECT_DOUBLE_EQ(pImage->GetMaximum(), c.lfMaximum) << c.pszTransfer;
        EXPECT_DOUBLE_EQ(pImage->GetMinimum(), c.lfMinimum) << c.pszTransfer;
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("nm"), c.lfMaximum - c.lfMinimum) << c.pszTransfer;
        EXPECT_NEAR(pImage->GetXFrequency().GetValue("Hz"), c.lfFrequency, 1e-9) << c.pszRange;
    }
}

TEST_F(PointAndKeyReadersTest, DamagedKeyValueFilesAreRefused)
{
    const std::string values = "[Data]\r\n" + Floats({1, 2, 3, 4});
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"no rows", KeyValue({"ResolutionX=2"}, values)},
        {"zero columns", KeyValue({"ResolutionX=0", "ResolutionY=2"}, values)},
        {"negative rows", KeyValue({"ResolutionX=2", "ResolutionY=-2"}, values)},
        {"counts of 2^31 - 1", KeyValue({"ResolutionX=2147483647", "ResolutionY=2147483647"}, values)},
        {"a resolution that is no number", KeyValue({"ResolutionX=two", "ResolutionY=2"}, values)},
        {"values beyond the end", KeyValue({"ResolutionX=20", "ResolutionY=20"}, values)},
        {"no data line", KeyValue({"ResolutionX=2", "ResolutionY=2"}, Floats({1, 2, 3, 4}))},
        {"a data offset beyond the end",
         KeyValue({"ResolutionX=1", "ResolutionY=1", "DataOffset=99999"}, values)},
        {"a negative data offset", KeyValue({"ResolutionX=1", "ResolutionY=1", "DataOffset=-8"}, values)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read("scan.dat", c.file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}

TEST_F(PointAndKeyReadersTest, FeedbackPointsGiveThreeTitledImages)
{
    // A 2 x 2 raster of points; lines of four or six numbers and the header are no points.
    const std::string file = "#Feedback : run 7\r\n"
                             "0 0 1 10 100\r\n"
                             "1 0 2 20 200\r\n"
                             "0 1 3 30 300\r\n"
                             "1 1 4 40 2.5e2\r\n"
                             "5 5 5 5\r\n"
                             "6 6 6 6 6 6\r\n"
                             "\r\n";
    ASSERT_EQ(Read("points.txt", file), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 3);
    const char* suffixes[] = {"[Q]", "[F]", "[Z]"};
    const double spans[] = {3, 30, 300 - 100};
    for (int i = 0; i < 3; ++i)
    {
        const CImageSTM* pImage = Image(i);
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->GetRows(), 2) << i;
        EXPECT_EQ(pImage->GetColumns(), 2) << i;
        EXPECT_NE(pImage->GetTitle().Find(CString("Image ") + suffixes[i]), -1)
            << pImage->GetTitle().GetString();
        EXPECT_NE(pImage->GetTitle().Find("points"), -1) << pImage->GetTitle().GetString();
        EXPECT_DOUBLE_EQ(pImage->GetMaximum() - pImage->GetMinimum(), spans[i]) << i;
        if (i == 2)
        {
            EXPECT_TRUE(pImage->GetRelativeZValue());
        }
    }

    EXPECT_EQ(Read("points.txt", "#Feedback : nothing\r\n1 2 3 4\r\n1 2 3 4 5 6\r\n"), GRAPH_READ_UNREADABLE);
    EXPECT_EQ(m_graphs.GetSize(), 0);
}
