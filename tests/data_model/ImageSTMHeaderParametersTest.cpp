#include <gtest/gtest.h>

#include <functional>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/StringStream.h"

TEST(ImageSTMHeaderParametersTest, MeasurementParametersAreWrittenAndReadBack)
{
    const struct
    {
        std::function<void(CImageSTM&)> set;
        const char* section;
        const char* key;
        const char* text;
    } cases[] = {
        {[](CImageSTM& i) { i.SetScanSpeed(CMeasure(1.5, "Hz")); }, "Miscellaneous", "Scan Speed", "1.5 Hz"},
        {[](CImageSTM& i) { i.SetSPMMethod("STM"); }, "Measurement parameters", "SPM Method", "STM"},
        {[](CImageSTM& i) { i.SetDualMode("Off"); }, "Measurement parameters", "Dual mode", "Off"},
        {[](CImageSTM& i) { i.SetGapVoltage(CMeasure(-0.25, "V")); }, "Measurement parameters", "Gap Voltage",
         "-0.25 V"},
        {[](CImageSTM& i) { i.SetFeedbackSet(CMeasure(1.2345678e-10, "A")); }, "Measurement parameters",
         "Feedback Set", "1.23457e-10 A"},
        {[](CImageSTM& i) { i.SetLoopGain(CMeasure(12.5, "%")); }, "Measurement parameters", "Loop Gain",
         "12.5 %"},
        {[](CImageSTM& i) { i.SetXResolution(512); }, "Measurement parameters", "X Resolution", "512"},
        {[](CImageSTM& i) { i.SetYResolution(-3); }, "Measurement parameters", "Y Resolution", "-3"},
        {[](CImageSTM& i) { i.SetMeasuredGapVoltage(CMeasure(0.1, "V")); }, "Measurement parameters",
         "Measured Gap Voltage", "0.1 V"},
        {[](CImageSTM& i) { i.SetMeasuredCurrentSetpoint(CMeasure(2.0, "nA")); }, "Measurement parameters",
         "Measured Current Setpoint", "2 nA"},
        {[](CImageSTM& i) { i.SetMeasuredCurrent(CMeasure(1e6, "pA")); }, "Measurement parameters",
         "Measured Current", "1e+06 pA"},
        {[](CImageSTM& i) { i.SetMeasurementScanSpeed(CMeasure(3.0, "nm/s")); }, "Measurement parameters",
         "Scan Speed", "3 nm/s"},
        {[](CImageSTM& i) { i.SetXDrift(CMeasure(0.001, "nm/s")); }, "Measurement parameters", "X Drift",
         "0.001 nm/s"},
        {[](CImageSTM& i) { i.SetYDrift(CMeasure(-2.5, "nm/s")); }, "Measurement parameters", "Y Drift",
         "-2.5 nm/s"},
        {[](CImageSTM& i) { i.SetScanMode("Constant current"); }, "Measurement parameters", "Scan Mode",
         "Constant current"},
        {[](CImageSTM& i) { i.SetScanDirection("Up\\Down"); }, "Measurement parameters", "Scan Direction",
         "Up\\Down"},
        {[](CImageSTM& i) { i.SetTopographyTimePerPoint(20); }, "Measurement parameters",
         "Topography Time per Point", "20"},
        {[](CImageSTM& i) { i.SetSpectroscopyGridValueInX(4); }, "Measurement parameters",
         "Spectroscopy Grid Value in X", "4"},
        {[](CImageSTM& i) { i.SetSpectroscopyGridValueInY(5); }, "Measurement parameters",
         "Spectroscopy Grid Value in Y", "5"},
        {[](CImageSTM& i) { i.SetSpectroscopyPointsInX(64); }, "Measurement parameters",
         "Spectroscopy Points in X", "64"},
        {[](CImageSTM& i) { i.SetSpectroscopyLinesInY(32); }, "Measurement parameters",
         "Spectroscopy Lines in Y", "32"},
    };
    CImageSTM image;
    for (const auto& test : cases)
    {
        // A second value replaces the first.
        test.set(image);
        test.set(image);
        EXPECT_EQ(image.GetHeader()->GetString(test.section, test.key), test.text) << test.key;
    }

    // Through the header's text and back: every key keeps its value.
    CStringStream stream(image.GetHeader()->BuildHeaderText());
    CImageHeader read;
    ASSERT_TRUE(read.Read(&stream));
    for (const auto& test : cases)
        EXPECT_EQ(read.GetString(test.section, test.key), test.text) << test.key;
    EXPECT_EQ(read.GetMeasure("Measurement parameters", "Feedback Set").GetUnit(), "A");
    EXPECT_DOUBLE_EQ(read.GetMeasure("Measurement parameters", "Gap Voltage").GetValue("mV"), -250.0);
}

TEST(ImageSTMHeaderParametersTest, GainsOfTheDynamicModes)
{
    CImageSTM image;
    EXPECT_EQ(image.GetGainIn(), 0.0);
    EXPECT_EQ(image.GetGainOutX(), 0.0);
    image.GetHeader()->SetNumber("Dynamic settings", "Gain in", 2.5);
    image.GetHeader()->SetNumber("Dynamic settings", "Gain out X", -10.0);
    EXPECT_EQ(image.GetGainIn(), 2.5);
    EXPECT_EQ(image.GetGainOutX(), -10.0);
}

TEST(ImageSTMHeaderParametersTest, ScanOffsetsMoveFromTheOlderSection)
{
    CImageSTM image;
    image.SetXAmplitude(CMeasure(100.0, "\xC5"));
    image.SetYAmplitude(CMeasure(1.0, "\xB5m"));
    CImageHeader* pHeader = image.GetHeader();
    EXPECT_EQ(image.GetFastScanOffset().GetValue(""), 0.0);
    EXPECT_EQ(image.GetFastScanOffset().GetUnit(), "\xC5");

    pHeader->SetMeasure("3d Modes settings", "Fast Scan Offset", CMeasure(5.0, "nm"));
    pHeader->SetMeasure("General Info", "X starting offset", CMeasure(1.0, "nm"));
    const CMeasure fast = image.GetFastScanOffset();
    EXPECT_DOUBLE_EQ(fast.GetValue(""), 50.0);
    EXPECT_EQ(fast.GetUnit(), "\xC5");
    EXPECT_EQ(pHeader->GetString("General Info", "X starting offset"), "5 nm");
    EXPECT_FALSE(pHeader->HasKey("3d Modes settings", "Fast Scan Offset"));
    EXPECT_DOUBLE_EQ(image.GetFastScanOffset().GetValue(""), 50.0);

    pHeader->SetMeasure("3d Modes settings", "Slow Scan Offset", CMeasure(3.0, "nm"));
    pHeader->SetMeasure("General Info", "Y starting offset", CMeasure(2.0, "nm"));
    image.SetSlowScanOffset(CMeasure(-200.0, "nm"));
    EXPECT_FALSE(pHeader->HasKey("3d Modes settings", "Slow Scan Offset"));
    const CMeasure slow = image.GetSlowScanOffset();
    EXPECT_DOUBLE_EQ(slow.GetValue(""), -0.2);
    EXPECT_EQ(slow.GetUnit(), "\xB5m");

    // A unit that does not convert keeps its number.
    image.SetFastScanOffset(CMeasure(7.0, "V"));
    EXPECT_EQ(image.GetFastScanOffset().GetValue(""), 7.0);
    EXPECT_EQ(image.GetFastScanOffset().GetUnit(), "\xC5");
}

TEST(ImageSTMHeaderParametersTest, ScanAmplitudeInConverterCounts)
{
    CImageSTM image;
    image.SetXAmplitude(CMeasure(1.0, "\xB5m"));
    image.SetYAmplitude(CMeasure(5000.0, "\xC5"));
    image.SetXCalibration(CMeasure(100.0, "\xC5/V"));
    image.SetYCalibration(CMeasure(10.0, "nm/V"));
    image.SetXYGain(5.0);
    double x = 0.0;
    double y = 0.0;
    image.GetScanAmplitudeInCounts(&x, &y, 15.0);
    EXPECT_DOUBLE_EQ(x, 65536.0 / 20.0 * (10000.0 / 100.0 / 15.0));
    EXPECT_NEAR(x, 21845.3, 0.1);
    EXPECT_DOUBLE_EQ(y, 65536.0 / 20.0 * (5000.0 / 100.0 / 15.0));

    // Without a gain the image's own XY gain counts; the board's range is read from the header.
    image.GetHeader()->SetMeasure("Miscellaneous", "DSP voltage range", CMeasure(10.0, "V"));
    image.GetScanAmplitudeInCounts(nullptr, &y, 0.0);
    EXPECT_DOUBLE_EQ(y, 65536.0 / 10.0 * (5000.0 / 100.0 / 5.0));
    image.GetScanAmplitudeInCounts(&x, nullptr, -1.0);
    EXPECT_DOUBLE_EQ(x, 65536.0 / 10.0 * (10000.0 / 100.0 / 5.0));
}
