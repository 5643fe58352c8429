#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/CitsFileBytes.h"
#include "common/MovieFiles.h"
#include "common/SpectroscopyDataSets.h"
#include "common/VolumeDataSets.h"
#include "data/Curve.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageSTM.h"
#include "data/LithoCurves.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Document.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"
#include "resources/Resource.h"
#include "tour/CommandCensus.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// A command as the window offers it: where the user finds it and what it shows.
struct Offered_t
{
    UINT nID = 0;
    // The menu path ("File/Save As..."), empty for a command only on a toolbar.
    std::vector<std::string> arrMenuPath;
    std::string strWhere;
    bool bEnabled = false;
    bool bChecked = false;
};

std::string JoinPath(const std::vector<std::string>& arrPath)
{
    std::string strPath;
    for (const std::string& strPart : arrPath)
        strPath += (strPath.empty() ? "" : "/") + strPart;
    return strPath;
}

// The name of the id as the table writes it: its name in the resource header, else its number.
std::string IdWord(UINT nID)
{
    const std::string strName = TourIdName(nID);
    return strName.rfind("id (", 0) == 0 ? std::to_string(nID) : strName.substr(0, strName.find(' '));
}

const char* KindName(CensusKind_e eKind)
{
    switch (eKind)
    {
    case CensusKind_e::EXERCISED:
        return "exercised";
    case CensusKind_e::TRIGGERED:
        return "triggered";
    case CensusKind_e::CANNOT_WORK_HERE:
        return "cannot work here";
    case CensusKind_e::WAITS_FOR_ISSUE:
        return "waits for an issue";
    case CensusKind_e::KNOWN_GAP:
        return "known gap";
    case CensusKind_e::NOT_TOURED:
        return "not toured yet";
    }
    return "";
}

// Every file below the folder with its size and time, as a sign of a file written.
std::vector<std::string> FilesBelow(const fs::path& folder)
{
    std::vector<std::string> arrFiles;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            arrFiles.push_back(it->path().string() + " " + std::to_string(it->file_size(error)) + " " +
                               std::to_string(it->last_write_time(error).time_since_epoch().count()));
    std::sort(arrFiles.begin(), arrFiles.end());
    return arrFiles;
}

// What the clipboard holds: its formats and the size of each.
std::string ClipboardContent()
{
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    std::string strContent;
    for (const QString& strFormat : pData ? pData->formats() : QStringList())
        strContent += strFormat.toStdString() + " " + std::to_string(pData->data(strFormat).size()) + ";";
    return strContent;
}

// Every window and control that shows: a bar, a dialog or a pane that comes or goes changes it.
int ShownWidgets()
{
    int n = 0;
    for (QWidget* pTop : QApplication::topLevelWidgets())
        if (pTop->isVisible())
        {
            ++n;
            for (QWidget* pChild : pTop->findChildren<QWidget*>())
                n += pChild->isVisible() ? 1 : 0;
        }
    return n;
}

class CommandCensusTour : public TourTest
{
protected:
    // The lithography face's window of the view, shown from its View menu item when it is not.
    ::testing::AssertionResult ShowLithographyWindow(CView* (*pfnView)(const CMainLithoFrame&),
                                                     const char* pszViewItem)
    {
        if (!App())
            if (::testing::AssertionResult started = Start(); !started)
                return started;
        if (CensusWindow(nullptr) != "Lithography")
            if (::testing::AssertionResult shown = Menu("Mode/Lithography"); !shown)
                return shown;
        const auto window = [pfnView]() -> CMDIChildWnd*
        {
            const CMainLithoFrame* pFrame = GetMainLithoFrame();
            CView* pView = pFrame ? pfnView(*pFrame) : nullptr;
            return pView ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr;
        };
        if (!window() || !window()->IsWindowVisible())
            if (::testing::AssertionResult shown = Menu(pszViewItem); !shown)
                return shown;
        return Activate(window());
    }
    // Only a command that shows nothing waits it out whole, so it can be long enough for a timer's
    // first tick on a loaded machine.
    static constexpr DWORD LATE_ANSWER_BOUND_MS = 10000;

    // The desktop's own dialogs and menus that a command may open: each is counted as shown and
    // cancelled, and a print goes to a PDF file.
    void SetUp() override
    {
        TourTest::SetUp();
        SetPrintDialogTestHook(
            [this](bool)
            {
                ++m_nDesktopDialogs;
                return PathText(DataFolder() / ("printed" + std::to_string(m_nDesktopDialogs) + ".pdf"));
            });
        SetPageSetupTestHook([this](PAGESETUPDLG*) { return Opened(FALSE); });
        SetColorDialogTestHook([this](CHOOSECOLORA&) { return Opened(FALSE); });
        SetFontDialogTestHook([this](LOGFONT&, COLORREF&) { return Opened(FALSE); });
        SetFolderBrowserTestHook([this](const FolderBrowserState_t&) { return Opened(CString()); });
        SetTrackPopupMenuTestHook([this](CMenu*) { return Opened(0U); });
        SetShellOpenerTestHook([this](const CArray<CString>&) { return Opened(TRUE); });
    }
    void TearDown() override
    {
        SetPrintDialogTestHook({});
        SetPageSetupTestHook({});
        SetColorDialogTestHook({});
        SetFontDialogTestHook({});
        SetFolderBrowserTestHook({});
        SetTrackPopupMenuTestHook({});
        SetShellOpenerTestHook({});
        TourTest::TearDown();
    }
    template <typename T> T Opened(T answer)
    {
        ++m_nDesktopDialogs;
        return answer;
    }
    int m_nDesktopDialogs = 0;

    // What the user sees, in the ways a command can change it.
    struct Seen_t
    {
        std::string strFront;
        std::vector<std::string> arrWindows;
        std::string strClipboard;
        int iCursor = 0;
        TourPicture_t picture;
        std::vector<CString> arrPanes;
        std::vector<std::pair<UINT, bool>> arrChecks;
        std::vector<std::string> arrFiles;
        int nSurprises = 0;
        int nDesktopDialogs = 0;
        int nShown = 0;
        bool bModified = false;
        bool operator==(const Seen_t& other) const = default;
    };

    // Every command of the window's menu bar, each popup opened on the way as the user opens it,
    // and of its toolbars that show; the menu's place first.
    // pHidden receives the commands of the menu bar that the frame hides, each item of a hidden
    // submenu included.
    static std::vector<Offered_t> Offered(std::set<UINT>* pHidden = nullptr)
    {
        std::vector<Offered_t> arrOffered;
        const std::function<void(CMenu*)> hide = [&](CMenu* pMenu)
        {
            for (int i = 0; pHidden && i < pMenu->GetMenuItemCount(); ++i)
                if (CMenu* pSub = pMenu->GetSubMenu(i))
                    hide(pSub);
                else
                    pHidden->insert(pMenu->GetMenuItemID(i));
        };
        std::set<UINT> found;
        CWnd* pMain = MainWindow();
        std::function<void(CMenu*, std::vector<std::string>)> walk =
            [&](CMenu* pMenu, const std::vector<std::string>& arrPath)
        {
            QMenu* pQMenu = pMenu->GetQMenu();
            for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
            {
                const UINT nState = pMenu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
                if (nState & MF_SEPARATOR)
                    continue;
                const QList<QAction*> actions = pQMenu ? pQMenu->actions() : QList<QAction*>();
                QAction* pAction = i < actions.size() ? actions[i] : nullptr;
                if (pAction && !pAction->isVisible())
                {
                    if (CMenu* pSub = pMenu->GetSubMenu(i))
                        hide(pSub);
                    else if (pHidden)
                        pHidden->insert(pMenu->GetMenuItemID(i));
                    continue;
                }
                CString strText;
                pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
                std::vector<std::string> arrItem = arrPath;
                arrItem.push_back(MenuText(strText));
                if (CMenu* pSub = pMenu->GetSubMenu(i))
                {
                    if (QMenu* pSubQ = pSub->GetQMenu())
                        emit pSubQ->aboutToShow();
                    PumpPendingMessages();
                    walk(pSub, arrItem);
                    continue;
                }
                const UINT nID = pMenu->GetMenuItemID(i);
                if (nID == 0 || !found.insert(nID).second)
                    continue;
                Offered_t offered;
                offered.nID = nID;
                offered.arrMenuPath = arrItem;
                offered.strWhere = "menu " + JoinPath(arrItem);
                offered.bEnabled =
                    !(nState & (MF_GRAYED | MF_DISABLED)) && (!pAction || pAction->isEnabled());
                offered.bChecked = (nState & MF_CHECKED) != 0;
                arrOffered.push_back(offered);
            }
        };
        if (CMenu* pBar = pMain ? pMain->GetMenu() : nullptr)
            walk(pBar, {});
        for (CToolBar* pBar : ToolBars())
        {
            if (!pBar->IsWindowVisible())
                continue;
            for (int i = 0; i < pBar->GetCount(); ++i)
            {
                UINT nID = 0;
                UINT nStyle = 0;
                int iImage = 0;
                pBar->GetButtonInfo(i, nID, nStyle, iImage);
                if (nID == 0 || (nStyle & TBBS_SEPARATOR) || pBar->SendMessage(TB_ISBUTTONHIDDEN, nID, 0))
                    continue;
                const bool bEnabled = pBar->SendMessage(TB_ISBUTTONENABLED, nID, 0) != 0;
                const bool bChecked = pBar->SendMessage(TB_ISBUTTONCHECKED, nID, 0) != 0;
                if (!found.insert(nID).second)
                {
                    // A button beside its menu item: the user may take either.
                    for (Offered_t& offered : arrOffered)
                        if (offered.nID == nID)
                            offered.strWhere += " and a toolbar button";
                    continue;
                }
                Offered_t offered;
                offered.nID = nID;
                const CString strBar = Title(pBar);
                offered.strWhere =
                    "toolbar " + (strBar.IsEmpty() ? IdWord(static_cast<UINT>(pBar->GetDlgCtrlID()))
                                                   : "\"" + std::string(strBar.GetString()) + "\"");
                offered.bEnabled = bEnabled;
                offered.bChecked = bChecked;
                arrOffered.push_back(offered);
            }
        }
        return arrOffered;
    }

    Seen_t Seen() const
    {
        Seen_t seen;
        seen.strFront = CensusWindow(ActiveView()) + " " + Title(ActiveWindow()).GetString();
        for (CMDIChildWnd* pWindow : Windows())
        {
            CRect rect;
            pWindow->GetWindowRect(&rect);
            seen.arrWindows.push_back(std::string(Title(pWindow).GetString()) + " " +
                                      std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                                      std::to_string(rect.Width()) + "," + std::to_string(rect.Height()));
        }
        seen.strClipboard = ClipboardContent();
        if (CView* pView = ActiveView())
        {
            if (const QWidget* pWidget = pView->GetWidget())
                seen.iCursor = static_cast<int>(pWidget->cursor().shape());
            seen.picture = Shown(pView);
            if (CDocument* pDocument = pView->GetDocument())
                seen.bModified = pDocument->IsModified() != FALSE;
        }
        for (int nPane = 0; nPane < 6; ++nPane)
            seen.arrPanes.push_back(StatusPane(nPane));
        for (const Offered_t& offered : Offered())
            seen.arrChecks.emplace_back(offered.nID, offered.bChecked);
        seen.arrFiles = FilesBelow(ProgramFolder().parent_path());
        seen.nSurprises = SurprisesSeen();
        seen.nDesktopDialogs = m_nDesktopDialogs;
        seen.nShown = ShownWidgets();
        return seen;
    }

    // The window's commands against the table: every command offered has its row, every row its
    // command, what cannot work here or waits for an issue is disabled, and what only the census
    // runs shows something when it runs. reopen brings the window back in front after a command
    // closed it or changed the face.
    void Census(const std::string& strWindow, const std::function<::testing::AssertionResult()>& reopen)
    {
        ASSERT_TRUE(reopen());
        // A fresh window on a fresh desktop: what a test before copied does not enable Paste.
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(WaitFor("the window's bars", [] { return true; }));
        ASSERT_EQ(CensusWindow(ActiveView()), strWindow) << "there are " << WindowTitles();

        std::map<UINT, const CensusRow_t*> rows;
        for (const CensusRow_t& row : CommandCensus())
            if (row.pszWindow == strWindow)
                rows[row.nID] = &row;

        std::set<UINT> hidden;
        const std::vector<Offered_t> arrOffered = Offered(&hidden);
        std::string strUnlisted;
        std::string strWrongEnabled;
        std::map<CensusKind_e, int> counts;
        std::vector<Offered_t> arrToTrigger;
        for (const Offered_t& offered : arrOffered)
        {
            const auto it = rows.find(offered.nID);
            if (it == rows.end())
            {
                strUnlisted += "\n        {\"" + strWindow + "\", " + IdWord(offered.nID) +
                               ", CensusKind_e::" + (offered.bEnabled ? "TRIGGERED" : "NOT_TOURED") +
                               ", \"\"}, // " + std::to_string(offered.nID) + " " + offered.strWhere;
                continue;
            }
            const CensusRow_t& row = *it->second;
            ++counts[row.eKind];
            if ((row.eKind == CensusKind_e::CANNOT_WORK_HERE || row.eKind == CensusKind_e::WAITS_FOR_ISSUE ||
                 row.eKind == CensusKind_e::NOT_TOURED) &&
                offered.bEnabled)
                strWrongEnabled += "\n  " + TourIdName(offered.nID) + " (" + offered.strWhere + "), " +
                                   KindName(row.eKind) + ": " + row.pszWhy;
            if (row.eKind == CensusKind_e::TRIGGERED)
                arrToTrigger.push_back(offered);
            rows.erase(it);
        }
        std::string strStale;
        for (const auto& [nID, pRow] : rows)
            // The frame hides the items of hardware it does not have once it knows its board and
            // unit, and those its head does not use: a command that cannot work here or that the
            // menu holds hidden may be gone.
            if (pRow->eKind != CensusKind_e::CANNOT_WORK_HERE && hidden.count(nID) == 0)
                strStale += "\n  " + TourIdName(nID) + " (" + KindName(pRow->eKind) + ")";
        EXPECT_TRUE(strUnlisted.empty())
            << strWindow << " offers commands the table does not list:" << strUnlisted;
        EXPECT_TRUE(strStale.empty()) << strWindow << " no longer offers the table's commands:" << strStale;
        EXPECT_TRUE(strWrongEnabled.empty())
            << strWindow << " enables what the table holds disabled:" << strWrongEnabled;

        // The program's end comes last: nothing runs after it.
        std::stable_partition(arrToTrigger.begin(), arrToTrigger.end(),
                              [](const Offered_t& offered) { return offered.nID != ID_APP_EXIT; });
        std::string strSilent;
        for (const Offered_t& offered : arrToTrigger)
        {
            if (CensusWindow(ActiveView()) != strWindow)
            {
                ASSERT_TRUE(reopen()) << "bringing back " << strWindow << " after the commands before "
                                      << TourIdName(offered.nID);
            }
            // Its state may have changed with the commands before it.
            bool bEnabled = false;
            for (const Offered_t& now : Offered())
                if (now.nID == offered.nID)
                    bEnabled = now.bEnabled;
            if (!bEnabled)
                continue;
            // A copy shows on an empty clipboard even when it copies what a command before copied.
            QGuiApplication::clipboard()->clear();
            PumpPendingMessages();
            const Seen_t before = Seen();
            const std::vector<CMDIChildWnd*> arrBefore = Windows();
            if (offered.arrMenuPath.empty())
                static_cast<void>(ToolBarButton(offered.nID));
            else
                static_cast<void>(Menu(offered.arrMenuPath));
            static_cast<void>(WaitFor("the command's answer", [] { return true; }));
            if (IsQuitPosted())
            {
                int iExitCode = 0;
                EXPECT_TRUE(WaitForExit(&iExitCode));
                break;
            }
            // What comes later than the command's own turn (a thread's result, a timer's window)
            // gets a bounded wait.
            if (Seen() == before &&
                !PumpMessagesUntil([&] { return !(Seen() == before); }, LATE_ANSWER_BOUND_MS))
                strSilent += "\n  " + TourIdName(offered.nID) + " (" + offered.strWhere + ")";
            // The next command finds the window as it was: a tool the command took is put down, and
            // the windows it opened are closed.
            if (CView* pView = ActiveView())
                tour_input::PressKey(pView, VK_ESCAPE);
            for (CMDIChildWnd* pWindow : Windows())
                if (std::find(arrBefore.begin(), arrBefore.end(), pWindow) == arrBefore.end())
                    static_cast<void>(CloseWindow(pWindow));
        }
        EXPECT_TRUE(strSilent.empty()) << strWindow << " enables commands that show nothing:" << strSilent;

        std::cout << "Census " << strWindow << ": " << arrOffered.size() << " commands, "
                  << counts[CensusKind_e::EXERCISED] << " exercised by tour cases, "
                  << counts[CensusKind_e::TRIGGERED] << " triggered by the census, "
                  << counts[CensusKind_e::CANNOT_WORK_HERE] << " cannot work here, "
                  << counts[CensusKind_e::WAITS_FOR_ISSUE] << " wait for an issue, "
                  << counts[CensusKind_e::KNOWN_GAP] << " known gaps, " << counts[CensusKind_e::NOT_TOURED]
                  << " disabled and not toured yet" << std::endl;
    }

    // The file opened as the user opens it from the browser or the command line, in front.
    ::testing::AssertionResult OpenFile(const fs::path& path)
    {
        if (::testing::AssertionResult started = Started(); !started)
            return started;
        return OpenDocument(path);
    }
    // The program started, showing the analysis face.
    ::testing::AssertionResult Started()
    {
        if (!App())
            return Start();
        if (CensusWindow(nullptr) == "Analysis")
            return ::testing::AssertionSuccess();
        // The lithography face has no Mode menu, only the button.
        if (::testing::AssertionResult chosen = Menu("Mode/Image Browser"); chosen)
            return chosen;
        return ToolBarButton(ID_ACQUISITION_GOBACK);
    }

    // The window whose title holds the text brought to the front, or the file opened anew.
    ::testing::AssertionResult FrontOrOpen(const CString& strTitlePart, const fs::path& path)
    {
        if (::testing::AssertionResult started = Started(); !started)
            return started;
        if (WindowTitled(strTitlePart))
            return Activate(strTitlePart);
        return OpenFile(path);
    }
};
} // namespace

TEST_F(CommandCensusTour, TheAnalysisWindowWithoutADocument)
{
    Census("Analysis",
           [this]
           {
               if (::testing::AssertionResult started = Started(); !started)
                   return started;
               for (CMDIChildWnd* pWindow : Windows())
                   if (::testing::AssertionResult closed = CloseWindow(pWindow); !closed)
                       return closed;
               return ::testing::AssertionSuccess();
           });
}

TEST_F(CommandCensusTour, TheImageWindow)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "census.stp"));
    Census("Analysis/IDR_STM", [this] { return FrontOrOpen("census.stp", DataFolder() / "census.stp"); });
}

TEST_F(CommandCensusTour, TheCurveWindow)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "census.cur"));
    Census("Analysis/IDR_CURVE_IV",
           [this] { return FrontOrOpen("census.cur", DataFolder() / "census.cur"); });
}

TEST_F(CommandCensusTour, TheForceCurveWindow)
{
    ASSERT_TRUE(tour_files::WriteForceCurve(DataFolder() / "census.fz.cur"));
    Census("Analysis/IDR_CURVE_FZ",
           [this] { return FrontOrOpen("census.fz.cur", DataFolder() / "census.fz.cur"); });
}

TEST_F(CommandCensusTour, TheProfileWindow)
{
    ASSERT_TRUE(tour_files::WriteProfileCurve(DataFolder() / "census.prf.cur"));
    Census("Analysis/IDR_CURVE_PROFILE_ACTIVE",
           [this] { return FrontOrOpen("census.prf.cur", DataFolder() / "census.prf.cur"); });
}

TEST_F(CommandCensusTour, TheHistogramWindow)
{
    ASSERT_TRUE(tour_files::WriteHistogramCurve(DataFolder() / "census.dst.cur"));
    Census("Analysis/IDR_CURVE_HISTOGRAM",
           [this] { return FrontOrOpen("census.dst.cur", DataFolder() / "census.dst.cur"); });
}

TEST_F(CommandCensusTour, TheCurrentDistanceCurveWindow)
{
    ASSERT_TRUE(tour_files::WriteCurrentDistanceCurve(DataFolder() / "census.iz.cur"));
    Census("Analysis/IDR_CURVE_IZ",
           [this] { return FrontOrOpen("census.iz.cur", DataFolder() / "census.iz.cur"); });
}

TEST_F(CommandCensusTour, TheHeightVoltageCurveWindow)
{
    ASSERT_TRUE(tour_files::WriteHeightVoltageCurve(DataFolder() / "census.zv.cur"));
    Census("Analysis/IDR_CURVE_ZV",
           [this] { return FrontOrOpen("census.zv.cur", DataFolder() / "census.zv.cur"); });
}

TEST_F(CommandCensusTour, TheGenericCurveWindow)
{
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "census.gen.cur"));
    Census("Analysis/IDR_CURVE",
           [this] { return FrontOrOpen("census.gen.cur", DataFolder() / "census.gen.cur"); });
}

TEST_F(CommandCensusTour, TheImageGroupWindow)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "grouped.stp"));
    Census("Analysis/IDR_GRAPH_GROUP",
           [this]
           {
               if (::testing::AssertionResult started = Started(); !started)
                   return started;
               if (WindowTitled("(1 files)"))
                   return Activate("(1 files)");
               OnFileDialog(PathText(DataFolder() / "grouped.stp"));
               return Menu("File/Open Images as group...");
           });
}

TEST_F(CommandCensusTour, TheSpectroscopyMapWindow)
{
    auto pMap = MakeDataSet(
        8, 8, 5, [](int c, int r, int k) { return c + 10 * r + 100 * k; }, [](int k) { return 0.5 * k - 1; });
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "census.gsi"), pMap->GetTopography()));
    Census("Analysis/IDR_SPECTROSCOPY_IMAGING",
           [this] { return FrontOrOpen("census", DataFolder() / "census.gsi"); });
}

TEST_F(CommandCensusTour, TheCitsMapWindow)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "census.cit", cits_bytes::BinaryCits4096(8, 8, 5)));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "census.stm", cits_bytes::SiblingTopography(8)));
    Census("Analysis/IDR_CITS", [this] { return FrontOrOpen("census.cit", DataFolder() / "census.cit"); });
}

TEST_F(CommandCensusTour, TheCitmWindow)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "census.cim", cits_bytes::BinaryCitm(16, 16)));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "census.stm", cits_bytes::SiblingTopography(16)));
    Census("Analysis/IDR_CITM", [this] { return FrontOrOpen("census.cim", DataFolder() / "census.cim"); });
}

TEST_F(CommandCensusTour, TheMovieWindow)
{
    ASSERT_TRUE(tour_files::WriteMovie(DataFolder() / "census.mpp"));
    Census("Analysis/IDR_NEWMOVIE",
           [this] { return FrontOrOpen("census.mpp", DataFolder() / "census.mpp"); });
}

TEST_F(CommandCensusTour, TheIsoSurfaceWindow)
{
    ASSERT_TRUE(tour_files::WriteBallVolume(DataFolder() / "census.ldos"));
    Census("Analysis/IDR_ISOSURFACE", [this] { return FrontOrOpen("census", DataFolder() / "census.ldos"); });
}

TEST_F(CommandCensusTour, TheLithographyCurvesWindow)
{
    ASSERT_TRUE(tour_files::WriteLithoCurves(DataFolder() / "census.litho.curves"));
    Census("Analysis/IDR_LITHO_CURVES",
           [this] { return FrontOrOpen("census", DataFolder() / "census.litho.curves"); });
}

TEST_F(CommandCensusTour, TheBrowserWindow)
{
    Census("Analysis/IDR_BROWSER",
           [this]
           {
               if (::testing::AssertionResult started = Started(); !started)
                   return started;
               if (CensusWindow(ActiveView()) != "Analysis" && WindowTitled("Browser"))
                   return Activate("Browser");
               return Menu("File/Open...");
           });
}

TEST_F(CommandCensusTour, TheLithographyDesignWindow)
{
    Census("Lithography/IDR_LITHO_DESIGN",
           [this]
           {
               return ShowLithographyWindow([](const CMainLithoFrame& frame) -> CView*
                                            { return frame.GetDesignView(); },
                                            "View/Design");
           });
}

TEST_F(CommandCensusTour, TheLithographyCodeWindow)
{
    Census("Lithography/IDR_LITHO_CODE",
           [this]
           {
               return ShowLithographyWindow([](const CMainLithoFrame& frame) -> CView*
                                            { return frame.GetCodeView(); },
                                            "View/Source code");
           });
}

TEST_F(CommandCensusTour, TheLithographyStartConfigurationWindow)
{
    Census("Lithography/IDR_LITHO_DRAW_CONFIG",
           [this]
           {
               return ShowLithographyWindow([](const CMainLithoFrame& frame) -> CView*
                                            { return frame.GetStartConfigView(); },
                                            "View/Edit start draw conf");
           });
}

TEST_F(CommandCensusTour, TheAcquisitionWindowOnTheSimulatedBoard)
{
    Census("Acquisition",
           [this]
           {
               if (!App())
               {
                   if (::testing::AssertionResult started = Start(); !started)
                       return started;
                   return StartSimulatedAcquisition();
               }
               if (CensusWindow(nullptr) == "Acquisition")
                   return ::testing::AssertionSuccess();
               if (::testing::AssertionResult chosen = Menu("Mode/Acquisition"); chosen)
                   return chosen;
               return ToolBarButton(ID_DATA_ADQUISITION);
           });
}
