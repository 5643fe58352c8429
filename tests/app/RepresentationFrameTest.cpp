#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/ClipboardHolder.h"
#include "common/LogLines.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "foundation/IniFile.h"
#include "foundation/ZoltMessages.h"
#include "platform/kits/BCMenu.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ToolBar.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Registry.h"
#include "platform/win/Synchronization.h"
#include "resources/Resource.h"
#include "shell/DialogShowToolBar.h"
#include "shell/EditToolBarPropertySheet.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ToolbarNames.h"
#include "shell/ZoltToolBar.h"

namespace fs = std::filesystem;

namespace
{
constexpr DWORD WAIT_BOUND_MS = 10000;
constexpr UINT FIRST_BUTTON_ID = 33100;

// What an update handler did to a menu item.
class CRecordingCmdUI : public CCmdUI
{
public:
    explicit CRecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_iEnabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { m_iChecked = nCheck; }
    int m_iEnabled = -1;
    int m_iChecked = -1;
};

// The toolbars of the image kind, two buttons each (a separator between them for the processes),
// with the commands' prompts and names.
void RegisterImageToolBars()
{
    UINT nID = FIRST_BUTTON_ID;
    for (const UINT nBar : CMainFrame::GetToolBarSet(IDR_STM))
    {
        std::vector<UINT> arrIDs = {nID, nID + 1};
        if (nBar == IDR_STM_PROCESSES)
            arrIDs = {nID, ID_TOOLBAR_SEPARATOR, nID + 1, nID + 2};
        for (const UINT nButton : arrIDs)
            if (nButton != ID_TOOLBAR_SEPARATOR)
            {
                CString strText;
                strText.Format("Does %u\nButton %u", nButton, nButton);
                RegisterStringResource(nButton, strText);
            }
        ASSERT_TRUE(RegisterToolBarResource(nBar, arrIDs));
        nID += 10;
    }
}

class RepresentationFrameTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        SetRegistryStorePath((m_folder.Path() / "registry.ini").string().c_str());
        RecordMessageBoxes(&m_arrBoxes);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        ProgramFolderTest::TearDown();
        SetRegistryStorePath("");
    }

    bool Start(const char* pszDefaultToolbarIni = nullptr)
    {
        if (pszDefaultToolbarIni)
            std::ofstream(m_folder.Path() / "Ini" / "DefaultToolbar.ini", std::ios::binary)
                << pszDefaultToolbarIni;
        if (!StartProgram("RepresentationFrame"))
            return false;
        // The program registers its own toolbars as it starts; these stand in for the image's.
        RegisterImageToolBars();
        return true;
    }
    CMainFrame* Frame() const { return m_pApp->GetMainFrame(); }
    std::vector<UINT> ShownSet() const
    {
        std::vector<UINT> arrIDs;
        CArray<CZoltToolBar*>& arrBars = Frame()->GetToolBars();
        for (CZoltToolBar* pBar : arrBars)
            arrIDs.push_back(pBar->GetResourceID());
        return arrIDs;
    }
    void Command(UINT nID)
    {
        Frame()->SendMessage(WM_COMMAND, nID, 0);
        PumpPendingMessages();
    }
    int EnabledState(UINT nID) const
    {
        CRecordingCmdUI update(nID);
        update.DoUpdate(Frame(), FALSE);
        return update.m_iEnabled;
    }
    std::vector<CString> RecentFiles() const
    {
        std::vector<CString> arrFiles;
        CRecentFileList* pList = m_pApp->GetRecentFileList();
        for (int i = 0; pList && i < pList->GetSize(); ++i)
            arrFiles.push_back(pList->GetAt(i));
        return arrFiles;
    }

    std::vector<CString> m_arrBoxes;
};

TEST_F(RepresentationFrameTest, EachKindShowsItsToolbarsInTheirOrder)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(ShownSet(), std::vector<UINT>{IDR_MAINFRAME_DEFAULT});
    Frame()->SetToolBarsForResource(IDR_STM, false);
    const std::vector<UINT> arrImage = {IDR_MAINFRAME_DEFAULT, IDR_STM_DIMENSION, IDR_STM_INFORMATION,
                                        IDR_STM_PROCESSES, IDR_STM_FILTERS};
    ASSERT_EQ(ShownSet(), arrImage);
    // Docked in a row at the top, each beside the one before while the row has room.
    CArray<CZoltToolBar*>& arrBars = Frame()->GetToolBars();
    for (int i = 1; i < arrBars.GetSize(); ++i)
    {
        CRect rectBefore;
        CRect rect;
        arrBars[i - 1]->GetWindowRect(&rectBefore);
        arrBars[i]->GetWindowRect(&rect);
        EXPECT_TRUE(rect.left >= rectBefore.right || rect.top >= rectBefore.bottom) << i;
        EXPECT_TRUE(arrBars[i]->IsWindowVisible()) << i;
    }
    CString strText;
    arrBars[3]->GetWindowText(strText);
    EXPECT_EQ(strText, GetToolbarName(IDR_STM_PROCESSES));

    // The same set again without force keeps the toolbars as they are.
    CZoltToolBar* pFirst = arrBars[0];
    Frame()->SetToolBarsForResource(IDR_STM, false);
    EXPECT_EQ(Frame()->GetToolBars()[0], pFirst);

    const struct
    {
        UINT nKind;
        std::vector<UINT> arrBars;
    } kinds[] = {
        {IDR_CITM, {IDR_CITM_MAINFRAME, IDR_CITM}},
        {IDR_BROWSER, {IDR_BROWSER}},
        {IDR_NEWMOVIE,
         {IDR_NEWMOVIE_MAINFRAME, IDR_NEWMOVIE_INFORMATION, IDR_NEWMOVIE_PROCESSES, IDR_NEWMOVIE_FILTERS}},
        {IDR_CURVE_HISTOGRAM, {IDR_MAINFRAME_DEFAULT, IDR_CURVE_HISTOGRAM}},
        {IDR_DAFRAME, {IDR_MAINFRAME_DEFAULT}},
    };
    for (const auto& kind : kinds)
    {
        Frame()->SetToolBarsForResource(kind.nKind, false);
        EXPECT_EQ(ShownSet(), kind.arrBars) << kind.nKind;
    }
}

TEST_F(RepresentationFrameTest, EachKindHasAMenuOfItsOwnAndTheDefaultNone)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(
        RegisterMenuResource(IDR_STM, {{"&Image", 0, MF_POPUP, {{"&Flatten", FIRST_BUTTON_ID + 30}}}}));
    BCMenu* pMenu = Frame()->LoadMenuForResource(IDR_STM);
    ASSERT_NE(pMenu, nullptr);
    EXPECT_NE(pMenu->GetSubBCMenu("&Image"), nullptr);
    // Loaded again, the kind keeps its one object.
    EXPECT_EQ(Frame()->LoadMenuForResource(IDR_STM), pMenu);
    EXPECT_EQ(Frame()->LoadMenuForResource(IDR_MAINFRAME_DEFAULT), nullptr);
    EXPECT_EQ(Frame()->LoadMenuForResource(IDR_DAFRAME), nullptr);
    // The status bar's font is the shown frame's.
    EXPECT_EQ(m_pApp->GetStatusBarFont(), Frame()->GetStatusBarFont());
}

TEST_F(RepresentationFrameTest, TheDefaultMenuIsHandedOutAndTheFrameWritesItsDump)
{
    ASSERT_TRUE(Start());
    // Each call hands out a menu of its own.
    const HMENU hFirst = Frame()->GetDefaultMenu();
    const HMENU hSecond = Frame()->GetDefaultMenu();
    ASSERT_NE(hFirst, nullptr);
    ASSERT_NE(hSecond, nullptr);
    EXPECT_NE(hFirst, hSecond);
    CMenu loaded;
    ASSERT_TRUE(loaded.LoadMenu(IDR_MAINFRAME_DEFAULT));
    ASSERT_GT(loaded.GetMenuItemCount(), 0);
    for (const HMENU hMenu : {hFirst, hSecond})
    {
        CMenu menu;
        ASSERT_TRUE(menu.Attach(hMenu));
        EXPECT_EQ(menu.GetMenuItemCount(), loaded.GetMenuItemCount());
        menu.DestroyMenu();
    }

    Frame()->IncrementNumWindows();
    Frame()->IncrementNumWindows();
    CDumpFile file;
    CDump dump;
    dump.SetDumpFile(&file);
    m_pApp->DumpState("root", &dump);
    dump.SetDumpFile(nullptr);
    std::vector<std::string> arrLines;
    for (const CString& line : file.GetTreeLines())
        arrLines.emplace_back(line.GetString());
    const auto find = [&](const std::string& text, std::size_t from)
    {
        return std::find_if(arrLines.begin() + static_cast<std::ptrdiff_t>(from), arrLines.end(),
                            [&](const std::string& line) { return line.find(text) != std::string::npos; }) -
               arrLines.begin();
    };
    // The frame's node, then its members under it in their order.
    const std::size_t iFrame = static_cast<std::size_t>(find("m_pMainFrame (CMainFrame)", 0));
    ASSERT_LT(iFrame, arrLines.size());
    const std::size_t iBase = static_cast<std::size_t>(find("CZoltMainFrame", iFrame));
    const std::size_t iCount = static_cast<std::size_t>(find("m_iNumWindows", iFrame));
    const std::size_t iType = static_cast<std::size_t>(find("m_iDefaultImageType", iFrame));
    const std::size_t iNext = static_cast<std::size_t>(find("m_pMainDAFrame", iFrame));
    EXPECT_LT(iBase, iCount);
    EXPECT_LT(iCount, iType);
    EXPECT_LT(iType, iNext);
    ASSERT_LT(iCount, arrLines.size());
    EXPECT_NE(arrLines[iCount].find('2'), std::string::npos) << arrLines[iCount];
    Frame()->DecrementNumWindows();
    Frame()->DecrementNumWindows();
}

TEST_F(RepresentationFrameTest, TheLastWindowGoneBringsTheDefaultToolbarBack)
{
    ASSERT_TRUE(Start());
    Frame()->SendMessage(WM_INCREMENT_NUM_WINDOWS, 0, 0);
    Frame()->IncrementNumWindows();
    Frame()->SetToolBarsForResource(IDR_STM, false);
    Frame()->SendMessage(WM_DECREMENT_NUM_WINDOWS, 0, 0);
    EXPECT_EQ(Frame()->GetNumWindows(), 1);
    EXPECT_EQ(ShownSet().size(), 5u);
    Frame()->DecrementNumWindows();
    EXPECT_EQ(Frame()->GetNumWindows(), 0);
    EXPECT_EQ(ShownSet(), std::vector<UINT>{IDR_MAINFRAME_DEFAULT});
    // A window gone that was never counted leaves the counter at 0 and says so.
    Frame()->DecrementNumWindows();
    EXPECT_EQ(Frame()->GetNumWindows(), 0);
    EXPECT_TRUE(LogContains("[CMainFrame::DecrementNumWindows] A window went that was not counted"));
}

TEST_F(RepresentationFrameTest, APasteKeepsTheRecentFilesAsTheyWere)
{
    ASSERT_TRUE(Start());
    CRecentFileList* pRecent = m_pApp->GetRecentFileList();
    ASSERT_NE(pRecent, nullptr);
    for (const char* pszFile : {"/data/d.stp", "/data/c.stp", "/data/b.stp", "/data/a.stp"})
        pRecent->Add(pszFile);
    const std::vector<CString> arrBefore = RecentFiles();
    ASSERT_EQ(arrBefore.size(), 4u);

    CImageSTM image;
    image.SetSize(2, 2);
    image.ZeroData();
    image.UpdateLimits();
    image.SetTitle("pasted.stp");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CGraph::CopyToClipboard(&image, false));
    CloseClipboard();
    // The graph travels on the desktop's clipboard under the program's own type.
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("application/x-zolt-format"));
    EXPECT_EQ(EnabledState(ID_EDIT_PASTEFROMCLIPBOARD), 1);

    CArray<CDocument*> arrDocuments;
    m_pApp->AppendDataDocuments(&arrDocuments);
    const int nBefore = arrDocuments.GetSize();
    Command(ID_EDIT_PASTEFROMCLIPBOARD);
    arrDocuments.RemoveAll();
    m_pApp->AppendDataDocuments(&arrDocuments);
    EXPECT_EQ(arrDocuments.GetSize(), nBefore + 1);
    EXPECT_EQ(RecentFiles(), arrBefore);
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(RepresentationFrameTest, PasteFollowsWhatTheClipboardHoldsAndWaitsForABusyOne)
{
    ASSERT_TRUE(Start());
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(EnabledState(ID_EDIT_PASTEFROMCLIPBOARD), 0);
    auto* pOther = new QMimeData;
    pOther->setData("application/x-other", "x");
    QGuiApplication::clipboard()->setMimeData(pOther);
    EXPECT_EQ(EnabledState(ID_EDIT_PASTEFROMCLIPBOARD), 0);
    QGuiApplication::clipboard()->setText("1 2\n3 4\n");
    EXPECT_EQ(EnabledState(ID_EDIT_PASTEFROMCLIPBOARD), 1);

    // Another thread holds the clipboard: the paste only says so.
    CArray<CDocument*> arrDocuments;
    {
        const CHeldOnOtherThread holder = HoldTheClipboard();
        ASSERT_TRUE(holder.IsHeld());
        m_pApp->AppendDataDocuments(&arrDocuments);
        Command(ID_EDIT_PASTEFROMCLIPBOARD);
    }
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "The clipboard is busy using another aplication, please try again.");
    CArray<CDocument*> arrAfter;
    m_pApp->AppendDataDocuments(&arrAfter);
    EXPECT_EQ(arrAfter.GetSize(), arrDocuments.GetSize());
}

TEST_F(RepresentationFrameTest, AShellOpenDuringAModalDialogRunsAfterIt)
{
    ASSERT_TRUE(Start());
    const CString strCommand = "Open(/data/during dialog.stp)";
    bool bRanInside = true;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            Frame()->OnShellOpenCommand(strCommand);
            PumpPendingMessages();
            bRanInside = LogContains("Opening /data/during dialog.stp");
            EXPECT_EQ(Frame()->GetPendingShellCommands().size(), 1u);
            pDialog->EndDialog(IDOK);
        });
    Command(ID_TOOLBAR_LIST);
    SetDialogTestHook({});
    EXPECT_FALSE(bRanInside);
    EXPECT_TRUE(
        PumpMessagesUntil([] { return LogContains("Opening /data/during dialog.stp"); }, WAIT_BOUND_MS));
    EXPECT_TRUE(Frame()->GetPendingShellCommands().empty());

    // Out of a dialog the command runs at once.
    Frame()->OnShellOpenCommand("Open(/data/at once.stp)");
    EXPECT_TRUE(LogContains("Opening /data/at once.stp"));
}

TEST_F(RepresentationFrameTest, KeptShellCommandsStayWholeUpToTheEndpointsBound)
{
    ASSERT_TRUE(Start());
    const CString strLong = "Open(/data/" + CString('x', 4096 - 12) + ")";
    ASSERT_EQ(strLong.GetLength(), 4096);
    Frame()->AddPendingShellCommand(strLong);
    Frame()->AddPendingShellCommand(strLong + "y");
    ASSERT_EQ(Frame()->GetPendingShellCommands().size(), 1u);
    EXPECT_EQ(Frame()->GetPendingShellCommands()[0], strLong);
    EXPECT_TRUE(LogContains("[CMainFrame::AddPendingShellCommand] A command of 4097 bytes is refused"));
}

TEST_F(RepresentationFrameTest, UntickedToolbarsHideAtOnceAndCancelKeepsThat)
{
    ASSERT_TRUE(Start());
    Frame()->SetToolBarsForResource(IDR_STM, false);
    PumpPendingMessages();
    CZoltToolBar* pInformation = Frame()->GetToolBars()[2];
    ASSERT_TRUE(pInformation->IsWindowVisible());
    int nLines = 0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pShow = dynamic_cast<CDialogShowToolBar*>(pDialog);
            ASSERT_NE(pShow, nullptr);
            nLines = pShow->GetList().GetCount();
            EXPECT_EQ(pShow->GetList().GetCheck(2), 1);
            // The user unticks the third line.
            auto* pList = qobject_cast<QListWidget*>(pShow->GetList().GetWidget());
            ASSERT_NE(pList, nullptr);
            pList->item(2)->setCheckState(Qt::Unchecked);
            EXPECT_FALSE(pInformation->IsWindowVisible());
            pDialog->EndDialog(IDCANCEL);
        });
    Command(ID_TOOLBAR_LIST);
    EXPECT_EQ(nLines, 5);
    EXPECT_FALSE(pInformation->IsWindowVisible());
    EXPECT_EQ(EnabledState(ID_TOOLBAR_LIST), 1);
}

TEST_F(RepresentationFrameTest, ARemovedButtonStaysRemovedWhenTheSetChanges)
{
    ASSERT_TRUE(Start());
    Frame()->SetToolBarsForResource(IDR_STM, false);
    const UINT nRemoved = FIRST_BUTTON_ID + 32;
    const CString strName = GetToolbarName(IDR_STM_PROCESSES);
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pSheet = dynamic_cast<CEditToolBarPropertySheet*>(pDialog);
            ASSERT_NE(pSheet, nullptr);
            ASSERT_EQ(pSheet->GetPageCount(), 5);
            ASSERT_TRUE(pSheet->SetActivePage(3));
            CEditToolBarPage* pPage = pSheet->GetToolBarPage(3);
            EXPECT_EQ(pPage->GetCaption(), strName);
            // Button, separator, button, button.
            ASSERT_EQ(pPage->GetList().GetCount(), 4);
            CString strText;
            pPage->GetList().GetText(1, strText);
            EXPECT_EQ(strText, "Separator 1");
            pPage->SelectItem(3);
            pPage->Toggle(true);
            EXPECT_TRUE(pPage->IsItemMissing(3));
            CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL);
            EXPECT_TRUE(pCancel == nullptr || !pCancel->IsWindowVisible());
            pDialog->EndDialog(IDOK);
        });
    Command(ID_VIEW_EDIT_TOOLBAR);
    CIniFile* pSettings = m_pApp->GetToolbarIniFile();
    CString strHide = pSettings->GetString(TOOLBAR_HIDE_SHOW_SECTION, strName + " Hide");
    CString strShow = pSettings->GetString(TOOLBAR_HIDE_SHOW_SECTION, strName + " Show");
    strHide.TrimLeft();
    strShow.TrimLeft();
    EXPECT_EQ(strHide, "33132");
    EXPECT_EQ(strShow, "33130, 33131");

    Frame()->SetToolBarsForResource(IDR_CURVE, false);
    Frame()->SetToolBarsForResource(IDR_STM, false);
    CZoltToolBar* pProcesses = Frame()->FindToolBar(IDR_STM_PROCESSES);
    ASSERT_NE(pProcesses, nullptr);
    EXPECT_TRUE(pProcesses->IsButtonHidden(pProcesses->CommandToIndex(nRemoved)));
    EXPECT_FALSE(pProcesses->IsButtonHidden(pProcesses->CommandToIndex(nRemoved - 1)));
}

TEST_F(RepresentationFrameTest, TheDefaultToolbarHidesTheShippedListByWholeIds)
{
    // 33131 stands only inside a longer number: it stays shown.
    ASSERT_TRUE(Start("[Toolbars Hide/Show Button]\r\nImage Processes Toolbar Hide= 33132, 331310\r\n"));
    Frame()->SetToolBarsForResource(IDR_STM, false);
    CZoltToolBar* pProcesses = Frame()->FindToolBar(IDR_STM_PROCESSES);
    ASSERT_NE(pProcesses, nullptr);
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pSheet = dynamic_cast<CEditToolBarPropertySheet*>(pDialog);
            ASSERT_NE(pSheet, nullptr);
            ASSERT_TRUE(pSheet->SetActivePage(3));
            CEditToolBarPage* pPage = pSheet->GetToolBarPage(3);
            pPage->ShowAllButtons();
            EXPECT_FALSE(pPage->IsItemMissing(3));
            pPage->DefaultToolbar();
            EXPECT_FALSE(pPage->IsItemMissing(0));
            EXPECT_FALSE(pPage->IsItemMissing(2));
            EXPECT_TRUE(pPage->IsItemMissing(3));
            pDialog->EndDialog(IDOK);
        });
    Command(ID_VIEW_EDIT_TOOLBAR);
    pProcesses = Frame()->FindToolBar(IDR_STM_PROCESSES);
    EXPECT_TRUE(pProcesses->IsButtonHidden(pProcesses->CommandToIndex(FIRST_BUTTON_ID + 32)));
    EXPECT_FALSE(pProcesses->IsButtonHidden(pProcesses->CommandToIndex(FIRST_BUTTON_ID + 31)));
}
TEST_F(RepresentationFrameTest, TheCitationBannerStandsAtTheBottomLeftInALighterShade)
{
    ASSERT_TRUE(Start());
    constexpr int W = 800;
    constexpr int H = 300;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, W, H));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    const COLORREF crBackground = GetSysColor(COLOR_APPWORKSPACE);
    dc.FillSolidRect(0, 0, W, H, crBackground);
    Frame()->DrawCitationBanner(&dc, CRect(0, 0, W, H));
    Frame()->DrawCitationBanner(nullptr, CRect(0, 0, W, H));
    int nTop = H;
    int nLeft = W;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (dc.GetPixel(x, y) != crBackground)
            {
                nTop = std::min(nTop, y);
                nLeft = std::min(nLeft, x);
            }
    dc.SelectObject(pOld);
    // Three lines from 43 pixels above the bottom, one per cent of the width in.
    EXPECT_GE(nTop, H - 43);
    EXPECT_LT(nTop, H - 30);
    EXPECT_GE(nLeft, W / 100);
    EXPECT_LT(nLeft, W / 100 + 10);
}

TEST_F(RepresentationFrameTest, TenWindowsEndTheWindowMenuWithTheProgramsOwnMoreWindows)
{
    ASSERT_TRUE(Start());
    for (int i = 0; i < 10; ++i)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(4, 4);
        CString strTitle;
        strTitle.Format("scan %d.stp", i + 1);
        pImage->SetTitle(strTitle);
        ASSERT_NE(m_pApp->OpenGraphInNewDocument(pImage, false), nullptr);
    }
    PumpPendingMessages();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu.GetSafeHmenu()), 0);
    // Cascade, the separator, nine windows and More Windows.
    ASSERT_EQ(menu.GetMenuItemCount(), 12);
    for (int i = 0; i < MDI_WINDOW_LIST_LENGTH; ++i)
        EXPECT_EQ(menu.GetMenuItemID(2 + i), AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i));
    EXPECT_EQ(menu.GetMenuItemID(11), ID_WINDOW_MORE);
    CString strItem;
    menu.GetMenuString(11, strItem, MF_BYPOSITION);
    EXPECT_EQ(strItem, "&More Windows...");
    // Opened again it lists the windows once.
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu.GetSafeHmenu()), 0);
    EXPECT_EQ(menu.GetMenuItemCount(), 12);

    // More Windows opens the program's own list; closed unused, it leaves the active window.
    const CMDIChildWnd* pActive = Frame()->MDIGetActive();
    bool bListShown = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bListShown = true;
            pDialog->EndDialog(IDCANCEL);
        });
    Command(ID_WINDOW_MORE);
    SetDialogTestHook({});
    EXPECT_TRUE(bListShown);
    EXPECT_EQ(Frame()->MDIGetActive(), pActive);
    // A window of the list is activated by its item.
    Command(AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(Frame()->MDIGetActive(), Frame()->GetWindowListChildren()[0]);
}
} // namespace
