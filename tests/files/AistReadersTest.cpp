#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "files/AistBytes.h"
#include "files/AistChain.h"
#include "files/ForeignReadFixture.h"

using namespace aist_bytes;

namespace
{
const std::string SETTINGS = Block("settings", std::string(12, 'x'));

class AistReadersTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(AistReadersTest, EachRasterBlockIsAnImageTitledByItsNumberAndChannel)
{
    Raster_t second;
    second.channel = "Current";
    second.corners[0] = -1;
    second.corners[1] = 1;
    second.units[2] = "nA";
    second.pixels = {5, 6, 7, 8};
    const Read_t read = Read("sample.aist", ImageFile(SETTINGS + Block("raster", RasterBody(Raster_t{})) +
                                                      Block("raster", RasterBody(second))));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2u);
    CImageSTM* pFirst = read.Image(0);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_EQ(pFirst->GetRows(), 2);
    ASSERT_EQ(pFirst->GetColumns(), 2);
    // Rows in order, each from its last column.
    EXPECT_DOUBLE_EQ(pFirst->m_mxData[0][1], 1);
    EXPECT_DOUBLE_EQ(pFirst->m_mxData[0][0], 2);
    EXPECT_DOUBLE_EQ(pFirst->m_mxData[1][1], 3);
    EXPECT_DOUBLE_EQ(pFirst->m_mxData[1][0], 4);
    // x0 = 2, x1 = -3: 5 wide from -3; units taken from between brackets, or whole.
    EXPECT_EQ(pFirst->GetXAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pFirst->GetXAmplitude().GetValue("nm"), 5);
    EXPECT_DOUBLE_EQ(pFirst->GetXOffset().GetValue("nm"), -3);
    EXPECT_DOUBLE_EQ(pFirst->GetYAmplitude().GetValue("nm"), 4);
    EXPECT_DOUBLE_EQ(pFirst->GetYOffset().GetValue("nm"), 0);
    EXPECT_EQ(pFirst->GetZUnit(), "nm");
    CImageSTM* pSecond = read.Image(1);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->GetZUnit(), "nA");
    EXPECT_DOUBLE_EQ(pSecond->GetXOffset().GetValue("nm"), -1);
    EXPECT_DOUBLE_EQ(pSecond->m_mxData[1][0], 8);
    // The reader titles its images itself: the file name, the size, the number and channel.
    const std::string firstTitle = pFirst->GetTitle().GetString();
    const std::string secondTitle = pSecond->GetTitle().GetString();
    EXPECT_EQ(firstTitle.find((m_folder.Path() / "sample.aist").string()), 0u) << firstTitle;
    EXPECT_NE(firstTitle.find("Image 1:Topography"), std::string::npos) << firstTitle;
    EXPECT_NE(secondTitle.find("Image 2:Current"), std::string::npos) << secondTitle;
}

TEST_F(AistReadersTest, TheChainPassesOverSettingsAndEndsAtAnUnknownTagOrALengthThatDoesNotFit)
{
    struct Case_t
    {
        const char* pszName;
        std::string bytes;
        std::size_t nImages;
    };
    const std::string raster = Block("raster", RasterBody(Raster_t{}));
    // Without "scan" at 15 the chain starts at 1, where an "aist..." tag puts its text at 6.
    std::string fromOne = std::string(1, '\0') + Text("aistfile") + std::string(5, '\0') + raster;
    fromOne += std::string(256, '\0');
    const std::vector<Case_t> cases = {
        {"settings between two rasters", ImageFile(raster + SETTINGS + raster), 2},
        {"a chain from byte 1", fromOne, 1},
        {"an unknown tag after a raster", ImageFile(raster + Block("other", "") + raster), 1},
        {"a negative raster length after a raster", ImageFile(raster + Block("raster", "", -8) + raster), 1},
        {"a settings length beyond the file", ImageFile(raster + Block("settings", "", 100000) + raster), 1},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read = Read("chain.aist", c.bytes);
        EXPECT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        EXPECT_EQ(read.arrGraphs.size(), c.nImages) << c.pszName;
    }
}

TEST_F(AistReadersTest, TheRasterCountWalksTheChainAndRewinds)
{
    struct Case_t
    {
        const char* pszName;
        std::string bytes;
        int count;
    };
    const std::string raster = Block("raster", RasterBody(Raster_t{}));
    const std::vector<Case_t> cases = {
        {"settings between two rasters", ImageFile(raster + SETTINGS + raster), 2},
        {"an unknown first tag", ImageFile(Block("other", "") + raster), 0},
        {"a raster whose length runs beyond the file", ImageFile(Block("raster", "", 100000)), 0},
        {"a negative raster length after a raster", ImageFile(raster + Block("raster", "", -8)), 1},
        {"shorter than 256 bytes", ImageFile(raster).substr(0, 200), 0},
    };
    for (const Case_t& c : cases)
    {
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(CString(Write("count.aist", c.bytes).c_str()))) << c.pszName;
        stream.Seek(17, 0);
        EXPECT_EQ(CountAISTRasters(&stream), c.count) << c.pszName;
        if (c.bytes.size() >= 256)
        {
            EXPECT_EQ(stream.GetPosition(), 0) << c.pszName;
        }
    }
    EXPECT_EQ(CountAISTRasters(nullptr), 0);
}

TEST_F(AistReadersTest, DamagedImageFilesAreRefusedAndADamagedLaterRasterKeepsTheImagesBefore)
{
    auto raster = [](auto change)
    {
        Raster_t r;
        change(r);
        return ImageFile(Block("raster", RasterBody(r)));
    };
    ExpectRefused(
        "bad.aist",
        {
            {"negative columns", raster([](Raster_t& r) { r.columns = -2; })},
            {"no row", raster([](Raster_t& r) { r.rows = 0; })},
            {"2^31 - 1 rows", raster([](Raster_t& r) { r.rows = 0x7FFFFFFF; })},
            {"pixels beyond the file", raster([](Raster_t& r) { r.columns = 40; })},
            // A block shorter than its pixels could let the next block read them again.
            {"pixels beyond their block",
             ImageFile(Block("raster", RasterBody(Raster_t{}),
                             static_cast<std::int32_t>(RasterBody(Raster_t{}).size()) - 8))},
            {"a raster length beyond the file", ImageFile(Block("raster", RasterBody(Raster_t{}), 1 << 30))},
            {"cut in its header", ImageFile(Block("raster", RasterBody(Raster_t{}))).substr(0, 120)},
            {"no raster", ImageFile(SETTINGS)},
            {"an unknown first tag", ImageFile(Block("other", "") + Block("raster", RasterBody(Raster_t{})))},
            {"garbage", std::string(10, '\0') + Text("scanfile") + std::string(300, '\xA5')},
        });
    // The second raster's pixels do not fit: the first image stays, the read is partial.
    Raster_t wide;
    wide.columns = 1000;
    const Read_t read = Read(
        "half.aist", ImageFile(Block("raster", RasterBody(Raster_t{})) + Block("raster", RasterBody(wide))));
    EXPECT_EQ(read.iResult, GRAPH_READ_PARTIAL);
    ASSERT_EQ(read.arrGraphs.size(), 1u);
    EXPECT_NE(read.Image(0), nullptr);
}

TEST_F(AistReadersTest, EachCurveBlockIsACurveTitledWithTheFileAndItsName)
{
    const std::string path =
        Write("spectra.aist", CurveFile(Block("curve", CurveBody("I(V)", 2, {-1, 1}, {3, 4})) +
                                        Block("curve", CurveBody("dI/dV", 3, {0, 1, 2}, {5, 6, 7}))));
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(path.c_str())));
    const std::string streamName = stream.GetStreamName().GetString();
    const Read_t read = ReadPath(path);
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2u);
    const auto* pFirst = dynamic_cast<const CCurve*>(read.arrGraphs[0].get());
    const auto* pSecond = dynamic_cast<const CCurve*>(read.arrGraphs[1].get());
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // The table marks them converted behind the titles the reader gave.
    EXPECT_EQ(std::string(pFirst->GetTitle().GetString()).find(streamName + " - I(V)"), 0u);
    EXPECT_EQ(std::string(pSecond->GetTitle().GetString()).find(streamName + " - dI/dV"), 0u);
    ASSERT_EQ(pFirst->GetNumberOfPoints(0), 2);
    EXPECT_DOUBLE_EQ(pFirst->GetX(0, 0), -1);
    EXPECT_DOUBLE_EQ(pFirst->GetY(0, 1), 4);
    ASSERT_EQ(pSecond->GetNumberOfPoints(0), 3);
    EXPECT_DOUBLE_EQ(pSecond->GetX(0, 2), 2);
    EXPECT_DOUBLE_EQ(pSecond->GetY(0, 2), 7);
    EXPECT_EQ(pSecond->GetComments(), "Converted from AIST files");
}

TEST_F(AistReadersTest, DamagedCurveFilesAreRefused)
{
    auto curve = [](std::int32_t points, std::optional<std::int32_t> length = {}) {
        return CurveFile(Block("curve", CurveBody("c", points, {1, 2}, {3, 4}), length));
    };
    ExpectRefused(
        "bad.aist",
        {
            {"negative points", curve(-2)},
            {"no point", curve(0)},
            {"2^31 - 1 points", curve(0x7FFFFFFF)},
            {"points beyond the file", curve(50)},
            {"points beyond their block",
             CurveFile(Block("curve", CurveBody("c", 2, {1, 2}, {3, 4}),
                             static_cast<std::int32_t>(CurveBody("c", 2, {1, 2}, {3, 4}).size()) - 8))},
            // The length's first byte ends the tag the detector sees, so a longer one is not the format.
            {"a block length beyond the file", curve(2, 0xFFFFFF)},
            {"cut in its points", curve(2).substr(0, 90)},
        });
}
