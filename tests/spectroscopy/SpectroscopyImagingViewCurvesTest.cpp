#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/CurveSpectroscopyImaging.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "platform/ui/Dialog.h"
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
    // The map the forward-and-backward commands pair with this one: 5 points, values 1000 above,
    // ramp value k 0.25 k.
    static std::unique_ptr<CImageSpectroscopyImaging> OtherMap(int iRows, int iColumns)
    {
        return MakeDataSet(
            iRows, iColumns, 5, [](int c, int r, int k) { return 1000 + c + 10 * r + 100 * k; },
            [](int k) { return 0.25 * k; });
    }
    static void ExpectOtherLine(const CCurve* pCurve, int iLine, int c, int r)
    {
        ASSERT_TRUE(pCurve);
        ASSERT_LT(iLine, pCurve->GetNumberOfLines());
        for (int k = 0; k < 5; ++k)
        {
            EXPECT_DOUBLE_EQ(pCurve->GetY(iLine, k), 1000 + c + 10 * r + 100 * k) << "point " << k;
            EXPECT_DOUBLE_EQ(pCurve->GetX(iLine, k), 0.25 * k) << "point " << k;
        }
    }
    // The selection dialog chooses its second candidate, the other map.
    static void ChooseTheOtherMap()
    {
        SetDialogTestHook(
            [](CDialog* pDialog)
            {
                if (dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_T2, BN_CLICKED),
                                         reinterpret_cast<LPARAM>(pDialog->GetDlgItem(IDC_T2)->m_hWnd));
                else
                    pDialog->EndDialog(IDCANCEL);
            });
    }
    void DragArea(CSpectroscopyImagingView* pView, int c0, int r0, int c1, int r1)
    {
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, c0, r0));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, c0, r0));
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, c1, r1));
        Mouse(pView, WM_LBUTTONUP, PixelCentre(pView, c1, r1));
        PumpPendingMessages();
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

TEST_F(SpectroscopyImagingViewCurvesTest, APointBeyondTheMapGivesTheCurveOfTheNearestEdgePixel)
{
    CSpectroscopyImagingView* pView = Open(Map(4, 5, 3));
    ASSERT_TRUE(pView);
    // Three pixels beyond a corner, along the diagonal from the next pixel inwards.
    auto beyond = [pView](int c, int r, int dc, int dr)
    {
        const POINT at = PixelCentre(pView, c, r);
        const POINT inner = PixelCentre(pView, c - dc, r - dr);
        return POINT{at.x + 3 * (at.x - inner.x), at.y + 3 * (at.y - inner.y)};
    };
    const struct
    {
        int c, r, dc, dr;
    } corners[] = {{0, 0, -1, -1}, {4, 3, 1, 1}, {4, 0, 1, -1}};
    for (const auto& corner : corners)
    {
        SCOPED_TRACE(testing::Message() << corner.c << "," << corner.r);
        Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT);
        const POINT outside = beyond(corner.c, corner.r, corner.dc, corner.dr);
        Mouse(pView, WM_MOUSEMOVE, outside);
        Mouse(pView, WM_LBUTTONDOWN, outside);
        PumpPendingMessages();
        ExpectPixelLine(CurveOf(pView->GetCurveWindow()), 0, corner.c, corner.r, 3);
    }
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

TEST_F(SpectroscopyImagingViewCurvesTest, AForwardAndBackwardPointHoldsBothMapsEachWithItsOwnPointCount)
{
    // The map whose ramp ran backward gives line 1, whichever window the selection ran in.
    for (const char* pszDirection : {"Forward", "Backward"})
    {
        SCOPED_TRACE(pszDirection);
        auto pOwn = Map(4, 5, 3);
        pOwn->SetSpectroscopyDirection(pszDirection);
        CSpectroscopyImagingView* pOther = Open(OtherMap(4, 5), "other.gsi");
        CSpectroscopyImagingView* pView = Open(std::move(pOwn), "map.gsi");
        ASSERT_TRUE(pView && pOther);
        ChooseTheOtherMap();
        Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT_FANDB);
        SetDialogTestHook({});
        ASSERT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_POINT);
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 2, 1));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, 2, 1));
        PumpPendingMessages();

        CCurve* pCurve = CurveOf(pView->GetCurveWindow());
        ASSERT_TRUE(pCurve);
        ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
        ASSERT_EQ(pCurve->GetNumberOfPoints(-1), 5) << "the longer ramp";
        const bool bForward = std::string(pszDirection) == "Forward";
        const int iOwn = bForward ? 0 : 1;
        // The 3-point map's line repeats its last point and counts its own 3.
        ExpectPixelLine(pCurve, iOwn, 2, 1, 3);
        for (int k = 3; k < 5; ++k)
        {
            EXPECT_DOUBLE_EQ(pCurve->GetY(iOwn, k), pCurve->GetY(iOwn, 2));
            EXPECT_DOUBLE_EQ(pCurve->GetX(iOwn, k), pCurve->GetX(iOwn, 2));
        }
        EXPECT_EQ(pCurve->GetNumberOfPoints(iOwn), 3);
        ExpectOtherLine(pCurve, 1 - iOwn, 2, 1);
        EXPECT_EQ(pCurve->GetNumberOfPoints(1 - iOwn), 5);

        // Both maps mark the pixel and hear from the curve window.
        for (CSpectroscopyImagingView* pMarked : {pView, pOther})
        {
            ASSERT_EQ(pMarked->GetCurveMarkCount(), 1);
            EXPECT_EQ(pMarked->GetCurveMark(0)->GetOwnerWindow(), pMarked->GetSafeHwnd());
            EXPECT_EQ(pMarked->GetCurveMark(0)->GetCurveWindow(), pView->GetCurveWindow());
            EXPECT_EQ(CRect(pMarked->GetCurveMark(0)->GetRect(0)), CRect(2, 1, 2, 1));
        }
        // The pairing ends with the selection.
        Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT);
        Mouse(pView, WM_MOUSEMOVE, PixelCentre(pView, 0, 0));
        Mouse(pView, WM_LBUTTONDOWN, PixelCentre(pView, 0, 0));
        PumpPendingMessages();
        ASSERT_TRUE(CurveOf(pView->GetCurveWindow()));
        EXPECT_EQ(CurveOf(pView->GetCurveWindow())->GetNumberOfLines(), 1);
        EXPECT_EQ(pOther->GetCurveMarkCount(), 1);
        m_pApp->CloseAllDocumentsAsking(CLOSE_ANSWER_DISCARD_ALL, FALSE);
        PumpPendingMessages();
    }
}

TEST_F(SpectroscopyImagingViewCurvesTest, ForwardAndBackwardAreasAverageBothMapsAndShowEachMapsCurves)
{
    SetShowAllCurves(true);
    CSpectroscopyImagingView* pOther = Open(OtherMap(4, 5), "other.gsi");
    CSpectroscopyImagingView* pView = Open(Map(4, 5, 3));
    ASSERT_TRUE(pView && pOther);
    ChooseTheOtherMap();
    Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_AREA_FANDB);
    SetDialogTestHook({});
    DragArea(pView, 1, 1, 2, 2);
    CCurve* pMean = CurveOf(pView->GetCurveWindow());
    ASSERT_TRUE(pMean);
    ASSERT_EQ(pMean->GetNumberOfLines(), 2);
    // Pixels (1..2, 1..2) at point 1: 1.5 + 15 + 100, and 1000 above on the other map.
    EXPECT_DOUBLE_EQ(pMean->GetY(0, 1), 116.5);
    EXPECT_DOUBLE_EQ(pMean->GetY(1, 1), 1116.5);
    EXPECT_DOUBLE_EQ(pMean->GetY(1, 4), 1416.5);
    // Each map marks its own window of every pixel's curve and the mean's.
    ASSERT_EQ(pView->GetCurveMarkCount(), 2);
    ASSERT_EQ(pOther->GetCurveMarkCount(), 2);
    EXPECT_EQ(pView->GetCurveMark(1)->GetCurveWindow(), pView->GetCurveWindow());
    EXPECT_EQ(pOther->GetCurveMark(1)->GetCurveWindow(), pView->GetCurveWindow());
    CCurve* pOwnAll = CurveOf(pView->GetCurveMark(0)->GetCurveWindow());
    CCurve* pOtherAll = CurveOf(pOther->GetCurveMark(0)->GetCurveWindow());
    ASSERT_TRUE(pOwnAll && pOtherAll);
    EXPECT_EQ(pOwnAll->GetNumberOfLines(), 4);
    EXPECT_EQ(pOtherAll->GetNumberOfLines(), 4);
    ExpectPixelLine(pOwnAll, 0, 1, 1, 3);
    ExpectOtherLine(pOtherAll, 3, 2, 2);
    EXPECT_EQ(pOtherAll->GetTitle(),
              "All curves from map.gsi selected (Area Averaged X0=1  Y0=2  X1=2  Y1=1)");
    SetShowAllCurves(false);
}

TEST_F(SpectroscopyImagingViewCurvesTest, ForwardAndBackwardMultipleAreasAndAverageRampHoldBothMaps)
{
    SetShowAllCurves(false);
    CSpectroscopyImagingView* pOther = Open(OtherMap(4, 5), "other.gsi");
    CSpectroscopyImagingView* pView = Open(Map(4, 5, 3));
    ASSERT_TRUE(pView && pOther);
    ChooseTheOtherMap();
    Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_MULTIPLE_AREA_FANDB);
    DragArea(pView, 0, 0, 1, 0);
    DragArea(pView, 4, 3, 4, 3);
    Mouse(pView, WM_RBUTTONDOWN, PixelCentre(pView, 2, 2));
    PumpPendingMessages();
    CCurve* pMean = CurveOf(pView->GetCurveWindow());
    ASSERT_TRUE(pMean);
    ASSERT_EQ(pMean->GetNumberOfLines(), 2);
    // Pixels (0, 0), (1, 0) and (4, 3) at point 0: (0 + 1 + 34) / 3.
    EXPECT_DOUBLE_EQ(pMean->GetY(0, 0), 35.0 / 3);
    EXPECT_DOUBLE_EQ(pMean->GetY(1, 0), 1000 + 35.0 / 3);
    ASSERT_EQ(pOther->GetCurveMarkCount(), 1);
    EXPECT_EQ(pOther->GetCurveMark(0)->GetRectCount(), 2);

    const std::size_t before = Curves().size();
    Command(pView, ID_SPECTROSCOPY_IMAGING_PROCESS_AVERAGE_RAMP_FANDB);
    SetDialogTestHook({});
    const std::vector<CCurve*> curves = Curves();
    ASSERT_EQ(curves.size(), before + 1);
    const CCurve* pAverage = curves.back();
    EXPECT_EQ(pAverage->GetTitle(), "Average curve from map.gsi");
    ASSERT_EQ(pAverage->GetNumberOfLines(), 2);
    // Columns 0..4 and rows 0..3: mean 2 + 15 + 100 k, and 1000 above with 5 points.
    EXPECT_DOUBLE_EQ(pAverage->GetY(0, 2), 217);
    EXPECT_EQ(pAverage->GetNumberOfPoints(0), 3);
    EXPECT_DOUBLE_EQ(pAverage->GetY(1, 4), 1417);
    EXPECT_EQ(pAverage->GetNumberOfPoints(1), 5);
}

TEST_F(SpectroscopyImagingViewCurvesTest, ForwardAndBackwardCommandsNeedASecondMapOfTheSameShape)
{
    CSpectroscopyImagingView* pView = Open(Map(4, 5, 3));
    ASSERT_TRUE(Open(OtherMap(4, 6), "wider.gsi"));
    ASSERT_TRUE(pView);
    bool bShown = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bShown = true;
            pDialog->EndDialog(IDCANCEL);
        });
    const std::size_t before = Curves().size();
    for (UINT nID : {ID_SPECTROSCOPY_IMAGING_PROCESS_PLOT_POINT_FANDB,
                     ID_SPECTROSCOPY_IMAGING_PROCESS_AVERAGE_RAMP_FANDB})
    {
        m_arrBoxes.clear();
        Command(pView, nID);
        ASSERT_EQ(m_arrBoxes.size(), 1u);
        EXPECT_EQ(m_arrBoxes[0], CImageSTMSelectDialog::NOT_ENOUGH_IMAGES_TEXT);
    }
    SetDialogTestHook({});
    EXPECT_FALSE(bShown);
    EXPECT_EQ(pView->GetTool(), CSpectroscopyImagingView::TOOL_NONE);
    EXPECT_EQ(Curves().size(), before);
}
