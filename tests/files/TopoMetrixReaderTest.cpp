#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
std::string& Put(std::string& bytes, std::size_t at, const std::string& field)
{
    if (bytes.size() < at + field.size())
        bytes.resize(at + field.size(), '\0');
    bytes.replace(at, field.size(), field);
    return bytes;
}

std::string Samples(const std::vector<unsigned>& samples)
{
    std::string bytes;
    for (unsigned sample : samples)
        bytes += Le16(sample);
    return bytes;
}

std::string TopoMetrixFile(int rows, int columns, const std::string& zUnit, const std::string& xyUnit,
                           const std::vector<unsigned>& samples)
{
    std::string bytes = "#R4.0\r\n";
    Put(bytes, 4, "600 data offset\r\nskipped\r\nskipped\r\n");
    Put(bytes, 406, Le32(static_cast<std::uint32_t>(rows)) + Le32(static_cast<std::uint32_t>(columns)));
    Put(bytes, 414, Le16(1000) + Le16(static_cast<unsigned>(-1000) & 0xFFFF));
    Put(bytes, 418,
        LeFloat(10.0F) + LeFloat(30.0F) + LeFloat(0.0F) + LeFloat(5.0F) + LeFloat(0.5F) + LeFloat(0.0F));
    Put(bytes, 450, zUnit);
    Put(bytes, 460, xyUnit);
    bytes.resize(600, '\0');
    return bytes + Samples(samples);
}

std::string SpmLabFile(int rows, int columns, const std::string& unit, const std::vector<unsigned>& samples)
{
    std::string bytes = "#R5.0\r\n";
    Put(bytes, 604, Le32(static_cast<std::uint32_t>(rows)) + Le32(static_cast<std::uint32_t>(columns)));
    Put(bytes, 616, LeDouble(0.0) + LeDouble(8.0) + LeDouble(1.0) + LeDouble(5.0) + LeDouble(0.25));
    Put(bytes, 672, unit);
    Put(bytes, 1848, LeDouble(1.5));
    bytes.resize(3144, '\0');
    return bytes + Samples(samples);
}

class TopoMetrixReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(TopoMetrixReaderTest, BothRevisionsStoreTheSamplesReversedWithTheirUnits)
{
    struct Case_t
    {
        const char* pszName;
        std::string bytes;
        const char* pszZUnit;
        const char* pszXYUnit;
        double lfZAmplitude;
        const char* pszComments;
    };
    const Case_t cases[] = {
        // (a - b) s + o = 2000 x 0.5.
        {"TopoMetrix nm", TopoMetrixFile(2, 2, "nm", "\xB5m", {1, 2, 3, 4}), "nm", "\xB5m", 1000.0,
         "Converted from TopoMetrix files"},
        {"TopoMetrix pm", TopoMetrixFile(2, 2, "pm", "nA", {1, 2, 3, 4}), "nm", "nA", 1000.0,
         "Converted from TopoMetrix files"},
        // (maximum - minimum) s = 3 x 0.25.
        {"SPMLab nm", SpmLabFile(2, 2, "nm/V", {1, 2, 3, 4}), "nm", "nm", 0.75,
         "Converted from SPMLab files"},
        {"SPMLab empty", SpmLabFile(2, 2, "", {1, 2, 3, 4}), "\xC5", "nm", 0.75,
         "Converted from SPMLab files"},
        {"SPMLab other", SpmLabFile(2, 2, "deg", {1, 2, 3, 4}), "deg", "deg", 0.75,
         "Converted from SPMLab files"},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read = Read("scan.tfr", c.bytes);
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        CImageSTM* pImage = read.Image(0);
        EXPECT_EQ(pImage->GetZUnit(), c.pszZUnit) << c.pszName;
        EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), c.pszXYUnit) << c.pszName;
        EXPECT_NEAR(pImage->GetZAmplitude().GetValue(c.pszZUnit), c.lfZAmplitude, 1e-9) << c.pszName;
        EXPECT_EQ(pImage->GetComments(), c.pszComments) << c.pszName;
        // Rows (4, 3) and (2, 1), scaled into the amplitude.
        const double lfScale = c.lfZAmplitude / 3.0;
        EXPECT_NEAR(pImage->m_mxData[0][0], 4 * lfScale, 1e-9) << c.pszName;
        EXPECT_NEAR(pImage->m_mxData[0][1], 3 * lfScale, 1e-9) << c.pszName;
        EXPECT_NEAR(pImage->m_mxData[1][1], 1 * lfScale, 1e-9) << c.pszName;
        EXPECT_EQ(pImage->GetHeadType(), "AFM");
    }
    const Read_t spmLab = Read("scan.tfr", SpmLabFile(2, 2, "nm", {1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(spmLab.Image(0)->GetSetPoint().GetValue("nA"), 1.5);
    EXPECT_DOUBLE_EQ(spmLab.Image(0)->GetXAmplitude().GetValue("nm"), 8.0);
    EXPECT_DOUBLE_EQ(spmLab.Image(0)->GetYAmplitude().GetValue("nm"), 4.0);
    EXPECT_EQ(spmLab.Image(0)->GetZCalibration().GetUnit(), "\xC5/V");
    const Read_t topoMetrix = Read("scan.tfr", TopoMetrixFile(2, 2, "nm", "nm", {1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(topoMetrix.Image(0)->GetXAmplitude().GetValue("nm"), 20.0);
    EXPECT_NEAR(topoMetrix.Image(0)->GetZCalibration().GetValue("\xC5/V") / (10000.0 * 65536.0 / 6.0 / 3.0),
                1.0, 1e-5);
}

TEST_F(TopoMetrixReaderTest, AShortBlockRepeatsItsLastSampleAndEmptyOrHugeSizesAreRefused)
{
    const Read_t read = Read("scan.tfr", SpmLabFile(2, 3, "nm", {1, 2, 7, 4}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    // Row 1 holds 7, 2, 1; row 0 the 4 in its last column, repeated to its first.
    const double lfScale = pImage->GetZAmplitude().GetValue("nm") / 6.0;
    EXPECT_NEAR(pImage->m_mxData[1][0], 7 * lfScale, 1e-9);
    EXPECT_NEAR(pImage->m_mxData[0][2], 4 * lfScale, 1e-9);
    EXPECT_NEAR(pImage->m_mxData[0][0], 4 * lfScale, 1e-9);
    ExpectRefused("scan.tfr",
                  {
                      {"TopoMetrix without rows and columns", TopoMetrixFile(0, 0, "nm", "nm", {1})},
                      {"TopoMetrix negative rows", TopoMetrixFile(-2, 2, "nm", "nm", {1})},
                      {"TopoMetrix 2^31 - 1", TopoMetrixFile(0x7FFFFFFF, 0x7FFFFFFF, "nm", "nm", {1})},
                      {"SPMLab more pixels than two a byte", SpmLabFile(4000, 4000, "nm", {1})},
                      {"SPMLab no columns", SpmLabFile(2, 0, "nm", {1})},
                      {"SPMLab cut in its header", SpmLabFile(2, 2, "nm", {}).substr(0, 700)},
                  });
}
