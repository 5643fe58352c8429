#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"
#include "process/ImageProcessRegistry.h"

namespace
{
// Reads files of the text formats through the whole format table, so that each file also meets its
// detector.
class TextFormatReadersTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        // The snapshots are turned by the program's rotation.
        RegisterImageProcesses();
    }
    void TearDown() override
    {
        for (int i = 0; i < m_graphs.GetSize(); ++i)
            delete m_graphs[i];
        m_graphs.RemoveAll();
        UnregisterImageProcesses();
        ZoltAppTest::TearDown();
    }
    // A WSF file begins with its own file name; its header fills the first 300 bytes.
    static std::string Wsf(const std::string& header, const std::string& data)
    {
        std::string file = "scan.wsf\r\n" + header;
        if (file.size() < 300)
            file += "Note:" + std::string(300 - file.size(), ' ') + "\r\n";
        return file + data;
    }
    int Read(const std::string& name, const std::string& bytes, int iExpectedType = GRAPH_FILE_TYPE_NONE)
    {
        for (int i = 0; i < m_graphs.GetSize(); ++i)
            delete m_graphs[i];
        m_graphs.RemoveAll();
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(CString(m_folder.WriteFile(name, bytes).c_str())));
        CGraphReaderContext context;
        context.m_iExpectedType = iExpectedType;
        return GetGraphReader()->ReadGraphs(&stream, &m_graphs, &context);
    }
    CImageSTM* Image(int i = 0) const
    {
        return i < m_graphs.GetSize() ? dynamic_cast<CImageSTM*>(m_graphs[i]) : nullptr;
    }
    // The values of a row in the raw units of the file: the image's values scaled back by the
    // converter range.
    static std::vector<double> Row(const CImageSTM& image, int r, double lfScale)
    {
        std::vector<double> row;
        for (int c = 0; c < image.GetColumns(); ++c)
            row.push_back(image.m_mxData[r][c] / lfScale);
        return row;
    }
    CTemporaryFolder m_folder;
    CGraphArray m_graphs;
};

std::string FrameView(const std::vector<std::string>& header, const std::string& data, bool bDataStart = true)
{
    std::string file = "# Daisy frame view snapshot\r\n";
    for (const std::string& line : header)
        file += line + "\r\n";
    if (bDataStart)
        file += "# Start of Data:\r\n";
    return file + data;
}
} // namespace

TEST_F(TextFormatReadersTest, AFrameViewSnapshotIsTurnedBy180DegreesWithItsHeader)
{
    const std::string file =
        FrameView({"# x-pixels: 3", "# y-pixels: 2", "# x-length: 0 10", "# y-length: 4", "# x-offset: 1.5",
                   "# y-offset: -2", "# x-unit: nm  wide", "# y-unit: \xB5m", "# z-unit: pA", "# other: 99"},
                  "1 2 3\r\n4 5 6\r\n");
    ASSERT_EQ(Read("snap.txt", file), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetColumns(), 3);
    ASSERT_EQ(pImage->GetRows(), 2);
    const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 5.0;
    EXPECT_EQ(Row(*pImage, 0, lfScale), (std::vector<double>{6, 5, 4}));
    EXPECT_EQ(Row(*pImage, 1, lfScale), (std::vector<double>{3, 2, 1}));
    // The last number of the length line.
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 10.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xB5m"), 4.0);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("pA"), 5.0);
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("nm"), 1.5);
    EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("\xB5m"), -2.0);
    EXPECT_EQ(pImage->GetComments(), "");
}

TEST_F(TextFormatReadersTest, AFrameViewSnapshotWithoutDataOrSizes)
{
    // Without the data line nothing is left to read: an image of zeros of the stated size.
    ASSERT_EQ(Read("snap.txt", FrameView({"# x-pixels: 2", "# y-pixels: 2", "1 2 3 4"}, "", false)),
              GRAPH_READ_OK);
    ASSERT_NE(Image(), nullptr);
    ASSERT_EQ(Image()->GetRows(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(Image()->m_mxData[r][c], 0.0);

    struct Case_t
    {
        const char* pszName;
        std::vector<std::string> header;
    };
    const Case_t cases[] = {
        {"no sizes", {}},
        {"no rows", {"# x-pixels: 3"}},
        {"negative columns", {"# x-pixels: -3", "# y-pixels: 2"}},
        {"sizes beyond any image", {"# x-pixels: 1e12", "# y-pixels: 1e12"}},
        {"more values than the text holds", {"# x-pixels: 100000", "# y-pixels: 100000"}},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(Read("snap.txt", FrameView(c.header, "1 2 3\r\n")), GRAPH_READ_UNREADABLE) << c.pszName;
}

TEST_F(TextFormatReadersTest, AWsfImageHasBothAxesReversedInMicrometres)
{
    struct Case_t
    {
        const char* pszDisplayLine;
        const char* pszZUnit;
    };
    const Case_t cases[] = {
        {"Display Type:\tZ_DRIVE\tmore", "nm"},
        {"Display Type:\tCURRENT", "V"},
        {"Display Type:", "V"},
        {"Display Type:\tz_drive", "V"},
    };
    for (const Case_t& c : cases)
    {
        const std::string file = Wsf(std::string("Pixels in X: 2\r\nLines in Y: 2\r\nX Range: 3\r\n") +
                                         "Y Offset: 0.25\r\n" + c.pszDisplayLine + "\r\n",
                                     "1 2\r\n3 4\r\n");
        ASSERT_EQ(Read("scan.wsf", file), GRAPH_READ_OK) << c.pszDisplayLine;
        CImageSTM* pImage = Image();
        ASSERT_NE(pImage, nullptr);
        ASSERT_EQ(pImage->GetColumns(), 2);
        const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 3.0;
        EXPECT_EQ(Row(*pImage, 0, lfScale), (std::vector<double>{4, 3})) << c.pszDisplayLine;
        EXPECT_EQ(Row(*pImage, 1, lfScale), (std::vector<double>{2, 1})) << c.pszDisplayLine;
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue(c.pszZUnit), 3.0) << c.pszDisplayLine;
        EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xB5m"), 3.0);
        // The Y range is absent: 1 micrometre.
        EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xB5m"), 1.0);
        EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("\xB5m"), 0.25);
        EXPECT_EQ(pImage->GetComments(), "Converted from WSF files");
    }
}

TEST_F(TextFormatReadersTest, AWsfHeaderWithoutSizesIsRefused)
{
    const char* headers[] = {
        "Pixels in X:\r\nLines in Y: 2\r\n",
        "Pixels in X: 2\r\nLines in Y: 0\r\n",
        "Pixels in X: 2\r\n",
        // More pixels than the file has bytes.
        "Pixels in X: 300\r\nLines in Y: 200\r\n",
    };
    for (const char* pszHeader : headers)
        EXPECT_EQ(Read("scan.wsf", Wsf(pszHeader, "1 2\r\n3 4\r\n")), GRAPH_READ_UNREADABLE) << pszHeader;
}

TEST_F(TextFormatReadersTest, TheWsfHeaderEndsWithTheLineThatCrossesByte300)
{
    // The line that crosses byte 300 is still header; the next line is data, whatever it says.
    std::string file = Wsf("Pixels in X: 2\r\n", "");
    file.replace(file.find("Note:"), 13, "Lines in Y: 1");
    file += "Pixels in X: 5\r\n7 9\r\n";
    ASSERT_GT(file.find("Pixels in X: 5"), 300U);
    ASSERT_EQ(Read("scan.wsf", file), GRAPH_READ_OK);
    ASSERT_NE(Image(), nullptr);
    EXPECT_EQ(Image()->GetColumns(), 2);
    EXPECT_EQ(Image()->GetRows(), 1);
    const double lfScale = (Image()->GetMaximum() - Image()->GetMinimum()) / 2.0;
    EXPECT_EQ(Row(*Image(), 0, lfScale), (std::vector<double>{7, 5}));
}

TEST_F(TextFormatReadersTest, ARuledCurveTakesItsKindFromTheCallerOrTheExtension)
{
    const std::string file = "==========\r\nTitle: a sweep\r\n======\r\n0.5 1.5\r\n1.0 2.5\r\n2.0 4.0\r\n";
    struct Case_t
    {
        const char* pszName;
        int iExpectedType;
        const char* pszXUnit;
        const char* pszYUnit;
    };
    const Case_t cases[] = {
        {"sweep.iz", GRAPH_FILE_TYPE_NONE, "\xC5", "nA"},
        {"sweep.IZ", GRAPH_FILE_TYPE_NONE, "\xC5", "nA"},
        {"sweep.txt", GRAPH_FILE_TYPE_NONE, "V", "nA"},
        {"sweep.iz", GRAPH_FILE_TYPE_CURVE_FZ, "nm", "V"},
    };
    for (const Case_t& c : cases)
    {
        ASSERT_EQ(Read(c.pszName, file, c.iExpectedType), GRAPH_READ_OK) << c.pszName;
        ASSERT_EQ(m_graphs.GetSize(), 1);
        const auto* pCurve = dynamic_cast<const CCurve*>(m_graphs[0]);
        ASSERT_NE(pCurve, nullptr);
        EXPECT_EQ(pCurve->GetXUnit(), c.pszXUnit) << c.pszName;
        EXPECT_EQ(pCurve->GetYUnit(), c.pszYUnit) << c.pszName;
        EXPECT_EQ(pCurve->GetVersion(), "1.x") << c.pszName;
        EXPECT_EQ(pCurve->GetNumberOfPoints(0), 3) << c.pszName;
    }
    ASSERT_EQ(Read("sweep.iz", file), GRAPH_READ_OK);
    EXPECT_NE(dynamic_cast<CCurveIZ*>(m_graphs[0]), nullptr);
    ASSERT_EQ(Read("sweep.txt", file), GRAPH_READ_OK);
    EXPECT_NE(dynamic_cast<CCurveIV*>(m_graphs[0]), nullptr);
    ASSERT_EQ(Read("sweep.iz", file, GRAPH_FILE_TYPE_CURVE_FZ), GRAPH_READ_OK);
    EXPECT_NE(dynamic_cast<CCurveFZ*>(m_graphs[0]), nullptr);
}

TEST_F(TextFormatReadersTest, ARuledCurveWithoutItsSecondRuleOrDataIsRefused)
{
    const char* files[] = {
        "==========\r\nTitle: a sweep\r\n0.5 1.5\r\n",
        "==========\r\n======\r\n",
        "==========",
    };
    for (const char* pszFile : files)
    {
        EXPECT_EQ(Read("sweep.iv", pszFile), GRAPH_READ_UNREADABLE) << pszFile;
        EXPECT_EQ(m_graphs.GetSize(), 0) << pszFile;
    }
}
