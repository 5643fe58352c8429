#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LiveViewFixture.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Micro.h"
#include "common/UserSettingsFile.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ColorButton.h"
#include "controls/NumericColorEdit.h"
#include "controls/PPToolTip.h"
#include "foundation/SimpleDIB.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ScrollBar.h"

namespace
{
constexpr int CAPACITY = 16;

// A channels viewer with a placement key, its controls made as the derived viewers make them.
class CPlacedGridView : public CLayoutGridView
{
public:
    CString GetWindowPlacementKey() const override { return "Test viewer"; }
    BOOL MakeControls()
    {
        std::vector<UINT> arrEdits;
        std::vector<UINT> arrBars;
        std::vector<UINT> arrButtons;
        for (UINT i = 0; i < CAPACITY; ++i)
        {
            arrEdits.push_back(0x7100 + i);
            arrBars.push_back(0x7200 + i);
            arrButtons.push_back(0x7300 + i);
        }
        return CreateControls(arrEdits.data(), arrBars.data(), arrButtons.data());
    }
};

// A 2 × 2 layout of the first channels viewer, its view a window of a frame whose client it fills.
class LiveViewBaseTest : public LiveViewTest
{
protected:
    void SetUp() override
    {
        LiveViewTest::SetUp();
        GetChannelsViewerManager()->GetSettings(1)->SetNumberOfViews(4);
        for (int m = 0; m < 4; ++m)
            GetChannelsViewerManager()->GetSettings(1)->GetView(m)->GetChannelSettings(0)->SetChannel(
                m_pChannel);
    }
    void TearDown() override
    {
        if (m_pFrame && m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        LiveViewTest::TearDown();
    }
    // The frame and its view, of a client of the size, initialised.
    CPlacedGridView* MakeView(int iClient)
    {
        m_pFrame = new CFrameWnd;
        EXPECT_TRUE(m_pFrame->Create(nullptr, "Viewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(10, 10, 10 + iClient, 10 + iClient)));
        // A view deletes itself with its window.
        auto* pView = new CPlacedGridView;
        pView->Initialize(1);
        EXPECT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, iClient, iClient),
                                  m_pFrame, AFX_IDW_PANE_FIRST));
        EXPECT_TRUE(pView->MakeControls());
        m_pFrame->RecalcLayout();
        pView->OnInitialUpdate();
        // The view's client of the size, the frame's borders around it.
        CRect rcFrame;
        m_pFrame->GetWindowRect(&rcFrame);
        CRect rcView;
        pView->GetClientRect(&rcView);
        m_pFrame->SetWindowPos(nullptr, 0, 0, iClient + rcFrame.Width() - rcView.Width(),
                               iClient + rcFrame.Height() - rcView.Height(), SWP_NOMOVE | SWP_NOZORDER);
        m_pFrame->RecalcLayout();
        return pView;
    }

    CFrameWnd* m_pFrame = nullptr;
};

RECT ChildRect(const CWnd* pChild, const CWnd* pParent)
{
    CRect rect;
    pChild->GetWindowRect(&rect);
    pParent->ScreenToClient(&rect);
    return rect;
}

TEST_F(LiveViewBaseTest, TheTitleBandsHoldTheControlsAndTheTitleInItsColour)
{
    CPlacedGridView* pView = MakeView(400);
    ASSERT_EQ(pView->GetMargin(), 11);
    ASSERT_EQ(pView->GetFontSize(), 8);
    // Window 3, bottom right: its band from the right edge inward.
    const ChannelCellRects_t rects = pView->GetCellRects(3);
    EXPECT_EQ(rects.button.left, 400 - 11 - 1);
    EXPECT_EQ(rects.button.right, 399);
    EXPECT_EQ(rects.scrollBar.left, 400 - 22 - 3);
    EXPECT_EQ(rects.scrollBar.right, 400 - 11 - 3);
    EXPECT_EQ(rects.edit.left, 400 - 22 - 3 - 5 * 8);
    EXPECT_EQ(rects.edit.right, 400 - 22 - 3);
    EXPECT_EQ(rects.title.left, 200);
    EXPECT_EQ(rects.title.right, rects.edit.left);
    EXPECT_EQ(rects.title.top, 200);
    EXPECT_EQ(rects.title.bottom, 211);
    const RECT button = ChildRect(pView->GetAutoScaleButton(3), pView);
    EXPECT_EQ(button.left, rects.button.left);
    EXPECT_EQ(button.top, 200);
    const RECT edit = ChildRect(pView->GetRangeEdit(3), pView);
    EXPECT_EQ(edit.left, rects.edit.left);
    EXPECT_EQ(edit.right, rects.edit.right);
    EXPECT_TRUE(pView->GetScrollBar(3)->IsWindowVisible());
    // Windows beyond the layout keep their controls hidden.
    EXPECT_FALSE(pView->GetRangeEdit(4)->IsWindowVisible());
    EXPECT_EQ(pView->GetRangeEdit(CAPACITY), nullptr);
    EXPECT_EQ(pView->GetCellRects(CAPACITY).title.right, 0);
    // The edits show their window's range.
    EXPECT_DOUBLE_EQ(pView->GetRangeEdit(0)->GetValue(), 1.0);

    // A window saved draws its title orange while images go to disk, red while they do not.
    CMicro micro;
    SetMicro(&micro);
    pView->GetWindowSettings(1)->SetSave(true);
    const auto countTitle = [&](bool bSaving, const std::function<bool(int, int, int)>& isInk)
    {
        micro.m_bSaveImageToDisk = bSaving;
        CSimpleDIB screen;
        EXPECT_TRUE(screen.Create(400, 400, 24));
        screen.GetDC()->FillSolidRect(0, 0, 400, 400, RGB(1, 2, 3));
        pView->PaintFrames(screen.GetDC());
        const ChannelCellRects_t band = pView->GetCellRects(1);
        int iCount = 0;
        for (int y = band.title.top; y < band.title.bottom; ++y)
            for (int x = band.title.left; x < band.title.right; ++x)
            {
                const COLORREF pixel = screen.GetDC()->GetPixel(x, y);
                EXPECT_NE(pixel, RGB(1, 2, 3));
                iCount += isInk(GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)) ? 1 : 0;
            }
        return iCount;
    };
    // The glyphs' inner pixels in the ink, their edges blended into the white band.
    const auto orange = [](int r, int g, int b) { return r > 230 && g > 120 && g < 190 && b < 60; };
    const auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    EXPECT_GT(countTitle(true, orange), 0);
    EXPECT_EQ(countTitle(true, red), 0);
    EXPECT_GT(countTitle(false, red), 0);
    EXPECT_EQ(countTitle(false, orange), 0);
    EXPECT_EQ(CParentChannelsView::GetTitleColor(false, true), RGB(0, 0, 0));
    SetMicro(nullptr);

    // In the wizard window 0's controls go and nothing is drawn.
    CMainDAFrame frame;
    SetMainDAFrame(&frame);
    frame.m_bIsWizardDAFrame = true;
    CSimpleDIB wizard;
    ASSERT_TRUE(wizard.Create(400, 400, 24));
    wizard.GetDC()->FillSolidRect(0, 0, 400, 400, RGB(1, 2, 3));
    pView->PaintFrames(wizard.GetDC());
    EXPECT_FALSE(pView->GetRangeEdit(0)->IsWindowVisible());
    EXPECT_EQ(wizard.GetDC()->GetPixel(5, 5), RGB(1, 2, 3));
    EXPECT_EQ(pView->GetToolTipText(0), "");
    SetMainDAFrame(nullptr);
}

TEST_F(LiveViewBaseTest, TheScrollBarStepsTheRangeAndATypedRangeIsTaken)
{
    CPlacedGridView* pView = MakeView(400);
    CViewerChannelSettings* pSlot = pView->GetWindowSettings(2)->GetChannelSettings(0);
    CNumericColorEdit* pEdit = pView->GetRangeEdit(2);
    pView->OnHScroll(SB_LINERIGHT, 0, pView->GetScrollBar(2));
    EXPECT_NEAR(pSlot->m_lfRange, 1.1, 1e-9);
    EXPECT_NEAR(pEdit->GetValue(), 1.1, 1e-9);
    pView->OnHScroll(SB_LINELEFT, 0, pView->GetScrollBar(2));
    EXPECT_NEAR(pSlot->m_lfRange, 1.0, 1e-9);
    // Down from the least range stays at it.
    pEdit->SetValue(0.001);
    pView->OnHScroll(SB_LINELEFT, 0, pView->GetScrollBar(2));
    EXPECT_DOUBLE_EQ(pEdit->GetValue(), 0.001);
    EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 0.001);
    // Other codes and the bars of windows beyond the layout leave the range alone.
    pView->OnHScroll(SB_THUMBTRACK, 3, pView->GetScrollBar(2));
    pView->OnHScroll(SB_LINERIGHT, 0, pView->GetScrollBar(5));
    EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 0.001);
    EXPECT_DOUBLE_EQ(pView->GetWindowSettings(5)->GetChannelSettings(0)->m_lfRange, 1.0);

    // A value typed into the edit is the window's range.
    pEdit->SetValue(2.5);
    pView->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(pEdit)));
    EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 2.5);
    EXPECT_DOUBLE_EQ(pView->GetWindowSettings(1)->GetChannelSettings(0)->m_lfRange, 1.0);
}

TEST_F(LiveViewBaseTest, AutoScaleFitsTheCurrentLineAtTwoDigits)
{
    constexpr int n = 4;
    m_board.m_iNumPoints = n;
    SetImage({-10, 0, 50, 123}, true);
    CPlacedGridView* pView = MakeView(400);
    CViewerChannelSettings* pSlot = pView->GetWindowSettings(0)->GetChannelSettings(0);
    // An image line of excursion 123 V spans 40 percent of the palette: 307.5, two digits 310.
    pView->UpdateChannelsAndRedraw(0, nullptr);
    EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 310.0);
    EXPECT_DOUBLE_EQ(pView->GetRangeEdit(0)->GetValue(), 310.0);
    // The given samples instead of the row.
    std::vector<short> arrSamples(4096, 0);
    arrSamples[1] = -4;
    pView->AutoScale(0, 0, arrSamples.data());
    EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 10.0);

    struct Case_t
    {
        const char* pszWhy;
        std::function<void()> set;
        std::function<void()> reset;
    };
    CFastAcqModeSettings fast;
    const Case_t cases[] = {
        {"a flat line",
         [&] {
             SetImage({0, 0, 0, 0}, true);
         },
         [&] {
             SetImage({-10, 0, 50, 123}, true);
         }},
        {"a disabled channel", [&] { m_pChannel->SetEnabled(false); }, [&] { m_pChannel->SetEnabled(true); }},
        {"a hidden slot", [&] { pSlot->SetShown(false); }, [&] { pSlot->SetShown(true); }},
        {"a channel the fast mode leaves out",
         [&]
         {
             fast.SetAllowedChannel(0, 5);
             fast.SetAllowedChannel(1, 6);
             fast.SetActive(true);
             SetFastAcqModeSettings(&fast);
         },
         [&] { SetFastAcqModeSettings(nullptr); }},
    };
    for (const Case_t& c : cases)
    {
        pSlot->m_lfRange = 7.0;
        c.set();
        pView->AutoScale(0, 0, nullptr);
        EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 7.0) << c.pszWhy;
        c.reset();
    }
}

TEST_F(LiveViewBaseTest, TooltipsNameTheShownChannels)
{
    CPlacedGridView* pView = MakeView(400);
    CViewerSettings* pSettings = pView->GetWindowSettings(0);
    EXPECT_EQ(pView->GetToolTipText(0), "Channel 1(V)F-None\n");
    pSettings->SetOsci(true);
    CViewerChannelSettings* pSecond = pSettings->GetChannelSettings(1);
    pSecond->SetChannel(m_pChannel);
    pSecond->SetShown(true);
    pSecond->SetDirection(VIEWER_DIRECTION_BOTH);
    pSecond->m_strFilter = "Plane";
    pSettings->GetChannelSettings(0)->SetDirection(VIEWER_DIRECTION_BACKWARD);
    const CString strBoth = "1st channel: Channel 1(V)B-None\n2nd channel: Channel 1(V)FB-Plane\n";
    EXPECT_EQ(pView->GetToolTipText(0), strBoth);
    // The title band's tool asks for that text; the button says what it does.
    EXPECT_EQ(pView->GetToolTipHeader(CParentChannelsView::TITLE_TOOL_ID), strBoth);
    pView->RegisterToolTips();
    ToolTipRecord record;
    ASSERT_TRUE(pView->GetToolTip()->GetTool(record, pView, CParentChannelsView::TITLE_TOOL_ID + 3));
    EXPECT_EQ(record.strText, "");
    EXPECT_FALSE(pView->GetToolTip()->HasTool(pView, CParentChannelsView::TITLE_TOOL_ID + 4));
    ASSERT_TRUE(pView->GetToolTip()->GetTool(record, pView->GetAutoScaleButton(1), 0x7301));
    EXPECT_EQ(record.strText, "Auto Scale");
    EXPECT_EQ(record.nDisplayTime, 5000U);
    // The title bands bear no control: they count as enabled.
    EXPECT_TRUE(pView->IsItemEnabled(pView->GetSafeHwnd(), 0, CParentChannelsView::TITLE_TOOL_ID));
}

TEST_F(LiveViewBaseTest, TheFrameTakesTheLayoutsShapeAndItsSavedPlace)
{
    CUserSettingsFile settings;
    ASSERT_TRUE(settings.IsValid());
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = {30, 40, 330, 340};
    settings.Open(std::string("[Window placements]\nTest viewer=") +
                  FormatWindowPlacement(placement).GetString() + "\n");
    CPlacedGridView* pView = MakeView(400);
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    EXPECT_EQ(rcFrame.left, 30);
    EXPECT_EQ(rcFrame.top, 40);

    // 2 × 2 cells of 140 pixels without a width in the layout file.
    pView->FitFrameToLayout();
    CRect rcClient;
    pView->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), 2 * CParentChannelsView::MIN_WINDOW_WIDTH);
    EXPECT_EQ(rcClient.Height(), 2 * CParentChannelsView::MIN_WINDOW_WIDTH);
    // Six views side by side: three columns over two rows.
    GetChannelsViewerManager()->GetSettings(1)->SetNumberOfViews(6);
    pView->FitFrameToLayout();
    pView->GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), 3 * CParentChannelsView::MIN_WINDOW_WIDTH);
    EXPECT_EQ(rcClient.Height(), 2 * CParentChannelsView::MIN_WINDOW_WIDTH);
    EXPECT_TRUE(m_pFrame->IsWindowVisible());
    // A layout not shown hides its frame.
    GetChannelsViewerManager()->GetSettings(1)->SetVisible(false);
    pView->FitFrameToLayout();
    EXPECT_FALSE(m_pFrame->IsWindowVisible());
}

TEST_F(LiveViewBaseTest, TheAcquisitionFrameKnowsTheViewerWhileItLives)
{
    CMainDAFrame frame;
    SetMainDAFrame(&frame);
    {
        CLayoutGridView view;
        view.Initialize(2);
        EXPECT_EQ(frame.m_tpChannelViewers[2], &view);
    }
    EXPECT_EQ(frame.m_tpChannelViewers[2], nullptr);
    // A viewer that another took the place of leaves it to that one.
    CLayoutGridView other;
    {
        CLayoutGridView view;
        view.Initialize(1);
        other.Initialize(1);
    }
    EXPECT_EQ(frame.m_tpChannelViewers[1], &other);
    frame.m_tpChannelViewers[1] = nullptr;
    SetMainDAFrame(nullptr);
}
} // namespace
