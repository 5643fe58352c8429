#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMPreviewDialog.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// The image window's dialogs of information and text, reached from its menus.
class ImageDialogsThreeTour : public TourTest
{
protected:
    void TearDown() override
    {
        SetFolderBrowserTestHook({});
        TourTest::TearDown();
    }
};
} // namespace

// A scan file of a forward and a backward image opened as two windows: the Info of either takes
// the file apart into a folder the user chooses; an image made by a process has nothing to extract.
TEST_F(ImageDialogsThreeTour, TheInfoOfAnImageFromAFileOfTwoScansExtractsThemAndAProcessedImageHasNoFile)
{
    ASSERT_TRUE(tour_files::WriteNanonisScan(DataFolder() / "scan.sxm"));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(Start({(DataFolder() / "scan.sxm").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr) << WindowTitles();
    const fs::path out = DataFolder() / "out";
    fs::create_directories(out);
    SetFolderBrowserTestHook([out](const FolderBrowserState_t&) { return CString(out.string().c_str()); });
    bool bShown = false;
    OnDialog(CSTMPreviewDialog::TITLE_PREFIX + pView->GetImage()->GetTitle(),
             [&bShown](CTourControls& info)
             {
                 const CWnd* pExtract = info.GetControl(IDC_BUTTON_EXTRACT);
                 bShown = pExtract && pExtract->IsWindowVisible();
                 EXPECT_TRUE(info.Press(IDC_BUTTON_EXTRACT));
                 EXPECT_TRUE(info.Press(IDCANCEL));
             });
    OnDialog("Extract multiple images to folder",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXTRACT_BROWSE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXTRACT_SELECTED));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_TRUE(bShown);
    const std::vector<std::string> files = FilesIn(out / "Extracted Files");
    EXPECT_EQ(files.size(), 2u) << "the forward and backward scans, each in a file of its own";

    OnDialog("Gaussian Smooth",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(ID_BUTTON_GS_CREATE_WND));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/Gaussian smooth..."));
    CMDIChildWnd* pSmoothed = WindowTitled("Gaussian Smooth");
    ASSERT_NE(pSmoothed, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(pSmoothed));
    auto* pSmoothedView = dynamic_cast<CSTMView*>(ViewOf(pSmoothed));
    ASSERT_NE(pSmoothedView, nullptr);
    bool bHidden = false;
    OnDialog(CSTMPreviewDialog::TITLE_PREFIX + pSmoothedView->GetImage()->GetTitle(),
             [&bHidden](CTourControls& info)
             {
                 const CWnd* pExtract = info.GetControl(IDC_BUTTON_EXTRACT);
                 bHidden = pExtract && !pExtract->IsWindowVisible();
                 EXPECT_TRUE(info.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_TRUE(bHidden);
}
