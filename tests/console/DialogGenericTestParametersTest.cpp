#include <gtest/gtest.h>

#include "console/DialogGenericTestParameters.h"
#include "controls/NumericColorEdit.h"
#include "dsp/DspTestFixture.h"
#include "foundation/ActionNames.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/win/Rect.h"

namespace
{
constexpr UINT BAR_ID = 0xE871;

// The bar on a frame over a scripted board.
class DialogGenericTestParametersTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_pBoard = &InstallScriptedBoard();
        InstallMailbox();
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Tests", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(
            m_bar.Create(m_pFrame, IDD_DIALOG_GENERIC_TEST_PARAMETERS, WS_VISIBLE | CBRS_TOP, BAR_ID));
        m_bar.InitToolTips();
        m_pBoard->ClearTransfers();
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_pFrame->DestroyWindow();
        DspTest::TearDown();
    }
    // The values the firmware's parameter words 0 to 2 were sent, in order.
    std::vector<std::pair<int, int>> ParameterWrites() const
    {
        std::vector<std::pair<int, int>> arrWrites;
        for (const auto& transfer : m_pBoard->GetTransfers())
            if (transfer.first >= 100 && transfer.first <= 102)
                arrWrites.push_back(transfer);
        return arrWrites;
    }

    CScriptedDsp* m_pBoard = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    CDialogGenericTestParameters m_bar;
};

TEST_F(DialogGenericTestParametersTest, OnlyTheFirstParameterShowsAndIsSentTruncated)
{
    CString text;
    m_bar.GetWindowText(text);
    EXPECT_EQ(text, "Generic Parameters");
    m_bar.GetDlgItemText(IDC_STATIC_GENERIC_PARAM_0, text);
    EXPECT_EQ(text, "Parameter 1");
    m_bar.GetDlgItemText(IDC_BUTTON_GENERIC_ACTION, text);
    EXPECT_EQ(text, "Action");
    EXPECT_TRUE(m_bar.GetEdit(0)->IsWindowVisible());
    for (const int nID : {IDC_EDIT_GENERIC_PARAM_1, IDC_EDIT_GENERIC_PARAM_2, IDC_STATIC_GENERIC_PARAM_1,
                          IDC_STATIC_GENERIC_PARAM_2})
        EXPECT_FALSE(m_bar.GetDlgItem(nID)->IsWindowVisible()) << nID;

    m_bar.GetEdit(0)->SetValue(12.9);
    m_bar.GetEdit(1)->SetValue(5.0);
    m_bar.GetEdit(2)->SetValue(6.0);
    m_bar.SendMessage(WM_COMMAND, IDC_BUTTON_GENERIC_ACTION, 0);
    EXPECT_EQ(m_bar.GetEdit(0)->GetAppliedValue(), 12.9);
    m_bar.GetEdit(0)->SetValue(-3.7);
    m_bar.SendMessage(WM_COMMAND, IDC_BUTTON_GENERIC_ACTION, 0);
    const std::vector<std::pair<int, int>> arrExpected = {{100, 12}, {100, -3}};
    EXPECT_EQ(ParameterWrites(), arrExpected);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_GENERIC_ACTION), 2);
}

TEST_F(DialogGenericTestParametersTest, AChangedValueIsAppliedAndSentAtOnce)
{
    m_bar.GetEdit(0)->SetValue(7.5);
    EXPECT_NE(m_bar.GetEdit(0)->GetAppliedValue(), 7.5);
    m_bar.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(m_bar.GetEdit(0)));
    EXPECT_EQ(m_bar.GetEdit(0)->GetAppliedValue(), 7.5);
    const std::vector<std::pair<int, int>> arrExpected = {{100, 7}};
    EXPECT_EQ(ParameterWrites(), arrExpected);
    const int iNothing = m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_NOTHING);
    EXPECT_LT(iNothing, m_pBoard->FindTransfer(100, 7));
    EXPECT_LT(m_pBoard->FindTransfer(100, 7), m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_GENERIC_ACTION));
}
} // namespace
