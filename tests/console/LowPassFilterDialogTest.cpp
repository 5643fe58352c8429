#include <gtest/gtest.h>

#include <memory>

#include "acquisition/HeadSettings.h"
#include "console/DialogC6678LPF.h"
#include "dsp/C6678.h"
#include "dsp/DspTestFixture.h"
#include "dsp/LowPassFilters.h"
#include "platform/ui/GuiApplication.h"

namespace
{
// The filter dialog over a networked board that was never opened: it keeps the filters it is
// given (no mailbox, so nothing travels) at the board's 7 us sampling period.
class LowPassFilterDialogTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_pC6678 = std::make_unique<CC6678>();
        m_pC6678->UpdateSamplingFrequency();
        SetDsp(m_pC6678.get());
        m_head.m_strType = HEAD_TYPE_STM;
        m_head.m_strApproach = "Beetle";
        SetHeadSettings(&m_head);
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        SetHeadSettings(nullptr);
        SetDsp(nullptr);
        m_pC6678.reset();
        DspTest::TearDown();
    }
    CDialogC6678LPF& Open()
    {
        m_pDialog = std::make_unique<CDialogC6678LPF>();
        EXPECT_TRUE(m_pDialog->Create(CDialogC6678LPF::IDD));
        return *m_pDialog;
    }
    CString Label(bool bInput, int iIndex) const
    {
        CString text;
        m_pDialog->GetDlgItem(static_cast<int>(CDialogC6678LPF::LabelId(bInput, iIndex)))
            ->GetWindowText(text);
        return text;
    }
    std::array<unsigned short, 2 * C6678_LPF_CHANNELS> Table() const
    {
        std::array<unsigned short, 2 * C6678_LPF_CHANNELS> ausTable{};
        m_pC6678->BuildLowPassTable(ausTable.data());
        return ausTable;
    }

    std::unique_ptr<CC6678> m_pC6678;
    std::unique_ptr<CDialogC6678LPF> m_pDialog;
    CHeadSettings m_head;
};

TEST_F(LowPassFilterDialogTest, TheControlsFollowTheirIdentifierRule)
{
    EXPECT_EQ(CDialogC6678LPF::LabelId(true, 0), 2850u);
    EXPECT_EQ(CDialogC6678LPF::EditId(true, 0), 2848u);
    EXPECT_EQ(CDialogC6678LPF::ScrollBarId(true, 0), 2849u);
    EXPECT_EQ(CDialogC6678LPF::LabelId(true, 1), 2851u);
    EXPECT_EQ(CDialogC6678LPF::ScrollBarId(true, 15), 2895u);
    EXPECT_EQ(CDialogC6678LPF::LabelId(false, 0), 2896u);
    EXPECT_EQ(CDialogC6678LPF::EditId(false, 15), 2942u);
    EXPECT_EQ(CDialogC6678LPF::CheckId(true, 15), 5763u);
    EXPECT_EQ(CDialogC6678LPF::CheckId(false, 15), 5779u);
}

TEST_F(LowPassFilterDialogTest, TypedCutOffsAreSentAsCoefficientsAndShownAsTheyReallyAre)
{
    CDialogC6678LPF& dialog = Open();
    const double lfSampling = m_pC6678->GetSamplingFrequency();
    CNumericColorEdit* pEdit = dialog.GetEdit(true, 4);
    ASSERT_NE(pEdit, nullptr);
    // The offered range: from the cut-off of coefficient 1 to the quantised sampling frequency.
    EXPECT_EQ(LowPassCoefficientFromCutoff(lfSampling, pEdit->GetMaximum()), 56537);
    EXPECT_NEAR(pEdit->GetMinimum(), 0.347, 0.001);

    dialog.CheckDlgButton(static_cast<int>(CDialogC6678LPF::CheckId(true, 4)), 1);
    pEdit->SetValue(1000.3);
    dialog.OnEnableChanged(true, 4, true, true);
    const unsigned short usExpected = LowPassCoefficientFromCutoff(lfSampling, 1000.3);
    EXPECT_EQ(Table()[4], usExpected);
    EXPECT_TRUE(dialog.GetDlgItem(static_cast<int>(CDialogC6678LPF::EditId(true, 4)))->IsWindowEnabled());
    EXPECT_DOUBLE_EQ(pEdit->GetValue(), pEdit->GetAppliedValue());
    EXPECT_NEAR(pEdit->GetValue(), LowPassCutoffFromCoefficient(lfSampling, usExpected), 0.001);
    EXPECT_NE(pEdit->GetValue(), 1000.3) << "the quantised cut-off is shown";

    // Unchecked: the board takes 65535 at once, the edit keeps its value but is disabled.
    const double lfShown = pEdit->GetValue();
    dialog.CheckDlgButton(static_cast<int>(CDialogC6678LPF::CheckId(true, 4)), 0);
    dialog.OnEnableChanged(true, 4, false, true);
    EXPECT_EQ(Table()[4], LOW_PASS_OFF);
    EXPECT_EQ(m_pC6678->GetLowPassCoefficient(true, 4), usExpected);
    EXPECT_DOUBLE_EQ(pEdit->GetValue(), lfShown);
    EXPECT_FALSE(dialog.GetDlgItem(static_cast<int>(CDialogC6678LPF::EditId(true, 4)))->IsWindowEnabled());
}

TEST_F(LowPassFilterDialogTest, LabelsFollowTheHeadAndItsApproach)
{
    Open();
    EXPECT_STREQ(Label(true, 0).GetString(), "Current (Hz):");
    EXPECT_STREQ(Label(true, 1).GetString(), "CH 2 (Hz):");
    EXPECT_STREQ(Label(true, 15).GetString(), "CH 16 (Hz):");
    EXPECT_STREQ(Label(false, 0).GetString(), "X (Hz):");
    EXPECT_STREQ(Label(false, 6).GetString(), "Z Offset (Hz):");
    EXPECT_STREQ(Label(false, 7).GetString(), "CH 8 (Hz):");
    EXPECT_STREQ(Label(false, 9).GetString(), "CH 10 (Hz):");
    m_pDialog->DestroyWindow();

    m_head.m_strType = HEAD_TYPE_SNOM;
    m_head.m_strApproach = "DC Motor";
    Open();
    EXPECT_STREQ(Label(true, 0).GetString(), "Normal F (Hz):");
    EXPECT_STREQ(Label(true, 2).GetString(), "Sum (Hz):");
    EXPECT_STREQ(Label(false, 8).GetString(), "Motor V (Hz):");
    EXPECT_STREQ(Label(false, 9).GetString(), "SNOM Gain (Hz):");
}

TEST_F(LowPassFilterDialogTest, WithoutTheNetworkedBoardTheFieldsStayEmptyAndNothingIsSent)
{
    SetDsp(nullptr);
    const auto ausBefore = Table();
    CDialogC6678LPF& dialog = Open();
    dialog.OnUpdate();
    CString text;
    dialog.GetDlgItem(static_cast<int>(CDialogC6678LPF::EditId(true, 0)))->GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(Table(), ausBefore) << "the board object was given no filters";
}
} // namespace
