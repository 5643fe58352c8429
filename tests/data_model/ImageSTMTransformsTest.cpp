#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ProcessLogTest.h"
#include "data/ImageSTM.h"
#include "data_model/ImageTestImages.h"
#include "foundation/ImageHeader.h"

namespace
{
class ImageSTMTransformsTest : public ProcessLogTest
{
};

std::vector<double> Row(const CImageSTM& image, int r)
{
    return std::vector<double>(image.m_mxData[r], image.m_mxData[r] + image.GetColumns());
}
} // namespace

TEST_F(ImageSTMTransformsTest, DerivateTakesForwardDifferencesAndRepeatsOneForTheLastColumn)
{
    struct Case_t
    {
        std::vector<double> row;
        std::vector<double> expected;
    } cases[] = {
        // The last cell repeats the difference at columns - 3.
        {{1, 2, 4}, {1, 2, 1}},
        {{0, 1, 3, 6, 10}, {1, 2, 3, 4, 3}},
    };
    for (const Case_t& test : cases)
    {
        const int columns = static_cast<int>(test.row.size());
        auto pImage = MakeTestImageOf(3, columns, [&](int, int c) { return test.row[c]; });
        std::unique_ptr<CImageSTM> pDerived(pImage->Derivate());
        ASSERT_TRUE(pDerived);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(Row(*pDerived, r), test.expected);
        EXPECT_EQ(pDerived->GetHeader()->GetString("General Info", "Image processes"), "derivate");
        EXPECT_EQ(pDerived->GetMaximum(), test.expected[columns - 2]);
        EXPECT_EQ(pImage->m_mxData[0][0], test.row[0]) << "the source stays";
    }
    for (auto [rows, columns] : {std::pair{2, 3}, std::pair{3, 2}, std::pair{0, 0}})
    {
        auto pSmall = MakeTestImage(rows, columns, {});
        EXPECT_EQ(pSmall->Derivate(), nullptr) << rows << " x " << columns;
    }
}

TEST_F(ImageSTMTransformsTest, OffsetSubtractsButLeavesTheLimitsForTheCaller)
{
    auto pImage = MakeTestImage(1, 3, {10, 15, 20});
    std::unique_ptr<CImageSTM> pShifted(pImage->Offset(5.0));
    ASSERT_TRUE(pShifted);
    EXPECT_EQ(Row(*pShifted, 0), (std::vector<double>{5, 10, 15}));
    EXPECT_EQ(pShifted->GetMinimum(), 10.0);
    EXPECT_EQ(pShifted->GetMaximum(), 20.0);
    pShifted->UpdateLimits();
    EXPECT_EQ(pShifted->GetMinimum(), 5.0);
    EXPECT_EQ(pShifted->GetHeader()->GetString("General Info", "Image processes"), "Offset");
}

TEST_F(ImageSTMTransformsTest, CombinationsTakeUpToTenImagesWithTheirFactors)
{
    auto pA = MakeTestImage(1, 2, {1, 2});
    auto pB = MakeTestImage(1, 2, {3, 4});
    const CImageSTM* images[] = {pA.get(), pB.get()};
    const float factors[] = {2.0f, 0.5f};

    std::unique_ptr<CImageSTM> pSum(CImageSTM::SumImages(2, images, factors));
    ASSERT_TRUE(pSum);
    EXPECT_EQ(Row(*pSum, 0), (std::vector<double>{3.5, 6}));
    EXPECT_EQ(pSum->GetMaximum(), 6.0);
    EXPECT_EQ(pSum->GetZAmplitude().GetValue("nm"), 2.5);

    std::unique_ptr<CImageSTM> pProduct(CImageSTM::MultiplyImages(2, images, factors));
    ASSERT_TRUE(pProduct);
    EXPECT_EQ(Row(*pProduct, 0), (std::vector<double>{3, 8}));
    EXPECT_EQ(pProduct->GetZUnit(), (CMeasure(1.0, "nm") * CMeasure(1.0, "nm")).GetUnit());
    EXPECT_EQ(pProduct->GetZAmplitude().GetValue(""), 5.0);

    std::unique_ptr<CImageSTM> pQuotient(CImageSTM::DivideImages(2, images, factors));
    ASSERT_TRUE(pQuotient);
    EXPECT_EQ(Row(*pQuotient, 0), (std::vector<double>{2.0 / 1.5, 2.0}));
    EXPECT_EQ(pQuotient->GetZUnit(), (CMeasure(1.0, "nm") / CMeasure(1.0, "nm")).GetUnit());

    // Eleven images, a missing first one, or a smaller other one give nothing.
    std::vector<const CImageSTM*> eleven(11, pA.get());
    const std::vector<float> ones(11, 1.0f);
    EXPECT_EQ(CImageSTM::SumImages(11, eleven.data(), ones.data()), nullptr);
    EXPECT_EQ(CImageSTM::MultiplyImages(11, eleven.data(), ones.data()), nullptr);
    EXPECT_EQ(CImageSTM::DivideImages(11, eleven.data(), ones.data()), nullptr);
    std::unique_ptr<CImageSTM> pTen(CImageSTM::SumImages(10, eleven.data(), ones.data()));
    ASSERT_TRUE(pTen);
    EXPECT_EQ(Row(*pTen, 0), (std::vector<double>{10, 20}));
    const CImageSTM* missing[] = {nullptr, pB.get()};
    EXPECT_EQ(CImageSTM::SumImages(2, missing, factors), nullptr);
    auto pSmall = MakeTestImage(1, 1, {7});
    const CImageSTM* mixed[] = {pA.get(), pSmall.get()};
    EXPECT_EQ(CImageSTM::SumImages(2, mixed, factors), nullptr);
    EXPECT_TRUE(LogContains("Image 1 is missing or smaller than the first"));
}

TEST_F(ImageSTMTransformsTest, MatrixHelpersMirrorFillAndCopy)
{
    CMx<double> matrix(3, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[r][c] = 10 * r + c;
    std::unique_ptr<CMx<double>> pMirrored(CImageSTM::MirrorMatrixColumns(matrix, 1, 3, 1, 2));
    ASSERT_TRUE(pMirrored);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ((*pMirrored)[r][c], matrix[r][2 - c]);
    EXPECT_EQ(CImageSTM::MirrorMatrixColumns(matrix, 1, 4, 1, 2), nullptr);

    auto pImage = MakeTestImage(2, 2, {1, 2, 3, 6});
    auto pTarget = MakeTestImage(2, 3, {});
    pImage->AddConstant(pTarget.get(), 0.5);
    EXPECT_EQ(Row(*pTarget, 1), (std::vector<double>{3.5, 6.5, 0}));
    auto pTooSmall = MakeTestImage(1, 2, {0, 0});
    pImage->AddConstant(pTooSmall.get(), 1.0);
    EXPECT_EQ(Row(*pTooSmall, 0), (std::vector<double>{0, 0}));

    pImage->FillWithMean();
    EXPECT_EQ(Row(*pImage, 0), (std::vector<double>{3, 3}));
    EXPECT_EQ(Row(*pImage, 1), (std::vector<double>{3, 3}));

    CMx<double> work;
    pImage->SetDataFromMatrix(matrix, work);
    EXPECT_EQ(work.GetWidth(), 3);
    EXPECT_EQ(pImage->GetColumns(), 3);
    EXPECT_EQ(pImage->GetRows(), 2);
    EXPECT_EQ(Row(*pImage, 1), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(pImage->GetMaximum(), 12.0);
    EXPECT_EQ(pImage->m_sizeDrawn.cx, 3);
    EXPECT_EQ(pImage->m_sizeDrawn.cy, 2);
}
