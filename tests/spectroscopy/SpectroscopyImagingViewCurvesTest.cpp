#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/CurveSpectroscopyImaging.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "spectroscopy/SpectroscopyImagingViewFixture.h"
#include "view/CurveView.h"
#include "view/STMDoc.h"

namespace
{
class SpectroscopyImagingViewCurvesTest : public SpectroscopyImagingViewTest
{
protected:
    static CCurveView* CurveViewOf(HWND hWnd)
    {
        return hWnd ? CWnd::FromHandleAs<CCurveView>(hWnd) : nullptr;
    }
    static CCurve* CurveOf(HWND hWnd)
    {
        CCurveView* pCurveView = CurveViewOf(hWnd);
        auto* pDoc = pCurveView ? dynamic_cast<CSTMDoc*>(pCurveView->GetDocument()) : nullptr;
        return pDoc ? dynamic_cast<CCurve*>(pDoc->GetGraph()) : nullptr;
    }
    // The curve documents open now.
    std::vector<CCurve*> Curves() const
    {
        std::vector<CCurve*> curves;
        for (CZoltMultiDocTemplate* pTemplate :
             {m_pApp->m_pDocTemplateCurve, m_pApp->m_pDocTemplateCurveIV, m_pApp->m_pDocTemplateCurveFZ})
            for (CDocument* pDoc : pTemplate ? pTemplate->GetDocuments() : std::vector<CDocument*>{})
                if (auto* pGraphDoc = dynamic_cast<CSTMDoc*>(pDoc))
                    if (auto* pCurve = dynamic_cast<CCurve*>(pGraphDoc->GetGraph()))
                        curves.push_back(pCurve);
        return curves;
    }
    // Map values are column + 10 row + 100 point; ramp value k is 0.5 k - 1.
    static void ExpectPixelLine(const CCurve* pCurve, int iLine, int c, int r, int n)
    {
        ASSERT_TRUE(pCurve);
        ASSERT_LT(iLine, pCurve->GetNumberOfLines());
        for (int k = 0; k < n; ++k)
        {
            EXPECT_DOUBLE_EQ(pCurve->GetY(iLine, k), c + 10 * r + 100 * k)
                << "line " << iLine << " point " << k;
            EXPECT_DOUBLE_EQ(pCurve->GetX(iLine, k), 0.5 * k - 1) << "line " << iLine << " point " << k;
        }
    }
    static void SetShowAllCurves(bool bShow)
    {
        GetIniFile()->SetBool("Representation Settings", "Show all curves in spectroscopy area's process",
                              bShow);
    }
    static void Close(HWND hWnd)
    {
        CCurveView* pCurveView = CurveViewOf(hWnd);
        ASSERT_TRUE(pCurveView);
        pCurveView->GetDocument()->SetModifiedFlag(FALSE);
        pCurveView->GetParentFrame()->SendMessage(WM_CLOSE);
        PumpPendingMessages();
    }
};
} // namespace

TEST_F(SpectroscopyImagingViewCurvesTest, ASelectedPointFollowsTheMouseInOneCurveWindowAndIsMarkedWhenClicked)
{
    CSpectroscopyImagingView* pView = Open(Map(4, 5, 3));
    ASSERT_TRUE(pView);
    Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT);
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_POINT);
    Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 2, 1));
    const HWND hLive = pView->GetCurveWindow();
    ASSERT_TRUE(hLive) << "the curve window opens with the first move";
    ExpectPixelLine(CurveOf(hLive), 0, 2, 1, 3);
    Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 4, 3));
    EXPECT_EQ(pView->GetCurveWindow(), hLive) << "later moves update the same window";
    ExpectPixelLine(CurveOf(hLive), 0, 4, 3, 3);

    Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, 4, 3));
    PumpPendingMessages();
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_NONE);
    EXPECT_EQ(pView->GetCurveWindow(), hLive);
    CCurve* pCurve = CurveOf(hLive);
    ASSERT_TRUE(pCurve);
    EXPECT_EQ(pCurve->GetNumberOfLines(), 1);
    EXPECT_EQ(pCurve->GetTitle(), "Curve from map.gsi: (XPOS=4 YPOS=3)");
    EXPECT_TRUE(pCurve->GetHeader()->HasKey("Spectroscopy Info", "Point 0000"));
    ASSERT_EQ(pView->GetCurveMarkCount(), 1);
    const CCurveSpectroscopyImaging* pMark = pView->GetCurveMark(0);
    EXPECT_EQ(pMark->GetCurveWindow(), hLive);
    EXPECT_EQ(pMark->GetOwnerWindow(), pView->GetSafeHwnd());
    ASSERT_EQ(pMark->GetRectCount(), 1);
    EXPECT_EQ(CRect(pMark->GetRect(0)), CRect(4, 3, 4, 3));
    EXPECT_EQ(Curves().size(), 1u) << "one curve window for the whole selection";
}

TEST_F(SpectroscopyImagingViewCurvesTest, MultiplePointsGiveALineEachAndTheRightButtonEndsThem)
{
    CSpectroscopyImagingView* pView = Open(Map(4, 5, 2));
    ASSERT_TRUE(pView);
    Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT_MULTIPLE);
    const int pixels[3][2] = {{0, 0}, {3, 1}, {4, 3}};
    for (const auto& pixel : pixels)
    {
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, pixel[0], pixel[1]));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, pixel[0], pixel[1]));
    }
    Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 1, 2));
    CCurve* pLive = CurveOf(pView->GetCurveWindow());
    ASSERT_TRUE(pLive);
    ASSERT_EQ(pLive->GetNumberOfLines(), 4) << "the items and the point under the mouse";
    ExpectPixelLine(pLive, 3, 1, 2, 2);

    Mouse(pView, WM_RBUTTONDOWN, PixelCentre(pView, 1, 2));
    PumpPendingMessages();
    CCurve* pCurve = CurveOf(pView->GetCurveWindow());
    ASSERT_TRUE(pCurve);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 3);
    for (int i = 0; i < 3; ++i)
        ExpectPixelLine(pCurve, i, pixels[i][0], pixels[i][1], 2);
    EXPECT_EQ(pCurve->GetTitle(), "Curve from map.gsi: (X0=0 Y0=0) (X0=3 Y0=1) (X0=4 Y0=3) ");
    ASSERT_EQ(pView->GetCurveMarkCount(), 1);
    ASSERT_EQ(pView->GetCurveMark(0)->GetRectCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CRect(pView->GetCurveMark(0)->GetRect(i)),
                  CRect(pixels[i][0], pixels[i][1], pixels[i][0], pixels[i][1]));
}

TEST_F(SpectroscopyImagingViewCurvesTest, AnAreaAveragesItsPixelsAndShowsEachCurveWhenTheSettingAsks)
{
    const struct
    {
        int c0, r0, c1, r1;
        double lfMeanAtPoint1;
        int nLines;
    } cases[] = {{2, 2, 2, 2, 2 + 20 + 100, 1}, {1, 3, 3, 2, 2 + 25 + 100, 6}};
    SetShowAllCurves(true);
    for (const auto& area : cases)
    {
        SCOPED_TRACE(area.nLines);
        CSpectroscopyImagingView* pView = Open(Map(4, 5, 2));
        ASSERT_TRUE(pView);
        Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA);
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, area.c0, area.r0));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, area.c0, area.r0));
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, area.c1, area.r1));
        Mouse(pView, WM_LBUTTONUP, PixelCentre(pView, area.c1, area.r1));
        PumpPendingMessages();
        CCurve* pMean = CurveOf(pView->GetCurveWindow());
        ASSERT_TRUE(pMean);
        ASSERT_EQ(pMean->GetNumberOfLines(), 1);
        EXPECT_DOUBLE_EQ(pMean->GetY(0, 1), area.lfMeanAtPoint1);
        EXPECT_DOUBLE_EQ(pMean->GetX(0, 1), -0.5);
        ASSERT_EQ(pView->GetCurveMarkCount(), 2) << "the mean's window and the window of every curve";
        CCurve* pAll = CurveOf(pView->GetCurveMark(0)->GetCurveWindow());
        ASSERT_TRUE(pAll);
        EXPECT_EQ(pAll->GetNumberOfLines(), area.nLines);
        ExpectPixelLine(pAll, 0, std::min(area.c0, area.c1), std::min(area.r0, area.r1), 2);
        CString title;
        title.Format("Curve from map.gsi (Area Averaged X0=%d  Y0=%d  X1=%d  Y1=%d)",
                     std::min(area.c0, area.c1), std::max(area.r0, area.r1), std::max(area.c0, area.c1),
                     std::min(area.r0, area.r1));
        EXPECT_EQ(pMean->GetTitle(), title);
    }
    SetShowAllCurves(false);
}

TEST_F(SpectroscopyImagingViewCurvesTest, MultipleAreasAverageAllTheirPixelsTogether)
{
    SetShowAllCurves(false);
    CSpectroscopyImagingView* pView = Open(Map(4, 5, 2));
    ASSERT_TRUE(pView);
    Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA);
    const int areas[2][4] = {{0, 0, 1, 0}, {4, 3, 4, 3}};
    for (const auto& area : areas)
    {
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, area[0], area[1]));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, area[0], area[1]));
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, area[2], area[3]));
        Mouse(pView, WM_LBUTTONUP, PixelCentre(pView, area[2], area[3]));
    }
    Mouse(pView, WM_RBUTTONDOWN, PixelCentre(pView, 2, 2));
    PumpPendingMessages();
    CCurve* pMean = CurveOf(pView->GetCurveWindow());
    ASSERT_TRUE(pMean);
    // Pixels (0, 0), (1, 0) and (4, 3) at point 0: (0 + 1 + 34) / 3.
    EXPECT_DOUBLE_EQ(pMean->GetY(0, 0), 35.0 / 3);
    ASSERT_EQ(pView->GetCurveMarkCount(), 1);
    EXPECT_EQ(pView->GetCurveMark(0)->GetRectCount(), 2);
    EXPECT_EQ(pMean->GetTitle().Find("with 2 regions (Multiple Area Averaged)"), 19);
}

TEST_F(SpectroscopyImagingViewCurvesTest, AllPointsOfA256By256MapGiveALineEachInRowOrder)
{
    CSpectroscopyImagingView* pView = Open(Map(256, 256, 2));
    ASSERT_TRUE(pView);
    const std::size_t before = Curves().size();
    Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_ALL_POINTS);
    const std::vector<CCurve*> curves = Curves();
    ASSERT_EQ(curves.size(), before + 1);
    const CCurve* pCurve = curves.back();
    ASSERT_EQ(pCurve->GetNumberOfLines(), 65536);
    EXPECT_EQ(pCurve->GetTitle(), "Curve from map.gsi with all points");
    for (const auto& pixel : {std::pair{0, 0}, std::pair{255, 0}, std::pair{7, 200}, std::pair{255, 255}})
        ExpectPixelLine(pCurve, 256 * pixel.second + pixel.first, pixel.first, pixel.second, 2);
    EXPECT_EQ(pView->GetCurveMarkCount(), 0) << "no mark for all points";
}

TEST_F(SpectroscopyImagingViewCurvesTest, TheAverageRampIsTheMeanOfEveryPixel)
{
    CSpectroscopyImagingView* pView = Open(Map(2, 3, 3));
    ASSERT_TRUE(pView);
    Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_AVERAGE_RAMP);
    const std::vector<CCurve*> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->GetTitle(), "Average curve from map.gsi");
    // Columns 0..2 and rows 0..1: mean 1 + 5 + 100 k.
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(curves[0]->GetY(0, k), 6 + 100 * k);
}

TEST_F(SpectroscopyImagingViewCurvesTest, ClosingTheCurveWindowClearsTheLinkAndClosingTheMapUnlinksItsCurves)
{
    CSpectroscopyImagingView* pView = Open(Map(4, 5, 2));
    ASSERT_TRUE(pView);
    auto pick = [&](int c, int r)
    {
        Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT);
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, c, r));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, c, r));
        PumpPendingMessages();
        return pView->GetCurveWindow();
    };
    const HWND hFirst = pick(1, 1);
    const HWND hSecond = pick(2, 2);
    ASSERT_TRUE(hFirst && hSecond && hFirst != hSecond);
    ASSERT_EQ(pView->GetCurveMarkCount(), 2);

    // Activation marks the curve's pixels as the active ones.
    CurveViewOf(hFirst)->SendMessage(WM_CURVE_VIEW_ACTIVATED, 0, 0);
    pView->SendMessage(WM_CURVE_VIEW_ACTIVATED, reinterpret_cast<WPARAM>(hFirst), 0);
    EXPECT_FALSE(pView->GetCurveMark(0)->IsSelected());
    EXPECT_TRUE(pView->GetCurveMark(1)->IsSelected());

    Close(hSecond);
    EXPECT_FALSE(pView->GetCurveWindow()) << "the view forgets the closed window";
    ASSERT_EQ(pView->GetCurveMarkCount(), 1);
    EXPECT_EQ(pView->GetCurveMark(0)->GetCurveWindow(), hFirst);

    // The map goes first: its curve window stops reporting to it and is closed in turn, after
    // the usual question, which the user cancels: the curve window stays and works alone.
    CCurveView* pFirst = CurveViewOf(hFirst);
    SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDCANCEL; });
    pView->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    ASSERT_EQ(CurveViewOf(hFirst), pFirst);
    EXPECT_FALSE(pFirst->IsNotifyingOwners());
    pFirst->GetParentFrame()->ActivateFrame();
    PumpPendingMessages();
    Close(hFirst);
    EXPECT_FALSE(CurveViewOf(hFirst));
}

TEST_F(SpectroscopyImagingViewCurvesTest, TheRightButtonCancelsASingleSelectionAndItsCurveWindow)
{
    CSpectroscopyImagingView* pView = Open(Map(4, 5, 2));
    ASSERT_TRUE(pView);
    Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT);
    Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 1, 1));
    const HWND hLive = pView->GetCurveWindow();
    ASSERT_TRUE(hLive);
    Mouse(pView, WM_RBUTTONDOWN, PixelCentre(pView, 1, 1));
    PumpPendingMessages();
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_NONE);
    EXPECT_FALSE(CurveViewOf(hLive)) << "closed without asking to be saved";
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_EQ(pView->GetCurveMarkCount(), 0);
}
