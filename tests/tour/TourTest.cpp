#include "tour/TourTest.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <set>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanningOffsets.h"
#include "app/CommandLine.h"
#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "common/ZoltAppTest.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogOpticalFiberEtching.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ZoltStatusBar.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "dsp/C6678LoopbackBoard.h"
#include "foundation/Dump.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "movies/DialogMovieAcquisitionInProgress.h"
#include "movies/MovView.h"
#include "platform/kits/ListViewEx.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "platform/win/Registry.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "shell/ZoltMainFrame.h"
#include "tour/CommandCensus.h"
#include "view/STMView.h"

namespace
{
// Every descendant window of the window, depth first.
void CollectDescendants(CWnd* pParent, std::vector<CWnd*>* pWindows)
{
    for (CWnd* pChild = pParent->GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
    {
        pWindows->push_back(pChild);
        CollectDescendants(pChild, pWindows);
    }
}

// The answer a user gives a box read too fast: its default button.
int DefaultButton(const MessageBoxParams_t& params)
{
    const std::vector<MessageBoxButton_t> arrButtons = GetMessageBoxButtons(params.uType, params.buttonTexts);
    if (arrButtons.empty())
        return IDOK;
    const std::size_t iDefault = (params.uType & MB_DEFMASK) >> 8;
    return arrButtons[std::min(iDefault, arrButtons.size() - 1)].iId;
}

std::string Quoted(const CString& strText)
{
    return "\"" + std::string(strText.GetString()) + "\"";
}
} // namespace

std::string TourTest::MenuText(CString strText)
{
    if (const int iTab = strText.Find('\t'); iTab >= 0)
        strText = strText.Left(iTab);
    strText.Remove('&');
    strText.Trim();
    return strText.GetString();
}

int TourTest::MenuState(const std::vector<std::string>& arrPath)
{
    CWnd* pMain = MainWindow();
    CMenu* pMenu = pMain ? pMain->GetMenu() : nullptr;
    for (std::size_t iLevel = 0; pMenu && iLevel < arrPath.size(); ++iLevel)
    {
        int iFound = -1;
        for (int i = 0; i < pMenu->GetMenuItemCount() && iFound < 0; ++i)
        {
            CString strText;
            pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
            if (MenuText(strText) == arrPath[iLevel])
                iFound = i;
        }
        if (iFound < 0)
            return -1;
        if (iLevel + 1 == arrPath.size())
            return static_cast<int>(pMenu->GetMenuState(static_cast<UINT>(iFound), MF_BYPOSITION) &
                                    (MF_CHECKED | MF_GRAYED | MF_DISABLED));
        pMenu = pMenu->GetSubMenu(iFound);
        if (QMenu* pQMenu = pMenu ? pMenu->GetQMenu() : nullptr)
            emit pQMenu->aboutToShow();
        PumpPendingMessages();
    }
    return -1;
}

int TourPicture_t::CountColours() const
{
    return static_cast<int>(std::set<COLORREF>(arrPixels.begin(), arrPixels.end()).size());
}

CString CTourFileDialog::GetName() const
{
    CWnd* pHost = m_pDialog->GetFileDialogWindow();
    return pHost ? CTourControls(pHost, "the file dialog").GetText(FILE_DIALOG_NAME_BOX) : CString();
}

void CTourFileDialog::TypeName(const CString& strName) const
{
    CWnd* pHost = m_pDialog->GetFileDialogWindow();
    EXPECT_NE(pHost, nullptr) << "the file dialog shows no window";
    if (pHost)
    {
        EXPECT_TRUE(CTourControls(pHost, "the file dialog").Type(FILE_DIALOG_NAME_BOX, strName));
    }
}

void CTourFileDialog::ChooseType(int iIndex) const
{
    m_pDialog->SelectFileType(iIndex);
    PumpPendingMessages();
}

int CTourFileDialog::GetType() const
{
    return m_pDialog->GetFilterIndex();
}

void CTourFileDialog::Accept() const
{
    m_pDialog->EndFileDialog(TRUE);
}

void CTourFileDialog::Cancel() const
{
    m_pDialog->EndFileDialog(FALSE);
}

void TourTest::SetUp()
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    ASSERT_TRUE(m_folder.IsValid());
    m_programFolder = m_folder.Path() / "program";
    const std::filesystem::path home = m_folder.Path() / "home";
    m_dataFolder = home / "data";
    std::filesystem::create_directories(m_dataFolder);
    std::filesystem::create_directories(m_programFolder / "dumps");
    CopyShippedIni(m_programFolder);
    m_arrEnvironment.push_back(std::make_unique<CEnvironment>("HOME", home.string().c_str()));
    SetRegistryStorePath(PathText(home / "registry.ini"));
    CDump::SetDumpFolder(PathText(m_programFolder / "dumps"));
    InstallHands();
}

void TourTest::TearDown()
{
    // A window's picture takes one drawer at a time: a paint that could not draw left it stale.
    // A worker that must touch no window (the browser's loader) never reached one.
    if (CLogger* pLogger = m_pApp ? GetLogger() : nullptr)
    {
        CArray<CString> lines;
        pLogger->CopyLines(&lines);
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        {
            EXPECT_EQ(lines[i].Find("[CDC::Painter] Cannot draw on the target"), -1)
                << "a window was painted while another drawer held its picture";
            EXPECT_EQ(lines[i].Find("Called on a thread that must touch no window"), -1)
                << lines[i].GetString();
        }
    }
    // What the program logged before a failure goes with it: a failed case shows the last lines.
    if (HasFailure())
        PrintLastLogLines(80);
    StopProgram();
    // The cursor is free once the program is gone; the next case starts from a free cursor anyway.
    RECT rectConfined{};
    EXPECT_FALSE(GetClipCursor(&rectConfined)) << "the program ended with the cursor still confined";
    ClipCursor(nullptr);
    SetMessageBoxTestHook({});
    SetDialogTestHook({});
    SetFileDialogRunTestHook({});
    CDump::SetDumpFolder("");
    CIniFile::SetIniFolder("");
    SetRegistryStorePath("");
    m_arrEnvironment.clear();
}

void TourTest::PrintLastLogLines(int nLines)
{
    CLogger* pLogger = m_pApp ? GetLogger() : nullptr;
    if (!pLogger)
        return;
    CArray<CString> lines;
    pLogger->CopyLines(&lines);
    std::cout << "The program's last log lines:\n";
    for (INT_PTR i = std::max<INT_PTR>(lines.GetSize() - nLines, 0); i < lines.GetSize(); ++i)
    {
        // The log keeps HTML list items for its dump file.
        CString line = lines[i];
        line.Replace("&nbsp;", " ");
        line.Replace("</li>", "");
        if (const int iEnd = line.Find('>'); line.Left(3) == "<li" && iEnd >= 0)
            line = line.Mid(iEnd + 1);
        std::cout << "  " << line.GetString();
    }
    std::cout << std::flush;
}

void TourTest::StopProgram()
{
    if (!m_pApp)
        return;
    PumpPendingMessages();
    if (IsQuitPosted())
        m_pApp->Run();
    else
        m_pApp->ExitInstance();
    m_pApp.reset();
    PumpPendingMessages();
}

void TourTest::InstallHands()
{
    SetMessageBoxTestHook(
        [this](const MessageBoxParams_t& params) -> int
        {
            if (!m_arrBoxes.empty() && params.strText.Find(m_arrBoxes.front().strTextPart) >= 0)
            {
                const ExpectedBox_t box = std::move(m_arrBoxes.front());
                m_arrBoxes.pop_front();
                if (box.fnUserDoes)
                    box.fnUserDoes();
                return box.iAnswer;
            }
            m_arrSurprises.push_back("the box " + Quoted(params.strText));
            ++m_nSurprisesSeen;
            return DefaultButton(params);
        });
    SetDialogTestHook(
        [this](CDialog* pDialog)
        {
            CString strCaption;
            pDialog->GetWindowText(strCaption);
            if (m_arrDialogs.empty() || m_arrDialogs.front().strCaption != strCaption)
            {
                m_arrSurprises.push_back("the dialog " + Quoted(strCaption));
                ++m_nSurprisesSeen;
                pDialog->EndDialog(IDCANCEL);
                return;
            }
            const ExpectedDialog_t expected = std::move(m_arrDialogs.front());
            m_arrDialogs.pop_front();
            CTourControls controls(pDialog, "the dialog " + CString(Quoted(strCaption).c_str()));
            const HWND hWnd = pDialog->GetSafeHwnd();
            expected.handler(controls);
            // What the user did may end it only later, as a screen that closes on its timer.
            const auto isOpen = [hWnd, pDialog]
            { return IsWindow(hWnd) && CWnd::FromHandle(hWnd) == pDialog && pDialog->IsWindowVisible(); };
            PumpMessagesUntil([&isOpen] { return !isOpen(); }, WAIT_BOUND_MS);
            if (isOpen())
            {
                m_arrSurprises.push_back("the dialog " + Quoted(strCaption) + " left open by the user");
                pDialog->EndDialog(IDCANCEL);
            }
        });
    SetFileDialogRunTestHook(
        [this](CFileDialog* pDialog)
        {
            if (m_arrFileDialogs.empty())
            {
                m_arrSurprises.push_back(std::string("a file dialog to ") +
                                         (pDialog->IsOpenFileDialog() ? "open" : "save"));
                ++m_nSurprisesSeen;
                pDialog->EndFileDialog(FALSE);
                return;
            }
            const auto handler = std::move(m_arrFileDialogs.front());
            m_arrFileDialogs.pop_front();
            CTourFileDialog dialog(pDialog);
            handler(dialog);
        });
}

::testing::AssertionResult TourTest::Start(const std::vector<std::string>& arrArguments)
{
    if (m_pApp)
        return ::testing::AssertionFailure() << "the program runs already";
    std::vector<std::string> arrWords = {(m_programFolder / "zolt").string()};
    arrWords.insert(arrWords.end(), arrArguments.begin(), arrArguments.end());
    std::vector<char*> argv;
    for (std::string& strWord : arrWords)
        argv.push_back(strWord.data());
    argv.push_back(nullptr);
    ZoltStartupOptions_t options = TestStartupOptions(m_programFolder, "Tour");
    options.arrFiles =
        CommandLineFiles(static_cast<int>(arrWords.size()), argv.data(), &options.arrUnreachableFiles);
    options.bHardwareDetectionScreen = true;
    options.uDetectionStepMs = DETECTION_STEP_MS;
    // The detection screen comes first; the user sends it away with Return.
    OnDialog("",
             [](CTourControls& screen)
             {
                 tour_input::PressKey(screen.GetWindow(), VK_RETURN);
                 // It closes once the detection has answered, which on a loaded machine can take
                 // longer than any other window's wait.
                 const HWND hScreen = screen.GetWindow()->GetSafeHwnd();
                 PumpMessagesUntil(
                     [hScreen]
                     {
                         CWnd* pScreen = IsWindow(hScreen) ? CWnd::FromHandle(hScreen) : nullptr;
                         return !pScreen || !pScreen->IsWindowVisible();
                     },
                     DETECTION_BOUND_MS);
             });
    m_pApp = std::make_unique<CZoltApp>();
    m_pApp->SetStartupOptions(options);
    std::string strStart = "the start";
    for (const std::string& strArgument : arrArguments)
        strStart += " " + strArgument;
    return Do(strStart,
              [this]
              {
                  if (!m_pApp->InitInstance())
                      return ::testing::AssertionFailure() << "InitInstance failed";
                  // Tests run side by side: each acquisition takes a machine lock of its own folder.
                  if (CMainDAFrame* pFrame = m_pApp->GetMainDAFrame())
                      pFrame->m_strMachineLockPath = PathText(m_programFolder / "acquisition.lock");
                  return ::testing::AssertionSuccess();
              });
}

::testing::AssertionResult TourTest::WaitForExit(int* piExitCode)
{
    if (!m_pApp)
        return ::testing::AssertionFailure() << "the program does not run";
    if (::testing::AssertionResult waited =
            WaitFor("the program's end", [] { return IsQuitPosted() != FALSE; });
        !waited)
        return waited;
    *piExitCode = m_pApp->Run();
    m_pApp.reset();
    PumpPendingMessages();
    return ::testing::AssertionSuccess();
}

void TourTest::Settle()
{
    PumpPendingMessages();
    if (CWinApp* pApp = AfxGetApp())
        for (LONG lCount = 0; lCount < 8 && pApp->OnIdle(lCount); ++lCount)
        {
        }
    PumpPendingMessages();
}

bool TourTest::IsExpecting() const
{
    return !m_arrDialogs.empty() || !m_arrBoxes.empty() || !m_arrFileDialogs.empty();
}

::testing::AssertionResult TourTest::Checked(const std::string& strAction, ::testing::AssertionResult result)
{
    Settle();
    if (result && IsExpecting())
        PumpMessagesUntil([this] { return !IsExpecting(); }, WAIT_BOUND_MS);
    Settle();
    std::string strMissing;
    for (const ExpectedDialog_t& dialog : m_arrDialogs)
        strMissing += " the dialog " + Quoted(dialog.strCaption) + ";";
    for (const ExpectedBox_t& box : m_arrBoxes)
        strMissing += " a box saying " + Quoted(box.strTextPart) + ";";
    if (!m_arrFileDialogs.empty())
        strMissing += " " + std::to_string(m_arrFileDialogs.size()) + " file dialog(s);";
    std::string strSurprises;
    for (const std::string& strSurprise : m_arrSurprises)
        strSurprises += " " + strSurprise + ";";
    m_arrDialogs.clear();
    m_arrBoxes.clear();
    m_arrFileDialogs.clear();
    m_arrSurprises.clear();
    if (!result)
        return ::testing::AssertionFailure()
               << strAction << ": " << result.message() << (strSurprises.empty() ? "" : "; came meanwhile:")
               << strSurprises;
    if (!strMissing.empty() || !strSurprises.empty())
        return ::testing::AssertionFailure()
               << strAction << ":" << (strMissing.empty() ? "" : " did not show:") << strMissing
               << (strSurprises.empty() ? "" : " came unexpected:") << strSurprises;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TourTest::Do(const std::string& strAction,
                                        const std::function<::testing::AssertionResult()>& action)
{
    return Checked(strAction, action());
}

std::vector<std::string> TourTest::FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> arrNames;
    if (std::filesystem::is_directory(folder))
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                arrNames.push_back(entry.path().filename().string());
    return arrNames;
}

::testing::AssertionResult TourTest::ScanAtLineRate(const char* pszLinesPerSecond)
{
    CTopoDlgBar* pBar = GetTopoDlgBar();
    if (!pBar)
        return ::testing::AssertionFailure() << "no scan bar";
    const CTourControls bar(pBar, CTopoDlgBar::CAPTION);
    if (::testing::AssertionResult typed = bar.Type(IDC_FREQ, pszLinesPerSecond); !typed)
        return typed;
    return bar.Press(IDSEND);
}

::testing::AssertionResult TourTest::ScanAtOffsets(int nSize, int nXOffset, int nYOffset)
{
    CTopoDlgBar* pBar = GetTopoDlgBar();
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    if (!pBar || !pOffsets)
        return ::testing::AssertionFailure() << "no scan bar or no scanning offsets";
    const CTourControls bar(pBar, CTopoDlgBar::CAPTION);
    if (::testing::AssertionResult typed = bar.Type(IDC_EDIT_TOPO_SIZE, std::to_string(nSize).c_str());
        !typed)
        return typed;
    if (::testing::AssertionResult sent = bar.Press(IDSEND); !sent)
        return sent;
    for (const auto& [nID, nOffset] : {std::pair{IDC_XOFF, nXOffset}, std::pair{IDC_YOFF, nYOffset}})
        if (::testing::AssertionResult typed = bar.Type(nID, std::to_string(nOffset).c_str()); !typed)
            return typed;
    if (::testing::AssertionResult sent = bar.Press(IDSEND); !sent)
        return sent;
    return WaitFor("the scan at the typed offsets",
                   [pOffsets, nXOffset, nYOffset]
                   {
                       return pOffsets->GetXOffset() == static_cast<double>(nXOffset) &&
                              pOffsets->GetYOffset() == static_cast<double>(nYOffset);
                   });
}

::testing::AssertionResult TourTest::StartSimulatedAcquisition(const char* pszFaceCommand)
{
    for (const char* pszItem :
         {pszFaceCommand, "Advanced/DSP Selection/Simulation", "Advanced/Control Unit Selection/Simulation"})
        if (::testing::AssertionResult chosen = Menu(pszItem); !chosen)
            return chosen;
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    return Menu("Acquisition/Start");
}

::testing::AssertionResult TourTest::StartOnTheNetworkedBoard(const CC6678LoopbackBoard& board)
{
    if (::testing::AssertionResult started = Start(); !started)
        return started;
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Harvinex",
                                "Advanced/Control Unit Selection/Simulation"})
        if (::testing::AssertionResult chosen = Menu(pszItem); !chosen)
            return chosen;
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    if (::testing::AssertionResult started = Menu("Acquisition/Start"); !started)
        return started;
    if (!board.WaitForDialogue(static_cast<int>(WAIT_BOUND_MS)))
        return ::testing::AssertionFailure() << "the networked board went through no boot dialogue";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TourTest::MenuOpensAWindow(const std::string& strPath, const std::string& strWhat)
{
    const std::size_t uWindows = Windows().size();
    if (::testing::AssertionResult chosen = Menu(strPath); !chosen)
        return chosen;
    if (::testing::AssertionResult came =
            WaitFor(strWhat, [uWindows] { return Windows().size() == uWindows + 1; });
        !came)
        return came << "; the windows are " << WindowTitles();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TourTest::Menu(const std::string& strPath)
{
    std::vector<std::string> arrPath;
    for (std::size_t iStart = 0;;)
    {
        const std::size_t iSlash = strPath.find('/', iStart);
        arrPath.push_back(strPath.substr(iStart, iSlash - iStart));
        if (iSlash == std::string::npos)
            return Menu(arrPath);
        iStart = iSlash + 1;
    }
}

::testing::AssertionResult TourTest::Menu(const std::vector<std::string>& arrPath)
{
    std::string strPath;
    for (const std::string& strName : arrPath)
        strPath += (strPath.empty() ? "" : "/") + strName;
    return Do("the menu item \"" + strPath + "\"",
              [&arrPath]() -> ::testing::AssertionResult
              {
                  CWnd* pMain = MainWindow();
                  CMenu* pMenu = pMain ? pMain->GetMenu() : nullptr;
                  if (!pMenu)
                      return ::testing::AssertionFailure() << "the main window has no menu bar";
                  for (std::size_t iLevel = 0; iLevel < arrPath.size(); ++iLevel)
                  {
                      const std::string& strName = arrPath[iLevel];
                      std::string strShown;
                      int iFound = -1;
                      for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
                      {
                          CString strText;
                          pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
                          if (pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
                              continue;
                          strShown += " \"" + MenuText(strText) + "\"";
                          if (iFound < 0 && MenuText(strText) == strName)
                              iFound = i;
                      }
                      if (iFound < 0)
                          return ::testing::AssertionFailure()
                                 << "no item \"" << strName << "\"; the menu holds" << strShown;
                      const UINT nState = pMenu->GetMenuState(static_cast<UINT>(iFound), MF_BYPOSITION);
                      CMenu* pSub = pMenu->GetSubMenu(iFound);
                      QMenu* pQMenu = pMenu->GetQMenu();
                      const QList<QAction*> actions = pQMenu ? pQMenu->actions() : QList<QAction*>();
                      QAction* pAction = iFound < actions.size() ? actions[iFound] : nullptr;
                      if (nState & (MF_GRAYED | MF_DISABLED) || (pAction && !pAction->isEnabled()))
                          return ::testing::AssertionFailure()
                                 << "\"" << strName << "\" is disabled"
                                 << (pAction && !pAction->toolTip().isEmpty() &&
                                             pAction->toolTip() != pAction->text()
                                         ? " (" + pAction->toolTip().toStdString() + ")"
                                         : std::string());
                      if (pAction && !pAction->isVisible())
                          return ::testing::AssertionFailure() << "\"" << strName << "\" is hidden";
                      if (iLevel + 1 == arrPath.size())
                      {
                          if (pSub)
                              return ::testing::AssertionFailure() << "\"" << strName << "\" opens a menu";
                          if (!pAction)
                              return ::testing::AssertionFailure() << "\"" << strName << "\" has no action";
                          RecordTourCommand(pMenu->GetMenuItemID(iFound), CensusWindow(ActiveView()));
                          pAction->trigger();
                          return ::testing::AssertionSuccess();
                      }
                      if (!pSub)
                          return ::testing::AssertionFailure() << "\"" << strName << "\" opens no menu";
                      // The popup opens: its items update.
                      if (QMenu* pSubQ = pSub->GetQMenu())
                          emit pSubQ->aboutToShow();
                      PumpPendingMessages();
                      pMenu = pSub;
                  }
                  return ::testing::AssertionFailure() << "an empty path";
              });
}

::testing::AssertionResult TourTest::ToolBarButton(UINT nID)
{
    return Do(
        "the toolbar button " + TourIdName(nID),
        [nID]() -> ::testing::AssertionResult
        {
            const std::vector<CToolBar*> arrBars = ToolBarsWith(nID);
            if (arrBars.empty())
                return ::testing::AssertionFailure() << "no toolbar holds it";
            for (CToolBar* pBar : arrBars)
            {
                if (!pBar->IsWindowVisible())
                    continue;
                if (pBar->SendMessage(TB_ISBUTTONHIDDEN, nID, 0))
                    continue;
                if (!pBar->SendMessage(TB_ISBUTTONENABLED, nID, 0))
                    return ::testing::AssertionFailure() << "the button is disabled";
                CRect rect;
                pBar->GetItemRect(pBar->CommandToIndex(nID), &rect);
                const POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
                // The frame holds its bars disabled for a moment after it laid them out.
                const QWidget* pButton = pBar->GetWidget()->childAt(QPoint(centre.x, centre.y));
                if (pButton && !PumpMessagesUntil([pButton] { return pButton->isEnabled(); }, WAIT_BOUND_MS))
                    return ::testing::AssertionFailure() << "the button stays held disabled by its frame";
                RecordTourCommand(nID, CensusWindow(ActiveView()));
                tour_input::Click(pBar, &centre);
                return ::testing::AssertionSuccess();
            }
            return ::testing::AssertionFailure() << "no toolbar that holds it is shown";
        });
}

::testing::AssertionResult TourTest::BrowseFolder(const std::filesystem::path& folder)
{
    if (::testing::AssertionResult opened = Menu("File/Open..."); !opened)
        return opened;
    const std::filesystem::path home = m_folder.Path() / "home";
    std::vector<CString> arrPath = {PathText(home)};
    for (const std::filesystem::path& part : folder.lexically_relative(home))
        arrPath.push_back(part.string().c_str());
    return Do("choosing " + folder.string() + " in the browser's tree",
              [&arrPath]
              {
                  CMDIChildWnd* pBrowser = ActiveWindow();
                  if (!pBrowser)
                      return ::testing::AssertionFailure() << "File/Open... shows no browser";
                  return CTourControls(pBrowser, "the browser").ChooseTreePath(IDC_BROWSER_TREE, arrPath);
              });
}

std::vector<CString> TourTest::ListedFiles()
{
    CMDIChildWnd* pBrowser = ActiveWindow();
    return pBrowser ? CTourControls(pBrowser, "the browser").GetItems(CListViewEx::LIST_VIEW_CONTROL_ID)
                    : std::vector<CString>();
}

::testing::AssertionResult TourTest::OpenListedFile(const CString& strName)
{
    return Do(
        "a double click on " + Quoted(strName) + " in the browser",
        [&strName]
        {
            CMDIChildWnd* pBrowser = ActiveWindow();
            if (!pBrowser)
                return ::testing::AssertionFailure() << "no browser is in front";
            return CTourControls(pBrowser, "the browser").Open(CListViewEx::LIST_VIEW_CONTROL_ID, strName);
        });
}

::testing::AssertionResult TourTest::Activate(const CString& strTitlePart)
{
    return Do("a click on the window " + Quoted(strTitlePart),
              [&strTitlePart]
              {
                  CMDIChildWnd* pWindow = WindowTitled(strTitlePart);
                  if (!pWindow)
                      return ::testing::AssertionFailure() << "no such window; there are " << WindowTitles();
                  pWindow->MDIActivate();
                  return ::testing::AssertionSuccess();
              });
}

::testing::AssertionResult TourTest::Activate(CMDIChildWnd* pWindow)
{
    return Do("a click on the window " + Quoted(Title(pWindow)),
              [pWindow]
              {
                  if (!pWindow || !pWindow->GetSafeHwnd())
                      return ::testing::AssertionFailure() << "there is no such window";
                  pWindow->MDIActivate();
                  return ::testing::AssertionSuccess();
              });
}

::testing::AssertionResult TourTest::OpenDocument(const std::filesystem::path& path)
{
    return Do("opening " + path.string(),
              [this, &path]
              {
                  return App()->OpenDocumentFile(PathText(path))
                             ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "the file did not open";
              });
}

::testing::AssertionResult TourTest::CloseWindow(CWnd* pWnd)
{
    const CString strTitle = Title(pWnd);
    return Do("closing the window " + Quoted(strTitle),
              [pWnd]
              {
                  if (!pWnd || !pWnd->GetSafeHwnd())
                      return ::testing::AssertionFailure() << "there is no such window";
                  pWnd->PostMessage(WM_CLOSE, 0, 0);
                  return ::testing::AssertionSuccess();
              });
}

void TourTest::OnDialog(const CString& strCaption, std::function<void(CTourControls&)> handler)
{
    m_arrDialogs.push_back({strCaption, std::move(handler)});
}

void TourTest::OnHeuristicOpenAsciiCurve(const std::filesystem::path& file)
{
    OnDialog("Heuristic open",
             [file](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(file)));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CURVE));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_ASCII));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEADER_SIZE, "0"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
}

void TourTest::OnBox(const CString& strTextPart, int iAnswer)
{
    m_arrBoxes.push_back({strTextPart, iAnswer, nullptr});
}

void TourTest::OnBox(const CString& strTextPart, int iAnswer, std::function<void()> fnUserDoes)
{
    m_arrBoxes.push_back({strTextPart, iAnswer, std::move(fnUserDoes)});
}

void TourTest::OnFileDialog(std::function<void(CTourFileDialog&)> handler)
{
    m_arrFileDialogs.push_back(std::move(handler));
}

void TourTest::OnFileDialog(const CString& strName)
{
    OnFileDialog(
        [strName](CTourFileDialog& dialog)
        {
            dialog.TypeName(strName);
            dialog.Accept();
        });
}

void TourTest::OnFunctionGenerator(const CString& strFormula)
{
    OnDialog("Function generator",
             [strFormula](CTourControls& dialog)
             {
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, strFormula));
                 ASSERT_TRUE(dialog.Press(ID_MAKE_PREVIEW));
                 ASSERT_TRUE(PumpMessagesUntil([&] { return dialog.IsEnabled(IDCREATE); }, WAIT_BOUND_MS))
                     << "the formula was not computed: " << dialog.GetText(IDC_EDIT_COMP_RESULTS).GetString();
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_COMP_RESULTS),
                           "Expression compilation was done succesfully.\n");
                 ASSERT_TRUE(dialog.Press(IDCREATE));
                 ASSERT_TRUE(dialog.Press(IDCANCEL));
             });
}

void TourTest::ChooseShippedHead(int iHead) const
{
    std::ofstream user(m_programFolder / "Ini" / "Zolt.ini");
    user << "[Heads]\n\n    Active head: " << iHead << "\n";
}

::testing::AssertionResult TourTest::WaitForMovieFrames(int nFrames, DWORD dwBoundMs)
{
    return WaitFor(
        std::to_string(nFrames) + " frames of the movie run",
        [this, nFrames]
        {
            const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
            const CDialogMovieAcquisitionInProgress* pRun =
                pFrame ? pFrame->m_pDialogMovieAcquisitionInProgress : nullptr;
            return !pRun || pRun->GetFrameCounter() >= nFrames;
        },
        dwBoundMs);
}

::testing::AssertionResult TourTest::StartFibreEtching(CDialogOpticalFiberEtching** ppDialog)
{
    ChooseShippedHead(2);
    if (::testing::AssertionResult started = Start(); !started)
        return started;
    if (::testing::AssertionResult started = StartSimulatedAcquisition(); !started)
        return started;
    if (::testing::AssertionResult shown = Menu("Snom/Optical Fiber Etching"); !shown)
        return shown;
    *ppDialog = GetDialogOpticalFiberEtching();
    if (!*ppDialog || !(*ppDialog)->IsWindowVisible())
        return ::testing::AssertionFailure() << "Snom/Optical Fiber Etching showed no dialog";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TourTest::FinishFibreEtching()
{
    if (::testing::AssertionResult stopped = Menu("Acquisition/Stop Scan"); !stopped)
        return stopped;
    if (::testing::AssertionResult closed = Menu("Snom/Optical Fiber Etching"); !closed)
        return closed;
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    return Menu("Acquisition/Finish");
}

::testing::AssertionResult TourTest::RightClickMenu(CWnd* pWnd, const CPoint* pPoint,
                                                    const std::string& strAction,
                                                    const std::function<UINT(CMenu*)>& choose)
{
    return Do(strAction,
              [&]() -> ::testing::AssertionResult
              {
                  QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
                  if (!pWidget)
                      return ::testing::AssertionFailure() << "no window to click";
                  const QPoint at = pPoint ? QPoint(pPoint->x, pPoint->y) : pWidget->rect().center();
                  const POINT mouse = {at.x(), at.y()};
                  tour_input::MoveMouse(pWnd, &mouse);
                  bool bOpened = false;
                  SetTrackPopupMenuTestHook(
                      [&](CMenu* pMenu)
                      {
                          bOpened = true;
                          return choose(pMenu);
                      });
                  QContextMenuEvent event(QContextMenuEvent::Mouse, at, pWidget->mapToGlobal(at));
                  QApplication::sendEvent(pWidget, &event);
                  SetTrackPopupMenuTestHook({});
                  return bOpened ? ::testing::AssertionSuccess()
                                 : ::testing::AssertionFailure() << "no menu opened";
              });
}

::testing::AssertionResult TourTest::ChooseFromContextMenu(CWnd* pWnd, const CPoint& point,
                                                           const std::string& strItem)
{
    return ChooseFromContextMenuAt(pWnd, &point, strItem);
}

::testing::AssertionResult TourTest::ChooseFromContextMenu(CWnd* pWnd, const std::string& strItem)
{
    return ChooseFromContextMenuAt(pWnd, nullptr, strItem);
}

::testing::AssertionResult TourTest::ChooseFromContextMenuAt(CWnd* pWnd, const CPoint* pPoint,
                                                             const std::string& strItem)
{
    UINT nChosen = 0;
    const ::testing::AssertionResult opened =
        RightClickMenu(pWnd, pPoint, "a right click and \"" + strItem + "\"",
                       [&](CMenu* pMenu) { return nChosen = EnabledItemNamed(pMenu, strItem); });
    if (!opened)
        return opened;
    if (!nChosen)
        return ::testing::AssertionFailure() << "the menu has no enabled \"" << strItem << "\"";
    return ::testing::AssertionSuccess();
}

UINT TourTest::EnabledItemNamed(CMenu* pMenu, const std::string& strItem)
{
    for (int i = 0; pMenu && i < pMenu->GetMenuItemCount(); ++i)
    {
        if (CMenu* pSub = pMenu->GetSubMenu(i))
        {
            if (const UINT nID = EnabledItemNamed(pSub, strItem))
                return nID;
            continue;
        }
        CString strText;
        pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
        const UINT nState = pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        if (MenuText(strText) == strItem && !(nState & (MF_GRAYED | MF_DISABLED)))
            return pMenu->GetMenuItemID(i);
    }
    return 0;
}

::testing::AssertionResult TourTest::SaveAcquisitionsInto(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    OnDialog("Saving Options",
             [folder](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_SAVING_OPTIONS_FOLDER, PathText(folder)));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_SAVE_ONE));
                 EXPECT_TRUE(dialog.Press(dialog.FindByText("OK")));
             });
    return Menu("Acquisition/Saving Options...");
}

::testing::AssertionResult TourTest::ExportGroupAsBitmaps(const std::filesystem::path& folder)
{
    OnDialog("Export Group",
             [folder](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_EXPORT_GROUP_FOLDER, PathText(folder)));
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_EXPORT_GROUP_FORMAT, "Bitmap Files (*.bmp)"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXPORT_GROUP));
                 EXPECT_TRUE(
                     PumpMessagesUntil([&dialog] { return dialog.IsEnabled(IDCANCEL); }, WAIT_BOUND_MS));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    return Menu("Display/Export...");
}

::testing::AssertionResult TourTest::RestartTheSimulatedAcquisition()
{
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    int iExitCode = -1;
    if (::testing::AssertionResult exited = ExitDiscardingChanges(&iExitCode); !exited)
        return exited;
    if (iExitCode != 0)
        return ::testing::AssertionFailure() << "the program ended with the code " << iExitCode;
    if (::testing::AssertionResult started = Start(); !started)
        return started;
    return StartSimulatedAcquisition();
}

::testing::AssertionResult TourTest::ExitDiscardingChanges(int* piExitCode)
{
    for (CMDIChildWnd* pWindow : Windows())
        if (const CView* pView = ViewOf(pWindow);
            pView && pView->GetDocument() && pView->GetDocument()->IsModified())
            OnBox("not saved.\nDo you want to save it?", IDNO);
    if (::testing::AssertionResult ended = Menu("File/Exit"); !ended)
        return ended;
    return WaitForExit(piExitCode);
}

CWnd* TourTest::ShownBar(const CString& strCaption)
{
    CWnd* pMain = MainWindow();
    for (CWnd* pChild = pMain ? pMain->GetWindow(GW_CHILD) : nullptr; pChild;
         pChild = pChild->GetWindow(GW_HWNDNEXT))
        if (Title(pChild) == strCaption && pChild->IsWindowVisible())
            return pChild;
    return nullptr;
}

::testing::AssertionResult TourTest::ApplyLithoProgram(const CString& strProgram,
                                                       const std::filesystem::path& file)
{
    CMDIChildWnd* pCode = WindowTitled("Source code");
    CView* pEditor = pCode ? ViewOf(pCode) : nullptr;
    if (!pEditor)
        return ::testing::AssertionFailure()
               << "the lithography face shows no code window; there are " << WindowTitles();
    if (::testing::AssertionResult typed = Do("typing a program over the editor's text",
                                              [pEditor, &strProgram]
                                              {
                                                  tour_input::Click(pEditor);
                                                  tour_input::PressKey(pEditor, 'A', true);
                                                  tour_input::TypeKeys(pEditor, strProgram);
                                                  return ::testing::AssertionSuccess();
                                              });
        !typed)
        return typed;
    if (Title(pCode) != "Source code*")
        return ::testing::AssertionFailure()
               << "the typed program leaves the title " << Title(pCode).GetString();
    OnBox("Main source code has changed. You must save it to disk before continuing.", IDOK);
    OnFileDialog(PathText(file));
    if (::testing::AssertionResult applied = Menu("Code/Apply"); !applied)
        return applied;
    CWnd* pResults = ShownBar("Compilation results");
    if (!pResults)
        return ::testing::AssertionFailure() << "the compilation shows no results";
    CString strReport;
    for (CWnd* pChild = pResults->GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
        strReport += Title(pChild);
    if (strReport.Find("Compilation was done succesfully.") == -1)
        return ::testing::AssertionFailure() << "the compilation says " << strReport.GetString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TourTest::ClickTab(CPropertySheet* pSheet, const CString& strTitle)
{
    int iIndex = -1;
    if (::testing::AssertionResult clicked =
            ClickTabOf(pSheet ? pSheet->GetTabControl() : nullptr, strTitle, &iIndex);
        !clicked)
        return clicked;
    if (pSheet->GetActiveIndex() != iIndex)
        return ::testing::AssertionFailure() << "the tab \"" << strTitle.GetString() << "\" was not opened";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TourTest::WaitFor(const std::string& strWhat, const std::function<bool()>& done,
                                             DWORD dwBoundMs)
{
    const bool bDone = PumpMessagesUntil(
                           [&done]
                           {
                               Settle();
                               return done();
                           },
                           dwBoundMs) != FALSE;
    return Checked("waiting for " + strWhat, bDone ? ::testing::AssertionSuccess()
                                                   : ::testing::AssertionFailure()
                                                         << "it did not come within " << dwBoundMs << " ms");
}

CWnd* TourTest::MainWindow()
{
    return AfxGetMainWnd();
}

CMainFrame* TourTest::Frame() const
{
    return m_pApp ? m_pApp->GetMainFrame() : nullptr;
}

CMDIChildWnd* TourTest::ActiveWindow()
{
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(MainWindow());
    return pFrame ? pFrame->MDIGetActive() : nullptr;
}

CView* TourTest::ActiveView()
{
    return ViewOf(ActiveWindow());
}

CImageMovie* TourTest::FrontMovie()
{
    auto* pView = dynamic_cast<CMovView*>(ActiveView());
    return pView ? pView->GetMovie() : nullptr;
}

CPoint TourTest::ImagePoint(const CSTMView* pView, int column, int row)
{
    int x = 0;
    int y = 0;
    if (pView && pView->GetImage())
        pView->GetImage()->MatrixToBitmap(column, row, &x, &y, true);
    return CPoint(x, y);
}

std::vector<CMDIChildWnd*> TourTest::Windows()
{
    std::vector<CMDIChildWnd*> arrChildren;
    CWnd* pMain = MainWindow();
    if (!pMain)
        return arrChildren;
    std::vector<CWnd*> arrWindows;
    CollectDescendants(pMain, &arrWindows);
    for (CWnd* pWnd : arrWindows)
        if (auto* pChild = dynamic_cast<CMDIChildWnd*>(pWnd); pChild && pChild->IsWindowVisible())
            arrChildren.push_back(pChild);
    return arrChildren;
}

CMDIChildWnd* TourTest::WindowTitled(const CString& strPart)
{
    // Of the windows whose titles hold the part, the shortest title names the window itself: a
    // profile's curve window carries its image's whole title in its own.
    CMDIChildWnd* pFound = nullptr;
    for (CMDIChildWnd* pChild : Windows())
        if (const CString strTitle = Title(pChild);
            strTitle.Find(strPart) >= 0 && (!pFound || strTitle.GetLength() < Title(pFound).GetLength()))
            pFound = pChild;
    return pFound;
}

std::string TourTest::WindowTitles()
{
    std::string strTitles;
    for (CMDIChildWnd* pChild : Windows())
        strTitles += (strTitles.empty() ? "" : ", ") + Quoted(Title(pChild));
    return strTitles.empty() ? std::string("no window") : strTitles;
}

CView* TourTest::ViewOf(CWnd* pWindow)
{
    if (!pWindow)
        return nullptr;
    std::vector<CWnd*> arrWindows;
    CollectDescendants(pWindow, &arrWindows);
    for (CWnd* pWnd : arrWindows)
        if (auto* pView = dynamic_cast<CView*>(pWnd); pView && pView->IsWindowVisible())
            return pView;
    return nullptr;
}

CString TourTest::Title(const CWnd* pWnd)
{
    CString strTitle;
    if (pWnd)
        pWnd->GetWindowText(strTitle);
    return strTitle;
}

CString TourTest::StatusPane(int nPane)
{
    auto* pFrame = dynamic_cast<CZoltMainFrame*>(MainWindow());
    CZoltStatusBar* pBar = pFrame ? pFrame->GetStatusBar() : nullptr;
    return pBar ? pBar->GetPaneText(nPane) : CString();
}

std::vector<CToolBar*> TourTest::ToolBars()
{
    std::vector<CToolBar*> arrBars;
    CWnd* pMain = MainWindow();
    if (!pMain)
        return arrBars;
    std::vector<CWnd*> arrWindows;
    CollectDescendants(pMain, &arrWindows);
    for (CWnd* pWnd : arrWindows)
        if (auto* pBar = dynamic_cast<CToolBar*>(pWnd))
            arrBars.push_back(pBar);
    return arrBars;
}

std::vector<CToolBar*> TourTest::ToolBarsWith(UINT nID)
{
    std::vector<CToolBar*> arrBars = ToolBars();
    std::erase_if(arrBars, [nID](const CToolBar* pBar) { return pBar->CommandToIndex(nID) < 0; });
    return arrBars;
}

TourPicture_t TourTest::Shown(CWnd* pWnd)
{
    TourPicture_t picture;
    QWidget* pWidget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!pWidget)
        return picture;
    // The window may close itself while the pending messages run (a run's dialog at its end).
    const QPointer<QWidget> pShown(pWidget);
    pWnd->Invalidate(FALSE);
    pWnd->UpdateWindow();
    PumpPendingMessages();
    if (!pShown)
        return picture;
    const QImage image = pShown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    picture.cx = image.width();
    picture.cy = image.height();
    picture.arrPixels.reserve(static_cast<std::size_t>(picture.cx) * static_cast<std::size_t>(picture.cy));
    for (int y = 0; y < picture.cy; ++y)
        for (int x = 0; x < picture.cx; ++x)
        {
            const QRgb rgb = image.pixel(x, y);
            picture.arrPixels.push_back(RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
    return picture;
}

::testing::AssertionResult TourTest::WaitForPicture(CWnd* pWnd, const std::string& strWhat,
                                                    const std::function<bool(const TourPicture_t&)>& ok,
                                                    TourPicture_t* pPicture)
{
    TourPicture_t picture;
    ::testing::AssertionResult waited = WaitFor(strWhat,
                                                [&]
                                                {
                                                    picture = Shown(pWnd);
                                                    return !picture.IsEmpty() && ok(picture);
                                                });
    if (pPicture)
        *pPicture = picture;
    if (!waited)
        return waited << " (the window shows " << picture.cx << " x " << picture.cy << " pixels in "
                      << (picture.IsEmpty() ? 0 : picture.CountColours()) << " colours)";
    return waited;
}

::testing::AssertionResult TourTest::WaitForSteadyPicture(CWnd* pWnd, const std::string& strWhat,
                                                          TourPicture_t* pPicture)
{
    constexpr auto STEADY_FOR = std::chrono::milliseconds(500);
    TourPicture_t last = Shown(pWnd);
    auto since = std::chrono::steady_clock::now();
    ::testing::AssertionResult waited = WaitFor(strWhat + " steady",
                                                [&]
                                                {
                                                    TourPicture_t shown = Shown(pWnd);
                                                    const auto now = std::chrono::steady_clock::now();
                                                    if (!(shown == last))
                                                    {
                                                        last = std::move(shown);
                                                        since = now;
                                                        return false;
                                                    }
                                                    return !last.IsEmpty() && now - since >= STEADY_FOR;
                                                });
    *pPicture = last;
    return waited;
}

::testing::AssertionResult TourTest::ShownWindows(const CString& strTitlePart, int nExpected,
                                                  const std::function<bool(CView*)>& isKind)
{
    int nFound = 0;
    for (CMDIChildWnd* pWindow : Windows())
        if (Title(pWindow).Find(strTitlePart) >= 0 && (!isKind || isKind(ViewOf(pWindow))))
        {
            ++nFound;
            if (::testing::AssertionResult shown = WaitForPicture(ViewOf(pWindow), Title(pWindow).GetString(),
                                                                  &TourPicture_t::ShowsSomething);
                !shown)
                return shown;
        }
    if (nFound != nExpected)
        return ::testing::AssertionFailure()
               << nFound << " windows of " << strTitlePart.GetString() << "; there are " << WindowTitles();
    return ::testing::AssertionSuccess();
}
