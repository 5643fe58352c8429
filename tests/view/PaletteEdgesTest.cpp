#include <gtest/gtest.h>

#include "data/STMPalette.h"

namespace
{
void SetChannel(CSTMPalette& palette, int channel, std::initializer_list<POINT> points)
{
    palette.m_ppControlPoints[channel].SetSize(CSTMPalette::MAX_CONTROL_POINTS);
    int i = 0;
    for (const POINT& point : points)
        palette.m_ppControlPoints[channel][i++] = point;
    palette.m_arrNumControlPoints[channel] = i;
}
} // namespace

TEST(PaletteEdgesTest, EntriesNoPointCoversHaveNoIntensityInThatChannel)
{
    CSTMPalette palette;
    palette.ResetControlPoints();
    // Green covers every entry at full intensity; red only 100..200, blue nothing.
    SetChannel(palette, CSTMPalette::CHANNEL_GREEN, {{0, 0}, {255, 0}});
    SetChannel(palette, CSTMPalette::CHANNEL_RED, {{100, 0}, {200, 0}});
    palette.Generate();
    const struct
    {
        int index;
        COLORREF color;
    } cases[] = {{0, RGB(0, 255, 0)},     {99, RGB(0, 255, 0)},  {100, RGB(255, 255, 0)},
                 {200, RGB(255, 255, 0)}, {201, RGB(0, 255, 0)}, {255, RGB(0, 255, 0)}};
    for (const auto& test : cases)
        EXPECT_EQ(palette.GetColor(test.index), test.color) << test.index;
}

TEST(PaletteEdgesTest, ContinuousExtremesReadOnlyEntriesOfThePalette)
{
    // End points whose entry falls outside the palette read the nearest entry; under the
    // sanitizers a read outside the table fails the run.
    for (const double brightness : {-999.0, 999.0, 0.0})
        for (const double contrast : {0.01, 0.5, 3.0, 100.0})
        {
            CSTMPalette palette;
            palette.SetBrightnessContrast(brightness, contrast, CSTMPalette::BRIGHTNESS_CONTRAST_CONTINUOUS);
            for (int channel = 0; channel < CSTMPalette::NUMBER_OF_CHANNELS; ++channel)
            {
                ASSERT_GE(palette.m_arrNumControlPoints[channel], 1) << brightness << " " << contrast;
                ASSERT_LE(palette.m_arrNumControlPoints[channel], CSTMPalette::MAX_CONTROL_POINTS);
                for (int i = 0; i < palette.m_arrNumControlPoints[channel]; ++i)
                {
                    const POINT point = palette.m_ppControlPoints[channel][i];
                    EXPECT_TRUE(point.x >= 0 && point.x <= 255 && point.y >= 0 && point.y <= 255)
                        << brightness << " " << contrast;
                }
            }
        }
}
