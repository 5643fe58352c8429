#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CurveFZ.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
class PicoViewReadersTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadFile("scan.mi", bytes); }
    const CImageSTM* Image(int i) const { return dynamic_cast<const CImageSTM*>(m_graphs[i]); }
};

// A key padded to the value column.
std::string Key(const std::string& key, const std::string& value)
{
    return key + std::string(14 - key.size(), ' ') + value + "\n";
}

std::string PicoView(const std::string& mode, const std::string& data,
                     const std::vector<std::string>& extra = {})
{
    std::string file = Key("fileType", "Image") + Key("xPixels", "3") + Key("yPixels", "2") +
                       Key("xOffset", "1e-06") + Key("yOffset", "0") + Key("xLength", "5e-06") +
                       Key("yLength", "2.5e-06") + Key("scanAngle", "0");
    for (const char* trace : {"TRUE", "FALSE"})
        file += Key("bufferLabel", "Topography") + Key("trace", trace) +
                Key("bufferUnit", trace[0] == 'T' ? "um" : "nm") + Key("bufferRange", "2");
    for (const std::string& line : extra)
        file += line + "\n";
    return file + Key("data", mode) + data;
}
} // namespace

TEST_F(PicoViewReadersTest, EachModeStoresItsBuffersInItsOrder)
{
    std::string ascii;
    std::string binary;
    std::string binary32;
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 6; ++k)
        {
            const int value = 8192 * (g + 1) + k;
            ascii += std::to_string(value) + "\n";
            binary += Le16(static_cast<unsigned>(value));
            binary32 += Le32(static_cast<std::uint32_t>(value) << 16);
        }
    struct Case_t
    {
        const char* pszMode;
        std::string data;
        // The stored value k of buffer 0 at row r, column c.
        int stored[2][3];
    };
    const Case_t cases[] = {
        // Text: rows from the last, each from its first column.
        {"ASCII", ascii, {{3, 4, 5}, {0, 1, 2}}},
        // Binary: rows from the first, each from its last column.
        {"BINARY", binary, {{2, 1, 0}, {5, 4, 3}}},
        {"binary_32", binary32, {{2, 1, 0}, {5, 4, 3}}},
    };
    for (const Case_t& c : cases)
    {
        ASSERT_EQ(Read(PicoView(c.pszMode, c.data)), GRAPH_READ_OK) << c.pszMode;
        ASSERT_EQ(m_graphs.GetSize(), 2) << c.pszMode;
        for (int g = 0; g < 2; ++g)
        {
            const CImageSTM* pImage = Image(g);
            ASSERT_EQ(pImage->GetRows(), 2);
            ASSERT_EQ(pImage->GetColumns(), 3);
            for (int r = 0; r < 2; ++r)
                for (int col = 0; col < 3; ++col)
                    EXPECT_DOUBLE_EQ(pImage->m_mxData[r][col],
                                     (8192.0 * (g + 1) + c.stored[r][col]) * 2 / 32768)
                        << c.pszMode << " buffer " << g << " " << r << "," << col;
        }
        EXPECT_EQ(Image(0)->GetZAmplitude().GetUnit(), "\xB5m");
        EXPECT_EQ(Image(1)->GetZAmplitude().GetUnit(), "nm");
        EXPECT_NE(Image(0)->GetTitle().Find("Topography trace"), -1) << Image(0)->GetTitle().GetString();
        EXPECT_NE(Image(1)->GetTitle().Find("Topography retrace"), -1) << Image(1)->GetTitle().GetString();
        EXPECT_EQ(Image(0)->GetXAmplitude().GetUnit(), "\xB5m");
        EXPECT_DOUBLE_EQ(Image(0)->GetXAmplitude().GetValue("\xB5m"), 5.0);
        EXPECT_DOUBLE_EQ(Image(0)->GetYAmplitude().GetValue("\xB5m"), 2.5);
        EXPECT_DOUBLE_EQ(Image(0)->GetXOffset().GetValue("\xB5m"), 1.0);
        EXPECT_EQ(Image(0)->GetComments(), "Converted from PicoView Image files");
    }
    // A 32-bit value of 2^30 with a range of 2 is 1.
    std::string half;
    for (int k = 0; k < 12; ++k)
        half += Le32(1u << 30);
    ASSERT_EQ(Read(PicoView("BINARY_32", half)), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][0], 1.0);
}

TEST_F(PicoViewReadersTest, FilesWhoseBuffersDoNotAddUpAreRefused)
{
    std::string values;
    for (int k = 0; k < 12; ++k)
        values += Le16(static_cast<unsigned>(k));
    std::string noData = PicoView("BINARY", "");
    noData.erase(noData.rfind("data"));
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"a unit line too many", PicoView("BINARY", values, {Key("bufferUnit", "V")})},
        {"an unknown mode", PicoView("FLOAT", values)},
        {"no data line", noData},
        {"buffers beyond the end", PicoView("BINARY", values.substr(0, 10))},
        {"no columns",
         [&values]
         {
             std::string file = PicoView("BINARY", values);
             file.replace(file.find("xPixels") + 14, 1, "0");
             return file;
         }()},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}

namespace
{
std::string Spectroscopy(const std::string& mode, const std::vector<std::string>& chunks,
                         const std::string& data)
{
    std::string file = Key("fileType", "Spectroscopy") + Key("DataPoints", "3");
    for (const char* label : {"Distance", "Deflection", "Friction"})
        file += Key("bufferLabel", label);
    file += Key("bufferUnit", "um") + Key("bufferUnit", "nm") + Key("bufferUnit", "V");
    for (const std::string& chunk : chunks)
        file += Key("chunk", chunk);
    return file + Key("data", mode) + data;
}
} // namespace

TEST_F(PicoViewReadersTest, SpectroscopyChunksMakeTheSegmentsOfEachCurve)
{
    // Curve 0: segments of 3 and 2 points starting at X 1 and 4; curve 1: one segment of 2.
    const std::vector<std::string> chunks = {"0 3 0 0 1", "1 2 0 0 7", "0 2 0 0 4"};
    std::string binary;
    for (const double y : {10.0, 11.0, 12.0, 20.0, 21.0, 30.0, 31.0})
        binary += LeDouble(y);
    std::string ascii = "curve 0\n1 1 10\n2 1.5 11\n3 2 12\n4 4 20\n5 4.5 21\ncurve 1\n1 7 30\n2 8 31\n";
    struct Case_t
    {
        const char* pszMode;
        std::string data;
        // X of the second point of curve 0's first segment, of the first point of its second
        // segment, and of curve 1's second point.
        double lfSecondX;
        double lfSecondSegmentX;
        double lfOtherSecondX;
    };
    const Case_t cases[] = {
        // The binary step is (last first X - first first X) / the longest segment: (4 - 1) / 3;
        // every segment starts at the first segment's X.
        {"BINARY", binary, 2.0, 1.0, 7.0},
        {"ASCII", ascii, 1.5, 4.0, 8.0},
    };
    for (const Case_t& c : cases)
    {
        ASSERT_EQ(Read(Spectroscopy(c.pszMode, chunks, c.data)), GRAPH_READ_OK) << c.pszMode;
        ASSERT_EQ(m_graphs.GetSize(), 2) << c.pszMode;
        const auto* pFirst = dynamic_cast<const CCurveFZ*>(m_graphs[0]);
        const auto* pSecond = dynamic_cast<const CCurveFZ*>(m_graphs[1]);
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pSecond, nullptr);
        ASSERT_EQ(pFirst->GetNumberOfLines(), 2);
        EXPECT_EQ(pFirst->GetNumberOfPoints(0), 3);
        EXPECT_EQ(pFirst->GetNumberOfPoints(1), 2);
        EXPECT_EQ(pSecond->GetNumberOfLines(), 1);
        EXPECT_DOUBLE_EQ(pFirst->GetY(0, 2), 12.0) << c.pszMode;
        EXPECT_DOUBLE_EQ(pFirst->GetY(1, 1), 21.0) << c.pszMode;
        EXPECT_DOUBLE_EQ(pFirst->GetX(0, 1), c.lfSecondX) << c.pszMode;
        EXPECT_DOUBLE_EQ(pFirst->GetX(1, 0), c.lfSecondSegmentX) << c.pszMode;
        EXPECT_DOUBLE_EQ(pSecond->GetY(0, 1), 31.0) << c.pszMode;
        EXPECT_DOUBLE_EQ(pSecond->GetX(0, 1), c.lfOtherSecondX) << c.pszMode;
        EXPECT_EQ(pFirst->GetXUnit(), "\xB5m");
        EXPECT_EQ(pFirst->GetYUnit(), "nm");
        EXPECT_EQ(pSecond->GetYUnit(), "V");
    }
    // A curve of one segment steps by 0 in binary data; the second Y channel without chunks ends
    // the curves, fewer than the format table was told.
    ASSERT_EQ(Read(Spectroscopy("BINARY", {"0 2 0 0 5"}, LeDouble(1) + LeDouble(2))), GRAPH_READ_PARTIAL);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_DOUBLE_EQ(dynamic_cast<const CCurveFZ*>(m_graphs[0])->GetX(0, 1), 5.0);
}

TEST_F(PicoViewReadersTest, DamagedSpectroscopyFilesAreRefused)
{
    const std::string two = LeDouble(1) + LeDouble(2);
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"no chunk lines", Spectroscopy("BINARY", {}, two)},
        {"a chunk of four numbers", Spectroscopy("BINARY", {"0 2 0 0"}, two)},
        {"an unknown mode", Spectroscopy("BINARY_32", {"0 2 0 0 1"}, two)},
        {"points beyond the end", Spectroscopy("BINARY", {"0 2000000 0 0 1"}, two)},
        {"a negative count", Spectroscopy("BINARY", {"0 -2 0 0 1"}, two)},
        {"a text point of two numbers", Spectroscopy("ASCII", {"0 2 0 0 1"}, "skip\n1 2 3\n1 2\n")},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}
