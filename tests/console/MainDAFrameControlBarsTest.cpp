#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <utility>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/LogLines.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "console/AcquisitionBarMakers.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "devices/Electronics.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"

namespace
{
constexpr char TEXT_BAR_FAILED[] = "Fatal error: Failed create dialog bar";

// A bar of a class still to come.
class CStandInBar : public CZoltDialogBar
{
public:
    const char* GetRuntimeClassName() const override { return "CStandInBar"; }
};

// A bar whose window cannot be made.
class CFailingBar : public CZoltDialogBar
{
public:
    const char* GetRuntimeClassName() const override { return "CFailingBar"; }
    BOOL OnInitDialog() override { return FALSE; }
};

CZoltDialogBar* MakeStandIn()
{
    return new CStandInBar;
}

CZoltDialogBar* MakeFailing()
{
    return new CFailingBar;
}

CZoltDialogBar* MakeSmallStandIn(int /*iLockInBoard*/)
{
    return new CStandInBar;
}

// Every maker registered, in the order of the makers' record.
constexpr AcquisitionBarMakers_t ALL_MAKERS = {&MakeStandIn, &MakeStandIn,     &MakeStandIn, &MakeStandIn,
                                               &MakeStandIn, &MakeStandIn,     &MakeStandIn, &MakeStandIn,
                                               &MakeStandIn, &MakeSmallStandIn};

// The templates of the bars a start makes on the simulated unit (two lock-in boards, no
// temperature sources, no companion monitor) with every maker, in their order; the scan options'
// template follows the head.
std::vector<UINT> ExpectedTemplates(UINT nScanOptions)
{
    return {103, 117, 590, 488, 637, 234, 633, 249, 180, nScanOptions, 183, 232, 238, 333, 128,
            235, 268, 326, 411, 662, 666, 660, 664, 328, 815,          415, 686, 450, 453, 690,
            702, 471, 470, 647, 533, 534, 588, 581, 115, 691,          403, 697, 700, 162, 162};
}

// The program on the simulated board and unit, with its acquisition frame's window and the head
// the test chooses; every box answered Yes and its text kept.
class MainDAFrameControlBarsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrTexts, IDYES);
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        ASSERT_TRUE(StartProgram("MainDAFrameControlBars"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_NE(m_pFrame->GetSafeHwnd(), nullptr);
    }
    void TearDown() override
    {
        FinishAcquisitionQuietly();
        SetAcquisitionBarMakers(nullptr);
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }
    std::vector<UINT> ListedTemplates() const
    {
        std::vector<UINT> arrTemplates;
        for (int i = 0; i < m_pFrame->m_arrayDialogBar.GetSize(); ++i)
            arrTemplates.push_back(m_pFrame->m_arrayDialogBar[i]->GetTemplateID());
        return arrTemplates;
    }
    int Count(const char* pszText) const
    {
        int iCount = 0;
        for (const CString& text : m_arrTexts)
            iCount += text == pszText ? 1 : 0;
        return iCount;
    }

    CHeadSettings m_head;
    CMainDAFrame* m_pFrame = nullptr;
    std::vector<CString> m_arrTexts;
};
} // namespace

TEST_F(MainDAFrameControlBarsTest, EveryBarIsMadeInItsOrderDockedLeftAndHiddenForEitherHead)
{
    SetAcquisitionBarMakers(&ALL_MAKERS);
    struct
    {
        const char* pszType;
        UINT nScanOptions;
    } const heads[] = {{HEAD_TYPE_AFM, IDD_DIALOG_SCAN_OPTIONS},
                       {HEAD_TYPE_STM, IDD_DIALOG_SCAN_OPTIONS_STM}};
    for (const auto& head : heads)
    {
        m_head.m_strType = head.pszType;
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, "")) << head.pszType;
        EXPECT_EQ(ListedTemplates(), ExpectedTemplates(head.nScanOptions)) << head.pszType;
        for (int i = 0; i < m_pFrame->m_arrayDialogBar.GetSize(); ++i)
        {
            CZoltDialogBar* pBar = m_pFrame->m_arrayDialogBar[i];
            const UINT nID = pBar->GetTemplateID();
            ASSERT_NE(pBar->GetSafeHwnd(), nullptr) << nID;
            EXPECT_TRUE(pBar->IsInDockBar()) << nID;
            EXPECT_FALSE(pBar->IsFloating()) << nID;
            EXPECT_EQ(pBar->m_nMRUDockID, AFX_IDW_DOCKBAR_LEFT) << nID;
            // The first start without a saved layout shows the scan control; the rest stay hidden.
            if (pBar != m_pFrame->m_pTopoDlgBar)
            {
                EXPECT_FALSE(pBar->IsWindowVisible()) << nID;
            }
        }
        EXPECT_NE(m_pFrame->m_ppDialogDynamicSmall[0], nullptr);
        EXPECT_NE(m_pFrame->m_ppDialogDynamicSmall[1], nullptr);
        // The simulated unit is no Ampliq: only the other filters bar exists.
        EXPECT_EQ(m_pFrame->m_pDialogAmpliqHighVoltageFilters, nullptr);
        ASSERT_TRUE(m_pFrame->FinishAcquisition());
        EXPECT_EQ(m_pFrame->m_arrayDialogBar.GetSize(), 0);
        EXPECT_EQ(m_pFrame->m_pFeedbackDlgBar, nullptr);
        EXPECT_EQ(m_pFrame->m_pWizardDialogDA, nullptr);
        EXPECT_EQ(m_pFrame->m_ppDialogDynamicSmall[1], nullptr);
    }
}

TEST_F(MainDAFrameControlBarsTest, ABarWithoutMakerIsSkippedWithALogLineAndTheStartGoesOn)
{
    SetAcquisitionBarMakers(nullptr);
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_EQ(ListedTemplates(),
              (std::vector<UINT>{103, 117, 590, 488, 637, 234, 249, 180, IDD_DIALOG_SCAN_OPTIONS,
                                 183, 232, 238, 128, 235, 326, 411, 662, 660,
                                 664, 815, 415, 686, 450, 453, 690, 702, 471,
                                 470, 647, 533, 534, 588, 581, 697, 700}));
    EXPECT_NE(m_pFrame->m_pFeedbackDlgBar, nullptr);
    EXPECT_EQ(m_pFrame->m_ppDialogDynamicSmall[0], nullptr);
    EXPECT_TRUE(LogContains(
        "[CMainDAFrame::CreateControlBars] No CDialogDriftCorrectionSettings yet: its bar is skipped"));
    EXPECT_TRUE(LogContains("[CMainDAFrame::CreateDialogDynamicSmall] No bar of lock-in board 1 yet"));
    // The companion monitor's bar is the frame's own, made only with the monitor.
    EXPECT_EQ(m_pFrame->m_pDialogZoltSolutionsTM, nullptr);
    EXPECT_EQ(Count(TEXT_BAR_FAILED), 0);
}

TEST_F(MainDAFrameControlBarsTest, TheSmallDynamicBarsFollowTheLockInBoards)
{
    SetAcquisitionBarMakers(&ALL_MAKERS);
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CElectronics* pUnit = m_pFrame->GetElectronicsUnit();
    ASSERT_NE(pUnit, nullptr);
    // The bars made again for a unit of one board, then of none.
    for (const int iBoards : {1, 0})
    {
        m_pFrame->DestroyControlBars();
        for (int i = 0; i < LOCK_IN_PANELS; ++i)
            pUnit->SetLockInPresent(i, i < iBoards);
        ASSERT_TRUE(m_pFrame->CreateControlBars()) << iBoards;
        for (int i = 0; i < LOCK_IN_PANELS; ++i)
            EXPECT_EQ(m_pFrame->m_ppDialogDynamicSmall[i] != nullptr, i < iBoards) << iBoards << " " << i;
    }
}

TEST_F(MainDAFrameControlBarsTest, AFailingBarStopsTheStartAndTheNextStartSucceeds)
{
    AcquisitionBarMakers_t makers = ALL_MAKERS;
    makers.pfnMakeDialogTipSafeSettings = &MakeFailing;
    SetAcquisitionBarMakers(&makers);
    EXPECT_FALSE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_EQ(Count(TEXT_BAR_FAILED), 1);
    // Nothing of the start is left: no document, no bar, the machine free.
    EXPECT_EQ(m_pFrame->GetDADocument(), nullptr);
    EXPECT_EQ(GetDADoc(), nullptr);
    EXPECT_EQ(m_pFrame->m_arrayDialogBar.GetSize(), 0);
    EXPECT_EQ(m_pFrame->m_pTopoDlgBar, nullptr);
    EXPECT_EQ(m_pFrame->m_pDialogTipSafeSettings, nullptr);
    EXPECT_EQ(m_pFrame->m_pDialogPlaneScan, nullptr);

    makers.pfnMakeDialogTipSafeSettings = &MakeStandIn;
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_EQ(ListedTemplates(), ExpectedTemplates(IDD_DIALOG_SCAN_OPTIONS));
    EXPECT_EQ(Count(TEXT_BAR_FAILED), 1);
    // A second making of the bars while they exist fails at the first, without a word.
    EXPECT_FALSE(m_pFrame->CreateControlBars());
    EXPECT_EQ(Count(TEXT_BAR_FAILED), 1);
}

TEST_F(MainDAFrameControlBarsTest, TheFiltersCommandTogglesTheUnitsFiltersBar)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CZoltDialogBar* pBar = m_pFrame->GetViewBar(ID_DIALOG_HIGH_VOLTAGE_FILTERS);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetTemplateID(), 533u);
    m_pFrame->ShowWindow(SW_SHOW);
    EXPECT_FALSE(pBar->IsWindowVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_DIALOG_HIGH_VOLTAGE_FILTERS, 0);
    EXPECT_TRUE(pBar->IsWindowVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_DIALOG_HIGH_VOLTAGE_FILTERS, 0);
    EXPECT_FALSE(pBar->IsWindowVisible());
    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    EXPECT_EQ(m_pFrame->GetViewBar(ID_DIALOG_HIGH_VOLTAGE_FILTERS), nullptr);
}

TEST_F(MainDAFrameControlBarsTest, AScreenChangeWritesTheBarsLayoutAndPlacesThemAgainOnlyWhileAcquiring)
{
    CIniFile* pLayout = m_pApp->GetControlBarsIniFile();
    ASSERT_NE(pLayout, nullptr);
    QScreen* pScreen = QGuiApplication::primaryScreen();
    ASSERT_NE(pScreen, nullptr);
    const CString strSummary = "Zolt - Acquisition - Advanced-Summary";
    const auto screenChanged = [pScreen] { emit pScreen->geometryChanged(pScreen->geometry()); };

    screenChanged();
    EXPECT_FALSE(pLayout->HasSection(strSummary));
    EXPECT_FALSE(m_pFrame->m_bBarState);

    // The bars' layout is kept under the frame's toolbar set, as the program's start makes it.
    m_pFrame->SetToolBarsForResource(IDR_DAFRAME_AFM, true);
    SetAcquisitionBarMakers(&ALL_MAKERS);
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    ASSERT_NE(m_pFrame->m_pTopoDlgBar, nullptr);
    const auto places = [this]
    {
        std::vector<std::pair<bool, bool>> arrPlaces;
        for (int i = 0; i < m_pFrame->m_arrayDialogBar.GetSize(); ++i)
        {
            const CZoltDialogBar* pBar = m_pFrame->m_arrayDialogBar[i];
            arrPlaces.emplace_back(pBar->IsInDockBar() != FALSE, pBar->IsWindowVisible() != FALSE);
        }
        return arrPlaces;
    };
    const std::vector<std::pair<bool, bool>> arrBefore = places();
    EXPECT_FALSE(pLayout->HasSection(strSummary));
    screenChanged();
    EXPECT_TRUE(pLayout->HasSection(strSummary));
    EXPECT_TRUE(m_pFrame->m_bBarState);
    // Every bar keeps its dock and its shown state.
    EXPECT_EQ(places(), arrBefore);
}
