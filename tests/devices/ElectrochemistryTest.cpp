#include <gtest/gtest.h>

#include <memory>

#include "ElectronicsTestFixture.h"
#include "acquisition/ElectrochemistryData.h"
#include "acquisition/GlobalAccessors.h"
#include "common/TestChannels.h"
#include "console/ConsoleAccessors.h"
#include "controls/NumericColorEdit.h"
#include "devices/DialogElectrochemistry.h"
#include "dsp/DspFirmware.h"
#include "foundation/ActionNames.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/win/Rect.h"

namespace
{
constexpr int MODE_LINE = 1 << 22;
constexpr int CELL_LINE = 1 << 21;
// The words of a DAC value action: the stream, then the DAC count.
constexpr int DAC_STREAM_WORD = DPRAM_FIRST_INT_PARAMETER + 1;
constexpr int DAC_VALUE_WORD = DPRAM_FIRST_INT_PARAMETER + 2;

// The acquisition objects of the control-unit bench and a document whose output manager holds the
// tip output (primary "Channel 9") and, unless a test drops it, the sample output ("Channel 4").
class ElectrochemistryDataTest : public ElectronicsTest
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        InstallDocument();
        m_pTip = AddTestOutputChannel(Outputs(), "Tip", 8, ELECTROCHEMISTRY_TIP_CHANNEL);
    }
    void TearDown() override
    {
        SetElectrochemistryData(nullptr);
        m_pData.reset();
        ElectronicsTest::TearDown();
    }
    CChannelsManagerOutput& Outputs() { return *m_pDocument->GetChannelsManagerOutput(); }
    void AddSampleOutput()
    {
        m_pSample = AddTestOutputChannel(Outputs(), "Sample", 3, ELECTROCHEMISTRY_SAMPLE_CHANNEL);
    }
    void MakeData()
    {
        m_pData = std::make_unique<CElectrochemistryData>();
        SetElectrochemistryData(m_pData.get());
    }
    void WriteSettings(const char* pszMode, const char* pszTip, const char* pszSample, const char* pszApply)
    {
        m_pIni->SetString(ELECTROCHEMISTRY_SECTION, "Working mode", pszMode);
        m_pIni->SetString(ELECTROCHEMISTRY_SECTION, "Tip voltage", pszTip);
        m_pIni->SetString(ELECTROCHEMISTRY_SECTION, "Sample voltage", pszSample);
        m_pIni->SetString(ELECTROCHEMISTRY_SECTION, "Apply voltage to cell", pszApply);
    }
    CString Setting(const char* pszKey) { return m_pIni->GetString(ELECTROCHEMISTRY_SECTION, pszKey); }
    int DACValuesSent() const
    {
        return m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DAC_VALUE);
    }
    int LinesSent() const
    {
        return m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNAL);
    }
    // The DAC count the board holds for the output's stream: the words since the bench began (or
    // since the transfers were cleared), replayed, since a word that keeps its value is not sent
    // again.
    int SentTo(const CChannel* pChannel) const
    {
        int iStream = -1;
        int iValue = 0;
        int iSent = 0;
        for (const auto& [iWord, iWritten] : m_pScriptedBoard->GetTransfers())
        {
            if (iWord == DAC_STREAM_WORD)
                iStream = iWritten;
            else if (iWord == DAC_VALUE_WORD)
                iValue = iWritten;
            else if (iWord == DPRAM_WORD_ACTION && iWritten == DO_SET_DAC_VALUE &&
                     iStream == pChannel->GetDataIndex(false))
                iSent = iValue;
        }
        return iSent;
    }

    CChannelOutput* m_pTip = nullptr;
    CChannelOutput* m_pSample = nullptr;
    std::unique_ptr<CElectrochemistryData> m_pData;
};
} // namespace

TEST_F(ElectrochemistryDataTest, AMolecularImagingHeadSendsTheStoredSettingsAndWritesThemBack)
{
    AddSampleOutput();
    m_head.m_strApproach = "Molecular Imaging Interface Steps";
    WriteSettings("Galvanostat", "1.5", "-0.5", "Yes");
    MakeData();
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_GALVANOSTAT);
    EXPECT_DOUBLE_EQ(m_pData->m_lfTipVoltage, 1.5);
    EXPECT_DOUBLE_EQ(m_pData->m_lfSampleVoltage, -0.5);
    EXPECT_TRUE(m_pData->m_bApplyVoltageToCell);
    // Galvanostat clears the mode line, the cell line is set; 3276.8 DAC units a volt, truncated.
    EXPECT_EQ(m_pio.GetDigitalSignals(), CELL_LINE);
    EXPECT_EQ(LinesSent(), 2);
    EXPECT_EQ(DACValuesSent(), 2);
    EXPECT_EQ(SentTo(m_pTip), 4915);
    EXPECT_EQ(SentTo(m_pSample), -1638);

    m_pData->SetWorkingMode(ELECTROCHEMISTRY_POTENTIOSTAT, false);
    m_pData->SetTipVoltage(0.25, false);
    m_pData->SetSampleVoltage(2.0, false);
    m_pData->SetApplyVoltageToCell(false, false);
    SetElectrochemistryData(nullptr);
    m_pData.reset();
    EXPECT_EQ(Setting("Working mode"), "Potentiostat");
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber(ELECTROCHEMISTRY_SECTION, "Tip voltage"), 0.25);
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber(ELECTROCHEMISTRY_SECTION, "Sample voltage"), 2.0);
    EXPECT_FALSE(m_pIni->GetBool(ELECTROCHEMISTRY_SECTION, "Apply voltage to cell"));
}

TEST_F(ElectrochemistryDataTest, OtherHeadsNeitherReadNorSendNorWriteTheSettings)
{
    AddSampleOutput();
    m_head.m_strApproach = "Burleigh";
    WriteSettings("Galvanostat", "1.5", "-0.5", "No");
    MakeData();
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_POTENTIOSTAT);
    EXPECT_DOUBLE_EQ(m_pData->m_lfTipVoltage, 0.0);
    EXPECT_DOUBLE_EQ(m_pData->m_lfSampleVoltage, 0.0);
    EXPECT_TRUE(m_pData->m_bApplyVoltageToCell);
    EXPECT_TRUE(m_pScriptedBoard->GetTransfers().empty());
    m_pData->m_lfTipVoltage = 3.0;
    SetElectrochemistryData(nullptr);
    m_pData.reset();
    EXPECT_EQ(Setting("Working mode"), "Galvanostat");
    EXPECT_EQ(Setting("Tip voltage"), "1.5");
    EXPECT_EQ(Setting("Apply voltage to cell"), "No");
}

TEST_F(ElectrochemistryDataTest, AVoltageThatIsNoNumberInTheFileBecomesZero)
{
    m_head.m_strApproach = "Molecular Imaging Interface";
    WriteSettings("", "1e999", "0", "No");
    MakeData();
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_POTENTIOSTAT);
    EXPECT_DOUBLE_EQ(m_pData->m_lfTipVoltage, 0.0);
    EXPECT_EQ(DACValuesSent(), 1);
    EXPECT_EQ(SentTo(m_pTip), 0);
    EXPECT_EQ(CountLogLines("Electrochemistry: \"Tip voltage\" is no number; 0 is used"), 1);
    // The mode line is set for potentiostat, the cell line stays clear.
    EXPECT_EQ(m_pio.GetDigitalSignals(), MODE_LINE);
}

TEST_F(ElectrochemistryDataTest, VoltagesAreAlwaysStoredAndSentOnlyWhereTheOutputExists)
{
    MakeData();
    m_pData->SetTipVoltage(-2.0, true);
    EXPECT_DOUBLE_EQ(m_pData->m_lfTipVoltage, -2.0);
    EXPECT_EQ(SentTo(m_pTip), -6553);
    m_pData->SetSampleVoltage(1.0, true);
    EXPECT_DOUBLE_EQ(m_pData->m_lfSampleVoltage, 1.0);
    EXPECT_EQ(DACValuesSent(), 1);

    // The lines: read-modify-write of the board's digital word.
    m_pData->SetApplyVoltageToCell(true, true);
    m_pData->SetWorkingMode(ELECTROCHEMISTRY_POTENTIOSTAT, true);
    EXPECT_EQ(m_pio.GetDigitalSignals(), MODE_LINE | CELL_LINE);
    m_pData->SetWorkingMode(ELECTROCHEMISTRY_GALVANOSTAT, true);
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_GALVANOSTAT);
    EXPECT_EQ(m_pio.GetDigitalSignals(), CELL_LINE);
    EXPECT_EQ(LinesSent(), 3);
}

TEST_F(ElectrochemistryDataTest, WorkingModesAreNamedAndParsed)
{
    MakeData();
    struct Case_t
    {
        const char* pszText;
        int iMode;
    };
    const Case_t cases[] = {{"", ELECTROCHEMISTRY_POTENTIOSTAT},
                            {"Potentiostat", ELECTROCHEMISTRY_POTENTIOSTAT},
                            {"potentiostat", ELECTROCHEMISTRY_GALVANOSTAT},
                            {"Galvanostat", ELECTROCHEMISTRY_GALVANOSTAT},
                            {"Other", ELECTROCHEMISTRY_GALVANOSTAT}};
    for (const Case_t& test : cases)
        EXPECT_EQ(m_pData->ParseWorkingMode(test.pszText), test.iMode) << test.pszText;
    m_pData->m_iWorkingMode = ELECTROCHEMISTRY_GALVANOSTAT;
    EXPECT_EQ(m_pData->ParseWorkingMode(""), ELECTROCHEMISTRY_GALVANOSTAT);
    EXPECT_EQ(m_pData->GetWorkingModeName(), "Galvanostat");
    EXPECT_EQ(m_pData->GetWorkingModeName(0), "Potentiostat");
    EXPECT_EQ(m_pData->GetWorkingModeName(7), "Galvanostat");
}

namespace
{
// The bar in a frame window of its own, under Qt offscreen, over the settings and outputs above.
class DialogElectrochemistryTest : public ElectrochemistryDataTest
{
protected:
    void SetUp() override
    {
        ElectrochemistryDataTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        // A frame window deletes itself as it is destroyed.
        m_pWindow = new CFrameWnd;
        ASSERT_TRUE(m_pWindow->Create(nullptr, "Acquisition", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      CRect(0, 0, 800, 600)));
        m_pWindow->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        if (m_pBar && m_pBar->GetSafeHwnd())
            m_pBar->DestroyWindow();
        m_pBar.reset();
        if (m_pWindow)
            m_pWindow->DestroyWindow();
        ElectrochemistryDataTest::TearDown();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogElectrochemistry>();
        ASSERT_TRUE(m_pBar->Create(m_pWindow, IDD_DIALOG_ELECTROCHEMISTRY, WS_VISIBLE | CBRS_LEFT,
                                   IDD_DIALOG_ELECTROCHEMISTRY));
        m_pBar->InitToolTips();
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

    CFrameWnd* m_pWindow = nullptr;
    std::unique_ptr<CDialogElectrochemistry> m_pBar;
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
