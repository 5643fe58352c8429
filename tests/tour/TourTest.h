#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "common/Environment.h"
#include "common/TemporaryFolder.h"
#include "console/ConsoleAccessors.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "tour/TourControls.h"

class CFileDialog;
class CImageMovie;
class CSTMView;
class CMainFrame;
class CC6678LoopbackBoard;
class CDialogOpticalFiberEtching;
class CMDIChildWnd;
class CMenu;
class CPropertySheet;
class CToolBar;
class CView;
class CWnd;

// What a window shows, pixel by pixel, as the screen would show it.
struct TourPicture_t
{
    int cx = 0;
    int cy = 0;
    std::vector<COLORREF> arrPixels;

    bool IsEmpty() const { return arrPixels.empty(); }
    COLORREF At(int x, int y) const { return arrPixels[static_cast<std::size_t>(y * cx + x)]; }
    // The number of distinct colours, a quick sign of an empty or a one-colour window.
    int CountColours() const;
    // A picture of something drawn: eight colours or more.
    bool ShowsSomething() const { return CountColours() >= 8; }
    bool operator==(const TourPicture_t& other) const = default;
};

// A file dialog while it shows: the name in its name box, its file type, and its end.
class CTourFileDialog
{
public:
    explicit CTourFileDialog(CFileDialog* pDialog) : m_pDialog(pDialog) {}

    CFileDialog* GetDialog() const { return m_pDialog; }
    // What the name box shows.
    CString GetName() const;
    // Selects what the name box holds and types the name over it.
    void TypeName(const CString& strName) const;
    // The 1-based file type of the dialog's list.
    void ChooseType(int iIndex) const;
    int GetType() const;
    // Save or Open, with the name in the name box; Cancel.
    void Accept() const;
    void Cancel() const;

private:
    CFileDialog* m_pDialog;
};

// The tour: the whole program as a user meets it, started as main starts it in a program folder
// of its own with the shipped defaults and an empty home folder, and driven only through its
// menus, its toolbar buttons, its dialogs and the controls of its windows. Every action answers an
// AssertionResult that names the command, so that ASSERT_TRUE(Menu("File/Save As...")) fails with
// what did not work.
//
// What opens in answer to a command is said before the command: OnDialog, OnBox and OnFileDialog
// queue what the user expects, in the order it comes, with what the user does there. A command
// waits, bounded, until everything expected came, and fails on what did not come and on every box
// or dialog that came unexpected (the box then gets its default button, the dialog Cancel).
class TourTest : public ::testing::Test
{
protected:
    // The bound of every wait on something the user waits to see: a minute, as two test programs
    // share each core of a small machine under the sanitizers; a wait that ends in time costs none.
    static constexpr DWORD WAIT_BOUND_MS = 60000;
    // The start-up detection screen's, whose worker a loaded machine can hold up for minutes.
    static constexpr DWORD DETECTION_BOUND_MS = 180000;
    // The detection screen's pause between its pictures: each start shows them all, as a user's
    // does, without the seconds the screen takes at its own pace.
    static constexpr UINT DETECTION_STEP_MS = 50;

    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& ProgramFolder() const { return m_programFolder; }
    // Where the tour's own files lie, as a user's folder of data.
    const std::filesystem::path& DataFolder() const { return m_dataFolder; }
    static CString PathText(const std::filesystem::path& path) { return path.string().c_str(); }

    // Starts the program with the arguments of its command line, as main does, and closes the
    // hardware detection screen with a key as soon as it shows. The program stays up for the
    // test's other actions and ends at the test's end.
    ::testing::AssertionResult Start(const std::vector<std::string>& arrArguments = {});
    // After a command that ends the program: waits for its loop to be told to end and runs the
    // loop's end as main does; the program's exit code in *piExitCode.
    ::testing::AssertionResult WaitForExit(int* piExitCode);

    // A menu item's text as the user reads it: without the mnemonic marks and the shortcut text.
    static std::string MenuText(CString strText);
    // The state of the menu item at the path as the user sees it with its popups opened: -1 when
    // it is not there, else MF_CHECKED and MF_GRAYED as they show.
    static int MenuState(const std::vector<std::string>& arrPath);
    // The menu item at the path in the main window's menu bar, as the user reads it ("&" and the
    // shortcut text left out): each popup opens on the way (its items update), and the item must be
    // there, shown and enabled; then it is clicked.
    ::testing::AssertionResult Menu(const std::string& strPath);
    // The same for items whose texts hold a "/", as a recent file's path: one text per level.
    ::testing::AssertionResult Menu(const std::vector<std::string>& arrPath);
    // A menu command of the front window that opens one new window, which is then in front: true
    // once it came, and the windows there are named when it did not.
    ::testing::AssertionResult MenuOpensAWindow(const std::string& strPath, const std::string& strWhat);
    // The mouse moved to the point of the window (its middle when none is given) and a right click
    // there; the hand answers the context menu that opens with the command choose gives (0: none).
    ::testing::AssertionResult RightClickMenu(CWnd* pWnd, const CPoint* pPoint, const std::string& strAction,
                                              const std::function<UINT(CMenu*)>& choose);
    // A right click as above; the hand picks the enabled item of that text (as the user reads it)
    // from the menu or one of its submenus.
    ::testing::AssertionResult ChooseFromContextMenu(CWnd* pWnd, const CPoint& point,
                                                     const std::string& strItem);
    ::testing::AssertionResult ChooseFromContextMenu(CWnd* pWnd, const std::string& strItem);
    // The command of the enabled item of that text in the menu or its submenus; 0 when none.
    static UINT EnabledItemNamed(CMenu* pMenu, const std::string& strItem);
    // The button of the command on a toolbar of the main window, shown and enabled, clicked.
    ::testing::AssertionResult ToolBarButton(UINT nID);
    // The browser, from File/Open..., showing the folder below the home folder as clicks in its
    // tree show it: on the home folder's root, then on each folder down to it.
    ::testing::AssertionResult BrowseFolder(const std::filesystem::path& folder);
    // The names of the plain files in the folder; none when it is not there.
    static std::vector<std::string> FilesIn(const std::filesystem::path& folder);
    // The files the browser in front lists, in their order.
    static std::vector<CString> ListedFiles();
    // A double click on the file in the list of the browser in front.
    ::testing::AssertionResult OpenListedFile(const CString& strName);
    // The file opened as the desktop hands it to the program (a double click on it there), in front.
    ::testing::AssertionResult OpenDocument(const std::filesystem::path& path);
    // The window whose title holds the text, brought to the front as a click on it does.
    ::testing::AssertionResult Activate(const CString& strTitlePart);
    // The window itself, where others share its title.
    ::testing::AssertionResult Activate(CMDIChildWnd* pWindow);
    // The close button of the window's caption.
    ::testing::AssertionResult CloseWindow(CWnd* pWnd);
    // The acquisition face, shown by the command, started on the simulated board and control unit
    // chosen in its menu.
    ::testing::AssertionResult StartSimulatedAcquisition(const char* pszFaceCommand = "Mode/Acquisition");
    // The acquisition finished, the program left as File/Exit leaves it (exit code 0), started
    // again and its simulated acquisition started: what the next session reads back.
    ::testing::AssertionResult RestartTheSimulatedAcquisition();
    // The scan bar's size in nm typed and sent, then its X and Y offsets; true once the scan stands
    // at those offsets.
    ::testing::AssertionResult ScanAtOffsets(int nSize, int nXOffset, int nYOffset);
    // The scan bar's line rate typed and sent: at 100 lines a second the simulated board gives a
    // line about every millisecond, so a tour sees whole frames in moments.
    ::testing::AssertionResult ScanAtLineRate(const char* pszLinesPerSecond = "100");
    // View > Approach chosen and the active head's approach panel shown: the panel when it is of
    // the kind Panel; null when the command failed, the panel is of another kind or never showed.
    template <class Panel> Panel* ShowApproachPanel()
    {
        if (!Menu("View/Approach"))
            return nullptr;
        auto* pPanel = dynamic_cast<Panel*>(GetDialogApproachMotor());
        if (!pPanel ||
            !WaitFor("the approach panel shown", [pPanel] { return pPanel->IsWindowVisible() != FALSE; }))
            return nullptr;
        return pPanel;
    }
    // Shipped head 1 (the AFM head, one DC motor) chosen, the acquisition started on the simulated
    // board and View > Approach showing its single-motor panel in *ppPanel.
    template <class Panel> void StartWithTheAfmHeadsPanel(Panel** ppPanel)
    {
        ChooseShippedHead(1);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(StartSimulatedAcquisition());
        *ppPanel = ShowApproachPanel<Panel>();
        ASSERT_NE(*ppPanel, nullptr) << "View/Approach shows no single-motor panel";
    }
    // The acquisition face started on the networked board of the loopback, with the simulated
    // unit: the program started, and the board through its boot dialogue.
    ::testing::AssertionResult StartOnTheNetworkedBoard(const CC6678LoopbackBoard& board);
    // The shipped SNOM head's acquisition started on the simulated board, and Snom > Optical Fiber
    // Etching shown: its dialog in *ppDialog.
    ::testing::AssertionResult StartFibreEtching(CDialogOpticalFiberEtching** ppDialog);
    // The scan stopped, the etching dialog closed from its menu and the acquisition finished.
    ::testing::AssertionResult FinishFibreEtching();
    // Any other action of the user (a click on a pane, a key), checked as a command is.
    ::testing::AssertionResult Do(const std::string& strAction,
                                  const std::function<::testing::AssertionResult()>& action);

    // The next modal dialog shows this caption, and the user does there what the handler does; it
    // must end the dialog (a dialog it leaves open is cancelled and the command fails).
    void OnDialog(const CString& strCaption, std::function<void(CTourControls&)> handler);
    // The next message box says something that holds the text, and the user answers it.
    void OnBox(const CString& strTextPart, int iAnswer);
    // Heuristic open, when it opens next, reads the file as a curve of ASCII columns under no header.
    void OnHeuristicOpenAsciiCurve(const std::filesystem::path& file);
    // The same, and before answering the user does what the box asks of the world outside the
    // program (switches a device off, say).
    void OnBox(const CString& strTextPart, int iAnswer, std::function<void()> fnUserDoes);
    // The next file dialog; the handler must end it.
    void OnFileDialog(std::function<void(CTourFileDialog&)> handler);
    // The next file dialog gets the name typed into its name box (a relative one lies in the
    // folder the dialog shows) and is accepted.
    void OnFileDialog(const CString& strName);
    // The next dialog is the function generator: the formula typed and computed, its result
    // created in a window of its own, and the dialog closed.
    void OnFunctionGenerator(const CString& strFormula);

    // Waits, bounded, while the program runs, until done() holds; fails naming what it waited for,
    // and on any box or dialog that came meanwhile.
    ::testing::AssertionResult WaitFor(const std::string& strWhat, const std::function<bool()>& done,
                                       DWORD dwBoundMs = WAIT_BOUND_MS);

    // What the user sees.
    CZoltApp* App() const { return m_pApp.get(); }
    // The main window of the face shown now.
    static CWnd* MainWindow();
    // The representation face's main frame.
    CMainFrame* Frame() const;
    // The active window of the main window's MDI area, and its view; null without one.
    static CMDIChildWnd* ActiveWindow();
    static CView* ActiveView();
    // The movie of the active window's movie view, and the client point of an image view's matrix
    // column and row; null and (0, 0) without them.
    static CImageMovie* FrontMovie();
    static CPoint ImagePoint(const CSTMView* pView, int column, int row);
    // The windows shown in the main window's MDI area, and the first whose title holds the text.
    static std::vector<CMDIChildWnd*> Windows();
    static CMDIChildWnd* WindowTitled(const CString& strPart);
    // The titles of those windows, for failures.
    static std::string WindowTitles();
    // The view the window shows.
    static CView* ViewOf(CWnd* pWindow);
    // The view of that class in the last of the windows shown that has one; null when none has.
    template <class V, class Window = CMDIChildWnd> static V* ShownViewOf()
    {
        V* pFound = nullptr;
        for (Window* pWindow : Windows())
            if (auto* pView = dynamic_cast<V*>(ViewOf(pWindow)))
                pFound = pView;
        return pFound;
    }
    static CString Title(const CWnd* pWnd);
    // The text of the pane of the main window's status bar.
    static CString StatusPane(int nPane);
    // The toolbars of the main window, and those that hold the command, shown or not.
    static std::vector<CToolBar*> ToolBars();
    static std::vector<CToolBar*> ToolBarsWith(UINT nID);
    // The boxes and dialogs that came unexpected since the program started, answered by default.
    int SurprisesSeen() const { return m_nSurprisesSeen; }
    // A click on the property sheet's tab of that title, which must then be the active one.
    static ::testing::AssertionResult ClickTab(CPropertySheet* pSheet, const CString& strTitle);
    // A click on the tab of that title of a tab control, a sheet's or a bar's own; its index in
    // *piIndex.
    template <class Tabs>
    static ::testing::AssertionResult ClickTabOf(Tabs* pTabs, const CString& strTitle, int* piIndex = nullptr)
    {
        for (int i = 0; pTabs && i < pTabs->GetItemCount(); ++i)
            if (pTabs->GetItemText(i) == strTitle)
            {
                RECT item{};
                pTabs->GetItemRect(i, &item);
                const POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                tour_input::Click(pTabs, &centre);
                if (piIndex)
                    *piIndex = i;
                return ::testing::AssertionSuccess();
            }
        return ::testing::AssertionFailure() << "there is no tab \"" << strTitle.GetString() << "\"";
    }
    // Before Start: the shipped head of that number is the active one (0 "STM head", 1 "AFM head",
    // 2 the SNOM, 3 the interferometer and 4 the tuning-fork head), in a user settings file of
    // nothing else.
    void ChooseShippedHead(int iHead) const;
    // Acquisition/Saving Options...: the images of the acquisition are saved into the folder (made
    // when missing), one at each Save.
    ::testing::AssertionResult SaveAcquisitionsInto(const std::filesystem::path& folder);
    // The movie run in progress counts the frames, or has ended by itself (its dialog goes with it,
    // so it is looked up at each look); within the bound.
    ::testing::AssertionResult WaitForMovieFrames(int nFrames, DWORD dwBoundMs);
    // Display/Export... of the group in front: its chain over its members into bitmaps of the folder.
    ::testing::AssertionResult ExportGroupAsBitmaps(const std::filesystem::path& folder);
    // File/Exit, No to every window that holds changes never saved, and the program's end; its exit
    // code in *piExitCode.
    ::testing::AssertionResult ExitDiscardingChanges(int* piExitCode);
    // The bar or docked window of the main window with the caption; null when none is shown.
    static CWnd* ShownBar(const CString& strCaption);
    // The program typed over the text of the lithography face's code window, shown, then saved into
    // the file when Code/Apply asks, and compiled without errors.
    ::testing::AssertionResult ApplyLithoProgram(const CString& strProgram,
                                                 const std::filesystem::path& file);
    // The window's client area as it shows after it painted what is pending.
    static TourPicture_t Shown(CWnd* pWnd);
    // Repaints the window until its picture passes the test; the last picture in *pPicture.
    ::testing::AssertionResult WaitForPicture(CWnd* pWnd, const std::string& strWhat,
                                              const std::function<bool(const TourPicture_t&)>& ok,
                                              TourPicture_t* pPicture = nullptr);
    // Repaints the window until its picture stays the same for half a second, so that what a
    // finished acquisition still had queued is drawn before a test compares with it.
    ::testing::AssertionResult WaitForSteadyPicture(CWnd* pWnd, const std::string& strWhat,
                                                    TourPicture_t* pPicture);
    // The windows whose titles hold the text and whose views are of the kind (any without a test),
    // each drawing something; fails naming the windows there are when they are not nExpected.
    ::testing::AssertionResult ShownWindows(const CString& strTitlePart, int nExpected,
                                            const std::function<bool(CView*)>& isKind = nullptr);
    template <class V>::testing::AssertionResult ShownWindows(const CString& strTitlePart, int nExpected)
    {
        return ShownWindows(strTitlePart, nExpected, [](CView* pView) { return dynamic_cast<V*>(pView); });
    }

private:
    struct ExpectedDialog_t
    {
        CString strCaption;
        std::function<void(CTourControls&)> handler;
    };
    struct ExpectedBox_t
    {
        CString strTextPart;
        int iAnswer;
        std::function<void()> fnUserDoes;
    };

    void InstallHands();
    // Lets the program handle what the action set off, then updates the bars as the idle loop does.
    static void Settle();
    // Waits for what is still expected and fails, naming the action, on what did not come and on
    // every surprise.
    ::testing::AssertionResult ChooseFromContextMenuAt(CWnd* pWnd, const CPoint* pPoint,
                                                       const std::string& strItem);
    ::testing::AssertionResult Checked(const std::string& strAction, ::testing::AssertionResult result);
    bool IsExpecting() const;
    void StopProgram();
    // The program's last log lines on standard output, as plain text.
    void PrintLastLogLines(int nLines);

    CTemporaryFolder m_folder;
    std::filesystem::path m_programFolder;
    std::filesystem::path m_dataFolder;
    std::vector<std::unique_ptr<CEnvironment>> m_arrEnvironment;
    std::unique_ptr<CZoltApp> m_pApp;
    bool m_bLoopEnded = false;

    std::deque<ExpectedDialog_t> m_arrDialogs;
    std::deque<ExpectedBox_t> m_arrBoxes;
    std::deque<std::function<void(CTourFileDialog&)>> m_arrFileDialogs;
    // What came that nobody expected, since the last check.
    std::vector<std::string> m_arrSurprises;
    int m_nSurprisesSeen = 0;
};
