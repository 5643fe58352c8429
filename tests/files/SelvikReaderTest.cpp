#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"
#include "foundation/ImageHeader.h"

using namespace foreign_bytes;

namespace
{
struct SelvikLayout_t
{
    std::string strVolume = "2 * 3";
    std::string strXUnit = "nm";
    std::string strXNumbers = "0 100 0";
    std::string strZRange = "5";
    std::string strZNumbers;
    std::string strStm = "0.5 1.2 10 1";
    bool bZData = true;
    bool bVolume = true;
};

std::string SelvikHeader(const SelvikLayout_t& layout)
{
    std::string text = ":STM data\r\n  format version\r\n 2.1\r\n:date; time\r\n12.03.2001\r\n10:15\r\n"
                       ":sample name\r\ngold\r\n";
    if (layout.bVolume)
        text += ":data volume(x*y)\r\n" + layout.strVolume + "\r\n";
    text +=
        ":x_data -> unit; start; end; log flag\r\n" + layout.strXUnit + "\r\n" + layout.strXNumbers + "\r\n";
    text += ":y_data -> unit; start; end; inequality flag; log flag\n nm\n10 60 0 0\n";
    if (layout.bZData)
        text += ":z_data -> unit; max; mini; (max; mini)(before conversion); log flag\r\nnm\r\n" +
                (layout.strZNumbers.empty() ? "5 -5 " + layout.strZRange + " -5 0" : layout.strZNumbers) +
                "\r\n";
    text += ":stm voltage; current; scan time; accum\r\n" + layout.strStm + "\r\n";
    text += ":stm voltage unit; stm current unit; A/D name\r\nV\r\nnA\r\nTunnel current\r\n";
    return text;
}

// Codes in file order: the first is the last row's last column.
std::string Codes(const std::vector<unsigned>& codes)
{
    std::string bytes;
    for (unsigned code : codes)
        bytes += Le16(code);
    return bytes;
}

const std::vector<unsigned> CODES = {0, 16384, 32768, 49152, 65535, 32768};

class SelvikReaderTest : public ForeignReadFixture
{
protected:
    Read_t ReadPair(const SelvikLayout_t& layout, const std::string& data = Codes(CODES))
    {
        Write("scan.dat", data);
        return Read("scan.inf", SelvikHeader(layout));
    }
};
} // namespace

TEST_F(SelvikReaderTest, TheCodesOfTheDataFileBesideItStandTurnedAndBecomeHeights)
{
    const Read_t read = ReadPair(SelvikLayout_t());
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 1U);
    CImageSTM* pImage = read.Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // z(code) = 10 code / 65536 - 5; the amplitude is kept to six digits.
    const auto Z = [](double code) { return 10.0 * code / 65536.0 - 5.0; };
    EXPECT_NEAR(pImage->m_mxData[1][2], Z(0), 1e-5);
    EXPECT_NEAR(pImage->m_mxData[1][1], Z(16384), 1e-5);
    EXPECT_NEAR(pImage->m_mxData[1][0], Z(32768), 1e-5);
    EXPECT_NEAR(pImage->m_mxData[0][2], Z(49152), 1e-5);
    EXPECT_NEAR(pImage->m_mxData[0][1], Z(65535), 1e-5);
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("nm"), Z(65535) - Z(0), 1e-5);
    EXPECT_EQ(pImage->GetZUnit(), "nm");
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 100.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 50.0);
    CImageHeader* pHeader = pImage->GetHeader();
    EXPECT_EQ(pHeader->GetString("Miscellaneous", "format version"), " 2.1");
    EXPECT_EQ(pHeader->GetString("Miscellaneous", ":date; time"), "12.03.2001 10:15");
    EXPECT_EQ(pHeader->GetString("Miscellaneous", ":sample name"), "gold");
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue("V"), 0.5);
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue("nA"), 1.2);
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Tunnel current");
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    EXPECT_EQ(pImage->GetComments(), "Converted from Selvik Laboratory files");
    EXPECT_DOUBLE_EQ(pImage->GetZCalibration().GetValue("nm/V"), 1.0);
    EXPECT_DOUBLE_EQ(pImage->GetSignalGain(), 100.0);
}

TEST_F(SelvikReaderTest, TheZRangeAndTheUnitLinesSetTheFactorAndTheUnits)
{
    struct Case_t
    {
        const char* pszRange;
        const char* pszXUnit;
        double lfFactor;
        const char* pszXUnitRead;
    };
    const Case_t cases[] = {
        {"5", "nm", 1.0, "nm"},     {"0.5", "nm", 10.0, "nm"}, {"0.25", "V", 10.0, "V"},
        {"0.1", "V ", 100.0, "nm"}, {"7", "nm", 1.0, "nm"},    {"1.25", "nm", 1.0, "nm"},
    };
    for (const Case_t& c : cases)
    {
        SelvikLayout_t layout;
        layout.strZRange = c.pszRange;
        layout.strXUnit = c.pszXUnit;
        const Read_t read = ReadPair(layout);
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszRange;
        EXPECT_NEAR(read.Image(0)->GetZAmplitude().GetValue("nm"), c.lfFactor * 10.0 * 65535.0 / 65536.0,
                    1e-5 * c.lfFactor)
            << c.pszRange;
        EXPECT_EQ(read.Image(0)->GetXAmplitude().GetUnit(), c.pszXUnitRead) << c.pszXUnit;
    }
    // Without a z_data marker the factor is 1.
    SelvikLayout_t layout;
    layout.bZData = false;
    const Read_t read = ReadPair(layout);
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    EXPECT_NEAR(read.Image(0)->GetZAmplitude().GetValue("nm"), 10.0 * 65535.0 / 65536.0, 1e-5);
}

TEST_F(SelvikReaderTest, TheDataVolumeGivesRowsThenColumns)
{
    SelvikLayout_t layout;
    layout.strVolume = "256 128";
    const Read_t read = ReadPair(layout, std::string(256 * 128 * 2, '\x01'));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    EXPECT_EQ(read.Image(0)->GetRows(), 256);
    EXPECT_EQ(read.Image(0)->GetColumns(), 128);
}

TEST_F(SelvikReaderTest, DamagedPairsAreRefused)
{
    struct Case_t
    {
        const char* pszName;
        SelvikLayout_t layout;
        std::string data;
    };
    std::vector<Case_t> cases;
    const auto With = [](auto change)
    {
        SelvikLayout_t layout;
        change(layout);
        return layout;
    };
    cases.push_back({"a data file shorter than its image", SelvikLayout_t(), Codes({1, 2, 3, 4, 5})});
    cases.push_back({"no data volume", With([](SelvikLayout_t& l) { l.bVolume = false; }), Codes(CODES)});
    cases.push_back({"zero rows", With([](SelvikLayout_t& l) { l.strVolume = "0 3"; }), Codes(CODES)});
    cases.push_back(
        {"negative columns", With([](SelvikLayout_t& l) { l.strVolume = "2 -3"; }), Codes(CODES)});
    cases.push_back({"2^31 - 1 rows", With([](SelvikLayout_t& l) { l.strVolume = "2147483647 2147483647"; }),
                     Codes(CODES)});
    cases.push_back({"one x number", With([](SelvikLayout_t& l) { l.strXNumbers = "5"; }), Codes(CODES)});
    cases.push_back({"two z numbers", With([](SelvikLayout_t& l) { l.strZNumbers = "5 -5"; }), Codes(CODES)});
    cases.push_back({"one stm number", With([](SelvikLayout_t& l) { l.strStm = "0.5"; }), Codes(CODES)});
    for (const Case_t& c : cases)
    {
        Write("scan.dat", c.data);
        const std::string header = SelvikHeader(c.layout);
        ExpectRefused("scan.inf", {{c.pszName, header}});
    }
    // A name of fewer than three letters takes no data file from the name of its folder: "in/xy"
    // would otherwise read "indat" beside the folder.
    ASSERT_TRUE(std::filesystem::create_directory(m_folder.Path() / "in"));
    Write("indat", Codes(CODES));
    ExpectRefused("in/xy", {{"a name of two letters", SelvikHeader(SelvikLayout_t())}});
    // Without its data file the header alone is refused.
    ExpectRefused("alone.inf", {{"no data file", SelvikHeader(SelvikLayout_t())}});
    ExpectRefused("cut.inf",
                  {{"a header that ends in a marker", ":STM data\r\n:z_data -> unit; max; mini; "
                                                      "(max; mini)(before conversion); log flag\r\n"}});
}
