#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ZoomPreviewSettings.h"
#include "common/SimulatedFrameTest.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/ZoomPreviewToolbar.h"
#include "console/ZoomPreviewView.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

namespace
{
// View > Zoom Preview of the program on the simulated hardware.
class ZoomPreviewViewTest : public SimulatedFrameTest
{
protected:
    void SetUp() override
    {
        SimulatedFrameTest::SetUp();
        StartShownFrame("ZoomPreview");
    }
    CZoomPreviewView* Toggle() const
    {
        return ToggleWindow(ID_ZOOM_PREVIEW, &CMainDAFrame::m_pZoomPreviewView);
    }
    CIniFile* Ini() const { return m_pApp->GetIniFile(); }
};
} // namespace

TEST_F(ZoomPreviewViewTest, AutoShowIsOnWithoutItsKeyAndIsKeptWhenTheAcquisitionEnds)
{
    ASSERT_FALSE(Ini()->HasKey(CZoomPreviewSettings::SECTION, CZoomPreviewSettings::AUTO_SHOW_KEY));
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CZoomPreviewSettings* pSettings = GetZoomPreviewSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_TRUE(pSettings->m_bAutoShow);
    // The preview's toolbar button switches it; the acquisition's end writes it.
    CZoomPreviewView* pView = Toggle();
    ASSERT_NE(pView, nullptr);
    pView->SendMessage(WM_COMMAND, ID_ZOOM_PREVIEW_AUTO_SHOW, 0);
    EXPECT_FALSE(pSettings->m_bAutoShow);
    FinishAcquisitionQuietly();
    EXPECT_EQ(m_pFrame->m_pZoomPreviewView, nullptr);
    EXPECT_EQ(GetZoomPreviewSettings(), nullptr);
    ASSERT_TRUE(Ini()->HasKey(CZoomPreviewSettings::SECTION, CZoomPreviewSettings::AUTO_SHOW_KEY));
    EXPECT_FALSE(Ini()->GetBool(CZoomPreviewSettings::SECTION, CZoomPreviewSettings::AUTO_SHOW_KEY));
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    ASSERT_NE(GetZoomPreviewSettings(), nullptr);
    EXPECT_FALSE(GetZoomPreviewSettings()->m_bAutoShow);
}

TEST_F(ZoomPreviewViewTest, TheWindowIsASquareWithItsFiltersAndKeepsItsPlacement)
{
    EXPECT_EQ(Toggle(), nullptr) << "no preview without an acquisition";
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    Ini()->SetNumber("Position", "Width", 340);
    CZoomPreviewView* pView = Toggle();
    ASSERT_NE(pView, nullptr);
    CFrameWnd* pChild = pView->GetParentFrame();
    ASSERT_NE(pChild, nullptr);
    CString strTitle;
    pChild->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Zoom Preview");
    CRect rcView;
    pView->GetClientRect(&rcView);
    EXPECT_NEAR(rcView.Width(), 340, 12);
    EXPECT_NEAR(rcView.Height(), rcView.Width(), 2);
    CRect rcButton;
    pView->GetPreviewButton().GetClientRect(&rcButton);
    EXPECT_EQ(rcButton.Width(), rcView.Height());
    EXPECT_EQ(rcButton.Height(), rcView.Height());

    // The filters' list offers the four and stores the one chosen.
    ASSERT_NE(pView->GetToolBar(), nullptr);
    CComboBox* pList = pView->GetToolBar()->GetFilterList();
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->GetCount(), 4);
    CString strItem;
    pList->GetLBText(pList->GetCurSel(), strItem);
    EXPECT_EQ(strItem, GetZoomPreviewSettings()->m_strFilter);
    pList->SetCurSel(2);
    pView->GetToolBar()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_ZOOM_PREVIEW_FILTERS, CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(pList->GetSafeHwnd()));
    EXPECT_EQ(GetZoomPreviewSettings()->m_strFilter, "Deri");
    // A filter set elsewhere shows in the list; one it does not offer leaves it empty.
    GetZoomPreviewSettings()->m_strFilter = "Plane";
    pView->SelectFilterInToolbar();
    EXPECT_EQ(pList->GetCurSel(), 1);
    GetZoomPreviewSettings()->m_strFilter = "FFT";
    pView->SelectFilterInToolbar();
    EXPECT_EQ(pList->GetCurSel(), -1);
    // The general screen's first channel given a filter by its menu: the preview takes it.
    auto* pScreen = m_pFrame->GetChannelViewer(0);
    ASSERT_NE(pScreen, nullptr);
    pScreen->ExecuteContextCommand(0, ID_CHANNELS_FILTER_OFFSET + 1, {}, {});
    EXPECT_EQ(GetZoomPreviewSettings()->m_strFilter, "Plane");
    EXPECT_EQ(pList->GetCurSel(), 1);
    // Its second channel's filter is not the preview's.
    pScreen->ExecuteContextCommand(0, ID_CHANNELS_FILTER_OFFSET_2 + 2, {}, {});
    EXPECT_EQ(GetZoomPreviewSettings()->m_strFilter, "Plane");

    // Closed and opened again: where it was; a placement off the screen's left is not taken.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ASSERT_TRUE(pChild->GetWindowPlacement(&placement));
    placement.rcNormalPosition = {40, 60, 400, 420};
    placement.showCmd = SW_SHOWNORMAL;
    pChild->SetWindowPlacement(&placement);
    EXPECT_EQ(Toggle(), nullptr);
    const CString strStored = Ini()->GetString("Window placements", CZoomPreviewView::PLACEMENT_KEY);
    ASSERT_FALSE(strStored.IsEmpty());
    pView = Toggle();
    ASSERT_NE(pView, nullptr);
    WINDOWPLACEMENT restored{};
    restored.length = sizeof(restored);
    ASSERT_TRUE(pView->GetParentFrame()->GetWindowPlacement(&restored));
    EXPECT_EQ(restored.rcNormalPosition.left, 40);
    EXPECT_EQ(restored.rcNormalPosition.top, 60);
    EXPECT_EQ(Toggle(), nullptr);
    WINDOWPLACEMENT offScreen{};
    ASSERT_TRUE(ParseWindowPlacement(strStored, &offScreen));
    offScreen.rcNormalPosition.left = -20;
    Ini()->SetString("Window placements", CZoomPreviewView::PLACEMENT_KEY, FormatWindowPlacement(offScreen));
    pView = Toggle();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->GetParentFrame()->GetWindowPlacement(&restored));
    EXPECT_GE(restored.rcNormalPosition.left, 0);
    // Its close box asks the frame's command.
    pView->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return m_pFrame->m_pZoomPreviewView == nullptr; }, 5000));
}

TEST_F(ZoomPreviewViewTest, LinesFasterThanTwiceASecondRefreshThePreviewOncePerHalfSecond)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CZoomPreviewView* pView = Toggle();
    ASSERT_NE(pView, nullptr);
    // The first refresh is never held back, whatever the clock says.
    const struct
    {
        long long llNow;
        int iRefreshes;
    } STEPS[] = {{0, 1}, {1, 1}, {499, 1}, {500, 2}, {700, 2}, {999, 2}, {1000, 3}, {5000, 4}};
    for (const auto& step : STEPS)
    {
        pView->RefreshPreview(step.llNow);
        EXPECT_EQ(pView->GetRefreshCount(), step.iRefreshes) << step.llNow;
    }
    // Without a zoom going on there is nothing to show; a line then changes nothing.
    EXPECT_EQ(pView->GetPreviewImage(), nullptr);
    pView->SendMessage(WM_THREAD_UPDATE, 0, 0);
    EXPECT_EQ(pView->GetRefreshCount(), 4);
    // A hidden window is not refreshed.
    pView->GetParentFrame()->ShowWindow(SW_HIDE);
    pView->RefreshPreview(100000);
    EXPECT_EQ(pView->GetRefreshCount(), 4);
}
