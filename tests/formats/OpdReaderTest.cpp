#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "formats/ForeignOpenTest.h"
#include "formats/OpdBytes.h"
#include "formats/opd/OpdReader.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;
using namespace opd_bytes;

class OpdReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes, int* pCount = nullptr) { return ReadAll("map.opd", bytes, pCount); }
};

TEST_F(OpdReaderTest, ArraysOfKnownNamesGiveHeightsInMetresAndIntensities)
{
    std::vector<OpdItem_t> items = Scalars();
    // An empty entry takes no room: the items after it start where the one before it ended.
    items.push_back({"Title", 5, "", 0});
    items.push_back({"Mult", OpdEntry_t::TYPE_INT16, Le16(2)});
    // Three columns of two rows; 32766 marks a pixel without a height.
    items.push_back({"OPD", OpdEntry_t::TYPE_ARRAY, Array(3, 2, 2, Int16s({1, 2, 3, 32766, 5, 6}))});
    items.push_back({"Unknown", OpdEntry_t::TYPE_ARRAY, Array(1, 1, 2, Int16s({9}))});
    items.push_back({"Intensity", OpdEntry_t::TYPE_ARRAY, Array(2, 1, 1, "\x05\xFB")});
    int nCount = 0;
    ASSERT_EQ(Read(OpdFile(items), &nCount), GRAPH_READ_OK);
    EXPECT_EQ(nCount, 2);
    ASSERT_EQ(m_graphs.GetSize(), 2);

    const CImageSTM* pHeights = Image(0);
    ASSERT_EQ(pHeights->GetRows(), 2);
    ASSERT_EQ(pHeights->GetColumns(), 3);
    // 632.8 nm over a multiplier of 2 for each stored unit; the first column stored is the last.
    const double lfScale = 3.164e-7;
    EXPECT_NEAR(pHeights->m_mxData[0][2], 1 * lfScale, 1e-12);
    EXPECT_NEAR(pHeights->m_mxData[1][2], 2 * lfScale, 1e-12);
    EXPECT_NEAR(pHeights->m_mxData[0][1], 3 * lfScale, 1e-12);
    EXPECT_NEAR(pHeights->m_mxData[0][0], 5 * lfScale, 1e-12);
    // The pixel without a height gets the mean of the others.
    EXPECT_NEAR(pHeights->m_mxData[1][1], (1 + 2 + 3 + 5 + 6) / 5.0 * lfScale, 1e-12);
    EXPECT_EQ(pHeights->GetZAmplitude().GetUnit(), "m");
    EXPECT_NEAR(pHeights->GetZAmplitude().GetValue("m"), 5 * lfScale, 1e-11);
    // 2 um pixels, no aspect: square ones.
    EXPECT_NEAR(pHeights->GetXAmplitude().GetValue("m"), 6e-6, 1e-12);
    EXPECT_NEAR(pHeights->GetYAmplitude().GetValue("m"), 4e-6, 1e-12);

    const CImageSTM* pIntensity = Image(1);
    ASSERT_EQ(pIntensity->GetColumns(), 2);
    EXPECT_DOUBLE_EQ(pIntensity->m_mxData[0][1], 5);
    EXPECT_DOUBLE_EQ(pIntensity->m_mxData[0][0], -5);
    EXPECT_EQ(pIntensity->GetZAmplitude().GetUnit(), "a.u.");
}

TEST_F(OpdReaderTest, FloatArraysMarkMissingHeightsFrom1e38)
{
    std::vector<OpdItem_t> items = Scalars(500);
    items.push_back({"Aspect", OpdEntry_t::TYPE_FLOAT, LeFloat(1.5F)});
    // A multiplier of the wrong type is left at 1.
    items.push_back({"Mult", OpdEntry_t::TYPE_FLOAT, LeFloat(4)});
    items.push_back({"RAW DATA", OpdEntry_t::TYPE_ARRAY, Array(2, 2, 4, Floats({2, 1e38F, 4, 6}))});
    items.push_back({"SAMPLE_DATA", OpdEntry_t::TYPE_ARRAY, Array(1, 2, 4, Floats({1e38F, 3e38F}))});
    ASSERT_EQ(Read(OpdFile(items)), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    EXPECT_NEAR(Image(0)->m_mxData[1][1], 4 * 5e-7, 1e-15);
    EXPECT_NEAR(Image(0)->m_mxData[0][1], 2 * 5e-7, 1e-15);
    EXPECT_NEAR(Image(0)->m_mxData[1][0], 6 * 5e-7, 1e-15);
    EXPECT_NEAR(Image(0)->m_mxData[0][0], 4 * 5e-7, 1e-15);
    EXPECT_NEAR(Image(0)->GetYAmplitude().GetValue("m"), 2 * 2e-6 * 1.5, 1e-12);
    // Without a valid pixel every one is 0.
    EXPECT_EQ(Image(1)->m_mxData[0][0], 0);
    EXPECT_EQ(Image(1)->m_mxData[1][0], 0);
}

TEST_F(OpdReaderTest, DamagedFilesAreRefusedWithinTheirSize)
{
    const auto With = [](std::vector<OpdItem_t> items) { return OpdFile(items); };
    const auto Plus = [](std::vector<OpdItem_t> items, const OpdItem_t& item)
    {
        items.push_back(item);
        return items;
    };
    const OpdItem_t good{"OPD", OpdEntry_t::TYPE_ARRAY, Array(1, 1, 2, Int16s({7}))};
    std::string strCut = OpdFile(
        Plus(Plus(Scalars(), good), {"Image", OpdEntry_t::TYPE_ARRAY, Array(2, 2, 2, Int16s({1, 2, 3, 4}))}));
    strCut.resize(strCut.size() - 3);
    std::string strHugeDirectory = OpdFile(Plus(Scalars(), good));
    strHugeDirectory.replace(20, 4, Le32(0x7FFFFFF8));
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        int iResult;
        int nGraphs;
    } cases[] = {
        {"no wavelength", With({{"Pixel_size", OpdEntry_t::TYPE_FLOAT, LeFloat(1)}, good}),
         GRAPH_READ_UNREADABLE, 0},
        {"a wavelength of the wrong type",
         With({{"Pixel_size", OpdEntry_t::TYPE_FLOAT, LeFloat(1)}, {"Wavelength", 6, Le16(600)}, good}),
         GRAPH_READ_UNREADABLE, 0},
        {"elements of 3 bytes, then a good array",
         With(Plus(Plus(Scalars(), {"OPD", OpdEntry_t::TYPE_ARRAY, Array(1, 1, 3, "abc")}), good)),
         GRAPH_READ_PARTIAL, 1},
        {"columns x rows beyond the item",
         With(Plus(Plus(Scalars(), {"OPD", OpdEntry_t::TYPE_ARRAY, Array(30000, 30000, 4, "")}), good)),
         GRAPH_READ_PARTIAL, 1},
        {"negative rows",
         With(Plus(Scalars(), {"OPD", OpdEntry_t::TYPE_ARRAY, Array(2, -2, 2, Int16s({1, 2}))})),
         GRAPH_READ_UNREADABLE, 0},
        {"a negative length", With(Plus(Plus(Scalars(), {"Note", 5, "", 0xFFFFFFFBLL}), good)),
         GRAPH_READ_UNREADABLE, 0},
        {"an item beyond the file", With(Plus(Plus(Scalars(), good), {"Image", 3, "", 0x7FFFFFFF})),
         GRAPH_READ_PARTIAL, 1},
        {"cut in the last array", strCut, GRAPH_READ_PARTIAL, 1},
        {"a directory beyond the file", strHugeDirectory, GRAPH_READ_UNREADABLE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), c.iResult);
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE);
        EXPECT_EQ(m_graphs.GetSize(), c.nGraphs);
    }
}

class OpdOpenTest : public ForeignOpenTest
{
};

TEST_F(OpdOpenTest, FileOpenGivesEveryImageOfTheFile)
{
    std::vector<OpdItem_t> items = Scalars();
    items.push_back({"OPD", OpdEntry_t::TYPE_ARRAY, Array(2, 2, 2, Int16s({1, 2, 3, 4}))});
    items.push_back({"Intensity", OpdEntry_t::TYPE_ARRAY, Array(2, 2, 1, "\x01\x02\x03\x04")});
    const std::vector<const CGraph*> graphs = Open(WriteData("map.opd", OpdFile(items)));
    ASSERT_EQ(graphs.size(), 2u);
    for (const CGraph* pGraph : graphs)
        EXPECT_TRUE(pGraph->IsImageSTM());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
