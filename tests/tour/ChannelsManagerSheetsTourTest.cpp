#include <gtest/gtest.h>

#include <algorithm>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "app/ZoltApp.h"
#include "console/DialogChannelsManager.h"
#include "console/MainDAFrame.h"
#include "controls/LedButton.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/CRuntime.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The channels manager's sheets, as a microscopist edits the channels in them on the simulated
// board.
class ChannelsManagerSheetsTour : public TourTest
{
protected:
    CChannelsManagerInput* Inputs() const
    {
        return App()->GetMainDAFrame()->GetDADocument()->GetChannelsManagerInput();
    }
    // A channel of the "Standard" group in volts, of one unit, that the program does not calibrate.
    CChannelInput* PlainChannel() const
    {
        for (int i = 0; i < Inputs()->GetChannelCount(); ++i)
        {
            CChannelInput* pChannel = Inputs()->GetInputChannel(i);
            if (pChannel->GetPrimaryGroup() == PRIMARY_GROUP_STANDARD && pChannel->GetUnitCount() == 1 &&
                pChannel->GetUnitName(0) == "V" && pChannel->GetPrimaryChannelName() != "Topography")
                return pChannel;
        }
        return nullptr;
    }
};
} // namespace

TEST_F(ChannelsManagerSheetsTour, AChannelRenamedInVoltsToMillivoltsAndANewOneAreAppliedFromTheTree)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CChannelInput* pChannel = PlainChannel();
    ASSERT_NE(pChannel, nullptr);
    const CString strItem = pChannel->GetName() + " (V)";
    const double lfFactor = pChannel->GetFactor(0);
    const int iChannels = Inputs()->GetChannelCount();
    CString strFactorShown;
    OnDialog(CDialogChannelsManager::CAPTION,
             [&](CTourControls& dialog)
             {
                 ASSERT_TRUE(dialog.ChooseTreePath(IDC_TREE_CHANNELS_MANAGER, {"Standard", strItem}));
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_CHANNELS_MANAGER_NAME, "Tip bias"));
                 ASSERT_TRUE(dialog.Choose(IDC_COMBO_CHANNELS_MANAGER_UNIT, "mV"));
                 strFactorShown = dialog.GetText(IDC_EDIT_CHANNELS_MANAGER_FACTOR);
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_CHANNELS_MANAGER_FACTOR),
                           "Conversion factor (mV / Vinput):");
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_CHANNELS_MANAGER_APPLY));
                 // The tree names the page by its new name and unit.
                 ASSERT_TRUE(dialog.ChooseTreePath(IDC_TREE_CHANNELS_MANAGER, {"Standard", "Tip bias (mV)"}));
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_CHANNELS_MANAGER_NEW_CHANNEL));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_CHANNELS_MANAGER_NAME).Left(8), "Channel ");
                 EXPECT_EQ(dialog.GetText(IDC_COMBO_CHANNELS_MANAGER_UNIT), "V");
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_CHANNELS_MANAGER_OK));
             });
    ASSERT_TRUE(Menu("Advanced/Channels Manager"));
    EXPECT_NEAR(AtofC(strFactorShown.GetString()), lfFactor * 1000.0, 5e-7);
    EXPECT_EQ(pChannel->GetName(), "Tip bias");
    EXPECT_EQ(pChannel->GetUnitName(0), "mV");
    EXPECT_DOUBLE_EQ(pChannel->GetFactor(0), lfFactor * 1000.0);
    EXPECT_EQ(Inputs()->GetChannelCount(), iChannels + 1);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ChannelsManagerSheetsTour, TheTreeShowsChannelPicturesAndTheActiveLampGoesOutWhenAChannelIsSwitchedOff)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CChannelInput* pChannel = PlainChannel();
    ASSERT_NE(pChannel, nullptr);
    ASSERT_TRUE(pChannel->IsEnabled());
    const CString strItem = pChannel->GetName() + " (V)";
    OnDialog(CDialogChannelsManager::CAPTION,
             [&](CTourControls& dialog)
             {
                 ASSERT_TRUE(dialog.ChooseTreePath(IDC_TREE_CHANNELS_MANAGER, {"Standard", strItem}));
                 // The channels' pages show the channel picture in the tree: its green trace.
                 const TourPicture_t tree = Shown(dialog.GetControl(IDC_TREE_CHANNELS_MANAGER));
                 EXPECT_NE(std::count(tree.arrPixels.begin(), tree.arrPixels.end(), RGB(0x50, 0xF0, 0x50)), 0)
                     << "the tree shows no channel pictures";
                 CWnd* pLamp = dialog.GetControl(IDC_CHECK_CHANNELS_MANAGER_ACTIVE);
                 ASSERT_NE(pLamp, nullptr);
                 const auto lampShown = [pLamp]
                 {
                     const TourPicture_t picture = Shown(pLamp);
                     return picture.IsEmpty() ? COLORREF(0)
                                              : picture.At(1 + CLedButton::LAMP_SIZE / 2, picture.cy / 2);
                 };
                 const COLORREF lit = lampShown();
                 EXPECT_GT(std::max(GetRValue(lit), GetGValue(lit)), 0xC0)
                     << "the lamp of an active channel is dark";
                 ASSERT_TRUE(dialog.Press(IDC_CHECK_CHANNELS_MANAGER_ACTIVE));
                 EXPECT_EQ(lampShown(), RGB(0x40, 0x50, 0x40)) << "the lamp of a channel switched off is lit";
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_CHANNELS_MANAGER_OK));
             });
    ASSERT_TRUE(Menu("Advanced/Channels Manager"));
    EXPECT_FALSE(pChannel->IsEnabled());
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ChannelsManagerSheetsTour, AFactorShowsItsChangeUntilReturnInItsFieldAppliesItAndTheDialogStaysOpen)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CChannelInput* pChannel = PlainChannel();
    ASSERT_NE(pChannel, nullptr);
    const CString strItem = pChannel->GetName() + " (V)";
    OnDialog(CDialogChannelsManager::CAPTION,
             [&](CTourControls& dialog)
             {
                 ASSERT_TRUE(dialog.ChooseTreePath(IDC_TREE_CHANNELS_MANAGER, {"Standard", strItem}));
                 // Return typed in the field, before the focus moves on.
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_CHANNELS_MANAGER_NAME, "Lock-in X\n"));
                 PumpPendingMessages();
                 EXPECT_EQ(pChannel->GetName(), "Lock-in X");
                 EXPECT_TRUE(dialog.GetWindow()->IsWindowVisible()) << "Return closed the dialog";
                 ASSERT_TRUE(dialog.ChooseTreePath(IDC_TREE_CHANNELS_MANAGER, {"Standard", "Lock-in X (V)"}));
                 // A number typed and the focus back in its field (the synthesized click gives
                 // none), then Return. The field is yellow while its number is not applied.
                 CWnd* pFactor = dialog.GetControl(IDC_EDIT_CHANNELS_MANAGER_FACTOR);
                 const auto shownChanged = [pFactor]
                 {
                     const TourPicture_t picture = Shown(pFactor);
                     return std::count(picture.arrPixels.begin(), picture.arrPixels.end(), RGB(255, 255, 0)) >
                            picture.cx;
                 };
                 EXPECT_FALSE(shownChanged()) << "an untouched factor shows a change";
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_CHANNELS_MANAGER_FACTOR, "2.5"));
                 EXPECT_DOUBLE_EQ(pChannel->GetFactor(0), 1.0) << "the factor was applied before Return";
                 EXPECT_TRUE(shownChanged()) << "the typed factor does not show its change";
                 pFactor->SetFocus();
                 tour_input::PressKey(pFactor, VK_RETURN);
                 PumpPendingMessages();
                 EXPECT_DOUBLE_EQ(pChannel->GetFactor(0), 2.5);
                 EXPECT_FALSE(shownChanged()) << "the applied factor still shows a change";
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_CHANNELS_MANAGER_OK));
             });
    ASSERT_TRUE(Menu("Advanced/Channels Manager"));
    EXPECT_EQ(pChannel->GetName(), "Lock-in X");
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
