#include "acquisition/ZoomPreviewImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "acquisition/ChannelInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ViewerChannelSettings.h"
#include "common/TestAcquisitionFace.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"

namespace
{
constexpr int SIDE = 256;

// An acquired image whose sample at (row, column) is row x 100 + column, and a channel in nm of
// 10 nm per volt.
class ZoomPreviewImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_image.SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                m_image.m_mxData[r][c] = static_cast<short>(r * 100 + c);
        m_image.UpdateLimits();
        m_channel.SetUnit("nm", 10.0, 0.0, -1);
        m_channel.SetUnit("\xB5m", 0.01, 0.0, -1);
    }
    std::unique_ptr<CImageSTM> Build(bool bDirection, const CString& filter, int cx, int cy, int kx, int ky,
                                     int minimum = 0, int maximum = SIDE)
    {
        return std::unique_ptr<CImageSTM>(BuildZoomPreviewImage(
            &m_image, &m_channel, bDirection, filter, cx, cy, kx, ky, minimum, minimum, maximum, maximum));
    }
    static int Sample(int row, int column) { return row * 100 + column; }

    CImageSTMAcquired m_image;
    CChannelInput m_channel;
    CTestAcquisitionFace m_face;
};

TEST_F(ZoomPreviewImageTest, TheBlockAroundTheCentreIsTurnedUpsideDownAndMirroredByDirection)
{
    // Centre (64, 128), corner 16 away: a side of 32 from column 48 and row 112.
    const auto pForward = Build(true, "None", 64, 128, 80, 120);
    ASSERT_NE(pForward, nullptr);
    ASSERT_EQ(pForward->GetRows(), 32);
    ASSERT_EQ(pForward->GetColumns(), 32);
    EXPECT_EQ(pForward->m_mxData[31][31], Sample(112, 48));
    EXPECT_EQ(pForward->m_mxData[0][0], Sample(143, 79));
    // The other direction takes the block mirrored from the far side, left to right as it stands.
    const auto pBackward = Build(false, "None", 64, 128, 80, 120);
    ASSERT_NE(pBackward, nullptr);
    EXPECT_EQ(pBackward->m_mxData[31][0], Sample(112, 256 - 32 - 48));
    EXPECT_EQ(pBackward->m_mxData[0][31], Sample(143, 256 - 48 - 1));
    // A lower-case filter name is no process: a plain copy.
    EXPECT_NE(Build(true, "offset", 64, 128, 80, 120), nullptr);
    EXPECT_NE(pForward->GetPalette(), nullptr);
    EXPECT_NE(pForward->GetPalette(), m_image.GetPalette());
}

TEST_F(ZoomPreviewImageTest, ABlockReachingOutIsClampedAndNothingOutsideIsRead)
{
    const auto pEdge = Build(true, "None", 250, 250, 300, 250);
    ASSERT_NE(pEdge, nullptr);
    EXPECT_EQ(pEdge->GetRows(), 56);
    EXPECT_EQ(pEdge->GetColumns(), 56);
    EXPECT_EQ(pEdge->m_mxData[0][0], Sample(255, 255));
    // Wholly outside, an empty scan range, a reversed range, no image or channel: nothing, or a
    // block within the image.
    EXPECT_EQ(Build(true, "None", 1000, 1000, 1010, 1000), nullptr);
    EXPECT_EQ(Build(true, "None", 128, 128, 144, 128, 100, 100), nullptr);
    const auto pReversed = Build(true, "None", 128, 128, 144, 128, SIDE, 0);
    if (pReversed)
    {
        EXPECT_LE(pReversed->GetRows(), SIDE - 1);
        EXPECT_LE(pReversed->GetColumns(), SIDE - 1);
    }
    EXPECT_EQ(BuildZoomPreviewImage(nullptr, &m_channel, true, "None", 128, 128, 144, 128, 0, 0, SIDE, SIDE),
              nullptr);
    EXPECT_EQ(BuildZoomPreviewImage(&m_image, nullptr, true, "None", 128, 128, 144, 128, 0, 0, SIDE, SIDE),
              nullptr);
    // The corner on the centre makes an empty square.
    EXPECT_EQ(Build(true, "None", 128, 128, 128, 128), nullptr);
}

TEST_F(ZoomPreviewImageTest, TheDataRangeIsTheChannelViewersInDacUnits)
{
    // Without a viewer: 1 in the channel's current unit, 1 nm = 0.1 V = 327.68 counts, truncated.
    const auto pDefault = Build(true, "None", 128, 128, 144, 128);
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(pDefault->GetRows(), 32);
    EXPECT_EQ(pDefault->GetColumns(), 32);
    EXPECT_DOUBLE_EQ(pDefault->GetMinimum(), -163.5);
    EXPECT_DOUBLE_EQ(pDefault->GetMaximum(), 163.5);
    // The viewer's 0.002 um: 0.2 V, 655 counts.
    CViewerChannelSettings viewer;
    viewer.m_strUnit = "\xB5m";
    viewer.m_lfRange = 0.002;
    m_face.m_pFirstViewerItem = &viewer;
    const auto pViewer = Build(true, "None", 128, 128, 144, 128);
    ASSERT_NE(pViewer, nullptr);
    EXPECT_DOUBLE_EQ(pViewer->GetMaximum(), 327.5);
}

TEST_F(ZoomPreviewImageTest, TheFiltersTakeTheLinesOffsetsThePlaneOrTheSlopeOfTheBlock)
{
    // The samples rise by 1 along a line and by 100 from line to line: a plane.
    const auto pOffset = Build(true, "Offset", 128, 128, 144, 128);
    const auto pPlane = Build(true, "Plane", 128, 128, 144, 128);
    const auto pDeri = Build(true, "Deri", 128, 128, 144, 128);
    ASSERT_NE(pOffset, nullptr);
    ASSERT_NE(pPlane, nullptr);
    ASSERT_NE(pDeri, nullptr);
    for (const CImageSTM* pImage : {pOffset.get(), pPlane.get(), pDeri.get()})
    {
        ASSERT_EQ(pImage->GetRows(), 32);
        ASSERT_EQ(pImage->GetColumns(), 32);
    }
    for (int r = 0; r < 32; ++r)
    {
        double lfMean = 0.0;
        for (int c = 0; c < 32; ++c)
            lfMean += pOffset->m_mxData[r][c] / 32.0;
        EXPECT_NEAR(lfMean, 0.0, 1e-6) << r;
        // Each line keeps its own rise.
        EXPECT_NEAR(std::abs(pOffset->m_mxData[r][31] - pOffset->m_mxData[r][0]), 31.0, 1e-6) << r;
        for (int c = 0; c < 32; ++c)
            EXPECT_NEAR(pPlane->m_mxData[r][c], 0.0, 1e-3) << r << " " << c;
    }
    // The slope along the lines is the same everywhere and not nothing.
    const double lfSlope = pDeri->m_mxData[16][16];
    EXPECT_NE(lfSlope, 0.0);
    for (int r = 1; r < 31; ++r)
        for (int c = 1; c < 31; ++c)
            EXPECT_NEAR(pDeri->m_mxData[r][c], lfSlope, 1e-6) << r << " " << c;
}
} // namespace
