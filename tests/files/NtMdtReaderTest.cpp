#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/ZoltImage.h"
#include "files/ForeignReadFixture.h"
#include "files/NtMdtBytes.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"

using namespace ntmdt_bytes;

namespace
{
class NtMdtReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(NtMdtReaderTest, AScannedFrameStoresItsRowsRightToLeftInZStepsWithItsAxes)
{
    const Read_t read = Read("scan.mdt", MdtFile(0, {ScannedFrame(3, 2, {1, 2, 3, 4, 5, 6})}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 1U);
    CImageSTM* pImage = read.Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // 1, 2, 3 read right to left, times the Z step, without the Z offset.
    const double expected[2][3] = {{1.5, 1.0, 0.5}, {3.0, 2.5, 2.0}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pImage->m_mxData[r][c], expected[r][c], 1e-5) << r << " " << c;
    EXPECT_EQ(pImage->GetZUnit(), "nm");
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("nm"), 2.5, 1e-5);
    EXPECT_NEAR(
        pImage->GetHeader()->GetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_Z_OFFSET).GetValue("nm"),
        5.0, 1e-5);
    EXPECT_NEAR(pImage->GetXAmplitude().GetValue("\xB5m"), 6.0, 1e-5);
    EXPECT_NEAR(pImage->GetYAmplitude().GetValue("nm"), 6.0, 1e-5);
    EXPECT_NEAR(pImage->GetXOffset().GetValue("\xB5m"), 1.0, 1e-5);
    EXPECT_NEAR(pImage->GetYOffset().GetValue("nm"), -1.0, 1e-5);
    EXPECT_NEAR(pImage->GetSetPoint().GetValue("nA"), 0.25, 1e-6);
    EXPECT_NEAR(pImage->GetTopographyBias().GetValue("V"), -1.5, 1e-6);
    // 25 Angstroms over the 2.5 raw units of 3/32768 V each.
    EXPECT_EQ(pImage->GetZCalibration().GetUnit(), "\xC5/V");
    EXPECT_NEAR(pImage->GetZCalibration().GetValue("\xC5/V") / (25.0 / (2.5 * 3.0 / 32768.0)), 1.0, 1e-5);
    EXPECT_NEAR(pImage->GetXCalibration().GetValue("nm/V"), 100.0, 1e-9);
    EXPECT_EQ(pImage->GetComments(), "Converted from NT-MDT files");
    EXPECT_EQ(pImage->GetHeadType(), "AFM");
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Topography");

    // A Z unit that is no length takes 1 nm/V.
    const Read_t volts =
        Read("scan.mdt", MdtFile(0, {ScannedFrame(2, 1, {1, 2}, {0, 1, -1}, {0, 1, -1}, {0, 1, 2})}));
    ASSERT_EQ(volts.iResult, GRAPH_READ_OK);
    EXPECT_EQ(volts.Image(0)->GetZUnit(), "V");
    EXPECT_EQ(volts.Image(0)->GetZCalibration().GetUnit(), "nm/V");
    EXPECT_DOUBLE_EQ(volts.Image(0)->GetZCalibration().GetValue("nm/V"), 1.0);
}

TEST_F(NtMdtReaderTest, UnitCodesNameTheirUnitsAndAnyOtherIsAngstrom)
{
    const struct
    {
        int iCode;
        const char* pszUnit;
    } cases[] = {
        {-5, "m"},
        {-2, "\xB5m"},
        {-1, "nm"},
        {1, "nA"},
        {3, ""},
        {4, "KHz"},
        {6, "%"},
        {11, "\xB5s"},
        {12, "ns"},
        {22, "\xB5"
             "A"},
        {24, "pA"},
        {26, "mV"},
        {34, "pN"},
        // The codes the table leaves out.
        {0, "\xC5"},
        {15, "\xC5"},
        {19, "\xC5"},
        {-6, "\xC5"},
        {35, "\xC5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGraphReader::GetNtMdtUnitName(c.iCode), c.pszUnit) << c.iCode;
}

TEST_F(NtMdtReaderTest, AnMdaFrameScalesItsValuesOfEachTypeAndTakesItsAxesFromItsRecords)
{
    const Read_t read = Read("scan.mdt", MdtFile(0, {MdaFrame(FloatMda(3, 2, {1.5F, 0, 0, 0, 0, 2}))}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // 1.5 x 2 + 1, the row's first value in its last column.
    EXPECT_NEAR(pImage->m_mxData[0][2], 4.0, 1e-5);
    EXPECT_NEAR(pImage->m_mxData[0][0], 1.0, 1e-5);
    EXPECT_NEAR(pImage->m_mxData[1][0], 5.0, 1e-5);
    EXPECT_EQ(pImage->GetZUnit(), "nm");
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("nm"), 4.0, 1e-5);
    EXPECT_NEAR(pImage->GetXAmplitude().GetValue("\xB5m"), 1.0, 1e-6);
    EXPECT_NEAR(pImage->GetYAmplitude().GetValue("nm"), 4.0, 1e-6);
    EXPECT_NEAR(pImage->GetXOffset().GetValue("\xB5m"), 10.0, 1e-5);
    EXPECT_NEAR(pImage->GetYOffset().GetValue("nm"), -2.0, 1e-5);
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue("nA"), 0.0);
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue("V"), 0.0);

    // One value of each type, then a 0: raw x 2 + 1 in the last column, 1 in the first.
    const struct
    {
        int iType;
        std::string value;
        std::string zero;
        double lfPixel;
    } types[] = {
        {-1, "\xFD", std::string(1, '\0'), -5.0},
        {1, "\xC8", std::string(1, '\0'), 401.0},
        {-2, I16(-300), I16(0), -599.0},
        {2, Le16(60000), Le16(0), 120001.0},
        {-4, I32(-70000), I32(0), -139999.0},
        {4, Le32(3000000000U), Le32(0), 6000000001.0},
        {-8, Le64(static_cast<std::uint64_t>(-5)), Le64(0), -9.0},
        {-5892, LeFloat(1.5F), LeFloat(0), 4.0},
        {-13320, LeDouble(0.25), LeDouble(0), 1.5},
    };
    for (const auto& t : types)
    {
        Mda_t mda = FloatMda(2, 1, {});
        mda.measurands = {Record("nm", 2, 1, 0, t.iType)};
        mda.values = t.value + t.zero;
        const Read_t typed = Read("scan.mdt", MdtFile(0, {MdaFrame(mda)}));
        ASSERT_EQ(typed.iResult, GRAPH_READ_OK) << t.iType;
        EXPECT_NEAR(typed.Image(0)->m_mxData[0][1] / t.lfPixel, 1.0, 1e-5) << t.iType;
        EXPECT_NEAR(typed.Image(0)->m_mxData[0][0], 1.0, 1e-5) << t.iType;
    }
    // A type the format does not define reads nothing: the image stays 0.
    Mda_t unknown = FloatMda(2, 1, {});
    unknown.measurands = {Record("nm", 2, 1, 0, 7)};
    const Read_t zeros = Read("scan.mdt", MdtFile(0, {MdaFrame(unknown)}));
    ASSERT_EQ(zeros.iResult, GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(zeros.Image(0)->m_mxData[0][1], 0.0);
    EXPECT_DOUBLE_EQ(zeros.Image(0)->GetZAmplitude().GetValue("nm"), 0.0);
}

TEST_F(NtMdtReaderTest, TheFramesAreWalkedBySizeAndOnlyImageFramesGiveImages)
{
    // The detector counts the text frame too (its word at F + 26 is not 0): the read is whole.
    const std::string text = Frame(3, 0, std::string(40, 'x'));
    const std::string frames =
        ScannedFrame(2, 0, {}) + text + ScannedFrame(2, 1, {7, 8}) + MdaFrame(FloatMda(2, 1, {1, 2}));
    const Read_t read = Read("walk.mdt", MdtFile(3, {frames}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2U);
    EXPECT_NEAR(read.Image(0)->m_mxData[0][0], 4.0, 1e-5);
    EXPECT_NEAR(read.Image(1)->m_mxData[0][0], 5.0, 1e-5);
    EXPECT_NE(read.Image(0)->m_strTitle, read.Image(1)->m_strTitle);
    EXPECT_NE(read.Image(0)->m_strTitle.Find("walk"), -1);

    // An MDA frame without its second dimension is skipped, and the frames after it read: partial.
    Mda_t oneDimension = FloatMda(2, 1, {1, 2});
    oneDimension.dimensions.pop_back();
    const Read_t partial = Read("walk.mdt", MdtFile(4, {MdaFrame(oneDimension) + frames}));
    EXPECT_EQ(partial.iResult, GRAPH_READ_PARTIAL);
    EXPECT_EQ(partial.arrGraphs.size(), 2U);

    // The last index bounds the walk: frames behind it are not read.
    const Read_t first =
        Read("walk.mdt", MdtFile(0, {ScannedFrame(2, 1, {7, 8}) + ScannedFrame(2, 1, {1, 2})}));
    ASSERT_EQ(first.iResult, GRAPH_READ_OK);
    EXPECT_EQ(first.arrGraphs.size(), 1U);

    // A read of the first graph only takes one image of three.
    CZoltStream stream;
    const std::string three = ScannedFrame(2, 1, {1, 2});
    ASSERT_TRUE(stream.Open(CString(Write("three.mdt", MdtFile(2, {three + three + three})).c_str())));
    CGraph* pGraph = nullptr;
    int nGraphs = 0;
    ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, &nGraphs, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_OK);
    EXPECT_NE(pGraph, nullptr);
    EXPECT_EQ(nGraphs, 3);
    delete pGraph;
}

TEST_F(NtMdtReaderTest, DamagedFilesAreRefused)
{
    const std::string scanned = ScannedFrame(2, 2, {1, 2, 3, 4});
    Mda_t hugeAxis = FloatMda(2, 1, {1, 2});
    hugeAxis.dimensions[0] = Record("nm", 1, 0, 0x7FFFFFFE, 0);
    Mda_t wideAxis = FloatMda(2, 1, {1, 2});
    wideAxis.dimensions[0] = Record("nm", 1, 0, 65535, 0);
    Mda_t unknownWide = wideAxis;
    unknownWide.dimensions = {Record("nm", 1, 0, 65534, 0), Record("nm", 1, 0, 65534, 0)};
    unknownWide.measurands = {Record("nm", 1, 0, 0, 7)};
    Mda_t lowestAxis = FloatMda(2, 1, {1, 2});
    lowestAxis.dimensions[0] = Record("nm", 1, 0, 0, 0, -1, INT64_MIN);
    Mda_t shortRecord = FloatMda(2, 1, {1, 2});
    shortRecord.dimensions[1] = Record("nm", 1, 0, 0, 0, 40);
    Mda_t manyRecords = FloatMda(2, 1, {1, 2});
    manyRecords.llDimensions = 0x7FFFFFFF;
    Mda_t backward = FloatMda(2, 1, {1, 2});
    backward.llBlock = -200;
    ExpectRefused(
        "scan.mdt",
        {
            {"negative last index", MdtFile(-1, {scanned})},
            {"cut in its data", MdtFile(0, {scanned.substr(0, scanned.size() - 3)})},
            {"frame size 0", MdtFile(5, {Frame(0, VARIABLE, scanned.substr(22), 0)})},
            {"negative frame size", MdtFile(0, {Frame(0, VARIABLE, scanned.substr(22), -8)})},
            {"frame size 2^31 - 1", MdtFile(0, {Frame(0, VARIABLE, scanned.substr(22), 0x7FFFFFFF)})},
            {"rows and columns beyond the file", MdtFile(0, {ScannedFrame(65535, 65535, {1, 2})})},
            {"MDA axis of 2^31 - 1 points", MdtFile(0, {MdaFrame(hugeAxis)})},
            {"MDA axis beyond 16-bit counts", MdtFile(0, {MdaFrame(wideAxis)})},
            {"MDA unknown type, huge image", MdtFile(0, {MdaFrame(unknownWide)})},
            {"MDA axis from the lowest 64-bit index", MdtFile(0, {MdaFrame(lowestAxis)})},
            {"MDA record shorter than its fields", MdtFile(0, {MdaFrame(shortRecord)})},
            {"MDA 2^31 - 1 dimensions", MdtFile(0, {MdaFrame(manyRecords)})},
            {"MDA block backward", MdtFile(0, {MdaFrame(backward)})},
            {"MDA values beyond the file", MdtFile(0, {MdaFrame(FloatMda(200, 200, {1}))})},
            {"garbage", MdtFile(3, {std::string(300, '\x7F')})},
        });
}
