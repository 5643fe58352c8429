#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "acquisition/HeadSettings.h"
#include "common/MessageBoxRecorder.h"
#include "console/DialogDSPCalibration.h"
#include "controls/NumericColorEdit.h"
#include "devices/CommonLockIn.h"
#include "devices/DummyElectronics.h"
#include "devices/LockIn.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspTestFixture.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The calibration window over a scripted board (fixed point of 1/256) that answers every read of
// the channels with the same words.
class DialogDSPCalibrationTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = 500;
        m_pBoard = &InstallScriptedBoard(options);
        InstallMailbox();
        RecordMessageBoxes(&m_arrTexts);
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        SetHeadSettings(nullptr);
        SetElectronics(nullptr);
        SetMessageBoxTestHook({});
        DspTest::TearDown();
    }
    void Answer(int iAction, const std::vector<int>& arrWords)
    {
        m_pBoard->SetResponse(
            {iAction, true, 0, {{CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, arrWords), 5, 1}}});
    }
    void Open(int iMode)
    {
        m_pDialog = std::make_unique<CDialogDSPCalibration>(iMode);
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_DSP_INPUTS_AND_OUTPUTS));
        m_pDialog->ShowWindow(SW_SHOW);
    }
    CString Text(int nID) const
    {
        CString text;
        m_pDialog->GetDlgItemText(nID, text);
        return text;
    }
    // The words of the one block of corrections sent.
    std::vector<int> SentWords() const
    {
        const std::vector<BYTE> arrRaw = m_pBoard->GetRawData();
        std::vector<int> arrWords(arrRaw.size() / sizeof(int));
        std::memcpy(arrWords.data(), arrRaw.data(), arrWords.size() * sizeof(int));
        return arrWords;
    }
    void Click(int nID) { m_pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0); }

    CScriptedDsp* m_pBoard = nullptr;
    std::unique_ptr<CDialogDSPCalibration> m_pDialog;
    std::vector<CString> m_arrTexts;
};

TEST_F(DialogDSPCalibrationTest, OffsetsShowInMillivoltsAndGoBackAsDACUnits)
{
    std::vector<int> arrWords(DSP_ALL_CHANNEL_VALUES, 0);
    arrWords[0] = 3;
    arrWords[18] = -33;
    Answer(DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS, arrWords);
    Open(CDialogDSPCalibration::MODE_OFFSETS);
    CString caption;
    m_pDialog->GetWindowText(caption);
    EXPECT_EQ(caption, "DSP Offsets");
    // 3 x 10 / 32768 V and -33 units, to one decimal of mV.
    EXPECT_DOUBLE_EQ(m_pDialog->GetInputEdit(0)->GetValue(), 0.9);
    EXPECT_DOUBLE_EQ(m_pDialog->GetOutputEdit(0)->GetValue(), -10.1);
    EXPECT_EQ(Text(IDC_STATIC_DSP_INPUT1), "CH 1 (mV):");
    EXPECT_EQ(Text(IDC_STATIC_DSP_OUTPUT1 + 3), "Bias (mV):");
    EXPECT_EQ(Text(IDC_STATIC_DSP_OUTPUT1 + 15), "CH 16 (mV):");
    EXPECT_EQ(m_pDialog->IsDlgButtonChecked(IDC_CHECK_DSP_INPUT1 + 7), BST_CHECKED);
    EXPECT_TRUE(m_pDialog->GetDlgItem(IDC_CHECK_DSP_INPUT1 + 7)->IsWindowVisible());

    // 1.0 mV is 3.28 units, sent as 3; far beyond the converter it is its end.
    m_pDialog->GetInputEdit(0)->SetValue(1.0);
    m_pDialog->GetInputEdit(1)->SetValue(20000.0);
    m_pBoard->ClearTransfers();
    Click(IDC_BUTTON_DSP_UPDATE);
    const std::vector<int> arrSent = SentWords();
    ASSERT_EQ(arrSent.size(), 32u);
    EXPECT_EQ(arrSent[0], 3);
    EXPECT_EQ(arrSent[1], 32767);
    EXPECT_EQ(arrSent[16], -33);
    EXPECT_EQ(m_pBoard->GetOffset(0), 3);
    EXPECT_EQ(m_pBoard->GetOffset(16), -33);
    EXPECT_LT(m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER),
              m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_OFFSETS_FLASH));
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_GAINS_FLASH), 0);
    // The board's values are read again afterwards.
    EXPECT_DOUBLE_EQ(m_pDialog->GetInputEdit(0)->GetValue(), 0.9);
}

TEST_F(DialogDSPCalibrationTest, GainsHideTheTuningAndStayWithinTheBoardsRange)
{
    std::vector<int> arrWords(DSP_ALL_CHANNEL_VALUES, 256);
    // 1.95 and 0.05 in the board's fixed point, out of the range of this board.
    arrWords[0] = 500;
    arrWords[18] = 13;
    Answer(DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS, arrWords);
    Open(CDialogDSPCalibration::MODE_GAINS);
    EXPECT_DOUBLE_EQ(m_pDialog->GetInputEdit(0)->GetValue(), 1.9);
    EXPECT_DOUBLE_EQ(m_pDialog->GetOutputEdit(0)->GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(m_pDialog->GetInputEdit(1)->GetValue(), 1.0);
    EXPECT_EQ(Text(IDC_STATIC_DSP_OUTPUT1), "X:");
    EXPECT_EQ(Text(IDC_STATIC_DSP_INPUT1 + 4), "CH 5:");
    for (const int nID : {IDC_CHECK_DSP_INPUT1, IDC_CHECK_DSP_OUTPUT1 + 15, IDC_BUTTON_DSP_AUTOTUNE_INPUTS,
                          IDC_BUTTON_DSP_AUTOTUNE_OUTPUTS, IDC_BUTTON_DSP_SELECT_ALL_INPUTS,
                          IDC_BUTTON_DSP_SELECT_NONE_OUTPUTS})
        EXPECT_FALSE(m_pDialog->GetDlgItem(nID)->IsWindowVisible()) << nID;
    EXPECT_TRUE(m_pDialog->GetDlgItem(IDC_BUTTON_DSP_UPDATE)->IsWindowVisible());

    m_pBoard->ClearTransfers();
    Click(IDC_BUTTON_DSP_UPDATE);
    const std::vector<int> arrSent = SentWords();
    ASSERT_EQ(arrSent.size(), 32u);
    EXPECT_EQ(arrSent[0], static_cast<int>(1.9f * 256.0f));
    EXPECT_EQ(arrSent[16], static_cast<int>(0.1f * 256.0f));
    EXPECT_EQ(arrSent[1], 256);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_GAINS_FLASH), 1);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_OFFSETS_FLASH), 0);
}

TEST_F(DialogDSPCalibrationTest, AutotuneWritesMinusTheReadingOfTheTickedChannels)
{
    std::vector<int> arrWords(DSP_ALL_CHANNEL_VALUES, 0);
    Answer(DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS, arrWords);
    Open(CDialogDSPCalibration::MODE_OFFSETS);
    m_pDialog->GetInputEdit(2)->SetValue(5.0);
    m_pDialog->GetOutputEdit(2)->SetValue(5.0);
    Click(IDC_BUTTON_DSP_SELECT_NONE_INPUTS);
    Click(IDC_BUTTON_DSP_AUTOTUNE_INPUTS);
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], "You must select at least one input channel");
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_READ_ALL_M6701_INPUTS), 0);

    // Inputs 1 and 3 read 328 units (about 100.1 mV), as floats; only input 3 is ticked.
    const float fReading = 328.0f;
    int iReading = 0;
    std::memcpy(&iReading, &fReading, sizeof iReading);
    std::vector<int> arrInputs(18, 0);
    arrInputs[0] = iReading;
    arrInputs[2] = iReading;
    Answer(DO_READ_ALL_M6701_INPUTS, arrInputs);
    m_pDialog->CheckDlgButton(IDC_CHECK_DSP_INPUT1 + 2, BST_CHECKED);
    Click(IDC_BUTTON_DSP_AUTOTUNE_INPUTS);
    const double lfReading = 328 * 10.0 / 32768.0 * 1000.0;
    EXPECT_NEAR(m_pDialog->GetInputEdit(2)->GetValue(), -lfReading, 0.05);
    EXPECT_DOUBLE_EQ(m_pDialog->GetInputEdit(0)->GetValue(), 0.0);

    // Outputs are measured through the input of the next number; with the correction on, the
    // current value is the base.
    m_pBoard->SetOffsetCorrection(TRUE);
    Click(IDC_BUTTON_DSP_SELECT_NONE_OUTPUTS);
    m_pDialog->CheckDlgButton(IDC_CHECK_DSP_OUTPUT1 + 2, BST_CHECKED);
    Click(IDC_BUTTON_DSP_AUTOTUNE_OUTPUTS);
    EXPECT_NEAR(m_pDialog->GetOutputEdit(2)->GetValue(), 5.0 - lfReading, 0.05);
    EXPECT_DOUBLE_EQ(m_pDialog->GetOutputEdit(0)->GetValue(), 0.0);

    // A board that gives no reading leaves every edit as it is.
    m_pBoard->SetNoEcho(DO_READ_ALL_M6701_INPUTS);
    Click(IDC_BUTTON_DSP_SELECT_ALL_INPUTS);
    Click(IDC_BUTTON_DSP_AUTOTUNE_INPUTS);
    EXPECT_DOUBLE_EQ(m_pDialog->GetInputEdit(0)->GetValue(), 0.0);
}

TEST_F(DialogDSPCalibrationTest, LabelsFollowTheHeadAndTheLockInBoards)
{
    CHeadSettings head;
    head.m_strType = HEAD_TYPE_SNOM;
    head.m_strApproach = "Omicron";
    SetHeadSettings(&head);
    CDummyElectronics unit;
    unit.SetLockInPresent(0, true);
    SetElectronics(&unit);
    Answer(DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS, std::vector<int>(DSP_ALL_CHANNEL_VALUES, 0));
    Open(CDialogDSPCalibration::MODE_OFFSETS);
    const struct
    {
        int nID;
        const char* pszText;
    } CASES[] = {
        {IDC_STATIC_DSP_INPUT1, "Normal F (mV):"},       {IDC_STATIC_DSP_INPUT1 + 2, "Sum (mV):"},
        {IDC_STATIC_DSP_INPUT1 + 11, "PLL Out (mV):"},   {IDC_STATIC_DSP_INPUT1 + 12, "CH 13 (mV):"},
        {IDC_STATIC_DSP_OUTPUT1 + 9, "SNOM Gain (mV):"}, {IDC_STATIC_DSP_OUTPUT1 + 14, "Freq. shift (mV):"},
        {IDC_STATIC_DSP_OUTPUT1 + 6, "Z Offset (mV):"},
    };
    for (const auto& test : CASES)
        EXPECT_EQ(Text(test.nID), test.pszText) << test.nID;

    // An STM head with a motor approach.
    m_pDialog->DestroyWindow();
    head.m_strType = HEAD_TYPE_STM;
    head.m_strApproach = "DC Motor";
    unit.SetLockInPresent(0, false);
    unit.SetLockInPresent(1, true);
    Open(CDialogDSPCalibration::MODE_OFFSETS);
    EXPECT_EQ(Text(IDC_STATIC_DSP_INPUT1), "Current (mV):");
    EXPECT_EQ(Text(IDC_STATIC_DSP_INPUT1 + 1), "CH 2 (mV):");
    EXPECT_EQ(Text(IDC_STATIC_DSP_INPUT1 + 12), "Ampl. in-2 (mV):");
    EXPECT_EQ(Text(IDC_STATIC_DSP_OUTPUT1 + 8), "Motor V (mV):");
    EXPECT_EQ(Text(IDC_STATIC_DSP_OUTPUT1 + 9), "CH 10 (mV):");
}
} // namespace

namespace
{
TEST_F(DialogDSPCalibrationTest, NothingReachesTheFlashBeforeTheBoardWasRead)
{
    m_pBoard->SetNoEcho(DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS);
    Open(CDialogDSPCalibration::MODE_OFFSETS);
    m_pBoard->ClearTransfers();
    Click(IDC_BUTTON_DSP_UPDATE);
    EXPECT_TRUE(m_pBoard->GetRawData().empty());
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_OFFSETS_FLASH), 0);
    EXPECT_EQ(CountLogLines("[CDialogDSPCalibration::OnUpdate] The channels were never read from the board: "
                            "nothing was sent"),
              1);
}
} // namespace

namespace
{
TEST_F(DialogDSPCalibrationTest, NewOffsetsReachTheLockInBoardsCorrections)
{
    CDummyElectronics unit;
    ASSERT_TRUE(unit.AddLockIn(0, std::make_unique<CLockIn>(0)));
    SetElectronics(&unit);
    CCommonLockIn* pLockIn = GetLockIn(0);
    ASSERT_NE(pLockIn, nullptr);
    pLockIn->SetXOffsetDSPGain(3.0f);
    std::vector<int> arrWords(DSP_ALL_CHANNEL_VALUES, 0);
    arrWords[pLockIn->GetXChannel()] = 20;
    arrWords[pLockIn->GetYChannel()] = -7;
    Answer(DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS, arrWords);
    Open(CDialogDSPCalibration::MODE_OFFSETS);
    Click(IDC_BUTTON_DSP_UPDATE);
    // 20 units read as 6.1 mV go back as 20 units.
    EXPECT_EQ(pLockIn->GetXOffsetDSPGain(), 0.0f);
    EXPECT_EQ(pLockIn->GetXOffsetDSPOffset(), 20.0f);
    EXPECT_EQ(pLockIn->GetYOffsetDSPGain(), 0.0f);
    EXPECT_EQ(pLockIn->GetYOffsetDSPOffset(), -7.0f);
}
} // namespace
