#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

#include <sys/time.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ZoltApp.h"
#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFilterView.h"
#include "browser/BrowserFilters.h"
#include "browser/BrowserFolderView.h"
#include "browser/BrowserFrame.h"
#include "browser/BrowserSettings.h"
#include "browser/BrowserTreeView.h"
#include "browser/DialogGraphPreview.h"
#include "browser/DialogSessionPreview.h"
#include "browser/ShellTree.h"
#include "common/Environment.h"
#include "common/MovieFiles.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "controls/NumericEdit.h"
#include "controls/PPToolTip.h"
#include "curves/CurveColorSettingsPage.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveDrawingSettingsPropertySheet.h"
#include "curves/CurveScaleSettings.h"
#include "curves/CurveScaleSettingsPage.h"
#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "files/FileItem.h"
#include "foundation/Base64.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/FileTypes.h"
#include "foundation/IniFile.h"
#include "foundation/PathHelpers.h"
#include "litho/LithoPreviewDialog.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ShellItemMenu.h"
#include "platform/ui/SplitterWnd.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/SystemIcons.h"
#include "platform/ui/WindowlessThread.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "shell/ZoltMultiDocTemplate.h"
#include "view/CurvePreviewDialog.h"
#include "view/STMDoc.h"
#include "view/STMPreviewDialog.h"

namespace fs = std::filesystem;

namespace
{
std::string CurrentDirectory()
{
    char buffer[4096] = {};
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

void Touch(const fs::path& path, const std::string& bytes = "x")
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The file last written at the local time given.
bool SetLastWrite(const fs::path& path, int iYear, int iMonth, int iDay, int iHour, int iMinute)
{
    std::tm local{};
    local.tm_year = iYear - 1900;
    local.tm_mon = iMonth - 1;
    local.tm_mday = iDay;
    local.tm_hour = iHour;
    local.tm_min = iMinute;
    local.tm_isdst = -1;
    const timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    return utimes(path.c_str(), times) == 0;
}
} // namespace

// The program started in a folder of its own with a folder of files to browse; File Open shows the
// browser.
class BrowserTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        m_browsed = m_folder.Path() / "browsed";
        fs::create_directories(m_browsed);
        m_strCurrentDirectory = CurrentDirectory();
        m_lWindowCalls = GetWindowCallsOnWindowlessThreads();
    }
    void TearDown() override
    {
        EXPECT_EQ(CurrentDirectory(), m_strCurrentDirectory) << "the browser leaves the current directory";
        // Reading, filtering and drawing the pictures reached no window from the loader's thread.
        EXPECT_EQ(GetWindowCallsOnWindowlessThreads(), m_lWindowCalls) << "the loader touched a window";
        ProgramFolderTest::TearDown();
    }
    void Start(const std::string& strIni = std::string())
    {
        if (!strIni.empty())
            std::ofstream(m_folder.Path() / "Ini" / "Zolt.ini") << strIni;
        ASSERT_TRUE(StartProgram("Browser"));
        OpenBrowser();
        ASSERT_NE(Frame(), nullptr);
    }
    void OpenBrowser()
    {
        m_pApp->GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
        PumpPendingMessages();
    }
    CBrowserFrame* Frame() const { return m_pApp->GetBrowserFrame(); }
    CBrowserFolderView* List() const { return Frame()->GetFolderView(); }
    CBrowserFilterView* Filter() const { return Frame()->GetFilterView(); }
    CShellTree* Tree() const { return Frame()->GetTreeView()->GetShellTree(); }
    void Browse(const fs::path& folder)
    {
        Tree()->TunnelTree(folder.string().c_str());
        PumpPendingMessages();
    }
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        CListCtrl& list = List()->GetListCtrl();
        for (int i = 0; i < list.GetItemCount(); ++i)
            names.emplace_back(list.GetItemText(i, 0).GetString());
        return names;
    }
    void ChooseType(int iType)
    {
        Filter()->m_comboFileType.SetCurSel(iType);
        Filter()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILETYPE, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(Filter()->m_comboFileType.m_hWnd));
    }
    CButton* Check(UINT nID) const
    {
        for (CButton* pBox :
             {&Filter()->m_checkPlane, &Filter()->m_checkDerivative, &Filter()->m_checkFlatten,
              &Filter()->m_checkReverse, &Filter()->m_checkEqualize})
            if (pBox->GetDlgCtrlID() == static_cast<int>(nID))
                return pBox;
        return nullptr;
    }
    // As a click does: the box turns, then tells the form.
    void ClickCheck(UINT nID)
    {
        CButton* pBox = Check(nID);
        ASSERT_NE(pBox, nullptr);
        pBox->SetCheck(pBox->GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        Filter()->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                              reinterpret_cast<LPARAM>(pBox->m_hWnd));
        PumpPendingMessages();
    }
    // A 4 x 4 image tilted along both axes.
    void WriteTiltedImage(const fs::path& path) const
    {
        CImageSTM image;
        image.SetSize(4, 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                image.m_mxData[r][c] = r + 2 * c;
        image.UpdateLimits();
        image.SetZAmplitude(CMeasure(9.0, "nm"));
        ASSERT_TRUE(image.SaveToFile(path.string().c_str()));
    }
    // A curve of two lines of five points.
    void WriteTwoLineCurve(const fs::path& path) const
    {
        CCurve curve("V", "nA", 0);
        curve.SetSize(2, 5, true);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 5; ++j)
                curve.SetPoint(i, j, j, j * j + i);
        curve.UpdateLimits(false);
        ASSERT_TRUE(curve.SaveToFile(path.string().c_str()));
    }
    void Restart()
    {
        PumpPendingMessages();
        m_pApp->ExitInstance();
        m_pApp.reset();
        PumpPendingMessages();
        ASSERT_TRUE(StartProgram("Browser"));
    }
    CBrowserDrawingView* Drawing() const { return Frame()->GetDrawingView(); }
    std::vector<std::shared_ptr<CFileItem>>& Items() const
    {
        return Drawing()->GetBrowserDocument()->m_arrFileItems;
    }
    // Selects the rows and presses Show.
    void Show(const std::vector<int>& arrRows)
    {
        CListCtrl& list = List()->GetListCtrl();
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, LVIS_SELECTED);
        for (const int i : arrRows)
            list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        PumpPendingMessages();
        Filter()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXECUTE, BN_CLICKED),
                              reinterpret_cast<LPARAM>(Filter()->m_buttonShow.m_hWnd));
        PumpPendingMessages();
    }
    // Every visible readable item has its graph, with a bound.
    bool WaitForVisibleGraphs(std::size_t nReadable)
    {
        return PumpMessagesUntil(
                   [this, nReadable]
                   {
                       std::size_t nLoaded = 0;
                       for (const auto& pItem : Items())
                           nLoaded += pItem->GetGraph() && pItem->GetBitmap() ? 1 : 0;
                       return nLoaded >= nReadable;
                   },
                   20000) != FALSE;
    }
    std::vector<CDocument*> Documents(CZoltMultiDocTemplate* pTemplate) const
    {
        return pTemplate ? pTemplate->GetDocuments() : std::vector<CDocument*>();
    }

    fs::path m_browsed;
    std::string m_strCurrentDirectory;
    LONG m_lWindowCalls = 0;
};

TEST_F(BrowserTest, AFirstRunLaysTheFrameAndItsPanesOutByTheDefaultsAndASecondOpenActivatesIt)
{
    Start();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(Frame()->GetWindowPlacement(&placement));
    EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left, 1001);
    EXPECT_EQ(placement.rcNormalPosition.bottom - placement.rcNormalPosition.top, 572);
    int iCurrent = 0;
    int iMinimum = 0;
    Frame()->GetOuterSplitter().GetColumnInfo(0, iCurrent, iMinimum);
    EXPECT_EQ(iCurrent, 424);
    Frame()->GetLeftSplitter().GetRowInfo(0, iCurrent, iMinimum);
    EXPECT_EQ(iCurrent, 134);
    Frame()->GetLeftSplitter().GetRowInfo(1, iCurrent, iMinimum);
    EXPECT_EQ(iCurrent, 150);
    // The last row takes what the frame leaves below the others and their bars, at least its
    // default here.
    CRect rcLeft;
    Frame()->GetLeftSplitter().GetClientRect(&rcLeft);
    Frame()->GetLeftSplitter().GetRowInfo(2, iCurrent, iMinimum);
    EXPECT_EQ(iCurrent, rcLeft.Height() - 134 - 150 - 2 * CSplitterWnd::SPLITTER_BAR);
    EXPECT_GE(iCurrent, 150);
    EXPECT_NE(Frame()->GetDrawingView(), nullptr);
    ASSERT_NE(List(), nullptr);
    ASSERT_NE(Filter(), nullptr);
    ASSERT_NE(Tree(), nullptr);
    EXPECT_FALSE(Filter()->m_buttonLoad.IsWindowEnabled());
    EXPECT_FALSE(Filter()->m_buttonShow.IsWindowEnabled());
    EXPECT_FALSE(Filter()->m_buttonStop.IsWindowEnabled());

    CBrowserFrame* pFirst = Frame();
    OpenBrowser();
    EXPECT_EQ(Documents(m_pApp->m_pDocTemplateBrowser).size(), 1u);
    EXPECT_EQ(Frame(), pFirst);
    EXPECT_EQ(m_pApp->GetMainFrame()->MDIGetActive(), pFirst);

    // Closing keeps the layout and the folder for the next browser.
    Browse(m_browsed);
    Frame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(Frame(), nullptr);
    CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    EXPECT_EQ(pIni->GetString("Browser settings", "Default path"), CString(m_browsed.string().c_str()));
    EXPECT_EQ(pIni->GetNumber("Splitter Windows Sizes", "Width"), 424);
    EXPECT_EQ(pIni->GetNumber("Splitter Windows Sizes", "Height 0"), 134);
    EXPECT_EQ(pIni->GetNumber("Splitter Windows Sizes", "Right") -
                  pIni->GetNumber("Splitter Windows Sizes", "Left"),
              1001);
    OpenBrowser();
    ASSERT_NE(Frame(), nullptr);
    CZoltDoc* pDoc = Frame()->GetTreeView()->GetBrowserDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_strFolder, CString(m_browsed.string().c_str()));
}

TEST_F(BrowserTest, TheFileTypeBoxListsTheTypesAndStandsInsideTheFormBelowTheMask)
{
    Start();
    CComboBox& types = Filter()->m_comboFileType;
    ASSERT_EQ(types.GetCount(), FILE_TYPE_COUNT);
    CString strType;
    types.GetLBText(FILE_TYPE_COUNT - 1, strType);
    EXPECT_EQ(strType, GetFileTypeFilter(FILE_TYPE_COUNT - 1));
    EXPECT_GE(types.GetCurSel(), 0);
    // The form is 71 dialog units high; the box's text shows inside it, under the mask's edit.
    CRect rcBox;
    types.GetWindowRect(&rcBox);
    Filter()->ScreenToClient(&rcBox);
    CRect rcMask;
    Filter()->m_editFileMask.GetWindowRect(&rcMask);
    Filter()->ScreenToClient(&rcMask);
    EXPECT_LE(rcBox.bottom, 71 * 15 / 8);
    EXPECT_GE(rcBox.top, rcMask.bottom);
}

TEST_F(BrowserTest, AStoredImageSizeSetsTheThumbnailsAndTheDefaultPane)
{
    Start("[Browser settings]\n    Image size: 256\n");
    ASSERT_NE(GetBrowserSettings(), nullptr);
    EXPECT_EQ(GetBrowserSettings()->GetImageWidth(), 256);
    EXPECT_EQ(GetBrowserSettings()->GetImageHeight(), 256);
    EXPECT_EQ(GetBrowserSettings()->GetDefaultThumbnailPaneSize(), CSize(1049, 1044));
    EXPECT_EQ(CBrowserSettings().GetDefaultThumbnailPaneSize(), CSize(1049, 1044));
}

TEST_F(BrowserTest, TheListShowsTheFilesOfTheTypeOrTheMaskAndLeavesTheRest)
{
    for (const char* pszName : {"a.stp", "b.stp", "c.txt", "abc.txt", "abd.cur"})
        Touch(m_browsed / pszName);
    fs::create_directories(m_browsed / "folder.stp");
    Start();
    Browse(m_browsed);
    ChooseType(0);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.stp", "b.stp"}));
    ChooseType(20);
    EXPECT_EQ(ListedNames().size(), 5u);
    ChooseType(0);
    // A mask lists the names that begin with it, whatever the type; blanks alone are no mask.
    Filter()->SetFileMask("ab");
    PumpPendingMessages();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"abc.txt", "abd.cur"}));
    Filter()->SetFileMask("   ");
    PumpPendingMessages();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"a.stp", "b.stp"}));
    EXPECT_EQ(CBrowserFolderView::SplitPattern("*.iv?; *.div; *.din; *.iv.cur"),
              (std::vector<CString>{"*.iv?", "*.div", "*.din", "*.iv.cur"}));
    EXPECT_EQ(CBrowserFilterView::GetPattern(GetFileTypeFilter(5)), "*.iv?; *.div; *.din; *.iv.cur");
    EXPECT_EQ(CBrowserFolderView::GetPatternFolder("*.stp", "/data"), "/data/");
    EXPECT_EQ(CBrowserFolderView::GetPatternFolder("sub/*.stp", "/data/"), "/data/sub/");
    EXPECT_EQ(CBrowserFolderView::GetPatternFolder("/other/*.stp", "/data"), "/other/");
}

TEST_F(BrowserTest, AFreshInstallListsEveryKindOfFileTheProgramOpens)
{
    const std::vector<std::string> names = {"curve.cur", "foreign.dme", "nanonis.sxm", "scan.stp"};
    for (const std::string& name : names)
        Touch(m_browsed / name);
    Start();
    Browse(m_browsed);
    EXPECT_EQ(ListedNames(), names);
    EXPECT_EQ(Filter()->m_comboFileType.GetCurSel(), 20);
}

TEST_F(BrowserTest, TheListFollowsTheFolderWhileItIsShownKeepingTheSelectionAndTheSort)
{
    for (const char* pszName : {"a.stp", "b.stp", "c.stp"})
        Touch(m_browsed / pszName);
    Start();
    Browse(m_browsed);
    ChooseType(0);
    List()->OnColumnClick(0);
    List()->OnColumnClick(0);
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"c.stp", "b.stp", "a.stp"}));
    CListCtrl& list = List()->GetListCtrl();
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

    const auto ListedWithin = [this](const std::vector<std::string>& expected)
    { return PumpMessagesUntil([&] { return ListedNames() == expected; }, 10000) != FALSE; };
    // Saved meanwhile, by the program or another: it shows without a click on the folder.
    Touch(m_browsed / "d.stp");
    Touch(m_browsed / "other.txt");
    EXPECT_TRUE(ListedWithin({"d.stp", "c.stp", "b.stp", "a.stp"}))
        << ::testing::PrintToString(ListedNames());
    EXPECT_EQ(List()->GetSelectedPaths(), std::vector<CString>{(m_browsed / "b.stp").string().c_str()});
    // A file that grew shows its new size; a removed one goes.
    Touch(m_browsed / "c.stp", "grown");
    fs::remove(m_browsed / "a.stp");
    EXPECT_TRUE(ListedWithin({"d.stp", "c.stp", "b.stp"})) << ::testing::PrintToString(ListedNames());
    EXPECT_TRUE(PumpMessagesUntil([&] { return list.GetItemText(1, 1) == "5"; }, 10000));
    EXPECT_EQ(List()->GetSelectedPaths(), std::vector<CString>{(m_browsed / "b.stp").string().c_str()});
}

TEST_F(BrowserTest, SortingByAColumnTurnsAtEachClickAndSizesBeyondFourGigabytesStayWhole)
{
    const struct
    {
        const char* pszName;
        std::uintmax_t size;
    } files[] = {{"small.stp", 10}, {"five.stp", 5368709120ULL}, {"three.stp", 3221225472ULL}};
    for (const auto& file : files)
    {
        Touch(m_browsed / file.pszName, "");
        std::error_code error;
        fs::resize_file(m_browsed / file.pszName, file.size, error);
        if (error)
            GTEST_SKIP() << "no sparse files here: " << error.message();
    }
    Start();
    Browse(m_browsed);
    CListCtrl& list = List()->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 3);
    List()->OnColumnClick(1);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"small.stp", "three.stp", "five.stp"}));
    EXPECT_EQ(list.GetItemText(2, 1), "5368709120");
    List()->OnColumnClick(1);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"five.stp", "three.stp", "small.stp"}));
    List()->OnColumnClick(0);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"five.stp", "small.stp", "three.stp"}));
    List()->OnColumnClick(0);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"three.stp", "small.stp", "five.stp"}));
    // The heading's own click sorts too.
    NMLISTVIEW click{};
    click.hdr = {list.m_hWnd, CListViewEx::LIST_VIEW_CONTROL_ID, LVN_COLUMNCLICK};
    click.iSubItem = 1;
    List()->SendMessage(WM_NOTIFY, CListViewEx::LIST_VIEW_CONTROL_ID, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"small.stp", "three.stp", "five.stp"}));
}

TEST_F(BrowserTest, ASelectionEnablesLoadAndADoubleClickOpensTheFile)
{
    CImageSTM image;
    image.SetSize(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            image.m_mxData[r][c] = r + c;
    image.UpdateLimits();
    image.SetZAmplitude(CMeasure(6.0, "nm"));
    ASSERT_TRUE(image.SaveToFile((m_browsed / "scan.stp").string().c_str()));
    Start();
    Browse(m_browsed);
    CListCtrl& list = List()->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 1);
    // Load without a selection says so.
    std::vector<CString> arrBoxes;
    SetMessageBoxTestHook(
        [&arrBoxes](const MessageBoxParams_t& params)
        {
            arrBoxes.push_back(params.strText);
            return IDOK;
        });
    Filter()->OnLoad();
    EXPECT_EQ(arrBoxes, (std::vector<CString>{"You have NOT selected a file"}));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    PumpPendingMessages();
    EXPECT_TRUE(Filter()->m_buttonLoad.IsWindowEnabled());
    EXPECT_TRUE(Filter()->m_buttonShow.IsWindowEnabled());
    NMLISTVIEW doubleClick{};
    doubleClick.hdr = {list.m_hWnd, CListViewEx::LIST_VIEW_CONTROL_ID, NM_DBLCLK};
    doubleClick.iItem = 0;
    List()->SendMessage(WM_NOTIFY, CListViewEx::LIST_VIEW_CONTROL_ID, reinterpret_cast<LPARAM>(&doubleClick));
    PumpPendingMessages();
    const std::vector<CDocument*> documents = Documents(m_pApp->m_pDocTemplateSTM);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_NE(documents[0]->GetTitle().Find("scan.stp"), -1);
    EXPECT_EQ(arrBoxes.size(), 1u);
    EXPECT_EQ(m_pApp->GetMainFrame()->MDIGetActive(), Frame()) << "the browser stays in front";
}

TEST_F(BrowserTest, TheTreeTunnelsComponentByComponentTheExactNameFirstAndTypedFoldersMoveIt)
{
    fs::create_directories(m_browsed / "Scans" / "today");
    fs::create_directories(m_browsed / "scans");
    Start();
    Browse(m_browsed / "Scans" / "today");
    CString strPath;
    ASSERT_TRUE(Tree()->GetCaretFolderPath(&strPath));
    EXPECT_EQ(strPath, CString((m_browsed / "Scans" / "today").string().c_str()));
    Browse(m_browsed / "scans");
    ASSERT_TRUE(Tree()->GetCaretFolderPath(&strPath));
    EXPECT_EQ(strPath, CString((m_browsed / "scans").string().c_str()));
    // Without an exact name, the first equal to it ignoring case.
    const HTREEITEM hFirst = Tree()->GetChildItem(Tree()->GetParentItem(Tree()->GetSelectedItem()));
    ASSERT_TRUE(Tree()->SelectMatchingSibling(hFirst, "TODAY") ||
                Tree()->SelectMatchingSibling(hFirst, "SCANS"));
    EXPECT_FALSE(Tree()->SelectMatchingSibling(hFirst, "nothing"));

    // A folder typed in the mask moves the tree, the mask staying as typed.
    Filter()->SetFileMask((m_browsed / "Scans").string().c_str());
    PumpPendingMessages();
    ASSERT_TRUE(Tree()->GetCaretFolderPath(&strPath));
    EXPECT_EQ(strPath, CString((m_browsed / "Scans").string().c_str()));
    EXPECT_EQ(Filter()->GetFileMask(), CString((m_browsed / "Scans").string().c_str()));
    // A folder chosen in the tree then cuts the mask to its last part.
    Browse(m_browsed);
    EXPECT_EQ(Filter()->GetFileMask(), "Scans");

    std::vector<CString> arrBoxes;
    SetMessageBoxTestHook(
        [&arrBoxes](const MessageBoxParams_t& params)
        {
            arrBoxes.push_back(params.strCaption + ": " + params.strText);
            return IDOK;
        });
    Tree()->TunnelTree((m_browsed / "missing").string().c_str());
    ASSERT_EQ(arrBoxes.size(), 1u);
    EXPECT_EQ(arrBoxes[0], "Folder not found: " + CString((m_browsed / "missing").string().c_str()));
}

TEST_F(BrowserTest, OnlyFilesOfSeveralGraphsAreOfferedForExtraction)
{
    CImageSTM image;
    image.SetSize(2, 2);
    image.UpdateLimits();
    ASSERT_TRUE(image.SaveToFile((m_browsed / "single.stp").string().c_str()));
    // A scan of one channel both ways: two images.
    std::string scan = ":NANONIS_VERSION:\n2\n:SCAN_PIXELS:\n1 1\n:SCAN_RANGE:\n1E-8 1E-8\n:SCAN_DIR:\nup\n"
                       ":DATA_INFO:\n\tChannel\tName\tUnit\tDirection\n\t1\tZ\tm\tboth\n\n:SCANIT_END:\n\n\n";
    scan += std::string("\x3F\x80\0\0\x40\0\0\0", 8);
    Touch(m_browsed / "double.stp", scan);
    Start();
    Browse(m_browsed);
    CListCtrl& list = List()->GetListCtrl();
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"double.stp", "single.stp"}));
    std::vector<CString> arrBoxes;
    SetMessageBoxTestHook(
        [&arrBoxes](const MessageBoxParams_t& params)
        {
            arrBoxes.push_back(params.strText);
            return IDOK;
        });
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    List()->OnExtractImages();
    EXPECT_EQ(arrBoxes, (std::vector<CString>{"There are no multiple image files in selection"}));
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    int nRows = -1;
    SetDialogTestHook(
        [&nRows](CDialog* pDialog)
        {
            if (auto* pList = dynamic_cast<CListCtrl*>(pDialog->GetDlgItem(IDC_LIST_EXTRACT_FILES)))
                nRows = pList->GetItemCount();
            pDialog->EndDialog(IDCANCEL);
        });
    List()->OnExtractImages();
    SetDialogTestHook({});
    EXPECT_EQ(nRows, 1) << "only the scan holds several images";
    EXPECT_EQ(arrBoxes.size(), 1u);
}

TEST_F(BrowserTest, DatesShowInLocalTimeAndSortOldestFirstThenNewestFirstAndTwoMatchingPartsListAFileTwice)
{
    const struct
    {
        const char* pszName;
        int iYear;
        int iHour;
        const char* pszShown;
    } files[] = {
        {"middle.stp", 2021, 9, "05/03/21 09:07"},
        {"newest.stp", 2024, 23, "05/03/24 23:07"},
        {"oldest.stp", 1999, 0, "05/03/99 00:07"},
    };
    for (const auto& file : files)
    {
        Touch(m_browsed / file.pszName);
        ASSERT_TRUE(SetLastWrite(m_browsed / file.pszName, file.iYear, 3, 5, file.iHour, 7)) << file.pszName;
    }
    Start();
    Browse(m_browsed);
    CListCtrl& list = List()->GetListCtrl();
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"middle.stp", "newest.stp", "oldest.stp"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetItemText(i, 2), files[i].pszShown) << files[i].pszName;
    List()->OnColumnClick(2);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"oldest.stp", "middle.stp", "newest.stp"}));
    List()->OnColumnClick(2);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"newest.stp", "middle.stp", "oldest.stp"}));

    // Each part of a type lists what it matches, part after part.
    CZoltDoc* pDoc = Frame()->GetTreeView()->GetBrowserDocument();
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_strFileType = "*.stp; N*";
    List()->FillFileList();
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"middle.stp", "newest.stp", "oldest.stp", "newest.stp"}));
}

TEST_F(BrowserTest, AStoredFolderThatIsGoneOpensTheTreeWithoutASelectionOrAMessage)
{
    std::vector<CString> arrBoxes;
    SetMessageBoxTestHook(
        [&arrBoxes](const MessageBoxParams_t& params)
        {
            arrBoxes.push_back(params.strText);
            return IDOK;
        });
    // Of the images type, which the root of the file system holds none of.
    Start("[Browser settings]\n    Default path: " + (m_browsed / "gone").string() +
          "\n[Representation Settings]\n    Default extension for browser: SPM Image File Type\n");
    EXPECT_TRUE(arrBoxes.empty()) << arrBoxes.front().GetString();
    EXPECT_FALSE(Tree()->GetCaretFolderPath(nullptr));
    EXPECT_EQ(List()->GetListCtrl().GetItemCount(), 0);
}

TEST_F(BrowserTest, TheFileTypeDecidesWhichPreviewFiltersMayBeSwitched)
{
    Start();
    const UINT ids[] = {IDC_PLANE, IDC_DERIVATIVE, IDC_REVERSE, IDC_CHECK_FLATTEN, IDC_EQUALIZE};
    const struct
    {
        int iType;
        std::vector<bool> enabled;
    } cases[] = {
        {0, {true, true, true, true, true}},       {1, {true, true, true, true, true}},
        {2, {false, false, false, false, false}},  {5, {false, false, false, false, false}},
        {18, {false, false, false, false, false}}, {19, {true, false, true, false, false}},
        {20, {true, true, true, true, true}},
    };
    for (const auto& c : cases)
    {
        ChooseType(c.iType);
        for (std::size_t i = 0; i < std::size(ids); ++i)
        {
            ASSERT_NE(Check(ids[i]), nullptr);
            EXPECT_EQ(Check(ids[i])->IsWindowEnabled() != FALSE, c.enabled[i])
                << "type " << c.iType << " box " << i;
        }
    }
    // The idle update keeps them so.
    ChooseType(19);
    Filter()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(Check(IDC_PLANE)->IsWindowEnabled());
    EXPECT_FALSE(Check(IDC_EQUALIZE)->IsWindowEnabled());
}

TEST_F(BrowserTest, TheChosenTypeStaysForTheNextBrowserOfTheRun)
{
    Start();
    ChooseType(6);
    Frame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    ASSERT_EQ(Frame(), nullptr);
    OpenBrowser();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Filter()->m_comboFileType.GetCurSel(), 6);
    EXPECT_EQ(Filter()->GetBrowserDocument()->m_strFileType, "*.iz?; *.liz; *.iz.cur");
}

TEST_F(BrowserTest, PreviewFiltersAreTheProgramsAndComeBackAfterARestart)
{
    Start();
    ASSERT_NE(m_pApp->GetBrowserFilters(), nullptr);
    EXPECT_EQ(m_pApp->GetBrowserFilters(), GetBrowserFilters());
    EXPECT_FALSE(m_pApp->GetBrowserFilters()->IsAnyOn());
    ClickCheck(IDC_PLANE);
    ClickCheck(IDC_EQUALIZE);
    ClickCheck(IDC_DERIVATIVE);
    ClickCheck(IDC_DERIVATIVE);
    const CBrowserFilters* pFilters = m_pApp->GetBrowserFilters();
    EXPECT_TRUE(pFilters->GetPlane());
    EXPECT_TRUE(pFilters->GetEqualize());
    EXPECT_FALSE(pFilters->GetDerivative());
    EXPECT_FALSE(pFilters->GetReverse());
    EXPECT_FALSE(pFilters->GetFlatten());
    Restart();
    CIniFile* pIni = GetIniFile();
    ASSERT_NE(pIni, nullptr);
    EXPECT_EQ(pIni->GetString("Browser Filters", "Plane").MakeLower(), "yes");
    EXPECT_EQ(pIni->GetString("Browser Filters", "Equalize").MakeLower(), "yes");
    EXPECT_EQ(pIni->GetString("Browser Filters", "Derivative").MakeLower(), "no");
    EXPECT_EQ(pIni->GetString("Browser Filters", "Reverse").MakeLower(), "no");
    EXPECT_EQ(pIni->GetString("Browser Filters", "Flatten").MakeLower(), "no");
    ASSERT_NE(m_pApp->GetBrowserFilters(), nullptr);
    EXPECT_TRUE(m_pApp->GetBrowserFilters()->GetPlane());
    EXPECT_TRUE(m_pApp->GetBrowserFilters()->GetEqualize());
    EXPECT_FALSE(m_pApp->GetBrowserFilters()->GetDerivative());
    OpenBrowser();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Check(IDC_PLANE)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(Check(IDC_EQUALIZE)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(Check(IDC_REVERSE)->GetCheck(), BST_UNCHECKED);
}

TEST_F(BrowserTest, LoadOpensTheSelectedFilesWithTheFiltersAndKeepsTheBrowserInFrontWhereItWas)
{
    for (const char* pszName : {"a.stp", "b.stp", "c.stp"})
        WriteTiltedImage(m_browsed / pszName);
    Start();
    Browse(m_browsed);
    ChooseType(0);
    ClickCheck(IDC_PLANE);
    CListCtrl& list = List()->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    PumpPendingMessages();
    WINDOWPLACEMENT before{};
    before.length = sizeof before;
    ASSERT_TRUE(Frame()->GetWindowPlacement(&before));
    Filter()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOAD, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Filter()->m_buttonLoad.m_hWnd));
    EXPECT_EQ(m_pApp->GetMainFrame()->GetStatusText(0), "3 files loaded of 3");
    PumpPendingMessages();
    const std::vector<CDocument*> documents = Documents(m_pApp->m_pDocTemplateSTM);
    ASSERT_EQ(documents.size(), 3u);
    for (CDocument* pDocument : documents)
    {
        const auto* pImage = dynamic_cast<const CImageSTM*>(static_cast<CSTMDoc*>(pDocument)->GetGraph());
        ASSERT_NE(pImage, nullptr);
        EXPECT_NE(pImage->GetTitle().Find("Plane"), -1) << pImage->GetTitle().GetString();
        // The tilt is gone: every point lies on the fitted plane.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(pImage->m_mxData[r][c], 0.0, 1e-9);
    }
    EXPECT_EQ(m_pApp->GetMainFrame()->MDIGetActive(), Frame());
    WINDOWPLACEMENT after{};
    after.length = sizeof after;
    ASSERT_TRUE(Frame()->GetWindowPlacement(&after));
    EXPECT_EQ(CRect(after.rcNormalPosition), CRect(before.rcNormalPosition));
}

TEST_F(BrowserTest, ShowLaysTheThumbnailsOutFromTheSelectedRowByTheSettings)
{
    for (int i = 1; i <= 50; ++i)
    {
        char szName[32];
        std::snprintf(szName, sizeof szName, "f%02d.stp", i);
        Touch(m_browsed / szName);
    }
    Start();
    Browse(m_browsed);
    ChooseType(0);
    ASSERT_EQ(ListedNames().size(), 50u);
    ASSERT_NE(Drawing(), nullptr);
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({5});
    ASSERT_EQ(Items().size(), 45u);
    EXPECT_EQ(Items().front()->GetPath(), "f06.stp");
    EXPECT_EQ(Items().back()->GetPath(), "f50.stp");
    EXPECT_EQ(Drawing()->GetFolder(), CString(m_browsed.string().c_str()));
    EXPECT_TRUE(Filter()->m_buttonStop.IsWindowEnabled());
    CString strStop;
    Filter()->m_buttonStop.GetWindowText(strStop);
    EXPECT_EQ(strStop, "Stop");
    // 128-pixel pictures 5 apart: 133 a column; the rows add three lines of the 14-pixel font.
    CRect rcClient;
    Drawing()->GetClientRect(&rcClient);
    const int iColumns = static_cast<int>(rcClient.Width() / 133);
    ASSERT_GE(iColumns, 2);
    EXPECT_EQ(Drawing()->GetLayoutColumns(), iColumns);
    const int iLine = Drawing()->GetLineHeight();
    EXPECT_GE(iLine, 14);
    const int iRowPitch = 133 + 3 * iLine;
    for (const int k : {0, 1, iColumns, 2 * iColumns + 1, 44})
    {
        const CRect& rect = Items()[static_cast<std::size_t>(k)]->m_rect;
        EXPECT_EQ(rect.left, (k % iColumns) * 133 + 5) << k;
        EXPECT_EQ(rect.top, 5 + (k / iColumns) * iRowPitch) << k;
        EXPECT_EQ(rect.Width(), 128);
        EXPECT_EQ(rect.Height(), 128);
    }
    const int iRows = (45 + iColumns - 1) / iColumns;
    EXPECT_EQ(Drawing()->GetTotalSize().cx, 5 * (iColumns + 1) + iColumns * 128);
    EXPECT_EQ(Drawing()->GetTotalSize().cy, iRowPitch * iRows);

    // Several rows show themselves only, in the list's order; a narrow pane still has a column.
    Drawing()->SetWindowPos(nullptr, 0, 0, 60, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({9, 2, 40});
    ASSERT_EQ(Items().size(), 3u);
    EXPECT_EQ(Items()[0]->GetPath(), "f03.stp");
    EXPECT_EQ(Items()[2]->GetPath(), "f41.stp");
    EXPECT_EQ(Drawing()->GetLayoutColumns(), 1);
    EXPECT_EQ(Items()[2]->m_rect.left, 5);
    EXPECT_EQ(Items()[2]->m_rect.top, 5 + 2 * iRowPitch);

    std::vector<CString> arrBoxes;
    SetMessageBoxTestHook(
        [&arrBoxes](const MessageBoxParams_t& params)
        {
            arrBoxes.push_back(params.strText);
            return IDOK;
        });
    Show({});
    EXPECT_TRUE(arrBoxes.empty()) << "Show is disabled without a selection";
    Filter()->EnableShowAndLoad(true);
    Filter()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXECUTE, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Filter()->m_buttonShow.m_hWnd));
    EXPECT_EQ(arrBoxes, (std::vector<CString>{"You have NOT selected a file"}));
    EXPECT_EQ(Items().size(), 3u) << "the thumbnails stay";
}

TEST_F(BrowserTest, TheLoaderReadsTheVisibleThumbnailsAndAnUnreadableFileKeepsOnlyItsName)
{
    WriteTiltedImage(m_browsed / "a.stp");
    Touch(m_browsed / "b.stp", "not an image");
    WriteTiltedImage(m_browsed / "c.stp");
    Start();
    Browse(m_browsed);
    ChooseType(0);
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_EQ(Items().size(), 3u);
    ASSERT_TRUE(WaitForVisibleGraphs(2));
    EXPECT_NE(Items()[0]->GetGraph(), nullptr);
    EXPECT_FALSE(Items()[0]->m_strInfo1.IsEmpty()) << "an image shows its size";
    EXPECT_EQ(Items()[1]->GetGraph(), nullptr);
    EXPECT_EQ(Items()[1]->GetBitmap(), nullptr);
    EXPECT_NE(Items()[2]->GetGraph(), nullptr);
    // Its name alone sits one line lower than the first line of an image's two.
    EXPECT_EQ(CBrowserDrawingView::GetTextLineCount(nullptr), 1);
    EXPECT_EQ(CBrowserDrawingView::GetTextLineCount(Items()[0]->GetGraph()), 2);

    // A filter switched meanwhile starts a new pass that reads them again with it.
    const int iPass = Drawing()->GetPass();
    ClickCheck(IDC_PLANE);
    EXPECT_GT(Drawing()->GetPass(), iPass);
    ASSERT_TRUE(WaitForVisibleGraphs(2));
    EXPECT_NE(Items()[0]->GetGraph()->GetTitle().Find("Plane"), -1)
        << Items()[0]->GetGraph()->GetTitle().GetString();
}

TEST_F(BrowserTest, AFolderOfFilesOfEveryKindDamagedOnesIncludedShowsEachAsAPictureOrItsNameAlone)
{
    // Whole files of several kinds, then each cut short at a few lengths.
    WriteTiltedImage(m_browsed / "image.stp");
    WriteTwoLineCurve(m_browsed / "curve.cur");
    Touch(m_browsed / "movie.mpp", MovieBytes(TiltedMovie()));
    CxImage picture;
    ASSERT_TRUE(picture.Create(8, 4));
    BYTE* pBytes = nullptr;
    long lSize = 0;
    ASSERT_TRUE(picture.Encode(pBytes, lSize, CXIMAGE_FORMAT_BMP));
    const std::string strBitmap(reinterpret_cast<const char*>(pBytes), static_cast<size_t>(lSize));
    CxImage::FreeMemory(pBytes);
    Touch(m_browsed / "picture.bmp", strBitmap);
    const CString strPreview =
        Base64Encode(reinterpret_cast<const BYTE*>(strBitmap.data()), static_cast<int>(strBitmap.size()));
    Touch(m_browsed / "session.zolt", std::string("[General]\r\nVersion: 1.0\r\n[Preview]\r\n"
                                                  "Preview data format: base64/bmp\r\nPreview data: ") +
                                          strPreview.GetString() + "\r\n");
    Touch(m_browsed / "group.zq",
          "[Header]\r\nNumber of files: 1\r\n[File list]\r\nFile 0000: image.stp\r\n");
    std::vector<std::string> arrWhole;
    for (const auto& entry : fs::directory_iterator(m_browsed))
        arrWhole.push_back(entry.path().filename().string());
    for (const std::string& strName : arrWhole)
    {
        std::ifstream file(m_browsed / strName, std::ios::binary);
        const std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (const size_t nLength :
             {size_t{0}, size_t{1}, strBytes.size() / 3, strBytes.size() / 2, strBytes.size() - 1})
            Touch(m_browsed / ("cut" + std::to_string(nLength) + "_" + strName), strBytes.substr(0, nLength));
    }
    Touch(m_browsed / "noise.stp", std::string("\xFF\x00\x7F\x80 Number of Frames: -1\r\n", 24));
    // Read last, so that its picture tells the pass went over all the others.
    WriteTiltedImage(m_browsed / "zz_last.stp");

    Start();
    Browse(m_browsed);
    ChooseType(FILE_TYPE_COUNT - 1);
    const size_t nFiles = ListedNames().size();
    ASSERT_GE(nFiles, 6 * 6 + 2u);
    Drawing()->SetWindowPos(nullptr, 0, 0, 3000, 2400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_EQ(Items().size(), nFiles);
    for (const auto& pItem : Items())
        ASSERT_TRUE(Drawing()->IsItemVisible(*pItem)) << pItem->GetPath().GetString();
    const auto LastRead = [this] { return Items().back()->GetBitmap() != nullptr; };
    ASSERT_EQ(Items().back()->GetPath(), "zz_last.stp");
    ASSERT_TRUE(PumpMessagesUntil(LastRead, 60000)) << "the pass ends, whatever the files hold";
    for (const auto& pItem : Items())
    {
        const std::string strName = pItem->GetPath().GetString();
        SCOPED_TRACE(strName);
        if (pItem->GetGraph())
        {
            EXPECT_NE(pItem->GetBitmap(), nullptr) << "a graph read is drawn";
        }
        if (std::find(arrWhole.begin(), arrWhole.end(), strName) != arrWhole.end() && strName != "group.zq")
        {
            EXPECT_NE(pItem->GetBitmap(), nullptr) << "a whole file shows its picture";
        }
        if (strName.rfind("cut0_", 0) == 0 || strName.rfind("cut1_", 0) == 0 || strName == "noise.stp")
        {
            EXPECT_EQ(pItem->GetBitmap(), nullptr) << "its name alone marks a file that cannot be read";
            EXPECT_EQ(pItem->GetGraph(), nullptr);
        }
    }
    // The browser still answers: a filter switched starts a new pass over the same files.
    const int iPass = Drawing()->GetPass();
    ClickCheck(IDC_REVERSE);
    EXPECT_GT(Drawing()->GetPass(), iPass);
    EXPECT_TRUE(PumpMessagesUntil(
        [this]
        {
            const CGraph* pLast = Items().back()->GetGraph();
            return pLast && pLast->GetTitle().Find("Reverse") != -1 && Items().back()->GetBitmap();
        },
        60000));
}

TEST_F(BrowserTest, FilesListedThroughAMaskWithAFolderShowAndOpenFromThatFolder)
{
    // The browsed folder holds a file of the same name that is no image.
    Touch(m_browsed / "b.stp", "not an image");
    fs::create_directories(m_browsed / "sub");
    WriteTiltedImage(m_browsed / "sub" / "b.stp");
    fs::create_directories(m_folder.Path() / "other");
    WriteTiltedImage(m_folder.Path() / "other" / "c.stp");
    Start();
    Browse(m_browsed);
    ChooseType(0);
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    for (const CString& strMask :
         {CString("sub/b"), CString((m_folder.Path() / "other" / "c").string().c_str())})
    {
        SCOPED_TRACE(strMask.GetString());
        Filter()->SetFileMask(strMask);
        PumpPendingMessages();
        ASSERT_EQ(ListedNames().size(), 1u);
        Show({0});
        ASSERT_EQ(Items().size(), 1u);
        ASSERT_TRUE(WaitForVisibleGraphs(1)) << "the thumbnail read another file";
        EXPECT_EQ(GetFileNameWithExtension(Drawing()->GetItemFile(*Items()[0])),
                  CString(ListedNames()[0].c_str()));

        // Its preview's OK opens that file.
        SetDialogTestHook([](CDialog* pDialog) { pDialog->SendMessage(WM_COMMAND, IDOK, 0); });
        const CRect rcFirst = Items()[0]->m_rect;
        Drawing()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcFirst.left + 10, rcFirst.top + 10));
        PumpPendingMessages();
        SetDialogTestHook(nullptr);
    }
    EXPECT_EQ(Documents(m_pApp->m_pDocTemplateSTM).size(), 2u);
    EXPECT_EQ(Drawing()->GetItemFile(*Items()[0]),
              CString((m_folder.Path() / "other" / "c.stp").string().c_str()));
}

TEST_F(BrowserTest, AMovieShowsItsFirstFrameThroughTheFiltersWithTheFramesSizeAndItsFileClosed)
{
    MovieFile_t movie = TiltedMovie();
    movie.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 50 nm\r\n    Y Amplitude: 20 nm\r\n";
    Touch(m_browsed / "tilt.mpp", MovieBytes(movie));
    Start();
    Browse(m_browsed);
    ChooseType(1);
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_TRUE(WaitForVisibleGraphs(1));
    const auto* pMovie = dynamic_cast<const CImageMovie*>(Items()[0]->GetGraph());
    ASSERT_NE(pMovie, nullptr);
    EXPECT_FALSE(pMovie->HasFileStream()) << "the thumbnail keeps no file open";
    EXPECT_EQ(Items()[0]->m_strInfo1, "50nm x 20nm");
    EXPECT_EQ(CBrowserDrawingView::GetTextLineCount(pMovie), 2);
    // The picture's corner, the frame's lowest value, turns to its highest under Reverse.
    const auto CornerAndCentre = [this]
    {
        CBitmap* pPicture = Items()[0]->GetBitmap();
        CClientDC screen(Drawing());
        CDC dc;
        if (!pPicture || !dc.CreateCompatibleDC(&screen))
            return std::vector<COLORREF>{};
        CBitmap* pOld = dc.SelectObject(pPicture);
        const CRect rc = Items()[0]->m_rect;
        std::vector<COLORREF> colours = {dc.GetPixel(2, 2), dc.GetPixel(rc.Width() / 2, rc.Height() / 2)};
        dc.SelectObject(pOld);
        return colours;
    };
    const std::vector<COLORREF> plain = CornerAndCentre();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_NE(plain[0], RGB(255, 255, 255)) << "the frame is drawn";
    EXPECT_NE(plain[0], plain[1]);
    ClickCheck(IDC_REVERSE);
    ASSERT_TRUE(WaitForVisibleGraphs(1));
    const std::vector<COLORREF> reversed = CornerAndCentre();
    ASSERT_EQ(reversed.size(), 2u);
    EXPECT_NE(reversed[0], plain[0]);
    ClickCheck(IDC_REVERSE);
}

TEST_F(BrowserTest, ScrollingFreesTheThumbnailsThatLeftAndKeepsTheOthersAndPauseReadsNothing)
{
    for (int i = 1; i <= 12; ++i)
    {
        char szName[32];
        std::snprintf(szName, sizeof szName, "i%02d.stp", i);
        WriteTiltedImage(m_browsed / szName);
    }
    Start();
    Browse(m_browsed);
    ChooseType(0);
    // Two columns, and room for a little more than one row.
    const int iLine = Drawing()->GetLineHeight();
    const int iRowPitch = 133 + 3 * iLine;
    Drawing()->SetWindowPos(nullptr, 0, 0, 2 * 133 + 10, iRowPitch + iRowPitch / 2,
                            SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_EQ(Drawing()->GetLayoutColumns(), 2);
    ASSERT_TRUE(WaitForVisibleGraphs(4));
    EXPECT_EQ(Items()[4]->GetGraph(), nullptr) << "the third row is out of view";
    const CGraph* pKept = Items()[2]->GetGraph();
    ASSERT_NE(pKept, nullptr);

    const int iPass = Drawing()->GetPass();
    // Released at a bit more than a row down: the first row's text has left too.
    Drawing()->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, iRowPitch + 10), 0);
    EXPECT_EQ(Drawing()->GetScrollPosition().y, 0) << "live tracking scrolls nothing";
    Drawing()->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, iRowPitch + 10), 0);
    EXPECT_EQ(Drawing()->GetScrollPosition().y, iRowPitch + 10);
    EXPECT_GT(Drawing()->GetPass(), iPass);
    EXPECT_EQ(Items()[0]->GetGraph(), nullptr) << "the first row left the view";
    EXPECT_EQ(Items()[2]->GetGraph(), pKept) << "the second row is kept, not read again";
    ASSERT_TRUE(
        PumpMessagesUntil([this] { return Items()[4]->GetGraph() && Items()[5]->GetGraph(); }, 20000));
    EXPECT_EQ(Items()[2]->GetGraph(), pKept);

    // Paused, what left stays and what comes is not read.
    Filter()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STOP, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Filter()->m_buttonStop.m_hWnd));
    CString strStop;
    Filter()->m_buttonStop.GetWindowText(strStop);
    EXPECT_EQ(strStop, "Continue");
    Drawing()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(Drawing()->GetScrollPosition().y, 2 * iRowPitch + 10);
    PumpPendingMessages();
    EXPECT_NE(Items()[2]->GetGraph(), nullptr);
    EXPECT_EQ(Items()[6]->GetGraph(), nullptr);
    Filter()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STOP, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Filter()->m_buttonStop.m_hWnd));
    Filter()->m_buttonStop.GetWindowText(strStop);
    EXPECT_EQ(strStop, "Stop");
    EXPECT_TRUE(PumpMessagesUntil([this] { return Items()[6]->GetGraph() != nullptr; }, 20000));
    EXPECT_EQ(Items()[2]->GetGraph(), nullptr);

    // Closed during a pass, the browser goes at once; the loader ends after its read.
    Drawing()->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
    Frame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(Frame(), nullptr);
}

TEST_F(BrowserTest,
       AClickOnALoadedPicturePreviewsItWhoseOkOpensItsFileAndOneOnTheTextOrAnUnreadFileDoesNothing)
{
    WriteTiltedImage(m_browsed / "a.stp");
    Touch(m_browsed / "b.stp", "not an image");
    Start();
    Browse(m_browsed);
    ChooseType(0);
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_TRUE(WaitForVisibleGraphs(1));
    const auto Click = [this](const CPoint& point)
    {
        Drawing()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        PumpPendingMessages();
    };
    const CRect rcFirst = Items()[0]->m_rect;
    const CRect rcSecond = Items()[1]->m_rect;
    EXPECT_EQ(Drawing()->GetItemAt(CPoint(rcFirst.left, rcFirst.top)), 0);
    EXPECT_EQ(Drawing()->GetItemAt(CPoint(rcFirst.left, rcFirst.bottom)), -1)
        << "the bottom edge is not the picture's";
    std::vector<CString> previews;
    SetDialogTestHook(
        [&previews](CDialog* pDialog)
        {
            auto* pPreview = dynamic_cast<CDialogGraphPreview*>(pDialog);
            ASSERT_NE(pPreview, nullptr);
            CString strSeen;
            strSeen.Format("%s %d", GetFileNameWithExtension(pPreview->GetFileName()).GetString(),
                           pPreview->GetGraphCount());
            previews.push_back(strSeen);
            pPreview->SendMessage(WM_COMMAND, IDOK, 0);
        });
    Click(CPoint(rcFirst.left + 10, rcFirst.bottom + 5));
    Click(CPoint(rcSecond.left + 10, rcSecond.top + 10));
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(Documents(m_pApp->m_pDocTemplateSTM).empty());
    Click(CPoint(rcFirst.left + 10, rcFirst.top + 10));
    SetDialogTestHook(nullptr);
    EXPECT_EQ(previews, std::vector<CString>{"a.stp 1"});
    const std::vector<CDocument*> documents = Documents(m_pApp->m_pDocTemplateSTM);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_NE(documents[0]->GetTitle().Find("a.stp"), -1);
}

TEST_F(BrowserTest, AClickOnACurveShowsItsInfoWhoseLoadOpensItsFile)
{
    WriteTwoLineCurve(m_browsed / "ramp.cur");
    Start();
    Browse(m_browsed);
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_TRUE(WaitForVisibleGraphs(1));
    CString strLines;
    CString strFile;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pInfo = dynamic_cast<CCurvePreviewDialog*>(pDialog);
            ASSERT_NE(pInfo, nullptr);
            pInfo->GetDlgItemText(IDC_CURVE_PREVIEW_LINES, strLines);
            strFile = GetFileNameWithExtension(pInfo->GetFileName());
            pInfo->SendMessage(WM_COMMAND, IDOK, 0);
        });
    const CRect rcFirst = Items()[0]->m_rect;
    Drawing()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcFirst.left + 10, rcFirst.top + 10));
    PumpPendingMessages();
    SetDialogTestHook(nullptr);
    EXPECT_EQ(strLines, "2");
    EXPECT_EQ(strFile, "ramp.cur");
    const std::vector<CDocument*> documents = Documents(m_pApp->m_pDocTemplateCurve);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_NE(documents[0]->GetTitle().Find("ramp.cur"), -1);
}

TEST_F(BrowserTest, PrintingPutsTheRowsThatFitOnAPageAndSaysWhenAPageIsPastTheLast)
{
    for (int i = 1; i <= 10; ++i)
    {
        char szName[32];
        std::snprintf(szName, sizeof szName, "p%02d.stp", i);
        WriteTiltedImage(m_browsed / szName);
    }
    Start();
    Browse(m_browsed);
    ChooseType(0);
    Drawing()->SetWindowPos(nullptr, 0, 0, 600, 300, SWP_NOZORDER | SWP_NOMOVE);
    // Print waits for thumbnails.
    struct CRecordedUpdate : CCmdUI
    {
        void Enable(BOOL bOn) override
        {
            m_iEnabled = bOn ? 1 : 0;
            m_bEnableChanged = TRUE;
        }
        int m_iEnabled = -1;
    };
    const auto IsPrintEnabled = [this]
    {
        CRecordedUpdate update;
        update.m_nID = ID_FILE_PRINT;
        update.DoUpdate(Drawing(), FALSE);
        return update.m_iEnabled;
    };
    EXPECT_EQ(IsPrintEnabled(), 0);
    Show({0});
    EXPECT_EQ(IsPrintEnabled(), 1);
    ASSERT_EQ(Drawing()->GetLayoutColumns(), 4);
    ASSERT_EQ(Items().size(), 10u);
    // A page as wide as the four columns (scale 1) and as high as two header lines and two and a
    // half rows.
    CClientDC dc(Drawing());
    const int iLine = Drawing()->GetLineHeight();
    const int iRowPitch = 133 + 3 * iLine;
    CFont font;
    ASSERT_TRUE(CreateLogicalFont(font, 0, 532 * 18 / 700, "Times New Roman", 0, FW_NORMAL, false));
    CFont* pOld = dc.SelectObject(&font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(pOld);
    const int iHeader = metrics.tmHeight + metrics.tmExternalLeading;
    const CRect rcPage(0, 0, 532, 2 * iHeader + 5 * iRowPitch / 2);
    EXPECT_EQ(Drawing()->ComputeItemsPerPage(&dc, rcPage), 8);

    std::vector<CString> arrBoxes;
    SetMessageBoxTestHook(
        [&arrBoxes](const MessageBoxParams_t& params)
        {
            arrBoxes.push_back(params.strText);
            return IDOK;
        });
    // Page 2 begins with the ninth thumbnail; a third page is past the last.
    Drawing()->PrintThumbnailPage(&dc, rcPage, 8);
    EXPECT_TRUE(arrBoxes.empty());
    Drawing()->PrintThumbnailPage(&dc, rcPage, 16);
    EXPECT_EQ(arrBoxes, (std::vector<CString>{"This document contains only 2 printable pages"}));

    // The whole job through the platform's printer, into a PDF.
    const fs::path pdf = m_folder.Path() / "thumbnails.pdf";
    SetPrintDialogTestHook([&pdf](bool) { return CString(pdf.string().c_str()); });
    Drawing()->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    PumpPendingMessages();
    SetPrintDialogTestHook(nullptr);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 0u);
}

TEST_F(BrowserTest, APrintedPageDrawsTheNamesAndTheImagesPointsAtThePagesScale)
{
    // A checkerboard of 256 x 256 points in two greys (one darker and one lighter point widen its
    // range): a 128-pixel thumbnail cannot show its points, a page four times wider can.
    {
        CImageSTM image;
        image.SetSize(256, 256);
        for (int r = 0; r < 256; ++r)
            for (int c = 0; c < 256; ++c)
                image.m_mxData[r][c] = (r + c) % 2;
        image.m_mxData[0][0] = -1;
        image.m_mxData[255][255] = 2;
        image.UpdateLimits();
        image.SetZAmplitude(CMeasure(9.0, "nm"));
        ASSERT_TRUE(image.SaveToFile((m_browsed / "fine.stp").string().c_str()));
    }
    Start();
    Browse(m_browsed);
    ChooseType(0);
    Drawing()->SetWindowPos(nullptr, 0, 0, 600, 300, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_TRUE(WaitForVisibleGraphs(1));
    ASSERT_EQ(Drawing()->GetLayoutColumns(), 4);

    // Four columns of 133 pixels on a page of 2128: everything four times larger.
    constexpr int SCALE = 4;
    const CRect rcPage(0, 0, 4 * 133 * SCALE, 1100);
    CClientDC screen(Drawing());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, rcPage.Width(), rcPage.Height()));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, rcPage.Width(), rcPage.Height(), RGB(255, 255, 255));
    ASSERT_EQ(Drawing()->ComputeItemsPerPage(&dc, rcPage), 1);
    Drawing()->PrintThumbnailPage(&dc, rcPage, 0);
    CFont font;
    ASSERT_TRUE(
        CreateLogicalFont(font, 0, rcPage.Width() * 18 / 700, "Times New Roman", 0, FW_NORMAL, false));
    CFont* pOldFont = dc.SelectObject(&font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(pOldFont);
    const int iBodyTop = 3 * (metrics.tmHeight + metrics.tmExternalLeading);
    const CRect rcPicture(5 * SCALE, iBodyTop + 5 * SCALE, 133 * SCALE, iBodyTop + 133 * SCALE);
    const auto Grey = [&dc](int x, int y)
    {
        const COLORREF cr = dc.GetPixel(x, y);
        return (GetRValue(cr) + GetGValue(cr) + GetBValue(cr)) / 3;
    };
    // Neighbouring points along a row differ on the page.
    int nContrasts = 0;
    const int y = (rcPicture.top + rcPicture.bottom) / 2;
    for (int c = 1; c < 254; ++c)
        nContrasts +=
            std::abs(Grey(rcPicture.left + 2 * c + 1, y) - Grey(rcPicture.left + 2 * c + 3, y)) > 20;
    EXPECT_GT(nContrasts, 200) << "the page shows the thumbnail's pixels, not the image's points";
    // The name and the size under the picture are written in a font four times the screen's 14.
    int nInkRows = 0;
    for (int row = rcPicture.bottom + 2; row < rcPicture.bottom + 3 * 14 * SCALE * 3 / 2; ++row)
    {
        bool bInk = false;
        for (int x = rcPicture.left; x < rcPicture.right && !bInk; ++x)
            bInk = Grey(x, row) < 128;
        nInkRows += bInk ? 1 : 0;
    }
    EXPECT_GT(nInkRows, 2 * 14 * SCALE / 2) << "the texts keep the screen's size on the page";
    dc.SelectObject(pOld);
}

TEST_F(BrowserTest, AFileOfTwoImagesShowsTheGreenFrameAndItsCountAndEachPictureItsNameAsATooltip)
{
    // A scan of one channel both ways: two images.
    std::string scan = ":NANONIS_VERSION:\n2\n:SCAN_PIXELS:\n2 2\n:SCAN_RANGE:\n1E-8 1E-8\n:SCAN_DIR:\nup\n"
                       ":DATA_INFO:\n\tChannel\tName\tUnit\tDirection\n\t1\tZ\tm\tboth\n\n:SCANIT_END:\n\n\n";
    scan += std::string(":\x80\0\0@\0\0\0@@\0\0@\x80\0\0:\x80\0\0@\0\0\0@@\0\0@\x80\0\0", 32);
    Touch(m_browsed / "double.sxm", scan);
    WriteTiltedImage(m_browsed / "single.stp");
    Start();
    Browse(m_browsed);
    ChooseType(20);
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"double.sxm", "single.stp"}));
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_TRUE(WaitForVisibleGraphs(2));
    EXPECT_EQ(Items()[0]->GetNumberOfGraphs(), 2);
    EXPECT_EQ(Items()[1]->GetNumberOfGraphs(), 1);
    ASSERT_NE(Drawing()->GetToolTip(), nullptr);
    EXPECT_EQ(Drawing()->GetToolTip()->GetToolCount(), 2);

    CRect rcClient;
    Drawing()->GetClientRect(&rcClient);
    CClientDC screen(Drawing());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, rcClient.Width(), rcClient.Height()));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    Drawing()->OnDraw(&dc);
    const CRect rcDouble = Items()[0]->m_rect;
    const CRect rcSingle = Items()[1]->m_rect;
    EXPECT_EQ(dc.GetPixel(rcDouble.left - 1, rcDouble.top + 64), CBrowserDrawingView::MULTIPLE_GRAPHS_COLOR);
    EXPECT_EQ(dc.GetPixel(rcDouble.right, rcDouble.top + 64), CBrowserDrawingView::MULTIPLE_GRAPHS_COLOR);
    EXPECT_NE(dc.GetPixel(rcSingle.left - 1, rcSingle.top + 64), CBrowserDrawingView::MULTIPLE_GRAPHS_COLOR);
    // The loader's picture shows the image, not the white it starts from.
    EXPECT_NE(dc.GetPixel(rcSingle.left + 64, rcSingle.top + 64), RGB(255, 255, 255));
    dc.SelectObject(pOld);

    // On a page four times larger the frame is four times wider.
    constexpr int SCALE = 4;
    const CRect rcPage(0, 0, Drawing()->GetLayoutColumns() * 133 * SCALE, 1100);
    CDC page;
    ASSERT_TRUE(page.CreateCompatibleDC(&screen));
    CBitmap sheet;
    ASSERT_TRUE(sheet.CreateCompatibleBitmap(&screen, rcPage.Width(), rcPage.Height()));
    pOld = page.SelectObject(&sheet);
    page.FillSolidRect(0, 0, rcPage.Width(), rcPage.Height(), RGB(255, 255, 255));
    Drawing()->ComputeItemsPerPage(&page, rcPage);
    Drawing()->PrintThumbnailPage(&page, rcPage, 0);
    CFont font;
    ASSERT_TRUE(
        CreateLogicalFont(font, 0, rcPage.Width() * 18 / 700, "Times New Roman", 0, FW_NORMAL, false));
    CFont* pOldFont = page.SelectObject(&font);
    TEXTMETRIC metrics{};
    page.GetTextMetrics(&metrics);
    page.SelectObject(pOldFont);
    const int iBodyTop = 3 * (metrics.tmHeight + metrics.tmExternalLeading);
    const int iMiddle = iBodyTop + (rcDouble.top + rcDouble.bottom) / 2 * SCALE;
    EXPECT_EQ(page.GetPixel(rcDouble.left * SCALE - 2 * SCALE, iMiddle),
              CBrowserDrawingView::MULTIPLE_GRAPHS_COLOR);
    EXPECT_EQ(page.GetPixel(rcDouble.right * SCALE + 2 * SCALE, iMiddle),
              CBrowserDrawingView::MULTIPLE_GRAPHS_COLOR);
    EXPECT_NE(page.GetPixel(rcSingle.left * SCALE - 2 * SCALE, iMiddle),
              CBrowserDrawingView::MULTIPLE_GRAPHS_COLOR);
    page.SelectObject(pOld);

    // Its Info offers to extract both; Cancel opens nothing.
    bool bInfo = false;
    bool bExtract = false;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            bInfo = dynamic_cast<CSTMPreviewDialog*>(pDialog) != nullptr;
            const CWnd* pExtract = pDialog->GetDlgItem(IDC_BUTTON_EXTRACT);
            bExtract = pExtract && (pExtract->GetStyle() & WS_VISIBLE) != 0;
            pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    Drawing()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcDouble.left + 10, rcDouble.top + 10));
    PumpPendingMessages();
    SetDialogTestHook(nullptr);
    EXPECT_TRUE(bInfo) << "a click on an image's picture opens no Info";
    EXPECT_TRUE(bExtract) << "a file of two images offers no extraction";
    EXPECT_TRUE(Documents(m_pApp->m_pDocTemplateSTM).empty());
}

TEST_F(BrowserTest, ASessionsThumbnailIsThePictureItStoresAndAClickOnItShowsTheSessionsInfo)
{
    // A picture twice as wide as high: red on its left half, blue on its right.
    CxImage picture;
    ASSERT_TRUE(picture.Create(8, 4));
    for (long x = 0; x < 8; ++x)
        for (long y = 0; y < 4; ++y)
            picture.SetPixelColor(x, y, x < 4 ? RGB(220, 0, 0) : RGB(0, 0, 220));
    BYTE* pBytes = nullptr;
    long lSize = 0;
    ASSERT_TRUE(picture.Encode(pBytes, lSize, CXIMAGE_FORMAT_BMP));
    const CString strData = Base64Encode(pBytes, static_cast<int>(lSize));
    CxImage::FreeMemory(pBytes);
    Touch(m_browsed / "bare.zolt", "[General]\r\nVersion: 1.0\r\n");
    Touch(m_browsed / "shot.zolt", std::string("[General]\r\nVersion: 1.0\r\n[Preview]\r\n"
                                               "Preview data format: base64/bmp\r\nPreview data: ") +
                                       strData.GetString() + "\r\n");
    Start();
    Browse(m_browsed);
    ChooseType(18);
    ASSERT_EQ(ListedNames(), (std::vector<std::string>{"bare.zolt", "shot.zolt"}));
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_EQ(Items().size(), 2u);
    ASSERT_TRUE(PumpMessagesUntil([this] { return Items()[1]->GetBitmap() != nullptr; }, 20000));
    EXPECT_EQ(Items()[1]->GetGraph(), nullptr);
    // The session without a picture keeps only its name, tried again on the next pass.
    EXPECT_EQ(Items()[0]->GetBitmap(), nullptr);
    ASSERT_NE(Drawing()->GetToolTip(), nullptr);
    EXPECT_EQ(Drawing()->GetToolTip()->GetToolCount(), 1);

    // The picture keeps its proportions in the middle of the square, white above and below.
    CRect rcClient;
    Drawing()->GetClientRect(&rcClient);
    CClientDC screen(Drawing());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, rcClient.Width(), rcClient.Height()));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, rcClient.Width(), rcClient.Height(), RGB(255, 255, 255));
    Drawing()->OnDraw(&dc);
    const CRect rcShot = Items()[1]->m_rect;
    const CPoint ptMiddle((rcShot.left + rcShot.right) / 2, (rcShot.top + rcShot.bottom) / 2);
    const COLORREF crLeft = dc.GetPixel(rcShot.left + 10, ptMiddle.y);
    const COLORREF crRight = dc.GetPixel(rcShot.right - 10, ptMiddle.y);
    EXPECT_GT(GetRValue(crLeft), 180);
    EXPECT_LT(GetBValue(crLeft), 60);
    EXPECT_GT(GetBValue(crRight), 180);
    EXPECT_LT(GetRValue(crRight), 60);
    EXPECT_EQ(dc.GetPixel(ptMiddle.x, rcShot.top + 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(ptMiddle.x, rcShot.bottom - 10), RGB(255, 255, 255));
    dc.SelectObject(pOld);

    // A pass that follows keeps the picture and reads nothing again.
    const CBitmap* pShown = Items()[1]->GetBitmap();
    Drawing()->RequestPass();
    PumpPendingMessages();
    EXPECT_EQ(Items()[1]->GetBitmap(), pShown);

    std::vector<CString> captions;
    SetDialogTestHook(
        [&captions](CDialog* pDialog)
        {
            auto* pInfo = dynamic_cast<CDialogSessionPreview*>(pDialog);
            ASSERT_NE(pInfo, nullptr);
            CString strCaption;
            pInfo->GetWindowText(strCaption);
            captions.push_back(strCaption + (pInfo->HasPicture() ? " with its picture" : ""));
            pInfo->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    for (const auto& pItem : {Items()[1], Items()[0]})
    {
        const CPoint point((pItem->m_rect.left + pItem->m_rect.right) / 2,
                           (pItem->m_rect.top + pItem->m_rect.bottom) / 2);
        Drawing()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        PumpPendingMessages();
    }
    SetDialogTestHook(nullptr);
    EXPECT_EQ(captions, (std::vector<CString>{"Info : shot.zolt with its picture", "Info : bare.zolt"}));
}

TEST_F(BrowserTest, AThumbnailPaletteShowsEveryImageInItInLaterBrowsersTooUntilItIsCleared)
{
    WriteTiltedImage(m_browsed / "a.stp");
    WriteTiltedImage(m_browsed / "b.stp");
    Start();
    Browse(m_browsed);
    ChooseType(0);
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_TRUE(WaitForVisibleGraphs(2));
    const auto PaletteOf = [this](int i)
    { return static_cast<CImageSTM*>(Items()[i]->GetGraph())->GetPalette(); };
    ASSERT_NE(PaletteOf(0), nullptr);
    const CSTMPalette own(*PaletteOf(0));
    CSTMPalette inverted;
    inverted.CreateGrayPalette();
    inverted.Invert();
    ASSERT_FALSE(inverted == own);

    const int iPass = Drawing()->GetPass();
    Drawing()->SetThumbnailPalette(&inverted);
    EXPECT_GT(Drawing()->GetPass(), iPass);
    // The view keeps its own copy.
    inverted.CreateGrayPalette();
    ASSERT_TRUE(WaitForVisibleGraphs(2));
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(PaletteOf(i), nullptr);
        EXPECT_TRUE(*PaletteOf(i) == *Drawing()->GetThumbnailPalette());
        EXPECT_FALSE(*PaletteOf(i) == own);
    }
    const CSTMPalette chosen(*Drawing()->GetThumbnailPalette());

    // A browser closed and opened again shows the thumbnails in the palette chosen before.
    const auto Reopen = [this]
    {
        Frame()->SendMessage(WM_CLOSE);
        PumpPendingMessages();
        ASSERT_EQ(Frame(), nullptr);
        OpenBrowser();
        ASSERT_NE(Frame(), nullptr);
        Browse(m_browsed);
        ChooseType(0);
        Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
        Show({0});
    };
    Reopen();
    ASSERT_TRUE(WaitForVisibleGraphs(2));
    ASSERT_NE(Drawing()->GetThumbnailPalette(), nullptr);
    EXPECT_TRUE(*Drawing()->GetThumbnailPalette() == chosen);
    EXPECT_TRUE(*PaletteOf(0) == chosen);

    Drawing()->SetThumbnailPalette(nullptr);
    EXPECT_EQ(Drawing()->GetThumbnailPalette(), nullptr);
    ASSERT_TRUE(WaitForVisibleGraphs(2));
    EXPECT_TRUE(*PaletteOf(0) == own);
    // Cleared, the next browser too shows each image in its own.
    Reopen();
    ASSERT_TRUE(WaitForVisibleGraphs(2));
    EXPECT_EQ(Drawing()->GetThumbnailPalette(), nullptr);
    EXPECT_TRUE(*PaletteOf(0) == own);
}

TEST_F(BrowserTest, TheImageSizeCommandsSetTheThumbnailSizeCheckTheirItemAndLayTheShownFilesOutAgain)
{
    WriteTiltedImage(m_browsed / "a.stp");
    WriteTiltedImage(m_browsed / "b.stp");
    Start();
    Browse(m_browsed);
    ChooseType(0);
    Drawing()->SetWindowPos(nullptr, 0, 0, 1200, 800, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_TRUE(WaitForVisibleGraphs(2));
    const struct
    {
        UINT nID;
        int iSize;
    } cases[] = {{ID_BROWSER_THUMBNAILS_SIZE_64, 64},
                 {ID_BROWSER_THUMBNAILS_SIZE_256, 256},
                 {ID_BROWSER_THUMBNAILS_SIZE_512, 512},
                 {ID_BROWSER_THUMBNAILS_SIZE_128, 128}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.iSize);
        m_pApp->GetMainFrame()->SendMessage(WM_COMMAND, test.nID, 0);
        PumpPendingMessages();
        EXPECT_EQ(GetBrowserSettings()->GetImageWidth(), test.iSize);
        EXPECT_EQ(GetBrowserSettings()->GetImageHeight(), test.iSize);
        ASSERT_EQ(Items().size(), 2u);
        EXPECT_EQ(Items()[0]->m_rect.Width(), test.iSize);
        EXPECT_EQ(Items()[0]->m_rect.Height(), test.iSize);
        ASSERT_TRUE(WaitForVisibleGraphs(1));
        for (const auto& other : cases)
        {
            CRecordingCmdUI state;
            state.m_nID = other.nID;
            m_pApp->GetMainFrame()->OnCmdMsg(other.nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
            EXPECT_EQ(state.m_iEnabled, 1);
            EXPECT_EQ(state.m_iChecked, other.nID == test.nID ? 1 : 0) << other.iSize;
        }
    }
}

TEST_F(BrowserTest, CurveThumbnailsTakeTheBrowsersCurveSettingsWhichTheSheetEditsAndTheFrameKeeps)
{
    WriteTwoLineCurve(m_browsed / "ramp.cur");
    Start("[Drawing settings for curve in browser]\n    Background color: rgb(255, 0, 0)\n");
    Browse(m_browsed);
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_TRUE(WaitForVisibleGraphs(1));
    const auto SettingsOfShownCurve = [this]
    { return static_cast<CCurve*>(Items()[0]->GetGraph())->GetDrawingSettings(); };
    EXPECT_EQ(SettingsOfShownCurve()->GetBackgroundColor(), RGB(255, 0, 0));
    EXPECT_EQ(SettingsOfShownCurve()->GetNumberOfLines(), 2);

    // Screen > Curve Drawing settings...: Cancel changes nothing, OK is drawn.
    const int iStoredMargin = Drawing()->GetCurveSettings()->GetScaleSettings(0)->GetMarginSize();
    ASSERT_NE(iStoredMargin, 25);
    const struct
    {
        UINT nButton;
        int iMargin;
    } cases[] = {{IDCANCEL, iStoredMargin}, {IDOK, 25}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.nButton);
        int iLinesOffered = -1;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                auto* pSheet = dynamic_cast<CCurveDrawingSettingsPropertySheet*>(pDialog);
                ASSERT_NE(pSheet, nullptr);
                CString strTitle;
                pSheet->GetWindowText(strTitle);
                EXPECT_EQ(strTitle, "Drawing Settings");
                if (auto* pLines =
                        dynamic_cast<CComboBox*>(pSheet->GetColorPage()->GetDlgItem(IDC_COMBO_NUMLINE)))
                    iLinesOffered = pLines->GetCount();
                pSheet->SetActivePage(1);
                CCurveScaleSettingsPage* pPage = pSheet->GetScalePage();
                CNumericEdit& margin = pPage->GetEdit(IDC_EDIT_MARGINSIZE);
                margin.SetValue(25, false, true);
                pPage->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(&margin));
                pDialog->SendMessage(WM_COMMAND, test.nButton);
            });
        const int iPass = Drawing()->GetPass();
        Frame()->SendMessage(WM_COMMAND, ID_SCREEN_DRAWINGSETTINGS, 0);
        PumpPendingMessages();
        SetDialogTestHook(nullptr);
        EXPECT_GE(iLinesOffered, 2) << "a row for each line of the curve shown";
        EXPECT_GT(Drawing()->GetPass(), iPass);
        EXPECT_EQ(Drawing()->GetCurveSettings()->GetScaleSettings(0)->GetMarginSize(), test.iMargin);
        ASSERT_TRUE(WaitForVisibleGraphs(1));
        EXPECT_EQ(SettingsOfShownCurve()->GetScaleSettings(0)->GetMarginSize(), test.iMargin);
        EXPECT_EQ(SettingsOfShownCurve()->GetBackgroundColor(), RGB(255, 0, 0));
    }

    // Closed and opened again, the browser draws with what it was left with.
    Frame()->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    ASSERT_EQ(Frame(), nullptr);
    OpenBrowser();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Drawing()->GetCurveSettings()->GetScaleSettings(0)->GetMarginSize(), 25);
    EXPECT_EQ(Drawing()->GetCurveSettings()->GetBackgroundColor(), RGB(255, 0, 0));
}

TEST_F(BrowserTest, TheListShowsEachFilesPictureAndARightClickInTheTreeOffersTheFoldersMenu)
{
    WriteTiltedImage(m_browsed / "a.stp");
    Touch(m_browsed / "notes.txt", "text");
    fs::create_directories(m_browsed / "scans");
    Start();
    Browse(m_browsed);
    ChooseType(20);
    CListCtrl& list = List()->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 2);
    for (int i = 0; i < list.GetItemCount(); ++i)
    {
        const CString strPath = (m_browsed / list.GetItemText(i, 0).GetString()).string().c_str();
        EXPECT_GE(list.GetItemImage(i), 0) << strPath.GetString();
        EXPECT_EQ(list.GetItemImage(i), CBrowserFolderView::GetSystemIconIndex(strPath));
    }
    EXPECT_NE(list.GetItemImage(0), -1);
    EXPECT_NE(list.GetImageList(LVSIL_SMALL), nullptr);

    // The item under a right click is browsed, and its menu's Copy puts its folder on the clipboard.
    auto* pTree = qobject_cast<QTreeWidget*>(Tree()->GetWidget());
    ASSERT_NE(pTree, nullptr);
    QTreeWidgetItem* pScans = nullptr;
    for (int i = 0; pTree->currentItem() && i < pTree->currentItem()->childCount(); ++i)
        if (pTree->currentItem()->child(i)->text(0) == "scans")
            pScans = pTree->currentItem()->child(i);
    ASSERT_NE(pScans, nullptr);
    // Opened and in sight, as the user has it before clicking it.
    ASSERT_TRUE(Tree()->Expand(Tree()->GetSelectedItem(), TVE_EXPAND));
    pTree->scrollToItem(pScans);
    const QPoint ptScreen = pTree->viewport()->mapToGlobal(pTree->visualItemRect(pScans).center());
    std::vector<CString> arrItems;
    SetTrackPopupMenuTestHook(
        [&](CMenu* pMenu)
        {
            for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
            {
                CString strText;
                pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
                arrItems.push_back(strText);
            }
            return SHELL_ITEM_COPY;
        });
    Tree()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Tree()->m_hWnd),
                        MAKELPARAM(ptScreen.x(), ptScreen.y()));
    PumpPendingMessages();
    SetTrackPopupMenuTestHook({});
    EXPECT_EQ(arrItems, (std::vector<CString>{"&Open", "Cu&t", "&Copy", "&Paste", "&Delete", "Rena&me",
                                              "New &Folder", "", "P&roperties"}));
    const CString strScans = (m_browsed / "scans").string().c_str();
    CString strPath;
    ASSERT_TRUE(Tree()->GetCaretFolderPath(&strPath));
    EXPECT_EQ(strPath, strScans);
    EXPECT_EQ(Drawing()->GetBrowserDocument()->m_strFolder, strScans);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), strScans.GetString());
    // The tree's folders show the desktop's folder picture.
    int iImage = -1;
    int iSelectedImage = -1;
    ASSERT_TRUE(Tree()->GetItemImage(Tree()->GetSelectedItem(), iImage, iSelectedImage));
    EXPECT_EQ(iImage, GetSystemIconIndex(strScans));
    EXPECT_NE(iImage, list.GetItemImage(0));
    EXPECT_FALSE(pScans->icon(0).isNull());

    // Beside every item nothing opens.
    bool bMenu = false;
    SetTrackPopupMenuTestHook(
        [&bMenu](CMenu*)
        {
            bMenu = true;
            return 0u;
        });
    const QPoint ptBelow = pTree->viewport()->mapToGlobal(QPoint(5, pTree->viewport()->height() - 2));
    if (!pTree->itemAt(QPoint(5, pTree->viewport()->height() - 2)))
    {
        EXPECT_EQ(Tree()->OnRightClick(CPoint(ptBelow.x(), ptBelow.y())), 0u);
        EXPECT_FALSE(bMenu);
    }
    SetTrackPopupMenuTestHook({});
}

TEST_F(BrowserTest,
       TheTreesItemMenuPastesFilesIntoTheFolderListedThenMakesANewFolderInSightRenamesAndDeletesTheFolder)
{
    fs::create_directories(m_browsed / "scans");
    WriteTiltedImage(m_folder.Path() / "elsewhere.stp");
    Start();
    Browse(m_browsed / "scans");
    ChooseType(0);
    ASSERT_TRUE(ListedNames().empty());
    const CString strScans = (m_browsed / "scans").string().c_str();
    std::vector<CString> arrBoxes;
    int iAnswer = IDOK;
    SetMessageBoxTestHook(
        [&arrBoxes, &iAnswer](const MessageBoxParams_t& params)
        {
            arrBoxes.push_back(params.strText);
            return iAnswer;
        });
    const auto Choose = [this](UINT nCommand)
    {
        auto* pTree = qobject_cast<QTreeWidget*>(Tree()->GetWidget());
        ASSERT_NE(pTree, nullptr);
        ASSERT_NE(pTree->currentItem(), nullptr);
        pTree->scrollToItem(pTree->currentItem());
        const QPoint ptScreen =
            pTree->viewport()->mapToGlobal(pTree->visualItemRect(pTree->currentItem()).center());
        SetTrackPopupMenuTestHook([nCommand](CMenu*) { return nCommand; });
        Tree()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Tree()->m_hWnd),
                            MAKELPARAM(ptScreen.x(), ptScreen.y()));
        PumpPendingMessages();
        SetTrackPopupMenuTestHook({});
    };
    const auto PutOnClipboard = [](const fs::path& path)
    {
        auto* pData = new QMimeData;
        pData->setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
        QGuiApplication::clipboard()->setMimeData(pData);
    };

    // A file pasted is listed at once, in the folder still browsed.
    PutOnClipboard(m_folder.Path() / "elsewhere.stp");
    Choose(SHELL_ITEM_PASTE);
    EXPECT_TRUE(arrBoxes.empty());
    EXPECT_TRUE(fs::exists(m_browsed / "scans" / "elsewhere.stp"));
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"elsewhere.stp"});
    CString strPath;
    ASSERT_TRUE(Tree()->GetCaretFolderPath(&strPath));
    EXPECT_EQ(strPath, strScans);

    // A new folder appears below the folder, which stays the one browsed.
    Choose(SHELL_ITEM_NEW_FOLDER);
    EXPECT_TRUE(arrBoxes.empty());
    ASSERT_TRUE(fs::is_directory(m_browsed / "scans" / "New Folder"));
    ASSERT_TRUE(Tree()->GetCaretFolderPath(&strPath));
    EXPECT_EQ(strPath, strScans);
    const HTREEITEM hChild = Tree()->GetChildItem(Tree()->GetSelectedItem());
    ASSERT_NE(hChild, nullptr);
    EXPECT_EQ(Tree()->GetItemText(hChild), "New Folder");
    auto* pTree = qobject_cast<QTreeWidget*>(Tree()->GetWidget());
    ASSERT_NE(pTree, nullptr);
    EXPECT_TRUE(pTree->currentItem()->isExpanded()) << "the new folder is in sight";

    // Properties tells what the folder holds, its folders counted too.
    Choose(SHELL_ITEM_PROPERTIES);
    ASSERT_EQ(arrBoxes.size(), 1u);
    CString strProperties;
    strProperties.Format(
        CShellTree::MESSAGE_PROPERTIES, "scans", (m_browsed.string() + "/").c_str(),
        static_cast<unsigned long long>(fs::file_size(m_browsed / "scans" / "elsewhere.stp")), "", 1ULL,
        1ULL);
    EXPECT_EQ(arrBoxes[0], strProperties);
    arrBoxes.clear();

    // A file gone from the clipboard's list is not pasted, and the browser says so.
    PutOnClipboard(m_folder.Path() / "gone.stp");
    Choose(SHELL_ITEM_PASTE);
    ASSERT_EQ(arrBoxes.size(), 1u);
    CString strExpected;
    strExpected.Format(CShellTree::MESSAGE_NOT_PASTED, strScans.GetString());
    EXPECT_EQ(arrBoxes[0], strExpected);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"elsewhere.stp"});
    arrBoxes.clear();

    // Rename asks for the name under the old one and browses the folder under the new.
    const auto Rename = [&Choose](const CString& strName, int iAnswer)
    {
        CString strOffered;
        SetDialogTestHook(
            [&](CDialog* pDialog)
            {
                CString strCaption;
                pDialog->GetWindowText(strCaption);
                EXPECT_EQ(strCaption, CShellTree::RENAME_TITLE);
                pDialog->GetDlgItemText(IDC_EDIT_DLG_INPUT_VALUE, strOffered);
                pDialog->SetDlgItemText(IDC_EDIT_DLG_INPUT_VALUE, strName);
                pDialog->SendMessage(WM_COMMAND, iAnswer, 0);
            });
        Choose(SHELL_ITEM_RENAME);
        SetDialogTestHook({});
        return strOffered;
    };
    EXPECT_EQ(Rename("ignored", IDCANCEL), "scans");
    EXPECT_TRUE(fs::is_directory(m_browsed / "scans"));
    fs::create_directories(m_browsed / "taken");
    EXPECT_EQ(Rename("taken", IDOK), "scans");
    ASSERT_EQ(arrBoxes.size(), 1u);
    strExpected.Format(CShellTree::MESSAGE_NOT_RENAMED, strScans.GetString(), "taken");
    EXPECT_EQ(arrBoxes[0], strExpected);
    EXPECT_TRUE(fs::is_directory(m_browsed / "scans"));
    EXPECT_EQ(Rename("scans 2026", IDOK), "scans");
    EXPECT_EQ(arrBoxes.size(), 1u);
    EXPECT_FALSE(fs::exists(m_browsed / "scans"));
    const CString strRenamed = (m_browsed / "scans 2026").string().c_str();
    ASSERT_TRUE(Tree()->GetCaretFolderPath(&strPath));
    EXPECT_EQ(strPath, strRenamed);
    EXPECT_EQ(Drawing()->GetBrowserDocument()->m_strFolder, strRenamed);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"elsewhere.stp"});

    // Delete asks first; Yes moves the folder to the trash and browses the folder that held it.
    {
        const CEnvironment home("HOME", m_folder.Path().string().c_str());
        const CEnvironment data("XDG_DATA_HOME", (m_folder.Path() / "data").string().c_str());
        arrBoxes.clear();
        iAnswer = IDNO;
        Choose(SHELL_ITEM_DELETE);
        ASSERT_EQ(arrBoxes.size(), 1u);
        strExpected.Format(CShellTree::QUESTION_DELETE, strRenamed.GetString());
        EXPECT_EQ(arrBoxes[0], strExpected);
        EXPECT_TRUE(fs::is_directory(m_browsed / "scans 2026"));
        iAnswer = IDYES;
        Choose(SHELL_ITEM_DELETE);
        iAnswer = IDOK;
        EXPECT_EQ(arrBoxes.size(), 2u);
        EXPECT_FALSE(fs::exists(m_browsed / "scans 2026"));
        EXPECT_TRUE(
            fs::exists(m_folder.Path() / "data" / "Trash" / "files" / "scans 2026" / "elsewhere.stp"));
        ASSERT_TRUE(Tree()->GetCaretFolderPath(&strPath));
        EXPECT_EQ(strPath, CString(m_browsed.string().c_str()));
        EXPECT_EQ(Drawing()->GetBrowserDocument()->m_strFolder, CString(m_browsed.string().c_str()));
    }
    arrBoxes.resize(1);

    // The roots stay as they are.
    Tree()->SelectItem(Tree()->GetRootItem());
    PumpPendingMessages();
    bool bAsked = false;
    SetDialogTestHook(
        [&bAsked](CDialog* pDialog)
        {
            bAsked = true;
            pDialog->EndDialog(IDCANCEL);
        });
    Choose(SHELL_ITEM_RENAME);
    iAnswer = IDYES;
    Choose(SHELL_ITEM_DELETE);
    SetDialogTestHook({});
    EXPECT_FALSE(bAsked);
    ASSERT_EQ(arrBoxes.size(), 3u);
    strExpected.Format(CShellTree::MESSAGE_ROOT_KEPT, Tree()->GetItemPath(Tree()->GetRootItem()).GetString());
    EXPECT_EQ(arrBoxes[1], strExpected);
    EXPECT_EQ(arrBoxes[2], strExpected);
    EXPECT_TRUE(fs::is_directory(Tree()->GetItemPath(Tree()->GetRootItem()).GetString()));
    SetMessageBoxTestHook({});
}

TEST_F(BrowserTest, AClickOnALithographyPatternShowsItsPreviewWithItsText)
{
    Touch(m_browsed / "pattern.litho", "begin\n    Line (Begin = (-10, 0), End = (30, 5))\nend\n");
    Start();
    Browse(m_browsed);
    ChooseType(12);
    ASSERT_EQ(ListedNames(), std::vector<std::string>{"pattern.litho"});
    Drawing()->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    Show({0});
    ASSERT_TRUE(WaitForVisibleGraphs(1));
    CString strTitle;
    CString strCode;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            ASSERT_NE(dynamic_cast<CLithoPreviewDialog*>(pDialog), nullptr);
            pDialog->GetWindowText(strTitle);
            pDialog->GetDlgItemText(IDC_LITHO_PREVIEW_CODE, strCode);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    const CRect rcFirst = Items()[0]->m_rect;
    Drawing()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcFirst.left + 10, rcFirst.top + 10));
    PumpPendingMessages();
    SetDialogTestHook(nullptr);
    EXPECT_EQ(strTitle.Left(4), "Info");
    EXPECT_NE(strTitle.Find("pattern.litho"), -1) << strTitle.GetString();
    EXPECT_EQ(strCode, "begin\r\n    Line (Begin = (-10, 0), End = (30, 5))\r\nend\r\n");
    EXPECT_EQ(m_pApp->GetMainFrame()->MDIGetActive(), Frame()) << "Cancel leaves the browser as it was";
}
