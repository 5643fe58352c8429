#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/ParametersFile.h"

namespace
{
using Point = std::pair<LONG, LONG>;
using Points = std::vector<Point>;

Points PointsOf(const CSTMPalette& palette, int channel)
{
    Points points;
    for (int i = 0; i < palette.m_arrNumControlPoints[channel]; ++i)
        points.emplace_back(palette.m_ppControlPoints[channel][i].x, palette.m_ppControlPoints[channel][i].y);
    return points;
}

// Every channel gets the same points.
void SetPoints(CSTMPalette& palette, const Points& points, bool bSmooth = false,
               int iDerivateMode = CSTMPalette::DERIVATE_ZERO)
{
    for (int channel = 0; channel < CSTMPalette::NUMBER_OF_CHANNELS; ++channel)
    {
        palette.m_ppControlPoints[channel].SetSize(CSTMPalette::MAX_CONTROL_POINTS);
        for (std::size_t i = 0; i < points.size(); ++i)
            palette.m_ppControlPoints[channel][static_cast<int>(i)] =
                POINT{points[i].first, points[i].second};
        palette.m_arrNumControlPoints[channel] = static_cast<int>(points.size());
        palette.m_bSmooth[channel] = bSmooth;
        palette.m_iDerivateMode[channel] = iDerivateMode;
    }
}

int Intensity(const CSTMPalette& palette, int index)
{
    return palette.GetEntry(index).peRed;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const Points GREY_POINTS = {{0, 255},   {26, 229}, {51, 204}, {77, 178}, {102, 153}, {128, 127},
                            {153, 102}, {179, 76}, {204, 51}, {230, 25}, {255, 0}};
} // namespace

TEST(STMPaletteTest, DefaultIsTheGreyRampWithElevenPointsPerChannel)
{
    const CSTMPalette palette;
    for (int i = 0; i < CSTMPalette::NUMBER_OF_ENTRIES; ++i)
    {
        const PALETTEENTRY entry = palette.GetEntry(i);
        EXPECT_EQ(entry.peRed, i);
        EXPECT_EQ(entry.peGreen, i);
        EXPECT_EQ(entry.peBlue, i);
        EXPECT_EQ(entry.peFlags, 0);
    }
    for (int channel = 0; channel < CSTMPalette::NUMBER_OF_CHANNELS; ++channel)
    {
        EXPECT_EQ(PointsOf(palette, channel), GREY_POINTS) << channel;
        EXPECT_FALSE(palette.m_bSmooth[channel]);
    }
    EXPECT_EQ(palette.GetColor(-5), RGB(0, 0, 0));
    EXPECT_EQ(palette.GetColor(300), RGB(255, 255, 255));
    EXPECT_TRUE(palette.GetName().IsEmpty());
}

TEST(STMPaletteTest, IndexOfAValue)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double v, min, max;
        int index;
    } cases[] = {
        {0.0, 0.0, 1.0, 0},  {1.0, 0.0, 1.0, 255},  {0.5, 0.0, 1.0, 127},   {0.999, 0.0, 1.0, 254},
        {-3.0, 0.0, 1.0, 0}, {7.0, 0.0, 1.0, 255},  {2.0, 2.0, 2.0, 0},     {NaN, 0.0, 1.0, 0},
        {0.5, NaN, 1.0, 0},  {-1.0, -2.0, 2.0, 63}, {10.0, 0.0, 10.0, 255}, {0.0, 1.0, 0.0, 255},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CSTMPalette::GetIndexOfValue(test.v, test.min, test.max), test.index)
            << test.v << " in " << test.min << ".." << test.max;
}

TEST(STMPaletteTest, StraightSegmentsAndSinglePoints)
{
    CSTMPalette palette;
    SetPoints(palette, {{0, 255}, {255, 0}});
    palette.Generate();
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(Intensity(palette, k), k) << k;

    // Points out of order are sorted first; a level between points rounds half up.
    SetPoints(palette, {{10, 100}, {0, 0}});
    palette.Generate();
    EXPECT_EQ(PointsOf(palette, 0), (Points{{0, 0}, {10, 100}}));
    EXPECT_EQ(Intensity(palette, 0), 255);
    EXPECT_EQ(Intensity(palette, 5), 255 - 50);
    EXPECT_EQ(Intensity(palette, 10), 255 - 100);
    // Entries beyond the last point show no intensity.
    EXPECT_EQ(Intensity(palette, 11), 0);

    SetPoints(palette, {{40, 0}});
    palette.Generate();
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(Intensity(palette, k), k == 40 ? 255 : 0) << k;

    // Points outside the entries write nothing outside them.
    SetPoints(palette, {{-100, 255}, {300, 255}});
    palette.Generate();
    EXPECT_EQ(Intensity(palette, 0), 0);
    EXPECT_EQ(Intensity(palette, 255), 0);

    // Points from a header may lie at the ends of the int range: the segments to them are lines
    // still, and the last segment over the entries decides them.
    for (const Points& points : {Points{{INT_MIN, INT_MIN}, {-1, INT_MAX}, {0, 0}, {255, 255}},
                                 Points{{INT_MIN, 0}, {0, 0}, {255, 255}}})
    {
        SetPoints(palette, points);
        palette.Generate();
        for (int k = 0; k < 256; ++k)
            EXPECT_EQ(Intensity(palette, k), 255 - k) << k;
    }
}

TEST(STMPaletteTest, SplinesNeedThreePointsAndAreClampedToTheLevels)
{
    CSTMPalette straight;
    SetPoints(straight, {{0, 255}, {255, 0}});
    straight.Generate();
    CSTMPalette smoothTwo;
    SetPoints(smoothTwo, {{0, 255}, {255, 0}}, true);
    smoothTwo.Generate();
    EXPECT_TRUE(smoothTwo.IsSamePalette(&straight));

    // Zero end slopes: flat at both ends.
    CSTMPalette zero;
    SetPoints(zero, {{0, 255}, {128, 128}, {255, 0}}, true, CSTMPalette::DERIVATE_ZERO);
    zero.Generate();
    EXPECT_LE(Intensity(zero, 1) - Intensity(zero, 0), 1);
    EXPECT_LE(Intensity(zero, 255) - Intensity(zero, 254), 1);
    EXPECT_GE(Intensity(zero, 128) - Intensity(zero, 127), 1);
    CSTMPalette automatic;
    SetPoints(automatic, {{0, 255}, {128, 128}, {255, 0}}, true, CSTMPalette::DERIVATE_AUTOMATIC);
    automatic.Generate();
    EXPECT_GE(Intensity(automatic, 4) - Intensity(automatic, 0), 3);

    // The cubic overshoots the levels between the two middle points: clamped, never wrapped.
    CSTMPalette overshoot;
    SetPoints(overshoot, {{0, 0}, {64, 255}, {128, 255}, {255, 0}}, true);
    overshoot.Generate();
    for (int k = 65; k < 128; ++k)
        EXPECT_EQ(Intensity(overshoot, k), 0) << k;

    // Equal indexes do not break the spline.
    CSTMPalette duplicates;
    SetPoints(duplicates, {{0, 255}, {100, 100}, {100, 50}, {255, 0}}, true);
    duplicates.Generate();
    EXPECT_NEAR(Intensity(duplicates, 100), 155, 1);
}

TEST(STMPaletteTest, InvertMirrorsThePointsAndTwiceGivesThemBack)
{
    CSTMPalette palette;
    SetPoints(palette, {{0, 0}, {100, 200}, {255, 255}});
    palette.m_bParticularIndex = true;
    palette.m_iParticularIndex = 7;
    palette.m_rgbParticular[0] = 1;
    palette.m_rgbParticular[1] = 2;
    palette.m_rgbParticular[2] = 3;
    palette.Generate();
    const PALETTEENTRY before = palette.GetEntry(30);

    palette.Invert();
    EXPECT_EQ(PointsOf(palette, 1), (Points{{0, 255}, {155, 200}, {255, 0}}));
    EXPECT_EQ(palette.GetColor(7), RGB(1, 2, 3));
    EXPECT_EQ(palette.GetEntry(225).peRed, before.peRed);

    palette.Invert();
    EXPECT_EQ(PointsOf(palette, 2), (Points{{0, 0}, {100, 200}, {255, 255}}));
}

TEST(STMPaletteTest, ControlPointsDerivedFromColours)
{
    // Steps below 5 levels are smoothed out; a jump and a turn are kept.
    CSTMPalette palette;
    for (int i = 0; i < 256; ++i)
    {
        const BYTE level = static_cast<BYTE>(i < 200 ? i / 2 + (i % 3 == 0 ? 1 : 0) : 250);
        palette.SetPaletteEntry(i, PALETTEENTRY{level, level, level, 0});
    }
    palette.CreateControlPointsFromPalette();
    const Points points = PointsOf(palette, 0);
    EXPECT_EQ(points.front(), (Point{0, 255 - 1}));
    EXPECT_EQ(points.back(), (Point{255, 5}));
    bool bFoundJump = false;
    for (const Point& point : points)
        bFoundJump = bFoundJump || point == Point{199, 255 - 99};
    EXPECT_TRUE(bFoundJump);
    EXPECT_EQ(Intensity(palette, 230), 250);
}

TEST(STMPaletteTest, SortAndMergeKeepsTheFirstOfEqualIndexes)
{
    CSTMPalette palette;
    SetPoints(palette, {{50, 1}, {10, 2}, {50, 3}, {50, 4}, {0, 5}});
    palette.SortAndMergePoints();
    EXPECT_EQ(PointsOf(palette, 0), (Points{{0, 5}, {10, 2}, {50, 1}}));

    SetPoints(palette, {{-1, 0}, {0, 256}, {0, 255}, {255, -1}, {256, 0}, {255, 0}});
    palette.DropOutOfRangePoints();
    EXPECT_EQ(PointsOf(palette, 0), (Points{{0, 255}, {255, 0}}));
}

TEST(STMPaletteTest, BrightnessAndContrast)
{
    const CSTMPalette grey;
    CSTMPalette same;
    same.SetBrightnessContrast(0.0, 1.0, CSTMPalette::BRIGHTNESS_CONTRAST_CONTINUOUS);
    EXPECT_TRUE(same.IsSamePalette(&grey));
    EXPECT_EQ(PointsOf(same, 0), GREY_POINTS);
    EXPECT_EQ(same.m_iBrightnessContrastMode, CSTMPalette::BRIGHTNESS_CONTRAST_CONTINUOUS);

    CSTMPalette discrete;
    discrete.SetBrightnessContrast(0.0, 2.0, CSTMPalette::BRIGHTNESS_CONTRAST_DISCRETE);
    for (int i = 128; i < 256; ++i)
        EXPECT_EQ(Intensity(discrete, i), 255) << i;
    EXPECT_EQ(Intensity(discrete, 0), 0);
    EXPECT_EQ(Intensity(discrete, 51), 102);
    const Points clipped = PointsOf(discrete, 0);
    EXPECT_EQ(clipped.back(), (Point{255, 0}));
    EXPECT_EQ(clipped[clipped.size() - 2], (Point{128, 0}));
    EXPECT_EQ(discrete.m_lfContrast, 2.0);
    // The same arguments again change nothing.
    const CSTMPalette before(&discrete);
    discrete.SetBrightnessContrast(0.0, 2.0, CSTMPalette::BRIGHTNESS_CONTRAST_DISCRETE);
    EXPECT_TRUE(discrete.IsSamePalette(&before));
    EXPECT_EQ(PointsOf(discrete, 0), clipped);

    CSTMPalette continuous;
    continuous.SetBrightnessContrast(999.0, 1.0, CSTMPalette::BRIGHTNESS_CONTRAST_CONTINUOUS);
    EXPECT_EQ(PointsOf(continuous, 0),
              (Points{{0, 127}, {25, 102}, {51, 76}, {76, 51}, {102, 25}, {127, 0}, {255, 0}}));
    EXPECT_EQ(Intensity(continuous, 0), 128);
    EXPECT_EQ(Intensity(continuous, 200), 255);

    // An unknown mode changes nothing.
    CSTMPalette unknown;
    unknown.SetBrightnessContrast(500.0, 3.0, 7);
    EXPECT_EQ(unknown.m_lfBrightness, 0.0);
    EXPECT_EQ(PointsOf(unknown, 0), GREY_POINTS);
}

TEST(STMPaletteTest, CopyAndEntries)
{
    CSTMPalette source;
    SetPoints(source, {{0, 0}, {255, 255}}, true, CSTMPalette::DERIVATE_AUTOMATIC);
    source.Generate();
    source.m_bParticularIndex = true;
    source.m_iParticularIndex = 9;
    source.m_strName = "red.lut";
    source.m_lfBrightness = 10.0;

    const CSTMPalette copy(source);
    EXPECT_EQ(copy, source);
    EXPECT_EQ(PointsOf(copy, 1), PointsOf(source, 1));
    EXPECT_TRUE(copy.m_bSmooth[2]);
    EXPECT_EQ(copy.m_iDerivateMode[0], CSTMPalette::DERIVATE_AUTOMATIC);
    EXPECT_EQ(copy.m_iParticularIndex, 9);
    EXPECT_EQ(copy.GetName(), "red.lut");
    EXPECT_EQ(copy.m_lfBrightness, 10.0);

    CSTMPalette target;
    EXPECT_FALSE(target.Copy(nullptr));
    EXPECT_EQ(target.m_arrNumControlPoints[0], 0);

    target.FillAllEntries(RGB(1, 2, 3));
    EXPECT_EQ(target.GetColor(200), RGB(1, 2, 3));
    const PALETTEENTRY run[2] = {{9, 9, 9, 0}, {8, 8, 8, 0}};
    target.SetPaletteEntries(254, 2, run);
    target.SetPaletteEntries(256, 2, run);
    EXPECT_EQ(target.GetColor(255), RGB(8, 8, 8));

    CSTMPalette flagged(&target);
    flagged.m_arrEntries[3].peFlags = 1;
    EXPECT_TRUE(flagged.IsSamePalette(&target));
    EXPECT_NE(flagged, target);
    flagged.m_arrEntries[3].peBlue = 0;
    EXPECT_FALSE(flagged.IsSamePalette(&target));
    EXPECT_FALSE(flagged.IsSamePalette(nullptr));
}

TEST(STMPaletteTest, HeaderSectionsRoundTrip)
{
    CSTMPalette palette;
    palette.m_bSmooth[1] = true;
    palette.m_iDerivateMode[2] = CSTMPalette::DERIVATE_AUTOMATIC;
    palette.m_bParticularIndex = true;
    palette.m_iParticularIndex = 42;
    palette.m_rgbParticular[0] = 255;
    palette.m_rgbParticular[1] = 0;
    palette.m_rgbParticular[2] = 7;

    CParametersFile header;
    palette.WriteToHeader(&header);
    EXPECT_TRUE(CSTMPalette::HasPaletteSections(&header));
    const struct
    {
        const char* section;
        const char* key;
        const char* text;
    } entries[] = {
        {"Red Info", "Number of Control Points", "11"},
        {"Red Info", "Control Point 0", "(0 , 255)"},
        {"Blue Info", "Control Point 10", "(255 , 0)"},
        {"Palette Generation Settings", "Smooth Red", "No"},
        {"Palette Generation Settings", "Smooth Green", "Yes"},
        {"Palette Generation Settings", "Derivate Mode for the last red Point", "Zero"},
        {"Palette Generation Settings", "Derivate Mode for the last blue Point", "Automatic"},
        {"Palette Generation Settings", "Is there a particular palette index colored?", "Yes"},
        {"Palette Generation Settings", "Particular palette index colored", "42"},
        {"Palette Generation Settings", "Level of R,G,B Color for the particular palette index",
         "(255 , 0 , 7)"},
    };
    for (const auto& entry : entries)
        EXPECT_EQ(header.GetString(entry.section, entry.key), entry.text) << entry.key;
    EXPECT_FALSE(header.HasKey("Red Info", "Control Point 11"));

    CSTMPalette read;
    SetPoints(read, {{5, 5}});
    ASSERT_TRUE(read.ReadFromHeader(&header));
    for (int channel = 0; channel < CSTMPalette::NUMBER_OF_CHANNELS; ++channel)
        EXPECT_EQ(PointsOf(read, channel), GREY_POINTS);
    EXPECT_FALSE(read.m_bSmooth[0]);
    EXPECT_TRUE(read.m_bSmooth[1]);
    EXPECT_EQ(read.m_iDerivateMode[2], CSTMPalette::DERIVATE_AUTOMATIC);
    EXPECT_TRUE(read.m_bParticularIndex);
    EXPECT_EQ(read.m_iParticularIndex, 42);
    EXPECT_EQ(read.m_rgbParticular[2], 7);

    // Without a particular index its keys are not written.
    palette.m_bParticularIndex = false;
    CParametersFile plain;
    palette.WriteToHeader(&plain);
    EXPECT_EQ(plain.GetString("Palette Generation Settings", "Is there a particular palette index colored?"),
              "No");
    EXPECT_FALSE(plain.HasKey("Palette Generation Settings", "Particular palette index colored"));
    palette.WriteToHeader(nullptr);
    EXPECT_FALSE(read.ReadFromHeader(nullptr));
}

TEST(STMPaletteTest, HeadersWithMissingOrOddKeys)
{
    CParametersFile header;
    header.SetString("Palette Generation Settings", "Smooth Red", "yes");
    header.SetString("Palette Generation Settings", "Smooth Green", "Yes");
    header.SetString("Palette Generation Settings", "Derivate Mode for the last green Point", "automatic");
    header.SetInt("Green Info", "Number of Control Points", 0);
    header.SetInt("Blue Info", "Number of Control Points", 2);
    header.SetString("Blue Info", "Control Point 0", "(3 , 4)");
    header.SetString("Blue Info", "Control Point 1", "nonsense");
    header.SetInt("Red Info", "Number of Control Points", 100000);
    header.SetString("Palette Generation Settings", "Is there a particular palette index colored?", "yes");

    CSTMPalette palette;
    palette.m_bSmooth[0] = true;
    palette.m_iDerivateMode[1] = CSTMPalette::DERIVATE_ZERO;
    palette.m_bParticularIndex = true;
    ASSERT_TRUE(palette.ReadFromHeader(&header));
    EXPECT_TRUE(palette.m_bSmooth[0]);
    EXPECT_TRUE(palette.m_bSmooth[1]);
    EXPECT_EQ(palette.m_iDerivateMode[1], CSTMPalette::DERIVATE_ZERO);
    EXPECT_FALSE(palette.m_bParticularIndex);
    EXPECT_EQ(PointsOf(palette, 1), (Points{{0, 0}, {255, 0}}));
    EXPECT_EQ(PointsOf(palette, 2), (Points{{3, 4}, {0, 0}}));
    EXPECT_EQ(palette.m_arrNumControlPoints[0], CSTMPalette::MAX_CONTROL_POINTS);
    EXPECT_TRUE(palette.BuildFromHeader(&header));
}

TEST(STMPaletteTest, PaletteSectionsAreFoundAndRemoved)
{
    CParametersFile header;
    EXPECT_FALSE(CSTMPalette::HasPaletteSections(&header));
    header.SetInt("Palette Generation Settings", "Smooth Red", 1);
    header.SetInt("Red Info", "Number of Control Points", 2);
    header.SetInt("Green Info", "Number of Control Points", 2);
    EXPECT_FALSE(CSTMPalette::HasPaletteSections(&header));
    header.SetInt("Blue Info", "Number of Control Points", 2);
    header.SetInt("General Info", "Number of rows", 2);
    EXPECT_TRUE(CSTMPalette::HasPaletteSections(&header));

    const CSTMPalette palette;
    palette.RemoveFromHeader(&header);
    EXPECT_FALSE(header.HasSection("Red Info"));
    EXPECT_FALSE(header.HasSection("Palette Generation Settings"));
    EXPECT_TRUE(header.HasSection("General Info"));
    EXPECT_FALSE(CSTMPalette::HasPaletteSections(nullptr));
}

TEST(STMPaletteTest, PaletteFilesRoundTrip)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string path = (folder.Path() / "mine.lut").string();

    CSTMPalette palette;
    SetPoints(palette, {{0, 255}, {60, 10}, {200, 100}, {255, 0}}, true, CSTMPalette::DERIVATE_AUTOMATIC);
    palette.m_bSmooth[0] = false;
    palette.m_bParticularIndex = true;
    palette.m_iParticularIndex = 128;
    palette.m_rgbParticular[1] = 200;
    palette.Generate();
    palette.ApplyParticularIndex();
    palette.SetBrightnessContrast(100.0, 1.5, CSTMPalette::BRIGHTNESS_CONTRAST_DISCRETE);
    palette.ApplyParticularIndex();
    ASSERT_TRUE(palette.Save(path.c_str()));

    const std::string bytes = ReadBytes(path);
    const std::string start = "Zolt file copyright ZQK\r\nNew Format Palette. 2001\r\nImage header size: ";
    ASSERT_EQ(bytes.compare(0, start.size(), start), 0) << bytes;
    EXPECT_EQ(std::stoi(bytes.substr(start.size())), static_cast<int>(bytes.size()));
    EXPECT_NE(bytes.find("\r\n[Red Info]\r\n\r\n    Control Point 0: ("), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 16), "\r\n[Header end]\r\n");
    EXPECT_TRUE(CSTMPalette::IsNewFormatFile(path.c_str()));
    EXPECT_FALSE(CSTMPalette::IsTextFile(path.c_str()));

    CSTMPalette loaded;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    EXPECT_EQ(loaded.GetName(), path.c_str());
    for (int channel = 0; channel < CSTMPalette::NUMBER_OF_CHANNELS; ++channel)
    {
        EXPECT_EQ(PointsOf(loaded, channel), PointsOf(palette, channel)) << channel;
        EXPECT_EQ(loaded.m_bSmooth[channel], palette.m_bSmooth[channel]);
        EXPECT_EQ(loaded.m_iDerivateMode[channel], palette.m_iDerivateMode[channel]);
    }
    EXPECT_TRUE(loaded.IsSamePalette(&palette));
    EXPECT_EQ(loaded.GetColor(128), RGB(0, 200, 0));
    // Brightness and contrast are not carried: they are in the points.
    EXPECT_EQ(loaded.m_lfBrightness, 0.0);
    EXPECT_EQ(loaded.m_lfContrast, 1.0);
}

TEST(STMPaletteTest, FilesOfTheOtherFormats)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    std::string header = "Zolt file copyright Korvane\r\nNew Format Palette. 2001\r\n"
                         "[Red Info]\r\n    Number of Control Points: 2\r\n    Control Point 0: (0 , 0)\r\n"
                         "    Control Point 1: (255 , 0)\r\n[Header end]\r\n";
    const std::string korvane = folder.WriteFile("korvane.lut", header);
    CSTMPalette palette;
    ASSERT_TRUE(palette.Load(korvane.c_str()));
    EXPECT_EQ(palette.GetColor(3), RGB(255, 255, 255));

    // Another second line: letters make a raw file.
    std::string raw = "Zolt file copyright Korvane\r\nPalette of 1999\r\n";
    raw.resize(768, 'A');
    const std::string rawPath = folder.WriteFile("raw.lut", raw);
    EXPECT_FALSE(CSTMPalette::IsNewFormatFile(rawPath.c_str()));
    ASSERT_TRUE(palette.Load(rawPath.c_str()));
    EXPECT_EQ(palette.m_ppControlPoints[0][0].y, 255 - 'Z');
    EXPECT_EQ(palette.m_ppControlPoints[1][0].y, 255 - 'o');

    std::string greyBytes;
    std::string greyText;
    for (int i = 0; i < 256; ++i)
    {
        greyBytes += std::string(3, static_cast<char>(i));
        greyText += std::to_string(i) + "\t" + std::to_string(i) + "  " + std::to_string(i) + "\r\n";
    }
    const CSTMPalette grey;
    for (const std::string& content : {greyBytes, greyText})
    {
        CSTMPalette loaded;
        loaded.FillAllEntries(RGB(9, 9, 9));
        ASSERT_TRUE(loaded.Load(folder.WriteFile("grey.lut", content).c_str()));
        EXPECT_TRUE(loaded.IsSamePalette(&grey));
    }

    // Two colours: entries 0..254 take the first, 255 the second; blank lines and high values too.
    const std::string two = folder.WriteFile("two.lut", "\n  10 20 30\n\n\n300 010 0\n\n");
    EXPECT_TRUE(CSTMPalette::IsTextFile(two.c_str()));
    ASSERT_TRUE(palette.Load(two.c_str()));
    for (int i = 0; i < 255; ++i)
        EXPECT_EQ(palette.GetColor(i), RGB(10, 20, 30)) << i;
    EXPECT_EQ(palette.GetColor(255), RGB(44, 10, 0));

    // Small irregular steps are smoothed away.
    std::string noisy;
    for (int i = 0; i < 256; ++i)
    {
        const int level = i % 2 == 0 ? i : i - 2 < 0 ? 0 : i - 2;
        noisy += std::to_string(level) + " " + std::to_string(level) + " " + std::to_string(level) + "\n";
    }
    ASSERT_TRUE(palette.Load(folder.WriteFile("noisy.lut", noisy).c_str()));
    for (int i = 1; i < 256; ++i)
        EXPECT_GE(Intensity(palette, i), Intensity(palette, i - 1)) << i;
}

TEST(STMPaletteTest, FilesThatHoldNoPalette)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CSTMPalette palette;
    palette.FillAllEntries(RGB(1, 2, 3));
    EXPECT_FALSE(palette.Load((folder.Path() / "missing.lut").string().c_str()));
    EXPECT_TRUE(palette.GetName().IsEmpty());
    EXPECT_FALSE(palette.Load(folder.WriteFile("empty.lut", "").c_str()));
    EXPECT_FALSE(palette.Load(folder.WriteFile("blank.lut", " \r\n\t\n").c_str()));
    EXPECT_FALSE(palette.Load(folder.WriteFile("short.lut", std::string(767, 'x')).c_str()));
    EXPECT_EQ(palette.GetColor(100), RGB(1, 2, 3));
    EXPECT_TRUE(CSTMPalette::IsTextFile(folder.WriteFile("empty.lut", "").c_str()));

    // A header cut before its end line keeps what it holds.
    const std::string cut =
        folder.WriteFile("cut.lut", "Zolt file copyright ZQK\r\nNew Format Palette. 2001\r\n[Red Info]\r\n"
                                    "    Number of Control Points: 2\r\n    Control Point 0: (0 , 0)\r\n    "
                                    "Control Point 1: (255 , 255)\r\n");
    ASSERT_TRUE(palette.Load(cut.c_str()));
    EXPECT_EQ(palette.GetEntry(0).peRed, 255);
    EXPECT_EQ(palette.GetEntry(255).peRed, 0);
    EXPECT_EQ(palette.GetEntry(100).peGreen, 255);

    // A palette that cannot be saved is reported and leaves nothing behind.
    EXPECT_FALSE(palette.Save((folder.Path() / "no folder" / "x.lut").string().c_str()));
}

TEST(STMPaletteTest, DefaultPaletteFileIsLookedUpInThePaletteFolder)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string lutFolder = folder.Path().string();
    CSTMPalette red;
    red.FillAllEntries(RGB(255, 0, 0));
    red.CreateControlPointsFromPalette();
    ASSERT_TRUE(red.Save((lutFolder + "/red.lut").c_str()));

    CIniFile settings((folder.Path() / "Zolt.ini").string().c_str(), "", true, "", false, "", false);
    settings.m_bSaveOnDestroy = false;
    settings.SetString("Representation Settings", "Default LUT Path", lutFolder.c_str());
    SetIniFile(&settings);
    const struct
    {
        const char* setting;
        std::string path;
    } cases[] = {
        {"red.lut", lutFolder + "/red.lut"},
        {"Sub\\Gray.lut", lutFolder + "/Sub/Gray.lut"},
        {"Sub/Gray.lut", lutFolder + "/Sub/Gray.lut"},
        {"C:\\Data\\red.lut", "C:/Data/red.lut"},
        {"/data/palettes/red.lut", "/data/palettes/red.lut"},
        {"..", ""},
        {"../../etc/red.lut", lutFolder + "/red.lut"},
        {"", ""},
    };
    for (const auto& test : cases)
    {
        settings.SetString("Representation Settings", "Default LUT", test.setting);
        EXPECT_EQ(CSTMPalette::GetDefaultPalettePath(), test.path.c_str()) << test.setting;
    }
    settings.SetString("Representation Settings", "Default LUT", (lutFolder + "/red.lut").c_str());
    CSTMPalette palette;
    EXPECT_TRUE(palette.LoadDefaultPaletteFile());
    EXPECT_EQ(palette.GetColor(10), RGB(255, 0, 0));

    settings.SetString("Representation Settings", "Default LUT Path", "C:\\Program Files\\Zolt\\lut");
    EXPECT_TRUE(CSTMPalette::GetPaletteFolder().Find("/lut") > 0);
    SetIniFile(nullptr);
    EXPECT_TRUE(CSTMPalette::GetDefaultPalettePath().IsEmpty());
    EXPECT_FALSE(palette.LoadDefaultPaletteFile());
}

TEST(STMPaletteTest, TheShippedPalettesAreTheDefaultGreyAndTheFloodingRamps)
{
    const std::string lutFolder = ResourcesDir() + "/lut/";
    // The shipped settings name the default palette by a file of the shipped folder.
    const std::string settings = ReadBytes(ResourcesDir() + "/Ini/DefaultIni.ini");
    const std::size_t key = settings.find("Default LUT: ");
    ASSERT_NE(key, std::string::npos);
    const std::size_t start = key + std::string("Default LUT: ").size();
    const std::string defaultName = settings.substr(start, settings.find_first_of("\r\n", start) - start);
    EXPECT_EQ(defaultName, "Default.lut");

    // The flooding analysis colours its features by the palette of its kind: black for the
    // background (index 0) up to the full colour for the features (the top indexes).
    const struct
    {
        const char* name;
        int channel;
    } cases[] = {{"Default.lut", -1}, {"Red.lut", 0}, {"Green.lut", 1}, {"Blue.lut", 2}};
    for (const auto& test : cases)
    {
        const CString path = (lutFolder + test.name).c_str();
        EXPECT_TRUE(CSTMPalette::IsNewFormatFile(path)) << test.name;
        CSTMPalette palette;
        palette.FillAllEntries(RGB(1, 2, 3));
        ASSERT_TRUE(palette.Load(path)) << test.name;
        palette.Generate();
        if (test.channel < 0)
        {
            const CSTMPalette grey;
            EXPECT_TRUE(palette.IsSamePalette(&grey)) << test.name;
            continue;
        }
        for (const int index : {0, 128, 255})
        {
            const PALETTEENTRY entry = palette.GetEntry(index);
            const int channels[3] = {entry.peRed, entry.peGreen, entry.peBlue};
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(channels[channel], channel == test.channel ? index : 0, 1)
                    << test.name << " index " << index << " channel " << channel;
        }
    }
}
