#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LithoFaceTest.h"
#include "common/OtherThread.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "foundation/ImageHeader.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoSettings.h"
#include "litho/instructions/LithoFigureDrawing.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstLine.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageBox.h"

namespace
{
// A design view without a window, its client rectangle and size given.
CRealPoint Design(CLithoDesignView& view, int x, int y, bool bSnap = false)
{
    return view.ClientToDesign(POINT{x, y}, bSnap);
}
} // namespace

TEST(LithoDesignMappingTest, PixelsAndDesignPointsMapOntoEachOther)
{
    CLithoDesignView view;
    view.SetClientRect(RECT{0, 0, 101, 101});
    // Before any size the field is 1 nm wide.
    EXPECT_EQ(Design(view, 0, 0), CRealPoint(-0.5, 0.5));
    EXPECT_EQ(Design(view, 100, 100), CRealPoint(0.5, -0.5));
    view.SetDesignSize(CMeasure(100.0, "nm"));
    EXPECT_EQ(view.GetDesignSize().GetValue("nm"), 100.0);
    EXPECT_EQ(Design(view, 0, 0), CRealPoint(-50.0, 50.0));
    EXPECT_EQ(Design(view, 100, 100), CRealPoint(50.0, -50.0));
    EXPECT_EQ(Design(view, 50, 50), CRealPoint(0.0, 0.0));
    EXPECT_EQ(view.DesignToClient(CRealPoint(0.0, 0.0), nullptr, nullptr), CPoint(50, 50));
    EXPECT_EQ(view.DesignToClient(CRealPoint(-50.0, 50.0), nullptr, nullptr), CPoint(0, 0));
    EXPECT_EQ(view.DesignToClient(CRealPoint(50.0, -50.0), nullptr, nullptr), CPoint(100, 100));
    // A wider client draws in the square of its height at the top left.
    view.SetClientRect(RECT{0, 0, 300, 101});
    EXPECT_EQ(view.DesignToClient(CRealPoint(50.0, 0.0), nullptr, nullptr), CPoint(100, 50));
    EXPECT_EQ(Design(view, 100, 0), CRealPoint(50.0, 50.0));
    // A zero size maps every point to the centre.
    view.SetDesignSize(CMeasure(0.0, "nm"));
    EXPECT_EQ(view.DesignToClient(CRealPoint(20.0, 30.0), nullptr, nullptr), CPoint(50, 50));
    const CRealPoint zero(0.0, 0.0);
    const RECT rect{10, 20, 30, 60};
    EXPECT_EQ(view.DesignToClient(CRealPoint(5.0, 5.0), &zero, &rect), CPoint(20, 40));
}

TEST(LithoDesignMappingTest, AClientOfOnePixelOrLessMapsToTheCentre)
{
    CLithoDesignView view;
    view.SetDesignSize(CMeasure(100.0, "nm"));
    for (const RECT& client : {RECT{0, 0, 1, 1}, RECT{0, 0, 0, 0}, RECT{0, 0, 1, 300}})
    {
        view.SetClientRect(client);
        EXPECT_EQ(Design(view, 0, 0), CRealPoint(0.0, 0.0));
        EXPECT_EQ(Design(view, 7, 9), CRealPoint(0.0, 0.0));
    }
}

TEST(LithoDesignMappingTest, ClicksSnapToTheGridWhileItIsActive)
{
    CLithoDesignView view;
    view.SetClientRect(RECT{0, 0, 201, 201});
    view.SetDesignSize(CMeasure(200.0, "nm"));
    CGraphicLayerGrid* pGrid = view.GetGridLayer();
    ASSERT_NE(pGrid, nullptr);
    EXPECT_FALSE(pGrid->IsActive());
    EXPECT_EQ(Design(view, 174, 126, true), CRealPoint(74.0, -26.0));
    pGrid->SetActive(TRUE);
    EXPECT_EQ(Design(view, 174, 126, true), CRealPoint(50.0, -50.0));
    EXPECT_EQ(Design(view, 175, 75, true), CRealPoint(100.0, 50.0));
    EXPECT_EQ(Design(view, 174, 126, false), CRealPoint(74.0, -26.0));
    pGrid->SetStep(10.0, 20.0);
    EXPECT_EQ(Design(view, 174, 126, true), CRealPoint(70.0, -20.0));
}

namespace
{
class LithoDesignViewTest : public LithoFaceTest
{
protected:
    // The design window's pixels in its client square.
    std::vector<COLORREF> Pixels(int side) const
    {
        std::vector<COLORREF> pixels;
        CClientDC dc(DesignView());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
};
} // namespace

TEST_F(LithoDesignViewTest, TheDesignWindowTakesItsSizeAndTitleFromTheSettings)
{
    EXPECT_DOUBLE_EQ(DesignView()->GetDesignSizeInNanometers(), 1000.0);
    EXPECT_EQ(m_pFrame->GetDesignDocument()->GetTitle(), "Lithography design - 1.0 \xB5m");
    const CImageSTM* pImage = DesignView()->GetImage();
    ASSERT_NE(pImage, nullptr);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 1000.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 1000.0);
}

// Each refusal's box is answered with "do not show again" ticked, after which it stays silent.
TEST_F(LithoDesignViewTest, OnlyRegularImagesBecomeTheBackgroundAndATickedRefusalIsSilentAfterwards)
{
    const CGraph* pBefore = m_pFrame->GetDesignDocument()->GetGraph();
    m_iAnswer = IDOK | MB_CHECKBOXCHECKED;
    CImageSpectroscopyImagingAcquired cits("CITS", "Forward");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(DesignView()->SetBackgroundImage(&cits), 0);
    CImageSTM threeD;
    threeD.SetSize(4, 4);
    threeD.GetHeader()->SetString("3d Modes settings", "Mode", "Z");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(DesignView()->SetBackgroundImage(&threeD), 0);
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[0],
              "You have to select a regular image.\nCurves, Movies, CITSs, CITMs or 3d-Modes images are "
              "not allowed.");
    EXPECT_EQ(m_arrBoxes[1], "You can not select a 3d Modes\nimage as background");
    EXPECT_EQ(m_pFrame->GetDesignDocument()->GetGraph(), pBefore);

    CImageSTM image;
    image.SetSize(8, 8);
    image.SetXAmplitude(CMeasure(250.0, "nm"));
    image.SetYAmplitude(CMeasure(250.0, "nm"));
    m_pFrame->SetDesignImage(&image);
    EXPECT_NE(m_pFrame->GetDesignDocument()->GetGraph(), pBefore);
    EXPECT_DOUBLE_EQ(DesignView()->GetDesignSizeInNanometers(), 250.0);
    // The settings follow the new background's size.
    EXPECT_DOUBLE_EQ(m_pFrame->GetSettings()->GetSizeInNanometers(), 250.0);
    EXPECT_EQ(m_arrBoxes.size(), 2u);
}

TEST_F(LithoDesignViewTest, TheSelectionFrameDrawnTwiceLeavesThePixelsAsTheyWere)
{
    ASSERT_TRUE(Apply("begin\n  Line(Begin = (-200, -200), End = (200, 200))\nend\n"));
    CLithoDesignDoc* pDoc = m_pFrame->GetDesignDocument();
    CLithoInstruction* pLine = Manager()->GetProgram()->GetChild(0);
    ASSERT_NE(pLine, nullptr);
    pLine->SetSelected(true);
    pDoc->AddToSelection(pLine);
    CClientDC screen(DesignView());
    CDC memory;
    CBitmap bitmap;
    constexpr int SIDE = 64;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, SIDE, SIDE));
    memory.SelectObject(&bitmap);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            memory.SetPixel(x, y, RGB(x * 4, y * 4, 128));
    DesignView()->SetClientRect(RECT{0, 0, SIDE, SIDE});
    std::vector<COLORREF> before;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            before.push_back(memory.GetPixel(x, y));
    DesignView()->DrawSelectionFrame(&memory);
    std::vector<COLORREF> once;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            once.push_back(memory.GetPixel(x, y));
    EXPECT_NE(once, before);
    DesignView()->DrawSelectionFrame(&memory);
    std::vector<COLORREF> twice;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            twice.push_back(memory.GetPixel(x, y));
    EXPECT_EQ(twice, before);
}

TEST_F(LithoDesignViewTest, ARedrawPostedFromAWorkerDrawsTheExecutedSegment)
{
    ASSERT_TRUE(Apply("begin\n  Line(Begin = (-250, 0), End = (250, 0))\nend\n"));
    auto* pLine = dynamic_cast<CLithoInstLine*>(Manager()->GetProgram()->GetChild(0));
    ASSERT_NE(pLine, nullptr);
    pLine->SetExecuted(true);
    CRect client;
    DesignView()->GetClientRect(&client);
    ASSERT_GT(client.Height(), 8);
    DesignView()->SetClientRect(client);
    const CPoint middle = DesignView()->DesignToClient(CRealPoint(125.0, 0.0), nullptr, nullptr);
    const COLORREF executed = LithoStateColor(*pLine->GetNode());
    {
        CClientDC dc(DesignView());
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        ASSERT_NE(dc.GetPixel(middle), executed);
    }
    CLithoDesignView* pView = DesignView();
    RunOnOtherThread(
        [pView, pLine]
        {
            pView->SetTipPosition(250.0, 0.0, pLine);
            return DWORD{0};
        });
    PumpPendingMessages();
    EXPECT_EQ(DesignView()->GetTipPosition(), CRealPoint(250.0, 0.0));
    CClientDC dc(DesignView());
    EXPECT_EQ(dc.GetPixel(middle), executed);
}
