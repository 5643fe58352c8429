#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/DocumentHelpers.h"
#include "app/GraphDocumentsTest.h"
#include "app/GraphLists.h"
#include "app/MainFrame.h"
#include "browser/BrowserFilters.h"
#include "common/MovieFiles.h"
#include "common/TemporaryFolder.h"
#include "data/ImageSTM.h"
#include "litho/compiler/PolynomialLithoCompiler.h"
#include "platform/win/Array.h"

namespace
{
class DocumentHelpersTest : public GraphDocumentsTest
{
};

TEST_F(DocumentHelpersTest, TheOpenDataDocumentsComeByTemplateImagesFirst)
{
    std::unique_ptr<CArray<CDocument*>> pNone(GetAllDocuments());
    ASSERT_NE(pNone, nullptr);
    EXPECT_EQ(pNone->GetSize(), 0);
    CCurveFZ* pCurve = OpenCurve<CCurveFZ>("nm", "V");
    CImageSTM* pFirst = OpenImage(4, 10);
    CImageSTM* pSecond = OpenImage(4, 5);
    std::unique_ptr<CArray<CDocument*>> pDocuments(GetAllDocuments());
    ASSERT_EQ(pDocuments->GetSize(), 3);
    EXPECT_EQ(static_cast<CSTMDoc*>(pDocuments->GetAt(0))->GetGraph(), pFirst);
    EXPECT_EQ(static_cast<CSTMDoc*>(pDocuments->GetAt(1))->GetGraph(), pSecond);
    EXPECT_EQ(static_cast<CSTMDoc*>(pDocuments->GetAt(2))->GetGraph(), pCurve);

    CArray<CDocument*> documents;
    AppendTemplateDocuments(&documents, m_pApp->m_pDocTemplateCurveFZ);
    AppendTemplateDocuments(&documents, nullptr);
    AppendTemplateDocuments(nullptr, m_pApp->m_pDocTemplateCurveFZ);
    ASSERT_EQ(documents.GetSize(), 1);
    EXPECT_EQ(static_cast<CSTMDoc*>(documents[0])->GetGraph(), pCurve);
}

// No formula dialog runs; the frame keeps its expression compiler of the lithography language.
TEST_F(DocumentHelpersTest, TheCompilersAccessorsAnswerTheFramesObjects)
{
    EXPECT_EQ(GetFunctionGeneratorDialog(), nullptr);
    const CPolynomialLithoCompiler* pCompiler = GetMainFrameLithoCompiler();
    ASSERT_NE(pCompiler, nullptr);
    EXPECT_EQ(pCompiler, m_pApp->GetMainFrame()->GetPolynomialLithoCompiler());
    EXPECT_NE(pCompiler->GetInfo()->FindFunctionByName("GetValue"), nullptr);
}

TEST_F(DocumentHelpersTest, WhatNeedsGraphsTheProgramCannotHoldYetAnswersNullOrAFailureAndChangesNothing)
{
    CImageSTM* pImage = OpenImage(4, 10);
    const double lfBefore = pImage->GetMaximum();
    EXPECT_EQ(ApplyAutomaticProcesses(nullptr), 0);
    EXPECT_EQ(ApplyAutomaticProcesses(pImage), 0);
    EXPECT_EQ(ApplyFiltersToImageCopy(pImage, false, false, false, false, false), 0);
    EXPECT_EQ(ApplyFiltersToImageCopy(nullptr, true, true, true, true, true), 0);
    EXPECT_EQ(ApplyFiltersToMovie(nullptr, true, false, false, false, false), 0);
    EXPECT_DOUBLE_EQ(pImage->GetMaximum(), lfBefore);

    EXPECT_EQ(GetSimilarMaps(nullptr, SORT_GRAPHS_BY_DATE), nullptr);
    EXPECT_EQ(GetSimilarIsoSurfaces(nullptr, SORT_GRAPHS_BY_DATE), nullptr);
    EXPECT_EQ(GetSimilarMovies(pImage), nullptr);
    EXPECT_EQ(GetCurvesInMapArea(nullptr, SORT_GRAPHS_BY_DATE), nullptr);
    EXPECT_EQ(GetCurvesInMapAreaOfView(nullptr, SORT_GRAPHS_BY_DATE), nullptr);
    EXPECT_FALSE(FitZScaleOfSimilarImages(nullptr));
}

TEST_F(DocumentHelpersTest, TheProgramsFiltersProcessAnOpenedImageInTheirOrderUnlessASessionLoads)
{
    CImageSTM* pImage = OpenImage(4, 10);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pImage->m_mxData[r][c] = 3.0 * r - c + 7.0;
    pImage->UpdateLimits();
    const CString strTitle = pImage->GetTitle();
    CBrowserFilters* pFilters = m_pApp->GetBrowserFilters();
    ASSERT_NE(pFilters, nullptr);
    EXPECT_EQ(ApplyAutomaticProcesses(pImage), 0);
    EXPECT_EQ(pImage->GetTitle(), strTitle) << "no filter is on";

    pFilters->SetReverse(true);
    pFilters->SetPlane(true);
    m_pApp->SetLoadingSession(true);
    EXPECT_EQ(ApplyAutomaticProcesses(pImage), 0);
    EXPECT_EQ(pImage->GetTitle(), strTitle) << "a session's images come as they were saved";
    m_pApp->SetLoadingSession(false);

    EXPECT_EQ(ApplyAutomaticProcesses(pImage), 0);
    const int iPlane = pImage->GetTitle().Find("Plane");
    const int iReverse = pImage->GetTitle().Find("Reverse");
    EXPECT_NE(iPlane, -1);
    EXPECT_GT(iReverse, iPlane) << pImage->GetTitle().GetString();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pImage->m_mxData[r][c], 0.0, 1e-9);
    pFilters->SetReverse(false);
    pFilters->SetPlane(false);

    // The derivative of a ramp is the same slope everywhere; reversed, it changes sign.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pImage->m_mxData[r][c] = 2.0 * c + 2.0 * r;
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(4.0, "nm"));
    ASSERT_EQ(ApplyFiltersToImageCopy(pImage, false, true, false, false, false), 0);
    const double lfSlope = pImage->m_mxData[1][1];
    EXPECT_NE(lfSlope, 0.0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pImage->m_mxData[r][c], lfSlope, 1e-9);
    ASSERT_EQ(ApplyFiltersToImageCopy(pImage, false, false, true, false, false), 0);
    EXPECT_NEAR(pImage->m_mxData[1][1], -lfSlope, 1e-9);
}

TEST_F(DocumentHelpersTest, TheProgramsFiltersGoThroughEveryFrameOfAnOpenedMovieAndNameItsTitle)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    CBrowserFilters* pFilters = m_pApp->GetBrowserFilters();
    ASSERT_NE(pFilters, nullptr);
    const auto Spread = [](const std::vector<double>& values)
    {
        const auto [pLow, pHigh] = std::minmax_element(values.begin(), values.end());
        return *pHigh - *pLow;
    };

    // Each frame of a tilted movie, levelled by the plane fitted to the movie, is flat.
    std::unique_ptr<CImageMovie> pTilted =
        ReadMovieFile(folder.WriteFile("tilted.mpp", MovieBytes(TiltedMovie())));
    ASSERT_NE(pTilted, nullptr);
    pFilters->SetPlane(true);
    EXPECT_EQ(ApplyAutomaticProcesses(pTilted.get()), 0);
    pFilters->SetPlane(false);
    EXPECT_NE(pTilted->GetTitle().Find("Plane"), -1) << pTilted->GetTitle().GetString();
    for (int f = 0; f < 4; ++f)
    {
        ASSERT_TRUE(pTilted->LoadFrame(f));
        EXPECT_NEAR(Spread(LoadedFrame(*pTilted)), 0.0, 1e-4) << "frame " << f;
    }

    // Reversed, every frame changes sign; the derivative and reverse are named in their order.
    const MovieFile_t steps = SampledMovie(3, 4, 4, [](int f, int, int c) { return c + 10.0 * f; });
    std::unique_ptr<CImageMovie> pSteps = ReadMovieFile(folder.WriteFile("steps.mpp", MovieBytes(steps)));
    ASSERT_NE(pSteps, nullptr);
    EXPECT_EQ(ApplyFiltersToMovie(pSteps.get(), false, false, true, false, false), 0);
    for (int f = 0; f < 3; ++f)
    {
        ASSERT_TRUE(pSteps->LoadFrame(f));
        std::vector<double> expected;
        for (double v : steps.frames[static_cast<std::size_t>(f)])
            expected.push_back(-v);
        EXPECT_EQ(LoadedFrame(*pSteps), expected) << "frame " << f;
    }
    std::unique_ptr<CImageMovie> pBoth = ReadMovieFile(folder.WriteFile("both.mpp", MovieBytes(steps)));
    ASSERT_NE(pBoth, nullptr);
    EXPECT_EQ(ApplyFiltersToMovie(pBoth.get(), false, true, true, false, false), 0);
    const CString strTitle = pBoth->GetTitle();
    EXPECT_NE(strTitle.Find("Derivative"), -1) << strTitle.GetString();
    EXPECT_GT(strTitle.Find("Reverse"), strTitle.Find("Derivative")) << strTitle.GetString();
    EXPECT_EQ(pBoth->GetNumberOfFilters(), 2);
}
} // namespace
