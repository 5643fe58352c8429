#include "curves/DrawingSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acquisition/GlobalAccessors.h"
#include "common/ProcessLogTest.h"
#include "common/TemporaryFolder.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "curves/ImageDrawingSettings.h"
#include "data/Curve.h"
#include "foundation/IniFile.h"
#include "foundation/ParametersFile.h"

namespace
{
constexpr const char* STAND_ALONE = "Drawing settings for curve stand alone";

// An application settings pair whose defaults file holds the given text.
class DrawingSettingsTest : public ProcessLogTest
{
protected:
    void UseSettings(const std::string& defaults, const std::string& user = "")
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_folder.WriteFile("Default.ini", defaults);
        const std::string userPath = m_folder.WriteFile("User.ini", user);
        m_pIni = std::make_unique<CIniFile>(userPath.c_str(), "Default.ini", true, "", true,
                                            m_folder.Path().string().c_str(), false);
        m_pIni->m_bSaveOnDestroy = false;
        // Keys the defaults lack would otherwise raise a warning box that no one answers.
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
    }
    void TearDown() override
    {
        SetIniFile(nullptr);
        m_pIni.reset();
        ProcessLogTest::TearDown();
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
};

std::string Section(const char* name, const std::string& body)
{
    return std::string("[") + name + "]\r\n" + body + "\r\n";
}

std::string LineKeys(int line, const char* color, int penWidth)
{
    const std::string prefix = "    Line " + std::to_string(line) + ", ";
    return prefix + "Line color: " + color + "\r\n" + prefix + "Pen width: " + std::to_string(penWidth) +
           "\r\n" + prefix + "Pen style: " + std::to_string(line % 4) + "\r\n";
}
} // namespace

TEST_F(DrawingSettingsTest, ScalesWriteTheirKeysWithSixDigits)
{
    CCurveScaleSettings scale(STAND_ALONE, 1, false);
    scale.SetScaleMode(CCurveScaleSettings::SCALE_MODE_USER);
    scale.SetUserLimits(0, 0.5, 0.1, 1);
    CParametersFile file;
    scale.SaveSettings(&file, STAND_ALONE);
    EXPECT_EQ(file.GetString(STAND_ALONE, "Left scale, Scale mode"), "3");
    EXPECT_EQ(file.GetString(STAND_ALONE, "Left scale, Minimum for user scale mode"), "0");
    EXPECT_EQ(file.GetString(STAND_ALONE, "Left scale, Maximum for user scale mode"), "0.5");
    EXPECT_EQ(file.GetSectionKeys(STAND_ALONE).GetSize(), 18);

    scale.SetUserLimits(0, 1.234567891, 0.1, 1);
    scale.SetZeroMarker(3);
    scale.SaveSettings(&file, STAND_ALONE);
    CCurveScaleSettings other(STAND_ALONE, 1, false);
    other.LoadSettings(&file, STAND_ALONE);
    EXPECT_EQ(other.m_lfUserMax, 1.23457);
    EXPECT_EQ(other.GetScaleMode(), 3);
    EXPECT_EQ(other.GetZeroMarker(), 0.0) << "the zero marker is never stored";
    CCurveScaleSettings copy(scale);
    EXPECT_EQ(copy.GetZeroMarker(), 3.0);
    EXPECT_EQ(copy.GetAutoGap(), 0.2);
}

TEST_F(DrawingSettingsTest, ScalesReadTheDefaultsAndThenTheUserFile)
{
    UseSettings(Section(STAND_ALONE,
                        "    Bottom scale, Scale type: Log10\r\n    Bottom scale, Size of margin: 12\r\n"),
                Section(STAND_ALONE, "    Bottom scale, Size of margin: 7\r\n"));
    CCurveScaleSettings user(STAND_ALONE, 0, false);
    EXPECT_TRUE(user.IsLog10());
    EXPECT_EQ(user.GetMarginSize(), 7);
    CCurveScaleSettings defaults(STAND_ALONE, 0, true);
    EXPECT_EQ(defaults.GetMarginSize(), 12);
    EXPECT_FALSE(defaults.IsAxisShown()) << "a key the defaults lack reads false";
}

// A curve shown in a dialog's preview takes the dialogs' scales (no axes here); its copy for a
// window of its own must show the stand-alone scales even where the user file holds none of them.
TEST_F(DrawingSettingsTest, AKindReloadedTakesTheNewKindsDefaultsWhereTheUserFileIsSilent)
{
    UseSettings(
        Section(STAND_ALONE, "    Left scale, Show axis: Yes\r\n    Left scale, Size of margin: 40\r\n") +
        Section("Drawing settings for curve in dialogs",
                "    Left scale, Show axis: No\r\n    Left scale, Size of margin: 0\r\n"));
    CCurveDrawingSettings settings(0);
    settings.SetKind(CDrawingSettings::KIND_CURVE_IN_DIALOGS, true);
    settings.SetDefaultScales();
    ASSERT_FALSE(settings.GetScaleSettings(1)->IsAxisShown());
    settings.SetKind(CDrawingSettings::KIND_CURVE_STAND_ALONE, true);
    EXPECT_TRUE(settings.GetScaleSettings(1)->IsAxisShown());
    EXPECT_EQ(settings.GetScaleSettings(1)->GetMarginSize(), 40);
}

TEST_F(DrawingSettingsTest, ColourLinesRepeatTheLinesTheDefaultsDefine)
{
    std::string body;
    const char* colors[] = {"rgb(1, 0, 0)", "rgb(2, 0, 0)", "rgb(3, 0, 0)", "rgb(4, 0, 0)", "rgb(5, 0, 0)"};
    for (int line = 0; line < 5; ++line)
        body += LineKeys(line, colors[line], line + 1);
    UseSettings(Section(STAND_ALONE, body));
    CCurveColorSettings defaults(STAND_ALONE, true);
    defaults.SetNumberOfLines(10, true);
    ASSERT_EQ(defaults.GetNumberOfLines(), 10);
    const int expectedKey[] = {0, 1, 2, 3, 4, 1, 2, 3, 4, 0};
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(defaults.GetLineColor(i), static_cast<COLORREF>(expectedKey[i] + 1)) << i;
        EXPECT_EQ(defaults.GetPenWidth(i), expectedKey[i] + 1) << i;
        EXPECT_TRUE(defaults.IsLineShown(i));
    }
    defaults.SetNumberOfLines(3, true);
    EXPECT_EQ(defaults.GetNumberOfLines(), 3);
    EXPECT_EQ(defaults.GetPenStyle(2), 2) << "a line that stays keeps its pen";
    EXPECT_EQ(defaults.GetPenWidth(2), 3);
    EXPECT_EQ(defaults.GetLineColor(2), 3u);

    CParametersFile file;
    defaults.SaveSettings(&file, "Curve Settings");
    file.RemoveKey("Curve Settings", "Line 1, Show line");
    file.SetBool("Curve Settings", "Line 2, Show line", false);
    CCurveColorSettings read(defaults);
    read.SetLineShown(1, false);
    read.LoadSettings(&file, "Curve Settings");
    EXPECT_TRUE(read.IsLineShown(1)) << "a missing show key reads as shown";
    EXPECT_FALSE(read.IsLineShown(2));
    EXPECT_EQ(read.GetLineColor(1), 2u);
}

TEST_F(DrawingSettingsTest, ColourAccessorsAtTheEdges)
{
    CCurveColorSettings colors(STAND_ALONE, false);
    EXPECT_EQ(colors.GetNumberOfLines(), 0);
    EXPECT_FALSE(colors.IsLineShown(-1));
    EXPECT_FALSE(colors.IsLineShown(0));
    colors.SetAverageShown(true);
    EXPECT_TRUE(colors.IsLineShown(0)) << "with no lines, line 0 is the average";
    EXPECT_EQ(colors.GetLineColor(0), 0u) << "refused, not a crash";
    colors.SetLineStyle(2, -1);
    EXPECT_EQ(colors.m_arrLineStyles.GetSize(), 1);
    EXPECT_EQ(colors.GetLineStyle(0), 2);
    EXPECT_EQ(colors.GetAverageLineStyle(), 2);
    EXPECT_EQ(colors.GetLineStyle(7), 0);

    colors.SetNumberOfLines(2, false);
    colors.SetLineColor(1, RGB(9, 9, 9));
    EXPECT_EQ(colors.GetLineColor(5), RGB(9, 9, 9)) << "past the end: the last line";
    colors.SetLineShown(1, false);
    EXPECT_FALSE(colors.IsLineShown(9));
    EXPECT_TRUE(colors.IsLineShown(2)) << "the index after the lines is the average";
    colors.SetLineColor(5, 1);
    EXPECT_EQ(colors.GetNumberOfLines(), 2) << "setters never grow the lists";
}

TEST_F(DrawingSettingsTest, KindsRangesAndCopies)
{
    CCurveDrawingSettings settings(0);
    EXPECT_EQ(settings.GetSectionName(), STAND_ALONE);
    EXPECT_EQ(CDrawingSettings::GetSectionNameOfKind(3), "Drawing settings for image");
    EXPECT_EQ(CDrawingSettings::GetSectionNameOfKind(9), "");
    EXPECT_EQ(settings.GetLineRange(5).x, -1);
    settings.SetLineRange(-1, 10, 20);
    EXPECT_EQ(settings.GetLineRange(0).x, 10);
    EXPECT_EQ(settings.GetLineRange(0).y, 20);
    settings.SetLineCount(2);
    EXPECT_EQ(settings.GetLineRange(2).x, -1);
    EXPECT_EQ(settings.GetNumberOfLines(), 2);
    EXPECT_EQ(settings.GetScaleSettings(4), nullptr);
    EXPECT_EQ(settings.GetMaxTicks(0), 9);

    settings.GetScaleSettings(2)->SetUserLimits(5, 1, 1, 1);
    EXPECT_TRUE(settings.IsScaleReversed(2));
    settings.GetDefaultScaleSettings(2)->SetMarginSize(33);
    settings.SetDefaultScales();
    EXPECT_EQ(settings.GetScaleSettings(2)->GetMarginSize(), 33);
    EXPECT_FALSE(settings.IsScaleReversed(2));

    settings.SetKind(1, true);
    EXPECT_EQ(settings.GetScaleSettings(0)->GetSectionName(), "Drawing settings for curve in dialogs");
    EXPECT_EQ(settings.GetDefaultScaleSettings(0)->GetSectionName(), STAND_ALONE) << "defaults keep theirs";

    CCurveDrawingSettings copy(settings);
    EXPECT_EQ(copy.GetKind(), 1);
    EXPECT_EQ(copy.GetNumberOfLines(), 2);
    EXPECT_EQ(copy.GetScaleSettings(2)->GetMarginSize(), 33);
    EXPECT_NE(copy.GetScaleSettings(2), settings.GetScaleSettings(2));
}

TEST_F(DrawingSettingsTest, LinesThatStayKeepTheirPensOverAResize)
{
    std::string body;
    const char* stored[] = {"rgb(1, 0, 0)", "rgb(2, 0, 0)", "rgb(3, 0, 0)"};
    for (int line = 0; line < 3; ++line)
        body += LineKeys(line, stored[line], line + 1);
    UseSettings(Section(STAND_ALONE, body));
    CCurveColorSettings colors(STAND_ALONE, true);
    colors.SetNumberOfLines(2, true);
    colors.SetLineColor(0, RGB(9, 9, 9));
    colors.SetPenStyle(1, 3);
    colors.SetPenWidth(1, 7);
    colors.SetLineStyle(2, 1);
    colors.SetLineShown(0, false);

    colors.SetNumberOfLines(5, true);
    ASSERT_EQ(colors.GetNumberOfLines(), 5);
    EXPECT_EQ(colors.GetLineColor(0), RGB(9, 9, 9));
    EXPECT_FALSE(colors.IsLineShown(0));
    EXPECT_EQ(colors.GetPenStyle(1), 3);
    EXPECT_EQ(colors.GetPenWidth(1), 7);
    EXPECT_EQ(colors.GetLineStyle(1), 2);
    // Added lines read the source, the cycle counted from line 0: line 3 takes line 1's keys.
    EXPECT_EQ(colors.GetLineColor(2), 3u);
    EXPECT_EQ(colors.GetPenWidth(2), 3);
    EXPECT_EQ(colors.GetLineColor(3), 2u);
    EXPECT_EQ(colors.GetPenStyle(3), 1);
    EXPECT_TRUE(colors.IsLineShown(4));
    for (const CArray<int>* pItems :
         {&colors.m_arrLineStyles, &colors.m_arrPenStyles, &colors.m_arrPenWidths})
        EXPECT_EQ(pItems->GetSize(), 5);
    EXPECT_EQ(colors.m_arrShowLine.GetSize(), 5);

    colors.SetNumberOfLines(1, true);
    EXPECT_EQ(colors.GetNumberOfLines(), 1);
    EXPECT_EQ(colors.m_arrPenWidths.GetSize(), 1);
    EXPECT_EQ(colors.GetLineColor(0), RGB(9, 9, 9));
}

TEST_F(DrawingSettingsTest, ClonesKeepTheirClassAndForwardersReachTheUserColours)
{
    CCurve owner("nm", "nA", 0);
    CGraph* pOwner = &owner;
    CCurveDrawingSettings curve(0);
    curve.SetOwner(pOwner);
    curve.SetFrameColor(RGB(1, 2, 3));
    curve.SetNumbersColor(RGB(4, 5, 6));
    curve.SetMaxTicks(2, 5);
    EXPECT_EQ(curve.GetUserColors()->GetFrameColor(), RGB(1, 2, 3));
    EXPECT_EQ(curve.GetUserColors()->GetNumbersColor(), RGB(4, 5, 6));
    EXPECT_EQ(curve.GetDefaultColors()->GetFrameColor(), 0u) << "the default set is left alone";

    std::unique_ptr<CDrawingSettings> pCurveCopy(CDrawingSettings::Clone(curve));
    auto* pTyped = dynamic_cast<CCurveDrawingSettings*>(pCurveCopy.get());
    ASSERT_NE(pTyped, nullptr);
    EXPECT_EQ(pTyped->GetOwner(), pOwner);
    EXPECT_EQ(pTyped->GetMaxTicks(2), 5);
    EXPECT_EQ(pTyped->GetUserColors()->GetFrameColor(), RGB(1, 2, 3));
    pTyped->SetOwner(nullptr);

    CImageDrawingSettings image;
    std::unique_ptr<CDrawingSettings> pImageCopy(CDrawingSettings::Clone(image));
    EXPECT_NE(dynamic_cast<CImageDrawingSettings*>(pImageCopy.get()), nullptr);
    EXPECT_EQ(pImageCopy->GetKind(), CDrawingSettings::KIND_IMAGE);

    CDrawingSettings plain(2);
    std::unique_ptr<CDrawingSettings> pPlainCopy(CDrawingSettings::Clone(plain));
    EXPECT_EQ(dynamic_cast<CCurveDrawingSettings*>(pPlainCopy.get()), nullptr);
    EXPECT_EQ(pPlainCopy->GetKind(), 2);
}
