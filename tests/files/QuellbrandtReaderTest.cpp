#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/QuellbrandtHeader.h"
#include "foundation/ImageHeader.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
struct QuellbrandtLayout_t
{
    std::string section = "[Parameter]";
    std::vector<std::string> lines = {"Num.X=3", "Num.Y=2", "Channels=1"};
    // The values of every channel as stored: rows from the last, each from its last column.
    std::vector<double> values = {1, 2, 3, 4, 5, 6};
};

std::string Values(const QuellbrandtLayout_t& layout)
{
    std::string data;
    for (const double value : layout.values)
        data += layout.section == "[Parameter]"
                    ? Le16(static_cast<unsigned>(static_cast<int>(value)) & 0xFFFF)
                    : LeFloat(static_cast<float>(value));
    return data;
}

std::string MakeQuellbrandt(const QuellbrandtLayout_t& layout)
{
    std::string file = layout.section + "\r\n";
    for (const std::string& line : layout.lines)
        file += line + "\r\n";
    file += "\r\nComment=free text\r\n";
    if (layout.section == "[Paramco32]")
    {
        file.resize(16384, ' ');
        const std::string raw = std::string(4, '\0') + Values(layout);
        uLongf length = compressBound(static_cast<uLong>(raw.size()));
        std::string compressed(length, '\0');
        compress(reinterpret_cast<Bytef*>(compressed.data()), &length,
                 reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
        compressed.resize(length);
        return file + compressed;
    }
    return file + "DATA" + std::string(layout.section == "[Parameter]" ? 2 : 4, '\x55') + Values(layout);
}

class QuellbrandtReaderTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
    }
    int Read(const std::string& bytes, CGraphArray* pGraphs, bool bWatch = false)
    {
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(CString(m_folder.WriteFile("scan.stm", bytes).c_str())));
        std::unique_ptr<CAllocationWatch> pWatch(bWatch ? new CAllocationWatch : nullptr);
        CGraphReaderContext context;
        const int iResult = GetGraphReader()->ReadGraphs(&stream, pGraphs, &context);
        if (pWatch)
        {
            pWatch->Stop();
            m_largest = pWatch->GetLargest();
        }
        return iResult;
    }
    static CImageSTM* Image(const CGraphArray& graphs, int i) { return dynamic_cast<CImageSTM*>(graphs[i]); }
    static void Delete(CGraphArray* pGraphs)
    {
        for (int i = 0; i < pGraphs->GetSize(); ++i)
            delete pGraphs->GetAt(i);
        pGraphs->RemoveAll();
    }
    CTemporaryFolder m_folder;
    std::size_t m_largest = 0;
};
} // namespace

TEST(QuellbrandtHeaderTest, TheChannelCountComesFromTheFirstChannelsLine)
{
    struct Case_t
    {
        const char* pszText;
        int iCount;
    };
    const Case_t cases[] = {
        {"[Parameter]\nNum.X=4\nChannels=3\nChannels=5\n", 3},
        {"[Parameter]\nChannels / Channels=7 channels\n", 7},
        {"[Parameter]\nchannels=3\n", 0},
        {"[Parameter]\nchannels=3\nChannels=2\n", 2},
        {"[Parameter]\nChannels=none\n", 0},
        {"[Parameter]\nChannels=-2\n", 0},
        {"[Parameter]\nChannels=1e30\n", 0},
        {"[Parameter]\nNum.X=4\n", 0},
    };
    for (const Case_t& c : cases)
    {
        CStringStream stream{CString(c.pszText)};
        EXPECT_EQ(ReadChannelCount(&stream), c.iCount) << c.pszText;
        EXPECT_EQ(stream.GetPosition(), 0) << c.pszText;
    }
    EXPECT_EQ(ReadChannelCount(nullptr), 0);
}

TEST(QuellbrandtHeaderTest, TheZAmplitudeAndCalibrationFollowTheGainAndFactor)
{
    CImageSTM image;
    image.SetSize(1, 2);
    image.m_mxData[0][0] = 10.0;
    image.m_mxData[0][1] = 2.0;
    image.SetMaximum(10.0);
    image.SetMinimum(2.0);
    FillQuellbrandtHeader(&image, 2.0, 150.0, CMeasure(512.0, "nm"), 0.5);
    EXPECT_DOUBLE_EQ(image.GetZAmplitude().GetValue("nm"), 8.0);
    // The header keeps six significant digits.
    EXPECT_NEAR(image.GetZCalibrationInUnit("\xC5/V"), 80.0 / 8.0 / 9.1552734375e-05, 2.0);
    EXPECT_DOUBLE_EQ(image.GetXAmplitude().GetValue("nm"), 512.0);
    EXPECT_DOUBLE_EQ(image.GetYAmplitude().GetValue("nm"), 512.0);
    EXPECT_DOUBLE_EQ(image.GetZGain(), 2.0);
    CImageHeader* pHeader = image.GetHeader();
    EXPECT_DOUBLE_EQ(pHeader->GetMeasure("Control", "Topography Bias").GetValue("mV"), 150.0);
    EXPECT_EQ(pHeader->GetString("General Info", "Head type"), "STM");
    EXPECT_EQ(image.GetComments(), "Converted from Quellbrandt files");
    EXPECT_DOUBLE_EQ(image.GetXCalibrationInUnit("\xC5/V"), 1.0);

    CImageSTM flat;
    flat.SetSize(1, 2);
    flat.SetMaximum(4.0);
    flat.SetMinimum(4.0);
    FillQuellbrandtHeader(&flat, 1.0, 0.0, CMeasure(1.0, "nm"), 1.0);
    EXPECT_DOUBLE_EQ(flat.GetZCalibrationInUnit("nm/V"), 1.0);
}

TEST_F(QuellbrandtReaderTest, EachFormReadsItsChannelsWithBothAxesReversed)
{
    struct Case_t
    {
        const char* pszSection;
        std::vector<double> values;
    };
    const Case_t cases[] = {
        {"[Parameter]", {1, 2, 3, 4, 5, 6, -1, -2, -3, -4, -5, -6}},
        {"[Paramet32]", {0.5, 2, 3, 4, 5, 6.25, -1, -2, -3, -4, -5, -6}},
        {"[Paramco32]", {0.5, 2, 3, 4, 5, 6.25, -1, -2, -3, -4, -5, -6}},
    };
    for (const Case_t& c : cases)
    {
        QuellbrandtLayout_t layout;
        layout.section = c.pszSection;
        layout.lines = {"Num.X=3",   "Num.Y=2",      "Channels=2", "GainX=2",
                        "Delta X=4", "Dactonmx=0.5", "GainZ=3",    "BiasVoltage=-250"};
        layout.values = c.values;
        CGraphArray graphs;
        ASSERT_EQ(Read(MakeQuellbrandt(layout), &graphs), GRAPH_READ_OK) << c.pszSection;
        ASSERT_EQ(graphs.GetSize(), 2) << c.pszSection;
        for (int channel = 0; channel < 2; ++channel)
        {
            const CImageSTM* pImage = Image(graphs, channel);
            ASSERT_NE(pImage, nullptr);
            ASSERT_EQ(pImage->GetRows(), 2);
            ASSERT_EQ(pImage->GetColumns(), 3);
            const double* pStored = c.values.data() + 6 * channel;
            const double lfRange =
                *std::max_element(pStored, pStored + 6) - *std::min_element(pStored, pStored + 6);
            // The DAC range scales the raw values by the Z gain.
            const double lfScale = pImage->GetZAmplitude().GetValue("nm") / lfRange;
            EXPECT_DOUBLE_EQ(lfScale, 3.0) << c.pszSection;
            EXPECT_DOUBLE_EQ(pImage->m_mxData[1][2], pStored[0] * lfScale) << c.pszSection;
            EXPECT_DOUBLE_EQ(pImage->m_mxData[1][0], pStored[2] * lfScale) << c.pszSection;
            EXPECT_DOUBLE_EQ(pImage->m_mxData[0][2], pStored[3] * lfScale) << c.pszSection;
            EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 2 * 4 * 0.5 * 3) << c.pszSection;
            EXPECT_DOUBLE_EQ(pImage->GetHeader()->GetMeasure("Control", "Topography Bias").GetValue("mV"),
                             -250)
                << c.pszSection;
        }
        Delete(&graphs);
    }
}

TEST_F(QuellbrandtReaderTest, TheSecondFormsKeysAndItsAngstromFactors)
{
    QuellbrandtLayout_t layout;
    layout.lines = {
        "Num.X / Num.X=3", "Num.Y / Num.Y=2", "Channels / Channels=1", "Delta X / Delta X [Dac]=2",
        "Dacto[A]xy=10",   "GainZ / GainZ=1", "Dacto[A]z=20"};
    CGraphArray graphs;
    ASSERT_EQ(Read(MakeQuellbrandt(layout), &graphs), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 1);
    // 2 units a step of 1 nm each over 3 columns; Z: 5 units of 2 nm.
    EXPECT_DOUBLE_EQ(Image(graphs, 0)->GetXAmplitude().GetValue("nm"), 6.0);
    EXPECT_DOUBLE_EQ(Image(graphs, 0)->GetZAmplitude().GetValue("nm"), 10.0);
    Delete(&graphs);
}

TEST_F(QuellbrandtReaderTest, ALargeIntegerFileFillsTheLastRowsLastColumnFirst)
{
    QuellbrandtLayout_t layout;
    layout.lines = {"Num.X=256", "Num.Y=256", "Channels=2"};
    layout.values.resize(2 * 256 * 256);
    for (std::size_t i = 0; i < layout.values.size(); ++i)
        layout.values[i] = static_cast<double>(i % 4000);
    layout.values[0] = 7777;
    CGraphArray graphs;
    ASSERT_EQ(Read(MakeQuellbrandt(layout), &graphs), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 2);
    const CImageSTM* pFirst = Image(graphs, 0);
    EXPECT_EQ(pFirst->m_mxData[255][255], pFirst->GetMaximum());
    Delete(&graphs);
}

TEST_F(QuellbrandtReaderTest, DamagedFilesAreRefused)
{
    struct Case_t
    {
        const char* pszName;
        std::string bytes;
    };
    const auto With = [](const char* pszSection, std::vector<std::string> lines)
    {
        QuellbrandtLayout_t layout;
        layout.section = pszSection;
        layout.lines = std::move(lines);
        return MakeQuellbrandt(layout);
    };
    std::string exact = "[Paramco32]\r\nNum.X=3\r\nNum.Y=2\r\nChannels=1\r\n\r\n";
    exact.resize(16384, ' ');
    std::string garbage = "[Paramco32]\r\nNum.X=64\r\nNum.Y=64\r\nChannels=1\r\n\r\n";
    garbage.resize(16384 + 100, '\x33');
    const Case_t cases[] = {
        {"a channel line without a number", With("[Parameter]", {"Num.X=3", "Num.Y=2", "Channels=x"})},
        {"no columns", With("[Parameter]", {"Num.Y=2", "Channels=1"})},
        {"negative rows", With("[Parameter]", {"Num.X=3", "Num.Y=-2", "Channels=1"})},
        {"counts of 2^31 - 1", With("[Parameter]", {"Num.X=2147483647", "Num.Y=2147483647", "Channels=1"})},
        {"channels beyond the file", With("[Paramet32]", {"Num.X=3", "Num.Y=2", "Channels=2147483647"})},
        {"truncated", MakeQuellbrandt(QuellbrandtLayout_t()).substr(0, 60)},
        {"no data marker", "[Parameter]\r\nNum.X=3\r\nNum.Y=2\r\nChannels=1\r\n\r\n0123456789"},
        {"a compressed file of 16384 bytes", exact},
        {"compressed garbage", garbage},
        {"compressed channels beyond zlib's ratio",
         With("[Paramco32]", {"Num.X=65536", "Num.Y=65536", "Channels=1000"})},
    };
    for (const Case_t& c : cases)
    {
        CGraphArray graphs;
        EXPECT_EQ(Read(c.bytes, &graphs, true), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(graphs.GetSize(), 0) << c.pszName;
        // Nothing near what the counts ask for: the largest buffer is the file's or the
        // decompression's bound.
        EXPECT_LT(m_largest, 2 * c.bytes.size() * 1032 + 34000) << c.pszName;
        Delete(&graphs);
    }
}
