#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "AcquisitionFrameBench.h"
#include "acquisition/GlobalAccessors.h"
#include "common/ProgramFolderTest.h"
#include "common/TestChannels.h"
#include "console/DialogInputChannels.h"
#include "console/DialogPageInputChannel.h"
#include "controls/NumericColorEdit.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/Tessarel.h"
#include "dsp/DspFirmware.h"
#include "foundation/ActionNames.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"

namespace
{
// One page over input 2 of the text-command unit without its link, the scripted board reading
// the inputs.
class DialogPageInputChannelTest : public AcquisitionFrameBench<ElectronicsTest>
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_pUnit = std::make_unique<CTessarel>();
        SetElectronics(m_pUnit.get());
    }
    void TearDown() override
    {
        if (m_pPage)
            m_pPage->DestroyWindow();
        m_pPage.reset();
        SetElectronics(nullptr);
        m_pUnit.reset();
        ElectronicsTest::TearDown();
    }
    void Open(int iPhysical)
    {
        m_pChannel = std::make_unique<CTestInputChannel>("Channel", 1, iPhysical);
        m_pPage = std::make_unique<CDialogPageInputChannel>(m_pChannel.get(), nullptr);
        ASSERT_TRUE(m_pPage->Create(IDD_DIALOG_PAGE_INPUT_CHANNEL));
    }
    // The board gives its readings as floats.
    void Reads(int iInput, int iReading)
    {
        std::vector<int> arrReadings(DSP_ALL_CHANNEL_VALUES, 0);
        arrReadings[iInput] = std::bit_cast<int>(static_cast<float>(iReading));
        m_pScriptedBoard->SetResponse(
            {DO_READ_ALL_M6701_INPUTS,
             true,
             0,
             {{CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, arrReadings), 5, 1}}});
    }

    std::unique_ptr<CTessarel> m_pUnit;
    std::unique_ptr<CTestInputChannel> m_pChannel;
    std::unique_ptr<CDialogPageInputChannel> m_pPage;
};

// The whole program during an acquisition on the simulated unit, with the input channels bar.
class InputChannelsBarTest : public ProgramFolderTest
{
};
} // namespace

TEST_F(DialogPageInputChannelTest, TheTuneProposesTheOffsetThatCancelsTheReadingAndSendsNothing)
{
    const struct
    {
        int iReading;
        bool bReversed;
        double lfShown;
        int iCode;
    } CASES[] = {// -5 V, and +5 V on a reversed channel.
                 {16384, false, -5.0, 1024},
                 {16384, true, 5.0, 3072},
                 // -9.9 V is held at -255/26 V first, then takes the nearest code, -9.8095703125 V.
                 {32440, false, -9.81, 39}};
    for (const auto& test : CASES)
    {
        Open(2);
        m_pChannel->SetReverse(test.bReversed);
        Reads(1, test.iReading);
        m_pUnit->SetInputOffsetCode(1, 2048);
        m_pPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_AUTOTUNE_OFFSET, BN_CLICKED), 0);
        EXPECT_EQ(m_pPage->GetOffsetEdit()->GetValue(), test.lfShown) << test.iReading;
        EXPECT_TRUE(m_pPage->GetOffsetEdit()->IsModified());
        EXPECT_EQ(m_pUnit->GetInputOffsetCode(1), 2048);
        m_pPage->WriteToUnit();
        EXPECT_EQ(m_pUnit->GetInputOffsetCode(1), test.iCode) << test.iReading;
        m_pPage->DestroyWindow();
    }
    // The ninth input has no offset on the unit.
    Open(9);
    EXPECT_EQ(m_pPage->GetOffsetEdit()->GetValue(), 0.0);
}

TEST_F(InputChannelsBarTest, AnOffsetEnteredOnAPageTakesTheNearestCodeAndTheBarSendsIt)
{
    WriteSimulatedHardwareIni();
    ASSERT_TRUE(StartProgram("InputChannelsBar"));
    CMainDAFrame* pFrame = m_pApp->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    CTessarel* pUnit = GetTessarel();
    ASSERT_NE(pUnit, nullptr);
    ASSERT_NE(pFrame->m_pDialogInputChannels, nullptr);
    CDialogPageInputChannel* pPage = pFrame->m_pDialogInputChannels->GetPage(2);
    ASSERT_NE(pPage, nullptr);
    CNumericColorEdit* pEdit = pPage->GetOffsetEdit();
    pEdit->SetWindowText("1.234");
    pEdit->Reformat();
    PumpPendingMessages();
    // 1.2353515625 V, shown in its three decimals.
    EXPECT_EQ(pEdit->GetValue(), 1.235);
    EXPECT_EQ(pUnit->GetInputOffsetCode(2), 2301);
    pFrame->FinishAcquisition();
}
