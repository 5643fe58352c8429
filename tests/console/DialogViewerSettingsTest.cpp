#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "common/ProgramFolderTest.h"
#include "console/DialogViewerSettings.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
// The program acquiring on the simulated board with its viewer settings bar, driven through the
// bar's own controls.
class DialogViewerSettingsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.emplace_back(params.strText.GetString());
                return IDOK;
            });
        ASSERT_TRUE(StartProgram("DialogViewerSettings"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pBar = GetDialogViewerSettings();
        ASSERT_NE(m_pBar, nullptr);
        m_arrBoxes.clear();
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    void Click(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    // The user's click on a check box or radio: its state flips, then the bar hears of it.
    void Toggle(UINT nID)
    {
        const int n = static_cast<int>(nID);
        m_pBar->CheckDlgButton(n, m_pBar->IsDlgButtonChecked(n) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        Click(nID);
    }
    void Choose(UINT nID, const CString& strText)
    {
        CZoltComboBox* pCombo = m_pBar->GetCombo(nID);
        ASSERT_NE(pCombo, nullptr);
        int i = 0;
        for (; i < pCombo->GetCount(); ++i)
        {
            CString strItem;
            pCombo->GetLBText(i, strItem);
            if (strItem == strText)
                break;
        }
        ASSERT_LT(i, pCombo->GetCount()) << strText.GetString();
        pCombo->SetCurSel(i);
        m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(pCombo->GetSafeHwnd()));
    }
    std::vector<std::string> Items(UINT nID) const
    {
        std::vector<std::string> items;
        const CZoltComboBox* pCombo = m_pBar->GetCombo(nID);
        for (int i = 0; pCombo && i < pCombo->GetCount(); ++i)
        {
            CString strItem;
            pCombo->GetLBText(i, strItem);
            items.emplace_back(strItem.GetString());
        }
        return items;
    }
    bool Enabled(UINT nID)
    {
        m_pBar->OnUpdateCmdUI(nullptr, FALSE);
        const CWnd* pControl = m_pBar->GetDlgItem(static_cast<int>(nID));
        return pControl && pControl->IsWindowEnabled() != FALSE;
    }
    static CViewerSettings* View(int iWindow, int iView)
    {
        const CChannelsViewerManager* pManager = GetChannelsViewerManager();
        const CChannelsViewerSettings* pLayout = pManager ? pManager->GetSettings(iWindow) : nullptr;
        return pLayout ? pLayout->GetView(iView) : nullptr;
    }
    static CChannelsViewerSettings* Layout(int iWindow)
    {
        const CChannelsViewerManager* pManager = GetChannelsViewerManager();
        return pManager ? pManager->GetSettings(iWindow) : nullptr;
    }

    CMainDAFrame* m_pFrame = nullptr;
    CDialogViewerSettings* m_pBar = nullptr;
    std::vector<std::string> m_arrBoxes;
};
} // namespace

TEST_F(DialogViewerSettingsTest, TheMainWindowHasOneViewAndAViewerSelectedAnewStartsAtItsFirstView)
{
    m_pBar->SelectView(0, 0);
    EXPECT_EQ(Items(IDC_COMBO_VS_NUM_VIEWS), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Items(IDC_COMBO_VS_VIEW_INDEX), (std::vector<std::string>{"1"}));
    for (const UINT nID : {IDC_COMBO_VS_NUM_VIEWS, IDC_COMBO_VS_LAYOUT, IDC_COMBO_VS_VIEW_INDEX})
        EXPECT_FALSE(Enabled(nID)) << nID;

    Layout(1)->SetNumberOfViews(4);
    m_pBar->SelectView(1, 2);
    EXPECT_EQ(m_pBar->GetCombo(IDC_COMBO_VS_VIEW_INDEX)->GetSelectedText(), "3");
    EXPECT_TRUE(Enabled(IDC_COMBO_VS_LAYOUT));
    Choose(IDC_COMBO_VS_GENERAL_WINDOW, "2nd");
    EXPECT_TRUE(m_pBar->IsShowing(2, 0));
    EXPECT_EQ(m_pBar->GetCombo(IDC_COMBO_VS_VIEW_INDEX)->GetSelectedText(), "1");
    EXPECT_EQ(Items(IDC_COMBO_VS_NUM_VIEWS),
              (std::vector<std::string>{"1", "2", "3", "4", "6", "8", "9", "12", "15", "16"}));

    // The number and orientation of views go into the window's layout; a view beyond them is ignored.
    Choose(IDC_COMBO_VS_NUM_VIEWS, "6");
    EXPECT_EQ(Layout(2)->GetNumberOfViews(), 6);
    Choose(IDC_COMBO_VS_LAYOUT, "Vertical");
    EXPECT_FALSE(Layout(2)->IsHorizontal());
    Choose(IDC_COMBO_VS_VIEW_INDEX, "5");
    EXPECT_TRUE(m_pBar->IsShowing(2, 4));
    m_pBar->SelectView(2, 99);
    EXPECT_TRUE(m_pBar->IsShowing(2, 4));
}

TEST_F(DialogViewerSettingsTest, ImageModeDropsTheOscilloscopeFiltersAndTheSecondChannel)
{
    CViewerSettings* pView = View(1, 0);
    ASSERT_NE(pView, nullptr);
    pView->SetOsci(true);
    pView->GetChannelSettings(0)->m_strFilter = "FFT";
    pView->GetChannelSettings(1)->m_strFilter = "Plane";
    pView->GetChannelSettings(1)->SetShown(true);
    pView->GetChannelSettings(0)->SetDirection(VIEWER_DIRECTION_BOTH);
    m_pBar->SelectView(1, 0);
    EXPECT_EQ(Items(IDC_COMBO_VS_FILTER_1),
              (std::vector<std::string>{"Offset", "Plane", "Deri", "None", "FFT", "Gnd"}));
    EXPECT_EQ(m_pBar->GetCombo(IDC_COMBO_VS_FILTER_1)->GetSelectedText(), "FFT");
    EXPECT_TRUE(Enabled(IDC_RADIO_VS_FORBACK_1));
    EXPECT_TRUE(Enabled(IDC_BUTTON_VS_SWAP_CHANNELS));

    Toggle(IDC_CHECK_VS_OSCI);
    EXPECT_FALSE(pView->IsOsci());
    for (const UINT nID : {IDC_COMBO_VS_FILTER_1, IDC_COMBO_VS_FILTER_2})
        EXPECT_EQ(Items(nID), (std::vector<std::string>{"Offset", "Plane", "Deri", "None"})) << nID;
    EXPECT_EQ(pView->GetChannelSettings(0)->m_strFilter, "Offset");
    EXPECT_EQ(m_pBar->GetCombo(IDC_COMBO_VS_FILTER_1)->GetSelectedText(), "Offset");
    EXPECT_EQ(pView->GetChannelSettings(1)->m_strFilter, "Plane");
    // The second slot is hidden and its controls with it; both directions became forward.
    EXPECT_FALSE(pView->GetChannelSettings(1)->IsShown());
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(IDC_CHECK_VS_2ND_CHANNEL), BST_UNCHECKED);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(IDC_RADIO_VS_FORWARD_1), BST_CHECKED);
    for (const UINT nID : {IDC_BUTTON_VS_SWAP_CHANNELS, IDC_CHECK_VS_XY, IDC_COMBO_VS_CHANNEL_2,
                           IDC_CHECK_VS_2ND_CHANNEL, IDC_RADIO_VS_FORBACK_1})
        EXPECT_FALSE(Enabled(nID)) << nID;
}

TEST_F(DialogViewerSettingsTest, XYAndTheDirectionsKeepBothChannelsOnOneDirection)
{
    CViewerSettings* pView = View(1, 0);
    ASSERT_NE(pView, nullptr);
    pView->SetOsci(true);
    pView->GetChannelSettings(1)->SetShown(true);
    pView->GetChannelSettings(0)->SetDirection(VIEWER_DIRECTION_FORWARD);
    pView->GetChannelSettings(1)->SetDirection(VIEWER_DIRECTION_BACKWARD);
    m_pBar->SelectView(1, 0);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(IDC_RADIO_VS_BACKWARD_2), BST_CHECKED);

    Toggle(IDC_CHECK_VS_XY);
    EXPECT_TRUE(pView->IsXY());
    EXPECT_EQ(pView->GetChannelSettings(1)->GetDirection(), VIEWER_DIRECTION_FORWARD);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(IDC_RADIO_VS_FORWARD_2), BST_CHECKED);

    // In XY a direction chosen for one channel is the other's too; without XY only its own.
    Click(IDC_RADIO_VS_FORBACK_1);
    EXPECT_EQ(pView->GetChannelSettings(0)->GetDirection(), VIEWER_DIRECTION_BOTH);
    EXPECT_EQ(pView->GetChannelSettings(1)->GetDirection(), VIEWER_DIRECTION_BOTH);
    Toggle(IDC_CHECK_VS_XY);
    Click(IDC_RADIO_VS_BACKWARD_2);
    EXPECT_EQ(pView->GetChannelSettings(0)->GetDirection(), VIEWER_DIRECTION_BOTH);
    EXPECT_EQ(pView->GetChannelSettings(1)->GetDirection(), VIEWER_DIRECTION_BACKWARD);

    // Swapping exchanges the slots and the bar shows them exchanged.
    Click(IDC_BUTTON_VS_SWAP_CHANNELS);
    EXPECT_EQ(pView->GetChannelSettings(0)->GetDirection(), VIEWER_DIRECTION_BACKWARD);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(IDC_RADIO_VS_BACKWARD_1), BST_CHECKED);
}

TEST_F(DialogViewerSettingsTest, OnlyARangeEditMovesTheLiveWindowsRange)
{
    m_pFrame->SendMessage(WM_COMMAND, ID_CHANNELS_SHOW_CHN_VIEWER1, 0);
    PumpPendingMessages();
    CParentChannelsView* pLive = m_pFrame->GetChannelViewer(1);
    ASSERT_NE(pLive, nullptr);
    CViewerChannelSettings* pSlot = View(1, 0)->GetChannelSettings(0);
    pSlot->m_lfRange = 2.0;
    m_pBar->SelectView(1, 0);
    pLive->ShowViewRange(0);
    ASSERT_NE(pLive->GetRangeEdit(0), nullptr);
    EXPECT_DOUBLE_EQ(pLive->GetRangeEdit(0)->GetValue(), 2.0);

    m_pBar->GetOffsetEdit(0)->SetValue(0.25);
    EXPECT_DOUBLE_EQ(pSlot->m_lfOffset, 0.25);
    EXPECT_DOUBLE_EQ(pLive->GetRangeEdit(0)->GetValue(), 2.0);
    m_pBar->GetRangeEdit(0)->SetValue(0.5);
    EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 0.5);
    EXPECT_DOUBLE_EQ(pLive->GetRangeEdit(0)->GetValue(), 0.5);

    // The live window's own edit comes back to the bar without being taken as the user's.
    pSlot->m_lfRange = 3.0;
    m_pBar->ShowRange(0);
    EXPECT_DOUBLE_EQ(m_pBar->GetRangeEdit(0)->GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 3.0);
}

TEST_F(DialogViewerSettingsTest, AChannelNoInputHasLeavesTheSlotEmptyAndItsUnitsWithIt)
{
    CViewerChannelSettings* pSlot = View(0, 0)->GetChannelSettings(0);
    m_pBar->SelectView(0, 0);
    ASSERT_NE(pSlot->GetChannel(), nullptr);
    EXPECT_GT(m_pBar->GetCombo(IDC_COMBO_VS_UNIT_1)->GetCount(), 0);

    CZoltComboBox* pChannels = m_pBar->GetCombo(IDC_COMBO_VS_CHANNEL_1);
    pChannels->AddString("No such channel");
    Choose(IDC_COMBO_VS_CHANNEL_1, "No such channel");
    EXPECT_EQ(pSlot->GetChannel(), nullptr);
    EXPECT_EQ(m_pBar->GetCombo(IDC_COMBO_VS_UNIT_1)->GetCount(), 0);

    // A unit the slot's channel lacks is replaced by its first.
    ASSERT_FALSE(Items(IDC_COMBO_VS_CHANNEL_1).empty());
    const CString strFirst = Items(IDC_COMBO_VS_CHANNEL_1)[0].c_str();
    Choose(IDC_COMBO_VS_CHANNEL_1, strFirst);
    ASSERT_NE(pSlot->GetChannel(), nullptr) << strFirst.GetString();
    pSlot->m_strUnit = "furlong";
    m_pBar->Refresh();
    EXPECT_EQ(pSlot->GetUnit(), Items(IDC_COMBO_VS_UNIT_1).at(0).c_str());
}

TEST_F(DialogViewerSettingsTest, UnmarkingTheLastSavedViewWarns)
{
    // Every view unmarked but the one the bar shows.
    for (int iWindow = 0; iWindow < 3; ++iWindow)
        for (int iView = 0; iView < Layout(iWindow)->GetMaxNumberOfViews(); ++iView)
            View(iWindow, iView)->SetSave(false);
    View(0, 0)->SetSave(true);
    m_pBar->SelectView(0, 0);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(IDC_CHECK_VS_SAVE), BST_CHECKED);
    Toggle(IDC_CHECK_VS_SAVE);
    EXPECT_FALSE(View(0, 0)->IsSave());
    EXPECT_EQ(m_arrBoxes, (std::vector<std::string>{CTopo::NO_IMAGE_TO_SAVE_TEXT}));
    m_pBar->ToggleSave();
    EXPECT_TRUE(View(0, 0)->IsSave());
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(IDC_CHECK_VS_SAVE), BST_CHECKED);
    EXPECT_EQ(m_arrBoxes.size(), 1U);
}
