#include <gtest/gtest.h>

#include <vector>

#include "app/GraphDocumentsTest.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "data/CurveHistogram.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Document.h"
#include "platform/ui/MessagePump.h"
#include "process/DialogBearingPlot.h"
#include "process/DialogFlooding.h"
#include "process/DialogFractalAnalysis.h"
#include "process/DialogHistogram.h"
#include "process/DialogRoughness.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace
{
class STMViewAnalysisTest : public GraphDocumentsTest
{
protected:
    // Heights 0 .. 63 nm over 8 x 8 pixels.
    CSTMView* OpenRamp()
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(8, 8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                pImage->m_mxData[r][c] = 8.0 * r + c;
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(100.0, "nm"));
        pImage->SetYAmplitude(CMeasure(100.0, "nm"));
        pImage->SetZAmplitude(CMeasure(63.0, "nm"));
        pImage->SetTitle("ramp");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    CDocTemplate* HistogramTemplate()
    {
        const CCurveHistogram probe("nm", "events", 0);
        return m_pApp->GetDocTemplateOfGraph(&probe);
    }
};
} // namespace

TEST_F(STMViewAnalysisTest, RoughnessOpensItsHistogramAsACurveWindowOnOKOnly)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    CDocTemplate* pTemplate = HistogramTemplate();
    ASSERT_NE(pTemplate, nullptr);
    const size_t before = pTemplate->GetDocuments().size();
    double lfRms = 0.0;
    for (const int answer : {IDCANCEL, IDOK})
    {
        SCOPED_TRACE(answer);
        bool bShown = false;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pRoughness = dynamic_cast<CDialogRoughness*>(pDialog);
                bShown = pRoughness != nullptr;
                if (pRoughness)
                {
                    pRoughness->SetDlgItemText(IDC_ED_INTERVAL, "8");
                    pRoughness->OnApply();
                    lfRms = pRoughness->m_lfRms;
                }
                pDialog->EndDialog(answer);
            });
        pView->SendMessage(WM_COMMAND, ID_PROCESS_ROUGHNESS);
        SetDialogTestHook({});
        PumpPendingMessages();
        EXPECT_TRUE(bShown);
    }
    ASSERT_EQ(pTemplate->GetDocuments().size(), before + 1);
    CDocument* pDoc = pTemplate->GetDocuments().back();
    auto* pSTMDoc = dynamic_cast<CSTMDoc*>(pDoc);
    ASSERT_NE(pSTMDoc, nullptr);
    auto* pCurve = dynamic_cast<CCurveHistogram*>(pSTMDoc->GetGraph());
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetTitle(), "Histogram from " + pView->GetDocument()->GetTitle());
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pCurve->GetY(0, i), 8.0) << i;
    EXPECT_NEAR(pCurve->GetHeader()->GetNumber("Miscellaneous", "RMS Roughness"), lfRms, 1e-12);
    EXPECT_GT(lfRms, 0.0);
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(STMViewAnalysisTest, TheHistogramsCreateWindowOpensAStandAloneCopyWithTheCallersHeader)
{
    CDocTemplate* pTemplate = HistogramTemplate();
    ASSERT_NE(pTemplate, nullptr);
    const size_t before = pTemplate->GetDocuments().size();
    const double values[] = {1.0, 2.0, 2.5, 4.0};
    CDialogHistogram dialog("pits", 4, "Holes", "Volume", values, "nm");
    auto* pHeader = new CImageHeader;
    pHeader->SetString("Flooding Info", "Number of Holes", "4");
    dialog.SetHeader(pHeader);
    ASSERT_TRUE(dialog.Create(IDD_DIALOG_HISTOGRAM));
    dialog.OnCreateWindow();
    PumpPendingMessages();
    ASSERT_EQ(pTemplate->GetDocuments().size(), before + 1);
    auto* pDoc = dynamic_cast<CSTMDoc*>(pTemplate->GetDocuments().back());
    ASSERT_NE(pDoc, nullptr);
    auto* pCurve = dynamic_cast<CCurveHistogram*>(pDoc->GetGraph());
    ASSERT_NE(pCurve, nullptr);
    EXPECT_NE(pCurve, dialog.GetCurve()) << "a copy";
    EXPECT_EQ(pCurve->GetTitle(), "Volume Histogram from pits");
    EXPECT_NE(pDoc->GetTitle().Find("Volume Histogram from pits"), -1) << pDoc->GetTitle().GetString();
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pCurve->GetHeader()->GetString("Flooding Info", "Number of Holes"), "4");
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetKind(), CDrawingSettings::KIND_CURVE_STAND_ALONE);
    EXPECT_EQ(pCurve->GetDrawingSettings()->GetUserColors()->GetLineStyle(0),
              CCurveColorSettings::STYLE_BARS);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 100);
    EXPECT_EQ(pCurve->GetY(0, 99), 1.0);
    dialog.DestroyWindow();
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(STMViewAnalysisTest, FloodingOpensItsHistogramsFloodedImageAndCentreMapFromTheImageWindow)
{
    // Two pits of 1 nm, one of them on the last row.
    auto* pImage = new CImageSTM;
    pImage->SetSize(32, 32);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            pImage->m_mxData[r][c] =
                (r >= 4 && r < 8 && c >= 4 && c < 8) || (r == 31 && c >= 20 && c < 26) ? 0.0 : 1.0;
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(32.0, "nm"));
    pImage->SetYAmplitude(CMeasure(32.0, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "nm"));
    pImage->SetTitle("pits");
    CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
    auto* pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pView, nullptr);
    const CCurve probe("nm", "nm", 0);
    CDocTemplate* pCurves = m_pApp->GetDocTemplateOfGraph(&probe);
    ASSERT_NE(pCurves, nullptr);
    const size_t images = m_pApp->m_pDocTemplateSTM->GetDocuments().size();
    const size_t curves = pCurves->GetDocuments().size();
    std::vector<CString> arrHistograms;
    int nFeatures = 0;
    double lfAlpha = -1.0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (auto* pHistogram = dynamic_cast<CDialogHistogram*>(pDialog))
            {
                arrHistograms.push_back(pHistogram->GetCurve()->GetTitle());
                pDialog->EndDialog(IDOK);
                return;
            }
            if (auto* pFractal = dynamic_cast<CDialogFractalAnalysis*>(pDialog))
            {
                lfAlpha = pFractal->GetAlpha();
                pFractal->SendMessage(WM_COMMAND, ID_FRACTAL_ANALYSIS_LOAD);
                pDialog->EndDialog(IDOK);
                return;
            }
            auto* pFlooding = dynamic_cast<CDialogFlooding*>(pDialog);
            if (!pFlooding)
            {
                pDialog->EndDialog(IDCANCEL);
                return;
            }
            pFlooding->SendMessage(WM_COMMAND, ID_FLOODING_APPLY);
            nFeatures = pFlooding->m_nFeatures;
            for (UINT nID :
                 {IDC_BUTTON_AREA_HISTOGRAM, IDC_BUTTON_VOLUME_HISTOGRAM, IDC_BUTTON_PERIMETER_HISTOGRAM,
                  IDC_BUTTON_AVERAGE_HEIGHT_HISTOGRAM, IDC_BUTTON_MAXIMUM_HEIGHT_HISTOGRAM,
                  IDC_BUTTON_FRACTAL_ANALYSIS, ID_FLOODING_LOAD, IDC_BUTTON_CREATE_CENTER_MAP})
                pFlooding->SendMessage(WM_COMMAND, nID);
            pFlooding->SendMessage(WM_COMMAND, IDC_FLOODING_BUTTON_EXIT);
        });
    pView->SendMessage(WM_COMMAND, ID_PROCESS_FLOODING);
    SetDialogTestHook({});
    PumpPendingMessages();
    EXPECT_EQ(nFeatures, 2);
    EXPECT_EQ(arrHistograms,
              (std::vector<CString>{"Area Histogram from pits", "Volume Histogram from pits",
                                    "Perimeter Histogram from pits", "Average Height Histogram from pits",
                                    "Maximum Height Histogram from pits"}));
    ASSERT_EQ(m_pApp->m_pDocTemplateSTM->GetDocuments().size(), images + 2)
        << "the flooded image and the map";
    const auto& arrImages = m_pApp->m_pDocTemplateSTM->GetDocuments();
    auto* pFlooded = dynamic_cast<CSTMDoc*>(arrImages[arrImages.size() - 2]);
    auto* pMapDoc = dynamic_cast<CSTMDoc*>(arrImages.back());
    ASSERT_TRUE(pFlooded && pMapDoc);
    auto* pFloodedImage = dynamic_cast<CImageSTM*>(pFlooded->GetGraph());
    ASSERT_NE(pFloodedImage, nullptr);
    EXPECT_EQ(pFloodedImage->GetHeader()->GetString("Flooding Parameters", "Flooding Type"), "Find Holes");
    auto* pMap = dynamic_cast<CImageSTM*>(pMapDoc->GetGraph());
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->GetHeader()->GetString("Miscellaneous", "Center map"), "Yes");
    int marked = 0;
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            marked += pMap->m_mxData[r][c] == 1.0 ? 1 : 0;
    EXPECT_EQ(marked, 2) << "the centre on the last row marks a pixel too";
    EXPECT_GT(lfAlpha, 0.0) << "the fractal analysis ran on the two pits";
    ASSERT_EQ(pCurves->GetDocuments().size(), curves + 2) << "the fractal curve and the centres as a curve";
    auto* pFractalDoc = dynamic_cast<CSTMDoc*>(pCurves->GetDocuments()[curves]);
    ASSERT_NE(pFractalDoc, nullptr);
    EXPECT_EQ(pFractalDoc->GetGraph()->GetTitle(), "Fractal Analysis from pits");
    auto* pCentres =
        dynamic_cast<CCurve*>(dynamic_cast<CSTMDoc*>(pCurves->GetDocuments().back())->GetGraph());
    ASSERT_NE(pCentres, nullptr);
    EXPECT_EQ(pCentres->GetNumberOfPoints(0), 2);
    EXPECT_NE(pCentres->GetTitle().Find(":Centers map"), -1);
}

TEST_F(STMViewAnalysisTest, BearingPlotOpensItsCurveOnOKAndRefusesTinyImages)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    const CCurve probe("nm", "nm", 0);
    CDocTemplate* pCurves = m_pApp->GetDocTemplateOfGraph(&probe);
    ASSERT_NE(pCurves, nullptr);
    const size_t before = pCurves->GetDocuments().size();
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            auto* pBearing = dynamic_cast<CDialogBearingPlot*>(pDialog);
            if (!pBearing)
            {
                pDialog->EndDialog(IDCANCEL);
                return;
            }
            // The first result arrives from the background run.
            EXPECT_TRUE(PumpMessagesUntil([pBearing] { return pBearing->GetResult() != nullptr; }, 10000));
            pBearing->SendMessage(WM_COMMAND, IDC_OK_BEARING_PLOT);
        });
    pView->SendMessage(WM_COMMAND, ID_STM_PROCESS_BEARING_PLOT);
    SetDialogTestHook({});
    PumpPendingMessages();
    ASSERT_EQ(pCurves->GetDocuments().size(), before + 1);
    auto* pDoc = dynamic_cast<CSTMDoc*>(pCurves->GetDocuments().back());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetGraph()->GetTitle(), "Bearing Plot from ramp");
    EXPECT_TRUE(m_arrBoxes.empty());

    auto* pTiny = new CImageSTM;
    pTiny->SetSize(1, 1);
    pTiny->UpdateLimits();
    CDocument* pTinyDoc = m_pApp->OpenGraphInNewDocument(pTiny, false);
    auto* pTinyView = pTinyDoc ? dynamic_cast<CSTMView*>(pTinyDoc->GetFirstView()) : nullptr;
    ASSERT_NE(pTinyView, nullptr);
    m_arrBoxes.clear();
    pTinyView->SendMessage(WM_COMMAND, ID_STM_PROCESS_BEARING_PLOT);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Minimun size of the image is 2x2");
}
