#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <memory>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/DigitalGainsAndOffsets.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "common/ZoltAppTest.h"
#include "console/DialogDigitalGainsAndOffsets.h"
#include "console/DialogDigitalTest.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
constexpr int OFFSET_WORD = DPRAM_FIRST_INT_PARAMETER + 194;
constexpr int GAIN_WORD = DPRAM_FIRST_FLOAT_PARAMETER + 49;
constexpr int DIGITAL_WORD = DPRAM_FIRST_INT_PARAMETER + 1;

// The program started on the simulated hardware with some stored corrections; the bar's board is
// then a scripted one, so that what the bar sends is seen.
class DialogDigitalGainsAndOffsetsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini", std::ios::app)
            << "[Digital Gains and Offsets]\n    Offset 1: 2\n    Gain 1: 4\n";
        RecordMessageBoxes(&m_arrBoxes);
        ASSERT_TRUE(StartProgram("DialogDigitalGainsAndOffsets"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pBar = m_pFrame->m_pDialogDigitalGainsAndOffsets;
        ASSERT_NE(m_pBar, nullptr);
        m_pData = m_pFrame->GetDigitalGainsAndOffsetsData();
        ASSERT_NE(m_pData, nullptr);
        m_pSimulated = GetDsp();
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
    }
    void TearDown() override
    {
        if (m_pSimulated)
            SetDsp(m_pSimulated);
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    void Command(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    // As the user types the text and presses Enter.
    void Type(CNumericColorEdit* pEdit, const char* pszText)
    {
        pEdit->SetWindowText(pszText);
        pEdit->Reformat();
        PumpPendingMessages();
    }

    CMainDAFrame* m_pFrame = nullptr;
    CDialogDigitalGainsAndOffsets* m_pBar = nullptr;
    DigitalGainsAndOffsetsData_t* m_pData = nullptr;
    CDsp* m_pSimulated = nullptr;
    CScriptedDsp m_board;
    std::vector<CString> m_arrBoxes;
};

TEST_F(DialogDigitalGainsAndOffsetsTest, TheBarShowsTheStoredCorrectionUnderItsNames)
{
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Digital Gains and Offsets (Inputs)");
    EXPECT_EQ(m_pBar->GetOffsetEdit(1)->GetValue(), 2.0);
    EXPECT_EQ(m_pBar->GetGainEdit(1)->GetValue(), 4.0);
    EXPECT_EQ(m_pBar->GetOffsetEdit(0)->GetValue(), 0.0);
    EXPECT_EQ(m_pBar->GetGainEdit(15)->GetValue(), 1.0);
    EXPECT_EQ(m_pBar->GetOffsetEdit(3)->GetDlgCtrlID(), static_cast<int>(IDC_EDIT_DIGITAL_OFFSET0 + 4));
    EXPECT_EQ(m_pBar->GetGainEdit(15)->GetDlgCtrlID(), static_cast<int>(IDC_EDIT_DIGITAL_GAIN0 + 16));
    EXPECT_NE(m_pBar->GetDlgItem(static_cast<int>(IDC_SCROLLBAR_DIGITAL_GAIN0 + 16)), nullptr);
    EXPECT_EQ(m_pBar->GetOffsetEdit(0)->GetMaximum(), 9.99);
    EXPECT_EQ(m_pBar->GetGainEdit(0)->GetMinimum(), -200.0);

    // The frame's command shows and hides it.
    m_pFrame->ShowWindow(SW_SHOW);
    PumpPendingMessages();
    EXPECT_FALSE(m_pBar->IsWindowVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, 0);
    PumpPendingMessages();
    EXPECT_TRUE(m_pBar->IsWindowVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, 0);
    PumpPendingMessages();
    EXPECT_FALSE(m_pBar->IsWindowVisible());
}

TEST_F(DialogDigitalGainsAndOffsetsTest, InitValuesSendsZeroOffsetsAndUnitGainsOnce)
{
    Command(IDC_BUTTON_INIT_VALUES);
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        EXPECT_EQ(m_pData->offsets[i], 0.0) << i;
        EXPECT_EQ(m_pData->gains[i], 1.0) << i;
        EXPECT_FALSE(m_pBar->GetGainEdit(i)->IsModified()) << i;
        // The board's words start at 0: only the gains are new to it.
        EXPECT_EQ(m_board.CountTransfers(GAIN_WORD + i, std::bit_cast<int>(1.0f)), 1) << i;
        EXPECT_EQ(GetDPRam()->GetDPRamParameter(194 + i), 0) << i;
    }
    EXPECT_EQ(m_board.CountTransfers(DPRAM_WORD_ACTION, DO_PAUSE_DSP), 1);
    EXPECT_EQ(m_board.CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_DIGITAL_GAINS_AND_OFFSETS), 1);
}

TEST_F(DialogDigitalGainsAndOffsetsTest, AnEditedValueGoesAloneIntoTheRecordWithinItsLimits)
{
    CNumericColorEdit* pOffset = m_pBar->GetOffsetEdit(2);
    Type(pOffset, "12");
    EXPECT_EQ(pOffset->GetValue(), 9.99);
    EXPECT_EQ(m_pData->offsets[2], 9.99);
    EXPECT_FALSE(pOffset->IsModified());
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), "Offset 3 too big. We will adjust to the maximum allowed");
    EXPECT_EQ(m_board.CountTransfers(OFFSET_WORD + 2, 32735), 1);
    // What the other rows show but was not entered stays out of the record.
    m_pBar->GetGainEdit(6)->SetValue(7.0);
    Type(m_pBar->GetGainEdit(5), "-3");
    EXPECT_EQ(m_pData->gains[5], -3.0);
    EXPECT_EQ(m_pData->gains[6], 1.0);
    EXPECT_EQ(m_board.CountTransfers(GAIN_WORD + 5, std::bit_cast<int>(-3.0f)), 1);
    EXPECT_EQ(m_board.CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_DIGITAL_GAINS_AND_OFFSETS), 2);
    // Update Values takes every row.
    Command(IDC_BUTTON_UPDATE_VALUES);
    EXPECT_EQ(m_pData->gains[6], 7.0);
    EXPECT_EQ(m_pData->offsets[1], 2.0);
}

// The test dialog over a scripted board, older or networked, and a control unit that keeps the
// words it is given.
class CDigitalOutputsUnit : public CElectronics
{
public:
    void SetDigitalOutputs(int iWord) override { m_arrWords.push_back(iWord); }
    std::vector<int> m_arrWords;
};

class DialogDigitalTestTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        RecordMessageBoxes(&m_arrBoxes);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        SetElectronics(&m_unit);
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        SetElectronics(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        m_pBoard.reset();
        SetMessageBoxTestHook({});
        ZoltAppTest::TearDown();
    }
    void Open(bool bNetworked)
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        CScriptedDsp::Options_t options;
        options.bIsC6678 = bNetworked;
        SetDsp(nullptr);
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        m_pDialog = std::make_unique<CDialogDigitalTest>();
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_DIGITAL_TEST));
    }
    void Command(UINT nID) { m_pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Choose(UINT nRadio)
    {
        m_pDialog->CheckDlgButton(IDC_RADIO_TEST_DIGITAL_DSP,
                                  nRadio == IDC_RADIO_TEST_DIGITAL_DSP ? BST_CHECKED : BST_UNCHECKED);
        m_pDialog->CheckDlgButton(IDC_RADIO_TEST_DIGITAL_TESSAREL,
                                  nRadio == IDC_RADIO_TEST_DIGITAL_TESSAREL ? BST_CHECKED : BST_UNCHECKED);
        Command(nRadio);
    }
    CString Text() const
    {
        CString strText;
        m_pDialog->GetDlgItemText(IDC_EDIT_DIGITAL_TEST, strText);
        return strText;
    }

    CMicro m_micro;
    CDPRam m_dpram;
    CDigitalOutputsUnit m_unit;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    std::unique_ptr<CDialogDigitalTest> m_pDialog;
    std::vector<CString> m_arrBoxes;
};

TEST_F(DialogDigitalTestTest, ApplyWritesTheWordAsEachBoardTakesIt)
{
    const struct
    {
        bool bNetworked;
        const char* pszInitial;
        int iWord;
    } CASES[] = {{false, "000000", 0xFF00}, {true, "00000000", 0xFF}};
    for (const auto& test : CASES)
    {
        Open(test.bNetworked);
        EXPECT_EQ(Text(), test.pszInitial);
        EXPECT_EQ(m_pDialog->IsDlgButtonChecked(IDC_RADIO_TEST_DIGITAL_DSP), static_cast<UINT>(BST_CHECKED));
        m_pDialog->SetDlgItemText(IDC_EDIT_DIGITAL_TEST, "FF");
        Command(IDC_BUTTON_DIGITAL_APPLY);
        EXPECT_EQ(m_pBoard->CountTransfers(DIGITAL_WORD, test.iWord), 1) << test.bNetworked;
        const int iSet = m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNAL);
        EXPECT_GT(iSet, m_pBoard->FindTransfer(DIGITAL_WORD, test.iWord));
        EXPECT_LT(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_NOTHING),
                  m_pBoard->FindTransfer(DIGITAL_WORD, test.iWord));
    }
    EXPECT_TRUE(m_unit.m_arrWords.empty());
}

TEST_F(DialogDigitalTestTest, PortBGoesToTheUnitAndLeavesNoInputsToRead)
{
    Open(false);
    CWnd* pRead = m_pDialog->GetDlgItem(IDC_BUTTON_READ_INPUTS);
    EXPECT_TRUE(pRead->IsWindowEnabled());
    Choose(IDC_RADIO_TEST_DIGITAL_TESSAREL);
    EXPECT_FALSE(pRead->IsWindowEnabled());
    m_pDialog->SetDlgItemText(IDC_EDIT_DIGITAL_TEST, "1a2");
    Command(IDC_BUTTON_DIGITAL_APPLY);
    EXPECT_EQ(m_unit.m_arrWords, std::vector<int>{0x1A2});
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNAL), 0);
    // A text that is no number sends nothing anywhere.
    m_pDialog->SetDlgItemText(IDC_EDIT_DIGITAL_TEST, "G1");
    Command(IDC_BUTTON_DIGITAL_APPLY);
    EXPECT_EQ(m_unit.m_arrWords.size(), 1u);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), "The value must be a hexadecimal number.");
    Choose(IDC_RADIO_TEST_DIGITAL_DSP);
    EXPECT_TRUE(pRead->IsWindowEnabled());
}

TEST_F(DialogDigitalTestTest, ReadInputsShowsTheBoardsWordInHexadecimal)
{
    Open(true);
    m_pBoard->SendWord(DPRAM_FIRST_INT_PARAMETER, 0xAB);
    ASSERT_TRUE(m_pBoard->WaitUntil([this] { return m_dpram.GetDPRamParameter(0) == 0xAB; }, 5000));
    Command(IDC_BUTTON_READ_INPUTS);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_GET_DIGITAL_SIGNAL), 1);
    ASSERT_FALSE(m_arrBoxes.empty());
    EXPECT_EQ(m_arrBoxes.back(), "Read value (hex): 00AB");
    // Without a board there is no value to show.
    m_arrBoxes.clear();
    SetDsp(nullptr);
    Command(IDC_BUTTON_READ_INPUTS);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes.back(), "The DSP did not answer.");
}
} // namespace
