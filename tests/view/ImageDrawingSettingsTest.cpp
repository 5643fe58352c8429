#include <gtest/gtest.h>

#include "curves/ImageDrawingSettings.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"

TEST(ImageDrawingSettingsTest, TheScalesRunOverTheImagesExtent)
{
    const struct
    {
        double offset;
        double amplitude;
        double minimum;
        double maximum;
    } cases[] = {{0.0, 100.0, 0.0, 100.0},
                 {10.0, 100.0, 10.0, 110.0},
                 {10.0, -100.0, -90.0, 10.0},
                 {5.0, 0.0, 5.0, 5.0}};
    for (const auto& test : cases)
    {
        CImageSTM image;
        image.SetSize(4, 4);
        image.SetXAmplitude(CMeasure(test.amplitude, "nm"));
        image.SetFastScanOffset(CMeasure(test.offset, "nm"));
        image.SetYAmplitude(CMeasure(2.0 * test.amplitude, "\xB5m"));
        image.SetSlowScanOffset(CMeasure(2.0 * test.offset, "\xB5m"));
        CImageDrawingSettings settings;
        settings.SetImage(&image);
        EXPECT_DOUBLE_EQ(settings.GetMinX(0, 0), test.minimum) << test.amplitude;
        EXPECT_DOUBLE_EQ(settings.GetMaxX(0, 0), test.maximum) << test.amplitude;
        EXPECT_DOUBLE_EQ(settings.GetMinY(0, 0), 2.0 * test.minimum) << test.amplitude;
        EXPECT_DOUBLE_EQ(settings.GetMaxY(0, 0), 2.0 * test.maximum) << test.amplitude;

        // A snapshot: later changes count from the next attachment, or for the axis asked for.
        image.SetXAmplitude(CMeasure(1.0, "nm"));
        image.SetFastScanOffset(CMeasure(0.0, "nm"));
        EXPECT_DOUBLE_EQ(settings.GetMaxX(0, 0), test.maximum);
        settings.UpdateExtent(CImageDrawingSettings::EXTENT_Y);
        EXPECT_DOUBLE_EQ(settings.GetMaxX(0, 0), test.maximum);
        settings.UpdateExtent(12);
        EXPECT_DOUBLE_EQ(settings.GetMaxX(0, 0), test.maximum);
        const CImageDrawingSettings copy(settings);
        EXPECT_EQ(copy.GetImage(), &image);
        EXPECT_DOUBLE_EQ(copy.GetMaxX(0, 0), 1.0);
    }
}

TEST(ImageDrawingSettingsTest, ThePlotAreaIsAsLargeAsTheDrawnImage)
{
    CImageDrawingSettings bare;
    CDrawingSettings base(CDrawingSettings::KIND_IMAGE);
    EXPECT_EQ(bare.GetMinX(0, 0), 0.0);
    EXPECT_EQ(bare.GetMaxY(0, 0), 0.0);
    EXPECT_EQ(bare.GetRightMargin(400, 300), base.GetRightMargin(400, 300));
    EXPECT_EQ(bare.GetBottomMargin(400, 300), base.GetBottomMargin(400, 300));

    CImageSTM image;
    image.SetSize(4, 4);
    image.SetXAmplitude(CMeasure(1.0, "nm"));
    image.SetYAmplitude(CMeasure(1.0, "nm"));
    CImageDrawingSettings settings;
    settings.SetImage(&image);
    // Not drawn yet: the base's margins.
    EXPECT_EQ(settings.GetRightMargin(400, 300), base.GetRightMargin(400, 300));
    EXPECT_EQ(settings.GetBottomMargin(400, 300), base.GetBottomMargin(400, 300));

    image.m_sizeDrawn = SIZE{200, 100};
    const int left = settings.GetLeftMargin(400, 300);
    const int top = settings.GetTopMargin(400, 300);
    EXPECT_EQ(settings.GetRightMargin(400, 300), 400 - 200 - left);
    EXPECT_EQ(settings.GetBottomMargin(400, 300), 300 - 100 - top);
    // A window of 403 x 302 counts as 400 x 300.
    EXPECT_EQ(settings.GetRightMargin(403, 302), 400 - 200 - left);
    EXPECT_EQ(settings.GetBottomMargin(403, 302), 300 - 100 - top);
}
