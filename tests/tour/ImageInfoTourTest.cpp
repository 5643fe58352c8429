#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFrame.h"
#include "files/FileItem.h"
#include "platform/kits/ListViewEx.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// An image's Info from the browser, taking its file apart into a folder.
class ImageInfoTour : public TourTest
{
protected:
    void TearDown() override
    {
        SetFolderBrowserTestHook({});
        TourTest::TearDown();
    }
    // The extraction dialog as the user runs it: every file of the list into the folder.
    void ExpectExtraction(const fs::path& folder)
    {
        SetFolderBrowserTestHook([folder](const FolderBrowserState_t&)
                                 { return CString(folder.string().c_str()); });
        OnDialog("Extract multiple images to folder",
                 [](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXTRACT_BROWSE));
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXTRACT_SELECTED));
                     EXPECT_TRUE(dialog.Press(IDCANCEL));
                 });
    }
};
} // namespace

TEST_F(ImageInfoTour, TheBrowsersInfoOfAFileOfTwoScansExtractsBothToTheChosenFolder)
{
    ASSERT_TRUE(tour_files::WriteNanonisScan(DataFolder() / "scan.sxm"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, "scan.sxm"));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr) << "the browser left the front";
    CBrowserDrawingView* pThumbnails = pBrowser->GetDrawingView();
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the thumbnails",
                               [](const TourPicture_t& shown) { return shown.CountColours() >= 8; }));
    const CRect rcPicture = pThumbnails->GetBrowserDocument()->m_arrFileItems.front()->m_rect;
    const POINT ptPicture = {rcPicture.left + rcPicture.Width() / 2, rcPicture.top + rcPicture.Height() / 2};
    fs::create_directories(DataFolder() / "out");
    OnDialog("Info: " + PathText(DataFolder() / "scan Image Z (m).sxm") + " (10.0nm x 20.0nm) :converted",
             [](CTourControls& info)
             {
                 EXPECT_TRUE(info.Press(IDC_BUTTON_EXTRACT));
                 EXPECT_TRUE(info.Press(IDCANCEL));
             });
    ExpectExtraction(DataFolder() / "out");
    ASSERT_TRUE(Do("a click on the scan's thumbnail",
                   [&]
                   {
                       tour_input::Click(pThumbnails, &ptPicture);
                       return ::testing::AssertionSuccess();
                   }));
    const std::vector<std::string> files = FilesIn(DataFolder() / "out" / "Extracted Files");
    EXPECT_EQ(files.size(), 2u) << "the forward and backward scans, each in a file of its own";
}
