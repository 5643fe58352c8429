#include <gtest/gtest.h>

#include <memory>

#include "console/ConsoleAccessors.h"
#include "console/DialogElectrochemistry.h"
#include "console/DockedBarHost.h"
#include "controls/NumericColorEdit.h"
#include "devices/ElectrochemistryBench.h"
#include "foundation/ActionNames.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/win/Rect.h"

namespace
{
// The bar in a frame window of its own, under Qt offscreen, over the settings and outputs above.
class DialogElectrochemistryTest : public ElectrochemistryBench,
                                   protected CDockedBarHost<CDialogElectrochemistry>
{
protected:
    void SetUp() override
    {
        ElectrochemistryBench::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        ElectrochemistryBench::TearDown();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogElectrochemistry>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_ELECTROCHEMISTRY));
    }
    void Command(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Click(UINT nID, bool bChecked)
    {
        m_pBar->CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
        Command(nID);
    }
    bool IsChecked(UINT nID) const
    {
        return m_pBar->IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED;
    }
    CString Text(UINT nID) const
    {
        CString strText;
        m_pBar->GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText;
    }
    static void ExpectRange(const CNumericColorEdit& edit, double lfMinimum, double lfMaximum, int iDigits)
    {
        EXPECT_DOUBLE_EQ(edit.GetMinimum(), lfMinimum);
        EXPECT_DOUBLE_EQ(edit.GetMaximum(), lfMaximum);
        EXPECT_EQ(edit.GetMaxIntegerDigits(), iDigits);
    }
};
} // namespace

TEST_F(DialogElectrochemistryTest, TheBarStartsFromTheSettingsAndTakesTheTipOutputsUnitAndRange)
{
    // +10 V is -200 mV and -10 V is 200 mV at the tip; there is no sample output.
    m_pTip->SetUnit("mV", -20.0, 0.0, 0);
    MakeData();
    m_pData->m_iWorkingMode = ELECTROCHEMISTRY_GALVANOSTAT;
    m_pData->m_bApplyVoltageToCell = false;
    m_pData->m_lfTipVoltage = -125.5;
    m_pData->m_lfSampleVoltage = 0.75;
    MakeBar();
    EXPECT_EQ(GetDialogElectrochemistry(), m_pBar.get());
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Electrochemistry");

    CNumericColorEdit& tip = *m_pBar->GetTipVoltageEdit();
    ExpectRange(tip, -200.0, 200.0, 3);
    EXPECT_EQ(Text(IDC_STATIC_TIP_VOLTAGE), "Tip (mV):");
    EXPECT_EQ(tip.GetName(), "Tip");
    EXPECT_DOUBLE_EQ(tip.GetValue(), -125.5);
    EXPECT_FALSE(tip.IsModified());
    EXPECT_EQ(tip.GetDecimals(), 3);
    CNumericColorEdit& sample = *m_pBar->GetSampleVoltageEdit();
    ExpectRange(sample, -10.0, 10.0, 2);
    EXPECT_EQ(Text(IDC_STATIC_SAMPLE_VOLTAGE), "Sample Voltage (V):");
    EXPECT_EQ(sample.GetName(), "Sample Voltage");
    EXPECT_DOUBLE_EQ(sample.GetValue(), 0.75);

    EXPECT_FALSE(IsChecked(IDC_RADIO_POTENTIOSTAT));
    EXPECT_TRUE(IsChecked(IDC_RADIO_GALVANOSTAT));
    EXPECT_FALSE(IsChecked(IDC_CHECK_APPLY_VOLTAGE_TO_CELL));
    // Building the bar sends nothing.
    EXPECT_TRUE(m_pScriptedBoard->GetTransfers().empty());
    // The frame's idle update leaves the bar's controls to the bar, which keeps them enabled.
    m_pBar->OnUpdateCmdUI(m_pWindow, TRUE);
    for (const UINT nID :
         {IDC_BUTTON_UPDATE, IDC_RADIO_POTENTIOSTAT, IDC_CHECK_APPLY_VOLTAGE_TO_CELL, IDC_EDIT_TIP_VOLTAGE})
        EXPECT_TRUE(m_pBar->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled()) << nID;

    m_pBar->DestroyWindow();
    m_pBar.reset();
    EXPECT_EQ(GetDialogElectrochemistry(), nullptr);
}

TEST_F(DialogElectrochemistryTest, TheOutputManagersChangeReachesTheBar)
{
    MakeData();
    MakeBar();
    AddSampleOutput();
    m_pSample->SetUnit("nA", 0.5, 0.0, 0);
    Outputs().NotifyChannelsChanged(false);
    ExpectRange(*m_pBar->GetSampleVoltageEdit(), -5.0, 5.0, 1);
    EXPECT_EQ(Text(IDC_STATIC_SAMPLE_VOLTAGE), "Sample (nA):");
    ExpectRange(*m_pBar->GetTipVoltageEdit(), -10.0, 10.0, 2);
    EXPECT_EQ(Text(IDC_STATIC_TIP_VOLTAGE), "Tip (V):");
}

TEST_F(DialogElectrochemistryTest, ModeRadiosAndTheCellBoxReachTheSettingsAndTheBoard)
{
    MakeData();
    MakeBar();
    Click(IDC_RADIO_GALVANOSTAT, true);
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_GALVANOSTAT);
    EXPECT_EQ(m_pio.GetDigitalSignals() & MODE_LINE, 0);
    Click(IDC_RADIO_POTENTIOSTAT, true);
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_POTENTIOSTAT);
    EXPECT_EQ(m_pio.GetDigitalSignals() & MODE_LINE, MODE_LINE);
    Click(IDC_CHECK_APPLY_VOLTAGE_TO_CELL, false);
    EXPECT_FALSE(m_pData->m_bApplyVoltageToCell);
    EXPECT_EQ(m_pio.GetDigitalSignals() & CELL_LINE, 0);
    Click(IDC_CHECK_APPLY_VOLTAGE_TO_CELL, true);
    EXPECT_TRUE(m_pData->m_bApplyVoltageToCell);
    EXPECT_EQ(m_pio.GetDigitalSignals() & CELL_LINE, CELL_LINE);
    EXPECT_EQ(LinesSent(), 4);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_FIRST_INT_PARAMETER + 1, MODE_LINE | CELL_LINE), 1);
}

TEST_F(DialogElectrochemistryTest, UpdateAndEnterSendBothVoltagesAndShowThemApplied)
{
    AddSampleOutput();
    MakeData();
    MakeBar();
    CNumericColorEdit& tip = *m_pBar->GetTipVoltageEdit();
    CNumericColorEdit& sample = *m_pBar->GetSampleVoltageEdit();
    tip.SetValue(2.0);
    sample.SetValue(-1.0);
    EXPECT_TRUE(tip.IsModified());
    Command(IDC_BUTTON_UPDATE);
    EXPECT_DOUBLE_EQ(m_pData->m_lfTipVoltage, 2.0);
    EXPECT_DOUBLE_EQ(m_pData->m_lfSampleVoltage, -1.0);
    EXPECT_EQ(DACValuesSent(), 2);
    EXPECT_EQ(SentTo(m_pTip), 6553);
    EXPECT_EQ(SentTo(m_pSample), -3276);
    EXPECT_FALSE(tip.IsModified());
    EXPECT_FALSE(sample.IsModified());

    // A value entered in either edit sends both.
    sample.SetValue(0.5);
    m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(&sample));
    EXPECT_DOUBLE_EQ(m_pData->m_lfSampleVoltage, 0.5);
    EXPECT_EQ(DACValuesSent(), 4);
    EXPECT_EQ(SentTo(m_pSample), 1638);
    EXPECT_EQ(SentTo(m_pTip), 6553);
}

TEST_F(DialogElectrochemistryTest, WithoutTheSettingsTheBarDoesNothing)
{
    AddSampleOutput();
    MakeBar();
    EXPECT_DOUBLE_EQ(m_pBar->GetTipVoltageEdit()->GetValue(), 0.0);
    Click(IDC_RADIO_GALVANOSTAT, true);
    Click(IDC_CHECK_APPLY_VOLTAGE_TO_CELL, true);
    Command(IDC_BUTTON_UPDATE);
    EXPECT_TRUE(m_pScriptedBoard->GetTransfers().empty());
    EXPECT_EQ(m_pio.GetDigitalSignals(), 0);
}
