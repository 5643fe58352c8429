#include <gtest/gtest.h>

#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/TipSafeSettings.h"
#include "app/ZoltApp.h"
#include "console/DialogTipSafeSettings.h"
#include "console/MainDAFrame.h"
#include "dsp/DspWindowMessages.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The tip-safe bar and the virtual channels panel on the simulated board and unit, as the
// microscopist guards the tip and sets the computed channels.
class TipSafeTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    CZoltDialogBar* Bar(UINT nID) const { return DAFrame() ? DAFrame()->GetViewBar(nID) : nullptr; }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
};
} // namespace

TEST_F(TipSafeTour, TipSafeIsArmedFromItsBarAndTheBoardsWarningLightsIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    EXPECT_FALSE(Menu("View/Tip Safe"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Tip Safe"));
    auto* pBar = dynamic_cast<CDialogTipSafeSettings*>(Bar(ID_TIP_SAFE_DLG));
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    CTipSafeSettings* pSettings = GetTipSafeSettings();
    ASSERT_NE(pSettings, nullptr);

    CTourControls bar(pBar, "Tip Safe");
    const std::vector<CString> arrChannels = bar.GetItems(IDC_COMBO_TIP_SAFE_CHANNEL);
    ASSERT_FALSE(arrChannels.empty());
    ASSERT_TRUE(bar.Choose(IDC_COMBO_TIP_SAFE_CHANNEL, arrChannels.back()));
    EXPECT_EQ(pSettings->GetChannelName(), arrChannels.back());
    ASSERT_TRUE(bar.Type(IDC_EDIT_TIP_SAFE_Z_LIFT, "2.5\n"));
    EXPECT_TRUE(WaitFor("the Z lift stored", [&] { return pSettings->GetZLift() == 2.5; }));
    ASSERT_TRUE(bar.Check(IDC_CHECK_TIP_SAFE_ABSOLUTE, true));
    EXPECT_EQ(bar.GetText(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER), "Signal outside the limits.");
    ASSERT_TRUE(bar.Press(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER));
    EXPECT_TRUE(pSettings->IsAbsolute());
    EXPECT_TRUE(pSettings->IsSafeWhenHigher());

    ASSERT_TRUE(bar.Press(IDC_BUTTON_TIP_SAFE_ACTIVATE));
    EXPECT_TRUE(pSettings->IsActive());
    // The board's tip-safe event, as its object posts it.
    ASSERT_TRUE(PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_DSP_EVENT_0, 0, 0));
    EXPECT_TRUE(WaitFor("the warning lit", [&] { return pBar->GetLightIcon() == IDI_ICON_BULB_RED; }));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_TIP_SAFE_LIGHT));
    EXPECT_FALSE(pBar->IsLimitExceeded());
    EXPECT_EQ(pBar->GetLightIcon(), IDI_ICON_BULB_VOID);

    ASSERT_TRUE(Menu("View/Tip Safe"));
    EXPECT_FALSE(pBar->IsWindowVisible());
    Finish();
    EXPECT_EQ(Bar(ID_TIP_SAFE_DLG), nullptr);
}

TEST_F(TipSafeTour, TheVirtualChannelsPanelSetsThePhaseFormAndKeepsTheDecouplingForForceHeads)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Advanced/Virtual Channels..."));
    CZoltDialogBar* pPanel = Bar(ID_ADVANCED_VIRTUALCHANNELS);
    ASSERT_NE(pPanel, nullptr);
    ASSERT_TRUE(pPanel->IsWindowVisible());
    CChannelsVirtualData* pData = GetChannelsVirtualData();
    ASSERT_NE(pData, nullptr);

    CTourControls panel(pPanel, "Virtual Channels");
    // The shipped head is a tunnelling one: the lateral force's decoupling waits for a force head.
    const CHeadSettings* pHead = GetHeadSettings();
    ASSERT_NE(pHead, nullptr);
    ASSERT_FALSE(pHead->IsAFM() || pHead->IsMFM()) << pHead->m_strType.GetString();
    for (const UINT nID : {IDC_EDIT_FACTOR, IDC_UPDATE})
        EXPECT_FALSE(panel.IsEnabled(nID)) << nID;
    ASSERT_TRUE(panel.Press(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE));
    EXPECT_TRUE(pData->m_bPhaseByArccosine);
    ASSERT_TRUE(panel.Press(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_TANGENT));
    EXPECT_FALSE(pData->m_bPhaseByArccosine);
    Finish();
}
