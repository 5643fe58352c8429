#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "AcquisitionFrameBench.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/GlobalAccessors.h"
#include "common/LogLines.h"
#include "common/ProgramFolderTest.h"
#include "console/DialogInputChannels.h"
#include "console/DialogInputGainsAndOffsets.h"
#include "console/DialogPageInputChannel.h"
#include "console/MainDAFrame.h"
#include "controls/CustomTabCtrl.h"
#include "controls/NumericColorEdit.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/Tessarel.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Rounding.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
// As the user types the text and presses Enter.
void Type(CNumericColorEdit* pEdit, const char* pszText)
{
    pEdit->SetWindowText(pszText);
    pEdit->Reformat();
    PumpPendingMessages();
}

// The dialog over the text-command unit without its link (its members still change), the scripted
// board behind the mailbox and the frame's broadcasts recorded.
class DialogInputGainsAndOffsetsTest : public AcquisitionFrameBench<ElectronicsTest>
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_pUnit = std::make_unique<CTessarel>();
        for (int i = 0; i < TESSAREL_INPUTS; ++i)
        {
            m_pUnit->SetInputGainCode(i, 26);
            m_pUnit->SetInputOffsetCode(i, 2048);
        }
        SetElectronics(m_pUnit.get());
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        SetElectronics(nullptr);
        m_pUnit.reset();
        ElectronicsTest::TearDown();
    }
    void Open()
    {
        m_pDialog = std::make_unique<CDialogInputGainsAndOffsets>();
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_INPUT_GAINS_AND_OFFSETS));
        m_pDialog->ShowWindow(SW_SHOW);
    }
    void Command(UINT nID) { m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    bool IsEnabled(UINT nID) const { return m_pDialog->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled(); }

    std::unique_ptr<CTessarel> m_pUnit;
    std::unique_ptr<CDialogInputGainsAndOffsets> m_pDialog;
};

TEST_F(DialogInputGainsAndOffsetsTest, TheEditsShowTheUnitAndOfferEveryGainCode)
{
    m_pUnit->SetInputGainCode(1, 52);
    m_pUnit->SetInputOffsetCode(7, 2355);
    Open();
    CString strTitle;
    m_pDialog->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Input gains and offsets");
    EXPECT_EQ(m_pDialog->GetGainEdit(1)->GetValue(), 2.0);
    // Shown in 3 decimals, each of them one code.
    EXPECT_EQ(m_pDialog->GetOffsetEdit(7)->GetValue(), 1.499);
    EXPECT_FALSE(m_pDialog->GetOffsetEdit(7)->IsModified());
    EXPECT_EQ(m_pDialog->GetOffsetEdit(7)->GetDlgCtrlID(), 3535 + 4 * 7);
    EXPECT_EQ(m_pDialog->GetGainEdit(7)->GetDlgCtrlID(), 3533 + 4 * 7);
    CNumericColorEdit* pGain = m_pDialog->GetGainEdit(0);
    // The gains of codes 0 to 255, in 2 decimals: the largest is 255/26.
    EXPECT_EQ(pGain->GetNearestAllowedValue(100.0), 9.81);
    EXPECT_EQ(RoundToNearestInt(pGain->GetNearestAllowedValue(100.0) * 26.0), 255);
    EXPECT_EQ(pGain->GetNearestAllowedValue(-1.0), 0.0);
    EXPECT_EQ(RoundToNearestInt(pGain->GetNearestAllowedValue(2.03) * 26.0), 53);
    EXPECT_EQ(m_pDialog->GetOffsetEdit(0)->GetMinimum(), -10.0);
    EXPECT_NEAR(m_pDialog->GetOffsetEdit(0)->GetMaximum(), 9.9951171875, 0.001);

    // Another panel changed the unit: the dialog follows.
    m_pUnit->SetInputGainCode(3, 78);
    m_pDialog->SendMessage(WM_INPUT_GAIN_CHANGED, 0, 0);
    EXPECT_EQ(m_pDialog->GetGainEdit(3)->GetValue(), 3.0);
}

TEST_F(DialogInputGainsAndOffsetsTest, AnEnteredOffsetTakesTheNearestCodeAndEverythingIsSent)
{
    Open();
    const struct
    {
        const char* pszTyped;
        double lfShown;
        int iCode;
    } CASES[] = {{"0.002", 0.0, 2048}, {"0.0037", 0.005, 2049}, {"-0.3", -0.298, 1987}};
    for (const auto& test : CASES)
    {
        m_pUnit->SetInputOffsetCode(4, 1000);
        Type(m_pDialog->GetOffsetEdit(4), test.pszTyped);
        EXPECT_EQ(m_pDialog->GetOffsetEdit(4)->GetValue(), test.lfShown) << test.pszTyped;
        EXPECT_EQ(m_pUnit->GetInputOffsetCode(4), test.iCode) << test.pszTyped;
    }
    // Enter sends every edit, the gains too, and tells the panels.
    m_pDialog->GetGainEdit(6)->SetValue(2.0);
    Type(m_pDialog->GetOffsetEdit(0), "1");
    EXPECT_EQ(m_pUnit->GetInputGainCode(6), 52);
    EXPECT_FALSE(m_pDialog->GetGainEdit(6)->IsModified());
    EXPECT_EQ(BroadcastsOf(WM_INPUT_GAIN_CHANGED).size(), 4u);
}

TEST_F(DialogInputGainsAndOffsetsTest, ScrollingStepsToACodeAndSendsNothing)
{
    Open();
    CNumericColorEdit* pOffset = m_pDialog->GetOffsetEdit(2);
    pOffset->Step(true);
    m_pDialog->SendMessage(WM_NUMERIC_SCROLLED, 0, reinterpret_cast<LPARAM>(pOffset));
    // 0.1 V is no code: the nearest is 20 codes up, 0.09765625 V.
    EXPECT_EQ(pOffset->GetValue(), 0.098);
    EXPECT_EQ(m_pUnit->GetInputOffsetCode(2), 2048);
    EXPECT_TRUE(BroadcastsOf(WM_INPUT_GAIN_CHANGED).empty());
}

TEST_F(DialogInputGainsAndOffsetsTest, AutotuneProposesOffsetsThatCancelTheReadings)
{
    // Input 2 reads 0.3 V; input 3 reads 7 V over an offset of -5 V, which would ask for -12 V.
    // The board gives its readings as floats.
    std::vector<int> arrReadings(DSP_ALL_CHANNEL_VALUES, 0);
    arrReadings[1] = std::bit_cast<int>(983.0f);
    arrReadings[2] = std::bit_cast<int>(22938.0f);
    m_pUnit->SetInputOffsetCode(2, 1024);
    m_pScriptedBoard->SetResponse({DO_READ_ALL_M6701_INPUTS,
                                   true,
                                   0,
                                   {{CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, arrReadings), 5, 1}}});
    Open();
    Command(IDC_BUTTON_CALCULATE_OFFSETS);
    // -0.2978515625 V, code 1987.
    EXPECT_EQ(m_pDialog->GetOffsetEdit(1)->GetValue(), -0.298);
    // Held at -255/26 V first: code 39 (-9.8095703125 V), not the converter's end.
    EXPECT_EQ(m_pDialog->GetOffsetEdit(2)->GetValue(), -9.81);
    EXPECT_EQ(m_pDialog->GetOffsetEdit(0)->GetValue(), 0.0);
    EXPECT_TRUE(m_pDialog->GetOffsetEdit(1)->IsModified());
    // Proposed only: the unit keeps its offsets until Update.
    EXPECT_EQ(m_pUnit->GetInputOffsetCode(1), 2048);
    Command(IDC_BUTTON_UPDATE);
    EXPECT_EQ(m_pUnit->GetInputOffsetCode(1), 1987);
    EXPECT_EQ(m_pUnit->GetInputOffsetCode(2), 39);

    // The proposals themselves, before the edits round them; a reversed channel's reading counts
    // the other way.
    EXPECT_EQ(CDialogInputGainsAndOffsets::ProposeOffset(0.0, 983, false), -0.2978515625);
    EXPECT_EQ(CDialogInputGainsAndOffsets::ProposeOffset(0.0, 983, true), 0.2978515625);
    EXPECT_EQ(CDialogInputGainsAndOffsets::ProposeOffset(-5.0, 22938, false), (39 - 2048) * 10.0 / 2048.0);
}

TEST_F(DialogInputGainsAndOffsetsTest, WithoutAReadingNothingIsProposed)
{
    CScriptedDsp::Options_t options;
    options.dwResponseTimeoutMs = 200;
    CScriptedDsp deaf(options);
    ASSERT_EQ(deaf.Open(), 0);
    deaf.SetResponse({DO_READ_ALL_M6701_INPUTS, false, 0, {}});
    SetDsp(&deaf);
    Open();
    m_pDialog->GetOffsetEdit(1)->SetValue(1.0);
    Command(IDC_BUTTON_CALCULATE_OFFSETS);
    SetDsp(m_pScriptedBoard.get());
    EXPECT_EQ(m_pDialog->GetOffsetEdit(1)->GetValue(), 1.0);
    EXPECT_TRUE(LogContains("[CDialogInputGainsAndOffsets::OnAutotuneOffsets] 0 of 8 inputs were read"));
}

TEST_F(DialogInputGainsAndOffsetsTest, DefaultResetsTheUnitAndThePhotodiodeTuneHoldsInputOne)
{
    m_pUnit->SetInputGainCode(5, 104);
    m_pUnit->SetInputOffsetCode(5, 3000);
    Open();
    Command(IDC_BUTTON_DEFAULT);
    EXPECT_EQ(m_pUnit->GetInputGainCode(5), 26);
    EXPECT_EQ(m_pUnit->GetInputOffsetCode(5), 2048);
    EXPECT_EQ(m_pDialog->GetGainEdit(5)->GetValue(), 4.0);

    m_pDialog->SendMessage(WM_PHOTODIODE_TUNE, 1, 0);
    for (UINT nID : {3533u, 3534u, 3535u, 3536u, IDC_BUTTON_CALCULATE_OFFSETS, IDC_BUTTON_UPDATE})
        EXPECT_FALSE(IsEnabled(nID)) << nID;
    EXPECT_TRUE(IsEnabled(3537));
    EXPECT_TRUE(IsEnabled(IDC_BUTTON_DEFAULT));
    m_pDialog->SendMessage(WM_PHOTODIODE_TUNE, 2, 0);
    EXPECT_TRUE(IsEnabled(3533));
    EXPECT_TRUE(IsEnabled(IDC_BUTTON_UPDATE));
}

TEST_F(DialogInputGainsAndOffsetsTest, WithoutTheUnitNothingMoves)
{
    SetElectronics(nullptr);
    Open();
    Command(IDC_BUTTON_UPDATE);
    Command(IDC_BUTTON_DEFAULT);
    EXPECT_TRUE(BroadcastsOf(WM_INPUT_GAIN_CHANGED).empty());
    EXPECT_EQ(m_pUnit->GetInputGainCode(0), 26);
}

// The program on the simulated board and the text-command unit's simulation: the frame's input
// panels.
class InputPanelsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        ASSERT_TRUE(StartProgram("InputPanels"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pUnit = GetTessarel();
        ASSERT_NE(m_pUnit, nullptr);
        m_pBar = m_pFrame->m_pDialogInputChannels;
        ASSERT_NE(m_pBar, nullptr);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    void Command(CWnd* pWnd, UINT nID) { pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

    CMainDAFrame* m_pFrame = nullptr;
    CTessarel* m_pUnit = nullptr;
    CDialogInputChannels* m_pBar = nullptr;
};

TEST_F(InputPanelsTest, TheBarsPagesWriteTheirInputsAndEveryPanelFollows)
{
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Input channels");
    ASSERT_EQ(m_pBar->GetTabs()->GetPageCount(), TESSAREL_INPUTS);
    // Without a real board the tabs name the inputs.
    EXPECT_EQ(m_pBar->GetTabs()->GetItemText(1), "Channel 2");
    CDialogPageInputChannel* pPage = m_pBar->GetPage(1);
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(pPage->GetChannel(), nullptr);

    m_pFrame->SendMessage(WM_COMMAND, ID_DIALOG_INPUT_GAINS_AND_OFFSETS, 0);
    CDialogInputGainsAndOffsets* pDialog = m_pFrame->m_pDialogInputGainsAndOffsets;
    ASSERT_NE(pDialog, nullptr);
    EXPECT_TRUE(pDialog->IsWindowVisible());

    pPage->GetGainEdit()->SetValue(2.0);
    pPage->GetOffsetEdit()->SetValue(1.5);
    Command(m_pBar, IDC_BUTTON_UPDATE_INPUT_PARAMETERS);
    EXPECT_EQ(m_pUnit->GetInputGainCode(1), 52);
    EXPECT_DOUBLE_EQ(m_pUnit->GetInputOffset(1), CTessarel::RoundInputOffset(1.5));
    EXPECT_FALSE(pPage->GetGainEdit()->IsModified());
    // The broadcast reached the open dialog.
    EXPECT_EQ(pDialog->GetGainEdit(1)->GetValue(), 2.0);

    // Its Update reaches the bar's pages the same way.
    pDialog->GetOffsetEdit(4)->SetValue(-2.5);
    Command(pDialog, IDC_BUTTON_UPDATE);
    EXPECT_EQ(m_pBar->GetPage(4)->GetOffsetEdit()->GetValue(), -2.5);

    // Close has the frame take it down.
    Command(pDialog, IDC_BUTTON_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(m_pFrame->m_pDialogInputGainsAndOffsets, nullptr);
    EXPECT_EQ(m_pFrame->m_arrayDialog.GetSize(), 0);
}
} // namespace
