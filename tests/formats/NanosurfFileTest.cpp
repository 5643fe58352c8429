#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "formats/ForeignOpenTest.h"
#include "formats/nanosurf/NanosurfFile.h"
#include "foundation/AssocTree.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
std::string Number(double lfValue)
{
    // In the file's notation, whatever the user's locale.
    char text[32] = {};
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), lfValue);
    return std::string(text, result.ptr);
}

// A channel section: its sizes, bits and the value axis.
std::string Channel(const std::string& strName, int iPoints, int iLines, int iBits,
                    const std::string& strZUnit, double lfZRange = 65535, double lfZMin = 0)
{
    return "[" + strName + "]\r\nPoints=" + std::to_string(iPoints) + "\r\nLines=" + std::to_string(iLines) +
           "\r\nSaveBits=" + std::to_string(iBits) +
           "\r\nDim0Name=X\r\nDim0Unit=um\r\nDim0Range=5\r\nDim0Min=0\r\nDim1Name=Y\r\nDim1Unit="
           "um\r\nDim1Range=2"
           "\r\nDim2Name=Height\r\nDim2Unit=" +
           strZUnit + "\r\nDim2Range=" + Number(lfZRange) + "\r\nDim2Min=" + Number(lfZMin) + "\r\n";
}

std::string DataSet(const std::vector<std::string>& channels)
{
    std::string strSection =
        "[DataSet]\r\nVersion=2\r\nGroupCount=1\r\nGr0-Count=" + std::to_string(channels.size()) + "\r\n";
    for (std::size_t i = 0; i < channels.size(); ++i)
        strSection += "Gr0-Ch" + std::to_string(i) + "=" + channels[i] + "\r\n";
    return strSection;
}

std::string Int16s(const std::vector<int>& values)
{
    std::string strBytes;
    for (int value : values)
        strBytes += Le16(static_cast<unsigned>(value) & 0xFFFF);
    return strBytes;
}
} // namespace

class NanosurfFileTest : public GraphsReadFixture
{
protected:
    // Parses the header as the reader does; the stream stays open for the data.
    bool Parse(const std::string& strBytes, CNanosurfFile* pFile, bool bFirstSectionOnly = false)
    {
        m_stream.Close();
        const std::string strPath = m_folder.WriteFile("header.nid", strBytes);
        return m_stream.Open(strPath.c_str()) && pFile->Parse(&m_stream, bFirstSectionOnly);
    }
    int Read(const std::string& bytes, int* pCount = nullptr) { return ReadAll("scan.nid", bytes, pCount); }

    CZoltStream m_stream;
};

TEST_F(NanosurfFileTest, TheDataSetListsTheChannelsThatExist)
{
    CNanosurfFile file;
    ASSERT_TRUE(Parse(DataSet({"A", "B"}) + "[A]\r\nPoints=1\r\n[B]\r\nPoints=2\r\n#!", &file));
    EXPECT_EQ(file.CountChannels(), 2);
    std::vector<CString> channels;
    ASSERT_TRUE(file.GetChannelList(&channels));
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0], "A");
    EXPECT_EQ(channels[1], "B");

    // Channel 1 of three missing, 1.9 groups read as one.
    CNanosurfFile sparse;
    ASSERT_TRUE(
        Parse("[DataSet]\r\nGroupCount=1.9\r\nGr0-Count=3\r\nGr0-Ch0=A\r\nGr0-Ch2=C\r\nGr1-Count=1\r\n"
              "Gr1-Ch0=D\r\n#!",
              &sparse));
    channels.clear();
    ASSERT_TRUE(sparse.GetChannelList(&channels));
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[1], "C");

    // The probe reads the first section only.
    CNanosurfFile probe;
    ASSERT_TRUE(Parse(DataSet({"A"}) + "[A]\r\nPoints=1\r\n", &probe, true));
    EXPECT_EQ(probe.CountChannels(), 1);
}

TEST_F(NanosurfFileTest, SectionsHangUnderTheirPathsAndSubBlocksUnderTheirSection)
{
    CNanosurfFile file;
    ASSERT_TRUE(Parse("[DataSet]\r\nA=1\r\n\r\n  [DataSet\\Parameters]  \r\n-- Scan --=ignored\r\nRange=5\r\n"
                      "-- Feedback --\r\n--Gain--=x\r\nP=2\r\n[DataSet\\Parameters\\Scan]\r\nLines=3\r\n"
                      "[Other\\Missing\\Deep]\r\nB=2\r\n[Short]\r\n--key--=1\r\n[]\r\nC=3\r\n"
                      "[DataSet\\Parameters\\Unit]\r\nDim0Unit=um\r\nDim1Unit= um\r\n#!",
                      &file));
    const CAssocTree* pTree = file.GetTree();
    ASSERT_NE(pTree, nullptr);
    EXPECT_EQ(pTree->GetValue("DataSet", "A"), "1");
    // A later node of the same name replaces the sub-block of that name.
    EXPECT_EQ(pTree->GetValue("DataSet/Parameters/Scan", "Lines"), "3");
    EXPECT_FALSE(pTree->HasValue("DataSet/Parameters/Scan", "Range"));
    // "-- Feedback --" holds no "=": it ends the section and is read as a section line of no name,
    // which a later one of no name replaces.
    ASSERT_NE(pTree->GetChild(""), nullptr);
    EXPECT_EQ(pTree->GetChild("")->GetValue("", "C"), "3");
    EXPECT_EQ(pTree->GetValue("Deep", "B"), "2");
    EXPECT_EQ(pTree->GetValue("Short", "--key--"), "1");
    EXPECT_EQ(file.GetDimension("DataSet/Parameters/Unit", 0).m_strUnit, "\xB5m");
    EXPECT_EQ(file.GetDimension("DataSet/Parameters/Unit", 1).m_strUnit, " um");
    EXPECT_EQ(file.GetDimension("DataSet/Parameters/Unit", 3).m_strUnit, "");

    CNanosurfFile blocks;
    ASSERT_TRUE(Parse("[DataSet]\r\n[DataSet\\Parameters]\r\nA=1\r\n-- Scan --=\r\nRange=5\r\n-- Empty "
                      "--=\r\n[Next]\r\nB=2\r\n#!",
                      &blocks));
    EXPECT_EQ(blocks.GetTree()->GetValue("DataSet/Parameters/Scan", "Range"), "5");
    EXPECT_NE(blocks.GetTree()->FindNode("DataSet/Parameters/Empty"), nullptr);
    EXPECT_EQ(blocks.GetTree()->GetValue("Next", "B"), "2");
}

TEST_F(NanosurfFileTest, TheDataBlockStartsRightAfterTheMarker)
{
    const std::string strHeader = DataSet({"A"}) + "[A]\r\nPoints=1\r\n";
    CNanosurfFile file;
    ASSERT_TRUE(Parse(strHeader + "#!\x01\x02\r\nmore", &file));
    EXPECT_EQ(file.GetDataStart(), static_cast<LONGLONG>(strHeader.size() + 2));

    // The data behind the marker are no line, however long.
    CNanosurfFile large;
    ASSERT_TRUE(Parse(strHeader + "#!" + std::string((1 << 20) + 10, 'd'), &large));
    EXPECT_EQ(large.GetDataStart(), static_cast<LONGLONG>(strHeader.size() + 2));
    CNanosurfFile tooLong;
    EXPECT_FALSE(Parse(strHeader + "Comment=" + std::string(1 << 20, 'c') + "\r\n#!", &tooLong));

    CNanosurfFile none;
    EXPECT_FALSE(Parse(strHeader, &none));
    // A marker line with a "=" right after a key line is one more key; the header runs on.
    CNanosurfFile key;
    EXPECT_FALSE(Parse(strHeader + "#!a=b\r\n", &key));
    CNanosurfFile second;
    ASSERT_TRUE(Parse(strHeader + "#!", &second));
    EXPECT_FALSE(second.Parse(&m_stream, false));
}

TEST_F(NanosurfFileTest, ChannelsBecomeImagesOfTheirRangeMirroredLeftToRight)
{
    const std::string strHeader = DataSet({"Topo", "Amp"}) + Channel("Topo", 3, 2, 16, "nm", 100, -50) +
                                  Channel("Amp", 2, 2, 8, "V", 255, 0);
    const std::string strData = Int16s({-32768, 0, 32767, 1, 2, 3}) + "\x80\x7F\x00\x01";
    int nCount = 0;
    ASSERT_EQ(Read(strHeader + "#!" + strData, &nCount), GRAPH_READ_OK);
    EXPECT_EQ(nCount, 2);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSTM* pTopo = Image(0);
    ASSERT_EQ(pTopo->GetRows(), 2);
    ASSERT_EQ(pTopo->GetColumns(), 3);
    // The smallest count is the minimum, the largest the minimum and the range, each line's first value
    // its last column.
    EXPECT_NEAR(pTopo->m_mxData[0][2], -50, 1e-9);
    EXPECT_NEAR(pTopo->m_mxData[0][0], 50, 1e-9);
    EXPECT_NEAR(pTopo->m_mxData[1][2], (32769 / 65535.0) * 100 - 50, 1e-9);
    EXPECT_EQ(pTopo->GetAcquisitionChannel(), "Topography");
    EXPECT_NEAR(pTopo->GetXAmplitude().GetValue("\xB5m"), 5, 1e-9);
    EXPECT_EQ(pTopo->GetXAmplitude().GetUnit(), "\xB5m");
    EXPECT_NEAR(pTopo->GetZAmplitude().GetValue("nm"), 100, 1e-6);
    // The header keeps six digits.
    EXPECT_NEAR(pTopo->GetZCalibration().GetValue("\xC5/V"), 1000 / (100 * 9.1552734375e-05), 1);

    const CImageSTM* pAmp = Image(1);
    EXPECT_EQ(pAmp->GetAcquisitionChannel(), "V");
    EXPECT_NEAR(pAmp->m_mxData[0][1], 0, 1e-9);
    EXPECT_NEAR(pAmp->m_mxData[0][0], 255, 1e-9);
    EXPECT_NEAR(pAmp->GetZCalibration().GetValue("nm/V"), 1, 1e-12);

    // A current is channel 1; a flat height keeps the plain calibration.
    ASSERT_EQ(Read(DataSet({"I", "Z"}) + Channel("I", 1, 2, 8, "nA") + Channel("Z", 1, 2, 8, "nm") + "#!" +
                   std::string("\x05\x06\x07\x07", 4)),
              GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    EXPECT_EQ(Image(0)->GetAcquisitionChannel(), "Channel 1");
    EXPECT_NEAR(Image(1)->GetZCalibration().GetValue("nm/V"), 1, 1e-12);
}

TEST_F(NanosurfFileTest, OneLineIsACurveFromItsLastPoint)
{
    ASSERT_EQ(Read(DataSet({"Line"}) + Channel("Line", 5, 1, 16, "m", 2e-9, 0) + "#!" +
                   Int16s({32767, 0, 0, 0, -32768})),
              GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const auto* pCurve = dynamic_cast<const CCurve*>(m_graphs[0]);
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 5);
    EXPECT_EQ(pCurve->GetXUnit(), "\xB5m");
    EXPECT_EQ(pCurve->GetYUnit(), "nm");
    EXPECT_NEAR(pCurve->GetX(0, 4), 5, 1e-9);
    EXPECT_NEAR(pCurve->GetX(0, 0), 0, 1e-12);
    // The first value, the largest count, is the last point: the whole 2 nm.
    EXPECT_NEAR(pCurve->GetY(0, 4), 2, 1e-9);
    EXPECT_NEAR(pCurve->GetY(0, 0), 0, 1e-9);
}

TEST_F(NanosurfFileTest, ChannelsThatCannotBeReadArePassedOver)
{
    // The 32-bit channel takes no byte: the next one reads from the block's start.
    ASSERT_EQ(Read(DataSet({"Wide", "Topo"}) + Channel("Wide", 2, 2, 32, "nm") +
                   Channel("Topo", 2, 2, 8, "nm", 255) + "#!" + std::string("\x01\x02\x03\x04", 4)),
              GRAPH_READ_PARTIAL);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_NEAR(Image(0)->m_mxData[0][1], 129, 1e-9);

    // A short block repeats its last value.
    ASSERT_EQ(
        Read(DataSet({"Topo"}) + Channel("Topo", 3, 2, 8, "nm", 255) + "#!" + std::string("\x01\x02", 2)),
        GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_NEAR(Image(0)->m_mxData[1][0], 130, 1e-9);

    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } refused[] = {
        {"no lines", DataSet({"Topo"}) + Channel("Topo", 3, 0, 8, "nm") + "#!abc"},
        {"no points", DataSet({"Topo"}) + Channel("Topo", 0, 3, 8, "nm") + "#!abc"},
        {"lines beyond the file", DataSet({"Topo"}) + Channel("Topo", 100000, 100000, 16, "nm") + "#!abc"},
        {"no marker", DataSet({"Topo"}) + Channel("Topo", 1, 2, 8, "nm")},
    };
    for (const auto& c : refused)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), GRAPH_READ_UNREADABLE) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszCase;
    }
}

class NanosurfOpenTest : public ForeignOpenTest
{
};

TEST_F(NanosurfOpenTest, FileOpenGivesEveryChannel)
{
    const std::vector<const CGraph*> graphs = Open(
        WriteData("scan.nid", DataSet({"A", "B"}) + Channel("A", 2, 2, 8, "nm") + Channel("B", 2, 1, 8, "V") +
                                  "#!" + std::string("\x01\x02\x03\x04\x05\x06", 6)));
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_TRUE(graphs[0]->IsImageSTM() || graphs[1]->IsImageSTM());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
