#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "formats/FileOpenFixture.h"
#include "formats/MatrixBytes.h"
#include "foundation/ZoltStream.h"
#include "view/STMDoc.h"

using foreign_bytes::Le32;
using namespace matrix_bytes;

// Parameter files and their data files written beside them, read through the format table of an
// application object whose start registers the reader.
class MatrixReaderTest : public ZoltAppTest
{
protected:
    void TearDown() override
    {
        Clear();
        ZoltAppTest::TearDown();
    }
    void Clear()
    {
        for (int i = 0; i < m_graphs.GetSize(); ++i)
            delete m_graphs[i];
        m_graphs.RemoveAll();
    }
    int Read(const std::string& strBytes, int* pAnnounced = nullptr)
    {
        Clear();
        const std::string strPath = m_folder.WriteFile("run_0001.mtrx", strBytes);
        CZoltStream stream;
        if (!stream.Open(strPath.c_str()))
            return -1;
        if (pAnnounced)
            GetGraphReader()->ReadSingleGraph(&stream, nullptr, pAnnounced, -1);
        return GetGraphReader()->ReadAllGraphs(&stream, &m_graphs, false, -1);
    }
    void Write(const std::string& strName, const std::string& strBytes)
    {
        m_folder.WriteFile(strName, strBytes);
    }
    CImageSTM* Image(int i) const { return dynamic_cast<CImageSTM*>(m_graphs[i]); }
    CImageSpectroscopyImaging* Map(int i) const
    {
        return dynamic_cast<CImageSpectroscopyImaging*>(m_graphs[i]);
    }

    CTemporaryFolder m_folder;
    CGraphArray m_graphs;
};

TEST_F(MatrixReaderTest, ImageFilesGiveTwoOrFourDirectionsPlacedAsScanned)
{
    // 2 lines of 3 points: per line 3 trace values, then 3 retrace values.
    Write("run--1_1.Z_mtrx", DataFile(Counting(12)));
    int nAnnounced = 0;
    ASSERT_EQ(Read(ParameterFile(ImageBlocks(2, 3) + Reference("run--1_1.Z_mtrx")), &nAnnounced),
              GRAPH_READ_OK);
    EXPECT_EQ(nAnnounced, 2);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSTM* pTrace = Image(0);
    const CImageSTM* pRetrace = Image(1);
    ASSERT_NE(pTrace, nullptr);
    ASSERT_NE(pRetrace, nullptr);
    ASSERT_EQ(pTrace->GetRows(), 2);
    ASSERT_EQ(pTrace->GetColumns(), 3);
    EXPECT_EQ(pTrace->m_mxData[0][2], 1.0) << "the first trace value in the last column";
    EXPECT_EQ(pTrace->m_mxData[0][0], 3.0);
    EXPECT_EQ(pTrace->m_mxData[1][2], 7.0);
    EXPECT_EQ(pRetrace->m_mxData[0][0], 4.0) << "the first retrace value in column 0";
    EXPECT_EQ(pRetrace->m_mxData[1][2], 12.0);
    EXPECT_NE(pTrace->GetTitle().Find("Z TraceUp - "), -1) << pTrace->GetTitle().GetString();
    EXPECT_NE(pRetrace->GetTitle().Find("Z RetraceUp - "), -1);
    EXPECT_NEAR(pTrace->GetXAmplitude().GetValue("nm"), 10.0, 1e-9);
    EXPECT_NEAR(pTrace->GetYAmplitude().GetValue("nm"), 20.0, 1e-9);
    EXPECT_NEAR(pTrace->GetXOffset().GetValue("nm"), 1.0, 1e-9);
    EXPECT_EQ(pTrace->GetZAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pTrace->GetZAmplitude().GetValue(nullptr), 8.0);

    // More than a frame holds: the down frame follows, cut after its first trace line here.
    std::string strFour = DataFile(Counting(24), 15);
    Write("run--1_1.Z_mtrx", strFour.substr(0, strFour.size() - 35));
    ASSERT_EQ(Read(ParameterFile(ImageBlocks(2, 3) + Reference("run--1_1.Z_mtrx")), &nAnnounced),
              GRAPH_READ_OK);
    EXPECT_EQ(nAnnounced, 4);
    ASSERT_EQ(m_graphs.GetSize(), 4);
    EXPECT_NE(Image(2)->GetTitle().Find("Z TraceDown - "), -1);
    EXPECT_NE(Image(3)->GetTitle().Find("Z RetraceDown - "), -1);
    EXPECT_EQ(Image(2)->GetRows(), 1) << "only the first down line is in the file";
    EXPECT_EQ(Image(2)->m_mxData[0][2], 13.0);

    // Zoom 2, given by a later modification, halves the sizes.
    Write("run--1_1.Z_mtrx", DataFile(Counting(12)));
    ASSERT_EQ(Read(ParameterFile(ImageBlocks(2, 3) + Modification("XYScanner", {"Zoom", "", Long(2)}) +
                                 Reference("run--1_1.Z_mtrx"))),
              GRAPH_READ_OK);
    EXPECT_NEAR(Image(0)->GetXAmplitude().GetValue("nm"), 5.0, 1e-9);
    EXPECT_NEAR(Image(0)->GetYAmplitude().GetValue("nm"), 10.0, 1e-9);
}

TEST_F(MatrixReaderTest, AnImageCutShortKeepsTheLinesItHolds)
{
    // 10 lines of 4 points, the data ending after 2 trace values of line 5.
    std::vector<int> values = Counting(5 * 8 + 2);
    Write("cut--1_1.Z_mtrx", DataFile(values, static_cast<int>(values.size())));
    ASSERT_EQ(Read(ParameterFile(ImageBlocks(10, 4) + Reference("cut--1_1.Z_mtrx"))), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSTM* pTrace = Image(0);
    ASSERT_EQ(pTrace->GetRows(), 6);
    EXPECT_EQ(pTrace->m_mxData[5][3], 41.0);
    EXPECT_EQ(pTrace->m_mxData[5][2], 42.0);
    // The unread values take the mean of those read.
    const double lfMean = (1 + 2 + 3 + 4 + 9 + 10 + 11 + 12 + 17 + 18 + 19 + 20 + 25 + 26 + 27 + 28 + 33 +
                           34 + 35 + 36 + 41 + 42) /
                          22.0;
    EXPECT_DOUBLE_EQ(pTrace->m_mxData[5][0], lfMean);
    EXPECT_EQ(Image(1)->GetRows(), 5);
}

TEST_F(MatrixReaderTest, BlocksFillTheRecordInFileOrder)
{
    Write("run--1_1.Z_mtrx", DataFile({10, 11, 12, 13}));
    const auto Values = [&](const std::string& strBlocks)
    {
        EXPECT_EQ(Read(ParameterFile(strBlocks + Reference("run--1_1.Z_mtrx"))), GRAPH_READ_OK);
        return m_graphs.GetSize() > 0
                   ? std::vector<double>{Image(0)->m_mxData[0][1], Image(0)->m_mxData[0][0]}
                   : std::vector<double>();
    };
    const std::string strShape =
        Experiment("XYScanner", {{"Points", "", Long(7)}, {"X_Points", "", Long(2)}, {"Lines", "", Long(1)}});
    const auto Channel = [](const Transfer_t& function) {
        return Dictionary({{"Z", "nm"}}) + Transfers({function});
    };
    const struct
    {
        const char* pszCase;
        std::string strBlocks;
        std::vector<double> expected;
    } cases[] = {
        {"multilinear 10 to 10",
         strShape + Channel({"TFF_MultiLinear1D",
                             {{"PreOffset", 0}, {"Raw_1", 1}, {"PreFactor", 2}, {"NeutralFactor", 0.5}}}),
         {10, 11}},
        {"linear", strShape + Channel({"TFF_Linear1D", {{"Factor", 2}, {"Offset", 4}}}), {3, 3.5}},
        {"factor 0", strShape + Channel({"TFF_Linear1D", {{"Factor", 0}}}), {0, 0}},
        {"no transfer function", strShape + Dictionary({{"Z", "nm"}}), {0, 0}},
        {"a channel not in the dictionary takes function 0",
         strShape + Dictionary({{"I", "A"}}) + Transfers({{"TFF_Linear1D", {{"Factor", 1}}}}),
         {10, 11}},
        {"groups other than the scanner's are dropped",
         strShape + Experiment("Other", {{"X_Points", "", Long(1)}}) +
             Channel({"TFF_Linear1D", {{"Factor", 1}}}),
         {10, 11}},
        {"a missing data file is passed over",
         strShape + Reference("gone--1_1.Z_mtrx") + Channel({"TFF_Linear1D", {{"Factor", 1}}}),
         {10, 11}},
        {"unknown blocks and skipped blocks",
         strShape + "ZZZZ" + Le32(5) + Block("KRAM", std::string(8, 'x')) + std::string(8, '\0') +
             Block("SCHC", "1234") + "YSCC" + Le32(40) + std::string(12, '\0') +
             Channel({"TFF_Linear1D", {{"Factor", 1}}}),
         {10, 11}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Values(c.strBlocks), c.expected) << c.pszCase;
    EXPECT_EQ(CountLogLines("divides by 0"), 1);
}

TEST_F(MatrixReaderTest, SpectroscopyFilesGiveMapsOrACurve)
{
    // Two points a curve, a 2 x 2 grid with ramp reversal: up only (e = 2) and up and down (e = 4).
    const std::vector<int> up = Counting(2 * 4 * 2);
    Write("run--2_1.I(V)_mtrx", DataFile(up));
    int nAnnounced = 0;
    ASSERT_EQ(Read(ParameterFile(SpectroscopyBlocks(2, true) + Reference("run--2_1.I(V)_mtrx")), &nAnnounced),
              GRAPH_READ_OK);
    EXPECT_EQ(nAnnounced, 2);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSpectroscopyImaging* pForward = Map(0);
    const CImageSpectroscopyImaging* pBackward = Map(1);
    ASSERT_NE(pForward, nullptr);
    ASSERT_NE(pBackward, nullptr);
    EXPECT_EQ(pForward->GetNumberOfRows(), 2);
    EXPECT_EQ(pForward->GetNumberOfColumns(), 2);
    EXPECT_EQ(pForward->GetNumberOfPointsPerRamp(), 2);
    // Pixel (0, 0) holds 1, 2 forward and 3, 4 backward; it is column 1 of row 0.
    EXPECT_EQ(pForward->GetDataValue(1, 0, 1, true), 1.0) << "the forward curve runs from its last point";
    EXPECT_EQ(pForward->GetDataValue(1, 0, 0, true), 2.0);
    EXPECT_EQ(pBackward->GetDataValue(1, 0, 0, true), 3.0);
    EXPECT_EQ(pBackward->GetDataValue(1, 0, 1, true), 4.0);
    EXPECT_NE(pForward->GetTitle().Find("I(V) CITS Forward TraceUp - "), -1)
        << pForward->GetTitle().GetString();
    EXPECT_NE(pBackward->GetTitle().Find("I(V) CITS Backward TraceUp - "), -1);
    EXPECT_DOUBLE_EQ(pForward->GetRampValueInUnit(0, "V"), -1.0);
    EXPECT_DOUBLE_EQ(pForward->GetRampValueInUnit(1, "V"), 1.0);
    // Maps keep their sizes whatever the zoom.
    EXPECT_NEAR(pForward->GetXAmplitude().GetValue("nm"), 10.0, 1e-9);
    EXPECT_EQ(pForward->GetComments(), "Converted from Omicron Matrix files");
    EXPECT_EQ(pForward->GetSpectroscopyAmplitude().GetUnit(), "nA");

    Write("run--2_1.I(V)_mtrx", DataFile(Counting(2 * 4 * 4)));
    ASSERT_EQ(Read(ParameterFile(SpectroscopyBlocks(2, true) + Reference("run--2_1.I(V)_mtrx")), &nAnnounced),
              GRAPH_READ_OK);
    EXPECT_EQ(nAnnounced, 4);
    ASSERT_EQ(m_graphs.GetSize(), 4);
    EXPECT_EQ(Map(2)->GetNumberOfRows(), 2);
    EXPECT_EQ(Map(2)->GetDataValue(1, 0, 1, true), 17.0) << "the down frame after the up frame";

    // Too few values for a grid: one curve of the line's points over the ramp.
    Write("run--3_1.I(V)_mtrx", DataFile({5, 6, 7}));
    ASSERT_EQ(
        Read(ParameterFile(SpectroscopyBlocks(2, false) + Experiment("XYScanner", {{"Points", "", Long(3)}}) +
                           Reference("run--3_1.I(V)_mtrx")),
             &nAnnounced),
        GRAPH_READ_OK);
    EXPECT_EQ(nAnnounced, 1);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const auto* pCurve = dynamic_cast<const CCurve*>(m_graphs[0]);
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 3);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 0).x, -1.0);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 2).x, 1.0);
    EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 1).y, 6.0);
    EXPECT_EQ(pCurve->GetYUnit(), "nA");
    EXPECT_NE(pCurve->GetTitle().Find("I(V) Curve - "), -1) << pCurve->GetTitle().GetString();
}

TEST_F(MatrixReaderTest, TheGridSearchTakesTheLargestGridTheValuesHold)
{
    // Without ramp reversal 2 points a curve and 18 values: a 3 x 3 grid, one map.
    Write("run--2_1.I(V)_mtrx", DataFile(Counting(18)));
    int nAnnounced = 0;
    ASSERT_EQ(
        Read(ParameterFile(SpectroscopyBlocks(2, false) + Reference("run--2_1.I(V)_mtrx")), &nAnnounced),
        GRAPH_READ_OK);
    EXPECT_EQ(nAnnounced, 1);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Map(0)->GetNumberOfColumns(), 3);
    // 20 values hold no exact grid: 3 x 3 again, the rest dropped.
    Write("run--2_1.I(V)_mtrx", DataFile(Counting(20)));
    ASSERT_EQ(Read(ParameterFile(SpectroscopyBlocks(2, false) + Reference("run--2_1.I(V)_mtrx"))),
              GRAPH_READ_OK);
    EXPECT_EQ(Map(0)->GetNumberOfColumns(), 3);
    // With ramp reversal, 15 values fit no grid exactly: the largest of e = 2 is 1 x 1, and the values
    // give at most four maps.
    Write("run--2_1.I(V)_mtrx", DataFile(Counting(15)));
    ASSERT_EQ(Read(ParameterFile(SpectroscopyBlocks(2, true) + Reference("run--2_1.I(V)_mtrx")), &nAnnounced),
              GRAPH_READ_OK);
    EXPECT_EQ(nAnnounced, 4);
    ASSERT_EQ(m_graphs.GetSize(), 4);
    EXPECT_EQ(Map(0)->GetNumberOfRows(), 1);
    EXPECT_EQ(Map(0)->GetNumberOfColumns(), 1);
}

TEST_F(MatrixReaderTest, ADataFileGivesTheDirectionsItsValuesHold)
{
    const struct
    {
        const char* pszCase;
        std::string strBlocks;
        std::string strName;
        int nValues;
        int nGraphs;
        int nRows;
        int nColumns;
    } cases[] = {
        {"up and down frames of 64 x 64", ImageBlocks(64, 64), "run--1_1.Z_mtrx", 64 * 64 * 4, 4, 64, 64},
        {"only the up frame", ImageBlocks(64, 64), "run--1_1.Z_mtrx", 64 * 64 * 2, 2, 64, 64},
        {"no points: a square of a quarter of the values", ImageBlocks(0, 0), "run--1_1.Z_mtrx",
         4 * 100 * 100, 4, 100, 100},
        {"three grids of 2 x 2", SpectroscopyBlocks(2, true), "run--2_1.I(V)_mtrx", 3 * 2 * 2 * 2, 3, 2, 2},
    };
    for (const auto& c : cases)
    {
        Write(c.strName, DataFile(Counting(c.nValues)));
        ASSERT_EQ(Read(ParameterFile(c.strBlocks + Reference(c.strName))), GRAPH_READ_OK) << c.pszCase;
        ASSERT_EQ(m_graphs.GetSize(), c.nGraphs) << c.pszCase;
        for (int i = 0; i < c.nGraphs; ++i)
            if (const CImageSTM* pImage = Image(i))
            {
                EXPECT_EQ(pImage->GetRows(), c.nRows) << c.pszCase;
                EXPECT_EQ(pImage->GetColumns(), c.nColumns) << c.pszCase;
            }
            else if (const CImageSpectroscopyImaging* pMap = Map(i))
            {
                // Forward and backward curves alternate pixel by pixel: the third grid has the
                // rows of the half frame the values hold.
                EXPECT_EQ(pMap->GetNumberOfRows(), i < 2 ? c.nRows : c.nRows / 2) << c.pszCase;
                EXPECT_EQ(pMap->GetNumberOfColumns(), c.nColumns) << c.pszCase;
            }
            else
                ADD_FAILURE() << c.pszCase << ": graph " << i << " is neither an image nor a map";
    }
    // An experiment without points is 1 m square.
    Write("run--1_1.Z_mtrx", DataFile(Counting(4 * 100 * 100)));
    ASSERT_EQ(Read(ParameterFile(ImageBlocks(0, 0) + Reference("run--1_1.Z_mtrx"))), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 4);
    EXPECT_DOUBLE_EQ(Image(0)->GetXAmplitude().GetValue("m"), 1.0);
    EXPECT_DOUBLE_EQ(Image(0)->GetYAmplitude().GetValue("m"), 1.0);
    EXPECT_NE(Image(3)->GetTitle().Find("Z RetraceDown - "), -1) << Image(3)->GetTitle().GetString();
}

TEST_F(MatrixReaderTest, ADamagedFileGivesThreeWithinTheAllocationBound)
{
    const std::string strGood = ImageBlocks(2, 3);
    const struct
    {
        const char* pszCase;
        std::string strParameters;
        std::string strData;
    } cases[] = {
        {"negative value count", ParameterFile(strGood + Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12), -1 - 0x7FFFFFFF)},
        {"value count beyond the file", ParameterFile(strGood + Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12), 0x7FFFFFFF)},
        {"points beyond the file", ParameterFile(ImageBlocks(2, 0x7FFFFFFF) + Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12))},
        {"lines and points of 2^31 - 1",
         ParameterFile(ImageBlocks(0x7FFFFFFF, 0x7FFFFFFF) + Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12))},
        {"truncated data file", ParameterFile(strGood + Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12)).substr(0, 50)},
        {"skipped block beyond the file",
         ParameterFile(strGood + Block("KRAM", "").replace(4, 4, Le32(1000000)) + Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12))},
        {"backward block length",
         ParameterFile(strGood + Block("NACS", "").replace(4, 4, Le32(0x80000000u)) +
                       Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12))},
        {"transfer block beyond the file",
         ParameterFile(strGood + Block("REFX", "").replace(4, 4, Le32(0x7FFFFFFF)) +
                       Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12))},
        {"group count of 2^31 - 1",
         ParameterFile(Block("APEE", std::string(12, '\0') + Le32(0x7FFFFFFF)) + Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12))},
        {"negative text count",
         ParameterFile(Block("APEE", std::string(12, '\0') + Le32(1) + Le32(0x80000000u)) +
                       Reference("d--1_1.Z_mtrx")),
         DataFile(Counting(12))},
        {"text count beyond the file",
         ParameterFile(strGood + "FERB" + Le32(0) + std::string(12, '\0') + Le32(0x7FFFFFFF)),
         DataFile(Counting(12))},
        {"dictionary count beyond the file",
         ParameterFile(Block("TCID", std::string(8, '\0') + Le32(0x7FFFFFFF))), DataFile(Counting(12))},
        {"garbage", "ONTMATRX0101ATEM" + std::string(300, '\xA5'), DataFile(Counting(12))},
        {"map grid beyond its points",
         ParameterFile(SpectroscopyBlocks(0x7FFFFFFF, true) + Reference("d--2_1.I(V)_mtrx")),
         DataFile(Counting(4000))},
    };
    for (const auto& c : cases)
    {
        Write("d--1_1.Z_mtrx", c.strData);
        Write("d--2_1.I(V)_mtrx", c.strData);
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strParameters), GRAPH_READ_UNREADABLE) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strParameters.size() + c.strData.size() + CZoltStream::BUFFER_SIZE)
            << c.pszCase;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszCase;
    }
    EXPECT_TRUE(LogContains("does not fit the file"));
    EXPECT_TRUE(LogContains("reaches beyond the file"));
}

class MatrixFileOpenTest : public FileOpenFixture
{
};

TEST_F(MatrixFileOpenTest, AnExperimentOpensIntoImageAndMapDocuments)
{
    m_folder.WriteFile("run--1_1.Z_mtrx", DataFile(Counting(12)));
    m_folder.WriteFile("run--2_1.I(V)_mtrx", DataFile(Counting(16)));
    const std::string strBlocks = ImageBlocks(2, 3) + Reference("run--1_1.Z_mtrx") +
                                  SpectroscopyBlocks(2, true) + Reference("run--2_1.I(V)_mtrx");
    const std::vector<CDocument*> images =
        Open("run_0001.mtrx", ParameterFile(strBlocks), &CZoltApp::m_pDocTemplateSTM);
    EXPECT_EQ(images.size(), 2u);
    const std::vector<CDocument*> maps = m_pApp->m_pDocTemplateSpectroscopyImaging->GetDocuments();
    EXPECT_EQ(maps.size(), 2u);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
