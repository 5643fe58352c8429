#include <gtest/gtest.h>

#include <cfloat>

#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"

namespace
{
void FillRamp(CImageSTM& image, int rows, int columns, double first, double step)
{
    image.SetSize(rows, columns);
    double value = first;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c, value += step)
            image.m_mxData[r][c] = value;
    image.UpdateLimits();
}

// Stands in for the view's contour layer, which the image only points at.
CGraphicLayer* SomeLayer()
{
    static int layer;
    return reinterpret_cast<CGraphicLayer*>(&layer);
}
} // namespace

TEST(ImageSTMTest, DefaultImage)
{
    CImageSTM image;
    EXPECT_EQ(image.GetMaximum(), -DBL_MAX);
    EXPECT_EQ(image.GetMinimum(), DBL_MAX);
    EXPECT_EQ(image.GetHeader()->GetString("Miscellaneous", "Relative Z value"), "Yes");
    EXPECT_TRUE(image.IsRelativeZ());
    EXPECT_EQ(image.GetViewType(), 0);
    EXPECT_FALSE(image.GetSaveAsFloat());
    EXPECT_FALSE(image.GetSaveViewSettings());
    EXPECT_EQ(image.GetContourLayer(), nullptr);
    EXPECT_EQ(image.m_fColourScale, 1.0f);
    EXPECT_EQ(image.GetZScaleFactor(), 1.0);
}

TEST(ImageSTMTest, CopiesLeaveOutCenterMapContourLayerAndViewSettingsFlag)
{
    CImageSTM source;
    FillRamp(source, 2, 3, 1.0, 1.0);
    source.SetTitle("scan.stp");
    source.SetSourceName("scan.stp");
    source.GetHeader()->SetString("Miscellaneous", "Center map", "(1, 2)");
    source.GetHeader()->SetString("General Info", "Head type", "STM");
    source.SetViewType(1);
    source.SetSaveAsFloat(true);
    source.SetSaveViewSettings(true);
    source.SetContourLayer(SomeLayer());
    source.m_fColourScale = 4.0f;
    CSTMPalette red;
    red.SetPaletteEntry(3, PALETTEENTRY{255, 0, 0, 0});
    source.SetPalette(&red);
    // The member decides, not the header.
    source.m_bRelativeZ = false;

    const CImageSTM fromPointer(&source);
    const CImageSTM fromReference(source);
    for (const CImageSTM* pCopy : {&fromPointer, &fromReference})
    {
        EXPECT_EQ(pCopy->GetTitle(), "scan.stp");
        EXPECT_EQ(pCopy->GetSourceName(), "scan.stp");
        EXPECT_FALSE(pCopy->GetHeader()->HasKey("Miscellaneous", "Center map"));
        EXPECT_TRUE(pCopy->IsSTMHead());
        EXPECT_EQ(pCopy->GetViewType(), 1);
        EXPECT_FALSE(pCopy->GetSaveViewSettings());
        EXPECT_EQ(pCopy->GetContourLayer(), nullptr);
        EXPECT_FALSE(pCopy->IsRelativeZ());
        EXPECT_EQ(pCopy->m_fColourScale, 4.0f);
        EXPECT_EQ(*pCopy->GetPalette(), red);
        EXPECT_EQ(pCopy->m_mxData[1][2], 6.0);
        EXPECT_EQ(pCopy->GetMaximum(), 6.0);
    }
    EXPECT_FALSE(fromPointer.GetSaveAsFloat());
    EXPECT_TRUE(fromReference.GetSaveAsFloat());
    EXPECT_TRUE(source.GetHeader()->HasKey("Miscellaneous", "Center map"));
}

TEST(ImageSTMTest, CopyFromAssignsIntoAnExistingImage)
{
    CImageSTM source;
    FillRamp(source, 2, 2, 10.0, 1.0);
    source.SetTitle("b.stp");
    source.SetSaveAsFloat(true);
    source.GetHeader()->SetString("Miscellaneous", "Center map", "x");
    source.m_bRelativeZ = false;

    CImageSTM target;
    FillRamp(target, 3, 3, 0.0, 1.0);
    target.SetContourLayer(SomeLayer());
    target.SetSaveViewSettings(true);
    target.GetHeader()->SetString("General Info", "Only here", "1");
    EXPECT_EQ(target.CopyFrom(&source), &target);
    EXPECT_EQ(target.GetRows(), 2);
    EXPECT_EQ(target.m_mxData[1][1], 13.0);
    EXPECT_EQ(target.GetTitle(), "b.stp");
    EXPECT_TRUE(target.GetSaveAsFloat());
    EXPECT_FALSE(target.GetSaveViewSettings());
    EXPECT_FALSE(target.IsRelativeZ());
    EXPECT_EQ(target.GetContourLayer(), SomeLayer());
    EXPECT_FALSE(target.GetHeader()->HasKey("General Info", "Only here"));
    EXPECT_FALSE(target.GetHeader()->HasKey("Miscellaneous", "Center map"));
    EXPECT_EQ(target.CopyFrom(&target), &target);
    EXPECT_EQ(target.m_mxData[1][1], 13.0);
}

TEST(ImageSTMTest, RelativeZFollowsTheHeaderOrElseTheUnit)
{
    const struct
    {
        const char* pszUnit;
        bool bRelative;
    } cases[] = {{"pA", false}, {"nm", true}, {"\xC5", true}, {"V", false}, {"\xB5m", true}};
    for (const auto& test : cases)
    {
        CImageSTM image;
        image.GetHeader()->RemoveKey("Miscellaneous", "Relative Z value");
        image.SetZAmplitude(CMeasure(1.0, test.pszUnit));
        EXPECT_EQ(image.IsRelativeZ(), test.bRelative) << test.pszUnit;
    }

    CImageSTM image;
    image.SetZAmplitude(CMeasure(1.0, "pA"));
    EXPECT_TRUE(image.IsRelativeZ());
    image.SetRelativeZValue(false);
    EXPECT_FALSE(image.GetRelativeZValue());
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    EXPECT_FALSE(image.IsRelativeZ());
}

TEST(ImageSTMTest, ScaleDataMovesTheLimitsWithoutARescan)
{
    CImageSTM image;
    image.SetZAmplitude(CMeasure(3.0, "nm"));
    FillRamp(image, 1, 4, 2.0, 1.0);
    image.ScaleData(-1.0);
    EXPECT_EQ(image.GetMinimum(), -5.0);
    EXPECT_EQ(image.GetMaximum(), -2.0);
    EXPECT_EQ(image.m_mxData[0][3], -5.0);
    EXPECT_EQ(image.GetZAmplitude(), CMeasure(3.0, "nm"));

    image.ScaleData(2.0);
    EXPECT_EQ(image.GetMinimum(), -10.0);
    EXPECT_EQ(image.GetMaximum(), -4.0);
    EXPECT_EQ(image.GetZAmplitude(), CMeasure(6.0, "nm"));
}

TEST(ImageSTMTest, DACRangeTurnsCountsIntoHeights)
{
    CImageSTM image;
    image.SetZAmplitude(CMeasure(10.0, "nm"));
    image.SetSize(1, 3);
    image.m_mxData[0][0] = -100.0;
    image.m_mxData[0][1] = 0.0;
    image.m_mxData[0][2] = 100.0;
    image.SetMaximum(100.0);
    image.SetMinimum(-100.0);
    image.UpdateDACRange();
    EXPECT_EQ(image.GetHeader()->GetNumber("Miscellaneous", "DAC Maximum"), 100);
    EXPECT_EQ(image.GetHeader()->GetNumber("Miscellaneous", "DAC Minimum"), -100);
    EXPECT_DOUBLE_EQ(image.m_mxData[0][0], -5.0);
    EXPECT_DOUBLE_EQ(image.m_mxData[0][2], 5.0);
    EXPECT_DOUBLE_EQ(image.GetZAmplitude().GetValue("nm"), 10.0);

    CImageSTM flat;
    flat.SetZAmplitude(CMeasure(10.0, "nm"));
    FillRamp(flat, 2, 2, 7.0, 0.0);
    flat.UpdateDACRange();
    EXPECT_EQ(flat.m_mxData[1][1], 7.0);
    EXPECT_EQ(flat.GetHeader()->GetNumber("Miscellaneous", "DAC Maximum"), 7);
    EXPECT_EQ(flat.GetHeader()->GetNumber("Miscellaneous", "DAC Minimum"), 7);

    // Limits beyond 16 bits are held at its ends; an empty image scales nothing.
    CImageSTM empty;
    empty.UpdateDACRange();
    EXPECT_EQ(empty.GetHeader()->GetNumber("Miscellaneous", "DAC Maximum"), -32768);
    EXPECT_EQ(empty.GetHeader()->GetNumber("Miscellaneous", "DAC Minimum"), 32767);
    EXPECT_EQ(empty.GetMaximum(), -DBL_MAX);
}

TEST(ImageSTMTest, NormalizeZUnitConvertsTheData)
{
    CImageSTM image;
    image.SetZAmplitude(CMeasure(0.002, "\xB5m"));
    FillRamp(image, 1, 2, 0.0, 0.002);
    image.SetZAmplitude(CMeasure(0.002, "\xB5m"));
    image.NormalizeZUnit();
    EXPECT_EQ(image.GetZUnit(), "nm");
    EXPECT_DOUBLE_EQ(image.GetZAmplitude().GetValue("nm"), 2.0);
    EXPECT_DOUBLE_EQ(image.m_mxData[0][1], 2.0);
    EXPECT_DOUBLE_EQ(image.GetMaximum(), 2.0);

    image.NormalizeZUnit();
    EXPECT_DOUBLE_EQ(image.m_mxData[0][1], 2.0);
}

TEST(ImageSTMTest, UnitsCompatibility)
{
    CImageSTM image;
    image.SetXAmplitude(CMeasure(1.0, "\xB5m"));
    image.SetYAmplitude(CMeasure(1.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "\xC5"));
    EXPECT_TRUE(image.AreUnitsCompatible());
    image.SetZAmplitude(CMeasure(1.0, "pA"));
    EXPECT_FALSE(image.AreUnitsCompatible());
}

TEST(ImageSTMTest, AddProcessRewritesTheSizeInTheTitle)
{
    CImageSTM image;
    image.SetXAmplitude(CMeasure(1500.0, "nm"));
    image.SetYAmplitude(CMeasure(0.5, "\xB5m"));
    image.SetTitle("scan (1x1) more (old) tail");
    image.AddProcess("Flatten");
    EXPECT_EQ(image.GetTitle(), "scan (1x1) more (1.5\xB5m x 500.0nm) tail :Flatten");
    EXPECT_EQ(image.GetHeader()->GetString("General Info", "Image processes"), "Flatten");

    image.SetTitle("plain.stp");
    image.AddProcess("Plane");
    EXPECT_EQ(image.GetTitle(), "plain.stp :Plane");
    EXPECT_EQ(image.GetHeader()->GetString("General Info", "Image processes"), "Flatten, Plane");
}

TEST(ImageSTMTest, BoardValuesAndHeadType)
{
    CImageSTM image;
    EXPECT_EQ(image.GetDSPVoltageRange(), 20.0);
    EXPECT_EQ(image.GetDSPRangeFactor(), 15.0);
    image.GetHeader()->SetMeasure("Miscellaneous", "DSP voltage range", CMeasure(10000.0, "mV"));
    EXPECT_DOUBLE_EQ(image.GetDSPVoltageRange(), 10.0);
    EXPECT_DOUBLE_EQ(image.GetDSPRangeFactor(), 30.0);
    image.GetHeader()->SetMeasure("Miscellaneous", "DSP voltage range", CMeasure(0.0, "V"));
    EXPECT_EQ(image.GetDSPRangeFactor(), 15.0);

    image.SetXYGain(5.0);
    EXPECT_EQ(image.GetXYGain(), 5.0);
    EXPECT_FALSE(image.IsLinearCalibrationImage());
    image.SetLinearCalibrationImage();
    EXPECT_TRUE(image.IsLinearCalibrationImage());

    EXPECT_FALSE(image.IsSTMHead());
    image.SetHeadType("AFM");
    EXPECT_TRUE(image.IsAFMHead());
    image.SetHeadType("afm");
    EXPECT_FALSE(image.IsAFMHead());
}

TEST(ImageSTMTest, PositionsWithinTheImage)
{
    CImageSTM image;
    int column = 5;
    int row = -2;
    image.ClampPosition(&column, &row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(image.IsInside(0, 0), 0);
    EXPECT_FALSE(image.HasMinimumSize());

    image.SetSize(2, 3);
    column = 7;
    row = 9;
    image.ClampPosition(&column, &row);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 1);
    column = -1;
    row = 1;
    image.ClampPosition(&column, &row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(image.IsInside(2, 1), 1);
    EXPECT_EQ(image.IsInside(3, 1), 0);
    EXPECT_EQ(image.IsInside(2, 2), 0);
    EXPECT_EQ(image.IsInside(-1, 0), 0);
    EXPECT_TRUE(image.HasMinimumSize());
    image.SetSize(1, 3);
    EXPECT_FALSE(image.HasMinimumSize());
}

TEST(ImageSTMTest, PaletteChangeAsksForARedraw)
{
    CImageSTM image;
    image.m_bRedraw = 0;
    image.SetPalette(nullptr);
    EXPECT_EQ(image.m_bRedraw, 1);
    CImageSTM other;
    other.SetMinimum(1.0);
    other.SetMaximum(2.0);
    image.CopyLimits(&other);
    EXPECT_EQ(image.GetMinimum(), 1.0);
    EXPECT_EQ(image.GetMaximum(), 2.0);
}
