#include <gtest/gtest.h>

#include <memory>

#include "AcquisitionFrameBench.h"
#include "acquisition/GlobalAccessors.h"
#include "console/DialogTessarelDigitalSignals.h"
#include "controls/PPToolTip.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/PumpUntil.h"
#include "dsp/DspFirmware.h"
#include "platform/ui/GuiApplication.h"
#include "resources/Resource.h"

namespace
{
// The panel over digital signals of the test's own, on the bench's board, outputs and head.
class DialogTessarelDigitalSignalsTest : public AcquisitionFrameBench<ElectronicsTest>
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_pSignals = std::make_unique<CTessarelDigitalSignals>();
        SetTessarelDigitalSignals(m_pSignals.get());
    }
    void TearDown() override
    {
        Close();
        SetTessarelDigitalSignals(nullptr);
        m_pSignals.reset();
        ElectronicsTest::TearDown();
    }
    CDialogTessarelDigitalSignals& Open()
    {
        Close();
        m_pDialog = std::make_unique<CDialogTessarelDigitalSignals>();
        EXPECT_TRUE(m_pDialog->Create(CDialogTessarelDigitalSignals::IDD));
        // Shown, so that a hidden edit is told apart.
        m_pDialog->ShowWindow(SW_SHOW);
        return *m_pDialog;
    }
    void Close()
    {
        if (m_pDialog && m_pDialog->GetSafeHwnd())
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
    }
    bool Shown(UINT nID) const
    {
        const CWnd* pItem = m_pDialog->GetDlgItem(static_cast<int>(nID));
        return pItem && pItem->IsWindowVisible();
    }
    bool CyclesShown(int iOutput) const
    {
        const UINT n = static_cast<UINT>(iOutput);
        const bool bEdit = Shown(IDC_EDIT_TESSAREL_DIGITAL_OUTPUT_MEASURE_0 + n);
        EXPECT_EQ(Shown(IDC_SCROLL_TESSAREL_DIGITAL_OUTPUT_MEASURE_0 + n), bEdit) << iOutput;
        EXPECT_EQ(Shown(IDC_STATIC_TESSAREL_DIGITAL_OUTPUT_MEASURE_0 + n), bEdit) << iOutput;
        return bEdit;
    }
    CString Signal(int iOutput) const { return m_pDialog->GetSignalList(iOutput)->GetSelectedText(); }
    CString Tip(int iOutput) const
    {
        const UINT nID = IDC_COMBO_DIGITAL_SIGNALS0 + static_cast<UINT>(iOutput);
        ToolTipRecord tool;
        if (!m_pDialog->GetToolTip()->GetTool(tool, m_pDialog->GetToolWindow(nID), nID))
            return "<no tip>";
        return tool.strText;
    }
    void Choose(int iOutput, const char* pszSignal)
    {
        CZoltComboBox* pList = m_pDialog->GetSignalList(iOutput);
        ASSERT_GE(pList->SelectString(-1, pszSignal), 0) << pszSignal;
        m_pDialog->OnSignalChanged(iOutput, true);
    }
    // Typed into the edit: its text changes as the user's keys change it.
    void Type(int iOutput, const char* pszText) { m_pDialog->GetCyclesEdit(iOutput)->SetWindowText(pszText); }
    double Cycles(int iOutput) const { return m_pDialog->GetCyclesEdit(iOutput)->GetValue(); }

    std::unique_ptr<CTessarelDigitalSignals> m_pSignals;
    std::unique_ptr<CDialogTessarelDigitalSignals> m_pDialog;
};

TEST_F(DialogTessarelDigitalSignalsTest, TheStandardConfigurationShowsItsTriggersEachWithItsOwnCount)
{
    m_pSignals->SetConfiguration("Standard");
    m_pSignals->m_iCyclesBeforeTriggerA = 4;
    m_pSignals->m_iCyclesBeforeTriggerB = 9;
    CDialogTessarelDigitalSignals& dialog = Open();
    CString strCaption;
    dialog.GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "User digital signals");
    EXPECT_EQ(dialog.GetConfigurationList().GetSelectedText(), "Standard");
    EXPECT_EQ(dialog.GetConfigurationList().GetCount(), 7);
    EXPECT_EQ(Signal(0), "Forward / Backward");
    EXPECT_EQ(Tip(0), "1 in the forward part of the scan, 0 in the backward one");
    EXPECT_EQ(Signal(2), "Measure A");
    EXPECT_EQ(Signal(3), "Measure B");
    EXPECT_EQ(dialog.GetSignalList(2)->GetCount(), 1);
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
        EXPECT_EQ(CyclesShown(i), i == 2 || i == 3) << i;
    EXPECT_EQ(Cycles(2), 4.0);
    EXPECT_EQ(Cycles(3), 9.0);
    EXPECT_FALSE(Shown(IDC_BUTTON_CONFIGURE_INIT));

    // No other output carries Measure A: output 3 keeps the B count.
    Type(2, "30");
    EXPECT_EQ(Cycles(2), 30.0);
    EXPECT_EQ(Cycles(3), 9.0);
    dialog.OnUpdateCycles();
    EXPECT_EQ(m_pSignals->m_iCyclesBeforeTriggerA, 30);
    EXPECT_EQ(m_pSignals->m_iCyclesBeforeTriggerB, 9);
    // "Update" sends nothing: the counts go with the scan's parameters.
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNALS_CONFIGURATION), 1);
}

TEST_F(DialogTessarelDigitalSignalsTest, CustomisedOutputsOfOneTriggerShareTheirCount)
{
    m_pSignals->SetConfiguration("<Customize...>");
    CDialogTessarelDigitalSignals& dialog = Open();
    EXPECT_TRUE(Shown(IDC_BUTTON_CONFIGURE_INIT));
    EXPECT_EQ(dialog.GetSignalList(0)->GetCount(), 25);
    EXPECT_EQ(Signal(0), "-- None --");
    EXPECT_EQ(Tip(0), "Fixed 0 Volts");
    Choose(4, "/Measure B");
    Choose(6, "/Measure B");
    Choose(1, "Interrupt");
    EXPECT_EQ(m_pSignals->GetCustomizeBitName(4), "/Measure B");
    EXPECT_EQ(m_pSignals->GetCustomizeBitCode(4), 16);
    EXPECT_EQ(m_pSignals->GetCustomizeBitCode(1), 11);
    EXPECT_EQ(Tip(1), "Interrupt clock");
    EXPECT_EQ(Tip(6), "Signal active low during the cycle 'n' before the pixel is measured with no smooth");
    // Each choice was sent with the line codes.
    EXPECT_GE(m_pScriptedBoard->FindTransfer(DPRAM_FIRST_INT_PARAMETER + 172 + 6, 16), 0);
    EXPECT_GE(m_pScriptedBoard->FindTransfer(DPRAM_FIRST_INT_PARAMETER + 172 + 1, 11), 0);
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
        EXPECT_EQ(CyclesShown(i), i == 4 || i == 6) << i;

    Type(4, "25");
    EXPECT_EQ(Cycles(6), 25.0);
    dialog.OnUpdateCycles();
    EXPECT_EQ(m_pSignals->m_iCyclesBeforeTriggerB, 25);
    EXPECT_EQ(m_pSignals->m_iCyclesBeforeTriggerA, 0);

    // Shown again, the panel shows what is stored.
    Open();
    EXPECT_EQ(Signal(4), "/Measure B");
    EXPECT_EQ(Cycles(6), 25.0);
}

TEST_F(DialogTessarelDigitalSignalsTest, InitCustomizeClearsEveryOutputAndSendsOnce)
{
    m_pSignals->SetConfiguration("<Customize...>");
    m_pSignals->SetCustomizeBitName("Measure A", 2);
    m_pSignals->SetCustomizeBitCode(2, 13);
    m_pSignals->m_iCyclesBeforeTriggerA = 12;
    CDialogTessarelDigitalSignals& dialog = Open();
    EXPECT_TRUE(CyclesShown(2));
    m_pScriptedBoard->ClearTransfers();
    dialog.OnInitCustomize();
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNALS_CONFIGURATION), 1);
    EXPECT_EQ(m_pSignals->m_iCyclesBeforeTriggerA, 0);
    for (int i = 0; i < DIGITAL_SIGNAL_LINES; ++i)
    {
        EXPECT_EQ(Signal(i), "-- None --") << i;
        EXPECT_EQ(Tip(i), "Fixed 0 Volts") << i;
        EXPECT_EQ(m_pSignals->GetCustomizeBitCode(i), 0) << i;
        EXPECT_FALSE(CyclesShown(i)) << i;
    }
}

TEST_F(DialogTessarelDigitalSignalsTest, ANameNoEntryBeginsWithBecomesTheFirstEntry)
{
    m_pSignals->SetConfiguration("Zeta");
    m_pScriptedBoard->ClearTransfers();
    CDialogTessarelDigitalSignals& dialog = Open();
    EXPECT_EQ(dialog.GetConfigurationList().GetSelectedText(), "None");
    EXPECT_EQ(m_pSignals->GetConfiguration(), "None");
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNALS_CONFIGURATION), 1);
    // The search is by prefix, whatever the case: "retr" shows "Retrace" and stays as it is.
    m_pSignals->SetConfiguration("retr");
    dialog.RefreshOutputs();
    EXPECT_EQ(dialog.GetConfigurationList().GetSelectedText(), "Retrace");
    EXPECT_EQ(m_pSignals->GetConfiguration(), "retr");

    // A choice in the list becomes the configuration, its outputs shown.
    dialog.GetConfigurationList().SelectString(-1, "Lithography");
    dialog.OnConfigurationChanged();
    EXPECT_EQ(m_pSignals->GetConfiguration(), "Lithography");
    EXPECT_EQ(m_pDPRam->GetDPRamWord2(), 6);
    EXPECT_EQ(Signal(4), "Executing Lithography");
    EXPECT_EQ(Tip(0), "-- Reserved --");
    EXPECT_EQ(Tip(2), "Fixed 0 Volts");
}

TEST_F(DialogTessarelDigitalSignalsTest, AHeadThatNeedsItsConfigurationOffersOnlyThatOne)
{
    m_head.m_strApproach = "Pellumar";
    m_pSignals->SetConfiguration("Standard");
    CDialogTessarelDigitalSignals& dialog = Open();
    CZoltComboBox& list = dialog.GetConfigurationList();
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetSelectedText(), "Pellumar");
    EXPECT_FALSE(list.IsWindowEnabled());
    EXPECT_EQ(Signal(0), "Z1");
    EXPECT_EQ(Tip(0), "Z1 Motor");
    EXPECT_EQ(Signal(4), "Y");
    EXPECT_EQ(Tip(5), "-- Reserved --");
    // A fixed list's only entry is no choice of the user's own assignment.
    dialog.OnSignalChanged(0, true);
    EXPECT_EQ(m_pSignals->GetCustomizeBitName(0), "-- None --");
}

TEST_F(DialogTessarelDigitalSignalsTest, OnAndOffDriveTheOutputsBitOfTheBoardsWord)
{
    CDialogTessarelDigitalSignals& dialog = Open();
    dialog.OnOutputOn(IDC_BUTTON_DIGITAL_SIGNALS_ON0 + 3);
    EXPECT_NE(m_pio.GetDigitalSignals() & (1 << 11), 0);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(1) & (1 << 11), 1 << 11);
    dialog.OnOutputOn(IDC_BUTTON_DIGITAL_SIGNALS_ON0 + 7);
    dialog.OnOutputOff(IDC_BUTTON_DIGITAL_SIGNALS_OFF0 + 3);
    EXPECT_EQ(m_pio.GetDigitalSignals() & (1 << 11), 0);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(1), 1 << 15);
    EXPECT_GE(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNAL), 1);
}

TEST_F(DialogTessarelDigitalSignalsTest, TheFramesCommandMakesAndRemovesThePanel)
{
    m_pFrame->ToggleDialogTessarelDigitalSignals();
    CDialogTessarelDigitalSignals* pPanel = m_pFrame->m_pDialogTessarelDigitalSignals;
    ASSERT_NE(pPanel, nullptr);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    m_pFrame->ToggleDialogTessarelDigitalSignals();
    EXPECT_EQ(m_pFrame->m_pDialogTessarelDigitalSignals, nullptr);

    // Without the frame's window its "OK" hides it; the frame removes it when it goes.
    m_pFrame->ToggleDialogTessarelDigitalSignals();
    pPanel = m_pFrame->m_pDialogTessarelDigitalSignals;
    ASSERT_NE(pPanel, nullptr);
    pPanel->SendMessage(WM_COMMAND, IDC_BUTTON_CLOSE, 0);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    m_pFrame.reset();
}

TEST_F(DialogTessarelDigitalSignalsTest, ThePanelsOKHasTheFramesCommandRemoveIt)
{
    ASSERT_TRUE(m_pFrame->LoadFrame(IDR_DAFRAME));
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TESSAREL_DIGITAL_SIGNALS, 0);
    CDialogTessarelDigitalSignals* pPanel = m_pFrame->m_pDialogTessarelDigitalSignals;
    ASSERT_NE(pPanel, nullptr);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    pPanel->SendMessage(WM_COMMAND, IDC_BUTTON_CLOSE, 0);
    EXPECT_TRUE(PumpUntil([this] { return m_pFrame->m_pDialogTessarelDigitalSignals == nullptr; }));

    // Closing the window does the same; a panel left open goes with the frame's window.
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TESSAREL_DIGITAL_SIGNALS, 0);
    ASSERT_NE(m_pFrame->m_pDialogTessarelDigitalSignals, nullptr);
    m_pFrame->m_pDialogTessarelDigitalSignals->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([this] { return m_pFrame->m_pDialogTessarelDigitalSignals == nullptr; }));
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_TESSAREL_DIGITAL_SIGNALS, 0);
    ASSERT_NE(m_pFrame->m_pDialogTessarelDigitalSignals, nullptr);
    const HWND hPanel = m_pFrame->m_pDialogTessarelDigitalSignals->GetSafeHwnd();
    // A frame whose window goes deletes itself.
    m_pFrame.release()->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hPanel));
}
} // namespace
