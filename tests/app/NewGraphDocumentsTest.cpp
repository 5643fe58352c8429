#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/GraphDocumentsTest.h"
#include "data/CurveZV.h"
#include "data/GraphDocumentOpener.h"
#include "platform/ui/View.h"

namespace
{
class NewGraphDocumentsTest : public GraphDocumentsTest
{
};

TEST_F(NewGraphDocumentsTest, ComputedGraphsOpenInNewModifiedDocuments)
{
    auto* pCurve = new CCurveFZ("nm", "V", 0);
    pCurve->SetTitle("fz");
    CView* pView = OpenGraphInNewDocument(pCurve);
    ASSERT_NE(pView, nullptr);
    auto* pDocument = dynamic_cast<CSTMDoc*>(pView->GetDocument());
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(pDocument->GetGraph(), pCurve);
    EXPECT_EQ(pDocument->GetDocTemplate(), m_pApp->m_pDocTemplateCurveFZ);
    EXPECT_TRUE(pDocument->CDocument::IsModified());

    // A kind without a template stays the caller's.
    CZoltMultiDocTemplate* pZVTemplate = m_pApp->m_pDocTemplateCurveZV;
    m_pApp->m_pDocTemplateCurveZV = nullptr;
    auto pZV = std::make_unique<CCurveZV>("V", "nm", 0);
    EXPECT_EQ(OpenGraphInNewDocument(pZV.get()), nullptr);
    m_pApp->m_pDocTemplateCurveZV = pZVTemplate;
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "The new document couldn't be created.");

    auto* pImage = new CImageSTM;
    pImage->SetSize(2, 2);
    pImage->SetTitle("scan");
    bool bReturnView = true;
    pView = OpenGraphInNewStmDocument(pImage, "", bReturnView, "");
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pImage->GetTitle(), "scan");
    pDocument = static_cast<CSTMDoc*>(pView->GetDocument());
    EXPECT_EQ(pDocument->GetDocTemplate(), m_pApp->m_pDocTemplateSTM);
    EXPECT_TRUE(pDocument->CDocument::IsModified());

    auto* pProcessed = new CImageSTM;
    pProcessed->SetSize(2, 2);
    pProcessed->SetTitle("scan");
    bReturnView = false;
    EXPECT_EQ(OpenGraphInNewStmDocument(pProcessed, "plane", bReturnView, "/data/scan.stp"), nullptr);
    EXPECT_NE(pProcessed->GetTitle(), "scan");
    EXPECT_EQ(pProcessed->GetTitle().Find("plane"), static_cast<int>(std::strlen("scan")) + 2);
    EXPECT_EQ(pProcessed->GetSourceName(), "/data/scan.stp");
    EXPECT_NE(FindViewOfGraph(pProcessed), nullptr);

    m_arrBoxes.clear();
    EXPECT_EQ(OpenGraphInNewStmDocument(nullptr, "", bReturnView, ""), nullptr);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Warning, The new document couldn't be created.");
}

} // namespace
