#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LockInTestFixture.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/MessageBoxRecorder.h"
#include "console/DialogRetrace.h"
#include "console/DockedBarHost.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicBoard.h"
#include "devices/DynamicMessages.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "dsp/DspTestFixture.h"
#include "modes/DialogDynamicSmall.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
// A text-command board whose filter lists are loaded as its set-up loads them.
class CTestBoard : public CDynamicBoard
{
public:
    using CCommonLockIn::LoadFilterLists;
    using CDynamicBoard::CDynamicBoard;
};

// Both text-command units of a control unit without a serial line, on a board that is not the
// networked one, with the mailbox; the compact bar of one unit docked in a frame of its own.
class DialogDynamicSmallTest : public DspTest, protected CDockedBarHost<CDialogDynamicSmall>
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        InstallScriptedBoard();
        InstallMailbox();
        for (int i = 0; i < 2; ++i)
        {
            auto pBoard = std::make_unique<CTestBoard>(i, nullptr);
            pBoard->LoadFilterLists();
            pBoard->SetCrystalFrequency(32.0);
            pBoard->m_pPLL = new CPLL(pBoard.get());
            m_tpBoards[i] = pBoard.get();
            m_unit.AddLockIn(i, std::move(pBoard));
        }
        SetElectronics(&m_unit);
        SetHeadSettings(&m_head);
        RecordMessageBoxes(&m_arrBoxes);
        ASSERT_TRUE(OpenFrame(800));
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        SetMessageBoxTestHook({});
        SetHeadSettings(nullptr);
        SetElectronics(nullptr);
        RemoveMailbox();
        RemoveBoard();
        DspTest::TearDown();
    }
    CDialogDynamicSmall& OpenBar(int iUnit)
    {
        CCommonLockIn& unit = *m_tpBoards[iUnit];
        m_pBar = std::make_unique<CDialogDynamicSmall>(&unit, unit.GetPLL());
        EXPECT_TRUE(CreateBar(IDD_DIALOG_DYNAMIC_SMALL));
        return *m_pBar;
    }
    void Scroll(UINT nScrollID, UINT nCode)
    {
        m_pBar->SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(m_pBar->GetDlgItem(static_cast<int>(nScrollID))->GetSafeHwnd()));
    }
    CNumericColorEdit& Edit(int iEdit) { return *m_pBar->GetEdit(iEdit); }
    CNumericColorEdit& BarEdit(int iEdit) { return *m_pBar->GetBarEdit(iEdit); }
    static CString Text(const CWnd* pWnd)
    {
        CString strText;
        pWnd->GetWindowText(strText);
        return strText;
    }
    bool IsShown(UINT nID) { return m_pBar->GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE; }
    void Press(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

    CElectronics m_unit;
    CHeadSettings m_head;
    CTestBoard* m_tpBoards[2] = {};
    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST_F(DialogDynamicSmallTest, TheAnalogPhasePIsBoundedByTheSensitivityAndDigitalToAnalogCutsTo255)
{
    CTestBoard& unit = *m_tpBoards[0];
    unit.SetOutputAttenuation(0.39f);
    unit.GetPLL()->SetDigital();
    unit.GetPLL()->SetP(1000.0f);
    unit.GetPLL()->SetI(300.0f);
    CDialogDynamicSmall& bar = OpenBar(0);
    EXPECT_FALSE(unit.GetPLL()->IsAnalog());
    EXPECT_TRUE(m_pBar->IsDlgButtonChecked(IDC_RADIO_PLL_DIGITAL));
    EXPECT_EQ(BarEdit(CDialogDynamicSmall::BAR_EDIT_PHASE_P).GetValue(), 1000.0);

    Press(IDC_RADIO_PLL_ANALOG);
    EXPECT_TRUE(unit.GetPLL()->IsAnalog());
    // 0.39 kHz/V snaps to 16 x 32 MHz / 1310720 = 0.3906 kHz/V: phase P up to 127.5.
    const double lfMaximumP = unit.GetOutputAttenuation() / 0.781 * 255.0;
    EXPECT_NEAR(lfMaximumP, 127.5, 0.3);
    EXPECT_NEAR(BarEdit(CDialogDynamicSmall::BAR_EDIT_PHASE_P).GetMaximum(), lfMaximumP, 0.01);
    EXPECT_NEAR(unit.GetPLL()->GetP(), lfMaximumP, 0.01);
    EXPECT_FLOAT_EQ(unit.GetPLL()->GetI(), 255.0f);

    // A lower sensitivity lowers the bound, and the phase P follows it down.
    unit.SetOutputAttenuation(0.195f);
    bar.UpdatePLLLimits();
    EXPECT_NEAR(unit.GetPLL()->GetP(), unit.GetOutputAttenuation() / 0.781 * 255.0, 0.01);
}

TEST_F(DialogDynamicSmallTest, TheDigitalPLLIsOfferedOnlyWhileThePLLIsOffAndNotToTheSecondTextCommandUnit)
{
    OpenBar(0);
    EXPECT_TRUE(m_pBar->CanSelectDigitalPLL());
    // Ticked as a click ticks it, then its command.
    m_pBar->CheckDlgButton(IDC_PLL_CHECK_PLL, BST_CHECKED);
    Press(IDC_PLL_CHECK_PLL);
    EXPECT_TRUE(m_tpBoards[0]->GetPLL()->IsActive());
    EXPECT_EQ(Text(m_pBar->GetDlgItem(IDC_PLL_CHECK_PLL)), "PLL: Yes");
    EXPECT_FALSE(m_pBar->CanSelectDigitalPLL());
    CloseBarAndFrame();
    ASSERT_TRUE(OpenFrame(800));
    OpenBar(1);
    EXPECT_FALSE(m_pBar->CanSelectDigitalPLL());
    EXPECT_TRUE(m_tpBoards[1]->GetPLL()->IsAnalog());
}

TEST_F(DialogDynamicSmallTest, TheFirstUnitsOnOffIsAnIndicatorWithoutAnStmHead)
{
    m_head.m_strType = "AFM";
    OpenBar(0);
    EXPECT_FALSE(IsShown(IDC_BUTTON_DYNAMIC_ACTIVE));
    EXPECT_TRUE(IsShown(IDC_STATIC_DYNAMIC_ACTIVE));
    m_pBar->OnDynamicActive();
    EXPECT_FALSE(m_tpBoards[0]->IsActive());
    EXPECT_EQ(Text(m_pBar.get()), "Dynamic Settings");
    EXPECT_FALSE(IsShown(IDC_STATIC_2ND_DYNAMIC));

    CloseBarAndFrame();
    m_head.m_strType = HEAD_TYPE_STM;
    ASSERT_TRUE(OpenFrame(800));
    OpenBar(0);
    EXPECT_TRUE(IsShown(IDC_BUTTON_DYNAMIC_ACTIVE));
    m_pBar->OnDynamicActive();
    EXPECT_TRUE(m_tpBoards[0]->IsActive());
}

TEST_F(DialogDynamicSmallTest, ALithographySwitchTicksThePLLAndAcknowledgesOnlyAChange)
{
    OpenBar(0);
    EXPECT_EQ(GetDialogDynamicSmallWindow(0), m_pBar->GetSafeHwnd());
    m_pDPRam->SetDPRamParameter(0, CDialogDynamicSmall::LITHO_PLL_DONE_PARAMETER, FALSE);
    m_pBar->SendMessage(WM_LITHO_SET_PLL, 1, 0);
    EXPECT_TRUE(m_tpBoards[0]->GetPLL()->IsActive());
    EXPECT_TRUE(m_pBar->IsDlgButtonChecked(IDC_PLL_CHECK_PLL));
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(CDialogDynamicSmall::LITHO_PLL_DONE_PARAMETER), 1);

    // Already in the asked state: nothing changes and nothing is acknowledged.
    m_pDPRam->SetDPRamParameter(0, CDialogDynamicSmall::LITHO_PLL_DONE_PARAMETER, FALSE);
    m_pBar->SendMessage(WM_LITHO_SET_PLL, 1, 0);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(CDialogDynamicSmall::LITHO_PLL_DONE_PARAMETER), 0);
    m_pBar->SendMessage(WM_LITHO_SET_PLL, 0, 0);
    EXPECT_FALSE(m_tpBoards[0]->GetPLL()->IsActive());
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(CDialogDynamicSmall::LITHO_PLL_DONE_PARAMETER), 1);
    // A PLL switched on elsewhere, its box unticked: asked off, it is switched and acknowledged.
    m_tpBoards[0]->GetPLL()->SetActive(true);
    m_pDPRam->SetDPRamParameter(0, CDialogDynamicSmall::LITHO_PLL_DONE_PARAMETER, FALSE);
    m_pBar->SendMessage(WM_LITHO_SET_PLL, 0, 0);
    EXPECT_FALSE(m_tpBoards[0]->GetPLL()->IsActive());
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(CDialogDynamicSmall::LITHO_PLL_DONE_PARAMETER), 1);
    CloseBarAndFrame();
    EXPECT_EQ(GetDialogDynamicSmallWindow(0), nullptr);
}

TEST_F(DialogDynamicSmallTest, TheSecondUnitFollowingTheFirstHasItsFrequencySetAndItsEditDisabled)
{
    m_tpBoards[0]->SetFrequencyHz(50000.0, 0, 0, FALSE, FALSE);
    m_tpBoards[1]->SetFactorFrom1stDynamic(0.0);
    m_tpBoards[1]->SetFrequencyHz(7000.0, 0, 0, FALSE, FALSE);
    OpenBar(1);
    EXPECT_FALSE(Edit(CLockInSettingsInterface::EDIT_FREQUENCY).IsWindowEnabled());
    EXPECT_EQ(Edit(CLockInSettingsInterface::EDIT_FREQUENCY).GetValue(), 0.0);
    EXPECT_EQ(m_tpBoards[1]->m_iFreq, 0);
    EXPECT_EQ(Text(m_pBar.get()), "Dynamic Settings (2nd)");

    // A free second unit keeps its own frequency.
    m_tpBoards[1]->SetFactorFrom1stDynamic(-1.0);
    m_pBar->ApplyFrequencyCoupling();
    EXPECT_TRUE(Edit(CLockInSettingsInterface::EDIT_FREQUENCY).IsWindowEnabled());
}

TEST_F(DialogDynamicSmallTest, SteppingTheXGainSetsYAndTheSensitivityMovesOneListEntry)
{
    CTestBoard& unit = *m_tpBoards[0];
    unit.ChangeGainOutX(2, FALSE);
    unit.ChangeGainOutY(2, FALSE, FALSE);
    unit.SetOutputAttenuation(static_cast<float>(unit.m_snOutputAttenuation.GetAllowedValue(1)));
    OpenBar(0);
    Scroll(IDC_DYNAMIC_SCROLL_GAIN_OUT_X, SB_LINERIGHT);
    EXPECT_EQ(Edit(CLockInSettingsInterface::EDIT_GAIN_OUT_X).GetValue(), 5.0);
    EXPECT_EQ(Edit(CLockInSettingsInterface::EDIT_GAIN_OUT_Y).GetValue(), 5.0);
    EXPECT_EQ(unit.m_iGainOutX, 5);
    EXPECT_EQ(unit.m_iGainOutY, 5);

    const double lfFirst = unit.m_snOutputAttenuation.GetAllowedValue(0);
    Scroll(IDC_DYNAMIC_SCROLL_FREQUENCY_SCAN_SENSITIVITY, SB_LINELEFT);
    EXPECT_EQ(unit.GetOutputAttenuationIndex(), 0);
    EXPECT_NEAR(unit.GetOutputAttenuation(), lfFirst, 1e-6);
    Scroll(IDC_DYNAMIC_SCROLL_FREQUENCY_SCAN_SENSITIVITY, SB_LINERIGHT);
    EXPECT_EQ(unit.GetOutputAttenuationIndex(), 1);
    // The text-command board sets its sensitivity by the edit; the slider is the networked board's.
    EXPECT_TRUE(IsShown(IDC_DYNAMIC_EDIT_FREQUENCY_SCAN_SENSITIVITY));
    EXPECT_FALSE(IsShown(IDC_SLIDER_FREQ_SHIFT_GAIN));
}

TEST_F(DialogDynamicSmallTest, NoticesOfTheOtherUnitChangeNothingAndUpdateAppliesOnlyChangedEdits)
{
    CTestBoard& unit = *m_tpBoards[0];
    unit.SetGainIn(2, FALSE);
    OpenBar(0);
    const double lfShownPhase = Edit(CLockInSettingsInterface::EDIT_PHASE).GetValue();
    unit.SetPhase(100.0f, FALSE, FALSE);
    EXPECT_EQ(m_pBar->OnLockInChanged(&unit, CCommonLockIn::LOCKIN_CHANGED_PHASE, 1), -1);
    EXPECT_EQ(Edit(CLockInSettingsInterface::EDIT_PHASE).GetValue(), lfShownPhase);

    // Only the typed gain goes: the phase edit was not touched, so the unit keeps its 100 degrees.
    Edit(CLockInSettingsInterface::EDIT_GAIN_IN).SetValue(30.0);
    Press(IDC_BUTTON_DYNAMIC_UPDATE);
    EXPECT_EQ(unit.m_iGainIn, 30);
    EXPECT_FLOAT_EQ(unit.GetPhase(), 100.0f);
    EXPECT_FALSE(Edit(CLockInSettingsInterface::EDIT_GAIN_IN).IsModified());

    // Forced, every edit goes: the phase shown returns to the unit.
    m_pBar->ApplyAll(true);
    EXPECT_FLOAT_EQ(unit.GetPhase(), static_cast<float>(lfShownPhase));
    EXPECT_EQ(m_pBar->OnLockInChanged(&unit, CCommonLockIn::LOCKIN_CHANGED_PHASE, 0), 0);
    EXPECT_EQ(Edit(CLockInSettingsInterface::EDIT_PHASE).GetValue(), lfShownPhase);
}

namespace
{
// The compact bar of DSP unit 0 of the networked board, initialised over a resonating cantilever.
class DialogDynamicSmallDspTest : public LockInTest, protected CDockedBarHost<CDialogDynamicSmall>
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        SetResonatingCantilever(100000.0, 300.0);
        Unit(0).Initialize();
        ASSERT_TRUE(OpenFrame(800));
        m_pBar = std::make_unique<CDialogDynamicSmall>(&Unit(0), Unit(0).GetPLL());
        ASSERT_TRUE(CreateBar(IDD_DIALOG_DYNAMIC_SMALL));
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        LockInTest::TearDown();
    }
    bool IsShown(UINT nID) { return m_pBar->GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE; }
};
} // namespace

TEST_F(DialogDynamicSmallDspTest, TheDspUnitTakesItsSensitivityFromTheSliderAndHasOnlyTheDigitalPLL)
{
    CLockIn& unit = Unit(0);
    EXPECT_FALSE(IsShown(IDC_RADIO_PLL_ANALOG));
    EXPECT_FALSE(IsShown(IDC_RADIO_PLL_DIGITAL));
    EXPECT_FALSE(unit.GetPLL()->IsAnalog());
    EXPECT_TRUE(IsShown(IDC_SLIDER_FREQ_SHIFT_GAIN));
    EXPECT_TRUE(IsShown(IDC_STATIC_FSG_RANGE_AND_RES));
    EXPECT_FALSE(IsShown(IDC_DYNAMIC_EDIT_FREQUENCY_SCAN_SENSITIVITY));

    CSliderCtrl& slider = m_pBar->GetSlider();
    EXPECT_EQ(slider.GetRangeMax(), CLockInSettingsInterface::SENSITIVITY_SLIDER_MAX);
    slider.SetPos(5);
    m_pBar->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5),
                        reinterpret_cast<LPARAM>(slider.GetSafeHwnd()));
    EXPECT_EQ(unit.GetOutputAttenuationIndex(), 5);
    CString strRange;
    m_pBar->GetDlgItemText(IDC_STATIC_FSG_RANGE_AND_RES, strRange);
    EXPECT_EQ(strRange, CLockIn::FrequencyShiftRangeText(5));
    // Update applies the slider's sensitivity too.
    slider.SetPos(7);
    m_pBar->ApplyAll(false);
    EXPECT_EQ(unit.GetOutputAttenuationIndex(), 7);
}

TEST_F(DialogDynamicSmallDspTest, FitSetsThePhaseWhereTheQuadratureCrossesZeroAndShowsIt)
{
    CLockIn& unit = Unit(0);
    unit.SetFrequencyHz(100000.0, 1, 1, TRUE, FALSE);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_DYNAMIC_TUNE_PHASE, BN_CLICKED), 0);
    EXPECT_NEAR(m_pBar->GetEdit(CLockInSettingsInterface::EDIT_PHASE)->GetValue(), unit.GetPhase(), 0.05);
    double x = 0.0;
    double y = 0.0;
    Board().Demodulate(Board().GetBoardFrequency(), &x, &y);
    EXPECT_NEAR(y, 0.0, 0.05 * std::hypot(x, y));
}
