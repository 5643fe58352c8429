#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "formats/ForeignOpenTest.h"
#include "formats/nanonis/NanonisSpectrumReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

namespace
{
// A bias spectrum as the controller writes it: key lines, "[DATA]", the column titles, then one
// line of numbers per sweep point.
std::string SpectrumFile(const std::string& strColumns, const std::vector<std::string>& lines)
{
    std::string strText = "Experiment\tbias spectroscopy\r\nDate\t17.12.2026 10:15:00\r\n"
                          "Bias Spectroscopy>Sweep Start (V)\t-1.0E+0\r\n\r\n[DATA]\r\n" +
                          strColumns + "\r\n";
    for (const std::string& strLine : lines)
        strText += strLine + "\r\n";
    return strText;
}

const char FOUR_COLUMNS[] = "Bias calc (V)\tCurrent (A)\tCurrent [bwd] (A)\tZ (m)";

std::vector<std::string> FourColumnLines()
{
    return {"-1.000000E+0\t1.0E-10\t1.5E-10\t2.0E-9", "0.000000E+0\t2.0E-10\t2.5E-10\t3.0E-9",
            "1.000000E+0\t3.0E-10\t3.5E-10\t4.0E-9"};
}

CString Info(const CCurve* pCurve, const char* pszKey)
{
    return pCurve->GetHeader()->GetString("General Info", pszKey);
}
} // namespace

class NanonisSpectrumReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadAll("bias.dat", bytes); }
};

TEST_F(NanonisSpectrumReaderTest, FourColumnsGiveACurrentWithBothSweepsAndAHeightInDisplayUnits)
{
    ASSERT_EQ(Read(SpectrumFile(FOUR_COLUMNS, FourColumnLines())), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CCurve* pCurrent = Curve(0);
    const CCurve* pHeight = Curve(1);
    ASSERT_NE(pCurrent, nullptr);
    ASSERT_NE(pHeight, nullptr);

    ASSERT_EQ(pCurrent->GetNumberOfLines(), 2);
    ASSERT_EQ(pCurrent->GetNumberOfPoints(0), 3);
    EXPECT_EQ(pCurrent->GetXUnit(), "V");
    // 10^-10 A is shown in pA.
    EXPECT_EQ(pCurrent->GetYUnit(), "pA");
    const double forward[] = {100, 200, 300};
    const double backward[] = {150, 250, 350};
    for (int p = 0; p < 3; ++p)
    {
        EXPECT_DOUBLE_EQ(pCurrent->GetPoint(0, p).x, p - 1.0);
        EXPECT_NEAR(pCurrent->GetPoint(0, p).y, forward[p], 1e-9);
        EXPECT_DOUBLE_EQ(pCurrent->GetPoint(1, p).x, p - 1.0);
        EXPECT_NEAR(pCurrent->GetPoint(1, p).y, backward[p], 1e-9);
    }
    EXPECT_EQ(Info(pCurrent, "X axis text"), "Bias calc [#x]");
    EXPECT_EQ(Info(pCurrent, "Y axis text"), "Current [#y]");

    ASSERT_EQ(pHeight->GetNumberOfLines(), 1);
    EXPECT_EQ(pHeight->GetYUnit(), "nm");
    EXPECT_NEAR(pHeight->GetPoint(0, 2).y, 4.0, 1e-9);
    EXPECT_EQ(Info(pHeight, "Y axis text"), "Z [#y]");

    EXPECT_EQ(pCurrent->GetComments(), "Converted from Nanonis files");
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(m_strPath.c_str()));
    // The format table marks every foreign title as converted.
    EXPECT_EQ(pCurrent->GetTitle(), stream.GetStreamName() + " (Current) :converted");
    EXPECT_EQ(pHeight->GetTitle(), stream.GetStreamName() + " (Z) :converted");
}

TEST_F(NanonisSpectrumReaderTest, ColumnTitlesGiveNameUnitAndDirection)
{
    const struct
    {
        const char* pszTitle;
        const char* pszName;
        const char* pszUnit;
        bool bForward;
    } cases[] = {
        {"Current (A)", "Current", "A", true},
        {"Current [bwd] (A)", "Current", "A", false},
        {"Bias calc (V)", "Bias calc", "V", true},
        // Without parentheses: "Unknown", and the title less its last character as unit.
        {"Frequency", "Unknown", "Frequenc", true},
        // A "(" at position 0 or 1 leaves no name.
        {"(A)", "Unknown", "A", true},
        {"x(A)", "Unknown", "A", true},
        {"ab (nm)", "ab", "nm", true},
        {"Z [bwd]", "Z", "Z [bwd", false},
        {"", "Unknown", "", true},
    };
    for (const auto& c : cases)
    {
        CString strName;
        CString strUnit;
        bool bForward = !c.bForward;
        CNanonisSpectrumReader::ParseNanonisColumnName(c.pszTitle, &strName, &strUnit, &bForward);
        EXPECT_EQ(strName, c.pszName) << c.pszTitle;
        EXPECT_EQ(strUnit, c.pszUnit) << c.pszTitle;
        EXPECT_EQ(bForward, c.bForward) << c.pszTitle;
    }
}

TEST_F(NanonisSpectrumReaderTest, TheColumnLineMapsEverySignalToItsColumnsAndTheLaterColumnWins)
{
    NanonisSpectrumHeader_t header;
    ASSERT_TRUE(CNanonisSpectrumReader::ParseNanonisSpectrumColumns(
        "Bias (V)\tCurrent (A)\tCurrent [bwd] (A)\tZ (m)\tCurrent (nA)\tAmplitude [bwd] (V)", &header));
    EXPECT_EQ(header.m_strXName, "Bias");
    EXPECT_EQ(header.m_strXUnit, "V");
    EXPECT_EQ(header.m_arrNames, (std::vector<CString>{"Current", "Z", "Amplitude"}));
    EXPECT_EQ(header.m_arrUnits, (std::vector<CString>{"nA", "m", "V"}));
    EXPECT_EQ(header.m_arrForwardColumns, (std::vector<int>{4, 3, -1}));
    EXPECT_EQ(header.m_arrBackwardColumns, (std::vector<int>{2, -1, 5}));
    EXPECT_FALSE(CNanonisSpectrumReader::ParseNanonisSpectrumColumns("", &header));
}

TEST_F(NanonisSpectrumReaderTest, ASignalWithOnlyABackwardSweepEndsTheFileAfterTheCurvesBefore)
{
    ASSERT_EQ(Read(SpectrumFile("Bias (V)\tCurrent (A)\tZ [bwd] (m)", {"0\t1\t2", "1\t3\t4"})),
              GRAPH_READ_PARTIAL);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Curve(0)->GetNumberOfLines(), 1);
}

TEST_F(NanonisSpectrumReaderTest, ADamagedFileGivesThreeWithinItsOwnSize)
{
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"no [DATA] line", "Experiment\tbias spectroscopy\r\nBias (V)\tCurrent (A)\r\n0\t1\r\n"},
        {"nothing after [DATA]", "Experiment\tx\r\n[DATA]\r\n"},
        {"an empty column line", SpectrumFile("", {"0\t1"})},
        {"a column line alone", SpectrumFile(FOUR_COLUMNS, {})},
        {"a short data line", SpectrumFile(FOUR_COLUMNS, {"0\t1\t2\t3", "1\t2"})},
        {"garbage", "Experiment\x01\xff\xfe garbage \x1a\x00\x00 [DAT"},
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

class NanonisSpectrumOpenTest : public ForeignOpenTest
{
};

TEST_F(NanonisSpectrumOpenTest, FileOpenGivesOneCurveDocumentPerSignal)
{
    const std::vector<const CGraph*> graphs =
        Open(WriteData("bias.dat", SpectrumFile(FOUR_COLUMNS, FourColumnLines())));
    ASSERT_EQ(graphs.size(), 2u);
    for (const CGraph* pGraph : graphs)
        EXPECT_TRUE(pGraph->IsCurve());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
