#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFrame.h"
#include "files/FileItem.h"
#include "platform/kits/ListViewEx.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.CountColours() >= 8;
}

class GraphGroupTour : public TourTest
{
};
} // namespace

TEST_F(GraphGroupTour, AnImageOpenedAsAGroupIsProcessedShownIn3DSavedAndReopenedFromTheBrowser)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "first.stp"));
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "second.stp"));
    ASSERT_TRUE(Start());

    OnFileDialog(PathText(DataFolder() / "first.stp"));
    ASSERT_TRUE(Menu("File/Open Images as group..."));
    CMDIChildWnd* pGroup = WindowTitled("(1 files)");
    ASSERT_NE(pGroup, nullptr) << "no group window; there are " << WindowTitles();
    EXPECT_EQ(Title(pGroup).Find("Group "), 0) << Title(pGroup).GetString();
    TourPicture_t shown;
    ASSERT_TRUE(WaitForPicture(ViewOf(pGroup), "the group's first image", ShowsSomething, &shown));

    // Each image process of the menu turns the picture and joins the chain.
    for (const char* pszMenu :
         {"Process/Image/Reverse", "Process/Image/Rotate90", "Process/Image/Horizontal Mirror",
          "Process/Image/Vertical Mirror", "Process/Image/Rotate-90", "Process/Image/Global Plane",
          "Process/Image/Smooth", "Display/3D", "Display/2D"})
    {
        const TourPicture_t before = shown;
        ASSERT_TRUE(Menu(pszMenu));
        ASSERT_TRUE(WaitForPicture(
            ViewOf(pGroup), std::string("the group after ") + pszMenu,
            [&before](const TourPicture_t& now) { return ShowsSomething(now) && !(now == before); }, &shown));
    }
    // The group's toolbar turns it too.
    {
        const TourPicture_t before = shown;
        ASSERT_TRUE(ToolBarButton(ID_FILTER_ROTATE180));
        ASSERT_TRUE(WaitForPicture(
            ViewOf(pGroup), "the group after the Rotate 180 button",
            [&before](const TourPicture_t& now) { return ShowsSomething(now) && !(now == before); }, &shown));
    }

    // The information dialog: its preview of the chain on the group's file, then Cancel.
    OnDialog("Group Information",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_PREVIEW_GRAPH_GROUP));
                 EXPECT_TRUE(PumpMessagesUntil([&dialog] { return dialog.IsEnabled(IDCANCEL); }, 20000));
                 EXPECT_EQ(dialog.GetText(IDC_BUTTON_PREVIEW_GRAPH_GROUP), "Preview");
                 // Remove Last takes the last process off the dialog's chain; Cancel keeps the window's.
                 const std::size_t nProcesses = dialog.GetItems(IDC_LIST_PROCESSES_IN_GROUP).size();
                 EXPECT_EQ(nProcesses, 8u);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_REMOVE_LAST_PROCESS));
                 EXPECT_EQ(dialog.GetItems(IDC_LIST_PROCESSES_IN_GROUP).size(), nProcesses - 1);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_EQ(Title(pGroup).Find("(1 files)"), Title(pGroup).GetLength() - 9) << Title(pGroup).GetString();

    // Export: the chain over the member into bitmaps of a new folder.
    const fs::path exported = DataFolder() / "exported";
    ASSERT_TRUE(ExportGroupAsBitmaps(exported));
    ASSERT_TRUE(fs::is_directory(exported)) << "the export made no folder";
    std::vector<fs::path> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(exported))
        written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].extension(), ".bmp");
    const std::string strWritten = written[0].filename().string();
    EXPECT_EQ(strWritten.rfind("first.stp _Reverse _Rotate", 0), 0u) << written[0];
    for (const char* pszProcess : {"_Horizontal Mirror _Vertical Mirror _Rotate", "_Plane _Smooth _Rotate"})
        EXPECT_NE(strWritten.find(pszProcess), std::string::npos) << pszProcess << " not in " << written[0];

    // Image to Curve shows the image's curve: the image processes are greyed, Curve to Image is offered.
    {
        const TourPicture_t before = shown;
        ASSERT_TRUE(Menu("Process/Image/Image to Curve"));
        ASSERT_TRUE(WaitForPicture(
            ViewOf(pGroup), "the group's curve",
            [&before](const TourPicture_t& now) { return !(now == before); }, &shown));
        EXPECT_FALSE(Menu("Process/Image/Smooth"));
        EXPECT_FALSE(Menu("Display/3D"));
        ASSERT_TRUE(Menu("Process/Curve/Curve to Image"));
        ASSERT_TRUE(WaitForPicture(ViewOf(pGroup), "the curve made an image again", ShowsSomething));
        ASSERT_TRUE(Menu("Process/Image/Reverse"));
    }

    OnFileDialog(PathText(DataFolder() / "set.zq"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(DataFolder() / "set.zq")) << "Save As wrote no group file";
    EXPECT_EQ(Title(pGroup), "set.zq (1 files)");
    // Its processes are lost on closing: the user is asked.
    OnBox("processes applied", IDYES);
    ASSERT_TRUE(CloseWindow(pGroup));
    EXPECT_EQ(WindowTitled("set.zq"), nullptr);

    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("set.zq"));
    CMDIChildWnd* pReopened = WindowTitled("set.zq (1 files)");
    ASSERT_NE(pReopened, nullptr) << "the group file opened no window; there are " << WindowTitles();
    TourPicture_t reopened;
    ASSERT_TRUE(WaitForPicture(ViewOf(pReopened), "the reopened group", ShowsSomething, &reopened));

    ASSERT_TRUE(Activate(pReopened));
    // The information dialog's file menu adds a member and makes it the representative: after OK the
    // window counts it and shows it.
    OnFileDialog(PathText(DataFolder() / "second.stp"));
    OnDialog("Group Information",
             [this](CTourControls& dialog)
             {
                 CWnd* pFiles = dialog.GetControl(IDC_LIST_FILES_IN_GROUP);
                 EXPECT_TRUE(ChooseFromContextMenu(pFiles, "Add files..."));
                 ASSERT_EQ(dialog.GetItems(IDC_LIST_FILES_IN_GROUP).size(), 2u);
                 EXPECT_TRUE(dialog.Choose(IDC_LIST_FILES_IN_GROUP, "1"));
                 EXPECT_TRUE(ChooseFromContextMenu(pFiles, "Set this file as representative"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_EQ(Title(pReopened), "set.zq (2 files)");
    ASSERT_TRUE(WaitForPicture(ViewOf(pReopened), "the group's new representative",
                               [&reopened](const TourPicture_t& now)
                               { return ShowsSomething(now) && !(now == reopened); }));
    // Changed members are offered for saving on closing; Yes saves the group file under the name chosen.
    OnBox("Save changes to", IDYES);
    OnFileDialog(PathText(DataFolder() / "two.zq"));
    ASSERT_TRUE(CloseWindow(pReopened));
    EXPECT_NE(tour_files::ReadBytes(DataFolder() / "two.zq").find("second.stp"), std::string::npos);
}

TEST_F(GraphGroupTour, AGroupWhoseMembersChangedIsSavedToItsOwnFileWhenTheProgramEnds)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "first.stp"));
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "second.stp"));
    ASSERT_TRUE(Start());
    // The browser's File menu makes the group.
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    OnFileDialog(PathText(DataFolder() / "first.stp"));
    ASSERT_TRUE(Menu("File/Open Images as group..."));
    CMDIChildWnd* pGroup = WindowTitled("(1 files)");
    ASSERT_NE(pGroup, nullptr) << "no group window; there are " << WindowTitles();
    const fs::path saved = DataFolder() / "set.zq";
    OnFileDialog(PathText(saved));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(saved)) << "Save As wrote no group file";

    // A member added in the information dialog.
    OnFileDialog(PathText(DataFolder() / "second.stp"));
    OnDialog("Group Information",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(
                     ChooseFromContextMenu(dialog.GetControl(IDC_LIST_FILES_IN_GROUP), "Add files..."));
                 EXPECT_EQ(dialog.GetItems(IDC_LIST_FILES_IN_GROUP).size(), 2u);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_EQ(Title(pGroup), "set.zq (2 files)");
    // The group window's File menu makes another group, which holds no change.
    OnFileDialog(PathText(DataFolder() / "second.stp"));
    ASSERT_TRUE(Menu("File/Open Images as group..."));
    EXPECT_EQ(Windows().size(), 3u) << WindowTitles();

    // Yes to the end's question writes the group into its file, no name asked, and the program ends.
    OnBox("set.zq (2 files) not saved.\nDo you want to save it?", IDYES);
    ASSERT_TRUE(Menu("File/Exit"));
    int iExitCode = -1;
    ASSERT_TRUE(WaitForExit(&iExitCode));
    EXPECT_EQ(iExitCode, 0);
    const std::string strSaved = tour_files::ReadBytes(saved);
    EXPECT_NE(strSaved.find("Zolt Group File"), std::string::npos) << strSaved;
    EXPECT_NE(strSaved.find("second.stp"), std::string::npos) << strSaved;

    // After the next start a click on its thumbnail in the browser opens it with both members.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, "set.zq"));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr) << "the browser left the front";
    CBrowserDrawingView* pThumbnails = pBrowser->GetDrawingView();
    const std::vector<std::shared_ptr<CFileItem>>& arrItems =
        pThumbnails->GetBrowserDocument()->m_arrFileItems;
    ASSERT_EQ(arrItems.size(), 1u);
    const CRect rcPicture = arrItems[0]->m_rect;
    const POINT ptPicture = {rcPicture.left + rcPicture.Width() / 2, rcPicture.top + rcPicture.Height() / 2};
    ASSERT_TRUE(Do("a click on the group file's thumbnail",
                   [&]
                   {
                       tour_input::Click(pThumbnails, &ptPicture);
                       return ::testing::AssertionSuccess();
                   }));
    CMDIChildWnd* pReopened = WindowTitled("set.zq (2 files)");
    ASSERT_NE(pReopened, nullptr) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pReopened), "the reopened group", ShowsSomething));
}
