#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/ProcessLogTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "process/FilterTestImages.h"
#include "process/GraphProcessRotate.h"
#include "process/ImageProcessRegistry.h"

namespace
{
constexpr double PI = 3.14159265358979323846;

class RotateTest : public ProcessLogTest
{
protected:
    std::unique_ptr<CImageSTM> Rotate(CGraph* pInput, int iType, double lfAngle = 0.0, bool bKeepSize = true)
    {
        CGraphProcessRotate process(iType, lfAngle, bKeepSize);
        CGraph* pOutput = nullptr;
        m_iResult = process.Run(pInput, &pOutput, false);
        return std::unique_ptr<CImageSTM>(dynamic_cast<CImageSTM*>(pOutput));
    }
    int m_iResult = -1;
};

double Distinct(int r, int c)
{
    return 100.0 * r + c;
}
} // namespace

TEST_F(RotateTest, TheThreeTurnsPermuteThePixels)
{
    const int R = 3;
    const int C = 4;
    auto pImage = MakeFilterImage(R, C, Distinct);
    struct Case_t
    {
        int iType;
        int rows;
        int columns;
        // Where input pixel (i, j) lands.
        int (*row)(int i, int j);
        int (*column)(int i, int j);
    };
    const Case_t cases[] = {
        {CGraphProcessRotate::TYPE_90, C, R, [](int, int j) { return j; },
         [](int i, int) { return R - 1 - i; }},
        {CGraphProcessRotate::TYPE_180, R, C, [](int i, int) { return R - 1 - i; },
         [](int, int j) { return C - 1 - j; }},
        {CGraphProcessRotate::TYPE_MINUS_90, C, R, [](int, int j) { return C - 1 - j; },
         [](int i, int) { return i; }},
    };
    for (const Case_t& test : cases)
    {
        auto pOutput = Rotate(pImage.get(), test.iType);
        ASSERT_TRUE(pOutput) << test.iType;
        ASSERT_EQ(pOutput->GetRows(), test.rows);
        ASSERT_EQ(pOutput->GetColumns(), test.columns);
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j)
                EXPECT_EQ(pOutput->m_mxData[test.row(i, j)][test.column(i, j)], Distinct(i, j))
                    << "type " << test.iType << " pixel " << i << "," << j;
        EXPECT_EQ(pOutput->GetMaximum(), pImage->GetMaximum());
    }
}

TEST_F(RotateTest, AOneRowImageTurnedBy90BecomesAColumn)
{
    auto pImage = MakeFilterImage(1, 5, Distinct);
    auto pOutput = Rotate(pImage.get(), CGraphProcessRotate::TYPE_90);
    ASSERT_TRUE(pOutput);
    ASSERT_EQ(pOutput->GetRows(), 5);
    ASSERT_EQ(pOutput->GetColumns(), 1);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(pOutput->m_mxData[j][0], pImage->m_mxData[0][j]);
}

TEST_F(RotateTest, TheDataModelsTurnsRunThroughTheProcess)
{
    auto pImage = MakeFilterImage(5, 7, Distinct);
    RegisterImageProcesses();
    std::unique_ptr<CImageSTM> pQuarter(pImage->Rotate90(false));
    ASSERT_TRUE(pQuarter);
    std::unique_ptr<CImageSTM> pTwice(pQuarter->Rotate90(false));
    std::unique_ptr<CImageSTM> pHalf(pImage->Rotate180(false));
    std::unique_ptr<CImageSTM> pBack(pQuarter->RotateMinus90(false));
    std::unique_ptr<CImageSTM> pFree(pImage->RotateByAngle(90.0, false, false));
    UnregisterImageProcesses();
    ASSERT_TRUE(pTwice && pHalf && pBack && pFree);
    ASSERT_EQ(pTwice->GetRows(), 5);
    ASSERT_EQ(pTwice->GetColumns(), 7);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
        {
            EXPECT_EQ(pTwice->m_mxData[r][c], pHalf->m_mxData[r][c]) << r << "," << c;
            EXPECT_EQ(pBack->m_mxData[r][c], pImage->m_mxData[r][c]) << r << "," << c;
        }
    // The free turn by 90 degrees takes the turned size (its bounding box may round a pixel up).
    EXPECT_NEAR(pFree->GetRows(), 7, 1);
    EXPECT_NEAR(pFree->GetColumns(), 5, 1);
}

TEST_F(RotateTest, FreeAngleZeroIsTheIdentity)
{
    auto pImage = MakeFilterImage(6, 9, [](int r, int c) { return std::sin(r * 0.7) + c * c; });
    for (bool bKeepSize : {false, true})
    {
        auto pOutput = Rotate(pImage.get(), CGraphProcessRotate::TYPE_FREE, 0.0, bKeepSize);
        ASSERT_TRUE(pOutput);
        ASSERT_EQ(pOutput->GetRows(), 6);
        ASSERT_EQ(pOutput->GetColumns(), 9);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 9; ++c)
                EXPECT_DOUBLE_EQ(pOutput->m_mxData[r][c], pImage->m_mxData[r][c]) << r << "," << c;
        EXPECT_DOUBLE_EQ(pOutput->GetXAmplitude().GetValue("nm"), 100.0);
    }
}

TEST_F(RotateTest, AnEighthTurnGrowsASquareByRootTwoAndFillsTheCornersWithTheMidValue)
{
    const int N = 64;
    auto pImage = MakeFilterImage(N, N, [](int r, int c) { return r + c; });
    auto pOutput = Rotate(pImage.get(), CGraphProcessRotate::TYPE_FREE, PI / 4, false);
    ASSERT_TRUE(pOutput);
    EXPECT_NEAR(pOutput->GetRows(), N * std::sqrt(2.0), 2.0);
    EXPECT_NEAR(pOutput->GetColumns(), N * std::sqrt(2.0), 2.0);
    const double mid = (pImage->GetMaximum() + pImage->GetMinimum()) / 2.0;
    const int lastRow = pOutput->GetRows() - 1;
    const int lastColumn = pOutput->GetColumns() - 1;
    for (const auto& [r, c] :
         {std::pair{0, 0}, std::pair{0, lastColumn}, std::pair{lastRow, 0}, std::pair{lastRow, lastColumn}})
        EXPECT_EQ(pOutput->m_mxData[r][c], mid) << r << "," << c;
    // The centre still holds an image value near the middle of the ramp.
    EXPECT_NEAR(pOutput->m_mxData[lastRow / 2][lastColumn / 2], N - 1.0, 2.0);

    // Keeping the size cuts the corners off.
    auto pKept = Rotate(pImage.get(), CGraphProcessRotate::TYPE_FREE, PI / 4, true);
    ASSERT_TRUE(pKept);
    EXPECT_EQ(pKept->GetRows(), N);
    EXPECT_EQ(pKept->GetColumns(), N);
    EXPECT_EQ(pKept->m_mxData[0][0], mid);
}

TEST_F(RotateTest, ScanSizesFollowAFreeTurn)
{
    struct Case_t
    {
        double lfDegrees;
        double lfX;
        double lfY;
    };
    const Case_t cases[] = {
        {10.0, 1002.2, 272.1}, {100.0, 272.1, 1002.2}, {90.0, 100.0, 1000.0}, {180.0, 1000.0, 100.0}};
    auto pImage = MakeFilterImage(10, 100, Distinct, 1000.0, 100.0);
    for (const Case_t& test : cases)
    {
        auto pOutput =
            Rotate(pImage.get(), CGraphProcessRotate::TYPE_FREE, test.lfDegrees * PI / 180.0, false);
        ASSERT_TRUE(pOutput) << test.lfDegrees;
        EXPECT_NEAR(pOutput->GetXAmplitude().GetValue("nm"), test.lfX, 0.5) << test.lfDegrees;
        EXPECT_NEAR(pOutput->GetYAmplitude().GetValue("nm"), test.lfY, 0.5) << test.lfDegrees;
    }
    // Sizes of different kinds cannot be combined: arbitrary units.
    pImage->SetYAmplitude(CMeasure(2.0, "V"));
    auto pMixed = Rotate(pImage.get(), CGraphProcessRotate::TYPE_FREE, 0.3, false);
    ASSERT_TRUE(pMixed);
    EXPECT_EQ(pMixed->GetXAmplitude().GetUnit(), "a.u.");
    EXPECT_EQ(pMixed->GetYAmplitude().GetUnit(), "a.u.");
}

TEST_F(RotateTest, QuarterTurnsExchangeTheSizesAndSignAnOffsetScan)
{
    auto pImage = MakeFilterImage(4, 8, Distinct, 800.0, 400.0);
    auto pPlain = Rotate(pImage.get(), CGraphProcessRotate::TYPE_90);
    ASSERT_TRUE(pPlain);
    EXPECT_DOUBLE_EQ(pPlain->GetXAmplitude().GetValue("nm"), 400.0);
    EXPECT_DOUBLE_EQ(pPlain->GetYAmplitude().GetValue("nm"), 800.0);

    pImage->SetFastScanOffset(CMeasure(50.0, "nm"));
    pImage->GetHeader()->SetString(CGraphProcessRotate::SECTION_3D_MODES,
                                   CGraphProcessRotate::KEY_FAST_SCAN_CHANNEL, "Bias");
    pImage->GetHeader()->SetString(CGraphProcessRotate::SECTION_3D_MODES,
                                   CGraphProcessRotate::KEY_SLOW_SCAN_CHANNEL, "Z");
    auto pOffset = Rotate(pImage.get(), CGraphProcessRotate::TYPE_MINUS_90);
    ASSERT_TRUE(pOffset);
    EXPECT_DOUBLE_EQ(pOffset->GetXAmplitude().GetValue("nm"), 400.0);
    EXPECT_DOUBLE_EQ(pOffset->GetYAmplitude().GetValue("nm"), -800.0);
    CImageHeader* pHeader = pOffset->GetHeader();
    EXPECT_EQ(
        pHeader->GetString(CGraphProcessRotate::SECTION_3D_MODES, CGraphProcessRotate::KEY_FAST_SCAN_CHANNEL),
        "Z");
    EXPECT_EQ(
        pHeader->GetString(CGraphProcessRotate::SECTION_3D_MODES, CGraphProcessRotate::KEY_SLOW_SCAN_CHANNEL),
        "Bias");
    EXPECT_DOUBLE_EQ(pOffset->GetFastScanOffset().GetValue("nm"), 0.0);
    EXPECT_DOUBLE_EQ(pOffset->GetSlowScanOffset().GetValue("nm"), 50.0);
}

TEST_F(RotateTest, NamesAndRefusals)
{
    struct Case_t
    {
        int iType;
        double lfAngle;
        const char* pszName;
    };
    const Case_t cases[] = {{0, 0.0, "Rotate 90 \xBA"},
                            {1, 0.0, "Rotate 180 \xBA"},
                            {2, 0.0, "Rotate -90 \xBA"},
                            {3, PI / 6, "Rotate 30.00 \xBA"},
                            {3, -0.5 * PI / 180.0, "Rotate -0.50 \xBA"}};
    for (const Case_t& test : cases)
        EXPECT_STREQ(CGraphProcessRotate(test.iType, test.lfAngle, false).GetName(), test.pszName);

    CCurve curve("nm", "nm", 1);
    CGraphProcessRotate quarter(CGraphProcessRotate::TYPE_90, 0.0, true);
    EXPECT_EQ(RecordedResult(quarter, &curve), 1);
    auto pImage = MakeFilterImage(2, 2, Distinct);
    CGraphProcessRotate unknown(7, 0.0, true);
    EXPECT_EQ(RecordedResult(unknown, pImage.get()), 3);
    EXPECT_FALSE(Rotate(pImage.get(), 7));
}
