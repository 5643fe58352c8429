#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/CurveIV.h"
#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
std::string Record(const std::string& text)
{
    return Le32(static_cast<std::uint32_t>(text.size())) + text;
}

// The header with the line at 48, the counts, 8 bytes skipped before the samples, the samples,
// the 4 bytes after them and the records.
std::string OxfordBytes(const std::string& line, int rows, int columns, int points,
                        const std::vector<int>& samples, const std::string& records)
{
    std::string bytes(1292, '\0');
    bytes.replace(0, 18, "Oxford Instruments");
    bytes.replace(48, line.size() + 1, line + "\n");
    bytes.replace(1048, 8,
                  Le32(static_cast<std::uint32_t>(rows)) + Le32(static_cast<std::uint32_t>(columns)));
    bytes.replace(1084, 4, Le32(static_cast<std::uint32_t>(points)));
    bytes.replace(1288, 4, Le32(8));
    bytes += std::string(8, '\0');
    for (int sample : samples)
        bytes += Le16(static_cast<unsigned>(sample));
    return bytes + "TAIL" + records;
}

const std::string IMAGE_RECORDS =
    Record("No. Lines: 2") + Record("No. Points/Line: 3") + Record("Scan Area: 500.0 nm x 0.25 \xB5m") +
    Record("Tunnel Current: 0.8 pA") + Record("Tip Bias: 250") +
    Record("Z Min Value: -100 (nm), Z Max Value: 0.1 (\xB5m)") + Record("ADC (Z) Min: -32768 to 32767");

class OxfordReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(OxfordReaderTest, AnImageTakesItsRecordsAndStoresEachRowFromItsLastColumn)
{
    const Read_t read =
        Read("scan.oxf", OxfordBytes("STM Image", 2, 3, 0, {32767, 0, -32768, 1, 2, 3}, IMAGE_RECORDS));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // -100 to 100 nm over the whole ADC range; the first sample lands in the last column.
    EXPECT_NEAR(pImage->m_mxData[0][2], 100.0, 1e-3);
    EXPECT_NEAR(pImage->m_mxData[0][0], -100.0, 1e-3);
    EXPECT_NEAR(pImage->m_mxData[0][1], -100.0 + 32768.0 * 200.0 / 65535.0, 1e-7);
    EXPECT_EQ(pImage->GetZUnit(), "nm");
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("nm"), 200.0, 1e-3);
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Topography");
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "nm");
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 500.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 250.0);
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue("pA"), 0.8);
    // A bias without a unit is in mV.
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBiasInUnit("mV"), 250.0);
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    const double lfZCalibration = 2000.0 / (200.0 * 3.0 / 32768.0);
    EXPECT_NEAR(pImage->GetZCalibrationInUnit("\xC5/V"), lfZCalibration, lfZCalibration * 1e-5);
}

TEST_F(OxfordReaderTest, RecordsAreCutAtTheirLengthAndLongOnesAtNinetyNineBytes)
{
    struct Case_t
    {
        const char* pszName;
        std::string records;
        double lfZMaximum;
    };
    const std::string lines = Record("No. Lines: 1") + Record("No. Points/Line: 2");
    // A record of 150 bytes whose last 51 look like a record: they are skipped whole.
    const std::string fake = Record("Data Maximum: x, 9 (V)") + std::string(25, ' ');
    const std::string longRecord = Record("Comment:" + std::string(91, ' ') + fake);
    const Case_t cases[] = {
        {"a record of 150 bytes",
         Record("Data Minimum: 0 (V)") + Record("Data Maximum: -, 5 (V)") + longRecord +
             Record("ADC Minimum: 0") + Record("ADC Maximum: 10"),
         5.0},
        {"a short record after a longer one",
         Record("Data Minimum: 0 (V)" + std::string(41, ' ')) + Record("Data Maximum: x, 2 (V)") +
             Record("ADC Minimum: 0") + Record("ADC Maximum: 10"),
         2.0},
        {"millivolts converted",
         Record("Data Minimum: 0 (V)") + Record("Data Maximum: x, 500 (mV)") + Record("ADC Minimum: 0") +
             Record("ADC Maximum: 10"),
         0.5},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read = Read("scan.oxf", OxfordBytes("Image", 1, 2, 0, {10, 0}, lines + c.records));
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        CImageSTM* pImage = read.Image(0);
        ASSERT_NE(pImage, nullptr) << c.pszName;
        EXPECT_EQ(pImage->GetAcquisitionChannel(), "Channel 4") << c.pszName;
        EXPECT_NEAR(pImage->m_mxData[0][1], c.lfZMaximum, 1e-5 * c.lfZMaximum) << c.pszName;
        EXPECT_NEAR(pImage->m_mxData[0][0], 0.0, 1e-9) << c.pszName;
    }
    // Without an ADC range the samples stay raw.
    const Read_t raw =
        Read("scan.oxf", OxfordBytes("Image", 1, 2, 0, {10, 0}, lines + Record("Data Minimum: 0 (V)")));
    ASSERT_NE(raw.Image(0), nullptr);
    EXPECT_NEAR(raw.Image(0)->m_mxData[0][1], 10.0, 1e-4);
}

TEST_F(OxfordReaderTest, ACurveSpacesItsPointsFromTheVoltageStart)
{
    std::vector<int> samples(100, 0);
    samples[99] = 1000;
    const std::string records = Record("Capture Type: Spectroscopy Current-Voltage") +
                                Record("No. Points: 100") + Record("Voltage Start: -1000 End: 1000") +
                                Record("Y Min Value: -2 to 2") + Record("ADC (Y) Min: -2000 to 2000");
    const Read_t read = Read("curve.oxf", OxfordBytes("Spectroscopy", 0, 0, 100, samples, records));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 1u);
    auto* pCurve = dynamic_cast<CCurveIV*>(read.arrGraphs[0].get());
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 100);
    EXPECT_DOUBLE_EQ(pCurve->GetXLine(0)[0], -1000.0);
    EXPECT_DOUBLE_EQ(pCurve->GetXLine(0)[1], -980.0);
    EXPECT_DOUBLE_EQ(pCurve->GetXLine(0)[99], 980.0);
    EXPECT_DOUBLE_EQ(pCurve->GetYLine(0)[0], 0.0);
    EXPECT_DOUBLE_EQ(pCurve->GetYLine(0)[99], 1.0);
    EXPECT_EQ(pCurve->GetXUnit(), "mV");
    EXPECT_EQ(pCurve->GetComments(), "Converted from Oxford files");

    // Another capture gives a plain curve.
    const Read_t other = Read("curve.oxf", OxfordBytes("Spectroscopy", 0, 0, 2, {1, 2},
                                                       Record("Capture Type: Spectroscopy Current-Distance") +
                                                           Record("No. Points: 2")));
    ASSERT_EQ(other.iResult, GRAPH_READ_OK);
    ASSERT_EQ(other.arrGraphs.size(), 1u);
    EXPECT_EQ(dynamic_cast<CCurveIV*>(other.arrGraphs[0].get()), nullptr);
}

TEST_F(OxfordReaderTest, DamagedFilesAreRefused)
{
    const std::vector<int> six = {1, 2, 3, 4, 5, 6};
    const std::string whole = OxfordBytes("Image", 2, 3, 0, six, IMAGE_RECORDS);
    std::string skipBeyond = whole;
    skipBeyond.replace(1288, 4, Le32(0x7FFFFFFF));
    ExpectRefused(
        "scan.oxf",
        {
            {"rows of the records not the header's", OxfordBytes("Image", 3, 2, 0, six, IMAGE_RECORDS)},
            {"no records", OxfordBytes("Image", 2, 3, 0, six, "")},
            {"counts beyond the file", OxfordBytes("Image", 2000, 3000, 0, six, IMAGE_RECORDS)},
            {"negative counts", OxfordBytes("Image", -2, -3, 0, six, IMAGE_RECORDS)},
            {"2^31 - 1 rows", OxfordBytes("Image", 0x7FFFFFFF, 1, 0, six, IMAGE_RECORDS)},
            {"data beyond the file", skipBeyond},
            {"bias without a number", OxfordBytes("Image", 2, 3, 0, six, IMAGE_RECORDS + Record("Tip Bias"))},
            {"scan area without x",
             OxfordBytes("Image", 2, 3, 0, six, Record("Scan Area: 5 nm") + IMAGE_RECORDS)},
            {"negative record length", OxfordBytes("Image", 2, 3, 0, six, Le32(0xFFFFFFF0) + IMAGE_RECORDS)},
            {"truncated header", whole.substr(0, 1100)},
            {"points beyond the file",
             OxfordBytes("Spectra", 0, 0, 100000, {1}, Record("No. Points: 100000"))},
            {"points not the header's", OxfordBytes("Spectra", 0, 0, 2, {1, 2}, Record("No. Points: 3"))},
            {"negative points", OxfordBytes("Spectra", 0, 0, -1, {1, 2}, Record("No. Points: -1"))},
        });
}
