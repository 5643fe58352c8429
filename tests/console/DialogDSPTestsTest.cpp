#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "acquisition/DSPTests.h"
#include "acquisition/Feedback.h"
#include "console/DialogDSPTests.h"
#include "dsp/DspTestFixture.h"
#include "foundation/ActionNames.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The tests window over a scripted board whose paths are ideal apart from a 1 kHz low-pass.
class DialogDSPTestsTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        CScriptedDsp& board = InstallScriptedBoard();
        InstallMailbox();
        std::vector<int> arrRamp(CDSPTests::RAMP_POINTS);
        for (int i = 0; i < CDSPTests::RAMP_POINTS; ++i)
            arrRamp[i] = -32767 + static_cast<int>(std::lround(i * 65534.0 / (CDSPTests::RAMP_POINTS - 1)));
        std::vector<int> arrStep(CDSPTests::STEP_POINTS);
        const double lfTau = 1.0 / (2.0 * M_PI * 1000.0);
        for (int i = 0; i < CDSPTests::STEP_POINTS; ++i)
            arrStep[i] = static_cast<int>(
                std::lround(20000.0 * (-1.0 + 2.0 * std::exp(-i / board.GetMaxLoopFrequency() / lfTau))));
        for (const auto& [iAction, arrPayload] :
             {std::pair{DO_ANALOG_TEST_RAMP, arrRamp}, std::pair{DO_ANALOG_STEP_AT_HIGH_FREQUENCY, arrStep}})
            board.SetResponse(
                {iAction, true, 0, {{CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, arrPayload), 5, 1}}});
        ASSERT_TRUE(m_dialog.Create(IDD_DIALOG_DSP_TESTS));
        m_folder = m_dialog.GetEngine()->GetTestFolder().GetString();
        m_bFolderExisted = std::filesystem::exists(m_folder);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        m_dialog.DestroyWindow();
        std::error_code error;
        for (const char* pszName :
             {"RampICH00OCH00.cur", "StepAmplReduction-FreqICH01OCH00.cur", "StepICH01OCH00.cur"})
            std::filesystem::remove(m_folder / pszName, error);
        if (!m_bFolderExisted)
            std::filesystem::remove(m_folder, error);
        DspTest::TearDown();
    }
    CString Text(int nID) const
    {
        CString text;
        m_dialog.GetDlgItemText(nID, text);
        return text;
    }

    CDialogDSPTests m_dialog;
    std::filesystem::path m_folder;
    bool m_bFolderExisted = false;
};

TEST_F(DialogDSPTestsTest, ARowShowsItsNumbersAndRedOutsideTheirRanges)
{
    m_dialog.SendMessage(WM_COMMAND, IDC_CHANNEL1_RAMP_TEST, 0);
    EXPECT_EQ(Text(IDC_STATIC_CHANNEL1_GAIN), "1.000");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "RampICH00OCH00.cur"));
    EXPECT_EQ(Text(IDC_STATIC_CHANNEL1_OFFSET), "0.000");
    EXPECT_EQ(Text(IDC_STATIC_CHANNEL1_RESULT2), "1.0 KHz");
    EXPECT_EQ(m_dialog.GetResultColour(IDC_STATIC_CHANNEL1_GAIN), CLR_INVALID);
    EXPECT_EQ(m_dialog.GetResultColour(IDC_STATIC_CHANNEL1_RESULT), CLR_INVALID);
    EXPECT_EQ(m_dialog.GetResultColour(IDC_STATIC_CHANNEL1_RESULT2), CDialogDSPTests::OUT_OF_RANGE_COLOUR);
    // The other rows are empty and uncoloured.
    EXPECT_EQ(Text(IDC_STATIC_CHANNEL1_GAIN + 1), "");
    EXPECT_EQ(m_dialog.GetResultColour(IDC_STATIC_CHANNEL1_GAIN + 1), CLR_INVALID);

    const struct
    {
        int nID;
        const char* pszText;
        bool bRed;
    } CASES[] = {
        {IDC_STATIC_CHANNEL1_RESULT + 3, "100.900", false},
        {IDC_STATIC_CHANNEL1_RESULT + 3, "101.000", true},
        {IDC_STATIC_CHANNEL1_GAIN + 3, "1.030", false},
        {IDC_STATIC_CHANNEL1_GAIN + 3, "1.031", true},
        {IDC_STATIC_CHANNEL1_GAIN + 3, "0.969", true},
        {IDC_STATIC_CHANNEL1_OFFSET + 3, "-100.500", false},
        {IDC_STATIC_CHANNEL1_OFFSET + 3, "-101.000", true},
        {IDC_STATIC_CHANNEL1_RESULT2 + 3, "22.9 KHz", false},
        {IDC_STATIC_CHANNEL1_RESULT2 + 3, "17.9 KHz", true},
    };
    for (const auto& test : CASES)
    {
        m_dialog.SetDlgItemText(test.nID, test.pszText);
        EXPECT_EQ(m_dialog.GetResultColour(test.nID) == CDialogDSPTests::OUT_OF_RANGE_COLOUR, test.bRed)
            << test.pszText;
    }
}

TEST_F(DialogDSPTestsTest, TheZRowStopsWhenTheFeedbackStaysOn)
{
    CFeedback feedback;
    SetFeedback(&feedback);
    SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDNO; });
    m_dialog.SendMessage(WM_COMMAND, IDC_CHANNEL1_RAMP_TEST + 2, 0);
    EXPECT_EQ(Text(IDC_STATIC_CHANNEL1_GAIN + 2), "");
    EXPECT_EQ(Text(IDC_STATIC_CHANNEL1_RESULT2 + 2), "");
    SetFeedback(nullptr);
}
} // namespace
