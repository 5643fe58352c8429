#include <gtest/gtest.h>

#include <cmath>

#include "app/GraphDocumentsTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Dialog.h"
#include "process/DialogRedim.h"
#include "process/PropertyPageRecalibrate.h"
#include "process/PropertySheetRecalibrate.h"
#include "resources/Resource.h"
#include "view/STMView.h"

namespace
{
class STMViewMeasureProcessesTest : public GraphDocumentsTest
{
protected:
    // A tilted plane of 32 x 32 pixels in its window.
    CSTMView* OpenTilted()
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(32, 32);
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c)
                pImage->m_mxData[r][c] = 0.5 * c + 0.25 * r + std::sin(r * 0.7 + c * 1.3);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(100.0, "nm"));
        pImage->SetYAmplitude(CMeasure(100.0, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->UpdateZAmplitude();
        pImage->SetTitle("tilted");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    static int DocumentsOf(CDocTemplate* pTemplate)
    {
        return pTemplate ? static_cast<int>(pTemplate->GetDocuments().size()) : -1;
    }
    CImageSTM* LastImage()
    {
        CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        auto* pView = pLast ? dynamic_cast<CSTMView*>(pLast->GetFirstView()) : nullptr;
        return pView ? pView->GetImage() : nullptr;
    }
};
} // namespace

TEST_F(STMViewMeasureProcessesTest, PlaneAndSelfCorrelationOpenNewImages)
{
    CSTMView* pView = OpenTilted();
    ASSERT_NE(pView, nullptr);
    CImageSTM* pSource = pView->GetImage();
    const struct
    {
        UINT nID;
        const char* pszProcess;
    } commands[] = {{ID_FILTER_PLANE, "plane"}, {ID_FILTER_SELFCORR2D, "auto corr 2d"}};
    for (const auto& [nID, pszProcess] : commands)
    {
        SCOPED_TRACE(nID);
        const int documents = DocumentsOf(m_pApp->m_pDocTemplateSTM);
        pView->SendMessage(WM_COMMAND, nID);
        PumpPendingMessages();
        ASSERT_EQ(DocumentsOf(m_pApp->m_pDocTemplateSTM), documents + 1);
        CImageSTM* pResult = LastImage();
        ASSERT_NE(pResult, nullptr);
        ASSERT_NE(pResult, pSource);
        EXPECT_EQ(pResult->GetRows(), 32);
        // The result carries what made it, in its title and its header.
        EXPECT_EQ(pResult->GetTitle(), CString("tilted :") + pszProcess);
        EXPECT_EQ(pResult->GetHeader()->GetString("General Info", "Image processes"), pszProcess);
    }
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(STMViewMeasureProcessesTest, TheRadialAverageOpensACurve)
{
    CSTMView* pView = OpenTilted();
    ASSERT_NE(pView, nullptr);
    const CCurve probe("nm", "nm", 0);
    CDocTemplate* pCurves = m_pApp->GetDocTemplateOfGraph(&probe);
    ASSERT_NE(pCurves, nullptr);
    const int curves = DocumentsOf(pCurves);
    const int images = DocumentsOf(m_pApp->m_pDocTemplateSTM);
    pView->SendMessage(WM_COMMAND, ID_FILTER_RADIAL_AVERAGE);
    PumpPendingMessages();
    EXPECT_EQ(DocumentsOf(pCurves), curves + 1);
    EXPECT_EQ(DocumentsOf(m_pApp->m_pDocTemplateSTM), images);
    // The curve window may warn about drawing settings the test's settings file lacks; the process
    // itself reported nothing.
    for (const CString& box : m_arrBoxes)
        EXPECT_EQ(box.Find("Cannot process"), -1) << box.GetString();
}

TEST_F(STMViewMeasureProcessesTest, TheRecalibrateSheetGivesANewCalibratedImage)
{
    CSTMView* pView = OpenTilted();
    ASSERT_NE(pView, nullptr);
    CImageSTM* pSource = pView->GetImage();
    const int documents = DocumentsOf(m_pApp->m_pDocTemplateSTM);
    // The X amplitude doubled, with square pixels.
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            auto* pSheet = dynamic_cast<CPropertySheetRecalibrate*>(pDialog);
            if (pSheet && pSheet->SetActivePage(0))
            {
                pSheet->GetAxisPage(0)->ChangeValue(CPropertyPageRecalibrate::VALUE_AMPLITUDE, 200.0);
                pSheet->SetSquarePixels(true);
            }
            pDialog->SendMessage(WM_COMMAND, IDOK);
        });
    pView->SendMessage(WM_COMMAND, ID_FILTER_RECALIBRATE_IMAGE);
    SetDialogTestHook({});
    PumpPendingMessages();
    ASSERT_EQ(DocumentsOf(m_pApp->m_pDocTemplateSTM), documents + 1);
    CImageSTM* pResult = LastImage();
    ASSERT_NE(pResult, pSource);
    EXPECT_NEAR(pResult->GetXAmplitude().GetValue("nm"), 200.0, 1e-9);
    EXPECT_NEAR(pResult->GetYAmplitude().GetValue("nm"), 200.0, 1e-9);
    // Heights keep their scale, up to the single precision of the stored limits the Z page starts from.
    EXPECT_NEAR(pResult->m_mxData[4][5], pSource->m_mxData[4][5], 1e-5);
    EXPECT_EQ(pSource->GetXAmplitude().GetValue("nm"), 100.0);
    EXPECT_EQ(pResult->GetHeader()->GetString("General Info", "Image processes"), "Recalibrate");
}

TEST_F(STMViewMeasureProcessesTest, RedimensionResamplesUpToTheLargestSize)
{
    CSTMView* pView = OpenTilted();
    ASSERT_NE(pView, nullptr);
    struct Case_t
    {
        int rows, columns;
        bool bOpened;
    };
    for (const Case_t& test : {Case_t{64, 16, true}, Case_t{8193, 16, false}})
    {
        SCOPED_TRACE(test.rows);
        m_arrBoxes.clear();
        const int documents = DocumentsOf(m_pApp->m_pDocTemplateSTM);
        SetDialogTestHook(
            [test](CDialog* pDialog)
            {
                if (auto* pRedim = dynamic_cast<CDialogRedim*>(pDialog))
                {
                    pRedim->m_iNewRows = test.rows;
                    pRedim->m_iNewColumns = test.columns;
                    pRedim->EndDialog(IDOK);
                    return;
                }
                pDialog->EndDialog(IDCANCEL);
            });
        pView->SendMessage(WM_COMMAND, ID_PROCESS_FILTER_REDIMENSION);
        SetDialogTestHook({});
        PumpPendingMessages();
        ASSERT_EQ(DocumentsOf(m_pApp->m_pDocTemplateSTM), documents + (test.bOpened ? 1 : 0));
        if (test.bOpened)
        {
            EXPECT_EQ(LastImage()->GetRows(), 64);
            EXPECT_EQ(LastImage()->GetColumns(), 16);
            EXPECT_EQ(LastImage()->GetHeader()->GetString("General Info", "Image processes"), "redimension");
            EXPECT_TRUE(m_arrBoxes.empty());
        }
        else
        {
            ASSERT_EQ(m_arrBoxes.size(), 1u);
            EXPECT_EQ(m_arrBoxes[0], "Maximum allowed size is 8192 x 8192");
        }
    }
}
