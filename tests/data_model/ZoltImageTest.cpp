#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/EnvironmentReadings.h"
#include "data/STMPalette.h"
#include "data/ZoltImage.h"
#include "foundation/ImageHeader.h"
#include "foundation/ProgramVersion.h"
#include "foundation/StringStream.h"

namespace
{
constexpr const char* MICROMETRE = "\xB5m";

CString Value(CZoltImage& image, const char* section, const char* key)
{
    return image.GetHeader()->GetString(section, key);
}
} // namespace

TEST(ZoltImageTest, NewImageHeaderHoldsTheZScale)
{
    CZoltImage image;
    EXPECT_TRUE(image.GetHeader()->HasKey("Miscellaneous", "Z Scale Factor"));
    EXPECT_TRUE(image.GetHeader()->HasKey("Miscellaneous", "Z Scale Offset"));
    EXPECT_EQ(image.GetZScaleFactor(), 1.0);
    EXPECT_EQ(image.GetZScaleOffset(), 0.0);
    image.SetZScaleFactor(2.5);
    image.SetZScaleOffset(-1.0);
    EXPECT_EQ(image.GetZScaleFactor(), 2.5);
    EXPECT_EQ(image.GetZScaleOffset(), -1.0);

    image.GetHeader()->RemoveAll();
    EXPECT_EQ(image.GetZScaleFactor(), 1.0);
    EXPECT_EQ(image.GetZScaleOffset(), 0.0);
    EXPECT_EQ(image.GetSamplingFrequency(), 15000.0);
}

TEST(ZoltImageTest, BaseLimitsAndAmplitude)
{
    CZoltImage image;
    EXPECT_EQ(image.GetMaximum(), 1.0);
    EXPECT_EQ(image.GetMinimum(), 0.0);
    EXPECT_TRUE(image.IsRelativeZ());
    EXPECT_EQ(image.GetZAmplitude().GetValue(""), 1.0);
    EXPECT_EQ(image.GetZUnit(), "a.u.");
}

TEST(ZoltImageTest, SamplingFrequencyIsReadInHertz)
{
    CZoltImage image;
    EXPECT_EQ(image.GetSamplingFrequency(), 15000.0);
    image.GetHeader()->SetMeasure("Miscellaneous", "Sampling frequency", CMeasure(20.0, "kHz"));
    EXPECT_DOUBLE_EQ(image.GetSamplingFrequency(), 20000.0);
    image.SetSamplingFrequency(500.0);
    EXPECT_EQ(image.GetHeader()->GetMeasure("Miscellaneous", "Sampling frequency").GetUnit(), "Hz");
    EXPECT_DOUBLE_EQ(image.GetSamplingFrequency(), 500.0);
}

TEST(ZoltImageTest, ScanDirections)
{
    CZoltImage image;
    EXPECT_EQ(image.GetYScanDirection(), 1);
    EXPECT_EQ(image.GetXScanDirection(), 1);
    image.SetYScanDirection(0);
    image.SetXScanDirection(2);
    EXPECT_FALSE(image.GetHeader()->HasKey("General Info", "Y scanning direction"));
    EXPECT_FALSE(image.GetHeader()->HasKey("General Info", "X scanning direction"));

    image.SetYScanDirection(-1);
    image.SetXScanDirection(-1);
    EXPECT_EQ(Value(image, "General Info", "Y scanning direction"), "Down");
    EXPECT_EQ(Value(image, "General Info", "X scanning direction"), "Backward");
    EXPECT_EQ(image.GetYScanDirection(), -1);
    EXPECT_EQ(image.GetXScanDirection(), -1);
    image.SetYScanDirection(1);
    image.SetXScanDirection(1);
    EXPECT_EQ(Value(image, "General Info", "Y scanning direction"), "Up");
    EXPECT_EQ(Value(image, "General Info", "X scanning direction"), "Forward");

    image.GetHeader()->SetString("General Info", "X scanning direction", "backward");
    EXPECT_EQ(image.GetXScanDirection(), 1);
}

TEST(ZoltImageTest, ProcessesAreRecordedInTitleAndHeader)
{
    CZoltImage image;
    image.SetTitle("a.stp");
    image.AddProcess("Flatten");
    image.AddProcess("Plane");
    EXPECT_EQ(image.GetTitle(), "a.stp :Flatten :Plane");
    EXPECT_EQ(Value(image, "General Info", "Image processes"), "Flatten, Plane");
}

TEST(ZoltImageTest, AmplitudesInAUnit)
{
    CZoltImage image;
    image.SetXAmplitude(CMeasure(2.0, MICROMETRE));
    EXPECT_DOUBLE_EQ(image.GetXAmplitudeInUnit("nm"), 2000.0);
    EXPECT_DOUBLE_EQ(image.GetXAmplitudeInUnit("V"), 2.0);
    EXPECT_DOUBLE_EQ(image.GetXAmplitudeInUnit(""), 2.0);
    image.SetPreampGain(CMeasure(1.0, "mV/nA"));
    EXPECT_DOUBLE_EQ(image.GetPreampGainInUnit("V/nA"), 0.001);
    EXPECT_DOUBLE_EQ(image.GetZAmplitudeInUnit("nm"), 1.0);
}

TEST(ZoltImageTest, CopyOwnsAnEqualPaletteAndAnIndependentHeader)
{
    CZoltImage image;
    CSTMPalette red;
    red.SetPaletteEntry(10, PALETTEENTRY{255, 0, 0, 0});
    image.SetPalette(&red);
    red.SetPaletteEntry(11, PALETTEENTRY{0, 255, 0, 0});
    EXPECT_NE(*image.GetPalette(), red);
    image.SetComments("source");

    CZoltImage copy(&image);
    EXPECT_EQ(*copy.GetPalette(), *image.GetPalette());
    EXPECT_NE(copy.GetPalette(), image.GetPalette());
    EXPECT_NE(copy.GetHeader(), image.GetHeader());
    EXPECT_EQ(copy.GetComments(), "source");
    EXPECT_EQ(copy.GetTitle(), "");

    copy.SetComments("copy");
    copy.GetPalette()->SetPaletteEntry(10, PALETTEENTRY{1, 2, 3, 0});
    EXPECT_EQ(image.GetComments(), "source");
    EXPECT_EQ(image.GetPalette()->GetEntry(10).peRed, 255);
}

TEST(ZoltImageTest, PaletteFallsBackToGrey)
{
    CZoltImage image;
    CSTMPalette grey;
    EXPECT_EQ(*image.GetPalette(), grey);
    EXPECT_EQ(image.GetPalette()->GetColor(200), RGB(200, 200, 200));

    CSTMPalette red;
    red.SetPaletteEntry(0, PALETTEENTRY{255, 0, 0, 0});
    image.SetPalette(&red);
    EXPECT_FALSE(image.LoadDefaultPalette());
    EXPECT_EQ(*image.GetPalette(), red);

    EXPECT_TRUE(image.LoadPaletteFromHeader(false, nullptr));
    EXPECT_EQ(*image.GetPalette(), grey);

    image.SetPalette(&red);
    EXPECT_TRUE(image.SetPalette(nullptr));
    EXPECT_EQ(*image.GetPalette(), grey);
}

TEST(ZoltImageTest, HeaderAccessorsRoundTripUnderTheirSectionsAndKeys)
{
    CZoltImage image;
    CDateTime time;
    time.SetYear(2010);
    time.SetMonth(3);
    time.SetDay(5);
    time.SetHour(14);
    time.SetMinute(7);
    time.SetSecond(9);
    time.SetMilliseconds(42);

    struct Case_t
    {
        const char* pszSection;
        const char* pszKey;
        std::function<void()> set;
        std::function<bool()> check;
    };
    const CMeasure nm(3.5, "nm");
    const Case_t cases[] = {
        {"General Info", "Number of rows", [&] { image.SetNumberOfRows(7); },
         [&] { return image.GetHeader()->GetNumber("General Info", "Number of rows") == 7; }},
        {"General Info", "Number of columns", [&] { image.SetNumberOfColumns(9); },
         [&] { return image.GetHeader()->GetNumber("General Info", "Number of columns") == 9; }},
        {"General Info", "Correlation image", [&] { image.SetCorrelationImage(true); },
         [&] { return image.IsCorrelationImage(); }},
        {"General Info", "Acquisition channel", [&] { image.SetAcquisitionChannel("Topo"); },
         [&] { return image.GetAcquisitionChannel() == "Topo"; }},
        {"General Info", "Acquisition primary channel",
         [&] { image.SetAcquisitionPrimaryChannel("Current"); },
         [&] { return image.GetAcquisitionPrimaryChannel() == "Current"; }},
        {"General Info", "Acquisition time", [&] { image.SetAcquisitionTime(time); },
         [&] { return image.GetAcquisitionTime() == time; }},
        {"General Info", "Channel is inverted", [&] { image.SetChannelInverted(true); },
         [&] { return image.GetHeader()->GetBool("General Info", "Channel is inverted"); }},
        {"General Info", "Force constant", [&] { image.SetForceConstant(CMeasure(2.0, "N/m")); },
         [&] { return image.GetForceConstant().GetValue("N/m") == 2.0; }},
        {"General Info", "Head type", [&] { image.SetHeadType("AFM"); },
         [&] { return image.GetHeadType() == "AFM"; }},
        {"General Info", "Output channel", [&] { image.SetOutputChannel("Z"); },
         [&] { return image.GetHeader()->GetString("General Info", "Output channel") == "Z"; }},
        {"Control", "Z Gain", [&] { image.SetZGain(15.0); }, [&] { return image.GetZGain() == 15.0; }},
        {"Control", "XY Gain", [&] { image.SetXYGain(4.0); },
         [&] { return image.GetHeader()->GetNumber("Control", "XY Gain") == 4.0; }},
        {"Control", "Signal Gain", [&] { image.SetSignalGain(2.0); },
         [&] { return image.GetSignalGain() == 2.0; }},
        {"Control", "Angle", [&] { image.SetAngle(30.0); }, [&] { return image.GetAngle() == 30.0; }},
        {"Control", "X Amplitude", [&] { image.SetXAmplitude(nm); },
         [&] { return image.GetXAmplitude() == nm; }},
        {"Control", "Y Amplitude", [&] { image.SetYAmplitude(nm); },
         [&] { return image.GetYAmplitude() == nm; }},
        {"Control", "X Offset", [&] { image.SetXOffset(nm); }, [&] { return image.GetXOffset() == nm; }},
        {"Control", "Y Offset", [&] { image.SetYOffset(nm); }, [&] { return image.GetYOffset() == nm; }},
        {"Control", "Z Offset", [&] { image.SetZOffset(nm); },
         [&] { return image.GetHeader()->GetMeasure("Control", "Z Offset") == nm; }},
        {"Control", "Set Point", [&] { image.SetSetPoint(CMeasure(1.0, "nA")); },
         [&] { return std::fabs(image.GetSetPointInUnit("pA") - 1000.0) < 1e-9; }},
        {"Control", "X-Frequency", [&] { image.SetXFrequency(CMeasure(2.0, "Hz")); },
         [&] { return image.GetXFrequencyInUnit("Hz") == 2.0; }},
        {"Head Settings", "Preamp Gain", [&] { image.SetPreampGain(CMeasure(1.0, "V/nA")); },
         [&] { return image.GetPreampGainInUnit("V/nA") == 1.0; }},
        {"Head Settings", "X Calibration", [&] { image.SetXCalibration(CMeasure(1.0, "nm/V")); },
         [&] { return image.GetXCalibrationInUnit("nm/V") == 1.0; }},
        {"Head Settings", "Y Calibration", [&] { image.SetYCalibration(CMeasure(2.0, "nm/V")); },
         [&] { return image.GetYCalibrationInUnit("nm/V") == 2.0; }},
        {"Head Settings", "Z Calibration", [&] { image.SetZCalibration(CMeasure(3.0, "nm/V")); },
         [&] { return image.GetZCalibrationInUnit("nm/V") == 3.0; }},
        {"Feedback settings", "Proportional", [&] { image.SetProportionalGain(5.0); },
         [&] { return image.GetHeader()->GetNumber("Feedback settings", "Proportional") == 5.0; }},
        {"Feedback settings", "Integral", [&] { image.SetIntegralGain(6.0); },
         [&] { return image.GetHeader()->GetNumber("Feedback settings", "Integral") == 6.0; }},
        {"Feedback settings", "Tilt X", [&] { image.SetTiltX(0.25); },
         [&]
         { return image.GetHeader()->GetMeasure("Feedback settings", "Tilt X") == CMeasure(0.25, "nm/nm"); }},
        {"Feedback settings", "Tilt Y", [&] { image.SetTiltY(-0.5); },
         [&]
         { return image.GetHeader()->GetMeasure("Feedback settings", "Tilt Y") == CMeasure(-0.5, "nm/nm"); }},
        {"Feedback settings", "Input channel", [&] { image.SetFeedbackInputChannel("Normal Force"); },
         [&]
         { return image.GetHeader()->GetString("Feedback settings", "Input channel") == "Normal Force"; }},
        {"Miscellaneous", "Version", [&] { image.SetVersion("5.0"); },
         [&] { return image.GetVersion() == "5.0"; }},
        {"Miscellaneous", "Comments", [&] { image.SetComments("two\r\nlines"); },
         [&] { return image.GetComments() == "two\r\nlines"; }},
        {"Miscellaneous", "Maximum", [&] { image.SetMaximum(4.5); },
         [&] { return image.GetHeader()->GetNumber("Miscellaneous", "Maximum") == 4.5; }},
        {"Miscellaneous", "Minimum", [&] { image.SetMinimum(-4.5); },
         [&] { return image.GetHeader()->GetNumber("Miscellaneous", "Minimum") == -4.5; }},
    };
    for (const Case_t& test : cases)
    {
        test.set();
        EXPECT_TRUE(image.GetHeader()->HasKey(test.pszSection, test.pszKey)) << test.pszKey;
        EXPECT_TRUE(test.check()) << test.pszKey;
    }

    // The same values come back through the header's text form.
    CImageHeader reread;
    CStringStream stream(image.GetHeader()->BuildHeaderText());
    ASSERT_TRUE(reread.Read(&stream));
    for (const Case_t& test : cases)
        EXPECT_EQ(reread.GetString(test.pszSection, test.pszKey),
                  image.GetHeader()->GetString(test.pszSection, test.pszKey))
            << test.pszKey;
}

TEST(ZoltImageTest, TopographyAndThreeDModes)
{
    CZoltImage image;
    EXPECT_FALSE(image.IsTopography());
    image.SetAcquisitionChannel("Topo");
    EXPECT_TRUE(image.IsTopography());
    image.SetAcquisitionChannel("Current");
    image.SetAcquisitionPrimaryChannel("Topography");
    EXPECT_TRUE(image.IsTopography());
    image.SetAcquisitionPrimaryChannel("topography");
    EXPECT_FALSE(image.IsTopography());

    EXPECT_FALSE(image.Has3dModesSettings());
    image.GetHeader()->SetString("3d Modes settings", "Mode", "1");
    EXPECT_TRUE(image.Has3dModesSettings());
}

TEST(ZoltImageTest, SerializeRecordsTheSavingVersion)
{
    CZoltImage image;
    EXPECT_TRUE(image.Serialize(nullptr));
    EXPECT_EQ(Value(image, "Miscellaneous", "Saved with version"), GetProgramVersion());
}

TEST(ZoltImageTest, EnvironmentReadingsPerImageAndPerFrame)
{
    CArray<EnvironmentReading_t> readings;
    readings.Add(EnvironmentReading_t{"CAL9500 temperature controller", "Temperature", CMeasure(21.5, "*C")});
    readings.Add(EnvironmentReading_t{"Environment", "Temperature", CMeasure(23.0, "*C")});
    readings.Add(EnvironmentReading_t{"Environment", "Relative humidity", CMeasure(40.0, "%")});

    CZoltImage image;
    image.WriteEnvironmentReadings(readings, -1);
    EXPECT_EQ(image.GetHeader()->GetMeasure("CAL9500 temperature controller", "Temperature"),
              CMeasure(21.5, "*C"));
    EXPECT_EQ(image.GetHeader()->GetMeasure("Environment", "Relative humidity"), CMeasure(40.0, "%"));

    CZoltImage frame;
    frame.WriteEnvironmentReadings(readings, 7);
    EXPECT_EQ(frame.GetHeader()->GetMeasure("Temperature list", "Frame 007"), CMeasure(23.0, "*C"));
    EXPECT_EQ(frame.GetHeader()->GetMeasure("Relative humidity list", "Frame 007"), CMeasure(40.0, "%"));
    EXPECT_FALSE(frame.GetHeader()->HasSection("Environment"));

    // Without environment devices nothing is recorded.
    CZoltImage plain;
    const int entries = plain.GetHeader()->m_arrKeys.GetSize();
    plain.WriteEnvironmentInfo(-1);
    EXPECT_EQ(plain.GetHeader()->m_arrKeys.GetSize(), entries);
}

TEST(ZoltImageTest, DiagonalSegments)
{
    EXPECT_TRUE(CZoltImage::IsDiagonalSegment(0, 0, 3, -3));
    EXPECT_FALSE(CZoltImage::IsDiagonalSegment(0, 0, 3, 2));
    const struct
    {
        int x1, y1, x1Snapped, y1Snapped;
    } cases[] = {
        {10, -4, 4, -4}, {3, 3, 3, 3}, {-2, 9, -2, 2}, {0, 5, 0, 0}, {-7, 0, 0, 0}, {-6, -8, -6, -6},
    };
    for (const auto& test : cases)
    {
        int x1 = test.x1;
        int y1 = test.y1;
        CZoltImage::SnapToDiagonal(0, 0, &x1, &y1);
        EXPECT_EQ(x1, test.x1Snapped) << test.x1 << "," << test.y1;
        EXPECT_EQ(y1, test.y1Snapped) << test.x1 << "," << test.y1;
    }
}
