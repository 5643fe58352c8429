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
// A white bitmap of the design window's kind to draw on.
class CCanvas
{
public:
    CCanvas(CWnd* pWindow, int width, int height) : m_width(width), m_height(height)
    {
        CClientDC screen(pWindow);
        m_bValid =
            m_dc.CreateCompatibleDC(&screen) && m_bitmap.CreateCompatibleBitmap(&screen, width, height);
        if (m_bValid)
        {
            m_dc.SelectObject(&m_bitmap);
            m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
        }
    }
    bool IsValid() const { return m_bValid; }
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    bool IsBlack(int x, int y)
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && m_dc.GetPixel(x, y) == RGB(0, 0, 0);
    }
    std::vector<COLORREF> Pixels()
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                pixels.push_back(m_dc.GetPixel(x, y));
        return pixels;
    }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    bool m_bValid = false;
};

using LithoDesignViewTest = LithoFaceTest;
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
    // Graphs are compared by serial: a new graph may take the address of the one it replaced.
    const CGraph* pBefore = m_pFrame->GetDesignDocument()->GetGraph();
    ASSERT_NE(pBefore, nullptr);
    const int iSerialBefore = pBefore->GetSerial();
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
    EXPECT_EQ(m_pFrame->GetDesignDocument()->GetGraph()->GetSerial(), iSerialBefore);

    CImageSTM image;
    image.SetSize(8, 8);
    image.SetXAmplitude(CMeasure(250.0, "nm"));
    image.SetYAmplitude(CMeasure(250.0, "nm"));
    m_pFrame->SetDesignImage(&image);
    EXPECT_NE(m_pFrame->GetDesignDocument()->GetGraph()->GetSerial(), iSerialBefore);
    // A copy of the image.
    const auto* pShown = dynamic_cast<const CImageSTM*>(m_pFrame->GetDesignDocument()->GetGraph());
    ASSERT_NE(pShown, nullptr);
    EXPECT_NE(pShown, &image);
    EXPECT_DOUBLE_EQ(pShown->GetXAmplitude().GetValue("nm"), 250.0);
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
    constexpr int SIDE = 64;
    CCanvas canvas(DesignView(), SIDE, SIDE);
    ASSERT_TRUE(canvas.IsValid());
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            canvas.DC()->SetPixel(x, y, RGB(x * 4, y * 4, 128));
    DesignView()->SetClientRect(RECT{0, 0, SIDE, SIDE});
    const std::vector<COLORREF> before = canvas.Pixels();
    DesignView()->DrawSelectionFrame(canvas.DC());
    EXPECT_NE(canvas.Pixels(), before);
    DesignView()->DrawSelectionFrame(canvas.DC());
    EXPECT_EQ(canvas.Pixels(), before);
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

// The grid's nodes are drawn big while they stand four pixels apart or more, small down to two
// pixels, and below that the grid switches itself off and draws nothing.
TEST_F(LithoDesignViewTest, TheGridHidesItselfWhenItsDotsWouldCrowd)
{
    struct Case_t
    {
        double lfSize;
        double lfStep;
        bool bBig;
        bool bShown;
    };
    constexpr int SIDE = 500;
    for (const Case_t c : {Case_t{1000.0, 50.0, true, true}, Case_t{1000.0, 6.0, false, true},
                           Case_t{300.0, 1.0, false, false}})
    {
        DesignView()->SetClientRect(RECT{0, 0, SIDE, SIDE});
        DesignView()->SetDesignSize(CMeasure(c.lfSize, "nm"));
        CGraphicLayerGrid* pGrid = DesignView()->GetGridLayer();
        ASSERT_NE(pGrid, nullptr);
        pGrid->SetStep(c.lfStep, c.lfStep);
        pGrid->SetActive(TRUE);
        CCanvas canvas(DesignView(), SIDE, SIDE);
        ASSERT_TRUE(canvas.IsValid());
        pGrid->Draw(canvas.DC(), SIZE{SIDE, SIDE}, 0, 0, 0);
        EXPECT_EQ(pGrid->IsActive() != FALSE, c.bShown) << c.lfStep;
        int nBlack = 0;
        int nCrosses = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                if (canvas.IsBlack(x, y))
                {
                    ++nBlack;
                    if (canvas.IsBlack(x - 1, y) && canvas.IsBlack(x + 1, y) && canvas.IsBlack(x, y - 1) &&
                        canvas.IsBlack(x, y + 1))
                        ++nCrosses;
                }
        EXPECT_EQ(nBlack > 0, c.bShown) << c.lfStep;
        EXPECT_EQ(nCrosses > 0, c.bBig) << c.lfStep;
    }
}

// The marker is a cross in the tip colour over the square of a tenth of the client height around
// the tip; its erasing form inverts, so that drawing it twice leaves the pixels as they were.
TEST_F(LithoDesignViewTest, TheTipMarkerCrossesTheTipAndItsErasingFormUndoesItself)
{
    constexpr int SIDE = 201;
    DesignView()->SetClientRect(RECT{0, 0, SIDE, SIDE});
    DesignView()->SetDesignSize(CMeasure(200.0, "nm"));
    const CRealPoint tip(50.0, 0.0);
    const RECT marker = DesignView()->GetTipMarkerRect(&tip);
    EXPECT_EQ(marker.left, 140);
    EXPECT_EQ(marker.top, 90);
    EXPECT_EQ(marker.right, 160);
    EXPECT_EQ(marker.bottom, 110);

    CCanvas canvas(DesignView(), SIDE, SIDE);
    ASSERT_TRUE(canvas.IsValid());
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            canvas.DC()->SetPixel(x, y, RGB(x, y, 100));
    const std::vector<COLORREF> before = canvas.Pixels();
    DesignView()->DrawTipMarker(canvas.DC(), false, &tip);
    const COLORREF tipColor = RGB(40, 252, 80);
    for (const POINT on :
         {POINT{150, 100}, POINT{142, 100}, POINT{158, 100}, POINT{150, 92}, POINT{150, 108}})
        EXPECT_EQ(canvas.At(on.x, on.y), tipColor) << on.x << ", " << on.y;
    for (const POINT off :
         {POINT{130, 100}, POINT{170, 100}, POINT{150, 80}, POINT{150, 120}, POINT{145, 95}})
        EXPECT_EQ(canvas.At(off.x, off.y), RGB(off.x, off.y, 100)) << off.x << ", " << off.y;

    CCanvas erased(DesignView(), SIDE, SIDE);
    ASSERT_TRUE(erased.IsValid());
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            erased.DC()->SetPixel(x, y, RGB(x, y, 100));
    DesignView()->DrawTipMarker(erased.DC(), true, &tip);
    EXPECT_EQ(erased.At(142, 100), RGB(255 - 142, 255 - 100, 155));
    DesignView()->DrawTipMarker(erased.DC(), true, &tip);
    EXPECT_EQ(erased.Pixels(), before);
}
