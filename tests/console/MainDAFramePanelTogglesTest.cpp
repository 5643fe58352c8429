#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/MenuPath.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/AcquisitionBarMakers.h"
#include "console/DialogRetrace.h"
#include "console/DialogScanningGains.h"
#include "console/DialogSnomSettings.h"
#include "console/MainDAFrame.h"
#include "devices/Electronics.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"

namespace
{
// A bar of a class of another part of the face, made by its registered maker.
class CStandInBar : public CZoltDialogBar
{
public:
    const char* GetRuntimeClassName() const override { return "CStandInBar"; }
};

CZoltDialogBar* MakeStandIn()
{
    return new CStandInBar;
}

CZoltDialogBar* MakeSmallStandIn(int /*iLockInBoard*/)
{
    return new CStandInBar;
}

constexpr AcquisitionBarMakers_t STAND_IN_MAKERS = {
    &MakeStandIn, &MakeStandIn, &MakeStandIn, &MakeStandIn, &MakeStandIn,
    &MakeStandIn, &MakeStandIn, &MakeStandIn, &MakeStandIn, &MakeSmallStandIn};

// Every show-and-hide command of the acquisition's panels; the accessories' bars exist only with
// their devices, which the simulated hardware has not.
struct Toggle_t
{
    UINT nID;
    bool bBar;
};
constexpr Toggle_t TOGGLES[] = {
    {ID_CONTROL, true},
    {ID_CONTROLLER, true},
    {ID_2nd_CONTROLLER, true},
    {ID_DIALOG_FEEDBACK_XY, true},
    {ID_DIALOG_FEEDBACK_Z_SCANNER, true},
    {ID_VIEWER_SETTINGS, true},
    {ID_VALUES, true},
    {ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, true},
    {ID_VIEW_EFM, true},
    {ID_ACQUISITION_COMMENTS, true},
    {ID_PLANE_SCAN, true},
    {ID_VIEW_FASTSTMSETTINGS, true},
    {ID_EXTERNAL_SCAN_DLG, true},
    {ID_TIP_SAFE_DLG, true},
    {ID_FAN_CONTROL_DLG, true},
    {ID_PIEZORESPONSE, true},
    {ID_FAST_ACQ_MODE_DLG, true},
    {ID_REMOTE_CONTROL_DLG, true},
    {ID_OMICRON_GAINS_DLG, true},
    {ID_LITHO_DLG, true},
    {ID_DIALOG_INPUT_CHANNELS, true},
    {ID_DIALOG_HIGH_VOLTAGE_FILTERS, true},
    {ID_NANOMANIPULATOR, true},
    {ID_VIEW_TESSAREL_REAR_BNC, true},
    {ID_VIEW_ELECTROCHEMISTRY, true},
    {ID_CAL9500, false},
    {ID_MINICHILLER, false},
    {ID_ENVIRONMENT, false},
    {ID_ZOLT_SOLUTIONS_TM, false},
    {ID_VIEW_THERMO_VOLTAGE, true},
    {ID_DYNAMIC_SMALL, true},
    {ID_DYNAMIC_SMALL_2, true},
    {ID_SCANNING_GENERAL_SETTINGS, true},
    {ID_SCANNING_RETRACE, true},
    {ID_SCANNING_JUMPING, true},
    {ID_SCANNING_CITS_SETTINGS, true},
    {ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS, true},
    {ID_NON_LINEAR_SETTINGS, true},
    {ID_DIALOG_DRIFT_CORRECTION_SETTINGS, true},
    {ID_DIALOG_SCANNING_GAINS, true},
    {ID_ACQUISITION_SNOM_SETTINGS, true},
    {ID_ACQUISITION_INTERFEROMETER_SETTINGS, true},
    {ID_ADVANCED_VIRTUALCHANNELS, true},
    {ID_GENERIC_PARAMETERS, true},
};

// The program on the simulated board and unit (two lock-in boards) with an AFM head, every other
// part's bar a stand-in, every box answered Yes.
class MainDAFramePanelTogglesTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        // A force head, under which the force modes' items are live, with the fast-scan output.
        m_head.m_strType = HEAD_TYPE_AFM;
        m_head.m_bFastSTM = true;
        SetHeadSettings(&m_head);
        ASSERT_TRUE(StartProgram("MainDAFramePanelToggles"));
        // Over the program's own makers.
        SetAcquisitionBarMakers(&STAND_IN_MAKERS);
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        FinishAcquisitionQuietly();
        SetAcquisitionBarMakers(nullptr);
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }
    // Whether the item is enabled and checked.
    std::pair<int, int> State(UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        m_pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return {state.m_iEnabled, state.m_iChecked};
    }

    CHeadSettings m_head;
    CMainDAFrame* m_pFrame = nullptr;
};
} // namespace

TEST_F(MainDAFramePanelTogglesTest, EachCommandShowsThenHidesItsPanelDuringAnAcquisitionAndNothingBefore)
{
    for (const Toggle_t& toggle : TOGGLES)
    {
        Command(toggle.nID);
        EXPECT_EQ(m_pFrame->GetViewBar(toggle.nID), nullptr) << toggle.nID;
        EXPECT_EQ(State(toggle.nID).first, 0) << toggle.nID;
    }
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    for (const Toggle_t& toggle : TOGGLES)
    {
        CZoltDialogBar* pBar = m_pFrame->GetViewBar(toggle.nID);
        ASSERT_EQ(pBar != nullptr, toggle.bBar) << toggle.nID;
        if (!pBar)
            continue;
        // The panels start hidden, but a command may share its panel with one before it.
        const bool bShown = pBar->IsWindowVisible() != FALSE;
        for (const bool bExpected : {!bShown, bShown})
        {
            Command(toggle.nID);
            EXPECT_EQ(pBar->IsWindowVisible() != FALSE, bExpected) << toggle.nID;
            EXPECT_EQ(State(toggle.nID).second, bExpected ? 1 : 0) << toggle.nID;
        }
    }
}

TEST_F(MainDAFramePanelTogglesTest, TheSecondDynamicPanelCommandDoesNothingOnAUnitOfOneBoard)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CElectronics* pUnit = m_pFrame->GetElectronicsUnit();
    ASSERT_NE(pUnit, nullptr);
    m_pFrame->DestroyControlBars();
    pUnit->SetLockInPresent(1, false);
    ASSERT_TRUE(m_pFrame->CreateControlBars());
    EXPECT_EQ(m_pFrame->GetViewBar(ID_DYNAMIC_SMALL_2), nullptr);
    Command(ID_DYNAMIC_SMALL_2);
    EXPECT_EQ(State(ID_DYNAMIC_SMALL_2).first, 0);
    ASSERT_NE(m_pFrame->GetViewBar(ID_DYNAMIC_SMALL), nullptr);
}

TEST_F(MainDAFramePanelTogglesTest, TheMenusCarryTheCommands)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    const struct
    {
        std::initializer_list<const char*> path;
        UINT nID;
    } ROWS[] = {
        {{"&View", "&Control"}, ID_CONTROL},
        {{"&View", "Tessarel rear BNC outputs"}, ID_VIEW_TESSAREL_REAR_BNC},
        {{"&View", "Omicron &Interface Settings"}, ID_OMICRON_GAINS_DLG},
        {{"&View", "Temperature Monitor"}, ID_ZOLT_SOLUTIONS_TM},
        {{"&Scanning", "&Dynamic", "Settings (2nd)"}, ID_DYNAMIC_SMALL_2},
        {{"&Scanning", "Offsets"}, ID_DIALOG_DRIFT_CORRECTION_SETTINGS},
        {{"&Interferometer", "&Interferometer Settings"}, ID_ACQUISITION_INTERFEROMETER_SETTINGS},
        {{"A&dvanced", "&Virtual Channels..."}, ID_ADVANCED_VIRTUALCHANNELS},
    };
    for (const auto& row : ROWS)
        EXPECT_EQ(FindMenuCommand(m_pFrame->GetMenu(), row.path), row.nID) << *(row.path.end() - 1);
}
