#include <gtest/gtest.h>

#include <memory>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "process/GraphProcessCurveToImage.h"
#include "process/GraphProcessImageToCurve.h"
#include "process/ImageProcessFixture.h"
#include "process/ImageProcessRegistry.h"

namespace
{
// 3 rows of 4 columns, 3 nm wide from an offset of 1 nm; pixel (r, c) = 10 c + r in pA.
std::unique_ptr<CImageSTM> FourColumns()
{
    auto pImage = MakeImage(
        3, 4, [](int r, int c) { return 10.0 * c + r; }, "pA");
    pImage->SetXAmplitude(CMeasure(3.0, "nm"));
    pImage->SetXOffset(CMeasure(1.0, "nm"));
    pImage->SetYAmplitude(CMeasure(2.0, "nm"));
    pImage->SetTitle("four");
    return pImage;
}

CCurve* Curve(const ProcessRun_t& run)
{
    return dynamic_cast<CCurve*>(run.pOutput.get());
}

TEST_F(ImageProcessTest, ImageToCurvePairsColumnsWithFallingXAndKeepsTheLateralSizes)
{
    auto pImage = FourColumns();
    CGraphProcessImageToCurve process;
    ProcessRun_t run = RunDirect(process, pImage.get());
    ASSERT_EQ(run.iResult, GRAPH_PROCESS_RESULT_OK);
    CCurve* pCurve = Curve(run);
    ASSERT_TRUE(pCurve);
    EXPECT_EQ(run.iTotal, 3);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 3);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 4);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_DOUBLE_EQ(pCurve->GetX(r, k), 1.0 + k) << r << ", " << k;
            EXPECT_EQ(pCurve->GetY(r, k), pImage->m_mxData[r][3 - k]) << r << ", " << k;
        }
    EXPECT_EQ(pCurve->GetXUnit(), CString("nm"));
    EXPECT_EQ(pCurve->GetYUnit(), CString("pA"));
    EXPECT_EQ(pCurve->GetTitle(), CString("four"));
    CImageHeader* pHeader = pCurve->GetHeader();
    EXPECT_EQ(pHeader->GetMeasure(CCurve::SECTION_MISCELLANEOUS, "X Ampl from Image").GetValue("nm"), 3.0);
    EXPECT_EQ(pHeader->GetMeasure(CCurve::SECTION_MISCELLANEOUS, "Y Ampl from Image").GetValue("nm"), 2.0);

    // Back: the lines share their X, so one step fills every row; column 0 holds the largest X.
    CGraphProcessCurveToImage back;
    ProcessRun_t image = RunDirect(back, pCurve);
    ASSERT_TRUE(image.Image());
    EXPECT_EQ(image.iTotal, 1);
    ASSERT_EQ(image.Image()->GetColumns(), 4);
    // Column centres at X = 1 + (k + 0.5) 0.75: column 0 (k = 3) at 3.625 nm, between the values of
    // X = 3 and 4 (columns 1 and 0 of the image).
    for (int r = 0; r < 3; ++r)
        EXPECT_DOUBLE_EQ(image.Image()->m_mxData[r][0], 3.75 + r);
    EXPECT_DOUBLE_EQ(image.Image()->GetYAmplitude().GetValue("nm"), 2.0);
}

TEST_F(ImageProcessTest, ImageToCurveWithoutLateralSizesOrWithOneColumn)
{
    // Zero amplitudes: X counts points in "a.u." and the Y size is the row count less one.
    auto pImage = MakeImage(5, 3, [](int r, int c) { return r + c; });
    pImage->SetXAmplitude(CMeasure(0.0, "nm"));
    pImage->SetYAmplitude(CMeasure(0.0, "nm"));
    CGraphProcessImageToCurve process;
    ProcessRun_t run = RunDirect(process, pImage.get());
    CCurve* pCurve = Curve(run);
    ASSERT_TRUE(pCurve);
    EXPECT_EQ(pCurve->GetXUnit(), CString("a.u."));
    EXPECT_EQ(pCurve->GetX(0, 2), 2.0);
    const CMeasure xSize =
        pCurve->GetHeader()->GetMeasure(CCurve::SECTION_MISCELLANEOUS, "X Ampl from Image");
    EXPECT_EQ(xSize.GetValue(""), 2.0);
    EXPECT_EQ(xSize.GetUnit(), CString("a.u."));
    const CMeasure ySize =
        pCurve->GetHeader()->GetMeasure(CCurve::SECTION_MISCELLANEOUS, "Y Ampl from Image");
    EXPECT_EQ(ySize.GetValue(""), 4.0);
    EXPECT_EQ(ySize.GetUnit(), CString("a.u."));
    CGraphProcessCurveToImage back;
    ProcessRun_t image = RunDirect(back, pCurve);
    ASSERT_TRUE(image.Image());
    EXPECT_EQ(image.Image()->GetYAmplitude().GetValue(""), 4.0);
    EXPECT_EQ(image.Image()->GetYAmplitude().GetUnit(), CString("a.u."));

    // One column: step 0, its point at the offset.
    auto pColumn = MakeImage(2, 1, [](int r, int) { return 7.0 + r; });
    pColumn->SetXAmplitude(CMeasure(5.0, "nm"));
    pColumn->SetXOffset(CMeasure(2.0, "nm"));
    ProcessRun_t single = RunDirect(process, pColumn.get());
    ASSERT_TRUE(Curve(single));
    EXPECT_EQ(Curve(single)->GetX(1, 0), 2.0);
    EXPECT_EQ(Curve(single)->GetY(1, 0), 8.0);
}

TEST_F(ImageProcessTest, ImageToCurveRefusesCurvesAndRunsThroughTheImageOperation)
{
    CCurve curve("nm", "nm", 0);
    CGraphProcessImageToCurve process;
    EXPECT_EQ(RunDirect(process, &curve).iResult, GRAPH_PROCESS_RESULT_WRONG_KIND);

    RegisterImageProcesses();
    auto pImage = FourColumns();
    std::unique_ptr<CGraph> pGraph(pImage->ToCurve(false));
    UnregisterImageProcesses();
    auto* pCurve = dynamic_cast<CCurve*>(pGraph.get());
    ASSERT_TRUE(pCurve);
    EXPECT_DOUBLE_EQ(pCurve->GetX(0, 3), 4.0);
    EXPECT_GE(pCurve->GetTitle().Find("transform image to curve"), 0);
}
} // namespace
