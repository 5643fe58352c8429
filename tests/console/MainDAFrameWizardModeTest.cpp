#include <gtest/gtest.h>

#include <vector>

#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/DADoc.h"
#include "acquisition/EFMData.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "devices/Electronics.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr char TEXT_ONLY_AFM_OR_STM[] =
    "Right now the 'Wizard Mode' is only available with 'Afm Head' or 'Stm Head' and 'DC Motor' approach.";
constexpr char TEXT_RETRACE[] = "Please, disable the Retrace scan to allow the 'Wizard Mode'.";

struct Box_t
{
    CString strText;
    UINT uType;
};
} // namespace

// The program on the simulated board and unit with an AFM head approaching by one DC motor;
// every box is recorded and answered OK.
class MainDAFrameWizardModeTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back({params.strText, params.uType});
                if (m_bTickBoxes && params.pbResult)
                    *params.pbResult = true;
                return IDOK;
            });
        ASSERT_TRUE(StartProgram("MainDAFrameWizardMode"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_head.m_strType = HEAD_TYPE_AFM;
        m_head.m_strApproach = "DC Motor";
        SetHeadSettings(&m_head);
        m_pFrame->SetIsWizardDAFrame(false);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
        Set3dModes(nullptr);
        SetFastAcqModeSettings(nullptr);
        SetLithoCodeState(0);
    }
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }
    bool Checked(UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        m_pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state.m_iChecked == 1;
    }
    std::vector<UINT> ToolBarIds() const
    {
        std::vector<UINT> arrIds;
        for (CZoltToolBar* pBar : m_pFrame->GetToolBars())
            arrIds.push_back(pBar ? pBar->GetResourceID() : 0);
        return arrIds;
    }
    // The wizard's one toolbar, of the STM or of any other head.
    bool HasWizardToolBar() const
    {
        const std::vector<UINT> arrIds = ToolBarIds();
        return arrIds.size() == 1 && (arrIds[0] == IDR_DAFRAME_WIZARD || arrIds[0] == IDR_DAFRAME_WIZARD_STM);
    }
    std::vector<CString> BoxTexts() const
    {
        std::vector<CString> arrTexts;
        for (const Box_t& box : m_arrBoxes)
            arrTexts.push_back(box.strText);
        return arrTexts;
    }

    CMainDAFrame* m_pFrame = nullptr;
    CHeadSettings m_head;
    // Registered by the tests that need them, until the acquisition's end in TearDown has read them.
    C3dModes m_modes;
    CFastAcqModeSettings m_fast;
    std::vector<Box_t> m_arrBoxes;
    bool m_bTickBoxes = false;
    // A real board for the cases that need one; it outlives the acquisition's DSP thread, which
    // TearDown stops and which may still be in a call to it when a case has put the simulated
    // board back.
    CScriptedDsp m_realBoard;
};

TEST_F(MainDAFrameWizardModeTest, WithoutAnAcquisitionAnyHeadEntersTheWizardModeAndTheOtherCommandLeavesIt)
{
    m_head.m_strType = HEAD_TYPE_SNOM;
    m_head.m_strApproach = "Beetle";
    ASSERT_NE(m_pFrame->GetAcquisitionSettingsObject(), nullptr);
    m_pFrame->GetAcquisitionSettingsObject()->m_bShowReturnToWizard = false;

    Command(ID_DATA_ADQUISITION_WIZARD);
    EXPECT_TRUE(m_pFrame->m_bIsWizardDAFrame);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_TRUE(Checked(ID_DATA_ADQUISITION_WIZARD));
    EXPECT_FALSE(Checked(ID_DATA_ADQUISITION_ADVANCED));
    EXPECT_TRUE(HasWizardToolBar());

    Command(ID_CHANGE_DA_MODE);
    EXPECT_FALSE(m_pFrame->m_bIsWizardDAFrame);
    EXPECT_FALSE(m_pFrame->m_bIsInAdvancedAcquisition);
    EXPECT_EQ(ToolBarIds(), (std::vector<UINT>{IDR_DAFRAME_GENERAL, IDR_DAFRAME_PROCESSES}));
    Command(ID_CHANGE_DA_MODE);
    EXPECT_TRUE(m_pFrame->m_bIsWizardDAFrame);
    EXPECT_TRUE(m_arrBoxes.empty());
}

// Each state that keeps an acquiring face out of the wizard, alone: its text with the error
// icon, and the mode left as it was.
TEST_F(MainDAFrameWizardModeTest, DuringAnAcquisitionEachRunningStateRefusesTheWizardWithItsText)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CScanOptions* pOptions = GetScanOptions();
    // The 3D modes and the fast mode are registered by their bars; the test registers its own.
    C3dModes* pModes = &m_modes;
    Set3dModes(pModes);
    CPlaneScan* pPlane = GetPlaneScan();
    CFastAcqModeSettings* pFast = &m_fast;
    SetFastAcqModeSettings(pFast);
    ASSERT_NE(pOptions, nullptr);
    ASSERT_NE(pModes, nullptr);
    ASSERT_NE(pPlane, nullptr);
    ASSERT_NE(pFast, nullptr);
    ASSERT_NE(GetAtomTrackingData(), nullptr);
    ASSERT_NE(GetEFMData(), nullptr);
    ASSERT_NE(GetManipulationSettings(), nullptr);
    const struct
    {
        const char* pszName;
        void (*pfnSet)(bool bOn, CHeadSettings& head, CScanOptions& options, C3dModes& modes,
                       CPlaneScan& plane, CFastAcqModeSettings& fast);
        const char* pszText;
    } cases[] = {
        {"SNOM head",
         [](bool bOn, CHeadSettings& head, CScanOptions&, C3dModes&, CPlaneScan&, CFastAcqModeSettings&)
         { head.m_strType = bOn ? HEAD_TYPE_SNOM : HEAD_TYPE_AFM; },
         TEXT_ONLY_AFM_OR_STM},
        {"inertial approach",
         [](bool bOn, CHeadSettings& head, CScanOptions&, C3dModes&, CPlaneScan&, CFastAcqModeSettings&)
         { head.m_strApproach = bOn ? "Beetle" : "DC Motor"; },
         TEXT_ONLY_AFM_OR_STM},
        {"retrace",
         [](bool bOn, CHeadSettings&, CScanOptions& options, C3dModes&, CPlaneScan&, CFastAcqModeSettings&)
         { options.m_bRetraceMode = bOn; },
         TEXT_RETRACE},
        {"jumping",
         [](bool bOn, CHeadSettings&, CScanOptions& options, C3dModes&, CPlaneScan&, CFastAcqModeSettings&)
         { options.m_bJumpingMode = bOn; },
         "Please, disable the Jumping scan to allow the 'Wizard Mode'."},
        {"3D modes",
         [](bool bOn, CHeadSettings&, CScanOptions&, C3dModes& modes, CPlaneScan&, CFastAcqModeSettings&)
         { modes.m_b3dModesActive = bOn; },
         "Please, disable the 3D Modes to allow the 'Wizard Mode'."},
        {"lithography",
         [](bool bOn, CHeadSettings&, CScanOptions&, C3dModes&, CPlaneScan&, CFastAcqModeSettings&)
         { SetLithoCodeState(bOn ? 1 : 0); },
         "Please, stop the Lithography acquisition to allow the 'Wizard Mode'."},
        {"plane scan",
         [](bool bOn, CHeadSettings&, CScanOptions&, C3dModes&, CPlaneScan& plane, CFastAcqModeSettings&)
         { plane.SetActive(bOn); },
         "Please, stop the Plane Scan to allow the 'Wizard Mode'."},
        {"atom tracking",
         [](bool bOn, CHeadSettings&, CScanOptions&, C3dModes&, CPlaneScan&, CFastAcqModeSettings&)
         { GetAtomTrackingData()->m_bTrackingOn = bOn; },
         "Please, stop the Atom Tracking to allow the 'Wizard Mode'."},
        {"nanomanipulation",
         [](bool bOn, CHeadSettings&, CScanOptions&, C3dModes&, CPlaneScan&, CFastAcqModeSettings&)
         { GetManipulationSettings()->m_bActive = bOn; },
         "Please, stop the Nanomapulation to allow the 'Wizard Mode'."},
        {"EFM",
         [](bool bOn, CHeadSettings&, CScanOptions&, C3dModes&, CPlaneScan&, CFastAcqModeSettings&)
         { GetEFMData()->m_bEFMActive = bOn; },
         "Please, stop the EFM/KPM process to allow the 'Wizard Mode'."},
        {"KPM",
         [](bool bOn, CHeadSettings&, CScanOptions&, C3dModes&, CPlaneScan&, CFastAcqModeSettings&)
         { GetEFMData()->m_bKPMActive = bOn; },
         "Please, stop the EFM/KPM process to allow the 'Wizard Mode'."},
        {"fast mode",
         [](bool bOn, CHeadSettings&, CScanOptions&, C3dModes&, CPlaneScan&, CFastAcqModeSettings& fast)
         { fast.SetActive(bOn); },
         "Please, stop the Falx Scan to allow the 'Wizard Mode'."},
    };
    for (const auto& test : cases)
    {
        m_arrBoxes.clear();
        test.pfnSet(true, m_head, *pOptions, *pModes, *pPlane, *pFast);
        Command(ID_DATA_ADQUISITION_WIZARD);
        test.pfnSet(false, m_head, *pOptions, *pModes, *pPlane, *pFast);
        EXPECT_FALSE(m_pFrame->m_bIsWizardDAFrame) << test.pszName;
        ASSERT_EQ(m_arrBoxes.size(), 1U) << test.pszName;
        EXPECT_EQ(m_arrBoxes[0].strText, CString(test.pszText)) << test.pszName;
        EXPECT_EQ(m_arrBoxes[0].uType & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR)) << test.pszName;
    }
    // Spectroscopy imaging, switched on in the document's settings.
    ASSERT_NE(m_pFrame->GetDADocument(), nullptr);
    CSpectroscopyImagingSettings* pImaging = m_pFrame->GetDADocument()->GetSpectroscopyImagingSettings();
    ASSERT_NE(pImaging, nullptr);
    pImaging->m_bActive = true;
    EXPECT_EQ(m_pFrame->GetWizardModeRefusal(),
              CString("Please, disable the CITS scan to allow the 'Wizard Mode'."));
    pImaging->m_bActive = false;
    // A "Multiple Motor" STM head is a wizard head too.
    m_head.m_strType = HEAD_TYPE_STM;
    m_head.m_strApproach = "Multiple Motor";
    EXPECT_EQ(m_pFrame->GetWizardModeRefusal(), CString());
}

TEST_F(MainDAFrameWizardModeTest, OnlyTheFirstReasonIsShown)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CDialog* pPanel = m_pFrame->GetApproachPanel();
    ASSERT_NE(pPanel, nullptr);
    ASSERT_NE(GetScanOptions(), nullptr);
    GetScanOptions()->m_bRetraceMode = true;
    Command(ID_APPROACH);
    ASSERT_TRUE(pPanel->IsWindowVisible());
    m_arrBoxes.clear();

    Command(ID_DATA_ADQUISITION_WIZARD);
    EXPECT_EQ(BoxTexts(),
              std::vector<CString>{"The Approach dialog should be closed to allow the 'Wizard Mode'."});
    Command(ID_APPROACH);
    // The photodiode window comes before the retrace, and goes with its command.
    Command(ID_ACQUISITION_PHOTODIODE);
    ASSERT_NE(m_pFrame->m_pDialogPhotodiode, nullptr);
    m_arrBoxes.clear();
    Command(ID_DATA_ADQUISITION_WIZARD);
    EXPECT_EQ(BoxTexts(),
              std::vector<CString>{"The Photodiode dialog should be closed to allow the 'Wizard Mode'."});
    Command(ID_ACQUISITION_PHOTODIODE);
    ASSERT_EQ(m_pFrame->m_pDialogPhotodiode, nullptr);
    m_arrBoxes.clear();
    Command(ID_DATA_ADQUISITION_WIZARD);
    EXPECT_EQ(BoxTexts(), std::vector<CString>{TEXT_RETRACE});
    EXPECT_FALSE(m_pFrame->m_bIsWizardDAFrame);
}

// An acquiring face in wizard mode shows the wizard bar alone; back in advanced mode the bars of
// its layout come back, the wizard bar goes, and the way back to the wizard is told until the
// user asks not to be told again.
TEST_F(MainDAFrameWizardModeTest, TheWizardFaceShowsItsBarAloneAndTheAdvancedFaceGetsItsBarsBack)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    ASSERT_NE(m_pFrame->m_pWizardDialogDA, nullptr);
    ASSERT_NE(m_pFrame->m_pTopoDlgBar, nullptr);
    m_pFrame->GetAcquisitionSettingsObject()->m_bShowReturnToWizard = true;
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->m_pTopoDlgBar->ShowBar(TRUE, false);
    ASSERT_TRUE(m_pFrame->m_pTopoDlgBar->IsWindowVisible());
    m_arrBoxes.clear();

    Command(ID_DATA_ADQUISITION_WIZARD);
    ASSERT_TRUE(m_pFrame->m_bIsWizardDAFrame);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_TRUE(HasWizardToolBar());
    EXPECT_TRUE(m_pFrame->m_pWizardDialogDA->IsWindowVisible());
    for (int i = 0; i < m_pFrame->m_arrayDialogBar.GetSize(); ++i)
        if (CZoltDialogBar* pBar = m_pFrame->m_arrayDialogBar[i]; pBar != m_pFrame->m_pWizardDialogDA)
        {
            EXPECT_FALSE(pBar->IsWindowVisible()) << pBar->GetRuntimeClassName();
        }

    m_bTickBoxes = true;
    Command(ID_CHANGE_DA_MODE);
    EXPECT_FALSE(m_pFrame->m_bIsWizardDAFrame);
    EXPECT_TRUE(m_pFrame->m_bIsInAdvancedAcquisition);
    // The wizard's box, under its heading.
    ASSERT_EQ(m_arrBoxes.size(), 1U);
    EXPECT_NE(
        m_arrBoxes[0].strText.Find("<center>If you would like to return to the ' Wizard Mode '</center><br>"
                                   "<center>look up for the wizard's blue hat in the toolbar.</center>"),
        -1);
    EXPECT_NE(m_arrBoxes[0].strText.Find("Acquisition Wizard"), -1);
    EXPECT_FALSE(m_pFrame->GetAcquisitionSettingsObject()->m_bShowReturnToWizard);
    EXPECT_EQ(ToolBarIds(), (std::vector<UINT>{IDR_DAFRAME_GENERAL, IDR_DAFRAME_PROCESSES}));
    EXPECT_FALSE(m_pFrame->m_pWizardDialogDA->IsWindowVisible());
    EXPECT_TRUE(m_pFrame->m_pTopoDlgBar->IsWindowVisible());

    // Told not to, the advanced command no longer tells.
    Command(ID_DATA_ADQUISITION_WIZARD);
    m_arrBoxes.clear();
    Command(ID_DATA_ADQUISITION_ADVANCED);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_FALSE(m_pFrame->m_bIsWizardDAFrame);
}

// The wizard face takes the approach sign of its head once per entry; the key of the active head
// is written only when the sign changes.
TEST_F(MainDAFrameWizardModeTest, TheWizardGivesTheMultipleMotorHeadsTheForwardApproachSign)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    pIni->SetInt("Heads", "Active head", 1);
    const struct
    {
        const char* pszApproach;
        int iSignBefore;
        int iSign;
        bool bWritten;
    } cases[] = {{"Multiple Piezomotor", -1, 1, true},
                 {"Multiple Motor", -1, 1, true},
                 {"Multiple Motor", 1, 1, false},
                 {"DC Motor", 1, -1, true},
                 {"DC Motor", -1, -1, false}};
    for (const auto& test : cases)
    {
        m_pFrame->SetAcquisitionMode(FALSE);
        m_head.m_strApproach = test.pszApproach;
        m_head.m_iApproachSign = test.iSignBefore;
        pIni->SetString("Heads", "Head 1 Approach sign", "unwritten");
        m_pFrame->SetAcquisitionMode(TRUE);
        EXPECT_EQ(m_head.GetApproachSign(), test.iSign) << test.pszApproach;
        EXPECT_EQ(pIni->GetString("Heads", "Head 1 Approach sign"),
                  test.bWritten ? (test.iSign > 0 ? CString("1") : CString("-1")) : CString("unwritten"))
            << test.pszApproach;
    }
    // A second preparation of the same entry leaves the head alone.
    m_head.m_iApproachSign = 1;
    m_pFrame->LoadWizard(FALSE, TRUE);
    EXPECT_EQ(m_head.GetApproachSign(), 1);
}

TEST_F(MainDAFrameWizardModeTest, TheWizardIsOfferedWithTheLaserLitOnlyForAnAFMHeadOnARealBoardWhenAsked)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    m_pFrame->SetIsWizardDAFrame(true);
    CDsp* pSimulated = GetDsp();
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    ASSERT_EQ(m_realBoard.Open(), 0);
    constexpr char OFFER[] = "would recomend you to start Zolt Acquisition Wizard";
    const struct
    {
        const char* pszCase;
        bool bRealBoard;
        const char* pszType;
        BOOL bOffer;
        bool bLaserOn;
        bool bOffered;
    } cases[] = {{"offered", true, HEAD_TYPE_AFM, TRUE, false, true},
                 {"simulated board", false, HEAD_TYPE_AFM, TRUE, false, false},
                 {"STM head", true, HEAD_TYPE_STM, TRUE, false, false},
                 {"not asked for", true, HEAD_TYPE_AFM, FALSE, false, false},
                 {"laser lit", true, HEAD_TYPE_AFM, TRUE, true, false}};
    for (const auto& test : cases)
    {
        SetDsp(test.bRealBoard ? &m_realBoard : pSimulated);
        m_head.m_strType = test.pszType;
        pUnit->SetLaser(test.bLaserOn, false, false);
        m_arrBoxes.clear();
        m_pFrame->OfferWizardStart(test.bOffer);
        const std::vector<CString> arrTexts = BoxTexts();
        EXPECT_EQ(arrTexts.size() == 1 && arrTexts[0].Find(OFFER) >= 0, test.bOffered) << test.pszCase;
        EXPECT_EQ(pUnit->IsLaserOn(), test.bOffered || test.bLaserOn) << test.pszCase;
    }
    SetDsp(pSimulated);
}
