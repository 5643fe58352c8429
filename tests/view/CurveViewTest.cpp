#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "app/MainFrame.h"
#include "common/TemporaryFolder.h"
#include "curves/CurveColorSettingsPage.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveDrawingSettingsPropertySheet.h"
#include "curves/CurveScaleSettings.h"
#include "curves/DrawingSettingsApply.h"
#include "data/ButtonPreview.h"
#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveIV.h"
#include "data/CurveZV.h"
#include "data/GraphicLayerProfiles.h"
#include "foundation/IniFile.h"
#include "foundation/ParametersFile.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/BmpDecoder.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/StandardCommands.h"
#include "view/CurveFrame.h"
#include "view/CurveView.h"
#include "view/CurveWindowTest.h"
#include "view/DragWndCurve.h"

namespace
{
class CurveViewTest : public GraphDocumentsTest
{
protected:
    // The curve, lines of y = f(x) at x = 0 .. 10, in a window of its own.
    template <class Curve = CCurve>
    CCurveView* Open(const std::function<double(double)>& f, int points = 11, const char* xUnit = "nm")
    {
        auto* pCurve = new Curve(xUnit, "nA", 0);
        Fill(pCurve, f, points);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
        EXPECT_NE(pDoc, nullptr);
        return pDoc ? dynamic_cast<CCurveView*>(pDoc->GetFirstView()) : nullptr;
    }
    static void Fill(CCurve* pCurve, const std::function<double(double)>& f, int points)
    {
        pCurve->SetSize(1, points, true);
        for (int j = 0; j < points; ++j)
        {
            const double x = points > 1 ? 10.0 * j / (points - 1) : 0.0;
            pCurve->SetPoint(0, j, x, f(x));
        }
        pCurve->UpdateLimits(false);
    }
    static void SizeView(CCurveView* pView, int w, int h) { SizeCurveView(pView, w, h); }
    static void Draw(CCurveView* pView) { DrawCurveView(pView); }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
};
} // namespace

TEST_F(CurveViewTest, ANativeCurveFileOpensInACurveWindowOfItsKind)
{
    struct Kind_t
    {
        const char* name;
        std::function<CCurve*()> make;
        CZoltMultiDocTemplate* CZoltApp::*pTemplate;
        UINT nIDResource;
    };
    const Kind_t kinds[] = {
        {"fz.cur", [] { return new CCurveFZ("nm", "nA", 0); }, &CZoltApp::m_pDocTemplateCurveFZ,
         IDR_CURVE_FZ},
        {"iv.cur", [] { return new CCurveIV("V", "nA", 0); }, &CZoltApp::m_pDocTemplateCurveIV, IDR_CURVE_IV},
        {"zv.cur", [] { return new CCurveZV("V", "nm", 0); }, &CZoltApp::m_pDocTemplateCurveZV, IDR_CURVE_ZV},
    };
    for (const Kind_t& kind : kinds)
    {
        std::unique_ptr<CCurve> pCurve(kind.make());
        Fill(
            pCurve.get(), [](double x) { return x * x; }, 11);
        const std::string path = (m_folder.Path() / kind.name).string();
        ASSERT_TRUE(pCurve->SaveToFile(path.c_str())) << kind.name;
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(path.c_str()));
        ASSERT_NE(pDoc, nullptr) << kind.name;
        EXPECT_EQ(pDoc->GetDocTemplate(), (*m_pApp).*kind.pTemplate) << kind.name;
        EXPECT_EQ(pDoc->GetDocTemplate()->GetResourceID(), kind.nIDResource);
        auto* pView = dynamic_cast<CCurveView*>(pDoc->GetFirstView());
        ASSERT_NE(pView, nullptr) << kind.name;
        EXPECT_NE(dynamic_cast<CCurveFrame*>(pView->GetParentFrame()), nullptr);
        EXPECT_EQ(pView->GetToolBarsResource(), kind.nIDResource) << kind.name;
        Draw(pView);
        EXPECT_FALSE(pView->IsFirstDraw());
        ASSERT_NE(pView->GetBaseCurve(), nullptr);
        EXPECT_EQ(pView->GetBaseCurve()->GetNumberOfPoints(0), 11);
        ASSERT_NE(pView->GetTextWindow(CCurveView::TITLE_X), nullptr);
        EXPECT_NE(pView->GetTextWindow(CCurveView::TITLE_X)->GetSafeHwnd(), nullptr);
        EXPECT_EQ(pView->GetTextWindow(2), nullptr) << "an index outside the table: null";
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(CurveViewTest, PixelsAndValuesMapBothWays)
{
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    pView->SetDrawRect(CRect(0, 0, 400, 300));
    const CRealPoint pixel = pView->ValueToPixel(5, 5, CCurveView::AXIS_BOTH, CCurveView::SCALE_AS_SET);
    const CRealPoint value =
        pView->PixelToValue(pixel.x, pixel.y, CCurveView::AXIS_BOTH, CCurveView::SCALE_AS_SET);
    const double perPixelX = 10.0 / 300;
    EXPECT_NEAR(value.x, 5, perPixelX);
    EXPECT_NEAR(value.y, 5, perPixelX);
    const CRealPoint start = pView->ValueToPixel(0, 0, CCurveView::AXIS_BOTH, CCurveView::SCALE_AS_SET);
    const CRealPoint end = pView->ValueToPixel(10, 10, CCurveView::AXIS_BOTH, CCurveView::SCALE_AS_SET);
    EXPECT_LT(start.x, end.x);
    EXPECT_GT(start.y, end.y) << "values grow upwards";
    EXPECT_NEAR(pixel.x, (start.x + end.x) / 2, 1.0);

    // On a logarithmic axis a value of 0 counts as the decade -5.
    CCurve* pCurve = pView->GetCurve();
    for (int j = 0; j < 11; ++j)
        pCurve->SetPoint(0, j, std::pow(10.0, j - 5), j);
    pCurve->UpdateLimits(false);
    pCurve->GetDrawingSettings()->GetScaleSettings(0)->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LOG10);
    pCurve->UpdateLimits(false);
    const double atZero = pView->ValueToPixel(0, 0, CCurveView::AXIS_X, CCurveView::SCALE_LOG).x;
    const double atDecade = pView->ValueToPixel(1e-5, 0, CCurveView::AXIS_X, CCurveView::SCALE_LOG).x;
    EXPECT_EQ(atZero, atDecade);
    EXPECT_TRUE(std::isfinite(atZero));
}

TEST_F(CurveViewTest, FlatCurvesAndPlotsSmallerThanTheirMarginsMapToFixedPixels)
{
    CCurveView* pView = Open([](double) { return 1.0; });
    ASSERT_NE(pView, nullptr);
    pView->SetDrawRect(CRect(0, 0, 400, 300));
    const CRealPoint low = pView->ValueToPixel(0, 0.5, CCurveView::AXIS_BOTH, CCurveView::SCALE_LINEAR);
    const CRealPoint high = pView->ValueToPixel(0, 7, CCurveView::AXIS_BOTH, CCurveView::SCALE_LINEAR);
    EXPECT_EQ(low.y, high.y) << "a flat axis puts every value at the middle";
    EXPECT_TRUE(std::isfinite(low.y));
    EXPECT_EQ(pView->PixelToValue(0, 10, CCurveView::AXIS_Y, CCurveView::SCALE_LINEAR).y, 1.0);

    pView->SetDrawRect(CRect(0, 0, 0, 0));
    const CRealPoint edge = pView->ValueToPixel(3, 1, CCurveView::AXIS_BOTH, CCurveView::SCALE_LINEAR);
    EXPECT_TRUE(std::isfinite(edge.x));
    EXPECT_EQ(pView->PixelToValue(2, 2, CCurveView::AXIS_X, CCurveView::SCALE_LINEAR).x, 0.0);

    // Drawing a flat curve and a very narrow window stays within the bitmaps.
    for (const SIZE size : {SIZE{400, 300}, SIZE{20, 300}, SIZE{1, 1}})
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        pView->DrawView(&dc, pView->GetCurve(), CRect(0, 0, size.cx, size.cy), true);
        dc.SelectObject(pOld);
    }
    SizeView(pView, 20, 200);
    EXPECT_FALSE(pView->IsFirstDraw());

    // Margins that take the whole window leave the plot zone no size: a title stored there keeps
    // the fraction 0 across and comes back inside the window once the margins shrink again.
    SizeView(pView, 400, 400);
    CDragWndCurve* pX = pView->GetTextWindow(CCurveView::TITLE_X);
    ASSERT_NE(pX->GetSafeHwnd(), nullptr);
    ASSERT_EQ(pX->GetHorizontalZone(), CDragWndCurve::ZONE_PLOT);
    CCurveDrawingSettings* pSettings = pView->GetCurve()->GetDrawingSettings();
    for (int scale = 0; scale < 4; ++scale)
        pSettings->GetScaleSettings(scale)->SetMarginSize(50);
    pX->StorePosition();
    EXPECT_EQ(pX->GetPositionFractions().x, 0.0);
    EXPECT_TRUE(std::isfinite(pX->GetPositionFractions().y));
    for (int scale = 0; scale < 4; ++scale)
        pSettings->GetScaleSettings(scale)->SetMarginSize(10);
    pX->Reposition();
    const CRect title = pX->GetWindowRectInParent();
    EXPECT_GE(title.left + CDraggableWnd::BORDER, 0);
    EXPECT_LE(title.right - CDraggableWnd::BORDER, 400);
}

TEST_F(CurveViewTest, LinkedViewsRunARepeatedActionOnceEach)
{
    CCurveView* pFirst = Open([](double x) { return x; });
    CCurveView* pSecond = Open([](double x) { return 2 * x; });
    CCurveView* pThird = Open([](double x) { return 3 * x; });
    ASSERT_TRUE(pFirst && pSecond && pThird);
    for (CCurveView* pView : {pFirst, pSecond, pThird})
    {
        pView->SetLinked(true);
        for (CCurveView* pOther : {pFirst, pSecond, pThird})
            pView->AddLinkedView(pOther);
    }
    std::map<CCurveView*, int> runs;
    // Each receiving view repeats the action too, as a user action would: its propagation is off.
    std::function<void(CCurveView*)> action = [&](CCurveView* pView)
    {
        ++runs[pView];
        if (pView != pFirst)
            pView->RunRepeated([&](CCurveView* pInner) { ++runs[pInner]; });
    };
    pFirst->RunRepeated(action);
    EXPECT_EQ(runs[pFirst], 1);
    EXPECT_EQ(runs[pSecond], 2) << "once by the link, once by its own repetition on itself alone";
    EXPECT_EQ(runs[pThird], 2);
    EXPECT_TRUE(pSecond->IsPropagating()) << "the flag comes back";

    pSecond->UnlinkAll();
    runs.clear();
    pFirst->RunRepeated([&](CCurveView* pView) { ++runs[pView]; });
    EXPECT_EQ(runs[pSecond], 0);
    EXPECT_EQ(runs[pThird], 1);
    EXPECT_EQ(pFirst->GetLinkedViewCount(), 3) << "the slot stays, emptied";
    EXPECT_EQ(pFirst->GetLinkedView(1), nullptr);
}

TEST_F(CurveViewTest, AnUneditedTitleFollowsTheUnitsAndAnEditedOneKeepsItsText)
{
    CCurveView* pView = Open<CCurveFZ>([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    SizeView(pView, 400, 300);
    CDragWndCurve* pX = pView->GetTextWindow(CCurveView::TITLE_X);
    CDragWndCurve* pY = pView->GetTextWindow(CCurveView::TITLE_Y);
    ASSERT_NE(pX->GetSafeHwnd(), nullptr);
    ASSERT_NE(pY->GetSafeHwnd(), nullptr);
    CCurve* pCurve = pView->GetCurve();
    EXPECT_EQ(pX->GetTextProperties().GetText().GetText(), pCurve->GetXAxisText(true).GetText());

    pY->GetTextProperties().SetText(CFormattedString("Mine", true));
    pY->GetTextProperties().SetEdited(true);
    pCurve->SetXUnit("\xC5");
    pCurve->SetYUnit("pA");
    Draw(pView);
    EXPECT_EQ(pX->GetTextProperties().GetText().GetText(), pCurve->GetXAxisText(true).GetText());
    EXPECT_GE(pX->GetTextProperties().GetText().GetText().Find("\xC5"), 0);
    EXPECT_EQ(pY->GetTextProperties().GetText().GetText(), "Mine");

    // The window's text goes back into the curve, and the document is modified.
    pView->UpdateAxisTextFromWindow(pY);
    EXPECT_EQ(pCurve->GetYAxisText(false).GetText(), "Mine");
    EXPECT_TRUE(pView->GetDocument()->IsModified());
}

TEST_F(CurveViewTest, ABottomTitleStaysInTheBottomMarginWhenTheWindowShrinks)
{
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    SizeView(pView, 480, 360);
    CDragWndCurve* pX = pView->GetTextWindow(CCurveView::TITLE_X);
    ASSERT_NE(pX->GetSafeHwnd(), nullptr);
    EXPECT_EQ(pX->GetVerticalZone(), CDragWndCurve::ZONE_BOTTOM);
    const CCurveDrawingSettings* pSettings = pView->GetCurve()->GetDrawingSettings();
    for (const SIZE size : {SIZE{320, 240}, SIZE{200, 160}, SIZE{480, 360}})
    {
        SizeView(pView, size.cx, size.cy);
        CRect client;
        pView->GetClientRect(&client);
        const int bottomMargin = pSettings->GetBottomBaseMargin(client.Width(), client.Height());
        const CRect title = pX->GetWindowRectInParent();
        const int reference = title.top + CDraggableWnd::BORDER;
        EXPECT_GT(reference, client.Height() - bottomMargin) << size.cx;
        EXPECT_LE(reference, client.Height()) << size.cx;
        EXPECT_EQ(pX->GetVerticalZone(), CDragWndCurve::ZONE_BOTTOM);
    }
}

TEST_F(CurveViewTest, ADragOutOfTheWindowSnapsBackAndAResizeKeepsItsSize)
{
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    SizeView(pView, 400, 300);
    CDragWndCurve* pX = pView->GetTextWindow(CCurveView::TITLE_X);
    ASSERT_NE(pX->GetSafeHwnd(), nullptr);
    const CRect before = pX->GetWindowRectInParent();
    const CRect inner = pX->GetInnerRect();
    const int cx = (inner.left + inner.right) / 2;
    const int cy = (inner.top + inner.bottom) / 2;
    pX->SendMessage(WM_LBUTTONDOWN, 0, At(cx, cy));
    EXPECT_EQ(pX->GetState(), CDraggableWnd::STATE_MOVING);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEALL));
    pX->SendMessage(WM_MOUSEMOVE, 0, At(cx + 2000, cy + 2000));
    pX->SendMessage(WM_LBUTTONUP, 0, At(cx + 2000, cy + 2000));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)) << "the windows' own cursors are back";
    EXPECT_EQ(pX->GetWindowRectInParent(), before) << "no corner would stay in the window";
    EXPECT_EQ(pX->GetState(), CDraggableWnd::STATE_SELECTED);

    // A move within the window is taken.
    pX->SendMessage(WM_LBUTTONDOWN, 0, At(cx, cy));
    pX->SendMessage(WM_MOUSEMOVE, 0, At(cx - 30, cy - 100));
    pX->SendMessage(WM_LBUTTONUP, 0, At(cx - 30, cy - 100));
    CRect moved = before;
    moved.OffsetRect(-30, -100);
    EXPECT_EQ(pX->GetWindowRectInParent(), moved);
    EXPECT_EQ(pX->GetVerticalZone(), CDragWndCurve::ZONE_PLOT);

    // The bottom-right grip: the window grows and keeps its size from then on.
    const CRect client = CRect(0, 0, moved.Width(), moved.Height());
    pX->SendMessage(WM_LBUTTONDOWN, 0, At(client.right - 2, client.bottom - 2));
    EXPECT_EQ(pX->GetState(), CDraggableWnd::STATE_RESIZING);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZENWSE));
    pX->SendMessage(WM_MOUSEMOVE, 0, At(client.right + 40, client.bottom + 10));
    pX->SendMessage(WM_LBUTTONUP, 0, At(client.right + 40, client.bottom + 10));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_FALSE(pX->GetAutoSize());
    const CRect resized = pX->GetWindowRectInParent();
    EXPECT_EQ(resized.Width(), moved.Width() + 42);
    Draw(pView);
    EXPECT_EQ(pX->GetWindowRectInParent().Width(), resized.Width()) << "a draw no longer fits it to its text";

    // A press in the view lets it go.
    pView->SendMessage(WM_LBUTTONDOWN, 0, At(5, 5));
    EXPECT_EQ(pX->GetState(), CDraggableWnd::STATE_IDLE);
}

TEST_F(CurveViewTest, TitlePositionsGoThroughTheHeader)
{
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    SizeView(pView, 400, 300);
    CDragWndCurve* pX = pView->GetTextWindow(CCurveView::TITLE_X);
    CParametersFile header;
    ASSERT_TRUE(pX->WriteToHeader(&header));
    const CRealRect stored = header.GetRealRect("Axis Texts", "X title position");
    const CRect rect = pX->GetWindowRectInParent();
    // The header keeps the fractions to six significant digits.
    EXPECT_NEAR(stored.GetLeft(), rect.left / 400.0, 1e-5);
    EXPECT_NEAR(stored.GetBottom(), rect.bottom / 300.0, 1e-5);

    CDragWndCurve fresh("X title");
    fresh.ReadFromHeader(&header);
    EXPECT_NEAR(fresh.GetRelativeRect().GetLeft(), stored.GetLeft(), 1e-9);
    header.SetRealRect("Axis Texts", "X title position", CRealRect(-1, -1, -1, -1));
    CDragWndCurve none("X title");
    none.ReadFromHeader(&header);
    EXPECT_EQ(none.GetRelativeRect().GetLeft(), -1) << "(-1, -1, -1, -1) is no stored position";
    pX->RemoveFromHeader(&header);
    EXPECT_FALSE(header.HasKey("Axis Texts", "X title position"));
    CDraggableWnd orphan("Z");
    EXPECT_FALSE(orphan.WriteToHeader(&header)) << "no parent";
}

TEST_F(CurveViewTest, TheMenuStartsWithFileAndItsCommandsAreEnabledWithACurve)
{
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    struct CEnableRecorder : CCmdUI
    {
        void Enable(BOOL bOn) override { m_iEnabled = bOn; }
        int m_iEnabled = -1;
    } state;
    state.m_nID = ID_CURVE_SAVE_AS;
    pView->OnCmdMsg(ID_CURVE_SAVE_AS, CN_UPDATE_COMMAND_UI, &state, nullptr);
    EXPECT_EQ(state.m_iEnabled, TRUE);
    const std::vector<MenuItemTemplate_t> menu = CCurveView::BuildMenu();
    ASSERT_GE(menu.size(), 3u);
    EXPECT_EQ(menu.front().strText, "&File");
    EXPECT_EQ(menu.front().arrPopup.back().nID, static_cast<UINT>(ID_APP_EXIT));
}

TEST_F(CurveViewTest, ChangedDrawingSettingsReachTheViewThroughItsFrame)
{
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    Draw(pView);
    m_pApp->GetIniFile()->SetInt("Drawing settings for curve stand alone", "Bottom scale, Size of margin",
                                 25);
    pView->GetParentFrame()->SendMessage(WM_CURVE_SETTINGS_CHANGED);
    for (const CCurve* pCurve : {pView->GetCurve(), pView->GetBaseCurve(), pView->GetResetCurve()})
    {
        ASSERT_NE(pCurve, nullptr);
        EXPECT_EQ(pCurve->GetDrawingSettings()->GetScaleSettings(0)->GetMarginSize(), 25);
    }
}

TEST_F(CurveViewTest, ArrowKeysMoveOnlyASelectedTitleAndCtrlIsTracked)
{
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    SizeView(pView, 400, 300);
    CDragWndCurve* pX = pView->GetTextWindow(CCurveView::TITLE_X);
    CDragWndCurve* pY = pView->GetTextWindow(CCurveView::TITLE_Y);
    const CRect xBefore = pX->GetWindowRectInParent();
    const CRect yBefore = pY->GetWindowRectInParent();
    const CRect inner = pX->GetInnerRect();
    const LPARAM centre = At((inner.left + inner.right) / 2, (inner.top + inner.bottom) / 2);
    pX->SendMessage(WM_LBUTTONDOWN, 0, centre);
    pX->SendMessage(WM_LBUTTONUP, 0, centre);
    ASSERT_EQ(pX->GetState(), CDraggableWnd::STATE_SELECTED);
    pView->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    pView->SendMessage(WM_KEYDOWN, VK_LEFT + 1, 1);
    pView->SendMessage(WM_KEYDOWN, VK_CONTROL, 1);
    PumpPendingMessages();
    CRect xAfter = xBefore;
    xAfter.OffsetRect(-1, -1);
    EXPECT_EQ(pX->GetWindowRectInParent(), xAfter);
    EXPECT_EQ(pY->GetWindowRectInParent(), yBefore) << "an idle title stays";
    EXPECT_TRUE(pX->IsCtrlDown());
    EXPECT_TRUE(pY->IsCtrlDown()) << "every title tracks Ctrl";
    pView->SendMessage(WM_KEYUP, VK_CONTROL, 1);
    PumpPendingMessages();
    EXPECT_FALSE(pX->IsCtrlDown());
}

TEST_F(CurveViewTest, ACurvePictureIsTheWindowsOwnDrawing)
{
    CCurveView* pView = Open([](double x) { return x * x; });
    ASSERT_NE(pView, nullptr);
    SizeView(pView, 200, 150);
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CString path = (folder.Path() / "curve.bmp").string().c_str();

    ASSERT_TRUE(pView->GetCurve()->SaveAsPicture(path, 200, 150, false, 90));
    DecodedBmp_t picture;
    ASSERT_EQ(DecodeBmpFile(path, &picture), BMP_DECODED);
    ASSERT_EQ(picture.iWidth, 200);
    ASSERT_EQ(picture.iHeight, 150);
    // The curve, its axes and titles are drawn: not every pixel is the white the picture starts as.
    const bool bDrawn =
        std::any_of(picture.pixels.begin(), picture.pixels.end(), [](BYTE b) { return b < 200; });
    EXPECT_TRUE(bDrawn);
}

TEST_F(CurveViewTest, TheWindowThePreviewsAndTheValueQuestionsReachTheProgramsDialogs)
{
    CCurveView* pView = Open<CCurveFZ>([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    Draw(pView);
    struct Opened_t
    {
        bool bColourPage;
        bool bScalePage;
        bool bOkToAll;
    };
    std::vector<Opened_t> sheets;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (auto* pSheet = dynamic_cast<CCurveDrawingSettingsPropertySheet*>(pDialog))
                sheets.push_back({pSheet->GetColorPage() != nullptr, pSheet->GetScalePage() != nullptr,
                                  pSheet->GetDlgItem(IDC_BUTTON_OK_TO_ALL) != nullptr});
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    pView->OnDrawingSettings();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(sheets[0].bColourPage && sheets[0].bScalePage && sheets[0].bOkToAll);

    // A preview's settings command: the pages it asks for, and no "&OK to all" outside a curve window.
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 300),
                              nullptr, 0));
    std::unique_ptr<CCurve> pPreviewed(pView->GetCurve()->Clone());
    CButtonPreview button;
    ASSERT_TRUE(button.SetGraph(pPreviewed.get()));
    EXPECT_TRUE(button.ShowDrawingSettingsSheet(&parent, FALSE, TRUE));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_FALSE(sheets[1].bColourPage);
    EXPECT_TRUE(sheets[1].bScalePage);
    EXPECT_FALSE(sheets[1].bOkToAll);

    // The value dialog: a cancel changes nothing, OK subtracts the typed offset.
    CCurve* pCurve = pView->GetCurve();
    for (const UINT nButton : {IDCANCEL, IDOK})
    {
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                pDialog->SetDlgItemText(IDC_EDIT_INSERT_VALUE_VALUE, "1.5");
                pDialog->SendMessage(WM_COMMAND, nButton);
            });
        EXPECT_TRUE(pCurve->ArbitraryOffset());
    }
    SetDialogTestHook({});
    EXPECT_DOUBLE_EQ(pCurve->GetYLine(0)[4], 4.0 - 1.5);
    button.SetGraph(nullptr);
    parent.DestroyWindow();
}

TEST_F(CurveViewTest, CurveAndImageWindowsAreCountedAndCurveWindowsOpenMaximisedWhenAsked)
{
    auto* pFrame = dynamic_cast<CMainFrame*>(m_pApp->GetRepresentationFrame());
    ASSERT_NE(pFrame, nullptr);
    const int before = pFrame->GetNumWindows();
    CCurveView* pCurveView = Open([](double x) { return x; });
    ASSERT_NE(pCurveView, nullptr);
    OpenImage(16, 0);
    EXPECT_EQ(pFrame->GetNumWindows(), before + 2);
    EXPECT_FALSE(pCurveView->GetParentFrame()->IsZoomed());
    pCurveView->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(pFrame->GetNumWindows(), before + 1) << "the image window stays counted";

    m_pApp->SetWindowMaximized(true);
    CCurveView* pMaximised = Open([](double x) { return x; });
    ASSERT_NE(pMaximised, nullptr);
    PumpPendingMessages();
    EXPECT_TRUE(pMaximised->GetParentFrame()->IsZoomed());
    EXPECT_EQ(pFrame->GetNumWindows(), before + 2);
    m_pApp->SetWindowMaximized(false);
}

namespace
{
// Keeps what a curve view told its owners: (message, wParam, lParam).
class COwnerProbe : public CWnd
{
public:
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> m_arrHeard;

protected:
    LRESULT OnHeard(UINT message, WPARAM wParam, LPARAM lParam)
    {
        m_arrHeard.emplace_back(message, wParam, lParam);
        return 0;
    }
    LRESULT OnActivated(WPARAM wParam, LPARAM lParam)
    {
        return OnHeard(WM_CURVE_VIEW_ACTIVATED, wParam, lParam);
    }
    LRESULT OnClosed(WPARAM wParam, LPARAM lParam) { return OnHeard(WM_CURVE_VIEW_CLOSED, wParam, lParam); }
    LRESULT OnReleased(WPARAM wParam, LPARAM lParam)
    {
        return OnHeard(WM_LINKED_VIEW_CLOSING, wParam, lParam);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerProbe, CWnd)
ON_MESSAGE(WM_CURVE_VIEW_ACTIVATED, &COwnerProbe::OnActivated)
ON_MESSAGE(WM_CURVE_VIEW_CLOSED, &COwnerProbe::OnClosed)
ON_MESSAGE(WM_LINKED_VIEW_CLOSING, &COwnerProbe::OnReleased)
END_MESSAGE_MAP()
} // namespace

TEST_F(CurveViewTest, OwnersHearActivationAndClosingAndAnUnlinkClosesTheWindow)
{
    COwnerProbe owner;
    COwnerProbe third;
    for (COwnerProbe* pProbe : {&owner, &third})
        ASSERT_TRUE(pProbe->CreateEx(0, nullptr, nullptr, 0, CRect(0, 0, 1, 1), nullptr, 0));
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    pView->SetOwnerWindows(owner.GetSafeHwnd(), nullptr);
    pView->SetThirdOwner(third.GetSafeHwnd());
    const auto wView = reinterpret_cast<WPARAM>(pView->GetSafeHwnd());

    // Drawn (its opening lays out the bars of its curve's kind, which draws it), the view tells
    // its owners when it is deactivated and activated again.
    Draw(pView);
    owner.m_arrHeard.clear();
    pView->OnActivateView(FALSE, nullptr, pView);
    pView->OnActivateView(TRUE, pView, nullptr);
    using Heard = std::vector<std::tuple<UINT, WPARAM, LPARAM>>;
    EXPECT_EQ(owner.m_arrHeard,
              (Heard{{WM_CURVE_VIEW_ACTIVATED, wView, 0}, {WM_CURVE_VIEW_ACTIVATED, wView, 1}}));

    // Closing: the owners hear it, the third owner gets the view itself.
    owner.m_arrHeard.clear();
    const auto lView = reinterpret_cast<LPARAM>(pView);
    pView->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(owner.m_arrHeard, (Heard{{WM_CURVE_VIEW_CLOSED, wView, 0}}));
    EXPECT_EQ(third.m_arrHeard, (Heard{{WM_LINKED_VIEW_CLOSING, 0, lView}}));

    // An unlink message: the owners hear nothing more and the window closes.
    owner.m_arrHeard.clear();
    CCurveView* pUnlinked = Open([](double x) { return x; });
    ASSERT_NE(pUnlinked, nullptr);
    pUnlinked->SetOwnerWindows(owner.GetSafeHwnd(), owner.GetSafeHwnd());
    const int windows = static_cast<int>(m_pApp->m_pDocTemplateCurve->GetDocuments().size());
    pUnlinked->SendMessage(WM_CURVE_UNLINK_OWNERS);
    EXPECT_FALSE(pUnlinked->IsNotifyingOwners());
    PumpPendingMessages();
    EXPECT_EQ(static_cast<int>(m_pApp->m_pDocTemplateCurve->GetDocuments().size()), windows - 1);
    EXPECT_TRUE(owner.m_arrHeard.empty());
    owner.DestroyWindow();
    third.DestroyWindow();
}

TEST_F(CurveViewTest, ProfileMarkersAreFractionsOfTheLinearRangeUnderALogarithmicAxis)
{
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    SizeView(pView, 400, 300);
    CGraphicLayerProfiles layer;
    pView->SetProfileLayer(&layer);
    pView->SetProfileMarker1(0.25);
    EXPECT_EQ(layer.GetMarker(0), 0.25) << "a linear axis keeps the fraction";

    // X from 1 to 100 on a Log10 axis: the middle of the drawn axis shows 10, 1/11 of the linear range.
    CCurve* pCurve = pView->GetCurve();
    for (int j = 0; j < 11; ++j)
        pCurve->SetPoint(0, j, std::pow(10.0, j / 5.0), j);
    pCurve->UpdateLimits(false);
    pCurve->GetDrawingSettings()->GetScaleSettings(0)->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LOG10);
    pCurve->UpdateLimits(false);
    pView->SetProfileMarker2(0.5);
    EXPECT_NEAR(layer.GetMarker(1), 9.0 / 99.0, 0.01);
    EXPECT_NEAR(pView->GetProfileMarker2(), 0.5, 0.01);
    EXPECT_EQ(pView->GetProfileMarker1() >= 0.0, true);
    pView->SetProfileLayer(nullptr);
    EXPECT_EQ(pView->GetProfileMarker2(), 0.0);
}

TEST_F(CurveViewTest, ANewWindowIsSquareAndAnIVWindowStartsWithoutItsNormalisation)
{
    auto* pCurve = new CCurveIV("V", "nA", 0);
    Fill(
        pCurve, [](double x) { return x; }, 11);
    pCurve->SetUseIVBroadening(true);
    pCurve->SetBroadeningByFFT(true);
    pCurve->SetExponentialScalingFactor(3.0);
    CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
    ASSERT_NE(pDoc, nullptr);
    auto* pView = dynamic_cast<CCurveView*>(pDoc->GetFirstView());
    ASSERT_NE(pView, nullptr);
    PumpPendingMessages();
    ExpectSquareHalfTheFrame(pView);

    Draw(pView);
    EXPECT_FALSE(pCurve->GetUseIVBroadening());
    EXPECT_FALSE(pCurve->GetBroadeningByFFT());
    EXPECT_EQ(pCurve->GetExponentialScalingFactor(), 1.0);
    EXPECT_DOUBLE_EQ(pCurve->GetBroadeningFactor(), 2.0) << "a fifth of the X span of line 0";
}

TEST_F(CurveViewTest, TheCursorGoesToThePlotsMiddleAndAnAcquisitionPlotKeepsItsPlace)
{
    CCurveView* pView = Open([](double x) { return x; });
    ASSERT_NE(pView, nullptr);
    SizeView(pView, 400, 300);
    pView->CenterCursorInPlot();
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    pView->ScreenToClient(&cursor);
    const CRealPoint middle =
        pView->PixelToValue(cursor.x, cursor.y, CCurveView::AXIS_BOTH, CCurveView::SCALE_AS_SET);
    EXPECT_NEAR(middle.x, 5.0, 0.1);
    EXPECT_NEAR(middle.y, 5.0, 0.1);

    CFrameWnd* pFrame = pView->GetParentFrame();
    pFrame->SetWindowPos(nullptr, 30, 40, 300, 200, SWP_NOZORDER);
    pView->SaveAcquisitionPlacement();
    CCurveView* pOther = Open([](double x) { return x; });
    ASSERT_NE(pOther, nullptr);
    pOther->RestoreAcquisitionPlacement();
    CRect rcFrame;
    CRect rcOther;
    pFrame->GetWindowRect(&rcFrame);
    pOther->GetParentFrame()->GetWindowRect(&rcOther);
    EXPECT_EQ(rcOther, rcFrame);

    // A damaged placement is not applied.
    GetIniFile()->SetString("Window placements",
                            "Curve Plot in Spectroscopy Imaging Acquisition window placement", "1 2 x");
    pOther->GetParentFrame()->SetWindowPos(nullptr, 5, 5, 250, 150, SWP_NOZORDER);
    pOther->GetParentFrame()->GetWindowRect(&rcOther);
    pOther->RestoreAcquisitionPlacement();
    CRect rcAfter;
    pOther->GetParentFrame()->GetWindowRect(&rcAfter);
    EXPECT_EQ(rcAfter, rcOther);
}

TEST_F(CurveViewTest, LinkedViewsOfOtherSizesMapPixelsByValueAndMarginsByRatio)
{
    CCurveView* pLarge = Open([](double x) { return x; });
    CCurveView* pSmall = Open([](double x) { return x; });
    ASSERT_TRUE(pLarge && pSmall);
    SizeView(pLarge, 400, 300);
    SizeView(pSmall, 200, 160);
    // Inside the plot the same value.
    const double px = pLarge->ValueToPixel(7, 0, CCurveView::AXIS_X, CCurveView::SCALE_AS_SET).x;
    const double mapped = pLarge->MapXToView(px, pSmall);
    EXPECT_NEAR(pSmall->PixelToValue(mapped, 0, CCurveView::AXIS_X, CCurveView::SCALE_AS_SET).x, 7.0, 0.1);
    const double py = pLarge->ValueToPixel(0, 3, CCurveView::AXIS_Y, CCurveView::SCALE_AS_SET).y;
    EXPECT_NEAR(
        pSmall->PixelToValue(0, pLarge->MapYToView(py, pSmall), CCurveView::AXIS_Y, CCurveView::SCALE_AS_SET)
            .y,
        3.0, 0.1);
    // In the left margin by the ratio of the margins.
    const int a = pLarge->GetLeftMargin(400, 300);
    const int a2 = pSmall->GetLeftMargin(200, 160);
    ASSERT_GT(a, 0);
    EXPECT_DOUBLE_EQ(pLarge->MapXToView(a / 2.0, pSmall), a2 / 2.0);

    // A view whose plot has no margins keeps the pixel.
    for (int s = 0; s < 4; ++s)
        pLarge->GetCurve()->GetDrawingSettings()->GetScaleSettings(s)->SetMarginSize(0);
    SizeView(pLarge, 300, 200);
    EXPECT_EQ(pLarge->MapXToView(17.0, pSmall), 17.0);
    EXPECT_EQ(pLarge->MapYToView(17.0, pSmall), 17.0);
}
