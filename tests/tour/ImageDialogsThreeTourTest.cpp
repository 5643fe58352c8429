#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/ButtonLayered.h"
#include "data/ImageSTM.h"
#include "data/RedLattice.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/ButtonLattice.h"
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
        SetColorDialogTestHook({});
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

// The lattice's five drawing colours, each chosen from its button: the saved preview and the
// window OK opens show the lattice in them.
TEST_F(ImageDialogsThreeTour, TheLatticesColourButtonsDrawItInTheChosenColour)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    const COLORREF chosen = RGB(255, 0, 255);
    int iChooserShown = 0;
    SetColorDialogTestHook(
        [&](CHOOSECOLORA& choice)
        {
            ++iChooserShown;
            choice.rgbResult = chosen;
            return TRUE;
        });
    OnDialog("Lattice - " + PathText(DataFolder() / "ramp.stp") + " (100.0nm x 50.0nm) (nm)",
             [](CTourControls& dialog)
             {
                 for (int k = 0; k < CRedLattice::COLORS; ++k)
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_COLOR1 + k));
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_SAVEAS));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_OK));
             });
    OnFileDialog(PathText(DataFolder() / "lattice.bmp"));
    ASSERT_TRUE(Menu("Process/Lattice..."));
    EXPECT_EQ(iChooserShown, CRedLattice::COLORS);
    std::ifstream file(DataFolder() / "lattice.bmp", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    bool bChosenInFile = false;
    for (size_t i = 54; i + 2 < bytes.size() && !bChosenInFile; i += 3)
        bChosenInFile = bytes[i] == 255 && bytes[i + 1] == 0 && bytes[i + 2] == 255;
    EXPECT_TRUE(bChosenInFile) << "the saved preview shows the lattice in the chosen colour";
    CMDIChildWnd* pResult = WindowTitled("correct");
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pResult), "the lattice in the chosen colour",
                               [chosen](const TourPicture_t& shown) {
                                   return std::find(shown.arrPixels.begin(), shown.arrPixels.end(), chosen) !=
                                          shown.arrPixels.end();
                               }));
}

// The lattice's vectors marked with the mouse on the image's 2D FFT: the centre and two peaks of
// bumps 8 nm apart give vectors of 8 nm.
TEST_F(ImageDialogsThreeTour, TheLatticeVectorsMarkedOnTheSpectrumsPeaksAreOnePeriodLong)
{
    CImageSTM bumps;
    bumps.SetSize(64, 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
        {
            const double dx = c % 8 - 4;
            const double dy = r % 8 - 4;
            bumps.m_mxData[r][c] = std::exp(-(dx * dx + dy * dy) / 3.0);
        }
    bumps.UpdateLimits();
    bumps.SetXAmplitude(CMeasure(64.0, "nm"));
    bumps.SetYAmplitude(CMeasure(64.0, "nm"));
    bumps.SetZAmplitude(CMeasure(1.0, "nm"));
    ASSERT_TRUE(bumps.SaveToFile(PathText(DataFolder() / "bumps.stp")));
    ASSERT_TRUE(Start({(DataFolder() / "bumps.stp").string()}));
    CString strV1;
    CString strV2;
    OnDialog("Lattice - " + PathText(DataFolder() / "bumps.stp") + " (64.0nm x 64.0nm) (nm)",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_LATTICE_IMAGE_TO_SHOW, "2D-FFT"));
                 EXPECT_TRUE(dialog.Type(IDC_LATTICE_WIN_SIZE, "5"));
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_VECTOR));
                 EXPECT_TRUE(dialog.Choose(IDC_LATTICE_LOOK_FOR, "Maximum"));
                 auto* pPreview = dynamic_cast<CButtonLattice*>(dialog.GetControl(IDC_LATTICE_IMAGE));
                 ASSERT_NE(pPreview, nullptr);
                 CRect rcClient;
                 pPreview->GetClientRect(&rcClient);
                 const SIZE fitted = CButtonLayered::FittedSize(64, 64, rcClient.Width(), rcClient.Height());
                 // The spectrum's centre, then a click beside each first peak.
                 for (CPoint grid : {CPoint(31, 31), CPoint(38, 32), CPoint(30, 22)})
                 {
                     POINT client = {static_cast<LONG>((grid.x + 0.5) * fitted.cx / 64),
                                     static_cast<LONG>((grid.y + 0.5) * fitted.cy / 64)};
                     tour_input::Click(pPreview, &client);
                 }
                 strV1 = dialog.GetText(IDC_LATTICE_ELEMENT_NUM);
                 strV2 = dialog.GetText(IDC_LATTICE_DISTANCE);
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_CANCEL));
             });
    ASSERT_TRUE(Menu("Process/Lattice..."));
    EXPECT_EQ(strV1, "8");
    EXPECT_EQ(strV2, "8");
}
