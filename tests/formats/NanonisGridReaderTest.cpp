#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "formats/ForeignOpenTest.h"
#include "formats/nanonis/NanonisGridReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

using foreign_bytes::BeFloat;

namespace
{
// A grid file as the controller writes it: key=value lines, ":HEADER_END:", then per point its
// parameters (sweep start and end, X, Y, Z and five more) and every channel's sweep.
struct GridFile_t
{
    int iColumns = 4;
    int iRows = 3;
    int iPoints = 8;
    std::string strDim;
    std::string strSettings = "1.000000E-8;2.000000E-8;5.000000E-8;2.500000E-8;3.000000E+1";
    std::string strFixed = "Sweep Start;Sweep End";
    std::string strExperiment =
        "X (m);Y (m);Z (m);Z offset (m);Settling time (s);Integration time (s);Z-Ctrl hold;Final Z (m)";
    std::string strParameters = "10";
    std::string strPointsLine;
    std::string strChannels = "Current (A);Amplitude (V)";
    int nChannels = 2;
    float fSweepStart = -1;
    float fSweepEnd = 1;
    // The value of channel k at point (row, column) and sweep point p.
    std::function<float(int, int, int, int)> value = [](int k, int r, int c, int p)
    { return k == 0 ? (p + c + r) * 1e-12f : p * 1e-3f; };

    std::string Header() const
    {
        return "Grid dim=\"" +
               (strDim.empty() ? std::to_string(iColumns) + " x " + std::to_string(iRows) : strDim) +
               "\"\r\nGrid settings=" + strSettings + "\r\nSweep Signal=\"Bias (V)\"\r\nFixed parameters=\"" +
               strFixed + "\"\r\nExperiment parameters=\"" + strExperiment +
               "\"\r\n# Parameters (4 byte)=" + strParameters + "\r\nExperiment size (bytes)=2048\r\n" +
               (strPointsLine.empty() ? "Points=" + std::to_string(iPoints) : strPointsLine) +
               "\r\nChannels=\"" + strChannels +
               "\"\r\nDelay before measuring (s)=0\r\nExperiment=\"Grid Spectroscopy\"\r\n"
               "Bias>Bias (V)=1E-1\r\n:HEADER_END:\r\n";
    }
    std::string Data() const
    {
        std::string strData;
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
            {
                const float parameters[] = {fSweepStart, fSweepEnd, c * 1e-9f, r * 2e-9f, (r + c) * 1e-10f,
                                            0,           0,         0,         0,         0};
                for (float parameter : parameters)
                    strData += BeFloat(parameter);
                for (int k = 0; k < nChannels; ++k)
                    for (int p = 0; p < iPoints; ++p)
                        strData += BeFloat(value(k, r, c, p));
            }
        return strData;
    }
    std::string Bytes() const { return Header() + Data(); }
};

std::size_t RecordBytes(const GridFile_t& file)
{
    return static_cast<std::size_t>(10 + file.nChannels * file.iPoints) * 4;
}

CString Value(const CZoltImage* pImage, const char* pszSection, const char* pszKey)
{
    return pImage->GetHeader()->GetString(pszSection, pszKey);
}
} // namespace

class NanonisGridReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadAll("grid.3ds", bytes); }
    const CImageSpectroscopyImaging* DataSet(int i) const
    {
        return dynamic_cast<const CImageSpectroscopyImaging*>(m_graphs[i]);
    }
};

TEST_F(NanonisGridReaderTest, EveryChannelBecomesADataSetOverTheHeightsOfTheGrid)
{
    GridFile_t file;
    file.iColumns = 64;
    file.iRows = 32;
    file.iPoints = 256;
    ASSERT_EQ(Read(file.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSpectroscopyImaging* pCurrent = DataSet(0);
    const CImageSpectroscopyImaging* pAmplitude = DataSet(1);
    ASSERT_NE(pCurrent, nullptr);
    ASSERT_NE(pAmplitude, nullptr);
    for (const CImageSpectroscopyImaging* pDataSet : {pCurrent, pAmplitude})
    {
        EXPECT_EQ(pDataSet->GetNumberOfRows(), 32);
        EXPECT_EQ(pDataSet->GetNumberOfColumns(), 64);
        EXPECT_EQ(pDataSet->GetNumberOfPointsPerRamp(), 256);
        // The sweep start stands at place 1 and its end at place 2.
        EXPECT_NEAR(pDataSet->GetRampValueInUnit(0, "V"), -1.0, 1e-9);
        EXPECT_NEAR(pDataSet->GetRampValueInUnit(255, "V"), 1.0, 1e-6);
        EXPECT_NEAR(pDataSet->GetRampValueInUnit(1, "V"), -1.0 + 2.0 / 255, 1e-6);
        // X at place 3, Y and Z after it: 63 nm, 62 nm and 9.4 nm of range.
        EXPECT_NEAR(pDataSet->GetXAmplitude().GetValue("nm"), 63, 1e-4);
        EXPECT_NEAR(pDataSet->GetYAmplitude().GetValue("nm"), 62, 1e-4);
        EXPECT_NEAR(pDataSet->GetZAmplitude().GetValue("nm"), 9.4, 1e-4);
        EXPECT_EQ(Value(pDataSet, "Control", "X Offset"), "1e-08 m");
        EXPECT_EQ(Value(pDataSet, "Control", "Angle"), "30");
        EXPECT_EQ(Value(pDataSet, "Control", "Topography Bias"), "0.1 V");
        EXPECT_EQ(pDataSet->GetOutputChannel(), "Bias");
        // The point read first of a row is the last column; its height is the topography's.
        const CImageSTM* pTopography = pDataSet->GetTopography();
        ASSERT_NE(pTopography, nullptr);
        EXPECT_NEAR(pTopography->m_mxData[5][63], 5e-10, 1e-15);
        EXPECT_NEAR(pTopography->m_mxData[5][0], 68e-10, 1e-15);
        ASSERT_NE(pDataSet->GetSecondImage(), nullptr);
        EXPECT_EQ(pDataSet->GetSecondImage()->GetRows(), 32);
    }
    EXPECT_EQ(pCurrent->GetAcquisitionChannel(), "Current");
    EXPECT_EQ(pAmplitude->GetAcquisitionChannel(), "Amplitude");
    // A current of some 10^-10 A is kept in pA, the amplitude in mV: channel 1 comes after the 10
    // parameters and the 256 values of channel 0.
    EXPECT_EQ(pCurrent->GetSpectroscopyAmplitude().GetUnit(), "pA");
    EXPECT_EQ(pAmplitude->GetSpectroscopyAmplitude().GetUnit(), "mV");
    const struct
    {
        int iColumn;
        int iRow;
        int iPoint;
    } pixels[] = {{63, 0, 0}, {0, 0, 17}, {60, 7, 200}, {10, 31, 255}};
    for (const auto& x : pixels)
    {
        const int c = 63 - x.iColumn;
        EXPECT_NEAR(pCurrent->GetDataValue(x.iColumn, x.iRow, x.iPoint, true), x.iPoint + c + x.iRow, 1e-3);
        EXPECT_NEAR(pAmplitude->GetDataValue(x.iColumn, x.iRow, x.iPoint, true), x.iPoint, 1e-3);
    }
}

TEST_F(NanonisGridReaderTest, AFileCutInRowFiveKeepsTheRowsBeforeAndFillsTheRest)
{
    GridFile_t file;
    file.iColumns = 6;
    file.iRows = 8;
    // The cut falls inside the parameters of the first point of row 5.
    const std::string strBytes = file.Header() + file.Data().substr(0, RecordBytes(file) * 6 * 5 + 10);
    ASSERT_EQ(Read(strBytes), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CImageSpectroscopyImaging* pDataSet = DataSet(0);
    const CImageSTM* pTopography = pDataSet->GetTopography();
    EXPECT_NEAR(pTopography->m_mxData[4][0], 9e-10, 1e-15);
    EXPECT_NEAR(pDataSet->GetDataValue(0, 4, 3, true), 3 + 5 + 4, 1e-3);
    for (int r = 5; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ(pTopography->m_mxData[r][c], 0.0) << r << " " << c;
            EXPECT_EQ(pDataSet->GetDataValue(c, r, 3, true), 0.0) << r << " " << c;
        }
    EXPECT_NEAR(pDataSet->GetZAmplitude().GetValue("nm"), 0.9, 1e-6);

    // A cut after the parameters of a point keeps its height; the lowest height fills the rest.
    GridFile_t high = file;
    high.value = [](int, int, int, int p) { return static_cast<float>(p); };
    const std::string strHigh = high.Header() + high.Data().substr(0, RecordBytes(high) * 2 + 48);
    ASSERT_EQ(Read(strHigh), GRAPH_READ_OK);
    const CImageSTM* pCut = DataSet(0)->GetTopography();
    EXPECT_NEAR(pCut->m_mxData[0][3], 2e-10, 1e-15);
    EXPECT_EQ(pCut->m_mxData[0][2], 0.0);
    EXPECT_EQ(pCut->m_mxData[7][0], 0.0);
}

TEST_F(NanonisGridReaderTest, AGridOfOneSweepPointOrWithoutDataStillOpens)
{
    GridFile_t one;
    one.iPoints = 1;
    one.fSweepStart = 0.5f;
    ASSERT_EQ(Read(one.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    EXPECT_NEAR(DataSet(0)->GetRampValueInUnit(0, "mV"), 500, 1e-6);

    GridFile_t empty;
    ASSERT_EQ(Read(empty.Header()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    EXPECT_EQ(DataSet(0)->GetTopography()->m_mxData[2][3], 0.0);
    EXPECT_EQ(DataSet(0)->GetDataValue(3, 2, 7, true), 0.0);
}

TEST_F(NanonisGridReaderTest, TheExperimentParametersGiveTheUnitsAndThePlaceOfX)
{
    int iPlaces = -1;
    CString strX;
    CString strY;
    CString strZ;
    EXPECT_TRUE(CNanonisGridReader::ParseNanonisGridExperimentParameters(
        "Experiment parameters=\"Bias (V);X (m);Y (nm);Z (pm);Final Z (m)\"", &iPlaces, &strX, &strY, &strZ));
    EXPECT_EQ(iPlaces, 4);
    EXPECT_EQ(strX, "m");
    EXPECT_EQ(strY, "nm");
    EXPECT_EQ(strZ, "pm");
    for (const char* pszLine :
         {"Experiment parameters=\"X (m);Y (m)\"", "Experiment parameters=\"X (m;Y (m);Z (m)\"",
          "Experiment parameters=\"Bias (V)\"", ""})
        EXPECT_FALSE(
            CNanonisGridReader::ParseNanonisGridExperimentParameters(pszLine, &iPlaces, &strX, &strY, &strZ))
            << pszLine;
}

TEST_F(NanonisGridReaderTest, ADamagedFileGivesThreeWithinItsOwnSize)
{
    const auto Damaged = [](auto change)
    {
        GridFile_t file;
        change(file);
        return file.Bytes();
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"one grid dimension", Damaged([](GridFile_t& f) { f.strDim = "64"; })},
        {"three grid dimensions", Damaged([](GridFile_t& f) { f.strDim = "4 x 3 x 2"; })},
        {"2^31 - 1 of both", Damaged([](GridFile_t& f) { f.strDim = "2147483647 x 2147483647"; })},
        {"a grid far beyond the file", Damaged([](GridFile_t& f) { f.strDim = "1000 x 1000"; })},
        {"negative dimensions", Damaged([](GridFile_t& f) { f.strDim = "-4 x 3"; })},
        {"no points", Damaged([](GridFile_t& f) { f.strPointsLine = "Points=0"; })},
        {"more points than a ramp holds", Damaged([](GridFile_t& f) { f.strPointsLine = "Points=5000"; })},
        {"a negative parameter count", Damaged([](GridFile_t& f) { f.strParameters = "-3"; })},
        {"places beyond the parameters", Damaged([](GridFile_t& f) { f.strParameters = "3"; })},
        {"no sweep start", Damaged([](GridFile_t& f) { f.strFixed = "Sweep End"; })},
        {"no Z unit", Damaged([](GridFile_t& f) { f.strExperiment = "X (m);Y (m)"; })},
        {"too few grid settings", Damaged([](GridFile_t& f) { f.strSettings = "1;2;3"; })},
        {"no channels", "Grid dim=\"4 x 3\"\r\n:HEADER_END:\r\nChannels=\"Current (A)\"\r\n"},
        {"garbage", "Grid dim=\xff\xfe\x01\x02 garbage\r\n\x00\x00"},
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

class NanonisGridOpenTest : public ForeignOpenTest
{
};

TEST_F(NanonisGridOpenTest, FileOpenGivesOneSpectroscopyImagingDocumentPerChannel)
{
    const std::vector<const CGraph*> graphs = Open(WriteData("grid.3ds", GridFile_t().Bytes()));
    ASSERT_EQ(graphs.size(), 2u);
    for (const CGraph* pGraph : graphs)
        EXPECT_TRUE(pGraph->IsSpectroscopyImaging());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
