#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
class PicoViewImageReaderTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
    }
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
    int Read(const std::string& bytes)
    {
        Clear();
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(CString(m_folder.WriteFile("scan.mi", bytes).c_str())));
        CGraphReaderContext context;
        return GetGraphReader()->ReadGraphs(&stream, &m_graphs, &context);
    }
    const CImageSTM* Image(int i) const { return dynamic_cast<const CImageSTM*>(m_graphs[i]); }
    CTemporaryFolder m_folder;
    CGraphArray m_graphs;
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

TEST_F(PicoViewImageReaderTest, EachModeStoresItsBuffersInItsOrder)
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

TEST_F(PicoViewImageReaderTest, FilesWhoseBuffersDoNotAddUpAreRefused)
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
