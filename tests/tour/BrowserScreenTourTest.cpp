#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/ZoltApp.h"
#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFilterView.h"
#include "browser/BrowserFolderView.h"
#include "browser/BrowserFrame.h"
#include "browser/BrowserSettings.h"
#include "browser/BrowserTreeView.h"
#include "browser/DialogSessionPreview.h"
#include "browser/ShellTree.h"
#include "common/Environment.h"
#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/FileItem.h"
#include "foundation/Measure.h"
#include "litho/LithoCodeView.h"
#include "litho/MainLithoFrame.h"
#include "platform/kits/ListViewEx.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Menu.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.ShowsSomething();
}

class BrowserScreenTour : public TourTest
{
protected:
    // The file chosen in the browser's list and shown with Show; the thumbnail pane.
    ::testing::AssertionResult ShowInBrowser(const CString& strName, CBrowserDrawingView** ppThumbnails)
    {
        if (auto result = BrowseFolder(DataFolder()); !result)
            return result;
        if (auto result = CTourControls(ActiveWindow(), "the browser")
                              .Choose(CListViewEx::LIST_VIEW_CONTROL_ID, strName);
            !result)
            return result;
        if (auto result = CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE); !result)
            return result;
        auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
        if (!pBrowser)
            return ::testing::AssertionFailure() << "the browser left the front";
        *ppThumbnails = pBrowser->GetDrawingView();
        return WaitForPicture(*ppThumbnails, "the thumbnails", ShowsSomething);
    }
    ::testing::AssertionResult ClickFirstThumbnail(CBrowserDrawingView* pThumbnails)
    {
        const CRect rcFirst = FirstThumbnail(pThumbnails).m_rect;
        const POINT ptFirst = {rcFirst.left + rcFirst.Width() / 2, rcFirst.top + rcFirst.Height() / 2};
        return Do("a click on the first thumbnail",
                  [&]
                  {
                      tour_input::Click(pThumbnails, &ptFirst);
                      return ::testing::AssertionSuccess();
                  });
    }
    // The right button on the folder's item of the browser's tree and the item of its menu chosen.
    ::testing::AssertionResult ChooseInFolderMenu(QTreeWidget* pFolders, QTreeWidgetItem* pFolder,
                                                  const CString& strItem)
    {
        return Do(
            "the right button on the folder \"" + pFolder->text(0).toStdString() + "\" and " +
                strItem.GetString(),
            [&]
            {
                pFolders->scrollToItem(pFolder);
                QWidget* pViewport = pFolders->viewport();
                const QPoint point = pFolders->visualItemRect(pFolder).center();
                CString strChosen;
                SetTrackPopupMenuTestHook(
                    [&](CMenu* pMenu)
                    {
                        for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
                        {
                            CString strText;
                            pMenu->GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
                            const UINT nID = pMenu->GetMenuItemID(i);
                            if (strText == strItem && !(pMenu->GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED))
                            {
                                strChosen = strText;
                                return nID;
                            }
                        }
                        return 0u;
                    });
                QContextMenuEvent event(QContextMenuEvent::Mouse, point, pViewport->mapToGlobal(point));
                QApplication::sendEvent(pViewport, &event);
                SetTrackPopupMenuTestHook({});
                return !strChosen.IsEmpty() ? ::testing::AssertionSuccess()
                                            : ::testing::AssertionFailure()
                                                  << "no menu with " << strItem.GetString() << " enabled";
            });
    }
    static QTreeWidgetItem* ChildNamed(QTreeWidgetItem* pParent, const QString& name)
    {
        for (int i = 0; pParent && i < pParent->childCount(); ++i)
            if (pParent->child(i)->text(0) == name)
                return pParent->child(i);
        return nullptr;
    }
    static CFileItem& FirstThumbnail(CBrowserDrawingView* pThumbnails)
    {
        return *pThumbnails->GetBrowserDocument()->m_arrFileItems.front();
    }
};
} // namespace

TEST_F(BrowserScreenTour, TheImageSizeItemsOfTheScreenMenuShowTheThumbnailsLargerAndSmaller)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start());
    CBrowserDrawingView* pThumbnails = nullptr;
    ASSERT_TRUE(ShowInBrowser("ramp.stp", &pThumbnails));
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Width(), 128);
    TourPicture_t medium;
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the medium thumbnail", ShowsSomething, &medium));
    ASSERT_TRUE(Menu("Screen/Image Size/Large"));
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Width(), 256);
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Height(), 256);
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the large thumbnail",
                               [&medium](const TourPicture_t& picture)
                               { return picture.ShowsSomething() && !(picture == medium); }));
    ASSERT_TRUE(Menu("Screen/Image Size/Small"));
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Width(), 64);
    EXPECT_EQ(GetBrowserSettings()->GetImageWidth(), 64);
    ASSERT_TRUE(Menu("Screen/Image Size/Extra large"));
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Width(), 512);
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Height(), 512);
    EXPECT_EQ(GetBrowserSettings()->GetImageWidth(), 512);
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the extra large thumbnail",
                               [&medium](const TourPicture_t& picture)
                               { return picture.ShowsSomething() && !(picture == medium); }));
    ASSERT_TRUE(Menu("Screen/Image Size/Medium"));
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Width(), 128);
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the medium thumbnail again",
                               [&medium](const TourPicture_t& picture) { return picture == medium; }));
}

TEST_F(BrowserScreenTour, TheCurveDrawingSettingsOfTheScreenMenuOfferTheShownCurvesLinesAndDrawThemAgain)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start());
    CBrowserDrawingView* pThumbnails = nullptr;
    ASSERT_TRUE(ShowInBrowser("curve.iv.cur", &pThumbnails));
    const auto* pCurve = dynamic_cast<const CCurve*>(FirstThumbnail(pThumbnails).GetGraph());
    ASSERT_NE(pCurve, nullptr);
    const int iLines = pCurve->GetNumberOfLines();
    int iOffered = -1;
    OnDialog("Drawing Settings",
             [&iOffered](CTourControls& sheet)
             {
                 iOffered = static_cast<int>(sheet.GetItems(IDC_COMBO_NUMLINE).size());
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    const int iPass = pThumbnails->GetPass();
    ASSERT_TRUE(Menu("Screen/Curve Drawing settings..."));
    EXPECT_GE(iOffered, iLines);
    EXPECT_GT(pThumbnails->GetPass(), iPass) << "the curve is drawn again";
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the curve drawn again", ShowsSomething));
    EXPECT_EQ(pThumbnails->GetCurveSettings()->GetKind(), CDrawingSettings::KIND_CURVE_IN_BROWSER);
}

TEST_F(
    BrowserScreenTour,
    TheFileListShowsTheFilesPicturesAndTheFolderTreesRightButtonCopiesPastesMakesRenamesDeletesCountsAndMovesFolders)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    fs::create_directories(DataFolder() / "scans");
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "scans" / "inner.stp"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr);
    auto* pRows = qobject_cast<QTreeWidget*>(pBrowser->GetFolderView()->GetListCtrl().GetWidget());
    ASSERT_NE(pRows, nullptr);
    ASSERT_GE(pRows->topLevelItemCount(), 1);
    EXPECT_FALSE(pRows->topLevelItem(0)->icon(0).isNull()) << "the file's picture";

    CShellTree* pTree = pBrowser->GetTreeView()->GetShellTree();
    auto* pFolders = qobject_cast<QTreeWidget*>(pTree->GetWidget());
    ASSERT_NE(pFolders, nullptr);
    QTreeWidgetItem* pScans = ChildNamed(pFolders->currentItem(), "scans");
    ASSERT_NE(pScans, nullptr) << "the data folder's folders are in the tree";
    // Opened and in sight, as the user has it before clicking it.
    ASSERT_TRUE(pTree->Expand(pTree->GetSelectedItem(), TVE_EXPAND));
    ASSERT_TRUE(ChooseInFolderMenu(pFolders, pScans, "&Copy"));
    const std::string strScans = (DataFolder() / "scans").string();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), strScans);
    EXPECT_EQ(pBrowser->GetTreeView()->GetBrowserDocument()->m_strFolder, CString(strScans.c_str()))
        << "the folder under the right button is browsed";

    // Pasted into the data folder, the copy gets the next free name and shows in the tree.
    ASSERT_NE(pFolders->currentItem(), nullptr);
    ASSERT_TRUE(ChooseInFolderMenu(pFolders, pFolders->currentItem()->parent(), "&Paste"));
    EXPECT_TRUE(fs::is_directory(DataFolder() / "scans (2)"));
    EXPECT_EQ(pBrowser->GetTreeView()->GetBrowserDocument()->m_strFolder, PathText(DataFolder()));
    EXPECT_NE(ChildNamed(pFolders->currentItem(), "scans (2)"), nullptr);
    EXPECT_EQ(ListedFiles(), std::vector<CString>{"ramp.stp"});

    // A new folder in the data folder, in sight below it.
    ASSERT_TRUE(ChooseInFolderMenu(pFolders, pFolders->currentItem(), "New &Folder"));
    EXPECT_TRUE(fs::is_directory(DataFolder() / "New Folder"));
    QTreeWidgetItem* pMade = ChildNamed(pFolders->currentItem(), "New Folder");
    ASSERT_NE(pMade, nullptr);
    EXPECT_TRUE(pFolders->currentItem()->isExpanded());

    // Renamed, the new folder is browsed under the name typed; a name taken is refused, with a word.
    OnDialog(CShellTree::RENAME_TITLE,
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DLG_INPUT_VALUE, "scans"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("could not be renamed", IDOK);
    ASSERT_TRUE(ChooseInFolderMenu(pFolders, pMade, "Rena&me"));
    EXPECT_TRUE(fs::is_directory(DataFolder() / "New Folder"));
    pMade = ChildNamed(pFolders->currentItem()->parent(), "New Folder");
    ASSERT_NE(pMade, nullptr);
    OnDialog(CShellTree::RENAME_TITLE,
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DLG_INPUT_VALUE, "tip 7"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(ChooseInFolderMenu(pFolders, pMade, "Rena&me"));
    EXPECT_TRUE(fs::is_directory(DataFolder() / "tip 7"));
    EXPECT_FALSE(fs::exists(DataFolder() / "New Folder"));
    EXPECT_EQ(pBrowser->GetTreeView()->GetBrowserDocument()->m_strFolder, PathText(DataFolder() / "tip 7"));
    ASSERT_NE(pFolders->currentItem(), nullptr);
    EXPECT_EQ(pFolders->currentItem()->text(0).toStdString(), "tip 7");

    // Deleted after the question, it goes to the user's trash and its folder is browsed again.
    const fs::path data = DataFolder().parent_path() / "desktop data";
    const CEnvironment trash("XDG_DATA_HOME", data.string().c_str());
    OnBox("to the trash?", IDYES);
    ASSERT_TRUE(ChooseInFolderMenu(pFolders, pFolders->currentItem(), "&Delete"));
    EXPECT_FALSE(fs::exists(DataFolder() / "tip 7"));
    EXPECT_TRUE(fs::is_directory(data / "Trash" / "files" / "tip 7"));
    EXPECT_EQ(pBrowser->GetTreeView()->GetBrowserDocument()->m_strFolder, PathText(DataFolder()));
    EXPECT_EQ(ChildNamed(pFolders->currentItem(), "tip 7"), nullptr);

    // The copy's Properties show it holds what the folder held.
    QTreeWidgetItem* pCopy = ChildNamed(pFolders->currentItem(), "scans (2)");
    ASSERT_NE(pCopy, nullptr);
    CString strHolds;
    strHolds.Format("Size: %llu bytes\nContains: 1 files, 0 folders",
                    static_cast<unsigned long long>(fs::file_size(DataFolder() / "scans" / "inner.stp")));
    OnBox(strHolds, IDOK);
    ASSERT_TRUE(ChooseInFolderMenu(pFolders, pCopy, "P&roperties"));

    // Cut and pasted into "scans", the copy moves there with what it holds.
    QTreeWidgetItem* pScansAgain = ChildNamed(pCopy->parent(), "scans");
    ASSERT_NE(pScansAgain, nullptr);
    ASSERT_TRUE(ChooseInFolderMenu(pFolders, pCopy, "Cu&t"));
    ASSERT_TRUE(ChooseInFolderMenu(pFolders, pScansAgain, "&Paste"));
    EXPECT_FALSE(fs::exists(DataFolder() / "scans (2)"));
    EXPECT_TRUE(fs::is_regular_file(DataFolder() / "scans" / "scans (2)" / "inner.stp"));
    EXPECT_EQ(pBrowser->GetTreeView()->GetBrowserDocument()->m_strFolder, PathText(DataFolder() / "scans"));
}

TEST_F(BrowserScreenTour, APatternClickedInTheBrowserIsPreviewedWithItsTextAndLoadsOnlyInTheLithographyFace)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "pattern.litho",
                                       "begin\n    Line (Begin = (-10, 0), End = (30, 5))\nend\n"));
    ASSERT_TRUE(Start());
    const CString strCaption = CString("Info: ") + (DataFolder() / "pattern.litho").string().c_str();
    // In the analysis face Load says where patterns load, and the preview stays.
    CBrowserDrawingView* pThumbnails = nullptr;
    ASSERT_TRUE(ShowInBrowser("pattern.litho", &pThumbnails));
    OnDialog(strCaption,
             [this](CTourControls& preview)
             {
                 EXPECT_NE(preview.GetText(IDC_LITHO_PREVIEW_CODE).Find("Line (Begin = (-10, 0)"), -1);
                 OnBox("must be in Lithography", IDOK);
                 EXPECT_TRUE(preview.Press(IDOK));
                 EXPECT_TRUE(preview.GetWindow()->IsWindowVisible());
                 EXPECT_TRUE(preview.Press(IDCANCEL));
             });
    ASSERT_TRUE(ClickFirstThumbnail(pThumbnails));
    EXPECT_FALSE(App()->IsLithographyMode());
}

TEST_F(BrowserScreenTour, InTheLithographyFaceAPatternPreviewedFromTheBrowserLoadsIntoTheCodeWindow)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "pattern.litho",
                                       "begin\n    Line (Begin = (-10, 0), End = (30, 5))\nend\n"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    CBrowserDrawingView* pThumbnails = nullptr;
    ASSERT_TRUE(ShowInBrowser("pattern.litho", &pThumbnails));
    OnDialog(CString("Info: ") + (DataFolder() / "pattern.litho").string().c_str(),
             [](CTourControls& preview) { EXPECT_TRUE(preview.Press(IDOK)); });
    ASSERT_TRUE(ClickFirstThumbnail(pThumbnails));
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    const CLithoCodeView* pCode = pFrame ? pFrame->GetCodeView() : nullptr;
    ASSERT_NE(pCode, nullptr);
    EXPECT_NE(pCode->GetSourceText().Find("Line (Begin = (-10, 0), End = (30, 5))"), -1)
        << pCode->GetSourceText().GetString();
}

TEST_F(BrowserScreenTour, ControlVInTheBrowserPastesTheImageOnTheClipboardAsAWindow)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr);
    CImageSTM image;
    image.SetSize(8, 8);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            image.m_mxData[r][c] = r * c;
    image.UpdateLimits();
    image.SetZAmplitude(CMeasure(5.0, "nm"));
    image.SetTitle("copied.stp");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(CGraph::CopyToClipboard(&image, false));
    CloseClipboard();
    const auto CountDocuments = [this]
    {
        CArray<CDocument*> arrDocuments;
        App()->AppendDataDocuments(&arrDocuments);
        return arrDocuments.GetSize();
    };
    const int nBefore = CountDocuments();
    ASSERT_TRUE(Do("Ctrl+V in the browser's file list",
                   [&]
                   {
                       CListCtrl& list = pBrowser->GetFolderView()->GetListCtrl();
                       list.SetFocus();
                       tour_input::PressKey(&list, 'V', true);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the pasted window", [&] { return CountDocuments() == nBefore + 1; }));
    EXPECT_EQ(dynamic_cast<CBrowserFrame*>(ActiveWindow()), nullptr) << "the pasted image is in front";

    // In the file mask the key pastes text, and no window comes.
    ASSERT_TRUE(Activate(pBrowser));
    QApplication::clipboard()->setText("scan");
    ASSERT_TRUE(Do("Ctrl+V in the browser's file mask",
                   [&]
                   {
                       CEdit& mask = pBrowser->GetFilterView()->m_editFileMask;
                       mask.SetWindowText("");
                       mask.SetFocus();
                       tour_input::PressKey(&mask, 'V', true);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pBrowser->GetFilterView()->GetFileMask(), "scan");
    EXPECT_EQ(CountDocuments(), nBefore + 1);
}

TEST_F(BrowserScreenTour, StopPausesTheThumbnailsAndTheFilterBoxesProcessTheMovieAndImageThatLoadOpens)
{
    ASSERT_TRUE(tour_files::WriteMovie(DataFolder() / "tilt.mpp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start());
    CBrowserDrawingView* pThumbnails = nullptr;
    ASSERT_TRUE(ShowInBrowser("tilt.mpp", &pThumbnails));
    // A movie's thumbnail is its first frame, its size under the name.
    EXPECT_FALSE(FirstThumbnail(pThumbnails).m_strInfo1.IsEmpty());
    {
        CTourControls browser(ActiveWindow(), "the browser");
        EXPECT_EQ(browser.GetText(IDC_STOP), "Stop");
        ASSERT_TRUE(browser.Press(IDC_STOP));
        EXPECT_EQ(browser.GetText(IDC_STOP), "Continue");
        EXPECT_TRUE(pThumbnails->IsPaused());
        ASSERT_TRUE(browser.Press(IDC_STOP));
        EXPECT_EQ(browser.GetText(IDC_STOP), "Stop");
        EXPECT_FALSE(pThumbnails->IsPaused());
    }

    // Derivative and Reverse go through every frame of the movie Load opens, named in its title.
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_DERIVATIVE, true));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_REVERSE, true));
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, "tilt.mpp"));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_LOAD));
    CMDIChildWnd* pMovie = WindowTitled(":Derivative :Reverse");
    ASSERT_NE(pMovie, nullptr) << "the filters left no mark on the movie; there are " << WindowTitles();
    EXPECT_NE(dynamic_cast<CBrowserFrame*>(ActiveWindow()), nullptr) << "Load keeps the browser in front";
    ASSERT_TRUE(WaitForPicture(ViewOf(pMovie), "the filtered movie", ShowsSomething));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_DERIVATIVE, false));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_REVERSE, false));

    // Flatten and Equalize on an image.
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_CHECK_FLATTEN, true));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_EQUALIZE, true));
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, "ramp.stp"));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_LOAD));
    EXPECT_NE(WindowTitled(":Flatten :Equalize"), nullptr) << "there are " << WindowTitles();
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_CHECK_FLATTEN, false));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_EQUALIZE, false));
}

TEST_F(BrowserScreenTour,
       ARecentFileReopensFromTheBrowserAndASavedSessionShowsItsPictureThereWhoseInfoLoadsIt)
{
    const fs::path ramp = DataFolder() / "ramp.stp";
    ASSERT_TRUE(tour_files::WriteRampImage(ramp));
    ASSERT_TRUE(Start({ramp.string()}));
    // The browser's File menu reopens the file opened last.
    ASSERT_TRUE(CloseWindow(WindowTitled("ramp.stp")));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_NE(dynamic_cast<CBrowserFrame*>(ActiveWindow()), nullptr);
    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + ramp.string()}));
    ASSERT_NE(WindowTitled("ramp.stp"), nullptr) << WindowTitles();

    const fs::path session = DataFolder() / "desk.zolt";
    ASSERT_TRUE(Activate("ramp.stp"));
    OnFileDialog(PathText(session));
    ASSERT_TRUE(Menu("File/Save Session..."));
    ASSERT_TRUE(fs::exists(session)) << "Save Session wrote nothing";
    ASSERT_TRUE(CloseWindow(WindowTitled("ramp.stp")));

    // The session's thumbnail is the picture it stores of the windows it keeps.
    CBrowserDrawingView* pThumbnails = nullptr;
    ASSERT_TRUE(ShowInBrowser("desk.zolt", &pThumbnails));
    const CRect rcPicture = FirstThumbnail(pThumbnails).m_rect;
    EXPECT_TRUE(WaitForPicture(pThumbnails, "the session's stored picture",
                               [&rcPicture](const TourPicture_t& shown)
                               {
                                   TourPicture_t inside;
                                   for (int y = rcPicture.top; y < rcPicture.bottom && y < shown.cy; ++y)
                                       for (int x = rcPicture.left; x < rcPicture.right && x < shown.cx; ++x)
                                           inside.arrPixels.push_back(shown.At(x, y));
                                   return inside.ShowsSomething();
                               }));

    // A click on it shows the session's Info with that picture; Load opens its window again.
    bool bPicture = false;
    OnDialog("Info : desk.zolt",
             [&bPicture](CTourControls& info)
             {
                 const auto* pInfo = dynamic_cast<const CDialogSessionPreview*>(info.GetWindow());
                 bPicture = pInfo && pInfo->HasPicture();
                 EXPECT_TRUE(info.Press(IDOK));
             });
    ASSERT_TRUE(ClickFirstThumbnail(pThumbnails));
    EXPECT_TRUE(bPicture) << "the Info shows no picture";
    EXPECT_NE(WindowTitled("ramp.stp"), nullptr)
        << "the session's Load opened nothing; there are " << WindowTitles();
}

TEST_F(BrowserScreenTour, ASessionFileCutShortShowsItsInfoWhoseLoadOpensTheWindowsItStillNames)
{
    const fs::path ramp = DataFolder() / "ramp.stp";
    ASSERT_TRUE(tour_files::WriteRampImage(ramp));
    ASSERT_TRUE(Start({ramp.string()}));
    const fs::path session = DataFolder() / "desk.zolt";
    OnFileDialog(PathText(session));
    ASSERT_TRUE(Menu("File/Save Session..."));
    ASSERT_TRUE(CloseWindow(WindowTitled("ramp.stp")));
    std::ifstream file(session, std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "cut.zolt", strBytes.substr(0, strBytes.size() / 2)));

    CBrowserDrawingView* pThumbnails = nullptr;
    ASSERT_TRUE(ShowInBrowser("cut.zolt", &pThumbnails));
    OnDialog("Info : cut.zolt", [](CTourControls& info) { EXPECT_TRUE(info.Press(IDOK)); });
    // The load says that the session is incomplete.
    OnBox("The session file ends in the middle of a line: it is incomplete", IDOK);
    ASSERT_TRUE(ClickFirstThumbnail(pThumbnails));
    // Its first half still names the image's window.
    EXPECT_NE(WindowTitled("ramp.stp"), nullptr) << "there are " << WindowTitles();
}

TEST_F(BrowserScreenTour, AFileMaskWithAFolderPastedShowsAndOpensThatFoldersFilesAndAFolderTypedMovesTheTree)
{
    // A file of the same name in the browsed folder, which is no image.
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "ramp.stp", "not an image"));
    fs::create_directories(DataFolder() / "scans");
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "scans" / "ramp.stp"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr);
    QApplication::clipboard()->setText("scans/ramp");
    ASSERT_TRUE(Do("Ctrl+V in the browser's file mask",
                   [&]
                   {
                       CEdit& mask = pBrowser->GetFilterView()->m_editFileMask;
                       mask.SetWindowText("");
                       mask.SetFocus();
                       tour_input::PressKey(&mask, 'V', true);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_EQ(pBrowser->GetFilterView()->GetFileMask(), "scans/ramp");
    ASSERT_EQ(ListedFiles(), std::vector<CString>{"ramp.stp"});
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, "ramp.stp"));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    CBrowserDrawingView* pThumbnails = pBrowser->GetDrawingView();
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the image of the masked folder", ShowsSomething));
    ASSERT_NE(FirstThumbnail(pThumbnails).GetGraph(), nullptr)
        << "the thumbnail read the browsed folder's file";

    // Its preview's Open opens the file of that folder.
    OnDialog("Info: " + PathText(DataFolder() / "scans" / "ramp.stp") + " (100.0nm x 50.0nm)",
             [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(ClickFirstThumbnail(pThumbnails));
    EXPECT_NE(WindowTitled("scans/ramp.stp"), nullptr) << WindowTitles();

    // The folder's name typed alone moves the tree to it.
    ASSERT_TRUE(Activate(pBrowser));
    ASSERT_TRUE(CTourControls(pBrowser, "the browser").Type(IDC_FILEFORM_FILE_NAME, "scans"));
    EXPECT_EQ(pBrowser->GetTreeView()->GetBrowserDocument()->m_strFolder, PathText(DataFolder() / "scans"));
}
