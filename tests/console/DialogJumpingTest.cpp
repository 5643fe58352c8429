#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "acquisition/ActiveLever.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/JumpingSettings.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "console/DialogJumping.h"
#include "console/DockedBarHost.h"
#include "controls/PPToolTip.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Rect.h"

namespace
{
// A scripted board whose loops run at 40 kHz, the second interrupt included.
class CFortyKilohertzBoard : public CScriptedDsp
{
public:
    CFortyKilohertzBoard() : CScriptedDsp(Options()) {}
    double GetSecondInterruptFrequency() const override { return 40000.0; }

private:
    static Options_t Options()
    {
        Options_t options;
        options.lfSamplingFrequency = 40000.0;
        return options;
    }
};

// The bar in a frame of its own over jumping settings on that board, with a document whose inputs
// hold a "Stiffness" channel in V/nm and mV/nm; every box recorded.
class DialogJumpingTest : public ZoltAppTest, protected CDockedBarHost<CDialogJumping>
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_settings.IsValid());
        m_settings.Open("");
        RecordMessageBoxes(&m_arrBoxes);
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
        m_pDocument = std::make_unique<CDADoc>();
        SetDADoc(m_pDocument.get());
        m_pStiffness = AddTestInputChannel(*m_pDocument->m_pChannelsManagerInput, "Stiffness", 40);
        m_pStiffness->SetUnit("V/nm", 1.0, 5.0, -1);
        m_pStiffness->SetUnit("mV/nm", 1.0, 5.0, -1);
        m_pJumping = std::make_unique<CJumpingSettings>();
        SetJumpingSettings(m_pJumping.get());
        ASSERT_TRUE(OpenFrame(900));
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        SetJumpingSettings(nullptr);
        m_pJumping.reset();
        SetDADoc(nullptr);
        m_pDocument.reset();
        SetDsp(nullptr);
        SetMessageBoxTestHook({});
        ZoltAppTest::TearDown();
    }
    // The bar made over the settings as they stand.
    void Open()
    {
        m_pBar = std::make_unique<CDialogJumping>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_JUMPING));
    }
    CNumericColorEdit* Edit(int iEdit) const { return m_pBar->GetEdit(iEdit); }
    void Commit(int iEdit, double lfValue)
    {
        Edit(iEdit)->SetValue(lfValue);
        m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(Edit(iEdit)));
    }
    void Scroll(UINT nScrollID, UINT nCode)
    {
        m_pBar->SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(m_pBar->GetDlgItem(static_cast<int>(nScrollID))->GetSafeHwnd()));
    }
    bool Enabled(UINT nID) const { return m_pBar->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled(); }

    CUserSettingsFile m_settings;
    CFortyKilohertzBoard m_board;
    std::unique_ptr<CDADoc> m_pDocument;
    CChannelInput* m_pStiffness = nullptr;
    std::unique_ptr<CJumpingSettings> m_pJumping;
    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST_F(DialogJumpingTest, ANewJumpSampleMovesTheStiffnessSamplesOnlyWhenTheyNoLongerFit)
{
    struct Case_t
    {
        int iNewJumpSample;
        int iFirst;
        int iPoints;
        double lfFirstMaximum;
        double lfPointsMaximum;
    };
    // 10 + 60 - 1 = 69: 80 holds them (maxima 80 - 60 + 1 and 80 - 10 + 1); 50 does not, and the
    // first point goes to 10 / 60 x 50 = 8.33, truncated.
    const Case_t cases[] = {{80, 10, 60, 21, 71}, {50, 8, 43, 8, 43}};
    for (const Case_t& c : cases)
    {
        m_pJumping->SetJumpSample(100);
        m_pJumping->m_iStiffnessFirstPoint = 10;
        m_pJumping->m_iStiffnessPoints = 60;
        Open();
        Commit(CDialogJumping::EDIT_JUMP_SAMPLE, c.iNewJumpSample);
        EXPECT_EQ(m_pJumping->GetJumpSample(), c.iNewJumpSample);
        EXPECT_EQ(m_pJumping->m_iStiffnessFirstPoint, c.iFirst) << c.iNewJumpSample;
        EXPECT_EQ(m_pJumping->m_iStiffnessPoints, c.iPoints) << c.iNewJumpSample;
        EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_STIFFNESS_FIRST_POINT)->GetValue(), c.iFirst);
        EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_STIFFNESS_POINTS)->GetValue(), c.iPoints);
        EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_STIFFNESS_FIRST_POINT)->GetMaximum(), c.lfFirstMaximum);
        EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_STIFFNESS_POINTS)->GetMaximum(), c.lfPointsMaximum);
        m_pBar->DestroyWindow();
    }
}

TEST_F(DialogJumpingTest, TheStiffnessSamplesAreHeldAgainstEachOtherWithinTheJump)
{
    m_pJumping->SetJumpSample(64);
    m_pJumping->m_iStiffnessFirstPoint = 10;
    m_pJumping->m_iStiffnessPoints = 20;
    Open();
    // 60 points from sample 10 would pass 64: the first point gives way to 64 - 60 + 1.
    Commit(CDialogJumping::EDIT_STIFFNESS_POINTS, 60);
    EXPECT_EQ(m_pJumping->m_iStiffnessPoints, 60);
    EXPECT_EQ(m_pJumping->m_iStiffnessFirstPoint, 5);
    EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_STIFFNESS_FIRST_POINT)->GetValue(), 5.0);
    // And the points give way to a later first point: 64 - 30 + 1.
    Commit(CDialogJumping::EDIT_STIFFNESS_FIRST_POINT, 30);
    EXPECT_EQ(m_pJumping->m_iStiffnessFirstPoint, 30);
    EXPECT_EQ(m_pJumping->m_iStiffnessPoints, 35);
    EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_STIFFNESS_POINTS)->GetMaximum(), 35.0);
}

TEST_F(DialogJumpingTest, ALowerJumpOffTakesTheDistanceDownAndTheAdhesionAlwaysFollows)
{
    m_pJumping->m_lfJumpOff = 100.0;
    m_pJumping->m_lfNonContactDistance = 50.0;
    m_pJumping->m_lfAdhesionRegion = 10.0;
    Open();
    Commit(CDialogJumping::EDIT_JUMP_OFF, 30.0);
    EXPECT_DOUBLE_EQ(m_pJumping->m_lfNonContactDistance, 30.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_NON_CONTACT_DISTANCE)->GetValue(), 30.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_NON_CONTACT_DISTANCE)->GetMaximum(), 30.0);
    EXPECT_DOUBLE_EQ(m_pJumping->m_lfAdhesionRegion, 30.0);
    // Raised, the distance stays and the adhesion region spans the whole jump again.
    Commit(CDialogJumping::EDIT_JUMP_OFF, 60.0);
    EXPECT_DOUBLE_EQ(m_pJumping->m_lfNonContactDistance, 30.0);
    EXPECT_DOUBLE_EQ(m_pJumping->m_lfAdhesionRegion, 60.0);
    EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_ADHESION_REGION)->GetMaximum(), 60.0);
}

TEST_F(DialogJumpingTest, TheDelayIsTypedInMillisecondsAndStoredInSamples)
{
    Open();
    // 0.51 ms at 40 kHz: 20.4 samples, rounded; the edit keeps what was typed.
    Commit(CDialogJumping::EDIT_NON_CONTACT_DELAY, 0.51);
    EXPECT_EQ(m_pJumping->GetNonContactDelay(), 20);
    EXPECT_DOUBLE_EQ(Edit(CDialogJumping::EDIT_NON_CONTACT_DELAY)->GetValue(), 0.51);
}

TEST_F(DialogJumpingTest, TheTimingTooltipsTellTheJumpAndTheFeedbackTimeInMilliseconds)
{
    Open();
    const auto Tip = [this](UINT nID)
    {
        ToolTipRecord record;
        CWnd* pEdit = m_pBar->GetDlgItem(static_cast<int>(nID));
        return pEdit && m_pBar->GetToolTip() && m_pBar->GetToolTip()->GetTool(record, pEdit, nID)
                   ? record.strText
                   : CString();
    };
    // At 40 kHz: 2 x 64 samples are 3.2 ms, 10 cycles 0.25 ms.
    Commit(CDialogJumping::EDIT_JUMP_SAMPLE, 64);
    Commit(CDialogJumping::EDIT_CONTROL_CYCLES, 10);
    EXPECT_EQ(Tip(IDC_EDIT_JUMPING_Z_JUMP_SAMPLE), "Spends 3.20 ms going and comming back");
    EXPECT_EQ(Tip(IDC_EDIT_JUMPING_Z_CONTROL_CYCLES), "Feedback time of 0.25 ms during each point");
}

TEST_F(DialogJumpingTest, TheNormalisationRescalesTheStiffnessChannelFromTypingAndFromItsSpin)
{
    EXPECT_DOUBLE_EQ(CDialogJumping::SuggestNormalization(100.0), 0.16);
    for (const double lfRefused : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(CDialogJumping::SuggestNormalization(lfRefused), 0.0);
    Open();
    Commit(CDialogJumping::EDIT_NORMALIZATION, 0.16);
    EXPECT_NEAR(m_pStiffness->GetFactor(1), 0.02048, 1e-12);
    EXPECT_NEAR(m_pStiffness->GetFactor(2), 20.48, 1e-9);
    EXPECT_DOUBLE_EQ(m_pStiffness->GetOffset(1), 0.0);
    EXPECT_DOUBLE_EQ(m_pStiffness->GetOffset(2), 0.0);
    // The volts unit is not a stiffness: left alone.
    EXPECT_DOUBLE_EQ(m_pStiffness->GetFactor(0), 1.0);
    Scroll(IDC_SCROLL_JUMPING_NORMALIZATION_STIFFNESS, SB_LINERIGHT);
    EXPECT_NEAR(m_pJumping->m_lfStiffnessNormalization, 0.176, 1e-9);
    EXPECT_NEAR(m_pStiffness->GetFactor(1), 3276.8 / (0.176 * 1e6), 1e-12);
}

TEST_F(DialogJumpingTest,
       WithTheForceCalibrationInUseTheStiffnessIsSuggestedAndShownInNanonewtonsPerNanometre)
{
    // k = 2 nN/nm and S = 50 nm/V: 10 nN/nm expected gives the normalisation 100 mV/nm would.
    EXPECT_DOUBLE_EQ(CDialogJumping::SuggestNormalization(10.0, 100.0), 0.16);
    EXPECT_DOUBLE_EQ(CDialogJumping::CalibratedNewtonsPerVolt(), 0.0);
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string strLevers = folder.WriteFile("DefaultLever.ini", "[Active lever]\n"
                                                                       "    Active lever name: Stiff\n"
                                                                       "[Stiff]\n"
                                                                       "    Lever force constant: 2\n");
    CIniFile levers("", strLevers.c_str(), true, "", true, "", false);
    levers.m_bWarningsOff = true;
    levers.m_bSaveOnDestroy = false;
    SetLeverIniFile(&levers);
    CActiveLever* pLever = GetActiveLever(0);
    ASSERT_NE(pLever, nullptr);
    pLever->Load(0);
    CForceCaliData* pCalibration = GetForceCaliData();
    ASSERT_NE(pCalibration, nullptr);
    pCalibration->m_lfConversionFactor = 50.0;
    // Calibrated but not in use: the stiffness stays in mV/nm.
    EXPECT_DOUBLE_EQ(CDialogJumping::CalibratedNewtonsPerVolt(), 0.0);
    pCalibration->SetCalibrationOn(true, false);
    EXPECT_DOUBLE_EQ(CDialogJumping::CalibratedNewtonsPerVolt(), 100.0);
    m_pStiffness->SetUnit("nN/nm", 1.0, 5.0, -1);
    const int iUnit = m_pStiffness->GetUnitCount() - 1;
    Open();
    Commit(CDialogJumping::EDIT_NORMALIZATION, 0.16);
    EXPECT_NEAR(m_pStiffness->GetFactor(iUnit), 2.048, 1e-9);
    EXPECT_DOUBLE_EQ(m_pStiffness->GetOffset(iUnit), 0.0);
    EXPECT_NEAR(m_pStiffness->GetFactor(1), 0.02048, 1e-12);
    pCalibration->SetCalibrationOn(false, false);
    SetLeverIniFile(nullptr);
}

TEST_F(DialogJumpingTest, AutoStiffnessDisablesTheSampleControlsAndTheOtherSwitchesAreStored)
{
    Open();
    m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_STIFFNESS_POINTS_AUTO), BST_CHECKED);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_STIFFNESS_POINTS_AUTO, BN_CLICKED), 0);
    EXPECT_TRUE(m_pJumping->m_bStiffnessAuto);
    for (const UINT nID : {IDC_EDIT_JUMPING_FIRST_POINT_FOR_STIFFNESS,
                           IDC_SCROLL_JUMPING_NUM_POINTS_FOR_STIFFNESS, IDC_STATIC_STIFFNESS_POINTS})
        EXPECT_FALSE(Enabled(nID)) << nID;
    m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_STIFFNESS_POINTS_AUTO), BST_UNCHECKED);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_STIFFNESS_POINTS_AUTO, BN_CLICKED), 0);
    EXPECT_TRUE(Enabled(IDC_EDIT_JUMPING_FIRST_POINT_FOR_STIFFNESS));
    // Outside jumping mode plus the board is not asked for a dragging factor.
    EXPECT_FALSE(Enabled(IDC_BUTTON_JUMPING_DRAG));

    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RADIO_OFFSET_SLOW, BN_CLICKED), 0);
    EXPECT_EQ(m_pJumping->m_iOffsetCorrection, CJumpingSettings::OFFSET_SLOW);
    auto* pCombo =
        dynamic_cast<CComboBox*>(m_pBar->GetDlgItem(static_cast<int>(IDC_COMBO_JUMPING_TOPO_FROM)));
    ASSERT_NE(pCombo, nullptr);
    pCombo->SetCurSel(1);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMBO_JUMPING_TOPO_FROM, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(pCombo->GetSafeHwnd()));
    EXPECT_EQ(m_pJumping->GetDataSource(), CJumpingSettings::SOURCE_AVERAGE);
}
