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
class ChannelAndBitmapReadersTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadFile("scan.dat", bytes); }
    const CImageSTM* Image(int i) const { return dynamic_cast<const CImageSTM*>(m_graphs[i]); }
    // A row of the image in the stored counts: the converter range scales them by one factor.
    static std::vector<double> Row(const CImageSTM& image, int r, double lfScale)
    {
        std::vector<double> row;
        for (int c = 0; c < image.GetColumns(); ++c)
            row.push_back(image.m_mxData[r][c] / lfScale);
        return row;
    }
};

std::string Lollypop(int rows, int columns, int channels, const std::vector<int>& values)
{
    std::string file(1024, '\0');
    const auto put = [&file](std::size_t at, const std::string& bytes)
    { file.replace(at, bytes.size(), bytes); };
    put(0, "\x67\x12\x54\x55");
    put(6, Le16(static_cast<unsigned>(rows) & 0xFFFF) + Le16(static_cast<unsigned>(columns) & 0xFFFF));
    put(12, Le16(static_cast<unsigned>(channels) & 0xFFFF));
    put(88, std::string("12.5\0junk 99", 12));
    put(106, std::string("7\0", 2));
    for (const int value : values)
        file += Le16(static_cast<unsigned>(value) & 0xFFFF);
    return file;
}
} // namespace

TEST_F(ChannelAndBitmapReadersTest, LollypopChannelsAreInterleavedPointByPoint)
{
    ASSERT_EQ(Read(Lollypop(2, 2, 2, {1, 10, 2, 20, 3, 30, 4, 40})), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const std::vector<double> rows[2][2] = {{{2, 1}, {4, 3}}, {{20, 10}, {40, 30}}};
    for (int channel = 0; channel < 2; ++channel)
    {
        const CImageSTM* pImage = Image(channel);
        ASSERT_NE(pImage, nullptr);
        const double lfSpan = channel == 0 ? 3.0 : 30.0;
        const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / lfSpan;
        EXPECT_EQ(Row(*pImage, 0, lfScale), rows[channel][0]) << channel;
        EXPECT_EQ(Row(*pImage, 1, lfScale), rows[channel][1]) << channel;
        EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xB5m"), 12.5);
        EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xB5m"), 7.0);
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("nm"), 1.0);
        EXPECT_HEADER_EQ(pImage->GetZCalibrationInUnit("\xC5/V"), 10.0 / (lfSpan * 3 / 32768));
        EXPECT_EQ(pImage->GetHeadType(), "STM");
        EXPECT_EQ(pImage->GetComments(), "Converted from Lollypop files");
    }
}

TEST_F(ChannelAndBitmapReadersTest, DamagedLollypopFilesAreRefused)
{
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"no rows", Lollypop(0, 2, 1, {1, 2})},
        {"negative columns", Lollypop(2, -2, 1, {1, 2})},
        {"no channels", Lollypop(1, 2, 0, {1, 2})},
        {"channels beyond the end", Lollypop(0x7FFF, 0x7FFF, 0x7FFF, {1, 2})},
        {"a header cut short", std::string("\x67\x12\x54\x55\0\0\x02", 7)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}

namespace
{
struct Pixel_t
{
    unsigned char b0;
    unsigned char b1;
    unsigned char b2;
};

// A CSPM bitmap: the bitmap header, width x height pixels of 3 bytes from 54, the trailer at S.
std::string Cspm(int width, int height, const std::vector<Pixel_t>& pixels, const std::string& trailer)
{
    std::string file = "BM" + Le32(static_cast<std::uint32_t>(width * height * 3 + 54)) + Le32(0) + Le32(54) +
                       Le32(40) + Le32(static_cast<std::uint32_t>(width)) +
                       Le32(static_cast<std::uint32_t>(height));
    file.resize(54, '\0');
    for (const Pixel_t& pixel : pixels)
        file += std::string{static_cast<char>(pixel.b0), static_cast<char>(pixel.b1),
                            static_cast<char>(pixel.b2)};
    return file + trailer;
}
} // namespace

TEST_F(ChannelAndBitmapReadersTest, ACspmBitmapCarriesHeightCodesInItsBlueAndGreenBytes)
{
    const std::vector<Pixel_t> pixels = {{0x34, 0x12, 0xFF}, {0, 0, 0}, {0xFF, 0xFF, 0}, {1, 0, 9}};
    const std::string trailer = "Version = CSPM 1\r\nScanSize = 5000 nm\r\n  HeightScale  =  65535nm \r\n"
                                "StartHeightScale=0 nm\r\nMaxValue=65535\r\nno equals here\r\n= 5\r\n";
    ASSERT_EQ(Read(Cspm(2, 2, pixels, trailer)), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CImageSTM* pImage = Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 2);
    // One nm per code; the first pixel of the file lands in the last column of row 0.
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][1], 0x1234);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][1], 65535);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][0], 1);
    EXPECT_EQ(pImage->GetZAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("nm"), 65535);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 5000);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 5000);
    EXPECT_TRUE(pImage->GetRelativeZValue());
    EXPECT_EQ(pImage->GetComments(), "Converted from Benyuan CSPM files");

    // A start height and a smaller largest code; a MaxValue of 0 counts as 65535.
    struct Case_t
    {
        const char* pszTrailer;
        double lfCode0;
        double lfCodeMax;
        bool bRelative;
    };
    const Case_t cases[] = {
        {"Version = CSPM\r\nHeightScale=250.5 nm\r\nStartHeightScale=0.5 nm\r\nMaxValue=65535\r\n", 0.5,
         250.5, true},
        {"Version = CSPM\r\nHeightScale=10 V\r\nMaxValue=0\r\n", 0.0, 10.0, false},
        {"Version = CSPM\r\nHeightScale=1 nm\r\nStartHeightScale=-1 nm\r\nMaxValue=32767.9\r\n", -1.0,
         -1.0 + 65535.0 * 2.0 / 32767.0, true},
    };
    for (const Case_t& c : cases)
    {
        ASSERT_EQ(Read(Cspm(2, 1, {{0, 0, 0}, {0xFF, 0xFF, 0}}, c.pszTrailer)), GRAPH_READ_OK)
            << c.pszTrailer;
        EXPECT_DOUBLE_EQ(Image(0)->m_mxData[0][1], c.lfCode0) << c.pszTrailer;
        EXPECT_NEAR(Image(0)->m_mxData[0][0], c.lfCodeMax, 1e-9) << c.pszTrailer;
        EXPECT_EQ(Image(0)->GetRelativeZValue(), c.bRelative) << c.pszTrailer;
    }
}

TEST_F(ChannelAndBitmapReadersTest, PaddedOrDamagedCspmBitmapsAreRefused)
{
    // Rows of 30 bytes need padding to 32: the size field is no CSPM bitmap's.
    std::string padded = Cspm(10, 10, std::vector<Pixel_t>(100, {1, 2, 3}), "Version = CSPM\r\n");
    padded.replace(2, 4, Le32(10 * 32 + 54));
    Read(padded);
    EXPECT_TRUE(m_graphs.GetSize() == 0 || Image(0) == nullptr ||
                Image(0)->GetComments() != "Converted from Benyuan CSPM files");

    // The format table lets through only sizes that fit the file; the reader checks them itself.
    const struct
    {
        const char* pszName;
        int iWidth;
        int iHeight;
    } cases[] = {
        {"no columns", 0, 2}, {"negative rows", 2, -1}, {"pixels beyond the end", 0x7FFFFFFF, 0x7FFFFFFF}};
    for (const auto& c : cases)
    {
        std::string file = Cspm(2, 1, {{1, 0, 0}, {2, 0, 0}}, "Version = CSPM\r\n");
        file.replace(
            18, 8, Le32(static_cast<std::uint32_t>(c.iWidth)) + Le32(static_cast<std::uint32_t>(c.iHeight)));
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(CString(m_folder.WriteFile("damaged.bmp", file).c_str())));
        CGraphReaderContext context;
        CGraphArray graphs;
        EXPECT_EQ(GetGraphReader()->ReadBenyuanCspmFile(&stream, &graphs, &context), GRAPH_READ_UNREADABLE)
            << c.pszName;
        EXPECT_EQ(graphs.GetSize(), 0) << c.pszName;
    }
}
