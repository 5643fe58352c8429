#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "foundation/ProgramVersion.h"
#include "modes/wizard/WizardDAData.h"
#include "platform/ui/DockState.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ZoltToolBar.h"

namespace
{
// The program on simulated hardware in a folder of its own, every box's text kept.
class MainDAFrameToolBarsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrTexts, IDYES);
        ASSERT_TRUE(StartProgram("DAFrameBars"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    std::vector<UINT> ShownToolBars() const
    {
        std::vector<UINT> arrIds;
        for (CZoltToolBar* pBar : m_pFrame->GetToolBars())
            arrIds.push_back(pBar ? pBar->GetResourceID() : 0);
        return arrIds;
    }
    // Pumps until the condition holds or the bound passes.
    template <class Condition> bool PumpUntil(Condition condition, DWORD dwBoundMs = 10000)
    {
        const ULONGLONG ulStart = GetTickCount64();
        while (!condition())
        {
            if (GetTickCount64() - ulStart > dwBoundMs)
                return false;
            PumpPendingMessages();
            Sleep(10);
        }
        return true;
    }

    CMainDAFrame* m_pFrame = nullptr;
    std::vector<CString> m_arrTexts;
};

TEST(MainDAFrameToolBarSetTest, TheToolBarsOfEachResource)
{
    struct
    {
        UINT nResource;
        bool bWizard;
        std::vector<UINT> arrBars;
    } const cases[] = {
        {IDR_DAFRAME_STM, true, {IDR_DAFRAME_WIZARD_STM}},
        {IDR_DAFRAME_AFM, true, {IDR_DAFRAME_WIZARD}},
        {IDR_DAFRAME_TUNING_FORK, true, {IDR_DAFRAME_WIZARD}},
        {IDR_DAFRAME_STM, false, {IDR_DAFRAME_GENERAL, IDR_DAFRAME_PROCESSES}},
        {IDR_DAFRAME, false, {IDR_DAFRAME_GENERAL, IDR_DAFRAME_PROCESSES}},
        {IDR_DAFRAME_INTERFEROMETER, false, {IDR_DAFRAME_GENERAL, IDR_DAFRAME_PROCESSES}},
        {IDR_SPECTROSCOPY_IMAGING_ACQUISITION, false, {IDR_SPECTROSCOPY_IMAGING_ACQUISITION}},
        {IDR_DAFRAME_WIZARD, false, {IDR_DAFRAME_WIZARD}},
        {IDR_DAFRAME_WIZARD_STM, true, {IDR_DAFRAME_WIZARD_STM}},
        // Any other resource: the AFM menu's bar.
        {IDR_DAFRAME_GENERAL, false, {IDR_DAFRAME_AFM}},
        {12345, true, {IDR_DAFRAME_AFM}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CMainDAFrame::GetToolBarSet(test.nResource, test.bWizard), test.arrBars)
            << test.nResource << " " << test.bWizard;
}

TEST_F(MainDAFrameToolBarsTest, TheFrameShowsTheToolBarsOfItsResource)
{
    ASSERT_FALSE(m_pFrame->m_bIsWizardDAFrame);
    m_pFrame->SetToolBarsForResource(IDR_DAFRAME_STM, TRUE, FALSE, 0);
    EXPECT_EQ(ShownToolBars(), (std::vector<UINT>{IDR_DAFRAME_GENERAL, IDR_DAFRAME_PROCESSES}));
    PumpPendingMessages();

    // The same resource again, not forced, keeps the bars it has.
    const std::vector<CZoltToolBar*> arrBefore(m_pFrame->GetToolBars().begin(),
                                               m_pFrame->GetToolBars().end());
    m_pFrame->SetToolBarsForResource(IDR_DAFRAME_STM, FALSE, TRUE, 0);
    EXPECT_EQ(std::vector<CZoltToolBar*>(m_pFrame->GetToolBars().begin(), m_pFrame->GetToolBars().end()),
              arrBefore);

    m_pFrame->m_bIsWizardDAFrame = true;
    m_pFrame->SetToolBarsForResource(IDR_DAFRAME_STM, TRUE, TRUE, 0);
    EXPECT_EQ(ShownToolBars(), std::vector<UINT>{IDR_DAFRAME_WIZARD_STM});
    m_pFrame->SetToolBarsForResource(IDR_SPECTROSCOPY_IMAGING_ACQUISITION, TRUE, TRUE, 0);
    EXPECT_EQ(ShownToolBars(), std::vector<UINT>{IDR_SPECTROSCOPY_IMAGING_ACQUISITION});
    m_pFrame->m_bIsWizardDAFrame = false;
}

TEST_F(MainDAFrameToolBarsTest, TheCoarseMotionButtonIsNamedAfterTheHeadsCoarseMotion)
{
    const struct
    {
        const char* pszType;
        const char* pszApproach;
        const char* pszText;
    } cases[] = {
        {HEAD_TYPE_AFM, "Omicron NC-AFM", "Mirror motion"},
        {HEAD_TYPE_STM, "Omicron NC-AFM", "Coarse XY motion"},
        {HEAD_TYPE_AFM, "NC-AFM Interface", "Optical Fiber motion"},
        {HEAD_TYPE_AFM, "DC Motor", "Coarse XY motion"},
    };
    for (const auto& test : cases)
    {
        CHeadSettings arrHeads[HEAD_COUNT];
        int iActive = 0;
        ASSERT_TRUE(ReadHeadList(arrHeads, &iActive));
        arrHeads[iActive].m_strType = test.pszType;
        arrHeads[iActive].m_strApproach = test.pszApproach;
        ASSERT_TRUE(RefreshActiveHead(arrHeads, iActive));
        ASSERT_TRUE(m_pFrame->ApplyHeadToolBars(test.pszType));
        CZoltToolBar* pGeneral = m_pFrame->FindToolBar(IDR_DAFRAME_GENERAL);
        ASSERT_NE(pGeneral, nullptr);
        EXPECT_EQ(pGeneral->GetButtonText(ID_XY_COARSE_MOTION), test.pszText)
            << test.pszType << " " << test.pszApproach;
    }
}

TEST_F(MainDAFrameToolBarsTest, TheWizardSaveButtonTakesThePictureAskedOfTheFrameOnlyOnItsOwnBar)
{
    m_pFrame->m_bIsWizardDAFrame = true;
    m_pFrame->SetToolBarsForResource(IDR_DAFRAME_AFM, TRUE, TRUE, 0);
    m_pFrame->m_bIsWizardDAFrame = false;
    CZoltToolBar* pBar = m_pFrame->FindToolBar(IDR_DAFRAME_WIZARD);
    ASSERT_NE(pBar, nullptr);
    const int iSave = pBar->CommandToIndex(ID_BUTTON_WIZARD_SAVE);
    ASSERT_GE(iSave, 0);
    const auto shown = [pBar, iSave]
    {
        UINT nID = 0;
        UINT nStyle = 0;
        int iImage = -1;
        pBar->GetButtonInfo(iSave, nID, nStyle, iImage);
        return iImage;
    };
    // The bar holds the save buttons' idle and saving pictures beside its own.
    std::set<int> images = {shown()};
    for (const UINT nBitmap : {IDB_BITMAP_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVING, IDB_BITMAP_WIZARD_SAVE_CONT,
                               IDB_BITMAP_WIZARD_SAVING_CONT})
        EXPECT_TRUE(images.insert(pBar->GetImageIndex(nBitmap)).second) << nBitmap;
    EXPECT_EQ(images.count(-1), 0u);

    CWizardDAData::SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVING);
    EXPECT_TRUE(PumpUntil([&] { return shown() == pBar->GetImageIndex(IDB_BITMAP_WIZARD_SAVING); }));
    // A bar that is not the frame's (as one gone with a change of head), or a picture the bar
    // lacks, changes nothing.
    CZoltToolBar other(IDR_DAFRAME_WIZARD);
    m_pFrame->SendMessage(WM_SET_TOOLBAR_BUTTON_IMAGE, reinterpret_cast<WPARAM>(&other),
                          MakeToolbarButtonImage(iSave, IDB_BITMAP_WIZARD_SAVE));
    m_pFrame->SendMessage(WM_SET_TOOLBAR_BUTTON_IMAGE, reinterpret_cast<WPARAM>(pBar),
                          MakeToolbarButtonImage(iSave, IDR_DAFRAME_AFM));
    EXPECT_EQ(shown(), pBar->GetImageIndex(IDB_BITMAP_WIZARD_SAVING));
    m_pFrame->SendMessage(WM_SET_TOOLBAR_BUTTON_IMAGE, reinterpret_cast<WPARAM>(pBar),
                          MakeToolbarButtonImage(iSave, IDB_BITMAP_WIZARD_SAVE));
    EXPECT_EQ(shown(), pBar->GetImageIndex(IDB_BITMAP_WIZARD_SAVE));
}

TEST_F(MainDAFrameToolBarsTest, TheTitleTheWorkerAndTheWorkersBoxesFollowTheAcquisition)
{
    const CString strIdle = "Zolt " + GetProgramVersion() + " - Acquisition";
    EXPECT_EQ(m_pFrame->GetFrameTitle(), strIdle);
    EXPECT_EQ(GetDspWindow(DSP_WINDOW_ACQUISITION_FRAME), m_pFrame->GetSafeHwnd());
    EXPECT_EQ(m_pFrame->GetAntiNoiseThread(), nullptr);

    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_EQ(m_pFrame->GetFrameTitle(), strIdle + " - Started");
    CCommonThread* pWorker = m_pFrame->GetAntiNoiseThread();
    ASSERT_NE(pWorker, nullptr);
    EXPECT_FALSE(pWorker->IsStopped());
    // A second start of the worker makes no second one.
    m_pFrame->StartAntiNoiseThread();
    EXPECT_EQ(m_pFrame->GetAntiNoiseThread(), pWorker);

    // A box a worker asks for is shown by the frame, on the GUI thread.
    m_arrTexts.clear();
    ASSERT_TRUE(PostMessageBoxToAcquisitionFrame("From the DSP thread", MB_OK));
    EXPECT_TRUE(m_arrTexts.empty());
    ASSERT_TRUE(PumpUntil([this] { return !m_arrTexts.empty(); }));
    EXPECT_EQ(m_arrTexts.front(), "From the DSP thread");

    // The menu's Finish: the acquisition goes, and the worker with it.
    m_pFrame->SendMessage(WM_COMMAND, ID_ACQUISITION_FINISH, 0);
    EXPECT_EQ(m_pFrame->GetDADocument(), nullptr);
    EXPECT_EQ(m_pFrame->GetFrameTitle(), strIdle);
    EXPECT_EQ(m_pFrame->GetAntiNoiseThread(), nullptr);
    // Neither document open: nothing to stop, nothing started.
    m_pFrame->UpdateAntiNoiseThread();
    EXPECT_EQ(m_pFrame->GetAntiNoiseThread(), nullptr);
}

TEST_F(MainDAFrameToolBarsTest, TheWorkerWritesADumpWhenTheTriggerStands)
{
    const std::filesystem::path dumps = m_folder.Path() / "dumps";
    const std::filesystem::path trigger = dumps / "crash_dump.txt";
    std::ofstream(trigger) << "\n";
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    ASSERT_NE(m_pFrame->GetAntiNoiseThread(), nullptr);
    ASSERT_TRUE(PumpUntil([&trigger] { return !std::filesystem::exists(trigger); }));
    int iDumps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dumps))
        if (entry.path().extension() == ".dump" &&
            entry.path().filename().string().rfind("crash_dump_", 0) == 0)
            ++iDumps;
    EXPECT_EQ(iDumps, 1);
}

TEST_F(MainDAFrameToolBarsTest, SavedLayoutsKeepOnlyTheBarsTheFrameHas)
{
    const UINT nShown =
        m_pFrame->GetToolBars().GetSize() > 0 ? m_pFrame->GetToolBars()[0]->GetResourceID() : 0;
    ASSERT_NE(nShown, 0u);
    CDockState state;
    for (const auto& [nBar, bFloating] : {std::pair{nShown, false}, std::pair{0x7777u, false},
                                          std::pair{LOCK_IN_BAR_ID, true}, std::pair{LOCK_IN_BAR_ID, false}})
    {
        CControlBarInfo* pInfo = state.AddBarInfo();
        ASSERT_NE(pInfo, nullptr);
        pInfo->m_nBarID = nBar;
        pInfo->m_bFloating = bFloating ? TRUE : FALSE;
    }
    CControlBarInfo* pDockBar = state.AddBarInfo();
    ASSERT_NE(pDockBar, nullptr);
    pDockBar->m_nBarID = AFX_IDW_DOCKBAR_TOP;
    pDockBar->m_bDockBar = TRUE;

    // Only a floating lock-in bar goes for a start.
    CMainDAFrame::RemoveFloatingLockInBars(state);
    ASSERT_EQ(state.m_arrBarInfo.GetSize(), 4);
    EXPECT_EQ(state.m_arrBarInfo[2]->m_nBarID, LOCK_IN_BAR_ID);
    EXPECT_FALSE(state.m_arrBarInfo[2]->m_bFloating);

    // From the toolbars' file the bars the frame lacks go; the dock bar stays.
    m_pFrame->OnLoadDockState(state, "Toolbar.ini");
    ASSERT_EQ(state.m_arrBarInfo.GetSize(), 2);
    EXPECT_EQ(state.m_arrBarInfo[0]->m_nBarID, nShown);
    EXPECT_EQ(state.m_arrBarInfo[1]->m_nBarID, static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
    // Any other file keeps them.
    CControlBarInfo* pMissing = state.AddBarInfo();
    pMissing->m_nBarID = 0x7777;
    m_pFrame->OnLoadDockState(state, "Zolt - Acquisition");
    EXPECT_EQ(state.m_arrBarInfo.GetSize(), 3);
}

TEST_F(MainDAFrameToolBarsTest, AnAcquisitionRestoresItsLayoutFromTheControlBarsFile)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    m_pFrame->m_bBarState = false;
    // Nothing saved under the profile: no layout was applied.
    m_pFrame->LoadBarStateFromIni("Zolt - Nothing Saved", 1);
    EXPECT_FALSE(m_pFrame->m_bBarState);

    m_pFrame->SaveBarStateToIni("ControlBars.ini", "Zolt - Saved");
    m_pFrame->LoadBarStateFromIni("Zolt - Saved", 1);
    EXPECT_TRUE(m_pFrame->m_bBarState);
    EXPECT_FALSE(ShownToolBars().empty());
}
} // namespace

namespace
{
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST_F(MainDAFrameToolBarsTest, ARestoredLayoutKeepsHiddenTheBarsThatTheHeadAndUnitDoNotUse)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    m_pFrame->ShowWindow(SW_SHOW);
    // The bars of other heads and units (the Omicron gains, the lock-in's channels and rear BNC,
    // the IV converters) that this acquisition made, and one that it uses.
    std::vector<CControlBar*> arrForeign;
    CControlBar* pUsed = nullptr;
    for (const UINT nBar :
         {IDD_DIALOG_OMICRON_GAINS, IDD_DIALOG_VIRTUAL_CHANNELS, IDD_DIALOG_TESSAREL_REAR_BNC,
          IDD_DIALOG_IV_VARIABLE_GAIN_KORVANE, IDD_DIALOG_IV_VARIABLE_GAIN_DLPCA_200,
          IDD_DIALOG_IV_VARIABLE_GAIN_TOLVEX, IDD_DIALOG_LONG_TIME_Z_STABILIZATION})
        if (CControlBar* pBar = m_pFrame->GetControlBar(nBar))
        {
            if (!m_pFrame->IsBarAvailable(nBar, nullptr, CString()))
                arrForeign.push_back(pBar);
            else if (!pUsed)
                pUsed = pBar;
        }
    ASSERT_FALSE(arrForeign.empty()) << "the test head uses every bar";
    ASSERT_NE(pUsed, nullptr);
    // A layout saved with all of them shown, as another head left it.
    for (CControlBar* pBar : arrForeign)
        m_pFrame->ShowControlBar(pBar, TRUE, FALSE);
    m_pFrame->ShowControlBar(pUsed, TRUE, FALSE);
    ASSERT_TRUE(pUsed->IsWindowVisible());
    m_pFrame->SaveBarStateToIni("ControlBars.ini", "Zolt - Other Head");
    m_pFrame->ShowControlBar(pUsed, FALSE, FALSE);

    m_pFrame->LoadBarStateFromIni("Zolt - Other Head", 1);
    for (CControlBar* pBar : arrForeign)
        EXPECT_FALSE(pBar->IsWindowVisible()) << "bar " << pBar->GetDlgCtrlID();
    EXPECT_TRUE(pUsed->IsWindowVisible()) << "a bar the head uses comes back as it was saved";
}

TEST_F(MainDAFrameToolBarsTest, TheStartAndTheFinishKeepTheBarLayouts)
{
    const std::filesystem::path ini = m_folder.Path() / "Ini";
    std::filesystem::remove(ini / "ControlBars.ini");
    m_pFrame->m_bBarState = false;
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    // The start's progress has gone; the first start without a layout counts as shown.
    EXPECT_EQ(m_pFrame->GetProgressBar(), nullptr);
    EXPECT_TRUE(m_pFrame->m_bBarState);
    EXPECT_FALSE(ShownToolBars().empty());

    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    // The acquisition's layout is on disk under the profile of the frame's menu.
    EXPECT_NE(ReadText(ini / "ControlBars.ini").find("[Zolt - "), std::string::npos);

    // The program's end finishes a running acquisition.
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    ASSERT_TRUE(m_pFrame->FinishForShutdown());
    EXPECT_EQ(m_pFrame->GetDADocument(), nullptr);
}

TEST_F(MainDAFrameToolBarsTest, TheStateDumpDescendsIntoTheFrame)
{
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    CDumpFile file;
    CDump dump;
    dump.SetDumpFile(&file);
    m_pApp->DumpState("root", &dump);
    dump.SetDumpFile(nullptr);
    std::vector<std::string> arrLines;
    for (const CString& line : file.GetTreeLines())
        arrLines.emplace_back(line.GetString());
    // Each text after the one before, the frame's own under the frame's node.
    std::size_t iAt = 0;
    for (const char* pszText : {"m_pMainDAFrame (CMainDAFrame)", "CZoltMainFrame", "m_pDADoc (CDADoc)",
                                "m_strSelectedDSP: Simulation", "m_pThreadAntiNoise: 0x",
                                "m_arrayDialogBar [ size: ", "m_bShowFinishFeedBack: true",
                                "m_pElectronics (CElectronics)", "m_pMainLithoFrame"})
    {
        while (iAt < arrLines.size() && arrLines[iAt].find(pszText) == std::string::npos)
            ++iAt;
        ASSERT_LT(iAt, arrLines.size()) << pszText;
    }
}
