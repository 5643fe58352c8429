#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/ProgramFolderTest.h"
#include "console/ChannelsManagerSheetInterface.h"
#include "console/DialogChannelsManager.h"
#include "console/MainDAFrame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"
#include "resources/Resource.h"

namespace
{
// A page whose edits the test sets, and a sheet of one such page that counts what it is told.
class CScriptedPage : public CChannelsManagerPageInterface
{
public:
    bool IsModified() const override { return m_bModified; }
    bool ValidateAndApply() override
    {
        ++m_iApplied;
        if (m_bRefuse)
            return false;
        m_bModified = false;
        return true;
    }
    bool IsInputPage() const override { return m_bInput; }
    bool QueryLeave() override { return !m_bRefuse; }

    bool m_bModified = false;
    bool m_bRefuse = false;
    bool m_bInput = true;
    int m_iApplied = 0;
};

class CScriptedSheet : public CWnd, public CChannelsManagerSheetInterface
{
public:
    explicit CScriptedSheet(int iKind) : m_iKind(iKind)
    {
        m_page.m_bInput = iKind != CHANNELS_MANAGER_SHEET_OUTPUT;
    }
    BOOL CreateSheet(CWnd* /*pParent*/) override { return TRUE; }
    CChannelsManagerPageInterface* GetActiveManagerPage() override { return &m_page; }
    void ReactivateActivePage() override {}
    void StoreAllPages() override { ++m_iStored; }
    void RefreshPages(CChannelsManagerPageInterface* /*pPage*/) override { ++m_iRefreshed; }

    int m_iKind;
    CScriptedPage m_page;
    int m_iStored = 0;
    int m_iRefreshed = 0;
};

// The program on the simulated board during an acquisition with the head the test chooses; the
// channels manager dialog over scripted sheets; every box's text kept and answered by m_iAnswer.
class DialogChannelsManagerTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                return m_iAnswer;
            });
        CDialogChannelsManager::s_bDontAskLoad = false;
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        ASSERT_TRUE(StartProgram("DialogChannelsManager"));
        // Over the program's own sheets.
        SetChannelsManagerSheetMaker([](int iKind) -> CWnd* { return new CScriptedSheet(iKind); });
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pDoc = m_pFrame->GetDADocument();
        ASSERT_NE(m_pDoc, nullptr);
        m_arrBoxes.clear();
    }
    void TearDown() override
    {
        SetDialogTestHook(nullptr);
        SetFileDialogTestHook(nullptr);
        FinishAcquisitionQuietly();
        SetChannelsManagerSheetMaker(nullptr);
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }
    CChannelsManagerInput& Inputs() const { return *m_pDoc->GetChannelsManagerInput(); }
    CChannelsManagerOutput& Outputs() const { return *m_pDoc->GetChannelsManagerOutput(); }
    static CScriptedSheet* Sheet(CDialogChannelsManager& dialog, int iTab)
    {
        return dynamic_cast<CScriptedSheet*>(dialog.GetSheet(iTab));
    }
    static void Press(CDialog* pDialog, UINT nID)
    {
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
    }
    // Shows the dialog modally; the step acts in it and must end it.
    INT_PTR Show(CDialogChannelsManager& dialog, const std::function<void(CDialogChannelsManager&)>& step)
    {
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                step(dialog);
                if (pDialog->GetSafeHwnd() && pDialog->IsWindowVisible())
                    pDialog->EndDialog(IDABORT);
            });
        const INT_PTR iResult = dialog.DoModal();
        SetDialogTestHook(nullptr);
        return iResult;
    }
    CString Folder() const { return Utf8ToAnsi(m_folder.Path().string()); }

    CHeadSettings m_head;
    CMainDAFrame* m_pFrame = nullptr;
    CDADoc* m_pDoc = nullptr;
    std::vector<CString> m_arrBoxes;
    int m_iAnswer = IDYES;
};
} // namespace

TEST_F(DialogChannelsManagerTest, TheTabsFollowTheHeadAndTheInputButtonsOnlyTheInputTabs)
{
    struct
    {
        const char* pszHead;
        std::vector<CString> arrTitles;
    } const cases[] = {
        {HEAD_TYPE_STM, {"Standard Input Channels", "Retrace Input Channels", "Output Channels Manager"}},
        {HEAD_TYPE_AFM,
         {"Standard Input Channels", "Retrace Input Channels", "Jumping+ Input Channels",
          "Output Channels Manager"}},
    };
    for (const auto& c : cases)
    {
        m_head.m_strType = c.pszHead;
        CDialogChannelsManager dialog(m_pFrame);
        Show(dialog,
             [&](CDialogChannelsManager& d)
             {
                 CString strCaption;
                 d.GetWindowText(strCaption);
                 EXPECT_EQ(strCaption, CDialogChannelsManager::CAPTION);
                 ASSERT_EQ(d.GetTabCount(), static_cast<int>(c.arrTitles.size())) << c.pszHead;
                 for (int i = 0; i < d.GetTabCount(); ++i)
                 {
                     EXPECT_EQ(d.GetTabTitle(i), c.arrTitles[static_cast<std::size_t>(i)]) << c.pszHead;
                     d.SelectTab(i);
                     const bool bInput = i + 1 < d.GetTabCount();
                     EXPECT_EQ(d.IsInputTab(), bInput) << c.pszHead << " " << i;
                     for (const UINT nID : {IDC_BUTTON_DEFAULT_CONFIGURATION, IDC_BUTTON_CM_IN_ENABLE_ALL})
                         EXPECT_EQ(d.GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE, bInput)
                             << c.pszHead << " " << i;
                     // The sheets come by their kind: 0, 2 (retrace), 1 (jumping plus), then the outputs.
                     const int iKinds[] = {0, 2, c.arrTitles.size() == 4 ? 1 : 3, 3};
                     EXPECT_EQ(Sheet(d, i)->m_iKind, iKinds[i]) << c.pszHead << " " << i;
                 }
                 d.EndDialog(IDCANCEL);
             });
    }
}

TEST_F(DialogChannelsManagerTest, SaveOnTheOutputTabWritesTheOutputsAndTheFrameOpensTheDialogAgain)
{
    const CString strPath = Folder() + "/outputs.cma";
    SetFileDialogTestHook([&](const CFileDialog&) { return strPath; });
    // A channel at its defaults is not written: the first output is the user's.
    CChannel* pOutput = Outputs().GetChannelByNumber(1);
    ASSERT_NE(pOutput, nullptr);
    pOutput->SetPrimaryDefault(false);
    int iShown = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pManager = dynamic_cast<CDialogChannelsManager*>(pDialog);
            ASSERT_NE(pManager, nullptr);
            if (++iShown == 1)
            {
                pManager->SelectTab(pManager->GetTabCount() - 1);
                Press(pDialog, IDC_BUTTON_CHANNELS_MANAGER_SAVE);
                EXPECT_TRUE(pManager->IsSaved());
                for (int i = 0; i < pManager->GetTabCount(); ++i)
                    EXPECT_EQ(Sheet(*pManager, i)->m_iStored, 1) << i;
            }
            else
                Press(pDialog, IDCANCEL);
        });
    m_pFrame->SendMessage(WM_COMMAND, ID_ACQUISITION_CHANNELS_MANAGER, 0);
    EXPECT_EQ(iShown, 2);
    std::ifstream file(m_folder.Path() / "outputs.cma", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_FALSE(text.str().empty());
    EXPECT_NE(text.str().find("[" + std::string(pOutput->GetName().GetString()) + "]"), std::string::npos);

    // A page that refuses its edits keeps the dialog open and writes nothing.
    std::filesystem::remove(m_folder.Path() / "outputs.cma");
    CDialogChannelsManager dialog(m_pFrame);
    Show(dialog,
         [&](CDialogChannelsManager& d)
         {
             d.SelectTab(d.GetTabCount() - 1);
             CScriptedSheet* pSheet = Sheet(d, d.GetTabCount() - 1);
             pSheet->m_page.m_bModified = true;
             pSheet->m_page.m_bRefuse = true;
             Press(&d, IDC_BUTTON_CHANNELS_MANAGER_SAVE);
             EXPECT_TRUE(d.IsWindowVisible());
             EXPECT_FALSE(d.IsSaved());
             d.EndDialog(IDCANCEL);
         });
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "outputs.cma"));
}

TEST_F(DialogChannelsManagerTest, LoadOnAnInputTabStoresTheOutputsAndLeavesTheFileForTheInputs)
{
    const CString strPath = Folder() + "/inputs.cma";
    SetFileDialogTestHook([&](const CFileDialog&) { return strPath; });
    CDialogChannelsManager dialog(m_pFrame);
    const INT_PTR iResult = Show(dialog,
                                 [&](CDialogChannelsManager& d)
                                 {
                                     d.SelectTab(0);
                                     Press(&d, IDC_BUTTON_CHANNELS_MANAGER_LOAD);
                                     EXPECT_EQ(Sheet(d, 0)->m_iStored, 0);
                                     EXPECT_EQ(Sheet(d, d.GetTabCount() - 1)->m_iStored, 1);
                                 });
    EXPECT_EQ(iResult, IDCANCEL);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogChannelsManager::LOSE_ALL_TEXT);
    EXPECT_TRUE(Inputs().IsLoadRequested());
    EXPECT_EQ(Inputs().GetLoadFile(), strPath);
    EXPECT_TRUE(Inputs().GetLoadPrimary().IsEmpty());
    EXPECT_FALSE(Outputs().IsLoadRequested());
    EXPECT_TRUE(std::filesystem::exists(AnsiToUtf8(Outputs().GetDefaultFilePath())));
    Inputs().SetLoadRequest(false, CString(), CString());
}

TEST_F(DialogChannelsManagerTest, AResetOfOnePrimaryAsksByItsNameAndNoChangesNothing)
{
    for (const int iAnswer : {IDNO, IDYES})
    {
        m_iAnswer = iAnswer;
        m_arrBoxes.clear();
        CDialogChannelsManager dialog(m_pFrame);
        const INT_PTR iResult = Show(dialog,
                                     [&](CDialogChannelsManager& d)
                                     {
                                         d.SetPendingPrimary("Channel 3");
                                         Press(&d, IDC_BUTTON_DEFAULT_CONFIGURATION);
                                         EXPECT_TRUE(d.GetPendingPrimary().IsEmpty());
                                         if (iAnswer == IDNO)
                                         {
                                             EXPECT_TRUE(d.IsWindowVisible());
                                             d.EndDialog(IDCANCEL);
                                         }
                                     });
        ASSERT_EQ(m_arrBoxes.size(), 1u) << iAnswer;
        EXPECT_EQ(m_arrBoxes[0],
                  "You will lose the current configuration for channels associated with Channel 3.\nContinue "
                  "anyway?");
        EXPECT_EQ(Inputs().IsLoadRequested(), iAnswer == IDYES);
        if (iAnswer == IDYES)
        {
            EXPECT_EQ(iResult, IDOK);
            EXPECT_EQ(Inputs().GetLoadPrimary(), "Channel 3");
            EXPECT_TRUE(Inputs().GetLoadFile().IsEmpty());
        }
    }
    Inputs().SetLoadRequest(false, CString(), CString());
}

TEST_F(DialogChannelsManagerTest, OKWaitsForTheChannelListsWithinItsBoundAndSaysWhyItStays)
{
    std::atomic<bool> bHeld{false};
    std::atomic<bool> bRelease{false};
    std::thread holder(
        [&]
        {
            m_pDoc->LockMutex(DADOC_MUTEX_LINE_COPY, "test");
            bHeld = true;
            while (!bRelease)
                std::this_thread::yield();
            m_pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
        });
    while (!bHeld)
        std::this_thread::yield();
    CDialogChannelsManager dialog(m_pFrame);
    dialog.m_dwLockBoundMs = 100;
    Show(dialog,
         [&](CDialogChannelsManager& d)
         {
             Press(&d, IDC_BUTTON_CHANNELS_MANAGER_OK);
             EXPECT_TRUE(d.IsWindowVisible());
             for (int i = 0; i < d.GetTabCount(); ++i)
                 EXPECT_EQ(Sheet(d, i)->m_iStored, 0) << i;
             bRelease = true;
             holder.join();
             Press(&d, IDC_BUTTON_CHANNELS_MANAGER_OK);
             EXPECT_FALSE(d.IsWindowVisible());
             for (int i = 0; i < d.GetTabCount(); ++i)
                 EXPECT_EQ(Sheet(d, i)->m_iStored, 1) << i;
         });
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogChannelsManager::LOCK_TEXT);
}
