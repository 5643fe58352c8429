#include <gtest/gtest.h>

#include <tuple>

#include "acquisition/CurveDAArray.h"
#include "acquisition/FZSettings.h"

TEST(CurveDAArrayTest, StoresWithinTheCurvesAndTheAverageRowOnly)
{
    CCurveDAArray array(nullptr, "FZ Acquisition");
    EXPECT_TRUE(array.IsFZ());
    EXPECT_FALSE(array.IsIZ() || array.IsIV() || array.IsZV() || array.IsGC());
    // Nothing is stored before the arrays are sized.
    array.SetForwardValue(0, 0, 0, 1.0f);
    EXPECT_EQ(array.GetValue(0, 0, 0), 0.0f);

    ASSERT_TRUE(array.Allocate(3, 16));
    array.SetForwardValue(3, 5, 0, 2.5f);
    EXPECT_EQ(array.GetValue(3, 5, 0), 2.5f);
    array.SetForwardValue(4, 5, 0, 7.0f);
    EXPECT_EQ(array.GetValue(4, 5, 0), 0.0f);
    array.SetBackwardValue(1, 28, 15, -4.0f);
    EXPECT_EQ(array.GetBackwardValue(1, 28, 15), -4.0f);
    EXPECT_EQ(array.GetValue(1, 28, 15), 0.0f);
    const std::tuple<int, int, int> arrOutside[] = {{0, 29, 0}, {0, -1, 0}, {0, 0, 16}, {-1, 0, 0}};
    for (const auto& [iRow, iChannel, iPoint] : arrOutside)
    {
        array.SetForwardValue(iRow, iChannel, iPoint, 9.0f);
        array.SetBackwardValue(iRow, iChannel, iPoint, 9.0f);
        EXPECT_EQ(array.GetValue(iRow, iChannel, iPoint), 0.0f);
        EXPECT_EQ(array.GetBackwardValue(iRow, iChannel, iPoint), 0.0f);
    }
    // Neighbours of the refused places were not written either.
    EXPECT_EQ(array.GetValue(1, 0, 0), 0.0f);
    EXPECT_EQ(array.GetValue(0, 28, 15), 0.0f);

    // The same sizes keep the data; another size remakes it.
    ASSERT_TRUE(array.Allocate(3, 16));
    EXPECT_EQ(array.GetValue(3, 5, 0), 2.5f);
    ASSERT_TRUE(array.Allocate(3, 8));
    EXPECT_EQ(array.GetValue(3, 5, 0), 0.0f);
    EXPECT_TRUE(array.Allocate(-2, -5));
    EXPECT_EQ(array.GetNumberOfCurves(), 0);
}

TEST(CurveDAArrayTest, IVDataHoldAnExtraSlotAndBackwardOnlyWhenAsked)
{
    CCurveDAArray array(nullptr, "IZ Acquisition");
    ASSERT_TRUE(array.AllocateIV(2, 3, 10, false));
    array.SetIVForwardValue(1, 3, 9, 1.5f);
    EXPECT_EQ(array.GetIVValue(1, 3, 9), 1.5f);
    array.SetIVForwardValue(2, 0, 0, 1.0f);
    array.SetIVForwardValue(0, 4, 0, 1.0f);
    array.SetIVForwardValue(0, 0, 10, 1.0f);
    EXPECT_EQ(array.GetIVValue(2, 0, 0) + array.GetIVValue(0, 4, 0) + array.GetIVValue(0, 0, 10), 0.0f);
    array.SetIVBackwardValue(0, 0, 0, 3.0f);
    EXPECT_EQ(array.GetIVBackwardValue(0, 0, 0), 0.0f);
    ASSERT_TRUE(array.AllocateIV(2, 3, 10, true));
    array.SetIVBackwardValue(0, 0, 0, 3.0f);
    EXPECT_EQ(array.GetIVBackwardValue(0, 0, 0), 3.0f);
    EXPECT_EQ(array.GetNumberOfIVRows(), 2);
    EXPECT_EQ(array.GetNumberOfIVsPerPoint(), 3);
    EXPECT_EQ(array.GetNumberOfIVPoints(), 10);
}

TEST(CurveDAArrayTest, HistogramFlagsAreSetWhenTheCurvesChange)
{
    CCurveDAArray array(nullptr, "Generic Curves Acquisition");
    EXPECT_TRUE(array.IsGC());
    EXPECT_FALSE(array.IsUsedForHistogram(0));
    ASSERT_TRUE(array.Allocate(2, 4));
    EXPECT_TRUE(array.IsUsedForHistogram(0) && array.IsUsedForHistogram(1));
    EXPECT_FALSE(array.IsUsedForHistogram(2) || array.IsUsedForHistogram(-1));
    array.SetUsedForHistogram(1, false);
    array.SetUsedForHistogram(5, true);
    array.SetHistogramDirection(1, false);
    array.SetHistogramDirection(2, true);
    EXPECT_FALSE(array.IsUsedForHistogram(1));
    EXPECT_FALSE(array.IsHistogramDirection(1));
    EXPECT_TRUE(array.IsHistogramDirection(0));
    EXPECT_FALSE(array.IsHistogramDirection(2));
    // New points alone keep the choices; a new number of curves sets them all again.
    ASSERT_TRUE(array.Allocate(2, 8));
    EXPECT_FALSE(array.IsUsedForHistogram(1));
    ASSERT_TRUE(array.Allocate(3, 8));
    EXPECT_TRUE(array.IsUsedForHistogram(1) && array.IsHistogramDirection(1));
}

TEST(CurveDAArrayTest, VirtualChannelNames)
{
    EXPECT_EQ(CCurveDAArray::GetVirtualChannelName(25), "Decoupled Lateral Force");
    EXPECT_EQ(CCurveDAArray::GetVirtualChannelName(26), "Phase Shift");
    EXPECT_EQ(CCurveDAArray::GetVirtualChannelName(27), "Phase Shift (2)");
    EXPECT_EQ(CCurveDAArray::GetVirtualChannelName(28), "X Calibrated");
    EXPECT_EQ(CCurveDAArray::GetVirtualChannelName(29), "Y Calibrated");
    EXPECT_TRUE(CCurveDAArray::GetVirtualChannelName(24).IsEmpty());
    EXPECT_TRUE(CCurveDAArray::GetVirtualChannelName(30).IsEmpty());
}

TEST(CurveDAArrayTest, AStoredCurveTakesTheBuffersAndZerosForTheVirtualSlots)
{
    CFZSettings settings;
    CCurveDAArray& array = *settings.m_pCurveDAArray;
    ASSERT_TRUE(array.Allocate(2, 4));
    for (int k = 0; k < CURVE_CHANNEL_BUFFERS; k++)
        for (int p = 0; p < 4; p++)
            settings.m_ppChannelData[k][p] = (k + 1) * 100 - p - 32768 * (k == 3);
    array.SetForwardValue(1, 26, 2, 5.0f);
    array.StoreCurve(1, &settings, &CCurveDAArray::SetForwardValue);
    EXPECT_EQ(array.GetValue(1, 0, 0), 100.0f);
    EXPECT_EQ(array.GetValue(1, 3, 0), 400.0f - 32768.0f);
    EXPECT_EQ(array.GetValue(1, 23, 3), 2397.0f);
    for (int k = 24; k < CURVE_DA_CHANNELS; k++)
        EXPECT_EQ(array.GetValue(1, k, 2), 0.0f) << k;
    EXPECT_EQ(array.GetBackwardValue(1, 0, 0), 0.0f);
    EXPECT_EQ(array.GetValue(0, 0, 0), 0.0f);
    array.StoreCurve(0, &settings, &CCurveDAArray::SetBackwardValue);
    EXPECT_EQ(array.GetBackwardValue(0, 5, 1), 599.0f);
    // A row outside the arrays, or no settings, store nothing.
    array.StoreCurve(3, &settings, &CCurveDAArray::SetForwardValue);
    array.StoreCurve(0, nullptr, &CCurveDAArray::SetForwardValue);
    EXPECT_EQ(array.GetValue(0, 0, 0), 0.0f);
}
