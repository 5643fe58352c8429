#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "files/OpdParser.h"
#include "files/ParserRegistration.h"
#include "formats/OpdBytes.h"
#include "foundation/ZoltStream.h"

using namespace opd_bytes;

namespace
{
// What the format table asked of the array builder.
struct OpdArrayCall_t
{
    CString strName;
    int iEntry = 0;
    LONGLONG llOffset = 0;
    double lfPixelSize = 0;
    double lfAspect = 0;
    double lfScale = 0;
    CString strUnit;
};
std::vector<OpdArrayCall_t> g_arrayCalls;
// Arrays of this name cannot be read.
const char* g_pszUnreadable = "";

// Records each call and answers a 1 x 1 image of the entry's name.
class CRecordingOpdParser : public COpdParser
{
public:
    CImageSTM* ReadOPDArray(CCommonStreamInterface*, const OpdEntry_t& entry, int iEntry, double lfPixelSize,
                            double lfAspect, double lfScale, const CString& strUnit) override
    {
        g_arrayCalls.push_back(
            {entry.m_strName, iEntry, entry.m_llOffset, lfPixelSize, lfAspect, lfScale, strUnit});
        if (entry.m_strName == g_pszUnreadable)
            return nullptr;
        auto* pImage = new CImageSTM();
        pImage->SetSize(1, 1);
        pImage->m_mxData[0][0] = 1.0;
        pImage->SetTitle(entry.m_strName);
        return pImage;
    }
};

std::unique_ptr<COpdParser> MakeRecordingParser()
{
    return std::make_unique<CRecordingOpdParser>();
}

class OpdDirectoryWalkTest : public GraphsReadFixture
{
protected:
    void SetUp() override
    {
        GraphsReadFixture::SetUp();
        g_arrayCalls.clear();
        g_pszUnreadable = "";
        CParserRegistration<COpdParser>::SetMaker(&MakeRecordingParser);
    }
    void TearDown() override
    {
        CParserRegistration<COpdParser>::SetMaker(nullptr);
        GraphsReadFixture::TearDown();
    }
};
} // namespace

TEST_F(OpdDirectoryWalkTest, EachArrayOfAKnownNameIsBuiltWithItsUnitAndTheFilesCalibration)
{
    const std::string array = Array(1, 1, 2, Int16s({7}));
    struct Case
    {
        const char* label;
        std::vector<OpdItem_t> extra;
        double lfAspect, lfHeightScale;
    } cases[] = {
        {"Mult 2 and Aspect 1.5",
         {{"Mult", OpdEntry_t::TYPE_INT16, Le16(2)}, {"Aspect", OpdEntry_t::TYPE_FLOAT, LeFloat(1.5F)}},
         1.5,
         632.8e-9 / 2},
        {"without Mult and Aspect", {}, 1.0, 632.8e-9},
        {"Mult 0 is no multiplier", {{"Mult", OpdEntry_t::TYPE_INT16, Le16(0)}}, 1.0, 632.8e-9},
        {"a Mult of the wrong type is not read",
         {{"Mult", OpdEntry_t::TYPE_FLOAT, LeFloat(2)}},
         1.0,
         632.8e-9},
    };
    for (const Case& c : cases)
    {
        g_arrayCalls.clear();
        std::vector<OpdItem_t> items = Scalars();
        items.insert(items.end(), c.extra.begin(), c.extra.end());
        // An entry of no data in the middle takes no room and is not listed.
        items.push_back({"OPD", OpdEntry_t::TYPE_ARRAY, array});
        items.push_back({"Empty", OpdEntry_t::TYPE_ARRAY, ""});
        items.push_back({"Unknown", OpdEntry_t::TYPE_ARRAY, array});
        items.push_back({"Intensity", OpdEntry_t::TYPE_ARRAY, array});
        items.push_back({"RAW DATA", OpdEntry_t::TYPE_INT16, Le16(1)});
        const std::string file = OpdFile(items);
        EXPECT_EQ(Count("map.opd", file), 2) << c.label;
        g_arrayCalls.clear();
        ASSERT_EQ(ReadAll("map.opd", file), GRAPH_READ_OK) << c.label;
        ASSERT_EQ(m_graphs.GetSize(), 2) << c.label;
        ASSERT_EQ(g_arrayCalls.size(), 2u) << c.label;
        const OpdArrayCall_t& heights = g_arrayCalls[0];
        const OpdArrayCall_t& intensities = g_arrayCalls[1];
        EXPECT_EQ(heights.strName, "OPD") << c.label;
        EXPECT_EQ(heights.strUnit, "m") << c.label;
        EXPECT_NEAR(heights.lfScale, c.lfHeightScale, 1e-13) << c.label;
        EXPECT_EQ(intensities.strName, "Intensity") << c.label;
        EXPECT_EQ(intensities.strUnit, "a.u.") << c.label;
        EXPECT_EQ(intensities.lfScale, 1.0) << c.label;
        for (const OpdArrayCall_t& call : g_arrayCalls)
        {
            EXPECT_NEAR(call.lfPixelSize, 2e-6, 1e-12) << c.label;
            EXPECT_NEAR(call.lfAspect, c.lfAspect, 1e-7) << c.label;
        }
        // The indexes and data positions of the listed entries: the empty one is not among them.
        const int nScalars = 2 + static_cast<int>(c.extra.size());
        EXPECT_EQ(heights.iEntry, nScalars) << c.label;
        EXPECT_EQ(intensities.iEntry, nScalars + 2) << c.label;
        EXPECT_EQ(intensities.llOffset - heights.llOffset, 2 * static_cast<LONGLONG>(array.size()))
            << c.label;
        EXPECT_EQ(static_cast<std::size_t>(intensities.llOffset + array.size() + 2), file.size())
            << c.label << ": the intensities are the last data but the 16-bit value";
    }
}

TEST_F(OpdDirectoryWalkTest, TheWalkPassesOverArraysItCannotBuildAndStopsWhenTheOutputIsFull)
{
    std::vector<OpdItem_t> items = Scalars();
    for (const char* name : {"OPD", "SAMPLE_DATA", "Image"})
        items.push_back({name, OpdEntry_t::TYPE_ARRAY, Array(1, 1, 2, Int16s({7}))});
    g_pszUnreadable = "OPD";
    // Three arrays announced, two read.
    ASSERT_EQ(ReadAll("map.opd", OpdFile(items)), GRAPH_READ_PARTIAL);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    EXPECT_EQ(g_arrayCalls.size(), 3u);
    // Only the first graph wanted: the walk ends after the first image.
    g_arrayCalls.clear();
    g_pszUnreadable = "";
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(m_folder.WriteFile("first.opd", OpdFile(items)).c_str())));
    CGraph* pGraph = nullptr;
    ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, -1), GRAPH_READ_OK);
    delete pGraph;
    EXPECT_EQ(g_arrayCalls.size(), 1u);
}

TEST_F(OpdDirectoryWalkTest, WithoutPixelSizeOrWavelengthOrABuilderTheFileIsRefused)
{
    const OpdItem_t heights{"OPD", OpdEntry_t::TYPE_ARRAY, Array(1, 1, 2, Int16s({7}))};
    const struct
    {
        const char* label;
        std::vector<OpdItem_t> items;
        int iCode;
    } cases[] = {
        {"no wavelength",
         {{"Pixel_size", OpdEntry_t::TYPE_FLOAT, LeFloat(1)}, heights},
         GRAPH_READ_UNREADABLE},
        {"a wavelength of 16 bits",
         {{"Pixel_size", OpdEntry_t::TYPE_FLOAT, LeFloat(1)},
          {"Wavelength", OpdEntry_t::TYPE_INT16, Le16(600)},
          heights},
         GRAPH_READ_UNREADABLE},
        {"no pixel size",
         {{"Wavelength", OpdEntry_t::TYPE_FLOAT, LeFloat(600)}, heights},
         GRAPH_READ_UNREADABLE},
    };
    for (const auto& c : cases)
    {
        g_arrayCalls.clear();
        EXPECT_EQ(ReadAll("map.opd", OpdFile(c.items)), c.iCode) << c.label;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.label;
        EXPECT_TRUE(g_arrayCalls.empty()) << c.label;
    }
    std::vector<OpdItem_t> items = Scalars();
    items.push_back(heights);
    CParserRegistration<COpdParser>::SetMaker(nullptr);
    EXPECT_EQ(ReadAll("map.opd", OpdFile(items)), GRAPH_READ_IMPORT_DISABLED);
}
