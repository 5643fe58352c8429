#include <gtest/gtest.h>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Values.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "console/ValuesDlgBar.h"
#include "foundation/IniFile.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The channel values bar on the simulated board and unit, as the microscopist picks the channels
// to watch.
class ValuesBarTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    CZoltDialogBar* ValuesBar() const { return DAFrame() ? DAFrame()->GetViewBar(ID_VALUES) : nullptr; }
    static CValues* Values() { return GetDADoc() ? GetDADoc()->GetValues() : nullptr; }
    void StartSimulated()
    {
        OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
        ASSERT_TRUE(Menu("Acquisition/Start"));
    }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
};
} // namespace

TEST_F(ValuesBarTour, ARowsChannelIsChosenInvertedAndRememberedForTheNextAcquisition)
{
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    EXPECT_FALSE(Menu("View/Values"));
    StartSimulated();
    ASSERT_TRUE(Menu("View/Values"));
    ASSERT_NE(ValuesBar(), nullptr);
    ASSERT_TRUE(ValuesBar()->IsWindowVisible());
    ASSERT_NE(Values(), nullptr);

    CTourControls bar(ValuesBar(), "Channels values and Z Position");
    const std::vector<CString> arrChannels = bar.GetItems(IDC_COMBO_VALUE_1 + 1);
    ASSERT_GE(arrChannels.size(), 2u);
    // The last channel measured on a physical input, which its Inv box can reverse.
    CString strChosen;
    for (const CString& strName : arrChannels)
        if (const CChannel* pListed = GetChannelsManagerInput()->FindChannel(strName);
            pListed && pListed->HasPrimaryNumber() && strName != Values()->GetChannel(2)->GetName())
            strChosen = strName;
    ASSERT_FALSE(strChosen.IsEmpty());
    ASSERT_TRUE(bar.Choose(IDC_COMBO_VALUE_1 + 1, strChosen));
    ASSERT_NE(Values()->GetChannel(2), nullptr);
    EXPECT_EQ(Values()->GetChannel(2)->GetName(), strChosen);

    // Inv reverses the row's channel; the box shows what the board does, and the simulated board
    // inverts nothing.
    auto* pChannel = dynamic_cast<CChannelInput*>(Values()->GetChannel(2));
    ASSERT_NE(pChannel, nullptr);
    pChannel->SetReverse(false);
    CWnd* pInvert = bar.GetControl(IDC_CHECK_INV_CH1 + 1);
    ASSERT_NE(pInvert, nullptr);
    ASSERT_TRUE(pInvert->IsWindowEnabled());
    ASSERT_TRUE(bar.Press(IDC_CHECK_INV_CH1 + 1));
    EXPECT_TRUE(pChannel->IsReverse());
    EXPECT_FALSE(bar.IsChecked(IDC_CHECK_INV_CH1 + 1));
    ASSERT_TRUE(bar.Press(IDC_CHECK_INV_CH1 + 1));
    EXPECT_TRUE(pChannel->IsReverse()) << "an unticked box ticks again";
    pChannel->SetReverse(false);

    Finish();
    EXPECT_EQ(GetIniFile()->GetString(CValuesDlgBar::ROWS_SECTION, "Position 2"), strChosen);
    StartSimulated();
    ASSERT_TRUE(Menu("View/Values"));
    CTourControls again(ValuesBar(), "Channels values and Z Position");
    EXPECT_EQ(again.GetText(IDC_COMBO_VALUE_1 + 1), strChosen);
    Finish();
}
