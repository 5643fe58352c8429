#include <cmath>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "common/ProcessLogTest.h"
#include "common/TemporaryFolder.h"
#include "data/ImageProcessMakers.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "foundation/IniFile.h"

namespace
{
// A fixed pseudo-random texture, so that the correlation has one clear peak at zero lag.
std::unique_ptr<CImageSTM> MakeTexture(int rows, int columns, int columnShift = 0)
{
    return MakeTestImageOf(rows, columns,
                           [&](int r, int c)
                           {
                               const int shifted = ((c - columnShift) % columns + columns) % columns;
                               uint32_t state = static_cast<uint32_t>(r * 7919 + shifted * 104729 + 17);
                               state = state * 1664525u + 1013904223u;
                               state ^= state >> 13;
                               state = state * 1664525u + 1013904223u;
                               return static_cast<double>(state % 1000) / 1000.0;
                           });
}

CPoint PeakOf(const CImageSTM& image)
{
    CPoint peak;
    for (int r = 0; r < image.GetRows(); ++r)
        for (int c = 0; c < image.GetColumns(); ++c)
            if (image.m_mxData[r][c] > image.m_mxData[peak.y][peak.x])
                peak = CPoint(c, r);
    return peak;
}

ImageProcessArguments_t s_autoCorrelation;
CGraph* RecordAutoCorrelation(CImageSTM* pImage, const ImageProcessArguments_t& arguments, bool)
{
    s_autoCorrelation = arguments;
    return new CImageSTM(pImage);
}

class ImageSTMCorrelationTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_pSettings = std::make_unique<CIniFile>((m_folder.Path() / "Zolt.ini").string().c_str(), "", true,
                                                 "", false, "", false);
        m_pSettings->m_bSaveOnDestroy = false;
        m_pSettings->m_bWarningsOff = true;
        SetIniFile(m_pSettings.get());
        Set(false, "Image", false);
    }
    void TearDown() override
    {
        SetIniFile(nullptr);
        SetImageProcessMaker(IMAGE_PROCESS_AUTO_CORRELATION, nullptr);
        ProcessLogTest::TearDown();
    }
    void Set(bool bDuplicate, const char* pszPadding, bool bNormalize)
    {
        m_pSettings->SetBool("Correlation settings", "Duplicate size with zeros", bDuplicate);
        m_pSettings->SetString("Correlation settings", "Non-square images padding mode", pszPadding);
        m_pSettings->SetBool("Correlation settings", "Normalize", bNormalize);
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pSettings;
};
} // namespace

TEST_F(ImageSTMCorrelationTest, EqualImagesPeakAtZeroLagWithOrWithoutDuplication)
{
    auto pA = MakeTexture(64, 64);
    auto pB = MakeTexture(64, 64);
    for (bool bDuplicate : {false, true})
    {
        Set(bDuplicate, "Image", true);
        std::unique_ptr<CImageSTM> pResult(CImageSTM::CrossCorrelation(pA.get(), pB.get()));
        ASSERT_TRUE(pResult);
        EXPECT_EQ(pResult->GetRows(), 64);
        EXPECT_EQ(pResult->GetColumns(), 64);
        EXPECT_EQ(PeakOf(*pResult), CPoint(31, 31)) << "duplicate " << bDuplicate;
        EXPECT_TRUE(pResult->IsCorrelationImage());
        EXPECT_EQ(pResult->GetZAmplitude(), CMeasure(1.0, "a.u."));
    }
    // A shift of B by three columns moves the peak by three columns.
    Set(false, "Image", false);
    auto pShifted = MakeTexture(64, 64, 3);
    std::unique_ptr<CImageSTM> pMoved(CImageSTM::CrossCorrelation(pA.get(), pShifted.get()));
    ASSERT_TRUE(pMoved);
    const CPoint peak = PeakOf(*pMoved);
    EXPECT_EQ(peak.y, 31);
    EXPECT_EQ(std::abs(peak.x - 31), 3);
}

TEST_F(ImageSTMCorrelationTest, NonSquareImagesAreNormalisedOnlyWhenZerosWereAdded)
{
    auto pA = MakeTexture(50, 100);
    auto pB = MakeTexture(50, 100);
    Set(false, "Zeros", false);
    std::unique_ptr<CImageSTM> pRaw(CImageSTM::CrossCorrelation(pA.get(), pB.get()));
    Set(false, "Zeros", true);
    std::unique_ptr<CImageSTM> pNormalized(CImageSTM::CrossCorrelation(pA.get(), pB.get()));
    ASSERT_TRUE(pRaw && pNormalized);
    EXPECT_EQ(pRaw->GetRows(), 50);
    EXPECT_EQ(pRaw->GetColumns(), 100);
    // Lag (r, c) overlaps (columns - |c - columns/2|) x (rows - |r - rows/2|) pixels.
    for (auto [r, c] : {std::pair{24, 49}, std::pair{10, 80}})
    {
        const double overlap = (100.0 - std::abs(c - 50)) * (50.0 - std::abs(r - 25));
        EXPECT_NEAR(pNormalized->m_mxData[r][c], pRaw->m_mxData[r][c] / overlap,
                    1e-9 * std::fabs(pRaw->m_mxData[r][c]));
    }
    Set(false, "Image", false);
    std::unique_ptr<CImageSTM> pRepeated(CImageSTM::CrossCorrelation(pA.get(), pB.get()));
    Set(false, "Image", true);
    std::unique_ptr<CImageSTM> pStill(CImageSTM::CrossCorrelation(pA.get(), pB.get()));
    ASSERT_TRUE(pRepeated && pStill);
    EXPECT_EQ(pStill->m_mxData[10][80], pRepeated->m_mxData[10][80]) << "nothing was padded with zeros";
    EXPECT_NE(pRepeated->m_mxData[10][80], pRaw->m_mxData[10][80]);
}

TEST_F(ImageSTMCorrelationTest, OtherSizesAndOverlongSidesAreRefused)
{
    auto pA = MakeTexture(8, 8);
    auto pB = MakeTexture(8, 16);
    EXPECT_EQ(CImageSTM::CrossCorrelation(pA.get(), pB.get()), nullptr);
    EXPECT_TRUE(LogContains("Images of 8 x 8 and 16 x 8 cannot be correlated"));
    EXPECT_EQ(CImageSTM::CrossCorrelation(pA.get(), nullptr), nullptr);
    auto pLong = MakeTestImage(1, 16385, {});
    EXPECT_EQ(CImageSTM::CrossCorrelation(pLong.get(), pLong.get()), nullptr);
    EXPECT_TRUE(LogContains("An image of 16385 x 1 is refused"));
}

TEST_F(ImageSTMCorrelationTest, AutoCorrelationRunsItsProcessWithTheSettings)
{
    SetImageProcessMaker(IMAGE_PROCESS_AUTO_CORRELATION, RecordAutoCorrelation);
    auto pImage = MakeTexture(4, 4);
    Set(true, "Zeros", true);
    std::unique_ptr<CImageSTM> pResult(pImage->RunAutoCorrelation());
    ASSERT_TRUE(pResult);
    EXPECT_TRUE(s_autoCorrelation.bDuplicateSize);
    EXPECT_TRUE(s_autoCorrelation.bZeroPadding);
    EXPECT_TRUE(s_autoCorrelation.bNormalize);
    Set(false, "Image", false);
    pResult.reset(pImage->RunAutoCorrelation());
    EXPECT_FALSE(s_autoCorrelation.bDuplicateSize);
    EXPECT_FALSE(s_autoCorrelation.bZeroPadding);
    EXPECT_FALSE(s_autoCorrelation.bNormalize);
}
