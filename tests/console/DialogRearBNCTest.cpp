#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <vector>

#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/RearBNCData.h"
#include "common/TestChannels.h"
#include "console/DialogRearBNC.h"
#include "console/DockedBarHost.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "devices/Electronics.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/LockIn.h"
#include "dsp/DspFirmware.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

namespace
{
// The five parameters of one DAC value action as the board held them when the action came.
using DacAction_t = std::array<int, 5>;

// The bar in a frame of its own over the bench's board, with a document whose outputs are the
// rear channels "CH 12" to "CH 14" on the board's "Channel 12" to "Channel 14" (unless a test
// drops one) in volts, named as the program names them.
class DialogRearBNCTest : public ElectronicsTest, protected CDockedBarHost<CDialogRearBNC>
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        InstallDocument();
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        ElectronicsTest::TearDown();
    }
    CChannelsManagerOutput& Outputs() { return *m_pDocument->GetChannelsManagerOutput(); }
    void AddRearOutputs(int iMissing = -1)
    {
        for (int k = 0; k < 3; ++k)
            if (k != iMissing)
                m_tpOutputs[k] =
                    AddTestOutputChannel(Outputs(), RearName("CH %d", k), 11 + k, RearName("Channel %d", k));
    }
    static CString RearName(const char* pszFormat, int k)
    {
        CString strName;
        strName.Format(pszFormat, 12 + k);
        return strName;
    }
    void Open()
    {
        m_pBar = std::make_unique<CDialogRearBNC>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_TESSAREL_REAR_BNC));
    }
    void Type(unsigned k, double lfValue) { m_pBar->GetEdit(k)->SetValue(lfValue); }
    // Every DAC value action since the bench began, its parameters replayed from the words sent
    // (a word that keeps its value is not sent again).
    std::vector<DacAction_t> DacActions() const
    {
        std::vector<DacAction_t> arrActions;
        DacAction_t words{};
        for (const auto& [iWord, iValue] : m_pScriptedBoard->GetTransfers())
        {
            if (iWord > DPRAM_FIRST_INT_PARAMETER && iWord <= DPRAM_FIRST_INT_PARAMETER + 5)
                words[static_cast<std::size_t>(iWord - DPRAM_FIRST_INT_PARAMETER - 1)] = iValue;
            else if (iWord == DPRAM_WORD_ACTION && iValue == DO_SET_DAC_VALUE)
                arrActions.push_back(words);
        }
        return arrActions;
    }

    std::array<CChannelOutput*, 3> m_tpOutputs{};
};
} // namespace

TEST_F(DialogRearBNCTest, UpdateSendsEachOutputAsItsBoardOutputAndRemembersTheValues)
{
    AddRearOutputs();
    Open();
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Tessarel rear BNC outputs");
    Type(0, 3.0);
    Type(1, -0.5);
    Type(2, 10.0);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_UPDATE, BN_CLICKED), 0);
    const std::vector<DacAction_t> arrActions = DacActions();
    ASSERT_EQ(arrActions.size(), 3u);
    // 3276.8 DAC units per volt, truncated.
    const int tiDAC[3] = {9830, -1638, 32767};
    for (int k = 0; k < 3; ++k)
    {
        const DacAction_t& action = arrActions[static_cast<std::size_t>(k)];
        EXPECT_EQ(action[0], 11 + k) << k;
        EXPECT_EQ(action[1], tiDAC[k]) << k;
        EXPECT_EQ(static_cast<unsigned>(action[2]), 0xBF800000u) << k;
        EXPECT_EQ(action[3], -1) << k;
        EXPECT_EQ(action[4], 0) << k;
    }
    const CRearBNCData* pData = GetRearBNCData();
    ASSERT_NE(pData, nullptr);
    EXPECT_DOUBLE_EQ(pData->GetOutputValue(0), 3.0);
    EXPECT_DOUBLE_EQ(pData->GetOutputValue(1), -0.5);
    EXPECT_DOUBLE_EQ(pData->GetOutputValue(2), 10.0);
    EXPECT_DOUBLE_EQ(pData->GetOutputValue(3), 0.0);
}

TEST_F(DialogRearBNCTest, EnterInOneEditSendsAllThreeAndAMissingChannelIsSkippedButStored)
{
    AddRearOutputs(1);
    Open();
    Type(0, 1.0);
    Type(1, 2.0);
    Type(2, -1.0);
    m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(m_pBar->GetEdit(2)));
    const std::vector<DacAction_t> arrActions = DacActions();
    ASSERT_EQ(arrActions.size(), 2u);
    EXPECT_EQ(arrActions[0][0], 11);
    EXPECT_EQ(arrActions[0][1], 3276);
    EXPECT_EQ(arrActions[1][0], 13);
    EXPECT_EQ(arrActions[1][1], -3276);
    EXPECT_DOUBLE_EQ(GetRearBNCData()->GetOutputValue(1), 2.0);
    // The edit without a channel stays enabled; "lost focus" sends nothing.
    m_pBar->SendMessage(WM_NUMERIC_FOCUS_LOST, 0, 0);
    EXPECT_EQ(DacActions().size(), 2u);
}

TEST_F(DialogRearBNCTest, TheBarReturnsTheAppliedValueNotOneTypedSince)
{
    AddRearOutputs();
    Open();
    EXPECT_DOUBLE_EQ(m_pBar->GetOutputValue(0), 0.0);
    Type(0, 2.5);
    m_pBar->UpdateOutputs();
    Type(0, 7.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetOutputValue(0), 2.5);
    EXPECT_DOUBLE_EQ(GetRearBNCData()->GetOutputValue(0), 2.5);
    // Shown values (the lithography's) change the edit only, and out-of-range outputs nothing.
    m_pBar->SetOutputValue(1, 4.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetOutputValue(1), 4.0);
    EXPECT_DOUBLE_EQ(GetRearBNCData()->GetOutputValue(1), 0.0);
    m_pBar->SetOutputValue(3, 9.0);
    EXPECT_DOUBLE_EQ(m_pBar->GetOutputValue(3), 0.0);
}

TEST_F(DialogRearBNCTest, AValueMessageShowsAndFreesItsDoubleAndANullOneIsIgnored)
{
    AddRearOutputs();
    Open();
    m_pBar->SendMessage(WM_REAR_BNC_VALUE_14, reinterpret_cast<WPARAM>(new double(-3.25)), 0);
    EXPECT_DOUBLE_EQ(m_pBar->GetOutputValue(2), -3.25);
    EXPECT_EQ(m_pBar->SendMessage(WM_REAR_BNC_VALUE_13, 0, 0), 0);
    EXPECT_DOUBLE_EQ(m_pBar->GetOutputValue(1), 0.0);
    EXPECT_TRUE(DacActions().empty());
}

TEST_F(DialogRearBNCTest, TheScanParametersCarryTheRearValuesAndWhetherEachOutputIsFree)
{
    AddRearOutputs(2);
    CRearBNCData* pData = GetRearBNCData();
    ASSERT_NE(pData, nullptr);
    pData->SetOutputValue(0, 1.0);
    pData->SetOutputValue(1, -2.0);
    pData->SetOutputValue(2, 5.0);
    pData->WriteToBoard(*m_pDPRam);
    EXPECT_GE(m_pScriptedBoard->FindTransfer(DPRAM_FIRST_INT_PARAMETER + 213, 3276), 0);
    EXPECT_GE(m_pScriptedBoard->FindTransfer(DPRAM_FIRST_INT_PARAMETER + 214, 1), 0);
    EXPECT_GE(m_pScriptedBoard->FindTransfer(DPRAM_FIRST_INT_PARAMETER + 215, -6553), 0);
    EXPECT_GE(m_pScriptedBoard->FindTransfer(DPRAM_FIRST_INT_PARAMETER + 216, 1), 0);
    // "Channel 14" is missing: the board does not hold it.
    EXPECT_LT(m_pScriptedBoard->FindTransfer(DPRAM_FIRST_INT_PARAMETER + 218, 1), 0);
}

TEST_F(DialogRearBNCTest, WithAWorkingBoardAndALockInTheChannelsGiveLabelsAndOrderedRanges)
{
    AddRearOutputs();
    m_tpOutputs[0]->SetUnit("V", -1.0, 0.0, 0);
    m_tpOutputs[1]->SetUnit("mV", 1000.0, 0.0, 0);
    m_pDPRam->SetWorking("", TRUE);
    CElectronics unit;
    ASSERT_TRUE(unit.AddLockIn(0, std::make_unique<CLockIn>(0)));
    SetElectronics(&unit);
    Open();
    CString strLabel;
    m_pBar->GetDlgItem(static_cast<int>(IDC_STATIC_CH13))->GetWindowText(strLabel);
    EXPECT_EQ(strLabel, "CH 13 (mV):");
    EXPECT_NEAR(m_pBar->GetEdit(0)->GetMaximum(), 10.0, 1e-3);
    EXPECT_NEAR(m_pBar->GetEdit(0)->GetMinimum(), -10.0, 1e-3);
    EXPECT_NEAR(m_pBar->GetEdit(1)->GetMaximum(), 10000.0, 1.0);
    SetElectronics(nullptr);
}
