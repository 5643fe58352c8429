#include <gtest/gtest.h>

#include <functional>
#include <typeindex>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ThreadDSP.h"
#include "common/MenuPath.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/DialogDSPCalibration.h"
#include "console/DialogDSPTests.h"
#include "console/DialogDigitalTest.h"
#include "console/DialogGenericTestParameters.h"
#include "console/DialogLockInTest.h"
#include "console/DialogRetrace.h"
#include "console/DialogScanOptions.h"
#include "console/DialogScanningGains.h"
#include "console/DialogTessarelMonitors.h"
#include "console/DialogTessarelTests.h"
#include "console/MainDAFrame.h"
#include "dsp/Dsp.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr char TEXT_UNIT_OFF[] =
    "Control Unit must be turned off for Dsp tests.\nPlease turn it off and press OK.";
constexpr char TEXT_MAIN_SCANNER[] =
    "Working mode must be set to \"Main scanner\" in the Piezo Settings before running these tests.";

// A tool's command, whether the simulated board and unit let it run, and the window it opens.
struct ToolRow_t
{
    UINT nID;
    bool bEnabled;
    const std::type_info* pDialog;
};
constexpr ToolRow_t TOOL_ROWS[] = {
    {ID_ACQUISITION_DSP_TESTS, true, &typeid(CDialogDSPTests)},
    {ID_ACQUISITION_TUNE_QUELL16_INPUT_OFFSETS, true, &typeid(CDialogDSPCalibration)},
    {ID_ACQUISITION_TUNE_QUELL16_GAINS, true, &typeid(CDialogDSPCalibration)},
    // The low-pass filters are the networked board's, the test panel the Ampliq unit's.
    {ID_ACQUISITION_C6678_LPF, false, nullptr},
    {ID_DIALOG_VAXI_TEST, false, nullptr},
    {ID_TESSAREL_BNC_MONITORS, true, &typeid(CDialogTessarelMonitors)},
    {ID_ACQUISITION_TESSAREL_TESTS, true, &typeid(CDialogTessarelTests)},
    // The link tests run on the networked board only.
    {ID_ACQUISITION_C6678_TESTS, false, nullptr},
    {ID_ACQUISITION_LOCKIN_TEST, true, &typeid(CDialogLockInTest)},
    // So is the firmware update, which asks its own questions.
    {ID_UPDATE_HARVINEX_FIRMWARE, false, nullptr},
    {ID_ADVANCED_TEST_DIGITAL_SIGNALS, true, &typeid(CDialogDigitalTest)},
};
} // namespace

// The program on the simulated board and unit (the text-command unit's simulation); every modal
// dialog is closed as soon as it shows and every box answered Yes, both recorded from the start on.
class MainDAFrameTestToolsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrBoxes, IDYES);
        SetDialogTestHook(
            [this](CDialog* pDialog)
            {
                m_arrDialogs.emplace_back(typeid(*pDialog));
                if (m_onDialog)
                    m_onDialog(pDialog);
                pDialog->EndDialog(IDCANCEL);
            });
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        if (m_pApp && m_pApp->GetMainDAFrame())
            m_pApp->GetMainDAFrame()->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    CMainDAFrame* Start()
    {
        EXPECT_TRUE(StartProgram("MainDAFrameTestTools"));
        CMainDAFrame* pFrame = m_pApp ? m_pApp->GetMainDAFrame() : nullptr;
        EXPECT_NE(pFrame, nullptr);
        if (pFrame)
        {
            EXPECT_TRUE(pFrame->StartAcquisition(TRUE, ""));
        }
        m_arrBoxes.clear();
        return pFrame;
    }
    void Command(UINT nID) { m_pApp->GetMainDAFrame()->SendMessage(WM_COMMAND, nID, 0); }
    int Enabled(UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        m_pApp->GetMainDAFrame()->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.m_iEnabled;
    }

    std::vector<CString> m_arrBoxes;
    std::vector<std::type_index> m_arrDialogs;
    std::function<void(CDialog*)> m_onDialog;
};

TEST_F(MainDAFrameTestToolsTest, EachToolCommandOpensItsDialogModallyOnlyWhileItsBoardOrUnitExists)
{
    CMainDAFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(pFrame->GetDspBoard(), nullptr);
    ASSERT_NE(pFrame->GetTessarel(), nullptr);
    for (const ToolRow_t& row : TOOL_ROWS)
    {
        m_arrDialogs.clear();
        EXPECT_EQ(Enabled(row.nID), row.bEnabled ? 1 : 0) << row.nID;
        Command(row.nID);
        if (row.pDialog)
            EXPECT_EQ(m_arrDialogs, std::vector<std::type_index>{*row.pDialog}) << row.nID;
        else
            EXPECT_TRUE(m_arrDialogs.empty()) << row.nID;
    }

    // Without the acquisition's board the board's tools are greyed and do nothing; the monitors
    // of the chosen text-command unit still open, on a unit of the dialog's own.
    ASSERT_TRUE(pFrame->FinishAcquisition());
    for (const ToolRow_t& row : TOOL_ROWS)
    {
        m_arrDialogs.clear();
        const bool bWithoutBoard = row.nID == ID_TESSAREL_BNC_MONITORS;
        EXPECT_EQ(Enabled(row.nID), bWithoutBoard ? 1 : 0) << row.nID;
        Command(row.nID);
        EXPECT_EQ(m_arrDialogs.size(), bWithoutBoard ? 1u : 0u) << row.nID;
    }
}

TEST_F(MainDAFrameTestToolsTest, TheDspTestsAskForTheUnitOffAndRefuseAnAuxiliaryZScanner)
{
    ASSERT_NE(Start(), nullptr);
    CPiezoSettings* pPiezo = GetActivePiezoSettings();
    ASSERT_NE(pPiezo, nullptr);

    Command(ID_ACQUISITION_DSP_TESTS);
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{TEXT_UNIT_OFF});
    EXPECT_EQ(m_arrDialogs, std::vector<std::type_index>{typeid(CDialogDSPTests)});

    m_arrBoxes.clear();
    m_arrDialogs.clear();
    const int iMode = pPiezo->GetAuxZScannerMode();
    pPiezo->SetAuxZScannerMode(AUX_Z_SCANNER_MAIN + 1);
    Command(ID_ACQUISITION_DSP_TESTS);
    pPiezo->SetAuxZScannerMode(iMode);
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{TEXT_MAIN_SCANNER});
    EXPECT_TRUE(m_arrDialogs.empty());
}

TEST_F(MainDAFrameTestToolsTest, TheCalibrationHoldsTheDspThreadWhileItsDialogShowsAndGivesItsActionBack)
{
    ASSERT_NE(Start(), nullptr);
    CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);
    for (UINT nID : {ID_ACQUISITION_TUNE_QUELL16_INPUT_OFFSETS, ID_ACQUISITION_TUNE_QUELL16_GAINS})
    {
        pThread->SetAction(THREAD_DO_GET_Z);
        int iActionInDialog = -1;
        m_onDialog = [&](CDialog*) { iActionInDialog = pThread->GetAction(); };
        m_arrDialogs.clear();
        Command(nID);
        EXPECT_EQ(m_arrDialogs, std::vector<std::type_index>{typeid(CDialogDSPCalibration)}) << nID;
        EXPECT_EQ(iActionInDialog, THREAD_DO_NOTHING) << nID;
        EXPECT_EQ(pThread->GetAction(), THREAD_DO_GET_Z) << nID;
    }
    pThread->SetAction(THREAD_DO_NOTHING);
}

TEST_F(MainDAFrameTestToolsTest, TheGenericTestBarIsMadeDockedAndHiddenWithTheAcquisitionsBars)
{
    CMainDAFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CDialogGenericTestParameters* pBar = pFrame->m_pDialogGenericTestParameters;
    ASSERT_NE(pBar, nullptr);
    ASSERT_NE(pBar->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_TRUE(pBar->IsInDockBar());
    EXPECT_FALSE(pBar->IsFloating());
    bool bListed = false;
    for (int i = 0; i < pFrame->m_arrayDialogBar.GetSize(); ++i)
        bListed = bListed || pFrame->m_arrayDialogBar[i] == pBar;
    EXPECT_TRUE(bListed);

    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_EQ(pFrame->m_pDialogGenericTestParameters, nullptr);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    EXPECT_NE(pFrame->m_pDialogGenericTestParameters, nullptr) << "made again with the next start's bars";
}

// The View and Scanning commands of the acquisition's bars, on the same simulated hardware.
using MainDAFrameViewBarsTest = MainDAFrameTestToolsTest;

TEST_F(MainDAFrameViewBarsTest, EachCommandShowsAndHidesItsBarAndIsGreyedWithoutIt)
{
    CMainDAFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    pFrame->ShowWindow(SW_SHOW);
    // The accessories' bars exist only with their devices, which the simulation has not.
    const struct
    {
        UINT nID;
        bool bBar;
        // The item waits for a head the simulation has not.
        bool bGreyed = false;
    } ROWS[] = {
        {ID_SCANNING_RETRACE, true},
        {ID_SCANNING_GENERAL_SETTINGS, true},
        {ID_DIALOG_SCANNING_GAINS, true},
        {ID_VIEW_DIGITAL_GAINS_AND_OFFSETS, true},
        {ID_DIALOG_INPUT_CHANNELS, true},
        {ID_VIEW_ELECTROCHEMISTRY, true, true},
        {ID_VIEW_TESSAREL_REAR_BNC, true},
        {ID_OMICRON_GAINS_DLG, true},
        {ID_CAL9500, false},
        {ID_MINICHILLER, false},
        {ID_ENVIRONMENT, false},
    };
    for (const auto& row : ROWS)
    {
        CZoltDialogBar* pBar = pFrame->GetViewBar(row.nID);
        EXPECT_EQ(pBar != nullptr, row.bBar) << row.nID;
        EXPECT_EQ(Enabled(row.nID), row.bBar && !row.bGreyed ? 1 : 0) << row.nID;
        if (!pBar)
        {
            Command(row.nID);
            continue;
        }
        const bool bShown = pBar->IsWindowVisible() != FALSE;
        for (const bool bExpected : {!bShown, bShown})
        {
            Command(row.nID);
            EXPECT_EQ(pBar->IsWindowVisible() != FALSE, bExpected) << row.nID;
            CRecordingCmdUI state;
            state.m_nID = row.nID;
            pFrame->OnCmdMsg(row.nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
            EXPECT_EQ(state.m_iChecked, bExpected ? 1 : 0) << row.nID;
        }
    }

    // With the acquisition's bars gone every command is greyed.
    ASSERT_TRUE(pFrame->FinishAcquisition());
    for (const auto& row : ROWS)
        EXPECT_EQ(Enabled(row.nID), 0) << row.nID;
}

TEST_F(MainDAFrameViewBarsTest, TheMenusReachTheBarsAndTheFirmwareUpdate)
{
    CMainDAFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const struct
    {
        std::initializer_list<const char*> path;
        UINT nID;
    } ROWS[] = {
        {{"&Scanning", "&Retrace Settings"}, ID_SCANNING_RETRACE},
        {{"&Scanning", "Scanning &Gains"}, ID_DIALOG_SCANNING_GAINS},
        {{"A&dvanced", "&Harvinex", "&Update Harvinex Firmware"}, ID_UPDATE_HARVINEX_FIRMWARE},
    };
    for (const auto& row : ROWS)
        EXPECT_EQ(FindMenuCommand(pFrame->GetMenu(), row.path), row.nID) << *row.path.begin();

    // The bars made hidden are shown from their menu items.
    pFrame->ShowWindow(SW_SHOW);
    for (const UINT nID : {ID_SCANNING_RETRACE, ID_DIALOG_SCANNING_GAINS})
    {
        CZoltDialogBar* pBar = pFrame->GetViewBar(nID);
        ASSERT_NE(pBar, nullptr) << nID;
        EXPECT_FALSE(pBar->IsWindowVisible()) << nID;
        Command(nID);
        EXPECT_TRUE(pBar->IsWindowVisible()) << nID;
    }
}

TEST_F(MainDAFrameTestToolsTest, TheScanShapeIsStoredInAnyBoardAndTheTransferModesWantTheNetworkedBoard)
{
    CMainDAFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CDsp* pDsp = pFrame->GetDspBoard();
    ASSERT_NE(pDsp, nullptr);
    ASSERT_FALSE(pDsp->IsC6678());
    const struct
    {
        UINT nID;
        int iShape;
    } arrShapes[] = {
        {ID_ACQUISITION_SCAN_SHAPE_SINE, DSP_SCAN_SHAPE_SINE},
        {ID_ACQUISITION_SCAN_SHAPE_PARABOLA, DSP_SCAN_SHAPE_PARABOLA},
        {ID_ACQUISITION_SCAN_SHAPE_RAMP, DSP_SCAN_SHAPE_TRIANGLE},
    };
    for (const auto& shape : arrShapes)
    {
        EXPECT_EQ(Enabled(shape.nID), 1) << shape.nID;
        Command(shape.nID);
        EXPECT_EQ(pDsp->GetScanShape(), shape.iShape) << shape.nID;
        for (const auto& other : arrShapes)
        {
            CRecordingCmdUI state;
            state.m_nID = other.nID;
            pFrame->OnCmdMsg(other.nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
            EXPECT_EQ(state.m_iChecked, other.nID == shape.nID ? 1 : 0)
                << other.nID << " after " << shape.nID;
        }
    }
    // The simulated board has no transfer modes: the items stay disabled and do nothing.
    for (const UINT nID : {ID_ACQUISITION_HARVINEX_ADC_EMIF, ID_ACQUISITION_HARVINEX_ADC_EMIF_EDMA,
                           ID_ACQUISITION_HARVINEX_ADC_SRIO, ID_ACQUISITION_HARVINEX_DAC_EMIF,
                           ID_ACQUISITION_HARVINEX_DAC_EMIF_EDMA})
    {
        EXPECT_EQ(Enabled(nID), 0) << nID;
        Command(nID);
    }
    EXPECT_EQ(pDsp->GetScanShape(), DSP_SCAN_SHAPE_TRIANGLE);
}
