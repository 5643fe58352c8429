#include <gtest/gtest.h>

#include <QListWidget>

#include <fstream>

#include "acquisition/Channel.h"
#include "acquisition/DigitalGainsAndOffsets.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/OmicronGains.h"
#include "acquisition/RearBNCData.h"
#include "app/ZoltApp.h"
#include "console/DialogDigitalGainsAndOffsets.h"
#include "console/DialogOmicronGains.h"
#include "console/DialogRearBNC.h"
#include "console/MainDAFrame.h"
#include "controls/DialogLayout.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "resources/Resource.h"
#include "shell/EditToolBarPropertySheet.h"
#include "shell/ZoltDialogBar.h"
#include "shell/ZoltToolBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The acquisition's control bars on the simulated board and unit, as the microscopist opens them.
class AcquisitionBarsTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    // Whether the bar of the View command shows.
    bool Shows(UINT nID) const
    {
        const CZoltDialogBar* pBar = DAFrame() ? DAFrame()->GetViewBar(nID) : nullptr;
        return pBar && pBar->IsWindowVisible();
    }
};
} // namespace

TEST_F(AcquisitionBarsTour, TheHighVoltageFiltersBarComesWithTheAcquisitionAndItsCommandTogglesIt)
{
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    // Without an acquisition there is no bar to show.
    EXPECT_FALSE(Menu("View/High Voltage Filters"));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    EXPECT_FALSE(Shows(ID_DIALOG_HIGH_VOLTAGE_FILTERS));
    ASSERT_TRUE(Menu("View/High Voltage Filters"));
    EXPECT_TRUE(Shows(ID_DIALOG_HIGH_VOLTAGE_FILTERS));
    ASSERT_TRUE(Menu("View/High Voltage Filters"));
    EXPECT_FALSE(Shows(ID_DIALOG_HIGH_VOLTAGE_FILTERS));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_FALSE(Menu("View/High Voltage Filters"));
}

TEST_F(AcquisitionBarsTour, TheRearOutputsAndOmicronBarsOpenFromTheViewMenuAndApplyWhatIsTyped)
{
    // The Omicron interface is a head's approach, with the unit's lock-in board.
    std::ofstream(ProgramFolder() / "Ini" / "Zolt.ini")
        << "[Heads]\n\n    Active head: 0\n    Head 0 Approach: Omicron NC-AFM\n";
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_FALSE(Shows(ID_VIEW_TESSAREL_REAR_BNC));
    ASSERT_TRUE(Menu("View/Tessarel rear BNC outputs"));
    EXPECT_TRUE(Shows(ID_VIEW_TESSAREL_REAR_BNC));
    CDialogRearBNC* pRear = GetDialogRearBNC();
    ASSERT_NE(pRear, nullptr);
    CTourControls rear(pRear, CDialogRearBNC::CAPTION);
    ASSERT_TRUE(rear.Type(IDC_EDIT_CH12, "1.5"));
    ASSERT_TRUE(rear.Type(IDC_EDIT_CH14, "-2"));
    ASSERT_TRUE(rear.Press(IDC_BUTTON_UPDATE));
    ASSERT_NE(GetRearBNCData(), nullptr);
    EXPECT_DOUBLE_EQ(GetRearBNCData()->GetOutputValue(0), 1.5);
    EXPECT_DOUBLE_EQ(GetRearBNCData()->GetOutputValue(2), -2.0);
    EXPECT_DOUBLE_EQ(pRear->GetOutputValue(0), 1.5);
    // The outputs are the program's channels "CH 12" to "CH 14": the last value went to the
    // board's output 13, and the scan's parameters take the outputs as free.
    const CChannel* pLast = CRearBNCData::FindOutputChannel(2);
    ASSERT_NE(pLast, nullptr);
    EXPECT_EQ(pLast->GetName(), CString("CH 14"));
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    EXPECT_EQ(pDPRam->GetDPRamParameter(1), 13);
    EXPECT_EQ(pDPRam->GetDPRamParameter(2), pLast->PhysicalToDAC(-2.0));
    EXPECT_EQ(pDPRam->GetDPRamParameter(214), 1);
    ASSERT_TRUE(Menu("View/Tessarel rear BNC outputs"));
    EXPECT_FALSE(Shows(ID_VIEW_TESSAREL_REAR_BNC));

    ASSERT_TRUE(Menu("View/Omicron Interface Settings"));
    EXPECT_TRUE(Shows(ID_OMICRON_GAINS_DLG));
    CTourControls omicron(GetDialogOmicronGains(), CDialogOmicronGains::CAPTION);
    // The bias range is titled by the name the bias output has in the program.
    EXPECT_TRUE(WaitFor("the bias range's title",
                        [&omicron] { return omicron.GetText(IDC_STATIC_OMICRON_UGAIN) == "Bias gain"; }));
    ASSERT_TRUE(omicron.Press(IDC_RADIO_OMICRON_UGAIN_2));
    ASSERT_NE(GetOmicronGains(), nullptr);
    EXPECT_DOUBLE_EQ(GetOmicronGains()->GetUGain(), 0.1);
    ASSERT_TRUE(omicron.Press(IDC_RADIO_OMICRON_UGAIN_1));
    EXPECT_DOUBLE_EQ(GetOmicronGains()->GetUGain(), 1.0);
    ASSERT_TRUE(Menu("View/Omicron Interface Settings"));
    EXPECT_FALSE(Shows(ID_OMICRON_GAINS_DLG));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_FALSE(Menu("View/Tessarel rear BNC outputs"));
}

TEST_F(AcquisitionBarsTour, TheDigitalGainsBarsButtonsTakeWhatIsTypedIntoTheRecord)
{
    std::ofstream(ProgramFolder() / "Ini" / "Zolt.ini", std::ios::app)
        << "[Digital Gains and Offsets]\n    Offset 1: 2\n    Gain 1: 4\n";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Digital Gains and Offsets"));
    ASSERT_TRUE(Shows(ID_VIEW_DIGITAL_GAINS_AND_OFFSETS));
    const DigitalGainsAndOffsetsData_t* pData = DAFrame()->GetDigitalGainsAndOffsetsData();
    ASSERT_NE(pData, nullptr);
    // The bar's buttons have no command of the frame's; the idle passes leave them usable.
    CTourControls bar(DAFrame()->m_pDialogDigitalGainsAndOffsets, "Digital Gains and Offsets (Inputs)");
    ASSERT_TRUE(bar.Type(IDC_EDIT_DIGITAL_GAIN0 + 3, "2.5"));
    EXPECT_DOUBLE_EQ(pData->gains[2], 1.0);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_UPDATE_VALUES));
    EXPECT_DOUBLE_EQ(pData->gains[2], 2.5);
    EXPECT_DOUBLE_EQ(pData->gains[1], 4.0);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_INIT_VALUES));
    EXPECT_DOUBLE_EQ(pData->gains[1], 1.0);
    EXPECT_DOUBLE_EQ(pData->gains[2], 1.0);
    EXPECT_DOUBLE_EQ(pData->offsets[1], 0.0);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(AcquisitionBarsTour, TheViewMenuHidesAnAcquisitionToolbarFromItsListAndEditsItsButtons)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = DAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_GT(pFrame->GetToolBars().GetSize(), 0);
    CZoltToolBar* pBar = pFrame->GetToolBars()[0];
    ASSERT_TRUE(pBar && pBar->IsWindowVisible());
    const QString strName = QString::fromUtf8(Title(pBar).GetString());
    // The list ticks each toolbar that shows; a box unticked hides its bar, ticked shows it.
    for (const bool bShown : {false, true})
    {
        OnDialog("Show Toolbars",
                 [&](CTourControls& dialog)
                 {
                     CWnd* pList = dialog.GetControl(IDC_FRAME_TLBARS);
                     auto* pWidget = pList ? qobject_cast<QListWidget*>(pList->GetWidget()) : nullptr;
                     ASSERT_NE(pWidget, nullptr) << "the dialog shows no list of toolbars";
                     const QList<QListWidgetItem*> items = pWidget->findItems(strName, Qt::MatchExactly);
                     ASSERT_EQ(items.size(), 1) << strName.toStdString();
                     EXPECT_EQ(items.front()->checkState(), bShown ? Qt::Unchecked : Qt::Checked);
                     items.front()->setCheckState(bShown ? Qt::Checked : Qt::Unchecked);
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("View/Toolbars..."));
        EXPECT_EQ(pBar->IsWindowVisible() != FALSE, bShown);
    }
    // One page per toolbar of the face; a button taken off its page leaves the bar at once.
    OnDialog("Edit ToolBar",
             [&](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CEditToolBarPropertySheet*>(sheet.GetWindow());
                 ASSERT_NE(pSheet, nullptr);
                 EXPECT_EQ(pSheet->GetPageCount(), pFrame->GetToolBars().GetSize());
                 CEditToolBarPage* pPage = pSheet->GetToolBarPage(0);
                 ASSERT_NE(pPage, nullptr);
                 pPage->SelectItem(0);
                 pPage->Toggle(true);
                 EXPECT_TRUE(pPage->IsItemMissing(0));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("View/Edit Toolbar..."));
    EXPECT_TRUE(pBar->IsButtonHidden(0));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
