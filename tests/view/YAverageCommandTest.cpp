#include <gtest/gtest.h>

#include "data/Curve.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "view/CurveView.h"
#include "view/ImageDialogsTest.h"

namespace
{
class YAverageCommandTest : public ImageDialogsTest
{
protected:
    // A ramp along the columns with rows alternately 10 above and 10 below it: no single row is
    // the ramp, their average is.
    CSTMView* OpenStripedRamp()
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(16, 32);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 32; ++c)
                pImage->m_mxData[r][c] = c + (r % 2 == 0 ? 10.0 : -10.0);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(100.0, "nm"));
        pImage->SetYAmplitude(CMeasure(50.0, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->SetTitle("stripes");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
};

// One "Profiles" layer of the average kind, current, with its curve window, the view back in top
// view.
TEST_F(YAverageCommandTest, TheRowsAverageIntoAProfileLayerWithItsCurveWindow)
{
    CSTMView* pView = OpenStripedRamp();
    ASSERT_NE(pView, nullptr);
    pView->SendMessage(WM_COMMAND, ID_DISPLAY_3D);
    const int layers = pView->GetLayerCount();
    pView->SendMessage(WM_COMMAND, ID_FILTER_Y_AVERAGE);
    PumpPendingMessages();
    EXPECT_EQ(pView->GetViewType(), 0);
    ASSERT_EQ(pView->GetLayerCount(), layers + 1);
    auto* pLayer = dynamic_cast<CGraphicLayerProfiles*>(pView->GetLayer(layers));
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(pLayer->GetName(), "Profiles");
    EXPECT_EQ(pLayer->GetKind(), CGraphicLayerProfiles::KIND_AVERAGE);
    EXPECT_EQ(pView->GetCurrentProfile(), pLayer);
    // Across the whole width at one row.
    ASSERT_EQ(pLayer->GetPoints().GetSize(), 2);
    EXPECT_EQ(pLayer->GetPoints()[0].x, 0);
    EXPECT_EQ(pLayer->GetPoints()[1].x, 31);
    EXPECT_EQ(pLayer->GetPoints()[0].y, pLayer->GetPoints()[1].y);

    auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetProfileLayer(), pLayer);
    CCurve* pCurve = pWindow->GetCurve();
    ASSERT_NE(pCurve, nullptr);
    // Display columns run against the matrix columns.
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR(pCurve->GetY(0, i), 31.0 - i, 1e-9) << i;
}
} // namespace
