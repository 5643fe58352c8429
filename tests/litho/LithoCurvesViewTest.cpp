#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "litho/LithoCurvesView.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "view/CurveWindowTest.h"
#include "view/STMDoc.h"

namespace
{
// A point curve at (x, y) nm, or a stroke from it to (x1, y1), of the units.
struct CurveSpec_t
{
    double x, y;
    bool bStroke = false;
    double x1 = 0, y1 = 0;
    const char* xUnit = "nm";
    int points = 3;
};

// Curves over a 20 x 20 image of 200 nm in a window of their own.
class LithoCurvesViewTest : public CurveWindowTest
{
protected:
    CLithoCurvesView* Open(const std::vector<CurveSpec_t>& specs)
    {
        auto* pCurves = new CLithoCurves;
        pCurves->SetTitle("scan 7.litho.curves");
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(20, 20);
        pImage->ZeroData();
        pImage->SetXAmplitude(CMeasure(200.0, "nm"));
        pImage->SetYAmplitude(CMeasure(200.0, "nm"));
        pImage->UpdateLimits();
        pCurves->SetBaseImage(std::move(pImage));
        for (const CurveSpec_t& spec : specs)
        {
            auto pCurve = std::make_unique<CCurve>(spec.xUnit, "nA", 0);
            pCurve->SetSize(1, spec.points, true);
            for (int i = 0; i < spec.points; ++i)
                pCurve->SetPoint(0, i, i, i);
            // Each quantity names its axis.
            pCurve->SetXAxisText(CFormattedString(CString(spec.xUnit) + " axis[#x]", false));
            CImageHeader* pHeader = pCurve->GetHeader();
            if (spec.bStroke)
            {
                pHeader->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_START_POINT, spec.x,
                                      spec.y);
                pHeader->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_END_POINT, spec.x1,
                                      spec.y1);
            }
            else
                pHeader->SetRealPoint(CLithoCurves::SECTION_POSITION, CLithoCurves::KEY_ACQUISITION_POINT,
                                      spec.x, spec.y);
            pCurves->AddCurve(std::move(pCurve));
        }
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurves, false);
        auto* pView = pDoc ? dynamic_cast<CLithoCurvesView*>(pDoc->GetFirstView()) : nullptr;
        if (pView)
        {
            pView->Invalidate(FALSE);
            pView->UpdateWindow();
            PumpPendingMessages();
        }
        return pView;
    }
    static void Command(CLithoCurvesView* pView, UINT nID)
    {
        pView->GetParentFrame()->SendMessage(WM_COMMAND, nID, 0);
        PumpPendingMessages();
    }
    // The client position of the pixel's centre.
    static LPARAM AtPixel(CLithoCurvesView* pView, int column, int row)
    {
        const CPoint client = pView->GetLithoCurves()->MatrixToClient(column, row);
        return MAKELPARAM(client.x + 1, client.y + 1);
    }
    static std::vector<CString> Titles(const std::vector<CCurve*>& curves)
    {
        std::vector<CString> titles;
        for (const CCurve* pCurve : curves)
            titles.push_back(pCurve->GetTitle());
        return titles;
    }
    static std::vector<CCurve*> Curves()
    {
        std::vector<CCurve*> curves;
        for (CSTMDoc* pDoc : CurveDocuments())
            curves.push_back(dynamic_cast<CCurve*>(pDoc->GetGraph()));
        return curves;
    }
};
} // namespace

TEST_F(LithoCurvesViewTest, TheNearestCurveIsPickedWithPointsWithinFourCellsKeepingStrokesOut)
{
    struct Case
    {
        const char* name;
        std::vector<CurveSpec_t> curves;
        CPoint mouse;
        int picked;
    };
    const Case cases[] = {
        {"one point curve however far", {{5, 5}}, CPoint(19, 19), 0},
        {"the nearer of two points", {{5, 5}, {150, 150}}, CPoint(14, 14), 1},
        {"a stroke through the mouse", {{5, 5}, {0, 100, true, 200, 100}}, CPoint(10, 10), 1},
        {"a point within 4 keeps a later, nearer stroke out",
         {{130, 100}, {0, 100, true, 200, 100}},
         CPoint(10, 10),
         0},
        {"a stroke before the near point still competes",
         {{0, 100, true, 200, 100}, {130, 100}},
         CPoint(10, 10),
         0},
        {"equal distances go to the later curve", {{50, 50}, {50, 50}}, CPoint(5, 5), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLithoCurvesView* pView = Open(c.curves);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(pView->FindNearestCurve(c.mouse), c.picked);
    }
}

TEST_F(LithoCurvesViewTest, AClickInExtractModeOpensEveryCurveTakenAtThePixelPicked)
{
    CLithoCurvesView* pView = Open({{50, 50}, {150, 150}, {50, 50}});
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_PROCESS_EXTRACT_CURVE);
    ASSERT_TRUE(pView->IsExtractMode());
    pView->SendMessage(WM_MOUSEMOVE, 0, AtPixel(pView, 5, 5));
    EXPECT_EQ(pView->GetHoveredCurve(), 2);
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, AtPixel(pView, 5, 5));
    PumpPendingMessages();
    EXPECT_FALSE(pView->IsExtractMode());
    EXPECT_EQ(Titles(Curves()),
              (std::vector<CString>{"Curve 1 from scan 7.litho.curves", "Curve 3 from scan 7.litho.curves"}));

    // Outside extract mode a click opens nothing.
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, AtPixel(pView, 5, 5));
    PumpPendingMessages();
    EXPECT_EQ(Curves().size(), 2u);
}

TEST_F(LithoCurvesViewTest, ExtractModeFreesTheCursorOnEveryWayOut)
{
    struct Case
    {
        const char* name;
        std::function<void(CLithoCurvesView*)> leave;
        bool bPicks;
    };
    const std::vector<Case> cases = {
        {"a pick",
         [](CLithoCurvesView* pView)
         { pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, AtPixel(pView, 5, 5)); },
         true},
        {"the right button",
         [](CLithoCurvesView* pView) { pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, 0); }, false},
        {"the keyboard taken elsewhere",
         [](CLithoCurvesView* pView) { pView->SendMessage(WM_KILLFOCUS, 0, 0); }, false},
        {"another window made active",
         [](CLithoCurvesView* pView) { pView->OnActivateView(FALSE, nullptr, pView); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CLithoCurvesView* pView = Open({{50, 50}});
        ASSERT_NE(pView, nullptr);
        Command(pView, ID_PROCESS_EXTRACT_CURVE);
        ASSERT_TRUE(pView->IsExtractMode());
        RECT confined{};
        ASSERT_TRUE(GetClipCursor(&confined));
        pView->SendMessage(WM_MOUSEMOVE, 0, AtPixel(pView, 5, 5));
        ASSERT_EQ(pView->GetHoveredCurve(), 0);
        const size_t before = Curves().size();
        c.leave(pView);
        PumpPendingMessages();
        EXPECT_FALSE(pView->IsExtractMode());
        EXPECT_FALSE(GetClipCursor(&confined));
        EXPECT_EQ(Curves().size(), before + (c.bPicks ? 1u : 0u));
    }
    // A window closed in extract mode leaves the cursor free.
    CLithoCurvesView* pView = Open({{50, 50}});
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_PROCESS_EXTRACT_CURVE);
    RECT confined{};
    ASSERT_TRUE(GetClipCursor(&confined));
    pView->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    EXPECT_FALSE(GetClipCursor(&confined));
}

TEST_F(LithoCurvesViewTest, AllCurvesInOneTakeTheirCommonUnitsOrGeneralOnes)
{
    CLithoCurvesView* pView = Open({{50, 50, false, 0, 0, "nm", 3}, {60, 60, false, 0, 0, "V", 5}});
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_PROCESS_EXTRACT_ALL_CURVES_TO_ONE_VIEW);
    const std::vector<CCurve*> curves = Curves();
    ASSERT_EQ(curves.size(), 1u);
    const CCurve* pAll = curves[0];
    EXPECT_EQ(pAll->GetTitle(), "All curves from scan 7.litho.curves");
    EXPECT_EQ(pAll->GetXUnit(), "a.u.");
    EXPECT_EQ(pAll->GetYUnit(), "nA");
    EXPECT_EQ(pAll->GetXAxisText(false).GetText(), "X[#x]");
    ASSERT_EQ(pAll->GetNumberOfLines(), 2);
    ASSERT_EQ(pAll->GetNumberOfPoints(-1), 5);
    // The shorter line goes on at its last point.
    EXPECT_EQ(pAll->GetX(0, 4), 2.0);
    EXPECT_EQ(pAll->GetX(1, 4), 4.0);

    CLithoCurvesView* pEmpty = Open({});
    ASSERT_NE(pEmpty, nullptr);
    m_arrBoxes.clear();
    Command(pEmpty, ID_PROCESS_EXTRACT_ALL_CURVES_TO_ONE_VIEW);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0],
              "The process to 'Extract All Curves' cannot be done.\nThe file 'scan 7.litho.curves' "
              "doesn't have curves.");
    EXPECT_EQ(Curves().size(), 1u);
}

TEST_F(LithoCurvesViewTest, ADoubleClickShowsTheInfoOfACopyAndACancelKeepsTheName)
{
    CLithoCurvesView* pView = Open({{50, 50}});
    ASSERT_NE(pView, nullptr);
    std::vector<CString> captions;
    SetDialogTestHook(
        [&captions](CDialog* pDialog)
        {
            CString caption;
            pDialog->GetWindowText(caption);
            captions.push_back(caption);
            // The dialog shows a copy, not the window's own curves.
            pDialog->SetDlgItemText(IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME, "other");
            pDialog->EndDialog(IDCANCEL);
        });
    pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, AtPixel(pView, 5, 5));
    PumpPendingMessages();
    EXPECT_EQ(captions, std::vector<CString>{"scan 7.litho.curves"});
    EXPECT_EQ(pView->GetLithoCurves()->GetTitle(), "scan 7.litho.curves");
    EXPECT_EQ(pView->GetLithoCurves()->GetCurveCount(), 1);
}
