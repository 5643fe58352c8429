#include <gtest/gtest.h>

#include <memory>

#include "app/DocumentHelpers.h"
#include "app/GraphDocumentsTest.h"
#include "app/GraphLists.h"
#include "app/MainFrame.h"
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
    EXPECT_EQ(ApplyFiltersToImageCopy(pImage, true, false, false, false, true), -1);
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
} // namespace
